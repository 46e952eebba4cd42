// From an operation of a solid to the migration copy of what it refers to.
#include <benchmark/benchmark.h>

#include "primitives/features/fillet.h"
#include "primitives/features/walls.h"
#include "primitives/kinds/factory.h"
#include "primitives/kinds/numbering_blocks.h"
#include "samples/features.h"
#include "standin/control.h"

namespace yelt {
namespace {

// Finds the reference to resolve: a shell's first removed face, or the first edge of a fillet's
// first constraint. What is not a shell is taken for a fillet without a test, so callers must pass
// one of the two. Ranks count from 1.
RukSolPath* firstReferenceOf(RukSolPrimitive* feature) {
  if (auto* shell = dynamic_cast<RukModelShell*>(feature)) {
    RukSolRsur* face = nullptr;
    shell->GetRemovedFaces(1, face);
    return face;
  }
  RukSolFilletContrainte* constraint = nullptr;
  RukSolPath* edge = nullptr;
  static_cast<RukModelFillet*>(feature)->GetCst(1, constraint);
  static_cast<RukSolFilletCstRedge*>(constraint)->GetPath(1, edge);
  return edge;
}

// The last hole of n x n: half of its wall, or the edge between that and the top of the plate.
void plate(benchmark::State& state, int subtype) {
  const int n = static_cast<int>(state.range(0));
  standin::reset();
  samples::SolidBuilder builder{samples::drilledPlate(n)};
  // Primitive 1 is the plate and the holes follow it, so the last hole is primitive 1 + n * n,
  // which is 101 for n = 10.
  const samples::SolidBuilder::FaceCode wall{1 + n * n, SurfaceCode::Cylinder, 1}, top{1, SurfaceCode::Plane, 6};
  const Element feature =
      subtype == PrimitiveType::Shell
          ? builder.applyFeature(subtype, samples::shellParameters(1, 0, 1), {builder.faceReference(wall)})
          : builder.applyFeature(subtype, samples::filletParameters({{{samples::edgeFillet(1, 1)}}}),
                                 {builder.edgeReference(top, wall)});

  for (auto _ : state) {
    RukSolPrimitive* opened = nullptr;
    CreateModelPrimitive(KordynModel::GetCurrent(), builder.solid(), feature, opened);
    // Takes ownership at once, so that the primitive opened in this round is deleted at its end.
    const std::unique_ptr<RukSolPrimitive> owned{opened};
    RukRawCollint copies, cards;
    int count = 0;
    // The null test comes first because the next one uses the primitive. Exactly one copy is
    // expected, so an empty list fails as much as one with several.
    if (!opened || firstReferenceOf(opened)->GetBrepForMigration(&copies, &cards, count) != 0 || copies.Size() != 1)
      state.SkipWithError("the reference was not resolved");
  }
  state.counters["holes"] = n * n;
}

// Doubling n gives four times the holes: 100, 400, 1600 and 6400.
void sizes(benchmark::internal::Benchmark* run) {
  run->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(plate, face, PrimitiveType::Shell)->Name("migrate/plate/face")->Apply(sizes);
BENCHMARK_CAPTURE(plate, edge, PrimitiveType::Fillet)->Name("migrate/plate/edge")->Apply(sizes);

}  // namespace
}  // namespace yelt
