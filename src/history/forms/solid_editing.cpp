/*
 * Creates solids, copies them, gives them branch forms and turns indirections back into real
 * elements. `defsol` makes the bare solid; `solidu` calls it and then copies each piece with
 * `sotdpx`. `solurb` builds on such a copy: it takes the copy's form, hangs it on the original
 * solid through `sobrlx` and has `sonuv2` store the identities of the solid's parents, which
 * `somnib` can later change one at a time. `sobrdx` takes a form and its pieces away, and `somppa`
 * runs `solres` on the indirections of a family. New elements stay in provisional holders until
 * they are linked, so the place of each `keep` matters.
 */
#include "history/forms/solid_editing.h"

#include <algorithm>
#include <climits>

#include "history/callbacks.h"
#include "history/forms/display_attributes.h"
#include "history/forms/form_access.h"
#include "history/records/history_block.h"
#include "history/records/solid_status.h"
#include "platform/editing.h"
#include "platform/entities.h"
#include "platform/workspaces.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using platform::ElementIdentity;

constexpr int kNoIdentity = 89;

/// The words of a history padded to whole units, and one more unit that starts with the current version.
Fault versionedHistory(const std::int16_t* history, int units, int parentCount, WorkArray<std::int16_t>& block) {
  // The first word counts the words of the record, itself included.
  const int wordCount = history[0];
  const int wordUnits = unitsFor(wordCount * std::int64_t{sizeof *history});
  // The history may come with or without the version unit at its end. With 4 words to a unit, 6
  // words fill 2 units, so 2 or 3 units are accepted.
  if (wordCount < 1 || (units != wordUnits && units != wordUnits + 1)) return {4, Status::Inconsistent};
  if (!block.assign(std::int64_t{HistoryWord::kPerUnit} * (wordUnits + 1), 0)) return {5, Status::NoMemory};
  // When there are parents, the record must have two words for each: 3 parents need a count of 6.
  // Without parents the count is not compared.
  if (parentCount >= 1 && wordCount != 2 * std::int64_t{parentCount}) return {6, Status::Inconsistent};

  int version = 0, second = 0, colour = 0, mode = 0;
  solmo0(version, second, colour, mode);
  // Only the counted words are copied, so a version unit that the caller passed is replaced by the
  // current one. The zeros from `assign` remain as padding.
  std::copy_n(history, wordCount, block.data());
  // Entries count from 1, hence the + 1: with 4 words to a unit and 2 units of history, the
  // version goes into word 9, the first of the third unit.
  block[HistoryWord::kPerUnit * wordUnits + 1] = static_cast<std::int16_t>(version);
  return {};
}

Fault finishNewSolid(Element solid, int type, bool shown) {
  int error = 0;
  if (csgecs(solid, StatusBit::UpToDate, logicalByte(true), error) != 0) return {10, error};
  if (ElementType::hasHistory(type) && sombrp(solid, 0, 0, error) != 0) return {11, error};
  if (shown && platform::vi173c(solid, error) != 0) return {12, error};
  return {};
}

// Copies the solid, then moves the copy's form over to the original. The form must be off the
// copy's chain before the copy is discarded, and on the solid's chain before it is kept.
Fault addWholeBranchForm(Element solid) {
  int error = 0;
  ProvisionalElement plain;
  const bool copied = solidu(solid, 0, 0, plain.out(), error) == 0;
  // Taken into its holder before `copied` is tested, so that when the copy stopped halfway, the
  // pieces already linked to its form are erased too.
  ProvisionalForm form{firstOnChain(plain.get(), Chain::ResolvedForms)};
  if (!copied) return {6, error};
  if (form.get() == 0) return {};  // a solid without pieces
  platform::supchn(Chain::ResolvedForms, form.get());
  discard(plain.keep());

  const BlockView words = blockOf(solid, Block::History);
  const SolidHistoryBlock history{words};
  if (!history.isWhole()) return {7, Status::Inconsistent};
  if (platform::ajodes(form.get(), Block::History, history.units(), words.data(), error) != 0) return {7, error};
  // Done before `sobrlx`, which resets the header of a form that is not yet a Branch.
  platform::modtys(form.get(), FormKind::Branch);
  if (sobrlx(solid, form.get(), error) != 0) return {10, error};
  // The form now hangs on the solid, so the holder lets go of it. If `sonuv2` then fails, the form
  // stays.
  form.keep();
  return sonuv2(solid, 1, error) == 0 ? Fault{} : Fault{10, error};
}

}  // namespace

// From the last piece on, since each one erased leaves the form's list.
ProvisionalForm::~ProvisionalForm() {
  for (int rank = parentCountOf(get()); rank >= 1; --rank) discard(parentOf(get(), rank));
}

int defsol(const int& type, const int& subtype, const int& shown, const std::int16_t* history, const int& historyUnits,
           const Element* parents, const int& parentCount, Element& solid, int& error) {
  const Report report = Report::stepAndError("DEFSOL  ", error);

  solid = 0;
  WorkArray<std::int16_t> block;
  // With no units the history pointer is not read, which lets `solidu` pass null; the block stays
  // empty.
  if (historyUnits > 0)
    if (const Fault fault = versionedHistory(history, historyUnits, parentCount, block)) return report.fail(fault);
  WorkArray<int> linkKinds;
  // A single parent needs no array, since a pointer to the constant serves as a list of one.
  if (parentCount > 1 && !linkKinds.assign(parentCount, LinkKind::Operand)) return report.fail(7, Status::NoMemory);

  if (platform::defel1(currentArea(), type, subtype, 1, &Chain::ResolvedForms, parentCount,
                       linkKinds.empty() ? &LinkKind::Operand : linkKinds.data(), parents, Block::History,
                       block.size() / HistoryWord::kPerUnit, block.data(), solid, error) != 0)
    return report.fail(8);
  const Fault fault = finishNewSolid(solid, type, shown == 1);
  // A solid that could not be finished is erased, and the exchange gives the caller 0 instead of
  // the number of an erased element.
  if (fault) platform::supele(std::exchange(solid, 0));
  return report.finish(fault);
}

int solurb(const Element& solid, int& error) {
  const Report report = Report::stepAndError("SOLURB ;", error);

  int exact = 0;
  // For an element that is not a solid, or a solid without history, `exact` stays 0 and no branch
  // form is made.
  if (typeOf(solid) == ElementType::Solid && historyOf(solid).exists()) solbrp(solid, exact, error);
  report.finish(exact == 1 ? addWholeBranchForm(solid) : Fault{});
  // The result is 0 even when the report ends in a fault.
  return 0;
}

int solidu(const Element& solid, const int&, const int&, Element& copy, int& error) {
  const Report report = Report::errorOnly("SOLIDU;", error);

  // The copy starts as a solid with neither history nor parents; its pieces are linked one by one
  // below.
  if (defsol(ElementType::Solid, 0, 1, nullptr, 0, nullptr, 0, copy, error) != 0) return report.fail(0);
  const FormList list = piecesOf(solid);
  for (Element piece : list.forms) {
    ProvisionalElement pieceCopy;
    if (sotdpx(piece, 0, 0, 0, 0, pieceCopy.out(), error) != 0 || platform::sofrlx(copy, pieceCopy.get(), error) != 0)
      return report.fail(0);
    // The piece is kept only after `sofrlx` has linked it. If copying or linking fails, its holder
    // still owns it.
    pieceCopy.keep();
  }
  // An error in listing the pieces is reported after those that were listed have been linked. The
  // caller therefore has to dispose of a partial copy, as `addWholeBranchForm` does through its
  // holder.
  return list.error != 0 ? report.fail(0, list.error) : report.ok();
}

int sotdpx(const Element& piece, const int&, const int&, const int&, const int&, Element& copy, int& error) {
  const Report report = Report::stepAndError("SOTDPX;", error);

  copy = 0;
  const auto labels = blockOf(piece, Block::Header).as<std::int64_t>();
  const auto senses = blockOf(piece, Block::Senses).as<std::int64_t>();
  if (!labels.data()) return report.fail(7, Status::WrongType);
  if (!senses.data()) return report.fail(8, Status::WrongType);
  // Creating an element may compact the model, so the blocks are not handed over in place.
  WorkArray<std::int64_t> units;
  // Both blocks go into one array, labels first: with 3 units of labels and 2 of senses, the
  // senses start at `units.data() + 3`.
  if (!units.reserve(labels.size() + senses.size()) || !units.appendAll(labels) || !units.appendAll(senses))
    return report.fail(15, Status::NoMemory);

  const int faceCount = parentCountOf(piece);
  WorkArray<int> linkKinds;
  WorkArray<Element> faces;
  if (!linkKinds.resize(faceCount)) return report.fail(18, Status::NoMemory);
  if (!faces.resize(faceCount)) return report.fail(19, Status::NoMemory);
  platform::lectp2(piece, faceCount, linkKinds.data(), faces.data());

  if (platform::sofmod(error) != 0) return report.fail(20);
  // From here on every return leaves creation mode. It is set up after `sofmod` so that a failed
  // entry is not followed by an exit.
  const ScopeExit leaveCreationMode{platform::sogmod};
  const auto [type, subtype] = kindOf(piece);
  if (platform::defel1(currentArea(), type, subtype, 1, &Chain::ResolvedForms, faceCount, linkKinds.data(),
                       faces.data(), Block::Header, labels.size(), units.data(), copy, error) != 0)
    return report.fail(10);
  // The element is created with its header block alone, and the senses are added as a second step.
  // When this one fails, `copy` already names an element, which `solidu` leaves to its holder.
  if (platform::defdes(copy, Block::Senses, senses.size(), units.data() + labels.size(), error) != 0)
    return report.fail(17);
  return report.ok();
}

int sobrlx(const Element& solid, const Element& form, int& error) {
  const Report report = Report::stepAndError(" SOBRLX;", error);

  const auto [type, subtype] = kindOf(form);
  if (type != ElementType::ClosedForm) return report.fail(1, Status::WrongType);
  if (subtype != FormKind::Branch) {
    if (platform::modhea(form, platform::kDefaultHeader, error) != 0) return report.fail(3);
    platform::modtys(form, FormKind::Branch);
  }
  // A branch form can join only a solid that already has a form on this chain.
  if (firstOnChain(solid, Chain::ResolvedForms) == 0) return report.fail(2, Status::Inconsistent);
  platform::ajochn(Chain::ResolvedForms, form, solid);
  return report.ok();
}

int sobrdx(const Element& form, int& error) {
  const Report report = Report::stepAndError("SOBRDX ;", error);

  // From the last rank down, because `suppar` takes an entry out of the list. Going up, removing
  // rank 1 of 3 would bring the old rank 2 to rank 1, and the next step would skip it.
  for (int rank = parentCountOf(form); rank >= 1; --rank) {
    Element piece = 0;
    // The piece's designation is taken while the form still lists it; it is then unlinked, and
    // passed to `soxeff` last.
    if (platform::giurec(parentOf(form, rank), piece, error) != 0) return report.fail(5);
    platform::suppar(form, rank);
    if (platform::soxeff(piece, error) != 0) return report.fail(3);
  }
  platform::supchn(Chain::ResolvedForms, form);
  return platform::mbuef2(form, error) == 0 ? report.ok() : report.fail(4);
}

int sonuv1(const Element& solid, const int&, const void* base, WorkArrayDescriptor& identities, int& error) {
  const Report report = Report::stepAndError("SONUV1 ;", error);

  // The list starts afresh, and it is filled only by the hand-over at the end, so a failure on the
  // way leaves it empty.
  identities = {.kind = EntryKind::Bits64};
  WorkArray<ElementIdentity> entries{base};
  // There is one entry for each parent, in the order of the ranks, so entry 3 is the identity of
  // parent 3.
  if (!entries.resize(parentCountOf(solid))) return report.fail(4, Status::NoMemory);
  for (int rank : entries.numbers())
    if (platform::inuver(parentOf(solid, rank), entries[rank]) != 0) return report.fail(5, kNoIdentity);
  entries.handOver(identities);
  return report.ok();
}

int sonuv2(const Element& solid, const int& mode, int& error) {
  const Report report = Report::stepOnly(" SONUV2;", error);

  ScopedDescriptor identities;
  if (sonuv1(solid, mode, platform::data, identities, error) != 0) return report.fail(2);
  const Table<ElementIdentity> entries = identities.table<ElementIdentity>();
  // An existing block must be modified and a missing one added. The two calls take the same
  // arguments, so the choice is made once, and the failing step tells which was used: 4 for
  // modifying, 3 for adding.
  const bool replaces = static_cast<bool>(blockOf(solid, Block::SmartShape));
  const auto store = replaces ? platform::moddes : platform::ajodes;
  if (store(solid, Block::SmartShape, entries.size(), entries.data(), error) != 0) return report.fail(replaces ? 4 : 3);
  return report.ok();
}

int somnib(const Element& solid, const int&, const int& number, const int& expectedVersion, const int&,
           const int& newVersion, int& error) {
  const Report report = Report::stepAndError("SOMNIB ;", error);

  const auto stored = blockOf(solid, Block::SmartShape).as<ElementIdentity>();
  const auto entry = std::find_if(stored.begin(), stored.end(),
                                  [number](const ElementIdentity& identity) { return identity.number == number; });
  // A number that is not stored, or is stored with another version, is a success that changes
  // nothing: if version 3 is expected and 4 is stored, 4 stays.
  if (entry == stored.end() || entry->version != expectedVersion) return report.ok();

  // The change is made in a copy of the whole block, which `moddes` then writes back.
  WorkArray<ElementIdentity> changed;
  if (!changed.appendAll(stored)) return report.fail(1, Status::NoMemory);
  changed.data()[entry - stored.begin()].version = newVersion;
  if (platform::moddes(solid, Block::SmartShape, changed.size(), changed.data(), error) != 0) return report.fail(2);
  return report.ok();
}

int solres(const Element& indirection, int& error) {
  const Report report = Report::stepOnly("SOLRES  ", error);

  const auto [type, realType] = kindOf(indirection);
  if (type != ElementType::Indirection) return report.fail(1, Status::WrongType);
  if (!platform::lelacc(indirection) && platform::modhea(indirection, platform::kDefaultHeader, error) != 0)
    return report.fail(2);

  // An indirection keeps its real type in its subtype: one of subtype 17 becomes a solid. The
  // subtype is therefore free to be set again from the stored block, which must be read before
  // `supdes` removes it.
  platform::modtyp(indirection, realType);
  const BlockView stored = blockOf(indirection, Block::StoredSubtype);
  const int subtype = stored.read<int>(0);
  if (stored && platform::supdes(indirection, Block::StoredSubtype, error) != 0)
    return report.fail(1, Status::WrongType);
  platform::modtys(indirection, subtype);

  char identifier[kIdentifierLength];
  int length = 0;
  platform::lecide(indirection, length, identifier, kIdentifierLength);
  // An element that already has an identifier keeps it; otherwise one is obtained from `autele`
  // and attached.
  if (length != 0) return report.ok();
  platform::autele(indirection, length, identifier, kIdentifierLength);
  return platform::ajoide(indirection, length, identifier, error) == 0 ? report.ok() : report.fail(3);
}

int somppa(const Element& element, const int& firstFlag, const int& secondFlag, int& error) {
  const Report report = Report::wideStepAndError("SOMPPA ;", error);

  // Nothing is done unless both flags are 1.
  if (firstFlag != 1 || secondFlag != 1) return report.ok();
  int family = 0;
  int count = 0;
  if (platform::famile(element, family) != 0) return report.fail(1, Status::WrongType);
  platform::nomedf(family, count);

  // Three lists: the members, their types and their subtypes. A small family needs no work array.
  constexpr int kListsOfSmallFamily = 3 * 5;
  ScratchArray<int, kListsOfSmallFamily> lists;
  // The bound keeps `3 * count` within an int. Up to 5 members, the 15 entries fit in the array's
  // own room.
  if (count < 0 || count > INT_MAX / 3 || !lists.obtain(3 * count)) return report.fail(2, Status::NoMemory);
  const Table<Element> members{lists.data(), count};
  const Table<int> types{lists.data() + count, count};
  // The lists lie end to end: for 5 members, the types start at offset 5 and the subtypes at 10,
  // which is `types.end()`.
  platform::fampar(family, count, members.data(), types.data(), types.end());
  // The first failure ends the loop, and the members resolved before it stay resolved.
  for (int n : members.numbers())
    if (types[n] == ElementType::Indirection && solres(members[n], error) != 0)
      return report.fail(3, Status::WrongType);
  return report.ok();
}

}  // namespace yelt
