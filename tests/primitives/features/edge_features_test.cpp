// Fillets and chamfers, their constraints, and the roles of their paths.
#include "primitives/features/chamfer.h"
#include "primitives/features/fillet.h"
#include "primitives/features/roles.h"
#include "primitives/kinds/services.h"
#include "tests/primitives/features/feature_fixture.h"

namespace yelt {
namespace {

using namespace samples;

// Opens fillets made from hand-built records. Records name their paths by position in the list of
// parents, counted from 1, and a minus sign turns an edge round.
struct FilletKindTest : FeatureTest {
  std::unique_ptr<RukModelFillet> fillet(const std::vector<ConstraintBloc>& blocs, const Ints& parents) {
    return apply<RukModelFillet>(26, filletParameters(blocs), parents);
  }

  template <class Variant = RukSolFilletCstRedge>
  static Variant& constraint(RukModelFillet& opened, int number) {
    RukSolFilletContrainte* found = nullptr;
    EXPECT_EQ(opened.GetCst(number, found), 0);
    // Casting to a reference throws when the constraint has another class, so a wrong kind fails
    // the test at once.
    return dynamic_cast<Variant&>(*found);
  }

  /// Record, type, role, sign and radius; or else just the status.
  Reals roleOf(Element path, Element path2 = 0) const {
    int record = 0, role = 0, sign = 0;
    RukCstFilletType type{};
    // The radius starts at -1, so a -1 in the result shows that the service left it alone, as it
    // does for the law fillet. A failed call gives a list with the status as its one value, which
    // cannot be taken for a role.
    double radius = -1;
    if (const int status = RolePathDansFillet(feature, path, path2, record, type, role, sign, radius))
      return {1.0 * status};
    return {1.0 * record, 1.0 * static_cast<int>(type), 1.0 * role, 1.0 * sign, radius};
  }

  /// One record of each type, in blocs of two and five, over twelve parents.
  std::unique_ptr<RukModelFillet> mixed() {
    // The positions that the tests use come from this order: 0 is an edge, 1 and 2 are faces, 3
    // and 4 edges, 5 and 6 faces, 7 and 8 edges, 9 to 11 faces.
    for (const Ints& more : {edges(1), faces(2), edges(2), faces(2), edges(2), faces(3)})
      parents.insert(parents.end(), more.begin(), more.end());
    // Constraints are numbered on across the blocs: 1 and 2 are in the first, with propagation 1,
    // and 3 to 7 are in the second, with propagation -2.
    return fillet({{{edgeFillet(-1, 4), sharedEdgesFillet(2, 3, 1.5)}, 1},
                   {{variableFillet(4, {{2, 0}, {7, 1}}), lawFillet(5, {{3, 0.25, 2, 0.5}, {5, 0.75, 3, -0.5}}),
                     faceFaceFillet(6, -7, 6), rollingFillet({8, -9}), tritangentFillet(10, 11, 12)},
                    -2}},
                  parents);
  }

  Ints parents;
};

// Lays the radius records end to end, four numbers each: radius, place along the path, type of
// tangent, tangent.
Reals radiiOf(RukSolFilletCstRedge& constraint) {
  int type = 0, count = 0;
  CstRayon* radii = nullptr;
  EXPECT_EQ(constraint.GetCstRadius(type, count, radii), 0);
  Reals values;
  for (const CstRayon& point : Table{radii, count})
    values.insert(values.end(), {point.radius, point.lambda, 1.0 * point.tangentType, point.tangent});
  return values;
}

// Shared by fillet and chamfer constraints. A deleted path keeps its number and appears as 0 until
// the list is closed up.
template <class Constraint>
Ints pathsOf(Constraint& constraint) {
  int count = 0;
  constraint.GetNbPath(count);
  Ints paths;
  for (int number : oneTo(count)) {
    RukSolPath* path = nullptr;
    EXPECT_EQ(constraint.GetPath(number, path), 0);
    paths.push_back(pathOf(path));
  }
  return paths;
}

TEST_F(FilletKindTest, EachRecordReadsBack) {
  const auto opened = mixed();
  ASSERT_TRUE(opened);
  // Numbers 5 and 7 are missing because they hold paths in pairs and triples and have classes of
  // their own, read further down. Number 2 was given two faces, yet has one path, which pathOf
  // reports by the first of them.
  const struct {
    int number, type, propagation, orientation;
    Ints paths;
    Reals radii;
  } edgeConstraints[] = {
      {1, 4, 1, -1, {parents[0]}, {4, 0, 1, 0}},
      {2, 1, 1, 1, {parents[1]}, {1.5, 0, 1, 0}},
      {3, 5, -2, 1, {parents[3]}, {2, 0, 1, 0, 7, 1, 1, 0}},
      {4, 9, -2, 1, {parents[4]}, {3, 0.25, 2, 0.5, 5, 0.75, 3, -0.5}},
      {6, 7, -2, 1, {parents[7], parents[8]}, {}},
  };
  for (const auto& expected : edgeConstraints) {
    RukSolFilletCstRedge& found = constraint(*opened, expected.number);
    Ints base(4);
    found.GetInfosBase(base[0], base[1], base[2], base[3]);
    EXPECT_EQ(base, (Ints{solid, feature, expected.type, expected.propagation}));
    EXPECT_EQ(get(&found, &RukSolFilletCstRedge::GetOrientation), expected.orientation);
    EXPECT_EQ(pathsOf(found), expected.paths);
    EXPECT_EQ(radiiOf(found), expected.radii);
  }

  RukSolPath *first = nullptr, *second = nullptr, *third = nullptr;
  auto& pair = constraint<RukSolFilletCstFaceFace>(*opened, 5);
  EXPECT_EQ(pair.GetPath(1, first, second), 0);
  EXPECT_EQ((Ints{pathOf(first), pathOf(second)}), (Ints{parents[5], parents[6]}));
  EXPECT_EQ(get(&pair, &RukSolFilletCstFaceFace::GetRadius), 6);
  EXPECT_EQ(constraint<RukSolFilletCstTritangent>(*opened, 7).GetPath(1, first, second, third), 0);
  EXPECT_EQ((Ints{pathOf(first), pathOf(second), pathOf(third)}), (Ints{parents[9], parents[10], parents[11]}));

  // The host adds whole triples only; one with a gap stays the host's.
  auto& triple = constraint<RukSolFilletCstTritangent>(*opened, 7);
  // The triple is refused, so the constraint does not take the path over and the test goes on
  // owning it. That is also why one pointer can be passed twice.
  const auto kept = std::make_unique<RukSolRsur>(model, feature, parents[9]);
  EXPECT_EQ(triple.AddPath(kept.get(), nullptr, kept.get()), 36);
  EXPECT_EQ(takeCodes(), Ints{92020036});
  // These paths are handed over without an owner, since a triple that is accepted passes to the
  // constraint.
  const auto face = [&](int index) { return new RukSolRsur{model, feature, parents[index]}; };
  EXPECT_EQ(triple.AddPath(face(11), face(10), face(9)), 0);
  EXPECT_EQ(triple.GetPath(2, first, second, third), 0);
  EXPECT_EQ((Ints{pathOf(first), pathOf(second), pathOf(third)}), (Ints{parents[11], parents[10], parents[9]}));
  // The propagation is that of the bloc, here -2 for both constraints. Just the tritangent one has
  // grown to two entries.
  EXPECT_EQ((Ints{get(&triple, &RukSolFilletCstTritangent::GetNbPath), get(&pair, &RukSolFilletCstFaceFace::GetNbPath),
                  triple.IsPropagable(), pair.IsPropagable()}),
            (Ints{2, 1, -2, -2}));

  opened->Dump();
  // The last line sums up the whole feature: the least radius, 1.5, is that of constraint 2, and
  // the greatest, 7, is the second point of constraint 3.
  expectInDump({"Forme canonique de type Fillet \n", "Nombre de Blocs dans le Feature 1 = 2\n", "Fillet Redge \n",
                " Rayon 1 : 4\n orientation -1\n", "Path de type FsurFsur  \n", "Rayons 1.5\n", "le Bloc 2 = 5\n",
                " Rayon 2 : 5\n orientation 1 lambda 0.75\n Type de tangente 3 tangente -0.5\n",
                "FaceFace de Rayon 6\n", "Fillet Rolling \n", " Nombre de paths : 2\n", "Fillet Tritangent \n",
                " RayonMin = 1.5  RayonMax = 7\n"});
}

TEST_F(FilletKindTest, ConstraintsAreFoundByBlocAndByFeature) {
  const auto opened = mixed();
  RukSolFilletContrainte *all[7] = {}, *one = nullptr;
  int count = 0;
  EXPECT_EQ(opened->GetCstFeature(1, count, all), 0);
  ASSERT_EQ(count, 7);
  EXPECT_EQ(opened->GetCst(7), all[6]);
  // Bloc and place within it: the second constraint of bloc 2 follows the two of bloc 1, so it is
  // the fourth of the feature.
  EXPECT_EQ(opened->GetCst(2, 2), all[3]);
  // Refills the array from its start with the five of bloc 2, so its first entry is now constraint
  // 3 of the feature.
  EXPECT_EQ(opened->GetCstBlocFeature(1, 2, count, all), 0);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(opened->GetCst(3), all[0]);
  EXPECT_EQ(opened->GetCst(1, 1, 3), nullptr);

  RukPropagType propagation{};
  // The status tells which of the given arguments is wrong, leaving out the count: 502 for the
  // first, 503 for the second, 504 for the third. The third constraint of bloc 1 gives 504,
  // because that bloc holds two.
  EXPECT_EQ((Ints{opened->GetCst(0, one), opened->GetCst(3, 1, one), opened->GetCst(1, 3, one),
                  opened->GetCst(2, 1, 1, one), opened->GetCst(1, 3, 1, one), opened->GetCst(1, 1, 3, one),
                  opened->GetNbCst(1, 3, count), opened->GetCstBloc(1, count, nullptr),
                  opened->GetCstBlocFeature(1, 1, count, nullptr), opened->GetFtrPropagType(1, propagation)}),
            (Ints{502, 502, 503, 502, 503, 504, 503, 503, 504, 503}));
  // Without a status the answer is 1980 both for feature 1, whose blocs differ in propagation, and
  // for feature 2, which does not exist. The form with a status tells them apart, with 503 and
  // 502.
  EXPECT_EQ((Ints{static_cast<int>(opened->GetFtrRayType(1)), static_cast<int>(opened->GetFtrPropagType(1)),
                  static_cast<int>(opened->GetFtrPropagType(2)), opened->GetFtrPropagType(2, propagation)}),
            (Ints{71, 1980, 1980, 502}));
  EXPECT_EQ(get(opened, &RukModelFillet::IsValid), 1);
}

TEST_F(FilletKindTest, GlobalFactsSumUpTheRecords) {
  // The first two flags separate where radii differ: 2 and 3 within one bloc set the second, the
  // same radii in two blocs set the first. A variable fillet sets the second even with a single
  // radius.
  const struct {
    std::vector<ConstraintBloc> blocs;
    Ints flags;
    // The least and the greatest. A rolling fillet has no radius, and the least stays infinite
    // while the greatest stays 0, so the pair is in the wrong order. A tritangent one gives two
    // zeros and clears the last flag.
    Reals radii;
  } cases[] = {
      {{{{edgeFillet(1, 2), edgeFillet(2, 2)}}}, {0, 0, 0, 1, 1}, {2, 2}},
      {{{{edgeFillet(1, 2), edgeFillet(2, 3)}}}, {0, 1, 0, 1, 1}, {2, 3}},
      {{{{edgeFillet(1, 2)}}, {{edgeFillet(2, 3)}}}, {1, 0, 0, 1, 1}, {2, 3}},
      {{{{variableFillet(1, {{2, 0}})}}}, {0, 1, 0, 1, 1}, {2, 2}},
      {{{{rollingFillet({1})}}}, {0, 0, 1, 1, 1}, {platform::RukMathInfinite, 0}},
      {{{{tritangentFillet(1, 2, 3)}}}, {0, 0, 0, 2, 0}, {0, 0}},
  };
  for (const auto& expected : cases) {
    const auto opened = fillet(expected.blocs, edges(3));
    Ints flags(5);
    Reals radii(2);
    opened->GetGlobalInfo(flags[0], flags[1], flags[2], flags[3]);
    // The last flag comes from this service, the first four from the call above.
    EXPECT_EQ(RukSolPrimFilletServices::GetMinMaxRadii(opened.get(), flags[4], radii[0], radii[1]), 0);
    EXPECT_EQ(flags, expected.flags);
    EXPECT_EQ(radii, expected.radii);
  }
}

TEST_F(FilletKindTest, OneBadRecordFailsTheWholeFillet) {
  ConstraintRecord unknown = edgeFillet(1, 1);
  // Overwrites one byte of a sound record, which turns its type into one that the reader does not
  // know.
  unknown[2] = std::byte{3};
  // Three parents, so position 4 is out of range. The third is a face, which lets the cases ask
  // for a face where an edge belongs and the other way round.
  const Ints twoEdgesAndNoPath{edge(1, 3), edge(1, 4), cuboid.faces[0]};
  // INT32_MIN is tried because its sign cannot be taken off: the positive value does not fit into
  // the type.
  const std::pair<ConstraintRecord, Ints> cases[] = {
      {unknown, {90090000}},
      {edgeFillet(4, 1), {91050027, 90090027}},
      {edgeFillet(INT32_MIN, 1), {91050027, 90090027}},
      {variableFillet(1, {}), {91030027, 90090027}},
      {sharedEdgesFillet(1, 0, 1), {92040027, 90090027}},
      {faceFaceFillet(1, 3, 1), {91020027, 93060027, 90090027}},
      {rollingFillet({1, 2, 3}), {92020027, 94100027, 90090027}},
      {tritangentFillet(1, 2, 3), {91020027, 95070027, 90090027}},
  };
  for (const auto& [record, codes] : cases)
    EXPECT_EQ(refusalOf(26, filletParameters({{{edgeFillet(1, 1), record}}}), twoEdgesAndNoPath), codes);
  // Three kinds of nothing, each with its own code: no bloc, a bloc without a record, and no
  // parents.
  EXPECT_EQ(refusalOf(26, filletParameters({}), edges(1)), Ints{90050506});
  EXPECT_EQ(refusalOf(26, filletParameters({ConstraintBloc{}}), edges(1)), Ints{90070506});
  EXPECT_EQ(refusalOf(26, filletParameters({{{edgeFillet(1, 1)}}}), {}), Ints{90030506});

  // A radius that could not be read does not vary.
  feature = builder->applyFeature(26, filletParameters({{{variableFillet(4, {{2, 0}, {3, 1}})}}}), twoEdgesAndNoPath);
  // Opened directly and not through the helper, as the failed object itself is examined. It must
  // survive being asked and dumped, with 27 as its answer.
  RukModelFillet failed{model, solid, feature};
  int count = 0;
  EXPECT_EQ(failed.GetNbCst(count), 27);
  EXPECT_EQ(takeCodes(), (Ints{91050027, 90090027}));
  failed.Dump();
  expectInDump({" GlobalMultiRuban= 0  GlobalVariable= 0\n"});
}

TEST_F(FilletKindTest, TheHostEditsTheReferencesOfAConstraint) {
  const Ints paths = edges(3);
  // Makes a new path at each call, because a constraint takes over the path it accepts and two
  // must not share one.
  const auto reference = [&](int index) { return new RukSolRedge{model, 0, paths[index]}; };
  RukSolFilletCstRedge rolling{solid, 9, 7, 0, reference(0), 0, 0, nullptr};
  RukSolChamferCstDistDist chamfer{solid, 9, 0, 1, reference(0), 1, 2};
  // The same edits run on a fillet and a chamfer constraint. The refusals are returned and not
  // checked here, since the two classes answer the same mistakes with different codes.
  const auto edit = [&](auto& constraint) {
    // Adds paths 1, 2, 1, 2, 1 after the first one, six in all. Duplicates are accepted.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(constraint.AddPath(reference(1 + n % 2)), 0);
    EXPECT_EQ(constraint.DelPath(2), 0);
    EXPECT_EQ(pathsOf(constraint), (Ints{paths[0], 0, paths[2], paths[1], paths[2], paths[1]}));
    // Dumped before the gap is closed, so that the text shows six paths with an empty second one.
    constraint.Dump();
    // Closes the gap and keeps the order. Five paths remain, which is why deleting number 6 is
    // refused below.
    EXPECT_EQ(constraint.TassPath(), 0);
    EXPECT_EQ(pathsOf(constraint), (Ints{paths[0], paths[2], paths[1], paths[2], paths[1]}));
    EXPECT_EQ(constraint.SetActivity(-1), 0);
    RukSolPath* none = nullptr;
    const Ints refusals{constraint.DelPath(6), constraint.GetPath(0, none), constraint.AddPath(nullptr),
                        constraint.SetActivity(0)};
    // The refused value 0 has not replaced the -1 set before.
    EXPECT_EQ(constraint.IsActive(), -1);
    return refusals;
  };
  EXPECT_EQ(edit(rolling), (Ints{256, 256, 36, 262}));
  EXPECT_EQ(takeCodes(), (Ints{93010256, 91010256, 92020036, 262}));
  EXPECT_EQ(edit(chamfer), (Ints{256, 27, 27, 27}));
  EXPECT_EQ(takeCodes(), (Ints{93010256, 9102, 9202, 27}));
  expectInDump({" Nombre de paths : 6\n", " nb_path= 6  nb_alloc= 20\n", " ----> Path numero 2\n Ce path est NULL \n"});

  RukSolFilletCstFaceFace pairs{solid, 9, 6, 0, reference(0), reference(1), 1};
  RukSolPath *first = nullptr, *second = nullptr;
  EXPECT_EQ(pairs.AddPath(reference(2), reference(0)), 0);
  EXPECT_EQ(pairs.GetPath(2, first, second), 0);
  EXPECT_EQ((Ints{pathOf(first), pathOf(second)}), (Ints{paths[2], paths[0]}));
  // Pairs are counted, not paths: there are two pairs, so number 3 is out of range although four
  // paths are held.
  EXPECT_EQ(pairs.GetPath(3, first, second), 256);

  int count = 0, radiusType = 0;
  CstRayon *given = new CstRayon[2], *held = nullptr;
  RukSolFilletCstRedge variable{solid, 9, 5, 0, reference(0), 1, 2, given};
  EXPECT_EQ(variable.GetCstRadius(radiusType, count, held), 0);
  // The constraint keeps the very array it was given and makes no copy, so the caller must not go
  // on to free or reuse it.
  EXPECT_EQ(held, given);

  // A constructor returns no status, so a constraint made from bad arguments shows it at the next
  // call: missing radii, a missing second path and a missing first path in turn.
  EXPECT_EQ((RukSolFilletCstRedge{solid, 9, 4, 0, reference(0), 1, 1, nullptr}.GetNbPath(count)), 1);
  EXPECT_EQ((RukSolFilletCstTritangent{solid, 9, 8, 0, reference(0), nullptr, reference(1)}.GetNbPath(count)), 1);
  EXPECT_EQ((RukSolChamferCstDistAngle{solid, 9, 0, 1, nullptr, 1, 1, 45}.GetNbPath(count)), 161);
  EXPECT_EQ(takeCodes(), (Ints{91010256, 90030027, 90020027, 9001, 161}));
}

TEST_F(FilletKindTest, AnEdgeConstraintDumpsItsTitleAndEveryRadiusRecord) {
  const Element path = edges(1)[0];
  // The dump of a constraint contains that of its path. It is taken once by itself here, which
  // also empties the buffer before the cases.
  const std::string pathDump = [&] {
    RukSolRedge{model, 0, path}.Dump();
    return takeDump();
  }();
  const std::string general = " Solide " + std::to_string(solid) + " Primitive 9 Type de Contrainte ";
  // The array is made with new because the constraint keeps it. An empty list still gives a
  // pointer that is not null, which the dump treats differently from no array.
  const auto records = [](std::initializer_list<CstRayon> given) {
    auto* made = new CstRayon[given.size()];
    std::copy(given.begin(), given.end(), made);
    return made;
  };
  const auto record = [](double radius, double lambda, int tangentType, double tangent) {
    CstRayon made;
    made.radius = radius;
    made.lambda = lambda;
    made.tangentType = tangentType;
    made.tangent = tangent;
    return made;
  };
  const CstRayon lawStart = record(2, 0.25, 3, 0.5), lawEnd = record(4, 0.75, 1, 0);
  // The type of the constraint decides what is printed, not what the records hold. The record
  // lawStart has a tangent in both of its cases, yet the variable fillet prints just its radius,
  // orientation and lambda; the shared-edges one prints the bare radius.
  const struct {
    int type, radiusType;
    CstRayon* radii;
    int count;
    std::string title, radiusPart;
  } cases[] = {
      {9, 3, records({lawStart, lawEnd}), 2, "*****Contrainte de Fillet Law \n",
       "Type de rayon 3 nombre de rayons 2\n"
       " Rayon 1 : 2\n orientation -1 lambda 0.25\n Type de tangente 3 tangente 0.5\n"
       " Rayon 2 : 4\n orientation -1 lambda 0.75\n Type de tangente 1 tangente 0\n"},
      {5, 2, records({lawStart}), 1, "*****Contrainte de Fillet Variable \n",
       "Type de rayon 2 nombre de rayons 1\n Rayon 1 : 2\n orientation -1 lambda 0.25\n"},
      {4, 1, records({lawEnd}), 1, "*****Contrainte de Fillet Redge \n",
       "Type de rayon 1 nombre de rayons 1\n Rayon 1 : 4\n orientation -1\n"},
      {1, 1, records({lawEnd}), 1, "*****Contrainte de Fillet FsurFsur \n", "Rayons 4\n"},
      {3, 1, records({lawEnd}), 1, "", "Type de rayon 1 nombre de rayons 1\n Rayon 1 : 4\n"},
      // An empty array of records still says so; only a rolling constraint may have none at all.
      {4, 1, records({}), 0, "*****Contrainte de Fillet Redge \n", "Type de rayon 1 nombre de rayons 0\n"},
      {7, 0, nullptr, 0, "*****Contrainte de Fillet Rolling \n", ""},
  };
  for (const auto& expected : cases) {
    RukSolFilletCstRedge constraint{
        solid,         9, expected.type, 1, new RukSolRedge{model, 0, path}, expected.radiusType, expected.count,
        expected.radii};
    // The constructor takes no orientation, so it is set afterwards; -1 shows that the text
    // follows the value set.
    ASSERT_EQ(constraint.SetOrientation(-1), 0);
    constraint.Dump();
    // The whole text is compared, so a line too many fails as well as one that is missing.
    EXPECT_EQ(takeDump(), expected.title + general + std::to_string(expected.type) + " Propagation 1\n" +
                              " Nombre de paths : 1\n" + pathDump + expected.radiusPart + "*********************\n");
  }
}

TEST_F(FilletKindTest, EachPathHasItsRole) {
  // The opened fillet is dropped at once: the roles are read from the feature, not from an open
  // object.
  mixed();
  EXPECT_EQ(roleOf(parents[0]), (Reals{1, 4, 1, -1, 4}));
  EXPECT_EQ(roleOf(parents[4]), (Reals{4, 9, 1, 1, -1}));
  // The second face of a pair has role 2. Its sign is 1 although the record names it as -7.
  EXPECT_EQ(roleOf(parents[6]), (Reals{5, 6, 2, 1, 6}));
  EXPECT_EQ(roleOf(parents[11]), (Reals{7, 8, 3, 1, -1}));
  int record = 0, type = 0;
  EXPECT_EQ(RoleRedgeDansFillet(feature, parents[8], record, type), 0);
  EXPECT_EQ((Ints{record, type}), (Ints{6, 7}));
  EXPECT_EQ(roleOf(parents[1], parents[2]), Reals{161});
  EXPECT_EQ(roleOf(solid), Reals{27});

  // New parents for a fillet made of shared edges alone, where a path is named by its two faces.
  parents = faces(5);
  fillet({{{sharedEdgesFillet(1, 2, 1), sharedEdgesFillet(3, 4, 2)}}}, parents);
  EXPECT_EQ(roleOf(parents[0], parents[1]), (Reals{1, 1, 1, 1, 1}));
  // Naming the faces in reverse order finds the same record, with role 2 for the face given first.
  EXPECT_EQ(roleOf(parents[3], parents[2]), (Reals{2, 1, 2, 1, 2}));
  // Two faces of different records make no path, and the fifth face is in no record; both give
  // 100.
  EXPECT_EQ(roleOf(parents[0], parents[3]), Reals{100});
  EXPECT_EQ(RoleRedgeDansFillet(feature, parents[4], record, type), 100);
  EXPECT_EQ(takeCodes(), (Ints{9004, 9001, 9008, 9003100}));
}

using ChamferKindTest = FeatureTest;

TEST_F(ChamferKindTest, DefinitionAndSideChooseTheConstraint) {
  // For definition 22 a side of -1 swaps the distances, so 3 and 5 become 5 and 3. For 30 and 3
  // the values stay and the good side changes between 1 and 2, in opposite ways for the two
  // definitions.
  const struct {
    int definition, side;
    Reals values;  // two distances; or the good side, the distance and the angle
  } cases[] = {{22, 1, {3, 5}},     {22, -1, {5, 3}},  {30, 1, {1, 3, 5}},
               {30, -1, {2, 3, 5}}, {3, 1, {2, 3, 5}}, {3, -1, {1, 3, 5}}};
  // Turns constraints 3 and 6 round, so that both signs occur.
  const auto signOf = [](int number) { return number % 3 == 0 ? -1 : 1; };
  std::vector<ConstraintBloc> blocs;
  for (int number : oneTo(6)) {
    const auto& stored = cases[number - 1];
    // One constraint to a bloc, with its number as the propagation and 10 more as the version, so
    // that a value read from the wrong bloc is noticed.
    blocs.push_back(
        {{edgeChamfer(signOf(number) * number, stored.definition, stored.side, 3, 5)}, number, 10 + number});
  }
  const Ints paths = edges(6);
  const auto chamfer = apply<RukModelChamfer>(30, chamferParameters(blocs), paths);
  ASSERT_EQ(get(chamfer, &RukModelChamfer::GetNbCst), 6);
  // The feature answers with the version of its first bloc, 10 + 1.
  EXPECT_EQ(get(chamfer, &RukSolPrimitive::GetCreationVersion), 11);

  for (int number : oneTo(6)) {
    RukSolChamferContrainte* found = nullptr;
    ASSERT_EQ(chamfer->GetCst(number, found), 0);
    Reals values;
    if (found->GetCstType() == ChamferDistDist) {
      using Variant = RukSolChamferCstDistDist;
      auto* variant = dynamic_cast<Variant*>(found);
      values = {get(variant, &Variant::GetDistance1), get(variant, &Variant::GetDistance2)};
    } else {
      using Variant = RukSolChamferCstDistAngle;
      auto* variant = dynamic_cast<Variant*>(found);
      values = {1.0 * get(variant, &Variant::GetGoodSide), get(variant, &Variant::GetDistance),
                get(variant, &Variant::GetAngle)};
    }
    EXPECT_EQ(values, cases[number - 1].values);
    EXPECT_EQ(pathsOf(*found), Ints{paths[number - 1]});
    EXPECT_EQ(found->IsPropagable(), number);
    EXPECT_EQ(get(found, &RukSolChamferContrainte::GetOrientation), signOf(number));
    Ints base(4);
    ChamferCstType type{};
    EXPECT_EQ(found->GetInfosBase(base[0], base[1], type, base[3]), 0);
    base[2] = type;
    // Definition 22 has type 1, two distances; 30 and 3 both have type 2, a distance and an angle.
    EXPECT_EQ(base, (Ints{solid, feature, cases[number - 1].definition == 22 ? 1 : 2, number}));
    // The host numbers the constraints as it likes, and may turn one round, but only by a sign.
    EXPECT_EQ(found->GetInitialCstNum(), 0);
    found->SetInitialCstNum(40 + number);
    EXPECT_EQ(found->GetInitialCstNum(), 40 + number);
    // A braced list is evaluated in order, so 0 is refused first and the reversed sign is then
    // accepted.
    EXPECT_EQ((Ints{found->SetOrientation(0), found->SetOrientation(-signOf(number))}), (Ints{27, 0}));
    EXPECT_EQ(get(found, &RukSolChamferContrainte::GetOrientation), -signOf(number));
    EXPECT_EQ(takeReports(), (Reports{{27, "RukSolChamferContrainte::SetOrientation"}}));

    Ints role(4);
    EXPECT_EQ(RolePathDansChanfrein(feature, paths[number - 1], role[0], role[1], role[2], role[3]), 0);
    // The sign is still the one in the record, although the open constraint has just been turned
    // round: that change does not reach the feature.
    EXPECT_EQ(role, (Ints{number, cases[number - 1].definition, signOf(number), cases[number - 1].side}));
  }

  chamfer->Dump();
  expectInDump({"type Chamfrein \n", " VersionCreation= 11  NbCst= 6\n", "Distance1= 5  Distance2= 3\n",
                "GoodSide= 2\nDistance= 3  Angle(degres)= 5\n"});
  // Opened without the helper and dumped straight away, which is answered with a report and not
  // with a dump.
  RukModelChamfer{model, solid, feature}.Dump();
  EXPECT_EQ(takeReports(), (Reports{{27, "ayayay RukModelChamfer::Dump"}}));

  // Sound by itself, so the refusals below come from what surrounds it or replaces it: two
  // constraints in one bloc, a side of 0, and position 7 among six paths.
  const ConstraintRecord sound = edgeChamfer(1, 22, 1, 1, 1);
  EXPECT_EQ(refusalOf(30, chamferParameters({{{sound, sound}}}), paths), Ints{9008});
  EXPECT_EQ(refusalOf(30, chamferParameters({{{sound}}, {{edgeChamfer(2, 22, 0, 1, 1)}}}), paths), (Ints{9103, 9013}));
  EXPECT_EQ(refusalOf(30, chamferParameters({{{edgeChamfer(7, 22, 1, 1, 1)}}}), paths), (Ints{9102, 9013}));
}

}  // namespace
}  // namespace yelt
