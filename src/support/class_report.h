// The one failure report of a class-layer function, and the host's error frame.
#pragma once

#include <cstdint>
#include <new>

#include "platform/base.h"
#include "platform/trace.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

/// What the few functions that answer in the host's own convention give for a failure; success is 0.
inline constexpr std::int32_t kResultFail = static_cast<std::int32_t>(0x80004005);

/// Knows how one class-layer function words its report. These functions have no error word: they return their status.
class ClassReport {
 public:
  /// Code step x 1000 + status.
  static constexpr ClassReport stepAndStatus(const char* message) { return {message, 1000, 1}; }
  /// Code step x 10000 + status.
  static constexpr ClassReport wideStepAndStatus(const char* message) { return {message, 10000, 1}; }
  static constexpr ClassReport stepOnly(const char* message) { return {message, 1, 0}; }
  static constexpr ClassReport statusOnly(const char* message) { return {message, 0, 1}; }

  /// Reports, and returns the status.
  int fail(int step, int status) const {
    platform::RukBftier(step * stepWeight_ + status * statusWeight_, message_);
    return status;
  }
  int fail(const Fault& fault) const { return fail(fault.step, fault.status); }
  /// For the functions whose status is the step itself.
  int failWithStep(int step) const { return fail(step, 0), step; }
  int finish(const Fault& fault) const { return fault ? fail(fault) : Status::Ok; }
  int finishWithStep(const Fault& fault) const { return fault ? (fail(fault), fault.step) : Status::Ok; }

 private:
  constexpr ClassReport(const char* message, int stepWeight, int statusWeight)
      : message_(message), stepWeight_(stepWeight), statusWeight_(statusWeight) {}

  const char* message_;
  int stepWeight_;
  int statusWeight_;
};

/// Runs `body` inside an error frame and gives its result. An error of the host's own class is flushed and gives
/// `onHostError` instead; any other goes on to the host.
template <class Result, class Body>
Result inErrorFrame(Result onHostError, Body body) {
  const platform::RukXHContext frame;
  try {
    return body();
  } catch (const platform::RukError& error) {
    platform::Flush(error);
    return onHostError;
  }
}

/// Runs `body` and gives its result, or `onNoMemory` when one of its containers cannot grow.
template <class Result, class Body>
Result unlessOutOfMemory(Result onNoMemory, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return onNoMemory;
  }
}

/// Gives a vector `count` entries; false when there is no memory for them.
template <class Vector>
bool tryResize(Vector& values, int count) {
  return unlessOutOfMemory(false, [&] {
    values.resize(count);
    return true;
  });
}

/// Sets `list` to what `make` gives, such as a copy of an element's parents; `onNoMemory` when it cannot be had.
template <class List, class Make>
Fault obtainList(List& list, Fault onNoMemory, Make make) {
  return unlessOutOfMemory(onNoMemory, [&] {
    list = make();
    return Fault{};
  });
}

}  // namespace yelt
