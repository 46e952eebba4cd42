// Typed lists of pointers over the host's own, numbered from 1. They do not own what they point to.
#pragma once

#include "primitives/references/parent.h"

// The two lists are exported classes with their own members, so they cannot be instances of a template.
// Class and type names cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define YELT_POINTER_LIST(List, Item)                                                          \
  class YELT_API List : private platform::RukRawCollPV {                                       \
   public:                                                                                     \
    explicit List(int capacity = 0);                                                           \
    List(const List& other);                                                                   \
    List& operator=(const List& other);                                                        \
    ~List();                                                                                   \
    bool operator==(const List& other) const;                                                  \
    bool operator!=(const List& other) const;                                                  \
    Item*& operator[](int position);                                                           \
    Item* operator[](int position) const;                                                      \
    int Size() const;                                                                          \
    int Locate(Item* item, int start = 1) const;                                               \
    void Append(Item* item);                                                                   \
    void Append(const List& items);                                                            \
    void RemovePosition(int position);                                                         \
    int RemovePosition(int position, int count);                                               \
    void RemoveAll(platform::RukMemoryHandling memory = platform::RukMemoryHandling::Release); \
  }
// NOLINTEND(bugprone-macro-parentheses)

namespace yelt {

YELT_POINTER_LIST(RukListPtrRukSolPath, RukSolPath);
YELT_POINTER_LIST(RukListPtrRukSolPrimParent, RukSolPrimParent);

}  // namespace yelt

#undef YELT_POINTER_LIST
