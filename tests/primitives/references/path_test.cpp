// Making, checking, copying and dumping references.
#include "primitives/references/pointer_lists.h"
#include "tests/primitives/references/reference_fixture.h"

namespace yelt {
namespace {

using std::to_string;

// The order of the members matters: use() sets the solid and the builder of the base class while
// bracket is initialised, and fillet reads bracket.
struct ReferenceObjectTest : ReferenceTest {
  const samples::Bracket bracket = use(samples::bracket());
  const Element fillet = bracket.primitives[2];
};

TEST_F(ReferenceObjectTest, FactoriesRefuseWhatIsNoReference) {
  const Element cuboid = bracket.primitives[0];
  const Element blockless = elementWithParents(ElementType::Path, {solid});
  const struct {
    Element path, context;
    int status;
    Ints codes;
  } cases[] = {
      {0, 0, 262, {90010262}},
      {face(1), -1, 262, {90010262}},
      {cuboid, 0, 27, {90020027}},
      {face(1), solid, 27, {90030027}},
      {blockless, 0, 506, {90040506}},
      {standin::createPath(-25, {solid}, {}), 0, 25, {90050025}},
      {standin::createPath(0, {solid}, {}), 0, 27, {90050000}},
      {standin::createPath(-5, {}, {}), 0, 27, {9113027, 90070027}},
      {standin::createPath(-5, {cuboid}, {}), 0, 27, {9114027, 90070027}},
  };
  for (const auto& [path, context, status, codes] : cases) {
    // The pointer starts as a non-null value that must not be followed. It proves that a refusal
    // resets the output to null, so a caller can test the pointer after a failure.
    RukSolPath* reference = reinterpret_cast<RukSolPath*>(this);
    EXPECT_EQ(CreateSolPath(model, path, context, reference), status);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(takeCodes(), codes);
  }

  RukSolRsur* faces = nullptr;
  RukSolFsurFsur* edges = nullptr;
  RukSolPath* any = nullptr;
  RukRawCollint none, one{1};
  EXPECT_EQ(CreateSolRsur(model, standin::createPath(-255, {solid}, {}), 0, faces), 27);
  EXPECT_EQ(CreateSolFsurFsur(model, face(1), cuboid, 0, edges), 27);
  EXPECT_EQ(CreateSolRsurMigr(model, solid, -249, 1, faces), 27);
  EXPECT_EQ(CreateSolPathMigr(model, cuboid, -5, 1, any), 27);
  EXPECT_EQ(takeCodes(), (Ints{9112255, 91050027, 93030027, 96030027, 95020027}));
  EXPECT_EQ(CreateSolPathMigr(model, 0, solid, -5, &one, nullptr, nullptr, 1, any), 27);
  // An empty list of cards is refused like a missing one, because the count of 1 promises one
  // component.
  EXPECT_EQ(CreateSolPathMigr(model, 0, solid, -5, &one, &none, nullptr, 1, any), 27);
  EXPECT_EQ(takeCodes(), (Ints{27, 94050027, 9108027, 94050027}));
}

TEST_F(ReferenceObjectTest, AReferenceFromBrepIsResolvedFromTheStart) {
  RukRawCollint elements{11, 12, 13}, cards{2, 1}, supports{1, 2, 3, 4, 5, 6};
  for (const int kind : {-3, -5, -6, -25, -249}) {
    SCOPED_TRACE(kind);
    RukSolPath *single = nullptr, *listed = nullptr;
    ASSERT_EQ(CreateSolPathMigr(model, solid, kind, 11, single), 0);
    // The cards split the flat list into components: {2, 1} makes 11 and 12 the first and 13 the
    // second, hence the count of 2. The numbers must come back as given, and the cards have to add
    // up to the length of the list.
    ASSERT_EQ(CreateSolPathMigr(model, fillet, solid, kind, &elements, &cards, &supports, 2, listed), 0);
    const std::unique_ptr<RukSolPath> owned[] = {std::unique_ptr<RukSolPath>{single},
                                                 std::unique_ptr<RukSolPath>{listed}};
    EXPECT_EQ(resolve(*single), (Resolved{0, 1, {11}, {1}}));
    EXPECT_EQ(resolve(*listed), (Resolved{0, 2, {11, 12, 13}, {2, 1}}));

    KordynModel* owner = nullptr;
    int typApp = 0, typInit = 0, context = -1;
    RukRawCollint faces;
    const bool ofFaces = kind == -5 || kind == -6;
    EXPECT_EQ(listed->GetInfosBase(owner, typApp, typInit, context), 0);
    // References to faces, kinds -5 and -6, drop the context and have no support faces; the other
    // kinds keep both. This is why GetAppFace is not called for them below and faces stays empty.
    EXPECT_EQ((Ints{typApp, typInit, context}), (Ints{kind, 2, ofFaces ? 0 : fillet}));
    if (kind == -25) dynamic_cast<RukSolFsurFsur&>(*listed).GetAppFace(&faces);
    // The cast to a reference type throws if the factory built another class for this kind, so it
    // also checks the choice of class.
    if (kind == -3 || kind == -249) dynamic_cast<RukSolRedge&>(*listed).GetAppFace(&faces);
    EXPECT_EQ(intsOf(faces), ofFaces ? Ints{} : intsOf(supports));
    // A reference made from given elements has no path behind it, so changing its context or
    // asking for its primitives is refused.
    EXPECT_EQ(listed->ModifyFcCtxt(0), 27);
    EXPECT_EQ(listed->GetFcAppui(typApp, typInit), 262);
  }

  RukSolRsur{model, solid, -6, &elements, &cards, 2}.Dump();
  EXPECT_EQ(takeDump(), "Path de type Rsur  \nPath sans Element Yelt -6\nSolide de travail " + to_string(solid) +
                            "\nNombre d'elements Brep 3 en 2 composantes \n"
                            "   Nb element de la Composante 1 = 2\n"
                            "      Element Topo(1) de Jele = 11\n      Element Topo(2) de Jele = 12\n"
                            "   Nb element de la Composante 2 = 1\n      Element Topo(3) de Jele = 13\n");
}

TEST_F(ReferenceObjectTest, AReferenceKnowsThePrimitivesOfItsFaces) {
  const Element cuboid = bracket.primitives[0], cylinder = bracket.primitives[1];
  const Element rim = builder->edgeReference({1, kPlane, 6}, {2, 2, 1});
  RukSolRsur top{model, fillet, face(6)};
  RukSolRedge edge{model, fillet, rim};
  RukSolFsurFsur shared{model, fillet, face(6), builder->faceReference({2, 2, 1})};
  const auto describe = [](RukSolPath& reference) {
    // The -1 in each slot tells an unwritten fact from a 0, which is a real answer: a reference to
    // one face has no second primitive.
    Ints facts(4, -1);
    reference.MigrationStatus(0, facts[0]);
    reference.GetTypApp(facts[1]);
    reference.GetFcAppui(facts[2], facts[3]);
    return facts;
  };
  EXPECT_EQ(describe(top), (Ints{0, -6, cuboid, 0}));
  EXPECT_EQ(describe(edge), (Ints{0, -249, cuboid, cylinder}));
  EXPECT_EQ(describe(shared), (Ints{0, -25, cuboid, cylinder}));

  // The cylinder's faces are numbered after the cuboid's 13.
  edge.Dump();
  // The cumulative numbers run two ahead of the face numbers. Face 6 of the cuboid gives 6 + 2 =
  // 8, and face 3 of the cylinder gives 13 + 3 + 2 = 18.
  EXPECT_EQ(takeDump(), "Path de type Redge \nSolide de travail " + to_string(solid) +
                            " en contexte Fc: " + to_string(fillet) + "\nJele du Path " + to_string(rim) +
                            "\n==> Redge_cote1: IdJrel1= 1, 6 jrelcumule: 8\n"
                            "==> Redge_cote2: IdJrel2= 2, 3 jrelcumule: 18\n"
                            "Pas encore d'elements Topologiques associes \n");

  standin::removeParent(solid, 2);
  // Losing the solid's second primitive changes only the two references that name the cylinder;
  // the one to the cuboid's top face keeps its status 0.
  EXPECT_EQ((Ints{describe(top)[0], describe(edge)[0], describe(shared)[0]}), (Ints{0, -3, -3}));
}

TEST_F(ReferenceObjectTest, AParentIsAnElementOrAReferenceOfItsOwn) {
  auto original = std::make_unique<RukSolPrimParent>(model, bracket.edgeReference, fillet);
  RukSolPrimParent plain{model, bracket.faces[0], fillet}, copy = plain;
  copy = *original;
  // The copy has to own a reference of its own: the original is destroyed before the copy is
  // resolved. The assignment also turns a parent that was an element, type 2, into one that is a
  // reference, type 1.
  original.reset();
  EXPECT_EQ(get(&copy, &RukSolPrimParent::GetParentType), 1);
  EXPECT_EQ(resolve(dynamic_cast<RukSolRedge&>(*get(&copy, &RukSolPrimParent::GetPath))).count, 1);
  EXPECT_EQ(get(&plain, &RukSolPrimParent::GetParentType), 2);
  EXPECT_EQ(get(&plain, &RukSolPrimParent::GetParent), bracket.faces[0]);

  int value = 0;
  EXPECT_EQ(copy.GetParent(value), kResultFail);
  // A context that is the solid itself is refused, as by the factory. The constructor cannot
  // return a status, so the object exists but has no type, and -333 marks the value as unset.
  EXPECT_EQ(RukSolPrimParent(model, face(1), solid).GetParentType(value), kResultFail);
  EXPECT_EQ(value, -333);
  RukSolPrimParent{new RukSolRsur{model, 0, face(1)}, 7};
  EXPECT_EQ(takeCodes(), (Ints{0, 90030027, 27, 7}));

  RukListPtrRukSolPrimParent list, other;
  list.Append(&plain);
  list.Append(&copy);
  other = list;
  other.Append(list);
  other[1] = &copy;
  // Positions count from 1. After the append the list is plain, copy, plain, copy; writing
  // position 1 makes it copy, copy, plain, copy. So plain is first found at 3, and a search for
  // copy that starts at 3 finds 4. Removing two entries from position 1 leaves plain, copy again,
  // equal to the first list.
  EXPECT_EQ((Ints{other.Size(), other.Locate(&plain), other.Locate(&copy, 3)}), (Ints{4, 3, 4}));
  EXPECT_NE(other, list);
  other.RemovePosition(1, 2);
  EXPECT_EQ(other, list);
}

}  // namespace
}  // namespace yelt
