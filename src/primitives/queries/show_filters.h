// Chooses, among elements to migrate or display, those that are shown and are not part of another.
#pragma once

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

/// Add() the elements, Run(), then read the result. A run overwrites the scratch integers of the elements that it looks
/// at. Flags are 0 or not.
class YELT_API RukNoShowAndFamilyFilters {
 public:
  using Flag = unsigned char;

  RukNoShowAndFamilyFilters(int modelNumber, Flag removeFaceBoundary, Flag removeFaceSupport,
                            Flag removeSkinAndVolumeParent, Flag removeHidden, Flag removeSolidFather,
                            Flag layerFilterActive, Flag forceFaceSupport);
  RukNoShowAndFamilyFilters(KordynModel* model, Flag removeFaceBoundary, Flag removeFaceSupport,
                            Flag removeSkinAndVolumeParent, Flag removeHidden, Flag removeSolidFather,
                            Flag layerFilterActive, Flag forceFaceSupport);
  RukNoShowAndFamilyFilters(const RukNoShowAndFamilyFilters&);
  RukNoShowAndFamilyFilters& operator=(const RukNoShowAndFamilyFilters&);
  virtual ~RukNoShowAndFamilyFilters();

  /// Applies the switches that the environment defines.
  virtual void SetUIBehaviour();

  /// Keep the curves that bound a listed face, the surface under one, the faces of a listed skin or volume, what a
  /// listed solid is built on, and the elements that are not shown.
  void KeepFaceBoundary();
  void KeepFaceSupport();
  void KeepSkinAndVolumeParent();
  void KeepSolidFather();
  void KeepHiddenElement();
  /// Whether hidden elements are removed, in spite of its name.
  Flag KeepHiddenElement_IsActive();
  /// Adds the surface under each listed face.
  void ForceFaceSupport();
  /// Keeps the boundaries of faces and the faces of bodies.
  void InactivateQuickPaste();
  /// Keeps the boundaries of faces, hidden elements and all layers.
  void InactiveAll();
  /// Solids with a history, and elements of no listed type, then have to be shown too.
  void SetDetailMode();
  /// The filter stays the caller's, and is only handed to IsShownByLayerFilter().
  void SetLayerFilter(void* filter);

  /// A `type` of 0 is read from the model.
  void Add(Element element, int type, int subtype);
  void Run();

  // These append what is left. `geometry` gets curves, lines, surfaces, faces, skins and then other wires.

  void GetResult(RukRawCollint& all);
  void GetResult(RukRawCollint& instances, RukRawCollint& bodies, RukRawCollint& geometry);
  void GetResultExt(RukRawCollint& instances, RukRawCollint& bodies, RukRawCollint& geometry, RukRawCollint& others);

 protected:
  /// Appends the element unless it is hidden or the list is full.
  virtual void ApplyShowFilter(RukRawCollint& list, Element element);

 private:
  /// What RemoveTaggedElem() does beyond removing the marked entries.
  enum Removal { MarkedOnly, MarkingSupports, AlsoBySupport };

  virtual Flag IsShownByLayerFilter(Element element, void* filter);

  RukRawCollint* listFor(Element element, int type);
  void RunFaceBoundary(RukRawCollint& curves);
  void runFaceSupports();
  void runSolidFathers();
  void TagFatherFromClosedBodies(const RukRawCollint& bodies);
  void AddTaggedSupport(const RukRawCollint& faces, RukRawCollint& out, int& count);
  void RemoveTaggedElem(RukRawCollint& list, int& count, int mode);
  void removeMarked(RukRawCollint& list, Removal mode = MarkedOnly);
  void GetResultFromList(const RukRawCollint& list, RukRawCollint& out);

  KordynModel* model_ = nullptr;
  int modelNumber_;
  // An element that is removed leaves 0 in its place.
  CopiedHostList curves_, lines_, surfaces_, faces_, skins_, wires_, solids_, others_, instances_, volumes_;
  bool removeHidden_;
  bool removeFaceBoundary_;
  bool removeFaceSupport_;
  bool forceFaceSupport_;
  bool removeSkinAndVolumeParent_;
  bool removeSolidFather_;
  bool layerFilterActive_;
  bool detailMode_ = false;
  void* layerFilter_ = nullptr;
};

}  // namespace yelt
