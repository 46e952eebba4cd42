/*
 * Asks the host whether the lines of `body` are spared; only the answer 1 denies it.
 */
#include "visual/hidden_lines/visibility/bar.h"

#include "platform/drawing.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt::hlr {

bool asksWhetherSpared(const BodyRow& cover, const BodyRow& body) {
  int hides = 0;
  platform::iaptslr(body.hostWord, cover.hostWord, hides);
  return hides != 1;
}

}  // namespace yelt::hlr
