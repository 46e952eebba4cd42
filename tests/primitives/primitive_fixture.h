// Builds primitives block by block, and opens them as the host does.
#pragma once

#include <cstring>
#include <memory>

#include "primitives/kinds/factory.h"
#include "primitives/stored_blocks.h"
#include "standin/base/services.h"
#include "standin/entities/model.h"
#include "support/primitive_types.h"
#include "tests/fixture.h"

namespace yelt {

/// The contents of a block, written by byte offset.
class BlockBytes {
 public:
  explicit BlockBytes(std::size_t size = 0) : bytes_(size) {}

  template <class T>
  BlockBytes& put(std::size_t offset, std::initializer_list<T> values) {
    bytes_.resize(std::max(bytes_.size(), offset + values.size() * sizeof(T)));
    std::memcpy(bytes_.data() + offset, values.begin(), values.size() * sizeof(T));
    return *this;
  }
  BlockBytes& words(std::size_t offset, std::initializer_list<std::int16_t> values) { return put(offset, values); }
  BlockBytes& ints(std::size_t offset, std::initializer_list<std::int32_t> values) { return put(offset, values); }
  BlockBytes& reals(std::size_t offset, std::initializer_list<double> values) { return put(offset, values); }

  void store(Element element, int number) const { standin::setBlock(element, number, bytes_); }

 private:
  std::vector<std::byte> bytes_;
};

inline Element elementWithParents(int type, const std::vector<Element>& parents, int subtype = 0) {
  const Element element = standin::create(type, subtype);
  for (Element parent : parents) standin::addParent(element, parent);
  return element;
}

inline std::vector<Element> newElements(int count, int type) {
  std::vector<Element> elements(count);
  for (Element& element : elements) element = standin::create(type);
  return elements;
}

inline std::string takeDump() { return std::exchange(standin::services().dump, {}); }

/// The codes of the reports sent since the last call.
inline std::vector<int> takeCodes() {
  std::vector<int> codes;
  for (const standin::SentReport& report : takeReports()) codes.push_back(report.code);
  return codes;
}

using Ints = std::vector<int>;

class PrimitiveTest : public HostTest {
 protected:
  /// A new last primitive of `solid`.
  Element add(int subtype, const BlockBytes& parameters = BlockBytes{24}, const std::vector<Element>& parents = {}) {
    const Element primitive = elementWithParents(ElementType::Primitive, parents, subtype);
    parameters.store(primitive, Block::Parameters);
    standin::addParent(solid, primitive, LinkKind::Operand);
    return primitive;
  }

  /// Null when the factory refuses the primitive.
  template <class Class = RukSolPrimitive>
  std::unique_ptr<Class> open(Element primitive) {
    RukSolPrimitive* object = nullptr;
    CreateModelPrimitive(model, solid, primitive, object);
    return std::unique_ptr<Class>{object ? &dynamic_cast<Class&>(*object) : nullptr};
  }

  /// What a getter with one output gives; it must succeed.
  template <class T, class Class, class Object>
  static T get(const Object& object, int (Class::*getter)(T&)) {
    T value{};
    EXPECT_EQ(((*object).*getter)(value), 0);
    return value;
  }

  /// What a getter that fills an array gives.
  template <class T, class Class, class Object>
  static std::vector<T> get(const Object& object, int (Class::*getter)(T*), int count) {
    std::vector<T> values(count);
    EXPECT_EQ(((*object).*getter)(values.data()), 0);
    return values;
  }

  KordynModel* const model = KordynModel::GetCurrent();
  Element solid = standin::create(ElementType::Solid);
};

}  // namespace yelt
