// Finds the edges of sample solids by where they lie, and owns the topology that the calls under test fill.
#pragma once

#include "breps/tables/creation.h"
#include "platform/topology.h"
#include "primitives/host_classes.h"
#include "samples/solids.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {

inline Ints listed(const RukRawCollint& list) { return {list.begin(), list.end()}; }

inline Vec3 vectorOf(const platform::RukMathCoordinates& coordinates) {
  double xyz[3];
  coordinates.GetCoord(xyz);
  return Vec3::from(xyz);
}

inline Vec3 pointOn(Element curve, double fraction) {
  double xyz[3] = {};
  EXPECT_EQ(platform::EvalPtOnCurve(curve, fraction, CalculPoint, xyz), 0);
  return Vec3::from(xyz);
}

/// The link of a face whose middle is nearest to a point.
inline Element linkAt(Element face, const Vec3& middle) {
  const std::vector<Element> links = parentsOf(face);
  return *std::min_element(links.begin(), links.end(), [&](Element a, Element b) {
    return distance(pointOn(a, 0.5), middle) < distance(pointOn(b, 0.5), middle);
  });
}

inline Element curveOf(Element link) {
  Element curve = 0;
  platform::recsyn(link, curve);
  return curve;
}

/// Positions among the faces of samples::bracket().
namespace BracketFace {
enum { LowX, HighX, LowY, HighY, Bottom, Top, HoleHalf, OtherHoleHalf, Fillet };
}
namespace CylinderFace {
enum { Bottom, Top, Half, OtherHalf };
}

class BrepTest : public HostTest {
 protected:
  ~BrepTest() override { dropTopology(); }

  void dropTopology() { delete std::exchange(topology, nullptr); }

  void load(Element solid) {
    dropTopology();
    ASSERT_EQ(RukCreateTopolo::Create(solid, topology, 0), 0);
    topology->GetMacgeo(geometry);
  }

  int recordOf(Element element) {
    int number = 0, kind = 0;
    EXPECT_EQ(topology->GetNuElem(element, number, kind), 0);
    return number;
  }

  RukTopoloAccess* topology = nullptr;
  RukMacgeoAccess* geometry = nullptr;
};

}  // namespace yelt
