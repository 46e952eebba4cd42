// The surface mesher with the display preset.
#include <benchmark/benchmark.h>

#include "mesher/mesher.h"
#include "mesher/options.h"
#include "mesher/output/strips.h"
#include "samples/solids.h"
#include "standin/control.h"
#include "support/work_array.h"

namespace yelt {
namespace {

// Walks the strip table of each face: a word with the number of strips, then for each strip its
// kind, its point count and two words per point. Separate triangles take three points each; in the
// other kinds each point after the first two adds a triangle. Six points thus give 2 triangles or
// 4, and either way the next strip begins 14 words on.
int countTriangles(Table<const mesher::FaceStrips> faces, Table<const int> words) {
  int triangles = 0;
  for (const mesher::FaceStrips& face : faces)
    for (int left = words[face.firstWord], word = face.firstWord + 1; left > 0; --left, word += 2 + 2 * words[word + 1])
      triangles += words[word] == mesher::StripKind::Triangles ? words[word + 1] / 3 : words[word + 1] - 2;
  return triangles;
}

void mesh(benchmark::State& state, samples::Sample (*build)(), double sag) {
  using platform::data;
  standin::reset();
  // Built once, ahead of the loop, so making the solid is not timed.
  const Element solid = build().solid;
  int error = 0, triangles = 0;
  ysyotr(0, 0, 0, 1.0f, error);
  for (auto _ : state) {
    ScopedDescriptor points, normals, strips, faces, borders;
    ysymsh(solid, 0, nullptr, sag, 0, data, points, data, normals, data, strips, data, faces, data, borders, error);
    // A report counts as a failure even when the error is 0. Returning here also leaves the
    // counters unset.
    if (error != 0 || !standin::reports().empty()) return state.SkipWithError("the solid was not meshed whole");
    triangles = countTriangles(faces.table<mesher::FaceStrips>(), strips.table<int>());
  }
  state.counters["triangles"] = triangles;
  // Inverting the rate turns triangles per second into seconds per triangle, which lets runs with
  // different sags be compared.
  state.counters["per triangle"] = {static_cast<double>(triangles),
                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
}

samples::Sample sphere() { return samples::sphere(50); }
samples::Sample torus() { return samples::torus(50, 15); }
samples::Sample plate() { return samples::drilledPlate(10); }

BENCHMARK_CAPTURE(mesh, sphere, sphere, 0.01)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mesh, torus, torus, 0.01)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mesh, plate10, plate, 0.01)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mesh, coarse_sphere, sphere, 0.1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mesh, coarse_torus, torus, 0.1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mesh, coarse_plate10, plate, 0.1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelt
