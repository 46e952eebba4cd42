// Walks over the faces, loops and runs of a packed solid that read or rewrite one field. They trust its structure.
// Where the solid is passed twice, both are the same record: the interface names it once for each width of word.
#pragma once

#include <climits>
#include <cstdint>
#include <span>

#include "faceted/packed_solid.h"
#include "support/export.h"
#include "support/work_array.h"

namespace yelt {

/// Set in a face's mark when all its loops are of one group.
inline constexpr int kSingleGroupMark = 0x2000;

/// Returns the number of faces, and counts the loops of them all.
YELT_ROUTINE int sonbfc(const PackedPolySolid& solid, int& loopCount);

/// Sets the mark of every face.
YELT_ROUTINE int somrsv(PackedPolySolid& solid, PackedPolySolid& sameSolid, const int& mark);

/// Gives each loop, in record order, its value of `groups`, and marks the faces whose loops all agree.
YELT_ROUTINE int sosmrq(PackedPolySolid& solid, PackedPolySolid& sameSolid, const int* groups);

/// Negates, in every run, the edges that it passes from b to a. `soldpb` undoes that and returns the number of faces.
YELT_ROUTINE int solpsb(PackedPolySolid& solid, PackedPolySolid& sameSolid);
YELT_ROUTINE int soldpb(PackedPolySolid& solid);

/// A loop by its numbers.
struct LoopPlace {
  int face;
  int loop;  ///< within the face
};

/// Where an edge number stands. Words are 16 bits wide and counted from 1 in the loop record.
struct EdgeUse {
  int faceUnit;
  int loopUnit;
  int runWord;  ///< of the run's count; 0 when the number stands after the last run
  int edgeWord;
};

/// Finds every use of an edge, of either sign, in record order. The arrays must hold them all.
YELT_ROUTINE int sofapr(const int& edge, const PackedPolySolid& solid, int& count, LoopPlace* places, EdgeUse* uses);

/// What `sofapr` finds: how many uses an edge has, and the first `atMost` of them. A few are held in place; more take a
/// work array of the host, and when that cannot be had none are held and `isComplete()` is false.
class EdgeUses {
 public:
  EdgeUses(const PackedPolySolid& solid, int edge, int atMost = INT_MAX);
  EdgeUses(const EdgeUses&) = delete;
  EdgeUses& operator=(const EdgeUses&) = delete;

  /// All the uses, also those that are not held.
  int size() const { return count_; }
  bool isComplete() const { return complete_; }
  std::span<const LoopPlace> places() const { return {places_.data(), std::size_t(held_)}; }
  std::span<const EdgeUse> uses() const { return {uses_.data(), std::size_t(held_)}; }
  /// Its first use in a loop; null when none is held there.
  const EdgeUse* inLoop(int loopUnit) const;

 private:
  static constexpr int kBuiltIn = 4;

  mutable ScratchArray<LoopPlace, kBuiltIn> places_;
  mutable ScratchArray<EdgeUse, kBuiltIn> uses_;
  int count_ = 0;
  int held_ = 0;
  bool complete_ = false;
};

/// Writes each run of a loop as its count followed by its vertices in the order of travel.
YELT_ROUTINE int sofpt1(const PolyLoop& loop, const PolyEdge* edges, std::int16_t* vertexLists, int& error);

/// Copies bytes between stretches that may overlap. It cannot fail.
YELT_ROUTINE int solcop(const void* source, const int& bytes, void* target);

}  // namespace yelt
