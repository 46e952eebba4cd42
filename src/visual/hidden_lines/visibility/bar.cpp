#include "visual/hidden_lines/visibility/bar.h"

#include "platform/drawing.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt::hlr {

Outline Outline::of(const LoopRow& loop, const BodyRow& body) {
  const WorkTables& work = run().work;
  const PolyLoop& record = *loop.record;
  const bool tellsConvexity = (body.solid->format & PackedPolySolid::kMesherFormat) != 0;
  // A convex outer run with holes is no convex region: its holes are walked as those of any loop.
  return {&record, body.solid, work.verticesOf(body).data(),
          work.holes.table().slice(loop.firstHole, record.runCount - 1).data(),
          tellsConvexity && record.isConvex() && record.runCount == 1};
}

bool sparesCoplanarLines(const BodyRow& cover, const BodyRow& body) {
  if (!run().options.coplanarHides || body.elemSerial < cover.elemSerial) return true;
  int hides = 0;
  platform::iaptslr(body.hostWord, cover.hostWord, hides);
  return hides != 1;
}

}  // namespace yelt::hlr
