// How the operations on loaded B-reps fail.
#pragma once

#include "support/class_report.h"

namespace yelt::breps {

/// The tables do not hang together, or a step failed without a status of its own.
inline constexpr int kBadTables = 161;

constexpr int statusOr(int status, int fallback) { return status != Status::Ok ? status : fallback; }

/// Gives what `body` gives, a Fault. When one of our own containers cannot grow inside it, the routine fails with
/// NoMemory at step 0, since none of its own steps is the one that failed.
template <class Body>
Fault withOwnMemory(Body body) {
  return unlessOutOfMemory(Fault{0, Status::NoMemory}, body);
}

/// Runs `body`, which gives a Fault, inside an error frame, and reports. An error of the host is `onHostError`.
template <class Body>
int runFramed(const ClassReport& report, Fault onHostError, Body body) {
  return report.finish(inErrorFrame(onHostError, body));
}

}  // namespace yelt::breps
