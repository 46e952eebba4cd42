// The stand-in's model, as its own operations, the samples and the tests build and read it.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/linkage.h"
#include "support/element_types.h"

namespace yelt::standin {

/// The area of a fresh model. It is a set that is its own workspace, and no element ever has its number.
inline constexpr Element kMasterArea = 1 << 30;

/// An element's blocks by number, lowest first. They lie side by side in one array: an element has a few, and a
/// lookup then reads one stretch of memory rather than walking nodes. A reference to a block holds until a block is
/// added or removed; its units stay where they are even then.
class BlockTable {
 public:
  using Units = std::vector<std::uint64_t>;
  using Entry = std::pair<int, Units>;
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = const_iterator;

 private:
  // First, since the members below deduce their types from them. An element has a few blocks, so a scan from the
  // lowest finds the place sooner than halving would.
  template <class Entries>
  static auto lowerBound(Entries& entries, int number) {
    auto entry = entries.begin();
    while (entry != entries.end() && entry->first < number) ++entry;
    return entry;
  }
  template <class Entries>
  static auto found(Entries& entries, int number) {
    const auto entry = lowerBound(entries, number);
    return entry != entries.end() && entry->first == number ? &entry->second : nullptr;
  }

 public:
  /// Null when there is no such block.
  Units* find(int number) { return found(entries_, number); }
  const Units* find(int number) const { return found(entries_, number); }
  bool contains(int number) const { return find(number) != nullptr; }
  /// The block, empty when it is new.
  Units& operator[](int number) {
    const auto entry = lowerBound(entries_, number);
    return entry != entries_.end() && entry->first == number ? entry->second
                                                             : entries_.insert(entry, {number, {}})->second;
  }
  void erase(int number) {
    const auto entry = lowerBound(entries_, number);
    if (entry != entries_.end() && entry->first == number) entries_.erase(entry);
  }
  void clear() { entries_.clear(); }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  bool operator==(const BlockTable&) const = default;

 private:
  std::vector<Entry> entries_;
};

struct Entity {
  struct Parent {
    Element element;
    int linkKind;
  };

  explicit Entity(int& typeInModel) : type(typeInModel) {}

  int& type;  ///< where typeOfElement() reads it
  int subtype = 0;
  Element area = kMasterArea;
  int level = 0;
  int visual = 0;
  int scratch = 0;
  std::string identifier;
  std::vector<std::string> forbiddenActions;  ///< as `modpos` is asked them

  // The functions below keep the two ends of each link consistent: change these through them.
  std::vector<Parent> parents;
  std::vector<Element> dependants;  ///< one entry for each link
  BlockTable blocks;

  /// What a real host would keep in formats of its own: at most one value of each type.
  std::vector<std::any> attachments;
};

/// Null for an element that is not in the model. An entity stays where it is until it is erased.
YELT_HOST_API Entity* find(Element element);
/// For an element that must exist: throws std::out_of_range otherwise.
YELT_HOST_API Entity& entity(Element element);
/// 0 for an element that is not in the model.
YELT_HOST_API int typeOfElement(Element element);
/// Every element of the model, oldest first.
YELT_HOST_API std::vector<Element> allElements();

/// The highest number given so far.
YELT_HOST_API Element lastElement();

/// A new element in the current area. Numbers are never reused, and a designation equals its element's number.
YELT_HOST_API Element create(int type, int subtype = 0);
/// Erases an element, and the members of chain 122 if it owns that ring. Its dependants lose their links to it.
/// A face takes its links with it, and the edges and curves that no other face uses; a conic takes
/// along a support plane that it was the last to use.
YELT_HOST_API void erase(Element element);

YELT_HOST_API void addParent(Element element, Element parent, int linkKind = LinkKind::Plain);
YELT_HOST_API void replaceParent(Element element, int rank, Element parent);
YELT_HOST_API void removeParent(Element element, int rank);

/// An element's place on a ring. The ring's owner is the element that the others were chained to.
struct ChainPlace {
  Element next;
  Element previous;
  Element owner;
};

/// An element that was never chained is alone on a ring of its own. It must exist.
YELT_HOST_API ChainPlace placeOnChain(int kind, Element element);
/// Moves `member` to the end of the ring as seen from `element`.
YELT_HOST_API void appendToChain(int kind, Element element, Element member);
YELT_HOST_API void insertInChain(int kind, Element predecessor, Element member);
YELT_HOST_API void removeFromChain(int kind, Element member);
/// The element itself when it is alone.
YELT_HOST_API Element nextOnChain(int kind, Element element);

/// Adds or replaces a block, padded with zeros to whole units. One that keeps its length stays where it is.
YELT_HOST_API void setBlockBytes(Element element, int number, const void* bytes, std::size_t size);

template <class T>
void setBlock(Element element, int number, const std::vector<T>& values) {
  setBlockBytes(element, number, values.data(), values.size() * sizeof(T));
}

/// The element's attachment of a type; null when it has none, or is not in the model.
template <class T>
T* attached(Element element) {
  if (Entity* found = find(element))
    for (std::any& attachment : found->attachments)
      if (T* value = std::any_cast<T>(&attachment)) return value;
  return nullptr;
}

template <class T>
T& attach(Element element, T value) {
  if (T* existing = attached<T>(element)) return *existing = std::move(value);
  return *std::any_cast<T>(&entity(element).attachments.emplace_back(std::move(value)));
}

}  // namespace yelt::standin
