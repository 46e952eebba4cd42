// The exact samples, each with the closed form of its boundary.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "samples/solids.h"

namespace yelt::meshtest {

struct Shape {
  std::string name;
  std::function<samples::Sample(const samples::Options&)> build;
  int eulerNumber;
  /// The distance from the boundary of a point near it, in the sample's own frame; negative inside.
  std::function<double(const Vec3&)> distance;
};

const std::vector<Shape>& exactShapes();

inline std::ostream& operator<<(std::ostream& out, const Shape& shape) { return out << shape.name; }

}  // namespace yelt::meshtest
