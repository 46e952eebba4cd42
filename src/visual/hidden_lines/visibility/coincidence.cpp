#include "visual/hidden_lines/visibility/coincidence.h"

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

/// Whether the other bar is clear of the loops that meet at the current one: a bar in their planes is the same edge,
/// seen from another body.
bool isBeforeOwnLoops(const CoincidenceTest& test, const BodyRow& otherBody, const Segment& other) {
  for (const LoopRow* loop : test.bar.ownLoops) {
    if (!loop) continue;
    const double atStart = loop->plane.at(other.start), atEnd = loop->plane.at(other.end);
    const bool before = &otherBody == &test.bar.body ? atStart > -test.startTolerance || atEnd > -test.endTolerance
                                                     : atStart > 0 && atEnd > 0;
    if (!before) return false;
  }
  return true;
}

/// Tests the bars of one candidate, until they cover the whole segment or memory runs out.
void coverByBarsOf(const CandidateSvl& candidate, const CoincidenceTest& test, const FloatBox& box, bool& allCovered,
                   BarIntervalList& list, int& status) {
  HlrCommonState& state = run();
  const BodyRow& body = state.work.bodies[candidate.body];
  const Table<const Vec3> vertices = state.work.verticesOf(body);
  const int spareCoplanar = sparesCoplanarLines(body, test.bar.body);
  const auto edgeOf = [&](int bar) { return state.work.bars[bar].edgeNumber(); };
  const auto segmentOf = [&](int bar) {
    const PolyEdge& edge = body.solid->edges()[edgeOf(bar)];
    return Segment{vertices[edge.a], vertices[edge.b]};
  };
  visitCovering(
      box, state.work.svls[candidate.svl].bars, state.fine.barsOfSvl, candidate.svl,
      [&](int bar) { return reachOf(segmentOf(bar), state.view.hostTol); },
      [&](int bar) {
        return vshbcb(test, spareCoplanar, edgeOf(bar), body, segmentOf(bar), allCovered, list, status) == 0 &&
               !allCovered;
      });
}

}  // namespace

int vshbcf(const CurrentBar& bar, const Segment& segment, const CandidateSvlLists& candidates, const bool& drawnHidden,
           bool& allCovered, BarIntervalList& list, int& status) {
  const Report report = Report::icod("VSHBCF", status);
  list.clear();
  allCovered = false;
  status = Status::Ok;

  if (!segment.isDegenerate()) {
    const View& view = run().view;
    const BarLine line{segment};
    const CoincidenceTest test{bar,
                               segment,
                               line,
                               line.scaled(view.hostTol),
                               view.depthTolerance(segment.start.z),
                               view.depthTolerance(segment.end.z)};
    const FloatBox box = segment.box();

    const CandidateSvl* firstOfBody = nullptr;  // it speaks for all its body's rows
    for (const CandidateSvl& candidate : candidates) {
      if (!firstOfBody || firstOfBody->body != candidate.body) firstOfBody = &candidate;
      if (!candidate.reach.mayCover(box)) continue;
      if (drawnHidden && run().work.svls[firstOfBody->svl].words.hidden == 0) continue;
      coverByBarsOf(candidate, test, box, allCovered, list, status);
      if (status != Status::Ok) return report.fail(1);
      if (allCovered) break;
    }
  }
  return frame(list, allCovered ? Cover::Whole : Cover::Partial) ? report.ok() : report.fail(1, Status::NoMemory);
}

int vshbcb(const CoincidenceTest& test, const int& spareCoplanar, const int& otherEdge, const BodyRow& otherBody,
           const Segment& other, bool& allCovered, BarIntervalList& list, int& status) {
  const Report report = Report::icod("VSHBCB", status);
  if (&otherBody == &test.bar.body && otherEdge == test.bar.row.edgeNumber()) return report.ok();

  int result = Coincidence::None;
  double interval[2];
  vshcbb(test.segment, test.line, 0, 1, other, test.tolerance, spareCoplanar, result, interval, status);
  if (result != Coincidence::Covered) return report.ok();
  if ((spareCoplanar & 1) && !isBeforeOwnLoops(test, otherBody, other)) return report.ok();

  const Cover cover = addCover(list, {interval, 2});
  allCovered = cover == Cover::Whole;
  return cover == Cover::NoMemory ? report.fail(2, Status::NoMemory) : report.ok();
}

int vshcbb(const Segment& segment, const BarLine& line, const double& t1, const double& t2, const Segment& other,
           const double& tolerance, const int& spareCoplanar, int& result, double* interval, int& status) {
  status = Status::Ok;
  result = Coincidence::None;
  if (!(std::abs(line.across(other.start)) <= tolerance && std::abs(line.across(other.end)) <= tolerance)) return 0;
  double from = line.along(other.start), to = line.along(other.end);
  if (t1 >= std::max(from, to) || std::min(from, to) >= t2) return 0;

  // How much nearer to the eye the other bar is at its two ends.
  const double startLead = other.start.z - segment.at(from).z, endLead = other.end.z - segment.at(to).z;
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
