// One call of the edge resolution, with all its lists.
#pragma once

#include "history/edges/edge_resolution.h"
#include "history/edges/face_edge_table.h"
#include "platform/geometry.h"
#include "tests/history/paths/references.h"

namespace yelt {

// The lists live as long as the query, so a second run adds to what the first one found; `found`
// tells how many entries are new. The copies are fresh for each run.
struct EdgeQuery {
  int run(Element path, Element form = 0, int branch = 0) {
    WorkArrayDescriptor copies[3];
    return soarcu(0, form, path, branch, data, tree, data, curves, data, pairs, data, table, quality, found, data,
                  copies[0], data, copies[1], data, copies[2], error);
  }

  ScopedTree tree;
  ScopedList<Element> curves;
  ScopedList<LabelPair> pairs;
  ScopedList<FaceEdgeRecord> table;
  int quality = -1;
  int found = -1;
  int error = -1;
};

// Reduces a curve to its chord: `middle` is halfway between the two end points, which lies on the
// curve itself when the edge is straight.
struct Segment {
  explicit Segment(Element curve) {
    double start[3], end[3];
    int error = 0;
    EXPECT_EQ(platform::tmnext(curve, start, end, error), 0);
    middle = between(Vec3::from(start), Vec3::from(end), 0.5);
    length = distance(Vec3::from(start), Vec3::from(end));
  }

  Vec3 middle;
  double length;
};

}  // namespace yelt
