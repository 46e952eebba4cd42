#include "mesher/patch/crossings.h"

#include <algorithm>
#include <vector>

#include "mesher/patch/grid_lines.h"
#include "mesher/patch/links.h"
#include "mesher/patch/subdivision.h"
#include "mesher/patch/surface.h"
#include "support/report.h"
#include "support/status.h"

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
    const int kind = context_.segments[segment].kind;
    findCrossings(context_.points[context_.segments[segment].start], context_.points[context_.segments[segment].end]);

    for (auto crossing = crossings_.rbegin(); crossing != crossings_.rend(); ++crossing) {
      int point = 0;
      if (const Fault fault = makePoint(*crossing, point)) return fault;

      // Registering may have merged the segment's ends into other points, so they are read only now.
      const auto piece = [&] {
        PatchSegmentRecord made = context_.segments[segment];
        made.kind = kind;
        made.start = point;
        return made;
      };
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
  void findCrossings(const PatchPointRecord& start, const PatchPointRecord& end) {
    crossings_.clear();
    addCrossings(start, end, kU);
    const auto withULines = static_cast<std::ptrdiff_t>(crossings_.size());
    addCrossings(start, end, kV);
    std::inplace_merge(crossings_.begin(), crossings_.begin() + withULines, crossings_.end(),
                       [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
  }

  /// Adds the lines of one direction that lie strictly between the ends, from the start on.
  void addCrossings(const PatchPointRecord& start, const PatchPointRecord& end, int direction) {
    const Vec2 origin = start.coordinates();
    const Vec2 span = end.coordinates() - origin;
    if (span[direction] == 0) return;

    const bool rising = span[direction] > 0;
    const PatchPointRecord& upper = rising ? end : start;
    const int lowest = (rising ? start : end).cell[direction] + 1;
    const int highest = upper.cell[direction] - (upper.fraction[direction] == 0 ? 1 : 0);
    const int along = otherDirection(direction);
    for (int k : Numbers{lowest, highest}) {
      const int line = rising ? k : lowest + highest - k;
      const double way = line - origin[direction];
      Vec2 place;
      place[direction] = line;
      place[along] = origin[along] + span[along] / span[direction] * way;
      crossings_.push_back({place, way / span[direction], direction, line});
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
    const Half half = context_.points[point].fraction[along] <= 0.5 ? Half::Lower : Half::Upper;
    int error = 0;
    if (ysyfa6(point, crossing.direction, crossing.line, bound_, error) != 0) return {3, error};

    if (snapToLine(point, along, half, bound_, error)) return {};
    return {(along == kV ? 4 : 6) + (half == Half::Lower ? 1 : 0), error};
  }

  PatchContext& context_;
  double bound_;
  SegmentsByPoint index_;
  std::vector<Crossing> crossings_;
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
