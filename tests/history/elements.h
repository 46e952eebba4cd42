// Elements with hand-written blocks, for the kernel's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/maths.h"
#include "standin/entities/model.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {

/// The bytes of a block, written at the offsets of its stored format.
class StoredBytes {
 public:
  // Offsets may come in any order and may overlap: the block grows when needed, never shrinks, and
  // a later write replaces earlier bytes. The copy is bytewise, so T must be trivially copyable.
  template <class T>
  StoredBytes& at(std::size_t offset, const T& value) {
    if (bytes_.size() < offset + sizeof value) bytes_.resize(offset + sizeof value);
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
    return *this;
  }
  StoredBytes& words(std::size_t offset, std::initializer_list<int> values) {
    // The offset moves on by two bytes per value: words(10, {7, 8}) writes 7 at 10 and 8 at 12.
    // Values are cut to 16 bits.
    for (int value : values) at((offset += 2) - 2, static_cast<std::int16_t>(value));
    return *this;
  }
  void storeAs(Element element, int block) const { standin::setBlock(element, block, bytes_); }

 private:
  std::vector<std::byte> bytes_;
};

/// An unmoved primitive with new points as its parents.
inline Element primitiveWith(int subtype, const StoredBytes& parameters = StoredBytes{}.at(24, 0.0),
                             int parentCount = 0) {
  const Element primitive = standin::create(ElementType::Primitive, subtype);
  parameters.storeAs(primitive, Block::Parameters);
  standin::setBlock(primitive, Block::Header, std::vector{platform::Placement{}});
  for (; parentCount > 0; --parentCount) standin::addParent(primitive, standin::create(ElementType::Point));
  return primitive;
}

inline Element solidOf(const std::vector<Element>& operands) {
  const Element solid = standin::create(ElementType::Solid);
  // The order of the operands sets their ranks among the parents, so the first one is irel 1.
  for (Element operand : operands) standin::addParent(solid, operand, LinkKind::Operand);
  return solid;
}

inline std::vector<Element> formsAfterHolder(Element solid) {
  const std::vector<Element> chain = chainOf(solid, Chain::ResolvedForms);
  // The chain needs at least one entry, the one dropped here, since begin() + 1 is not valid on an
  // empty vector.
  return {chain.begin() + 1, chain.end()};
}

// A vector cannot hold const elements, so const is removed from T. The result is a copy that stays
// valid when the table's memory goes.
template <class T>
std::vector<std::remove_const_t<T>> valuesOf(Table<T> table) {
  return {table.begin(), table.end()};
}

using Ints = std::vector<int>;

}  // namespace yelt
