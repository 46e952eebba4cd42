// Walks down the element stack of a path. Every routine numbers the ways in which that can fail differently, so the
// walk is told which fault to answer for each.
#pragma once

#include "platform/entities.h"
#include "support/element_stack.h"
#include "support/elements.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt::paths {

constexpr Fault stackFault(int step) { return {step, Status::StackFault}; }
constexpr Fault wrongType(int step) { return {step, Status::WrongType}; }
constexpr Fault noMemory(int step) { return {step, Status::NoMemory}; }

/// A few routines fail with an error word of 0. Passed on as it is, that would read as success.
constexpr Fault calleeFault(int step, int error) { return {step, error != Status::Ok ? error : Status::WrongType}; }

/// Stands for the error word of the look-up of a designation, in a walk's faults.
inline constexpr int kLookUpError = -1;
/// A walk that cannot turn a designation into an element fails at `step` with the look-up's own error word.
constexpr Fault lookUpFault(int step) { return {step, kLookUpError}; }

/// Whether anything depends on a path.
inline bool isInUse(Element path) {
  int dependantCount = 0;
  platform::lecnfi(path, dependantCount);
  return dependantCount > 0;
}

// What a walk may look for.

inline bool isAnything(TypeAndSubtype) { return true; }
inline bool isSolid(TypeAndSubtype kind) { return ElementType::hasHistory(kind.type); }
inline bool isClosedSolid(TypeAndSubtype kind) { return kind.type == ElementType::Solid; }
inline bool isPrimitive(TypeAndSubtype kind) { return kind.type == ElementType::Primitive; }
inline bool isPrimitiveButNoMacro(TypeAndSubtype kind) {
  return isPrimitive(kind) && kind.subtype != PrimitiveType::Macro;
}
inline bool endsSegment(TypeAndSubtype kind) {
  return isPrimitiveButNoMacro(kind) && kind.subtype != PrimitiveType::Void;
}

struct WalkFaults {
  Fault unread;      ///< an entry cannot be read
  Fault unresolved;  ///< its designation names no element
  Fault missing;     ///< the stack ends first; with no fault here, the walk's element is then 0
  Fault uncopied = {};
};

class PathWalk {
 public:
  /// Starts before entry `position` + 1.
  explicit PathWalk(int stack, int position = 0) : stack_(stack), position_(position) {
    readable_ = stack_.count(size_);
  }

  bool readable() const { return readable_; }
  int size() const { return size_; }
  bool atEnd() const { return position_ >= size_; }
  /// Goes on from entry `position` + 1.
  void startAfter(int position) { position_ = position; }

  // The entry reached.
  Element designation() const { return designation_; }
  Element element() const { return element_; }
  int subtype() const { return kind_.subtype; }

  /// Goes on to the next entry that is `wanted`. That entry and those before it are pushed on `copy`, if given.
  Fault advanceTo(bool (*wanted)(TypeAndSubtype), const WalkFaults& faults, StackView<> copy = StackView<>{}) {
    if (!readable_) return faults.unread;
    while (!atEnd()) {
      if (!stack_.read(++position_, designation_)) return faults.unread;
      int error = 0;
      if (platform::giucnz(designation_, element_, error) != 0) element_ = 0;
      if (element_ == 0)
        return faults.unresolved.status == kLookUpError ? calleeFault(faults.unresolved.step, error)
                                                        : faults.unresolved;
      kind_ = kindOf(element_);
      if (copy && !copy.push(designation_)) return faults.uncopied;
      if (wanted(kind_)) return {};
    }
    designation_ = element_ = 0;
    return faults.missing;
  }

  Fault advance(const WalkFaults& faults) { return advanceTo(isAnything, faults); }

  /// Goes to the last entry: the owner of the face.
  Fault jumpToOwner(const WalkFaults& faults) {
    position_ = size_ > 0 ? size_ - 1 : 0;
    return advance(faults);
  }

 private:
  StackView<> stack_;
  int position_;
  int size_ = 0;
  bool readable_ = false;
  Element designation_ = 0;
  Element element_ = 0;
  TypeAndSubtype kind_;
};

/// A face as its primitive's description names it.
struct SurfaceKeys {
  int itysur = 0;
  int numsur = 0;

  /// Reads key `first` and the next. A key that is not there answers the first fault, or the second.
  Fault read(int keys, int first, Fault firstUnread, Fault secondUnread) {
    const StackView<int> stack{keys};
    if (!stack.read(first, itysur)) return firstUnread;
    return stack.read(first + 1, numsur) ? Fault{} : secondUnread;
  }
  Fault read(int keys, int first, Fault unread) { return read(keys, first, unread, unread); }

  [[nodiscard]] bool pushOn(StackView<int> keys) const { return keys.push(itysur) && keys.push(numsur); }
};

}  // namespace yelt::paths
