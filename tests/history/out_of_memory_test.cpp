// What the kernel answers when its own lists cannot grow. It replaces the global allocator, which is why it is a
// program of its own: the others keep the sanitizers' checks of new and delete.
#include <algorithm>
#include <functional>
#include <utility>

#include "history/forms/feature_forms.h"
#include "history/forms/form_access.h"
#include "history/forms/form_cleanup.h"
#include "history/forms/label_queries.h"
#include "history/forms/listings.h"
#include "history/paths/face_following.h"
#include "history/paths/labels.h"
#include "history/paths/rename_rules.h"
#include "history/records/solid_status.h"
#include "history/reevaluation/pairing.h"
#include "history/trees/numbered_trees.h"
#include "history/trees/tree_builder.h"
#include "history/trees/tree_queries.h"
#include "samples/histories.h"
#include "samples/solids.h"
#include "standin/entities/model.h"
#include "support/status.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"
#include "tests/history/paths/references.h"
#include "tests/history/wire_fixture.h"
#include "tests/refused_allocations.h"

namespace yelt {
namespace {

using refusals::largeAllocationsBeforeRefusal;

/// Longer than the refused length, in 32-bit entries.
constexpr int kLongList = 1100;

/// As many parents as make their copied list a long one.
constexpr int kManyParents = 1000;
static_assert(kManyParents * sizeof(Element) >= refusals::kLargeBytes, "only the long lists are refused");

class OutOfMemory : public WireTest {
 protected:
  /// Refuses the first long list that `succeeds` asks for, then the second, and so on, until a run is refused
  /// nothing. Each refused run must fail; gives how many were refused.
  template <class Attempt>
  static int refuseEachList(Attempt succeeds) {
    for (int granted = 0;; ++granted) {
      largeAllocationsBeforeRefusal = granted;
      const bool succeeded = succeeds();
      const bool refused = std::exchange(largeAllocationsBeforeRefusal, -1) < 0;
      EXPECT_NE(succeeded, refused) << "with " << granted << " lists granted";
      if (!refused) return granted;
    }
  }

  /// Refuses the first long list that `attempt` asks for, then the second, and so on. Gives all the reports' codes.
  template <class Attempt>
  static Ints codesOfEachRefusal(Attempt attempt) {
    Ints codes;
    for (int granted = 0;; ++granted) {
      takeReports();
      largeAllocationsBeforeRefusal = granted;
      const int failed = attempt();
      const bool refused = std::exchange(largeAllocationsBeforeRefusal, -1) < 0;
      EXPECT_EQ(failed != 0, refused);
      if (!refused) return codes;
      for (const standin::SentReport& report : takeReports()) codes.push_back(report.code);
    }
  }

  /// A solid whose operands are all fillets.
  static Element solidOfFillets() {
    std::vector<Element> fillets(kManyParents);
    for (Element& fillet : fillets) fillet = primitiveWith(PrimitiveType::Fillet);
    return solidOf(fillets);
  }
};

TEST_F(OutOfMemory, TheFormsOfAForeignSolid) {
  const Element solid = standin::create(ElementType::ForeignSolid);
  for (int n = 0; n < kLongList; ++n) standin::appendToChain(Chain::ResolvedForms, solid, standin::create(253));
  standin::setBlock(standin::allElements().back(), Block::Header, std::vector<std::int64_t>(5));

  std::int64_t address = 0;
  int units = 0, parents = 0, forms = 0;
  EXPECT_GT(refuseEachList([&] {
              error = -1;
              const bool found = adrpso(solid, address, units, parents, forms, error);
              EXPECT_EQ(error, found ? 0 : 36);
              return found;
            }),
            0);
  EXPECT_EQ(forms, kLongList);
  EXPECT_EQ(takeReports(), Reports{});

  // Measuring its forms fails for want of memory, not as if it were no solid.
  int vertices = 0, edges = 0, loops = 0, faces = 0;
  largeAllocationsBeforeRefusal = 0;
  EXPECT_EQ(lrall0(solid, units, vertices, edges, loops, faces, error), 1);
  largeAllocationsBeforeRefusal = -1;
  EXPECT_EQ(error, 36);
  EXPECT_EQ(takeReports(), (Reports{{1, "LRALL0 ;"}}));

  // The last form's record is reached along the chain itself.
  EXPECT_EQ(refuseEachList([&] { return adrpel(solid, kLongList, address, units, error) != 0; }), 0);
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(OutOfMemory, ThePiecesOfBranchForms) {
  const samples::Bracket part = samples::bracket();
  for (int n = 0; n < kLongList; ++n) standin::addParent(part.shapeForm, standin::create(ElementType::Face));

  Element piece = 0;
  int ended = 0;
  EXPECT_GT(refuseEachList([&] {
              const bool answered = sofsib(part.solid, 0, piece, ended, error) == 0;
              EXPECT_EQ(takeReports(), (answered ? Reports{} : Reports{{36, "SOFSIB ;"}}));
              return answered;
            }),
            0);
  EXPECT_EQ(ended, 0);
  EXPECT_NE(piece, 0);
}

TEST_F(OutOfMemory, ACopyOfTheParentsFailsAtTheStepOfTheRoutinesRoom) {
  const Element solid = solidOfFillets();
  int reported = 0, counted = 0;
  ScopedDescriptor listA, listB;
  Element single = 0;
  const struct {
    std::string_view routine;
    std::function<int()> attempt;
    int firstCode;
  } cases[] = {
      {"sorcfs", [&] { return sorcfs(solid, 2, &single, listA, counted, error); }, 2036},
      {"soulot", [&] { return soulot(0, solid, platform::data, listA, platform::data, listB, error); }, 2036},
      {"sonetb", [&] { return sonetb(solid, reported, counted, error); }, 36},
      {"soupr3", [&] { return soupr3(solid, error); }, 3036},
  };
  for (const auto& [routine, attempt, firstCode] : cases) {
    const Ints codes = codesOfEachRefusal(attempt);
    ASSERT_FALSE(codes.empty()) << routine;
    EXPECT_EQ(codes.front(), firstCode) << routine;
    for (int code : codes) EXPECT_EQ(code % 1000, Status::NoMemory) << routine;
  }
}

TEST_F(OutOfMemory, LabelsAmongManyPiecesAreFoundOrTheSearchFailsWith36) {
  const Element holder = standin::create(ElementType::ClosedForm, FormKind::Holder);
  for (int n = 0; n < kManyParents; ++n) {
    const Element piece = standin::create(ElementType::ClosedForm);
    // The first has one label, of two units without faces, named (1, 5).
    StoredBytes head;
    if (n == 0) head.words(0, {0, 1}).words(40, {2, 0, 0, 0, 1, 5}).at(55, std::uint8_t{0});
    head.at(39, std::uint8_t{0}).storeAs(piece, Block::Header);
    standin::addParent(holder, piece);
  }
  int index = 0, number = 0;
  Element form = 0;
  EXPECT_EQ(codesOfEachRefusal([&] { return sorlsv(holder, 1, index, number, form, error); }), Ints{36});
  EXPECT_EQ((Ints{index, number, form}), (Ints{1, 1, parentOf(holder, 1)}));

  // Only the first names a face by key 5.
  ScopedDescriptor labels;
  EXPECT_EQ(codesOfEachRefusal([&] { return socssv(holder, 0, 5, labels, platform::data, 0, 0, error); }), Ints{36});
  EXPECT_EQ(labels.count, 1);
}

TEST_F(OutOfMemory, ANodeTreeFailsAtTheStepOfItsExpansion) {
  const Element solid = solidOfFillets();
  ScopedDescriptor tree(EntryKind::Bits64);
  const Ints codes = codesOfEachRefusal([&] {
    return sogarb(solid, platform::data, platform::data, tree, {}, 0, 0, 0, 0, Selection::AllSolids, 0, error);
  });
  // The solid's expansion at the room for its parameters, then the construction at that expansion.
  const Ints expected{3, 5};
  EXPECT_NE(std::search(codes.begin(), codes.end(), expected.begin(), expected.end()), codes.end());
}

TEST_F(OutOfMemory, TheRulesOfAWideBranch) {
  const Element solid = solidOf(Ints(kLongList + 1, primitiveWith(PrimitiveType::Cuboid)));
  standin::setBlock(solid, Block::History, samples::oneSidedHistory(kLongList + 1));
  EXPECT_GT(refuseEachList([&] {
              ScopedList<FaceRenameRule> renames, links;
              const bool built = sijlo1(solid, 0, data, renames, data, links, error) == 0;
              EXPECT_EQ(takeReports().empty(), built);
              return built;
            }),
            0);
}

TEST_F(OutOfMemory, ManyFacesFollowed) {
  constexpr FaceName a{1, 3}, b{2, 3};
  const std::vector<FaceName> faces(kLongList, a);
  EXPECT_GT(refuseEachList([&] {
              ScopedTree tree;
              ScopedList<FaceRenameRule> renames, links;
              ScopedList<FaceName> results;
              EXPECT_TRUE(renames.array().append({a, b}));
              const bool followed = sijlou(FollowMode::LocalToEnd, 0, 0, data, tree, data, renames, data, links,
                                           faces.data(), kLongList, data, results, error) == 0;
              EXPECT_EQ(takeReports().empty(), followed);
              return followed;
            }),
            0);
}

TEST_F(OutOfMemory, TheSharersOfALongProfile) {
  Points corners;
  for (int n = 0; n <= kLongList; ++n) corners.push_back({static_cast<double>(n), static_cast<double>(n % 2), 0});
  const Ints profile = lines(corners);
  const Element twin = prism(profile), primitive = prism(profile);
  solidOf({twin, primitive});
  EXPECT_GT(refuseEachList([&] {
              alignas(kUnitBytes) ProfilePair only{};
              ScopedDescriptor pairs{EntryKind::Bits64};
              const bool paired = sopaco(primitive, &only, pairs, error) == 0;
              EXPECT_EQ(takeReports().empty(), paired);
              return paired;
            }),
            0);
}

}  // namespace
}  // namespace yelt
