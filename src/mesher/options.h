// The mesher's options. They keep their values from one run to the next, so every caller sets a preset first.
#pragma once

#include "support/export.h"

namespace yelt {
namespace mesher {

/// The numbers by which `ysyopt` knows the options.
namespace Option {
inline constexpr int Reset = 0;
inline constexpr int Reserved1 = 1;
inline constexpr int RawBorders = 2;
inline constexpr int Polygons = 3;
inline constexpr int BorderRatio = 4;
inline constexpr int RefinementRatio = 5;
inline constexpr int Mode = 6;
inline constexpr int SharedEdges = 11;
inline constexpr int Records = 12;
inline constexpr int PointData = 21;
inline constexpr int Reserved22 = 22;
inline constexpr int RepeatPasses = 23;
inline constexpr int TolerateFailures = 24;
inline constexpr int Borders = 25;
inline constexpr int LookUpEachFace = 26;
inline constexpr int UseCache = 27;
}  // namespace Option

/// When a loop of more than three points is kept whole.
namespace Polygons {
inline constexpr int Never = 0;
inline constexpr int Always = 1;
inline constexpr int WhenFlat = 2;
}  // namespace Polygons

namespace RecordBit {
inline constexpr int TriangleList = 1;
inline constexpr int Strips = 4;
inline constexpr int Fans = 16;
inline constexpr int All = 31;
}  // namespace RecordBit

namespace PointBit {
inline constexpr int Coordinates = 1;
inline constexpr int Normals = 2;
inline constexpr int Parameters = 8;
inline constexpr int All = 15;
}  // namespace PointBit

inline constexpr int kOptionRefused = 4775;

/// The default values are those after a reset.
struct Options {
  float borderRatio = 1;
  float refinementRatio = 1;
  int reserved1 = 0;
  int rawBorders = 0;  ///< 1 leaves the borders between patches as each patch sampled them
  int polygons = Polygons::Never;
  int sharedEdges = 0;
  int records = 0;    ///< RecordBits
  int pointData = 0;  ///< PointBits
  int reserved22 = 0;
  int repeatPasses = 0;
  int tolerateFailures = 0;
  int borders = 0;
  int mode = 0;
  int lookUpEachFace = 0;
  int useCache = 1;
};

/// All zero until the first reset.
inline Options options{.borderRatio = 0, .refinementRatio = 0, .useCache = 0};

}  // namespace mesher

/// Sets options by number, in order, up to the first that is refused. A first number of 0 resets them all. The values
/// are 4-byte words: floats for the two ratios, integers otherwise.
YELT_ROUTINE int ysyopt(const int& count, const int* numbers, const void* values, int& error);

/// The preset for hidden lines: result tables that keep flat polygons whole. Only bit 0 of each flag is read.
YELT_ROUTINE int ysyohl(const int& sharedEdges, const int& useCache, int& error);

/// The preset for display: strips and fans, or a triangle list, with normals. Only bit 0 of each flag is read.
YELT_ROUTINE int ysyotr(const int& parameters, const int& triangleList, const int& borders, const float& borderRatio,
                        int& error);

}  // namespace yelt
