// The points along one input edge: as each of its patches sampled it, and as they agree on it.
//
// Side 1 is the edge being regularised and side 2 its twin, whose chain runs the other way. The master is the side in
// whose direction the common list runs, and whose points the other side's move to.
#pragma once

#include "mesher/run.h"

namespace yelt {
namespace mesher {

using PatchPoints = WorkArray<PatchPointRecord>;

/// Values of a point's `lock`. A locked point has been agreed on, and only a collapse moves it again.
inline constexpr int kUnlocked = -1;
inline constexpr int kLocked = 1;

/// One point of a side's chain.
struct ChainPoint {
  int point;
  int mark;

  /// Only points that are not structural may be left out where the sides differ.
  bool isStructural() const { return mark >= PointMark::Boundary && mark <= PointMark::Vertex; }
};

/// A row of the side list, which holds the chains of both sides next to each other.
struct SideListRow {
  ChainPoint bySide[2];

  ChainPoint& of(int side) { return bySide[side - 1]; }
};

/// A place on the edge, with its point on each side.
struct CommonPoint {
  enum class Segment { None, Collapsed, Normal };

  int bySide[2];
  Segment segment;  ///< the one that starts here

  int& pointOf(int side) { return bySide[side - 1]; }
  int pointOf(int side) const { return bySide[side - 1]; }
};

}  // namespace mesher

/// Makes the common list of an edge that has one side, each point paired with itself. Ends of segments no longer than
/// `bound` are brought together. `common` and the scratch `lengths` have room for `count` entries.
YELT_ROUTINE int ysyr12(int& count, mesher::SideListRow* sideList, mesher::PatchPoints& points, const double& bound,
                        int& commonCount, mesher::CommonPoint* common, double* lengths, int& error);

/// Merges the chains of two sides by their shares of arc length, in one walk. A point without a counterpart gets one in
/// the other patch. `sides` names the master and then the other; `common` and the two scratch arrays have room for both
/// chains.
YELT_ROUTINE int ysyrg2(int* counts, mesher::SideListRow* sideList, const int* sides, mesher::PatchPoints& masterPoints,
                        mesher::PatchPoints& otherPoints, const double& bound, int& commonCount,
                        mesher::CommonPoint* common, double* parameters, double* spacings, int& error);

/// Leaves out the places that neither grid needs, as far as the sag and the step allow, and marks as collapsed the
/// segments that are no longer than `bound`.
YELT_ROUTINE int ysyr11(const double& bound, const int& master, const int& other, mesher::PatchPoints& masterPoints,
                        mesher::PatchPoints& otherPoints, int& commonCount, mesher::CommonPoint* common, int& error);

}  // namespace yelt
