// The host's lines, curves and conics: their records, their making and their moving.
//
// A curve element (type 2 or 3) has its edge, which holds the geometry, first on its chain 122. A `range` is the three
// units of block 3 of an edge: of a line the parameters of its two ends and a spare, of a curve of arcs an ArcRange.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/maths.h"
#include "platform/types.h"

namespace yelt::platform {

inline constexpr int kRangeUnits = 3;

/// Block 2 of a conic edge, whose first parent is its plane. Its axes are those of that plane, and it runs from `start`
/// to the greater angle `end`.
struct ConicData {
  static constexpr int kCircle = 1;
  static constexpr int kEllipse = 2;

  std::int16_t kind;
  std::int16_t reserved[3];
  Vec2 centre;
  double radius;        ///< along u
  double secondRadius;  ///< along v
  double start;
  double end;
};
static_assert(sizeof(ConicData) == 56);

// Reading

/// Answers 1 when the element IS a line or a line edge, and gives its LineData and its range as `adres1` does.
YELT_HOST_ROUTINE int adrlne(const Element& line, int& units, std::int64_t& address, std::int64_t& rangeAddress);
/// The number of arcs of a curve edge, and its block 2 as `adres1` gives it.
YELT_HOST_ROUTINE int adrcrb(const Element& edge, int& arcCount, int& units, std::int64_t& address);
/// The ends of an edge of that type, from its data and its range.
YELT_HOST_ROUTINE int mnpext(const int& type, const void* data, const double* range, Vec3& start, Vec3& end);
/// The length of a curve or an edge.
YELT_HOST_ROUTINE int longa1(const Element& curve, double& length, int& error);
/// The length of a conic.
YELT_HOST_ROUTINE int cancr3(const ConicData& conic, double& length, int& error);

// Making. Each gives the curve element, or 0.

YELT_HOST_ROUTINE int defln(const double* range, const LineData& line, Element& curve, int& error);
/// `defln` for a line that is not shown.
YELT_HOST_ROUTINE int defln2(const double* range, const LineData& line, Element& curve, int& error);
YELT_HOST_ROUTINE int defcrv(const int& units, const void* arcs, const double* range, Element& curve, int& error);
YELT_HOST_ROUTINE int defcan(const ConicData& conic, const Element& plane, Element& curve, int& error);

/// The subtypes of a plane.
namespace PlaneRole {
inline constexpr int Own = 0;
inline constexpr int Support = 24;  ///< the host erases it with the last conic that lies on it
}  // namespace PlaneRole

/// `shown` is a byte: 255 or 0.
YELT_HOST_ROUTINE int defpl(const std::uint8_t& shown, const int& role, const PlaneData& data, Element& plane,
                            int& error);
/// Answers 1 for a plane on which new conics may be made.
YELT_HOST_ROUTINE int lptrok(const Element& plane);

// Moving

/// Maps in place block 2 of a line edge (`type` 2), of a curve edge (3) or of an axis system (8). The range of a line
/// is scaled with it; the others need none.
YELT_HOST_ROUTINE int traels(const int& type, const Placement& placement, const int& units, void* data, double* range,
                             int& error);
/// The image of a conic under any regular placement. `imagePlane` is 0 when the image needs a new plane, `imageFrame`.
YELT_HOST_ROUTINE int trconi(const Placement& placement, const ConicData& conic, const Element& plane, ConicData& image,
                             Element& imagePlane, PlaneData& imageFrame, int& error);
/// `trconi` for an isometry.
YELT_HOST_ROUTINE int isconi(const Placement& placement, const ConicData& conic, const Element& plane, ConicData& image,
                             Element& imagePlane, PlaneData& imageFrame, int& error);

}  // namespace yelt::platform
