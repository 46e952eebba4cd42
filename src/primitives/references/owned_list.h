// How the class layer owns objects that the interface passes as plain pointers.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "support/table.h"

namespace yelt {

/// A copy of an object of one of the given classes; null for an object of any other. The polymorphic classes cannot
/// have a virtual operation for this, since the host knows their virtual tables.
template <class... Classes, class Base>
Base* copyAmong(const Base& original) {
  Base* copy = nullptr;
  ((copy = dynamic_cast<const Classes*>(&original) ? new Classes(static_cast<const Classes&>(original)) : copy), ...);
  return copy;
}

/// Overloaded for each polymorphic family.
template <class T>
T* newCopyOf(const T& original) {
  return new T(original);
}

/// An object, or none, that is copied with its owner.
template <class T>
class Owned : public std::unique_ptr<T> {
 public:
  explicit Owned(T* object = nullptr) : std::unique_ptr<T>(object) {}
  Owned(const Owned& other) : Owned(other ? newCopyOf(*other) : nullptr) {}
  Owned(Owned&&) noexcept = default;
  Owned& operator=(Owned other) noexcept {
    this->swap(other);
    return *this;
  }
};

/// Owned objects numbered from 1. A place may be empty.
template <class T>
class OwnedList {
 public:
  int size() const { return static_cast<int>(places_.size()); }
  bool empty() const { return places_.empty(); }
  bool has(int number) const { return number >= 1 && number <= size(); }
  Numbers numbers() const { return oneTo(size()); }
  T* operator[](int number) const { return places_[number - 1].get(); }

  /// Makes room for `count` objects in all, so that appending up to them cannot fail; false for lack of memory.
  [[nodiscard]] bool reserve(int count) try {
    if (count > 0) places_.reserve(static_cast<std::size_t>(count));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }

  /// Takes over all the objects or, for lack of memory, none.
  [[nodiscard]] bool appendAll(Table<T* const> objects) {
    if (!makeRoom(objects.size())) return false;
    for (T* object : objects) places_.emplace_back(object);
    return true;
  }
  [[nodiscard]] bool append(std::initializer_list<T*> objects) {
    return appendAll({objects.begin(), static_cast<int>(objects.size())});
  }

  /// For the result of a `new (std::nothrow)`. False when it is null or finds no room, and is then deleted.
  [[nodiscard]] bool appendNew(T* object) {
    if (object && append({object})) return true;
    delete object;
    return false;
  }

  /// Makes the list a copy of another, object by object; for lack of memory it is left empty and gives false.
  [[nodiscard]] bool copyFrom(const OwnedList& other) try {
    if (this != &other) places_ = other.places_;
    return true;
  } catch (const std::bad_alloc&) {
    places_.clear();
    return false;
  }

  /// Deletes the object in a place, unless it is the one given.
  void replace(int number, T* object) {
    if (object != (*this)[number]) places_[number - 1].reset(object);
  }
  void remove(int number) { places_.erase(places_.begin() + (number - 1)); }
  void removeEmptyPlaces() {
    std::erase_if(places_, [](const Owned<T>& place) { return !place; });
  }
  void clear() { places_.clear(); }

  /// Fills a caller's array. The objects stay the list's.
  void lend(T** objects) const {
    for (const Owned<T>& place : places_) *objects++ = place.get();
  }

  /// Leaves a place empty without deleting its object, which has found another owner.
  void disown(int number) { static_cast<void>(places_[number - 1].release()); }
  void disownAll() {
    for (int number : numbers()) disown(number);
  }

 private:
  bool makeRoom(std::size_t more) try {
    if (places_.size() + more > places_.capacity()) places_.reserve(2 * places_.size() + more);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }

  std::vector<Owned<T>> places_;
};

}  // namespace yelt

/// Defines a class's copy constructor and assignment, member by member: its Owned members make them deep.
// Class and type names cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define YELT_DEFINE_COPIES(Class)       \
  Class::Class(const Class&) = default; \
  Class& Class::operator=(const Class&) = default
// NOLINTEND(bugprone-macro-parentheses)
