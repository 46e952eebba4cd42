#include "mesher/patch/clipping.h"

#include <utility>

#include "mesher/patch/links.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// What a segment that was taken out of its line has for ends.
constexpr int kDegenerate = -9;
constexpr int kAbsorbed = -7;

/// False when a segment of the line runs backwards.
bool dropDegenerateSegments(PatchContext& context, PatchGridLineRecord& line) {
  const Table<PatchSegmentRecord> segments = context.segments.table();
  const Table<const PatchPointRecord> points = context.points.table();
  const int along = otherDirection(line.direction);
  int* link = &line.firstSegment;
  for (int number : segmentsFrom(segments, line.firstSegment)) {
    PatchSegmentRecord& segment = segments[number];
    if (segment.start == segment.end) {
      *link = segment.next;
      segment.start = segment.end = kDegenerate;
      segment.kind = SegmentKind::Deleted;
      continue;
    }
    if (isPoint(segment.start) && isPoint(segment.end) &&
        points[segment.end].coordinate(along) < points[segment.start].coordinate(along))
      return false;
    link = &segment.next;
  }
  return true;
}

void markBoundaryPoints(PatchContext& context) {
  const Table<const PatchSegmentRecord> segments = context.segments.table();
  const Table<PatchPointRecord> points = context.points.table();
  for (PatchPointRecord& point : points) point.number = 0;
  for (const PatchSegmentRecord& segment : segments)
    if (SegmentKind::isBoundary(segment.kind)) points[segment.start].number = points[segment.end].number = 1;
}

/// Joins the segments that meet at a point which the boundary has since given up.
void skipFormerPoints(PatchContext& context, PatchGridLineRecord& line) {
  const Table<PatchSegmentRecord> segments = context.segments.table();
  const Table<const PatchPointRecord> points = context.points.table();
  for (int number : segmentsFrom(segments, line.firstSegment)) {
    PatchSegmentRecord& segment = segments[number];
    while (isPoint(segment.end) && points[segment.end].number == 0 && segment.next != 0) {
      PatchSegmentRecord& absorbed = segments[segment.next];
      segment.next = std::exchange(absorbed.next, 0);
      segment.end = absorbed.end;
      absorbed.start = absorbed.end = kAbsorbed;
      absorbed.kind = SegmentKind::Deleted;
    }
    if (isPoint(segment.end) || segment.next == 0) continue;
    segment.kind = SegmentKind::Deleted;
    if (number == line.firstSegment) line.firstSegment = 0;
  }
}

/// Lists at each point the boundary segments that end there, the only ones that clipping counts; and marks in `number`
/// the points that any segment ends at, for the rebuilding of the point table.
void listAtPoints(PatchContext& context) {
  const Table<PatchPointRecord> points = context.points.table();
  const Table<PatchSegmentRecord> segments = context.segments.table();
  for (PatchPointRecord& point : points) point.firstSegment = point.number = 0;
  for (int number : segments.numbers()) {
    PatchSegmentRecord& segment = segments[number];
    const bool listed = SegmentKind::isBoundary(segment.kind);
    if (isPoint(segment.start)) {
      PatchPointRecord& start = points[segment.start];
      start.number = 1;
      if (listed) segment.nextAtStart = std::exchange(start.firstSegment, number);
    }
    if (isPoint(segment.end)) {
      PatchPointRecord& end = points[segment.end];
      end.number = 1;
      if (listed) segment.nextAtEnd = std::exchange(end.firstSegment, number);
    }
  }
}

/// How many boundary segments leave a point of a line to either side, and along it.
struct Departures {
  int before = 0;
  int after = 0;
  int along = 0;
  int onwards = 0;  ///< of those along it, how many more lead on than back
};

/// A point of a line that no boundary segment leaves has none to count.
Fault countDepartures(const PatchContext& context, int point, int direction, Departures& departures) {
  const Table<const PatchSegmentRecord> segments = context.segments.table();
  const Table<const PatchPointRecord> points = context.points.table();
  const PatchPointRecord& here = points[point];
  for (int number = here.firstSegment; number != 0;) {
    const PatchSegmentRecord& segment = segments[number];
    if (segment.start != point && segment.end != point) return {5, Status::Malformed};
    number = segment.start == point ? segment.nextAtStart : segment.nextAtEnd;
    if (!SegmentKind::isBoundary(segment.kind) || segment.start == segment.end) continue;

    const PatchPointRecord& there = points[segment.start == point ? segment.end : segment.start];
    if (there.cell[direction] < here.cell[direction]) {
      ++departures.before;
    } else if (there.cell[direction] > here.cell[direction] || there.fraction[direction] != 0) {
      ++departures.after;
    } else {
      const int along = otherDirection(direction);
      const double advance = there.coordinate(along) - here.coordinate(along);
      ++departures.along;
      departures.onwards += (advance > 0) - (advance < 0);
    }
  }
  return {};
}

/// Whether the patch lies just before and just after the stretch of a line that is being walked. Where only one holds,
/// the boundary runs along the line.
struct Banks {
  bool before = false;
  bool after = false;
  int covering = 0;  ///< boundary segments on the stretch: a hole that has shrunk onto the line puts two there

  /// Steps over a point: each boundary segment that leaves to one side turns that bank. False when the segments along
  /// the line do not account for the difference.
  bool pass(const Departures& departures) {
    if ((departures.before + departures.after + departures.along) % 2 != 0) return false;
    if (before != after && departures.along == 0) return false;
    before ^= departures.before % 2 != 0;
    after ^= departures.after % 2 != 0;
    covering += departures.onwards;
    return true;
  }
  bool inside() const { return before && after && covering <= 0; }
  bool outside() const { return !before && !after; }
};

Fault clip(PatchContext& context, PatchGridLineRecord& line) {
  const Table<PatchSegmentRecord> segments = context.segments.table();
  Banks banks;
  bool consistent = true;
  for (int number : segmentsFrom(segments, line.firstSegment)) {
    PatchSegmentRecord& segment = segments[number];
    segment.keep = consistent && banks.inside();
    if (!consistent || !isPoint(segment.end)) continue;
    Departures departures;
    if (const Fault fault = countDepartures(context, segment.end, line.direction, departures)) return fault;
    consistent = banks.pass(departures);
  }

  const bool accepted = consistent && banks.outside();
  for (int* link = &line.firstSegment; *link != 0;) {
    PatchSegmentRecord& segment = segments[*link];
    if (accepted && segment.keep) {
      link = &segment.next;
    } else {
      segment.kind = SegmentKind::Deleted;
      *link = std::exchange(segment.next, 0);
    }
  }
  return {};
}

}  // namespace

int ysyfa4(int& error) {
  const Report report = Report::icod("YSYFA4", error);

  PatchContext& context = loadedContext();
  // The lines hold no boundary segment, so the boundary points can be marked first. The patch's tables come back from
  // the other patches' passes out of cache: read in order, they are fetched ahead of use, where the walks along the
  // lines would wait for each segment in turn.
  markBoundaryPoints(context);
  for (PatchGridLineRecord& line : context.gridLines)
    if (!dropDegenerateSegments(context, line)) return report.fail(1, Status::Malformed);
  for (PatchGridLineRecord& line : context.gridLines) skipFormerPoints(context, line);
  listAtPoints(context);
  return report.ok();
}

int ysyfa8(int& error) {
  const Report report = Report::icod("YSYFA8", error);

  PatchContext& context = loadedContext();
  for (PatchGridLineRecord& line : context.gridLines)
    if (const Fault fault = clip(context, line)) return report.fail(fault);
  return report.ok();
}

}  // namespace yelt
