/*
 * Translates between label numbers, (irel, key) pairs and B-rep faces by walking the forms of a
 * solid and the table of labels of each. The internal searches return a Fault, which is a step
 * with a status, and most public functions turn it into a report and a return value. findLabel()
 * and searchLabels() count labels over a solid's forms in the same order, so a number found by one
 * can be given to the other; GetFacesFromIJrel() depends on this. A label holds ranks and not
 * faces: a rank is the place of a face among the parents of its form, and parentOf() and
 * rankAmongParents() convert between the two.
 */
#include "primitives/references/labels.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "platform/entities.h"
#include "platform/topology.h"
#include "primitives/dumps.h"
#include "primitives/queries/solids.h"
#include "primitives/stored_blocks.h"
#include "support/class_report.h"
#include "support/element_walks.h"

namespace yelt {

using references::listForms;
using references::statusOfUnreadLabels;

namespace {

// The statuses of IrelFromSolidFace are its own.
constexpr int kMissingArgument = 1;
constexpr int kNoSolid = 2;
constexpr int kForeignFace = 3;
constexpr int kNoLabels = 4;

/// What a visit of one form answers: nothing to go on to the next form, a fault (or none) to stop there.
using Visited = std::optional<Fault>;

/// Hands the forms of a solid to `visit` in their order until it stops. The first form is not asked for before the
/// solid is known, nor a form after the one that stops the walk: a host may fail on any. The solid's state and counts
/// failing is `step`, a form the next.
template <class Visit>
Fault visitForms(Element solid, int step, Visit visit) {
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return {step, infos.status};
  for (int number : oneTo(infos.formCount)) {
    Element form = 0;
    if (const int status = GetFR(solid, number, form)) return {step + 1, status};
    // An empty answer goes on to the next form. Fault{} is an answer too, and ends the walk with
    // success, so a visitor that has found its form must return that and not nullopt.
    if (const Visited visited = visit(form)) return *visited;
  }
  return {};
}

// Finds label `svl` by counting down through the forms. The caller must pass `label` as null,
// because a null label after a walk without fault is how a number past the last label is noticed.
Fault findLabel(Element solid, int svl, Element& holder, const FaceLabel*& label) {
  if (solid < 1) return {9001, Status::BadArgument};
  if (svl < 1) return {9002, Status::BadArgument};
  if (const int type = typeOf(solid); type != ElementType::Solid && type != ElementType::ClosedForm)
    return {9003, Status::WrongType};

  const Fault fault = visitForms(solid, 9004, [&](Element form) -> Visited {
    const FaceLabelTable labels = FaceLabelTable::of(form);
    if (!labels) return Fault{9006, statusOfUnreadLabels(form)};
    if (svl > labels.size()) {
      // Makes the number relative to the next form. With forms of 3 and 4 labels, number 5 becomes
      // 2 here and is then the second label of the second form.
      svl -= labels.size();
      return std::nullopt;
    }
    holder = form;
    label = &labels.nth(svl);
    return Fault{};
  });
  return fault || label ? fault : Fault{9007, Status::BadArgument};
}

/// Hands `visit` the forms that an element's labels are numbered over, in their order.
template <class Visit>
Fault visitFormsToSearch(Element element, Visit visit) {
  // A solid is searched through all its forms, a holder or branch form through its parents, and a
  // piece by itself. Other forms are searched through their first parent.
  const auto [type, subtype] = kindOf(element);
  if (type == ElementType::Solid) return visitForms(element, 9004, visit);
  if (!ElementType::isForm(type)) return {9003, Status::WrongType};
  if (subtype == FormKind::Holder || subtype == FormKind::Branch) {
    for (Element form : eachParent(element))
      if (const Visited visited = visit(form)) return *visited;
    return {};
  }
  // A single form has no next one, so a visit that answers nothing ends the search without a
  // fault.
  return visit(subtype == FormKind::Piece ? element : parentOf(element, 1)).value_or(Fault{});
}

// Counts every label, matching or not, and does not restart at a new form, so the numbers hold for
// the whole element. Finding nothing is no fault: `svl` then keeps the 0 that GetSvlFromIJrel()
// gave it.
Fault searchLabels(int mode, Element element, int irel, int key, int& svl, RukRawCollint* svls) {
  if (element < 1) return {9001, Status::BadArgument};
  if (irel < 1 || key < 0) return {9002, Status::WrongType};

  int number = 0;
  return visitFormsToSearch(element, [&](Element form) -> Visited {
    const FaceLabelTable labels = FaceLabelTable::of(form);
    if (!labels) return Fault{9006, statusOfUnreadLabels(form)};
    for (const FaceLabel& label : labels) {
      // Must come before the test that skips a label. If the match is the second label of the
      // second form, after a form of 3, its number is 5.
      ++number;
      if (label.irel != irel || (key != 0 && label.key != key)) continue;
      svl = number;
      if (mode == LabelSearch::First) return Fault{};
      // A list is needed only once there is something to append, so a search that finds nothing
      // succeeds without one. `svl` already holds the match when this fails.
      if (!svls) return Fault{9007, Status::WrongType};
      svls->Append(number);
    }
    return std::nullopt;
  });
}

Fault searchForm(Element form, int djrel, int& svl) {
  if (form < 1) return {9001, Status::BadArgument};
  if (djrel < 1) return {9003, Status::WrongType};
  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return {9006, statusOfUnreadLabels(form)};
  int number = 0;
  for (const FaceLabel& label : labels) {
    ++number;
    // Expects `svl` to be 0 on entry, which is also what keeps the first match when later labels
    // have the same key. For djrel 1 the key sought is 3.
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
  bool isOwn = false;
  // Shares step 9006 with the empty history above. A form that cannot be had is 9007, and a form
  // that is not among the solid's own is 9008.
  const Fault fault = visitForms(solid, 9006, [&](Element own) -> Visited {
    if (own != form) return std::nullopt;
    isOwn = true;
    return Fault{};
  });
  return fault || isOwn ? fault : fail(9008);
}

// Leaves an array that the caller brought as it is, without knowing its size. A new one starts out
// as zeros, so places not reached after a failure can still be read.
bool provide(int*& array, int count) {
  if (!array) array = new (std::nothrow) int[count]();
  return array != nullptr;
}

/// The first form of the solid that numbers the face; 0 when none does.
Fault findFormWithFace(Element solid, Element face, int step, Element& found) {
  found = 0;
  return visitForms(solid, step, [&](Element form) -> Visited {
    // Rank 0 means that the face is not among the form's parents.
    if (rankAmongParents(form, face) == 0) return std::nullopt;
    found = form;
    return Fault{};
  });
}

// The step is what marks a failure here: several faults carry the status Ok because there is no
// more to tell. Callers must therefore not judge by the status.
Fault findOrientation(Element solid, Element face, int& sense) {
  if (solid < 1) return {9001, Status::Ok};
  if (face < 1) return {9002, Status::Ok};
  sense = 0;
  if (typeOf(solid) != ElementType::Solid) return {9003, Status::Ok};
  // A failure to read the state is its own; the state of a solid that cannot be read is not known to be 0.
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return {9005, infos.status};
  // Tested before the walk over the forms, so a faceted solid is refused without looking for the
  // face.
  if (infos.state == SolidState::Faceted) return {9004, Status::Ok};

  Element form = 0;
  if (const Fault fault = findFormWithFace(solid, face, 9005, form)) return fault;
  int error = 0;
  // `sense` is still 0 when no form has the face or when the call gives no direction; both end as
  // step 9007, the first with error 0.
  if (form != 0) platform::klborn(form, rankAmongParents(form, face), sense, error);
  return sense != 0 ? Fault{} : Fault{9007, error};
}

}  // namespace

Fault references::listForms(Element element, int step, std::vector<Element>& forms) {
  const SolidInfos infos = solidInfosOf(element);
  if (infos.status != Status::Ok) return {step, infos.status};
  // Sized before the loop, which writes by index. Lack of memory shares its step with a failed
  // count, and the status tells them apart.
  if (!tryResize(forms, infos.formCount)) return {step, Status::NoMemory};
  for (int number : oneTo(infos.formCount))
    if (const int status = GetFR(element, number, forms[number - 1])) return {step + 1, status};
  return {};
}

int references::statusOfUnreadLabels(Element form) {
  // If the header block itself can be read, the fault lies in its table of labels; otherwise the
  // reader's own status is passed on.
  const BlockView block = blockOf(form, Block::Header);
  return block ? Status::BadDefinition : readerStatus(block);
}

// The result points into the table's entries and is no copy, so use it while the table is there.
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
  // Takes both arrays over before anything is copied, so they are deleted on each way out,
  // including when the vector finds no memory.
  const std::unique_ptr<int[]> arrays[] = {std::unique_ptr<int[]>{found}, std::unique_ptr<int[]>{keys}};
  if (!unlessOutOfMemory(false, [&] {
        faces.assign(found, found + count);
        return true;
      }))
    return Status::NoMemory;
  // After a failed lookup the count is 0 and the arrays are null, so the faces are emptied and the
  // key is 0; keys[0] is not read. One key is enough, as all the entries are equal.
  key = count > 0 ? keys[0] : 0;
  return status;
}

// The caller's arrays are set only at the end, when both allocations have succeeded. After a
// failure `count` is 0 and the two pointers keep what they held, while `form` may already name the
// form of the label.
int GetFacesFromSvl(Element solid, int svl, Element& form, int& count, Element*& faces, int*& keys) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetFacesFromSvl ;");
  form = count = 0;
  const FaceLabel* label = nullptr;
  if (const Fault fault = findLabel(solid, svl, form, label)) return report.fail(fault);

  const Table<const int> ranks = label->ranks();
  std::unique_ptr<Element[]> newFaces{new (std::nothrow) Element[ranks.size()]};
  std::unique_ptr<int[]> newKeys{new (std::nothrow) int[ranks.size()]};
  // The same step as for unread labels in findLabel(); the status NoMemory sets it apart.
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

// The first argument has no effect. Both dump lines are written after a failure as well, the
// second then with number 0.
int GetSvlFromFrDJrel(int, Element form, int djrel, int& svl) {
  dumpStream() << "GetSvlFromFrDJrel entree avec " << form << " et djrel= " << djrel << "\n";
  svl = 0;
  const Fault fault = searchForm(form, djrel, svl);
  // Packs step and status into one number: step 9001 with status 262 gives 90010262.
  if (fault) platform::RukSysBftier(fault.step * 10000 + fault.status, "erreur GetSvlFromFrDJrel ;", 0);
  dumpStream() << "GetSvlFromFrDJrel ... Numsvl= " << svl << "\n";
  return fault.status;
}

int IJrelGlobalFr(Element solid, Element form, int mode, int& count, Element*& faces, int*& irels, int*& keys,
                  Element*& primitives, int*& attributes) {
  constexpr auto report = ClassReport::stepOnly("IJrelGlobalFr erreur");
  count = 0;
  if (const Fault fault = checkFormOfSolid(solid, form)) return report.fail(fault);
  // From here on `count` is the number of the form's parents, also after a failure. It is the size
  // of the arrays made below and the limit for the loop.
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
      // Checked before writing, so that labels listing more ranks than the form has faces cannot
      // run past the arrays. With 6 faces, a seventh rank stops here; with only 5 ranks, the
      // comparison after the loop fails with the same step.
      if (listed == count) return report.fail(9011, Status::Malformed);
      faces[listed] = parentOf(form, rank);
      irels[listed] = label.irel;
      keys[listed] = label.key;
      if (withPrimitives) {
        // `irel` is the rank of the primitive among the solid's parents, so this asks the solid
        // and not the form.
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
  // Only the list matters here; `last` is there because the function needs a place for it. No
  // match leaves the list empty, and the call succeeds without appending anything.
  if (const int status = GetSvlFromIJrel(LabelSearch::All, solid, irel, key, last, &svls))
    return report.fail(9002, status);

  for (int svl : svls) {
    references::LabelledFaces label;
    // Each number is looked up by a new walk over the forms. If one fails, the faces of the labels
    // before it stay in the caller's lists.
    if (const int status = label.read(solid, svl)) return report.fail(9003, status);
    for (Element face : label.faces) {
      faces->Append(face);
      forms->Append(label.form);
      // The key stored in the label, which is how faces are told apart when the search was made
      // with key 0.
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
    // A form given by itself is searched alone, and its solid is needed only to find the primitive
    // from `irel`.
    if (SolideFromFr(form, solid) != Status::Ok) return kNoSolid;
  } else {
    // A solid whose forms cannot be counted has none that numbers the face; a form that cannot be had is a failure.
    constexpr int kCounts = 1, kForm = 2;
    // The two constants serve as steps, so the step tells which part failed. A failed count is not
    // returned: the search has set `form` to 0 by then, and the next line answers with a foreign
    // face.
    if (const Fault fault = findFormWithFace(solid, face, kCounts, form); fault.step == kForm) return fault.status;
    if (form == 0) return kForeignFace;
  }

  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return kNoLabels;
  // A face that no label lists is no failure: the outputs stay 0 and the status is Ok.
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
    // An otherwise empty label, made only so that attributeValue() reads the face's attribute in
    // the same way as a stored one.
    FaceLabel own{};
    platform::lecivi(face, own.attribute);
    attribute = own.attributeValue();
    return Status::Ok;
  }
  int irel = 0, key = 0;
  const int status = IrelFromSolidFace(element, face, irel, key, primitive, attribute);
  // The call above is silent, so its failure is reported here, with its result as the status. A
  // missing face has already returned without a report.
  return status == Status::Ok ? status : ClassReport::wideStepAndStatus("PrimFromSolidFace").fail(1, status);
}

int GetFaceOrientation(Element solid, Element face, int& sense) {
  const Fault fault = findOrientation(solid, face, sense);
  // Finishes with the step, since a fault from findOrientation() may have the status Ok and would
  // otherwise look like success.
  return ClassReport::wideStepAndStatus("Erreur GetFaceOrientation ;").finishWithStep(fault);
}

}  // namespace yelt
