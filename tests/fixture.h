// What every test shares: a fresh stand-in before it, and the check that nothing is left live after it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vec3.h"
#include "standin/control.h"

namespace yelt {

namespace standin {
std::ostream& operator<<(std::ostream& out, const SentReport& report);
std::ostream& operator<<(std::ostream& out, const LiveCounts& counts);
}  // namespace standin

std::ostream& operator<<(std::ostream& out, const Vec3& point);

using Reports = std::vector<standin::SentReport>;

class HostTest : public ::testing::Test {
 protected:
  HostTest() { standin::reset(); }
  ~HostTest() override;

  int error = -1;  ///< an error word for the calls under test
};

/// The reports sent since the last call.
Reports takeReports();

/// The 30-character report text of a routine.
std::string icodText(int step, const std::string& routine);

::testing::AssertionResult isNear(const Vec3& actual, const Vec3& expected, double tolerance = 1e-9);

/// Runs `attempt` with its first host allocation failing, then its second, and so on, until a run needs no more. Each
/// run must give back all that it took; `attempt` judges the rest by standin::allocationFailed(). Returns how many
/// allocations a whole run makes.
template <class Attempt>
int failEachAllocation(Attempt attempt) {
  const standin::LiveCounts before = standin::live();
  for (int n = 1;; ++n) {
    SCOPED_TRACE("with allocation " + std::to_string(n) + " failing");
    takeReports();
    standin::failAllocation(n);
    attempt();
    const bool reached = standin::allocationFailed();
    standin::failAllocation(0);
    EXPECT_EQ(standin::live(), before);
    if (!reached || ::testing::Test::HasFailure()) return n - 1;
  }
}

}  // namespace yelt
