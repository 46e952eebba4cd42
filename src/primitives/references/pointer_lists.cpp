/*
 * Defines the members of two typed pointer lists by expanding one macro for each. The members
 * forward to the untyped host list that the class inherits privately, and the casts in the two
 * index operators bring the item type back. Copying goes through Append: the copy constructor
 * fills an empty list, and assignment clears its entries with Keep before it takes the other's.
 * Assignment skips a list assigned to itself, because clearing it first would lose the entries
 * that Append is to read. Copies share the items, and the destructor deletes none.
 */
#include "primitives/references/pointer_lists.h"

// Copies are made with the host's own list operations, so that the host gives their memory.

// The arguments are a class name and a type name, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define YELT_DEFINE_POINTER_LIST(List, Item)                                                                   \
  List::List(int capacity) : RukRawColl(capacity) {}                                                           \
  List::List(const List& other) : RukRawColl(0) { RukRawColl::Append(other); }                                 \
  List& List::operator=(const List& other) {                                                                   \
    if (this != &other) {                                                                                      \
      RukRawColl::RemoveAll(platform::RukMemoryHandling::Keep);                                                \
      RukRawColl::Append(other);                                                                               \
    }                                                                                                          \
    return *this;                                                                                              \
  }                                                                                                            \
  bool List::operator==(const List& other) const { return RukRawColl::operator==(other); }                     \
  bool List::operator!=(const List& other) const { return !(*this == other); }                                 \
  Item*& List::operator[](int position) { return reinterpret_cast<Item*&>(RukRawColl::operator[](position)); } \
  Item* List::operator[](int position) const { return static_cast<Item*>(RukRawColl::operator[](position)); }  \
  int List::Size() const { return RukRawColl::Size(); }                                                        \
  int List::Locate(Item* item, int start) const { return RukRawColl::Locate(item, start); }                    \
  void List::Append(Item* item) { RukRawColl::Append(item); }                                                  \
  void List::Append(const List& items) { RukRawColl::Append(items); }                                          \
  void List::RemovePosition(int position) { RukRawColl::RemovePosition(position); }                            \
  int List::RemovePosition(int position, int count) { return RukRawColl::RemovePosition(position, count); }    \
  void List::RemoveAll(platform::RukMemoryHandling memory) { RukRawColl::RemoveAll(memory); }                  \
  List::~List() = default
// NOLINTEND(bugprone-macro-parentheses)

namespace yelt {

// A copy starts empty on purpose and takes the entries through Append.
// NOLINTBEGIN(bugprone-copy-constructor-init)
YELT_DEFINE_POINTER_LIST(RukListPtrRukSolPath, RukSolPath);
// Both lists come from the same macro text, so a change to a member reaches both, and its
// declaration in the header's macro has to change with it. The expansions differ in the class name
// and the item type alone.
YELT_DEFINE_POINTER_LIST(RukListPtrRukSolPrimParent, RukSolPrimParent);
// NOLINTEND(bugprone-copy-constructor-init)

}  // namespace yelt
