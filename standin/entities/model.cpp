#include "standin/entities/model.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/curves.h"
#include "standin/state.h"
#include "support/block_view.h"
#include "support/shared_blocks.h"

namespace yelt::standin {
namespace {

/// The type of every element, in blocks that never move, so that each entity may keep a reference to its own.
class TypeColumn {
 public:
  int& append(int type) {
    if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<int[]>(kBlock));
    int& added = blocks_.back()[size_ % kBlock];
    added = type;
    ++size_;
    return added;
  }

  /// 0 for a number that no element has had.
  int of(Element element) const {
    const int index = element - 1;
    return element >= 1 && element <= size_ ? blocks_[index / kBlock][index % kBlock] : 0;
  }

 private:
  static constexpr int kBlock = 1024;

  std::vector<std::unique_ptr<int[]>> blocks_;
  int size_ = 0;
};

struct Model {
  std::vector<std::unique_ptr<Entity>> entities;  ///< element n at n - 1; null once erased
  int count = 0;

  // These are numbered alike. They lie apart from the entities so that a walk over a large body stays in the cache.
  TypeColumn types;                               ///< 0 once erased
  std::map<int, std::vector<ChainPlace>> chains;  ///< by kind; each ends at or after its last chained element

  // The chains of the kind that was read last, since a walk reads one kind many times over. A kind, once it has
  // chains, keeps them until the model is replaced.
  int lastKindRead = 0;
  const std::vector<ChainPlace>* lastChainsRead = nullptr;
};

Model& model() { return current<Model>(); }

// Kept apart, so that the test before it stays small enough to be inlined.
[[noreturn, gnu::noinline, gnu::cold]] void noSuchElement(Element element) {
  throw std::out_of_range("no element " + std::to_string(element));
}

void dropDependant(Element parent, Element dependant) {
  if (parent == 0) return;
  std::vector<Element>& dependants = entity(parent).dependants;
  dependants.erase(std::find(dependants.rbegin(), dependants.rend(), dependant).base() - 1);
}

void requireElement(Element element) { static_cast<void>(entity(element)); }

constexpr ChainPlace alone(Element element) { return {element, element, element}; }

/// The reference holds until the next element is created.
ChainPlace& placeOf(int kind, Element element) {
  requireElement(element);
  std::vector<ChainPlace>& places = model().chains[kind];
  for (Element added : Numbers{static_cast<Element>(places.size()) + 1, lastElement()}) places.push_back(alone(added));
  return places[element - 1];
}

bool ownsMembers(Element element) {
  return nextOnChain(Chain::Members, element) != element && placeOf(Chain::Members, element).owner == element;
}

void eraseUnusedSupport(Element plane) {
  const Entity* found = find(plane);
  if (found && found->type == ElementType::Plane && found->subtype == platform::PlaneRole::Support &&
      found->dependants.empty())
    erase(plane);
}

// Links exist for their face alone, and an edge and its curve for their links.
void eraseBoundary(Element face) {
  for (const Entity::Parent& parent : std::vector{entity(face).parents}) {
    const Entity* link = find(parent.element);
    if (!link || link->type != ElementType::Link || link->dependants.size() > 1) continue;
    const Element edge = nextOnChain(Chain::EdgeLinks, parent.element);
    erase(parent.element);
    if (find(edge) && entity(edge).type != ElementType::Link && nextOnChain(Chain::EdgeLinks, edge) == edge)
      erase(placeOf(Chain::Members, edge).owner);
  }
}

}  // namespace

Entity* find(Element element) {
  const auto& entities = model().entities;
  return element >= 1 && element <= static_cast<int>(entities.size()) ? entities[element - 1].get() : nullptr;
}

Entity& entity(Element element) {
  if (Entity* found = find(element)) return *found;
  noSuchElement(element);
}

int typeOfElement(Element element) { return model().types.of(element); }

int elementCount() { return model().count; }

Element lastElement() { return static_cast<Element>(model().entities.size()); }

std::vector<Element> allElements() {
  std::vector<Element> elements;
  for (Element element : oneTo(lastElement()))
    if (find(element)) elements.push_back(element);
  return elements;
}

Element create(int type, int subtype) {
  Entity& made = *model().entities.emplace_back(std::make_unique<Entity>(model().types.append(type)));
  made.subtype = subtype;
  made.area = currentArea();
  ++model().count;
  return static_cast<Element>(model().entities.size());
}

void erase(Element element) {
  while (ownsMembers(element)) erase(nextOnChain(Chain::Members, element));
  if (entity(element).type == ElementType::Face) eraseBoundary(element);

  Entity& erased = entity(element);
  for (const auto& [kind, places] : model().chains)
    if (element <= std::ssize(places)) removeFromChain(kind, element);
  for (const Entity::Parent& parent : erased.parents) dropDependant(parent.element, element);
  for (Element dependant : erased.dependants)
    std::erase_if(entity(dependant).parents, [element](const Entity::Parent& link) { return link.element == element; });
  const Element support =
      erased.type == ElementType::ConicEdge && !erased.parents.empty() ? erased.parents[0].element : 0;
  erased.type = 0;
  model().entities[element - 1].reset();
  --model().count;
  eraseUnusedSupport(support);
}

void addParent(Element element, Element parent, int linkKind) {
  if (parent != 0) entity(parent).dependants.push_back(element);
  entity(element).parents.push_back({parent, linkKind});
}

void replaceParent(Element element, int rank, Element parent) {
  Entity::Parent& link = entity(element).parents.at(rank - 1);
  dropDependant(link.element, element);
  entity(parent).dependants.push_back(element);
  eraseUnusedSupport(std::exchange(link.element, parent));
}

void removeParent(Element element, int rank) {
  std::vector<Entity::Parent>& parents = entity(element).parents;
  dropDependant(parents.at(rank - 1).element, element);
  parents.erase(parents.begin() + (rank - 1));
}

ChainPlace placeOnChain(int kind, Element element) {
  requireElement(element);
  Model& read = model();
  if (!read.lastChainsRead || read.lastKindRead != kind) {
    const auto chain = read.chains.find(kind);
    if (chain == read.chains.end()) return alone(element);
    read.lastKindRead = kind;
    read.lastChainsRead = &chain->second;
  }
  const std::vector<ChainPlace>& places = *read.lastChainsRead;
  return element <= std::ssize(places) ? places[element - 1] : alone(element);
}

void appendToChain(int kind, Element element, Element member) {
  removeFromChain(kind, member);
  insertInChain(kind, placeOf(kind, element).previous, member);
}

void insertInChain(int kind, Element predecessor, Element member) {
  if (member == predecessor) return;
  removeFromChain(kind, member);
  ChainPlace& before = placeOf(kind, predecessor);
  placeOf(kind, member) = {before.next, predecessor, before.owner};
  placeOf(kind, before.next).previous = member;
  before.next = member;
}

void removeFromChain(int kind, Element member) {
  const ChainPlace place = placeOf(kind, member);
  placeOf(kind, place.previous).next = place.next;
  placeOf(kind, place.next).previous = place.previous;
  placeOf(kind, member) = alone(member);
}

Element nextOnChain(int kind, Element element) { return placeOnChain(kind, element).next; }

void setBlockBytes(Element element, int number, const void* bytes, std::size_t size) {
  // The bytes may come from the block that they replace.
  std::vector<std::uint64_t> units(unitsFor(static_cast<std::int64_t>(size)));
  units.reserve(1);  // an empty block has an address too
  if (size > 0) std::memcpy(units.data(), bytes, size);

  std::vector<std::uint64_t>& block = entity(element).blocks[number];
  if (!block.empty() && block.size() == units.size()) {
    std::copy(units.begin(), units.end(), block.begin());
  } else {
    block = std::move(units);
  }
}

}  // namespace yelt::standin
