// What the stand-in's own files share.
#pragma once

#include "standin/control.h"

namespace yelt::standin {

/// Asked before each allocation on the library's behalf; false for the one that a test wants to fail.
bool mayAllocate();

/// Registers something to do at each reset(). Returns true, to initialise a static with.
bool onReset(void (*action)());

/// The one `State` of the current model, replaced by a new one at each reset(). It is never destroyed, since the
/// library may still release what it holds while the process ends.
template <class State>
State& current() {
  static State* const state = [] {
    auto* const made = new State;
    onReset([] { *state = State{}; });
    return made;
  }();
  return *state;
}

void resetSharedBlocks();

}  // namespace yelt::standin
