// Hidden-line runs, timed from StartComputation. `visible` is the length of the visible sharp edges and silhouettes.
#include <benchmark/benchmark.h>

#include "samples/polyhedra.h"
#include "samples/scene_motor.h"
#include "samples/solids.h"
#include "standin/control.h"
#include "standin/utilities/faceting.h"

namespace yelt {
namespace {

using namespace samples;

constexpr double kPitch = 15;

/// `fill` puts the scene into a motor.
template <class Fill>
void timeDrawing(benchmark::State& state, Fill fill) {
  standin::reset();
  standin::defaultDisplaySets().sets[platform::DisplaySet::General] = {0.03};
  SceneMotor motor{false};
  motor.camera = Camera::towards({31, 53, 79});
  fill(motor);

  Drawing drawing;
  for (auto _ : state) drawing = motor.draw();
  if (drawing.status != 0) state.SkipWithError("the run failed");
  state.counters["visible"] = (motor.shapes.empty() ? drawing.withoutTangentEdges() : drawing).length(true);
}

void placeInGrid(SceneMotor& motor, int shape, int side, int layers) {
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (int k = 0; k < layers; ++k) motor.placeShape(shape, {.translation = {kPitch * i, kPitch * j, kPitch * k}});
}

/// n x n x n cubes, each one piece.
void cubes(benchmark::State& state, int n) {
  timeDrawing(state, [n](SceneMotor& motor) {
    placeInGrid(motor, motor.defineShape(tableOfWhole(*boxPolyhedron({}, {10, 10, 10}))), n, n);
  });
}

/// The same in 18 pieces each, as a meshed solid comes.
void cubesByFace(benchmark::State& state, int n) {
  timeDrawing(state, [n](SceneMotor& motor) {
    placeInGrid(motor, motor.defineShape(tableByFace(*boxPolyhedron({}, {10, 10, 10}))), n, n);
  });
}

/// A face of 5000 facets over a grating of 4000 lines.
void fineFace(benchmark::State& state) {
  timeDrawing(state, [](SceneMotor& motor) {
    motor.addShape(tableOfWhole(*torusPolyhedron(100, 40, 100, 50)));
    std::vector<Vec3> zigzag;
    for (int row = 0; row < 40; ++row)
      for (int column = 0; column < 100; ++column) zigzag.push_back({3.0 * column - 170, 7.5 * row - 180, -50});
    motor.addShape(tableOfLines({polylineThrough(zigzag)}));
  });
}

/// n x n cylinders, each a solid of its own that has to be meshed.
void pins(benchmark::State& state, int n) {
  timeDrawing(state, [n](SceneMotor& motor) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) motor.addElement(cylinder(5, 30, {Placement::at({kPitch * i, kPitch * j, 0})}).solid);
  });
}

/// A torus of radii 50 and 15, meshed, then drawn: its contour runs across the facets of a saddle.
void torus(benchmark::State& state) {
  timeDrawing(state, [](SceneMotor& motor) { motor.addElement(samples::torus(50, 15).solid); });
}

void plate(benchmark::State& state, int n) {
  timeDrawing(state, [n](SceneMotor& motor) { motor.addElement(drilledPlate(n).solid); });
}

const bool kRegistered = [] {
  const auto add = [](const char* name, auto... run) {
    benchmark::RegisterBenchmark(name, run...)->Unit(benchmark::kMillisecond);
  };
  add("hlr/cubes10", cubes, 10);
  add("hlr/cubes20", cubes, 20);
  add("hlr/cubesByFace10", cubesByFace, 10);
  add("hlr/cubesByFace20", cubesByFace, 20);
  add("hlr/fineFace", fineFace);
  add("hlr/pins30", pins, 30);
  add("hlr/plate10", plate, 10);
  add("hlr/torus", torus);
  return true;
}();

}  // namespace
}  // namespace yelt
