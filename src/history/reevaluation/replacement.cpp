/*
 * Walks an old and a new list of elements side by side, settles at each step whether an old
 * element stays, goes or gives way, and then links the resulting new list to the primitives as
 * their parents. sovrep obtains the old list from the last primitive and hands over to sovrap,
 * which runs one Replacement; that calls socpar for each pair. The new list is both input and
 * output: a step may put an old designation back into it before socpar reads it. Elements that
 * turn out superfluous are gathered and erased after the relinking.
 */
#include "history/reevaluation/replacement.h"

#include <algorithm>

#include "history/reevaluation/comparison.h"
#include "history/scoped_list.h"
#include "history/wires/curves.h"
#include "history/wires/in_place_update.h"
#include "platform/entities.h"
#include "platform/primitive_elements.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace wires;

void copyVisualWord(Element from, Element to) {
  int visual = 0;
  platform::lecivi(from, visual);
  platform::modvis(to, visual);
}

// One object serves one walk, since its positions in the lists are not reset.
class Replacement {
 public:
  Replacement(Table<const ProfilePair> pairs, Table<Element> news, Table<const Element> olds,
              CallerArray<Element> oldSide, CallerArray<Element> newSide)
      : pairs_(pairs), news_(news), olds_(olds), oldSide_(oldSide), newSide_(newSide) {}

  // No length comes with the codes: one is read for each step until both lists are used up, so
  // there must be enough of them. Two old and two new elements with the codes 1, 0, -1 take three
  // steps. An accepted code uses up at least one element, so the walk ends.
  Fault run(const int* codes, bool alwaysRelink) {
    // A step sets aside at most one element and uses up at least one, so the joint length of the
    // lists is enough.
    if (!obsolete_.reserve(std::int64_t{olds_.size()} + news_.size())) return {1, Status::NoMemory};
    while (olds_.has(nextOld_) || news_.has(nextNew_))
      if (const Fault fault = apply(*codes++)) return fault;

    if (alwaysRelink || !olds_.empty() || !news_.empty())
      for (const ProfilePair& pair : pairs_)
        if (socpar(pair.primitive, news_.data(), news_.size(), error_) != 0) return {26, error_};
    // Only now does no primitive name them any more.
    for (Element designation : obsolete_)
      if (const Fault fault = eraseDesignated(designation, 27)) return fault;
    return {};
  }

 private:
  // A code that asks for an element of a used-up list is a fault, and the step number tells which
  // list ran out.
  Fault apply(int code) {
    switch (code) {
      case PairingCode::OldOnly: return olds_.has(nextOld_) ? lose(olds_[nextOld_++]) : Fault{2, Status::BadMode};
      case PairingCode::NewOnly: return news_.has(nextNew_) ? gain(news_[nextNew_++]) : Fault{6, Status::BadMode};
      case PairingCode::Both:
        if (!news_.has(nextNew_)) return {12, Status::BadMode};
        if (!olds_.has(nextOld_)) return {13, Status::BadMode};
        return match(olds_[nextOld_++], news_[nextNew_++]);
      default: return {25, Status::BadMode};
    }
  }

  Fault lose(Element old) { return elementOf(old) == 0 ? Fault{3, Status::WrongType} : supersede(old, 0, 4); }

  /// A gained element looks like its old neighbour, if it has one.
  Fault gain(Element fresh) {
    const Element element = elementOf(fresh);
    if (element == 0) return {7, Status::WrongType};
    if (const Fault fault = record(0, fresh, 8)) return fault;
    if (!olds_.empty()) {
      // The neighbour is the next old element still to be used, or the last one when none is left:
      // with three old elements and nextOld_ at 4 it is the third.
      const Element neighbour = elementOf(olds_[std::min(nextOld_, olds_.size())]);
      if (neighbour == 0) return {olds_.has(nextOld_) ? 10 : 11, Status::WrongType};
      copyVisualWord(neighbour, element);
    }
    platform::visele(element);
    return {};
  }

  // `fresh` refers to the slot in the new list, so that keepOld can change what socpar will link.
  // Equal designations need no record, because the element simply stays a parent.
  Fault match(Element old, Element& fresh) {
    constexpr int kFree = 1;
    const Element oldElement = elementOf(old), newElement = elementOf(fresh);
    if (oldElement == 0) return {14, Status::WrongType};
    if (newElement == 0) return {15, Status::WrongType};
    if (old == fresh) return {};

    int code = 0;
    // The old element may be altered only when it has as many dependants as there are pairs; with
    // more, others would see the change. Otherwise the code stays 0 and the old element is
    // superseded.
    if (dependantCountOf(oldElement) == pairs_.size() && sotcpa(oldElement, newElement, 1, code, error_) != 0)
      return {16, error_};
    if (code == Likeness::Alike + kFree)
      return socmat(old, fresh, error_) == 0 ? keepOld(old, fresh, 18) : Fault{17, error_};
    if ((code & kFree) && typeOf(oldElement) == ElementType::CompositeCurve &&
        typeOf(newElement) == ElementType::CompositeCurve)
      return sordid(oldElement, newElement, error_) == 0 ? keepOld(old, fresh, 21) : Fault{20, error_};

    copyVisualWord(oldElement, newElement);
    platform::modniv(newElement, levelOf(oldElement));
    platform::visele(newElement);
    platform::mbures(newElement);
    return supersede(old, fresh, 23);
  }

  // Swaps the old designation into the new list and sets aside for erasure the one that stood
  // there. `recordStep` and the number after it belong to the two appends of the record, here 18
  // and 19 or 21 and 22.
  Fault keepOld(Element old, Element& fresh, int recordStep) {
    if (!obsolete_.append(std::exchange(fresh, old))) return {1, Status::NoMemory};
    return record(old, -old, recordStep);
  }

  /// An element that an earlier call brought in leaves no trace: its record passes on to its successor.
  Fault supersede(Element old, Element successor, int recordStep) {
    // If the account holds (10, 20) and 20 now gives way to 30, the record becomes (10, 30) and 20
    // is erased after the relinking. An element updated in place stands on the new side as a
    // negative number, so it is not found by that record and gets another.
    const int earlier = positionIn(newSide_.table(), old);
    if (earlier == 0) return record(old, successor, recordStep);
    newSide_[earlier] = successor;
    return obsolete_.append(old) ? Fault{} : Fault{1, Status::NoMemory};
  }

  /// The two lists stay parallel when one of them cannot grow.
  Fault record(Element old, Element fresh, int firstStep) {
    if (!oldSide_.append(old)) return {firstStep, Status::NoMemory};
    if (newSide_.append(fresh)) return {};
    oldSide_.dropLast();
    return {firstStep + 1, Status::NoMemory};
  }

  const Table<const ProfilePair> pairs_;
  const Table<Element> news_;
  const Table<const Element> olds_;
  CallerArray<Element> oldSide_, newSide_;
  WorkArray<Element> obsolete_;
  int nextOld_ = 1;
  int nextNew_ = 1;
  int error_ = 0;
};

// Converts the new list to element numbers and back in place, which ends in a fault when an entry
// names no element. On success the list holds designations again, as sovrap needs them.
Fault checkPresence(Table<const ProfilePair> pairs, Table<Element> news) {
  for (const ProfilePair& pair : pairs) {
    if (elementOf(pair.primitive) == 0) return {10, Status::WrongType};
    if (elementOf(pair.partner) == 0) return {4, Status::WrongType};
  }
  if (!toElements(news)) return {5, Status::WrongType};
  return toDesignations(news) ? Fault{} : Fault{8, Status::WrongType};
}

}  // namespace

// `news` may come back with old designations in place of the given ones. In any mode but
// kAlwaysRelink the primitives are left alone when both lists are empty.
int sovrap(const int& mode, const ProfilePair* pairs, const int& pairCount, const int* codes, Element* news,
           const Element* olds, const int& newCount, const int& oldCount, const void* base,
           WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error) {
  Replacement replacement{{pairs, pairCount}, {news, newCount}, {olds, oldCount}, {base, oldSide}, {base, newSide}};
  return Report::stepAndError("SOVRAP;", error).finish(replacement.run(codes, mode == kAlwaysRelink));
}

// The mode decides about the check alone and is not passed on: sovrap gets kRelinkIfChanged
// whatever the caller chose.
int sovrep(const int& mode, const ProfilePair* pairs, const int& pairCount, const int* codes, Element* news,
           const int& newCount, const void* base, WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide,
           int& error) {
  const Report report = Report::stepAndError("SOVREP;", error);
  constexpr int kRelinkIfChanged = 2;

  const Element primitive = reevaluation::lastPrimitiveOf(pairs, pairCount);
  if (primitive == 0) return report.fail(1, Status::WrongType);
  ScopedList<Element> olds;
  int indirections = 0;
  if (sorcpf(primitive, Indirections::Count, platform::data, olds, indirections, error) != 0) return report.fail(2);
  if (!toDesignations(olds.entries())) return report.fail(3, Status::WrongType);
  if (mode == 2 || mode == 3)
    if (const Fault fault = checkPresence({pairs, pairCount}, {news, newCount})) return report.fail(fault);

  if (sovrap(kRelinkIfChanged, pairs, pairCount, codes, news, olds.entries().data(), newCount, olds.size(), base,
             oldSide, newSide, error) != 0)
    return report.fail(9);
  return report.ok();
}

int socpar(const Element& operation, const Element* parents, const int& count, int& error) {
  const Report report = Report::stepAndError("SOCPAR;", error);

  const Element element = elementOf(operation);
  if (element == 0) return report.fail(1, Status::WrongType);
  // A copy, because the conversion to element numbers overwrites the list and the caller's own
  // must keep its designations.
  WorkArray<Element> added;
  WorkArray<int> linkKinds;
  if (!added.appendAll({parents, count}) || !linkKinds.assign(added.size(), LinkKind::Operand))
    return report.fail(2, Status::NoMemory);
  if (!toElements(added.table())) return report.fail(3, Status::WrongType);
  // Under a primitive, a path stays an operand and any other parent becomes a plain link. Under
  // other operations all the parents are operands.
  for (int n : added.numbers())
    if (typeOf(element) == ElementType::Primitive && typeOf(added[n]) != ElementType::Path)
      linkKinds[n] = LinkKind::Plain;

  // The former links go only when the new ones are in.
  const int formerCount = parentCountOf(element);
  error = Status::Ok;
  platform::ajolpa(element, added.size(), linkKinds.data(), added.data(), error);
  if (error != Status::Ok) return report.fail(4);
  // Going downwards keeps the ranks of the links still to be removed valid. With three former and
  // two new parents, ranks 3, 2 and 1 go and the two new ones remain; this counts on the new links
  // standing behind the former ones.
  for (int rank = formerCount; rank > 0; --rank) platform::suppar(element, rank);
  return report.ok();
}

}  // namespace yelt
