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
  Piece(Vec2 from, Vec2 to, int number, int next)
      : from(from),
        to(to),
        lowest{std::min(from.x, to.x), std::min(from.y, to.y)},
        highest{std::max(from.x, to.x), std::max(from.y, to.y)},
        number(number),
        next(next),
        sweepStart(std::min(dot(from, kSweep), dot(to, kSweep))),
        sweepEnd(std::max(dot(from, kSweep), dot(to, kSweep))) {}

  Vec2 from;
  Vec2 to;
  Vec2 lowest;  ///< the box, worked out once, since the scan compares each piece with many
  Vec2 highest;
  int number;
  int next;           ///< the number of the piece that follows it in its ring
  double sweepStart;  ///< the extent along the sweep, worked out once for the sort and the scan
  double sweepEnd;

  double low(int direction) const { return lowest[direction]; }
  double high(int direction) const { return highest[direction]; }
};

/// The corners that a ring will have when its junctions have been collapsed, in place of what `corners` held.
void cornersOf(const PatchContext& context, int loop, std::vector<Vec2>& corners) {
  corners.clear();
  const int curve = context.loops[loop].firstCurve;
  if (curve == 0) return;
  // Nothing changes the ring while it is read, so it is walked in place.
  for (int number : segmentsFrom(context, context.curves[curve].firstSegment)) {
    const PatchSegmentRecord& segment = context.segments[number];
    if (segment.kind == SegmentKind::Boundary) corners.push_back(context.points[segment.start].coordinates());
  }
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  if (corners.size() > 1 && corners.front() == corners.back()) corners.pop_back();
}

std::vector<Piece> piecesOf(const PatchContext& context) {
  // Each piece starts a boundary segment, so there are no more of them, nor of the corners of one ring, than segments.
  std::vector<Vec2> corners;
  std::vector<Piece> pieces;
  corners.reserve(context.segments.size());
  pieces.reserve(context.segments.size());
  for (int loop : boundaryLoops(context)) {
    cornersOf(context, loop, corners);
    const int first = static_cast<int>(pieces.size()), count = static_cast<int>(corners.size());
    for (int k = 0; k < count; ++k) {
      const int next = (k + 1) % count;
      pieces.emplace_back(corners[k], corners[next], first + k, first + next);
    }
  }
  return pieces;
}

bool leavesItsCell(const Piece& piece) {
  return piece.high(kU) > std::floor(piece.low(kU)) + 1 || piece.high(kV) > std::floor(piece.low(kV)) + 1;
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
  // only the starts and numbers are sorted.
  std::vector<std::pair<double, int>> bySweep;
  bySweep.reserve(pieces.size());
  for (const Piece& piece : pieces) bySweep.emplace_back(piece.sweepStart, piece.number);
  std::sort(bySweep.begin(), bySweep.end());
  for (auto entry = bySweep.begin(); entry != bySweep.end(); ++entry) {
    const Piece& piece = pieces[entry->second];
    for (auto other = entry + 1; other != bySweep.end() && other->first <= piece.sweepEnd; ++other)
      count += meet(piece, pieces[other->second]);
  }
  return count;
}

}  // namespace yelt::mesher
