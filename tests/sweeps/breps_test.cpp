// The B-rep classes with each allocation of their own failing in turn: a status, or an object that says it has
// nothing, but never an exception; and the next call works.
#include <functional>
#include <set>

#include "breps/fillets/analyzer.h"
#include "breps/propagation/edge_propagation.h"
#include "breps/propagation/face_propagation.h"
#include "breps/propagation/face_queries.h"
#include "breps/propagation/sides.h"
#include "breps/tables/dumps.h"
#include "primitives/kinds/numbering_blocks.h"
#include "samples/builder.h"
#include "samples/features.h"
#include "tests/breps/brep_fixture.h"
#include "tests/sweeps/own_memory.h"

namespace yelt::sweeps {
namespace {

using Seen = std::set<std::pair<int, std::string>>;

Ints countsOf(RukTopoloAccess& topology) {
  Ints n(7);
  EXPECT_EQ(topology.GetNbElements(n[0], n[1], n[2], n[3], n[4], n[5], n[6]), 0);
  return n;
}

class BrepsWithoutMemory : public BrepTest {
 protected:
  /// Runs `call` with our first allocation failing, then our second, and so on, until a run needs no more, which
  /// must succeed. A failed run gives a status, unless it `mayStillSucceed`, and leaves nothing of the host's open.
  /// `setup` runs before each, with nothing failing. Returns every report of the failed runs.
  Seen failEachOwnAllocation(const std::function<int()>& call, const std::function<void()>& setup = {},
                             bool mayStillSucceed = false) {
    Seen seen;
    for (int allocation = 1;; ++allocation) {
      SCOPED_TRACE(allocation);
      dropTopology();
      if (setup) setup();
      takeReports();
      failOwnAllocation(allocation);
      int status = -1;
      EXPECT_NO_THROW(status = call());
      const bool failed = ownAllocationFailed();
      failOwnAllocation(0);
      dropTopology();
      EXPECT_EQ(standin::live(), standin::LiveCounts{});
      if (!failed) {
        EXPECT_EQ(status, 0);
        EXPECT_GT(allocation, 1) << "nothing was failed";
        return seen;
      }
      if (!mayStillSucceed) {
        EXPECT_NE(status, 0);
      }
      for (const standin::SentReport& report : takeReports()) seen.emplace(report.code, report.text);
      if (::testing::Test::HasFailure()) return seen;
    }
  }

  /// Analyses a fillet, and hands back its entries, in their face list, and the constraint array; the other arrays are
  /// freed.
  static int analyse(RukSolPrimitive& fillet, RukRawCollint& faces, int& entries,
                     std::unique_ptr<RukSolFilletContrainte*[]>& constraints) {
    int ribbons = -1, features = -1;
    RukSolFilletContrainte** handedOut = nullptr;
    int *ribbonSizes = nullptr, *featureSizes = nullptr, *propagates = nullptr, *oneRadius = nullptr;
    const int status = RukFilletAnalyzer{&fillet}.Analyze(entries, handedOut, ribbons, ribbonSizes, features,
                                                          featureSizes, propagates, oneRadius, faces);
    constraints.reset(handedOut);
    for (int* array : {ribbonSizes, featureSizes, propagates, oneRadius}) delete[] array;
    return status;
  }

  /// Puts a fillet on edges of a sample's cuboid, each named by two of its faces, and opens it. Its shape has, for each
  /// of its first `faceCount` faces, a quarter of a round wall far from the others, and for the face `unused` a second
  /// label, of no face.
  Element openFillet(const samples::Sample& input, const std::vector<std::pair<int, int>>& edges,
                     const std::vector<samples::ConstraintBloc>& blocs, int faceCount, int unused = 0) {
    samples::SolidBuilder solid{input};
    std::vector<Element> references;
    for (auto [first, second] : edges)
      references.push_back(solid.edgeReference({1, SurfaceCode::Plane, first}, {1, SurfaceCode::Plane, second}));
    const Element element = solid.applyFeature(PrimitiveType::Fillet, samples::filletParameters(blocs), references);
    const int irel = static_cast<int>(input.primitives.size()) + 1;
    samples::BrepBuilder brep;
    std::vector<samples::Label> labels;
    for (int djrel : oneTo(faceCount))
      labels.push_back({irel, djrel, {brep.curved(samples::roundWall({100.0 * (djrel - 1), 0, 0}, 4, 4, 20, {0, 1}))}});
    if (unused != 0) labels.push_back({irel, unused, {}});
    solid.branchForm(samples::leaf(irel), {solid.piece(labels, ElementType::OpenForm)});
    RukSolPrimitive* object = nullptr;
    EXPECT_EQ(CreateModelPrimitive(KordynModel::GetCurrent(), input.solid, element, object), 0);
    openedFillet.reset(object);
    return element;
  }

  /// Analyses the opened fillet with each of our allocations failing in turn; a run that succeeds finds `entries`.
  Seen analyseFailingEach(int entries) {
    return failEachOwnAllocation(
        [&] {
          RukRawCollint faces;
          int found = -1;
          std::unique_ptr<RukSolFilletContrainte*[]> constraints;
          const int status = analyse(*openedFillet, faces, found, constraints);
          if (status == 0) {
            EXPECT_EQ(found, entries);
          }
          return status;
        },
        {}, true);
  }

  static samples::ConstraintBloc edgeBloc(int edge, double radius) { return {{samples::edgeFillet(edge, radius)}, 0}; }

  std::unique_ptr<RukSolPrimitive> openedFillet;
  const samples::Bracket bracket = samples::bracket();
  const Element top = bracket.faces[BracketFace::Top];
  const Element fillet = bracket.faces[BracketFace::Fillet];
  const Element filletTop = linkAt(fillet, {40, 30, 20});
};

TEST_F(BrepsWithoutMemory, LoadingFailsWith36AtTheStepThatNeededTheRoom) {
  const Seen fromSolid = failEachOwnAllocation([&] { return RukCreateTopolo::Create(bracket.solid, topology, 0); });
  // The list of forms, then the index of a body's records.
  EXPECT_TRUE(fromSolid.contains({9002, "RukCreateTopolo::Create avec JsolOrFRbornier"}));
  EXPECT_TRUE(fromSolid.contains({9012036, "RukTopoloAccess::AddBrep"}));
  EXPECT_TRUE(fromSolid.contains({9404036, "RukTopoloAccess::Init Topolo"}));

  // A body that cannot be indexed leaves the tables as they were, and loads when there is room.
  const samples::Sample cuboid = samples::cuboid();
  const Element first = bracket.pieces[0];
  RukTopoloAccess* tables = nullptr;
  const Seen added = failEachOwnAllocation(
      [&] {
        const int status = tables->AddBrep(cuboid.pieces[0]);
        if (status != 0) {
          int number = -1, kind = 0;
          EXPECT_EQ(tables->GetNuElem(cuboid.faces[0], number, kind), 0);
          EXPECT_EQ(number, 0);
          EXPECT_EQ(tables->AddBrep(cuboid.pieces[0]), 0);
          EXPECT_EQ(tables->GetNuElem(cuboid.faces[0], number, kind), 0);
          EXPECT_EQ(tables->Getifjel(number), cuboid.faces[0]);
        }
        return status;
      },
      [&] {
        delete tables;
        ASSERT_EQ(RukCreateTopolo::Create(1, &first, tables, 0), 0);
      });
  delete tables;
  EXPECT_TRUE(added.contains({9012036, "RukTopoloAccess::AddBrep"}));
}

TEST_F(BrepsWithoutMemory, PropagationsFailWith36) {
  const Seen edges = failEachOwnAllocation([&] {
    RukSuperArete chain;
    return RukEdgePropagate::Run(bracket.pieces[0], filletTop, PropagSharp, topology, &chain, nullptr);
  });
  EXPECT_TRUE(edges.contains({0, "RukEdgePropagate::Run_DerSAEdges"}));

  const Seen curves = failEachOwnAllocation([&] {
    RukSuperArete chain;
    return RukCurvePropagate::Run(bracket.solid, curveOf(filletTop), PropagSharp, topology, &chain, nullptr);
  });
  EXPECT_TRUE(curves.contains({9005, "RukCurvePropagate::Run_DerSACurves"}));

  const Seen faces = failEachOwnAllocation([&] {
    RukRawCollint reached;
    return RukFacePropagate(bracket.solid, fillet, &reached, topology);
  });
  EXPECT_TRUE(faces.contains({36, "RukFacePropagate "}));
  // A step of the walk that finds no room reports it, and the walk names that step.
  EXPECT_TRUE(faces.contains({36, "GetFaceAdjTgt "}));
  EXPECT_TRUE(faces.contains({9013036, "RukFacePropagate "}));

  const Seen sides = failEachOwnAllocation([&] {
    RukRawCollint links, counts;
    return RukComputeSides::Run(bracket.shapePiece, topology, links, counts);
  });
  EXPECT_TRUE(sides.contains({0, "RukComputeSides::Run"}));
}

TEST_F(BrepsWithoutMemory, QueriesOnLoadedTablesFailWith36) {
  const RukRawCollint touching{fillet, top};
  RukTopoloAccess* tables = nullptr;
  const auto loadTables = [&] {
    delete tables;
    ASSERT_EQ(RukCreateTopolo::Create(bracket.solid, tables, 0), 0);
  };
  const Seen connexity = failEachOwnAllocation(
      [&] {
        int connected = -1;
        return RukYeltProcConnexity::IsConnected(touching, tables, connected);
      },
      loadTables);
  EXPECT_TRUE(connexity.contains(
      {36,
       "RukYeltProcConnexity::IsConnected(const RukListOfInt &ListJeleFac, RukTopoloAccess *topolo,int &oResult)"}));

  const Seen step = failEachOwnAllocation(
      [&] {
        int face = 0, kind = 0;
        tables->GetNuElem(fillet, face, kind);
        RukRawCollint list;
        return GetFaceAdjTgt(face, tables, list);
      },
      loadTables);
  delete tables;
  EXPECT_TRUE(step.contains({36, "GetFaceAdjTgt "}));
}

TEST_F(BrepsWithoutMemory, AnAnalysisThatRunsOutOfRoomHandsOutNothingAndNamesItsStep) {
  RukSolPrimitive* object = nullptr;
  ASSERT_EQ(CreateModelPrimitive(KordynModel::GetCurrent(), bracket.solid, bracket.primitives[2], object), 0);
  const std::unique_ptr<RukSolPrimitive> primitive{object};
  const Seen seen = failEachOwnAllocation(
      [&] {
        RukRawCollint faces{7};
        int entries = -1;
        std::unique_ptr<RukSolFilletContrainte*[]> constraints;
        const int status = analyse(*primitive, faces, entries, constraints);
        if (status == 0) {
          EXPECT_EQ(listed(faces), Ints{fillet});
        } else if (status <= 9106) {
          EXPECT_EQ(constraints, nullptr);
          // The face list is what the constraints gave, and nothing when they could not be read.
          EXPECT_EQ(listed(faces), status == 9106 ? Ints{fillet} : Ints{});
        }
        return status;
      },
      {}, true);
  // The ribbon of the fillet's face: the faces that it reaches, then the list of its entries.
  EXPECT_TRUE(seen.contains({9406, "RukFilletAnalyzer::DecoupeDomains"}));
  EXPECT_TRUE(seen.contains({9403, "RukFilletAnalyzer::DecoupeDomains"}));
}

// The bracket's top edges of the faces 2 and 4 are one crease, by way of the first fillet: the third constraint has no
// face, and finds its ribbon by the edges that the others cover.
TEST_F(BrepsWithoutMemory, AnAnalysisWithoutRoomForTheEdgesOfItsRibbonsFailsWhereItFollowsThem) {
  openFillet(bracket, {{1, 3}, {2, 6}, {4, 6}}, {edgeBloc(1, 2), edgeBloc(2, 2), edgeBloc(3, 2)}, 2);
  const Seen seen = analyseFailingEach(3);
  EXPECT_TRUE(seen.contains({9402, "RukFilletAnalyzer::DecoupeDomains"}));
  EXPECT_TRUE(seen.contains({9603, "RukFilletAnalyzer::CalculPropag"}));
  // The constraint without a face, taken into the ribbon that covers its edge.
  EXPECT_TRUE(seen.contains({9618, "RukFilletAnalyzer::CalculPropag"}));
}

/// A cuboid that a slot has cut in two, with a fillet on each part of a split edge and one on an upright between them:
/// the fillet's links tell that the two parts belong together, which the analysis finds out from the faces of a label.
class SplitEdgeWithoutMemory : public BrepsWithoutMemory {
 protected:
  void openSplitEdgeFillet(int unused = 0) {
    const samples::Sample parts = samples::cubesInRow(2);
    samples::SolidBuilder input;
    input.cuboid({}, {30, 10, 10});
    std::vector<samples::Label> sides;
    for (int djrel : oneTo(6)) sides.push_back({1, djrel, {{parts.faces[djrel - 1], 1}, {parts.faces[djrel + 5], 1}}});
    const samples::Sample slotted = input.finish(samples::leaf(1), {input.piece(sides)});

    const Element fillet =
        openFillet(slotted, {{3, 6}, {4, 5}}, {edgeBloc(1, 4), edgeBloc(2, 3), edgeBloc(1, 2)}, 3, unused);
    // Links are (type, djrel, side). The third face lies between the same two sides as the first.
    BlockBytes{24}
        .words(4, {3, 8})
        .words(24, {2, 1, 7, 2, 1, 8, 2, 2, 5, 2, 2, 6, 2, 3, 1, 2, 3, 2, 3, 3, 8, 3, 3, 7})
        .store(fillet, Block::FaceCounts);
  }
};

TEST_F(SplitEdgeWithoutMemory, MergingTheDomainsOfASplitEdgeWithoutRoomFailsWhereItReadsTheLabels) {
  openSplitEdgeFillet();
  const Seen seen = analyseFailingEach(3);
  EXPECT_TRUE(seen.contains({9709, "RukFilletAnalyzer::MergeDomains"}));
  EXPECT_TRUE(seen.contains({9613, "RukFilletAnalyzer::CalculPropag"}));
}

// The merge knows the face by its first label: a second label of it, which the merge does not read, cannot fail it.
TEST_F(SplitEdgeWithoutMemory, MergingReadsTheFacesOfTheFirstLabelOnly) {
  const auto failuresAtTheFaces = [&](int unused) {
    openSplitEdgeFillet(unused);
    int failures = 0;
    for (int allocation = 1;; ++allocation) {
      takeReports();
      failOwnAllocation(allocation);
      RukRawCollint faces;
      int entries = -1;
      std::unique_ptr<RukSolFilletContrainte*[]> constraints;
      analyse(*openedFillet, faces, entries, constraints);
      const bool failed = ownAllocationFailed();
      failOwnAllocation(0);
      if (!failed) return failures;
      const Reports reports = takeReports();
      failures +=
          std::count(reports.begin(), reports.end(), standin::SentReport{9709, "RukFilletAnalyzer::MergeDomains"});
    }
  };
  const int withOneLabel = failuresAtTheFaces(0);
  EXPECT_GT(withOneLabel, 0);
  EXPECT_EQ(failuresAtTheFaces(3), withOneLabel);
}

// A constructor has no status: an object without room for its tables has none, and says so when it is asked.
TEST_F(BrepsWithoutMemory, ObjectsWithoutRoomForTheirTablesAreEmpty) {
  const Element piece = bracket.pieces[0];
  failEachOwnAllocation([&] {
    RukTopoloAccess made{piece, 3, 0};
    if (ownAllocationFailed()) {
      EXPECT_EQ(takeReports(), (Reports{{piece, "pb new RukTopoloAccess "}}));
      EXPECT_EQ(made.InitTopolo(), -1);
    }
    return made.InitTopolo() == 1 ? 0 : 1;
  });

  RukTopoloAccess* loaded = nullptr;
  ASSERT_EQ(RukCreateTopolo::Create(bracket.solid, loaded, 0), 0);
  const Ints counts = countsOf(*loaded);
  failEachOwnAllocation([&] {
    RukTopoloAccess copy{*loaded};
    if (!ownAllocationFailed()) return countsOf(copy) == counts ? 0 : 1;
    EXPECT_EQ(takeReports(), (Reports{{piece, "pb new RukTopoloAccess "}}));
    EXPECT_EQ(copy.InitTopolo(), -1);
    return 1;
  });

  RukMacgeoAccess* geometry = nullptr;
  ASSERT_EQ(loaded->GetMacgeo(geometry), 0);
  int zones = 0, other = 0;
  ASSERT_EQ(geometry->GetNbElements(other, zones, other, other, other), 0);
  failEachOwnAllocation([&] {
    RukMacgeoAccess copy{*geometry};
    int copied = -1;
    const int status = copy.GetNbElements(other, copied, other, other, other);
    EXPECT_EQ(status, ownAllocationFailed() ? 27 : 0);
    EXPECT_EQ(copied, ownAllocationFailed() ? -1 : zones);
    return status;
  });
  delete loaded;

  RukSuperArete chain;
  ASSERT_EQ(RukEdgePropagate::Run(piece, filletTop, PropagSharp, topology, &chain, nullptr), 0);
  int length = 0;
  ASSERT_EQ(chain.GetNbMonopars(length), 0);
  failEachOwnAllocation([&] {
    const RukSuperArete copy{chain};
    int count = -1;
    const int status = copy.GetNbMonopars(count);
    EXPECT_EQ(status, ownAllocationFailed() ? 23 : 0);
    EXPECT_EQ(count, ownAllocationFailed() ? 0 : length);
    return status;
  });
}

TEST_F(BrepsWithoutMemory, DumpsTakeNoRoomOfTheirOwn) {
  load(bracket.solid);
  const std::int64_t before = ownAllocationCount();
  RukDbgTopolo::Dump(topology, 0, 0);
  RukDbgMacgeo::Dump(geometry, 0, 0);
  EXPECT_EQ(ownAllocationCount(), before);
}

}  // namespace
}  // namespace yelt::sweeps
