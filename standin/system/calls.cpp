// Reports and the bracket of the element interface.
#include <vector>

#include "platform/system.h"
#include "standin/state.h"

namespace yelt::standin {
namespace {

// A type of its own, because current() keeps one object for each type.
struct EndedCalls {
  std::vector<int> errors;
};

}  // namespace

std::vector<int>& endedCalls() { return current<EndedCalls>().errors; }

}  // namespace yelt::standin

namespace yelt::platform {

void bftier(const int& code, const char* text, const int& length) {
  // The length bounds the text, so it needs no terminating null.
  standin::reports().push_back({code, std::string(text, length)});
}

int giuope() {
  ++standin::live().openCalls;
  return 0;
}

int giufin(const int& error) {
  // Zero is recorded too, and openCalls is left for giuclo to lower.
  standin::endedCalls().push_back(error);
  return error != 0;
}

int giuclo(const int&) {
  --standin::live().openCalls;
  return 0;
}

}  // namespace yelt::platform
