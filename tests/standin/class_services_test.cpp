/*
 * Checks the platform's list, vector and transformation classes, and the error frame around calls
 * that may throw, through small cases whose answers can be worked out by hand.
 */
#include <cmath>

#include "platform/maths_classes.h"
#include "standin/base/services.h"
#include "support/class_report.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using namespace platform;
using ClassServicesTest = HostTest;

TEST_F(ClassServicesTest, ListsAreNumberedFromOne) {
  RukRawCollint list{5, 7};
  list.InsertAt(1, 3);
  // The list is appended to itself: {3, 5, 7} has to become six entries even though the source
  // grows with the target.
  list.Append(list);
  EXPECT_EQ(list, (RukRawCollint{3, 5, 7, 3, 5, 7}));
  EXPECT_EQ(list.Locate(5, 3), 5);
  EXPECT_EQ(list.Locate(9), 0);
  // Four entries are asked for from position 6, but one is left there; the answer counts what was
  // removed.
  EXPECT_EQ(list.RemovePosition(6, 4), 1);
  EXPECT_EQ(list.RemoveDuplicates(), 2);
  EXPECT_EQ(list, (RukRawCollint{3, 5, 7}));
}

TEST_F(ClassServicesTest, AnErrorFrameFlushesTheHostsErrorAndPassesOthersOn) {
  RukRawCollint list;
  standin::failAllocation(1);
  EXPECT_EQ(inErrorFrame(Status::HostError, [&] { return list.Append(1), Status::Ok; }), Status::HostError);
  EXPECT_EQ(standin::services().flushedErrors, 1);
  EXPECT_THROW(inErrorFrame(0, []() -> int { throw 1.0; }), double);
}

TEST_F(ClassServicesTest, AnglesTurnAboutTheAxis) {
  const RukMathVector x{2, 0, 0};
  EXPECT_NEAR(x.GetAngleTo({0, 3, 0}, {0, 0, 1}), kPi / 2, 1e-15);
  EXPECT_NEAR(x.GetAngleTo({0, 3, 0}, {0, 0, -1}), 3 * kPi / 2, 1e-15);
}

TEST_F(ClassServicesTest, ATransformationTimesItsInverseIsTheIdentity) {
  const double sheared[12] = {2, 1, 0, -1, 3, 1, 0, 4, 5, 7, 8, 9};
  // The third triple is the sum of the first two, so the determinant is zero and no inverse
  // exists.
  const double flat[12] = {1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0};
  RukMathTransformation map, inverse;
  ASSERT_EQ(map.SetCoefficients(sheared, 12), 0);
  ASSERT_EQ(map.ComputeInverse(inverse), 0);
  EXPECT_FALSE(map.IsIdentity());
  EXPECT_TRUE((map * inverse).IsIdentity());
  map.SetCoefficients(flat, 12);
  EXPECT_LT(map.ComputeInverse(inverse), 0);
}

}  // namespace
}  // namespace yelt
