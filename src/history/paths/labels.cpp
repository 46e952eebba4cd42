/*
 * Translates between the labels of a solid, the names of its faces and the forms that carry them.
 * A label is a running number over the forms of an element; `sorlsv` breaks it down into a form
 * and a number within that form, and `soijn2` lists the names of the faces around that one.
 * `listNamesAround` joins the two for callers that weigh labels by their surroundings, while
 * `appendLabelsOf` goes the other way, from a name to its labels.
 */
#include "history/paths/labels.h"

#include <algorithm>

#include "history/forms/form_access.h"
#include "history/forms/label_queries.h"
#include "history/paths/path_walk.h"
#include "platform/adjacency.h"
#include "platform/entities.h"
#include "support/class_report.h"

namespace yelt {

using namespace paths;

namespace {

Fault listFaces(Element form, int numberInForm, CallerArray<Element> faces) {
  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return {1, Status::MissingBlock};
  // A number outside the table gives an empty list and no error; only a missing table is a
  // failure.
  if (numberInForm < 1 || numberInForm > labels.size()) return {};

  for (int rank : labels.nth(numberInForm).ranks()) {
    Element face = 0;
    int error = 0;
    if (platform::giurec(parentOf(form, rank), face, error) != 0) return {3, error};
    if (!faces.append(face)) return noMemory(2);
  }
  return {};
}

/// The ranks, ascending, of those faces that are the form's.
Fault findRanks(Element form, Table<Element> faces, WorkArray<int>& ranks) {
  constexpr int kBuiltInParents = 2000;

  int error = 0;
  // The input is copied because `face` is also the output. The entries are converted and sorted in
  // place, so the caller's list changes too; the binary search below needs that order.
  for (Element& face : faces)
    if (platform::giucnz(Element{face}, face, error) != 0) return {5, error};
  std::sort(faces.begin(), faces.end());

  const int parentCount = parentCountOf(form);
  ScratchArray<Element, kBuiltInParents> parents;
  if (!parents.obtain(parentCount)) return noMemory(6);
  platform::lectp1(form, parentCount, parents.data());
  for (int rank : oneTo(parentCount))
    if (std::binary_search(faces.begin(), faces.end(), parents.data()[rank - 1]) && !ranks.append(rank))
      return noMemory(4);
  return {};
}

// Goes from the numbered face to its own faces, from these to the bordering ones, and back through
// their ranks among the form's parents to the labels that contain them. A label with several
// bordering ranks gives one name.
Fault listNeighbours(Element form, int numberInForm, CallerArray<FaceName> names) {
  ScopedList<Element> own;
  ScopedList<Element> bordering;
  Element designation = 0;
  int error = 0;
  sofanv(form, numberInForm, platform::data, own, error);
  if (error != Status::Ok) return {1, error};
  if (platform::giurec(form, designation, error) != 0) return {2, error};
  if (platform::ytfafs(designation, own.size(), own.entries().data(), platform::data, bordering, error) != 0)
    return {3, error};

  WorkArray<int> ranks;
  if (const Fault fault = findRanks(form, bordering.entries(), ranks)) return fault;
  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return {8, Status::MissingBlock};

  const auto borders = [&ranks](int rank) { return std::binary_search(ranks.begin(), ranks.end(), rank); };
  // No more names are taken than there are bordering ranks, which ends the scan early once that
  // many labels have matched. Without any bordering rank it stops at the first label.
  const int most = names.size() + ranks.size();
  for (const FaceLabel& label : labels) {
    if (names.size() == most) break;
    if (std::any_of(label.ranks().begin(), label.ranks().end(), borders) && !names.append({label.irel, label.key}))
      return noMemory(7);
  }
  return {};
}

}  // namespace

int appendLabelsOf(FaceName face, Element searched, const void* base, WorkArrayDescriptor& labels) {
  // To the look-up, an irel of 0 would stand for any.
  if (face.irel == 0) return Status::Ok;
  int error = Status::Ok;
  // It lists the solid's forms in a list of its own, which may be refused room.
  const bool listed =
      unlessOutOfMemory(false, [&] { return socssv(searched, face.irel, face.jrel, labels, base, 0, 0, error) == 0; });
  // A look-up that fails without an error word, as when memory runs out inside it, is reported as
  // a lack of memory and not as success.
  return listed || error != Status::Ok ? error : Status::NoMemory;
}

// A failure to find the form is reported as `firstStep`, one to list the names as the step after
// it, so callers must keep both numbers free.
Fault listNamesAround(Element searched, int label, int firstStep, ScopedList<FaceName>& names) {
  int formIndex = 0;
  int numberInForm = 0;
  Element form = 0;
  int error = 0;
  if (unlessOutOfMemory(1, [&] { return sorlsv(searched, label, formIndex, numberInForm, form, error); }) != 0)
    return {firstStep, error != Status::Ok ? error : Status::NoMemory};
  soijn2(form, numberInForm, platform::data, names, error);
  return error != Status::Ok ? Fault{firstStep + 1, error} : Fault{};
}

int sorlsv(const Element& element, const int& label, int& formIndex, int& numberInForm, Element& form, int& error) {
  const Report report = Report::stepAndError("SORLSV;", error);

  if (label < 1) return report.fail(1, Status::BadMode);
  const auto [type, subtype] = kindOf(element);
  const bool gathersPieces = type == ElementType::ClosedForm && subtype != FormKind::Piece;
  FormList list;
  if (const Fault fault = obtainList(list, Fault{0, Status::NoMemory},
                                     [&] { return gathersPieces ? FormList{parentsOf(element)} : piecesOf(element); }))
    return report.fail(fault);

  // `left` is the label counted from the current form on. With label counts 4, 3 and 5, label 6
  // leaves 2 after the first form and so is number 2 of form 2.
  int left = label;
  int index = 0;
  for (Element candidate : list.forms) {
    ++index;
    const BlockView block = blockOf(candidate, Block::Header);
    if (!block) return report.fail(4, Status::MissingBlock);
    // A negative count is taken as 0, since subtracting it would raise `left`.
    const int labelCount = std::max<int>(block.read<std::int16_t>(offsetof(FormHead, labelCount)), 0);
    if (left <= labelCount) {
      formIndex = index;
      numberInForm = left;
      form = candidate;
      return report.ok();
    }
    left -= labelCount;
  }
  // An error in listing the forms matters only here: a label that lies in the forms obtained
  // before it is still answered.
  return list.error != Status::Ok ? report.fail(2, list.error) : report.fail(wrongType(gathersPieces ? 9 : 3));
}

void sofanv(const Element& form, const int& numberInForm, const void* base, WorkArrayDescriptor& faces, int& error) {
  CallerArray<Element> list{base, faces};
  // On failure the whole list is released, so the caller never sees a partial one.
  if (Report::stepAndError("SOFANV ;", error).finish(listFaces(form, numberInForm, list)) != 0) list.release();
}

void soijn2(const Element& form, const int& numberInForm, const void* base, WorkArrayDescriptor& names, int& error) {
  CallerArray<FaceName> list{base, names};
  if (Report::stepAndError("SOIJN2 ;", error).finish(listNeighbours(form, numberInForm, list)) != 0) list.release();
}

}  // namespace yelt
