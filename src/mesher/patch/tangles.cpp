#include "mesher/patch/tangles.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "mesher/patch/links.h"

namespace yelt::mesher {

namespace {

/// Askew, since whole rows of pieces run along the grid's lines.
constexpr Vec2 kSweep{1, 0.618};

struct Piece {
  /// The rest is filled in by `close`, once the next corner is known.
  explicit Piece(Vec2 from) : from(from) {}

  void close(Vec2 end, int ownNumber, int nextNumber) {
    to = end;
    lowest = {std::min(from.x, to.x), std::min(from.y, to.y)};
    highest = {std::max(from.x, to.x), std::max(from.y, to.y)};
    number = ownNumber;
    next = nextNumber;
    sweepStart = std::min(dot(from, kSweep), dot(to, kSweep));
    sweepEnd = std::max(dot(from, kSweep), dot(to, kSweep));
  }

  Vec2 from;
  Vec2 to;
  Vec2 lowest;  ///< the box, worked out once, since the scan compares each piece with many
  Vec2 highest;
  int number = 0;
  int next = 0;           ///< the number of the piece that follows it in its ring
  double sweepStart = 0;  ///< the extent along the sweep, worked out once for the sort and the scan
  double sweepEnd = 0;

  double low(int direction) const { return lowest[direction]; }
  double high(int direction) const { return highest[direction]; }
};

/// Adds the pieces of a ring between the corners that it will have when its junctions have been collapsed. The corners
/// are gathered in the pieces' starts, then each piece is closed by the next one's start.
void addRing(const PatchContext& context, int loop, std::vector<Piece>& pieces) {
  const int curve = context.loops[loop].firstCurve;
  if (curve == 0) return;
  const std::size_t first = pieces.size();
  // Nothing changes the ring while it is read, so it is walked in place.
  for (int number : segmentsFrom(context, context.curves[curve].firstSegment)) {
    const PatchSegmentRecord& segment = context.segments[number];
    if (segment.kind != SegmentKind::Boundary) continue;
    const Vec2 corner = context.points[segment.start].coordinates();
    if (pieces.size() == first || pieces.back().from != corner) pieces.emplace_back(corner);
  }
  if (pieces.size() > first + 1 && pieces[first].from == pieces.back().from) pieces.pop_back();

  const int count = static_cast<int>(pieces.size() - first);
  for (int k = 0; k < count; ++k) {
    const int next = (k + 1) % count;
    pieces[first + k].close(pieces[first + next].from, static_cast<int>(first) + k, static_cast<int>(first) + next);
  }
}

std::vector<Piece> piecesOf(const PatchContext& context) {
  // Each piece starts a boundary segment, so there are no more of them than segments.
  std::vector<Piece> pieces;
  pieces.reserve(context.segments.size());
  for (int loop : boundaryLoops(context)) addRing(context, loop, pieces);
  return pieces;
}

/// The grid line above the cell that holds a coordinate. Grid coordinates are positive and small, where truncation is
/// the floor and much cheaper; any other value takes the general way.
double lineAbove(double coordinate) {
  constexpr double kTruncatesExactly = 1 << 30;
  const double below =
      coordinate >= 0 && coordinate < kTruncatesExactly ? static_cast<int>(coordinate) : std::floor(coordinate);
  return below + 1;
}

bool leavesItsCell(const Piece& piece) {
  return piece.high(kU) > lineAbove(piece.low(kU)) || piece.high(kV) > lineAbove(piece.low(kV));
}

bool liesToOneSide(const Piece& piece, const Piece& of) {
  const Vec2 course = of.to - of.from;
  return cross(course, piece.from - of.from) * cross(course, piece.to - of.from) > 0;
}

bool meet(const Piece& a, const Piece& b) {
  for (int direction : {kU, kV})
    if (a.high(direction) < b.low(direction) || b.high(direction) < a.low(direction)) return false;
  if (a.next == b.number && b.next == a.number) return true;  // a ring pressed flat
  return a.next != b.number && b.next != a.number && !liesToOneSide(a, b) && !liesToOneSide(b, a);
}

}  // namespace

std::int64_t countTangles(const PatchContext& context) {
  const std::vector<Piece> pieces = piecesOf(context);
  std::int64_t count = std::count_if(pieces.begin(), pieces.end(), leavesItsCell);

  // The sweep meets each pair whose extents overlap once, whichever of two pieces that start together comes first, so
  // only the starts and numbers are sorted, and by the starts alone.
  std::vector<std::pair<double, int>> bySweep;
  bySweep.reserve(pieces.size());
  for (const Piece& piece : pieces) bySweep.emplace_back(piece.sweepStart, piece.number);
  std::sort(bySweep.begin(), bySweep.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto entry = bySweep.begin(); entry != bySweep.end(); ++entry) {
    const Piece& piece = pieces[entry->second];
    for (auto other = entry + 1; other != bySweep.end() && other->first <= piece.sweepEnd; ++other)
      count += meet(piece, pieces[other->second]);
  }
  return count;
}

}  // namespace yelt::mesher
