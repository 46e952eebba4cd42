/*
 * Turns a half-edge triangulation into fans, strips and a list of loose triangles, using the mesh
 * up as it writes. A written triangle has its starts negated and its twins cut, and later steps
 * read the sign to skip it. Strips are chosen greedily: a queue holds the length of the better
 * chain from each border half-edge, and ChainIndex supplies those lengths without a walk from
 * triangle to triangle. Cutting a twin exposes new border half-edges, which flow back through the
 * index into the queue until it is empty.
 */
#include "mesher/output/strips.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

#include "support/class_report.h"
#include "support/scope_exit.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// Incidence is twice the number of edges, so a vertex needs at least seven edges, which give 14,
// to pass.
constexpr int kFanIncidence = 12;

/// A chain's passage through one triangle: the side by which it enters, and the way it turns.
struct Passage {
  int entry;
  int turn;

  explicit operator bool() const { return entry != 0; }
  // Numbers the passages from 0 without gaps: entry 5 with Turn::Previous gives 2 * 4 + 1 = 9, and
  // withId(9) gives 5 and Previous back.
  int id() const { return 2 * (entry - 1) + (turn - Turn::Next); }
  static Passage withId(int id) { return {id / 2 + 1, id % 2 + Turn::Next}; }

  int exit(const StripMesh& mesh) const { return turn == Turn::Next ? mesh.next[entry] : mesh.previous[entry]; }
  /// None at a border.
  Passage following(const StripMesh& mesh) const { return {mesh.twin[exit(mesh)], Turn::Next + Turn::Previous - turn}; }
};

}  // namespace

/// Measures chains without walking them. Every passage lies on exactly one alternating chain, so the chains are laid
/// out once, end to end, with a bit wherever one stops; using up a triangle only sets more bits.
class mesher::ChainIndex {
 public:
  explicit ChainIndex(const StripMesh& mesh)
      : mesh_(mesh), placeOf_(2 * std::size_t(mesh.start.size()), -1), stops_(placeOf_.size() / 64 + 1) {
    passageAt_.reserve(placeOf_.size());
    // Borders go first because a chain that starts at one must be laid out from its beginning;
    // begun in the middle, it would end up in two pieces. The second round finds only closed
    // chains, which are cut wherever they happen to begin.
    for (const bool fromBorders : {true, false})
      for (int entry : mesh.start.numbers())
        if (mesh.start[entry] > 0 && (mesh.twin[entry] == 0) == fromBorders)
          for (int turn : {Turn::Next, Turn::Previous}) layOut({entry, turn});
  }

  /// How many passages follow each other in the layout from `passage` on, which becomes the last of them.
  int skip(Passage& passage) const {
    const int from = placeOf_[passage.id()];
    int word = from / 64;
    // Hides the stops before `from`. The search ends because the last place of a laid-out chain
    // has a stop. From place 70 with the next stop at 73, it reads word 1 from bit 6 on, finds bit
    // 9 and returns 4.
    std::uint64_t bits = stops_[word] & (~std::uint64_t{0} << from % 64);
    while (bits == 0) bits = stops_[++word];
    const int stop = 64 * word + std::countr_zero(bits);
    passage = Passage::withId(passageAt_[stop]);
    return stop - from + 1;
  }

  /// The half-edge has lost its twin.
  void expose(int halfEdge) {
    // Just two passages leave a triangle through a given side: from the previous side turning
    // next, and from the next side turning previous. Both chains now stop there.
    stopAt(placeOf_[Passage{mesh_.previous[halfEdge], Turn::Next}.id()]);
    stopAt(placeOf_[Passage{mesh_.next[halfEdge], Turn::Previous}.id()]);
    exposed.push_back(halfEdge);
  }

  std::vector<int> exposed;

 private:
  void layOut(Passage passage) {
    if (placeOf_[passage.id()] >= 0) return;
    for (; passage && placeOf_[passage.id()] < 0; passage = passage.following(mesh_)) {
      placeOf_[passage.id()] = static_cast<int>(passageAt_.size());
      passageAt_.push_back(passage.id());
    }
    stopAt(static_cast<int>(passageAt_.size()) - 1);
  }

  void stopAt(int place) { stops_[place / 64] |= std::uint64_t{1} << place % 64; }

  const StripMesh& mesh_;
  std::vector<int> placeOf_;
  std::vector<int> passageAt_;
  std::vector<std::uint64_t> stops_;
};

namespace {

bool isFree(const StripMesh& mesh, int halfEdge) { return mesh.start[halfEdge] > 0; }
int oppositeVertex(const StripMesh& mesh, int halfEdge) { return mesh.end[mesh.next[halfEdge]]; }

// The half-edge must be free, since a second call would turn the starts positive again. Both twins
// are cleared before the index hears of it, so the exposed half-edge is already a border when it
// is measured.
void useUpTriangle(StripMesh& mesh, int halfEdge) {
  for (int side : {halfEdge, mesh.next[halfEdge], mesh.previous[halfEdge]}) {
    mesh.start[side] = -mesh.start[side];
    const int twin = mesh.twin[side];
    if (twin == 0) continue;
    mesh.twin[side] = mesh.twin[twin] = 0;
    if (mesh.index) mesh.index->expose(twin);
  }
}

/// One record, which is complete at the end of the scope.
class OpenRecord {
 public:
  OpenRecord(StripRecords& records, int kind) : records_(records), head_(records.length) {
    add(kind);
    add(0);
  }
  ~OpenRecord() {
    records_.words[head_ + 1] = records_.length - head_ - 2;
    ++records_.count;
  }

  void add(int word) { records_.words[records_.length++] = word; }

 private:
  StripRecords& records_;
  int head_;
};

void listTriangles(const StripMesh& mesh, const std::vector<int>& firstSides, StripRecords& records) {
  if (firstSides.empty()) return;
  OpenRecord list{records, StripKind::Triangles};
  // The first vertex is read as the end of the previous side because the triangle is already used
  // up here, so its start is negated; the ends stay as they were.
  for (int side : firstSides)
    for (int vertex : {mesh.end[mesh.previous[side]], mesh.end[side], oppositeVertex(mesh, side)}) list.add(vertex);
}

// The spoke must start at the centre and be free. The next spoke is read before the triangle is
// used up, which cuts that twin. A closed fan ends when it meets the cut sides of its first
// triangle, so its ring repeats the first vertex: seven triangles give eight ring vertices.
// Lowering the incidence can cost a ring vertex its own fan later.
void writeFan(StripMesh& mesh, int spoke, StripRecords& records) {
  OpenRecord fan{records, StripKind::Fan};
  const auto addToRing = [&](int vertex) {
    fan.add(vertex);
    mesh.incidence[vertex] -= 2;
  };
  fan.add(mesh.start[spoke]);
  addToRing(mesh.end[spoke]);
  while (spoke != 0) {
    addToRing(oppositeVertex(mesh, spoke));
    const int following = mesh.twin[mesh.previous[spoke]];
    useUpTriangle(mesh, spoke);
    spoke = following;
  }
}

int writeFans(StripMesh& mesh, StripRecords& records) {
  std::vector<int> firstSpoke(mesh.incidence.size() + 1), nextSpoke(mesh.start.size() + 1);
  for (int halfEdge = mesh.start.size(); halfEdge >= 1; --halfEdge)
    if (isFree(mesh, halfEdge)) nextSpoke[halfEdge] = std::exchange(firstSpoke[mesh.start[halfEdge]], halfEdge);

  for (int centre : mesh.incidence.numbers()) {
    if (mesh.incidence[centre] <= kFanIncidence) continue;
    int chosen = 0;
    for (int spoke = firstSpoke[centre]; spoke != 0; spoke = nextSpoke[spoke]) {
      if (!isFree(mesh, spoke)) continue;
      chosen = spoke;
      // No other triangle leads into a spoke without a twin, so a fan begun elsewhere would miss
      // this triangle. Without such a spoke, the last free one serves.
      if (mesh.twin[spoke] == 0) break;
    }
    if (chosen != 0) writeFan(mesh, chosen, records);
  }
  return 0;
}

int vertexCount(const StripMesh& mesh, Passage passage) {
  int count = 2;
  // One skip may not reach the end: a closed chain that was cut later runs on from the end of its
  // layout to the beginning. If it fills places 10 to 17 and now starts at 13, the skips give 5
  // and 3, so 10 vertices with the first two.
  for (; passage; passage = passage.following(mesh)) count += mesh.index ? mesh.index->skip(passage) : 1;
  return count;
}

int measureChain(const StripMesh& mesh, int halfEdge, int& length, int& turn) {
  const int byNext = vertexCount(mesh, {halfEdge, Turn::Next});
  // One less, as writeStrip leaves out the first triangle on this turn. Six triangles by previous
  // count 8 - 1 = 7 and beat four by next, which count 6; a tie goes to next.
  const int byPrevious = vertexCount(mesh, {halfEdge, Turn::Previous}) - 1;
  turn = byPrevious > byNext ? Turn::Previous : Turn::Next;
  length = std::max(byNext, byPrevious);
  return 0;
}

int writeStrip(StripMesh& mesh, int halfEdge, int turn, StripRecords& records) {
  Passage passage{halfEdge, turn};
  if (turn == Turn::Previous) passage = passage.following(mesh);
  if (!passage) return 1;

  OpenRecord strip{records, StripKind::Strip};
  strip.add(mesh.start[passage.entry]);
  strip.add(mesh.end[passage.entry]);
  while (passage) {
    strip.add(oppositeVertex(mesh, passage.entry));
    const Passage following = passage.following(mesh);
    useUpTriangle(mesh, passage.entry);
    passage = following;
  }
  return 0;
}

/// A chain only ever gets shorter, so a length in the queue is an upper bound, and need only be measured again when it
/// reaches the front.
template <auto measure, auto write>
int writeStrips(StripMesh& mesh, StripRecords& records) {
  ChainIndex index{mesh};
  mesh.index = &index;
  // Also when a list of ours cannot grow: the mesh must not keep the index past its end.
  const ScopeExit forgetIndex{[&] { mesh.index = nullptr; }};
  for (int halfEdge : mesh.start.numbers())
    if (mesh.twin[halfEdge] == 0) index.exposed.push_back(halfEdge);

  std::priority_queue<std::pair<int, int>> longest;  // the length, and minus the half-edge
  std::vector<int> loneTriangles;
  int length = 0, turn = 0;
  for (;;) {
    for (int halfEdge : index.exposed) {
      if (!isFree(mesh, halfEdge)) continue;
      measure(mesh, halfEdge, length, turn);
      longest.emplace(length, -halfEdge);
    }
    index.exposed.clear();
    if (longest.empty()) break;

    const int bound = longest.top().first, halfEdge = -longest.top().second;
    longest.pop();
    if (!isFree(mesh, halfEdge)) continue;
    measure(mesh, halfEdge, length, turn);
    // The queue's other bounds are no greater than this one, so a chain that still has its full
    // length is a longest one. A shorter one goes back with its new length.
    if (length < bound) {
      longest.emplace(length, -halfEdge);
    } else if (length > 3) {
      write(mesh, halfEdge, turn, records);
      index.exposed.push_back(halfEdge);  // its triangle may have been left out
    } else {
      loneTriangles.push_back(halfEdge);
      useUpTriangle(mesh, halfEdge);
    }
  }
  mesh.index = nullptr;
  listTriangles(mesh, loneTriangles, records);
  return 0;
}

}  // namespace

void mesher::listRemainingTriangles(StripMesh& mesh, StripRecords& records) {
  std::vector<int> firstSides;
  // Steps from the first side of one triangle to that of the next: 1, 4, 7.
  for (int side = 1; side <= mesh.start.size(); side += 3) {
    if (!isFree(mesh, side)) continue;
    firstSides.push_back(side);
    useUpTriangle(mesh, side);
  }
  listTriangles(mesh, firstSides, records);
}

int ysysfa(StripMesh& mesh, StripRecords& records) {
  return unlessOutOfMemory(Status::NoMemory, [&] { return writeFans(mesh, records); });
}
int yszsfa(StripMesh& mesh, StripRecords& records) {
  return unlessOutOfMemory(Status::NoMemory, [&] { return writeFans(mesh, records); });
}

int ysyst0(StripMesh& mesh, StripRecords& records) {
  return unlessOutOfMemory(Status::NoMemory, [&] { return writeStrips<ysyst3, ysyst2>(mesh, records); });
}
int yszst0(StripMesh& mesh, StripRecords& records) {
  return unlessOutOfMemory(Status::NoMemory, [&] { return writeStrips<yszst3, yszst4>(mesh, records); });
}

// Without an index the chain is walked triangle by triangle, which ends only at a side without a
// twin. Starting from a border half-edge guarantees that, as no passage can lead back into it.
int ysyst3(const StripMesh& mesh, const int& halfEdge, int& length, int& turn) {
  return measureChain(mesh, halfEdge, length, turn);
}
int yszst3(const StripMesh& mesh, const int& halfEdge, int& length, int& turn) {
  return measureChain(mesh, halfEdge, length, turn);
}

// Gives 1 and writes nothing when the chain turns to the previous side and has no second triangle.
int ysyst2(StripMesh& mesh, const int& halfEdge, const int& turn, StripRecords& records) {
  return writeStrip(mesh, halfEdge, turn, records);
}
int yszst4(StripMesh& mesh, const int& halfEdge, const int& turn, StripRecords& records) {
  return writeStrip(mesh, halfEdge, turn, records);
}

}  // namespace yelt
