/*
 * Builds shading normals for a packed solid, face by face. `vircno` sums facet normals around each
 * vertex, then `virsno` writes the face again with normal numbers in place of edges. Both go by
 * the same edge codes and vertex states, so they run in that order with no change to either
 * between them. `virnor` holds these arrays for the whole solid and clears the states of a face's
 * vertices before the next face. A vertex can have two sums, which keep the sides of a sharp edge
 * apart; a corner between two sharp edges takes its loop's own normal.
 */
#include "faceted/shading/vertex_normals.h"

#include <algorithm>

#include "faceted/run_walk.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using Unit = std::uint64_t;

/// The errors of `virnor`, by the array that was refused.
enum Refused { CodesOrMoreNormals = 1, ShadedCopy, Sums, States, FirstNormals };

/// What a face has found at a vertex. A state above 0 is the slot of the vertex's second sum.
enum State { NotMet = 0, Met = -1, AtSharpEdge = -2 };

// An edge's code has a decimal digit for each end: the units for a, the tens for b. The ends of smooth edges next to a
// sharp one are marked by the way in which their run passes that edge, which tells its two sides apart.
constexpr int kBesideForwardEdge = 5;
constexpr int kBesideBackwardEdge = 6;

// A marked code has a 5 or a 6 among its digits, so marking can't turn a smooth edge into one of
// these two values.
bool isSharp(int code) { return code == 0 || code == 3; }

/// A vertex of a run, between two of its edges.
struct RunCorner {
  int vertex;
  int incoming;
  int outgoing;
};

// The corner is the end that an edge shares with the one before it. When edge 7-9 follows edge
// 4-9, the earlier edge does not touch 7, so the corner is vertex 9.
RunCorner cornerAt(const EdgeChain& chain, int position) {
  const int before = chain.before(position);
  const PolyEdge& edge = chain.edge(position);
  return {chain.edge(before).touches(edge.a) ? edge.a : edge.b, chain.number(before), chain.number(position)};
}

template <class Visit>
void forEachCorner(const PolyFace& face, const PolyEdge* edges, Visit visit) {
  for (const PolyLoop& loop : face.loops()) {
    for (const PolyRun& run : loop.runs()) {
      const EdgeChain chain{run, edges};
      for (int position : chain.positions()) visit(loop, chain, position);
    }
  }
}

// Reads the codes through a pointer, so the marks that `vircno` writes show in the next call.
class EdgeCodes {
 public:
  EdgeCodes(const PolyEdge* edges, const std::int16_t* codes) : edges_(edges), codes_(codes) {}

  bool isFlat(const RunCorner& corner) const {
    return isSharp(codes_[corner.incoming - 1]) && isSharp(codes_[corner.outgoing - 1]);
  }
  // A sharp code has no digit 6, so a flat corner never asks for a second sum.
  bool wantsSecondSum(const RunCorner& corner) const {
    return digitAt(corner.incoming, corner.vertex) == kBesideBackwardEdge ||
           digitAt(corner.outgoing, corner.vertex) == kBesideBackwardEdge;
  }
  /// The code of an edge once its end at a vertex has been marked. A sharp edge takes no mark.
  std::int16_t marked(int edge, int vertex, int digit) const {
    const int code = codes_[edge - 1];
    const int weight = edges_[edge - 1].a == vertex ? 1 : 10;
    // Replaces one digit and keeps the other: marking end b of code 12 with 5 gives 12 + 10 * (5 -
    // 1) = 52.
    return word(isSharp(code) ? code : code + weight * (digit - digitAt(edge, vertex)));
  }

 private:
  // In code 65, end a has 5 and end b has 65 / 10 % 10 = 6.
  int digitAt(int edge, int vertex) const { return codes_[edge - 1] / (edges_[edge - 1].a == vertex ? 1 : 10) % 10; }

  const PolyEdge* edges_;
  const std::int16_t* codes_;
};

FloatNormal normalOf(const PolyLoop& loop) {
  return {static_cast<float>(loop.normal.x), static_cast<float>(loop.normal.y), static_cast<float>(loop.normal.z)};
}

void add(FloatNormal& sum, const FloatNormal& normal) { sum = {sum.x + normal.x, sum.y + normal.y, sum.z + normal.z}; }

// The leading 1 is for the table's 8-byte head: two normals take 24 bytes, or 3 units, which makes
// 4.
int tableUnitsFor(int normals) { return 1 + unitsFor(normals * static_cast<std::int64_t>(sizeof(FloatNormal))); }

/// Writes the loops of one face, numbering their normals as it goes.
class ShadedLoopWriter {
 public:
  ShadedLoopWriter(const PolyEdge* edges, const std::int16_t* codes, const int* states, const FloatNormal* sums,
                   WorkArrayDescriptor& normals, int& normalCount)
      : edges_(edges),
        codes_(edges, codes),
        states_(states),
        sums_(sums),
        table_(platform::data, normals, Origin::OneBelow),
        normalCount_(normalCount) {}

  int status() const { return status_; }

  void write(const PolyLoop& loop, ShadedLoop& shaded) {
    // Clearing the number makes each loop append its own normal afresh, once, when a flat corner
    // first needs it.
    flatNumber_ = 0;
    auto* const first = atByteOffset<ShadedRun>(&shaded, sizeof shaded);
    ShadedRun* next = first;
    bool allFlat = true;
    for (const PolyRun& run : loop.runs()) {
      // `writeRun` stands on the left so that it is called even after a run that was not flat. It
      // also sets the count that gives the place of the next run.
      allFlat = writeRun(loop, {run, edges_}, *next) && allFlat;
      next = atByteOffset<ShadedRun>(next, next->bytes());
    }
    // One flat run overwrites all that were laid out, and `next` moves back to its end, so the
    // loop takes fewer units.
    if (allFlat) {
      writeFlatRun(loop, *first);
      next = atByteOffset<ShadedRun>(first, first->bytes());
    }
    shaded.runCount = allFlat ? word(1) : loop.runCount;
    shaded.units = word(unitsFor(byteOffsetOf(next, &shaded)));
  }

 private:
  /// Returns whether the whole run is flat.
  bool writeRun(const PolyLoop& loop, const EdgeChain& chain, ShadedRun& shaded) {
    bool allFlat = true;
    // `stored()` takes its length from the count, which therefore goes in first.
    shaded.count = word(chain.size());
    for (int position : chain.positions()) {
      const RunCorner corner = cornerAt(chain, position);
      const int state = states_[corner.vertex - 1];
      const bool flat = codes_.isFlat(corner);
      // This must pick the sum that `vircno` added to: the slot kept in the vertex's state for a
      // corner on the second side, otherwise the vertex's own.
      const int slot = state > 0 && codes_.wantsSecondSum(corner) ? state : corner.vertex;
      shaded.stored()[position] = flat ? flatNumberOf(loop) : append(sums_[slot - 1]);
      allFlat = allFlat && flat;
    }
    // A flat run shrinks to one entry, while an empty run keeps its count of 0.
    if (allFlat && chain.size() > 0) writeFlatRun(loop, shaded);
    return allFlat;
  }

  void writeFlatRun(const PolyLoop& loop, ShadedRun& shaded) {
    shaded.count = 1;
    shaded.stored()[1] = flatNumberOf(loop);
  }

  std::int16_t flatNumberOf(const PolyLoop& loop) {
    if (flatNumber_ == 0) flatNumber_ = append(normalOf(loop));
    return flatNumber_;
  }

  /// Returns the new normal's number as it is stored; 0 once there has been a failure.
  std::int16_t append(const FloatNormal& normal) {
    constexpr int kLastPlain = ShadedRun::kLastPlainNumber;
    // The highest number is 65535, stored as 32767 - 65535 = -32768, the least that 16 bits hold.
    // Number 32768 is stored as -1.
    if (normalCount_ > 2 * kLastPlain) status_ = Status::TooLarge;
    // The first failure stays in `status_`. Later calls append nothing, while the loops are still
    // laid out to the end.
    if (status_ == Status::Ok && !table_.reserve(tableUnitsFor(normalCount_ + 1))) status_ = CodesOrMoreNormals;
    if (status_ != Status::Ok) return 0;
    atByteOffset<FloatNormal>(table_.data(), sizeof(NormalTable))[normalCount_++] = normal;
    return word(normalCount_ > kLastPlain ? kLastPlain - normalCount_ : normalCount_);
  }

  const PolyEdge* edges_;
  EdgeCodes codes_;
  const int* states_;
  const FloatNormal* sums_;
  CallerArray<Unit> table_;
  int& normalCount_;
  std::int16_t flatNumber_ = 0;
  int status_ = Status::Ok;
};

int shade(const PackedPolySolid& solid, WorkArrayDescriptor& shadedArray, WorkArrayDescriptor& normalArray) {
  constexpr int kFirstNormalUnits = 512;
  WorkArray<int> states;
  WorkArray<FloatNormal> sums;
  WorkArray<std::int16_t> codes;
  CallerArray<Unit> copy{platform::data, shadedArray, Origin::OneBelow};
  CallerArray<Unit> table{platform::data, normalArray, Origin::OneBelow};
  if (!states.assign(2 * std::int64_t{solid.vertexCount}, NotMet)) return States;
  if (!sums.resizeUncleared(2 * std::int64_t{solid.vertexCount})) return Sums;
  if (!codes.resizeUncleared(solid.edgeCount)) return CodesOrMoreNormals;
  // Takes the units that the solid's faces span and one for the head. Nothing enlarges the copy
  // later.
  if (!copy.resizeUncleared(solid.edgeTableUnit - solid.firstFaceUnit() + 1)) return ShadedCopy;
  // A table that already has room is used as it is. A new one starts with 4096 bytes, enough for
  // the head and 340 normals.
  if (table.capacity() == 0 && !table.reserve(kFirstNormalUnits)) return FirstNormals;

  const PolyEdge* edges = solid.edges().data();
  // `vircno` rewrites the codes, so it works on a copy and the solid keeps its marks.
  std::transform(edges, edges + codes.size(), codes.begin(), [](const PolyEdge& edge) { return edge.mark; });
  // Unit 1 is the head of the ShadedSolid, so the first face starts at unit 2.
  int usedUnits = 1, normalCount = 0;
  for (const PolyFace& face : solid.faces()) {
    auto& shaded = reinterpret_cast<ShadedFace&>(copy[usedUnits + 1]);
    int metCount = 0, error = 0;
    vircno(face, face, edges, solid.vertexCount, codes.data(), states.data(), metCount, sums.data(), nullptr);
    if (virsno(face, face, edges, codes.data(), shaded, normalArray, normalCount, states.data(), sums.data(), error) !=
        0)
      return error;
    usedUnits += shaded.units;
    // Clearing the face's own vertices is enough, because a slot lent to a second sum keeps its
    // own state at 0. The cost follows the size of the face, not of the solid.
    forEachCorner(face, edges, [&](const PolyLoop&, const EdgeChain& chain, int position) {
      states[chain.edge(position).a] = states[chain.edge(position).b] = NotMet;
    });
  }

  // The heads and final counts are written once every face has succeeded.
  reinterpret_cast<ShadedSolid*>(copy.data())->faceCount = solid.faceCount;
  reinterpret_cast<NormalTable*>(table.data())->count = normalCount;
  shadedArray.count = usedUnits;
  normalArray.count = tableUnitsFor(normalCount);
  return Status::Ok;
}

}  // namespace

int virnor(const PackedPolySolid& solid, const PackedPolySolid&, const PackedPolySolid&, WorkArrayDescriptor& shaded,
           WorkArrayDescriptor& normals, int& error) {
  error = shade(solid, shaded, normals);
  return error != Status::Ok;
}

// The first pass must end before the second starts: it clears the sums and sets the marks that
// decide where each normal goes.
void vircno(const PolyFace& face, const PolyFace&, const PolyEdge* edges, const int& vertexCount, std::int16_t* codes,
            int* states, int& metCount, FloatNormal* sums, const void*) {
  const Table<int> stateOf{states, 2 * vertexCount};
  const Table<FloatNormal> sumOf{sums, 2 * vertexCount};
  const EdgeCodes edgeCodes{edges, codes};

  metCount = 0;
  forEachCorner(face, edges, [&](const PolyLoop&, const EdgeChain& chain, int position) {
    const PolyEdge& edge = chain.edge(position);
    const auto [from, previous, current] = cornerAt(chain, position);
    const bool sharp = isSharp(codes[current - 1]);
    for (int vertex : {edge.a, edge.b}) {
      // Counts a vertex when it is first met, so this comes before its state changes.
      metCount += stateOf[vertex] == NotMet;
      // The lower state wins: a vertex at -2 stays there when a smooth edge offers -1.
      stateOf[vertex] = std::min<int>(stateOf[vertex], sharp ? AtSharpEdge : Met);
      sumOf[vertex] = {};
    }
    if (!sharp) return;
    // Two facets that wind alike pass their common edge in opposite directions, so one marks its
    // neighbouring edges with 5 and the other with 6.
    const int digit = from == edge.a ? kBesideForwardEdge : kBesideBackwardEdge;
    const int next = chain.number(chain.after(position));
    codes[previous - 1] = edgeCodes.marked(previous, from, digit);
    codes[next - 1] = edgeCodes.marked(next, edge.otherEnd(from), digit);
  });

  // Second sums go to the slots of vertices that the face does not have; there is one for each that it has.
  int spareSlot = metCount == vertexCount ? vertexCount : 0;
  forEachCorner(face, edges, [&](const PolyLoop& loop, const EdgeChain& chain, int position) {
    const RunCorner corner = cornerAt(chain, position);
    int& state = stateOf[corner.vertex];
    const bool second = edgeCodes.wantsSecondSum(corner);
    if (second && state == AtSharpEdge) {
      // With 8 vertices and a face on 1 to 3, the first slot is 4; a face on all 8 starts at 9.
      // The number only grows, so no slot is given twice.
      do ++spareSlot;
      while (stateOf[spareSlot] != NotMet);
      // Later corners on this side, and `virsno`, find the slot through the vertex's state. The
      // slot's own state stays NotMet.
      state = spareSlot;
      sumOf[spareSlot] = {};
    }
    // Flat corners add nothing, as they are written with the loop's own normal.
    if (!edgeCodes.isFlat(corner)) add(sumOf[second && state > 0 ? state : corner.vertex], normalOf(loop));
  });
}

int virsno(const PolyFace& face, const PolyFace&, const PolyEdge* edges, const std::int16_t* codes, ShadedFace& shaded,
           WorkArrayDescriptor& normals, int& normalCount, const int* states, const FloatNormal* sums, int& error) {
  ShadedLoopWriter writer{edges, codes, states, sums, normals, normalCount};
  // Starts at 2 units, the 16 bytes of the head. `bytes()` then gives the place of each loop, so
  // the sum must grow before the next one is written.
  shaded.units = sizeof shaded / kUnitBytes;
  shaded.loopCount = face.loopCount;
  for (const PolyLoop& loop : face.loops()) {
    ShadedLoop& shadedLoop = *atByteOffset<ShadedLoop>(&shaded, shaded.bytes());
    writer.write(loop, shadedLoop);
    shaded.units = word(shaded.units + shadedLoop.units);
  }
  error = writer.status();
  return error != Status::Ok;
}

}  // namespace yelt
