/*
 * Checks how the relation blocks of a solid's operations become face rename rules, how a face name
 * is followed through such rules, and which supports a face of an operation has. The fixture
 * builds a cuboid with operations on it, reads its rules with sijlo1, and feeds handwritten rules
 * to sijlo2, so reading and following are tested apart. A face name is an operand and a number,
 * either local or counted through the whole solid, and sijlo5 converts between the two forms.
 */
#include "history/paths/face_following.h"
#include "history/paths/supports.h"
#include "tests/history/paths/references.h"

namespace yelt {
namespace {

using Rules = std::vector<FaceRenameRule>;
using Names = std::vector<FaceName>;
using namespace PrimitiveType;

// Local names hold the operand and djrel + 2, so a is face 1 of operand 1 and d is face 2 of
// operand 3.
constexpr FaceName a{1, 3}, b{2, 3}, c{3, 3}, d{3, 4};

template <class T>
int countOf(const std::vector<T>& values) {
  return static_cast<int>(values.size());
}

struct RenameRules : HostTest {
  /// A cuboid with the given operations on it in turn. Each has paths to the cuboid's faces 1 to 4 as its parents.
  static Element solidWith(std::vector<Element> operands) {
    operands.insert(operands.begin(), primitiveWith(Cuboid));
    const Element solid = solidOf(operands);
    standin::setBlock(solid, Block::History, samples::oneSidedHistory(countOf(operands)));
    // Parent n of an operation is thus face n of the cuboid, local name {1, n + 2}. A relation
    // that cites a parent rank above 4 refers to nothing.
    for (int irel : Numbers{2, countOf(operands)})
      for (int djrel : oneTo(4)) standin::addParent(parentOf(solid, irel), facePath(solid, {1, djrel}));
    return solid;
  }

  Rules rulesOf(Element solid, int branch = 0) {
    ScopedList<FaceRenameRule> renames, links;
    EXPECT_EQ(sijlo1(solid, branch, data, renames, data, links, error), 0);
    filletLinks = valuesOf(links.entries());
    return valuesOf(renames.entries());
  }

  // The results of all faces gather in one list. A face that leads nowhere adds no entry, so the
  // list can be shorter than the input.
  Names follow(const Rules& rules, const Rules& links, const Names& faces, int mode = FollowMode::LocalToEnd,
               Element searched = 0) {
    ScopedTree tree;
    ScopedList<FaceName> results;
    for (const FaceName& face : faces)
      EXPECT_EQ(sijlo2(mode, searched, data, tree, rules.data(), countOf(rules), links.data(), countOf(links), face,
                       data, results, error),
                0);
    return valuesOf(results.entries());
  }

  Rules filletLinks;
};

// Both layouts state the same relations. Triple {3, 5, 1} ties face 5 of the operation to parent
// 1, which gives {1, 3} to {2, 7}. The group entry {2, 5, 1, 3} names operand 1 and local number 3
// outright.
TEST_F(RenameRules, EachKindOfOperationContributesItsOwnRulesInEitherLayout) {
  const FaceRenameRule continued{{1, 3}, {2, 7}}, maybe{{1, 4}, {2, 8}}, merged{{1, 6}, {1, 5}};
  const struct {
    int subtype;
    Rules expected;
  } cases[] = {{Fillet, {merged}},
               {Draft, {continued, maybe, merged}},
               {Chamfer, {merged}},
               {Shell, {merged}},
               {Until, {continued, merged}},
               {Thickness, {continued, maybe, merged}},
               {Transformation, {continued, maybe, merged}},
               {Trim, {continued, maybe, merged}},
               {Pattern, {}}};
  // The last two entries are merges: {1, 5, 1, 6} sends {1, 6} to {1, 5}, and a face merged with
  // itself gives no rule. An entry for operand 0 gives none either.
  const std::vector<Ints> groups{{2, 5, 1, 3}, {1, 5, 1, 4}, {4, 6, 1, 4}, {4, 6, 0, 4}, {1, 5, 1, 6}, {1, 5, 1, 5}};
  const std::vector<Ints> triples{{3, 5, 1}, {1, 5, 2}, {4, 6, 2}, {2, 6, 9}, {0, 3, 4}, {0, 3, 3}};
  for (const auto& each : cases)
    for (const auto* entries : {&groups, &triples}) {
      const Element operation = operationOf(each.subtype);
      storeRelations(operation, *entries, 2);
      EXPECT_EQ(rulesOf(solidWith({operation})), each.expected) << each.subtype;
      EXPECT_EQ(filletLinks, Rules{});
    }
}

TEST_F(RenameRules, OnlySomeOperationsTakePart) {
  const Element fillet = operationOf(Fillet), draft = operationOf(Draft), moved = operationOf(Transformation);
  const Element solid = solidWith({fillet, draft, moved});
  storeRelations(fillet, {{2, 1, 1}});
  storeRelations(draft, {{2, 1, 2}, {0, 3, 4}}, 1);
  storeRelations(moved, {{2, 1, 3}});
  const FaceRenameRule ofDraft{{1, 4}, {3, 3}}, merged{{1, 6}, {1, 5}}, ofMove{{1, 5}, {4, 3}};
  EXPECT_EQ(rulesOf(solid), (Rules{ofDraft, merged, ofMove}));
  EXPECT_EQ(rulesOf(solid, -2), (Rules{ofDraft, merged}));

  // With both records and the operation code of the history changed, only the draft's own rename
  // is left. The fillet's relation {2, 1, 1} now appears as a link, kept apart from the renames.
  StoredBytes{}.words(28, {1, 0, 2}).storeAs(moved, Block::Parameters);
  StoredBytes{}.words(20, {14}).at(56, 0.0).storeAs(draft, Block::Parameters);
  standin::setBlock(solid, Block::History, samples::oneSidedHistory(4, 101));
  EXPECT_EQ(rulesOf(solid), Rules{ofDraft});
  EXPECT_EQ(filletLinks, (Rules{{{1, 3}, {2, 3}}}));

  // Byte 3 of the activity block holds the state. Setting it on the draft alone empties both
  // lists, the fillet's link included.
  StoredBytes{}.at(3, std::uint8_t{1}).storeAs(draft, Block::Activity);
  EXPECT_EQ(rulesOf(solid), Rules{});
  EXPECT_EQ(filletLinks, Rules{});
}

// Entries of kind 10 carry face 0 and are numbered while being read. The record counts 5 faces, so
// they become faces 6 and 7, local 8 and 9. The stored block keeps its zeros.
TEST_F(RenameRules, OffsetFacesAreNumberedAfterThoseOfTheRecord) {
  const Element thickness = primitiveWith(Thickness, StoredBytes{}.words(18, {1}).words(24, {1, 0, 0, 5}));
  storeRelations(thickness, {{10, 0, 1}, {2, 2, 2}, {10, 0, 3}});
  EXPECT_EQ(rulesOf(solidWith({thickness})), (Rules{{{1, 3}, {2, 6 + 2}}, {{1, 4}, {2, 4}}, {{1, 5}, {2, 7 + 2}}}));
  EXPECT_EQ(blockOf(thickness, Block::FaceCounts).read<std::int16_t>(26), 0);

  ScopedList<int> ranks;
  ASSERT_EQ(sosjtp(thickness, 7, data, ranks, error), 0);
  EXPECT_EQ(valuesOf(ranks.entries()), Ints{3});
}

TEST_F(RenameRules, BadRequestsAndDamagedBlocksAreRefused) {
  const Element draft = operationOf(Draft), solid = solidWith({draft});
  ScopedList<FaceRenameRule> renames, links;
  ScopedList<int> words;
  EXPECT_EQ(sijlo1(solid, 1, data, renames, data, links, error), 1);
  EXPECT_EQ(sijlo1(solid, 0, data, words, data, links, error), 1);
  // The block claims 500 entries but holds none. sijlo1 meets the draft's copy, tosijl the solid's
  // own.
  for (Element owner : {draft, solid}) StoredBytes{}.words(4, {9, 500, 0, 0, 0, 500}).storeAs(owner, Block::FaceCounts);
  EXPECT_EQ(sijlo1(solid, 0, data, renames, data, links, error), 1);
  tosijl(solid, data, renames, error);
  EXPECT_EQ(takeReports(),
            (Reports{{11000, "SIJLO1;"}, {2027, "SIJLO1;"}, {1186, "SIJLO3;"}, {7186, "SIJLO1;"}, {1186, "TOSIJL ;"}}));
}

// Rules chain whatever their order, and the first rule of a face wins. A cycle stops before a name
// already met: a to b to c and back to b gives c. A face without a rule, or renamed to itself,
// gives nothing.
TEST_F(RenameRules, AFaceIsFollowedToTheEndAndCyclesEnd) {
  EXPECT_EQ(follow({{b, c}, {a, b}}, {}, {a, d}), Names{c});
  EXPECT_EQ(follow({{a, b}, {b, a}}, {}, {a}), Names{b});
  EXPECT_EQ(follow({{a, b}, {b, c}, {c, b}}, {}, {a}), Names{c});
  EXPECT_EQ(follow({{a, a}}, {}, {a}), Names{});
  EXPECT_EQ(follow({{a, b}, {a, c}}, {}, {a}), Names{b});
  // The links of fillets serve only a face that the renames leave alone.
  EXPECT_EQ(follow({{b, d}}, {{a, b}, {b, a}, {a, c}}, {b, a}), (Names{d, d}));
}

TEST_F(RenameRules, AFaceIsFollowedUntilTheSolidHasIt) {
  // The three cubes start at 2, 15 and 28. No face 7 or 8 exists.
  const Element solid = samples::cubesInRow(3, {.placement = {}, .smart = false}).solid;
  constexpr FaceName gone{2, 9}, goneToo{3, 10};
  const auto until = [&](const Rules& rules) { return follow(rules, {}, {a}, FollowMode::SolidUntilPresent, solid); };
  // Solid numbers are start + local - 2, so c is 28 + 3 - 2 = 29. That face exists, and the rule
  // on to d is not used. The last rule starts at the solid number of gone and must not match,
  // because rules are compared in local form.
  EXPECT_EQ(until({{a, gone}, {gone, c}, {c, d}, {{2, 22}, b}}), (Names{{3, 29}}));
  EXPECT_EQ(until({{a, gone}, {gone, goneToo}, {goneToo, gone}}), (Names{{3, 36}}));
  EXPECT_EQ(until({{a, gone}, {gone, b}, {gone, c}}), Names{});

  ScopedTree tree;
  ScopedList<FaceRenameRule> renames, links;
  ScopedList<FaceName> results;
  ASSERT_TRUE(renames.array().append({b, c}));
  const FaceName face{2, 16};
  for (int call = 0; call < 2; ++call)
    ASSERT_EQ(sijlou(FollowMode::SolidToEnd, solid, 0, data, tree, data, renames, data, links, &face, 1, data, results,
                     error),
              0);
  EXPECT_EQ(valuesOf(results.entries()), (Names{{3, 29}, {3, 29}}));

  // The faces are converted in a copy of the host's, which the host may refuse.
  standin::failAllocation(1);
  EXPECT_EQ(
      sijlou(FollowMode::SolidToEnd, solid, 0, data, tree, data, renames, data, links, &face, 1, data, results, error),
      1);
  EXPECT_EQ(takeReports(), (Reports{{6036, "SIJLOU;"}}));
  EXPECT_EQ(face, (FaceName{2, 16}));
  EXPECT_EQ(results.size(), 2);
}

// Each face is converted with the first face number of its operand, found on a stack that is then released: one the
// host cannot release ends the conversion before that face.
TEST_F(RenameRules, FaceNamesAreConvertedUntilAStackCannotBeReleased) {
  // The three cubes start at 2, 15 and 28.
  const Element solid = samples::cubesInRow(3, {.placement = {}, .smart = false}).solid;
  ScopedTree tree;
  Names faces{{2, 16}, {3, 30}, {0, 7}};
  ASSERT_EQ(sijlo5(NameConversion::ToLocal, solid, data, data, tree, faces.data(), 3, error), 0);
  EXPECT_EQ(faces, (Names{{2, 3}, {3, 4}, {0, 7}}));

  // The first face is back in solid form while the second stays local, so after a failure the
  // array holds both forms.
  standin::edgeAnswers().failedStackRelease = 2;
  EXPECT_EQ(sijlo5(NameConversion::ToSolid, solid, data, data, tree, faces.data(), 3, error), 1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(takeReports(), (Reports{{11000, "SIJLO5 ;"}}));
  EXPECT_EQ(faces, (Names{{2, 16}, {3, 4}, {0, 7}}));
}

using Supports = RenameRules;

// A corner is looked up by its rank among the corners: face 4 of 5, with two corners, is corner 1
// and reads the entries of 1 and -1. Ranks come out sorted and without repeats.
TEST_F(Supports, TheTriplesOfAFaceOrOfItsCornerNameItsSupports) {
  // Faces 1 to 3 are ordinary, 4 and 5 are corners.
  const std::vector<Ints> triples{{2, 1, 4}, {2, 1, 2},   {3, 1, 4}, {4, 1, 9}, {2, 2, 5},
                                  {2, 3, 6}, {5, -1, -3}, {6, 2, 8}, {5, -2, 3}};
  // The entry {5, -1, -3} separates the kinds: a chamfer returns -3 as it stands, while a fillet
  // or draft puts the supports of face 3 in its place, here 6.
  const struct {
    int subtype, djrel;
    Ints expected;
    int code = 0;
  } cases[] = {{Chamfer, 1, {2, 4}},   {Chamfer, 5, {3, 5}}, {Chamfer, 4, {-3, 2, 4}}, {Fillet, 5, {3, 5}},
               {Fillet, 4, {2, 4, 6}}, {Draft, 5, {5}},      {Draft, 4, {2, 4, 6}},    {Fillet, 6, {}},
               {Draft, 6, {}, 5256},   {Draft, 0, {}, 5256}, {Until, 5, {}, 8256},     {Trim, 1, {}, 2027}};
  for (const auto& each : cases) {
    const Element operation = operationOf(each.subtype);
    storeRelations(operation, triples, 0, 5, 2);
    ScopedList<int> ranks;
    sosjtp(operation, each.djrel, data, ranks, error);
    EXPECT_EQ(valuesOf(ranks.entries()), each.expected) << each.subtype << ", face " << each.djrel;
    EXPECT_EQ(takeReports(), each.code ? (Reports{{each.code, "SOSJTP ;"}}) : Reports{});
  }
}

// The records form a tree in depth-first order, each with the size of its subtree, itself
// included. Two children behind record 5 raise it from 1 to 3 and its parent, record 2, from 4 to
// 6. Record 3, a sibling, keeps its 2.
TEST_F(Supports, NewChildrenCountOnlyForTheirAncestors) {
  ScopedList<SupportWorkRecord> tree;
  ScopedList<int> children;
  for (const SupportWorkRecord& record : {SupportWorkRecord{1, 1, 1, 0, 0},
                                          {2, 1, 4, 0, 0},
                                          {3, 2, 2, 0, 0},
                                          {4, 3, 1, 0, 0},
                                          {5, 2, 1, 0, 0},
                                          {6, 1, 1, 0, 0}})
    ASSERT_TRUE(tree.array().append(record));
  ASSERT_TRUE(children.array().append(7) && children.array().append(8));

  ASSERT_EQ(sorgre(PathKind::Face, 5, data, children, data, children, data, children, data, tree, error), 0);
  std::vector<Ints> records;
  for (const SupportWorkRecord& record : tree.entries())
    records.push_back({record.elements, record.depth, record.subtreeSize, record.path});
  EXPECT_EQ(records, (std::vector<Ints>{{1, 1, 1, 0},
                                        {2, 1, 6, 0},
                                        {3, 2, 2, 0},
                                        {4, 3, 1, 0},
                                        {5, 2, 3, 0},
                                        {7, 3, 1, 7},
                                        {8, 3, 1, 8},
                                        {6, 1, 1, 0}}));
  EXPECT_EQ(sorgre(PathKind::Face, 0, data, children, data, children, data, children, data, tree, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{1256, "SORGRE ;"}}));
}

}  // namespace
}  // namespace yelt
