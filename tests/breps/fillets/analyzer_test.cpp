#include "breps/fillets/analyzer.h"

#include "history/forms/face_labels.h"
#include "primitives/features/fillet.h"
#include "primitives/kinds/numbering_blocks.h"
#include "samples/features.h"
#include "tests/breps/brep_fixture.h"

namespace yelt {
namespace {

using samples::ConstraintBloc;
using samples::edgeFillet;

struct Feature {
  int ribbons, propagates, oneRadius;
  bool operator==(const Feature&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Feature& f) {
    return out << f.ribbons << " ribbons, flags " << f.propagates << " " << f.oneRadius;
  }
};

using Features = std::vector<Feature>;
/// The constraint numbers of each ribbon, negated for an entry without a face.
using Ribbons = std::vector<Ints>;

/// A face of a fillet's shape: a quarter of an upright cylinder. Sites lie far apart. On one site, consecutive quarters
/// meet smoothly, and the first quarters of consecutive steps meet at a sharp edge.
struct Round {
  int djrel, site, step = 0, quarter = 0;
};

/// The djrels of two faces of the cuboid.
using EdgeName = std::pair<int, int>;
const std::vector<EdgeName> kUprights{{2, 4}, {1, 4}, {1, 3}, {2, 3}};

// TriRubans() is private and has no caller. An explicit instantiation is exempt from access checks.
using SortRibbons = int (RukFilletAnalyzer::*)(std::vector<breps::Ribbon>&);
SortRibbons sortRibbons();
template <SortRibbons Member>
struct Exposed {
  friend SortRibbons sortRibbons() { return Member; }
};
template struct Exposed<&RukFilletAnalyzer::TriRubans>;

class FilletAnalysis : public HostTest {
 protected:
  void open(Element solid, Element element) {
    RukSolPrimitive* object = nullptr;
    ASSERT_EQ(CreateModelPrimitive(KordynModel::GetCurrent(), solid, element, object), 0);
    primitive.reset(object);
  }

  /// Puts a fillet on edges of a sample's cuboid, with a shape of the given faces, and returns its element.
  Element apply(const samples::Sample& input, const std::vector<EdgeName>& edges,
                const std::vector<ConstraintBloc>& blocs, const std::vector<Round>& rounds) {
    samples::SolidBuilder solid{input};
    std::vector<Element> references;
    for (auto [first, second] : edges)
      references.push_back(solid.edgeReference({1, SurfaceCode::Plane, first}, {1, SurfaceCode::Plane, second}));
    const Element fillet = solid.applyFeature(PrimitiveType::Fillet, samples::filletParameters(blocs), references);
    const int irel = static_cast<int>(input.primitives.size()) + 1;

    samples::BrepBuilder brep;
    std::vector<samples::Label> labels;
    for (const Round& round : rounds) {
      const Vec3 centre{100.0 * round.site + 4 * round.step, -4.0 * round.step, 0};
      labels.push_back({irel, round.djrel, {brep.curved(samples::roundWall(centre, 4, 4, 20, {round.quarter, 1}))}});
      faceOf[round.djrel] = labels.back().faces[0].element;
    }
    shapePiece = solid.piece(labels, ElementType::OpenForm);
    solid.branchForm(samples::leaf(irel), {shapePiece});
    open(input.solid, fillet);
    return fillet;
  }

  int analyse(RukFilletAnalyzer& analyzer) {
    int entryCount = -1, ribbonCount = -1, featureCount = -1;
    RukSolFilletContrainte** constraints = nullptr;
    int *ribbonSizes = nullptr, *sizes = nullptr, *propagates = nullptr, *oneRadius = nullptr;
    RukRawCollint faces{99};
    const int status = analyzer.Analyze(entryCount, constraints, ribbonCount, ribbonSizes, featureCount, sizes,
                                        propagates, oneRadius, faces);

    ribbons.assign(ribbonCount, {});
    int entry = 0;
    for (int i = 0; i < ribbonCount; ++i)
      while (std::ssize(ribbons[i]) < ribbonSizes[i]) {
        const int number = numberOf(constraints[entry++]);
        if (faces[entry] != 0) {
          EXPECT_EQ(faces[entry], faceOf[number]);
        }
        ribbons[i].push_back(faces[entry] != 0 ? number : -number);
      }
    EXPECT_EQ(entry, entryCount);
    features.clear();
    for (int i = 0; i < featureCount; ++i) features.push_back({sizes[i], propagates[i], oneRadius[i]});

    delete[] constraints;
    for (int* array : {ribbonSizes, sizes, propagates, oneRadius}) delete[] array;
    return status;
  }

  int analyse() {
    RukFilletAnalyzer analyzer{primitive.get()};
    return analyse(analyzer);
  }

  int numberOf(const RukSolFilletContrainte* constraint) const {
    auto& fillet = dynamic_cast<RukModelFillet&>(*primitive);
    int number = 1;
    while (fillet.GetCst(number) && fillet.GetCst(number) != constraint) ++number;
    return number;
  }

  std::unique_ptr<RukSolPrimitive> primitive;
  Element shapePiece = 0;         ///< of the last fillet applied, whose labels follow its rounds
  std::map<int, Element> faceOf;  ///< by djrel
  Ribbons ribbons;
  Features features;
};

TEST_F(FilletAnalysis, OneFilletedEdgeIsOneRibbonAndOneFeature) {
  const samples::Bracket bracket = samples::bracket();
  open(bracket.solid, bracket.primitives[2]);
  faceOf[1] = bracket.faces[BracketFace::Fillet];

  auto original = std::make_unique<RukFilletAnalyzer>(primitive.get());
  EXPECT_EQ(analyse(*original), 0);
  RukFilletAnalyzer copy = *original;
  original.reset();
  EXPECT_EQ(analyse(copy), 0);
  EXPECT_EQ(ribbons, Ribbons{{1}});
  EXPECT_EQ(features, (Features{{1, 1, 1}}));
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(FilletAnalysis, RibbonsAreGroupedByDomainRadiusAndPropagation) {
  struct Constraint {
    double radius;
    int propagation;
    int site, step = 0, quarter = 0;
  };
  const struct {
    const char* name;
    std::vector<Constraint> constraints;
    Ribbons ribbons;
    Features features;
  } cases[] = {
      {"apart, one radius", {{4, 1, 0}, {4, 1, 1}}, {{1}, {2}}, {{2, 1, 1}}},
      {"apart, two radii", {{4, 1, 0}, {3, 1, 1}}, {{1}, {2}}, {{1, 1, 1}, {1, 1, 1}}},
      {"apart, one propagating", {{4, 0, 0}, {4, 1, 1}}, {{1}, {2}}, {{1, 0, 1}, {1, 1, 1}}},
      {"tangent", {{4, 0, 0}, {4, 0, 1}, {4, 0, 0, 0, 1}}, {{1, 3}, {2}}, {{2, 0, 1}}},
      {"tangent, two radii", {{4, 0, 0}, {3, 1, 0, 0, 1}}, {{1, 2}}, {{1, 1, 0}}},
      {"touching, two radii", {{4, 0, 0}, {3, 0, 0, 1}}, {{1}, {2}}, {{1, 0, 1}, {1, 0, 1}}},
      {"touching, two radii, propagating", {{4, 1, 0}, {3, 1, 0, 1}}, {{1}, {2}}, {{2, 1, 0}}},
      {"the propagating ones lead their domain",
       {{4, 0, 0}, {4, 0, 1}, {4, 1, 1, 1}, {4, 1, 1, 2}},
       {{1}, {3}, {4}, {2}},
       {{1, 0, 1}, {2, 1, 1}, {1, 0, 1}}},
      {"a domain whose radius changes leaves the others, once",
       {{4, 1, 0}, {4, 1, 1}, {4, 1, 2}, {4, 1, 3}, {3, 1, 3, 1}, {2, 1, 3, 2}},
       {{1}, {2}, {3}, {4}, {5}, {6}},
       {{3, 1, 1}, {3, 1, 0}}},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    std::vector<ConstraintBloc> blocs;
    std::vector<Round> rounds;
    for (const Constraint& constraint : expected.constraints) {
      const int before = static_cast<int>(blocs.size());
      blocs.push_back({{edgeFillet(before % 4 + 1, constraint.radius)}, constraint.propagation});
      rounds.push_back({before + 1, constraint.site, constraint.step, constraint.quarter});
    }
    apply(samples::cuboid(), kUprights, blocs, rounds);
    EXPECT_EQ(analyse(), 0);
    EXPECT_EQ(ribbons, expected.ribbons);
    EXPECT_EQ(features, expected.features);
    EXPECT_EQ(takeReports(), Reports{});
  }
}

// On the bracket, the top edges of the faces 2 and 4 are one crease, by way of the first fillet.
TEST_F(FilletAnalysis, AConstraintWithoutAFaceJoinsTheRibbonThatCoversItsEdge) {
  const std::vector<EdgeName> edges{{1, 3}, {2, 6}, {4, 6}};
  const auto bloc = [](int edge, int propagation) { return ConstraintBloc{{edgeFillet(edge, 2)}, propagation}; };

  apply(samples::bracket(), edges, {bloc(1, 0), bloc(2, 0), bloc(3, 1), bloc(3, 0)}, {{1, 0}, {2, 1}});
  EXPECT_EQ(analyse(), 0);
  // The third makes the ribbon propagate, and the fourth is then needless.
  EXPECT_EQ(ribbons, (Ribbons{{1}, {2, -3}}));
  EXPECT_EQ(features, (Features{{1, 0, 1}, {1, 1, 1}}));

  // Two propagating constraints of one domain: the second is followed past the first's edge, round the corner.
  apply(samples::cuboid(), {{2, 4}, {2, 6}, {4, 6}}, {bloc(1, 1), bloc(2, 1), bloc(3, 1)}, {{1, 0}, {2, 0, 1}});
  EXPECT_EQ(analyse(), 0);
  EXPECT_EQ(ribbons, (Ribbons{{1}, {2, -3}}));
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(FilletAnalysis, AnUncoveredConstraintGoesWithItsBlocOrFails) {
  const std::vector<Round> rounds{{1, 0}, {2, 1}};
  apply(samples::cuboid(), kUprights, {{{edgeFillet(1, 4)}}, {{edgeFillet(2, 4), edgeFillet(3, 4)}}}, rounds);
  EXPECT_EQ(analyse(), 0);
  EXPECT_EQ(ribbons, (Ribbons{{1}, {2, -3}}));

  apply(samples::cuboid(), kUprights, {{{edgeFillet(1, 4), edgeFillet(2, 4)}}, {{edgeFillet(3, 4)}}}, rounds);
  EXPECT_EQ(analyse(), 9107);
  EXPECT_EQ(takeReports(), (Reports{{9625, "RukFilletAnalyzer::CalculPropag"}, {9107, "RukAnalyzeFillet::Analyse"}}));

  // The third constraint joins the first ribbon before the fourth fails: the caller is given the faces alone.
  apply(samples::cuboid(), kUprights, {{{edgeFillet(1, 4), edgeFillet(2, 4), edgeFillet(3, 4)}}, {{edgeFillet(4, 4)}}},
        rounds);
  RukFilletAnalyzer analyzer{primitive.get()};
  int entryCount = -1, ribbonCount = -1, featureCount = -1;
  RukSolFilletContrainte** constraints = nullptr;
  int *ribbonSizes = nullptr, *sizes = nullptr, *propagates = nullptr, *oneRadius = nullptr;
  RukRawCollint faces{99};
  EXPECT_EQ(analyzer.Analyze(entryCount, constraints, ribbonCount, ribbonSizes, featureCount, sizes, propagates,
                             oneRadius, faces),
            9107);
  EXPECT_EQ(listed(faces), (Ints{faceOf[1], faceOf[2]}));
  EXPECT_EQ(std::tuple(entryCount, ribbonCount, featureCount, constraints, ribbonSizes),
            std::tuple(0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(takeCodes(), (Ints{9625, 9107}));

  // The second constraint, which no ribbon takes, does not stop the others: the fourth fails first. Its bloc leads to
  // the third's entry, which joins no ribbon, since its label names the first one's face again.
  apply(samples::cuboid(), kUprights,
        {{{edgeFillet(1, 4)}}, {{edgeFillet(2, 4)}}, {{edgeFillet(3, 4), edgeFillet(4, 4)}}}, {{1, 0}, {3, 1}});
  FaceLabelTable::of(shapePiece).nth(2).ranks()[1] = 1;
  EXPECT_EQ(analyse(), 9107);
  EXPECT_EQ(takeCodes(), (Ints{9624, 9107}));
}

/// A cuboid that a slot has cut in two, so that its edges along x are in two parts.
samples::Sample slottedCuboid() {
  const samples::Sample parts = samples::cubesInRow(2);
  samples::SolidBuilder solid;
  solid.cuboid({}, {30, 10, 10});
  std::vector<samples::Label> labels;
  for (int djrel : oneTo(6)) labels.push_back({1, djrel, {{parts.faces[djrel - 1], 1}, {parts.faces[djrel + 5], 1}}});
  return solid.finish(samples::leaf(1), {solid.piece(labels)});
}

TEST_F(FilletAnalysis, TheDomainsOfASplitEdgeAreMerged) {
  const auto analyseWith = [&](std::initializer_list<std::int16_t> links) {
    const Element fillet =
        apply(slottedCuboid(), {{3, 6}, {4, 5}}, {{{edgeFillet(1, 4)}}, {{edgeFillet(2, 3)}}, {{edgeFillet(1, 2)}}},
              {{1, 0}, {2, 1}, {3, 2}});
    const auto linkCount = static_cast<std::int16_t>(links.size() / 3);
    BlockBytes{24}.words(4, {3, linkCount}).words(24, links).store(fillet, Block::FaceCounts);
    return analyse();
  };

  // Links are (type, djrel, side). The third face lies between the same two sides as the first.
  EXPECT_EQ(analyseWith({2, 1, 7, 2, 1, 8, 2, 2, 5, 2, 2, 6, 2, 3, 1, 2, 3, 2, 3, 3, 8, 3, 3, 7}), 0);
  EXPECT_EQ(ribbons, (Ribbons{{3}, {1}, {2}}));
  EXPECT_EQ(features, (Features{{2, 1, 0}, {1, 1, 1}}));
  EXPECT_NE(takeDump().find("NumDomDeRub[3]=4\nNumDomDeRubOut[3]=2\n"), std::string::npos);

  // The last link has no successor, whether it is the one found or one that is scanned.
  for (const auto& links : {std::initializer_list<std::int16_t>{2, 1, 7, 2, 2, 8, 2, 3, 1, 3, 3, 7},
                            std::initializer_list<std::int16_t>{2, 1, 7, 2, 2, 8, 2, 3, 7}}) {
    EXPECT_EQ(analyseWith(links), 0);
    EXPECT_EQ(ribbons, (Ribbons{{1}, {2}, {3}}));
  }
  EXPECT_EQ(takeReports(), Reports{});

  EXPECT_EQ(analyseWith({3, 1, 7}), 9107);
  EXPECT_EQ(takeCodes(), (Ints{9705, 9613, 9107}));
}

// The second constraint's ribbon covers the third's whole edge, part by part.
TEST_F(FilletAnalysis, ARibbonCoversEveryPartOfASplitEdge) {
  const Element fillet = apply(slottedCuboid(), {{4, 5}, {3, 6}},
                               {{{edgeFillet(1, 3)}}, {{edgeFillet(2, 4)}}, {{edgeFillet(2, 4)}}}, {{1, 0}, {2, 1}});
  BlockBytes{24}.words(4, {3, 4}).words(24, {2, 1, 7, 2, 1, 8, 2, 2, 5, 2, 2, 6}).store(fillet, Block::FaceCounts);
  EXPECT_EQ(analyse(), 0);
  EXPECT_EQ(ribbons, (Ribbons{{1}, {2, -3}}));
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(FilletAnalysis, OnlyEdgeFilletsWithAShapeAreAnalysed) {
  EXPECT_EQ(analyse(), 9101);
  const samples::Bracket plain = samples::bracket({.placement = {}, .smart = false});
  open(plain.solid, plain.primitives[0]);
  EXPECT_EQ(analyse(), 9102);
  open(plain.solid, plain.primitives[2]);
  EXPECT_EQ(analyse(), 9103);
  apply(samples::cuboid(), kUprights, {{{samples::variableFillet(1, {{2, 0}, {3, 1}})}}}, {{1, 0}});
  EXPECT_EQ(analyse(), 9103);
  EXPECT_EQ(takeCodes(), (Ints{9101, 9102, 9006, 9103, 9005, 9103}));

  // No face of this shape is one that the fillet can have made.
  apply(samples::cuboid(), kUprights, {{{edgeFillet(1, 4)}}}, {{0, 0}});
  EXPECT_EQ(analyse(), 9105);
  EXPECT_EQ(takeCodes(), (Ints{9305, 9105}));
  EXPECT_EQ(ribbons, Ribbons{});
}

TEST_F(FilletAnalysis, RunningOutOfMemoryLeavesNothingOpen) {
  apply(samples::bracket(), {{2, 6}, {4, 6}}, {{{edgeFillet(1, 2), edgeFillet(2, 2)}}}, {{1, 0}});
  ASSERT_EQ(analyse(), 0);
  failEachAllocation([&] {
    const int status = analyse();
    EXPECT_EQ(status != 0, standin::allocationFailed());
    EXPECT_EQ(ribbons, (status == 0 ? Ribbons{{1, -2}} : Ribbons{}));
  });
}

TEST_F(FilletAnalysis, RibbonsCanBeSortedByBloc) {
  const samples::ConstraintRecord any = edgeFillet(1, 4);
  apply(samples::cuboid(), kUprights, {{{any, any}}, {{any}}, {{any, any}}}, {{1, 0}});
  RukFilletAnalyzer analyzer{primitive.get()};
  const auto sorted = [&](const Ribbons& unsorted) {
    std::vector<breps::Ribbon> list;
    for (const Ints& entries : unsorted) list.push_back({entries});
    Ribbons result;
    if ((analyzer.*sortRibbons())(list) == 0)
      for (const breps::Ribbon& ribbon : list) result.push_back(ribbon.entries);
    return result;
  };
  EXPECT_EQ(sorted({{4, 5}, {3}, {1, 2}}), (Ribbons{{1, 2}, {3}, {4, 5}}));
  EXPECT_EQ(sorted({{2, 4, 5}, {3}, {1}}), (Ribbons{{1}, {3}, {2, 4, 5}}));
  EXPECT_EQ(sorted({{5}, {2, 3, 4}, {1}}), (Ribbons{{2, 3, 4}, {1}, {5}}));
  EXPECT_EQ(sorted({{1}, {2}}), Ribbons{});
  EXPECT_EQ(takeCodes(), Ints{9507});
}

}  // namespace
}  // namespace yelt
