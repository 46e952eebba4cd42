// The bracket around a routine that the host calls through its element interface.
#pragma once

#include <initializer_list>
#include <string_view>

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

  /// Closes the call with its error word, and gives the routine's result.
  int finish(int error);

 private:
  bool open_ = true;
};

}  // namespace yelt
