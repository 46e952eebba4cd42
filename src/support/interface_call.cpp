#include "support/interface_call.h"

#include <cstring>

#include "platform/commons.h"
#include "platform/system.h"

namespace yelt {

using platform::gmacer;

InterfaceCall::InterfaceCall(std::string_view routine) {
  platform::giuope();
  std::memset(gmacer.routine, ' ', sizeof gmacer.routine);
  routine.copy(gmacer.routine, sizeof gmacer.routine);
  gmacer.error = 0;
  gmacer.integerCount = 0;
  gmacer.realCount = 0;
  gmacer.textCount = 0;
}

InterfaceCall::~InterfaceCall() {
  if (open_) platform::giuclo(1);
}

void InterfaceCall::explain(std::initializer_list<int> values) {
  gmacer.integerCount = 0;
  for (int value : values)
    if (gmacer.integerCount < gmacer.kMaxValues) gmacer.integers[gmacer.integerCount++] = value;
}

int InterfaceCall::finish(int error) {
  const int result = platform::giufin(error);
  platform::giuclo(error != 0 ? 1 : 0);
  open_ = false;
  return result;
}

}  // namespace yelt
