// A solid's stored history, and the way between its words and its triples.
#pragma once

#include <cstdint>

#include "history/records/triples.h"
#include "platform/types.h"
#include "support/block_view.h"
#include "support/elements.h"
#include "support/export.h"

namespace yelt {

/// One word of a stored history: an operation, whose two operands follow it, or a leaf.
namespace HistoryWord {
inline constexpr int kPerUnit = kUnitBytes / sizeof(std::int16_t);
inline constexpr int kOperationBit = 0x8000;
inline constexpr int kReferenceBit = 0x4000;  ///< marks a triple number while decoding; never stored

constexpr bool isOperation(std::int16_t word) { return word < 0; }
constexpr int codeOf(std::int16_t word) { return word & (kOperationBit - 1); }
constexpr std::int16_t operation(int code) { return static_cast<std::int16_t>(code | kOperationBit); }
}  // namespace HistoryWord

/// Block 11 of a solid or of a branch form: a count word, which counts itself, then the tree in prefix order.
class SolidHistoryBlock {
 public:
  explicit SolidHistoryBlock(BlockView block) : block_(block) {}

  bool exists() const { return static_cast<bool>(block_); }
  /// The count word as stored, whether or not the block is that long.
  int wordCount() const { return block_.read<std::int16_t>(0); }
  /// Whether the block holds all the words that it claims.
  bool isWhole() const { return wordCount() >= 1 && units() <= block_.units(); }
  /// The units that the words take. The block may have one more, for the solid's version.
  int units() const { return unitsFor(2 * std::int64_t{wordCount()}); }
  int leafCount() const { return wordCount() / 2; }
  int tripleCount() const { return leafCount() > 2 ? leafCount() - 1 : 1; }

  /// The words after the count word; empty when the block holds fewer than it claims.
  Table<std::int16_t> words() const { return block_.table<std::int16_t>(sizeof(std::int16_t), wordCount() - 1); }

 private:
  BlockView block_;
};

inline SolidHistoryBlock historyOf(Element element) { return SolidHistoryBlock{blockOf(element, Block::History)}; }

/// Decodes an element's history into triples at the start of `work`, an array of `dynar` that is obtained or grown as
/// needed and stays the caller's. Leaves are offset by `leafBase` and references by `tripleBase`; both then advance, so
/// that several histories can be numbered as one. Errors, not reported: 302 no history, 27 not a tree, 36.
YELT_ROUTINE int dcdhs1(const Element& element, int& leafBase, int& tripleBase, WorkAreaDescriptor& work, int& error);
/// `dcdhs1` on the element's second history; without one the error is 27.
YELT_ROUTINE int dcdhsb(const Element& element, int& leafBase, int& tripleBase, WorkAreaDescriptor& work, int& error);

/// Encodes the branch under triple `root` as a stored history holds it, count word first. `words` needs room for
/// 2 root + 2. Returns 1 when the triples up to `root` do not hold such a tree.
YELT_ROUTINE int dcdhs2(const CsgTriple* triples, const int& root, std::int16_t* words);

/// The number of triples in a solid's history. Errors: 1 not a solid, 2 no history (not reported).
YELT_ROUTINE int csgllh(const Element& solid, int& tripleCount, int& error);
/// Copies the triples of a solid's history. Errors: those of `csgllh`, 3 not a tree, 4 no memory.
YELT_ROUTINE int csglhi(const Element& solid, CsgTriple* triples, int& error);

/// Makes a 32-bit work array in `base` that holds, from its start, the solid's triples (as many as its count says) and
/// then the `plainCount` triples left without the pass-through operations. The caller releases it.
YELT_ROUTINE int csglhs(const Element& solid, const void* base, WorkArrayDescriptor& array, int& plainCount,
                        int& error);

/// Makes a 16-bit work array in `base` with the words of a branch, count word first. Its start is one below the count
/// word. The caller releases it.
YELT_ROUTINE int csgb11(const CsgTriple* triples, const int& count, const int& branch, const void* base,
                        WorkArrayDescriptor& array, int& error);

/// Finds the words that a branch occupies in its solid's `history`, whose count word is word 0.
YELT_ROUTINE int csgb10(const CsgTriple* triples, const int& count, const std::int16_t* history, const int& branch,
                        int& firstWord, int& lastWord, int& error);

}  // namespace yelt
