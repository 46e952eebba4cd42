// Strips and cell normals made from result tables, for which the mesher's own tables serve.
#include "visual/display/table_strips.h"

#include "mesher/options.h"
#include "mesher/output/normals.h"
#include "mesher/result_table.h"
#include "mesher/scope.h"
#include "samples/solids.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;

// Result tables are read while their scope is open, so the constructor opens one and the
// destructor closes it after the test body. The part is a member and therefore exists before the
// scope does.
class ResultTableReaders : public HostTest {
 protected:
  ResultTableReaders() {
    ysyohl(0, 0, error);
    setOptions({{Option::Polygons, Polygons::Never}, {Option::PointData, PointBit::All}});
    ysyvin(ScopeMode::Outermost, error);
  }
  ~ResultTableReaders() override { ysyvou(error); }

  const samples::Sample part = samples::bracket();
};

TEST_F(ResultTableReaders, StripsHoldEveryTriangleOnce) {
  using platform::data;
  MeshRun run{part.solid, 0.1, 9, part.faces};
  const Measures expected = measure(cellsOf(run));
  // With 0 the triangles come as strips, with -1 without them; either way they must describe the
  // same skin.
  for (int triangleList : {0, -1}) {
    // These live across the loop over the faces, so that the results of all the faces gather in
    // them and share one numbering of vertices.
    ScopedDescriptor vertices, normals, strips;
    for (const FaceResult& face : run.out4.table<FaceResult>())
      ASSERT_EQ(yszfan(-1, {1, 0.5f, 0}, face.result, triangleList, data, vertices, data, normals, data, strips, error),
                0);
    EXPECT_EQ(normals.count, vertices.count);

    TriangleMesh mesh;
    for (const Vec3& point : vertices.table<double>().as<Vec3>()) mesh.points.push_back(point);
    const Table<int> words = strips.table<int>();
    // A group is a head followed by as many vertex numbers as it counts. The head's own size and
    // then the count must be stepped over, or the next head is read from the middle of a group.
    for (const int* word = words.begin(); word < words.end();) {
      const auto& head = *reinterpret_cast<const display::StripGroupHead*>(word);
      EXPECT_EQ(std::pair(head.colourFlag, head.colour.green), std::pair(-1, 0.5f));
      word += display::StripGroupHead::kWords;
      // The record is expanded to triples of positions within the group. The numbers found there
      // count from 1 across the vertices of all faces, hence the subtraction.
      for (const auto& [a, b, c] : expandRecord(head.kind, head.count))
        mesh.triangles.push_back({{word[a] - 1, word[b] - 1, word[c] - 1}, {}, 0});
      mesh.recordKinds.insert(head.kind);
      word += head.count;
    }
    const Measures found = measure(mesh);
    EXPECT_EQ(mesh.recordKinds.contains(StripKind::Strip), triangleList == 0);
    EXPECT_EQ(found.freeEdges + found.overusedEdges, 0);
    // With no free or overused edge, equal area and volume show that no triangle was lost or
    // doubled.
    EXPECT_NEAR(found.area, expected.area, 1e-6);
    EXPECT_NEAR(found.volume, expected.volume, 1e-6);
  }
}

TEST_F(ResultTableReaders, CellNormalsFollowTheWinding) {
  MeshRun run{part.solid, 0.1, 9, {part.faces[4]}};
  const int table = run.out4.table<FaceResult>()[1].result;
  const TessResultTable& result = *locateResult(table, error);
  const auto eachCell = [&](auto visit) {
    forEachCell(locateTable(result.groups, error), locateTable(result.patches, error), locateTable(result.cells, error),
                visit);
  };
  // Clears the normals in the table itself through the reference, so the check below can pass only
  // on what ysynrm writes.
  eachCell([](TessCell& cell) { cell.normal = {}; });
  ASSERT_EQ(ysynrm(table, error), 0);
  eachCell([](const TessCell& cell) { EXPECT_TRUE(isNear(cell.normal, {0, 0, -1})); });
}

}  // namespace
}  // namespace yelt::meshtest
