/*
 * Checks that a subtype number opens as the right class, and that this class, the calls soljrf,
 * soscjf and solnsu and the ranks in the solid agree on names and face numbers. One table drives
 * the tests that run over the kinds; the others pin down refusals, failed objects, optional blocks
 * and operands. The fixture's solid is shared state: a primitive that is added becomes its next
 * parent, so ranks, names and offsets depend on the order of calls in a test. Reports gather until
 * they are taken, so an expected list covers all calls since the last take.
 */
#include <typeindex>

#include "primitives/kinds/canonical.h"
#include "primitives/kinds/contours.h"
#include "primitives/kinds/macros.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/kinds/operand.h"
#include "primitives/kinds/surfaces.h"
#include "primitives/kinds/transformation.h"
#include "primitives/queries/callbacks.h"
#include "samples/solids.h"
#include "support/elements.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {
namespace {

using Surfaces = std::vector<std::pair<int, int>>;

// faceCount is one more than the surfaces listed, because the list starts at face 1: Cube has 13
// and lists 12, Tri has 1 and lists none. The order of surfaces matters, since the tests look up
// face djrel at index djrel - 1.
struct KindCase {
  int subtype;
  std::type_index type;
  std::string logo;
  std::string title;
  int faceCount;
  Surfaces surfaces;  ///< of faces 1, 2, ...
  // Shortest parameter block, in units of kUnitBytes, with which the kind still opens.
  int parameterUnits = 1;
};

// Appends {code, 1} to {code, count} to before, so a nested call comes first in face order: run(6,
// 4, run(10, 2)) gives 10/1 and 10/2 as faces 1 and 2, then 6/1 to 6/4 as faces 3 to 6.
Surfaces run(int code, int count, Surfaces before = {}) {
  for (int number : oneTo(count)) before.push_back({code, number});
  return before;
}

// Each primitive has the same four parents: a skin of two faces with four boundaries in all, and three lines.
const KindCase kCases[] = {
    {0, typeid(RukModelIsole), "SOL", "Solide Isole ", 2, run(30, 1)},
    {3, typeid(RukModelCuboid), "CUBE", "Cube ", 13, run(10, 12), 16},
    {4, typeid(RukModelPrism), "PRSM", "Prisme ", 7, run(6, 4, run(10, 2)), 19},
    {5, typeid(RukModelSphere), "SPHR", "Sphere ", 3, run(1, 2), 9},
    {6, typeid(RukModelPyramide), "PYRA", "Pyramide ", 7, run(11, 4, {{10, 1}, {11, 0}})},
    {7, typeid(RukModelCylinder), "CYLN", "Cylindre ", 5, run(2, 2, run(10, 2)), 12},
    {8, typeid(RukModelPipe), "PIPE", "Pipe ", 7, run(12, 4, run(10, 2)), 5},
    {9, typeid(RukModelCone), "CONE", "Cone ", 4, run(3, 1, run(10, 2)), 11},
    {10, typeid(RukModelVase), "REVO", "Vase ", 9, run(5, 6, run(10, 2)), 16},
    {11, typeid(RukModelTorus), "TORS", "Tore ", 2, run(4, 1), 11},
    {12, typeid(RukModelOffset), "OFFS", "Offset ", 9, run(7, 4, run(21, 4)), 5},
    {14, typeid(RukModelProject), "PROJ", "Project ", 8, run(7, 4, run(10, 1, run(21, 2))), 15},
    {16, typeid(RukModelVolume), "VOLM", "Volume ", 3, run(21, 2)},
    {18, typeid(RukModelClose), "CLOS", "Close ", 8, run(7, 4, {{21, 1}, {21, 2}, {7, 0}})},
    {20, typeid(RukModelMacroPrimitive), "DITT", "MacroPrimitive ", 2, run(21, 1)},
    {21, typeid(RukModelVide), "VIDE", "Vide ", 12, run(21, 11)},
    {24, typeid(RukModelSweep), "SWEP", "Sweep ", 4, run(13, 1, run(21, 2)), 6},
    {44, typeid(RukModelTransfor), "TRAN", "Transfor ", 4, run(80, 3), 17},
    {46, typeid(RukModelImport), "IMPT", "Import ", 6, run(21, 5)},
    {47, typeid(RukModelImportFrin), "IMPT", "ImportFrin ", 4, run(21, 3)},
    {97, typeid(RukModelTri), "SORT", "Tri ", 1, {}},
    {99, typeid(RukModelSplitPlan), "PLN", "Split Plan ", 2, run(10, 1), 10},
    {100, typeid(RukModelSurfIsole), "POL", "non implemente ", 2, run(30, 1)},
    {102, typeid(RukModelFaceGauche), "TRSU", "FaceGauche ", 2, run(30, 1)},
    {104, typeid(RukModelFacePlane), "PLFC", "FacePlane ", 2, run(10, 1)},
    {106, typeid(RukModelSkin), "SKIN", "Skin ", 3, run(21, 2)},
};

class KindFactoryTest : public PrimitiveTest {
 protected:
  // Gives one primitive enough data for any row of the table. The last parameter word ends at byte
  // 148, which fills 19 units of 8 bytes, the longest length in the table; a kind that reads
  // further needs more words here.
  Element addTypical(int subtype) {
    const auto triangle = [] { return elementWithParents(ElementType::Face, newElements(3, ElementType::Link)); };
    std::vector<Element> parents = newElements(3, ElementType::Line);
    parents.insert(parents.begin(), elementWithParents(ElementType::Skin, {triangle(), triangle()}));
    // One centre curve and one profile element; no mirror; one domain.
    const Element primitive = add(subtype, BlockBytes{}.words(30, {1, 3}).words(42, {1}).words(144, {1, 4}), parents);

    // The stored 3 leads to the faceCount of 4 in the rows for 44 and 47, as the 5 below leads to
    // the 6 of subtype 46.
    if (subtype == 44 || subtype == 47) BlockBytes{}.words(4, {3}).store(primitive, Block::FaceCounts);
    BlockBytes{}.ints(0, {5}).store(primitive, Block::ImportedFaceCount);
    BlockBytes{32}.store(primitive, Block::LayerFilter);
    BlockBytes{}.words(0, {2, 0, 6}).words(28, {4}).store(primitive, Block::History);
    return primitive;
  }

  void SetUp() override { standin::appendToChain(Chain::ResolvedForms, solid, standin::create(254, 1)); }
};

// All kinds go into one solid, so each offset is 2 plus the face counts of the rows before: Solide
// Isole starts at 2, Cube at 4 and Prisme at 17. Each face number is then turned into its surface
// and back, which must lead to the same number.
TEST_F(KindFactoryTest, EveryShapeKindOpensAndNamesItsFacesBothWays) {
  int offset = 2;
  for (const KindCase& kind : kCases) {
    SCOPED_TRACE(kind.title);
    const Element primitive = addTypical(kind.subtype);
    const auto object = open(primitive);
    ASSERT_TRUE(object);
    EXPECT_EQ(kind.type, typeid(*object));
    EXPECT_EQ(get<int>(object, &RukSolPrimitive::GetNbJrel), kind.faceCount);
    EXPECT_EQ(get<int>(object, &RukSolPrimitive::GetJrelFc), offset);
    offset += kind.faceCount;
    // The primitive was added last, so the solid's parent count is its rank.
    EXPECT_EQ(get<RukUnicodeString>(object, &RukSolPrimitive::GetName).ConvertToChar(),
              kind.logo + std::to_string(parentCountOf(solid)));
    object->Dump();
    EXPECT_EQ(takeDump().find("Forme canonique de type " + kind.title + "\n****"), 0u);

    int count = 0;
    EXPECT_EQ(solnsu(primitive, count, error), 0);
    // Ends the test on a mismatch, because the loop below would otherwise index past the end of
    // surfaces.
    ASSERT_EQ(count - 1, std::ssize(kind.surfaces));
    for (int djrel : oneTo(count - 1)) {
      int itysur = 0, numsur = 0, back = 0;
      EXPECT_EQ(soscjf(primitive, djrel, itysur, numsur, error), 0);
      EXPECT_EQ(std::pair(itysur, numsur), kind.surfaces[djrel - 1]);
      // A pyramid keeps a number for the second end that it does not have.
      const bool exists = kind.subtype != PrimitiveType::Pyramid || djrel != 2;
      // The status is 1 for a surface that has no face. Face 2 of the pyramid reads as 11/0, but
      // 11/0 leads to no face, and this leaves no report.
      EXPECT_EQ(soljrf(primitive, itysur, numsur, back, error), !exists);
      EXPECT_EQ(back, exists ? djrel : 0);
    }
    EXPECT_EQ(takeReports(), Reports{});
  }
}

// Tries each length from 0 units up to the one needed, and only the last may open: Cone is refused
// with 0 to 10 units and opens with 11. The full block is copied first because the loop overwrites
// it.
TEST_F(KindFactoryTest, AParameterBlockCutShortFailsTheInitialisation) {
  for (const KindCase& kind : kCases) {
    const Element primitive = addTypical(kind.subtype);
    const std::vector<std::uint64_t> whole = standin::entity(primitive).blocks[Block::Parameters];
    for (int units = 0; units <= kind.parameterUnits; ++units) {
      standin::setBlockBytes(primitive, Block::Parameters, whole.data(), units * kUnitBytes);
      EXPECT_EQ(open(primitive) != nullptr, units == kind.parameterUnits) << kind.title << units;
    }
  }
}

// The last code of each case ends in the returned status. A primitive outside the solid and one
// without blocks both return 27, so only the first codes, 9003256 and 9005506, tell them apart.
TEST_F(KindFactoryTest, RefusalsGiveTheirStatusAndNoObject) {
  const Element cuboid = addTypical(3);
  const Element stranger = standin::create(ElementType::Primitive, 3);
  const Element bare = addTypical(3);
  standin::entity(bare).blocks.clear();
  const struct {
    KordynModel* model;
    Element solid, primitive;
    int status;
    Ints codes;
  } cases[] = {
      {nullptr, solid, cuboid, 262, {9001262}},
      {model, standin::create(ElementType::OpenSolid), cuboid, 27, {9002027}},
      {model, solid, solid, 27, {9003027}},
      {model, solid, add(2), 256, {9006256}},
      {model, solid, add(107), 256, {9006256}},
      {model, solid, add(-1), 256, {9006256}},
      {model, solid, stranger, 27, {9003256, 1256, 9005027}},
      {model, solid, bare, 27, {9005506, 1256, 9005027}},
  };
  // Gives the output pointer a value to lose: a refusal must set it to null and not leave the old
  // object in place.
  RukModelIsole leftover{model, solid, cuboid};
  for (const auto& refused : cases) {
    RukSolPrimitive* object = &leftover;
    EXPECT_EQ(CreateModelPrimitive(refused.model, refused.solid, refused.primitive, object), refused.status);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(takeCodes(), refused.codes);
  }
}

// The cone is built on a cuboid, so its initialisation fails and the object remembers it. Both
// getters return 27 but only one report appears, and radius keeps its -1.
TEST_F(KindFactoryTest, AFailedObjectReportsOnceAndLeavesOutputsAlone) {
  RukModelCone wrongKind{model, solid, addTypical(3)};
  double radius = -1;
  EXPECT_EQ(wrongKind.GetRadius1(radius), 27);
  EXPECT_EQ(wrongKind.GetRadius2(radius), 27);
  EXPECT_EQ(radius, -1);
  EXPECT_EQ(takeReports(), (Reports{{2027, "Init Cone echoue - donnees invalides "}}));
}

// An offset needs only the counts of the ranks before it: rank 2 starts at 2 + 13 = 15 and rank 3
// at 15 + 5 = 20. Rank 4 fails because subtype 2, at rank 3, has no class to count its faces.
// Ranks start at 1, so 0 fails too.
TEST_F(KindFactoryTest, OffsetsAndNamesFollowTheRanks) {
  const Element primitives[] = {add(3), add(7), add(2), add(3)};
  int jrel = 0;
  for (auto [irel, offset] : {std::pair{1, 2}, {2, 15}, {3, 20}}) {
    EXPECT_EQ(RukSolPrimitive::GetJrelFc(solid, irel, jrel), 0);
    EXPECT_EQ(jrel, offset);
  }
  EXPECT_EQ(RukSolPrimitive::GetJrelFc(solid, 0, jrel), 27);
  EXPECT_EQ(RukSolPrimitive::GetJrelFc(solid, 4, jrel), 27);
  EXPECT_EQ(soljrf(primitives[2], 10, 1, jrel, error), 1);
  EXPECT_EQ(takeCodes(), (Ints{9401027, 9403027, 27}));

  // A rank past the last parent, or an element that is not in the model, has no faces to count.
  const Element single = elementWithParents(ElementType::Solid, {primitives[0]});
  EXPECT_EQ(RukSolPrimitive::GetJrelFc(single, 3, jrel), 27);
  int count = 0;
  EXPECT_EQ(solnsu(0, count, error), 1);
  EXPECT_EQ(error, 27);
  EXPECT_EQ(soscjf(single + 1000, 1, jrel, count, error), 1);
  EXPECT_EQ(takeCodes(), (Ints{9403027, 27}));

  // The stored name wins over the built one, CUBE4, and loses its trailing blanks.
  BlockBytes{}.put(0, {'F', 'L', 'A', 'N', 'C', ' ', ' ', ' '}).store(primitives[3], Block::Name);
  const char* names[] = {"CUBE1", "CYLN2", "3", "FLANC"};
  for (int i = 0; i < 4; ++i) {
    RukUnicodeString name = "old";
    // Subtype 2 has no logo: the call returns 27 but still replaces the old text with the bare
    // rank, 3.
    EXPECT_EQ(RukSolPrimitive::GetName(solid, primitives[i], name), i == 2 ? 27 : 0);
    EXPECT_STREQ(name.ConvertToChar(), names[i]);
  }
}

// One object stays open while blocks are stored under it, so the activity, name and matrix getters
// have to read the current block on each call; a value kept from the opening would fail here.
TEST_F(KindFactoryTest, CommonFieldsAreDecoded) {
  using P = RukSolPrimitive;
  const Element skin = add(106, BlockBytes{}.words(0, {-3}).ints(4, {static_cast<int>(0x80050000)}));
  const auto object = open(skin);
  EXPECT_EQ(get(object, &P::GetVersion), -3);
  EXPECT_EQ(get(object, &P::GetColor), 6);
  // The colour counts only with the top bit set: 0x80050000 holds 5 and reads as 6, while the same
  // 5 without that bit reads as 0.
  EXPECT_EQ(get(open(add(106, BlockBytes{}.ints(4, {0x00050000}))), &P::GetColor), 0);
  EXPECT_EQ(get(object, &P::HasExternalLink), 1);
  EXPECT_EQ(get(open(addTypical(106)), &P::HasExternalLink), 0);
  EXPECT_EQ(get(open(addTypical(46)), &P::HasExternalLink), 1);

  EXPECT_EQ(get(object, &P::GetNbParents), 0);
  EXPECT_EQ(get(object, &P::GetNbFrinPathsAdded), 0);
  int nupar = 0, status = -1;
  EXPECT_EQ(object->GetNuparFromNumsur(SurfaceCode::Given, 3, nupar), 0);
  EXPECT_EQ(nupar, 3);
  // The output is written here although the call returns 27, unlike the calls on the failed object
  // below.
  EXPECT_EQ(object->MigrationStatus(1, status), 27);
  EXPECT_EQ(status, kUnresolved);
  EXPECT_EQ(object->SetAndUseFrinInputBrep(nullptr, nullptr, status), 0);
  EXPECT_EQ(status, 0);
  RukModelSkin failed{model, solid, standin::create(ElementType::Primitive, 106)};
  // The assignment resets status and then passes that same variable as the output, so the -1
  // checked next shows that the call did not write to it.
  EXPECT_EQ(failed.SetAndUseFrinInputBrep(nullptr, nullptr, status = -1), 27);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(failed.GetNuparFromNumsur(SurfaceCode::Given, 3, nupar), 27);
  EXPECT_EQ(takeCodes(), Ints{9003256});

  // Only a smart shape block with something in it makes the solid smart.
  EXPECT_EQ(object->IsSmart(), 0);
  for (std::size_t bytes : {0, 8}) {
    BlockBytes{bytes}.store(solid, Block::SmartShape);
    EXPECT_EQ(open(add(106))->IsSmart(), bytes != 0);
  }

  EXPECT_EQ(get(object, &P::IsActive), 0);
  // The state is the top byte of the int: 1 reads as 1, 2 as -1, and 3 as 0, the same as a missing
  // block.
  for (auto [stored, active] : {std::pair{1, 1}, {2, -1}, {3, 0}}) {
    BlockBytes{}.ints(0, {stored << 24}).store(skin, Block::Activity);
    EXPECT_EQ(get(object, &P::IsActive), active);
  }
  for (char second : {'$', '-'}) {
    BlockBytes{}.put(0, {'u', second}).store(skin, Block::Name);
    EXPECT_EQ(get(object, &P::IsUnresolved), second == '$');
  }

  double matrix[12] = {};
  int present = -1;
  EXPECT_EQ(object->GetD2Matrix(matrix), 506);
  EXPECT_EQ(object->GetParentMatrix(matrix, present), 0);
  EXPECT_EQ(present, 0);
  // Twelve doubles take 96 bytes, so 88 is one short and gives 506, whereas a missing block only
  // sets present to 0. The 7 stored at byte 88 then completes the block as matrix[11].
  BlockBytes{88}.store(skin, Block::Placement);
  EXPECT_EQ(object->GetParentMatrix(matrix, present), 506);
  BlockBytes{}.reals(88, {7}).store(skin, Block::Placement);
  EXPECT_EQ(object->GetParentMatrix(matrix, present), 0);
  EXPECT_EQ(present, 1);
  EXPECT_EQ(matrix[11], 7);
}

TEST_F(KindFactoryTest, OperandsOwnTheirPrimitiveAndDumpAsALine) {
  const samples::Bracket bracket = samples::bracket();
  solid = bracket.solid;
  auto original = std::make_unique<RukSolOperande>(open(bracket.primitives[1]).release(), 0, solid, 0, 0);
  // The copy must keep a usable primitive after the original operand, which took over the released
  // pointer, is destroyed.
  RukSolOperande hole = *original;
  original.reset();
  RukSolOperande drilled{nullptr, -1, solid, 2, 3};
  EXPECT_EQ(get(&drilled, &RukSolOperande::GetResultOut), bracket.inputForm);
  EXPECT_EQ(get(&hole, &RukSolOperande::GetResultOut), 0);
  EXPECT_TRUE(dynamic_cast<RukModelCylinder*>(get(&hole, &RukSolOperande::GetPrimitive)));
  EXPECT_EQ(get(&hole, &RukSolOperande::GetOperandeType), 1);
  EXPECT_EQ(get(&drilled, &RukSolOperande::GetOperandeType), 2);
  EXPECT_EQ(get(&drilled, &RukSolOperande::GetIbran), 1);
  int position = 0, length = 0;
  EXPECT_EQ(drilled.GetPosD11(position, length), 0);
  EXPECT_EQ((Ints{position, length}), (Ints{2, 3}));

  RukUnicodeString text;
  // The left operand is a branch, given as -1 and dumped as 1. The right one is a primitive,
  // dumped by its type, 7, and its rank in the solid, 2.
  const RukSolHistoLine line{3, &drilled, &hole, 2};
  EXPECT_EQ(Dump(&line, text), 0);
  EXPECT_STREQ(text.ConvertToChar(),
               " Ligne de l'historique correspondant a ibran 2 \n Code operatoire = 3 \n"
               "Operande de gauche de type ibran: 1 \n"
               "Operande de droite  est une Primitive de type 7   et de irel = 2 \n \n");
  // Drops the earlier reports, so that the codes checked below come from the failing calls alone.
  takeReports();

  RukSolOperande neither{nullptr, 0, solid, 0, 0};
  const RukSolHistoLine headless{3, nullptr, nullptr, 2};
  Element shape = 0;
  EXPECT_EQ(neither.GetResultOut(shape), kResultFail);
  EXPECT_EQ(Dump(nullptr, text), kResultFail);
  EXPECT_EQ(Dump(&headless, text), kResultFail);
  EXPECT_EQ(takeCodes(), (Ints{0, 9001, 9001, 9002}));

  // A branch whose form cannot be looked for is looked for again on the next call.
  RukSolOperande lost{nullptr, 3, standin::create(ElementType::Solid), 1, 1};
  for (int call : {1, 2}) {
    EXPECT_EQ(lost.GetResultOut(shape), kResultFail) << call;
    EXPECT_EQ(takeCodes(), (Ints{91010027, 9002}));
  }
}

}  // namespace
}  // namespace yelt
