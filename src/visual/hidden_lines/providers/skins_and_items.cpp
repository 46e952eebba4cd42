// Bodies without a history (volumes, skins and single pieces), and groups of items.
#include "faceted/form_elements.h"
#include "platform/entities.h"
#include "platform/faceting.h"
#include "platform/items.h"
#include "support/elements.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/providers/face_selection.h"
#include "visual/hidden_lines/providers/providers.h"
#include "visual/hidden_lines/scene/dispatch.h"

namespace yelt {

using namespace hlr;
using platform::ListedCurve;
using platform::ListedFace;

namespace {

constexpr int kListingOptions = platform::Listing::Curves | platform::Listing::OwnAttributes;

/// The rule of marks that a label asks for.
auto marksFor(const char* label) {
  // Of a label that is no projection, only the last character counts, so the caller must pass at
  // least kLength characters. The answer is captured by value, and the rule does not depend on the
  // label afterwards.
  const bool drawsAll =
      Label::isProjection(label) || label[Label::kLength - 1] == Label::AllBorders[Label::kLength - 1];
  return [drawsAll](HlrPieceRecord&, const ListedCurve& curve, int& mark) {
    mark = drawsAll ? EdgeMark::Sharp : markByKind(curve);
    return Fault{};
  };
}

// A closed form takes the fineness of solids directly. Other bodies try their own setting, then
// that of their type, and fall back on that of solids when both calls return nonzero.
Fineness finenessOfBody(const HlrFrRecord& body) {
  constexpr int kSet = platform::DisplaySet::General;
  Fineness fineness;
  if (body.type == ElementType::ClosedForm || (platform::vi173r(body.elem, kSet, fineness.sag, fineness.step) != 0 &&
                                               platform::vi173s(body.type, kSet, fineness.sag, fineness.step) != 0))
    platform::vi173s(ElementType::Solid, kSet, fineness.sag, fineness.step);
  return fineness;
}

// Listing, box and window test come first, so a body outside the window leaves the selection empty
// without a fault. Faces are added before endBody closes the body, and the curves follow.
Fault selectOfBody(const HlrFrRecord& body, const WindowTest& window, FaceSelection& selection) {
  constexpr int kWholeBody = 64;  // the host expects it for a body, and not for an item
  constexpr int kBodyOptions = kWholeBody | kListingOptions;
  int error = 0, labels = 0, noBox = 0, viewClass = ViewClass::Inside;
  FaceSelection::Listing listing;
  if (platform::sorskb(body.elem, body.visual, kBodyOptions, labels, platform::data, listing.faces, platform::data,
                       listing.curves, error) != 0)
    return {1, error};
  FloatBox box;
  if (vshbel(body.elem, body.type, box, noBox, error) != 0) return {10, error};
  // Without a box there is nothing to test: the class keeps its initial Inside and the whole body
  // is taken.
  if (const Fault fault = noBox ? Fault{} : window.classify(box, 12, viewClass)) return fault;
  if (viewClass == ViewClass::Outside) return {};

  for (const ListedFace& face : listing.faces.table<ListedFace>())
    if (const Fault fault = selection.addFace(face)) return fault;
  if (const Fault fault = selection.endBody(body.elem)) return fault;
  return selection.addCurves(listing.curves.table<ListedCurve>());
}

/// An item is a group of itself.
int listItems(Element element, ScopedDescriptor& items, int& error) {
  // Both branches leave the items in the same kind of table, so callers need not tell a single
  // item from a group. NoMemory is the one error that the append branch gives, and itmbel reports
  // it under its own code.
  if (typeOf(element) != ElementType::OpenForm) return platform::lecitm(element, platform::data, items, error);
  error = CallerArray<Element>{platform::data, items}.append(element) ? Status::Ok : Status::NoMemory;
  return error != Status::Ok;
}

int askIfPlane(Element item, bool& isPlane, int& error) {
  int flag = 0;
  Element designation = 0;
  // The surface is looked at only for items of faces; other kinds give `isPlane` false and no
  // failure.
  const bool failed = kindOf(item) == TypeAndSubtype{ElementType::OpenForm, platform::ItemKind::Faces} &&
                      (platform::giurec(item, designation, error) != 0 || platform::fr2gpl(designation, flag, error));
  isPlane = flag != 0;
  return failed;
}

/// Takes the items of a group in turn. The labels of each follow those of the items before it, drawn or not.
class ItemSelector {
 public:
  ItemSelector(const HlrFrRecord& group, const WindowTest& window, FaceSelection& selection)
      : group_(group), window_(window), selection_(selection) {}

  Fault select() {
    ScopedDescriptor items;
    if (listItems(group_.elem, items, error_) != 0) return {4, error_};
    // The offset grows after an item is done, by all its labels. With items of 5 and 3 labels,
    // face 2 of the second item becomes 7, and the third item starts after 8.
    for (Element item : items.table<Element>()) {
      int labels = 0;
      if (const Fault fault = selectOf(item, labels)) return fault;
      labelsBefore_ += labels;
    }
    return {};
  }

 private:
  Fault selectOf(Element item, int& labels) {
    bool isPlane = false;
    if (askIfPlane(item, isPlane, error_) != 0) return {14, error_};
    // Planes and items without faces add nothing to the selection, but their labels are counted so
    // that later items keep their numbers.
    if (isPlane || subtypeOf(item) != platform::ItemKind::Faces)
      return sonkit(item, labels, error_) != 0 ? Fault{isPlane ? 12 : 13, error_} : Fault{};

    FaceSelection::Listing listing;
    // This sets `labels` before the window test, so an item outside the window still moves the
    // offset on.
    if (platform::sorskb(item, group_.visual, kListingOptions, labels, platform::data, listing.faces, platform::data,
                         listing.curves, error_) != 0)
      return {1, error_};
    FloatBox box;
    int empty = 0, viewClass = ViewClass::Outside;
    if (itmbel(item, 0, box, empty, error_) != 0) return {3, error_};
    // For an item outside, the fault returned here is the empty one, which the caller takes for
    // success.
    if (const Fault fault = window_.classify(box, 3, viewClass); fault || viewClass == ViewClass::Outside) return fault;
    return take(item, listing.faces.table<ListedFace>(), listing.curves.table<ListedCurve>());
  }

  Fault take(Element item, Table<ListedFace> faces, Table<ListedCurve> curves) {
    for (ListedFace& face : faces) {
      // Serials are shifted in place in the listing, before the face goes to the selection. The
      // curves below get the same offset, so that both stay in one numbering.
      face.serial += labelsBefore_;
      if (const Fault fault = face.attribute & FaceBit::NotShown ? Fault{} : selection_.addFace(face)) return fault;
    }
    for (ListedCurve& curve : curves)
      if (curve.number != 0) curve.number += labelsBefore_;
    if (const Fault fault = selection_.endBody(item)) return fault;
    return selection_.addCurves(curves);
  }

  const HlrFrRecord& group_;
  // Held by value, while the group and the selection are references that must outlive the
  // selector.
  const WindowTest window_;
  FaceSelection& selection_;
  int labelsBefore_ = 0;
  int error_ = 0;
};

}  // namespace

int skinfr(const char* label, const HlrFrRecord& piece, int& placed, const Placement& placement, int& count,
           WorkArrayDescriptor& list, int& error, int) {
  const Report report = Report::icod("SKINFR", error);
  count = 0;
  FaceSelection selection;
  // An empty selection is no fault and still goes on to makePieces.
  if (const Fault fault = selectOfBody(piece, {(placed & 1) != 0, placement}, selection)) return report.fail(fault);
  return report.finish(
      selection.makePieces(finenessOfBody(piece), Label::isProjection(label), marksFor(label), count, list));
}

int itmnfr(const char* label, const HlrFrRecord& piece, int& placed, const Placement& placement, int& count,
           WorkArrayDescriptor& list, int& error, int) {
  const Report report = Report::icod("ITMNFR", error);
  count = 0;
  Fineness fineness;
  // One fineness, that of skins, serves the whole group. There is no fallback as for bodies:
  // without it the call fails before any item is read.
  if (platform::vi173s(ElementType::Skin, platform::DisplaySet::General, fineness.sag, fineness.step) != 0)
    return report.fail(2, Status::NoDescription);

  FaceSelection selection;
  if (const Fault fault = ItemSelector{piece, {(placed & 1) != 0, placement}, selection}.select())
    return report.fail(fault);
  // The projection argument is false whatever the label, which here decides only the marks.
  return report.finish(selection.makePieces(fineness, false, marksFor(label), count, list));
}

int itmbel(const Element& element, const int& rank, FloatBox& box, int& empty, int& error) {
  const Report report = Report::icod("ITMBEL", error);
  const auto large = static_cast<float>(largeValue());
  // Each pair of limits starts inverted, so that the first box added replaces both. A group of
  // nothing but planes returns this inverted box with `empty` still 0.
  box = {large, -large, large, -large, large, -large};
  empty = 0;

  FloatBox own;
  if (rank > 0) {
    // Ranks count from 1: rank 4 of an element with 3 parents fails. Zero and negative ranks go on
    // to the items.
    if (rank > parentCountOf(element)) return report.fail(4, Status::BadMode);
    if (platform::blecfr(parentOf(element, rank), own, error) != 0) return report.fail(3);
    box = own;
    return report.ok();
  }

  ScopedDescriptor items;
  if (listItems(element, items, error) != 0) return report.fail(error == Status::NoMemory ? 5 : 1);
  empty = items.count == 0;
  // The union grows in a copy, so a failure halfway leaves the caller with the inverted box and
  // not with a partial one.
  FloatBox all = box;
  for (Element item : items.table<Element>()) {
    bool isPlane = false;
    if (askIfPlane(item, isPlane, error) != 0) return report.fail(1);
    if (isPlane) continue;
    if (platform::blecfr(item, own, error) != 0) return report.fail(2);
    all.addBox(own);
  }
  box = all;
  return report.ok();
}

}  // namespace yelt
