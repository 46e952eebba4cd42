// The promises of the stand-in that the library leans on.
#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/entities.h"
#include "platform/system.h"
#include "standin/entities/model.h"
#include "support/addressing.h"
#include "support/element_stack.h"
#include "support/elements.h"
#include "support/shared_blocks.h"
#include "tests/fixture.h"
#include "visual/hidden_lines/run.h"

namespace yelt {
namespace {

using StandIn = HostTest;
using Elements = std::vector<Element>;

TEST_F(StandIn, ErasingLeavesNoDanglingLinkAndNoNumberToReuse) {
  const Element solid = standin::create(17), primitive = standin::create(255), user = standin::create(36);
  const Elements forms{standin::create(254), standin::create(254), standin::create(254)};
  standin::addParent(solid, primitive, LinkKind::Operand);
  standin::addParent(user, solid);
  for (Element form : forms) platform::ajochn(Chain::ResolvedForms, form, solid);
  EXPECT_EQ(chainOf(solid, Chain::ResolvedForms), forms);

  discard(forms[1]);
  // The chain is a ring: read from a member, it starts after that member and passes through the
  // head. With forms[1] gone, forms[2] therefore sees the solid and then forms[0].
  EXPECT_EQ(chainOf(forms[2], Chain::ResolvedForms), (Elements{solid, forms[0]}));

  discard(solid);
  // Erasing the solid takes along the forms chained to it, but neither its operand nor its user.
  EXPECT_EQ(standin::allElements(), (Elements{primitive, user}));
  EXPECT_TRUE(dependantsOf(primitive).empty() && parentsOf(user).empty());
  // forms[2] had the highest number so far; a new element must go beyond it although it is gone,
  // or a stale number would reach the wrong element.
  EXPECT_GT(standin::create(2), forms[2]);
}

// The kernel walks chains and parents by these answers, and erases only after asking.
TEST_F(StandIn, WalksEndAsTheKernelReadsThem) {
  const Element solid = standin::create(17), primitive = standin::create(255), inactive = standin::create(255);
  const Element holder = standin::create(254), branch = standin::create(254), alone = standin::create(254);
  standin::addParent(solid, primitive, LinkKind::Operand);
  standin::addParent(solid, inactive, LinkKind::Inactive);
  for (Element form : {holder, branch}) platform::ajochn(Chain::ResolvedForms, form, solid);

  Elements walked;
  Element next = 0;
  int answer = 0;
  while ((answer = platform::lecchn(Chain::ResolvedForms, solid, next, next)) == 0) walked.push_back(next);
  EXPECT_EQ(walked, (Elements{holder, branch}));
  // The walk ends with answer 1 and the head of the chain in next, not zero. An element without a
  // chain gives itself at once.
  EXPECT_EQ(std::pair(answer, next), std::pair(1, solid));
  EXPECT_EQ(platform::lecchn(Chain::ResolvedForms, alone, 0, next), 1);
  EXPECT_EQ(next, alone);
  int count = 0;
  platform::nomeci(Chain::ResolvedForms, solid, count);
  // The count takes in the head: two forms and the solid.
  EXPECT_EQ(count, 3);

  Element parent = -1;
  // Ranks run from 1 and the solid has two parents, so 0 and 3 lie just outside either end.
  for (int rank : {0, 3}) {
    EXPECT_EQ(platform::lecpa2(solid, rank, parent), 1);
    EXPECT_EQ(parent, 0);
  }
  std::vector<std::pair<int, Element>> links;
  int rank = 0, linkKind = 0;
  while (platform::lecpsu(solid, rank, rank, linkKind, parent) == 0) links.emplace_back(linkKind, parent);
  EXPECT_EQ(links,
            (std::vector<std::pair<int, Element>>{{LinkKind::Operand, primitive}, {LinkKind::Inactive, inactive}}));
  // lecpsu reads the rank and writes back the next one: 0 leads to 1, then 2. The call that ends
  // the walk leaves 2 there and gives zero for the kind and the parent.
  EXPECT_EQ(std::tuple(rank, linkKind, parent), std::tuple(2, 0, 0));

  int reason = -1;
  EXPECT_EQ(platform::modpos(alone, "ERASE   ", reason, 8), 0);
  EXPECT_EQ(reason, 0);
  EXPECT_EQ(standin::typeOfElement(alone), 254) << "asking erases nothing";
  standin::entity(branch).forbiddenActions.push_back("ERASE   ");
  EXPECT_EQ(platform::modpos(branch, "ERASE   ", reason, 8), 1);
  ASSERT_EQ(platform::mbueff(alone, error), 0);

  Element designation = 0, found = 0;
  platform::giurec(branch, designation, error);
  EXPECT_EQ(designation, branch);
  EXPECT_EQ(platform::giucnz(alone, found, error), 1) << "an erased element no longer resolves";
  EXPECT_EQ(found, 0);
}

TEST_F(StandIn, ABlockStaysAtItsAddress) {
  const Element element = standin::create(4);
  standin::setBlock(element, 2, std::vector{1.0, 2.0});
  std::int64_t address = 0;
  int units = 0;
  ASSERT_EQ(platform::adres1(element, 2, address, units), 0);

  // Odd n adds blocks 3 to 101 to the same element and even n adds blocks to new elements, so
  // block 2 is not set again while storage grows around it.
  for (int n : oneTo(100)) standin::setBlock(n % 2 ? element : standin::create(4), 2 + n, std::vector{0.0});
  const double replacement[] = {3, 4};
  ASSERT_EQ(platform::moddes(element, 2, 2, replacement, error), 0);
  // Read through the address taken before all this: moddes must overwrite in place, turning 2 into
  // 4.
  EXPECT_EQ(atDataAddress<double>(address)[1], 4);
}

// Many arrays live at once, grow in turn and are released out of order; each keeps its entries and its handle.
TEST_F(StandIn, WorkArraysKeepTheirEntriesAndHandlesWhileOthersComeAndGo) {
  struct Array {
    std::int64_t handle = 0, start = 0, capacity = 0;
    int* entries() const { return entryAt<int>(platform::data, start); }
  };
  // Only entries beyond the old capacity are written, so the earlier ones pass the check below
  // only if altes64 carried them over. The handle must be known before the loop, since each value
  // is handle + k.
  const auto resize = [](Array& array, std::int64_t capacity) {
    ASSERT_EQ(platform::altes64(platform::data, EntryKind::Bits32, capacity, array.start, array.handle), 0);
    for (std::int64_t k = array.capacity; k < capacity; ++k) array.entries()[k] = static_cast<int>(array.handle + k);
    array.capacity = capacity;
  };
  const auto holdsItsEntries = [](const Array& array) {
    for (std::int64_t k = 0; k < array.capacity; ++k)
      if (array.entries()[k] != array.handle + k) return false;
    return true;
  };

  constexpr int kArrays = 500;
  std::vector<Array> arrays(kArrays);
  for (Array& array : arrays) resize(array, 3);
  std::vector<std::int64_t> released;
  for (int round : oneTo(4))
    for (int i = 0; i < kArrays; ++i) {
      // 7 and 500 have no common factor, so each round visits every array once, in scattered
      // order. One visit in five releases the array and starts it again from a zero handle; the
      // others grow it, 3 entries becoming 3 + 1 + 1 = 5 in round 1.
      Array& array = arrays[(i * 7 + round) % kArrays];
      if (array.handle == 0) continue;
      if ((i + round) % 5 == 0) {
        released.push_back(array.handle);
        ASSERT_EQ(platform::detes64(array.handle), 0);
        array = {};
        resize(array, 1 + i % 9);
      } else {
        resize(array, array.capacity + array.capacity / 2 + round);
      }
    }
  for (const Array& array : arrays) EXPECT_TRUE(holdsItsEntries(array)) << array.handle;
  // Had a released handle been given out again, this would answer 0 and free a live array.
  for (std::int64_t stale : released) EXPECT_EQ(platform::detes64(stale), 1);
  for (Array& array : arrays) ASSERT_EQ(platform::detes64(array.handle), 0);
}

TEST_F(StandIn, BothStackFamiliesShareTheirHandles) {
  ElementStack<Vec3> stack;
  ASSERT_TRUE(stack.create() && stack.push({1, 2, 3}));
  Vec3 entry;
  EXPECT_EQ(platform::gusrea(stack.handle(), 1, &entry, error), 0);
  EXPECT_EQ(entry, (Vec3{1, 2, 3}));
  EXPECT_EQ(platform::lecpil(stack.handle(), 2, &entry), 2);
}

TEST_F(StandIn, StoredTablesAreAlignedAndAddressedThroughDynar) {
  ASSERT_EQ(platform::yutres(1 << 20, error), 0);
  for (int recordBytes : {4, 12, 20, 40}) {
    int table = 0, length = 0, count = 0;
    std::int64_t first = 0;
    const std::vector<int> record(recordBytes / 4, recordBytes);
    ASSERT_EQ(platform::yutini(recordBytes, 3, table, error), 0);
    ASSERT_EQ(platform::yutwri(table, 3, 1, record.data(), error), 0);
    EXPECT_EQ(platform::yutwri(table, 4, 1, record.data(), error), 1);
    ASSERT_EQ(platform::yutmnc(table, 50, error), 0);
    ASSERT_EQ(platform::yuttab(table, length, first, count, error), 0);
    // first counts records, not bytes: with a length of 12 it has to be even for the table to
    // start on a multiple of 8. Record 3 then lies at length * (first + 2).
    EXPECT_EQ(length * first % 8, 0);
    EXPECT_EQ(*atByteOffset<int>(platform::dynar, length * (first + 2)), recordBytes);
  }
  platform::yutioss();
}

TEST_F(StandIn, AFreshModelHasTheDefaultTolerancesOfHiddenLines) {
  constexpr std::size_t kDefaultBytes = 23 * sizeof(double) + 12 * sizeof(std::int32_t);
  std::vector<std::byte> fresh(kDefaultBytes);
  std::memcpy(fresh.data(), &toleranceValue(1), kDefaultBytes);
  EXPECT_EQ(pointTolerance(), 0.001);

  // Spoiled first, so that the comparison holds only if vshito writes the defaults itself.
  std::fill_n(&toleranceValue(1), 30, -1.0);
  vshito();
  EXPECT_EQ(std::memcmp(fresh.data(), &toleranceValue(1), kDefaultBytes), 0);
}

}  // namespace
}  // namespace yelt
