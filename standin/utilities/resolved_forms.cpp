// The walk over the pieces of a solid.
#include <algorithm>
#include <optional>

#include "platform/entities.h"
#include "platform/utilities.h"
#include "standin/answers.h"
#include "standin/entities/model.h"

namespace yelt::platform {

using standin::answer;
using standin::entity;
using standin::Entity;

namespace {

// Asks piecesOf() to choose the mode itself and write its choice back to the caller.
constexpr int kAnyMode = -1;
constexpr int kExactMode = 1;
constexpr int kThirdSolidType = 18;

// An indirection is judged by its subtype, the type it stands for here.
bool hasForms(const Entity& owner) {
  const int type = owner.type == ElementType::Indirection ? owner.subtype : owner.type;
  return ElementType::hasHistory(type) || type == kThirdSolidType || type == ElementType::FaceSet;
}

bool gathersPieces(const Entity& form) {
  return ElementType::isForm(form.type) && (form.subtype == FormKind::Holder || form.subtype == FormKind::Branch);
}

std::vector<Element> parentsOf(const Entity& form) {
  std::vector<Element> parents;
  for (const Entity::Parent& parent : form.parents) parents.push_back(parent.element);
  return parents;
}

// No value means an element of the wrong type, whereas an empty list is a valid owner without
// pieces. In exact mode the pieces are the parents of the first holder on the chain; in other
// modes they are the forms on the chain that gather nothing. A form given directly yields its
// parents if it gathers pieces, and otherwise itself.
std::optional<std::vector<Element>> piecesOf(Element element, int& mode) {
  const Entity* owner = standin::find(element);
  if (!owner || !(hasForms(*owner) || ElementType::isForm(owner->type))) return {};
  if (!hasForms(*owner)) {
    if (mode == kAnyMode) mode = !owner->parents.empty();
    return gathersPieces(*owner) ? parentsOf(*owner) : std::vector{element};
  }

  if (mode == kAnyMode) mode = lvisvl(element);
  std::vector<Element> pieces;
  // Each call takes the previous member as its cursor and overwrites it; the first nonzero status
  // ends the walk.
  for (Element member = 0; lecchn(Chain::ResolvedForms, element, member, member) == 0;) {
    const Entity& form = entity(member);
    if (mode == kExactMode) {
      if (gathersPieces(form) && form.subtype == FormKind::Holder) return parentsOf(form);
    } else if ((ElementType::isForm(form.type) || form.type == ElementType::EdgeOnlyForm) && !gathersPieces(form)) {
      pieces.push_back(member);
    }
  }
  return pieces;
}

}  // namespace

// Only the first form on the chain decides.
int lvisvl(const Element& element) {
  const Entity* owner = standin::find(element);
  return owner && hasForms(*owner) && gathersPieces(entity(standin::nextOnChain(Chain::ResolvedForms, element)));
}

int igrprt(const Element& element) {
  const Entity* form = standin::find(element);
  return form && ElementType::isForm(form->type) && !gathersPieces(*form);
}

// Keeps no state between calls: the list is built again and the cursor looked up in it. With
// pieces A and B, cursor 0 gives A, A gives B, and B gives the solid itself with ended set.
int sofrsa(const Element& solid, int& mode, const Element& cursor, Element& form, int& ended, int& error) {
  // Copied before form is written, since a caller may pass the same variable as cursor and result.
  const Element owner = solid, last = cursor;
  form = owner;
  ended = 0;
  const std::optional<std::vector<Element>> pieces = piecesOf(owner, mode);
  if (!pieces) return answer(Status::WrongType, error);

  auto next = std::find(pieces->begin(), pieces->end(), last);
  // This test comes before the one for a start. A single form is its own piece, so a cursor equal
  // to it means that it was visited, and the walk ends instead of starting over.
  if (next != pieces->end()) {
    ++next;
  } else if (last == 0 || last == owner) {
    next = pieces->begin();
  } else {
    return answer(Status::BadArgument, error);
  }
  ended = next == pieces->end();
  if (!ended) form = *next;
  return answer(Status::Ok, error);
}

int sofrsx(const Element& solid, const Element& cursor, Element& form, int& ended, int& error) {
  int mode = kAnyMode;
  return sofrsa(solid, mode, cursor, form, ended, error);
}

int sofrna(const Element& solid, int& mode, int& count, int& error) {
  const std::optional<std::vector<Element>> pieces = piecesOf(solid, mode);
  count = pieces ? static_cast<int>(pieces->size()) : 0;
  return answer(pieces ? Status::Ok : Status::WrongType, error);
}

int sofrnx(const Element& solid, int& count, int& error) {
  int mode = kAnyMode;
  return sofrna(solid, mode, count, error);
}

}  // namespace yelt::platform
