#include "visual/hidden_lines/visibility/coincidence.h"

#include "support/class_report.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace hlr;

namespace {

/// Depth is left to the exact test.
Reach reachOf(const Segment& bar, double margin) {
  const auto low = [=](double a, double b) { return static_cast<float>(std::min(a, b) - margin); };
  const auto high = [=](double a, double b) { return static_cast<float>(std::max(a, b) + margin); };
  return {low(bar.start.x, bar.end.x), high(bar.start.x, bar.end.x), low(bar.start.y, bar.end.y),
          high(bar.start.y, bar.end.y), std::numeric_limits<float>::infinity()};
}

/// Whether another bar is clear of a loop that meets at the current one: a bar in its plane is the same edge, seen
/// from another body.
bool isBefore(const Plane& loop, const Segment& other, bool sameBody, const CoincidenceTolerances& tolerances) {
  const double atStart = loop.at(other.start), atEnd = loop.at(other.end);
  return sameBody ? atStart > -tolerances.atStart || atEnd > -tolerances.atEnd : atStart > 0 && atEnd > 0;
}

/// `vshbcb` for another bar whose reach is known to overlap the current one's box.
int compareWithBar(int edge, int body, const Vec3& start, const Vec3& end, const BarLine& line, double t1, double t2,
                   const int* planeFlags, const Plane* planes, int spareCoplanar, int otherEdge, int otherBody,
                   const Segment& other, const CoincidenceTolerances& tolerances, int& allCovered,
                   BarIntervalList& list, int& status) {
  const Report report = Report::icod("VSHBCB", status);
  const bool sameBody = otherBody == body;
  if (sameBody && otherEdge == edge) return report.ok();

  int result = Coincidence::None;
  double interval[2];
  vshcbb(start, end, line, t1, t2, other.start, other.end, tolerances.acrossLine, spareCoplanar, result, interval,
         status);
  if (result != Coincidence::Covered) return report.ok();
  if (spareCoplanar & 1)
    for (int side : {0, 1})
      if ((planeFlags[side] & 1) && !isBefore(planes[side], other, sameBody, tolerances)) return report.ok();

  const Cover cover = addCover(list, {interval, 2}, t1, t2);
  if (cover == Cover::Whole) allCovered = -1;
  return cover == Cover::NoMemory ? report.fail(2, Status::NoMemory) : report.ok();
}

/// A segment of the current bar, made ready for its comparison with many others.
class CoincidenceTest {
 public:
  CoincidenceTest(const CurrentBar& bar, const Segment& segment) : bar_(bar), segment_(segment) {
    for (int side : {0, 1}) {
      if (!bar.ownLoops[side]) continue;
      planeFlags_[side] = -1;
      planes_[side] = bar.ownLoops[side]->plane;
    }
  }

  /// Tests the bars of the candidates, until they cover the whole segment or memory runs out.
  Cover coverBy(const CandidateSvlLists& candidates, bool drawnHidden, BarIntervalList& list) {
    const CandidateSvl* firstOfBody = nullptr;  // it speaks for all its body's rows, when the hidden lines are drawn
    for (const CandidateSvl& candidate : candidates) {
      if (drawnHidden && (!firstOfBody || firstOfBody->body != candidate.body)) firstOfBody = &candidate;
      if (!boxTest_.mayCover(candidate.reach)) continue;
      if (drawnHidden && state_.work.svls[firstOfBody->svl].words.hidden == 0) continue;
      coverByBarsOf(candidate, list);
      if (status_ != Status::Ok) return Cover::NoMemory;
      if (allCovered_) return Cover::Whole;
    }
    return Cover::Partial;
  }

 private:
  void coverByBarsOf(const CandidateSvl& candidate, BarIntervalList& list) {
    const BodyRow& body = state_.work.bodies[candidate.body];
    const Table<const Vec3> vertices = state_.work.verticesOf(body);
    const int spareCoplanar = sparesCoplanarLines(body, bar_.body);
    const auto edgeOf = [&](int bar) { return state_.work.bars[bar].edgeNumber(); };
    const auto segmentOf = [&](int bar) {
      const PolyEdge& edge = body.solid->edges()[edgeOf(bar)];
      return Segment{vertices[edge.a], vertices[edge.b]};
    };
    const Rows bars = state_.work.svls[candidate.svl].bars;
    const ReachColumns& reaches = reachesOfBars(candidate.svl, bars, segmentOf);
    // The search passes over the bars whose reach misses the box, which is all that `vshbcb` would test first.
    visitCovering(box_, bars, state_.fine.barsOfSvl, candidate.svl, reaches, reaches.size(), [&](int bar) {
      const Segment other = segmentOf(bar);
      if (!liesAlong(other)) return true;
      compareWithBar(bar_.row.edgeNumber(), bar_.bodyNumber, segment_.start, segment_.end, line_, 0, 1, planeFlags_,
                     planes_, spareCoplanar, edgeOf(bar), candidate.body, other, tolerances_, allCovered_, list,
                     status_);
      return status_ == Status::Ok && !allCovered_;
    });
  }

  /// What `vshcbb` asks first: most bars lie across this one, and are passed over.
  bool liesAlong(const Segment& other) const {
    return std::abs(frame_.across(other.start)) <= tolerances_.acrossLine &&
           std::abs(frame_.across(other.end)) <= tolerances_.acrossLine;
  }

  /// The reaches of all bars, by number, with those of row `svl` made.
  template <class SegmentOf>
  const ReachColumns& reachesOfBars(int svl, Rows bars, SegmentOf segmentOf) {
    FineIndices& fine = state_.fine;
    if (fine.svlsReached.empty()) {
      fine.barReaches.resize(std::size_t{1} + state_.work.bars.size());
      fine.svlsReached.resize(std::size_t{1} + state_.work.svls.size());
    }
    if (!fine.svlsReached[svl]) {
      for (int bar : bars.numbers()) fine.barReaches.set(bar, reachOf(segmentOf(bar), tolerances_.inDrawing));
      fine.svlsReached[svl] = 1;
    }
    return fine.barReaches;
  }

  HlrCommonState& state_ = run();
  const CurrentBar& bar_;
  const Segment segment_;
  const BarLine line_ = BarLine::of(segment_);
  const BarFrame frame_{line_, segment_.start};
  const FloatBox box_ = segment_.box();
  const ReachTest boxTest_{box_};
  const CoincidenceTolerances tolerances_{kEpsilon, state_.view.hostTol, line_.scaled(state_.view.hostTol),
                                          state_.view.depthTolerance(segment_.start.z),
                                          state_.view.depthTolerance(segment_.end.z)};
  int planeFlags_[2] = {};
  Plane planes_[2];
  int allCovered_ = 0;
  int status_ = Status::Ok;
};

}  // namespace

int vshbcf(const CurrentBar& bar, const Segment& segment, const CandidateSvlLists& candidates, const bool& drawnHidden,
           bool& allCovered, BarIntervalList& list, int& status) {
  const Report report = Report::icod("VSHBCF", status);
  list.clear();
  // The indices of the bars are made as they are first needed, and are our own memory.
  const Cover cover = segment.isDegenerate() ? Cover::Partial : unlessOutOfMemory(Cover::NoMemory, [&] {
    return CoincidenceTest{bar, segment}.coverBy(candidates, drawnHidden, list);
  });
  allCovered = cover == Cover::Whole;
  return frame(list, cover) ? report.ok() : report.fail(1, Status::NoMemory);
}

int vshbcb(const int& edge, const int& body, const Vec3& start, const Vec3& end, const BarLine& line, const double& t1,
           const double& t2, const int* planeFlags, const Plane* planes, const FloatBox& box, const int& spareCoplanar,
           const int& otherEdge, const int& otherBody, const Vec3& otherStart, const Vec3& otherEnd,
           const CoincidenceTolerances& tolerances, int& allCovered, double* listBase,
           WorkArrayDescriptor& listDescriptor, int& status) {
  const Segment other{otherStart, otherEnd};
  if (!reachOf(other, tolerances.inDrawing).overlaps(box)) return Report::icod("VSHBCB", status).ok();
  BarIntervalList list{listBase, listDescriptor};
  return compareWithBar(edge, body, start, end, line, t1, t2, planeFlags, planes, spareCoplanar, otherEdge, otherBody,
                        other, tolerances, allCovered, list, status);
}

int vshcbb(const Vec3& start, const Vec3& end, const BarLine& line, const double& t1, const double& t2,
           const Vec3& otherStart, const Vec3& otherEnd, const double& tolerance, const int& spareCoplanar, int& result,
           double* interval, int& status) {
  const BarFrame bar{line, start};
  status = Status::Ok;
  result = Coincidence::None;
  if (!(std::abs(bar.across(otherStart)) <= tolerance && std::abs(bar.across(otherEnd)) <= tolerance)) return 0;
  double from = bar.along(otherStart), to = bar.along(otherEnd);
  if (t1 >= std::max(from, to) || std::min(from, to) >= t2) return 0;

  // How much nearer to the eye the other bar is at its two ends.
  const double startLead = otherStart.z - between(start, end, from).z, endLead = otherEnd.z - between(start, end, to).z;
  if (std::abs(startLead) <= tolerance && std::abs(endLead) <= tolerance) {
    if (spareCoplanar & 1) {
      result = Coincidence::Twin;
      return 0;
    }
  } else if (startLead * endLead < 0) {
    const double passing = (endLead * from - startLead * to) / (endLead - startLead);
    (startLead > 0 ? to : from) = passing;
  } else if (startLead < 0 || endLead < 0) {
    return 0;
  }

  interval[0] = std::max(t1, std::min(from, to));
  interval[1] = std::min(t2, std::max(from, to));
  if (interval[1] - interval[0] > kEpsilon) result = Coincidence::Covered;
  return 0;
}

}  // namespace yelt
