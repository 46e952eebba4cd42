// Drafts, shells, thicknesses, trims and untils.
#include "primitives/features/draft.h"
#include "primitives/features/limits.h"
#include "primitives/features/walls.h"
#include "tests/primitives/features/feature_fixture.h"

namespace yelt {
namespace {

using namespace samples;

/// What an operation that takes the caller's array by reference writes there.
template <class T, class Class>
std::vector<T> filled(Class& object, int (Class::*operation)(T*&), int count) {
  // The extra last element is a sentinel: if the operation writes more than count items, it no
  // longer equals T{}. It also keeps data() usable when count is 0, since the vector then still
  // has one element.
  std::vector<T> values(count + 1);
  T* array = values.data();
  // The checks are EXPECT because the fatal ASSERT macros only compile in functions that return
  // void.
  EXPECT_EQ((object.*operation)(array), 0);
  EXPECT_EQ(values.back(), T{});
  values.pop_back();
  return values;
}

// Gives the draft tests planes with a known position and the lists that a constraint holds. Both
// lists are read with the count the constraint itself reports, so a count that is too small for
// what the getter writes trips the sentinel in filled().
struct DraftKindTest : FeatureTest {
  using Constraint = RukSolDraftContrainte;

  /// Its normal is z, tilted about x.
  static Element plane(double height, double cosine = 1) {
    // The nine reals go in coordinate by coordinate: x of origin, first axis and second axis, then
    // y, then z. The origin is (5, 0, height) and the axes are (1, 0, 0) and (0, cosine, sine), so
    // the normal is (0, -sine, cosine). A cosine of -1 therefore turns the plane upside down
    // without tilting it.
    const Element made = standin::create(ElementType::Plane);
    BlockBytes{}
        .reals(0, {5, 1, 0, 0, 0, cosine, height, 0, std::sqrt(1 - cosine * cosine)})
        .store(made, Block::Header);
    return made;
  }

  // Constraints are numbered from 1.
  static Constraint& constraint(RukModelDraft& draft, int number) {
    Constraint* found = nullptr;
    EXPECT_EQ(draft.GetCst(number, found), 0);
    return *found;
  }
  static Ints neutralsOf(Constraint& found) {
    return filled<Element>(found, &Constraint::GetNeutre, get(&found, &Constraint::GetNbNeutre));
  }
  static Ints facesOf(Constraint& found) {
    return filled<Element>(found, &Constraint::GetInit, get(&found, &Constraint::GetNbInit));
  }
};

// The ten parents are consumed in order: one joint, then two neutrals and three faces for the
// first constraint, then three neutrals and one face for the second, 1 + 2 + 3 + 3 + 1 = 10.
TEST_F(DraftKindTest, ReadsItsJointsAndMergesNeutralPlanesThatCoincide) {
  // Heights on either side of the merging distance: 2.0009 coincides with 2 even with the opposite
  // normal, while 2.002 stays a plane of its own.
  const Element joint = plane(9), ground = plane(2), turned = plane(2.0009, -1), higher = plane(2.002);
  // A cosine of 0.998 is a tilt of about 3.6 degrees, enough to keep this plane apart although its
  // origin is that of ground.
  const Element tilted = plane(2, 0.998);
  const Ints f = faces(4);
  const auto draft =
      apply<RukModelDraft>(28, draftParameters({{2, 3, 5, {0, 1, 0}}, {3, 1, -2, {1, 0, 0}, 6, 8}}, {1, 14, 3, 1, 7}),
                           {joint, ground, f[3], f[0], f[1], f[0], turned, higher, tilted, f[2]});
  ASSERT_TRUE(draft);
  // f[0] is given twice to the first constraint. The second one is dropped with a report of code
  // 0, and the draft still opens.
  EXPECT_EQ(takeReports(), (Reports{{0, "RukSolDraftContrainte::cstr Init en double "}}));

  // The getter hands out the last two values in the opposite order to the block: 14, 3, 1 is
  // stored and 14, 1, 3 comes back. The 7 after them is the creation version.
  Ints type(3);
  draft->GetDraftType(type[0], type[1], type[2]);
  EXPECT_EQ(type, (Ints{14, 1, 3}));
  EXPECT_EQ(get(draft, &RukSolPrimitive::GetCreationVersion), 7);
  EXPECT_EQ(get(draft, &RukModelDraft::IsValid), 1);
  EXPECT_EQ(filled<Element>(*draft, &RukModelDraft::GetJoint, 1), Ints{joint});
  EXPECT_EQ((Ints{get(draft, &RukModelDraft::GetNbJoint), get(draft, &RukModelDraft::GetNbCst)}), (Ints{1, 2}));
  EXPECT_EQ(get(filled<RukSolPrimParent*>(*draft, &RukModelDraft::GetJoint, 1).at(0), &RukSolPrimParent::GetParent),
            joint);

  Constraint &first = constraint(*draft, 1), &second = constraint(*draft, 2);
  EXPECT_EQ(neutralsOf(first), (Ints{ground, f[3]}));
  // The holder tells how a neutral was given: type 2 for the plane itself, type 1 for a path to a
  // face.
  const std::vector<RukSolPrimParent*> held = filled<RukSolPrimParent*>(first, &Constraint::GetNeutre, 2);
  EXPECT_EQ((Ints{get(held[0], &RukSolPrimParent::GetParentType), get(held[1], &RukSolPrimParent::GetParentType)}),
            (Ints{2, 1}));
  EXPECT_EQ(pathOf(get(held[1], &RukSolPrimParent::GetPath)), f[3]);
  EXPECT_EQ(facesOf(first), (Ints{f[0], f[1]}));
  // The merged plane is replaced by ground, which belongs to the first constraint, so merging
  // works across constraints and keeps the earlier plane.
  EXPECT_EQ(neutralsOf(second), (Ints{ground, higher, tilted}));
  EXPECT_EQ(facesOf(second), Ints{f[2]});
  int kind = 0;
  Reals direction(3);
  second.GetPullingDirection(kind, direction.data());
  EXPECT_EQ(direction, (Reals{1, 0, 0}));
  EXPECT_EQ(get(&second, &Constraint::GetAngle), -2);
  // Both the kind of direction and GetNbJoint give back the 6 of the record. The latter is not the
  // draft's number of joints, which is 1.
  EXPECT_EQ((Ints{kind, get(&second, &Constraint::GetNbJoint), get(&second, &Constraint::GetCstType)}),
            (Ints{6, 6, 8}));

  draft->Dump();
  expectInDump({"Draft Reflect sur Rsur \n", "   jjoint(0)=Joint explicite [1] = ", "Keep Face pour Reflect \n",
                "Angle   5\nDirection de depouille 0 1 0\n", "Neutre Path [2] = ", "Contrainte bizarre type 8 ***"});

  // A braced list is evaluated from left to right, so each IsActive shows the state right after
  // the SetActivity before it. The refused 0 leaves the constraint at 1.
  EXPECT_EQ((Ints{second.SetActivity(0), second.IsActive(), second.SetActivity(-1), second.IsActive()}),
            (Ints{262, 1, 0, -1}));
  EXPECT_EQ(takeReports(), (Reports{{262, "RukSolDraftContrainte::SetActivity valeur non admise "}}));
  RukSolPrimParent** noJoints = nullptr;
  EXPECT_EQ(draft->GetJoint(noJoints), 256);
  EXPECT_EQ(takeReports(), (Reports{{256, "RukModelDraft::GetJoint pointeur nul "}}));

  // ResetInit counts from 0, unlike GetCst, and only blanks the slot: the list keeps its length
  // until TassInit closes the gap.
  int emptied = -1;
  first.ResetInit(0, nullptr);
  EXPECT_EQ(facesOf(first), (Ints{0, f[1]}));
  first.TassInit(emptied);
  EXPECT_EQ((Ints{emptied, first.IsActive(), facesOf(first).at(0)}), (Ints{0, 1, f[1]}));
  // One face is left after the packing, so index 1 is now out of range.
  EXPECT_EQ(first.ResetInit(1, nullptr), 262);
  first.ResetInit(0, nullptr);
  first.TassInit(emptied);
  // With its last face gone the constraint is flagged as emptied and turns inactive by itself.
  EXPECT_EQ((Ints{emptied, first.IsActive()}), (Ints{1, -1}));
  EXPECT_EQ(takeCodes(), (Ints{262, 333}));
}

TEST_F(DraftKindTest, RefusesCountsThatItsParentsDoNotBearOut) {
  const Ints parents = faces(4);
  EXPECT_EQ(refusalOf(28, draftParameters({}, {4}), parents), Ints{90060506});
  // One joint and three neutrals use up all four parents and leave none to draft, which is refused
  // even with a face count of 0.
  EXPECT_EQ(refusalOf(28, draftParameters({{3, 0, 1}}, {1}), parents), Ints{90210506});
  EXPECT_EQ(refusalOf(28, draftParameters({{-1, 1, 1}}), parents), Ints{90210506});
  EXPECT_EQ(refusalOf(28, draftParameters({{1, 3, 1}}, {1}), parents), Ints{90310506});
  // The counts add up to the four parents, 1 - 1 + 1 + 3, so a check of the total alone would let
  // the negative one through.
  EXPECT_EQ(refusalOf(28, draftParameters({{1, -1, 1}, {1, 3, 1}}), parents), Ints{90310506});
  // No header is stored for this plane, unlike those that plane() makes.
  EXPECT_EQ(refusalOf(28, draftParameters({{1, 1, 1}}), {standin::create(ElementType::Plane), parents[0]}),
            Ints{90220202});
  // The counts fit here, but the last drafted face is the solid instead of a path.
  EXPECT_EQ(refusalOf(28, draftParameters({{1, 2, 1}}, {1}), {parents[0], parents[1], parents[2], solid}),
            (Ints{91020027, 90320036}));
  // A draft without any constraint does open; it is just not valid.
  EXPECT_EQ(get(apply<RukModelDraft>(28, draftParameters({}), parents), &RukModelDraft::IsValid), 0);
}

TEST_F(DraftKindTest, ANeutralOutsideTheDraftedBodyBecomesItsSurface) {
  // The first cube is drafted about a face of its own and one of the second cube, to which it is joined afterwards.
  const Sample cubes = use(cubesInRow(2));
  // The two neutrals differ in their primitive: the foreign path leads to the first plane of the
  // second cube, which is cubes.faces[6] after the six faces of the first.
  const Element own = plainFace(5), foreign = standin::createPath(-5, {solid, cubes.primitives[1]}, {kPlane, 1});
  feature = builder->primitiveAt(builder->primitive(28, 1, draftParameters({{2, 1, 3}}), {own, foreign, plainFace(1)}));
  standin::setBlock(solid, Block::History, operation(1, operation(11, leaf(1), leaf(3)), leaf(2)));
  const auto draft = open<RukModelDraft>(feature);
  builder->branchForm(leaf(1), {cubes.pieces[0]});

  // A copy, so that the failed check cannot affect the draft's own constraint, which is checked
  // again below. It fails because leaf 2, the second cube, has no form yet.
  Constraint lost = constraint(*draft, 1);
  EXPECT_EQ(lost.CheckNeutral(), 161);
  EXPECT_EQ(takeCodes(), (Ints{-feature, 1110000, 93060161}));

  builder->branchForm(leaf(2), {cubes.pieces[1]});
  Element surface = 0;
  int surfaceType = 0;
  platform::recfon(cubes.faces[6], surface, surfaceType);
  EXPECT_EQ(constraint(*draft, 1).CheckNeutral(), 0);
  // Only the foreign face is exchanged for its surface; the neutral on the drafted body stays a
  // path.
  EXPECT_EQ(neutralsOf(constraint(*draft, 1)), (Ints{own, surface}));
  EXPECT_EQ(takeCodes(), Ints{-feature});
  expectAtRest();
}

using FaceFeatureTest = FeatureTest;

TEST_F(FaceFeatureTest, TheHostEditsTheOpenFacesOfAShell) {
  const Ints f = faces(4);
  const auto shell = apply<RukModelShell>(32, shellParameters(1.5, -0.5, 3), f);
  // A face that cannot be fetched is listed as 0. Without that test the path of the face before it
  // would be repeated, as the pointer is kept between rounds.
  const auto removed = [](RukModelShell& object) {
    Ints paths;
    RukSolRsur* face = nullptr;
    for (int number : oneTo(get(&object, &RukModelShell::GetNbFaceRemoved)))
      paths.push_back(object.GetRemovedFaces(number, face) == 0 ? pathOf(face) : 0);
    return paths;
  };
  EXPECT_EQ(get(shell, &RukModelShell::IsValid), 1);
  Reals offsets(2);
  shell->GetOffsets(offsets[0], offsets[1]);
  EXPECT_EQ(offsets, (Reals{1.5, -0.5}));
  // The count of 3 takes f[0] to f[2] and leaves f[3] unused. Removing number 1 moves the others
  // down, and the added face goes to the end.
  EXPECT_EQ(shell->RemoveARemovedFace(1), 0);
  EXPECT_EQ(shell->AddRemovedFace(new RukSolRsur{model, 0, f[3]}), 0);
  EXPECT_EQ(removed(*shell), (Ints{f[1], f[2], f[3]}));
  shell->Dump();
  expectInDump({"Valeur des Offsets: 1.5 et -0.5\nShell avec 3 face(s) a retirer \n", "===> Fsur remove(3) :"});

  RukSolRsur* none = nullptr;
  EXPECT_EQ((Ints{shell->GetRemovedFaces(7, none), shell->RemoveARemovedFace(4), shell->AddRemovedFace(nullptr)}),
            (Ints{262, 262, 27}));
  EXPECT_EQ(takeCodes(), (Ints{7, 95010262, 91010027}));

  // A shell may start with no open face and gain one later.
  const auto closed = apply<RukModelShell>(32, shellParameters(1, 0, 0), f);
  EXPECT_EQ(closed->AddRemovedFace(new RukSolRsur{model, 0, f[0]}), 0);
  EXPECT_EQ(removed(*closed), Ints{f[0]});
  EXPECT_EQ(refusalOf(32, shellParameters(1, 0, 5), f), Ints{90060027});
  EXPECT_EQ(refusalOf(32, shellParameters(1, 0, -1), f), Ints{90060027});
}

TEST_F(FaceFeatureTest, AThicknessHasAnOffsetForEachFace) {
  const Ints f = faces(2);
  const auto thickness = apply<RukModelThickness>(40, thicknessParameters({2, -3}), f);
  RukSolThicknessContrainte* second = nullptr;
  RukSolRsur *stored = nullptr, *added = nullptr;
  ASSERT_EQ(thickness->GetCst(2, second), 0);
  EXPECT_EQ(get(second, &RukSolThicknessContrainte::GetOffset), -3);
  // The block gives each offset one face, but a constraint can take more afterwards.
  EXPECT_EQ(second->AddRsur(new RukSolRsur{model, 0, f[0]}), 0);
  EXPECT_EQ(get(second, &RukSolThicknessContrainte::GetNbFace), 2);
  EXPECT_EQ((Ints{second->GetFace(1, stored), second->GetFace(2, added), second->GetFace(3, added)}),
            (Ints{0, 0, 256}));
  EXPECT_EQ((Ints{pathOf(stored), pathOf(added)}), (Ints{f[1], f[0]}));
  EXPECT_EQ(resolve(*stored).elements, Ints{cuboid.faces[1]});
  EXPECT_EQ(thickness->GetCst(3, second), 256);
  EXPECT_EQ(takeCodes(), (Ints{94010256, 93020256}));
  thickness->Dump();
  expectInDump({"Nombre de Contraintes: 2\n", "l'Offset vaut -3\n   Nombre de faces a Offsetter 2\n"});

  constexpr int kSecondRankByte = 24 + 24 + 16;
  // The second record now has rank 3 while there are only two faces.
  EXPECT_EQ(refusalOf(40, thicknessParameters({1, 1}).set(kSecondRankByte, 3), f), Ints{90070027});
  EXPECT_EQ(refusalOf(40, thicknessParameters({1, 1, 1}), f), (Ints{91010262, 90080262}));
}

TEST_F(FaceFeatureTest, ATrimSharesItsParentsOutAmongItsConstraints) {
  // The first constraint takes f[0] and f[1], the second the next three.
  const Ints f = faces(5);
  const auto trim = apply<RukModelTrim>(48, trimParameters({{1, 2}, {2, 3}}, 4), f);
  EXPECT_EQ((Ints{get(trim, &RukModelTrim::GetNbrCst), get(trim, &RukSolPrimitive::GetCreationVersion)}), (Ints{2, 4}));
  RukSolTrimContrainte* second = nullptr;
  ASSERT_EQ(trim->GetCst(2, second), 0);
  EXPECT_EQ((Ints{get(second, &RukSolTrimContrainte::GetCstType), get(second, &RukSolTrimContrainte::GetNbInit)}),
            (Ints{2, 3}));
  Ints paths;
  for (RukSolRsur* face : filled(*second, &RukSolTrimContrainte::GetInit, 3)) paths.push_back(pathOf(face));
  EXPECT_EQ(paths, (Ints{f[2], f[3], f[4]}));
  trim->Dump();
  expectInDump({"du Trim : 2\n Contrainte numero 0\n", "type   2\nNombre de faces Init 3\n"});

  // Without parents the trim opens with no constraints, whatever its block says.
  EXPECT_EQ(get(apply<RukModelTrim>(48, trimParameters({{1, 2}}), {}), &RukModelTrim::GetNbrCst), 0);
  EXPECT_EQ(refusalOf(48, trimParameters({{1, 2}, {2, 4}}), f), Ints{90080506});
  // Again the sum, -2 + 7, equals the five parents, so each count has to be checked by itself.
  EXPECT_EQ(refusalOf(48, trimParameters({{1, -2}, {2, 7}}), f), Ints{90080506});
  EXPECT_EQ(refusalOf(48, trimParameters({{1, 2}}), {f[0], solid}), (Ints{91020027, 90090027}));
}

TEST_F(FaceFeatureTest, AnUntilHasItsLimitsBlocByBloc) {
  const Ints f = faces(3);
  // Each bloc takes its limited face and then its limiting ones: f[0] with f[1] and a bare face,
  // then f[2] with none.
  const Ints parents{f[0], f[1], cuboid.faces[0], f[2]};
  const auto until = apply<RukModelUntil>(36, untilParameters({{7, 2}, {8, 0}}, 3, 2), parents);
  Ints info(3);
  until->GetUntilInfo(info[0], info[1], info[2]);
  EXPECT_EQ(info, (Ints{3, 2, 2}));

  int relation = 0;
  RukSolPath* limited = nullptr;
  RukListPtrRukSolPrimParent limiting;
  EXPECT_EQ(until->GetInfoBloc(1, relation, limited, limiting), 0);
  EXPECT_EQ((Ints{relation, pathOf(limited)}), (Ints{7, f[0]}));
  EXPECT_EQ(until->GetInfoBloc(2, relation, limited, limiting), 0);
  // The second bloc has no limiting faces, yet the list holds two: GetInfoBloc leaves in it what
  // the first call put there.
  ASSERT_EQ((Ints{relation, pathOf(limited), limiting.Size()}), (Ints{8, f[2], 2}));
  EXPECT_EQ(pathOf(get(limiting[1], &RukSolPrimParent::GetPath)), f[1]);
  EXPECT_EQ(get(limiting[2], &RukSolPrimParent::GetParent), cuboid.faces[0]);
  until->Dump();
  expectInDump({" _itypunt: 3  _iprop: 2  _nbloc: 2\n", " Nombre de limitantes: 2\n", " Jele= ", "2 de typrel: 8\n"});

  EXPECT_EQ(until->GetInfoBloc(3, relation, limited, limiting), 262);
  // This call succeeded with an empty list. Now the list already holds the two limiting faces of
  // bloc 1, and it returns 27.
  EXPECT_EQ(until->GetInfoBloc(1, relation, limited, limiting), 27);
  EXPECT_EQ(takeCodes(), (Ints{94020262, 94010027}));
  EXPECT_EQ(refusalOf(36, untilParameters({{1, 0}, {1, 0}, {1, 0}}), parents), Ints{90060000});
  EXPECT_EQ(refusalOf(36, untilParameters({{1, -1}}), parents), Ints{90110000});
}

}  // namespace
}  // namespace yelt
