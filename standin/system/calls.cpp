// Reports and the bracket of the element interface.
#include "platform/system.h"
#include "standin/state.h"

namespace yelt::platform {

void bftier(const int& code, const char* text, const int& length) {
  standin::reports().push_back({code, std::string(text, length)});
}

int giuope() {
  ++standin::live().openCalls;
  return 0;
}

int giufin(const int& error) { return error != 0; }

int giuclo(const int&) {
  --standin::live().openCalls;
  return 0;
}

}  // namespace yelt::platform
