/*
 * Turns the status words and output arguments of the host's database calls into plain return
 * values. Scalar outputs start at 0, so a lookup that sets nothing reads as 0 or empty rather than
 * as an error. The functions that build lists collect copies and can throw std::bad_alloc, while
 * blockOf gives a view of memory it does not own. No state is kept between calls.
 */
#include "support/elements.h"

#include "platform/entities.h"
#include "platform/visual_words.h"

namespace yelt {

TypeAndSubtype kindOf(Element element) {
  TypeAndSubtype kind;
  platform::lectyp(element, kind.type, kind.subtype);
  return kind;
}

Element elementOf(Element designation) {
  Element element = 0;
  int error = 0;
  return platform::giucnz(designation, element, error) == 0 ? element : 0;
}

Element designationOf(Element element) {
  Element designation = 0;
  int error = 0;
  return platform::giurec(element, designation, error) == 0 ? designation : 0;
}

int parentCountOf(Element element) {
  int count = 0;
  platform::lecnpa(element, count);
  return count;
}

Element parentOf(Element element, int rank) {
  Element parent = 0;
  platform::lecpa2(element, rank, parent);
  return parent;
}

int rankAmongParents(Element element, Element parent) {
  int linkKind = 0;
  int rank = 0;
  platform::lecnu2(element, parent, linkKind, rank);
  return rank;
}

std::vector<Element> parentsOf(Element element) {
  const int count = parentCountOf(element);
  std::vector<Element> parents(count);
  platform::lectp1(element, count, parents.data());
  return parents;
}

std::vector<ParentLink> parentLinksOf(Element element) {
  std::vector<ParentLink> links;
  ParentLink link{};
  // The rank goes in as the last position and comes back as the next, so the call itself advances
  // the loop; a nonzero status ends it.
  for (int rank = 0; platform::lecpsu(element, rank, rank, link.kind, link.parent) == 0;) links.push_back(link);
  return links;
}

std::vector<Element> dependantsOf(Element element) {
  std::vector<Element> dependants;
  Element dependant = 0;
  for (int position = 0; platform::recfil(element, position, position, dependant) == 0;)
    dependants.push_back(dependant);
  return dependants;
}

std::vector<Element> chainOf(Element element, int chainKind) {
  std::vector<Element> members;
  // The member found becomes the previous one of the next call; 0 asks for the first after the
  // element.
  for (Element member = 0; platform::lecchn(chainKind, element, member, member) == 0;) members.push_back(member);
  return members;
}

Element firstOnChain(Element element, int chainKind) {
  Element first = 0;
  return platform::lecchn(chainKind, element, 0, first) == 0 ? first : 0;
}

BlockView blockOf(Element element, int number) {
  void* bytes = nullptr;
  int units = 0;
  if (platform::adresc(element, number, bytes, units) != 0) return {};
  // Widened before multiplying: 300,000,000 units make 2,400,000,000 bytes, too many for a 32-bit
  // int.
  return {bytes, std::int64_t{units} * kUnitBytes};
}

bool isVisible(Element element) {
  int visual = 0, shown = 0, displayable = 0;
  platform::lecivi(element, visual);
  platform::velshp(visual, shown);
  platform::veldtp(visual, displayable);
  return shown != 0 && displayable != 0;
}

bool isOpaque(int visual) {
  std::uint8_t opaque = 0;
  platform::velopq(visual, opaque);
  return (opaque & 1) != 0;
}

int levelOf(Element element) {
  int level = 0;
  platform::lecniv(element, level);
  return level;
}

std::string identifierOf(Element element) {
  char text[kIdentifierLength];
  int length = 0;
  platform::lecide(element, length, text, kIdentifierLength);
  // Built from the length, so the text needs no terminator and a length of 0 reads none of the
  // uninitialised buffer.
  return {text, static_cast<std::size_t>(length)};
}

void discard(Element element) {
  int ignored = 0;
  // ProvisionalElement's destructor passes 0 here after keep().
  if (element != 0) platform::mbueff(element, ignored);
}

}  // namespace yelt
