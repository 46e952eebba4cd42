// Curves and profile primitives to test on, and the points that they come out at.
#pragma once

#include <cmath>

#include "history/scoped_list.h"
#include "platform/composite_curves.h"
#include "platform/curve_chains.h"
#include "samples/shapes.h"
#include "standin/geometry/wire.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {

using Points = std::vector<Vec3>;

class WireTest : public HostTest {
 protected:
  using Placement = platform::Placement;

  /// A quarter turn about z, then 10 along x.
  static constexpr Placement kTurned{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0}};
  static constexpr platform::PlaneData kFloor = platform::PlaneData::of({}, {1, 0, 0}, {0, 1, 0});

  static int sizeOf(const Ints& list) { return static_cast<int>(list.size()); }

  static Element line(const Vec3& from, const Vec3& to) { return standin::createCurve(samples::segment(from, to)); }

  /// A line from each point to the next.
  static Ints lines(const Points& points) {
    Ints made;
    for (std::size_t i = 1; i < points.size(); ++i) made.push_back(line(points[i - 1], points[i]));
    return made;
  }

  /// One curve of straight arcs, which the host decodes as lines.
  static Element polyline(const Points& points) {
    standin::SpaceCurve shape;
    for (std::size_t i = 1; i < points.size(); ++i) shape.push_back({points[i - 1], points[i] - points[i - 1], {}});
    return standin::createCurve(shape);
  }

  /// 10 by 20; its last side stops `gap` short of the origin.
  static Ints rectangle(double gap = 0) { return lines({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}, {0, gap, 0}}); }

  /// A circular arc about the origin of its plane.
  static Element arc(double radius, double start, double end, const platform::PlaneData& frame = kFloor) {
    Element plane = 0, curve = 0;
    int error = 0;
    platform::defpl(0, platform::PlaneRole::Support, frame, plane, error);
    platform::defcan({platform::ConicData::kCircle, {}, {}, radius, radius, start, end}, plane, curve, error);
    return curve;
  }

  /// It takes the place of the curves. A negative entry runs against it.
  static Element composite(Ints curves) {
    std::vector<std::uint8_t> reversed;
    for (Element& curve : curves) {
      reversed.push_back(curve < 0 ? 255 : 0);
      curve = std::abs(curve);
    }
    const int start = 1;
    Element made = 0;
    int error = 0;
    platform::creccv(sizeOf(curves), curves.data(), reversed.data(), 1, &start, 0, 0, &made, error);
    for (Element curve : curves) standin::erase(curve);
    return made;
  }

  static Element standingOn(const Ints& profile, int subtype, const StoredBytes& parameters, const Placement& at) {
    const Element primitive = primitiveWith(subtype, parameters);
    for (Element curve : profile) standin::addParent(primitive, curve);
    standin::setBlock(primitive, Block::Placement, std::vector{at});
    return primitive;
  }

  static Element prism(const Ints& profile, const Placement& at = {}) {
    const auto parameters = StoredBytes{}.at(24, Vec3{0, 0, 1}).at(112, Vec3{0, 0, 1}).words(144, {1, sizeOf(profile)});
    return standingOn(profile, PrimitiveType::Prism, parameters, at);
  }

  /// About z, with its profile in the plane y = 0.
  static Element revolution(const Ints& profile, bool closed = false, const Placement& at = {}) {
    const auto parameters =
        StoredBytes{}.at(24, Vec3{0, 0, 1}).at(88, Vec3{0, 1, 0}).words(120, {closed, sizeOf(profile)});
    return standingOn(profile, PrimitiveType::Vase, parameters, at);
  }

  /// The start of each edge of some wires, in order, and the end of the last. Edges that do not meet give both points.
  static Points cornersOf(const Ints& wires) {
    Points corners;
    for (Element wire : wires) {
      const auto edges = standin::edgesOfWire(wire);
      if (!edges) return {};
      for (const standin::WireEdge& member : *edges) {
        const auto [start, end] = standin::endsOfWire(member.edge)->turned(member.reversed);
        if (corners.empty() || distance(corners.back(), start) > 1e-9) corners.push_back(start);
        corners.push_back(end);
      }
    }
    return corners;
  }

  static ::testing::AssertionResult runsThrough(const Ints& wires, const Points& expected) {
    const Points actual = cornersOf(wires);
    const auto coincide = [](const Vec3& a, const Vec3& b) { return distance(a, b) < 1e-9; };
    if (std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(), coincide))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "runs through " << ::testing::PrintToString(actual);
  }

  static double lengthOf(Element curve) { return standin::Curve::of(curve)->length(); }
  static int lastCode() {
    const Reports reports = takeReports();
    return reports.empty() ? 0 : reports.back().code;
  }

  template <class List>
  static void fill(List& list, Ints values) {
    list.array().clear();
    ASSERT_TRUE(list.array().appendAll({values.data(), sizeOf(values)}));
  }
};

}  // namespace yelt
