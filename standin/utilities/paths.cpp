#include "standin/utilities/paths.h"

#include <algorithm>

#include "platform/utilities.h"
#include "standin/answers.h"
#include "standin/geometry/records.h"
#include "standin/state.h"
#include "support/element_stack.h"

namespace yelt::standin {

// The key count leads the block because readers need it to know how many words follow the head.
// Keys {7, 9} with kind 3 are stored as 2, 3, 7, 9.
Element createPath(int kind, const std::vector<Element>& elements, const std::vector<int>& keys) {
  const Element path = create(ElementType::Path);
  for (Element element : elements) addParent(path, element);
  std::vector<int> words{static_cast<int>(keys.size()), kind};
  words.insert(words.end(), keys.begin(), keys.end());
  setBlock(path, Block::PathKind, words);
  return path;
}

}  // namespace yelt::standin

namespace yelt::platform {

using standin::answer;

namespace {

// Another type of element gives an empty view, and the callers take the failed read that follows
// as the sign of a wrong type.
BlockView blockOfPath(Element path) {
  return standin::typeOfElement(path) == ElementType::Path ? standin::storedBlock(path, Block::PathKind) : BlockView{};
}

// Members and keys must match in number and order, so a path over the same elements in another
// order is a different path.
bool isPathOf(Element path, Table<Element> members, Table<int> keys, int kind) {
  BlockReader reader{blockOfPath(path)};
  const auto head = reader.next<PathHead>();
  const Table<const int> words = reader.nextTable<int>(head.keyCount);
  const std::vector<standin::Entity::Parent>& parents = standin::entity(path).parents;
  return reader.ok() && head.kind == kind && std::equal(words.begin(), words.end(), keys.begin(), keys.end()) &&
         std::equal(parents.begin(), parents.end(), members.begin(), members.end(),
                    [](const standin::Entity::Parent& parent, Element member) { return parent.element == member; });
}

}  // namespace

// A key stack of 0 means no keys, while any other number must name a stack that can be counted.
int defpth(const int& elements, const int& keys, const int& kind, Element& path, int& error) {
  path = 0;
  int keyCount = 0;
  const Table<Element> members = StackView<Element>{elements}.entries();
  if (members.empty() || (keys != 0 && !StackView<int>{keys}.count(keyCount))) return answer(Status::StackFault, error);
  if (!std::all_of(members.begin(), members.end(), standin::find)) return answer(Status::WrongType, error);
  // Asked before anything is created, so that a refusal leaves no partly built path in the model.
  if (!standin::mayAllocate()) return answer(Status::NoMemory, error);

  const Table<int> words = StackView<int>{keys}.entries();
  path = standin::createPath(kind, {members.begin(), members.end()}, {words.begin(), words.end()});
  return answer(Status::Ok, error);
}

int lecpth(const Element& path, int& elements, int& keys, int& kind, int& error) {
  elements = keys = kind = 0;
  BlockReader reader{blockOfPath(path)};
  const auto head = reader.next<PathHead>();
  const Table<const int> words = reader.nextTable<int>(head.keyCount);
  if (!reader.ok()) return answer(Status::WrongType, error);

  ElementStack<Element> elementStack;
  ElementStack<int> keyStack;
  // After the first refusal nothing more is pushed, and the outputs stay zero because the stacks
  // are handed over only when both are complete.
  bool filled = elementStack.create() && keyStack.create();
  for (const standin::Entity::Parent& parent : standin::entity(path).parents)
    filled = filled && elementStack.push(parent.element);
  for (int word : words) filled = filled && keyStack.push(word);
  if (!filled) return answer(Status::NoMemory, error);

  elements = elementStack.handOver();
  keys = keyStack.handOver();
  kind = head.kind;
  return answer(Status::Ok, error);
}

int lecptt(const Element& path, int& kind, int& error) {
  const PathHead* head = blockOfPath(path).record<PathHead>();
  kind = head ? head->kind : 0;
  return answer(head ? Status::Ok : Status::WrongType, error);
}

// Searches the dependants of the last member alone, since a path depends on each of its members. A
// search that finds nothing still answers Ok, with a path of 0.
int recpt1(const int& elements, const int& keys, const int& kind, Element& path, int& error) {
  path = 0;
  const Table<Element> members = StackView<Element>{elements}.entries();
  if (members.empty()) return answer(Status::StackFault, error);
  const standin::Entity* owner = standin::find(members.back());
  if (!owner) return answer(Status::WrongType, error);

  for (Element candidate : owner->dependants) {
    if (!isPathOf(candidate, members, StackView<int>{keys}.entries(), kind)) continue;
    path = candidate;
    // A match that something depends on wins at once. Without one, the last match in the list
    // stays as the answer.
    if (!standin::entity(path).dependants.empty()) break;
  }
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
