/*
 * Walks and edits the chains of elements. A chain is a ring: its last member leads back to the
 * element the walk began with, and lecchn() reports that return as the end. The other readers are
 * built on lecchn(), while the editing calls check their elements and leave the relinking to the
 * model.
 */
#include "platform/entities.h"
#include "standin/entities/model.h"

namespace yelt::platform {

using standin::find;

int lecchn(const int& kind, const Element& element, const Element& cursor, Element& next) {
  // Copied because next is written below and may be the caller's variable for element too.
  const Element start = element;
  const Element from = cursor == 0 ? start : cursor;
  const Element following = find(from) ? standin::nextOnChain(kind, from) : start;
  // A cursor that has left the ring ends the walk too.
  next = following == from ? start : following;
  // On a ring A, B, C read from A, cursor 0 gives B, B gives C, and C gives A with answer 1.
  return next == start;
}

int nomeci(const int& kind, const Element& element, int& count) {
  count = find(element) ? 1 : 0;
  // The element itself is the 1 to start with, so a ring of three counts 3. The same variable is
  // cursor and result, which lecchn() allows.
  for (Element member = 0; lecchn(kind, element, member, member) == 0;) ++count;
  return count == 0;
}

int recchn(const Element& element, const int& kind, Element& partner) {
  if (lecchn(kind, element, 0, partner) == 0) return 0;
  // At the end of a walk lecchn() leaves the element itself here, which is no partner.
  partner = 0;
  return 1;
}

int ajochn(const int& kind, const Element& member, const Element& element) {
  if (!find(member) || !find(element) || member == element) return 1;
  standin::appendToChain(kind, element, member);
  return 0;
}

int modchn(const int& kind, const Element& member, const Element& predecessor) {
  if (!find(member) || !find(predecessor)) return 1;
  standin::insertInChain(kind, predecessor, member);
  return 0;
}

int supchn(const int& kind, const Element& member) {
  if (!find(member)) return 1;
  standin::removeFromChain(kind, member);
  return 0;
}

}  // namespace yelt::platform
