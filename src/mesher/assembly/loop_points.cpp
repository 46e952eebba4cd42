/*
 * Numbers the points of a group of loops while copying them into one flat array, and copies a
 * patch's lone triangles into integer tables. Both group routines rest on `gather`, which zeroes
 * each point's `seen` before `countRepeats` raises it, so a count needs a fresh gathering.
 * `gatherGroup` alternates gathering with separation until no repeat is found or nothing changes.
 * The tables take two passes over the groups, one to size the area and one to fill it.
 */
#include "mesher/assembly/loop_points.h"

#include <algorithm>
#include <cmath>

#include "mesher/assembly/half_edges.h"
#include "mesher/assembly/loop_operators.h"

namespace yelt {

using namespace mesher;

namespace {

/// How a side of a small loop runs. Two neighbours on one line of the grid, or on the boundary in general, may be
/// nearly in line, and must not end up in one triangle.
enum class Course { Interior, AlongULine, AlongVLine, Oblique };

// The middle decides, since an end may lie on a grid line that the side merely meets. A side from
// (2, 0.2) to (2, 0.8) has middle x 2 and is AlongULine; if both middle coordinates are whole, x
// wins.
Course courseOf(const MeshHalfEdgeRecord& side) {
  if (!side.onInputEdge()) return Course::Interior;
  const Vec2 middle = 0.5 * (startPointOf(side).coordinates() + endPointOf(side).coordinates());
  if (middle.x == std::trunc(middle.x)) return Course::AlongULine;
  return middle.y == std::trunc(middle.y) ? Course::AlongVLine : Course::Oblique;
}

// Looks for a corner between two sides of one course. With the courses Interior, AlongULine,
// AlongULine, Interior, side 2 is chosen and `splitIndex` is 2, counted from 0 like
// `corners.points`. The last such corner wins.
void chooseSplit(int loop, GatheredGroup& found) {
  int index = -1;
  for (int halfEdge : halfEdgesOf(loop)) {
    ++index;
    const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    const Course course = courseOf(side);
    if (course == Course::Interior || courseOf(run.halfEdges[side.previous]) != course) continue;
    found.splitHalfEdge = halfEdge;
    found.corners.splitIndex = index;
    // Three oblique sides in a row have two such corners side by side, which rules out the fixed
    // patterns.
    if (course == Course::Oblique && courseOf(run.halfEdges[side.next]) == course) {
      found.small = 0;
      return;
    }
  }
}

// Keeps deleted holes out of the walk in `gather`. The link is a reference, so a run of several
// deleted loops drops out in one go; a link of 0 or less ends the chain.
void unchainDeletedHoles(int group) {
  for (int loop : loopsOf(group)) {
    int& next = run.loops[loop].nextInGroup;
    while (next > 0 && !isLive(next)) next = run.loops[next].nextInGroup;
  }
}

/// The number of sides of a loop; 0 when its links do not lead back to the first.
int checkedSidesOf(int loop) {
  const int first = run.loops[loop].firstHalfEdge;
  int count = 0;
  // The count is bounded because links that enter a ring without `first` would otherwise be
  // followed for ever.
  for (int halfEdge = first; run.halfEdges.has(halfEdge) && count < run.halfEdges.size();) {
    ++count;
    halfEdge = run.halfEdges[halfEdge].next;
    if (halfEdge == first) return count;
  }
  return 0;
}

Fault gather(int group, WorkAreaDescriptor& work, GatheredGroup& found) {
  GatheredCorners& corners = found.corners;
  corners.count = corners.splitIndex = 0;
  found.pointCount = found.outerCount = found.splitHalfEdge = 0;
  found.repeated = kFalse;
  found.small = 1;
  if (!run.halfEdges.has(run.loops[group].firstHalfEdge)) return {};

  unchainDeletedHoles(group);
  bool onInputEdges = false;  // a loop with no side on an input edge has no split to choose
  for (int loop : loopsOf(group)) {
    const int sides = checkedSidesOf(loop);
    if (sides == 0) return {4, Status::OutOfOrder};
    // Counted apart from `found`, which the writes to the points might reach.
    int count = found.pointCount;
    Vec3* points = claim<Vec3>(work, std::int64_t{count} + sides);
    if (!points) return {1, Status::NoMemory};
    const bool keepsCorners = loop == group && sides <= kMostSmallPoints;
    for (int halfEdge : halfEdgesOf(loop)) {
      const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
      onInputEdges |= side.onInputEdge();
      PatchPointRecord& point = startPointOf(side);
      // Entered twice so that a reader can run past the last corner: with 4 sides, a run from
      // corner 3 reads places 3, 4, 5 and 6. Six sides fill all 12 places.
      if (keepsCorners) corners.points[count] = corners.points[count + sides] = &point;
      points[count] = point.position;
      // Places count from 0 but numbers from 1. A point met twice is copied twice and keeps the
      // later number: at places 0 and 3 it ends with 4.
      point.number = ++count;
      point.seen = 0;
    }
    found.pointCount = count;
    if (loop == group) found.outerCount = sides;
    if (keepsCorners) corners.count = sides;
  }

  if (found.pointCount > found.outerCount || found.pointCount > kMostSmallPoints) found.small = 0;
  if (found.small == 1 && found.pointCount > 3 && onInputEdges) chooseSplit(group, found);
  return {};
}

/// How often a gathered group comes back to a point. A lone loop of fewer than six points is not examined.
int countRepeats(int group, const GatheredGroup& found) {
  if (found.pointCount == found.outerCount && found.pointCount < kMostSmallPoints) return 0;
  int repeats = 0;
  forEachHalfEdgeOfGroup(group, [&](int halfEdge) {
    if (startPointOf(run.halfEdges[halfEdge]).seen++ > 0) ++repeats;
  });
  return repeats;
}

// With holes a single repeat is enough, while a lone loop needs two.
int judgeRepeats(int repeats, const GatheredGroup& found) {
  return logical(repeats >= (found.pointCount > found.outerCount ? 1 : 2));
}

/// The tables of `ysyex2`, in its order.
struct TriangleTables {
  Table<int> starts, ends, triangles, nexts, previouses, halfEdges, twins, valences;

  // The loop must have exactly three sides. Triangle 2 takes entries 4, 5 and 6, with nexts 5, 6,
  // 4 and previouses 6, 4, 5.
  void addTriangle(int triangle, int loop) {
    const int last = 3 * triangle;
    int entry = last - 2;
    for (int halfEdge : halfEdgesOf(loop)) {
      const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
      starts[entry] = side.start;
      ends[entry] = side.end;
      triangles[entry] = triangle;
      nexts[entry] = entry == last ? last - 2 : entry + 1;
      previouses[entry] = entry == last - 2 ? last : entry - 1;
      halfEdges[entry] = halfEdge;
      // Whichever twin comes first leaves its entry with the other.
      twins[entry] = side.number;
      // If entry 4 comes first, it leaves 4 in its twin's `number`; when that twin comes up as
      // entry 9, the two entries are set to each other. A side on the patch border leaves nothing,
      // and a twin outside the lone triangles never answers, so such entries stay 0.
      if (side.number != 0)
        twins[side.number] = entry;
      else if (!isOnPatchBorder(side))
        run.halfEdges[side.twin].number = entry;
      ++entry;
    }
  }

  /// Returns the highest point number.
  int countValences() {
    std::fill(valences.begin(), valences.end(), 0);
    int highest = 0;
    for (int entry : starts.numbers()) {
      // An inner edge comes up in two entries that add 1 each, a side without a twin entry once
      // with 2, so either way an edge adds 2 at both ends.
      const int weight = twins[entry] != 0 ? 1 : 2;
      valences[starts[entry]] += weight;
      valences[ends[entry]] += weight;
      highest = std::max(highest, starts[entry]);
    }
    return highest;
  }
};

}  // namespace

int mesher::gatherGroup(int group, WorkAreaDescriptor& work, GatheredGroup& found, int& error) {
  const Report report = Report::icod("YSYEX1", error);

  for (;;) {
    if (const Fault fault = gather(group, work, found)) return report.fail(fault);
    const int repeats = countRepeats(group, found);
    if (repeats == 0) return report.ok();

    int changed = kFalse;
    if (ysym22(group, changed, error) != 0) return report.fail(2);
    if (run.loops[group].state == LoopState::Deleted) return report.fail(3, Status::OutOfOrder);
    if (!isSet(changed)) {
      found.corners.count = 0;  // the separation may have touched the mesh all the same
      found.repeated = judgeRepeats(repeats, found);
      return report.ok();
    }
  }
}

namespace {

/// Hands what was found to the words of a caller.
int handOut(int result, const GatheredGroup& found, int& pointCount, int& outerCount, int& small, int& splitHalfEdge,
            int& repeated) {
  pointCount = found.pointCount;
  outerCount = found.outerCount;
  small = found.small;
  splitHalfEdge = found.splitHalfEdge;
  repeated = found.repeated;
  return result;
}

}  // namespace

int ysyex1(const int& group, int& pointCount, int& outerCount, int& small, int& splitHalfEdge, WorkAreaDescriptor& work,
           int& repeated, int& error) {
  GatheredGroup found;
  // `found` goes by reference and `handOut` reads it after the call has run, so the caller gets
  // the final values, on failure too.
  return handOut(gatherGroup(group, work, found, error), found, pointCount, outerCount, small, splitHalfEdge, repeated);
}

// `gather` still renumbers the points and unchains deleted holes; just the separation is left out.
int ysyex3(const int& group, int& pointCount, int& outerCount, int& small, int& splitHalfEdge, WorkAreaDescriptor& work,
           int& repeated, int& error) {
  const Report report = Report::icod("YSYEX3", error);

  GatheredGroup found;
  if (const Fault fault = gather(group, work, found))
    return handOut(report.fail(fault), found, pointCount, outerCount, small, splitHalfEdge, repeated);
  found.repeated = judgeRepeats(countRepeats(group, found), found);
  return handOut(report.ok(), found, pointCount, outerCount, small, splitHalfEdge, repeated);
}

int ysyex2(const int& patch, int& triangleCount, int& entryCount, int& highestPoint, std::int64_t& starts,
           std::int64_t& ends, std::int64_t& triangles, std::int64_t& nexts, std::int64_t& previouses,
           std::int64_t& halfEdges, std::int64_t& twins, std::int64_t& valences, std::int64_t& handle,
           std::int64_t& capacity, int& error) {
  const Report report = Report::icod("YSYEX2", error);

  triangleCount = entryCount = highestPoint = 0;
  int found = 0;
  bool complete = true;
  for (int group : groupsOf(patch)) {
    if (!isLive(group)) continue;
    if (isLoneTriangle(group))
      ++found;
    else
      complete = false;
  }

  const int entries = 3 * found;
  const int points = contextOf(patch).points.size();
  WorkAreaDescriptor area{handle, starts, capacity};
  // Room is counted in doubles though the tables hold int, so table starts are indexes of doubles.
  // 100 triangles and 60 points ask for 60 + 7 * 300 = 2160. The 64-bit 7 widens the product.
  if (!claim<double>(area, points + std::int64_t{7} * entries)) return report.fail(1, Status::NoMemory);
  handle = area.handle;
  capacity = area.capacity;

  std::int64_t nextStart = area.start;
  const auto layOut = [&](std::int64_t& start, int size) {
    start = std::exchange(nextStart, nextStart + size);
    return Table<int>{reinterpret_cast<int*>(entryAt<double>(platform::data, start)), size};
  };
  // Braces evaluate from left to right, so the tables lie in the area in the order of these calls.
  TriangleTables tables{layOut(starts, entries), layOut(ends, entries),       layOut(triangles, entries),
                        layOut(nexts, entries),  layOut(previouses, entries), layOut(halfEdges, entries),
                        layOut(twins, entries),  layOut(valences, points)};
  for (int group : groupsOf(patch))
    if (isLive(group) && isLoneTriangle(group)) tables.addTriangle(++triangleCount, group);
  entryCount = entries;
  highestPoint = tables.countValences();

  return complete || run.switches.tolerateFailures ? report.ok() : report.fail(2, -1);
}

}  // namespace yelt
