// Block 224 of an operation or a solid, read for the relations between faces that it records.
#pragma once

#include <cstdint>

#include "support/elements.h"

namespace yelt::paths {

/// What a link says of the operation's face and the face that it names.
namespace RelationType {
inline constexpr int Corners = 5;      ///< from here on, the triples describe corner faces
inline constexpr int OffsetFace = 10;  ///< of a shell or thickness; stored without a number

/// Whether the face named goes on as the operation's own.
constexpr bool continuesFace(int type) { return type == 2 || type == 3 || type == OffsetFace; }
/// The same, if the link names a face at all and the operation is no until.
constexpr bool mayContinueFace(int type) { return type == 4; }
constexpr bool namesSupport(int type) { return type != 1 && type != 4 && type != 6; }
}  // namespace RelationType

/// The entries of the group layout name faces directly.
struct LinkGroup {
  std::int16_t type, djrel, fromIrel, fromJrel;
};
struct MergeGroup {
  std::int16_t keptIrel, keptNumber, mergedIrel, mergedNumber;
};

/// Those of the triple layout name them by the rank of a path among the operation's parents.
struct LinkTriple {
  std::int16_t type, djrel, rank;
};
struct MergeTriple {
  std::int16_t type, keptRank, mergedRank;
};

/// The entries are links, followed by the merges that simplified the result. A solid has merges only.
class FaceRelations {
 public:
  static constexpr int kGroupLayout = 0;
  static constexpr int kTripleLayout = 1;

  explicit FaceRelations(BlockView block) : block_(block) {}
  FaceRelations(const void* block, int units) : block_(const_cast<void*>(block), std::int64_t{units} * kUnitBytes) {}
  static FaceRelations of(Element element) { return FaceRelations{blockOf(element, Block::FaceCounts)}; }

  explicit operator bool() const { return static_cast<bool>(block_); }
  BlockView block() const { return block_; }

  int layout() const { return block_.read<std::int32_t>(0); }
  int faceCount() const { return word(2); }
  int entryCount() const { return word(3); }
  int cornerCount() const { return word(6); }
  int mergeCount() const { return word(7); }

  /// Whether the counts agree, and the block holds that many entries of this size.
  template <class Entry>
  bool holdsEntries() const {
    return mergeCount() >= 0 && mergeCount() <= entryCount() && entries<Entry>().size() == entryCount();
  }

  // These are empty where the block ends before they do.

  template <class Entry>
  Table<Entry> entries() const {
    return range<Entry>(0, entryCount());
  }
  template <class Link>
  Table<Link> links() const {
    return range<Link>(0, entryCount() - mergeCount());
  }
  template <class Merge>
  Table<Merge> merges() const {
    return entryCount() < mergeCount() ? Table<Merge>{} : range<Merge>(entryCount() - mergeCount(), mergeCount());
  }
  Table<MergeGroup> mergesOfSolid() const { return range<MergeGroup>(0, mergeCount()); }

 private:
  static constexpr int kFirstEntryByte = 24;

  int word(int index) const { return block_.read<std::int16_t>(2 * std::int64_t{index}); }

  template <class Entry>
  Table<Entry> range(int skipped, int count) const {
    return block_.table<Entry>(kFirstEntryByte + skipped * static_cast<int>(sizeof(Entry)), count);
  }

  BlockView block_;
};

}  // namespace yelt::paths
