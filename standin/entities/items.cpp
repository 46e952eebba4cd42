// The items of a group are its parents.
#include "platform/items.h"

#include "platform/topology.h"
#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/geometry/records.h"
#include "support/work_array.h"

namespace yelt::platform {

using namespace standin;

namespace {

// Items are open forms here; any other type gives null, just as an unknown element does.
const Entity* findItem(Element element) {
  return typeOfElement(element) == ElementType::OpenForm ? find(element) : nullptr;
}

// Faces and other parts have box routines of their own, but a point's box is built from the
// coordinates at the start of its header block.
int boxOfPart(Element part, FloatBox& box, int& error) {
  if (typeOfElement(part) == ElementType::Face) return ytvifa(part, box, error);
  if (typeOfElement(part) != ElementType::Point) return ytvomo(part, box, error);
  box = FloatBox::empty();
  box.add(storedBlock(part, Block::Header).read<Vec3>(0));
  return answer(Status::Ok, error);
}

}  // namespace

int lecitm(const Element& group, const void* base, WorkArrayDescriptor& items, int& error) {
  const Entity* found = find(group);
  if (!found || found->type != ElementType::ItemGroup) return answer(Status::WrongType, error);
  CallerArray<Element> list{base, items};
  // The caller's array may hold an earlier list, which is replaced and not added to. If room runs
  // out, the items appended before that remain in it.
  list.clear();
  for (const Entity::Parent& item : found->parents)
    if (!list.append(item.element)) return answer(Status::NoMemory, error);
  return answer(Status::Ok, error);
}

int fr2gpl(const Element& designation, int& isPlane, int& error) {
  const Entity* item = findItem(designation);
  // True for a plane as the sole parent; a plane beside any other part does not count. A
  // designation that is no item gives 0 as well as the error.
  isPlane = item && item->parents.size() == 1 && typeOfElement(item->parents[0].element) == ElementType::Plane;
  return answer(item ? Status::Ok : Status::WrongType, error);
}

int blecfr(const Element& item, FloatBox& box, int& error) {
  const Entity* found = findItem(item);
  if (!found) return answer(Status::WrongType, error);
  // Starting from the empty box lets the first part set the bounds. An item without parts succeeds
  // and keeps this empty box.
  box = FloatBox::empty();
  for (const Entity::Parent& part : found->parents) {
    FloatBox own;
    // The error word is already set by the part that failed, and box then covers just the parts
    // before it.
    if (boxOfPart(part.element, own, error) != 0) return 1;
    box.addBox(own);
  }
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
