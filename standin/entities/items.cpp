// The items of a group are its parents.
#include "platform/items.h"

#include "standin/answers.h"
#include "standin/entities/model.h"
#include "support/work_array.h"

namespace yelt::platform {

using namespace standin;

int lecitm(const Element& group, const void* base, WorkArrayDescriptor& items, int& error) {
  const Entity* found = find(group);
  if (!found || found->type != ElementType::ItemGroup) return answer(Status::WrongType, error);
  CallerArray<Element> list{base, items};
  list.clear();
  for (const Entity::Parent& item : found->parents)
    if (!list.append(item.element)) return answer(Status::NoMemory, error);
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
