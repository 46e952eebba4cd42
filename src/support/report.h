// The one failure report of a kernel routine.
#pragma once

#include <new>
#include <string_view>

#include "support/status.h"

namespace yelt {

/// How a helper of a routine ended: well, or at a numbered check with a status. True when it failed, so that a routine
/// reads `if (const Fault fault = phase()) return report.fail(fault);`.
struct [[nodiscard]] Fault {
  constexpr Fault() = default;
  constexpr Fault(int failedStep, int failedStatus) : step(failedStep), status(failedStatus), raised(true) {}
  constexpr explicit operator bool() const { return raised; }

  int step = 0;
  int status = 0;
  bool raised = false;
};

/// Knows how one routine words its report, and ends the routine: sets the error word and gives the result.
class Report {
 public:
  /// Code step x 1000 + error word.
  static Report stepAndError(std::string_view text, int& error) { return {Form::StepAndError, text, error}; }
  /// Code step x 10000 + error word.
  static Report wideStepAndError(std::string_view text, int& error) { return {Form::WideStepAndError, text, error}; }
  static Report stepOnly(std::string_view text, int& error) { return {Form::StepOnly, text, error}; }
  static Report errorOnly(std::string_view text, int& error) { return {Form::ErrorOnly, text, error}; }
  /// The error word as code, and the step in a 30-character text: "ICOD =          2 ( NAME    );".
  static Report icod(std::string_view name, int& error) { return {Form::Icod, name, error}; }
  /// The error word as code, and the step in a 20-character text: "ICOD =           2 ;".
  static Report icodUnnamed(int& error) { return {Form::IcodUnnamed, {}, error}; }

  /// Clears the error word and returns 0.
  int ok() const {
    *error_ = 0;
    return 0;
  }
  /// Sets the error word, reports and returns 1.
  int fail(int step, int status) const { return failAs(form_, text_, *error_, step, status); }
  /// Fails with the error word that a callee left.
  int fail(int step) const { return fail(step, *error_); }
  int fail(const Fault& fault) const { return fail(fault.step, fault.status); }
  int finish(const Fault& fault) const { return fault ? fail(fault) : ok(); }
  /// Sets the error word and returns 1, for the failures that a routine does not report.
  int failSilently(int status) const {
    *error_ = status;
    return 1;
  }

  /// Gives what `body` gives; when one of our own containers cannot grow inside it, the routine fails with NoMemory at
  /// step 0, since none of its own steps is the one that failed.
  template <class Body>
  int unlessOutOfMemory(Body body) const {
    try {
      return body();
    } catch (const std::bad_alloc&) {
      return fail(0, Status::NoMemory);
    }
  }

  /// Sends a report that follows none of the usual forms.
  static void send(int code, std::string_view text);

 private:
  enum class Form { StepAndError, WideStepAndError, StepOnly, ErrorOnly, Icod, IcodUnnamed };

  Report(Form form, std::string_view text, int& error) : form_(form), text_(text), error_(&error) {}

  // Out of line and given the fields by value, so that a routine keeps its report in registers, or nowhere, until it
  // fails.
  static int failAs(Form form, std::string_view text, int& error, int step, int status);

  Form form_;
  std::string_view text_;
  int* error_;
};

}  // namespace yelt
