/*
 * Cuts the boundary segments of the loaded patch where they pass a grid line. `ysyfa7` walks the
 * loops and hands their segments to a single `SegmentCutter`, which lists the crossings of both
 * directions by their place along the segment, then adds a point and a further segment for each.
 * All crossings of a segment are worked out before the first cut, since the cutting adds to the
 * point and segment tables that they are read from.
 */
#include "mesher/patch/crossings.h"

#include <algorithm>

#include "mesher/patch/grid_lines.h"
#include "mesher/patch/links.h"
#include "mesher/patch/subdivision.h"
#include "mesher/patch/surface.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;

namespace {

struct Crossing {
  Vec2 place;  ///< in grid coordinates
  double t;    ///< from 0 at the segment's start to 1 at its end
  int direction;
  int line;
};

class SegmentCutter {
 public:
  SegmentCutter(PatchContext& context, double bound) : context_(context), bound_(bound), index_(context) {}

  /// Cuts from the end backwards, so that `segment` stays the first piece.
  Fault cut(int segment) {
    // Read before any point is registered and written to both pieces at each cut, so that they
    // keep this kind whatever registering does to the segment meanwhile.
    const int kind = context_.segments[segment].kind;
    if (!findCrossings(context_.points[context_.segments[segment].start],
                       context_.points[context_.segments[segment].end]))
      return {8, Status::NoMemory};

    for (int k = crossingCount_; k >= 1; --k) {
      int point = 0;
      if (const Fault fault = makePoint(crossings_.data()[k - 1], point)) return fault;

      // Registering may have merged the segment's ends into other points, so they are read only now.
      const auto piece = [&] {
        PatchSegmentRecord made = context_.segments[segment];
        made.kind = kind;
        made.start = point;
        return made;
      };
      // With crossings at t = 0.25 and 0.75, the first round appends the piece from 0.75 to the
      // end, the second the one from 0.25 to 0.75. Each copy takes over the segment's present end
      // and successor, so the chain is whole after every round.
      if (!context_.segments.appendMade(piece)) return {2, Status::NoMemory};
      PatchSegmentRecord& rest = context_.segments[segment];
      rest.kind = kind;
      rest.end = point;
      rest.next = context_.segments.size();
      index_.noteEnd(segment, point);
    }
    return {};
  }

 private:
  /// Lists the crossings in the order of t. False when the list cannot grow.
  bool findCrossings(const PatchPointRecord& start, const PatchPointRecord& end) {
    const LineRange lines[] = {crossedLines(start, end, kU), crossedLines(start, end, kV)};
    crossingCount_ = lines[kU].count() + lines[kV].count();
    if (!crossings_.obtain(crossingCount_)) return false;
    Crossing* const crossings = crossings_.data();
    addCrossings(start, end, kU, lines[kU], crossings);
    addCrossings(start, end, kV, lines[kV], crossings + lines[kU].count());
    // The merge is stable: where a segment passes through a grid corner and both values of t are
    // equal, the crossing of the u line stays first.
    std::inplace_merge(crossings, crossings + lines[kU].count(), crossings + crossingCount_,
                       [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
    return true;
  }

  /// The lines of one direction that lie strictly between the ends.
  struct LineRange {
    int lowest;
    int highest;
    int count() const { return std::max(0, highest - lowest + 1); }
  };

  static LineRange crossedLines(const PatchPointRecord& start, const PatchPointRecord& end, int direction) {
    const double span = end.coordinate(direction) - start.coordinate(direction);
    if (span == 0) return {1, 0};
    const bool rising = span > 0;
    const PatchPointRecord& upper = rising ? end : start;
    return {(rising ? start : end).cell[direction] + 1,
            upper.cell[direction] - (upper.fraction[direction] == 0 ? 1 : 0)};
  }

  /// Writes the crossings of one direction from the start on.
  static void addCrossings(const PatchPointRecord& start, const PatchPointRecord& end, int direction,
                           const LineRange& lines, Crossing* crossings) {
    const Vec2 origin = start.coordinates();
    const Vec2 span = end.coordinates() - origin;
    const bool rising = span[direction] > 0;
    const int along = otherDirection(direction);
    for (int k = lines.lowest; k <= lines.highest; ++k) {
      const int line = rising ? k : lines.lowest + lines.highest - k;
      const double way = line - origin[direction];
      Vec2 place;
      place[direction] = line;
      place[along] = origin[along] + span[along] / span[direction] * way;
      *crossings++ = {place, way / span[direction], direction, line};
    }
  }

  Fault makePoint(const Crossing& crossing, int& point) {
    const auto record = [&] {
      PatchPointRecord made;
      placeInGrid(context_, made, crossing.place);
      made.mark = PointMark::Boundary;
      made.cellSize = cellSizeAt(context_, surfacePlaceOf(context_, made));
      return made;
    };
    if (!context_.points.appendMade(record)) return {1, Status::NoMemory};

    point = context_.points.size();
    const int along = otherDirection(crossing.direction);
    // Only the nearer line of the other direction is tried; a point midway counts as near the
    // lower one.
    const Half half = context_.points[point].fraction[along] <= 0.5 ? Half::Lower : Half::Upper;
    int error = 0;
    if (ysyfa6(point, crossing.direction, crossing.line, bound_, error) != 0) return {3, error};

    if (snapToLine(point, along, half, bound_, error)) return {};
    return {(along == kV ? 4 : 6) + (half == Half::Lower ? 1 : 0), error};
  }

  PatchContext& context_;
  double bound_;
  SegmentsByPoint index_;
  // A segment seldom crosses more lines than this; the host gives room for more, until the cutting ends.
  ScratchArray<Crossing, 200> crossings_;
  int crossingCount_ = 0;
};

}  // namespace

int ysyfa7(const int& firstLoop, const int*, const int*, const double*, const double*, const double& bound,
           int& error) {
  const Report report = Report::icod("YSYFA7", error);

  PatchContext& context = loadedContext();
  SegmentCutter cutter{context, bound};
  for (int loop : boundaryLoops(context, firstLoop))
    if (const Fault fault = visitRing(context, loop, [&cutter](int segment) { return cutter.cut(segment); }))
      return report.fail(fault);
  return report.ok();
}

}  // namespace yelt
