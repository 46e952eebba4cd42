// Readable forms of the entity database's most used operations.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "support/block_view.h"
#include "support/element_types.h"

namespace yelt {

struct TypeAndSubtype {
  int type = 0;
  int subtype = 0;

  /// The type with an indirection looked through.
  int realType() const { return type == ElementType::Indirection ? subtype : type; }
  bool operator==(const TypeAndSubtype&) const = default;
};

/// Both are 0 for an element that is not in the model.
TypeAndSubtype kindOf(Element element);
inline int typeOf(Element element) { return kindOf(element).type; }
inline int subtypeOf(Element element) { return kindOf(element).subtype; }
inline int realTypeOf(Element element) { return kindOf(element).realType(); }

/// The element that a designation names; 0 when it no longer resolves.
Element elementOf(Element designation);
/// 0 for an element that is not in the model.
Element designationOf(Element element);

struct ParentLink {
  Element parent;
  int kind;  ///< a LinkKind
};

int parentCountOf(Element element);
/// The parent of a rank, from 1; 0 when there is none.
Element parentOf(Element element, int rank);
/// 0 when `parent` is none of the element's.
int rankAmongParents(Element element, Element parent);

// These lists are copies: the model may change while they are walked.

std::vector<Element> parentsOf(Element element);
std::vector<ParentLink> parentLinksOf(Element element);
std::vector<Element> dependantsOf(Element element);
/// The other members of the element's ring, starting after it.
std::vector<Element> chainOf(Element element, int chainKind);

/// The member after the element on its ring; 0 when it is alone.
Element firstOnChain(Element element, int chainKind);

/// A description block in place; none when the element lacks it.
BlockView blockOf(Element element, int number);

/// Whether the element is both shown and displayable.
bool isVisible(Element element);
/// Whether a visual word has a colour of its own.
bool isOpaque(int visual);
int levelOf(Element element);

inline constexpr int kIdentifierLength = 72;
/// The name by which the user knows an element; empty when it has none.
std::string identifierOf(Element element);

/// Erases an element where a failure could change nothing, as in the clean-up after another failure. 0 is accepted.
void discard(Element element);

/// A new element that is erased again unless the routine gets far enough to keep it.
class ProvisionalElement {
 public:
  explicit ProvisionalElement(Element element = 0) : element_(element) {}
  ProvisionalElement(const ProvisionalElement&) = delete;
  ProvisionalElement& operator=(const ProvisionalElement&) = delete;
  ~ProvisionalElement() { discard(element_); }

  Element get() const { return element_; }
  /// For the routine that creates the element to fill.
  Element& out() { return element_; }
  Element keep() {
    const Element kept = element_;
    element_ = 0;
    return kept;
  }

 private:
  Element element_;
};

}  // namespace yelt
