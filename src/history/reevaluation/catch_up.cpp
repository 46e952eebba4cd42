/*
 * Renews the parents of a re-evaluated primitive, then erases the elements that were replaced. The
 * host's entry lists the indirections, has sorpar work on the profile if the subtype stands on
 * one, and hands both results to sorppo. What ties the steps together is the account, two parallel
 * lists in which entry n of the old side belongs to entry n of the new side. sorpar runs a
 * CatchUp, which decodes, judges the outcome and calls sovrat to mend faults. Erasing waits for
 * sorppo except in the erasing modes.
 */
#include "history/reevaluation/catch_up.h"

#include <algorithm>

#include "history/forms/display_attributes.h"
#include "history/records/operation_details.h"
#include "history/reevaluation/classification.h"
#include "history/reevaluation/decoding.h"
#include "history/reevaluation/joining.h"
#include "history/reevaluation/pairing.h"
#include "history/reevaluation/profile_plane.h"
#include "history/reevaluation/replacement.h"
#include "history/reevaluation/turned_profile.h"
#include "history/scoped_list.h"
#include "history/short_list.h"
#include "history/wires/curves.h"
#include "platform/entities.h"
#include "platform/primitive_elements.h"
#include "support/class_report.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace reevaluation;
using namespace wires;

/// Gives the host's reason for refusing, or the status of the erasure.
int eraseIfAllowed(Element element) {
  // The first call only asks. The element goes to mbueff when modpos returns 0; otherwise the
  // status that modpos left is the answer. Callers take 0 as erased.
  int status = 0;
  if (platform::modpos(element, "ERASE   ", status, 8) == 0) platform::mbueff(element, status);
  return status;
}

// The sign of the new entry decides. The records (5, 9) and (5, 0) are superseded, one replaced
// and one lost; (5, -9) was updated and (0, 9) has no predecessor, so neither has anything to
// erase.
constexpr bool isSuperseded(Element oldEntry, Element newEntry) { return oldEntry != 0 && newEntry >= 0; }

/// Whether the parents that something else uses too are the last ones, and there are some.
bool mayShareProfile(Element primitive) {
  // Dependant counts of 1, 1, 2, 3 give true. 1, 2, 1 gives false at the third parent, and 1, 1
  // gives false because nothing is shared. A count of 2 is the primitive itself and one other
  // user.
  bool shared = false;
  for (int rank : oneTo(parentCountOf(primitive))) {
    const bool isShared = dependantCountOf(parentOf(primitive, rank)) >= 2;
    if (shared && !isShared) return false;
    shared = shared || isShared;
  }
  return shared;
}

// One run of the steps for one primitive. An object serves one run, since its pairs point into it
// and its count of passed records only grows. The copy outlives the run and is left for the caller
// to erase.
class CatchUp {
 public:
  CatchUp(int mode, const void* base, WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide)
      : mode_(mode), base_(base), oldSide_(oldSide), newSide_(newSide) {}

  Fault run(Element old, Element fresh) {
    const Element freshElement = elementOf(fresh);
    if (freshElement == 0) return {1, Status::WrongType};
    const int subtype = subtypeOf(freshElement);
    if (!standsOnProfile(subtype) && subtype != PrimitiveType::Sweep) return {};
    if (const Fault fault = findPairs(old, fresh, freshElement)) return fault;

    if (sodecl(pairs_.data(), pairs_.size(), base_, oldSide_, newSide_, error_) != 0) return {4, error_};
    // A refused erasure ends the run without a fault: the empty fault goes back, and the warning
    // tells the reason.
    if (const Fault fault = eraseSuperseded(5); fault || warning != 0) return fault;
    if (subtype == PrimitiveType::Vase) {
      if (sofuva(pairs_.data(), pairs_.size(), isShared(), base_, oldSide_, newSide_, error_) != 0) return {6, error_};
      if (const Fault fault = eraseSuperseded(9); fault || warning != 0) return fault;
    }
    if (const Fault fault = isShared() ? storePlane(fresh) : Fault{}) return fault;
    // In the shared modes the working copy, which storePlane has just made, is judged in place of
    // the primitive. In the others no copy exists.
    return mendFaults(isShared() ? copy.designation() : fresh);
  }

  WorkingCopy copy;
  int warning = 0;

 private:
  bool isShared() const { return mode_ == CatchUpMode::Shared || mode_ == CatchUpMode::SharedErasing; }
  bool isErasing() const { return mode_ == CatchUpMode::AloneErasing || mode_ == CatchUpMode::SharedErasing; }

  Fault findPairs(Element old, Element fresh, Element freshElement) {
    // One pair is enough when the primitive is caught up alone, and also in a shared mode when its
    // parents show no common profile. The old primitive is named only in the shared modes.
    onlyPair_ = {fresh, isShared() ? old : 0};
    pairs_ = {&onlyPair_, 1};
    if (!isShared() || !mayShareProfile(freshElement)) return {};
    if (sopaco(fresh, &onlyPair_, pairList_, error_) != 0) return {3, error_};
    // The list is addressed from onlyPair_, so the table is taken again once sopaco has filled it.
    pairs_ = entriesOfShortList<ProfilePair>(&onlyPair_, pairList_);
    return {};
  }

  /// Takes up where the last pass stopped. A refusal becomes the warning.
  Fault eraseSuperseded(int step) {
    const CallerArray<Element> olds{base_, oldSide_}, news{base_, newSide_};
    // The counter also passes records that need no erasing, and it rises before the attempt, so
    // none is tried twice. If decoding leaves 3 records, the first pass takes 1 to 3 and the next
    // begins at 4.
    while (isErasing() && warning == 0 && olds.has(recordsErased_ + 1)) {
      const int n = ++recordsErased_;
      if (!isSuperseded(olds[n], news[n])) continue;
      const Element superseded = elementOf(olds[n]);
      if (superseded == 0) return {step, Status::WrongType};
      warning = eraseIfAllowed(superseded);
    }
    return {};
  }

  Fault storePlane(Element fresh) {
    const Element freshElement = elementOf(fresh);
    if (freshElement == 0) return {15, Status::WrongType};
    if (const Fault fault = copy.make(freshElement, 16, 17)) return fault;
    return sobrp1(pairs_.data(), pairs_.size(), copy.designation(), error_) == 0 ? Fault{} : Fault{18, error_};
  }

  Fault mendFaults(Element judged) {
    using namespace ProfileVerdict;
    int verdict = Sound;
    // The return value is not read; the word alone decides. A word other than Sound and the four
    // verdicts below stops at step 25 and is passed on as the status.
    sobrac(judged, verdict);
    if (verdict == Sound) return {};
    if (verdict != Gap && verdict != OtherFault && verdict != Unjoined && verdict != Degenerate) return {25, verdict};
    // In an erasing mode the replaced elements are gone by now, so the verdict is only passed on
    // and the profile stays as it is.
    if (isErasing()) {
      warning = verdict;
      return {};
    }
    if (sovrat(mode_, pairs_.data(), pairs_.size(), base_, oldSide_, newSide_, error_) != 0) return {19, error_};
    // A successful sovrat leaves 0 or kProfileHasFaults in the word. The latter becomes the
    // warning Malformed; anything else is a failure at step 22.
    if (error_ != 0 && error_ != kProfileHasFaults) return {22, Status::Malformed};
    if (error_ != 0) warning = Status::Malformed;
    return {};
  }

  const int mode_;
  const void* const base_;
  WorkArrayDescriptor& oldSide_;
  WorkArrayDescriptor& newSide_;
  alignas(kUnitBytes) ProfilePair onlyPair_{};  ///< also the base of a longer list
  ScopedDescriptor pairList_;
  Table<ProfilePair> pairs_;
  // Records passed so far, whether they were erased or skipped.
  int recordsErased_ = 0;
  int error_ = 0;
};

// For a subtype not listed here catchUpParents does nothing, but sorat3 still stores the version.
bool mayUseIndirections(int subtype) {
  using namespace PrimitiveType;
  return standsOnProfile(subtype) || subtype == Offset || subtype == Projection || subtype == Volume ||
         subtype == Close || subtype == WarpedFace || subtype == PlanarFace;
}

/// What a run that failed had replaced already is of no more use to anything.
void eraseAbandoned(Table<const Element> olds, Table<const Element> news) {
  // After a failure some primitive may still use a replaced element, so one with dependants stays.
  // The outcome of the erasure is dropped, as the caller is told the fault that led here.
  for (int n : olds.numbers()) {
    const Element element = isSuperseded(olds[n], news[n]) ? elementOf(olds[n]) : 0;
    if (element != 0 && dependantCountOf(element) == 0) eraseIfAllowed(element);
  }
}

/// `freshElement` is what `fresh` designates.
Fault catchUpParents(Element old, Element fresh, Element freshElement, int& status) {
  const int subtype = subtypeOf(freshElement);
  if (!mayUseIndirections(subtype)) return {};

  int error = 0;
  ScopedList<Element> indirections, oldSide, newSide, states;
  if (sofali(fresh, platform::data, indirections, error) != 0) return {6, error};
  Fault fault;
  if (standsOnProfile(subtype) && sorpar(old, fresh, 0, CatchUpMode::Shared, platform::data, oldSide, newSide, error))
    fault = {7, error};
  // After a sorpar that succeeded, a word other than 0 is a warning. It changes the status but
  // does not keep sorppo from settling the account.
  if (!fault && error != 0) status = CatchUpStatus::DoneWithWarning;
  if (!fault && sorppo(platform::data, indirections, oldSide, newSide, states, error) != 0) fault = {13, error};
  if (fault) eraseAbandoned(oldSide.entries(), newSide.entries());
  return fault;
}

}  // namespace

int sorat3(const Element& old, const Element& fresh, int& status, int& error) {
  const Report report = Report::stepAndError("SORAT3;", error);

  return report.unlessOutOfMemory([&] {
    status = CatchUpStatus::Done;
    if (elementOf(old) == 0) return report.fail(1, Status::WrongType);
    const Element freshElement = elementOf(fresh);
    if (freshElement == 0) return report.fail(4, Status::WrongType);
    int state = 0;
    if (platform::socldh(freshElement, ActivityField::LastWord, state, error) != 0) return report.fail(5);
    // This way out comes before any change, so the version of the old primitive is not stored
    // either.
    if (needsNoCatchingUp(state)) return report.ok();
    if (const Fault fault = catchUpParents(old, fresh, freshElement, status)) return report.fail(fault);

    // The designation is resolved again, because elements may have been erased since the first
    // lookup.
    if (elementOf(old) == 0) return report.fail(16, Status::WrongType);
    int version = 0, second = 0, colour = 0, mode = 0;
    solmo0(version, second, colour, mode);
    solmod(elementOf(old), DisplayAttribute::Version, &version);
    return report.ok();
  });
}

int sofali(const Element& primitive, const void* base, WorkArrayDescriptor& indirections, int& error) {
  const Report report = Report::stepAndError("SOFALI;", error);

  if (elementOf(primitive) == 0) return report.fail(1, Status::WrongType);
  int count = 0;
  if (sorcpf(elementOf(primitive), Indirections::Count, base, indirections, count, error) != 0) return report.fail(2);
  CallerArray<Element> list{base, indirections};
  // With no indirection counted the list is given up, and nothing is left to filter.
  if (count == 0) list.release();
  const auto isIndirection = [](Element parent) { return typeOf(parent) == ElementType::Indirection; };
  // The type is asked of elements, so the filter has to run before the entries become
  // designations.
  list.truncate(keepOnly(list.table(), isIndirection).size());
  return toDesignations(list.table()) ? report.ok() : report.fail(3, Status::WrongType);
}

int sorpar(const Element& old, const Element& fresh, const int&, const int& mode, const void* base,
           WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error) {
  const Report report = Report::stepAndError("SORPAR;", error);

  // The object stands outside the guarded call, so its copy can be erased on each outcome, running
  // out of memory included. A fault of the run is told ahead of one from that erasure.
  CatchUp catchUp{mode, base, oldSide, newSide};
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return catchUp.run(old, fresh); });
  const int copyStatus = catchUp.copy.erase();
  if (fault) return report.fail(fault);
  if (copyStatus != Status::Ok) return report.fail(0, copyStatus);
  error = catchUp.warning;
  return 0;
}

int sovrat(const int& mode, const ProfilePair* pairs, const int& pairCount, const void* base,
           WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error) {
  const Report report = Report::stepAndError("SOVRAT;", error);

  // The new profile is worked out once, from the last pair, while the replacement below is given
  // all the pairs.
  const Element primitive = lastPrimitiveOf(pairs, pairCount);
  if (primitive == 0) return report.fail(1, Status::WrongType);
  if (typeOf(primitive) != ElementType::Primitive) return report.fail(2, Status::WrongType);
  if (!standsOnProfile(subtypeOf(primitive))) return report.ok();

  return report.unlessOutOfMemory([&] {
    ScopedList<int> codes, news;
    int listState = 0, warning = 0;
    if (sovser(pairs[pairCount - 1].primitive, platform::data, codes, news, listState, warning) != 0)
      return report.fail(3, warning);
    // Watching starts before the replacement, so that new elements which no primitive takes are
    // not left behind when a later step fails.
    Leftovers unlinked;
    unlinked.watch(news.entries());

    const bool shortened = listState == NewListState::Shortened;
    if (sovrep(mode == 2 && shortened ? 3 : mode, pairs, pairCount, codes.entries().data(), news.entries().data(),
               news.size(), base, oldSide, newSide, error) != 0)
      return report.fail(4);
    if (shortened)
      for (const ProfilePair& pair : Table<const ProfilePair>{pairs, pairCount})
        shrinkLoops(elementOf(pair.primitive), codes.entries());
    error = warning;
    return 0;
  });
}

int sorppo(const void* base, WorkArrayDescriptor& indirections, WorkArrayDescriptor& oldSide,
           WorkArrayDescriptor& newSide, WorkArrayDescriptor& states, int& error) {
  const Report report = Report::stepAndError("SORPPO;", error);

  const Table<Element> pending = CallerArray<Element>{base, indirections}.table();
  CallerArray<int> olds{base, oldSide}, news{base, newSide}, outcomes{base, states};
  // Room for the worst case, in which each record is kept and each indirection adds one. It is
  // secured before the first erasure, since a refusal later would leave the account half settled.
  const int records = olds.size(), room = records + pending.size();
  if (!outcomes.assign(room, 0)) return report.fail(2, Status::NoMemory);
  // The old side is reserved first and resized last, so its count still gives the true number of
  // records if the new side gets no room.
  if (!olds.reserve(room)) return report.fail(3, Status::NoMemory);
  if (!news.resize(room) || !olds.resize(room)) return report.fail(4, Status::NoMemory);

  int kept = 0;
  // The lists are compacted in place. A record is kept at most once, so kept never passes n and no
  // unread record is overwritten. The records (5, 9), (6, -6), (0, 8) with the indirection 7
  // become (5, 9), (0, 8), (7, 7), with the states 0, 0, 4 if the host lets 5 go.
  const auto keep = [&](Element old, Element fresh, int state) {
    olds[++kept] = old;
    news[kept] = fresh;
    outcomes[kept] = state;
  };
  Fault fault;
  for (int n = 1; n <= records && !fault; ++n) {
    if (!isSuperseded(olds[n], news[n])) {
      if (olds[n] == 0) keep(0, news[n], 0);
      continue;
    }
    const int indirection = positionIn(pending, olds[n]);
    // Cleared so that the loop over the remaining indirections does not give it a second record.
    if (indirection != 0) pending[indirection] = 0;
    if (const Element element = elementOf(olds[n]); element == 0) {
      fault = {1, Status::WrongType};
    } else {
      // The states add up: an indirection that the host refuses to erase gets 1 + 4 = 5.
      keep(olds[n], news[n],
           (eraseIfAllowed(element) != 0 ? EraseState::Refused : 0) + (indirection != 0 ? EraseState::Indirection : 0));
    }
  }
  for (Element& indirection : pending) {
    if (indirection == 0 || fault) continue;
    keep(indirection, indirection, EraseState::Indirection);
    indirection = 0;
  }
  for (CallerArray<int>* list : {&olds, &news, &outcomes}) list->truncate(kept);
  return report.finish(fault);
}

}  // namespace yelt
