// Elements, their parents and their dependants.
#include <algorithm>
#include <string_view>

#include "platform/entities.h"
#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/state.h"
#include "support/block_view.h"

namespace yelt::platform {

using standin::answer;
using standin::Entity;
using standin::find;

namespace {

// Ranks count from 1, so an element with three parents takes 1 to 3. Null covers an unknown
// element and a rank out of range alike. The pointer leads into the list of parents and must not
// be kept across a change to it.
const Entity::Parent* linkOf(Element element, int rank) {
  const Entity* found = find(element);
  return found && rank >= 1 && rank <= std::ssize(found->parents) ? &found->parents[rank - 1] : nullptr;
}

}  // namespace

int lectyp(const Element& element, int& type, int& subtype) {
  const Entity* found = find(element);
  type = found ? found->type : 0;
  subtype = found ? found->subtype : 0;
  return !found;
}

// Both directions between designation and element come down to this existence check; an unknown
// one gives 0.
int giucnz(const Element& designation, Element& element, int& error) {
  const bool exists = find(designation) != nullptr;
  element = exists ? designation : 0;
  return answer(exists ? Status::Ok : Status::WrongType, error);
}

int giurec(const Element& element, Element& designation, int& error) { return giucnz(element, designation, error); }

int defel1(const int& area, const int& type, const int& subtype, const int&, const int*, const int& parentCount,
           const int* linkKinds, const Element* parents, const int& block, const int& units, const void* words,
           Element& element, int& error) {
  // Set before the checks, all of which come before the creation: a failed call hands back 0 and
  // leaves the model as it was.
  element = 0;
  if (parentCount < 0 || units < 0) return answer(Status::BadArgument, error);
  if (!std::all_of(parents, parents + parentCount, find)) return answer(Status::WrongType, error);
  // Asked last, so that a call with bad arguments does not use up the countdown of
  // failAllocation().
  if (!standin::mayAllocate()) return answer(Status::NoMemory, error);

  element = standin::create(type, subtype);
  standin::entity(element).area = area;
  for (int i = 0; i < parentCount; ++i) standin::addParent(element, parents[i], linkKinds[i]);
  // With 0 units no block is made at all, not even an empty one, and block and words are ignored.
  if (units > 0) standin::setBlockBytes(element, block, words, std::size_t{kUnitBytes} * units);
  return answer(Status::Ok, error);
}

// Creates nothing: it counts as one allocation, so that it can be made to fail, and gives 0 for
// both results even on success.
int place(const int&, const int&, Element& element, int& auxiliary, int& error) {
  element = auxiliary = 0;
  return answer(standin::mayAllocate() ? Status::Ok : Status::NoMemory, error);
}

// Every block has an allocation of its own, so there is nothing to compact.
int tasdat() { return 0; }

// Deletes without asking whether anything depends on the element; soxeff() is the call that looks
// at dependants.
int mbueff(const Element& element, int& error) {
  if (!find(element)) return answer(Status::WrongType, error);
  standin::erase(element);
  return answer(Status::Ok, error);
}

int modpos(const Element& element, const char* action, int& reason, const int& actionLength) {
  const Entity* found = find(element);
  const std::string_view wanted(action, actionLength);
  // An unknown element counts as forbidden. Names must match over the whole of actionLength, so
  // padding blanks would make a difference.
  reason = !found || std::count(found->forbiddenActions.begin(), found->forbiddenActions.end(), wanted) != 0;
  return reason;
}

int lecnpa(const Element& element, int& count) {
  const Entity* found = find(element);
  count = found ? static_cast<int>(found->parents.size()) : 0;
  return !found;
}

int lecpa2(const Element& element, const int& rank, Element& parent) {
  const Entity::Parent* link = linkOf(element, rank);
  parent = link ? link->element : 0;
  return !link;
}

int lecnu2(const Element& element, const Element& other, int& linkKind, int& rank) {
  Element parent = 0;
  // rank is both cursor and result, so each call moves it on by one. If other is a parent more
  // than once, the lowest rank is given.
  for (rank = 0; lecpsu(element, rank, rank, linkKind, parent) == 0;)
    if (parent == other) return 0;
  rank = 0;
  return 1;
}

// The cursor is the rank read last, 0 to begin with. With two parents, cursor 0 gives rank 1 and
// cursor 1 gives rank 2; cursor 2 leaves rank at 2, sets kind and parent to 0 and answers 1.
int lecpsu(const Element& element, const int& cursor, int& rank, int& linkKind, Element& parent) {
  const Entity::Parent* link = linkOf(element, cursor + 1);
  // cursor may be the same variable as rank, as in lecnu2() and lectp2(), so it must not be read
  // after this.
  rank = link ? cursor + 1 : cursor;
  linkKind = link ? link->linkKind : 0;
  parent = link ? link->element : 0;
  return !link;
}

int lectp0(const Element& element, int& count) { return lecnpa(element, count); }

// The array needs room for count entries, which lectp0() can supply. If there are fewer parents,
// the ones found are filled in, the next entry becomes 0 and the answer is 1.
int lectp1(const Element& element, const int& count, Element* parents) {
  for (int rank : oneTo(count))
    if (lecpa2(element, rank, parents[rank - 1]) != 0) return 1;
  return 0;
}

int lectp2(const Element& element, const int& count, int* linkKinds, Element* parents) {
  // No increment here, as lecpsu() raises rank itself. The two array entries are bound before the
  // call does so: rank 0 fills index 0 and comes back as 1.
  for (int rank = 0; rank < count;)
    if (lecpsu(element, rank, rank, linkKinds[rank], parents[rank]) != 0) return 1;
  return 0;
}

int ajopar(const Element& element, const int& linkKind, const Element& parent, int& error) {
  if (!find(element) || !find(parent)) return answer(Status::WrongType, error);
  standin::addParent(element, parent, linkKind);
  return answer(Status::Ok, error);
}

int modpa2(const Element& element, const int& rank, const Element& parent, int& error) {
  // linkOf() also turns down an unknown element, so only the new parent needs a check of its own.
  if (!linkOf(element, rank) || !find(parent)) return answer(Status::WrongType, error);
  standin::replaceParent(element, rank, parent);
  return answer(Status::Ok, error);
}

int suppar(const Element& element, const int& rank) {
  if (!linkOf(element, rank)) return 1;
  standin::removeParent(element, rank);
  return 0;
}

int lecnfi(const Element& element, int& count) {
  const Entity* found = find(element);
  count = found ? static_cast<int>(found->dependants.size()) : 0;
  return !found;
}

// The cursor counts the dependants already read, from 0. At the end, position stays at the cursor,
// dependant is 0 and the answer is 1.
int recfil(const Element& element, const int& cursor, int& position, Element& dependant) {
  const Entity* found = find(element);
  const bool more = found && cursor >= 0 && cursor < std::ssize(found->dependants);
  dependant = more ? found->dependants[cursor] : 0;
  position = more ? cursor + 1 : cursor;
  return !more;
}

}  // namespace yelt::platform
