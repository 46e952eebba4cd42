// What the hole bridges answer when their own lists cannot grow. It replaces the global allocator, which is why it is a
// program of its own: the others keep the sanitizers' checks of new and delete.
#include <algorithm>
#include <vector>

#include "faceted/triangulation/hole_bridges.h"
#include "samples/polygons.h"
#include "support/status.h"
#include "tests/fixture.h"
#include "tests/refused_allocations.h"

namespace yelt {
namespace {

using FacetedOutOfMemory = HostTest;

TEST_F(FacetedOutOfMemory, HoleBridgesEndWithTheStatusOfTablesNotObtained) {
  // Sixteen holes of 64 sides: the bridges' lists of corners are far longer than the refused length.
  samples::PlanarPolygon polygon{samples::perforatedSquare(4, 64)};
  const int corners = polygon.cornerCount(), holes = polygon.runs[0] - 1;
  const int merged = corners + 2 * holes;

  int refusals = 0;
  for (int granted = 0;; ++granted) {
    SCOPED_TRACE("with " + std::to_string(granted) + " long arrays granted");
    std::vector<std::int32_t> words(4 + 2 * merged);
    auto& boundary = *reinterpret_cast<DisplayContour*>(words.data());
    boundary.count = polygon.runs[1];
    std::copy_n(polygon.contour().entries().begin(), boundary.count, boundary.entries().begin());
    RetryTolerance closest{1e-6};
    takeReports();

    refusals::largeAllocationsBeforeRefusal = granted;
    ystccm(polygon.vertices.data(), corners, corners, polygon.runs.data(), polygon.contour(), boundary, closest, 1e-9,
           1, 1, 2, error);
    const bool refused = refusals::largeAllocationsBeforeRefusal < 0;
    refusals::largeAllocationsBeforeRefusal = -1;
    if (!refused) {
      EXPECT_EQ(std::pair(error, static_cast<int>(boundary.count)), std::pair(0, merged));
      break;
    }
    ++refusals;
    EXPECT_EQ(error, Status::NoMemory);
    EXPECT_EQ(takeReports(), (Reports{{Status::NoMemory, "ICOD =           1   (YSYCCM);"}}));
  }
  EXPECT_GT(refusals, 0);
}

}  // namespace
}  // namespace yelt
