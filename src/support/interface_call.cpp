/*
 * Brackets one routine called by the host. The constructor opens the call and resets the shared
 * block `gmacer`, the static helpers choose a status or store the integers that explain it, and
 * finish() or closeAfterSuccess() closes the call. Both clear `open_`, so the destructor closes
 * only a call that neither of them ended.
 */
#include "support/interface_call.h"

#include <cstring>

#include "platform/commons.h"
#include "platform/element_interface.h"
#include "platform/system.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {

using platform::gmacer;

InterfaceCall::InterfaceCall(std::string_view routine) {
  platform::giuope();
  // Blanks go in first, because copy() adds neither padding nor a terminator; a longer name is cut
  // to the field.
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

int InterfaceCall::wrongType(Element designation, Element element) {
  int type = 0;
  int subtype = 0;
  platform::giuuty(element, type, subtype);
  explain({designation, type, subtype});
  return Status::WrongType;
}

int InterfaceCall::checkWorkspace() {
  constexpr int kWorkspaceLocked = 2002;
  int state = 0;
  int locked = 0;
  platform::giutws(workspaceState(), state, locked);
  // State 2 is refused before the lock counts, so a workspace with both gives 2001, not 2002.
  if (state != 2) return locked == 1 ? kWorkspaceLocked : Status::Ok;
  explain({state});
  return Status::WrongWorkspaceState;
}

int InterfaceCall::statusAfter(int serviceError, int otherwise) {
  constexpr int kModelFull = 7;
  return serviceError == 200 || serviceError == 201 ? kModelFull : otherwise;
}

int InterfaceCall::finish(int error) {
  const int result = platform::giufin(error);
  platform::giuclo(error != 0 ? 1 : 0);
  open_ = false;
  return result;
}

int InterfaceCall::closeAfterSuccess() {
  platform::giuclo(0);
  open_ = false;
  return 0;
}

}  // namespace yelt
