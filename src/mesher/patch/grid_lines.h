// Putting points onto the lines of the loaded patch's grid.
//
// Each line carries a chain of segments in increasing order, from a start marker through its points to an end marker.
#pragma once

#include "mesher/patch_records.h"
#include "support/export.h"
#include "support/work_array.h"

namespace yelt {

/// Moves a point across onto a u-line (`direction` 0) or v-line (1) and enters it in the line's chain. If a neighbour
/// on the line lies in the same cell and closer than `tolerance`, the point is merged into it, and `point` becomes the
/// neighbour. Otherwise the segment that spans it is split, and the upper piece is the last of the segment table.
YELT_ROUTINE int ysyfa6(int& point, const int& direction, const int& line, const double& tolerance, int& error);

/// Registers a point on the nearest u-line, then on the nearest v-line, where that is closer than `bound`.
YELT_ROUTINE int ysyf13(int& point, const double& bound, int& error);

namespace mesher {

/// While one of these lives, a merge in `ysyfa6` visits only the segments of its point instead of the whole table. It
/// sees appended segments by itself; whoever else changes the end of an older one must tell it. When the host gives it
/// no room to grow, it gives up for the rest of its life, and the merges scan the table.
class SegmentsByPoint {
 public:
  explicit SegmentsByPoint(const PatchContext& context);
  SegmentsByPoint(const SegmentsByPoint&) = delete;
  SegmentsByPoint& operator=(const SegmentsByPoint&) = delete;
  ~SegmentsByPoint();

  void noteEnd(int segment, int point);
  /// Lists the segments of `point` under `survivor` too, and answers them; null once the index has given up. Some may
  /// no longer end there. The answer holds until the next call.
  const WorkArray<int>* handOver(int point, int survivor);

 private:
  struct Use {
    int segment;
    int next;
  };

  bool addUse(int segment, int point);
  /// Lists the ends of the segments appended since the last call.
  bool catchUp();
  bool coverPoints();

  const PatchContext& context_;
  bool givenUp_ = false;
  int segmentsSeen_ = 0;
  WorkArray<int> firstUse_;
  WorkArray<Use> uses_;  ///< from 1, once there is any
  WorkArray<int> handedOver_;
};

/// The lines of the other direction that pass strictly between the ends of a piece of a grid line.
Numbers linesAcross(const PatchContext& context, const PatchSegmentRecord& segment);

/// Splits a clipped piece of a grid line at the nodes that `linesAcross` gives, making each node as it goes and
/// registering it as `ysyfa6` does. False when that fails.
bool cutAtNodes(PatchContext& context, int number, double bound, int& error);

/// Which of its cell's two lines a point is nearer to.
enum class Half { Lower, Upper };

/// Registers a point on that line of its cell if it is closer than `bound`. False when `ysyfa6` fails.
bool snapToLine(int& point, int direction, Half half, double bound, int& error);

/// What `ysyf13` does. Answers 0, or which registration failed: 1 and 2 for the lower and upper u-line, 3 and 4 in v.
int snapToNearLines(int& point, double bound, int& error);

}  // namespace mesher
}  // namespace yelt
