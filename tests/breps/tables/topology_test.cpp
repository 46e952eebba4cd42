/*
 * Loads sample solids and their pieces into the topology and geometry tables and checks the
 * records through accessors, walks and dumps. The fixture holds the two objects under test: load
 * leaves both ready, while a test that calls RukCreateTopolo::Create itself fetches the geometry
 * with GetMacgeo before using it. Record numbers count from 1 and 0 stands for none, so the walks
 * start and end at 0. Errors queue up as reports; takeReports and takeCodes hand them out and
 * empty the queue, so a take that expects nothing proves the steps since the last take were
 * silent.
 */
#include <set>

#include "breps/tables/dumps.h"
#include "breps/tables/evaluation.h"
#include "standin/topology/loaded_bodies.h"
#include "tests/breps/brep_fixture.h"

namespace yelt {
namespace {

using TopologyTables = BrepTest;

// The accessor fills seven counters by reference and returns a status, so a failed call shows up
// here and not as a puzzling count in the caller.
Ints countsOf(RukTopoloAccess& topology) {
  Ints n(7);
  EXPECT_EQ(topology.GetNbElements(n[0], n[1], n[2], n[3], n[4], n[5], n[6]), 0);
  return n;
}

// The walk resumes from the pair of loop and last edge, so the same loop variable has to go into
// each call. Both start at 0, and an edge of 0 ends the walk without being stored.
Ints edgesOf(RukTopoloAccess& topology, int face) {
  Ints edges;
  int loop = 0;
  for (int edge = 0; (edge = topology.ParcoursAretesDeFace(face, loop, edge)) != 0;) edges.push_back(edge);
  return edges;
}

// Looks for a fragment only, so a test need not spell out the whole dump.
bool dumped(const std::string& dump, const std::string& text) { return dump.find(text) != std::string::npos; }

TEST_F(TopologyTables, ACuboidLoadsOnce) {
  const samples::Sample cuboid = samples::cuboid();
  load(cuboid.solid);
  // One volume with one domain, then 6 faces with a loop each. An edge is recorded once per face
  // that uses it, giving 6 * 4 = 24, and has two ends, giving 48. The last 6 are the surfaces.
  const Ints counts{1, 1, 6, 6, 24, 48, 6};
  EXPECT_EQ(countsOf(*topology), counts);
  // Adding a piece that is already loaded succeeds but must not append its records a second time,
  // hence the same counts below.
  EXPECT_EQ(topology->AddBrep(cuboid.pieces[0]), 0);
  EXPECT_EQ(countsOf(*topology), counts);
  EXPECT_EQ(takeReports(), Reports{});
}

// The later bodies are sound only if every link was shifted past the earlier ones.
TEST_F(TopologyTables, TheRecordsOfSeveralBodiesHangTogether) {
  const samples::Sample parts[] = {samples::cuboid(), samples::bracket(), samples::cylinder()};
  const Element pieces[] = {parts[0].pieces[0], parts[1].pieces[0], parts[2].pieces[0]};
  ASSERT_EQ(RukCreateTopolo::Create(3, pieces, topology, 1), 0);
  topology->GetMacgeo(geometry);
  // The edge records of cuboid, bracket and cylinder in loading order, so the bracket's start at
  // 25 and the cylinder's at 67.
  EXPECT_EQ(topology->GetNbAretes(), 24 + 42 + 12);

  // Gives the point where the loop leaves an edge, or enters it when exit is false. A positive
  // sense leaves at end 2 and enters at end 1; otherwise the two are swapped. The parameter comes
  // from the end's extremity record and is evaluated on the edge's zone, so the topology and
  // geometry links are both exercised.
  const auto pointAt = [&](int edge, bool exit) {
    const int end = (topology->Geti2asns(edge) > 0) == exit ? 2 : 1;
    RukMathPoint point;
    EXPECT_EQ(MacgeoEval::Point(geometry, topology->Geti4azm(edge), topology->Geti4pext(topology->Geti4aex(edge, end)),
                                point),
              0);
    return vectorOf(point);
  };

  // Runs on across the bodies: the cuboid's faces take 1 to 6, so the bracket's first face is
  // expected to carry 7.
  int label = 0;
  for (int volume : oneTo(3)) {
    EXPECT_EQ(recordOf(pieces[volume - 1]), volume);
    EXPECT_EQ(topology->Getivjel(volume), pieces[volume - 1]);
    // Both are the cursor of the face walk and start again at 0 for each volume. They live outside
    // the inner loop because the walk goes on from the last face.
    int domain = 0, face = 0;
    for (Element element : parts[volume - 1].faces) {
      face = topology->ParcoursFacesDeVolume(volume, domain, face);
      // An assertion that stops the test, since the checks below index the tables with this face.
      ASSERT_EQ(recordOf(element), face);
      EXPECT_EQ(topology->Geti4fdom(face), volume);
      EXPECT_EQ(topology->Getnusvl(face), ++label);
      Element surface = 0;
      int surfaceType = 0;
      platform::recfon(element, surface, surfaceType);

      // A multiset, because an element that bounds the face twice must also turn up twice among
      // the links.
      std::multiset<Element> links;
      for (int edge : edgesOf(*topology, face)) {
        links.insert(topology->Getiajel(edge));
        // The twin is the record of the same edge on the other side, and next follows within the
        // loop. The checks below go there and back: the twin's twin and the predecessor of next
        // must both be this edge again.
        const int twin = topology->Geti4ajum(edge), next = topology->Geti4asui(edge);
        EXPECT_EQ(recordOf(topology->Getiajel(edge)), edge);
        EXPECT_EQ(topology->Geti4anf(edge), face);
        EXPECT_EQ(topology->Geti4as1(edge), recordOf(surface));
        EXPECT_EQ(topology->Geti4ajum(twin), edge);
        EXPECT_EQ(topology->Geti4aprc(next), edge);
        // The loop is closed only if an edge ends where its successor begins. For the last edge
        // the successor is the first one.
        EXPECT_TRUE(isNear(pointAt(edge, true), pointAt(next, false), 1e-7));
        // Twins run in opposite directions, so the exit of one is the entry of the other.
        EXPECT_TRUE(isNear(pointAt(edge, true), pointAt(twin, false), 1e-7));
      }
      const std::vector<Element> parents = parentsOf(element);
      EXPECT_EQ(links, std::multiset<Element>(parents.begin(), parents.end()));
    }
    // After the last face the walk must answer 0, which shows that the volume has no faces beyond
    // those of the sample.
    EXPECT_EQ(topology->ParcoursFacesDeVolume(volume, domain, face), 0);
  }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(TopologyTables, FacesOfOneLabelShareItsNumberAndFreeEdgesAreSharp) {
  load(samples::torus().solid);
  // The four faces of the torus share one number instead of counting up as those of the cuboid do.
  for (int face : oneTo(4)) EXPECT_EQ(topology->Getnusvl(face), 1);

  const samples::Skin skin = samples::openSkin();
  ASSERT_EQ(topology->AddBrep(skin.skin), 0);
  EXPECT_EQ(topology->Getnusvl(recordOf(skin.faces[2])), 7);
  int free = 0;
  for (int edge : oneTo(topology->GetNbAretes())) {
    // A free edge still has a twin record, but one whose surface number is negative. Edges whose
    // twin lies on a real surface are passed over.
    if (topology->Geti4as1(topology->Geti4ajum(edge)) >= 0) continue;
    ++free;
    EXPECT_EQ(topology->Geti2avif(edge), 1);
    // With no second face to measure against, the angle is set to a half turn.
    EXPECT_EQ(topology->Getangvif(edge), kPi);
  }
  EXPECT_EQ(free, 6);
}

TEST_F(TopologyTables, LookUpsGiveTheFirstRecordAndTrustTheScratchInteger) {
  const samples::Bracket bracket = samples::bracket();
  load(bracket.solid);
  ASSERT_EQ(topology->AddBrep(bracket.shapePiece), 0);
  const Element fillet = bracket.faces[BracketFace::Fillet];
  EXPECT_EQ(recordOf(fillet), 9);
  // An element that has no record answers 0, which is not a valid record number.
  EXPECT_EQ(recordOf(bracket.inputFaces[0]), 0);

  // The scratch integer of the entity steers the look-up: with 10 it answers 10 instead of 9, and
  // with 11 it falls back to the first record, 9.
  standin::entity(fillet).scratch = 10;
  EXPECT_EQ(recordOf(fillet), 10);
  standin::entity(fillet).scratch = 11;
  EXPECT_EQ(recordOf(fillet), 9);
  standin::entity(fillet).scratch = 2;
  int number = 0, kind = 0;
  EXPECT_EQ(topology->GetNuElem(fillet, number, kind), 27);
  EXPECT_EQ(topology->GetNuElem(bracket.solid, number, kind), 27);
  EXPECT_EQ(topology->GetNuElem(0, number, kind), 262);
  // The status returned is the last three digits of the code reported: 27 from 9503027 and
  // 9504027, 262 from 9502262.
  EXPECT_EQ(takeCodes(), (Ints{9503027, 9504027, 9502262}));
}

TEST_F(TopologyTables, ABodyThatFailsToLoadCanBeLoadedLater) {
  load(samples::cuboid().solid);
  const Element piece = samples::cylinder().pieces[0];
  // Makes the next allocation fail. The status 36 comes back to the caller and also ends the
  // reported code 9005036.
  standin::failAllocation(1);
  EXPECT_EQ(topology->AddBrep(piece), 36);
  EXPECT_EQ(takeReports(), (Reports{{9005036, "RukTopoloAccess::AddBrep"}}));

  // Each record in turn cannot be read.
  std::set<int> steps;
  int read = 1;
  // The comma expression first arms the failure of record number read and then tries the load.
  // Once read passes the last record nothing fails, the load succeeds and the loop ends with the
  // cylinder in the tables.
  for (; standin::failRecordRead(read), topology->AddBrep(piece) == 89; ++read) {
    // Dividing by 1000 drops the status and keeps the step: 9073089 becomes 9073. The set removes
    // the repeats from records of one kind.
    for (int code : takeCodes()) steps.insert(code / 1000);
    // A failed load must not leave its edges counted, so the cuboid's 24 remain after each
    // attempt.
    ASSERT_EQ(topology->GetNbAretes(), 24);
  }
  // The cylinder has 4 faces, 4 loops, 12 edges, 24 ends and 4 surfaces under its volume and
  // domain, 50 records. Its geometry adds one block, 12 zones, 24 extremities and two sets of 4
  // boxes, 45 records.
  constexpr int kTopologyRecords = 1 + 1 + 4 + 4 + 12 + 24 + 4, kGeometryRecords = 1 + 12 + 24 + 4 + 4;
  // The first attempt that gets through is one past the last record: 50 + 45 + 1 = 96.
  EXPECT_EQ(read, kTopologyRecords + kGeometryRecords + 1);
  EXPECT_EQ(steps, (std::set{9015, 9071, 9072, 9073, 9074, 9075, 9076, 9077}));
  EXPECT_EQ(topology->GetNbAretes(), 36);
  // The cylinder's last edge is its 12th, and its zone number must have been shifted by the
  // cuboid's 24 zones as well.
  EXPECT_EQ(topology->Geti4azm(36), 36);
}

// The domain of the failed body was read into the room that the new domains take.
TEST_F(TopologyTables, AppendedDomainsAreBlankEvenWhereAFailedLoadLeftRecords) {
  load(samples::cuboid().solid);
  standin::failRecordRead(3);  // after the cylinder's volume and domain, its first face
  EXPECT_EQ(topology->AddBrep(samples::cylinder().pieces[0]), 89);
  EXPECT_EQ(takeCodes(), Ints{9073089});

  // The new domain takes number 2, right behind the cuboid's, where the failed load had already
  // written a domain.
  ASSERT_EQ(topology->AddDomains(1), 0);
  EXPECT_EQ(topology->GetNbDomaines(), 2);
  EXPECT_EQ((Ints{topology->Geti4dfpr(2), topology->Geti4dsui(2)}), (Ints{0, 0}));
  RukDbgTopolo::Dump(topology, 2, 1);
  // The dump shows I4DVO and I2DCLO too, which the getters above do not cover.
  EXPECT_TRUE(dumped(takeDump(), "Domaine numero 2\n" + std::string(28, '=') +
                                     "\n|     I4DVO  = 0      I4DFPR = 0\n|     I4DSUI = 0      I2DCLO = 0\n"));

  topology->Seti4dsui(2, 1);
  topology->Seti4dfpr(2, 6);
  topology->Seti4dvo(2, 1);
  EXPECT_EQ((Ints{topology->Geti4dfpr(2), topology->Geti4dsui(2)}), (Ints{6, 1}));
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(TopologyTables, TheLoaderMayAskToCompleteABodyAndHandOutItsCurves) {
  standin::loaderHabits() = {.loadsIncomplete = true, .handsOutZoneData = true};
  const Element pieces[] = {samples::cuboid().pieces[0], samples::cylinder().pieces[0]};
  ASSERT_EQ(RukCreateTopolo::Create(2, pieces, topology, breps::LoadMode::Prepared), 0);
  topology->GetMacgeo(geometry);

  for (int edge : oneTo(topology->GetNbAretes())) {
    const int zone = topology->Geti4azm(edge);
    RukMathPoint middle;
    // No zone names an element as the home of its data here, yet each one must still evaluate
    // below.
    EXPECT_EQ(geometry->Getjelzir(zone), 0);
    // Halfway between the two ends of the curve, so the result can be compared with parameter 0.5
    // on the edge element itself.
    ASSERT_EQ(MacgeoEval::Point(geometry, zone, kStartOfCurve, kEndOfCurve, 0.5, middle), 0);
    EXPECT_TRUE(isNear(vectorOf(middle), pointOn(topology->Getiajel(edge), 0.5)));
  }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(TopologyTables, UnfitBodiesAreRefused) {
  const samples::Sample cuboid = samples::cuboid();
  RukTopoloAccess single{cuboid.pieces[0], 0, 0};
  const Element faceted = samples::facetedCuboid().pieces[0];
  // Null, a solid in place of its piece, the holder, and two open forms. The bodies are refused at
  // steps 9001 to 9004, so the code tells which test turned them away.
  for (auto [body, code] : {std::pair{0, 9001027},
                            {cuboid.solid, 9002027},
                            {cuboid.holder, 9003027},
                            {standin::create(ElementType::OpenForm, 1), 9003027},
                            {standin::create(ElementType::OpenForm, 53), 9004200}}) {
    // The status is the code without its step, for instance 27 for 9002027 and 200 for 9004200.
    EXPECT_EQ(single.AddBrep(body), code % 1000);
    EXPECT_EQ(takeCodes(), Ints{code});
  }

  RukTopoloAccess badMode{cuboid.pieces[0], 1, 2};
  // InitTopolo answers -1 for a failure of whatever kind; the reason, 161, is found only in the
  // reports.
  EXPECT_EQ(badMode.InitTopolo(), -1);
  EXPECT_EQ(badMode.GetMacgeo(geometry), 27);
  // Asking an object that could not be made for its edge count gives 0 and adds no report, as the
  // three codes below show.
  EXPECT_EQ(badMode.GetNbAretes(), 0);
  EXPECT_EQ(takeCodes(), (Ints{9009161, 9404161, 27}));

  EXPECT_EQ(RukCreateTopolo::Create(1, &faceted, topology, 0), 161);
  EXPECT_EQ(takeCodes().back(), 9105);
  // This overload takes a solid, so handing it a piece must fail, under the name that the overload
  // reports.
  EXPECT_NE(RukCreateTopolo::Create(cuboid.pieces[0], topology, 0), 0);
  EXPECT_EQ(takeReports().back(), (standin::SentReport{9001, "RukCreateTopolo::Create avec JsolOrFRbornier"}));

  // Shortens the piece's header for good, so this case has to come after those that need the
  // cuboid whole.
  standin::entity(cuboid.pieces[0]).blocks[Block::Header].resize(7);
  EXPECT_EQ(RukCreateTopolo::Create(cuboid.solid, topology, 0), 161);
  // One failure reported from the inside out. The status 23 is passed up through three steps
  // before the two Create functions add their own codes.
  EXPECT_EQ(takeCodes(), (Ints{9007023, 9016023, 9404023, 9105, 9004}));
  // A failed Create must leave the caller with a null pointer and not with a half-loaded object.
  EXPECT_EQ(topology, nullptr);
}

TEST_F(TopologyTables, ALoaderCallThatFailsIsReportedAtItsStep) {
  standin::loaderHabits().loadsIncomplete = true;
  const Element piece = samples::cuboid().pieces[0];
  // The call to break, counted from 1 among the calls of that routine, and the code expected
  // first. The two calls of istch22 fail at different steps, 9008 and 9007.
  struct Case {
    const char* routine;
    int call, code;
  };
  // The loader's own error word where the load passes it on, and 161 where the load only judges its answer.
  for (auto [routine, call, code] :
       {Case{"istcha", 1, 9005077}, Case{"istch22", 1, 9008161}, Case{"istch3", 1, 9006161},
        Case{"istch22", 2, 9007161}, Case{"istlinf", 1, 9010077}}) {
    SCOPED_TRACE(routine);
    ASSERT_TRUE(standin::failCallOf(routine, call, 77));
    EXPECT_EQ(RukCreateTopolo::Create(1, &piece, topology, breps::LoadMode::Prepared), 161);
    // The first report decides the second: 9005077 gives 9404077 and 9008161 gives 9404161.
    // Create's own status is 161 in either case.
    EXPECT_EQ(takeReports(), (Reports{{code, "RukTopoloAccess::AddBrep"},
                                      {9404000 + code % 1000, "RukTopoloAccess::Init Topolo"},
                                      {9105, "RukCreateTopolo::Create avec Tableau de Brep"}}));
    // Checked inside the loop, so that something left open is blamed on the routine that caused
    // it.
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
  }
}

TEST_F(TopologyTables, NothingIsLeftOpenWhenTheHostRunsOutOfMemory) {
  const Element solid = samples::cubesInRow(5).solid;
  for (bool compare : {false, true}) {
    standin::services().comparePropagation = compare;
    // Runs the body with one allocation after another refused and returns how many there were. The
    // body must therefore hold for success and failure alike, which is why it compares with
    // allocationFailed.
    const int allocations = failEachAllocation([&] {
      const int status = RukCreateTopolo::Create(solid, topology, 0);
      EXPECT_EQ(status != 0, standin::allocationFailed());
      EXPECT_EQ(topology == nullptr, standin::allocationFailed());
      // Lets the next round start without a topology from this one.
      dropTopology();
    });
    EXPECT_EQ(allocations, 5);
  }

  // The scope is opened before the first body is looked at.
  EXPECT_EQ(RukTopoloAccess(solid, 1, 0).InitTopolo(), -1);
  // The temporary above is destroyed at the end of its statement, so the context it opened must be
  // closed by now.
  EXPECT_EQ(standin::live().contexts, 0);
}

TEST_F(TopologyTables, ACopyHasTablesOfItsOwn) {
  standin::services().comparePropagation = true;
  load(samples::cuboid().solid);
  // The copy is taken before the original is changed and dropped; values read from it later can
  // only come from tables of its own.
  RukTopoloAccess copy = *topology;
  topology->Seti2arol(1, 6);
  geometry->Setewparm(1, 0.5);
  dropTopology();

  // Just the copy's context is left once the original has gone.
  EXPECT_EQ(standin::live().contexts, 1);
  copy.GetMacgeo(geometry);
  EXPECT_EQ(copy.Geti2arol(1), 0);
  EXPECT_EQ(geometry->Getewparm(1), 0);
  // The copy must be able to grow as well as to be read: 24 edges and the cylinder's 12 make 36.
  EXPECT_EQ(copy.AddBrep(samples::cylinder().pieces[0]), 0);
  EXPECT_EQ(copy.GetNbAretes(), 36);

  // One that could not be made stays so when it is copied.
  const RukTopoloAccess unmade{1, -1, 0};
  RukTopoloAccess unmadeCopy{unmade};
  EXPECT_EQ(unmadeCopy.InitTopolo(), -1);
  // A single report covers making, copying and asking again, so neither the copy nor InitTopolo
  // repeats it.
  EXPECT_EQ(takeReports(), (Reports{{1, "pb new RukTopoloAccess "}}));
}

TEST_F(TopologyTables, BadNumbersAreReportedUnderTheAccessorsName) {
  load(samples::cuboid().solid);
  int cursor = 0;
  // The numbers tried are mostly one past the end, such as volume 2 of 1, edge 25 of 24 and face 7
  // of 6. The getters then answer 0.
  EXPECT_EQ(topology->Getivjel(2), 0);
  topology->Seti2azt(25, 1);
  EXPECT_EQ(topology->Geti4aex(1, 3), 0);
  EXPECT_EQ(topology->IsAreteValide(0), 27);
  EXPECT_EQ(topology->ParcoursAretesDeFace(7, cursor, 0), 0);
  // A loop that is not there cannot end at the edge that comes next, so the walk goes on.
  const int first = topology->ParcoursAretesDeFace(1, cursor, 0);
  int unknownLoop = 99;
  EXPECT_EQ(topology->ParcoursAretesDeFace(1, unknownLoop, first), topology->Geti4asui(first));
  EXPECT_EQ(topology->ParcoursFacesDeVolume(1, cursor, 7), 0);
  EXPECT_EQ(topology->AddDomains(0), 1111);
  EXPECT_EQ(geometry->Getbluv(7).IUMAX, 0);
  // Accessors report the bad number itself, while the two walks and AddDomains report a fixed 1111
  // or 2222.
  EXPECT_EQ(takeReports(), (Reports{{2, "RukTopoloAccess::Getivjel de nulle"},
                                    {25, "RukTopoloAccess::Seti2azt de nulle"},
                                    {1, "RukTopoloAccess::Geti4aex ni debut ni fin"},
                                    {0, "RukTopoloAccess::IsAreteValide de nulle"},
                                    {1111, "RukTopoloAccess::ParcoursAretesDeFace"},
                                    {99, "RukTopoloAccess::Geti4lapr de nulle"},
                                    {2222, "RukTopoloAccess::ParcoursFacesDeVolume"},
                                    {1111, "RukTopoloAccess::AddDomains"},
                                    {7, "RukMacgeoAccess::Getbluv de nulle"}}));
}

TEST_F(TopologyTables, AZoneFindsItsDataInAnElementOrOwnsIt) {
  load(samples::cuboid().solid);
  double* data = nullptr;
  EXPECT_EQ(geometry->Getblmath(3, data), 0);
  // The pointer leads straight into the header block of the edge's element, so no copy of the
  // curve is made.
  EXPECT_EQ(static_cast<void*>(data), blockOf(topology->Getiajel(3), Block::Header).data());

  // With -1 the zone no longer names an element, and it has no data of its own yet, so there is
  // nothing to point to.
  geometry->Setjelzir(3, -1);
  EXPECT_EQ(geometry->Getblmath(3, data), 161);
  EXPECT_EQ(takeReports(), (Reports{{3, "RukMacgeoAccess::Getblmath sur jelzir incomplet"}}));

  // The array passes to the geometry, and nothing in this test deletes it. The copy made next must
  // still give 42 after the original has been dropped.
  geometry->Setiziadm(3, new double[1]{42});
  const RukMacgeoAccess copy = *geometry;
  dropTopology();
  ASSERT_EQ(copy.Getblmath(3, data), 0);
  EXPECT_EQ(data[0], 42);

  // Face 2 lies in the plane x = 40, so its box has no thickness there: XMIN and XMAX are both 40.
  const BlocXYZ highX = copy.Getblxyz(2);
  EXPECT_TRUE(isNear({highX.XMIN, highX.YMIN, highX.ZMIN}, {40, 0, 0}));
  EXPECT_TRUE(isNear({highX.XMAX, highX.YMAX, highX.ZMAX}, {40, 30, 20}));

  RukMacgeoAccess empty;
  EXPECT_EQ(empty.AddGeometry(), 3999);
  // The four-digit status spills over into the step digits: 9001000 + 3999 is reported as 9004999.
  EXPECT_EQ(takeCodes(), Ints{9001 * 1000 + 3999});
}

// The zones of each body are chained within its block, and a zone on a face lies on that face's surface.
TEST_F(TopologyTables, ZonesHangTogetherWithTheirBlocksAndSurfaces) {
  const Element pieces[] = {samples::cuboid().pieces[0], samples::cylinder().pieces[0]};
  ASSERT_EQ(RukCreateTopolo::Create(2, pieces, topology, 0), 0);
  topology->GetMacgeo(geometry);
  int blocks = 0, zones = 0, other = 0;
  // Only the first two counts matter; the other three are written to the same variable and
  // dropped.
  ASSERT_EQ(geometry->GetNbElements(blocks, zones, other, other, other), 0);

  for (int edge : oneTo(topology->GetNbAretes())) {
    const int zone = topology->Geti4azm(edge), block = geometry->Geti4zblo(zone);
    ASSERT_TRUE(block >= 1 && block <= blocks);
    int chained = geometry->Geti4bzpr(block);
    // Follows the chain from the block's first zone. The counter allows at most as many steps as
    // there are zones, so a chain that runs in a circle fails the test instead of hanging it.
    for (int left = zones; chained != zone && chained > 0 && left > 0; --left) chained = geometry->Geti4zsui(chained);
    EXPECT_EQ(chained, zone) << edge;

    Element surface = 0;
    int surfaceType = 0;
    // The surface is taken from the face's element and not from the tables, which makes it an
    // independent answer to compare with.
    platform::recfon(topology->Getifjel(topology->Geti4anf(edge)), surface, surfaceType);
    EXPECT_EQ(geometry->Getizfon(zone), surface);
    BiparType kind{};
    Element underlying = 0;
    double* data = nullptr;
    EXPECT_EQ(geometry->GetFondSousBloc(zone, kind, underlying, data), 0);
    EXPECT_EQ(underlying, surface);
  }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(TopologyTables, GeometrySettersWriteTheFieldsThatTheDumpNames) {
  load(samples::cuboid().solid);
  geometry->Setiztyp(2, 9);
  geometry->Setizfon(2, 77);
  geometry->Seti4enz(3, 5);
  geometry->Seti2earc(3, 4);
  geometry->Setivjelf(2, 55);
  // The values all differ, so two fields swapped by a setter or by the dump would show.
  geometry->Setbluv(2, {1, 2, 3, 4, 0.5, 1.5, 2.5, 3.5});
  // The order is minimum and maximum axis by axis, so 5 and 6 are ZMIN and ZMAX.
  geometry->Setblxyz(2, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ((Ints{geometry->Getiztyp(2), geometry->Getizfon(2), geometry->Geti4enz(3), geometry->Geti2earc(3),
                  geometry->Getivjelf(2), geometry->Getbluv(2).IVMAX}),
            (Ints{9, 77, 5, 4, 55, 4}));
  EXPECT_EQ(geometry->Getblxyz(2).ZMAX, 6);

  RukDbgMacgeo::Dump(geometry, 0, 0);
  const std::string dump = takeDump();
  for (const std::string& text :
       {"SousBloc numero 2\n" + std::string(28, '=') +
            "\n|     I2ZTYP = 1\n|     I4ZSUI = 3      I4ZBLO = 1\n"
            "|     IZTYP  = 9      IZFON  = 77      JELZIR = ",
        std::string{"Extremite numero 3\n"} + std::string(28, '=') + "\n|     I2EARC = 4      I4ENZ  = 5\n",
        std::string{"|     IVJELF = 55\n| IUMIN= 1 IUMAX= 2 IVMIN= 3 IVMAX= 4\n"
                    "|     UMIN  = 0.5  |     UMAX  = 1.5\n|     VMIN  = 2.5  |     VMAX  = 3.5\n"},
        std::string{"BoxXYZ numero 2\n"} + std::string(28, '=') +
            "\n|     XMIN  = 1  |     XMAX  = 2\n|     YMIN  = 3  |     YMAX  = 4\n"
            "|     ZMIN  = 5  |     ZMAX  = 6\n"})
    EXPECT_TRUE(dumped(dump, text)) << text;

  // A zone along a line or a curve of space lies on no surface.
  geometry->Seti2ztyp(2, 3);
  BiparType kind{};
  Element surface = -1;
  // The outputs start with values that must not survive: the call has to overwrite the surface and
  // the pointer even though there is nothing to give.
  double stale = 0, *data = &stale;
  EXPECT_EQ(geometry->GetFondSousBloc(2, kind, surface, data), 0);
  EXPECT_EQ(std::tuple(kind, surface, data), std::tuple(BiparNone, 0, static_cast<double*>(nullptr)));

  geometry->Setizfon(25, 1);
  geometry->Setbluv(7, {});
  EXPECT_EQ(takeReports(),
            (Reports{{25, "RukMacgeoAccess::Setizfon de nulle"}, {7, "RukMacgeoAccess::Setbluv de nulle"}}));
}

TEST_F(TopologyTables, DumpsShowTheChosenTables) {
  const samples::Sample cuboid = samples::cuboid();
  load(cuboid.solid);
  // Brings the domains to 12, so the dump must show a number of two digits and a record that was
  // appended by hand.
  ASSERT_EQ(topology->AddDomains(11), 0);
  topology->Seti4dvo(12, 1);

  // The 2 limits the records to some tables, domains but no faces, while 0 shows them all. With 0
  // as the last argument the counts are printed, with 1 they are left out.
  RukDbgTopolo::Dump(topology, 2, 0);
  std::string dump = takeDump();
  EXPECT_TRUE(dumped(
      dump, "Bodies 6\nNombre de Bodies charges 1\nForme resolue (1) = " + std::to_string(cuboid.pieces[0]) + "\n"));
  EXPECT_TRUE(dumped(dump, "NBXVOL = 1   NBXDOM = 12\n"));
  // Both figures stand ten above the counts: 11 for 1 volume and 22 for 12 domains.
  EXPECT_TRUE(dumped(dump, "ILMVOL = 11   ILMDOM = 22\n"));
  EXPECT_TRUE(dumped(dump, "Domaine numero 12\n" + std::string(28, '=') +
                               "\n|     I4DVO  = 1      I4DFPR = 0\n|     I4DSUI = 0      I2DCLO = 0\n"));
  EXPECT_FALSE(dumped(dump, "Face numero"));

  RukDbgTopolo::Dump(topology, 0, 1);
  RukDbgMacgeo::Dump(geometry, 0, 0);
  dump = takeDump();
  EXPECT_FALSE(dumped(dump, "NBXVOL"));
  // The highest number of each table, so a dump that stops early is noticed. The angle 1.5708 is
  // the right angle between two sides of the cuboid.
  for (const char* last :
       {"Volume numero 1", "Face numero 6", "Loop numero 6", "Arete numero 24", "Sommet numero 48", "Fond numero 6",
        "SousBloc numero 24", "Extremite numero 48", "BoxUV numero 6", "BoxXYZ numero 6", "angle = 1.5708"})
    EXPECT_TRUE(dumped(dump, last)) << last;

  // A null geometry is survived: the dump says so in its text and a report is sent as well.
  RukDbgMacgeo::Dump(nullptr, 0, 0);
  EXPECT_EQ(takeDump(), "**************** Dump de Macgeo **************\n Ayayay Macgeo est NULL \n");
  EXPECT_EQ(takeReports(), (Reports{{-1214, "RukDbgMacgeo::Dump"}}));
}

}  // namespace
}  // namespace yelt
