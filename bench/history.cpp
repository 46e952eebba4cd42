// Decoding a history, and building and numbering its node tree.
#include <benchmark/benchmark.h>

#include "history/records/history_block.h"
#include "history/trees/numbered_trees.h"
#include "samples/builder.h"
#include "standin/control.h"

namespace yelt {
namespace {

// Spheres, since a few thousand cuboids would take more than the 32767 face numbers that a tree has.
void tree(benchmark::State& state) {
  constexpr int kSphereFaces = 3;
  const int count = static_cast<int>(state.range(0));
  standin::reset();
  samples::SolidBuilder builder;
  for (int n : oneTo(count))
    builder.primitive(
        PrimitiveType::Sphere, kSphereFaces,
        samples::Parameters{}.add(samples::kOneRadius, 1.0, samples::kNoInnerRadius, Vec3{3.0 * n, 0, 0}));
  const Element solid = builder.finish(samples::randomHistory(count, 1), {}).solid;

  for (auto _ : state) {
    ScopedDescriptor triples;
    ScopedTree nodes;
    int plainCount = 0, error = 0;
    if (csglhs(solid, platform::data, triples, plainCount, error) != 0 ||
        sogpth(TreeMode::Fresh, solid, platform::data, platform::data, nodes, error) != 0)
      state.SkipWithError("the tree was not built");
  }
}
BENCHMARK(tree)->Name("history/tree")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yelt
