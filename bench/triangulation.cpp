/*
 * Times two ways of cutting a perforated square into triangles. `ystact` takes the polygon's
 * vertices and runs and answers through descriptors, while `scatr0` gets one packed solid as both
 * its input and its output. For the same number of holes both start from the same polygon, so
 * their times can be set side by side.
 */
#include <benchmark/benchmark.h>

#include "faceted/triangulation/display_triangles.h"
#include "faceted/triangulation/split_loop.h"
#include "samples/polygons.h"
#include "standin/control.h"
#include "support/work_array.h"

namespace yelt {
namespace {

// With 5 holes per row there are 25 holes with 800 corners between them; with 10 there are 100
// holes with 3200.
constexpr int kSidesPerHole = 32;

void forDisplay(benchmark::State& state, int holesPerRow) {
  standin::reset();
  samples::PlanarPolygon polygon{samples::perforatedSquare(holesPerRow, kSidesPerHole)};
  ScopedDescriptor triangles, clip;
  int error = 0;
  for (auto _ : state)
    ystact(polygon.vertices.data(), polygon.cornerCount(), polygon.cornerCount(), polygon.normal, 0, polygon.contour(),
           polygon.runs.data(), platform::data, platform::data, triangles, clip, error);
  if (error != 0) state.SkipWithError("ystact failed");
}

void inPlace(benchmark::State& state, int holesPerRow) {
  standin::reset();
  OwnedPolySolid whole = samples::PlanarPolygon{samples::perforatedSquare(holesPerRow, kSidesPerHole)}.asSolid();
  // Splitting in place needs room to grow, so the capacity is raised before the copies are made.
  whole.setCapacity(4 * whole.capacity());
  const int faceUnit = whole->firstFaceUnit();
  int error = 0;
  for (auto _ : state) {
    // Each round needs an uncut solid, so it works on a new copy. The copying is part of the time.
    OwnedPolySolid solid = whole;
    std::int64_t start = 1;
    int handle = 0, capacity = solid.capacity(), loopUnit = faceUnit + PolyFace::kHeadUnits, total = 0, count = 0;
    scatr0(&*solid, &*solid, start, handle, capacity, loopUnit, faceUnit, total, count, error);
  }
  if (error != 0) state.SkipWithError("scatr0 failed");
}

// The capture name can stay empty because Name replaces the whole name.
BENCHMARK_CAPTURE(forDisplay, , 5)->Name("triangulate/holes25/ystact")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forDisplay, , 10)->Name("triangulate/holes100/ystact")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(inPlace, , 5)->Name("triangulate/holes25/scatr0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(inPlace, , 10)->Name("triangulate/holes100/scatr0")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelt
