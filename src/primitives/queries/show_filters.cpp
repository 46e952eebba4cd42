/*
 * Sorts elements into lists by type, leaves out the hidden ones and then drops those that others
 * already bring along, such as the boundary curves of listed faces. The calls belong in this
 * order: Add() for the elements, Run() once, then one of the GetResult functions. Run() works by
 * marks in the scratch integers of the elements themselves, which its passes share, so each pass
 * clears the marks of the lists that it will test. A dropped entry becomes 0 in its list and is
 * skipped when the results are copied.
 */
#include "primitives/queries/show_filters.h"

#include <cstdlib>

#include "platform/entities.h"
#include "platform/topology.h"
#include "primitives/queries/solids.h"
#include "primitives/stored_blocks.h"
#include "support/element_walks.h"
#include "support/elements.h"
#include "support/status.h"

namespace yelt {
namespace {

// The cap is checked in ApplyShowFilter() only; entries that are appended directly are not held to
// it.
constexpr int kMaxListSize = 32767;

/// The variable only says whether there is a cap, not where. It is read once in a process.
bool listsAreCapped() {
  static const bool capped = [] {
    const char* value = platform::RukGetEnv("RukYeltFrinMaxNumberOfElements");
    // Lists are capped when the variable is unset. A value of 0, or text that does not start with
    // a number, lifts the cap.
    return !value || std::atoi(value) != 0;
  }();
  return capped;
}

// A mark is the element that caused it, kept in the scratch integer. Element 0 has none and takes none.

void mark(Element element, Element cause) {
  int ignored = 0;
  if (element > 0) platform::modztr(element, cause, ignored);
}

Element markOf(Element element) {
  Element cause = 0;
  if (element > 0) platform::lecztr(element, cause);
  return cause;
}

// Entries already set to 0 do no harm here, since mark() passes over them.
void clearMarks(const RukRawCollint& list) {
  for (Element element : list) mark(element, 0);
}

// Gives 0 when there is no face or no surface can be found. The mark functions accept that 0, so
// callers need not test for it.
Element supportOf(Element face) {
  Element surface = 0;
  int surfaceType = 0;
  return face > 0 && platform::recfon(face, surface, surfaceType) == 0 ? surface : 0;
}

/// A solid that can be rebuilt is needed even when it is hidden; one that cannot be judged is kept too.
bool isAlwaysKept(Element solid) {
  const SolidInfos infos = solidInfosOf(solid);
  return infos.status != Status::Ok || (infos.historyLength > 0 && infos.formCount > 0);
}

}  // namespace

RukNoShowAndFamilyFilters::RukNoShowAndFamilyFilters(int modelNumber, Flag removeFaceBoundary, Flag removeFaceSupport,
                                                     Flag removeSkinAndVolumeParent, Flag removeHidden,
                                                     Flag removeSolidFather, Flag layerFilterActive,
                                                     Flag forceFaceSupport)
    : modelNumber_(modelNumber),
      removeHidden_(removeHidden),
      removeFaceBoundary_(removeFaceBoundary),
      removeFaceSupport_(removeFaceSupport),
      forceFaceSupport_(forceFaceSupport),
      removeSkinAndVolumeParent_(removeSkinAndVolumeParent),
      removeSolidFather_(removeSolidFather),
      layerFilterActive_(layerFilterActive) {}

RukNoShowAndFamilyFilters::RukNoShowAndFamilyFilters(KordynModel* model, Flag removeFaceBoundary,
                                                     Flag removeFaceSupport, Flag removeSkinAndVolumeParent,
                                                     Flag removeHidden, Flag removeSolidFather, Flag layerFilterActive,
                                                     Flag forceFaceSupport)
    : RukNoShowAndFamilyFilters(model ? model->GetMnum() : 0, removeFaceBoundary, removeFaceSupport,
                                removeSkinAndVolumeParent, removeHidden, removeSolidFather, layerFilterActive,
                                forceFaceSupport) {
  // Keeping the model lets ApplyShowFilter() ask for its number again before each test. With a
  // null model, the number stays 0.
  model_ = model;
}

RukNoShowAndFamilyFilters::RukNoShowAndFamilyFilters(const RukNoShowAndFamilyFilters&) = default;
RukNoShowAndFamilyFilters& RukNoShowAndFamilyFilters::operator=(const RukNoShowAndFamilyFilters&) = default;
RukNoShowAndFamilyFilters::~RukNoShowAndFamilyFilters() = default;

// Switches

void RukNoShowAndFamilyFilters::SetUIBehaviour() {
  // Each variable counts by being set, whatever its value. None of them can turn a switch back.
  if (platform::RukGetEnv("KEEP_HIDDEN_ELEMENT")) KeepHiddenElement();
  if (platform::RukGetEnv("INACTIVE_QUICK_PASTE")) InactivateQuickPaste();
  if (platform::RukGetEnv("RUKYELTFRIN_FORCE_FACE_UNDERLYING_GEOMETRY")) ForceFaceSupport();
}

void RukNoShowAndFamilyFilters::KeepFaceBoundary() { removeFaceBoundary_ = false; }
void RukNoShowAndFamilyFilters::KeepFaceSupport() { removeFaceSupport_ = false; }
void RukNoShowAndFamilyFilters::KeepSkinAndVolumeParent() { removeSkinAndVolumeParent_ = false; }
void RukNoShowAndFamilyFilters::KeepSolidFather() { removeSolidFather_ = false; }
void RukNoShowAndFamilyFilters::KeepHiddenElement() { removeHidden_ = false; }
RukNoShowAndFamilyFilters::Flag RukNoShowAndFamilyFilters::KeepHiddenElement_IsActive() { return removeHidden_; }
void RukNoShowAndFamilyFilters::ForceFaceSupport() { forceFaceSupport_ = true; }
// Turns off two of the passes in Run(), so that boundary curves and the faces of skins and volumes
// stay listed.
void RukNoShowAndFamilyFilters::InactivateQuickPaste() { removeFaceBoundary_ = removeSkinAndVolumeParent_ = false; }
void RukNoShowAndFamilyFilters::InactiveAll() { removeFaceBoundary_ = removeHidden_ = layerFilterActive_ = false; }
void RukNoShowAndFamilyFilters::SetDetailMode() { detailMode_ = true; }

void RukNoShowAndFamilyFilters::SetLayerFilter(void* filter) {
  // The filter takes part only when it is not null, even though the switch is on.
  layerFilter_ = filter;
  layerFilterActive_ = true;
}

// Collecting

void RukNoShowAndFamilyFilters::Add(Element element, int type, int) {
  // Type 0 asks for the type to be looked up; any other value is used as given.
  if (type == 0) type = typeOf(element);
  if (layerFilterActive_ && layerFilter_ && !IsShownByLayerFilter(element, layerFilter_)) return;
  RukRawCollint* list = listFor(element, type);
  if (!list) return;
  // Elements of no listed type and solids that must be kept skip both the visibility test and the
  // cap. In detail mode they go through both like the rest.
  const bool exempt = list == &others_ || (list == &solids_ && isAlwaysKept(element));
  if (exempt && !detailMode_) {
    list->Append(element);
  } else {
    ApplyShowFilter(*list, element);
  }
}

/// Null for an element that is never listed.
RukRawCollint* RukNoShowAndFamilyFilters::listFor(Element element, int type) {
  switch (type) {
    case ElementType::Curve: return &curves_;
    case ElementType::Line: return &lines_;
    case ElementType::Plane:
    case ElementType::Surface: return &surfaces_;
    case ElementType::Face: return &faces_;
    case ElementType::OpenForm:
    case ElementType::ClosedForm: return &skins_;
    case ElementType::Skin: {
      // A skin is listed only when its kind is recorded and is 0; without the record it is left
      // out.
      const auto* kind = blockOf(element, Block::SkinKind).record<std::int16_t>();
      return kind && *kind == 0 ? &skins_ : nullptr;
    }
    case ElementType::Solid: return &solids_;
    case ElementType::Instance: return &instances_;
    case ElementType::Volume: return &volumes_;
  }
  // Some of these types have no name here: nothing else in the library reads them.
  for (int wire : {ElementType::Point, ElementType::AxisSystem, 11, ElementType::CompositeCurve,
                   ElementType::ForeignShape, 25, ElementType::ItemGroup, 37, 46, ElementType::SplineSurface})
    if (type == wire) return &wires_;
  // For the remaining types the number of drawing planes decides: with none the element goes to
  // the general list, otherwise it is not listed.
  int drawingPlanes = 0;
  platform::lecnpl(element, drawingPlanes);
  return drawingPlanes == 0 ? &others_ : nullptr;
}

void RukNoShowAndFamilyFilters::ApplyShowFilter(RukRawCollint& list, Element element) {
  // Once a list is full, further elements are left out without a report.
  if (listsAreCapped() && list.Size() >= kMaxListSize) return;
  if (removeHidden_) {
    if (model_) modelNumber_ = model_->GetMnum();
    int inSpace = 0, inDrawing = 0, ignored = 0;
    platform::girvis(modelNumber_, element, inSpace, inDrawing, ignored);
    // An element is hidden only when it is seen neither in space nor in the drawing; one of the
    // two is enough to keep it.
    if (inSpace == 0 && inDrawing == 0) return;
  }
  list.Append(element);
}

RukNoShowAndFamilyFilters::Flag RukNoShowAndFamilyFilters::IsShownByLayerFilter(Element, void*) { return true; }

// Filtering

void RukNoShowAndFamilyFilters::Run() {
  // Boundaries and supports are handled while the face list is still complete. The faces of skins
  // and volumes are dropped afterwards, and a face that has become 0 could no longer lead to its
  // curves or its surface.
  if (removeFaceBoundary_) {
    RunFaceBoundary(lines_);
    RunFaceBoundary(curves_);
  }
  runFaceSupports();
  if (removeSkinAndVolumeParent_ && faces_.Size() > 0) {
    // Marks on the faces may remain from earlier work and would remove faces that belong to no
    // listed body.
    clearMarks(faces_);
    TagFatherFromClosedBodies(skins_);
    TagFatherFromClosedBodies(volumes_);
    removeMarked(faces_, MarkingSupports);
  }
  if (removeSolidFather_) runSolidFathers();
}

void RukNoShowAndFamilyFilters::RunFaceBoundary(RukRawCollint& curves) {
  // Clears, marks and removes in that order. A curve is dropped when one of the listed faces is
  // bounded by it; curves of other faces stay.
  clearMarks(curves);
  for (Element face : faces_)
    for (Element link : eachParent(face))
      if (Element curve = 0; platform::recsyn(link, curve) == 0) mark(curve, face);
  removeMarked(curves);
}

void RukNoShowAndFamilyFilters::runFaceSupports() {
  clearMarks(surfaces_);
  // Afterwards each support that was found carries a mark, whether it is listed or not. What
  // follows depends on the switches, and forcing supports takes precedence over removing them.
  for (Element face : faces_) mark(supportOf(face), face);
  if (forceFaceSupport_) {
    clearMarks(surfaces_);  // those left marked are not listed yet
    int added = 0;
    AddTaggedSupport(faces_, surfaces_, added);
  } else if (removeFaceSupport_) {
    removeMarked(surfaces_);
  }
}

void RukNoShowAndFamilyFilters::runSolidFathers() {
  RukRawCollint* const candidates[] = {&skins_, &volumes_, &faces_, &surfaces_};
  // The four lists are cleared together because the marks set below are tested in all of them.
  for (const RukRawCollint* list : candidates) clearMarks(*list);

  RukRawCollint fathers;
  RukRawCollint* collected = &fathers;
  int status = Status::Ok;
  for (Element solid : solids_) status = ParentsDeSolide(solid, collected);
  if (status != Status::Ok) return;

  // Any cause other than 0 serves as a mark, so each father simply stands as its own.
  for (Element father : fathers) mark(father, father);
  for (RukRawCollint* list : candidates) removeMarked(*list);
}

// Marks the faces of each body, listed or not. Nothing is removed yet, so that skins and volumes
// can both be marked before the faces are tested.
void RukNoShowAndFamilyFilters::TagFatherFromClosedBodies(const RukRawCollint& bodies) {
  for (Element body : bodies)
    for (Element face : eachParent(body)) mark(face, body);
}

void RukNoShowAndFamilyFilters::AddTaggedSupport(const RukRawCollint& faces, RukRawCollint& out, int& count) {
  for (Element face : faces) {
    const Element support = supportOf(face);
    // Relies on the marks left by runFaceSupports(): an unmarked support is either listed already
    // or was not found.
    if (markOf(support) == 0) continue;
    out.Append(support);
    ++count;
  }
}

// Replaces marked entries by 0 and adds their number to `count`. The list keeps its length, so it
// can be changed while it is being walked. Entries that are 0 already have no mark and are not
// counted again.
void RukNoShowAndFamilyFilters::RemoveTaggedElem(RukRawCollint& list, int& count, int mode) {
  // The mark of a support names a face. If that is another face, itself marked, then this one lies
  // on the same surface as a dropped face: with face 5 marked and their common support marked by
  // 5, face 6 is dropped too.
  const auto sharesSupportWithMarked = [](Element face) {
    const Element other = markOf(supportOf(face));
    return other != face && markOf(other) != 0;
  };
  for (Element& element : list) {
    if (markOf(element) == 0 && !(mode == AlsoBySupport && sharesSupportWithMarked(element))) continue;
    // Leaves the dropped face as the mark of its support, which is what the comparison by support
    // looks for. It has to come before the entry is set to 0, when the face would be lost.
    if (mode == MarkingSupports) mark(supportOf(element), element);
    element = 0;
    ++count;
  }
}

void RukNoShowAndFamilyFilters::removeMarked(RukRawCollint& list, Removal mode) {
  int removed = 0;
  RemoveTaggedElem(list, removed, mode);
}

// Results

void RukNoShowAndFamilyFilters::GetResult(RukRawCollint& all) { GetResult(all, all, all); }

// Elements of no listed type are put with the geometry here; GetResultExt() keeps them apart.
void RukNoShowAndFamilyFilters::GetResult(RukRawCollint& instances, RukRawCollint& bodies, RukRawCollint& geometry) {
  GetResultExt(instances, bodies, geometry, geometry);
}

// The order matters when the caller gives the same list more than once.
void RukNoShowAndFamilyFilters::GetResultExt(RukRawCollint& instances, RukRawCollint& bodies, RukRawCollint& geometry,
                                             RukRawCollint& others) {
  for (const RukRawCollint* list : {&curves_, &lines_, &surfaces_, &faces_, &skins_})
    GetResultFromList(*list, geometry);
  // Volumes come before the wires and solids after them, so with one list for everything the two
  // kinds of body are not side by side.
  GetResultFromList(volumes_, bodies);
  GetResultFromList(wires_, geometry);
  GetResultFromList(solids_, bodies);
  GetResultFromList(instances_, instances);
  GetResultFromList(others_, others);
}

// Appends without emptying `out` and leaves the source list as it is, so asking twice with the
// same list gives the elements twice.
void RukNoShowAndFamilyFilters::GetResultFromList(const RukRawCollint& list, RukRawCollint& out) {
  for (Element element : list)
    if (element > 0) out.Append(element);
}

}  // namespace yelt
