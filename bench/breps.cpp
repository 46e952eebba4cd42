// Loading a solid into the topology and geometry tables.
#include <benchmark/benchmark.h>

#include "breps/tables/creation.h"
#include "samples/solids.h"
#include "standin/control.h"

namespace yelt {
namespace {

// The plate has n x n holes, so doubling n should cost four times as much.
void load(benchmark::State& state, int n) {
  standin::reset();
  const Element solid = samples::drilledPlate(n).solid;
  for (auto _ : state) {
    RukTopoloAccess* topology = nullptr;
    if (RukCreateTopolo::Create(solid, topology, breps::LoadMode::Plain) != 0)
      state.SkipWithError("the solid was not loaded");
    delete topology;
  }
}
BENCHMARK_CAPTURE(load, 20, 20)->Name("brep/load20")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, 40, 40)->Name("brep/load40")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelt
