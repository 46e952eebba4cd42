/*
 * Compacts two-column integer tables in place with two filters and checks the rows that survive
 * and their count.
 */
#include "history/records/row_filters.h"

#include "tests/fixture.h"

namespace yelt {
namespace {

using RowFilters = HostTest;

TEST_F(RowFilters, KeepTheFirstRowOfEachRunOfKeys) {
  std::vector<int> rows{1, 5, 1, 7, 2, 5, 1, 9};
  int kept = -1;
  // Three key columns exceed a row of two: error 4, and the count stays unset.
  EXPECT_EQ(tassi4(rows.data(), 2, 4, 3, rows.data(), kept, error), 1);
  EXPECT_EQ(std::pair(error, kept), std::pair(4, -1));

  ASSERT_EQ(tassi4(rows.data(), 2, 4, 1, rows.data(), kept, error), 0);
  rows.resize(2 * kept);
  // Key 1 stays twice, because key 2 parts its two runs.
  EXPECT_EQ(rows, (std::vector<int>{1, 5, 2, 5, 1, 9}));
}

TEST_F(RowFilters, DropRowsOfNothingButTheValue) {
  std::vector<int> rows{0, 0, 0, 3, 0, 0};
  int kept = -1;
  tassin(0, rows.data(), 2, 0, rows.data(), kept);
  EXPECT_EQ(kept, -1);

  tassin(0, rows.data(), 2, 3, rows.data(), kept);
  rows.resize(2 * kept);
  EXPECT_EQ(rows, (std::vector<int>{0, 3}));
}

}  // namespace
}  // namespace yelt
