#include "primitives/references/labels.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/entities.h"
#include "platform/topology.h"
#include "primitives/dumps.h"
#include "primitives/queries/solids.h"
#include "primitives/stored_blocks.h"
#include "support/class_report.h"

namespace yelt {

using references::listForms;
using references::statusOfUnreadLabels;

namespace {

// The statuses of IrelFromSolidFace are its own.
constexpr int kMissingArgument = 1;
constexpr int kNoSolid = 2;
constexpr int kForeignFace = 3;
constexpr int kNoLabels = 4;

Fault findLabel(Element solid, int svl, Element& holder, const FaceLabel*& label) {
  if (solid < 1) return {9001, Status::BadArgument};
  if (svl < 1) return {9002, Status::BadArgument};
  if (const int type = typeOf(solid); type != ElementType::Solid && type != ElementType::ClosedForm)
    return {9003, Status::WrongType};
  std::vector<Element> forms;
  if (const Fault fault = listForms(solid, 9004, forms)) return fault;

  for (Element form : forms) {
    const FaceLabelTable labels = FaceLabelTable::of(form);
    if (!labels) return {9006, statusOfUnreadLabels(form)};
    if (svl <= labels.size()) {
      holder = form;
      label = &labels.nth(svl);
      return {};
    }
    svl -= labels.size();
  }
  return {9007, Status::BadArgument};
}

Fault listFormsToSearch(Element element, std::vector<Element>& forms) {
  const auto [type, subtype] = kindOf(element);
  if (type == ElementType::Solid) return listForms(element, 9004, forms);
  if (!ElementType::isForm(type)) return {9003, Status::WrongType};
  if (subtype == FormKind::Holder || subtype == FormKind::Branch)
    forms = parentsOf(element);
  else
    forms = {subtype == FormKind::Piece ? element : parentOf(element, 1)};
  return {};
}

Fault searchLabels(int mode, Element element, int irel, int key, int& svl, RukRawCollint* svls) {
  if (element < 1) return {9001, Status::BadArgument};
  if (irel < 1 || key < 0) return {9002, Status::WrongType};
  std::vector<Element> forms;
  if (const Fault fault = listFormsToSearch(element, forms)) return fault;

  int number = 0;
  for (Element form : forms) {
    const FaceLabelTable labels = FaceLabelTable::of(form);
    if (!labels) return {9006, statusOfUnreadLabels(form)};
    for (const FaceLabel& label : labels) {
      ++number;
      if (label.irel != irel || (key != 0 && label.key != key)) continue;
      svl = number;
      if (mode == LabelSearch::First) return {};
      if (!svls) return {9007, Status::WrongType};
      svls->Append(number);
    }
  }
  return {};
}

Fault searchForm(Element form, int djrel, int& svl) {
  if (form < 1) return {9001, Status::BadArgument};
  if (djrel < 1) return {9003, Status::WrongType};
  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return {9006, statusOfUnreadLabels(form)};
  int number = 0;
  for (const FaceLabel& label : labels) {
    ++number;
    if (svl == 0 && label.key - kKeyOffset == djrel) svl = number;
  }
  return {};
}

Fault checkFormOfSolid(Element solid, Element form) {
  const auto fail = [](int step) { return Fault{step, Status::WrongType}; };
  if (solid == 0) return fail(9001);
  if (form == 0) return fail(9002);
  if (typeOf(solid) != ElementType::Solid) return fail(9003);
  if (!ElementType::isForm(typeOf(form)) && subtypeOf(form) != FormKind::Piece) return fail(9004);
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return {9005, infos.status};
  if (infos.historyLength == 0) return fail(9006);
  std::vector<Element> forms;
  if (const Fault fault = listForms(solid, 9006, forms)) return fault;
  return std::find(forms.begin(), forms.end(), form) != forms.end() ? Fault{} : fail(9008);
}

bool provide(int*& array, int count) {
  if (!array) array = new (std::nothrow) int[count]();
  return array != nullptr;
}

/// 0 when the face is in none of them.
Element formWithFace(const std::vector<Element>& forms, Element face) {
  const auto found =
      std::find_if(forms.begin(), forms.end(), [&](Element form) { return rankAmongParents(form, face); });
  return found == forms.end() ? 0 : *found;
}

Fault findOrientation(Element solid, Element face, int& sense) {
  if (solid < 1) return {9001, Status::Ok};
  if (face < 1) return {9002, Status::Ok};
  sense = 0;
  if (typeOf(solid) != ElementType::Solid) return {9003, Status::Ok};
  std::vector<Element> forms;
  if (const Fault fault = listForms(solid, 9005, forms)) return fault;
  if (solidInfosOf(solid).state == SolidState::Faceted) return {9004, Status::Ok};

  int error = 0;
  if (const Element form = formWithFace(forms, face))
    platform::klborn(form, rankAmongParents(form, face), sense, error);
  return sense != 0 ? Fault{} : Fault{9007, error};
}

}  // namespace

Fault references::listForms(Element element, int step, std::vector<Element>& forms) {
  const SolidInfos infos = solidInfosOf(element);
  if (infos.status != Status::Ok) return {step, infos.status};
  forms.assign(infos.formCount, 0);
  for (int number : oneTo(infos.formCount))
    if (const int status = GetFR(element, number, forms[number - 1])) return {step + 1, status};
  return {};
}

int references::statusOfUnreadLabels(Element form) {
  const BlockView block = blockOf(form, Block::Header);
  return block ? Status::BadDefinition : readerStatus(block);
}

const FaceLabel* references::labelOfRank(const FaceLabelTable& labels, int rank) {
  for (const FaceLabel& label : labels)
    if (const Table<const int> ranks = label.ranks(); std::find(ranks.begin(), ranks.end(), rank) != ranks.end())
      return &label;
  return nullptr;
}

int references::LabelledFaces::read(Element solid, int svl) {
  int count = 0;
  Element* found = nullptr;
  int* keys = nullptr;
  const int status = GetFacesFromSvl(solid, svl, form, count, found, keys);
  const std::unique_ptr<int[]> arrays[] = {std::unique_ptr<int[]>{found}, std::unique_ptr<int[]>{keys}};
  faces.assign(found, found + count);
  key = count > 0 ? keys[0] : 0;
  return status;
}

int GetFacesFromSvl(Element solid, int svl, Element& form, int& count, Element*& faces, int*& keys) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetFacesFromSvl ;");
  form = count = 0;
  const FaceLabel* label = nullptr;
  if (const Fault fault = findLabel(solid, svl, form, label)) return report.fail(fault);

  const Table<const int> ranks = label->ranks();
  std::unique_ptr<Element[]> newFaces{new (std::nothrow) Element[ranks.size()]};
  std::unique_ptr<int[]> newKeys{new (std::nothrow) int[ranks.size()]};
  if (!newFaces || !newKeys) return report.fail(9006, Status::NoMemory);
  std::transform(ranks.begin(), ranks.end(), newFaces.get(), [&](int rank) { return parentOf(form, rank); });
  std::fill_n(newKeys.get(), ranks.size(), label->key);
  count = ranks.size();
  faces = newFaces.release();
  keys = newKeys.release();
  return Status::Ok;
}

int GetSvlFromIJrel(int mode, Element element, int irel, int key, int& svl, RukRawCollint* svls) {
  svl = 0;
  return ClassReport::wideStepAndStatus("erreur GetSvlFromIJrel ;")
      .finish(searchLabels(mode, element, irel, key, svl, svls));
}

int GetSvlFromFrDJrel(int, Element form, int djrel, int& svl) {
  dumpStream() << "GetSvlFromFrDJrel entree avec " << form << " et djrel= " << djrel << "\n";
  svl = 0;
  const Fault fault = searchForm(form, djrel, svl);
  if (fault) platform::RukSysBftier(fault.step * 10000 + fault.status, "erreur GetSvlFromFrDJrel ;", 0);
  dumpStream() << "GetSvlFromFrDJrel ... Numsvl= " << svl << "\n";
  return fault.status;
}

int IJrelGlobalFr(Element solid, Element form, int mode, int& count, Element*& faces, int*& irels, int*& keys,
                  Element*& primitives, int*& attributes) {
  constexpr auto report = ClassReport::stepOnly("IJrelGlobalFr erreur");
  count = 0;
  if (const Fault fault = checkFormOfSolid(solid, form)) return report.fail(fault);
  count = parentCountOf(form);
  const bool withPrimitives = mode == kWithPrimitives;
  if (!provide(faces, count) || !provide(irels, count) || !provide(keys, count) ||
      (withPrimitives && (!provide(primitives, count) || !provide(attributes, count))))
    return report.fail(9009, Status::NoMemory);
  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return report.fail(9010, Status::MissingBlock);

  int listed = 0;
  for (const FaceLabel& label : labels) {
    for (int rank : label.ranks()) {
      if (listed == count) return report.fail(9011, Status::Malformed);
      faces[listed] = parentOf(form, rank);
      irels[listed] = label.irel;
      keys[listed] = label.key;
      if (withPrimitives) {
        primitives[listed] = parentOf(solid, label.irel);
        attributes[listed] = label.attributeValue();
      }
      ++listed;
    }
  }
  return listed == count ? Status::Ok : report.fail(9011, Status::Malformed);
}

int GetFacesFromIJrel(Element solid, int irel, int key, RukRawCollint* faces, RukRawCollint* forms,
                      RukRawCollint* keys) {
  constexpr auto report = ClassReport::stepOnly("GetFacesFromIJrel");
  if (!faces || !forms || !keys) return report.fail(9001, Status::WrongType);
  RukRawCollint svls;
  int last = 0;
  if (const int status = GetSvlFromIJrel(LabelSearch::All, solid, irel, key, last, &svls))
    return report.fail(9002, status);

  for (int svl : svls) {
    references::LabelledFaces label;
    if (const int status = label.read(solid, svl)) return report.fail(9003, status);
    for (Element face : label.faces) {
      faces->Append(face);
      forms->Append(label.form);
      keys->Append(label.key);
    }
  }
  return Status::Ok;
}

int IrelFromSolidFace(Element element, Element face, int& irel, int& key, Element& primitive, int& attribute) {
  irel = key = primitive = attribute = 0;
  if (element == 0 || face == 0) return kMissingArgument;

  Element solid = element, form = element;
  if (ElementType::isForm(typeOf(element))) {
    if (SolideFromFr(form, solid) != Status::Ok) return kNoSolid;
  } else {
    std::vector<Element> forms;
    if (const Fault fault = listForms(solid, 1, forms); fault && !forms.empty()) return fault.status;
    form = formWithFace(forms, face);
    if (form == 0) return kForeignFace;
  }

  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return kNoLabels;
  if (const FaceLabel* label = references::labelOfRank(labels, rankAmongParents(form, face))) {
    irel = label->irel;
    key = label->key;
    primitive = parentOf(solid, irel);
    attribute = label->attributeValue();
  }
  return Status::Ok;
}

int PrimFromSolidFace(Element element, Element face, Element& primitive, int& attribute) {
  primitive = attribute = 0;
  if (face == 0) return kMissingArgument;
  if (element == 0) {
    FaceLabel own{};
    platform::lecivi(face, own.attribute);
    attribute = own.attributeValue();
    return Status::Ok;
  }
  int irel = 0, key = 0;
  const int status = IrelFromSolidFace(element, face, irel, key, primitive, attribute);
  return status == Status::Ok ? status : ClassReport::wideStepAndStatus("PrimFromSolidFace").fail(1, status);
}

int GetFaceOrientation(Element solid, Element face, int& sense) {
  const Fault fault = findOrientation(solid, face, sense);
  return ClassReport::wideStepAndStatus("Erreur GetFaceOrientation ;").finishWithStep(fault);
}

}  // namespace yelt
