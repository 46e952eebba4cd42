/*
 * Tells where an element lies, what it is built on and how it stands. A set keeps no list of its
 * members: each element names its set as its `area`, and the members are found by scanning the
 * numbers. A set is tied to its workspace by the members ring, whose owner is the workspace.
 * Families are worked out afresh from the parent links at each call.
 */
#include "platform/workspaces.h"

#include <string>
#include <unordered_set>

#include "platform/entities.h"
#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/entities/standing.h"
#include "support/table.h"

namespace yelt::standin {

// Elements without a standing share one constant. An element's own lies in its attachments, so do
// not keep the reference while attaching more.
const Standing& standingOf(Element element) {
  static const Standing kOrdinary;
  const Standing* own = attached<Standing>(element);
  return own ? *own : kOrdinary;
}

Workspace createWorkspace() {
  constexpr int kWorkspaceSubtype = 1;
  // Braces evaluate from left to right, so the workspace gets the lower number. The append below
  // then makes it the owner of the ring, which is what `recwsp` reads.
  const Workspace made{create(ElementType::Set, kWorkspaceSubtype), create(ElementType::Set)};
  appendToChain(Chain::Members, made.workspace, made.set);
  return made;
}

}  // namespace yelt::standin

namespace yelt::platform {

using namespace standin;

namespace {

// Sets have an area too, but walks over a set's members must pass over them.
bool isMember(Element element) {
  const Entity* found = find(element);
  return found && found->type != ElementType::Set;
}

/// The element first, then what it is built on, nearest first.
std::vector<Element> familyOf(Element element) {
  std::vector<Element> members;
  // Starting with 0 here skips empty parent places, and starting with the element keeps it from
  // being listed twice.
  std::unordered_set<Element> met{element, 0};
  if (find(element)) members.push_back(element);
  // The list is also the queue, so it is walked by index while it grows. If 9 is built on 5 and 7,
  // and both of those on 3, the result is 9, 5, 7, 3.
  for (std::size_t i = 0; i < members.size(); ++i)
    for (const Entity::Parent& parent : entity(members[i]).parents)
      if (met.insert(parent.element).second) members.push_back(parent.element);
  return members;
}

}  // namespace

int rececc(const Element& element, Element& area) {
  const Entity* found = find(element);
  area = found ? found->area : 0;
  return !found;
}

int recgeo(const Element& area, Element& set) { return lecpa2(area, 1, set); }

int recwsp(const Element& element, Element& workspace) {
  Element area = 0;
  const int missing = rececc(element, area);
  // The master area has no element, and asking for its place on a ring would throw, so it is given
  // as its own workspace. A set that was never chained owns its ring and is its own workspace too.
  workspace = find(area) ? standin::placeOnChain(Chain::Members, area).owner : area;
  return missing;
}

// The cursor is the number of the member found last, or 0 to begin. Members come in rising order,
// and the end is told by a return of 1 with member 0.
int recesc(const Element& set, const Element& cursor, Element& member) {
  for (Element candidate : Numbers{cursor + 1, lastElement()}) {
    if (!isMember(candidate) || entity(candidate).area != set) continue;
    member = candidate;
    return 0;
  }
  member = 0;
  return 1;
}

// Closes the walk into a ring through the set: for set 4 with members 6 and 9 it goes 4, 6, 9 and
// back to 4. An empty set is followed by itself.
int lecisu(const Element& element, Element& next) {
  const bool member = isMember(element);
  const Element set = member ? entity(element).area : element;
  if (recesc(set, member ? element : 0, next) != 0) next = set;
  return 0;
}

int lecdpa(const Element& element, Element& source) { return lecpa2(element, 1, source); }

// These three return the flag itself, not a status. An element without a standing gets the
// defaults.
int lelovl(const Element& element) { return standingOf(element).overlaid; }
int leltem(const Element& element) { return standingOf(element).temporary; }
int lelacc(const Element& element) { return standingOf(element).accessible; }

int modhea(const Element& element, const int& header, int& error) {
  if (!find(element)) return answer(Status::WrongType, error);
  if (header != kDefaultHeader) return answer(Status::BadArgument, error);
  // Without a standing of its own an element is accessible already, and the shared default must
  // not be written.
  if (Standing* own = attached<Standing>(element)) own->accessible = true;
  return answer(Status::Ok, error);
}

int inuver(const Element& element, ElementIdentity& identity) {
  if (!find(element) && element != kMasterArea) return 1;
  identity = {element, standingOf(element).version};
  return 0;
}

// Overlaid elements share the one model's numbers, so every context is alike.
int lecnum(const Element& element, int& context) {
  context = 0;
  return !find(element);
}

int nummgr(const int&, int* rows, const int& count, const int& width, const int& ownerColumn, const int& numberColumn,
           const int&, const int& resultColumn) {
  for (int i = 0; i < count; ++i) {
    const Table<int> row{rows + std::ptrdiff_t{i} * width, width};
    // A number of 0 falls back to the owner, but a row without an owner gets 0 whatever its
    // number. Owner 8 with number 0 gives 8 if that element exists.
    const Element wanted = row[numberColumn] != 0 ? row[numberColumn] : row[ownerColumn];
    row[resultColumn] = row[ownerColumn] != 0 && find(wanted) ? wanted : 0;
  }
  return 0;
}

int autele(const Element& element, int& length, char* text, const int& capacity) {
  // At most `capacity` characters are copied and no terminating zero is added, so the caller must
  // go by `length`. Element 12 with room for 4 gives "*ELE" and 4.
  length = static_cast<int>(("*ELEM" + std::to_string(element)).copy(text, capacity));
  return !find(element);
}

int famile(const Element& element, int& family) {
  family = find(element) ? element : 0;
  return family == 0;
}

int nomedf(const int& family, int& count) {
  count = static_cast<int>(familyOf(family).size());
  return count == 0;
}

int fampar(const int& family, const int& count, Element* members, int* types, int* subtypes) {
  const std::vector<Element> all = familyOf(family);
  // Asking for fewer than all gives the nearest ones; asking for more is refused before anything
  // is written.
  if (count > std::ssize(all)) return 1;
  for (int i = 0; i < count; ++i) lectyp(members[i] = all[i], types[i], subtypes[i]);
  return 0;
}

}  // namespace yelt::platform
