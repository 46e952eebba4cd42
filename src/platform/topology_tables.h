// The topology library's tables of a loaded body, in the two views that it offers of them.
//
// An edge of these tables is one use of a model edge by one loop, and its twin is the use by the neighbouring face. A
// free edge has a dummy twin, on no face. Loops run with their face on the left, seen from outside the material. An
// edge's two vertex records are its own and follow its curve, not its loop. Records are numbered from 1; 0 is none.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// Open and close a scope, which keeps the bodies loaded in it. Scopes nest.
YELT_HOST_ROUTINE int istini();
YELT_HOST_ROUTINE int istdel();

// The walking view, of the body loaded last. A walk starts with its cursor at 0 and answers 1 after the last record.

/// Loads those faces of a body that are among the `faceCount` given (0: all of them), in the body's order.
YELT_HOST_ROUTINE int istchv(const Element& body, const int& faceCount, const Element* faces, const double& tolerance,
                             int& error);
/// The number of vertex records.
YELT_HOST_ROUTINE int istqna(int& vertices);
/// The numbers of faces, edges (dummies included) and vertex records.
YELT_HOST_ROUTINE int isrdim(int& faces, int& edges, int& vertices);
/// Prepares the walks.
YELT_HOST_ROUTINE int istch2();
YELT_HOST_ROUTINE int isblvf(int& face);
YELT_HOST_ROUTINE int isrfac(const int& face, Element& designation, Element& surface, int& sense);
/// The next edge of a face, loop by loop, and the loop that it lies on.
YELT_HOST_ROUTINE int isblva(const int& face, int& loop, int& edge);
/// An edge's link, twin, vertices, face and sense in its loop. The marker is -1 for a dummy, which has neither link
/// nor face, and 0 otherwise.
YELT_HOST_ROUTINE int istlar(const int& edge, Element& link, int& twin, int& startVertex, int& endVertex, int& face,
                             int& sense, int& marker, int& error);
/// The next of the other vertex records that stand for the same point as `vertex`.
YELT_HOST_ROUTINE int isblpt(const int& vertex, int& coincident);

// The record view. A body has one volume and one domain, and each link one zone.

struct TopologyCounts {
  int volumes, domains, faces, loops, edges, vertices, supports;
};

struct LoadedVolume {
  Element element, source;
  int firstDomain, domainCount;
};

struct LoadedDomain {
  int volume, firstFace, next;
  int closed;
};

struct LoadedFace {
  Element element, source;
  int domain, next, firstLoop, equivalent, outerLoop, uvBox, xyzBox, sense, loopCount;
};

struct LoadedLoop {
  int face, next, firstEdge, sense;
};

struct LoadedEdge {
  Element element, source;
  int support;  ///< -1 for the dummy of a free edge, -2 for that of a link along a pole
  int twin, previous, next, face, loop, zone, startVertex, endVertex;
  int leadingVertex;  ///< the one of the two that its loop meets first
  int equivalent, sense, sharp, role;
  double angle;  ///< from this face's outward normal to the twin's: positive at a convex edge
};

struct LoadedVertex {
  int edge;
  int equivalent;  ///< the first record of the same point
  int extremity;
  int next;  ///< on the ring of the records of that point
};

/// Loads a whole body.
YELT_HOST_ROUTINE int istcha(const Element& body, int& context, int& error);
/// Prepares a context for load mode 1. The error is -1 when `istch3` must run first.
YELT_HOST_ROUTINE int istch22(const int& context, int& error);
YELT_HOST_ROUTINE int istch3(const int& context, int& error);
YELT_HOST_ROUTINE int istlinf(const int& context, TopologyCounts& counts, int& error);
YELT_HOST_ROUTINE int istlvol(const int& context, const int& number, LoadedVolume& volume, int& error);
YELT_HOST_ROUTINE int istldom(const int& context, const int& number, LoadedDomain& domain, int& error);
YELT_HOST_ROUTINE int istlfac(const int& context, const int& number, LoadedFace& face, int& error);
YELT_HOST_ROUTINE int istloop(const int& context, const int& number, LoadedLoop& loop, int& error);
YELT_HOST_ROUTINE int istlare(const int& context, const int& number, LoadedEdge& edge, int& error);
YELT_HOST_ROUTINE int istlsom(const int& context, const int& number, LoadedVertex& vertex, int& error);
YELT_HOST_ROUTINE int istlfon(const int& context, const int& number, Element& surface, int& error);

// The geometry records of the body loaded last.

struct GeometryCounts {
  int blocks, zones, extremities, uvBoxes, xyzBoxes;
};

struct LoadedBlock {
  int type, firstZone;
};

struct LoadedZone {
  int type;  ///< 1 link, 3 line, 4 curve, 5 conic
  int next, block, elementType;
  Element surface;
  int size;  ///< of its curve data, in reals; -1 when that is block 2 of its edge's element
};

struct LoadedExtremity {
  int arc, zone;
  double parameter;
};

struct LoadedUvBox {
  Element surface;
  int firstColumn, lastColumn, firstRow, lastRow;
  double uMin, uMax, vMin, vMax;  ///< patch number plus fraction
};

YELT_HOST_ROUTINE int isgkinf(GeometryCounts& counts, int& error);
YELT_HOST_ROUTINE int isgkblo(const int& number, LoadedBlock& block, int& error);
YELT_HOST_ROUTINE int isgkzbl(const int& number, LoadedZone& zone, int& error);
/// The first `size` reals of a zone's curve data.
YELT_HOST_ROUTINE int isgkzb2(const int& number, const int& size, double* values, int& error);
YELT_HOST_ROUTINE int isgkext(const int& number, LoadedExtremity& extremity, int& error);
YELT_HOST_ROUTINE int isgkvuv(const int& number, LoadedUvBox& box, int& error);
/// Six reals: the least and the greatest x, then y, then z.
YELT_HOST_ROUTINE int isgkxyz(const int& number, double* box, int& error);

}  // namespace yelt::platform
