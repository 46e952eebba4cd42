/*
 * Repairs the links between curves, segments and points after segments are deleted, and keeps
 * merged points as a forest in which each root stands for its whole group.
 */
#include "mesher/patch/links.h"

#include <numeric>
#include <utility>

namespace yelt::mesher {

void skipDeletedStart(PatchContext& context, int curve) {
  PatchCurveRecord& record = context.curves[curve];
  if (record.collapsed || record.firstSegment == 0) return;

  const int live = firstLiveSegment(context, record.firstSegment);
  if (live == record.firstSegment) return;
  // The walk follows the ring beyond the curve's end, so the live segment found may belong to
  // another curve.
  if (live != 0 && context.segments[live].curve == curve) {
    record.firstSegment = live;
  } else {
    record.collapsed = true;
    record.point = context.segments[record.firstSegment].start;
  }
}

void linkSegmentsToPoints(PatchContext& context) {
  // Local views, so that the links written do not make the tables' addresses be read again.
  const Table<PatchPointRecord> points = context.points.table();
  const Table<PatchSegmentRecord> segments = context.segments.table();
  for (PatchPointRecord& point : points) point.firstSegment = 0;
  for (int number : segments.numbers()) {
    PatchSegmentRecord& segment = segments[number];
    if (segment.kind == SegmentKind::Deleted) continue;
    // Each list is threaded through the segments: if 3 and then 8 end at a point, the point names
    // 8, which links to 3.
    if (isPoint(segment.start)) segment.nextAtStart = std::exchange(points[segment.start].firstSegment, number);
    if (isPoint(segment.end)) segment.nextAtEnd = std::exchange(points[segment.end].firstSegment, number);
  }
}

int PointMerges::root(int point) {
  while (into_[point] != point) {
    into_[point] = into_[into_[point]];
    point = into_[point];
  }
  return point;
}

void PointMerges::merge(int removed, int kept) {
  if (empty()) {
    into_.resize(pointCount_ + 1);
    std::iota(into_.begin(), into_.end(), 0);
  }
  // Both ends are resolved to roots first, so merging 5 into 7 and then 7 into 5 makes no cycle.
  const int target = survivor(kept);
  into_[survivor(removed)] = target;
}

}  // namespace yelt::mesher
