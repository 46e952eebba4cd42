/*
 * Feeds cubes and small variations of them to the routines that store polyhedral records as
 * elements, count sub-elements and list edges and borders, then checks what comes back. In the
 * storing tests newSolid makes an owner and store attaches a record to it through defpel, while
 * soldfr is also called directly to vary its type and flags. Outcomes arrive through the fixture's
 * error and the report queue. Because takeReports empties that queue, an expected list covers just
 * what was reported since the previous call.
 */
#include <array>

#include "faceted/edge_records.h"
#include "faceted/form_elements.h"
#include "samples/solids.h"
#include "standin/entities/model.h"
#include "standin/topology/face.h"
#include "support/elements.h"
#include "support/work_array.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

class FacetedForms : public HostTest {
 protected:
  Element newSolid(bool closed = true) {
    Element solid = 0;
    (closed ? dftpso : dftpsu)(nullptr, nullptr, 0, nullptr, 0, nullptr, 0, solid, error);
    return solid;
  }

  // Takes the solid by value, so the capacity set here never reaches the caller's copy. A nonzero
  // extraUnits makes the stated size differ from the capacity the solid came with. The form starts
  // at -1, which lets a test tell a refusal that writes 0 from one that leaves the argument alone.
  Element store(Element owner, OwnedPolySolid solid, int extraUnits = 0) {
    Element form = -1;
    const int units = solid.capacity() + extraUnits;
    solid.setCapacity(units);
    defpel(owner, *solid, units, form, error);
    return form;
  }

  OwnedPolySolid cube = cubeFacets().solid();
};

TEST_F(FacetedForms, AFormOfTheOwnersKindIsChainedToIt) {
  // An owner of 0 is allowed: the form then takes type 254 and its chain lookup gives 0, which the
  // same comparison with owner covers.
  const std::pair<Element, int> cases[] = {{newSolid(), 254},
                                           {newSolid(false), 253},
                                           {standin::create(18, 2), 253},
                                           {standin::create(18, 1), 254},
                                           {0, 254}};
  for (const auto& [owner, type] : cases) {
    const Element form = store(owner, cube);
    EXPECT_EQ(typeOf(form), type);
    EXPECT_EQ(firstOnChain(form, Chain::ResolvedForms), owner);
    const Table<std::int16_t> stored = blockOf(form, Block::Header).as<std::int16_t>();
    EXPECT_EQ(std::vector(stored.begin(), stored.end()), wordsOf(cube));
  }
}

TEST_F(FacetedForms, ARefusedRecordTakesItsSolidWithIt) {
  // Each copy breaks one thing: a run naming edge 500 of a cube with 12 edges, a face count one
  // short of six, and an edge count of 30000. The sound cube is refused too when its stated size
  // is one unit off in either direction.
  OwnedPolySolid badEdge = cube, badFace = cube, overlong = cube;
  firstRunOf(badEdge)[2] = 500;
  badFace->faceCount = 5;
  overlong->edgeCount = 30000;
  const std::tuple<int, OwnedPolySolid, int> cases[] = {
      {3023, badFace, 0}, {4023, badEdge, 0}, {13014, cube, 1}, {13014, cube, -1}, {13014, overlong, 0}};
  for (const auto& [code, solid, extraUnits] : cases) {
    EXPECT_EQ(store(newSolid(), solid, extraUnits), 0);
    const Reports reports = takeReports();
    // The last two reports are compared, since others may come first. DEFPEL repeats SOLDFR's code
    // without its thousands: 13014 becomes 14.
    EXPECT_EQ(Reports(reports.end() - 2, reports.end()),
              (Reports{{code, "SOLDFR;"}, {code % 1000, icodText(2, "DEFPEL")}}));
    // Zero elements also means that the owner made by newSolid is gone, not just the unfinished
    // form.
    EXPECT_EQ(standin::elementCount(), 0);
  }

  failEachAllocation([&] {
    // Success adds two elements, the solid and its form. Wherever an allocation fails the count
    // must return to its start, whether newSolid gave 0 or store failed after the solid existed.
    const int before = standin::elementCount();
    if (const Element solid = newSolid()) store(solid, cube);
    EXPECT_EQ(standin::elementCount(), before + (error == 0 ? 2 : 0));
  });
}

TEST_F(FacetedForms, OnlyServedTypesAreStored) {
  const Element line = standin::create(ElementType::Line);
  Element form = 0;
  store(line, cube);
  soldfr(line, 254, true, false, true, *cube, cube.capacity(), form, error);
  soldfr(0, 17, true, false, true, *cube, cube.capacity(), form, error);
  // Two edges now join the same pair of vertices. This is refused with 10003 while the flags are
  // set as here, and the last call stores the same record with all three flags off.
  cube->edges()[2] = cube->edges()[1];
  soldfr(0, 200, true, false, true, *cube, cube.capacity(), form, error);
  EXPECT_EQ(takeReports(),
            (Reports{{88, icodText(88, "DEFPEL")}, {1088, "SOLDFR;"}, {2088, "SOLDFR;"}, {10003, "SOLDFR;"}}));
  // Unlike a solid whose record is refused, an owner of an unserved type survives the refusal.
  EXPECT_EQ(typeOf(line), ElementType::Line);
  EXPECT_EQ(soldfr(0, 200, false, false, false, *cube, cube.capacity(), form, error), 0);
}

TEST_F(FacetedForms, AFullModelIsTriedAgainOnlyOnRequest) {
  for (bool retry : {false, true}) {
    Element form = 0;
    // Only the first allocation fails, so a second attempt can succeed. The single report expected
    // after both rounds belongs to the round without retry; the retried one leaves none.
    standin::failAllocation(1);
    soldfr(0, 254, false, false, retry, *cube, cube.capacity(), form, error);
    EXPECT_EQ(form != 0, retry);
  }
  EXPECT_EQ(takeReports(), (Reports{{5036, "SOLDFR;"}}));
}

TEST_F(FacetedForms, TheSubElementsOfABodyAreItsFacesAndEdges) {
  std::vector<standin::Use> faces;
  for (Element face : samples::cuboid().faces) faces.push_back({face, 1});
  int count = 0;
  EXPECT_EQ(sonkit(standin::createBody(ElementType::OpenForm, faces, 52), count, error), 0);
  // The six faces use 6 * 4 = 24 edge sides, but an edge shared by two faces counts once, which
  // gives 12.
  EXPECT_EQ(count, 6 + 12);

  const Element faceless = standin::create(ElementType::OpenForm, 52);
  standin::addParent(faceless, standin::create(ElementType::Line));
  sonkit(faceless, count, error);
  EXPECT_EQ(takeReports().back(), (standin::SentReport{27, icodText(2, "SONKIT")}));
}

TEST_F(FacetedForms, SubElementsAreCountedBySubtype) {
  const auto countOf = [&](int type, int subtype, int planes) {
    const Element item = standin::create(type, subtype);
    while (planes-- > 0) standin::addParent(item, standin::create(ElementType::Plane));
    // Starting at -1 shows that the zeros below were written by the call and not left over.
    int count = -1;
    sonkit(item, count, error);
    return count;
  };
  EXPECT_EQ((std::array{countOf(253, 51, 3), countOf(253, 52, 1), countOf(253, 7, 2), countOf(254, 51, 3)}),
            (std::array{3, 1, 0, 0}));
  EXPECT_EQ(takeReports(), (Reports{{27, icodText(1, "SONKIT")}}));
}

TEST_F(FacetedForms, EdgeRecordsComeGroupedByTheirFaces) {
  // The top is in two loops, and there is no last side.
  Facets facets = cubeFacets();
  facets.rings = {facets.rings[0], facets.rings[2], facets.rings[3], facets.rings[4], {5, 6, 7}};
  PolySolidWriter writer = facets.writer();
  writer.addLoop({{5, 7, 8}});
  OwnedPolySolid solid = writer.finish();

  ScopedDescriptor array;
  ASSERT_EQ(sorbon(*solid, platform::data, array, error), 0);
  const Table<EdgeFaceRecord> records = array.table<EdgeFaceRecord>(Origin::OneBelow);
  std::vector<std::array<int, 4>> sides;
  for (const EdgeFaceRecord& r : records) sides.push_back({r.firstFace, r.firstLoop, r.secondFace, r.secondLoop});
  // The higher face number leads the order and the lower one settles ties, so faces 2 and 3 come
  // before 1 and 4. Edges without two different faces follow at the end: four bordering the absent
  // side, with 0 as their second face, and the diagonal between the two loops of face 5.
  EXPECT_EQ(sides, (std::vector<std::array<int, 4>>{{1, 1, 2, 1},
                                                    {1, 1, 3, 1},
                                                    {2, 1, 3, 1},
                                                    {1, 1, 4, 1},
                                                    {3, 1, 4, 1},
                                                    {2, 1, 5, 1},
                                                    {3, 1, 5, 1},
                                                    {4, 1, 5, 2},
                                                    {1, 1, 0, 0},
                                                    {2, 1, 0, 0},
                                                    {4, 1, 0, 0},
                                                    {5, 1, 5, 2},
                                                    {5, 2, 0, 0}}));
  // The table counts from one, so entry 6 is the edge between faces 2 and 5.
  EXPECT_EQ(records[6].key, 165002);
  int kept = 0;
  sornco(records.data(), records.size(), kept, error);
  // Of the 13 records, the four with one side and the one with face 5 on both sides are dropped,
  // leaving 8.
  EXPECT_EQ(kept, 8);

  // Edge 14 is one past the 13 edges, while edge 1 exists and is refused at a different step. Both
  // rounds overwrite the same run entry, so the second does not inherit the first one's damage.
  for (auto [edge, step] : {std::pair{1, 2}, {14, 3}}) {
    firstRunOf(solid, 5)[1] = static_cast<std::int16_t>(edge);
    sorbon(*solid, platform::data, array, error);
    EXPECT_EQ(takeReports(), (Reports{{3999, icodText(step, "VSHPLA")}, {3999, icodText(2, "SORBON")}}));
    // The handle still held the array of the earlier successful call, so a failure must clear it;
    // records must not be read from here on.
    EXPECT_EQ(array.handle, 0);
  }
}

TEST_F(FacetedForms, FacesAndBordersAreNumberedThroughAllForms) {
  const Element solid = newSolid();
  store(solid, cube);
  store(solid, cube);
  failEachAllocation([&] {
    // A cube's borders, sorted: 1-3 2-3 1-4 2-4 3-4 1-5 2-5 4-5 1-6 2-6 3-6 5-6.
    int faces[] = {8, 3, 1};
    ScopedDescriptor numbers;
    if (sosvkp(solid, 3, faces, numbers, platform::data, error) != 0) {
      EXPECT_EQ(error, 36);
      return;
    }
    // Input faces count through the faces alone, so 8 is face 2 of the second cube. Output counts
    // a form's 6 faces, then its 12 borders, before the next form: that face becomes 18 + 2 = 20,
    // and its borders 2, 4, 7 and 10 become 26, 28, 31 and 34. Border 1-3 belongs to both face 1
    // and face 3 but is listed once, as 7, and the result ascends although the input does not.
    EXPECT_EQ(std::vector(numbers.table<int>().begin(), numbers.table<int>().end()),
              (std::vector{1, 3, 7, 8, 9, 11, 12, 15, 17, 20, 26, 28, 31, 34}));
    // Room for the three faces with all twelve borders each.
    EXPECT_GE(numbers.capacity, 3 * (12 + 1));
  });
}

}  // namespace
}  // namespace yelt
