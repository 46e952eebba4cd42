/*
 * Keeps the books behind the controls: reports, live counts and the allocation countdown. Code
 * that obtains something asks mayAllocate() first, which counts the request and refuses the one
 * that failAllocation() chose.
 */
#include "standin/control.h"

#include "standin/state.h"

namespace yelt::standin {
namespace {

struct Bookkeeping {
  std::vector<SentReport> reports;
  LiveCounts live;
  std::int64_t allocationCount = 0;
  int allocationsUntilFailure = 0;
  bool allocationFailed = false;
};

// A local static exists from its first use, so actions can be registered while other files'
// globals are still being initialised.
std::vector<void (*)()>& resetActions() {
  static std::vector<void (*)()> actions;
  return actions;
}

}  // namespace

bool onReset(void (*action)()) {
  resetActions().push_back(action);
  return true;
}

void reset() {
  // An action may register another.
  for (std::size_t i = 0; i < resetActions().size(); ++i) resetActions()[i]();
  // Cleared after the actions have run, so that nothing they count or report outlasts the reset.
  current<Bookkeeping>() = {};
  resetSharedBlocks();
}

std::vector<SentReport>& reports() { return current<Bookkeeping>().reports; }

LiveCounts& live() { return current<Bookkeeping>().live; }

EdgeAnswers& edgeAnswers() { return current<EdgeAnswers>(); }

void failAllocation(int n) {
  current<Bookkeeping>().allocationsUntilFailure = n;
  current<Bookkeeping>().allocationFailed = false;
}

bool allocationFailed() { return current<Bookkeeping>().allocationFailed; }

std::int64_t allocationCount() { return current<Bookkeeping>().allocationCount; }

bool mayAllocate() {
  Bookkeeping& books = current<Bookkeeping>();
  ++books.allocationCount;
  // With n = 2 the first request lowers the countdown to 1 and passes, the second lowers it to 0
  // and fails. From then on 0 means off, so later requests pass.
  if (books.allocationsUntilFailure == 0 || --books.allocationsUntilFailure > 0) return true;
  books.allocationFailed = true;
  return false;
}

}  // namespace yelt::standin
