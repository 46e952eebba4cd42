// Scenes of exact solids, against closed forms, measured lengths and rays.
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "tests/visual/hidden_lines/providers/distance_oracle.h"
#include "tests/visual/hidden_lines/providers/model_scenes.h"
#include "tests/visual/hidden_lines/ray_oracle.h"

namespace yelt {
namespace {

using namespace samples;

using Stretch = std::pair<Vec2, Vec2>;

/// On paper.
double gapTo(const std::vector<Stretch>& stretches, Vec2 point) {
  double gap = 1e300;
  for (const auto& [start, end] : stretches) {
    const Vec2 along = end - start;
    const double t = std::clamp(dot(point - start, along) / std::max(dot(along, along), 1e-300), 0.0, 1.0);
    gap = std::min(gap, length(point - (start + t * along)));
  }
  return gap;
}

/// The exact contour of a torus about z through the origin in a parallel view, and the part of it that can be seen.
///
/// A rim point is where the normal is square to the view: on the circle of the section at angle u about z, at the
/// section radius along n = ±(e.z e_r - (e.e_r) z), e being the unit vector towards the eye and e_r the radial one.
/// Along the ray p + t e the torus is F = (|x|^2 + R^2 - r^2)^2 - 4 R^2 (x^2 + y^2), a quartic in t that has its double
/// root t = 0 at the rim. What is left, t^2 + 2 B t + C with B = 2 p.e and C = B^2 + 2 (|p|^2 + R^2 - r^2) - 4 R^2
/// (e_x^2 + e_y^2), must not go negative for t > 0 if the point is to be seen.
class TorusContour {
 public:
  enum Branch { Outer, Inner };

  TorusContour(double mainRadius, double sectionRadius, const Camera& camera)
      : mainRadius_(mainRadius), sectionRadius_(sectionRadius), toView_(camera.toView) {
    constexpr int kSteps = 40000, kStepsInStretch = 40;
    for (Branch branch : {Outer, Inner}) {
      Vec2 last = onPaper(rimPoint(branch, 0)), stretchStart = last;
      bool lastSeen = isSeen(rimPoint(branch, 0));
      for (int i = 1; i <= kSteps; ++i) {
        const double angle = 2 * kPi * i / kSteps;
        const Vec2 point = onPaper(rimPoint(branch, angle));
        const bool seen = isSeen(rimPoint(branch, angle));
        if (seen && lastSeen) visibleLength[branch] += length(point - last);
        if (seen != lastSeen) ends.push_back(point);
        if (seen && !lastSeen) stretchStart = point;
        if (lastSeen && !seen) visible.push_back({stretchStart, last});
        if (lastSeen && seen && i % kStepsInStretch == 0)
          visible.push_back({std::exchange(stretchStart, point), point});
        last = point;
        lastSeen = seen;
      }
    }
  }

  double visibleLength[2] = {0, 0};
  std::vector<Stretch> visible;  ///< short enough to be taken for straight
  std::vector<Vec2> ends;        ///< of the visible part: at cusps, and where the contour passes behind the torus

  Vec2 onPaper(const Vec3& point) const {
    const Vec3 image = toView_.mapPoint(point);
    return {image.x, image.y};
  }

  Vec3 fromView(const Vec3& point) const { return point.x * column(0) + point.y * column(1) + point.z * column(2); }

 private:
  /// The view's axes in the torus's frame.
  Vec3 column(int axis) const { return {toView_.xAxis[axis], toView_.yAxis[axis], toView_.zAxis[axis]}; }
  Vec3 towardsEye() const { return column(2); }

  Vec3 rimPoint(Branch branch, double angle) const {
    const Vec3 radial{std::cos(angle), std::sin(angle), 0}, eye = towardsEye();
    const Vec3 normal = normalized(eye.z * radial - dot(eye, radial) * Vec3{0, 0, 1});
    const bool outwards = dot(normal, radial) > 0;
    return mainRadius_ * radial + (outwards == (branch == Outer) ? sectionRadius_ : -sectionRadius_) * normal;
  }

  bool isSeen(const Vec3& point) const {
    const Vec3 eye = towardsEye();
    const double b = 2 * dot(point, eye);
    const double c = b * b + 2 * (dot(point, point) + mainRadius_ * mainRadius_ - sectionRadius_ * sectionRadius_) -
                     4 * mainRadius_ * mainRadius_ * (eye.x * eye.x + eye.y * eye.y);
    return b >= 0 ? c >= 0 : c >= b * b;
  }

  double mainRadius_, sectionRadius_;
  platform::Placement toView_;
};

class HlrSolids : public HlrModelTest {};

/// What a parallel view shows of upright cylinders that stand on z = 0, worked from their closed form alone: the rims,
/// and the two lines of each side along which the side turns from the eye, each cut where the ray from a point to the
/// eye runs through a cylinder.
class ExactCylinders {
 public:
  struct Lengths {
    double visible = 0, hidden = 0;
    double silhouette = 0;  ///< of the lines where one of the two faces turns from the eye
  };

  ExactCylinders(std::vector<Vec2> centres, double radius, double height, const Vec3& towardsEye)
      : centres_(std::move(centres)), radius_(radius), height_(height), eye_(normalized(towardsEye)) {}

  Lengths lengths() const {
    Lengths lengths;
    for (const Vec2& centre : centres_) {
      for (double z : {0.0, height_}) {
        const auto rim = [&](double s) {
          return Vec3{centre.x + radius_ * std::cos(2 * kPi * s), centre.y + radius_ * std::sin(2 * kPi * s), z};
        };
        const auto turns = [&](double s) {
          const bool sideFaces = std::cos(2 * kPi * s) * eye_.x + std::sin(2 * kPi * s) * eye_.y > 0;
          return sideFaces != (z > 0 ? eye_.z > 0 : eye_.z < 0);
        };
        add(rim, turns, lengths);
      }
      for (double side : {-1.0, 1.0}) {
        const double bearing = std::atan2(eye_.y, eye_.x) + side * kPi / 2;
        const Vec3 foot{centre.x + radius_ * std::cos(bearing), centre.y + radius_ * std::sin(bearing), 0};
        add([&](double s) { return foot + Vec3{0, 0, height_ * s}; }, [](double) { return true; }, lengths);
      }
    }
    return lengths;
  }

 private:
  /// A ray that only grazes a cylinder does not hide.
  bool isHidden(const Vec3& point) const {
    for (const Vec2& centre : centres_) {
      const Vec2 offset{point.x - centre.x, point.y - centre.y};
      const double a = eye_.x * eye_.x + eye_.y * eye_.y, b = 2 * (offset.x * eye_.x + offset.y * eye_.y);
      const double discriminant = b * b - 4 * a * (dot(offset, offset) - radius_ * radius_);
      if (discriminant <= 0) continue;
      const double bottom = -point.z / eye_.z, top = (height_ - point.z) / eye_.z;
      const double enters = std::max({(-b - std::sqrt(discriminant)) / (2 * a), std::min(bottom, top), 0.0});
      const double leaves = std::min((-b + std::sqrt(discriminant)) / (2 * a), std::max(bottom, top));
      if (leaves - enters > 1e-5) return true;
    }
    return false;
  }

  double onPaper(const Vec3& from, const Vec3& to) const {
    const Vec3 step = to - from;
    return length(step - dot(step, eye_) * eye_);
  }

  /// A curve over s from 0 to 1, cut where its visibility or its facing changes, each cut found to 1e-13 by halving,
  /// and measured by fine chords. Two changes closer than 1/4000 of a curve would be missed; these scenes have none.
  template <class At, class Turns>
  void add(const At& at, const Turns& turns, Lengths& lengths) const {
    constexpr int kSamples = 4000, kChords = 8;
    const auto stateAt = [&](double s) { return std::pair(isHidden(at(s)), turns(s)); };
    const auto addPiece = [&](double from, double to, std::pair<bool, bool> state) {
      double piece = 0;
      for (int k = 0; k < kChords; ++k)
        piece += onPaper(at(from + (to - from) * k / kChords), at(from + (to - from) * (k + 1) / kChords));
      (state.first ? lengths.hidden : lengths.visible) += piece;
      if (state.second) lengths.silhouette += piece;
    };
    double start = 0;
    std::pair<bool, bool> state = stateAt(0);
    for (int k = 1; k <= kSamples; ++k) {
      double end = static_cast<double>(k) / kSamples;
      const std::pair<bool, bool> next = stateAt(end);
      if (next != state) {
        double before = end - 1.0 / kSamples;
        while (end - before > 1e-13) {
          const double middle = 0.5 * (before + end);
          (stateAt(middle) == state ? before : end) = middle;
        }
      }
      addPiece(start, end, state);
      start = end;
      state = next;
    }
  }

  std::vector<Vec2> centres_;
  double radius_, height_;
  Vec3 eye_;
};

TEST_F(HlrSolids, AnExactAndAFacetedCubeAgreeOnBothRoutes) {
  motor.camera = Camera::towards({1, 2, 3});
  for (const Sample& cube : {cuboid({1, 1, 1}), facetedCuboid({1, 1, 1})})
    for (const char* route : {kMotorRoute, kPointerRoute}) {
      show({cube.solid});
      const Drawing drawing = draw(route);
      EXPECT_EQ(std::pair(drawing.count(true), drawing.count(false)), std::pair(9, 3)) << route;
      EXPECT_NEAR(drawing.length(true), 7.21917, 1e-5);
      EXPECT_NEAR(drawing.length(false), 2.40639, 1e-5);
    }
}

TEST_F(HlrSolids, OneBoxHidesPartOfAnother) {
  const Options raised{Placement::at({1, 1, 2})};
  for (Element upper : {cuboid({2, 2, 1}, raised).solid, facetedCuboid({2, 2, 1}, raised).solid}) {
    show({cuboid({2, 2, 1}).solid, upper});
    const Drawing drawing = draw();
    EXPECT_NEAR(drawing.length(true), 14, 1e-6);
    EXPECT_NEAR(drawing.length(false), 2, 1e-6);
  }
}

TEST_F(HlrSolids, AMeshedHoleHidesNothing) {
  const Rings frame{rectangleRing({0, 0}, {4, 4}), rectangleRing({1, 1}, {3, 3})};
  for (Element plate : {prism(frame, 1).solid, facetedPrism(frame, 1).solid, flatFace(frame, 1).element}) {
    show({plate});
    addLine({{-1, 2, -1}, {5, 2, -1}});
    EXPECT_EQ(spansOf(draw(), 1, false), (Spans{{0, 1}, {3, 4}}));
  }
}

TEST_F(HlrSolids, ACylinderFromTheSideHasTwoSilhouettesAndNoFacetLines) {
  show({cylinder(10, 20).solid});
  for (double bearing : {0.0, 0.3, 1.0, kPi / 2, 4.0})
    for (const char* route : {kMotorRoute, kPointerRoute}) {
      SCOPED_TRACE(route + std::to_string(bearing));
      motor.camera = Camera::towards({std::cos(bearing), std::sin(bearing), 0});
      Drawing drawing = draw(route);
      if (route == kMotorRoute) drawing = drawing.withoutTangentEdges();

      double left = 0, right = 0;
      for (const Drawing::Line& line : drawing.lines) {
        const double rise = std::abs(line.end.y - line.start.y);
        if (rise < 1e-6 || !line.visible) continue;
        EXPECT_NEAR(std::abs(line.start.x), 10, 0.03);
        EXPECT_TRUE(line.silhouette);
        (line.start.x < 0 ? left : right) += rise;
      }
      EXPECT_NEAR(left, 20, 1e-6);
      EXPECT_NEAR(right, 20, 1e-6);
    }
}

// At a sag of 0.003 every face of this torus meshes into more than a faceted solid can count (32767 edges). The element
// is reported and left out, as a face that cannot be meshed is, and the run goes on with the others.
TEST_F(HlrSolids, AnElementTooFineForTheFacetedFormatIsLeftOutAndTheRunGoesOn) {
  standin::defaultDisplaySets().sets[platform::DisplaySet::General] = {0.003};
  const Element ring = torus(50, 15).solid;
  show({ring});
  for (const char* route : {kMotorRoute, kPointerRoute}) {
    SCOPED_TRACE(route);
    const Drawing alone = motor.draw(route);
    EXPECT_EQ(alone.status, 0);
    EXPECT_TRUE(alone.lines.empty());
    const Reports reports = takeReports();
    EXPECT_TRUE(wasReported(reports, 527, 9, "VSHTMP") && wasReported(reports, 527, 5, "VSHPAR"));
  }
  motor.addElement(cuboid({10, 10, 10}).solid, {.translation = {100, 0, 0}});
  const Drawing withBox = motor.draw();
  EXPECT_EQ(withBox.status, 0);
  EXPECT_NEAR(withBox.length(true), 40, 1e-9);
  takeReports();
}

TEST_F(HlrSolids, EachSilhouetteOfACylinderIsDrawnOnceAtFineSags) {
  // Lines that are drawn twice, or a side whose facets are not flat, would add whole silhouettes.
  constexpr double kRadius = 5, kHeight = 30;
  const Element can = cylinder(kRadius, kHeight).solid;
  const struct {
    int rows;
    Vec3 towards;
  } scenes[] = {{1, {1, 2, 3}}, {5, {31, 53, 79}}};
  for (const auto& [rows, towards] : scenes) {
    std::vector<Vec2> centres;
    for (int i = 0; i < rows * rows; ++i) centres.push_back({15.0 * (i % rows), 15.0 * (i / rows)});
    const ExactCylinders::Lengths exact = ExactCylinders{centres, kRadius, kHeight, towards}.lengths();
    motor.camera = Camera::towards(towards);
    motor.instances.clear();
    for (const Vec2& centre : centres) motor.addElement(can, {.translation = {centre.x, centre.y, 0}});
    for (double sag : {0.002, 0.001}) {
      standin::defaultDisplaySets().sets[platform::DisplaySet::General] = {sag};
      // Chords shorten a circle by about a third of the sag over its radius, and an outline that hides moves by the
      // sag at most: twice the sag over the radius leaves room for both.
      const double share = 2 * sag / kRadius;
      for (const char* route : {kMotorRoute, kPointerRoute}) {
        SCOPED_TRACE(std::string(route) + ", " + std::to_string(rows) + " rows, sag " + std::to_string(sag));
        const Drawing drawing = draw(route).withoutTangentEdges();
        double silhouette = 0;
        for (const Drawing::Line& line : drawing.lines)
          if (line.silhouette) silhouette += std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
        EXPECT_NEAR(drawing.length(true), exact.visible, share * exact.visible);
        EXPECT_NEAR(drawing.length(false), exact.hidden, share * exact.hidden);
        EXPECT_NEAR(silhouette, exact.silhouette, share * exact.silhouette);
      }
    }
  }
}

TEST_F(HlrSolids, VisibleLengthsMatchThoseMeasuredWithAnotherKernel) {
  motor.camera = Camera::towards({31, 53, 79});
  const auto expectLength = [&](double expected, double share) {
    for (const char* route : {kMotorRoute, kPointerRoute})
      EXPECT_NEAR(draw(route).withoutTangentEdges().length(true), expected, share * expected) << route;
    motor.instances.clear();
  };
  const auto fillGrid = [&](Element solid, int n, int layers) {
    for (int i = 0; i < n * n * layers; ++i)
      motor.addElement(solid, {.translation = {15.0 * (i % n), 15.0 * (i / n % n), 15.0 * (i / n / n)}});
  };

  for (const Sample& cube : {cuboid({10, 10, 10}), facetedCuboid({10, 10, 10})}) {
    fillGrid(cube.solid, 2, 2);
    expectLength(425.634, 0.0005);
    fillGrid(cube.solid, 5, 5);
    expectLength(3377.650, 0.0005);
  }
  fillGrid(cylinder(5, 30).solid, 3, 1);
  expectLength(565.090, 0.005);
  show({drilledPlate(2).solid});
  expectLength(373.601, 0.005);
}

// The contour of a curved face is drawn along the edges of its mesh, between the facets that face the eye and those
// that do not: it keeps within the sag of the true contour, but steps across the facets where the surface is
// saddle-shaped, and near a cusp it may run on past the cusp for a facet or so. The mesh's own contour is drawn
// exactly, as rays cast against its facets tell.
TEST_F(HlrSolids, ATorusIsOutlinedAlongItsMeshWithinTheSagOfItsExactContour) {
  constexpr double kMain = 50, kSection = 15;
  const Element torus = samples::torus(kMain, kSection).solid;
  motor.keepsTables = true;
  for (const Vec3& towards : {Vec3{31, 53, 79}, Vec3{0, 1, 0.5}})
    for (double sag : {0.3, 0.03}) {
      SCOPED_TRACE(testing::Message() << "towards " << towards << " at sag " << sag);
      standin::defaultDisplaySets().sets[platform::DisplaySet::General] = {sag};
      motor.camera = Camera::towards(towards);
      const TorusContour exact{kMain, kSection, motor.camera};
      show({torus});
      for (const char* route : {kMotorRoute, kPointerRoute}) {
        const Drawing whole = draw(route);
        const Drawing outline = whole.withoutTangentEdges();
        std::vector<Stretch> drawn;
        double length[2] = {0, 0};
        for (const Drawing::Line& line : outline.lines) {
          if (!line.visible) continue;
          const Vec3 middle = exact.fromView(between(line.start, line.end, 0.5));
          drawn.push_back({{line.start.x, line.start.y}, {line.end.x, line.end.y}});
          length[std::hypot(middle.x, middle.y) < kMain] += ::yelt::length(drawn.back().second - drawn.back().first);
        }
        double uncovered = 0, pastAnEnd = 0;
        for (const auto& [start, end] : exact.visible) uncovered = std::max(uncovered, gapTo(drawn, start));
        for (const auto& [start, end] : drawn)
          for (int i = 0; i <= 10; ++i)
            if (const Vec2 point = start + i / 10.0 * (end - start); gapTo(exact.visible, point) > 1.25 * sag) {
              double nearest = 1e300;
              for (const Vec2& cusp : exact.ends) nearest = std::min(nearest, ::yelt::length(point - cusp));
              pastAnEnd = std::max(pastAnEnd, nearest);
            }
        EXPECT_LT(uncovered, 1.25 * sag);
        EXPECT_LT(pastAnEnd, 2);
        EXPECT_NEAR(length[TorusContour::Outer], exact.visibleLength[TorusContour::Outer],
                    0.002 * exact.visibleLength[TorusContour::Outer]);
        EXPECT_GT(length[TorusContour::Inner], exact.visibleLength[TorusContour::Inner]);
        EXPECT_LT(length[TorusContour::Inner], 1.1 * exact.visibleLength[TorusContour::Inner]);

        if (sag > 0.1 && route == kMotorRoute) {
          Words pieces = motor.kept.at(torus);
          RayOracle rays{motor.camera};
          for (const hlr::HlrPieceRecord& piece : reinterpret_cast<hlr::HlrPieceList&>(pieces[0]).faces())
            rays.add(piece.solid());
          EXPECT_TRUE(rays.agreesWith(whole, true));
        }
      }
      motor.kept.clear();
    }
}

TEST_F(HlrSolids, RandomScenesAgreeWithRays) {
  const Rings frame{rectangleRing({0, 0}, {24, 18}), circleRing(4, 5, {7, 9}), rectangleRing({14, 3}, {21, 15})};
  const KnownShape shapes[] = {KnownShape::prism({rectangleRing({0, 0}, {20, 12})}, 9, false),
                               KnownShape::prism(frame, 6, false),
                               KnownShape::prism(frame, 4, true),
                               KnownShape::cone(7, 7, 25),
                               KnownShape::cone(10, 4, 15),
                               KnownShape::cone(8, 0, 18),
                               KnownShape::sphere(9),
                               KnownShape::torus(12, 4),
                               KnownShape::drilledPlate(2)};

  for (unsigned seed = 0; seed < 24; ++seed) {
    std::mt19937 random{seed};
    const auto upTo = [&](double limit) { return limit * (random() / 2147483648.0 - 1); };
    const auto anyPoint = [&](double limit) { return Vec3{upTo(limit), upTo(limit), upTo(limit)}; };

    const Vec3 direction = normalized(anyPoint(1));
    motor.camera = seed % 2 == 0 ? Camera::towards(direction) : Camera::from(170 * direction);
    if (seed % 3 == 0) setWindow({-22, 17, -15, 25});
    motor.instances.clear();
    DistanceOracle oracle{motor.camera, 0.12};
    for (int n = 0; n < 5; ++n) {
      const KnownShape& shape = shapes[random() % std::size(shapes)];
      const Vec3 axis = anyPoint(1), origin = anyPoint(22);
      const Placement frame = Placement::turned(axis, upTo(3), origin);
      motor.addElement(shape.solid, {frame.x, frame.y, frame.z, frame.origin});
      oracle.add(shape, motor.instances.back().placement);
    }
    const bool byMotor = seed % 4 < 2;
    const Drawing drawing = motor.draw(byMotor ? kMotorRoute : kPointerRoute);
    EXPECT_TRUE(oracle.agreesWith(byMotor ? drawing.withoutTangentEdges() : drawing)) << "seed " << seed;
    EXPECT_EQ(takeReports(), Reports{}) << "seed " << seed;
  }
}

}  // namespace
}  // namespace yelt
