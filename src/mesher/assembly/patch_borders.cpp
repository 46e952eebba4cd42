/*
 * Cuts the boundaries of patches into runs of half-edges with the same input edge and the same
 * neighbour, and links these borders in a list. `ysym50` clears the links, lets `addChain` follow
 * each boundary not yet covered, stepping with `ysym51`, and then has `mergeBorders` join runs
 * that were cut because a chain began inside them. A nonzero `border` marks a half-edge as
 * covered, so the clearing must come first.
 */
#include "mesher/assembly/patch_borders.h"

#include "mesher/assembly/half_edges.h"

namespace yelt {

using namespace mesher;

namespace {

enum class Outcome { Built, Inconsistent, NoMemory };

/// The border that would begin with a half-edge.
PatchBorderRecord borderFrom(int halfEdge) {
  const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
  PatchBorderRecord border;
  border.firstHalfEdge = halfEdge;
  border.patch = side.patch;
  border.edge = side.inputEdge();
  if (side.twin != 0) {
    border.otherPatch = run.halfEdges[side.twin].patch;
    border.otherEdge = run.halfEdges[side.twin].inputEdge();
  }
  return border;
}

// The patch is not compared, as `ysym51` stays within it.
bool continues(const PatchBorderRecord& border, int halfEdge) {
  const PatchBorderRecord own = borderFrom(halfEdge);
  return own.edge == border.edge && own.otherPatch == border.otherPatch && own.otherEdge == border.otherEdge;
}

// With 4 borders present the new one is number 5, with previous 4 and next 6. That next is a
// forecast, which `ysym50` sets to 0 for the last border before `mergeBorders` follows the list.
bool startBorder(int halfEdge) {
  PatchBorderRecord border = borderFrom(halfEdge);
  border.previous = run.borders.size();
  border.next = run.borders.size() + 2;
  return run.borders.append(border);
}

/// Follows the boundary of a patch once around, and cuts it into borders.
Outcome addChain(int first) {
  int current = first;
  do {
    // The first half-edge begins a border unasked, since the last border may belong to another
    // chain or not exist yet.
    if ((current == first || !continues(run.borders.back(), current)) && !startBorder(current))
      return Outcome::NoMemory;
    int next = 0, point = 0, error = 0;
    // A half-edge already covered means that the chain has met a border away from `first` and
    // might never close.
    if (run.halfEdges[current].border != 0 || ysym51(current, next, point, error) != 0) return Outcome::Inconsistent;
    run.halfEdges[current].border = run.borders.size();
    run.halfEdges[current].nextOnBorder = next;
    // Forwards the chain is a ring, by which `mergeBorders` gets from its last border to its
    // first; backwards it ends in 0 at `first`.
    run.halfEdges[next].previousOnBorder = next == first ? 0 : current;
    run.borders.back().lastHalfEdge = current;
    current = next;
  } while (current != first);
  return Outcome::Built;
}

// Appends the half-edges of `follower` to border `number`. If border 3 runs on into border 1, the
// half-edges of 1 get number 3, 1 is emptied, and 2 gets previous 0.
void absorb(int number, int follower) {
  PatchBorderRecord& absorbed = run.borders[follower];
  for (int halfEdge = absorbed.firstHalfEdge;; halfEdge = run.halfEdges[halfEdge].nextOnBorder) {
    run.halfEdges[halfEdge].border = number;
    if (halfEdge == absorbed.lastHalfEdge) break;
  }
  if (absorbed.previous != 0) run.borders[absorbed.previous].next = absorbed.next;
  if (absorbed.next != 0) run.borders[absorbed.next].previous = absorbed.previous;
  run.borders[number].lastHalfEdge = absorbed.lastHalfEdge;

  // Readers start at border 1 even when it has been emptied, so it keeps its way into the list.
  const int next = absorbed.next;
  absorbed = {};
  absorbed.next = next;
}

bool isDropped(int patch) { return patch != 0 && run.patches[patch].status < 0; }

/// A chain that began in the middle of an edge has that edge as its first and its last border: these become one. It
/// stops at the first border that is closed on itself.
Outcome mergeBorders() {
  for (int number = run.borders.empty() ? 0 : 1; number != 0; number = run.borders[number].next) {
    const PatchBorderRecord& border = run.borders[number];
    if (border.firstHalfEdge == 0 || isDropped(border.patch) || isDropped(border.otherPatch)) continue;
    const MeshHalfEdgeRecord& last = run.halfEdges[border.lastHalfEdge];
    // Such a border may be its own follower, and `absorb` would then empty it.
    if (run.halfEdges[border.firstHalfEdge].start == last.end) break;

    const int follower = run.halfEdges[last.nextOnBorder].border;
    if (run.borders[follower].firstHalfEdge != last.nextOnBorder) return Outcome::Inconsistent;
    if (continues(border, last.nextOnBorder)) absorb(number, follower);
  }
  return Outcome::Built;
}

}  // namespace

int ysym50(int& error) {
  const Report report = Report::icod("YSYM50", error);

  for (MeshHalfEdgeRecord& side : run.halfEdges) side.border = side.previousOnBorder = side.nextOnBorder = 0;
  run.borders.clear();

  Outcome outcome = Outcome::Built;
  for (int patch : patchesInOrder()) {
    if (patch != 1 && isDropped(patch)) continue;
    forEachHalfEdgeOfPatch(patch, [&](int halfEdge) {
      const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
      // A patch may have several boundaries, each entered at its first uncovered half-edge. After
      // a failure the walk goes on but adds nothing.
      if (outcome == Outcome::Built && side.border == 0 && isOnPatchBorder(side)) outcome = addChain(halfEdge);
    });
  }
  if (!run.borders.empty()) run.borders.back().next = 0;
  if (outcome == Outcome::Built) outcome = mergeBorders();

  if (outcome != Outcome::Built) run.borders.clear();
  return outcome == Outcome::NoMemory ? report.fail(1, Status::NoMemory) : report.ok();
}

int ysym51(const int& halfEdge, int& next, int& point, int& error) {
  const Report report = Report::icod("YSYM51", error);

  const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
  int found = 0;
  const auto look = [&](int met, int) {
    const MeshHalfEdgeRecord& candidate = run.halfEdges[met];
    if (found == 0 && candidate.patch == side.patch && isOnPatchBorder(candidate)) found = met;
  };
  if (!forEachAround(halfEdge, At::End, error, look)) return report.fail(2, Status::WrongType);
  if (found == 0 || run.halfEdges[found].start != side.end) return report.fail(3, Status::WrongType);
  point = side.end;
  next = found;
  return report.ok();
}

}  // namespace yelt
