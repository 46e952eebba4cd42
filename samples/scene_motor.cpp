/*
 * Answers the engine's questions about view, shapes and instances from plain members, and gathers
 * its output in one drawing. Either draw sets the instance count, runs the engine, which calls
 * back into the motor, and then hands the drawing over, leaving an empty one for the next run. The
 * route through function pointers goes by way of a global pointer to the motor that drew last.
 * Headers come before their lines, which refer to them by index.
 */
#include "samples/scene_motor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "mesher/options.h"
#include "platform/topology.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run.h"
#include "visual/hidden_lines/scene/intake.h"

namespace yelt::samples {
namespace {

/// The function pointers carry no object.
SceneMotor* connected = nullptr;

}  // namespace

Camera Camera::towards(const Vec3& direction) {
  const Vec3 z = normalized(direction);
  // Straight from above or below, the cross product with the vertical would be zero, so the
  // model's x axis is taken instead.
  const Vec3 x = z.x == 0 && z.y == 0 ? Vec3{1, 0, 0} : normalized(cross({0, 0, 1}, z));
  const Vec3 y = cross(z, x);
  Camera camera;
  // Each triple is the image of one model axis, so the view axes are spread across them. For
  // direction (0, -1, 0), x stays x and the model's z becomes the view's y.
  camera.toView = {{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}, {}};
  return camera;
}

// The two points must differ, as their difference gives the direction. The translation puts the
// target at the view's origin, which leaves the eye on the z axis at their distance.
Camera Camera::from(const Vec3& eye, const Vec3& target) {
  Camera camera = towards(eye - target);
  camera.toView.translation = -camera.toView.mapVector(target);
  camera.eye = {0, 0, distance(eye, target)};
  camera.perspective = true;
  return camera;
}

int Drawing::count(bool visible) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [=](const Line& l) { return l.visible == visible; }));
}

double Drawing::length(bool visible) const {
  double sum = 0;
  for (const Line& line : lines)
    if (line.visible == visible) sum += std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
  return sum;
}

Drawing Drawing::withoutTangentEdges() const {
  Drawing outline = *this;
  std::erase_if(outline.lines, [this](const Line& line) {
    const Header& header = headers[line.header];
    // The kind starts as sharp, so lines of faces and silhouettes are kept without a query.
    int kind = platform::CurveKind::Sharp, error = 0;
    if (!header.isFace && !line.silhouette) platform::soacvf(1, &header.identifier, &kind, error);
    return kind != platform::CurveKind::Sharp;
  });
  // The headers are left whole, even those without lines now, because the remaining lines hold
  // indices into them.
  return outline;
}

int SceneMotor::defineShape(Words table, bool closed) {
  Shape& shape = shapes.emplace_back(Shape{std::move(table), closed});
  // Reads the table where it now lives, since the argument has been moved from.
  const hlr::TabPol& pieces = *hlr::TabPol::in(blockOf(shape.table));
  shape.faceCount = pieces.faceCount;
  shape.polylineCount = pieces.polylineCount();
  for (const auto& range : {pieces.faces(), pieces.polylines()})
    for (const hlr::HlrPieceRecord& piece : range) shape.box.addBox(piece.solid().box);
  // The size after the insertion is the number of the new shape, counted from 1; the callbacks
  // below subtract 1 again.
  return static_cast<int>(shapes.size());
}

void SceneMotor::placeShape(int shape, const platform::Placement& placement) {
  instances.push_back({true, shape, placement});
}

void SceneMotor::addElement(Element element, const platform::Placement& placement) {
  instances.push_back({false, element, placement});
}

Drawing SceneMotor::draw() {
  instanceCount = static_cast<int>(instances.size());
  StartComputation(&drawing_.status);
  return std::exchange(drawing_, {});
}

Drawing SceneMotor::draw(const char* mode) {
  instanceCount = static_cast<int>(instances.size());
  connectPointers();
  // The drawing starts only if the first call returns 0; otherwise the result carries the status
  // and no lines.
  if (ysyohl(computationMode == 0, 1, drawing_.status) == 0) vshvis(this, mode, drawing_.status);
  return std::exchange(drawing_, {});
}

void SceneMotor::connectPointers() {
  // The pointer stays set after the drawing, so this motor must outlive any later call through
  // these functions.
  connected = this;
  pfnHLRYeltin = [](int& projKind, int& displayWord, double& scale, double* axes, double* eye, double& eyeOffset,
                    int& hostFlag, double& depthMax, double& depthMin, double* window, double& tol, int& status) {
    connected->CallBackInit(projKind, displayWord, scale, axes, eye, eyeOffset, hostFlag, depthMax, depthMin, window,
                            tol, status);
    // These overrides must follow CallBackInit, which is given the same variables to fill.
    const PointerView& view = connected->pointerView;
    if (view.displayWord != -1) displayWord = view.displayWord;
    eyeOffset = view.eyeOffset;
    // Without clipping, the host flag and the depths stay as CallBackInit left them.
    if (!view.clipsDepth) return;
    hostFlag = 1;
    depthMin = view.depthMin;
    depthMax = view.depthMax;
  };
  pfnHLRYeltad = [](int&, int&, int&) {
    // Serials run from 0 in the order of the instances, and come back as the instance of each
    // header.
    int serial = 0, status = 0;
    for (const Instance& instance : connected->instances)
      vshpar(instance.isShape, instance.number, 0, serial++, instance.visual, instance.placement, status);
  };
  pfnHLRYeltsa = [](int&, int& serial, int&, int& label, int* visual, int& first, int&, int& curve, int&) {
    // A curve takes precedence: curve 1003 with face 1 gives identifier 1003 and isFace false.
    // With both zero the header is no face either.
    connected->drawing_.headers.push_back(
        {serial, curve != 0 ? curve : first, curve == 0 && first != 0, label, *visual});
  };
  pfnHLRYeltso = [](int& lineClass, int& count, double* points, int* codes, int& lineWord, int& pen, int&) {
    connected->CallBackDataOutput(lineClass, count, points, codes);
    // Relies on CallBackDataOutput having added its batch through CreateOutput.
    connected->drawing_.batches.back().lineWord = lineWord;
    connected->drawing_.batches.back().pen = pen;
  };
}

void SceneMotor::GetBlocEnc(int& elem, float* box, int&) { std::memcpy(box, &shapes[elem - 1].box, sizeof(FloatBox)); }
void SceneMotor::GetNbFace(int& elem, int& count) { count = shapes[elem - 1].faceCount; }
void SceneMotor::GetNbArete(int& elem, int& count) { count = shapes[elem - 1].polylineCount; }
void SceneMotor::GetPeauFerme(int& elem, int& closed) { closed = shapes[elem - 1].closed; }

// The length counts 8-byte words, the unit in which GetTabPol then copies.
void SceneMotor::GetBodyPol(int& elem, int&, double*, int&, int& length) {
  length = static_cast<int>(shapes[elem - 1].table.size());
}

void SceneMotor::GetTabPol(int& elem, int, int length, double* words) {
  // The words are bit patterns, not numbers, so they are copied as bytes and never converted.
  std::memcpy(words, shapes[elem - 1].table.data(), length * sizeof(double));
}

void SceneMotor::GetViewParameters(double* axes, double* eye, int& perspective, double& tol) {
  std::memcpy(axes, &camera.toView, sizeof camera.toView);
  camera.eye.copyTo(eye);
  perspective = camera.perspective;
  tol = camera.tolerance;
}

void SceneMotor::GetComputationMode(int& mode) { mode = computationMode; }
void SceneMotor::GetWindow(double* window) { std::copy_n(camera.window, 4, window); }

void SceneMotor::GetInstance(int index, int& kind, int& elem, double* matrix) {
  // An empty scene is asked for one instance all the same, and gives an element that is not there.
  const Instance instance = index < std::ssize(instances) ? instances[index] : Instance{false, 0, {}};
  kind = instance.isShape;
  elem = instance.number;
  std::memcpy(matrix, &instance.placement, sizeof instance.placement);
}

void SceneMotor::CreateHeaderOutput(int elem, int value, int isSecond) {
  drawing_.headers.push_back({elem, value, isSecond != 0});
}

void SceneMotor::CreateOutput(int visible, int count, double* points, int* codes) {
  // Lines belong to the latest header; before the first one the index is -1.
  const int header = static_cast<int>(drawing_.headers.size()) - 1;
  drawing_.batches.push_back({visible == 0, count});
  for (int i = 0; i < count; ++i)
    drawing_.lines.push_back({Vec3::from(points + 6 * std::ptrdiff_t{i}),
                              Vec3::from(points + 6 * std::ptrdiff_t{i} + 3), visible == 0, codes[i] != 0, header});
}

void SceneMotor::SetHlrData(int& elem, int& length, double* words, int&) {
  const auto* first = reinterpret_cast<const std::uint64_t*>(words);
  // A new table replaces the one kept for the element, and it stays for later drawings.
  if (keepsTables) kept[elem].assign(first, first + length);
}

void SceneMotor::GetHlrDataLength(int& elem, int& length, int&) {
  const auto table = kept.find(elem);
  // A length of 0 says that no table is kept. GetHlrData needs one to exist, as at() throws
  // otherwise.
  length = table == kept.end() ? 0 : static_cast<int>(table->second.size());
}

void SceneMotor::GetHlrData(int& elem, int& length, double* words, int&) {
  std::memcpy(words, kept.at(elem).data(), length * sizeof(double));
}

}  // namespace yelt::samples
