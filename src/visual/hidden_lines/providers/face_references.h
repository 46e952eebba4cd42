// The faces and the curves behind the labels of an exact solid, with the numbers and the attributes that they are drawn
// with.
#pragma once

#include <optional>

#include "history/forms/form_access.h"
#include "platform/topology.h"
#include "support/export.h"

namespace yelt {

struct FaceOrigin {
  Element form;
  int label;  ///< within the form
};

struct CurveOrigin {
  Element curve;
  Element form;
  int label;
};

/// Appends a platform::ListedFace for each face of each label, whose serial is the label's number through all the
/// forms. `options` are bits of platform::Listing; without OwnAttributes a face has `visual`, with its label's colour
/// (unless `visual` has one of its own), line type and show state.
///
/// With Curves it also appends a platform::ListedCurve for each curve around each label, sorted by curve. A curve is
/// numbered in one of its records: that of the later label, unless only the other is shown.
YELT_ROUTINE int sorfcb(const Element& element, const int& visual, const int& options, const void* faceBase,
                        WorkArrayDescriptor& faces, const void* curveBase, WorkArrayDescriptor& curves, int& error);

/// Whether a listing asks the host for the platform::CurveKind of each curve, which it tells by comparing the faces
/// along the curve.
enum class CurveKinds { Asked, NotAsked };

/// `sorfcb` for a caller that may have no use for the kinds: with CurveKinds::NotAsked each curve's kind stays 0. An
/// element that is listed piece by piece leaves in `pieces` what piecesOf() gave for it.
int listFaces(Element element, int visual, int options, CurveKinds kinds, const void* faceBase,
              WorkArrayDescriptor& faces, const void* curveBase, WorkArrayDescriptor& curves,
              std::optional<FormList>& pieces, int& error);

/// `sorfcb` that also lists, afresh and each in the base of its table, a FaceOrigin for each face record and a
/// CurveOrigin for each curve record.
YELT_ROUTINE int sorfjb(const Element& element, const int& visual, const int& options, const void* faceBase,
                        WorkArrayDescriptor& faces, const void* curveBase, WorkArrayDescriptor& curves,
                        WorkArrayDescriptor& faceOrigins, WorkArrayDescriptor& curveOrigins, int& error);

}  // namespace yelt
