// The bracket around a routine that the host calls through its element interface.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/types.h"

namespace yelt {

/// Opens the call and a fresh diagnostic record under the routine's name. The call is closed by finish(), or else by
/// the destructor.
class InterfaceCall {
 public:
  explicit InterfaceCall(std::string_view routine);
  InterfaceCall(const InterfaceCall&) = delete;
  InterfaceCall& operator=(const InterfaceCall&) = delete;
  ~InterfaceCall();

  /// Sets the integers that explain a failure to the host.
  static void explain(std::initializer_list<int> values);

  /// Explains that an element has the wrong type, and gives that status.
  static int wrongType(Element designation, Element element);

  /// 0 when the workspace allows elements to be made and changed, else the status that says why not.
  static int checkWorkspace();

  /// The status under which a caller learns of a service's failure: 7 when the model is full, else `otherwise`.
  static int statusAfter(int serviceError, int otherwise);

  /// Closes the call with its error word, and gives the routine's result.
  int finish(int error);
  /// Closes a call that succeeded without ending it with its error word, as some routines do; gives 0.
  int closeAfterSuccess();

 private:
  bool open_ = true;
};

}  // namespace yelt
