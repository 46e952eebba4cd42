/*
 * Answers questions about what is attached to an element, its own tolerance set or its user
 * number, and duplicates elements. A tolerance set is found in two steps: jelovl() gives its
 * number, 0 for none, and lecof7() turns a number from 1 up into an offset.
 */
#include "standin/entities/element_extras.h"

#include "platform/commons.h"
#include "platform/element_extras.h"
#include "platform/entities.h"
#include "standin/answers.h"
#include "standin/entities/model.h"

namespace yelt::platform {

using namespace standin;

int jelovl(const Element& element) {
  const OwnToleranceSet* set = attached<OwnToleranceSet>(element);
  return set ? set->number : 0;
}

int lecof7(const int& set, std::int64_t& offset, int& error) {
  if (set < 1 || set > OwnToleranceSet::kCount) return answer(Status::BadArgument, error);
  // With the zone at 8, as resetSharedBlocks() leaves it, set 2 starts at 8 + 2 x 24 = 56. Set 4
  // starts at 104 and its 24 entries end exactly with the 128 of toler.
  offset = decale[ZoneOffset::Tolerances] + std::int64_t{set} * OwnToleranceSet::kStride;
  return answer(Status::Ok, error);
}

int lecnuo(const Element& element, int& number) {
  const UserNumber* own = attached<UserNumber>(element);
  // An element without a number gives 0 and still succeeds; the answer is 1 for an unknown element
  // alone.
  number = own ? own->number : 0;
  return find(element) == nullptr;
}

int dupelt(const Element& element, const int& area, Element& copy, int& error) {
  const Entity* original = find(element);
  if (!original) return answer(Status::WrongType, error);
  if (defel1(area, original->type, original->subtype, 0, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, copy, error) != 0)
    return 1;

  // The original is read after a new element was created, so this relies on entities staying where
  // they are as the model grows. Identifier and scratch value are not carried over.
  Entity& made = entity(copy);
  made.level = original->level;
  made.visual = original->visual;
  made.blocks = original->blocks;
  made.attachments = original->attachments;
  for (const Entity::Parent& parent : original->parents) addParent(copy, parent.element, parent.linkKind);
  return 0;
}

}  // namespace yelt::platform
