#include "mesher/patch/grid_lines.h"

#include <algorithm>
#include <cmath>

#include "mesher/patch/links.h"
#include "mesher/patch/surface.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// Points mostly come in order along a line, so the piece that the last one made is a good place to resume. A crossing
/// of the boundary appends three segments at most.
constexpr int kRecentSegments = 4;

SegmentsByPoint* activeIndex = nullptr;

/// The first segment of a line that does not end below `key`; 0 when the chain stops short of that.
inline int segmentSpanning(PatchContext& context, int direction, int line, double key) {
  const Table<const PatchSegmentRecord> segments = context.segments.table();
  const Table<const PatchPointRecord> points = context.points.table();
  const int along = otherDirection(direction);
  const auto liesBelow = [&](int end) { return isPoint(end) && points[end].coordinate(along) < key; };

  int first = context.gridLine(direction, line).firstSegment;
  const int count = segments.size();
  for (int recent = count; recent > 0 && recent > count - kRecentSegments; --recent) {
    const PatchSegmentRecord& segment = segments[recent];
    if (segment.kind != lineKind(direction) || segment.line != line || !liesBelow(segment.start)) continue;
    first = recent;
    break;
  }

  for (int segment : segmentsFrom(segments, first))
    if (!liesBelow(segments[segment].end)) return segment;
  return 0;
}

inline bool coincide(const PatchPointRecord& point, const PatchPointRecord& onLine, int along, double tolerance) {
  if (point.cell[along] != onLine.cell[along]) return false;
  if (point.evaluated && onLine.evaluated)
    return squaredDistance(point.position, onLine.position) < tolerance * tolerance;
  return std::abs(onLine.fraction[along] - point.fraction[along]) * onLine.cellSize[along] < tolerance;
}

/// The survivor of a merge takes the other's place in every chain, so it must lie on the same lines.
void moveOntoLinesOf(const PatchPointRecord& point, PatchPointRecord& survivor) {
  for (int direction : {kU, kV}) {
    if (point.fraction[direction] != 0 && point.fraction[direction] != 1) continue;
    survivor.cell[direction] = point.cell[direction];
    survivor.fraction[direction] = point.fraction[direction];
  }
}

void mergeInto(PatchContext& context, int point, int survivor) {
  Vec2& cellSize = context.points[survivor].cellSize;
  cellSize = 0.5 * (cellSize + context.points[point].cellSize);

  const auto renumber = [&](int number) {
    PatchSegmentRecord& segment = context.segments[number];
    if (segment.start == point) segment.start = survivor;
    if (segment.end == point) segment.end = survivor;
    if (segment.start == survivor && segment.end == survivor && segment.kind == SegmentKind::Boundary)
      segment.kind = SegmentKind::Collapsed;
  };
  if (const WorkArray<int>* segments = activeIndex ? activeIndex->handOver(point, survivor) : nullptr) {
    for (int segment : *segments) renumber(segment);
  } else {
    for (int segment : context.segments.numbers()) renumber(segment);
  }
}

inline bool split(PatchContext& context, int segment, int point) {
  const auto upper = [&] {
    const PatchSegmentRecord& whole = context.segments[segment];
    PatchSegmentRecord piece;
    piece.kind = whole.kind;
    piece.line = whole.line;
    piece.next = whole.next;
    piece.start = point;
    piece.end = whole.end;
    return piece;
  };
  if (!context.segments.appendMade(upper)) return false;

  PatchSegmentRecord& lower = context.segments[segment];
  lower.next = context.segments.size();
  lower.end = point;
  if (activeIndex) activeIndex->noteEnd(segment, point);
  return true;
}

}  // namespace

SegmentsByPoint::SegmentsByPoint(const PatchContext& context) : context_(context) { activeIndex = this; }

SegmentsByPoint::~SegmentsByPoint() { activeIndex = nullptr; }

void SegmentsByPoint::noteEnd(int segment, int point) {
  if (givenUp_ || segment > segmentsSeen_ || !isPoint(point)) return;
  givenUp_ = !coverPoints() || !addUse(segment, point);
}

bool SegmentsByPoint::coverPoints() { return firstUse_.resize(std::int64_t{context_.points.size()} + 1, 0); }

bool SegmentsByPoint::catchUp() {
  const int segments = context_.segments.size();
  // Room for both ends of every segment at once, so that the first catching up does not grow the list step by step.
  const std::int64_t added = 2 * std::int64_t{segments - segmentsSeen_};
  if (!uses_.reserve(std::int64_t{uses_.size()} + added + 1)) return false;
  if (uses_.empty() && !uses_.append({})) return false;  // use 0 ends every list
  if (!coverPoints()) return false;

  // The new uses are written through plain pointers, which no store to the lists' own fields can change.
  int count = uses_.size();
  if (!uses_.resizeUncleared(count + added)) return false;
  Use* uses = uses_.data();
  int* firstUse = firstUse_.data();
  const Table<const PatchSegmentRecord> table = context_.segments.table();
  for (int number = segmentsSeen_ + 1; number <= segments; ++number) {
    const int ends[] = {table[number].start, table[number].end};
    for (int end : ends) {
      if (!isPoint(end)) continue;
      uses[count] = {number, firstUse[end]};
      firstUse[end] = count++;
    }
  }
  uses_.truncate(count);
  segmentsSeen_ = segments;
  return true;
}

bool SegmentsByPoint::addUse(int segment, int point) {
  if (!uses_.append({segment, firstUse_.data()[point]})) return false;
  firstUse_.data()[point] = uses_.size() - 1;
  return true;
}

// The lists are brought up to date only here, so that a patch without merges pays nothing for them. The uses are
// numbered from 0, which ends every list.
const WorkArray<int>* SegmentsByPoint::handOver(int point, int survivor) {
  if (!givenUp_) givenUp_ = !catchUp();
  if (givenUp_) return nullptr;
  handedOver_.clear();
  for (int use = firstUse_.data()[point]; use != 0; use = uses_.data()[use].next)
    if (!handedOver_.append(uses_.data()[use].segment)) {
      givenUp_ = true;
      return nullptr;
    }
  // The list answered is whole even if the index gives up while the survivor takes it over.
  for (int segment : handedOver_) noteEnd(segment, survivor);
  return &handedOver_;
}

namespace {

/// What `ysyfa6` does, within `context`.
Fault registerOnLine(PatchContext& context, int& point, int direction, int line, double tolerance) {
  if (line < 1 || line > context.lineCount[direction]) return {1, Status::WrongType};
  PatchPointRecord& record = context.points[point];
  record.cell[direction] = line;
  record.fraction[direction] = 0;
  if (context.gridLine(direction, line).firstSegment == 0) return {};

  const int along = otherDirection(direction);
  const int segment = segmentSpanning(context, direction, line, record.coordinate(along));
  if (segment == 0) return {1, Status::WrongType};

  const int above = context.segments[segment].end;
  for (int neighbour : {above, context.segments[segment].start}) {
    if (neighbour == point) return {};
    if (!isPoint(neighbour) || !coincide(record, context.points[neighbour], along, tolerance)) continue;
    if (neighbour == above) moveOntoLinesOf(record, context.points[neighbour]);
    mergeInto(context, point, neighbour);
    point = neighbour;
    return {};
  }
  return split(context, segment, point) ? Fault{} : Fault{2, Status::NoMemory};
}

int reportOnLine(const Fault& fault, int& error) { return Report::icod("YSYFA6", error).finish(fault); }

/// Once a node has split a piece of a line, the part left above it is the newest segment, and the next node normally
/// lies in it. This makes the split of that part as `registerOnLine` would, having found it first among the recent
/// segments: NotTaken, having written nothing, when it would find another segment or merge the node.
enum class NextSplit { NotTaken, Made, NoRoom };

template <int direction>
NextSplit splitNewest(PatchContext& context, int point, int line, double tolerance) {
  constexpr int along = otherDirection(direction);
  const int newest = context.segments.size();
  const PatchSegmentRecord& upper = context.segments[newest];
  const Table<PatchPointRecord> points = context.points.table();
  PatchPointRecord& record = points[point];
  const double key = record.coordinate(along);
  const auto liesBelow = [&](int end) { return isPoint(end) && points[end].coordinate(along) < key; };
  if (upper.kind != lineKind(direction) || upper.line != line || !liesBelow(upper.start) || liesBelow(upper.end))
    return NextSplit::NotTaken;
  for (int neighbour : {upper.end, upper.start})
    if (neighbour == point || (isPoint(neighbour) && coincide(record, points[neighbour], along, tolerance)))
      return NextSplit::NotTaken;

  record.cell[direction] = line;
  record.fraction[direction] = 0;
  return split(context, newest, point) ? NextSplit::Made : NextSplit::NoRoom;
}

int makeNode(PatchContext& context, int u, int v) {
  const int number = u + context.lineCount[kU] * (v - 1);
  PatchPointRecord& node = context.points[number];
  if (node.mark == PointMark::OnGrid) return number;
  node.cell[kU] = u;
  node.cell[kV] = v;
  node.mark = PointMark::OnGrid;
  node.cellSize = cellSizeAt(context, surfacePlaceOf(context, node));
  return number;
}

}  // namespace

int ysyfa6(int& point, const int& direction, const int& line, const double& tolerance, int& error) {
  return reportOnLine(registerOnLine(loadedContext(), point, direction, line, tolerance), error);
}

Numbers mesher::linesAcross(const PatchContext& context, const PatchSegmentRecord& segment) {
  const int along = segment.kind == SegmentKind::OnULine ? kV : kU;
  const PatchPointRecord& end = context.points[segment.end];
  return {context.points[segment.start].cell[along] + 1, end.cell[along] - (end.fraction[along] == 0 ? 1 : 0)};
}

namespace {

/// What `cutAtNodes` does, for a line of one direction: with the direction fixed, the coordinates are read in place.
template <int direction>
bool cutAlong(PatchContext& context, int number, double bound, int& error) {
  const PatchSegmentRecord whole = context.segments[number];
  const int before = context.segments.size();
  bool lastSplit = false;  // the node before made the newest segment
  for (int across : linesAcross(context, whole)) {
    int node = direction == kU ? makeNode(context, whole.line, across) : makeNode(context, across, whole.line);
    if (lastSplit) {
      const NextSplit next = splitNewest<direction>(context, node, whole.line, bound);
      if (next == NextSplit::Made) continue;
      if (next == NextSplit::NoRoom) {
        reportOnLine({2, Status::NoMemory}, error);
        return false;
      }
    }
    const int count = context.segments.size();
    if (const Fault fault = registerOnLine(context, node, direction, whole.line, bound)) {
      reportOnLine(fault, error);
      return false;
    }
    lastSplit = context.segments.size() > count;
  }
  context.segments[number].kind = SegmentKind::Clipped;
  if (context.segments.size() > before) context.segments.back().kind = SegmentKind::Clipped;
  return true;
}

}  // namespace

bool mesher::cutAtNodes(PatchContext& context, int number, double bound, int& error) {
  return context.segments[number].kind == SegmentKind::OnULine ? cutAlong<kU>(context, number, bound, error)
                                                               : cutAlong<kV>(context, number, bound, error);
}

namespace {

/// `snapToLine` within the loaded context, which registering a point keeps; its points are read afresh each time.
bool snapWithin(const PatchContext& context, int& point, int direction, Half half, double bound, int& error) {
  const PatchPointRecord& record = context.points[point];
  const bool upper = half == Half::Upper;
  const double gap = (upper ? 1 - record.fraction[direction] : record.fraction[direction]) * record.cellSize[direction];
  return !(gap < bound) || ysyfa6(point, direction, record.cell[direction] + upper, bound, error) == 0;
}

}  // namespace

bool mesher::snapToLine(int& point, int direction, Half half, double bound, int& error) {
  return snapWithin(loadedContext(), point, direction, half, bound, error);
}

int mesher::snapToNearLines(int& point, double bound, int& error) {
  const PatchContext& context = loadedContext();
  for (int direction : {kU, kV}) {
    const Half half = context.points[point].fraction[direction] < 0.5 ? Half::Lower : Half::Upper;
    if (!snapWithin(context, point, direction, half, bound, error))
      return 2 * direction + (half == Half::Lower ? 1 : 2);
  }
  return 0;
}

int ysyf13(int& point, const double& bound, int& error) {
  const Report report = Report::stepOnly("YSYF13;", error);

  const int failed = snapToNearLines(point, bound, error);
  return failed != 0 ? report.fail(failed) : report.ok();
}

}  // namespace yelt
