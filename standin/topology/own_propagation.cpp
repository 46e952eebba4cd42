/*
 * Answers edge propagation calls by handing them to functions registered in the current state, and
 * reports OutOfOrder while the function a call needs is absent.
 */
#include "standin/topology/own_propagation.h"

#include "standin/state.h"
#include "standin/topology/lists.h"

namespace yelt {

standin::OwnPropagation& standin::ownPropagation() { return current<OwnPropagation>(); }

namespace platform {

using standin::answer;
using standin::ownPropagation;

int kistf01(const int& context, const int& edge, const int& mode, ChainEnds& ends, const void* base,
            WorkArrayDescriptor& list, int& error) {
  if (!ownPropagation().propagate) return answer(Status::OutOfOrder, error);
  const standin::OwnPropagation::Chain chain = ownPropagation().propagate(context, edge, mode);
  // The ends are handed over before the list is filled, so they are set even if filling it fails.
  ends = chain.ends;
  return standin::fillList(base, list, chain.edges, error);
}

int istear(const int& context, const int& edge, const int& role, int& error) {
  // Looks at its own function alone; `propagate` need not be registered.
  if (!ownPropagation().setRole) return answer(Status::OutOfOrder, error);
  ownPropagation().setRole(context, edge, role);
  return answer(Status::Ok, error);
}

}  // namespace platform
}  // namespace yelt
