// Every road with each host allocation failing, and with damaged input. They tell most in the sanitized build.
//
// By default a bounded selection runs. With YELT_SWEEP=FIRST-LAST, all the allocations and seeds of those numbers do,
// and each is named before it starts, so that the last line before a crash says how to repeat it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "breps/propagation/edge_propagation.h"
#include "breps/propagation/face_propagation.h"
#include "breps/tables/creation.h"
#include "breps/tables/geometry_access.h"
#include "faceted/cut/planar_cycles.h"
#include "history/reevaluation/comparison.h"
#include "history/reevaluation/decoded_profile.h"
#include "history/reevaluation/decoding.h"
#include "history/reevaluation/joining.h"
#include "history/reevaluation/turned_profile.h"
#include "history/wires/axis_proximity.h"
#include "history/wires/composite_curves.h"
#include "history/wires/in_place_update.h"
#include "history/wires/merging.h"
#include "mesher/input.h"
#include "mesher/options.h"
#include "mesher/pass_driver.h"
#include "mesher/run.h"
#include "mesher/scope.h"
#include "platform/maths.h"
#include "samples/piece_tables.h"
#include "samples/polyhedra.h"
#include "samples/scene_motor.h"
#include "samples/solids.h"
#include "standin/entities/model.h"
#include "standin/geometry/curve.h"
#include "standin/topology/loaded_bodies.h"
#include "standin/utilities/drawing.h"
#include "support/elements.h"
#include "support/status.h"
#include "tests/breps/brep_fixture.h"
#include "tests/fixture.h"
#include "tests/history/wire_fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/sweeps/damage.h"
#include "tests/sweeps/own_memory.h"
#include "visual/display/faceted_route.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/scene/eye_plane.h"
#include "visual/hidden_lines/tables/ordering.h"
#include "visual/hidden_lines/visibility/batches.h"
#include "visual/hidden_lines/visibility/candidates.h"
#include "visual/hidden_lines/visibility/loop_hiding.h"
#include "visual/hidden_lines/visibility/point_hiding.h"

namespace yelt::sweeps {
namespace {

struct Rounds {
  int first, last;
  int stride = 1;
};

std::optional<Rounds> roundsAskedFor() {
  const char* text = std::getenv("YELT_SWEEP");
  Rounds rounds{};
  if (text && std::sscanf(text, "%d-%d", &rounds.first, &rounds.last) == 2) return rounds;
  return std::nullopt;
}

/// The elements that nothing is built on, but for the edges that belong to a curve. Orphans always add to them.
int rootCount() {
  return static_cast<int>(std::ranges::count_if(standin::allElements(), [](Element element) {
    const bool isOwnedEdge = standin::edgeOf(element) == element && !chainOf(element, Chain::Members).empty();
    return !isOwnedEdge && dependantsOf(element).empty();
  }));
}

::testing::AssertionResult sameFigures(const Outcome& actual, const Outcome& expected) {
  const auto agree = [](double a, double b) { return std::abs(a - b) <= 1e-9 * (1 + std::abs(b)); };
  if (std::ranges::equal(actual.figures, expected.figures, agree)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual.figures) << " instead of "
                                       << ::testing::PrintToString(expected.figures) << ", after the reports "
                                       << ::testing::PrintToString(standin::reports());
}

class Sweep : public HostTest, public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    const Inputs inputs = freshInputs();
    sound = road.travel(inputs);
    soundRootCount = rootCount();
    ASSERT_EQ(sound.status, 0) << ::testing::PrintToString(takeReports());
    ASSERT_FALSE(sound.figures.empty());
  }

  Inputs freshInputs() const {
    standin::reset();
    return road.build();
  }

  template <class Round>
  void run(const Rounds& rounds, Round round) {
    for (int n = rounds.first; n <= rounds.last && !HasFailure(); n += rounds.stride) {
      SCOPED_TRACE("round " + std::to_string(n));
      if (roundsAskedFor()) std::fprintf(stderr, "round %d\n", n);
      round(n);
      EXPECT_EQ(standin::live(), standin::LiveCounts{});
    }
  }

  /// How much of something a whole journey uses, as `count` measures it.
  template <class Count>
  int usedOnJourney(Count count) const {
    const Inputs inputs = freshInputs();
    const std::int64_t before = count();
    road.travel(inputs);
    return static_cast<int>(count() - before);
  }

  /// Those that YELT_SWEEP asks for, or about as many as the road's rounds, spread over `count`.
  Rounds roundsOver(int count) const {
    Rounds rounds = roundsAskedFor().value_or(Rounds{1, count, 1 + count / road.rounds});
    rounds.last = std::min(rounds.last, count);
    return rounds;
  }

  bool toldOfDroppedFace() const {
    const auto fromMesher = [](const standin::SentReport& report) { return report.text.starts_with("(YSYGES)"); };
    return road.mayDropFaces && std::ranges::any_of(standin::reports(), fromMesher);
  }

  /// A drawing goes on without an element that fails for any reason but lack of memory, and without a face that the
  /// mesher could not mesh. A profile loop whose check fails, for whatever reason, is joined instead.
  static bool toldOfDroppedElement() {
    const auto dropped = [](const standin::SentReport& report) {
      return (report.code != Status::NoMemory && report.text.ends_with("( VSHPAR  );")) ||
             report.text.starts_with("(YSYGES)") || report.text == "TPBCPT  ";
    };
    return std::ranges::any_of(standin::reports(), dropped);
  }

  /// With `mayLeaveElements`, elements that the host would not name or erase may be left over.
  void expectSoundJourney(const Inputs& inputs, bool mayLeaveElements = false) const {
    const Outcome outcome = road.travel(inputs);
    EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(standin::reports());
    EXPECT_TRUE(sameFigures(outcome, sound));
    const int roots = rootCount();
    EXPECT_TRUE(mayLeaveElements ? roots >= soundRootCount : roots == soundRootCount)
        << roots << " elements that nothing is built on instead of " << soundRootCount
        << ": some were orphaned or lost";
  }

  const Road& road = GetParam();
  Outcome sound;
  int soundRootCount = 0;
};

TEST_P(Sweep, AFailedAllocationGivesAStatusOrTheRightResultAndTheNextCallWorks) {
  run(roundsOver(usedOnJourney(standin::allocationCount)), [&](int allocation) {
    const Inputs inputs = freshInputs();
    // A host may write the start of an array that it refuses, as it does of one that it gives.
    standin::edgeAnswers().refusedArraysWriteStart = true;
    standin::failAllocation(allocation);
    const Outcome outcome = road.travel(inputs);
    standin::failAllocation(0);
    if (outcome.status == 0 && !toldOfDroppedFace()) {
      EXPECT_TRUE(sameFigures(outcome, sound));
    }
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
    expectSoundJourney(inputs);
  });
}

TEST_P(Sweep, AFailedHostCallGivesAStatusOrTheRightResultAndTheNextCallWorks) {
  const int count = usedOnJourney(standin::callCount);
  ASSERT_GT(count, 0);
  run(roundsOver(count), [&](int call) {
    const Inputs inputs = freshInputs();
    standin::failCall(call);
    const Outcome outcome = road.travel(inputs);
    const std::string failed = standin::failedCall();
    SCOPED_TRACE("with " + failed + " failing");
    standin::failCall(0);
    if (outcome.status == 0 && !toldOfDroppedFace() && !toldOfDroppedElement()) {
      EXPECT_TRUE(sameFigures(outcome, sound));
    }
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
    // Where the host fails to work out a derived block of its own, the model stays as the host left it, and a loop
    // that was joined stays joined. What the host will not name or erase, no clean-up can take away.
    const auto rejoined = [](const standin::SentReport& report) { return report.text == "TPBCPT  "; };
    if (failed == "ccvdes" || std::ranges::any_of(standin::reports(), rejoined)) return;
    expectSoundJourney(inputs,
                       std::set<std::string>{"giucnz", "giurec", "mbueff", "mbuef2", "soxeff"}.contains(failed));
  });
}

/// The roads that take all their room from the host: displaying a lone surface, and extruding a profile.
const std::set<std::string_view> kWithoutMemoryOfTheirOwn = {"SurfaceDisplay", "CanonicalPrism"};

bool isDrawing(const Road& road) {
  const std::string_view name = road.name;
  return !name.starts_with("Mesh") &&
         (name.ends_with("Drawing") || name.ends_with("Tables") || name.ends_with("Projection"));
}

TEST_P(Sweep, OurOwnFailedAllocationGivesItsStatusAndNoException) {
  const int count = usedOnJourney(ownAllocationCount);
  EXPECT_EQ(count == 0, kWithoutMemoryOfTheirOwn.contains(road.name)) << count;
  run(roundsOver(count), [&](int allocation) {
    const Inputs inputs = freshInputs();
    failOwnAllocation(allocation);
    Outcome outcome;
    const int alerts = standin::drawingDesk().memoryAlerts;
    EXPECT_NO_THROW(outcome = road.travel(inputs));
    failOwnAllocation(0);
    // A drawing that runs out of our memory tells the host so, and leaves its print-out as it found it.
    EXPECT_FALSE(standin::drawingDesk().printOut);
    if (isDrawing(road) && outcome.status == Status::NoMemory) {
      EXPECT_EQ(standin::drawingDesk().memoryAlerts, alerts + 1);
    }
    if (outcome.status == 0 && !toldOfDroppedFace()) {
      EXPECT_TRUE(sameFigures(outcome, sound));
    }
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
    expectSoundJourney(inputs);
  });
}

/// Each rarer answer that the host may give, turned on alone.
constexpr bool standin::EdgeAnswers::*kEdgeAnswers[] = {
    &standin::EdgeAnswers::contourLoopsAboveElements, &standin::EdgeAnswers::profileCountWrittenBack,
    &standin::EdgeAnswers::resizedMemoryMoves,        &standin::EdgeAnswers::straightWireAsOneLine,
    &standin::EdgeAnswers::stacksMoveOnPush,          &standin::EdgeAnswers::listsWithRoomToSpare,
    &standin::EdgeAnswers::cutPiecesInWorkArray};

TEST_P(Sweep, TheRarerAnswersOfAHostGiveTheSameResult) {
  for (std::size_t n = 0; n < std::size(kEdgeAnswers); ++n) {
    SCOPED_TRACE("answer " + std::to_string(n));
    const Inputs inputs = freshInputs();
    standin::edgeAnswers().*kEdgeAnswers[n] = true;
    expectSoundJourney(inputs);
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
  }
}

TEST_P(Sweep, DamagedInputEndsCleanlyAndSpoilsNoLaterCall) {
  run(roundsAskedFor().value_or(Rounds{1, road.rounds}), [&](int seed) {
    Inputs inputs = freshInputs();
    damage(inputs, road.reads, seed);
    EXPECT_NO_THROW(road.travel(inputs));
  });
  expectSoundJourney(freshInputs());
}

INSTANTIATE_TEST_SUITE_P(Roads, Sweep, ::testing::ValuesIn(roads()), ::testing::PrintToStringParamName());

struct ReportedCall {
  std::string_view road;
  const char* routine;
  int call;  ///< which call of the routine on the road fails
  standin::SentReport report;
};

// A failed look-up of a designation is the routine's own error 27; another failure passes on the host's error word,
// which is 36 here.
TEST_F(HostTest, AFailedHostCallIsReportedAtItsStepWithItsErrorWord) {
  // One case a line.
  // clang-format off
  const ReportedCall cases[] = {
      {"PrismReevaluation", "giucnz", 1, {1027, "SORAT3;"}}, {"PrismReevaluation", "giucnz", 2, {4027, "SORAT3;"}},
      {"VaseReevaluation", "socldh", 1, {5036, "SORAT3;"}},  {"SquaringUp", "mbuef2", 1, {4036, "SOBRDX ;"}},
      {"Migration", "giucnz", 106, {4027, "SOLOUG;"}},       {"VaseReevaluation", "moddes", 3, {14036, "SORDID;"}},
  };
  // clang-format on
  for (const auto& [name, routine, call, report] : cases) {
    SCOPED_TRACE(std::string(name) + ", " + routine);
    const Road& road = *std::ranges::find(roads(), name, &Road::name);
    standin::reset();
    const Inputs inputs = road.build();
    ASSERT_TRUE(standin::failCallOf(routine, call));
    road.travel(inputs);
    EXPECT_TRUE(standin::callFailed());
    EXPECT_NE(std::ranges::find(standin::reports(), report), standin::reports().end())
        << ::testing::PrintToString(standin::reports());
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
  }
}

/// Turns the axes of the bracket's lower plane, in each solid that has it, almost upright. The face's boundary then
/// lies along a line of its plane, where its loops cross at every point: bridging the hole failed on every one of a
/// million candidates, point by point.
void tiltLowerFace() {
  bool tilted = false;
  for (Element element : standin::allElements()) {
    if (typeOf(element) != ElementType::Plane) continue;
    auto& plane = *blockOf(element, Block::Header).record<platform::PlaneData>();
    if (plane.normal().z > -0.5 || plane.origin().z != 0) continue;
    plane.z[1] = 1e4;  // of u
    tilted = true;
  }
  ASSERT_TRUE(tilted);
}

TEST_F(HostTest, APlaneWhoseAxesAreSpoiltEndsEveryRoadThroughItAtOnce) {
  for (const Road& road : roads()) {
    if (!std::set<std::string_view>{"MeshToElement", "ExactDisplay", "ParallelDrawing"}.contains(road.name)) continue;
    SCOPED_TRACE(road.name);
    standin::reset();
    const Inputs inputs = road.build();
    tiltLowerFace();
    const int status = road.travel(inputs).status;
    // Where the options let the mesher go on without the face, it does.
    EXPECT_EQ(status, road.mayDropFaces ? 0 : Status::WrongType);
    const standin::SentReport refused{Status::WrongType, icodText(4, "YSYF21")};
    EXPECT_NE(std::ranges::find(standin::reports(), refused), standin::reports().end())
        << ::testing::PrintToString(standin::reports());
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
  }
}

/// Routines that a host may call by themselves, each on a small wire.
class WireTools : public WireTest {
 protected:
  struct Case {
    const char* routine;
    std::function<int(int& error)> call;
  };

  static Element square() { return composite(lines({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})); }
  static Element shiftedSquare() { return composite(lines({{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}})); }
  static int merged(int mode, int& error) {
    ScopedList<Element> list;
    fill(list, lines({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    return soecon(mode, platform::data, list, error);
  }
};

TEST_F(WireTools, OurOwnFailedAllocationGivesNoMemoryAndNoException) {
  int answer = 0;
  const Case cases[] = {
      {"ccvsup",
       [](int& error) {
         const Element wire = square();
         return ccvsup(wire, firstOnChain(wire, Chain::Members), error);
       }},
      {"ccvsun",
       [](int& error) {
         const Element wire = square();
         return ccvsun(wire, firstOnChain(wire, Chain::Members), error);
       }},
      {"invccv", [](int& error) { return invccv(square(), error); }},
      {"eprccv", [](int& error) { return eprccv(designationOf(square()), designationOf(shiftedSquare()), error); }},
      {"eprcrv",
       [](int& error) {
         return eprcrv(designationOf(line({}, {1, 0, 0})), designationOf(line({}, {0, 2, 0})), error);
       }},
      {"socmat", [](int& error) { return socmat(designationOf(square()), designationOf(shiftedSquare()), error); }},
      {"sordid", [](int& error) { return sordid(square(), shiftedSquare(), error); }},
      {"sotcme", [&](int& error) { return sotcme(square(), 1, answer, error); }},
      {"sotcco", [&](int& error) { return sotcco(square(), shiftedSquare(), answer, error); }},
      {"soecon", [](int& error) { return merged(0, error); }},
      {"soecon", [](int& error) { return merged(2, error); }},
      {"soddcd",
       [](int& error) {
         ScopedList<int> curves, senses, loops, counts;
         return soddcd(DecodingMode::KeepOld, designationOf(prism(rectangle())), platform::data, curves, senses, loops,
                       counts, error);
       }},
      {"sodecl",
       [](int& error) {
         const Element primitive = designationOf(prism(rectangle()));
         const ProfilePair pair{primitive, primitive};
         ScopedList<int> oldSide, newSide;
         return sodecl(&pair, 1, platform::data, oldSide, newSide, error);
       }},
      {"sovser",
       [](int& error) {
         ScopedList<int> counts, news;
         int state = 0;
         return sovser(designationOf(prism(rectangle())), platform::data, counts, news, state, error);
       }},
      {"prxvdr",
       [](int& error) {
         reevaluation::DecodedProfile::List curves, senses, groupSizes, origins;
         fill(curves, {line({5, 0, 0}, {5, 0, 10})});
         for (auto* list : {&senses, &groupSizes, &origins}) fill(*list, {1});
         prxvdr(designationOf(line({}, {0, 0, 1})), platform::data, curves, senses, groupSizes, origins, 0, error);
         return static_cast<int>(error != 0);
       }},
      {"prxvd2",
       [](int& error) {
         reevaluation::DecodedProfile::List curves, senses;
         fill(curves, {line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {0, 0, 10})});
         fill(senses, {1, 1});
         int contact = 0;
         return prxvd2(designationOf(line({}, {0, 0, 1})), platform::data, curves, senses, contact, error);
       }},
      {"sofuva",
       [](int& error) {
         const ProfilePair pair{designationOf(revolution({line({5, 0, 0}, {5, 0, 10})})), 0};
         ScopedList<int> oldSide, newSide;
         return sofuva(&pair, 1, 1, platform::data, oldSide, newSide, error);
       }},
  };
  for (const auto& [routine, call] : cases) {
    bool reached = true;
    for (int allocation = 1; reached; ++allocation) {
      SCOPED_TRACE(std::string(routine) + ", allocation " + std::to_string(allocation));
      standin::reset();
      int error = 0, result = 0;
      failOwnAllocation(allocation);
      EXPECT_NO_THROW(result = call(error));
      reached = ownAllocationFailed();
      failOwnAllocation(0);
      EXPECT_TRUE(result == 0 || error == Status::NoMemory) << error;
      EXPECT_EQ(reached, result != 0);
      EXPECT_EQ(standin::live(), standin::LiveCounts{});
    }
  }
}

/// Whether the allocation chosen to fail was reached in the entry, which disarm() ends.
bool failureReached = false;

void disarm() {
  failureReached |= ownAllocationFailed();
  failOwnAllocation(0);
}

/// Nested squares and a chord across the outer one, cut into loops as the splitting of a face does.
int planarCycles(int allocation, int& error, std::vector<double>& gave) {
  std::vector<Vec3> vertices;
  std::vector<PolyEdge> edges;
  for (double inset : {0, 1, 2}) {
    const auto first = static_cast<std::int16_t>(vertices.size() + 1);
    const double low = inset, high = 6 - inset;
    vertices.insert(vertices.end(), {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}});
    for (int i = 0; i < 4; ++i)
      edges.push_back({static_cast<std::int16_t>(first + i), static_cast<std::int16_t>(first + (i + 1) % 4), 3});
  }
  edges.push_back({1, 3, 0});
  const std::vector<std::int16_t> listed = {1, 2, 3, 4, 13, 13, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<std::vector<std::uint64_t>> areas(5, std::vector<std::uint64_t>(400));
  auto& list = *reinterpret_cast<PlanarEdgeList*>(areas[0].data());
  list.count = static_cast<std::int16_t>(listed.size());
  std::copy(listed.begin(), listed.end(), list.edges().begin());
  failOwnAllocation(allocation);
  const int result = solfa0(
      0, vertices.data(), edges.data(), {0, 0, 1}, list, *reinterpret_cast<VertexFanTable*>(areas[1].data()),
      *reinterpret_cast<EdgeCycleTable*>(areas[2].data()), *reinterpret_cast<CycleNestingTable*>(areas[3].data()),
      *reinterpret_cast<CyclePolygonTable*>(areas[4].data()), error);
  disarm();
  for (const PolyLoop& loop : list.loops())
    for (const PolyRun& run : loop.runs()) gave.insert(gave.end(), run.edges().begin(), run.edges().end());
  return result;
}

/// The display of a faceted solid, without the routine of the interface around it.
int facetedDisplay(int allocation, int& error, std::vector<double>& gave) {
  const Element frame = samples::facetedPrism({{{0, 0}, {9, 0}, {9, 8}, {0, 8}}, {{2, 2}, {6, 2}, {4, 5}}}, 3).solid;
  ScopedDescriptor vertices, normals, strips;
  if (yszyui(error) != 0) return 1;
  failOwnAllocation(allocation);
  const int result =
      solchr(1, frame, 0.5, 0, platform::data, vertices, platform::data, normals, platform::data, strips, error);
  disarm();
  int closing = 0;
  yszyuf(closing);
  const Table<const double> values = vertices.table<const double>();
  gave.assign(values.begin(), values.end());
  for (int word : strips.table<int>()) gave.push_back(word);
  return result;
}

/// A walk over the smooth faces of a bracket, from a side that the fillet joins to another. `start` asks for the walk
/// of the topology's own entry, once the faces are loaded.
int smoothFaces(int allocation, int& error, std::vector<double>& gave, bool start) {
  const samples::Bracket bracket = samples::bracket();
  const Element side = bracket.faces[1];
  RukTopoloAccess* topology = nullptr;
  RukRawCollint reached;
  if (start) {
    EXPECT_EQ(RukFacePropagate(bracket.solid, side, &reached, topology), 0);
    topology->ResetZtr();
    reached.RemoveAll();
  }
  int record = 0, kind = 0;
  if (start) topology->GetNuElem(side, record, kind);
  failOwnAllocation(allocation);
  error = start ? GetFaceAdjTgt(record, topology, reached) : RukFacePropagate(bracket.solid, side, &reached, topology);
  disarm();
  delete topology;
  // Where the faces stand among the bracket's, since a new model may number its elements otherwise.
  for (Element face : reached)
    gave.push_back(static_cast<double>(std::ranges::find(bracket.faces, face) - bracket.faces.begin()));
  return error;
}

/// The curves along the top of a row of cubes, from the last one's far edge.
int curvesAlongTheTop(int allocation, int& error, std::vector<double>& gave) {
  const samples::Sample cubes = samples::cubesInRow(3);
  const Element start = curveOf(linkAt(cubes.faces.back(), {45, 0, 10}));
  RukTopoloAccess* topology = nullptr;
  RukRawCollint curves;
  failOwnAllocation(allocation);
  error = RukCurvePropagate::Run(cubes.solid, start, PropagPastTaken, topology, &curves, nullptr);
  disarm();
  delete topology;
  gave.push_back(curves.Size());
  return error;
}

/// The tables of a cuboid from a loader that hands out the curve data of each zone, for the zone to own.
int handedOutCurves(int allocation, int& error, std::vector<double>& gave) {
  standin::loaderHabits().handsOutZoneData = true;
  const samples::Sample cube = samples::cuboid();
  RukTopoloAccess* topology = nullptr;
  failOwnAllocation(allocation);
  error = RukCreateTopolo::Create(cube.solid, topology, 0);
  disarm();
  RukMacgeoAccess* geometry = nullptr;
  if (error == 0 && topology->GetMacgeo(geometry) == 0) {
    int zones = 0, other = 0;
    geometry->GetNbElements(other, zones, other, other, other);
    for (int zone : oneTo(zones)) {
      double* data = nullptr;
      gave.push_back(geometry->Getblmath(zone, data));
      gave.push_back(data ? data[0] : -1);
    }
  }
  delete topology;
  return error;
}

/// A zone of a cuboid's tables, waiting for its curve, given an array of its own instead.
int zoneGivenAnArray(int allocation, int& error, std::vector<double>& gave) {
  const samples::Sample cube = samples::cuboid();
  RukTopoloAccess* topology = nullptr;
  RukMacgeoAccess* geometry = nullptr;
  if (RukCreateTopolo::Create(cube.solid, topology, 0) != 0 || topology->GetMacgeo(geometry) != 0) return error = 1;
  constexpr int kZone = 3;
  geometry->Setjelzir(kZone, -1);
  standin::reports().clear();
  failOwnAllocation(allocation);
  geometry->Setiziadm(kZone, new double[1]{42});
  disarm();
  error = standin::reports().empty() ? 0 : standin::reports().back().code;
  double* data = nullptr;
  gave.push_back(geometry->Getblmath(kZone, data));
  gave.push_back(data ? data[0] : -1);
  gave.push_back(geometry->Getjelzir(kZone));
  delete topology;
  return error != 0;
}

/// A host that, at the first header of a drawing of a torus, tests a point against the torus's first row of loops
/// itself. The row has more loops than are scanned, and no bar has been tested yet, so the test makes their index.
class PointTestingMotor : public samples::SceneMotor {
 public:
  explicit PointTestingMotor(int allocation) : allocation_(allocation) {
    camera = samples::Camera::towards({0, 0, 1});
    addShape(samples::tableOfWhole(*samples::torusPolyhedron(5, 2, 24, 12)));
  }

  void CreateHeaderOutput(int elem, int value, int isSecond) override {
    if (!tested) {
      tested = true;
      const hlr::CandidateSvlLists everywhere = {{{-1e9F, 1e9F, -1e9F, 1e9F, 1e9F}, 1, 1}};
      failOwnAllocation(allocation_);
      EXPECT_NO_THROW(result = vshpch({5, 0, -9}, everywhere, visible, status));
      disarm();
    }
    SceneMotor::CreateHeaderOutput(elem, value, isSecond);
  }

  bool tested = false;
  int result = -1, visible = 1, status = -1;

 private:
  int allocation_;
};

int pointUnderATorus(int allocation, int& error, std::vector<double>& gave) {
  PointTestingMotor motor{allocation};
  const int drawn = motor.draw().status;
  EXPECT_EQ(drawn, 0);
  EXPECT_TRUE(motor.tested);
  error = motor.status;
  gave.push_back(motor.visible);
  return motor.result;
}

// Entries that a host may call on their own, which no road takes without a routine of ours around them: each
// allocation of ours that fails in them ends in its status, and leaves nothing behind.
TEST_F(HostTest, EntriesOnTheirOwnGiveTheirStatusWhenOurAllocationsFail) {
  const struct {
    const char* routine;
    /// Gives the result, and what the entry handed back in `gave`.
    std::function<int(int allocation, int& error, std::vector<double>& gave)> call;
  } cases[] = {
      {"solfa0", planarCycles},
      {"solchr", facetedDisplay},
      {"RukFacePropagate", [](int allocation, int& error,
                              std::vector<double>& gave) { return smoothFaces(allocation, error, gave, false); }},
      {"GetFaceAdjTgt", [](int allocation, int& error,
                           std::vector<double>& gave) { return smoothFaces(allocation, error, gave, true); }},
      {"RukCurvePropagate::Run", curvesAlongTheTop},
      {"RukCreateTopolo::Create", handedOutCurves},
      {"RukMacgeoAccess::Setiziadm", zoneGivenAnArray},
      {"vshpch", pointUnderATorus},
  };
  for (const auto& [routine, call] : cases) {
    int error = 0, failures = 0;
    std::vector<double> sound;
    ASSERT_EQ(call(0, error, sound), 0) << routine;
    ASSERT_FALSE(sound.empty()) << routine;
    for (bool reached = true; reached;) {
      SCOPED_TRACE(std::string(routine) + ", allocation " + std::to_string(failures + 1));
      standin::reset();
      int result = 0;
      std::vector<double> gave;
      failureReached = false;
      EXPECT_NO_THROW(result = call(failures + 1, error, gave));
      disarm();
      reached = failureReached;
      // Some of our algorithms make do without the memory that they would like: they must then give the same.
      if (result == 0) {
        EXPECT_EQ(gave, sound);
      } else {
        // The status is the text's own for the step that failed, 36 where it gives none.
        EXPECT_TRUE(reached) << error << ::testing::PrintToString(standin::reports());
        EXPECT_NE(error, 0);
      }
      EXPECT_EQ(standin::live(), standin::LiveCounts{});
      takeReports();
      failures += reached;
    }
    EXPECT_GT(failures, 0) << routine;
  }
}

TEST_F(HostTest, ACacheEntryWithoutRoomLeavesTheCacheAsItWas) {
  const auto lookUp = [this](Element entity, int key) {
    int found = 0, value = 0;
    ysyvlc(entity, key, found, value, error);
    return std::pair{found, value};
  };
  ASSERT_EQ(ysyvin(mesher::ScopeMode::Outermost, error), 0);
  ASSERT_EQ(ysyvec(7, 1, 10, 1, error), 0);
  failOwnAllocation(1);
  EXPECT_EQ(ysyvec(9, 1, 20, 1, error), 1);
  EXPECT_TRUE(ownAllocationFailed());
  failOwnAllocation(0);
  EXPECT_EQ(error, Status::NoMemory);
  EXPECT_EQ(takeReports(), (Reports{{Status::NoMemory, icodText(2, "YSYVEC")}}));
  // Entity 9 never began a series, so the next entries of 7 still belong to its first one.
  ASSERT_EQ(ysyvec(7, 2, 30, 1, error), 0);
  EXPECT_EQ(lookUp(9, 1), std::pair(0, 0));
  EXPECT_EQ(lookUp(7, 1), std::pair(-1, 10));
  EXPECT_EQ(lookUp(7, 2), std::pair(-1, 30));
  ysyvou(error);
}

TEST_F(HostTest, TheTopologyInputFailsWith36WhenItsOwnRoomRunsOut) {
  const samples::Sample can = samples::cylinder();
  // Two faces out of the loader's order, so that the patches are ordered too.
  const Element wanted[] = {can.faces[2], can.faces[0]};
  int allocation = 1;
  for (;; ++allocation) {
    SCOPED_TRACE(allocation);
    failOwnAllocation(allocation);
    EXPECT_NO_THROW(ysyt01(can.solid, 2, wanted, error));
    const bool failed = ownAllocationFailed();
    failOwnAllocation(0);
    ysyt03();
    if (!failed) break;
    EXPECT_EQ(error, Status::NoMemory);
    takeReports();
  }
  EXPECT_EQ(error, 0);
  EXPECT_GT(allocation, 3);
  EXPECT_EQ(standin::live(), standin::LiveCounts{});
}

TEST_F(HostTest, SplittingPatchesIntoRegionsFailsWith36WhenItsOwnRoomRunsOut) {
  // More regions than any other run here has faces, so that the table of contexts has to grow for them.
  const Element top = samples::freeFormBlock(6, 6).solid;
  meshtest::presetDisplay();
  {
    // The passes are repeated at the sag of this run, which splits nothing.
    const meshtest::MeshRun takesTheTolerances{top, 0.01};
  }
  meshtest::setOptions({{mesher::Option::RepeatPasses, 1}});
  ASSERT_EQ(ysyini(error), 0);
  takeReports();
  const auto patchCount = [] {
    int count = 0;
    for (int ignored = 0; ysysio(mesher::ContextMode::Load, count + 1, ignored) == 0;) ++count;
    standin::reports().pop_back();
    return count;
  };
  const auto interiorPass = [&](int allocation) {
    mesher::MesherRunArrays arrays;
    EXPECT_EQ(ysyt01(top, 0, nullptr, error), 0);
    EXPECT_EQ(ysyne1(1, arrays, error), 0);
    const int patches = patchCount();
    failOwnAllocation(allocation);
    EXPECT_NO_THROW(ysyne1(2, arrays, error));
    const bool failed = ownAllocationFailed();
    failOwnAllocation(0);
    const bool split = patchCount() > patches;
    ysyt03();
    int ignored = 0;
    ysysi2(mesher::SpareMode::Release, ignored);
    for (WorkAreaDescriptor& area : arrays.areas) platform::detes64(area.handle);
    return std::pair{failed, split};
  };
  // The table of contexts keeps its room from one run to the next, so only the first split can find it short.
  bool splitFailed = false;
  for (int allocation = 1;; ++allocation) {
    SCOPED_TRACE(allocation);
    const auto [failed, split] = interiorPass(allocation);
    if (!failed) {
      EXPECT_EQ(error, 0);
      EXPECT_TRUE(split);
      break;
    }
    EXPECT_EQ(error, Status::NoMemory);
    const Reports reports = takeReports();
    splitFailed |= std::ranges::count(reports, standin::SentReport{Status::NoMemory, icodText(4, "YSYNE3")}) == 1;
  }
  EXPECT_TRUE(splitFailed);
  EXPECT_EQ(standin::live(), standin::LiveCounts{});
}

/// Draws with each of our allocations failing in turn, and gives all that the failed drawings reported.
Reports reportsOfEachFailure(samples::SceneMotor& motor) {
  Reports reported;
  for (int allocation = 1;; ++allocation) {
    SCOPED_TRACE(allocation);
    takeReports();
    failOwnAllocation(allocation);
    samples::Drawing drawing;
    EXPECT_NO_THROW(drawing = motor.draw());
    const bool failed = ownAllocationFailed();
    failOwnAllocation(0);
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
    if (!failed) break;
    EXPECT_TRUE(drawing.status == 0 || drawing.status == Status::NoMemory) << drawing.status;
    const Reports reports = takeReports();
    reported.insert(reported.end(), reports.begin(), reports.end());
  }
  return reported;
}

TEST_F(HostTest, TheDrawingTellsOfItsOwnListsRunningOutAtItsFirstStep) {
  samples::SceneMotor motor;
  motor.camera = samples::Camera::towards({1, 2, 3});
  motor.addShape(samples::tableOfWhole(*samples::boxPolyhedron({0, 0, 0}, {2, 2, 1})));
  motor.addShape(samples::tableOfWhole(*samples::boxPolyhedron({1, 1, 2}, {3, 3, 3})));
  EXPECT_TRUE(
      std::ranges::count(reportsOfEachFailure(motor), standin::SentReport{Status::NoMemory, icodText(1, "VSHLRC")}));
}

// A torus has more loops and bars in one row than are scanned, so the tests of a bar search them through indices that
// are made as they are first needed: without room for them, each test fails at its own step.
TEST_F(HostTest, TheTestsOfABarTellOfTheirIndicesRunningOut) {
  samples::SceneMotor motor;
  motor.camera = samples::Camera::towards({0, 0, 1});
  motor.addShape(samples::tableOfWhole(*samples::torusPolyhedron(5, 2, 24, 12)));
  motor.addShape(samples::tableOfWhole(*samples::boxPolyhedron({-1, -1, -9}, {1, 1, 9})));
  ASSERT_EQ(motor.draw().status, 0);
  const Reports reported = reportsOfEachFailure(motor);
  for (const char* routine : {"VSHBCH", "VSHBCF"})
    EXPECT_TRUE(std::ranges::count(reported, standin::SentReport{Status::NoMemory, icodText(1, routine)})) << routine;
}

TEST_F(HostTest, ALoopThatABarRunsAlongNeedsNoMemoryOfOurOwn) {
  // Through a corner of an L, then along its edge: one span on the line, besides the crossings.
  const OwnedPolySolid ell = samples::sheetPolyhedron({{{0, 0}, {8, 0}, {8, 2}, {4, 2}, {4, 4}, {0, 4}}});
  const hlr::LoopAddress loop = hlr::LoopAddress::of(ell->faces().nth(1).loops().nth(1), *ell);
  const FloatBox barBox{-4, 12, 2, 2, 0, 0}, noHole{};
  hlr::LocalIntervalList list;
  failOwnAllocation(1);
  EXPECT_NO_THROW(vshbnc({0, -1.0 / 16, 2.0 / 16}, {-4, 2, 0}, 0, 1, ell->vertices().data(), barBox, &noHole, loop,
                         1e-13, list.base(), list.descriptor(), error));
  EXPECT_FALSE(ownAllocationFailed());
  failOwnAllocation(0);
  EXPECT_EQ(std::vector(list.begin(), list.end()), (std::vector{0.25, 0.75}));
}

// The view of a drawing in perspective stays after it. A batch sent in it is taken out of the perspective in the
// module's own buffer, and a caller's longer one in a work array: neither takes memory of our own.
TEST_F(HostTest, ABatchIsTakenOutOfThePerspectiveWithoutMemoryOfOurOwn) {
  samples::SceneMotor motor;
  motor.camera = samples::Camera::from({0.5, 0.3, 20});
  motor.addShape(samples::tableOfWhole(*samples::boxPolyhedron({-1, -1, -1}, {1, 1, 1})));
  ASSERT_EQ(motor.draw("VISU    ").status, 0);

  static std::vector<Vec3> sent;
  pfnHLRYeltso = [](int&, int& count, double* points, int*, int&, int&, int&) {
    sent.assign(reinterpret_cast<const Vec3*>(points), reinterpret_cast<const Vec3*>(points) + 2 * count);
  };
  std::vector<Vec3> images;
  for (const int count : {1, hlr::kLargestBatch, hlr::kLargestBatch + 1}) {
    SCOPED_TRACE(count);
    std::vector<hlr::Segment> segments(count, hlr::Segment{{0.25, 0.5, -0.75}, {0.25, 0.5, -0.75}});
    std::vector<int> codes(count, 0);
    int left = count;
    failOwnAllocation(1);
    EXPECT_NO_THROW(EXPECT_EQ(vshvec(segments.data(), codes.data(), left, 1, 1, 1, 0, error), 0));
    EXPECT_FALSE(ownAllocationFailed());
    failOwnAllocation(0);
    EXPECT_EQ(left, 0);
    ASSERT_EQ(sent.size(), 2 * std::size_t(count));
    images.insert(images.end(), sent.begin(), sent.end());
  }
  pfnHLRYeltso = nullptr;
  EXPECT_TRUE(std::all_of(images.begin(), images.end(), [&](const Vec3& image) { return image == images[0]; }));
  EXPECT_TRUE(std::isfinite(images[0].x) && !(images[0] == Vec3{0.25, 0.5, -0.75}));
  EXPECT_EQ(standin::live(), standin::LiveCounts{});
}

// A cube that the plane of the eye cuts in two: the half in front becomes the piece, its edges marked as they were.
// Without room for that the cut fails with 36, at the step of the piece's copy (2), of the cut (3), of the new piece
// (4) or of its faces (5), or at step 0 when the table that gives back the marks is refused, and none of our own memory
// is taken outside the cut itself.
TEST_F(HostTest, APieceCutAtThePlaneOfTheEyeFailsWith36WhenItsRoomRunsOut) {
  OwnedPolySolid cube = samples::boxPolyhedron({0, 0, 0}, {2, 2, 2});
  static constexpr std::array kSteps{0, 2, 3, 4, 5};
  for (const bool ownMemory : {false, true}) {
    std::set<int> steps;
    for (int allocation = 1;; ++allocation) {
      SCOPED_TRACE(allocation);
      ScopedDescriptor view{EntryKind::Bits64};
      ASSERT_TRUE(
          (CallerArray<double>{platform::data, view}.appendAll({cube.block().as<double>().data(), cube->units()})));
      WorkArrayDescriptor given = view;
      int skipped = 7;
      (ownMemory ? failOwnAllocation : standin::failAllocation)(allocation);
      EXPECT_NO_THROW(vshprs(0, {}, hlr::Plane{{0, 0, -1}, 1}, hlr::PieceClass::OpenMesh, view, skipped, error));
      const bool failed = ownMemory ? ownAllocationFailed() : standin::allocationFailed();
      (ownMemory ? failOwnAllocation : standin::failAllocation)(0);
      const Reports reports = takeReports();
      if (!failed) {
        EXPECT_EQ(std::tuple(error, hlr::solidAt(view).faceCount), std::tuple(0, 6));
        platform::detes64(given.handle);
        break;
      }
      EXPECT_EQ(std::tuple(error, skipped, view.handle), std::tuple(Status::NoMemory, 0, given.handle));
      ASSERT_FALSE(reports.empty());
      const int* const step = std::ranges::find_if(kSteps, [&](int step) {
        return reports.back() == standin::SentReport{Status::NoMemory, icodText(step, "VSHPRS")};
      });
      ASSERT_NE(step, kSteps.end()) << reports.back().text;
      steps.insert(*step);
    }
    EXPECT_EQ(steps, (ownMemory ? std::set{3} : std::set{0, 2, 3, 4, 5}));
  }
  EXPECT_EQ(standin::live(), standin::LiveCounts{});
}

// The pieces are sorted by class in place, through an array of their keys or, without memory for one, row by row.
// With any of our own allocations failing the order is the same, and nothing is thrown.
TEST_F(HostTest, ThePiecesAreSortedByClassWhateverAllocationFails) {
  const int classes[] = {hlr::PieceClass::Lines, hlr::PieceClass::ClosedForm, hlr::PieceClass::Polyline,
                         hlr::PieceClass::ClosedForm};
  const std::vector<std::pair<int, int>> sorted{{classes[1], 3}, {classes[3], 1}, {classes[2], 2}, {classes[0], 4}};
  for (int allocation = 1;; ++allocation) {
    SCOPED_TRACE(allocation);
    std::vector<hlr::HlrFrRecord> pieces(4);
    for (int n = 0; n < 4; ++n) {
      pieces[n].frClass = classes[n];
      pieces[n].elemSerial = 4 - n;
    }
    hlr::HlrRunCounts counts;
    failOwnAllocation(allocation);
    EXPECT_NO_THROW(EXPECT_EQ(vshtri({pieces.data(), 4}, counts, error), 0));
    const bool failed = ownAllocationFailed();
    failOwnAllocation(0);
    std::vector<std::pair<int, int>> order;
    for (const hlr::HlrFrRecord& piece : pieces) order.push_back({piece.frClass, piece.elemSerial});
    EXPECT_EQ(order, sorted);
    EXPECT_EQ(std::tuple(counts.lastSolid, counts.lastPolyline, counts.lastDrawn, counts.pieces),
              std::tuple(2, 2, 4, 4));
    if (!failed) {
      EXPECT_GT(allocation, 1);
      break;
    }
  }
  EXPECT_EQ(standin::live(), standin::LiveCounts{});
}

}  // namespace
}  // namespace yelt::sweeps
