// What the kernel answers when its own lists cannot grow. It replaces the global allocator, which is why it is a
// program of its own: the others keep the sanitizers' checks of new and delete.
#include <utility>

#include "history/forms/form_access.h"
#include "samples/solids.h"
#include "standin/entities/model.h"
#include "tests/fixture.h"
#include "tests/refused_allocations.h"

namespace yelt {
namespace {

using refusals::largeAllocationsBeforeRefusal;

/// Longer than the refused length, in 32-bit entries.
constexpr int kLongList = 1100;

class OutOfMemory : public HostTest {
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

}  // namespace
}  // namespace yelt
