// What the stand-in's own files share.
#pragma once

#include "standin/control.h"

namespace yelt::standin {

/// Asked before each allocation on the library's behalf; false for the one that a test wants to fail.
bool mayAllocate();

/// Registers something to do at each reset(). Returns true, to initialise a static with.
bool onReset(void (*action)());

template <class State>
State& current();

/// Made once, on the first call of current<State>(), and out of the way of the calls that follow.
template <class State>
[[gnu::noinline, gnu::cold]] State* madeState() {
  auto* const made = new State;
  onReset([] { current<State>() = State{}; });
  return made;
}

/// The one `State` of the current model, replaced by a new one at each reset(). It is never destroyed, since the
/// library may still release what it holds while the process ends.
///
/// The pointer is initialised as a constant, so that reading it needs no guard: the stand-in, like the host it stands
/// for, is called from one thread at a time.
template <class State>
State& current() {
  static State* state = nullptr;
  if (!state) [[unlikely]]
    state = madeState<State>();
  return *state;
}

void resetSharedBlocks();

}  // namespace yelt::standin
