/*
 * Turns face and loop numbers into unit positions within a packed solid, and tells its length in
 * the same units.
 */
#include "faceted/addresses.h"

#include "support/report.h"
#include "support/status.h"

namespace yelt {

int ilnsol(const PackedPolySolid& solid, const PackedPolySolid&) { return solid.units(); }

int pladfa(const PackedPolySolid& solid, const int& face, const int& loop, int& loopUnit, int& faceUnit, int& error) {
  const Report report = Report::icod("PLADFA", error);

  if (face < 1 || face > solid.faceCount) return report.fail(1, Status::BadTopology);
  const PolyFace& record = solid.faces().nth(face);
  faceUnit = solid.unitOf(&record);

  // A loop number counts within its face, so the face has to be found before this range can be
  // tested.
  if (loop < 1 || loop > record.loopCount) return report.fail(2, Status::BadTopology);
  loopUnit = solid.unitOf(&record.loops().nth(loop));
  return report.ok();
}

}  // namespace yelt
