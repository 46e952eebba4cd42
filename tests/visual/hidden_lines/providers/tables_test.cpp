// From result tables to packed solids, polylines and lists of pieces.
#include "mesher/mesher.h"
#include "mesher/options.h"
#include "mesher/output/edge_chains.h"
#include "mesher/scope.h"
#include "tests/visual/hidden_lines/providers/model_scenes.h"
#include "visual/hidden_lines/providers/mesh_tables.h"
#include "visual/hidden_lines/providers/meshed_pieces.h"
#include "visual/hidden_lines/providers/piece_packing.h"
#include "visual/hidden_lines/providers/providers.h"

namespace yelt {
namespace {

using namespace hlr;
using namespace samples;

// The calls of `ysyvin` and `ysyvou` bracket the whole test. `mesh` fills `tables` and `edges`,
// and the tests hand these on to the packing calls, so `mesh` must run before `pack` or `vshpll`.
class HlrMeshTables : public HlrModelTest {
 protected:
  HlrMeshTables() {
    ysyohl(1, 0, error);
    ysyvin(mesher::ScopeMode::Outermost, error);
  }
  ~HlrMeshTables() override { ysyvou(error); }

  /// Meshes the faces of a body into `tables` and `edges`.
  void mesh(Element body, const std::vector<Element>& faces, double step = 0) {
    // `unused` takes several outputs that no test reads; `results` is needed only to collect the
    // table handles below.
    ScopedDescriptor unused, results;
    const void* base = platform::data;
    ASSERT_EQ(ysymsh(body, static_cast<int>(faces.size()), faces.data(), 0.03, step, base, unused, base, unused, base,
                     edges, base, results, base, unused, error),
              0);
    // The handles are appended in the order of the faces, so after one call the table of face n is
    // `tables[n - 1]`.
    for (const mesher::FaceResult& face : results.table<mesher::FaceResult>()) tables.push_back(face.result);
  }

  /// The pieces of a sample's one form.
  const HlrPieceList& makePieces(const Sample& sample, std::vector<int>& serials, double step = 0) {
    // All faces of the sample belong to the single form, and each gets the attribute -7, which a
    // test can look for in the packed solids.
    const int count = static_cast<int>(sample.faces.size());
    const std::vector<int> attributes(count, -7);
    // A failure throws because the `ASSERT_` macros only work in functions that return void.
    // Building the message takes the reports, so a test that expects the exception finds none
    // left.
    if (yszhlr(1, &sample.pieces[0], sample.faces.data(), &count, 0, attributes.data(), nullptr, serials.data(), 0.03,
               step, platform::data, list, error) != 0)
      throw std::runtime_error{::testing::PrintToString(takeReports())};
    // The reference points into the block behind `list`, so it must not be used after another call
    // has filled `list` again.
    return *HlrPieceList::in(blockAt(list));
  }

  /// Room for a list of `count` meshed faces, as `vshtmp` fills it.
  struct FaceListRoom {
    explicit FaceListRoom(int count) : words(MeshedFaceList::unitsFor(count)) {}
    // The list is a view of `words`, so the room must outlive each reference that this returns.
    MeshedFaceList& list() { return reinterpret_cast<MeshedFaceList&>(words[0]); }
    Words words;
  };

  /// `vshtmp` over the faces `first` to `last` of `faces`, whose result tables `mesh` made.
  int pack(int first, int last, const std::vector<Element>& faces, const std::vector<int>& attributes,
           std::vector<int>& flags, MeshedFaceList& meshed, int& warning) {
    // `first` and `last` count from 1 and are both included, while the arrays are passed from
    // their beginning whatever the range.
    return vshtmp(first, last, faces.data(), tables.data(), 0, attributes.data(), nullptr, platform::data, meshed,
                  flags.data(), nullptr, warning, error);
  }

  std::vector<int> tables;
  ScopedDescriptor edges, list{EntryKind::Bits64};
};

// The point count of face 2 is overwritten with 32768, one more than a signed 16-bit number holds.
// The call must then give up that face alone and still return 0.
TEST_F(HlrMeshTables, AFaceThatCannotBePackedIsDroppedAlone) {
  const Sample drum = cylinder();
  mesh(drum.solid, drum.faces);
  mesher::locateResult(tables[1], error)->pointCount = 32768;
  // The four flags cover the cases: 1 and 9 both ask for packing, as any value but 0 seems to
  // here, 0 skips face 3, and the 1 of face 2 is replaced by `kFaceDropped`.
  std::vector<int> flags{1, 1, 0, 9};
  const std::vector<int> attributes{11, 12, 13, 14};
  FaceListRoom room{4};
  MeshedFaceList& meshed = room.list();
  int warning = 0;
  ASSERT_EQ(pack(1, 4, drum.faces, attributes, flags, meshed, warning), 0);
  EXPECT_EQ(std::tuple(meshed.count, warning, flags), std::tuple(2, -1, std::vector{1, kFaceDropped, 0, 9}));

  // Face 4 is the second entry of the list because faces 2 and 3 left no gap. Its handle is 0
  // since its solid lies in the block that the first entry owns, so only the first handle is
  // released below.
  const MeshedFace& wall = meshed.faces()[2];
  EXPECT_EQ(std::tuple(wall.identifier, wall.solid.handle), std::tuple(drum.faces[3], 0));
  EXPECT_EQ(meshed.units, meshed.faces()[1].solid.count + wall.solid.count);
  const PackedPolySolid* solid = PackedPolySolid::in(blockAt(wall.solid));
  ASSERT_TRUE(solid && solid->units() == wall.solid.count && wall.solid.count <= wall.solid.capacity);
  // Attribute 14 is the fourth one given, so attributes go by the number of the face and not by
  // its place in the list.
  for (const PolyFace& face : solid->faces())
    EXPECT_EQ(std::tuple(face.attribute, face.irel, face.key), std::tuple(14, 4, 5));
  platform::detes64(meshed.faces()[1].solid.handle);

  // Neither face in this range can be packed, so nothing is left. That makes the call fail with a
  // report, where a dropped face among others only set the warning.
  EXPECT_EQ(pack(2, 3, drum.faces, attributes, flags, meshed, warning), 1);
  EXPECT_EQ(takeReports(), (Reports{{527, icodText(9, "VSHTMP")}}));
}

// The hole is a second run of the face's one loop; the runs wind against each other, so their areas add up to the
// plate's.
TEST_F(HlrMeshTables, AFlatFaceWithAHoleIsOneLoopOfTwoRuns) {
  const Sample plate = prism({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}}, 5);
  mesh(plate.solid, {plate.faces[0]});
  std::vector<int> flags{1};
  const std::vector<int> attributes{1};
  FaceListRoom room{1};
  MeshedFaceList& meshed = room.list();
  int warning = 0;
  ASSERT_EQ(pack(1, 1, plate.faces, attributes, flags, meshed, warning), 0);
  const PackedPolySolid* solid = PackedPolySolid::in(blockAt(meshed.faces()[1].solid));
  ASSERT_TRUE(solid);
  ASSERT_EQ(std::tuple(solid->faceCount, solid->faces().nth(1).loopCount), std::tuple(1, 1));

  const PolyLoop& loop = solid->faces().nth(1).loops().nth(1);
  Vec3 twiceArea;
  std::vector<int> sides;
  for (const PolyRun& run : loop.runs()) {
    sides.push_back(run.edgeCount);
    // Each edge shares a vertex with the next: the one that it does not share is where it starts.
    const Table<const std::int16_t> edges = run.edges();
    for (int k : edges.numbers()) {
      const PolyEdge& edge = solid->edges()[edges[k]];
      // Tables are numbered from 1, so the last edge is followed by number 1, which closes the
      // run.
      const PolyEdge& next = solid->edges()[edges[k == edges.size() ? 1 : k + 1]];
      const int end = next.touches(edge.b) ? edge.b : edge.a;
      // The cross products of successive vertices add up to twice the enclosed area. The outline
      // gives 2 * 10000 and the hole takes away 2 * 400, which leaves 19200, or 9600 after
      // halving; if both ran the same way it would be 10400.
      twiceArea += cross(solid->vertices()[edge.otherEnd(end)], solid->vertices()[end]);
    }
  }
  EXPECT_EQ(sides, (std::vector{4, 4}));
  EXPECT_NEAR(std::abs(twiceArea.z) / 2, 9600, 1e-9);
  platform::detes64(meshed.faces()[1].solid.handle);
}

TEST_F(HlrMeshTables, TheTwoSidesOfAPolylineRunTheSameWay) {
  const Sample drum = cylinder();
  mesh(drum.solid, drum.faces);
  // Finds the middle of one bar through the face's own tables, so that bars of two faces can be
  // compared in space although each face numbers its points itself.
  const auto middleOf = [&](int face, int number) {
    const mesher::TessResultTable& head = *mesher::locateResult(tables[face - 1], error);
    const mesher::TessBar bar = mesher::locateTable(head.bars, error).as<mesher::TessBar>()[number];
    const Table<Vec3> points = mesher::locateTable(head.points, error).as<Vec3>();
    return between(points[bar.start], points[bar.end], 0.5);
  };
  // The values are the face numbers, so `polyline.values` can be passed straight to `middleOf`.
  const int flags[] = {1, 1, 1, 0}, values[] = {1, 2, 3, 4};
  // The second call fills the same `list` again, and the counts below must not have grown.
  for (int call = 0; call < 2; ++call)
    ASSERT_EQ(vshpll(4, tables.data(), flags, edges.table<int>().data(), values, list, platform::data, error), 0);

  const auto& table = *blockAt(list).record<HlrEdgePolylineTable>();
  EXPECT_EQ(std::pair(table.count, list.count), std::pair(6, std::int64_t{1} + 3 * 6 + 3 * table.positionCount));
  int twoSided = 0;
  for (const EdgePolyline& polyline : table.polylines()) {
    twoSided += !polyline.isOneSided();
    for (const auto& [sides] : polyline.positions(1))
      EXPECT_TRUE(isNear(middleOf(polyline.values[0], sides[0].bar), middleOf(polyline.values[1], sides[1].bar), 1e-3));
  }
  // Of the six polylines, the four around face 4 have one side because its flag is 0; the other
  // two lie between flagged faces.
  EXPECT_EQ(twoSided, 2);

  // With a handle that leads to no table the call must fail with one report, and the handle of the
  // earlier result must not remain in `list`.
  tables[0] = 9999;
  EXPECT_EQ(vshpll(4, tables.data(), flags, edges.table<int>().data(), values, list, platform::data, error), 1);
  EXPECT_EQ(std::pair(list.handle, takeReports().size()), (std::pair<std::int64_t, std::size_t>(0, 1)));
}

TEST_F(HlrMeshTables, TheLoopAcrossABarIsFoundWhereverTheOtherChainStarts) {
  const Sample drum = cylinder();
  mesh(drum.solid, drum.faces);
  // The same numbers serve as flags, attributes and values. They are all nonzero, so no face is
  // skipped.
  std::vector<int> numbers{1, 2, 3, 4};
  FaceListRoom room{4};
  MeshedFaceList& meshed = room.list();
  int warning = 0, oneSided = 0;
  ASSERT_EQ(pack(1, 4, drum.faces, numbers, numbers, meshed, warning), 0);
  ASSERT_EQ(
      vshpll(4, tables.data(), numbers.data(), edges.table<int>().data(), numbers.data(), list, platform::data, error),
      0);
  auto& table = *blockAt(list).record<HlrEdgePolylineTable>();
  // `yszfap` writes the face and loop of each side into the table, so the function can be run
  // again after the table has been changed.
  const auto loopsAcross = [&] {
    EXPECT_EQ(yszfap(meshed, table, oneSided, error), 0);
    std::vector<std::pair<int, int>> loops;
    for (const EdgePolyline& polyline : table.polylines())
      for (const auto& [sides] : polyline.positions(0)) loops.emplace_back(sides[1].face, sides[1].loop);
    return loops;
  };

  const auto inStep = loopsAcross();
  // The swaps move the second sides on by one place: a, b, c becomes b, a, c and then b, c, a. The
  // other chain now starts at another bar, yet the loops found must be the same.
  for (EdgePolyline& polyline : table.polylines()) {
    const Table<EdgePolyline::Position> positions = polyline.positions(1);
    for (int n = 1; n < positions.size(); ++n) std::swap(positions[n].sides[1], positions[n + 1].sides[1]);
  }
  EXPECT_EQ(loopsAcross(), inStep);
  platform::detes64(meshed.faces()[1].solid.handle);
}

// The two large faces cannot be packed, so their serials come back as 0. The four narrow sides
// remain, with 4 edges between them and 8 wires, two on each side where a large face is gone.
TEST_F(HlrMeshTables, FacesTooFineForTheFormatLeaveWiresToTheirNeighbours) {
  const Sample tile = cuboid({130, 130, 0.5});
  std::vector<int> serials{1, 2, 3, 4, 5, 6};
  const HlrPieceList& pieces = makePieces(tile, serials, 1);
  EXPECT_EQ(serials, (std::vector{1, 2, 3, 4, 0, 0}));
  EXPECT_EQ(pieces.polylineCount(), 4 + 8);
  for (const HlrPieceRecord& piece : pieces.faces()) {
    double underWires = 0;
    // Only the edges marked as lying under a wire are measured. They make up the two long borders
    // of a side, 130 each, however many bars these were cut into.
    for (const PolyEdge& edge : piece.solid().edges())
      if (edge.mark == EdgeMark::UnderWire)
        underWires += distance(piece.solid().vertices()[edge.a], piece.solid().vertices()[edge.b]);
    EXPECT_EQ(piece.wireCount, 2);
    EXPECT_NEAR(underWires, 2 * 130, 1e-6);
  }
}

// A serial of -6 counts as none and is set to 0. The box keeps 8 edges between its five faces, and
// the 4 edges of the sixth become wires.
TEST_F(HlrMeshTables, AFaceWithoutSerialLeavesWiresToItsNeighbours) {
  const Sample box = cuboid();
  std::vector<int> serials{1, 2, 3, 4, 5, -6};
  const HlrPieceList& pieces = makePieces(box, serials);
  EXPECT_EQ(std::tuple(pieces.faceCount, pieces.polylineCount(), serials.back()), std::tuple(5, 8 + 4, 0));
  for (const HlrPieceRecord& piece : pieces.faces()) {
    // The comparison yields 1 for the four neighbours of the missing face and 0 for `faces[4]`,
    // which lies opposite and shares no edge with it.
    EXPECT_EQ(piece.wireCount, piece.identifier != box.faces[4]);
    EXPECT_EQ(piece.solid().faces().nth(1).attribute, -7);
  }

  int pieceClass = 0;
  WorkArrayDescriptor view;
  ASSERT_EQ(bipcfr(ElementType::Surface, list, pieceClass, view, error), 0);
  EXPECT_EQ(std::tuple(pieceClass, view.start, view.count),
            std::tuple(PieceClass::WiredMesh, list.start + 4, pieces.faces().nth(1).solid().units()));

  // Without a serial no face is left to draw, so the call fails and `makePieces` throws.
  serials.assign(6, 0);
  EXPECT_THROW(makePieces(box, serials), std::runtime_error);
  EXPECT_EQ(error, 3999);
}

TEST_F(HlrMeshTables, RecordsThatWouldBeTooLongAreDivided) {
  // One patch with more cells than a face record holds, and an edge with more bars than a polyline piece holds.
  const Sample rod = cuboid({7000, 0.2, 0.2});
  // Equal serials are allowed: all six faces are still kept.
  std::vector<int> serials(6, 1);
  const HlrPieceList& pieces = makePieces(rod, serials, 1);
  ASSERT_EQ(pieces.faceCount, 6);
  // A box has 12 edges, so a higher count shows that a long one was divided.
  EXPECT_GT(pieces.polylineCount(), 12);
  for (const HlrPieceRecord& piece : pieces.faces()) ASSERT_TRUE(PackedPolySolid::in(piece.block()));
  EXPECT_GT(pieces.faces().nth(6).solid().faceCount, 1);

  double length = 0;
  for (const HlrPieceRecord& piece : pieces.polylines()) {
    const PackedPolySolid* solid = PackedPolySolid::in(piece.block());
    ASSERT_TRUE(solid);
    for (const PolyEdge& edge : solid->edges())
      length += distance(solid->vertices()[edge.a], solid->vertices()[edge.b]);
  }
  // The edges come to 4 * (7000 + 0.2 + 0.2). A bar lost or repeated where a polyline is divided
  // would change the sum.
  EXPECT_NEAR(length, 4 * 7000.4, 1e-6);
}

TEST_F(HlrMeshTables, APolylinesVerticesAreNumberedInTheOrderOfFirstUse) {
  std::vector<Vec3> vertices;
  for (int k = 1; k <= 9; ++k) vertices.push_back({double(k), 0, 0});
  // Vertices 5, 3 and 9 are first used in this order and become 1, 2 and 3. The last edge has both
  // ends at vertex 3, which must not be counted twice.
  PolyEdge edges[] = {{5, 3, 0}, {3, 9, 4}, {9, 5, 0}, {3, 3, 0}};
  std::int64_t newNumbers[9] = {};
  Vec3 kept[9];
  int count = -1;
  soelp1(newNumbers, vertices.data(), 4, edges, count, kept);
  EXPECT_EQ(count, 3);
  EXPECT_EQ((std::vector<Vec3>{kept, kept + 3}), (std::vector<Vec3>{{5, 0, 0}, {3, 0, 0}, {9, 0, 0}}));
  std::vector<std::array<int, 3>> renumbered;
  for (const PolyEdge& edge : edges) renumbered.push_back({edge.a, edge.b, edge.mark});
  EXPECT_EQ(renumbered, (std::vector<std::array<int, 3>>{{1, 2, 0}, {2, 3, 4}, {3, 1, 0}, {2, 2, 0}}));
  // The table is indexed by the old number less one, so entries 4, 2 and 8 hold 1, 2 and 3.
  EXPECT_EQ(newNumbers[4] * 100 + newNumbers[2] * 10 + newNumbers[8], 123);

  // `newNumbers` still holds the numbers of the first call, but without edges the count must
  // return to 0.
  soelp1(newNumbers, vertices.data(), 0, edges, count, kept);
  EXPECT_EQ(count, 0);
}

TEST_F(HlrMeshTables, AttributesGoToOneFaceOrToAll) {
  OwnedPolySolid box = boxPolyhedron({}, {1, 1, 1});
  // Face 0 means all faces, so this pair must come first or it would overwrite the 6. Face 7 is
  // beyond the six of the box and changes nothing without an error, while -1 below is refused.
  for (const auto& [attribute, face] : {std::pair{5, 0}, {6, 2}, {7, 7}})
    EXPECT_EQ(socofr(*box, attribute, face, error), 0);
  std::vector<int> attributes;
  for (const PolyFace& face : box->faces()) attributes.push_back(face.attribute);
  EXPECT_EQ(attributes, (std::vector{5, 6, 5, 5, 5, 5}));
  EXPECT_EQ(socofr(*box, 0, -1, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{27, icodText(1, "SOCOFR")}}));
}

}  // namespace
}  // namespace yelt
