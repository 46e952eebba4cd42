// Block 2 of a resolved form, read as a table of face labels.
//
// A label says which face of which primitive some B-rep faces come from. The face records of a faceted form have the
// same head, so its labels can be walked too; only their `ranks` mean nothing.
#pragma once

#include <cstdint>

#include "platform/box.h"
#include "support/addressing.h"
#include "support/elements.h"

namespace yelt {

struct FormHead {
  static constexpr int kUnits = 5;

  std::int16_t vertexCount;  ///< 0 in the piece of an exact solid
  std::int16_t labelCount;
  std::int16_t edgeCount;
  std::int16_t secondAttribute;
  std::int32_t edgeTableUnit;
  std::int16_t version;
  std::int16_t spare;
  FloatBox box;
};
static_assert(sizeof(FormHead) == std::size_t{FormHead::kUnits} * kUnitBytes);

/// The head of one label. Its ranks follow it, so it is only ever used by reference, in place.
struct FaceLabel {
  static constexpr int kHeadUnits = 2;
  static constexpr int kMarkedBit = 1 << 14;
  static constexpr int kUnlistedBit = 1 << 15;  ///< the label is not found by its face name
  static constexpr int kColourShift = 16;       ///< where the attribute's colour number, less one, starts
  static constexpr int kColourMask = 127;

  std::int16_t units;      ///< this head included
  std::int16_t faceCount;  ///< in a faceted form, its loops
  std::int32_t attribute;  ///< a visual word
  std::int16_t irel;       ///< rank of the primitive among the solid's parents
  std::int16_t key;        ///< djrel + 2 for a primitive directly below the solid
  std::int32_t keptDisplay;

  /// The ranks of the label's faces among the form's parents.
  Table<int> ranks() { return {atByteOffset<int>(this, sizeof *this), faceCount}; }
  Table<const int> ranks() const { return {atByteOffset<int>(this, sizeof *this), faceCount}; }

  bool isListed() const { return (attribute & kUnlistedBit) == 0; }
  /// The colour number that the attribute holds, from 1.
  int attributeValue() const { return (attribute >> kColourShift & kColourMask) + 1; }
  /// `irel` in the low half, `key` in the high one.
  std::int32_t faceName() const { return key * 65536 + static_cast<std::uint16_t>(irel); }
};
static_assert(sizeof(FaceLabel) == std::size_t{FaceLabel::kHeadUnits} * kUnitBytes);

/// The labels of a form, in place. It is false, and empty, unless the block exists and holds every label that it
/// announces; making it costs one walk over them.
class FaceLabelTable {
 public:
  struct Iterator {
    FaceLabel* label;
    int left;
    FaceLabel& operator*() const { return *label; }
    void operator++() {
      if (--left > 0) label = atByteOffset<FaceLabel>(label, std::int64_t{label->units} * kUnitBytes);
    }
    bool operator!=(const Iterator&) const { return left > 0; }
  };

  explicit FaceLabelTable(BlockView block) : block_(isSound(block) ? block : BlockView{}) {}
  static FaceLabelTable of(Element form) { return FaceLabelTable{blockOf(form, Block::Header)}; }

  explicit operator bool() const { return static_cast<bool>(block_); }
  BlockView block() const { return block_; }
  /// Only of a table that is true.
  FormHead& head() const { return *block_.record<FormHead>(); }
  int size() const { return block_ ? head().labelCount : 0; }

  Iterator begin() const { return {block_ ? block_.record<FaceLabel>(firstLabelOffset(head())) : nullptr, size()}; }
  Iterator end() const { return {nullptr, 0}; }

  /// Label `number`, from 1 to size(). It walks past the labels before it.
  FaceLabel& nth(int number) const {
    checkNumber(number, size());
    Iterator position = begin();
    while (--number > 0) ++position;
    return *position;
  }

 private:
  static std::int64_t firstLabelOffset(const FormHead& head) {
    return (FormHead::kUnits + 3 * std::int64_t{head.vertexCount}) * kUnitBytes;
  }

  static bool isSound(BlockView block) {
    const FormHead* head = block.record<FormHead>();
    if (!head || head->vertexCount < 0 || head->labelCount < 0) return false;
    std::int64_t offset = firstLabelOffset(*head);
    for (int left = head->labelCount; left > 0; --left) {
      const FaceLabel* label = block.record<FaceLabel>(offset);
      if (!label || label->faceCount < 0 || label->units < FaceLabel::kHeadUnits + (label->faceCount + 1) / 2 ||
          !block.holds(offset, std::int64_t{label->units} * kUnitBytes))
        return false;
      offset += std::int64_t{label->units} * kUnitBytes;
    }
    return true;
  }

  BlockView block_;
};

}  // namespace yelt
