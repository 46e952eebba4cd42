#include "visual/hidden_lines/visibility/loop_hiding.h"

#include <algorithm>
#include <array>
#include <utility>

#include "support/class_report.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace hlr;

namespace {

/// Walks around one run, and tells where it passes through the bar's line and which of its edges lie on it, each with
/// whether the edge before it lay on the line too. A run that comes to the line and turns back does not pass through;
/// one that goes on does so where it leaves.
///
/// An edge gives the same crossing in both directions, to the last bit, so that no bar shows between two facets.
template <class OnCrossing, class OnEdge>
void traceRun(const PolyRun& run, Table<const PolyEdge> edges, const Vec3* vertices, const BarFrame& line,
              double tolerance, OnCrossing onCrossing, OnEdge onEdge) {
  struct Corner {
    const Vec3* point = nullptr;
    double across = 0;
    int side = 0;
  };
  Corner first, previous;
  int sideLeft = 0;       // the last side that the run was on
  Corner firstDeparture;  // of a run that starts on the line: from where, and to which side
  bool lastOnLine = false;

  const auto moveTo = [&](const Corner& next) {
    const bool onLine = previous.side == 0 && next.side == 0;
    const bool continues = std::exchange(lastOnLine, onLine);
    if (previous.side * next.side < 0) {
      onCrossing((line.along(*next.point) * previous.across - line.along(*previous.point) * next.across) /
                 (previous.across - next.across));
    } else if (previous.side == 0) {
      if (next.side == 0)
        onEdge(line.along(*previous.point), line.along(*next.point), continues);
      else if (sideLeft == 0)
        firstDeparture = {previous.point, 0, next.side};
      else if (sideLeft != next.side)
        onCrossing(line.along(*previous.point));
    }
  };
  forEachCornerOf(run, edges, [&](int vertex) {
    const Vec3& point = vertices[vertex - 1];
    const double across = line.across(point);
    const Corner corner{&point, across, (across > tolerance) - (across < -tolerance)};
    if (first.point)
      moveTo(corner);
    else
      first = corner;
    if (corner.side != 0) sideLeft = corner.side;
    previous = corner;
  });
  if (!first.point) return;
  moveTo(first);
  if (firstDeparture.point && firstDeparture.side != sideLeft) onCrossing(line.along(*firstDeparture.point));
}

/// Whether every corner of a run lies on one side of the bar's line, beyond `tolerance`, as traceRun() sorts them:
/// such a run neither passes through the line nor runs along it.
bool keepsToOneSide(const PolyRun& run, Table<const PolyEdge> edges, const Vec3* vertices, const BarFrame& line,
                    double tolerance) {
  int firstSide = -1;  // then whether the first lies to the right
  return everyCornerOf(run, edges, [&](int vertex) {
    const double across = line.across(vertices[vertex - 1]);
    const bool right = across > tolerance, left = across < -tolerance;
    if (firstSide < 0) firstSide = right;
    return right != left && int{right} == firstSide;
  });
}

/// What `vshbcx` finds, for the loop `record` of a solid whose edge table is `edges`. A convex outline meets the bar's
/// line in one stretch: from the least to the greatest of the places where its run passes through the line or runs
/// along it, cut to `t1` to `t2`. The ends of every edge on the line count, so that collinear edges one after the other
/// give the whole of their stretch; a place beyond the part leaves it open to that end, as an odd count of crossings
/// there would. A stretch no longer than the tolerance is none.
void listWithinConvex(const BarLine& line, const Vec3& start, double t1, double t2, const Vec3* vertices,
                      const PolyLoop& record, Table<const PolyEdge> edges, double tolerance, double* interval,
                      int& count) {
  double enters = std::numeric_limits<double>::infinity(), leaves = -enters;
  const auto reach = [&](double t) {
    enters = std::min(enters, t);
    leaves = std::max(leaves, t);
  };
  traceRun(record.runs().nth(1), edges, vertices, {line, start}, tolerance, reach, [&](double from, double to, bool) {
    reach(from);
    reach(to);
  });
  interval[0] = std::max(enters, t1);
  interval[1] = std::min(leaves, t2);
  count = interval[1] - interval[0] > tolerance ? 2 : 0;
}

/// The parts of `t1` to `t2` within a loop: between its crossings, paired in order, and along its edges that lie on
/// the bar's line.
class InsideIntervals {
 public:
  InsideIntervals(double t1, double t2, BarIntervalList& crossings) : t1_(t1), t2_(t2), crossings_(crossings) {}

  void cross(double t) {
    if (done_) return;
    if (t < t1_)
      startsInside_ = !startsInside_;
    else if (t <= t2_)
      fits_ = crossings_.append(t) && fits_;
    else
      endsInside_ = !endsInside_;
  }

  /// An edge on the line; consecutive ones make one span.
  void followLine(double from, double to, bool continues) {
    if (done_) return;
    if (std::min(from, to) <= t1_ && std::max(from, to) >= t2_) {
      done_ = true;
      return;
    }
    if (!continues) endSpan();
    if (!spanOpen_) span_[0] = from;
    span_[1] = to;
    spanOpen_ = true;
  }

  void endRun() {
    if (!done_) endSpan();
  }

  /// Gives the intervals in the crossing list. False when there was no memory.
  bool finish(int& status) {
    if (done_) {
      crossings_.clear();
      return crossings_.append(t1_) && crossings_.append(t2_);
    }
    if (!fits_) return false;
    pairCrossings();
    return joinSpans(status);
  }

 private:
  void endSpan() {
    if (!std::exchange(spanOpen_, false)) return;
    const double low = std::min(span_[0], span_[1]), high = std::max(span_[0], span_[1]);
    if (high - low > kEpsilon && high > t1_ && low < t2_)
      fits_ = spans_.append(std::max(low, t1_)) && spans_.append(std::min(high, t2_)) && fits_;
  }

  /// By the even-odd rule; a stretch that begins or ends beyond the part is cut at its end.
  void pairCrossings() {
    if (startsInside_) fits_ = crossings_.append(t1_) && fits_;
    if (endsInside_) fits_ = crossings_.append(t2_) && fits_;
    std::sort(crossings_.begin(), crossings_.end());
    if (!crossings_.empty() && crossings_.back() - crossings_[1] <= kEpsilon) crossings_.clear();
  }

  /// Adds the spans to the intervals between crossings.
  bool joinSpans(int& status) {
    if (!fits_) return false;
    if (spans_.empty()) return true;
    sortByStart(spans_.table());
    const int count = crossings_.size(), spanCount = spans_.size();
    if (!crossings_.reserve(std::int64_t{count} + spanCount)) return false;
    if (count == 0) return crossings_.appendAll(spans_.table());
    if (count == 2 && placeAround()) return true;

    int merged = count;
    if (!crossings_.resizeUncleared(std::int64_t{count} + spanCount)) return false;
    const bool whole = vshmer(crossings_.data(), merged, spans_.data(), spanCount, kEpsilon, t1_, t2_, status) == 1;
    crossings_.truncate(merged);
    if (whole) {
      crossings_[1] = t1_;
      crossings_[2] = t2_;
    }
    return true;
  }

  /// With one interval between crossings, spans within it change nothing, and spans clear of it go before or after
  /// it. False when a span overlaps its ends.
  bool placeAround() {
    const double start = crossings_[1], end = crossings_[2];
    const Table<const double> spans = spans_.table();
    for (int n = 1; n < spans.size(); n += 2)
      if (!(spans[n + 1] < start || spans[n] > end || (spans[n] >= start && spans[n + 1] <= end))) return false;
    crossings_.clear();
    for (int n = 1; n < spans.size(); n += 2)
      if (spans[n + 1] < start) (void)(crossings_.append(spans[n]) && crossings_.append(spans[n + 1]));
    (void)(crossings_.append(start) && crossings_.append(end));
    for (int n = 1; n < spans.size(); n += 2)
      if (spans[n] > end) (void)(crossings_.append(spans[n]) && crossings_.append(spans[n + 1]));
    return true;
  }

  static void sortByStart(Table<double> spans) {
    auto* const pairs = reinterpret_cast<std::array<double, 2>*>(spans.data());
    std::sort(pairs, pairs + spans.size() / 2, [](const auto& a, const auto& b) { return a[0] < b[0]; });
  }

  double t1_, t2_;
  BarIntervalList& crossings_;
  OwnIntervalList<50> spans_;
  double span_[2] = {};
  bool spanOpen_ = false;
  bool startsInside_ = false, endsInside_ = false;
  bool done_ = false;  ///< an edge on the line covers the whole part
  bool fits_ = true;
};

/// What `vshbnc` lists and reports, for the loop `record` of a solid whose edge table is `edges`.
int listInside(const BarLine& line, const Vec3& start, double t1, double t2, const Vec3* vertices,
               const FloatBox& barBox, const FloatBox* holeBoxes, const PolyLoop& record, Table<const PolyEdge> edges,
               double tolerance, BarIntervalList& list, int& status) {
  const Report report = Report::icod("VSHBNC", status);
  list.clear();
  const auto isTraced = [&](int hole) { return hole == 0 || Reach::of(holeBoxes[hole - 1]).overlaps(barBox); };
  // Most loops near a bar lie beside its line, and leave nothing inside: they are told by their corners alone.
  const BarFrame frame{line, start};
  int hole = 0;
  bool aside = true;
  for (const PolyRun& run : record.runs())
    if (isTraced(hole++) && !keepsToOneSide(run, edges, vertices, frame, tolerance)) {
      aside = false;
      break;
    }
  if (aside) return report.ok();

  InsideIntervals inside{t1, t2, list};
  hole = 0;
  for (const PolyRun& run : record.runs()) {
    if (isTraced(hole++)) {
      traceRun(
          run, edges, vertices, frame, tolerance, [&](double t) { inside.cross(t); },
          [&](double from, double to, bool continues) { inside.followLine(from, to, continues); });
      inside.endRun();
    }
  }
  return inside.finish(status) ? report.ok() : report.fail(1, Status::NoMemory);
}

/// What `vshibp` finds, as its result.
inline int partBehind(const Plane& plane, const Vec3& start, const Vec3& end, double t1, double t2,
                      double startTolerance, double endTolerance, int spareCoplanar, double& from, double& to) {
  const double atStart = plane.at(start), atEnd = plane.at(end);
  from = t1;
  to = t2;
  if (atStart >= -startTolerance && atEnd >= -endTolerance) {
    const bool inPlane = atStart <= startTolerance && atEnd <= endTolerance;
    return inPlane && !(spareCoplanar & 1) ? 0 : -1;
  }
  if (atStart > 0 || atEnd > 0) (atStart > 0 ? from : to) = (t2 * atStart - t1 * atEnd) / (atStart - atEnd);
  return 0;
}

/// Whether the loop is one of the two that meet at the bar. Those of a polyline belong to other bodies of its element.
bool isOwnLoop(const CurrentBar& bar, const LoopRow& loop, const BodyRow& body, const SvlRow& svl) {
  const bool polyline = bar.body.frClass == PieceClass::Polyline;
  if (polyline ? body.elemSerial != bar.body.elemSerial : &body != &bar.body) return false;
  for (int side : {0, 1})
    if (loop.number == bar.row.loops[side] && svl.faces[0] == bar.row.faces[side] &&
        (!polyline || svl.identifier == bar.svl.sideIdentifiers[side]))
      return true;
  return false;
}

}  // namespace

int vshbch(CurrentBar& bar, const Segment& segment, const CandidateSvlLists& candidates, bool& visible,
           bool& degenerate, BarIntervalList& list, int& status) {
  const Report report = Report::icod("VSHBCH", status);
  list.clear();
  visible = true;
  degenerate = segment.isDegenerate();
  if (degenerate) return report.ok();

  const WorkTables& work = run().work;
  const BarLine line = BarLine::of(segment);
  const FloatBox box = segment.box();
  const double tolerance = line.scaled(kEpsilon);
  const double startTolerance = run().view.depthTolerance(segment.start.z);
  const double endTolerance = run().view.depthTolerance(segment.end.z);

  OwnIntervalList<50> behindLoop;
  const auto coverBy = [&](const LoopRow& loop, const BodyRow& body) {
    double from = 0, to = 1;
    if (partBehind(loop.plane, segment.start, segment.end, 0, 1, startTolerance, endTolerance,
                   sparesCoplanarLines(body, bar.body), from, to) != 0)
      return Cover::Partial;

    const Outline outline = Outline::of(loop, body);
    const Table<const PolyEdge> edges = outline.solid->edges();
    if (outline.convex) {
      double interval[2];
      int count = 0;
      listWithinConvex(line, segment.start, from, to, outline.vertices, *outline.record, edges, tolerance, interval,
                       count);
      return addCover(list, {interval, count});
    }
    if (listInside(line, segment.start, from, to, outline.vertices, box, outline.holeBoxes, *outline.record, edges,
                   tolerance, behindLoop, status) != 0)
      return Cover::NoMemory;
    return behindLoop.empty() ? Cover::Partial : addCover(list, behindLoop.table());
  };

  Cover cover = Cover::Partial;
  // The indices of the loops are made as they are first needed, and are our own memory.
  const bool searched = unlessOutOfMemory(false, [&] {
    visitLoopsOver(box, candidates, [&](const LoopRow& loop, const CandidateSvl& candidate) {
      const BodyRow& body = work.bodies[candidate.body];
      if (isOwnLoop(bar, loop, body, work.svls[candidate.svl]))
        bar.ownLoops[bar.ownLoops[0] ? 1 : 0] = &loop;
      else
        cover = coverBy(loop, body);
      return cover == Cover::Partial;
    });
    return true;
  });
  if (!searched) cover = Cover::NoMemory;
  visible = cover != Cover::Whole;
  return frame(list, cover) ? report.ok() : report.fail(1, Status::NoMemory);
}

int vshibp(const Plane& plane, const Vec3& start, const Vec3& end, const double& t1, const double& t2,
           const double& startTolerance, const double& endTolerance, const int& spareCoplanar, double& from, double& to,
           int& result, int& status) {
  status = Status::Ok;
  result = partBehind(plane, start, end, t1, t2, startTolerance, endTolerance, spareCoplanar, from, to);
  return 0;
}

int vshbcx(const BarLine& line, const Vec3& start, const double& t1, const double& t2, const Vec3* vertices,
           const LoopAddress& loop, const double& tolerance, double* interval, int& count, int& status) {
  listWithinConvex(line, start, t1, t2, vertices, loop.record(), loop.edges(), tolerance, interval, count);
  status = Status::Ok;
  return 0;
}

int vshbnc(const BarLine& line, const Vec3& start, const double& t1, const double& t2, const Vec3* vertices,
           const FloatBox& barBox, const FloatBox* holeBoxes, const LoopAddress& loop, const double& tolerance,
           double* listBase, WorkArrayDescriptor& listDescriptor, int& status) {
  BarIntervalList list{listBase, listDescriptor};
  return listInside(line, start, t1, t2, vertices, barBox, holeBoxes, loop.record(), loop.edges(), tolerance, list,
                    status);
}

}  // namespace yelt
