/*
 * Checks the queries that read a solid's history: a word count, then a tree in prefix order, where
 * an operation word comes before its two operands. The queries turn it into lines, one per
 * operation, in which a positive operand is a leaf and -k stands for line k. The tests call build
 * first, since lines and branch rely on the solid and line count it sets; only the bracket test
 * sets the solid itself.
 */
#include "history/records/history_block.h"
#include "primitives/queries/branch_forms.h"
#include "primitives/queries/history_lines.h"
#include "samples/histories.h"
#include "samples/solids.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {
namespace {

using samples::HistoryWords;
using samples::leaf;
using samples::operation;

class HistoryQueriesTest : public PrimitiveTest {
 protected:
  /// Makes `solid` anew, with primitives of those subtypes.
  Ints build(const HistoryWords& words, const Ints& subtypes = {}) {
    solid = samples::solidWithHistory(words);
    standin::appendToChain(Chain::ResolvedForms, solid, standin::create(ElementType::ClosedForm, FormKind::Holder));
    // A tree of n leaves has n - 1 operations, so with the count itself there are 2n words: 6
    // words give 2 lines. A lone leaf would give 0, yet it still fills one line.
    lineCount = std::max(words[0] / 2 - 1, 1);
    // The leading 0 makes the index equal the leaf number.
    Ints primitives{0};
    for (int subtype : subtypes) primitives.push_back(add(subtype));
    return primitives;
  }

  Ints lines(int width = 3) {
    Ints values(width * lineCount);
    EXPECT_EQ((width == 3 ? GetHistory : GetYeltHistory)(solid, values.data()), 0);
    return values;
  }

  Ints branch(int mode, int irel) {
    Ints found(2);
    EXPECT_EQ(GetD11FromIrel(mode, solid, irel, found[0], found[1]), 0);
    return found;
  }

  int lineCount = 0;
};

// A line of five adds to the operation and its operands the position of its first word and its
// number of words. The words here are 6, op 1, op 2, 1, 2, 3, so the inner operation starts at 2
// and spans 3.
TEST_F(HistoryQueriesTest, LinesComeOperandsFirst) {
  build(operation(1, operation(2, leaf(1), leaf(2)), leaf(3)));
  EXPECT_EQ(lines(3), (Ints{2, 1, 2, 1, -1, 3}));
  EXPECT_EQ(lines(5), (Ints{2, 1, 2, 2, 3, 1, -1, 3, 1, 5}));
  build(leaf(1));
  EXPECT_EQ(lines(3), (Ints{0, 1, 0}));
  EXPECT_EQ(lines(5), (Ints{0, 1, 0, 1, 1}));
  EXPECT_EQ(branch(0, 1), (Ints{1, 3}));
}

TEST_F(HistoryQueriesTest, TheThreeDecodersAndThePositionsAgree) {
  for (unsigned seed = 0; seed <= 40; ++seed) {
    const int leafCount = seed == 0 ? 16000 : 1 + seed;
    HistoryWords words = seed == 0 ? samples::oneSidedHistory(leafCount) : samples::randomHistory(leafCount, seed);
    build(words);
    Ints plain = lines(3);
    const Ints wide = lines(5);
    Ints triples(plain.size());
    ASSERT_EQ(csglhi(solid, reinterpret_cast<CsgTriple*>(triples.data()), error), 0);
    ASSERT_EQ(plain, triples);
    // The last line is the root, so -lineCount asks about the whole tree: 1 means under its left
    // operand, 2 under its right, 0 nowhere.
    EXPECT_EQ(PrimDansBranche(plain.data(), lineCount, 1, -lineCount), 1);
    EXPECT_EQ(PrimDansBranche(plain.data(), lineCount, leafCount, -lineCount), 2);
    EXPECT_EQ(PrimDansBranche(plain.data(), lineCount, leafCount + 1, -lineCount), 0);

    for (int i = 0; i < lineCount; ++i) {
      const auto [line, position, size] = reinterpret_cast<const PositionedHistoryLine*>(wide.data())[i];
      ASSERT_EQ(line, (HistoryLine{plain[3 * i], plain[3 * i + 1], plain[3 * i + 2]}));
      if (seed == 0) continue;
      // Line k has its size, the fifth int, at 5k - 1: for left = -2 that is wide[9].
      const int leftSize = line.left > 0 ? 1 : wide[-5 * line.left - 1];
      for (int skip : {0, leftSize}) {
        int measured = 0;
        EXPECT_EQ(GetD11OperateurFromD11(words.data(), position, skip, measured), 0);
        EXPECT_EQ(measured, size);
      }
      for (int irel : {line.left, line.right}) {
        if (irel < 0) continue;
        EXPECT_EQ(branch(BranchMode::Parent, irel), (Ints{position, size}));
        // Neither the operation word nor the leaf belongs to the sibling, hence size - 2. A left
        // leaf occupies position + 1, which pushes its sibling to position + 2.
        EXPECT_EQ(branch(BranchMode::Sibling, irel), (Ints{position + (irel == line.left ? 2 : 1), size - 2}));
        EXPECT_EQ(words[branch(BranchMode::Leaf, irel)[0]], irel);
      }
    }
  }
}

TEST_F(HistoryQueriesTest, HistoriesThatAreNoTreeAreRefused) {
  const std::int16_t join = HistoryWord::operation(1);
  // The first count promises more words than follow, the second history ends before its last
  // operations have both operands, and the third has leaves left over once the tree is complete.
  const std::pair<HistoryWords, Ints> cases[] = {
      {{400, join, 1, 2}, {90030027}},
      {{6, join, 1, join, join, 2}, {91010027, 91030027, 91020027, 91030027, 90040027}},
      {{6, join, 1, 2, 3, 4}, {90040027}},
  };
  for (const auto& [words, codes] : cases) {
    build(words);
    Ints room(5 * lineCount);
    EXPECT_EQ(GetHistory(solid, room.data()), 3);
    EXPECT_EQ(takeCodes(), Ints{92030003});
    EXPECT_EQ(GetYeltHistory(solid, room.data()), 27);
    EXPECT_EQ(takeCodes(), codes);
  }
  build({5, join, 1, join, 2});
  int position = 0, length = 0;
  EXPECT_EQ(GetD11FromIrel(0, solid, 2, position, length), 251);
}

TEST_F(HistoryQueriesTest, SortLinesGiveWayToTheirRightOperand) {
  build(operation(3, operation(7, leaf(1), operation(1, leaf(2), leaf(3))),
                  operation(2, leaf(4), operation(7, leaf(5), leaf(6)))));
  // Lines of code 7 vanish, and a reference to one becomes its right operand: (7, 5, 6) turns into
  // leaf 6. The others are renumbered, so 5 lines become 3, but positions and sizes still refer to
  // the full history.
  const std::pair<int, Ints> cases[] = {{3, {1, 2, 3, 2, 4, 6, 3, -1, -2}},
                                        {5, {1, 2, 3, 4, 3, 2, 4, 6, 7, 5, 3, -1, -2, 1, 11}}};
  for (const auto& [width, expected] : cases) {
    const Ints all = lines(width);
    int* array = new int[all.size()];
    std::copy(all.begin(), all.end(), array);
    int count = lineCount;
    EXPECT_EQ(GetYeltHistoryWithoutTri(width, count, array), 0);
    EXPECT_EQ(Ints(array, array + count * width), expected);
    delete[] array;
  }
}

TEST_F(HistoryQueriesTest, AnUntilClimbsToTheBranchOfItsLimit) {
  // Lines: (1, 2), (until 4 on 5), (3 with line 2), (line 1 with line 3). The climb passes line 3, and leaf 3 is
  // nearer.
  const HistoryWords limited = operation(20, leaf(5), leaf(4));
  const Ints primitive =
      build(operation(1, operation(1, leaf(1), leaf(2)), operation(1, leaf(3), limited)), {3, 3, 3, 36, 4});
  const Element until = primitive[4];
  Ints found;
  // The paths pile up as parents of the until, so 5 is asked again after the path through 3: the
  // answer must follow the path passed in.
  for (int support : {5, 3, 5, 2}) {
    const Element path = elementWithParents(ElementType::Path, {solid, primitive[support]});
    standin::addParent(until, path);
    EXPECT_EQ(CoBrancheContextuelle(solid, until, path, 0, found.emplace_back()), 0);
  }
  EXPECT_EQ(found, (Ints{5, 3, 5, -1}));
  EXPECT_EQ(GetDownStreamOperator(solid, 5, 0), -3);
  EXPECT_EQ(GetDownStreamOperator(solid, 5, 1), -2);

  // A rank that equals the number of a line on the way is not mistaken for it.
  Ints climbed{1, 4, 5, 1, -1, 3, 1, 2, -2};
  int branch = 0;
  EXPECT_EQ(CoBrancheAppUntil(climbed.data(), 3, 2, 1, branch), 0);
  EXPECT_EQ(branch, 2);
  climbed = {1, 4, 5, 1, 1, 3, 1, -1, 6, 1, -2, -3};
  EXPECT_EQ(CoBrancheAppUntil(climbed.data(), 4, 3, 1, branch), 0);
  EXPECT_EQ(branch, -2);
  EXPECT_EQ(CoBrancheAppUntil(climbed.data(), 4, 6, 1, branch), 9003);
}

TEST_F(HistoryQueriesTest, ATrimLooksInItsOwnOperandOrInTheNextLine) {
  const HistoryWords trimmed = operation(21, leaf(2), leaf(3));
  Ints primitive = build(operation(1, leaf(1), trimmed), {3, 3, 48});
  int branch = 0;
  for (int support : {1, 2}) {
    EXPECT_EQ(CoBrancheContextuelle(solid, primitive[3], 0, primitive[support], branch), 0);
    EXPECT_EQ(branch, support);
  }
  EXPECT_EQ(CoBrancheContextuelle(solid, 0, 0, 0, branch), 0);
  EXPECT_EQ(branch, -2);
  EXPECT_EQ(CoBrancheContextuelle(solid, primitive[3], 0, 0, branch), 27);
  // With the trim as root there is no next line in which to look for primitive 1.
  primitive = build(trimmed, {3, 3, 48});
  EXPECT_EQ(CoBrancheContextuelle(solid, primitive[3], 0, primitive[1], branch), 27);
  EXPECT_EQ(takeCodes(), (Ints{9003027, 9008027}));
}

TEST_F(HistoryQueriesTest, OnlySomeOperationsApplyAPrimitive) {
  const int cases[][3] = {{1, 7, -1}, {103, 7, -1}, {2, 7, 0}, {101, 12, -1}, {3, 12, 0}, {11, 26, -1}, {1, 6, 0}};
  for (const auto& [code, subtype, node] : cases) {
    build(operation(code, leaf(1), leaf(2)), {3, subtype});
    EXPECT_EQ(GetDownStreamOperator(solid, 2, 0), node) << code << " " << subtype;
    EXPECT_EQ(GetDownStreamOperator(solid, 2, 1), 0);
    EXPECT_EQ(GetDownStreamOperator(solid, 1, 0), 0);
  }
  for (int code = -1; code < 40; ++code) {
    // Bit n marks code n: 11 to 14, 20, 28 and 30. The range is tested first because shifting by a
    // negative count, or by the width of the type or more, is undefined.
    const bool contextual = code >= 0 && code <= 30 && (0x50107800 >> code & 1);
    EXPECT_EQ(IsAContextuelle(code), contextual);
    EXPECT_EQ(IsABinaire(code), !contextual);
  }
}

TEST_F(HistoryQueriesTest, TheBranchOfAnotherLeafIsFoundBesideTheWayUp) {
  // Words: 1 op, 2 op, 3 (1), 4 (2), 5 op, 6 op, 7 op, 8 (3), 9 (4), 10 (5), 11 (6).
  const HistoryWords right = operation(1, operation(1, operation(1, leaf(3), leaf(4)), leaf(5)), leaf(6));
  const Ints primitive = build(operation(1, operation(1, leaf(1), leaf(2)), right), {3, 3, 3, 3, 3, 3});
  // A row holds the context leaf, the other leaf, then position and length. The last row succeeds
  // with 0, 0, so the return code alone does not tell whether a branch was found.
  const int cases[][4] = {{3, 4, 9, 1}, {3, 2, 2, 3}, {6, 4, 6, 5}, {5, 1, 2, 3}, {1, 6, 0, 0}};
  for (const auto& [context, other, position, length] : cases) {
    Ints found(2);
    EXPECT_EQ(GetD11FromCtrIrel(solid, context, other, found[0], found[1]), 0);
    EXPECT_EQ(found, (Ints{position, length}));
  }
  RukRawCollint irels;
  EXPECT_EQ(GetIrelsFromPrim(solid, primitive[6], &irels), 0);
  // This call adds to the list: leaves 3, 4 and 5 lie beside leaf 6, and word 11 brings 6 itself.
  // Reading stops at the last word, whatever the length.
  EXPECT_EQ(GetIrelsFromPos(solid, 11, 500, &irels), 0);
  EXPECT_EQ(irels, (RukRawCollint{3, 4, 5, 6}));
  // Only the rank and the co-branch are checked before the leaves are read.
  EXPECT_EQ(GetIrelsFromPrim(0, primitive[6], &irels), 27);
  EXPECT_EQ(GetIrelsFromPrim(solid, primitive[6], nullptr), 27);
  EXPECT_EQ(takeCodes(), (Ints{90020027, 90010027, 90040027}));
}

TEST_F(HistoryQueriesTest, TheBracketShowsItsBranches) {
  const samples::Bracket bracket = samples::bracket();
  solid = bracket.solid;
  const Element fillet = bracket.primitives[2];
  const auto formOf = [&](int mode, Element context, Element path = 0) {
    // Starting from -1 proves that an expected 0 was written by the query.
    Element form = -1;
    EXPECT_EQ(GetBrepByD11(mode, solid, context, path, form), 0);
    return form;
  };
  EXPECT_EQ(formOf(0, fillet), bracket.inputForm);
  EXPECT_EQ(formOf(0, fillet, bracket.edgeReference), bracket.inputForm);
  EXPECT_EQ(formOf(1, fillet), bracket.shapeForm);
  EXPECT_EQ(formOf(2, fillet), 0);
  EXPECT_EQ(formOf(0, -1, bracket.edgeReference), 0);

  const auto hole = open(bracket.primitives[1]);
  EXPECT_EQ(get(hole, &RukSolPrimitive::GetShapeIn), 0);
  EXPECT_EQ(get(hole, &RukSolPrimitive::GetResultOut), bracket.inputForm);
  EXPECT_EQ(get(hole, &RukSolPrimitive::GetFirstResultOut), bracket.inputForm);
  RukRawCollint irels;
  EXPECT_EQ(GetIrelsFromSolPrim(hole.get(), &irels), 0);
  EXPECT_EQ(irels, RukRawCollint{1});

  Element form = 0;
  EXPECT_EQ(GetFirstBrepByD11(solid, add(3), form), 0);
  EXPECT_EQ(form, bracket.holder);
  // This spoils the shape form, so it must come after the queries that expect it.
  standin::removeParent(bracket.shapeForm, 1);
  EXPECT_EQ(GetBrepByD11(1, solid, fillet, 0, form), 27);
  EXPECT_EQ(takeCodes(), (Ints{91030027, 92070027}));
}

}  // namespace
}  // namespace yelt
