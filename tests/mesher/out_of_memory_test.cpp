// What the mesher's writers answer when their own containers cannot grow. It replaces the global allocator, which is
// why it is a program of its own: the others keep the sanitizers' checks of new and delete.
#include <algorithm>

#include "mesher/assembly/assembly.h"
#include "mesher/input.h"
#include "mesher/options.h"
#include "mesher/output/faceted_record.h"
#include "mesher/pass_driver.h"
#include "standin/geometry/surface.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/patch/trimmed_faces.h"
#include "tests/refused_allocations.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;

class MesherOutOfMemory : public HostTest {
 protected:
  ~MesherOutOfMemory() override {
    ysyt03();
    ysysi2(SpareMode::Release, error);
    for (WorkAreaDescriptor& area : arrays.areas) platform::detes64(area.handle);
  }

  /// Meshes a square of the xy plane at a step that gives it far more points than the refused length holds, as far as
  /// its assembled loops.
  void assembleFineSquare() {
    const Element face = trimmedFace(standin::createPlane({}), {polygonOnPlane({{0, 0}, {40, 0}, {40, 40}, {0, 40}})});
    setOptions({{Option::Reset, 0}, {Option::Mode, 4}, {Option::Polygons, Polygons::Always}});
    ASSERT_EQ(MeshRun(face, 0.1, 1).error, 0);
    ASSERT_EQ(ysyt01(face, 0, nullptr, error), 0);
    for (int pass : {1, 2}) ASSERT_EQ(ysyne1(pass, arrays, error), 0);
    ASSERT_EQ(ysymm3(1, error), 0);
    ASSERT_EQ(ysymm5(error), 0);
    takeReports();
  }

  MesherRunArrays arrays;
};

TEST_F(MesherOutOfMemory, FacetedWriterFailsWithNoMemoryWhereverItIsRefused) {
  assembleFineSquare();
  std::vector<Reports> failures;
  for (int granted = 0;; ++granted) {
    SCOPED_TRACE("with long array " + std::to_string(granted + 1) + " refused");
    int units = 0;
    refusals::largeAllocationsBeforeRefusal = granted;
    const int result = ysym14(0, 1, 1, arrays.areas, units, error);
    const bool refused = std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
    if (!refused) {
      EXPECT_EQ(result, 0);
      EXPECT_GT(units, 0);
      break;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(error, 36);
    failures.push_back(takeReports());
  }
  // The vertex numbering lists every point of the range: without room for that list the writer fails, and the record
  // with it.
  const Reports numbering{{36, icodText(0, "YSYMM2")}, {36, icodText(3, "YSYM14")}};
  EXPECT_NE(std::find(failures.begin(), failures.end(), numbering), failures.end());
}

}  // namespace
}  // namespace yelt::meshtest
