// The host's entries for shaded display. `model` is the context of the element interface.
//
// Every entry gives vertices and their unit normals, three doubles each, and a strip list: groups of a StripGroupHead
// and its vertex numbers. The outputs (see platform/display.h) are the caller's to release, also after a failure.
//
// Each of the three routines has three variants:
//   1  writes independent triangles instead of strips and fans, except for a surface;
//   2  follows each vertex with three more values: the mesher's parameters, or zeros on the other routes;
//   3  takes the mesher's border ratio, which is otherwise 1.
#pragma once

#include "platform/display.h"
#include "support/export.h"

namespace yelt {

/// The triangles of an element: a surface (types 5, 47, 25) as one grid, exact faces (6, 7, 13, 17, 35, 253, 254)
/// through the mesher, facets (16, 17, 18, 24) as they are, and type 11 as the host gives it.
///
/// Any other type gives 27. Short of memory (36), or of anything to mesh (3991, 3992), a failure is 4775 in the mesher
/// or the facets, 4776 in listing a solid's faces, and 4777 in a surface.
YELT_ROUTINE int gcwtri(const int& model, const Element& designation, const double& sag, const double& step,
                        YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), int& error);
YELT_ROUTINE int gcwtri1(const int& model, const Element& designation, const double& sag, const double& step,
                         YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), int& error);
YELT_ROUTINE int gcwtri2(const int& model, const Element& designation, const double& sag, const double& step,
                         YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), int& error);
YELT_ROUTINE int gcwtri3(const int& model, const Element& designation, const double& sag, const double& step,
                         const float& borderRatio, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip),
                         int& error);

/// `gcwtri` with a face table, for solids and for the mesher's types: a FaceRange for each face, then, beyond the
/// count, (0, the length of the strip list). Given `numbers`, each face is told by the first of them that names it, or
/// by 0.
YELT_ROUTINE int gcwtrs(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                        const double& sag, const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal),
                        YELT_OUTPUT(strip), YELT_OUTPUT(face), int& error);
YELT_ROUTINE int gcwtrs1(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                         const double& sag, const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal),
                         YELT_OUTPUT(strip), YELT_OUTPUT(face), int& error);
YELT_ROUTINE int gcwtrs2(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                         const double& sag, const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal),
                         YELT_OUTPUT(strip), YELT_OUTPUT(face), int& error);
YELT_ROUTINE int gcwtrs3(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                         const double& sag, const double& step, const float& borderRatio, YELT_OUTPUT(vertex),
                         YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face), int& error);

/// `gcwtrs` with the borders between the faces, as pairs of integers laid out like mesher::BorderWords. They name
/// output vertices; 0 stands for one whose face is missing or was left out.
YELT_ROUTINE int gcwtrr(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                        const double& sag, const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal),
                        YELT_OUTPUT(strip), YELT_OUTPUT(face), YELT_OUTPUT(border), int& error);
YELT_ROUTINE int gcwtrr1(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                         const double& sag, const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal),
                         YELT_OUTPUT(strip), YELT_OUTPUT(face), YELT_OUTPUT(border), int& error);
YELT_ROUTINE int gcwtrr2(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                         const double& sag, const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal),
                         YELT_OUTPUT(strip), YELT_OUTPUT(face), YELT_OUTPUT(border), int& error);
YELT_ROUTINE int gcwtrr3(const int& model, const Element& designation, const int& numberCount, const int* numbers,
                         const double& sag, const double& step, const float& borderRatio, YELT_OUTPUT(vertex),
                         YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face), YELT_OUTPUT(border), int& error);

}  // namespace yelt
