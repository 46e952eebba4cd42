// What the tests of the providers share.
#pragma once

#include "samples/builder.h"
#include "standin/utilities/faceting.h"
#include "support/work_array.h"
#include "tests/visual/hidden_lines/scenes.h"

namespace yelt {

class HlrModelTest : public HlrTest {
 protected:
  HlrModelTest() { standin::defaultDisplaySets().sets[platform::DisplaySet::General] = {0.03}; }

  /// Replaces the scene.
  void show(std::initializer_list<Element> elements) {
    motor.instances.clear();
    for (Element element : elements) motor.addElement(element);
  }

  /// A drawing made without a complaint.
  samples::Drawing draw(const char* mode = kMotorRoute) {
    samples::Drawing drawing = motor.draw(mode);
    EXPECT_EQ(drawing.status, 0);
    EXPECT_EQ(takeReports(), Reports{});
    return drawing;
  }

  /// A face in the plane at `z`, facing up.
  static standin::Use flatFace(const samples::Rings& rings, double z) {
    std::vector<std::vector<samples::SpaceCurve>> loops;
    for (const std::vector<Vec2>& ring : rings) {
      std::vector<Vec3> corners;
      for (const Vec2& corner : ring) corners.push_back({corner.x, corner.y, z});
      loops.push_back(samples::polygon(corners));
    }
    return samples::BrepBuilder{}.planar({0, 0, 1}, loops);
  }
};

}  // namespace yelt
