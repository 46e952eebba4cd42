/*
 * Reads and writes the simple fields of an element. Most calls are one line over get() or set(),
 * which are told the field by a pointer to member and answer 0 for success, 1 for an unknown
 * element. The calls with an error word turn that into a status through answer().
 */
#include <algorithm>

#include "platform/entities.h"
#include "standin/answers.h"
#include "standin/entities/model.h"

namespace yelt::platform {

using standin::answer;
using standin::Entity;

namespace {

// An unknown element still gives a defined value, 0, so the result is what tells it from a field
// that holds 0.
int get(Element element, int Entity::*field, int& value) {
  const Entity* found = standin::find(element);
  value = found ? found->*field : 0;
  return !found;
}

int set(Element element, int Entity::*field, int value) {
  Entity* found = standin::find(element);
  if (found) found->*field = value;
  return !found;
}

}  // namespace

int modtyp(const Element& element, const int& type) {
  Entity* found = standin::find(element);
  if (found) found->type = type;
  return !found;
}

int modtys(const Element& element, const int& subtype) { return set(element, &Entity::subtype, subtype); }
int lecivi(const Element& element, int& visual) { return get(element, &Entity::visual, visual); }
int modvis(const Element& element, const int& visual) { return set(element, &Entity::visual, visual); }
int lecniv(const Element& element, int& level) { return get(element, &Entity::level, level); }
int modniv(const Element& element, const int& level) { return set(element, &Entity::level, level); }
int lecztr(const Element& element, int& value) { return get(element, &Entity::scratch, value); }

int modztr(const Element& element, const int& value, int& error) {
  return answer(set(element, &Entity::scratch, value) == 0 ? Status::Ok : Status::WrongType, error);
}

// The text is padded with blanks and gets no null character: "AB" with a capacity of 6 gives "AB",
// four blanks and length 2. A longer identifier is cut, and length is then the capacity.
int lecide(const Element& element, int& length, char* text, const int& capacity) {
  const Entity* found = standin::find(element);
  std::fill_n(text, capacity, ' ');
  length = found ? static_cast<int>(found->identifier.copy(text, capacity)) : 0;
  return !found;
}

int ajoide(const Element& element, const int& length, const char* text, int& error) {
  Entity* found = standin::find(element);
  // A negative length would become a huge unsigned size in assign().
  if (!found || length < 0) return answer(Status::WrongType, error);
  found->identifier.assign(text, length);
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
