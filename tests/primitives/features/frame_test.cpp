// What all the feature kinds do alike: they number their faces, and withstand a damaged block.
#include "primitives/features/roles.h"
#include "tests/primitives/features/feature_fixture.h"

namespace yelt {
namespace {

using namespace samples;

// Supplies every test with the same sample blocks, always applied to six faces, so that a parent
// number 2 exists for the questions about roles.
struct FeatureFrameTest : FeatureTest {
  /// A block of each kind. The fillet has one for each type of record, which comes last: there a cut is hardest to
  /// notice.
  std::vector<std::pair<int, Parameters>> all() const {
    std::vector<std::pair<int, Parameters>> kinds{
        {28, draftParameters({{1, 1, 5}, {1, 1, 5}}, {2})},
        {30, chamferParameters({{{edgeChamfer(1, 22, 1, 1, 2)}}, {{edgeChamfer(2, 30, 1, 1, 45)}}})},
        {32, shellParameters(1, 0, 2)},
        {36, untilParameters({{1, 1}, {2, 2}})},
        {40, thicknessParameters({1, 2})},
        {48, trimParameters({{1, 2}, {2, 3}})},
    };
    // Every fillet starts with a plain edge record, followed by the type under test.
    for (const ConstraintRecord& last :
         {edgeFillet(2, 1), variableFillet(2, {{1, 0}, {2, 1}}), lawFillet(2, {{1, 0}, {2, 1}}),
          sharedEdgesFillet(2, 3, 1), faceFaceFillet(2, 3, 1), rollingFillet({2, 3, 4}), tritangentFillet(2, 3, 4)})
      kinds.emplace_back(26, filletParameters({{{edgeFillet(1, 1)}}, {{last}}}));
    return kinds;
  }

  /// The first feature of a subtype in that list.
  Element make(int subtype) {
    // For 26 this is the fillet with two plain edge records. A subtype that is not listed gives 0.
    for (const auto& [kind, parameters] : all())
      if (kind == subtype) return builder->applyFeature(subtype, parameters, faces(6));
    return 0;
  }

  // Puts the questions for chamfers and fillets to a primitive of any kind and ignores the
  // answers: what counts is that the calls return.
  void askForRoles(Element primitive) {
    int record = 0, other = 0, role = 0, sign = 0;
    RukCstFilletType type{};
    double radius = 0;
    RolePathDansChanfrein(primitive, parentOf(primitive, 2), record, other, role, sign);
    RolePathDansFillet(primitive, parentOf(primitive, 2), 0, record, type, role, sign, radius);
    RoleRedgeDansFillet(primitive, parentOf(primitive, 2), record, other);
  }
};

TEST_F(FeatureFrameTest, FaceMapsGoThereAndBack) {
  struct Counts {
    std::int16_t total, propagated, connecting, shell;
  };
  // The runs of a row add up to one less than its faceCount, as for the first fillet: 2 + 3 + 2 =
  // 7 against 8. In rows with counts and runs that sum is also the stored total.
  const struct {
    int subtype;
    const char* logo;
    Counts counts;
    int faceCount;
    std::vector<Ints> runs;  // the surface codes in the order of the faces, each with how many it has
    int reportPastTheEnd;
  } cases[] = {
      {26, "FILL", {7, 3, 0, 0}, 8, {{14, 2}, {15, 3}, {16, 2}}, 96020256},
      {26, "FILL", {}, 3, {{14, 2}}, 0},
      {28, "DRAF", {10, 3, 0, 0}, 11, {{40, 2}, {41, 5}, {42, 3}}, 95030027},
      {30, "CHAM", {5, 0, 0, 0}, 6, {{72, 2}, {73, 3}}, 95020256},
      {30, "CHAM", {}, 3, {{70, 2}}, 0},
      {32, "SHEL", {4, 0, 0, 0}, 5, {{52, 4}}, 92020027},
      {36, "SPRT", {5, 2, 3, 0}, 6, {{60, 2}, {61, 3}}, 91020027},
      {36, "SPRT", {}, 2, {{61, 1}}, 91020027},
      {40, "THCK", {6, 0, 0, 2}, 7, {{70, 4}, {71, 2}}, 91020027},
      {40, "THCK", {}, 1, {}, 91020027},
      {48, "LIMI", {6, 0, 0, 0}, 1, {}, 0},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.logo);
    const Element primitive = make(expected.subtype);
    const auto [total, propagated, connecting, shell] = expected.counts;
    // A row of zeros stores no block at all, so the kind has to number its faces without it: the
    // fillet and the chamfer with two records each then have two.
    if (total != 0)
      BlockBytes{24}.words(4, {total, 0, propagated, connecting, 0, 0, shell}).store(primitive, Block::FaceCounts);
    int count = 0;
    RukUnicodeString name;
    EXPECT_EQ(open(primitive)->GetNbJrel(count), 0);
    EXPECT_EQ(count, expected.faceCount);
    RukSolPrimitive::GetName(solid, primitive, name);
    EXPECT_TRUE(std::string{name.ConvertToChar()}.starts_with(expected.logo));

    // The face number runs on across the runs, while numsur starts again at 1 in each of them.
    int face = 0, code = 0, number = 0, djrel = 0;
    for (const Ints& run : expected.runs) {
      for (int numsur : oneTo(run[1])) {
        EXPECT_EQ(RukSolPrimitive::GetItysurNumsurFromDJrel(primitive, ++face, code, number), 0);
        EXPECT_EQ(RukSolPrimitive::GetDJrelFromItysurNumsur(primitive, run[0], numsur, djrel), 0);
        EXPECT_EQ((Ints{code, number, djrel}), (Ints{run[0], numsur, face}));
      }
    }
    // One face past the last run. Its result is not compared, but takeCodes then covers the whole
    // case, so a report from any call above would show up as well.
    RukSolPrimitive::GetItysurNumsurFromDJrel(primitive, face + 1, code, number);
    EXPECT_EQ(takeCodes(), expected.reportPastTheEnd ? Ints{expected.reportPastTheEnd} : Ints{});
  }
}

TEST_F(FeatureFrameTest, AStoredMapComesFirstAndUnknownSurfacesAreRefused) {
  for (const int subtype : {26, 28, 30, 32, 36, 40, 48}) {
    const Element primitive = make(subtype);
    // The single entry maps face 9 to number 4 of surface 99, a code that no kind uses by itself,
    // so the answer can only come from the map.
    BlockBytes{}.words(0, {1, 1, 0, 0, 99, 4, 9}).store(primitive, Block::FaceMap);
    int code = 0, number = 0, djrel = 0;
    RukSolPrimitive::GetItysurNumsurFromDJrel(primitive, 9, code, number);
    RukSolPrimitive::GetDJrelFromItysurNumsur(primitive, 99, 4, djrel);
    // Subtypes 36 and 48 do not consult the map, and the zeros set above remain.
    EXPECT_EQ((Ints{code, number, djrel}), subtype == 36 || subtype == 48 ? Ints(3) : (Ints{99, 4, 9}));
  }
  EXPECT_EQ(takeCodes(), (Ints{91020027, 92010027}));

  // With a total of 6, of which 2 are shell faces, a thickness has four faces of code 70 and two
  // of 71. Number 5 of code 70 is thus within the total but refused, as is number 3 of 71.
  for (const Ints& surface : std::vector<Ints>{
           {32, 52, 7}, {40, 72, 1}, {40, 70, 7}, {40, 70, 5}, {40, 71, 3}, {36, 60, 0}, {36, 60, 3}, {36, 61, 5}}) {
    const Element primitive = make(surface[0]);
    BlockBytes{24}.words(4, {6, 0, 2, 4, 0, 0, 2}).store(primitive, Block::FaceCounts);
    int djrel = 0;
    EXPECT_EQ(RukSolPrimitive::GetDJrelFromItysurNumsur(primitive, surface[1], surface[2], djrel), 27);
  }
  EXPECT_EQ(takeCodes(), (Ints{94020027, 92010027, 92020027, 92050027, 92060027, 92020027, 92050027, 92060027}));
}

TEST_F(FeatureFrameTest, ABlockCutShortIsRefusedAtEveryLength) {
  for (const auto& [subtype, parameters] : all()) {
    const Element primitive = builder->applyFeature(subtype, parameters, faces(6));
    // The whole block must open first, or the refusals below would prove nothing about the cut.
    ASSERT_TRUE(open(primitive));
    // Takes one unit off the end per round, down to and including the empty block.
    for (auto& units = standin::entity(primitive).blocks[Block::Parameters]; !units.empty();) {
      units = {units.begin(), units.end() - 1};
      // Drops the spare capacity so that a read past the end also leaves the allocation, where a
      // memory checker can notice it.
      units.shrink_to_fit();
      EXPECT_FALSE(open(primitive)) << "subtype " << subtype << " with " << units.size() << " units";
      askForRoles(primitive);
    }
  }
  // Only empties the list; which reports each length causes is left open.
  takeReports();
}

// Damages one 16-bit word at a time, so wider values are hit piece by piece. There is no
// expectation on the results: the test passes if every call comes back.
TEST_F(FeatureFrameTest, NoWrongWordInABlockDoesHarm) {
  constexpr std::int16_t kWrong[] = {0, 1, 2, 3, 9, -1, INT16_MAX, INT16_MIN};
  for (const auto& [subtype, parameters] : all()) {
    const Element primitive = builder->applyFeature(subtype, parameters, faces(6));
    // Gives face 3, asked for below, a place among six faces.
    BlockBytes{24}.words(4, {6, 0, 2}).store(primitive, Block::FaceCounts);
    for (std::int16_t& word : blockOf(primitive, Block::Parameters).as<std::int16_t>()) {
      const std::int16_t sound = word;
      for (const std::int16_t wrong : kWrong) {
        word = wrong;
        int code = 0, number = 0;
        // Some damaged blocks still open, and then the dump has to cope with the odd values too.
        if (const auto opened = open(primitive)) opened->Dump();
        RukSolPrimitive::GetItysurNumsurFromDJrel(primitive, 3, code, number);
        askForRoles(primitive);
        takeDump();
        takeReports();
      }
      // Restored before the next word, so that damage never adds up.
      word = sound;
    }
  }
}

}  // namespace
}  // namespace yelt
