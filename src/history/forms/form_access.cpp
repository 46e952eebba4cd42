/*
 * Finds the resolved forms of solids and face sets and reads their sizes, boxes and faces. Chains
 * are walked into a `FormList`, whose `error` must be looked at along with its forms.
 * `describeSolid` answers for `adrpso` and `adrpsu`; `gatherSizes` asks these two what an element
 * is, then fetches the record of one form after another through `adrpel` or `sofral` and adds up
 * its sizes for `lrall0` and `lrall2`. `solen2` unites the boxes of the forms in a similar loop.
 * Addresses handed out point to the element's own block, not to a copy.
 */
#include "history/forms/form_access.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "history/callbacks.h"
#include "history/forms/face_labels.h"
#include "history/logical.h"
#include "history/records/history_block.h"
#include "platform/entities.h"
#include "platform/items.h"
#include "platform/utilities.h"
#include "platform/workspaces.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

// Statuses of this file's own: a chain that fails or holds something other than a form, and a
// negative form number.
constexpr int kBrokenChain = 88;
constexpr int kBadFormNumber = 89;

bool isForm(Element element) { return ElementType::isForm(typeOf(element)); }

/// Collects forms with a step that takes the cursor and the end flag. A list that cannot grow ends the walk with 36.
template <class Step>
FormList walkForms(Step step) {
  FormList list;
  Element form = 0;
  try {
    // `form` is cursor and result at once. The call that fails or reports the end adds nothing to
    // the list.
    for (int ended = 0; step(form, ended, list.error) == 0 && ended != 1;) list.forms.push_back(form);
  } catch (const std::bad_alloc&) {
    // The forms found so far stay in the list, so a short list can be told from a whole one by
    // `error` alone.
    list.error = Status::NoMemory;
  }
  return list;
}

BlockView blockAt(std::int64_t address, int units) {
  return {atDataAddress<void>(address), std::int64_t{units} * kUnitBytes};
}

/// Form `number` of a solid of any kind, or the solid itself for 0; 0 when there is none.
Element formOfSolid(Element solid, int number) {
  const int type = typeOf(solid);
  if (number < 0 || (!ElementType::hasHistory(type) && type != ElementType::ForeignSolid)) return 0;
  if (number == 0) return solid;

  if (type == ElementType::ForeignSolid) {
    // Members that are not forms are passed over without being counted, because the decrement
    // comes after the type test: with form, other, form, number 2 is the third member.
    for (Element member = 0; platform::lecchn(Chain::ResolvedForms, solid, member, member) == 0;)
      if (isForm(member) && --number == 0) return member;
    return 0;
  }
  // The cursor starts at the solid itself and moves on one form per turn. Running out of forms
  // before `number` reaches 0 gives 0.
  Element form = solid;
  for (int mode = -1, ended = 0, error = 0; number > 0; --number)
    if (platform::sofrsa(solid, mode, form, form, ended, error) != 0 || ended == 1) return 0;
  return form;
}

/// The members of a foreign solid's chain of forms.
FormList chainedFormsOf(Element solid) {
  // The end of the chain is passed on as `ended`, not as a failure. Members are not filtered by
  // type; `describeSolid` checks them afterwards.
  return walkForms([&](Element& member, int& ended, int&) {
    ended = platform::lecchn(Chain::ResolvedForms, solid, member, member);
    return 0;
  });
}

/// An element whose forms are computed on demand announces their number in its parameters.
bool readAnnouncedFormCount(Element element, int& formCount) {
  // Without parameters `formCount` stays as it was.
  const BlockView parameters = blockOf(element, Block::Parameters);
  if (parameters) formCount = parameters.read<int>(0);
  return static_cast<bool>(parameters);
}

// Returns a logical value, not a status. An element of another type than `wantedType` gives false
// with `error` cleared and the other results untouched.
int describeSolid(int wantedType, Element element, std::int64_t& address, int& units, int& parentCount, int& formCount,
                  int& error) {
  constexpr int kFormsRequest = 999;
  constexpr int kHasNoForms = 999;
  constexpr int kHasForms = 998;
  // `error` is an input too, so callers must set it beforehand: 999 asks whether a foreign solid
  // has forms. It is cleared at once, so that the request is not taken for a failure.
  const bool formsRequested = std::exchange(error, Status::Ok) == kFormsRequest;

  const TypeAndSubtype kind = kindOf(element);
  // An element that borrows its data is judged by its subtype, and from here on its source is what
  // gets described.
  const bool borrows = ElementType::borrowsData(kind.type);
  const int type = borrows ? kind.subtype : kind.realType();
  if ((type == ElementType::ForeignSolid ? ElementType::Solid : type) != wantedType) return logicalResult(false);

  const Element solid = borrows ? dataSourceOf(element) : element;
  const int solidType = realTypeOf(solid);
  const bool foreign = solidType == ElementType::ForeignSolid;
  parentCount = foreign || solidType == ElementType::ForeignShape ? 0 : parentCountOf(solid);
  // A solid without a history block is still described, with 0 units.
  if (platform::adres1(solid, Block::History, address, units) != 0) units = 0;
  formCount = 0;
  // The announced number is read from the element itself, not from the source that it borrows
  // from.
  if (solidType == ElementType::ForeignShape) return logicalResult(readAnnouncedFormCount(element, formCount));

  const FormList list = foreign ? chainedFormsOf(solid) : resolvedFormsOf(solid, platform::lvisvl(solid) ? 1 : 0);
  // Counts the forms up to the first member that is not one. Form, form, other, form gives 2 out
  // of 4, which the next test takes for a broken chain.
  formCount = static_cast<int>(std::find_if_not(list.forms.begin(), list.forms.end(), isForm) - list.forms.begin());
  if (list.error != 0 || formCount < std::ssize(list.forms)) {
    error = list.error == Status::NoMemory ? Status::NoMemory : kBrokenChain;
    return logicalResult(false);
  }

  // An ordinary solid is accepted even without forms; a foreign one has to show or announce some.
  if (!foreign) return logicalResult(true);
  // The answer to the request travels in `parentCount`, as 999 for no forms or 998 for some, and
  // the return value is false in both cases.
  if (formsRequested && solid == element) {
    parentCount = formCount == 0 ? kHasNoForms : kHasForms;
    return logicalResult(false);
  }
  return logicalResult(formCount > 0 || (borrows && readAnnouncedFormCount(element, formCount)));
}

// `faces` is the number of labels and `loops` the sum of their own counts, which are loops in a
// faceted form and faces in an exact one.
struct FormSizes {
  int units = 0;
  int vertices = 0;
  int edges = 0;
  int loops = 0;
  int faces = 0;
};

// The label table checks the block before `sofrlh` reads it unchecked; a missing or damaged record
// gives no sizes.
std::optional<FormSizes> sizesOf(BlockView record) {
  const FaceLabelTable labels{record};
  if (!labels) return std::nullopt;
  FormSizes sizes{record.units()};
  int edgeTableUnit = 0;
  sofrlh(record.data(), sizes.vertices, sizes.faces, sizes.edges, edgeTableUnit);
  for (const FaceLabel& label : labels) sizes.loops += label.faceCount;
  return sizes;
}

// `Largest` is taken field by field, so its values may come from different forms: 40 units with 6
// vertices and 30 units with 8 give 40 and 8.
enum class Gathering { Largest, Sum };

Fault gatherSizes(Element element, Gathering gathering, FormSizes& total, int& formCount) {
  std::int64_t address = 0;
  int units = 0;
  int parentCount = 0;
  int error = 0;
  // A solid whose forms could not be listed for want of memory is still a solid.
  const auto describes = [&](auto describe) {
    return describe(element, address, units, parentCount, formCount, error) || error == Status::NoMemory;
  };
  // A solid with a broken chain is refused by both calls. As it is no face set either, it ends
  // below as inconsistent.
  const bool isSolid = describes(adrpso) || describes(adrpsu);
  if (error == Status::NoMemory) return {1, Status::NoMemory};
  if (!isSolid) {
    // The calls above may have left values behind, and a face set has neither history units nor
    // parents to count.
    units = parentCount = formCount = 0;
    int mode = -1;
    if (realTypeOf(element) != ElementType::FaceSet) return {1, Status::Inconsistent};
    if (platform::sofrna(element, mode, formCount, error) != 0) return {5, error};
  }
  // The history has its share in the units before any form is looked at, under either gathering: 3
  // units and 5 parents give 3 + 4 + 4 = 11.
  total.units = units + parentCount / 2 * 2 + 4;

  for (int number : oneTo(formCount)) {
    int type = 0;
    if (isSolid && !adrpel(element, number, address, units, error)) return {2, Status::Inconsistent};
    if (!isSolid && sofral(element, number, address, units, type, error) != 0) return {6, error};
    const std::optional<FormSizes> sizes = sizesOf(blockAt(address, units));
    if (!sizes) return {isSolid ? 2 : 6, Status::Inconsistent};
    for (auto field :
         {&FormSizes::units, &FormSizes::vertices, &FormSizes::edges, &FormSizes::loops, &FormSizes::faces})
      total.*field = gathering == Gathering::Sum ? total.*field + *sizes.*field : std::max(total.*field, *sizes.*field);
  }
  return {};
}

// The results are filled in even after a failure, with what was gathered up to that point.
int measureForms(Element element, Gathering gathering, int& units, int& vertexCount, int& edgeCount, int& loopCount,
                 int& faceCount, int& formCount, int& error) {
  FormSizes total;
  formCount = 0;
  const Fault fault = gatherSizes(element, gathering, total, formCount);
  units = total.units;
  vertexCount = total.vertices;
  edgeCount = total.edges;
  loopCount = total.loops;
  faceCount = total.faces;
  return Report::stepOnly("LRALL0 ;", error).finish(fault);
}

// Any failure gives an empty view and the error code is dropped; `boxOfForms` reports a status of
// its own instead.
BlockView recordOfForm(Element element, bool isHolder, int number) {
  int error = 0;
  if (isHolder) {
    Element piece = 0;
    return sofran(element, number, piece, error) == 0 ? blockOf(piece, Block::Header) : BlockView{};
  }
  std::int64_t address = 0;
  int units = 0;
  int type = 0;
  return sofral(element, number, address, units, type, error) == 0 ? blockAt(address, units) : BlockView{};
}

/// A union passes over NaN without a trace, so a form whose box is not finite, bad geometry, is refused first.
bool isFinite(const FloatBox& box) {
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isfinite(box.low(axis)) || !std::isfinite(box.high(axis))) return false;
  return true;
}

// Number 0 unites all forms, another number picks one. `box` is written at the very end, so a
// failure leaves it as it was.
Fault boxOfForms(Element element, int number, FloatBox& box) {
  if (number < 0) return {3, kBadFormNumber};

  // The forms of a holder are its pieces, however many branch forms share its chain.
  const bool isHolder = kindOf(element) == TypeAndSubtype{ElementType::ClosedForm, FormKind::Holder};
  int formCount = isHolder ? parentCountOf(element) : 0;
  int mode = -1;
  int error = 0;
  // A holder with an empty chain is no failure, and `box` keeps what the caller put there.
  if (isHolder && firstOnChain(element, Chain::ResolvedForms) == 0) return {};
  if (!isHolder && platform::sofrna(element, mode, formCount, error) != 0) return {1, error};
  if (number > formCount) return {2, Status::WrongType};

  const auto large = static_cast<float>(largeValue());
  // Low and high ends start the wrong way round, so the first box added replaces them: 2 to 5
  // against large and -large gives 2 to 5.
  FloatBox all{large, -large, large, -large, large, -large};
  for (int n : number == 0 ? oneTo(formCount) : Numbers{number, number}) {
    const FormHead* head = recordOfForm(element, isHolder, n).record<FormHead>();
    if (!head) return {4, Status::WrongType};
    FloatBox one;
    sofrbe(head, one);
    if (!isFinite(one)) return {4, Status::Malformed};
    all.addBox(one);
  }
  box = all;
  return {};
}

// The filter counts levels from 1 while the element's level is raised by one to match: level 3
// asks for entry 4.
bool isLevelFilteredOut(Element element) {
  constexpr int kLevelFilterByte = 48;
  return platform::flalec(atByteOffset<void>(platform::viscom, kLevelFilterByte), levelOf(element) + 1) == 1;
}

// Adds to `faceCount`, which the caller must have set. Items that are not faces, or whose level is
// filtered out, do not count.
int countFacesOfItems(Element group, int& faceCount) {
  ScopedDescriptor items;
  int error = 0;
  if (platform::lecitm(group, platform::data, items, error) != 0) return error;
  for (Element item : items.table<Element>())
    if (subtypeOf(item) == platform::ItemKind::Faces && !isLevelFilteredOut(item)) faceCount += parentCountOf(item);
  return Status::Ok;
}

}  // namespace

// `exact` records which mode was asked for, not what was found.
FormList resolvedFormsOf(Element element, int mode) {
  FormList list = walkForms(
      [&](Element& form, int& ended, int& error) { return platform::sofrsa(element, mode, form, form, ended, error); });
  list.exact = mode == 1;
  return list;
}

FormList piecesOf(Element element) {
  return walkForms(
      [&](Element& form, int& ended, int& error) { return platform::sofrsx(element, form, form, ended, error); });
}

// The order of the chain is kept, and `sofsib` relies on it to resume its walk.
std::vector<Element> branchFormsOf(Element solid) {
  std::vector<Element> forms = chainOf(solid, Chain::ResolvedForms);
  std::erase_if(forms, [](Element form) { return !isForm(form) || subtypeOf(form) != FormKind::Branch; });
  return forms;
}

Element dataSourceOf(Element element) {
  Element source = 0;
  platform::lecdpa(element, source);
  return source;
}

// Number 0 gives the block of the solid itself. The return value is logical, so callers test for
// false, unlike with `sofral`.
int adrpel(const Element& solid, const int& number, std::int64_t& address, int& units, int& error) {
  constexpr int kReportCode = 333;
  const Element form = formOfSolid(solid, number);
  const bool found = form != 0 && platform::adres1(form, Block::Header, address, units) == 0;
  error = Status::Ok;
  if (!found) Report::stepOnly("ADRPEL ;", error).fail(kReportCode, Status::BadArgument);
  return logicalResult(found);
}

// Foreign solids are accepted here and not by `adrpsu`, so the 999 request gets its answer from
// this entry.
int adrpso(const Element& element, std::int64_t& address, int& units, int& parentCount, int& formCount, int& error) {
  return describeSolid(ElementType::Solid, element, address, units, parentCount, formCount, error);
}

int adrpsu(const Element& element, std::int64_t& address, int& units, int& parentCount, int& formCount, int& error) {
  return describeSolid(ElementType::OpenSolid, element, address, units, parentCount, formCount, error);
}

int lrall0(const Element& element, int& units, int& vertexCount, int& edgeCount, int& loopCount, int& faceCount,
           int& error) {
  int formCount = 0;
  return measureForms(element, Gathering::Largest, units, vertexCount, edgeCount, loopCount, faceCount, formCount,
                      error);
}

int lrall2(const Element& element, int& units, int& vertexCount, int& edgeCount, int& loopCount, int& faceCount,
           int& formCount, int& error) {
  return measureForms(element, Gathering::Sum, units, vertexCount, edgeCount, loopCount, faceCount, formCount, error);
}

// Returns a status, 0 for success. `formType` is set just when both the form and its block were
// found.
int sofral(const Element& solid, const int& number, std::int64_t& address, int& units, int& formType, int& error) {
  const Report report = Report::wideStepAndError("sofral ;", error);

  int state = -1;
  Element form = 0;
  if (sofraa(solid, state, number, form, error) != 0) return report.fail(1);
  if (platform::adres1(form, Block::Header, address, units) != 0) return report.fail(2, Status::MissingBlock);
  formType = typeOf(form);
  return report.ok();
}

// `faceCount` receives the number of labels. Nothing is checked, so `record` must point to a whole
// head.
int sofrlh(const void* record, int& vertexCount, int& faceCount, int& edgeCount, int& edgeTableUnit) {
  const auto* head = static_cast<const FormHead*>(record);
  vertexCount = head->vertexCount;
  faceCount = head->labelCount;
  edgeCount = head->edgeCount;
  edgeTableUnit = head->edgeTableUnit;
  return 0;
}

int sofrbe(const void* record, FloatBox& box) {
  box = static_cast<const FormHead*>(record)->box;
  return 0;
}

// The box is zeroed first, so after a failure the caller finds a zero box. A failure is also sent
// as a message with its step.
int solen2(const Element& element, const int& number, FloatBox& box, int& error) {
  const Report report = Report::errorOnly("SOLEN2;", error);

  box = {};
  const Fault fault = boxOfForms(element, number, box);
  if (fault) Report::send(fault.step, "CODE ERREUR SOLEN2;");
  return report.finish(fault);
}

// `form` 0 with success means that the solid is not exact or that the leaf has no form of its own.
int sofiex(const Element& solid, const std::int16_t& leaf, Element& form, int& error) {
  const Report report = Report::stepAndError("sofiex ;", error);

  form = 0;
  int exact = 0;
  solbrp(solid, exact, error);
  if (error != Status::Ok) return report.fail(1);
  if (!exact) return report.ok();

  // The chain is walked in place: nothing else runs while it is.
  for (Element member = 0; platform::lecchn(Chain::ResolvedForms, solid, member, member) == 0;) {
    // A single word stands for a primitive; the forms of branches have more and are passed over.
    // The first match wins.
    const Table<std::int16_t> words = historyOf(member).words();
    if (words.size() != 1 || words[1] != leaf) continue;
    form = member;
    break;
  }
  return report.ok();
}

// Call it with cursor 0 for the first piece, then with the piece last returned, until `ended` is
// 1. Each call walks from the start again; a cursor that is not among the pieces ends the walk.
int sofsib(const Element& solid, const Element& cursor, Element& piece, int& ended, int& error) {
  const Report report = Report::stepAndError("SOFSIB ;", error);

  const Element previous = cursor;  // it may be the same variable as `piece`
  piece = 0;
  ended = 1;
  if (!platform::lvisvl(solid)) return report.ok();
  if (firstOnChain(solid, Chain::ResolvedForms) == 0) return report.fail(1, Status::Inconsistent);

  // A piece met for the second time would send the caller's walk round in a circle.
  return report.unlessOutOfMemory([&] {
    // Holding 0 from the start makes cursor 0 count as already passed.
    std::unordered_set<Element> met{0};
    for (Element form : branchFormsOf(solid)) {
      for (Element candidate : parentsOf(form)) {
        // Must be asked before the insertion, or the cursor itself would be returned again. With
        // pieces A, B, A, C and cursor B, the second A is past the cursor but already met, so C is
        // returned.
        const bool pastCursor = met.contains(previous);
        if (!met.insert(candidate).second || !pastCursor) continue;
        piece = candidate;
        ended = 0;
        return report.ok();
      }
    }
    return report.ok();
  });
}

// A solid's faces are counted piece by piece, so one that two pieces share counts twice. Types
// without a case below give 0 and success.
int soanfa(const Element& designation, int& faceCount, int& error) {
  const Report report = Report::errorOnly("SOANFA ;", error);

  faceCount = 0;
  const Element element = elementOf(designation);
  if (element == 0) return report.fail(0, Status::WrongType);

  int status = Status::Ok;
  switch (typeOf(element)) {
    case ElementType::Solid: {
      const FormList list = piecesOf(element);
      for (Element piece : list.forms) faceCount += parentCountOf(piece);
      status = list.error;
      break;
    }
    case ElementType::Volume:
    case ElementType::Skin:
    case ElementType::OpenForm:
    case ElementType::ClosedForm: faceCount = parentCountOf(element); break;
    case ElementType::Face: faceCount = 1; break;
    case ElementType::ItemGroup: status = countFacesOfItems(element, faceCount); break;
    default: break;
  }
  return status == Status::Ok ? report.ok() : report.fail(0, status);
}

}  // namespace yelt
