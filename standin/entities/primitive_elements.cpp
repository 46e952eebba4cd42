/*
 * Builds elements on their parents, copies them, and answers questions about primitives from the
 * model and its attachments. Parents are checked as a whole before an element is made or a link
 * added, so a refused list leaves no half-linked element behind. An operand that is not among a
 * primitive's parents is read from its `ExternalOperand` attachment. A return of 0 means success,
 * and the functions with an `error` argument pass their status through it.
 */
#include "standin/entities/primitive_elements.h"

#include <algorithm>

#include "platform/element_extras.h"
#include "platform/primitive_elements.h"
#include "standin/answers.h"
#include "standin/geometry/records.h"
#include "standin/state.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using namespace standin;

namespace {

// Parent 0 stands for an empty place and is let through, since `addParent` records it without a
// dependant. A negative count is refused before the array is touched.
bool areParentsOrNone(const Element* parents, int count) {
  return count >= 0 && std::all_of(parents, parents + count, [](Element parent) { return !parent || find(parent); });
}

}  // namespace

int defele(const int& area, const int& type, const int& subtype, const int& parentCount, const int* linkKinds,
           const Element* parents, const int& block, const int& units, const void* words, Element& element,
           int& error) {
  element = 0;
  if (!areParentsOrNone(parents, parentCount)) return answer(Status::WrongType, error);
  if (defel1(area, type, subtype, 0, nullptr, 0, nullptr, nullptr, block, units, words, element, error) != 0) return 1;
  // Links are added in the caller's order, which fixes their ranks: parents 12, 0 and 15 take
  // ranks 1, 2 and 3, so the empty place still counts.
  for (int i = 0; i < parentCount; ++i) addParent(element, parents[i], linkKinds[i]);
  return 0;
}

int ajolpa(const Element& element, const int& count, const int* linkKinds, const Element* parents, int& error) {
  if (!find(element) || !areParentsOrNone(parents, count)) return answer(Status::WrongType, error);
  // This comes before the first link, so that running out of memory adds none of them.
  if (!mayAllocate()) return answer(Status::NoMemory, error);
  for (int i = 0; i < count; ++i) addParent(element, parents[i], linkKinds[i]);
  return answer(Status::Ok, error);
}

int dupels(const Element& element, const std::uint8_t& shown, Element& copy, int& error) {
  if (dupelt(element, currentArea(), copy, error) != 0) return 1;
  if ((shown & 1) == 0) entity(copy).visual = 0;
  return 0;
}

// Only the last word is ever asked for. A primitive that was built without the block has no state: 0.
int socldh(const Element& primitive, const int& field, int& value, int& error) {
  constexpr int kLastWordField = 6;
  constexpr int kLastWordByte = 6;
  // Cleared first, so that each refusal below leaves 0.
  value = 0;
  if (typeOfElement(primitive) != ElementType::Primitive) return answer(Status::WrongType, error);
  if (field != kLastWordField) return answer(Status::BadMode, error);
  value = storedBlock(primitive, Block::Activity).read<std::int16_t>(kLastWordByte);
  return answer(Status::Ok, error);
}

// `reals` needs room for two numbers, and both get the same one: the model tolerance for
// discretisation, 0 for activity.
int solstd(const int& number, int& value, float* reals, int& error) {
  if (number != Standard::Discretisation && number != Standard::Activity) return answer(Status::BadArgument, error);
  value = 1;
  reals[0] = reals[1] = number == Standard::Discretisation ? static_cast<float>(modelTolerance()) : 0;
  return answer(Status::Ok, error);
}

int solext(const Element& designation, int& external, int& error) {
  external = attached<ExternalOperand>(designation) != nullptr;
  return answer(find(designation) ? Status::Ok : Status::WrongType, error);
}

// The attachment holds only a number, and its element may have been erased since, so it is looked
// up again. As numbers are not reused, a stale one cannot lead to another element.
int sol245(const Element& primitive, Element& operand) {
  const ExternalOperand* external = attached<ExternalOperand>(primitive);
  operand = external && find(external->element) ? external->element : 0;
  return operand == 0;
}

// The stand-in has no screen, no journal and no dimensions, and derives nothing from a block.
int visele(const Element& element) { return !find(element); }
int visreg(const Element& element) { return !find(element); }
int mbures(const Element& element) { return !find(element); }
int cotelf(const Element& element) { return !find(element); }
int supdst(const Element& element, const int&, const int&, int& error) {
  return answer(find(element) ? Status::Ok : Status::WrongType, error);
}

}  // namespace yelt::platform
