#include "mesher/triangulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "faceted/polygon_normals.h"
#include "mesher/assembly/loop_points.h"
#include "mesher/failures.h"
#include "mesher/loop_division.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kNoPattern = -2;
constexpr int kLargestPattern = 6;

/// The unit normal of a triangle; false when a side, or the height on its longest side, is shorter than half the
/// length tolerance. Inline, since the small loops ask it for every triangle they try.
inline bool triangleNormal(const Vec3& p1, const Vec3& p2, const Vec3& p3, Vec3& normal) {
  const double least = 0.25 * run.tolerance.lengthSquared;
  // A side has the same squared length whichever way it runs, so the two sides of the cross product serve both.
  const Vec3 side12 = p2 - p1, side13 = p3 - p1, side23 = p3 - p2;
  const auto [shortest, longest] = std::minmax({squaredLength(side12), squaredLength(side23), squaredLength(side13)});
  const Vec3 area = cross(side12, side13);
  const double squaredArea = squaredLength(area);
  if (!(shortest >= least && squaredArea > 0 && squaredArea / longest >= least)) return false;
  normal = area / std::sqrt(squaredArea);
  return true;
}

/// Whether the triangle of three points of one patch runs backwards over its surface. The passes leave every region
/// with the face on its left in the grid's coordinates, which keep the sense of the surface's parameters however far
/// the patch is from flat; a triangle that turns the other way, beyond rounding, covers what lies outside its loop,
/// whatever its normal says.
/// Takes the grid coordinates of the three points.
inline bool runsBackwards(Vec2 a, Vec2 b, Vec2 c) {
  constexpr double kRounding = 1e-9;
  const Vec2 ab = b - a, ac = c - a;
  const Vec2 bc = ac - ab;
  const double longest = std::max({dot(ab, ab), dot(ac, ac), dot(bc, bc)});
  return cross(ab, ac) < -kRounding * longest;
}

/// Corners, counted from 0 along the loop.
using Corners = std::array<int, 3>;

/// The triangles into which a fixed pattern splits a loop of `kCount` points.
template <int kCount>
constexpr auto kPattern = std::array<Corners, 2>{{{0, 1, 2}, {0, 2, 3}}};
template <>
constexpr auto kPattern<5> = std::array<Corners, 3>{{{0, 1, 2}, {0, 2, 3}, {4, 0, 3}}};
template <>
constexpr auto kPattern<6> = std::array<Corners, 4>{{{0, 1, 2}, {0, 2, 3}, {4, 5, 3}, {5, 0, 3}}};

/// A loop's corners from the side at which its pattern starts: that half-edge, and the start points of the sides in
/// turn.
struct PatternCorners {
  int start;
  const PatchPointRecord* const* points;
};

int patternStart(int loop, int startHalfEdge) {
  const bool startsThere = run.halfEdges.has(startHalfEdge) && run.halfEdges[startHalfEdge].loop == loop;
  return startsThere ? startHalfEdge : run.loops[loop].firstHalfEdge;
}

/// The corners along the links from `start`, whose start points are written into `points`.
PatternCorners walkCorners(int start, int pointCount, const PatchPointRecord** points) {
  for (int k = 0, side = start; k < pointCount; ++k, side = run.halfEdges[side].next)
    points[k] = &startPointOf(run.halfEdges[side]);
  return {start, points};
}

/// Whether every triangle of the pattern is sound, leaving their normals. Worked out in locals and written at the end,
/// so that a side that two triangles share is worked out once.
template <int kCount>
bool patternHolds(const PatternCorners& corners, const Vec3& loopNormal, bool checkOrientation,
                  std::array<Vec3, kPattern<kCount>.size()>& normals) {
  std::array<Vec3, kPattern<kCount>.size()> found;
  const auto holds = [&](const Corners& triangle, Vec3& normal) {
    const auto [a, b, c] = triangle;
    const PatchPointRecord &pa = *corners.points[a], &pb = *corners.points[b], &pc = *corners.points[c];
    return triangleNormal(pa.position, pb.position, pc.position, normal) &&
           !(checkOrientation && dot(normal, loopNormal) <= 0) &&
           !runsBackwards(pa.coordinates(), pb.coordinates(), pc.coordinates());
  };
  if (![&]<std::size_t... t>(std::index_sequence<t...>) {
        return (holds(kPattern<kCount>[t], found[t]) && ...);
      }(std::make_index_sequence<found.size()>{}))
    return false;
  normals = found;
  return true;
}

/// `ysytr0` on corners found already.
template <int kCount>
int splitByPattern(int loop, const PatternCorners& corners, int triangulate, int checkOrientation, int& error) {
  const Report report = Report::icod("YSYTR0", error);

  const Vec3 loopNormal = run.loops[loop].normal;
  std::array<Vec3, kPattern<kCount>.size()> normals;
  if (!patternHolds<kCount>(corners, loopNormal, isSet(checkOrientation), normals))
    return report.failSilently(kNoPattern);
  if (!isSet(triangulate)) {
    run.loops[loop].state = LoopState::Done;
    return report.ok();
  }

  constexpr int kDiagonals = kCount - 3;
  if (!run.loops.reserve(run.loops.size() + kDiagonals)) return report.fail(2, Status::NoMemory);
  if (!run.halfEdges.reserve(run.halfEdges.size() + 2 * kDiagonals)) return report.fail(3, Status::NoMemory);
  const int firstDiagonal = run.halfEdges.size() + 1;
  int sides[kCount] = {corners.start};
  for (int k = 1; k < kCount; ++k) sides[k] = run.halfEdges[sides[k - 1]].next;
  int between[kCount][kCount] = {};
  for (int k = 0; k < kCount; ++k) between[k][(k + 1) % kCount] = sides[k];
  const auto sideFrom = [&](int from, int to) {
    if (between[from][to] == 0) {
      between[from][to] = addDiagonal(loop, run.halfEdges[sides[from]].start, run.halfEdges[sides[to]].start);
      between[to][from] = between[from][to] + 1;
    }
    return between[from][to];
  };

  int triangle = loop;
  for (std::size_t t = 0; t < normals.size(); ++t) {
    const auto [a, b, c] = kPattern<kCount>[t];
    if (t > 0) triangle = addGroupAfter(triangle);
    closeRing(triangle, std::array{sideFrom(a, b), sideFrom(b, c), sideFrom(c, a)}, normals[t]);
  }
  return ysytr2(loopNormal, firstDiagonal, error);
}

/// The two triangles on a diagonal form the quadrilateral a, d, b, c; the diagonal runs from a to b.
bool swapIfBetter(int diagonal, const Vec3& normal) {
  constexpr double kLeastGain = 1e-15;
  WorkArray<MeshHalfEdgeRecord>& sides = run.halfEdges;

  const int twin = sides[diagonal].twin;
  const int bc = sides[diagonal].next, ca = sides[diagonal].previous, ad = sides[twin].next, db = sides[twin].previous;
  if (bc == 0 || ca == 0 || ad == 0 || db == 0 || sides[bc].next != ca || sides[ad].next != db) return false;

  const int first = sides[diagonal].loop, second = sides[twin].loop;
  const Vec3 &a = startPointOf(sides[ad]).position, &b = startPointOf(sides[bc]).position;
  const Vec3 &c = startPointOf(sides[ca]).position, &d = startPointOf(sides[db]).position;
  Vec3 firstNormal, secondNormal;
  if (!triangleNormal(d, c, a, firstNormal) || !triangleNormal(c, d, b, secondNormal)) return false;
  const double firstFit = dot(normal, firstNormal), secondFit = dot(normal, secondNormal);
  const double present =
      std::abs(dot(normal, run.loops[first].normal)) + kLeastGain + std::abs(dot(normal, run.loops[second].normal));
  if (!(firstFit > 0 && secondFit > 0 && present <= firstFit + secondFit)) return false;

  sides[diagonal].start = sides[twin].end = sides[db].start;
  sides[diagonal].end = sides[twin].start = sides[ca].start;
  closeRing(first, std::array{diagonal, ca, ad}, firstNormal);
  closeRing(second, std::array{twin, db, bc}, secondNormal);
  for (int outer : {bc, ca, ad, db}) {
    sides[outer].check = 1;
    if (sides[outer].twin != 0) sides[sides[outer].twin].check = 1;
  }
  return true;
}

/// Settles one pending group.
class GroupTriangulation {
 public:
  GroupTriangulation(int group, MesherRunArrays& arrays) : group_(group), arrays_(arrays) {}

  Fault settle() {
    if (!gather()) return {1, error_};
    if (found_.pointCount < 3 || !findNormal()) return error_ == Status::NoMemory ? Fault{5, error_} : postpone();
    // Such a triangle is left for refinement, as a loop that cannot be split is.
    if (found_.pointCount == 3 && found_.outerCount == 3 && isBackwardTriangle()) return postpone();

    const bool triangulate = run.switches.triangulateAll || deviation_ > 0.5 * run.tolerance.length;
    const bool hasHoles = found_.pointCount > found_.outerCount;
    if (run.switches.triangulate && found_.pointCount > 3 && (triangulate || !hasHoles))
      return divide(logical(triangulate));
    setGroupState(group_, LoopState::Done);
    return {};
  }

 private:
  bool gather() { return gatherGroup(group_, arrays_.areas[0], found_, error_) == 0; }

  bool findNormal() {
    const Vec3* points = contentsOf<Vec3>(arrays_.areas[0]);
    Vec3& normal = run.loops[group_].normal;
    double offset = 0;
    if (platform::plmoyn(&points->x, 3, found_.pointCount, run.tolerance.length, normal.x, normal.y, normal.z, offset,
                         deviation_) != 0)
      return false;

    Vec3 area;
    if (found_.outerCount == 3) {
      if (ysytr3(points[0], points[1], points[2], area, error_)) return false;
    } else {
      // `ysaevd` without its convexity test, which fails, and reports, only where there is no area.
      area = doubleAreaOf(found_.outerCount, points);
      int convex = 0;
      if (squaredLength(area) == 0 && ysaevd(found_.outerCount, points, area, convex, error_)) return false;
    }
    if (dot(area, normal) < 0) normal = -normal;
    return true;
  }

  bool isBackwardTriangle() const {
    const int first = run.loops[group_].firstHalfEdge;
    const int second = run.halfEdges[first].next, third = run.halfEdges[second].next;
    return runsBackwards(startPointOf(run.halfEdges[first]).coordinates(),
                         startPointOf(run.halfEdges[second]).coordinates(),
                         startPointOf(run.halfEdges[third]).coordinates());
  }

  bool fitsPattern() const {
    return found_.small != 0 && found_.pointCount > 3 && found_.pointCount <= kLargestPattern;
  }

  /// `ysytr0` on the group as it has just been gathered, whose corners are known then, unless the gathering kept none.
  void splitGatheredByPattern(int triangulate, int checkOrientation) {
    const int start = patternStart(group_, found_.splitHalfEdge);
    const PatchPointRecord* walked[kLargestPattern];
    // The kept corners run twice round the closed loop from its first side. A start that is the split half-edge lies
    // where the gathering found it; any other is the first side.
    const PatternCorners corners =
        found_.corners.count != found_.pointCount
            ? walkCorners(start, found_.pointCount, walked)
            : PatternCorners{start,
                             found_.corners.points + (start == found_.splitHalfEdge ? found_.corners.splitIndex : 0)};
    if (found_.pointCount == 4)
      splitByPattern<4>(group_, corners, triangulate, checkOrientation, error_);
    else if (found_.pointCount == 5)
      splitByPattern<5>(group_, corners, triangulate, checkOrientation, error_);
    else
      splitByPattern<6>(group_, corners, triangulate, checkOrientation, error_);
  }

  Fault divide(int triangulate) {
    const bool triesPattern = fitsPattern();
    if (triesPattern) {
      splitGatheredByPattern(triangulate, kTrue);
      if (error_ >= 0) return conclude(3, 6);
    }
    ysytr1(group_, found_.pointCount, found_.splitHalfEdge, triangulate, arrays_, found_.repeated, error_);
    if (error_ >= 0) return conclude(4, 7);
    if (!triesPattern) return postpone();

    // Folded triangles are better than none. Part of the loop may have been cut off meanwhile.
    if (!gather()) return {1, error_};
    if (!fitsPattern()) return postpone();
    splitGatheredByPattern(triangulate, kFalse);
    return error_ >= 0 ? conclude(3, 6) : postpone();
  }

  Fault conclude(int step, int memoryStep) {
    if (error_ == Status::Ok) return {};
    if (error_ == Status::NoMemory) return {memoryStep, error_};
    if (!run.switches.tolerateFailures) return {step, error_};
    const int patch = run.loops[group_].patch;
    return ysyges(Drop::Patch, 0, patch, 0, error_) != 0 ? Fault{step, error_} : Fault{};
  }

  Fault postpone() {
    setGroupState(group_, LoopState::Pending);
    run.loops[group_].nextPending = std::exchange(run.firstPending, group_);
    return {};
  }

  int group_;
  MesherRunArrays& arrays_;
  GatheredGroup found_;
  double deviation_ = 0;
  int error_ = 0;
};

}  // namespace

int ysytri(MesherRunArrays& arrays, int& error) {
  const Report report = Report::icod("YSYTRI", error);

  return report.unlessOutOfMemory([&] {
    // Settling a group may add to the list, or drop a whole patch from it, so the list is taken off first.
    std::vector<int> groups;
    for (int group = std::exchange(run.firstPending, 0); run.loops.has(group);
         group = std::exchange(run.loops[group].nextPending, 0))
      groups.push_back(group);

    for (int group : groups) {
      if (!run.loops.has(group)) continue;
      if (run.loops[group].state == LoopState::Deleted)
        setGroupState(group, LoopState::Deleted);
      else if (const Fault fault = GroupTriangulation{group, arrays}.settle())
        return report.fail(fault);
    }
    return report.ok();
  });
}

int ysytr0(const int& loop, const int& pointCount, const int& startHalfEdge, const int& triangulate,
           const int& checkOrientation, int& error) {
  if (pointCount < 4 || pointCount > kLargestPattern) return Report::icod("YSYTR0", error).failSilently(kNoPattern);
  const PatchPointRecord* walked[kLargestPattern];
  const PatternCorners corners = walkCorners(patternStart(loop, startHalfEdge), pointCount, walked);
  if (pointCount == 4) return splitByPattern<4>(loop, corners, triangulate, checkOrientation, error);
  if (pointCount == 5) return splitByPattern<5>(loop, corners, triangulate, checkOrientation, error);
  return splitByPattern<6>(loop, corners, triangulate, checkOrientation, error);
}

int ysytr2(const Vec3& normal, const int& firstHalfEdge, int& error) {
  const Vec3 wanted = normal;
  const Numbers halfEdges{firstHalfEdge, run.halfEdges.size()};
  for (int halfEdge : halfEdges) run.halfEdges[halfEdge].check = 1;

  // Each swap gains, but by so little that rounding could undo it: the sweeps are bounded.
  bool swapped = true;
  for (int sweeps = run.halfEdges.size() - firstHalfEdge + 2; swapped && sweeps > 0; --sweeps) {
    swapped = false;
    for (int halfEdge : halfEdges) {
      MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
      if (side.check == 0 || side.kind != SegmentKind::Diagonal || side.twin == 0) continue;
      swapped |= swapIfBetter(halfEdge, wanted);
      side.check = run.halfEdges[side.twin].check = 0;
    }
  }
  error = Status::Ok;
  return 0;
}

int ysytr3(const Vec3& p1, const Vec3& p2, const Vec3& p3, Vec3& normal, int& error) {
  if (!triangleNormal(p1, p2, p3, normal)) {
    error = Status::Empty;
    return 1;
  }
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
