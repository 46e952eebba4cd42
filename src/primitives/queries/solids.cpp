#include "primitives/queries/solids.h"

#include <new>

#include "history/forms/face_labels.h"
#include "history/records/history_block.h"
#include "platform/entities.h"
#include "platform/workspaces.h"
#include "primitives/stored_blocks.h"
#include "support/class_report.h"
#include "support/element_walks.h"
#include "support/elements.h"

namespace yelt {
namespace {

// The statuses of these queries are their own.
constexpr int kNoForms = 1;
constexpr int kBadNumber = 2;
constexpr int kNoHolder = 3;
constexpr int kNoSolid = 4;

/// The first member of the element's chain of forms that `matches`; 0 when there is none.
template <class Test>
Element findOnChain(Element element, Test matches) {
  for (Element member : eachOnChain(element, Chain::ResolvedForms))
    if (matches(kindOf(member))) return member;
  return 0;
}

/// How many elements a form or a holder of forms refers to: its forms.
int referencedCountOf(Element element) {
  int count = 0;
  platform::lectp0(element, count);
  return count;
}

Element holderOf(Element solid) {
  const Element found = findOnChain(
      solid, [](TypeAndSubtype kind) { return kind.type == ElementType::Solid || kind.subtype == FormKind::Holder; });
  return typeOf(found) == ElementType::Solid ? 0 : found;
}

Element setOf(Element element) {
  constexpr TypeAndSubtype kAreaOverSet{25, 0};
  Element area = 0;
  platform::rececc(element, area);
  Element set = area;
  if (kindOf(area) == kAreaOverSet) platform::recgeo(area, set);
  return set;
}

/// The first form of the piece's own set that has the piece among its parents.
Element formHolding(Element piece) {
  for (Element member : eachInSet(setOf(piece)))
    if (ElementType::isForm(typeOf(member)) && rankAmongParents(member, piece) != 0) return member;
  return 0;
}

Fault collectGrandparents(Element solid, RukRawCollint*& parents) {
  // Callers know these failures by these statuses, although 36 means a lack of memory elsewhere.
  if (solid == 0) return {9001, Status::NoMemory};
  if (typeOf(solid) != ElementType::Solid) return {9002, Status::NoMemory};
  for (Element primitive : eachParent(solid)) {
    for (Element parent : eachParent(primitive)) {
      if (typeOf(parent) == ElementType::Path) continue;
      if (!parents) parents = new (std::nothrow) RukRawCollint;
      if (!parents) return {9003, Status::WrongType};
      parents->Append(parent);
    }
  }
  return {};
}

Fault readShading(Element solid, int& shaded) {
  // Older records know no other display mode.
  constexpr int kFirstFormatWithModes = 5;
  constexpr int kModeBits = 0xC1;
  constexpr int kUnshadedMode = 0x81;

  if (solid < 1) return {9001, Status::BadMode};
  if (!ElementType::hasHistory(typeOf(solid))) return {9002, Status::WrongType};
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return {9003, infos.status};

  int attribute = 0;
  if (infos.formCount > 0) {
    Element form = 0;
    if (const int status = GetFR(solid, 1, form)) return {9004, status};
    const BlockView block = blockOf(form, Block::Header);
    // Faceted and exact forms share the head and the head of each face, which is all that is read here.
    const auto* head = block.record<const FormHead>();
    if (!head) return {9006, block ? Status::BadDefinition : readerStatus(block)};

    if (head->version >= kFirstFormatWithModes) {
      if (head->labelCount < 1) return {9007, Status::Unexpected};
      if (head->vertexCount != 0 && infos.state != SolidState::Faceted) return {9008, Status::Unexpected};
      const auto* face =
          block.record<const FaceLabel>((FormHead::kUnits + 3 * std::int64_t{head->vertexCount}) * kUnitBytes);
      if (!face) return {9007, Status::Unexpected};
      attribute = face->attribute;
    }
  }
  shaded = (attribute & kModeBits) != kUnshadedMode;
  return {};
}

}  // namespace

int GetSolidInfos(Element element, int& state, int& historyLength, int& formCount) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetSolidInfos KO ");
  state = historyLength = formCount = 0;
  if (element < 1) return report.fail(9001, kNoForms);

  if (const TypeAndSubtype kind = kindOf(element); kind.type == ElementType::ClosedForm) {
    if (kind.subtype == FormKind::Piece) return report.fail(9002, kNoForms);
    state = SolidState::Smart;
    formCount = referencedCountOf(element);
    return Status::Ok;
  }

  Element partner = 0;
  if (const int status = platform::recchn(element, Chain::ResolvedForms, partner)) return report.fail(9003, status);
  const TypeAndSubtype first = kindOf(firstOnChain(element, Chain::ResolvedForms));
  if (first.subtype == FormKind::Piece && first.type != ElementType::Solid) {
    platform::nomeci(Chain::ResolvedForms, element, formCount);
    --formCount;
  } else {
    state = blockOf(element, Block::SmartShape) ? SolidState::Smart : SolidState::Plain;
    const Element holder = holderOf(element);
    if (holder != 0) formCount = referencedCountOf(holder);
  }

  const SolidHistoryBlock history = historyOf(element);
  if (history.exists()) historyLength = history.tripleCount();
  return Status::Ok;
}

int GetFR(Element solid, int number, Element& form) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetFR KO ");
  form = 0;
  if (solid < 1) return report.fail(9101, kNoForms);
  if (number < 1) return report.fail(9102, kBadNumber);
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return report.fail(9103, infos.status);
  if (number > infos.formCount) return report.fail(9104, kNoForms);

  if (typeOf(solid) == ElementType::ClosedForm) {
    form = parentOf(solid, number);
  } else if (infos.state == SolidState::Faceted) {
    form = findOnChain(solid, [&number](TypeAndSubtype) { return --number == 0; });
  } else {
    form = parentOf(holderOf(solid), number);
  }
  return form != 0 ? Status::Ok : report.fail(9106, kNoForms);
}

int SolideFromFr(Element form, Element& solid) {
  solid = 0;
  if (ElementType::isForm(typeOf(form)) && parentCountOf(form) > 0) {
    const Element holder = formHolding(form);
    if (holder == 0) return kNoHolder;
    solid = findOnChain(holder, [](TypeAndSubtype kind) { return kind.type == ElementType::Solid; });
  } else if (ElementType::hasHistory(typeOf(form))) {
    solid = form;
  } else {
    solid = findOnChain(form, [](TypeAndSubtype kind) { return ElementType::hasHistory(kind.type); });
  }
  return solid != 0 ? Status::Ok : kNoSolid;
}

int ParentsDeSolide(Element solid, RukRawCollint*& parents) {
  const Fault fault = inErrorFrame(Fault{9004, Status::WrongType}, [&] { return collectGrandparents(solid, parents); });
  return ClassReport::wideStepAndStatus("Erreur ParentsDeSolide").finish(fault);
}

std::int32_t IsSolidShaded(Element solid, int& shaded) {
  const int status = ClassReport::wideStepAndStatus("IsSolidShaded ").finish(readShading(solid, shaded));
  return status == Status::Ok ? status : kResultFail;
}

}  // namespace yelt
