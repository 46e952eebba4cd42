// Walks along the links between a patch's records, and the edits that several steps make to them.
#pragma once

#include <cstdlib>
#include <vector>

#include "mesher/run.h"
#include "support/report.h"

namespace yelt::mesher {

constexpr int otherDirection(int direction) { return 1 - direction; }

/// The kind of the segments of a u-line or a v-line.
constexpr int lineKind(int direction) { return direction == kU ? SegmentKind::OnULine : SegmentKind::OnVLine; }

/// False for the markers at the two ends of a grid line.
constexpr bool isPoint(int end) { return end > 0; }

inline auto boundaryLoops(const PatchContext& context, int first = 1) {
  return Walk{context.loops.has(first) ? first : 0, [&context](int loop) { return context.loops[loop].nextLoop; }};
}

inline auto curvesOf(const PatchContext& context, int loop) {
  return Walk{context.loops[loop].firstCurve, [&context](int curve) { return context.curves[curve].nextCurve; }};
}

/// The rest of a grid line, or once around a boundary ring. Also ends on a ring that does not lead back to `first`.
inline auto segmentsFrom(const PatchContext& context, int first) {
  return Walk{first, [&context, left = context.segments.size()](int segment) mutable {
                return --left > 0 ? context.segments[segment].next : 0;
              }};
}

/// The same walk over a view of the table, for loops that add no segments: the view stays in registers while they
/// write to the records.
inline auto segmentsFrom(Table<const PatchSegmentRecord> segments, int first) {
  return Walk{first, [segments, left = segments.size()](int segment) mutable {
                return --left > 0 ? segments[segment].next : 0;
              }};
}

/// Visits the segments of a loop's ring, for steps that insert others after the segment they visit: each link is read
/// before its segment is visited, so that only the ring's own segments are. Like `segmentsFrom`, it goes once around
/// at most. Stops at the first visit that answers a fault, and answers it.
template <class Visit>
Fault visitRing(PatchContext& context, int loop, Visit visit) {
  const int curve = context.loops[loop].firstCurve;
  if (curve == 0) return {};
  const int first = context.curves[curve].firstSegment;
  int left = context.segments.size();
  for (int segment = first; segment > 0;) {
    const int next = context.segments[segment].next;
    if (const Fault fault = visit(segment)) return fault;
    segment = --left > 0 ? next : 0;
    if (segment == first) segment = 0;
  }
  return {};
}

/// The first segment from `first` on that is not deleted; 0 when there is none. Inline, since rings are pruned by it
/// segment by segment.
inline int firstLiveSegment(const PatchContext& context, int first) {
  for (int segment : segmentsFrom(context, first))
    if (context.segments[segment].kind != SegmentKind::Deleted) return segment;
  return 0;
}

/// Makes a curve start at its first live segment. One that has none left collapses to the point where it began.
void skipDeletedStart(PatchContext& context, int curve);

/// Lists at each point the live segments that end there, last first.
void linkSegmentsToPoints(PatchContext& context);

/// The side of a segment on which a cell lies.
inline int sideOf(const PatchSegmentRecord& segment, int cell) { return std::abs(segment.cell[0]) == cell ? 0 : 1; }
inline bool borders(const PatchSegmentRecord& segment, int cell) {
  return std::abs(segment.cell[sideOf(segment, cell)]) == cell;
}
/// Where a cell's contour enters and leaves a segment.
inline int tailOf(const PatchSegmentRecord& segment, int cell) {
  return sideOf(segment, cell) == 0 ? segment.start : segment.end;
}
inline int headOf(const PatchSegmentRecord& segment, int cell) {
  return sideOf(segment, cell) == 0 ? segment.end : segment.start;
}
/// Hands one side of a segment to another cell. A side that was clamped into the grid stays marked so.
inline void moveSide(PatchSegmentRecord& segment, int side, int cell) {
  segment.cell[side] = segment.cell[side] < 0 ? -cell : cell;
}

/// Gathers merges of points, so that the segment table is rewritten once rather than for each.
class PointMerges {
 public:
  explicit PointMerges(int pointCount) : pointCount_(pointCount) {}

  bool empty() const { return into_.empty(); }
  /// What stands for a point by now; a marker stands for itself. Inline for the common case of no merges at all.
  int survivor(int point) { return empty() || !isPoint(point) ? point : root(point); }
  void merge(int removed, int kept);
  void renumber(PatchSegmentRecord& segment) {
    segment.start = survivor(segment.start);
    segment.end = survivor(segment.end);
  }

 private:
  int root(int point);

  int pointCount_;
  std::vector<int> into_;
};

}  // namespace yelt::mesher
