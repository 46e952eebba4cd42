#include "mesher/assembly/loop_operators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "mesher/assembly/half_edges.h"
#include "mesher/assembly/loop_points.h"
#include "platform/maths.h"
#include "support/scope_exit.h"

namespace yelt {

using namespace mesher;
namespace PointPosition = platform::PointPosition;

namespace {

/// The place where the start of one half-edge is brought together with another half-edge.
struct Meeting {
  int from;
  int onto;
  int contact;
  double ratio;
};

/// Makes the meeting a point of the mesh. `leaving` becomes the half-edge that starts there on the side of `onto`, or 0
/// when a collapse was all that it took.
Fault bringTogether(const Meeting& meeting, int mergeStep, int& leaving) {
  leaving = 0;
  const MeshHalfEdgeRecord from = run.halfEdges[meeting.from], onto = run.halfEdges[meeting.onto];
  if (meeting.contact == Contact::Inside) {
    if (const Fault fault = splitHalfEdge(meeting.onto, from.start, meeting.ratio)) return fault;
    leaving = run.halfEdges[meeting.onto].next;
    return {};
  }

  int error = 0;
  int keep = meeting.contact == Contact::AtStart ? onto.start : onto.end;
  if (keep == from.end || keep == run.halfEdges[from.previous].start) {
    if (ysym17(keep == from.end ? meeting.from : from.previous, error) != 0) return {5, error};
    return {};
  }
  int drop = from.start, side = 0;
  if (drop != keep && ysymep(-meeting.from, keep, drop, side, error) != 0) return {mergeStep, error};
  leaving = meeting.contact == Contact::AtStart ? meeting.onto : onto.next;
  return {};
}

/// Exchanges what precedes two half-edges that start at one point: this parts one ring, or joins two.
void crossOver(int one, int other) {
  const int beforeOne = run.halfEdges[one].previous;
  linkHalfEdges(run.halfEdges[other].previous, one);
  linkHalfEdges(beforeOne, other);
}

void swapRings(int one, int other) {
  const int ring = run.loops[one].firstHalfEdge;
  giveRing(one, run.loops[other].firstHalfEdge);
  giveRing(other, ring);
}

void chainHoleAfter(int loop, int hole) {
  run.loops[hole].nextInGroup = std::exchange(run.loops[loop].nextInGroup, hole);
}

void unchainHole(int hole) {
  for (int loop : loopsOf(groupOf(hole)))
    if (run.loops[loop].nextInGroup == hole) run.loops[loop].nextInGroup = run.loops[hole].nextInGroup;
}

void chainGroupAfter(int group, int newGroup) {
  run.loops[newGroup].nextGroup = std::exchange(run.loops[group].nextGroup, newGroup);
}

/// The loop of a split half-edge's twin; 0 when there was no split or no twin.
int loopAcross(const Meeting& meeting) {
  const int twin = run.halfEdges[meeting.onto].twin;
  return meeting.contact == Contact::Inside && twin != 0 ? run.halfEdges[twin].loop : 0;
}

/// Twice the area of a loop, along its normal.
Vec3 areaVectorOf(int loop) {
  const Vec3 origin = startPointOf(run.halfEdges[run.loops[loop].firstHalfEdge]).position;
  Vec3 sum;
  for (int halfEdge : halfEdgesOf(loop)) {
    const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    sum += cross(startPointOf(side).position - origin, endPointOf(side).position - origin);
  }
  return sum;
}

/// What `ysym19` does, at any tolerance.
Fault placePoint(int loop, int point, const Vec3& normal, double tolerance, int& placed) {
  placed = PointPosition::Outside;
  platform::PlaneData plane;
  if (std::abs(squaredLength(normal) - 1) > run.tolerance.lengthSquared ||
      platform::eparmp(normal.x, normal.y, normal.z, 0, plane) != 0)
    return {};

  const int count = sidesOf(loop);
  if (count == 0) return {1, -1};
  if (count > INT16_MAX) return {2, Status::TooLarge};
  WorkArray<Vec3> outline;
  WorkArray<std::int16_t> corners;
  if (!outline.resizeUncleared(count) || !corners.resizeUncleared(count)) return {2, Status::NoMemory};

  const auto project = [&](const Vec3& p) { return Vec3{dot(p, plane.u()), dot(p, plane.v()), dot(p, normal)}; };
  int corner = 0;
  for (int halfEdge : halfEdgesOf(loop)) {
    outline[++corner] = project(startPointOf(run.halfEdges[halfEdge]).position);
    corners[corner] = static_cast<std::int16_t>(corner);
  }
  const Vec3 tested = project(pointOf(run.loops[loop].patch, point).position);
  placed = platform::plcopt(&tested.x, corners.data(), count, 3, &outline.data()->x, nullptr, tolerance);
  return {};
}

/// Places a loop against another by the first of its points that does not lie on that one's boundary.
int placeLoop(int loop, int against, const Vec3& normal, int& position, int& error) {
  position = PointPosition::OnBoundary;
  for (int halfEdge : halfEdgesOf(loop)) {
    if (ysym19(against, run.halfEdges[halfEdge].end, position, normal, error) != 0) return 1;
    if (position != PointPosition::OnBoundary) break;
  }
  return 0;
}

/// Moves to `newGroup` the holes of `group` that have a given position against the loop `divide`; never `fixed`.
Fault moveHoles(int group, int newGroup, int divide, int movingPosition, int fixed = 0) {
  int error = 0;
  for (int hole : liveHolesOf(group)) {
    if (hole == fixed) continue;
    int position = 0;
    if (placeLoop(hole, divide, run.loops[divide].normal, position, error) != 0) return {1, error};
    // A hole may be small enough to lie wholly within the usual tolerance of the boundary.
    for (int halfEdge : halfEdgesOf(hole)) {
      if (position != PointPosition::OnBoundary) break;
      if (const Fault fault =
              placePoint(divide, run.halfEdges[halfEdge].end, run.loops[divide].normal, run.tolerance.length, position))
        return {1, fault.status};
    }
    if (position == PointPosition::OnBoundary) return {2, Status::OutOfOrder};
    if (position != movingPosition) continue;
    unchainHole(hole);
    chainHoleAfter(newGroup, hole);
  }
  return {};
}

/// The two rings into which a loop has been cut, until each has its place in the mesh.
class CutLoop {
 public:
  CutLoop(int loop, int part) : loop_(loop), part_(part), group_(groupOf(loop)) {}

  /// `kept` becomes the new loop, if it stays.
  Fault settle(int& kept) {
    if (sidesOf(loop_, 3) < 3 || sidesOf(part_, 3) < 3) return removeThinRings();

    Nesting nesting{};
    if (const Fault fault = fitPlane()) return fault;
    if (const Fault fault = findNesting(nesting)) return fault;
    if (nesting == Nesting::PartOutside) swapRings(loop_, part_);
    kept = part_;

    // Beside an outer loop lies another region, and within it a hole. With a hole it is the other way round.
    const bool cutsHole = loop_ != group_;
    if ((nesting == Nesting::Apart) != cutsHole) return makeRegion(cutsHole);
    chainHoleAfter(loop_, part_);
    run.loops[part_].state = run.loops[group_].state;
    return {};
  }

 private:
  enum class Nesting { Apart, PartInside, PartOutside };

  Fault removeThinRings() {
    if (sidesOf(part_, 3) == 3) swapRings(loop_, part_);
    chainGroupAfter(group_, part_);
    int error = 0;
    if (ysym28(part_, error) != 0) return {4, error};
    if (sidesOf(loop_, 3) < 3 && ysym28(loop_, error) != 0) return {4, error};
    return {};
  }

  Fault fitPlane() {
    WorkAreaDescriptor work;
    const ScopeExit release{[&] { platform::detes64(work.handle); }};
    int error = 0, count = 0, outerCount = 0, small = 0, split = 0, repeated = 0;
    if (ysyex3(loop_, count, outerCount, small, split, work, repeated, error) != 0) return {6, error};

    Vec3& normal = run.loops[loop_].normal;
    double offset = 0, deviation = 0;
    if (platform::plmoyn(contentsOf<double>(work), 3, count, run.tolerance.length, normal.x, normal.y, normal.z, offset,
                         deviation) != 0)
      return {6, error};  // a ring folded onto a line has no plane, and the fit names no error of its own
    return {};
  }

  Fault findNesting(Nesting& nesting) const {
    int error = 0, ofPart = 0, ofLoop = 0;
    const Vec3 normal = run.loops[loop_].normal;
    if (placeLoop(part_, loop_, normal, ofPart, error) != 0 || placeLoop(loop_, part_, normal, ofLoop, error) != 0)
      return {6, error};

    if (ofPart == PointPosition::OnBoundary || ofLoop == PointPosition::OnBoundary)
      nesting = nestingByWinding();
    else if (ofPart == PointPosition::Inside && ofLoop == PointPosition::Inside)
      return {7, Status::WrongType};
    else if (ofPart == PointPosition::Inside)
      nesting = Nesting::PartInside;
    else
      nesting = ofLoop == PointPosition::Inside ? Nesting::PartOutside : Nesting::Apart;
    return {};
  }

  /// For a ring that keeps within the tolerance of the other: nested rings wind in opposite senses.
  Nesting nestingByWinding() const {
    const Vec3 loopArea = areaVectorOf(loop_), partArea = areaVectorOf(part_);
    if (dot(loopArea, partArea) >= 0) return Nesting::Apart;
    return squaredLength(partArea) < squaredLength(loopArea) ? Nesting::PartInside : Nesting::PartOutside;
  }

  Fault makeRegion(bool isIsland) {
    chainGroupAfter(group_, part_);
    int error = 0;
    if (isIsland) {
      run.loops[part_].normal = run.loops[loop_].normal;
      if (const Fault fault = moveHoles(group_, part_, part_, PointPosition::Inside, loop_)) return {10, fault.status};
    } else if (ysymci(loop_, part_, error) != 0) {
      return {10, error};
    }
    return requeue(part_) ? Fault{} : Fault{2, Status::OutOfOrder};
  }

  int loop_;
  int part_;
  int group_;
};

/// Counts, in `seen`, how often a loop passes through each of its points. Whether it passes through one twice.
bool countPasses(int loop) {
  for (int halfEdge : halfEdgesOf(loop)) startPointOf(run.halfEdges[halfEdge]).seen = 0;
  bool twice = false;
  for (int halfEdge : halfEdgesOf(loop)) twice = ++startPointOf(run.halfEdges[halfEdge]).seen > 1 || twice;
  return twice;
}

/// What one walk around a loop tells `ysym22`.
struct LoopSurvey {
  bool hasThreeSides = false;
  bool hasValidKinds = true;
  /// False when the loop surely passes through each of its points once. Most loops have a few sides, whose starts are
  /// compared without reaching for the points; a longer loop, or one that strays into another patch, may pass twice.
  bool mayPassTwice = false;
};

// Inline: it is all that ysym12 does for most pending groups.
inline LoopSurvey surveyLoop(int loop) {
  constexpr int kFewSides = 8;
  std::array<int, kFewSides> starts;
  int count = 0, sides = 0;
  LoopSurvey survey;
  const int patch = run.loops[loop].patch;
  for (int halfEdge : halfEdgesOf(loop)) {
    const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    ++sides;
    if (side.kind == SegmentKind::Deleted || side.kind > SegmentKind::Collapsed) survey.hasValidKinds = false;
    if (survey.mayPassTwice) continue;
    if (count == kFewSides || side.patch != patch) {
      survey.mayPassTwice = true;
      continue;
    }
    bool repeated = false;
    for (int earlier = 0; earlier < count; ++earlier) repeated |= starts[earlier] == side.start;
    survey.mayPassTwice = repeated;
    starts[count++] = side.start;
  }
  survey.hasThreeSides = sides >= 3;
  return survey;
}

/// The first half-edge to whose start the loop comes back, and the half-edge by which it first does; or 0 and 0.
std::pair<int, int> findSelfContact(int loop, const LoopSurvey& survey) {
  if (!survey.mayPassTwice || !countPasses(loop)) return {};
  for (int leaving : halfEdgesOf(loop)) {
    const MeshHalfEdgeRecord& side = run.halfEdges[leaving];
    if (startPointOf(side).seen < 2) continue;
    for (int arriving = side.next; arriving != side.previous; arriving = run.halfEdges[arriving].next)
      if (run.halfEdges[arriving].end == side.start) return {leaving, arriving};
  }
  return {};
}

/// False when `ysym22` would leave a loop as it is without looking further: the loop is not live, has fewer than three
/// sides, or has sides of valid kinds and surely passes through each of its points once. It changes nothing.
bool mayNeedSeparating(int loop) {
  if (!isLive(loop)) return false;
  const LoopSurvey survey = surveyLoop(loop);
  return survey.hasThreeSides && (!survey.hasValidKinds || survey.mayPassTwice);
}

/// The body of `ysym16`.
int cutLoop(const Report& report, int cut, const Meeting& meeting, ChangedLoops& changed) {
  changed = {};
  const int from = meeting.from, onto = meeting.onto;
  if (run.halfEdges[from].loop != cut || run.halfEdges[onto].loop != cut) return report.fail(9, Status::OutOfOrder);

  int leaving = 0;
  if (const Fault fault = bringTogether(meeting, 8, leaving)) return report.fail(fault);
  if (leaving == 0 || leaving == meeting.from) return report.ok();

  const int part = run.loops.size() + 1;
  const MeshLoopRecord record{.nextInGroup = -part,
                              .patch = run.loops[cut].patch,
                              .nextPending = 0,
                              .surfacePatch = run.loops[cut].surfacePatch,
                              .shape = LoopShape::General,
                              .state = LoopState::Done,
                              .normal = {0, 0, 1}};
  if (!run.loops.append(record)) return report.fail(1, Status::NoMemory);

  crossOver(meeting.from, leaving);
  giveRing(cut, meeting.from);
  giveRing(part, leaving);
  changed.across = loopAcross(meeting);
  return report.finish(CutLoop{cut, part}.settle(changed.result));
}

}  // namespace

int ysym16(const int& loop, const int& from, const int& onto, const int& contact, const double& ratio,
           ChangedLoops& changed, int& error) {
  const Report report = Report::icod("YSYM16", error);

  return report.unlessOutOfMemory([&] { return cutLoop(report, loop, {from, onto, contact, ratio}, changed); });
}

int ysym15(const int& survivor, const int& fromLoop, const int& from, const int& ontoLoop, const int& onto,
           const int& contact, const double& ratio, ChangedLoops& changed, int& error) {
  const Report report = Report::icod("YSYM15", error);

  changed = {};
  const int kept = survivor == ontoLoop ? ontoLoop : fromLoop;
  const int dropped = survivor == ontoLoop ? fromLoop : ontoLoop;
  const Meeting meeting{from, onto, contact, ratio};

  int leaving = 0;
  if (const Fault fault = bringTogether(meeting, 6, leaving)) return report.fail(fault);
  if (leaving == 0) return report.ok();

  unchainHole(dropped);
  deleteLoop(dropped);
  crossOver(meeting.from, leaving);
  giveRing(kept, run.loops[kept].firstHalfEdge);
  changed = {kept, loopAcross(meeting)};
  return report.ok();
}

int ysym22(const int& loop, int& changed, int& error) {
  const Report report = Report::icod("YSYM22", error);

  changed = kFalse;
  while (isLive(loop)) {
    const LoopSurvey survey = surveyLoop(loop);
    if (!survey.hasThreeSides) break;
    if (!survey.hasValidKinds) return report.fail(1, Status::OutOfOrder);
    const auto [leaving, arriving] = findSelfContact(loop, survey);
    if (leaving == 0) break;
    changed = kTrue;
    ChangedLoops loops;
    if (ysym16(loop, leaving, arriving, Contact::AtEnd, 0, loops, error) != 0) return report.fail(2);
  }
  return report.ok();
}

int ysym12(int& error) {
  const Report report = Report::icod("YSYM12", error);

  // Most groups are seen to need no separating without the call.
  int changed = kFalse;
  for (int group : pendingGroups())
    if (mayNeedSeparating(group) && ysym22(group, changed, error) != 0) return report.fail(4);
  return report.ok();
}

int ysym19(const int& loop, const int& point, int& placed, const Vec3& normal, int& error) {
  return Report::icod("YSYM19", error)
      .finish(placePoint(loop, point, normal, std::max(run.sag, run.tolerance.model), placed));
}

int ysymci(const int& loop, const int& newLoop, int& error) {
  const Report report = Report::icod("YSYMCI", error);
  return report.unlessOutOfMemory(
      [&] { return report.finish(moveHoles(loop, newLoop, loop, PointPosition::Outside)); });
}

}  // namespace yelt
