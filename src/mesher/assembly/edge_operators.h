// Local changes to the points and half-edges of the mesh. Each keeps loops closed and twins symmetric, and has the
// groups whose shape it changes triangulated again.
#pragma once

#include "mesher/run.h"

namespace yelt {
namespace mesher {

/// The loops that a cut or a join has changed besides its own; 0 for none.
struct ChangedLoops {
  int result = 0;  ///< the loop that a cut made, or the one that survived a join
  int across = 0;  ///< the loop on the other side of a half-edge that was split
};

/// The half-edges that lay across a removed loop of two, and now face each other; either may be 0.
struct GluedPair {
  int first;
  int second;

  bool inOnePatch() const {
    return first != 0 && second != 0 && run.halfEdges[first].patch == run.halfEdges[second].patch;
  }
};

/// Which kinds pass from a removed half-edge to the one of its patch that takes its place.
enum class Inherit { InputEdges, AllKinds };

/// Deletes a loop of one or two half-edges and closes the gap. The points of the pair are not reconciled.
GluedPair removeThinLoop(int loop, Inherit inherit);

}  // namespace mesher

/// Merges point `drop` into `keep` in the patch of a half-edge; its copies in other patches move along. With a negative
/// `signedHalfEdge` the caller names the points, `drop` being an end of that half-edge. With a positive one they are
/// its two ends, of which the higher mark is kept, or else an anchored one, or else the start.
/// `side` tells, by At, where `drop` was.
YELT_ROUTINE int ysymep(const int& signedHalfEdge, int& keep, int& drop, int& side, int& error);

/// Collapses a half-edge and its twin to a point. Loops that are left with fewer than three sides are removed.
YELT_ROUTINE int ysym17(const int& halfEdge, int& error);

/// Removes a loop of one or two half-edges, gluing together what lay across them. Failures are not reported.
YELT_ROUTINE int ysym28(const int& loop, int& error);

/// Splits a half-edge and its twin with a new point at `ratio` from its start. `changed` is cleared.
YELT_ROUTINE int ysym01(const int& loop, const int& halfEdge, const double& ratio, mesher::ChangedLoops& changed,
                        int& error);

}  // namespace yelt
