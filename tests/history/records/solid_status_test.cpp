/*
 * Reads and writes status bits on solids, then checks the queries and texts that depend on the
 * state of a solid. The solids come from sample builders, and their entities are altered between
 * calls to force other answers. Bits are read back through a helper that fails the test on a
 * nonzero status or on a value other than 0 and 255.
 */
#include "history/records/solid_status.h"

#include "samples/histories.h"
#include "samples/solids.h"
#include "standin/entities/standing.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {
namespace {

struct SolidStatus : HostTest {
  bool bitOf(Element element, int bit) {
    // Starts at 7, which is neither 0 nor 255, so a read that leaves the value unset fails the
    // check below.
    LogicalByte value = 7;
    EXPECT_EQ(csglcs(element, bit, value, error), 0);
    EXPECT_TRUE(value == 0 || value == 255);
    return value != 0;
  }
};

TEST_F(SolidStatus, TheFirstWriteMakesAHeaderThatCountsTheLabels) {
  for (const bool temporary : {false, true}) {
    const Element solid = samples::cubesInRow(3).solid;
    standin::attach(solid, standin::Standing{.temporary = temporary});
    // Before the first write the bits have defaults: 11 reads as off, the other four as on.
    for (int bit : {10, 11, 12, 13, 14}) EXPECT_EQ(bitOf(solid, bit), bit != 11);

    ASSERT_EQ(csgecs(solid, 15, 255, error), 0);
    EXPECT_EQ(valuesOf(blockOf(solid, Block::Header).table<std::uint16_t>(0, 4)),
              (std::vector<std::uint16_t>{18, 1, 10160, 0x9000}));

    int answer = 0;
    csgecs(solid, 12, 0, error);
    csgqaj(solid, answer, error);
    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(bitOf(solid, 15));
    // After this pair of calls bit 15 is off, though it stayed on while bit 12 was off.
    csgecs(solid, 12, 255, error);
    csgqaj(solid, answer, error);
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(bitOf(solid, 15));
  }
}

TEST_F(SolidStatus, ABorrowerIsReadThroughButNotWritten) {
  const samples::Sample box = samples::cuboid();
  csgecs(box.solid, 11, 255, error);
  const Element borrower = standin::create(244, ElementType::Solid);
  standin::addParent(borrower, box.solid);
  EXPECT_TRUE(bitOf(borrower, 11));
  EXPECT_EQ(csgecs(borrower, 11, 0, error), 1);
  EXPECT_EQ(error, 27);

  // Without the header of one piece the write fails, and bit 11 of the whole solid must stay on.
  standin::entity(box.pieces[0]).blocks.erase(Block::Header);
  EXPECT_EQ(csgecs(box.solid, 11, 0, error), 1);
  EXPECT_EQ(error, 186);
  EXPECT_TRUE(bitOf(box.solid, 11));
  EXPECT_EQ(takeReports(), (Reports{{1, "CSGECS  "}, {2, "CSGECS  "}}));
}

TEST_F(SolidStatus, SelectionCriteria) {
  const Element exact = solidOf({});
  csgecs(exact, StatusBit::Exact, 255, error);
  const Element assembly = standin::create(24, 2);
  standin::appendToChain(126, assembly, standin::create(ElementType::Point));
  const std::pair<Element, Ints> acceptedBy[] = {{exact, {4, 7}},
                                                 {solidOf({}), {2, 7}},
                                                 {standin::create(18, 3), {1, 7}},
                                                 {standin::create(18, 2), {}},
                                                 {assembly, {}},
                                                 {standin::create(24, 2), {1, 7}},
                                                 {standin::create(7), {8}}};
  for (const auto& [element, expected] : acceptedBy) {
    Ints accepted;
    for (std::uint8_t criteria : {1, 2, 4, 7, 8})
      if (lsoass(element, typeOf(element), 0, criteria) == -1) accepted.push_back(criteria);
    EXPECT_EQ(accepted, expected) << "element " << element;
  }
  // The limit lies between the two samples: 100 gives 0 and 101 gives -1.
  EXPECT_EQ(leckod(samples::solidWithHistory(samples::oneSidedHistory(3, 100))), 0);
  EXPECT_EQ(leckod(samples::solidWithHistory(samples::oneSidedHistory(3, 101))), -1);
}

TEST_F(SolidStatus, IdentifierTexts) {
  const samples::Sample cubes = samples::cubesInRow(12);
  const auto textOf = [&] {
    char text[kIdentifierLength];
    int length = 0;
    soidfc(cubes.solid, cubes.primitives.back(), 0, length, text, error);
    // The text is built from the returned length, so it needs no closing zero.
    return std::string(text, length);
  };
  standin::entity(cubes.solid).identifier = "ROW";
  EXPECT_EQ(textOf(), "CUBE12 ( ROW )");
  standin::entity(cubes.solid).identifier = std::string(70, 'x');
  // 9 characters before the name, 61 of it and 2 after make 72: the name is cut, not the closing
  // bracket.
  EXPECT_EQ(textOf(), "CUBE12 ( " + std::string(61, 'x') + " )");
  standin::entity(cubes.solid).type = ElementType::OpenSolid;
  EXPECT_EQ(textOf(), "CUBE12");
  standin::setBlockBytes(cubes.primitives.back(), 110, "lid     ", 8);
  EXPECT_EQ(textOf(), "CUBE( lid )");
}

}  // namespace
}  // namespace yelt
