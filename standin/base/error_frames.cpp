/*
 * Counts the `RukXHContext` objects now alive, so that `allocateOrRaise` throws only while one is
 * open.
 */
#include "standin/base/error_frames.h"

#include "standin/base/services.h"
#include "standin/state.h"

namespace yelt {
namespace {

int openFrames = 0;

}  // namespace

void standin::allocateOrRaise() {
  // The count is tested first, so outside a frame `mayAllocate` is not even asked.
  if (openFrames > 0 && !mayAllocate()) throw platform::RukError{};
}

namespace platform {

RukError::~RukError() = default;

void Flush(const RukError&) { ++standin::services().flushedErrors; }

RukXHContext::RukXHContext() { ++openFrames; }
RukXHContext::~RukXHContext() { --openFrames; }

}  // namespace platform
}  // namespace yelt
