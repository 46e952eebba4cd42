// Between the three names of a face: (irel, key), the number of its label (svl), and the B-rep face itself.
//
// A key is what a label stores: djrel + 2 in a smart solid. Labels are numbered from 1 across all the forms of a solid.
// Arrays that are handed out come from new[], and the caller deletes them.
#pragma once

#include <vector>

#include "history/forms/face_labels.h"
#include "primitives/host_classes.h"
#include "support/export.h"
#include "support/report.h"

namespace yelt {

/// What a label's key is above the face's number in its primitive.
inline constexpr int kKeyOffset = 2;

/// The form that holds a label of a solid, holder or branch form; the label's faces; and its key, once for each face.
/// 262 when there is no such label.
YELT_API int GetFacesFromSvl(Element solid, int svl, Element& form, int& count, Element*& faces, int*& keys);

namespace LabelSearch {
inline constexpr int All = 1;
inline constexpr int First = 2;
}  // namespace LabelSearch

/// The labels of a face in a solid or a form; key 0 stands for any face of the primitive. `svl` is the last that was
/// found, or 0. Unless the mode is `First`, they are all appended to `svls`.
YELT_API int GetSvlFromIJrel(int mode, Element element, int irel, int key, int& svl, RukRawCollint* svls);

/// The number, within one form, of the first label of face `djrel` of any primitive; 0 when there is none.
YELT_API int GetSvlFromFrDJrel(int, Element form, int djrel, int& svl);

/// The mode in which IJrelGlobalFr() also fills its last two arrays.
inline constexpr int kWithPrimitives = 1;

/// Describes every face of one of the solid's forms, label by label. Arrays that are null are made, and stay the
/// caller's after a failure too; any other must have room for all the form's faces.
YELT_API int IJrelGlobalFr(Element solid, Element form, int mode, int& count, Element*& faces, int*& irels, int*& keys,
                           Element*& primitives, int*& attributes);

/// Appends the faces named (irel, key), and for each its form and its key.
YELT_API int GetFacesFromIJrel(Element solid, int irel, int key, RukRawCollint* faces, RukRawCollint* forms,
                               RukRawCollint* keys);

/// What the label of a face of a solid or piece says; all 0 when none lists it. It reports nothing, and returns 1 for a
/// missing argument, 2 for a piece without a solid, 3 for a face that is not the solid's, 4 for a form without labels.
YELT_API int IrelFromSolidFace(Element element, Element face, int& irel, int& key, Element& primitive, int& attribute);
/// With element 0, only the face's own attribute.
YELT_API int PrimFromSolidFace(Element element, Element face, Element& primitive, int& attribute);

/// +1 when the normal of the face's surface points out of the solid, else -1. A failure returns its step.
YELT_API int GetFaceOrientation(Element solid, Element face, int& sense);

namespace references {

/// The forms of a solid, holder or branch form. Fails at `step` when they cannot be counted, and at the next when one
/// cannot be found.
Fault listForms(Element element, int step, std::vector<Element>& forms);

/// The status for a form whose table of labels is missing or damaged.
int statusOfUnreadLabels(Element form);

/// The first label that lists the face of a rank; null when none does.
const FaceLabel* labelOfRank(const FaceLabelTable& labels, int rank);

/// GetFacesFromSvl(), for the library's own use.
struct LabelledFaces {
  int read(Element solid, int svl);

  Element form = 0;
  int key = 0;
  std::vector<Element> faces;
};

}  // namespace references
}  // namespace yelt
