// The mesher's entry in its four modes, on shapes whose meshes can be counted by hand, and its failures.
#include <algorithm>
#include <set>

#include "faceted/checks/validity.h"
#include "mesher/options.h"
#include "mesher/output/caller_arrays.h"
#include "mesher/output/normals.h"
#include "mesher/output/strips.h"
#include "mesher/result_table.h"
#include "mesher/scope.h"
#include "platform/geometry.h"
#include "samples/solids.h"
#include "standin/entities/element_extras.h"
#include "standin/entities/model.h"
#include "support/elements.h"
#include "support/shared_blocks.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using namespace samples;

// Every test starts from presetDisplay and overrides options after it. MeshRun carries the outcome
// of one run: its error, the tables out1 to out4 and the borders.
class MesherEntry : public HostTest {
 protected:
  MesherEntry() { presetDisplay(); }

  // Reset stands ahead of Mode in the list. Tests that need further options set them with a later
  // setOptions call, after this one.
  static void presetMode(int mode) { setOptions({{Option::Reset, 0}, {Option::Mode, mode}}); }

  // The outer square has 100 * 100 = 10000 and the hole 20 * 20 = 400, so a large face measures
  // 9600 and has eight corners, four on each loop.
  static Sample plateWithHole() {
    return prism({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}}, 5);
  }

  /// Moves an arc of a plane face's boundary into a surface patch that does not exist.
  static void breakFace(Element face) {
    // The boundary is the face's first parent. Its header block opens with an ArcListHead and the
    // first arc's record follows, so that one arc is changed. The change stays in the model: a
    // test that also needs the whole shape must build another or mesh it first.
    blockOf(parentOf(face, 1), Block::Header).record<platform::LinkArcHead>(sizeof(platform::ArcListHead))->column = 8;
  }

  // Does not look at the run's error, so callers learn of a failure just through the count. A step
  // of 0 leaves the grid step to the mesher.
  static std::size_t triangleCount(Element element, double sag, double step = 0) {
    MeshRun run{element, sag, step};
    return trianglesOf(run).triangles.size();
  }

  // `step` is the number inside the report's text, not a grid step. The routines below the entry
  // may report first, so only the last report is held against YSYMSH. Taking the reports also
  // empties the list for the next check.
  static void expectRefused(Element element, int status, int step, const std::vector<Element>& faces = {}) {
    EXPECT_EQ(MeshRun(element, 0.1, 0, faces).error, status);
    const Reports reports = takeReports();
    // back() on an empty list would be undefined. The assertion ends this helper only, and the
    // calling test goes on.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (standin::SentReport{status, icodText(step, "YSYMSH")}));
  }
};

// Tests that read result tables by number. The scope opened here keeps the tables alive after the
// MeshRun that made them is gone, which lets one run find the tables of an earlier one.
class MesherTables : public MesherEntry {
 protected:
  MesherTables() {
    ysyohl(0, 1, error);
    ysyvin(ScopeMode::Outermost, error);
  }
  // Closes the scope after the test body, so numbers returned by tablesOf hold until the end of
  // the test and no longer.
  ~MesherTables() override { ysyvou(error); }

  // Gives the table numbers in the order of `faces`. The run itself ends with this call, while the
  // numbers stay usable through header.
  static std::vector<int> tablesOf(Element element, const std::vector<Element>& faces) {
    MeshRun run{element, 0.1, 0, faces};
    EXPECT_EQ(run.error, 0);
    std::vector<int> tables;
    for (const FaceResult& entry : run.out4.table<FaceResult>()) {
      // The count of tables gathered so far is the index of the current entry: the third entry is
      // held against faces[2].
      EXPECT_EQ(entry.face, faces[tables.size()]);
      tables.push_back(entry.result);
    }
    return tables;
  }

  // The reference leads into the stored table, not to a copy, and nothing checks the lookup first,
  // so `table` must be a number that a run in this scope returned. An entry's 0 for no table must
  // not come here.
  const TessResultTable& header(int table) { return *locateResult(table, error); }
};

TEST_F(MesherEntry, BoxGivesTwelveTriangles) {
  const Sample box = cuboid({10, 20, 30});
  MeshRun run{box.solid, 0.1};
  const TriangleMesh mesh = trianglesOf(run);
  // Points are not merged between faces: six faces with four corners each give 24, where the box
  // has 8 corners. Each face adds two triangles and one normal.
  EXPECT_EQ(mesh.points.size(), 24u);
  EXPECT_EQ(mesh.triangles.size(), 12u);
  EXPECT_EQ(mesh.normals.size(), 6u);
  // 2 * (10 * 20 + 10 * 30 + 20 * 30) = 2200, and 10 * 20 * 30 = 6000. The signed volume would
  // also betray a face turned inwards.
  EXPECT_NEAR(measure(mesh).area, 2200, 1e-9);
  EXPECT_NEAR(measure(mesh).volume, 6000, 1e-9);
  // Here the entries hold the face's number negated, unlike the FaceResult entries of the other
  // modes.
  for (const FaceStrips& entry : run.out4.table<FaceStrips>()) EXPECT_LT(entry.face, 0);
  EXPECT_EQ(run.borders.handle, 0);
}

// Bits of the record choice that ask for neither strips nor fans leave every triangle to the plain list.
TEST_F(MesherEntry, TrianglesAreListedWhenNeitherStripsNorFansAreAskedFor) {
  for (int records : {RecordBit::TriangleList, 2, 8, 2 | 8, RecordBit::TriangleList | 2 | 8}) {
    SCOPED_TRACE(records);
    setOptions({{Option::Records, records}});
    MeshRun run{cuboid({10, 20, 30}).solid, 0.1};
    ASSERT_EQ(run.error, 0);
    const TriangleMesh mesh = trianglesOf(run);
    EXPECT_EQ(mesh.triangles.size(), 12u);
    // The set gathers the kinds met in the run, so equality with a set of one shows that no strip
    // or fan came along with the list.
    EXPECT_EQ(mesh.recordKinds, std::set{StripKind::Triangles});
    EXPECT_NEAR(measure(mesh).volume, 6000, 1e-9);
  }
}

TEST_F(MesherEntry, BoxGivesAFormOfSixFaces) {
  presetMode(1);
  MeshRun run{cuboid({10, 20, 30}).solid, 0.1};
  ASSERT_EQ(run.error, 0);
  // Tables count from 1, so [1] is the first entry. In this mode its result is an element, and the
  // packed solid lies in the header block of the first form on that element's chain.
  const Element form = firstOnChain(run.out4.table<FaceResult>()[1].result, Chain::ResolvedForms);
  PackedPolySolid* solid = PackedPolySolid::in(blockOf(form, Block::Header));
  ASSERT_TRUE(solid);
  EXPECT_EQ(std::tuple(solid->vertexCount, solid->edgeCount, solid->faceCount), std::tuple(8, 12, 6));
  int longestRun = 0, valence = 0, context[5] = {};
  // The counts alone satisfy 8 - 12 + 6 = 2 but say nothing of how the parts are joined. The check
  // of a closed solid does that and leaves its verdict in `error`.
  soveto(*solid, CheckLevel::ClosedSolid, CheckMode::Thorough, longestRun, valence, context, error);
  EXPECT_EQ(error, 0);
}

TEST_F(MesherEntry, OpenSkinGivesAFacetedSurface) {
  presetMode(1);
  MeshRun run{openSkin().skin, 0.1};
  ASSERT_EQ(run.error, 0);
  EXPECT_EQ(typeOf(run.out4.table<FaceResult>()[1].result), ElementType::OpenSolid);
}

TEST_F(MesherEntry, StepLaysAGridOverAPlane) {
  // The 100 by 50 face gets 10 by 5 cells, which makes 11 * 6 = 66 points and 10 * 5 * 2 = 100
  // triangles.
  const Element plane = cuboid({100, 50, 1}).faces[5];
  MeshRun run{plane, 0.1, 15};
  const TriangleMesh mesh = trianglesOf(run);
  EXPECT_EQ(mesh.points.size(), 66u);
  EXPECT_EQ(mesh.triangles.size(), 100u);

  presetMode(4);
  MeshRun points{plane, 0.1, 15};
  // The same 66 points now come in two lists: the 9 by 4 inside the grid in out1, and the 30 on
  // the rim of this lone face in out2.
  EXPECT_EQ(points.out1.count, 9 * 4);
  EXPECT_EQ(points.out2.count, 66 - 9 * 4);
}

TEST_F(MesherEntry, PointsThatFacesShareAreListedOnce) {
  presetMode(4);
  MeshRun run{cuboid().solid, 0.1};
  // Six faces with four corners make 24 entries, and each corner belongs to three faces, which
  // leaves 8. The closed box has nothing for out2.
  EXPECT_EQ(run.out1.count, 8);
  EXPECT_EQ(run.out2.count, 0);
}

TEST_F(MesherEntry, PointsWithoutRoomFailInTheirCollectionOrInTheCallersArray) {
  presetMode(4);
  // A fine grid, so that the collections need more room than the stages before them took.
  const Element plane = cuboid({100, 50, 1}).faces[5];
  // Made before any allocation is failed, as the measure for the runs that get through.
  const MeshRun clean{plane, 0.1, 2};
  ASSERT_GT(clean.out1.count, 1000);
  std::set<int> stepsSeen;
  failEachAllocation([&] {
    const MeshRun run{plane, 0.1, 2};
    // Some room is only asked for, and a run that does without it gives the same points.
    if (run.error == 0) {
      EXPECT_EQ(run.out1.count, clean.out1.count);
      EXPECT_EQ(run.out2.count, clean.out2.count);
      return;
    }
    // A run may end in an error only when an allocation really failed in it.
    EXPECT_TRUE(standin::allocationFailed());
    for (int step : {2, 3})
      if (std::ranges::count(standin::reports(), standin::SentReport{36, icodText(step, "YSYMPT")}) == 1)
        stepsSeen.insert(step);
  });
  // Without this the test would pass even if no failure had ever struck the two stages it is
  // about.
  EXPECT_EQ(stepsSeen, (std::set<int>{2, 3}));
}

TEST_F(MesherEntry, HoleStaysOpen) {
  MeshRun run{plateWithHole().faces[0], 0.1};
  const Measures found = measure(trianglesOf(run));
  // A filled hole would give 10000. The eight free edges are the four outer sides and the four of
  // the hole, none of them divided.
  EXPECT_NEAR(found.area, 9600, 1e-9);
  EXPECT_EQ(found.freeEdges, 8);
}

TEST_F(MesherEntry, FacesComeInTheOrderAskedFor) {
  const Sample box = cuboid();
  const std::vector<Element> wanted{box.faces[4], box.faces[0], box.faces[2]};
  MeshRun run{box.solid, 0.1, 0, wanted};
  std::vector<Element> given;
  for (const FaceStrips& entry : run.out4.table<FaceStrips>()) given.push_back(-entry.face);
  EXPECT_EQ(given, wanted);

  // The solid in the list brings in all its faces. The face named before it is not counted a
  // second time, so there are 6 entries and not 7.
  EXPECT_EQ(MeshRun(box.solid, 0.1, 0, {box.faces[0], box.solid}).out4.count, 6);
  // A face of another box makes the whole run fail, although the first face of the list is a
  // proper one.
  expectRefused(box.solid, 27, 4, {box.faces[0], cuboid().faces[0]});
}

TEST_F(MesherEntry, LengthsOutsideTheModelsRangeStandForDefaults) {
  const Element solid = cylinder().solid;
  // A sag of 0 gives the same mesh as 0.2, and below a step of 0.009 the same as no step at all.
  EXPECT_EQ(triangleCount(solid, 0), triangleCount(solid, 0.2));
  EXPECT_EQ(triangleCount(solid, 0.2, 0.009), triangleCount(solid, 0.2));

  // With a tolerance set of its own, the element's default sag is twice another value.
  double* own = &toleranceValue(1 + standin::OwnToleranceSet::kStride);
  // The set is copied whole before its first value is replaced, so the element differs from the
  // common set in that value alone. With 0.01 there, the default sag becomes 0.02.
  std::copy_n(&toleranceValue(1), 12, own);
  own[0] = 0.01;
  standin::attach(solid, standin::OwnToleranceSet{1});
  EXPECT_EQ(triangleCount(solid, 0), triangleCount(solid, 0.02));
  // Shows that the two sags really give different meshes; otherwise the equality above would prove
  // nothing about the element's own set.
  EXPECT_GT(triangleCount(solid, 0), triangleCount(solid, 0.2));
}

TEST_F(MesherEntry, BareSurfaceIsMeshedWithItsParametersAndLeavesNothingBehind) {
  const Element surface = freeFormSurface(3, 2);
  const int elements = standin::elementCount();
  // The first argument asks for surface parameters with each point; the border tests set the third
  // to get borders.
  ysyotr(1, 0, 0, 1.0f, error);
  MeshRun run{surface, 0.05};
  ASSERT_EQ(run.error, 0);
  // Compared while the run still exists, so whatever helper elements the mesher made are already
  // gone when it returns.
  EXPECT_EQ(standin::elementCount(), elements);

  // The two ints share the room of one double, so a record is as long as six doubles: three for
  // the position, one for the patch, two for the place within it.
  struct SixValues {
    Vec3 position;
    int column, row;
    Vec2 fraction;
  };
  const Table<double> values = run.out1.table<double>();
  for (const auto& [position, column, row, fraction] :
       Table{reinterpret_cast<const SixValues*>(values.data()), values.size() / 3}) {
    // Patches are 20 wide and counted from 1: column 2 with a fraction of 0.25 lies at x = 20 *
    // 1.25 = 25. The height then follows from x and y.
    const double x = 20 * (column - 1 + fraction.x), y = 20 * (row - 1 + fraction.y);
    ASSERT_TRUE(isNear(position, {x, y, freeFormHeight(x, y)}, 1e-6));
  }
  // An Euler number of 1 is that of a disc, so the patches are joined without gaps. The 6 tells
  // the reader how many values each point takes.
  EXPECT_EQ(measure(trianglesOf(run, 6)).eulerNumber, 1);
}

TEST_F(MesherEntry, GroupIsMeshedByItsItemsWithFaces) {
  const Element group = standin::create(ElementType::ItemGroup);
  standin::addParent(group, standin::create(ElementType::OpenForm, 50));
  // With no item that has faces the group is refused. The faceless item stays in the group
  // afterwards and must not disturb the count of 12 below.
  expectRefused(group, 3992, 4);

  const Element item = cuboid().pieces[0];
  standin::entity(item).subtype = 52;
  standin::addParent(group, item);
  EXPECT_EQ(triangleCount(group, 0.1), 12u);
}

TEST_F(MesherEntry, BordersPairThePointsOfNeighbouringFaces) {
  ysyotr(0, 0, 1, 1.0f, error);
  MeshRun run{openSkin().skin, 0.1};
  const TriangleMesh mesh = trianglesOf(run);
  const Table<BorderWord> words = run.borders.table<BorderWord>();

  // A border opens with one word whose high half is nonzero when two faces meet there. Runs
  // follow, each of two words and then one word per point; the second of the two holds the number
  // of points in its low half and 1 in its high half if another run comes.
  int shared = 0, freeSides = 0, word = 1;
  while (word <= words.size()) {
    const bool twoFaces = words[word++].high != 0;
    shared += twoFaces;
    // The step reads the length of the run just visited, so `word` must not move inside the body.
    // A run of three points takes 2 + 3 = 5 words.
    for (bool more = true; more; word += 2 + words[word + 1].low) {
      more = words[word + 1].high == 1;
      // A run of n points has n - 1 sides. Borders of one face have no partner points to compare,
      // so their slice is empty.
      if (!twoFaces) freeSides += words[word + 1].low - 1;
      for (const auto& [own, other] : words.slice(word + 2, twoFaces ? words[word + 1].low : 0))
        EXPECT_TRUE(isNear(mesh.points.at(own - 1), mesh.points.at(other - 1), 0.001));
    }
  }
  // Words are counted from 1, so ending exactly one past the last shows that the lengths of all
  // records add up to the array.
  EXPECT_EQ(word, words.size() + 1);
  EXPECT_EQ(shared, 2);
  EXPECT_EQ(freeSides, measure(mesh).freeEdges);
}

// Each face of a box meets each of its four neighbours along one side, which no point divides: 24 borders of one
// half-edge, each with room for a record of five words. Only the twelve seen from the lower face are written.
TEST_F(MesherEntry, BorderArrayHasRoomForARecordOfEveryBorder) {
  ysyotr(0, 0, 1, 1.0f, error);
  MeshRun run{cuboid({10, 20, 30}).solid, 0.1};
  ASSERT_EQ(run.error, 0);
  // Five words are one to open the border, two for its single run and two points. That gives room
  // for 120 words, of which 60 are written.
  EXPECT_EQ(std::pair(run.borders.capacity, run.borders.count),
            (std::pair<std::int64_t, std::int64_t>(24 * 5, 12 * 5)));
}

TEST_F(MesherEntry, BrokenFaceFailsTheRunUnlessFailuresAreTolerated) {
  const Sample box = cuboid();
  breakFace(box.faces[2]);
  // Five of the six faces remain, with two triangles each. The run itself succeeds and the lost
  // face shows in the reports.
  EXPECT_EQ(triangleCount(box.solid, 0.1), 10u);
  const std::string number = std::to_string(box.faces[2]);
  // The number is set flush right in 11 places: 42 would follow nine blanks.
  EXPECT_EQ(takeReports().back(),
            (standin::SentReport{4, "(YSYGES) JELFAC =" + std::string(11 - number.size(), ' ') + number + "  "}));

  setOptions({{Option::TolerateFailures, 0}});
  expectRefused(box.solid, 27, 8);
}

// The form of a skin whose flat end is dropped lacks that face, its two free corners and its three free edges.
TEST_F(MesherEntry, DroppedFaceIsLeftOutOfTheForm) {
  presetMode(1);
  setOptions({{Option::TolerateFailures, 1}});
  // Meshes a skin, checks its form as an open shell and returns its vertices, edges and faces;
  // without a packed solid it returns zeros.
  const auto formOf = [](Element skin) {
    MeshRun run{skin, 0.1};
    EXPECT_EQ(run.error, 0);
    const Element form = firstOnChain(run.out4.table<FaceResult>()[1].result, Chain::ResolvedForms);
    PackedPolySolid* solid = PackedPolySolid::in(blockOf(form, Block::Header));
    if (!solid) return std::tuple(0, 0, 0);
    // Starts at -1 so that the check has to write the 0 itself.
    int longestRun = 0, valence = 0, context[5] = {}, result = -1;
    soveto(*solid, CheckLevel::OpenShell, CheckMode::Thorough, longestRun, valence, context, result);
    EXPECT_EQ(result, 0);
    // A face may have several loops, so the Euler sum below counts loops and not faces.
    int facets = 0;
    for (const PolyFace& face : solid->faces()) facets += face.loopCount;
    // Each loop is one facet: with or without the flat end the skin is a disc, so V - E + F = 1.
    EXPECT_EQ(solid->vertexCount - solid->edgeCount + facets, 1);
    return std::tuple<int, int, int>(solid->vertexCount, solid->edgeCount, solid->faceCount);
  };
  const auto [vertices, edges, faces] = formOf(openSkin().skin);
  // A second skin, since breaking a face changes the model for good.
  const Skin broken = openSkin();
  breakFace(broken.faces[2]);
  EXPECT_EQ(formOf(broken.skin), std::tuple(vertices - 2, edges - 3, faces - 1));
  takeReports();
}

TEST_F(MesherEntry, FaceOnBothSidesOfAnEdgeIsDropped) {
  const Sample part = cylinder();
  const Element cap = part.faces[0], side = part.faces[2];
  // Links the side's first edge to its other three, so that the side face becomes its own
  // neighbour. The mesher then drops it and keeps the cap.
  for (int rank : {2, 3, 4}) standin::appendToChain(Chain::EdgeLinks, parentOf(side, 1), parentOf(side, rank));
  MeshRun run{part.solid, 0.1, 0, {side, cap}};
  EXPECT_EQ(measure(trianglesOf(run)).faces, std::set{cap});
  EXPECT_EQ(takeReports().at(0).code, 4);
}

TEST_F(MesherEntry, RunWithoutResultNamesItsElementToTheHost) {
  const Element face = cuboid().faces[0];
  breakFace(face);
  standin::entity(face).identifier = "FACE1";
  standin::attach(face, standin::UserNumber{4});
  // The only face is dropped, so even a tolerant run has nothing to return.
  expectRefused(face, 3991, 26);
  EXPECT_EQ(platform::gmacer.textCount, 2);
  // The name is followed by blanks. Reading seven characters by length checks two of them and
  // needs no terminator.
  EXPECT_EQ(std::string(platform::gmacer.texts[0], 7), "FACE1  ");
}

TEST_F(MesherEntry, RefusesWhatItCannotMesh) {
  expectRefused(facetedCuboid().solid, 27, 5);
  expectRefused(standin::create(ElementType::Line), 27, 3);
  expectRefused(99999, 27, 2);
  const Element skin = openSkin().skin;
  // The same skin serves three refusals in turn: with this value in block 31, with the block
  // erased, and again at the end under other options. The order of these lines matters.
  standin::setBlock<std::int16_t>(skin, 31, {1});
  expectRefused(skin, 291, 29);
  standin::entity(skin).blocks.erase(31);
  expectRefused(skin, 3999, 28);
  presetMode(2);
  // Mode 2 is refused at step 18 here, with no scope open and no faces given, even though the
  // element does not exist either, which gave step 2 above.
  expectRefused(99999, 3999, 18);
  setOptions({{Option::Reset, 0}});
  // After Reset alone the refusal comes from step 24, not from step 28 as it did for the erased
  // block.
  expectRefused(skin, 3999, 24);
}

// The passes run twice and curved patches are split into their regions, but nothing assembles them: every mode ends
// with no result, and the model is left as it was.
TEST_F(MesherEntry, RepeatedPassesEndCleanlyWithoutAMesh) {
  for (int mode : {1, 2, 3, 4})
    for (const Sample& part : std::vector<Sample>{cuboid(), bracket(), sphere()}) {
      SCOPED_TRACE(mode);
      presetMode(mode);
      setOptions({{Option::RepeatPasses, 1}, {Option::TolerateFailures, 1}});
      const int elements = standin::elementCount();
      // This fixture opens no scope of its own, and mode 2 needs one as well as a list of faces.
      if (mode == 2) ysyvin(ScopeMode::Outermost, error);
      expectRefused(part.solid, 3991, 26, mode == 2 ? part.faces : std::vector<Element>{});
      if (mode == 2) ysyvou(error);
      EXPECT_EQ(standin::elementCount(), elements);
    }

  // A bare surface's result table comes from the grid tessellator, which has no passes to repeat.
  for (int type : {ElementType::Surface, ElementType::SplineSurface}) {
    SCOPED_TRACE(type);
    presetMode(2);
    setOptions({{Option::RepeatPasses, 1}});
    const Element surface = freeFormSurface(1, 1, {}, type);
    ASSERT_EQ(ysyvin(ScopeMode::Outermost, error), 0);
    {
      // The inner block ends the run before ysyvou closes the scope, and the table is read while
      // both still exist.
      MeshRun run{surface, 0.3, 0, {surface}};
      ASSERT_EQ(run.error, 0);
      const Table<FaceResult> results = run.out4.table<FaceResult>();
      ASSERT_EQ(results.size(), 1);
      EXPECT_EQ(results[1].face, surface);
      EXPECT_GE(locateResult(results[1].result, error)->pointCount, 4);
    }
    ysyvou(error);
  }
  // expectRefused has already taken the reports of the refused runs, so this one tells that the
  // bare surfaces gave none.
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(MesherEntry, EveryFailedAllocationLeavesNothingBehind) {
  const Element elements[] = {drilledPlate(1).solid, cubesInRow(2).solid, freeFormSurface(1, 1)};
  // Mode 2 is left out, as it needs an open scope.
  for (int mode : {1, 3, 4}) {
    for (Element element : elements) {
      setOptions({{Option::Mode, mode}, {Option::Borders, 1}, {Option::TolerateFailures, 0}});
      failEachAllocation([&] {
        // Counted anew on each attempt, because a run that succeeds may leave its result in the
        // model.
        const int before = standin::elementCount();
        const int status = MeshRun{element, 0.5}.error;
        // A run may succeed in spite of a failed allocation, but it may not fail without one.
        EXPECT_TRUE(standin::allocationFailed() || status == 0);
        EXPECT_TRUE(status == 0 || standin::elementCount() == before);
      });
    }
  }
}

// The second body needs more room than the first: running out of it there must leave nothing of the first.
TEST_F(MesherEntry, FailedLaterBodyLeavesNoElement) {
  const Element group = standin::create(ElementType::ItemGroup);
  // The box comes first and the larger cylinder second, so that the room can run out after the
  // first body is finished.
  for (Element item : {cuboid().pieces[0], cylinder().pieces[0]}) {
    standin::entity(item).subtype = 52;
    standin::addParent(group, item);
  }
  presetMode(1);
  setOptions({{Option::TolerateFailures, 0}});
  // Numbers are never reused, so a gap between two fresh elements shows that a failed run made elements and took them
  // back: some failure must come late enough for that, or the test would not reach the second body at all.
  const auto fresh = [] {
    const Element probe = standin::create(ElementType::Point);
    standin::erase(probe);
    return probe;
  };
  int undone = 0;
  failEachAllocation([&] {
    const int before = standin::elementCount();
    const Element first = fresh();
    const int status = MeshRun{group, 0.5}.error;
    EXPECT_TRUE(standin::allocationFailed() || status == 0);
    EXPECT_TRUE(status == 0 || standin::elementCount() == before);
    // If the run made nothing, the probe after it gets first + 1: 101 after 100. A higher number
    // means that elements were made, and the line above has shown that they are gone again.
    undone += status != 0 && fresh() > first + 1;
  });
  EXPECT_GT(undone, 0);
}

TEST_F(MesherTables, FlatFaceWithAHoleStaysOneCell) {
  const Sample plate = plateWithHole();
  const TessResultTable& result = header(tablesOf(plate.solid, {plate.faces[0]}).at(0));
  // The face is not cut into triangles: one cell with two loops of four points, and one bar for
  // each of the eight sides.
  EXPECT_EQ(std::tuple(result.cellCount, result.pointCount, result.barCount), std::tuple(1, 8, 8));
  EXPECT_EQ(locateTable(result.cells, error).record<TessCell>()->loopCount, 2);
}

TEST_F(MesherTables, SecondRunInAScopeReturnsTheSameTables) {
  const Sample part = cylinder();
  const std::vector<int> first = tablesOf(part.solid, part.faces);
  const int tables = standin::live().tables;
  // Equal numbers mean that the tables were found and not made again, and the unchanged count of
  // live tables rules out spare ones.
  EXPECT_EQ(tablesOf(part.solid, part.faces), first);
  EXPECT_EQ(standin::live().tables, tables);

  // A cached face has no shared edges to tell of.
  setOptions({{Option::SharedEdges, 1}});
  MeshRun single{part.solid, 0.1, 0, {part.faces[1]}};
  // One face alone still comes from the cache under the new option, with zeros for its shared
  // edges. Asking for all faces, as below, gives other tables.
  EXPECT_EQ(single.out4.table<FaceResult>()[1].result, first[1]);
  const Table<int> shared = single.out3.table<int>();
  EXPECT_EQ(std::vector(shared.begin(), shared.end()), std::vector(5, 0));
  EXPECT_NE(tablesOf(part.solid, part.faces), first);
}

TEST_F(MesherTables, MissingFaceHasAllMeshedAgainUnlessEachIsLookedUp) {
  for (int eachFace : {0, 1}) {
    // A new box each time, so that no table from the round before can be found.
    const Sample box = cuboid();
    setOptions({{Option::LookUpEachFace, eachFace}});
    const int cached = tablesOf(box.pieces[0], {box.faces[3]}).at(0);
    const std::vector<int> tables = tablesOf(box.pieces[0], box.faces);
    // Compares two truths: the table of the fourth face is the cached one exactly when each face
    // is looked up by itself.
    EXPECT_EQ(tables.at(3) == cached, eachFace == 1);
    for (int table : tables) EXPECT_EQ(header(table).pointCount, 4);
  }
}

TEST_F(MesherTables, EntriesThatAreNoFacesGetNoTable) {
  const Sample box = cuboid();
  MeshRun run{box.solid, 0.1, 0, {box.faces[3], box.solid, box.faces[1]}};
  ASSERT_EQ(run.error, 0);
  const Table<FaceResult> entries = run.out4.table<FaceResult>();
  ASSERT_EQ(entries.size(), 3);
  // The solid keeps its place in the list with a 0, so the positions of the faces around it do not
  // shift.
  EXPECT_EQ(entries[2].result, 0);
  for (int position : {1, 3}) {
    // Position 1 answers to faces[3] and position 3 to faces[1], as they were asked for.
    EXPECT_EQ(entries[position].face, box.faces[4 - position]);
    EXPECT_EQ(header(entries[position].result).pointCount, 4);
  }
}

TEST_F(MesherTables, CachedTablesGetOutwardNormalsOnRequest) {
  const Sample ball = sphere(10), plate = drilledPlate(1);
  const std::vector<Element> hole{plate.faces.back()};
  // These runs put the tables into the scope before point data is asked for; their numbers are not
  // needed.
  tablesOf(ball.solid, ball.faces);
  tablesOf(plate.solid, hole);
  setOptions({{Option::PointData, PointBit::All}});

  const auto expectNormals = [&](int table, auto expected) {
    const TessResultTable& result = header(table);
    ASSERT_EQ(result.normalCount, result.pointCount);
    for (int point : oneTo(result.pointCount))
      ASSERT_TRUE(isNear(locateTable(result.normals, error).as<Vec3>()[point],
                         expected(locateTable(result.points, error).as<Vec3>()[point]), 1e-3));
  };
  // On a sphere of radius 10 about the origin the outward unit normal at p is p / 10.
  for (int table : tablesOf(ball.solid, ball.faces)) expectNormals(table, [](const Vec3& p) { return p / 10; });
  // Outward from the plate means into the hole, towards its axis through (10, 10): at (15, 10) the
  // normal is (-5, 0, 0) / 5 = (-1, 0, 0).
  expectNormals(tablesOf(plate.solid, hole).at(0), [](const Vec3& p) { return Vec3{10 - p.x, 10 - p.y, 0} / 5; });
}

}  // namespace
}  // namespace yelt::meshtest
