// What the tests of the hidden-line engine share.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "samples/polyhedra.h"
#include "samples/scene_motor.h"
#include "standin/entities/model.h"
#include "standin/utilities/drawing.h"
#include "tests/fixture.h"

namespace yelt {

inline constexpr char kMotorRoute[] = "PROJE000";
inline constexpr char kPointerRoute[] = "VISU    ";

using Spans = std::vector<std::array<double, 2>>;

/// A motor that looks down the z axis and draws hidden lines too.
class HlrTest : public HostTest {
 protected:
  HlrTest() { motor.camera = samples::Camera::towards({0, 0, 1}); }

  void addBox(const Vec3& low, const Vec3& high) {
    motor.addShape(samples::tableOfWhole(*samples::boxPolyhedron(low, high)));
  }
  void addSheet(const samples::Rings& rings, double z) {
    motor.addShape(samples::tableOfWhole(*samples::sheetPolyhedron(rings, z)), false);
  }
  void addLine(const std::vector<Vec3>& points) {
    motor.addShape(samples::tableOfLines({samples::polylineThrough(points)}));
  }
  /// An element that the host cuts into pieces itself.
  Element addHostPieces(std::vector<standin::OwnPieces::Piece> pieces) {
    const Element element = standin::create(41);
    standin::attach(element, standin::OwnPieces{std::move(pieces)});
    motor.addElement(element);
    return element;
  }
  void setWindow(const std::array<double, 4>& window) { std::copy_n(window.begin(), 4, motor.camera.window); }

  samples::SceneMotor motor;
};

/// The stretches of x, ascending and rounded to millionths, of an instance's visible or hidden lines.
inline Spans spansOf(const samples::Drawing& drawing, int instance, bool visible) {
  const auto rounded = [](double x) { return std::round(x * 1e6) / 1e6; };
  Spans spans;
  for (const samples::Drawing::Line& line : drawing.lines)
    if (line.visible == visible && drawing.headers[line.header].instance == instance)
      spans.push_back({rounded(std::min(line.start.x, line.end.x)), rounded(std::max(line.start.x, line.end.x))});
  std::sort(spans.begin(), spans.end());
  return spans;
}

inline bool wasReported(const Reports& reports, int code, int step, const std::string& routine) {
  return std::count(reports.begin(), reports.end(), standin::SentReport{code, icodText(step, routine)}) > 0;
}

}  // namespace yelt
