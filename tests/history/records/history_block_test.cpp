/*
 * Checks the decoding of a solid's history from 16-bit words into triples, the encoding back, and
 * the searches made on both forms. The words are a length that counts itself, then the tree in
 * prefix order. The triples are in post-order, each an operation and two operands, where a
 * positive operand is a leaf and -n is triple n. Most tests decode with the fixture and pass the
 * result on, and the later ones refuse allocations to pin down which step reports what.
 */
#include "history/records/history_block.h"

#include <numeric>
#include <tuple>

#include "samples/histories.h"
#include "standin/entities/model.h"
#include "support/work_array.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using samples::HistoryWords;
using samples::leaf;
using samples::operation;
using samples::solidWithHistory;
using Triples = std::vector<CsgTriple>;

class HistoryBlock : public HostTest {
 protected:
  Triples decode(const HistoryWords& words) {
    const Element solid = solidWithHistory(words);
    int count = 0;
    csgllh(solid, count, error);
    Triples triples(count);
    csglhi(solid, triples.data(), error);
    return triples;
  }

  // The range is first and last index into the words, both inclusive, with the length at index 0.
  // The words are passed along with the triples because the branch is searched for in them.
  std::pair<int, int> rangeOf(const HistoryWords& words, const Triples& triples, int branch) {
    std::pair<int, int> range;
    csgb10(triples.data(), static_cast<int>(triples.size()), words.data(), branch, range.first, range.second, error);
    return range;
  }

  const HistoryWords threeLeaves = operation(1, operation(2, leaf(1), leaf(2)), leaf(3));
};

TEST_F(HistoryBlock, DecodesInPostOrderAndFindsTheWordsOfEachBranch) {
  const Triples triples = decode(threeLeaves);
  // Post-order lets a triple refer only to earlier ones: -1 in the second triple is the pair of
  // leaves 1 and 2. The root is therefore last. A history of a single leaf still takes one triple,
  // with operation 0.
  EXPECT_EQ(triples, (Triples{{2, 1, 2}, {1, -1, 3}}));
  EXPECT_EQ(rangeOf(threeLeaves, triples, -1), std::pair(2, 4));
  EXPECT_EQ(rangeOf(threeLeaves, triples, -2), std::pair(1, 5));
  EXPECT_EQ(rangeOf(threeLeaves, triples, 3), std::pair(5, 5));
  EXPECT_EQ(decode(leaf(4)), (Triples{{0, 4, 0}}));

  rangeOf(threeLeaves, triples, 9);
  EXPECT_EQ(takeReports(), (Reports{{3186, "CSGB10  "}}));
}

TEST_F(HistoryBlock, ABranchMatchesWholeWordsOnly) {
  // The bytes of leaf 256 also occur across leaves 5 and 1.
  const HistoryWords words = operation(2, operation(2, leaf(5), leaf(1)), leaf(256));
  // In little-endian order 5 and 1 are stored as 05 00 01 00, and the middle bytes 00 01 read as
  // 256.
  EXPECT_EQ(rangeOf(words, decode(words), 256), std::pair(5, 5));
}

TEST_F(HistoryBlock, TreesSurviveDecodingAndEncoding) {
  // An operation of code 0 has to stay distinct from a lone leaf, whose triple also starts with 0.
  // The long history has 32000 words, close to the limit of a signed 16-bit length.
  std::vector<HistoryWords> histories{samples::oneSidedHistory(16000), operation(0, leaf(1), leaf(2))};
  for (int leaves : Numbers{2, 60}) histories.push_back(samples::randomHistory(leaves, leaves));

  for (const HistoryWords& words : histories) {
    const Triples triples = decode(words);
    const int root = static_cast<int>(triples.size());
    HistoryWords encoded(words.size());
    ASSERT_EQ(dcdhs2(triples.data(), root, encoded.data()), 0);
    EXPECT_EQ(encoded, words);

    // A tree of n operations joins n + 1 leaves, and these histories number them from left to
    // right.
    std::vector<int> leaves(root + 1), inOrder(root + 1);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    int leafCount = 0;
    ASSERT_EQ(csgbrn(triples.data(), root, -root, leaves.data(), leafCount, error), 0);
    EXPECT_EQ(leaves, inOrder);
  }
}

TEST_F(HistoryBlock, BasesNumberSeveralHistoriesAsOne) {
  const Element solid = solidWithHistory(leaf(1));
  standin::setBlock(solid, Block::SecondHistory, threeLeaves);
  int leafBase = 10, tripleBase = 20;
  WorkAreaDescriptor descriptor;
  CallerArea<int> work{platform::dynar, descriptor};

  ASSERT_EQ(dcdhsb(solid, leafBase, tripleBase, descriptor, error), 0);
  // Only the second history is read here. Its leaf 3 becomes 10 + 3 = 13 and its triple 1 becomes
  // 20 + 1 = 21. The table counts from 1, so this is its second triple, and the bases move on by 3
  // leaves and 2 triples.
  EXPECT_EQ(work.table().as<CsgTriple>()[2], (CsgTriple{1, -21, 13}));
  EXPECT_EQ(std::pair(leafBase, tripleBase), std::pair(13, 22));
  work.release();
}

TEST_F(HistoryBlock, TheDecodersAnswerWithoutReportingAndKeepTheirArray) {
  const Element solid = standin::create(ElementType::Solid);
  int leafBase = 0, tripleBase = 0;
  WorkAreaDescriptor descriptor;
  CallerArea<int> work{platform::dynar, descriptor};
  EXPECT_EQ(dcdhs1(solid, leafBase, tripleBase, descriptor, error), 1);
  EXPECT_EQ(error, 302);
  EXPECT_EQ(dcdhsb(solid, leafBase, tripleBase, descriptor, error), 1);
  EXPECT_EQ(error, 27);
  // The length claims six words where four are stored. The bases must stay untouched after each
  // refusal, since the next history would be numbered from them.
  standin::setBlock(solid, Block::History, HistoryWords{6, HistoryWord::operation(1), 1, 2});
  EXPECT_EQ(dcdhs1(solid, leafBase, tripleBase, descriptor, error), 1);
  EXPECT_EQ(error, 27);
  EXPECT_EQ(std::pair(leafBase, tripleBase), std::pair(0, 0));
  EXPECT_EQ(takeReports(), Reports{});

  standin::setBlock(solid, Block::History, threeLeaves);
  ASSERT_EQ(dcdhs1(solid, leafBase, tripleBase, descriptor, error), 0);
  const WorkAreaDescriptor first = descriptor;
  ASSERT_EQ(dcdhs1(solid, leafBase, tripleBase, descriptor, error), 0);
  EXPECT_EQ(std::tuple(descriptor.handle, descriptor.start), std::tuple(first.handle, first.start));
  // The second call writes over the first one's triples but numbers on from its bases: leaf 3
  // becomes 3 + 3 = 6 and triple 1 becomes 2 + 1 = 3.
  EXPECT_EQ(work.table().as<CsgTriple>()[2], (CsgTriple{1, -3, 6}));

  // The work takes n/2 + 3L words for n words and L leaves: 3 + 9 for three leaves, 4 + 12 for four. A larger
  // history makes the array exactly that long.
  EXPECT_EQ(descriptor.capacity, 12);
  standin::setBlock(solid, Block::History, operation(1, threeLeaves, leaf(4)));
  ASSERT_EQ(dcdhs1(solid, leafBase, tripleBase, descriptor, error), 0);
  EXPECT_EQ(descriptor.capacity, 16);
  work.release();
}

TEST_F(HistoryBlock, RefusesWhatIsNotOneTree) {
  const std::int16_t op = HistoryWord::operation(1);
  // In turn: a zero length, a negative length, an operation without operands, a leaf that ends the
  // tree too early, a missing operand, a leaf left over, a length beyond the stored words, and a
  // leaf number that is too large.
  for (const HistoryWords& words : std::vector<HistoryWords>{{0},
                                                             {-4, op, 1, 2},
                                                             {2, op},
                                                             {4, 1, op, 2},
                                                             {4, op, op, 1},
                                                             {5, op, 1, 2, 3},
                                                             {6, op, op, 1},
                                                             {4, op, 1, 0x4001}}) {
    decode(words);
    EXPECT_EQ(takeReports(), (Reports{{3, "CSGLHI  "}})) << ::testing::PrintToString(words);
  }

  int count = 0;
  EXPECT_EQ(csgllh(standin::create(ElementType::Solid), count, error), 1);
  EXPECT_EQ(error, 2);
  EXPECT_EQ(csgllh(standin::create(ElementType::Face), count, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{1, "CSGLHI  "}}));
}

// Operation 7 is the pass-through. The array holds the decoded triples and, right behind them, the
// plain ones. There the root's operand -2 becomes -1, because the pass-through was removed and its
// right operand is triple 1.
TEST_F(HistoryBlock, PassThroughsGiveWayToTheirRightOperand) {
  const Element solid = solidWithHistory(operation(1, operation(7, leaf(1), operation(2, leaf(2), leaf(3))), leaf(4)));
  ScopedDescriptor array;
  int plainCount = 0;
  ASSERT_EQ(csglhs(solid, platform::data, array, plainCount, error), 0);

  const auto* triples = reinterpret_cast<const CsgTriple*>(entryAt<int>(platform::data, array.start));
  EXPECT_EQ(Triples(triples, triples + array.count + plainCount),
            (Triples{{2, 2, 3}, {7, 1, -1}, {1, -2, 4}, {2, 2, 3}, {1, -1, 4}}));

  // At the root there is nothing to give way to: the pass-through goes, and its right operand is the root.
  const Triples passThroughRoot{{2, 1, 2}, {7, 3, -1}};
  Triples plain(2);
  ASSERT_EQ(csgtri(passThroughRoot.data(), 2, plain.data(), plainCount, error), 0);
  plain.resize(plainCount);
  EXPECT_EQ(plain, (Triples{{2, 1, 2}}));
}

TEST_F(HistoryBlock, InconsistentTriplesAreReported) {
  // In turn: a pass-through that the root does not use, two triples that refer to each other, and
  // a lone leaf asked for as a branch.
  const Triples unusedPassThrough{{7, 1, 2}, {1, 3, 4}}, cycle{{1, -2, 1}, {1, -1, 2}}, lone{{0, 1, 0}};
  Triples output(2);
  int leaves[3], count = 0;
  csgtri(unusedPassThrough.data(), 2, output.data(), count, error);
  csgbrn(lone.data(), 1, -1, leaves, count, error);
  csgbrn(cycle.data(), 2, -2, leaves, count, error);
  EXPECT_EQ(error, 186);
  EXPECT_EQ(takeReports(), (Reports{{1, "CSGTRI  "}, {1, "CSGBRN  "}, {2, "CSGBRN  "}}));
}

TEST_F(HistoryBlock, EachFailedAllocationIsReportedAtItsStep) {
  const Element solid = solidWithHistory(threeLeaves);
  // Decoded before allocations start to fail, so that the second group of runs shows only the
  // steps of csgb10. The empty entry ending each group is the run in which nothing was refused.
  const Triples triples = decode(threeLeaves);
  std::vector<Reports> sent;

  failEachAllocation([&] {
    ScopedDescriptor array;
    int plainCount = 0;
    csglhs(solid, platform::data, array, plainCount, error);
    sent.push_back(takeReports());
  });
  failEachAllocation([&] {
    rangeOf(threeLeaves, triples, -1);
    sent.push_back(takeReports());
  });

  EXPECT_EQ(sent, (std::vector<Reports>{{{2036, "csglhs;"}},
                                        {{4, "CSGLHI  "}, {3004, "csglhs;"}},
                                        {},
                                        {{1186, "CSGB11  "}, {1186, "CSGB10  "}},
                                        {{2036, "CSGB11  "}, {1036, "CSGB10  "}},
                                        {{1036, "CSGRAZ; "}, {3036, "CSGB11  "}, {1036, "CSGB10  "}},
                                        {{2, "CSGTAS  "}, {4036, "CSGB11  "}, {1036, "CSGB10  "}},
                                        {{4036, "CSGB11  "}, {1036, "CSGB10  "}},
                                        {}}));
}

TEST_F(HistoryBlock, ScratchThatCannotBeHadIsReported) {
  const Triples passThrough{{2, 1, 2}, {7, 3, -1}, {1, -2, 4}};
  const Triples triples = decode(threeLeaves);
  std::vector<std::pair<int, Reports>> sent;

  failEachAllocation([&] {
    Triples plain(3);
    int plainCount = 0;
    csgtri(passThrough.data(), 3, plain.data(), plainCount, error);
    sent.emplace_back(error, takeReports());
  });
  failEachAllocation([&] {
    int leaves[3] = {}, leafCount = 0;
    csgbrn(triples.data(), 2, -2, leaves, leafCount, error);
    sent.emplace_back(error, takeReports());
  });
  failEachAllocation([&] {
    HistoryWords words(threeLeaves.size());
    sent.emplace_back(dcdhs2(triples.data(), 2, words.data()), takeReports());
  });

  // dcdhs2 has no error argument, so its refusal shows only as a return value of 1, without a
  // report.
  EXPECT_EQ(sent, (std::vector<std::pair<int, Reports>>{{36, {{1, "CSGTRI  "}}},
                                                        {36, {{2, "CSGTAS  "}, {2, "CSGTRI  "}}},
                                                        {0, {}},
                                                        {36, {{3, "CSGBRN  "}}},
                                                        {0, {}},
                                                        {1, {}},
                                                        {0, {}}}));
}

}  // namespace
}  // namespace yelt
