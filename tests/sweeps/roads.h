// The ways in which a host goes through the whole library, each on a small model of its own.
#pragma once

#include <ostream>
#include <vector>

#include "samples/scene_motor.h"

namespace yelt::sweeps {

/// What a road is given, beside the model.
struct Inputs {
  Element element = 0;
  double sag = 0.5;
  double step = 0;
  // For hidden lines only.
  samples::Camera camera = {};
  platform::Placement placement = {};
  std::vector<samples::SceneMotor::Shape> shapes = {};
  samples::Words keptTable = {};  ///< of `element`
};

struct Outcome {
  int status = 0;
  std::vector<double> figures = {};  ///< whatever tells one result from another
};

/// The inputs that a road reads.
namespace Reads {
inline constexpr int Blocks = 1;
inline constexpr int Sag = 2;
inline constexpr int Matrices = 4;
inline constexpr int Tables = 8;
}  // namespace Reads

struct Road {
  const char* name;
  /// Builds in the current model.
  Inputs (*build)();
  /// Gives back all that the library hands over, so a second journey ends like the first.
  Outcome (*travel)(const Inputs&);
  /// How many seeds are tried by default, and how many allocations at most: fewer where a journey is long.
  int rounds;
  int reads = Reads::Blocks;
  /// Whether the mesher's options let it go on without a face, which it then reports.
  bool mayDropFaces = false;
};

const std::vector<Road>& roads();

inline std::ostream& operator<<(std::ostream& out, const Road& road) { return out << road.name; }

}  // namespace yelt::sweeps
