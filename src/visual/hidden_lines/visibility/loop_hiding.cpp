#include "visual/hidden_lines/visibility/loop_hiding.h"

#include <array>

#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace hlr;

namespace {

/// Walks around one run, and tells where it passes through the bar's line and which of its edges lie on it. A run that
/// comes to the line and turns back does not pass through; one that goes on does so where it leaves.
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

  const auto moveTo = [&](const Corner& next) {
    if (previous.side * next.side < 0) {
      onCrossing((line.along(*next.point) * previous.across - line.along(*previous.point) * next.across) /
                 (previous.across - next.across));
    } else if (previous.side == 0) {
      if (next.side == 0)
        onEdge(line.along(*previous.point), line.along(*next.point));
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

/// What `vshbcx` finds, for the loop `record` of a solid whose edge table is `edges`.
void listWithinConvex(const BarLine& line, const Vec3& start, double t1, double t2, const Vec3* vertices,
                      const PolyLoop& record, Table<const PolyEdge> edges, double tolerance, double* interval,
                      int& count) {
  double enters = std::numeric_limits<double>::infinity(), leaves = -enters;
  const auto reach = [&](double t) {
    enters = std::min(enters, t);
    leaves = std::max(leaves, t);
  };
  traceRun(record.runs().nth(1), edges, vertices, {line, start}, tolerance, reach, [&](double from, double to) {
    reach(from);
    reach(to);
  });
  interval[0] = std::max(enters, t1);
  interval[1] = std::min(leaves, t2);
  count = interval[1] - interval[0] > tolerance ? 2 : 0;
}

/// What `vshbnc` lists and reports, for the loop `record` of a solid whose edge table is `edges`.
int listInside(const BarLine& line, const Vec3& start, double t1, double t2, const Vec3* vertices,
               const FloatBox& barBox, const FloatBox* holeBoxes, const PolyLoop& record, Table<const PolyEdge> edges,
               double tolerance, BarIntervalList& list, int& status) {
  bool startsInside = false, endsInside = false, fits = true;
  std::vector<std::array<double, 2>> edgesOnLine;
  const auto onCrossing = [&](double t) {
    if (t < t1)
      startsInside = !startsInside;
    else if (t <= t2)
      fits = list.append(t) && fits;
    else
      endsInside = !endsInside;
  };
  const auto onEdge = [&](double from, double to) {
    const std::array span{std::max(std::min(from, to), t1), std::min(std::max(from, to), t2)};
    if (span[1] - span[0] > kEpsilon) edgesOnLine.push_back(span);
  };

  list.clear();
  int hole = 0;
  for (const PolyRun& run : record.runs()) {
    if (hole == 0 || Reach::of(holeBoxes[hole - 1]).overlaps(barBox))
      traceRun(run, edges, vertices, {line, start}, tolerance, onCrossing, onEdge);
    ++hole;
  }
  if (startsInside) fits = list.append(t1) && fits;
  if (endsInside) fits = list.append(t2) && fits;
  std::sort(list.begin(), list.end());
  if (!list.empty() && list.back() - list[1] <= kEpsilon) list.clear();

  for (const auto& span : edgesOnLine) {
    int count = list.size();
    fits = fits && list.resizeUncleared(count + 2);
    if (!fits) break;
    vshmer(list.data(), count, span.data(), 2, kEpsilon, t1, t2, status);
    list.truncate(count);
  }
  const Report report = Report::icod("VSHBNC", status);
  return fits ? report.ok() : report.fail(1, Status::NoMemory);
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
  const double lengthTolerance = run().view.lengthTol;
  const double startTolerance = run().view.depthTolerance(segment.start.z);
  const double endTolerance = run().view.depthTolerance(segment.end.z);

  LocalIntervalList behindLoop;
  const auto coverBy = [&](const LoopRow& loop, const BodyRow& body) {
    double from = 0, to = 1;
    // A perspective flattens depths only: across a plane that is seen at a slant the whole tolerance still holds.
    const double sideways = lengthTolerance * length(Vec2{loop.plane.normal.x, loop.plane.normal.y});
    if (partBehind(loop.plane, segment.start, segment.end, 0, 1, std::max(startTolerance, sideways),
                   std::max(endTolerance, sideways), sparesCoplanarLines(body, bar.body), from, to) != 0)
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
    return addCover(list, behindLoop.table());
  };

  Cover cover = Cover::Partial;
  visitLoopsOver(box, candidates, [&](const LoopRow& loop, const CandidateSvl& candidate) {
    const BodyRow& body = work.bodies[candidate.body];
    if (isOwnLoop(bar, loop, body, work.svls[candidate.svl]))
      bar.ownLoops[bar.ownLoops[0] ? 1 : 0] = &loop;
    else
      cover = coverBy(loop, body);
    return cover == Cover::Partial;
  });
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
