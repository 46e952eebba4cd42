// Which B-rep faces or edges a path element names.
//
// A reference is resolved in the branch of the history that its operation, the context, works on: on the form that a
// smart solid keeps for that branch. Context 0 stands for the whole solid, and a negative one for the path's own
// primitive. `ibran` is a node of the history lines. Where a function takes it with its form, the two save the search
// when neither is 0.
//
// The kernel has one saved tree, so resolutions must not be interleaved. However they end, they release that tree and
// set the solid's `UpToDate` bit again.
#pragma once

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

namespace BranchAccess {
inline constexpr int Open = 1;    ///< through `soloso`: the caller ends the resolution, or hands the branch to one
inline constexpr int Verify = 2;  ///< only finds the form, in two ways that must agree
}  // namespace BranchAccess

/// The branch of a context, and its form: 0 when the solid keeps none, the solid itself for context 0.
YELT_API int GetIbranSolFromPrim(int mode, Element solid, Element context, Element path, int& ibran, Element& form);

/// Appends the faces of each label that a face path names, and their number; `count` is the number of labels. A path
/// that names none, or whose branch has no form, is reported but returns 0.
YELT_API int GetRsurBrepOnLocal(Element solid, Element context, Element path, RukRawCollint* faces,
                                RukRawCollint* cards, int& count, int ibran, Element form);

/// Lists anew the edges of an edge path chain by chain, the length of each chain, and the two faces of each edge (0 and
/// 0 without a context); `count` is the number of chains. A branch without a form returns 0; an edge that is lost
/// fails.
YELT_API int GetRedgeBrepOnLocal(Element solid, Element context, Element path, RukRawCollint* edges,
                                 RukRawCollint* cards, RukRawCollint* faces, int& count, int ibran, Element form);

/// The `edgeCount` edges of a path in a branch that is open, in an array from new[]. `foundCount` is that of `soarcu`.
YELT_API int CurveFromEdge(Element form, Element path, int ibran, Element solid, Element context, int& edgeCount,
                           int& foundCount, Element*& edges);

/// Asks the host for the edge of a fillet that the history has lost: an array of one from new[]. 100 for any other
/// operation.
YELT_API int RattrapBrpUnrRedge(Element solid, Element context, Element path, Element form, Element*& edges);

// The same answers on new stacks of the host, which the caller releases. After a failure they are 0.

namespace FaceDecoding {
inline constexpr int Faces = 1;
inline constexpr int Copies = 2;  ///< one element for each label: a face, or a skin
}  // namespace FaceDecoding

/// `count` is the number of connected sets. The stack is 0 when the path names nothing.
YELT_API int DecodeRsurOnLocal(int mode, Element solid, Element context, Element path, int& stack, int& count,
                               int ibran, Element form);

struct SupportFaces {
  Element first;
  Element second;
};

/// `faceStack` has the SupportFaces of each edge.
YELT_API int DecodeRedgeOnLocal(int, Element solid, Element context, Element path, int& stack, int& faceStack,
                                int& count);
/// Either of the two, as the path's kind asks. Solid 0 stands for the path's own.
YELT_API int DecodePathOnLocal(int mode, Element solid, Element context, Element path, int& stack, int& count);

}  // namespace yelt
