/*
 * Drives the stages of a hidden-line run. One entry opens a meshing scope and hands over to the
 * other, which refuses a second run, notes the motor and calls the stages in their order. The
 * first stage that fails ends the run, and its step number and status travel back as a Fault. The
 * tables lie in the shared run state, and a scope guard releases them on each way out.
 */
#include "visual/hidden_lines/run.h"

#include <cstring>

#include "mesher/scope.h"
#include "platform/drawing.h"
#include "support/class_report.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"
#include "visual/hidden_lines/scene/intake.h"
#include "visual/hidden_lines/tables/bodies.h"
#include "visual/hidden_lines/tables/grid.h"
#include "visual/hidden_lines/tables/ordering.h"
#include "visual/hidden_lines/view.h"
#include "visual/hidden_lines/visibility/drawing.h"

namespace yelt {

using namespace hlr;

namespace {

constexpr int kEmptyScene = 20050;

Fault runStages(const int& one, const char* mode, std::int64_t viewNumber) {
  // Also when one of the host's callbacks throws.
  run().running = true;
  // Set up before the first stage, so that each early return also gives the tables back; `pieces`
  // must not be used after it has run.
  const ScopeExit release{[] {
    vshfin();
    run().running = false;
  }};

  int status = 0;
  if (vshivi(mode, viewNumber, status) != 0) return {1, status};
  if (vshiap(status) != 0) return {2, status};
  if (vshnel(one, 0, 0, status) != 0) return {3, status};

  Scene& scene = run().scene;
  const Table<HlrFrRecord> pieces = scene.frTable.table();
  // An empty scene is a success unless the option is set and not even an element was met: elements
  // that yielded no piece do not raise 20050.
  if (pieces.empty()) return run().options.mustNotBeEmpty && !scene.metElement ? Fault{7, kEmptyScene} : Fault{};

  HlrRunCounts counts;
  if (vshtri(pieces, counts, status) != 0) return {4, status};
  if (counts.lastDrawn == 0) return {};
  counts.elements = scene.elemCounter;
  if (vshwfr(pieces, counts, scene.frSums, status) != 0) return {5, status};
  if (vshtr1(pieces, counts, status) != 0) return {8, status};
  if (counts.lastDrawn == 0) return {};
  if (vshqti(counts, status) != 0) return {9, status};
  if (vshlrc(pieces, counts, status) != 0) return {6, status};
  return {};
}

}  // namespace

int vshvis(RukYeltHLRMotor* const& motor, const char* mode, int& status) {
  const Report report = Report::icod("VSHVIS", status);
  return report.unlessOutOfMemory([&] {
    if (ysyvin(mesher::ScopeMode::Outermost, status) != 0) return report.fail(1);

    int closing = 0;
    {
      // ysyvou writes `closing` as the block ends, so it is read only below; a failure of the run
      // itself is reported before one of closing.
      const ScopeExit closeScope{[&] { ysyvou(closing); }};
      vshlr0(motor, 1, mode, 0, 0, 0, status);
    }
    if (status != 0) return report.fail(2);
    return closing != 0 ? report.fail(3, closing) : report.ok();
  });
}

int vshlr0(RukYeltHLRMotor* const& motor, const int& one, const char* mode, const std::int64_t& viewNumber, const int&,
           const int&, int& status) {
  const Report report = Report::icod("VSHLR0", status);
  if (run().running) return report.fail(1, Status::OutOfOrder);

  const bool printOutWasOff = !platform::lauprt();
  if (printOutWasOff) platform::lprton();
  run().motor = motor;

  // Our own memory running out is told as any lack of memory, once the run's tables are given back.
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return runStages(one, mode, viewNumber); });
  if (fault.status == Status::NoMemory) {
    run().runStatus = Status::NoMemory;
    platform::vsherr();
  }
  if (printOutWasOff) platform::lprtoff();
  return report.finish(fault);
}

int vshito() {
  struct ToleranceSet {
    double reals[23];
    std::int32_t integers[12];
  };
  static constexpr ToleranceSet kDefaults{
      {0.1, 0.001, 100000.0, 1e-6, 1e-6, 0.03, 20.0, 0.01, 0.1, 0.004, 0.001, 1e-12, 1.0, 1.0, 10000.0, 1188.0, 840.0},
      {5, 5, 9}};
  // The list gives 17 reals and 3 integers; the other 6 and 9 become zero, and the copy overwrites
  // 184 + 48 = 232 bytes from the first value on.
  std::memcpy(&toleranceValue(1), &kDefaults, sizeof kDefaults);
  return 0;
}

}  // namespace yelt
