/*
 * Tests the helpers for reports, work arrays and block readers. The array tests refuse a chosen
 * allocation and then check that the old entries are still there; entries are numbered from 1.
 */
#include <cmath>

#include "support/block_view.h"
#include "support/report.h"
#include "support/work_array.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using Support = HostTest;

TEST_F(Support, ReportsTakeEachForm) {
  Report::stepAndError("A;", error).fail(3, 27);
  Report::wideStepAndError("B;", error).fail(3);
  Report::stepOnly("C;", error).fail(Fault{4, 36});
  Report::errorOnly("D;", error).fail(5);
  Report::icod("VSHLR0", error).fail(2);
  Report::icodUnnamed(error).fail(-12);
  // The codes depend on the order of the calls, as they share `error`. The first is 3 * 1000 + 27;
  // the second gives no error of its own and takes the 27 left behind, as 3 * 10000 + 27. The
  // third leaves 36 for those after it.
  EXPECT_EQ(takeReports(), (Reports{{3027, "A;"},
                                    {30027, "B;"},
                                    {4, "C;"},
                                    {36, "D;"},
                                    {36, "ICOD =          2 ( VSHLR0  );"},
                                    {36, "ICOD =         -12 ;"}}));
}

TEST_F(Support, AWorkArrayKeepsItsEntriesThroughGrowthFailureAndHandOver) {
  for (Origin origin : {Origin::FirstEntry, Origin::OneBelow}) {
    WorkArray<Vec3> points;
    for (int n : oneTo(100)) ASSERT_TRUE(points.append({1.0 * n, 0, 0}));
    standin::failAllocation(1);
    EXPECT_FALSE(points.resize(1000));

    WorkArrayDescriptor descriptor;
    points.handOver(descriptor, origin);
    EXPECT_EQ(descriptor.kind, -24);
    EXPECT_EQ(entryAt<Vec3>(platform::data, descriptor.start)[origin == Origin::OneBelow ? 1 : 0].x, 1);

    ASSERT_TRUE((CallerArray<Vec3>{platform::data, descriptor, origin}.resize(1000, {7, 7, 7})));
    points = WorkArray<Vec3>::adopt(platform::data, descriptor, origin);
    EXPECT_EQ(points[100].x, 100);
    EXPECT_EQ(points[1000].x, 7);
  }
}

TEST_F(Support, AnEntryMadeInPlaceSeesTheGrownArray) {
  WorkArray<Vec3> points;
  ASSERT_TRUE(points.append({1, 0, 0}));
  // Each entry doubles the one before it, read by number after the array has grown.
  for (int n : Numbers{2, 40}) ASSERT_TRUE(points.appendMade([&] { return 2 * points[n - 1]; }));
  EXPECT_EQ(points.size(), 40);
  EXPECT_EQ(points.back().x, std::ldexp(1.0, 39));

  bool made = false;
  // Filling up to the capacity allocates nothing, so the refusal waits for the append that has to
  // grow. Its maker must then not run.
  standin::failAllocation(1);
  while (points.size() < points.capacity()) ASSERT_TRUE(points.append({}));
  EXPECT_FALSE(points.appendMade([&] { return made = true, Vec3{}; }));
  EXPECT_FALSE(made);
  EXPECT_EQ(points[40].x, std::ldexp(1.0, 39));
}

TEST_F(Support, ABlockReaderStopsAtTheEnd) {
  int words[] = {2, 5, 6, 9};
  BlockReader reader{BlockView{words, sizeof words}};
  // The first word is a count of 2, so the table is {5, 6}. The 9 is then read as a count with no
  // words left, which gives an empty table and a reader that is no longer ok.
  EXPECT_EQ(reader.nextTable<int>(reader.next<int>())[2], 6);
  EXPECT_TRUE(reader.ok());
  EXPECT_TRUE(reader.nextTable<int>(reader.next<int>()).empty());
  EXPECT_FALSE(reader.ok());
}

}  // namespace
}  // namespace yelt
