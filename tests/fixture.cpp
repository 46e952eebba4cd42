/*
 * Prints reports, live counts and points so that a failed expectation shows their values, and
 * holds the checks that the host tests share.
 */
#include "tests/fixture.h"

#include <utility>

namespace yelt {

std::ostream& standin::operator<<(std::ostream& out, const SentReport& report) {
  return out << report.code << " \"" << report.text << '"';
}

std::ostream& standin::operator<<(std::ostream& out, const LiveCounts& counts) {
  return out << counts.workArrays << " work arrays, " << counts.stacks << " stacks, " << counts.tables << " tables, "
             << counts.contexts << " contexts, " << counts.openCalls << " open calls";
}

std::ostream& operator<<(std::ostream& out, const Vec3& point) {
  return out << '(' << point.x << ", " << point.y << ", " << point.z << ')';
}

// Runs after the derived fixture's members are destroyed, so lists held there no longer count.
HostTest::~HostTest() { EXPECT_EQ(standin::live(), standin::LiveCounts{}) << "left live by the test"; }

Reports takeReports() { return std::exchange(standin::reports(), {}); }

// Pads the number to 11 places and the name to 8: 6 + 11 + 3 + 8 + 2 = 30. A longer name would
// wrap the unsigned subtraction and make std::string throw.
std::string icodText(int step, const std::string& routine) {
  const std::string number = std::to_string(step);
  return "ICOD =" + std::string(11 - number.size(), ' ') + number + " ( " + routine +
         std::string(8 - routine.size(), ' ') + ");";
}

::testing::AssertionResult isNear(const Vec3& actual, const Vec3& expected, double tolerance) {
  if (distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << distance(actual, expected) << " from " << expected;
}

}  // namespace yelt
