// What the B-rep classes answer when their own containers cannot grow. It replaces the global allocator, which is why
// it is a program of its own: the others keep the sanitizers' checks of new and delete.

#include "breps/propagation/super_edge.h"
#include "tests/primitives/primitive_fixture.h"
#include "tests/refused_allocations.h"

namespace yelt {
namespace {

constexpr int kLongChain = 1000;
static_assert(kLongChain * sizeof(int) >= refusals::kLargeBytes, "only the long lists are refused");

class BrepOutOfMemory : public PrimitiveTest {
 protected:
  BrepOutOfMemory() {
    for (int element = 1; element <= kLongChain; ++element) {
      elements.Append(element);
      orientations.Append(element % 2 ? 1 : -1);
    }
  }

  RukRawCollint elements, orientations;
  RukSuperArete chain;
};

TEST_F(BrepOutOfMemory, ASuperEdgeThatCannotCopyItsListsIsEmpty) {
  for (int granted : {0, 1}) {
    refusals::largeAllocationsBeforeRefusal = granted;
    EXPECT_EQ(chain.SetAllData(MonoparCurve, &elements, &orientations, PropagSharp, SA_Open, SA_FinFree, SA_FinFree),
              36);
    EXPECT_EQ(refusals::largeAllocationsBeforeRefusal, -1);
    int count = -1;
    EXPECT_EQ(chain.GetNbMonopars(count), 23);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(takeCodes(), (Ints{9301, 23}));
  }
}

TEST_F(BrepOutOfMemory, AListThatCannotTakeTheChainIsLeftEmpty) {
  ASSERT_EQ(chain.SetAllData(MonoparCurve, &elements, &orientations, PropagSharp, SA_Open, SA_FinFree, SA_FinFree), 0);
  RukRawCollint given{5, 6};
  refusals::largeAllocationsBeforeRefusal = 0;
  EXPECT_EQ(chain.GetMonopars(&given), 36);
  EXPECT_EQ(given.Size(), 0);
  refusals::largeAllocationsBeforeRefusal = 0;
  EXPECT_EQ(chain.GetOrientations(&given), 36);
  EXPECT_EQ(given.Size(), 0);
  EXPECT_EQ(takeCodes(), (Ints{9001, 9101}));

  EXPECT_EQ(chain.GetOrientations(&given), 0);
  EXPECT_EQ(given.Size(), kLongChain);
  EXPECT_EQ(given[kLongChain], -1);
}

}  // namespace
}  // namespace yelt
