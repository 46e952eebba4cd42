// Walks that ask the model for one element at a time. Unlike the lists of elements.h they take no memory, so they
// cannot fail; in return, what is walked must not change on the way.
#pragma once

#include "platform/entities.h"
#include "platform/workspaces.h"
#include "support/elements.h"

namespace yelt {

/// For a range-for. `next` is given the element before, 0 at first, and answers 0 at the end.
template <class Next>
class ElementWalk {
 public:
  struct End {};

  explicit ElementWalk(Next next) : next_(next) { ++*this; }

  ElementWalk begin() const { return *this; }
  End end() const { return {}; }
  Element operator*() const { return current_; }
  void operator++() { current_ = next_(current_); }
  bool operator!=(End) const { return current_ != 0; }

 private:
  Next next_;
  Element current_ = 0;
};

inline auto eachParent(Element element) {
  return ElementWalk{[element, count = parentCountOf(element), rank = 0](Element) mutable {
    return rank < count ? parentOf(element, ++rank) : 0;
  }};
}

/// The other members of the element's ring, starting after it.
inline auto eachOnChain(Element element, int chainKind) {
  return ElementWalk{[=](Element previous) {
    Element next = 0;
    return platform::lecchn(chainKind, element, previous, next) == 0 ? next : 0;
  }};
}

/// The elements of a set, in the order of its ring.
inline auto eachInSet(Element set) {
  return ElementWalk{[set](Element previous) {
    Element next = 0;
    return platform::lecisu(previous != 0 ? previous : set, next) == 0 && next != set ? next : 0;
  }};
}

}  // namespace yelt
