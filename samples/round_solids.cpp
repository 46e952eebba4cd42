// The solids of revolution, and the open skin.
#include "samples/builder.h"

namespace yelt::samples {
namespace {

constexpr Vec3 kAlongX{1, 0, 0};
constexpr Vec3 kUp{0, 0, 1};

// Shared by cylinder and cone. A radius of zero leaves out that cap, while the walls keep the
// numbers 3 and 4, so a label means the same face on a pointed cone as on a cylinder.
Sample frustum(SolidBuilder& solid, const Placement& placement, double bottom, double top, double height) {
  BrepBuilder brep{placement};
  std::vector<Label> labels;
  if (bottom > 0) labels.push_back({1, 1, {brep.planar(-kUp, {circle({}, bottom)})}});
  if (top > 0) labels.push_back({1, 2, {brep.planar(kUp, {circle(height * kUp, top)})}});
  for (int half : {0, 1})
    labels.push_back({1, 3 + half, {brep.curved(roundWall({}, bottom, top, height, kHalves[half]))}});

  // With equal radii r this gives pi r² h, and the area below 2 pi r² + 2 pi r h.
  const double volume = kPi * height / 3 * (bottom * bottom + bottom * top + top * top);
  const double area = kPi * (bottom * bottom + top * top + (bottom + top) * std::hypot(bottom - top, height));
  return solid.finish(leaf(1), {solid.piece(labels)}, volume, area);
}

}  // namespace

Sample cylinder(double radius, double height, const Options& options) {
  SolidBuilder solid{options};
  solid.cylinder({}, radius, height);
  return frustum(solid, options.placement, radius, radius, height);
}

Sample cone(double bottomRadius, double topRadius, double height, const Options& options) {
  const Placement& at = options.placement;
  SolidBuilder solid{options};
  // The parameters take points already placed, whereas the faces are described in local
  // coordinates and placed by the BrepBuilder.
  solid.primitive(PrimitiveType::Cone, 4, Parameters{}.add(bottomRadius, topRadius, at.origin, at.point(height * kUp)));
  return frustum(solid, at, bottomRadius, topRadius, height);
}

Sample sphere(double radius, const Options& options) {
  SolidBuilder solid{options};
  solid.primitive(PrimitiveType::Sphere, 3,
                  Parameters{}.add(kOneRadius, radius, kNoInnerRadius, options.placement.origin));

  BrepBuilder brep{options.placement};
  // Quarters -1 and 0 lead from the lower pole through +x to the upper one. The profile climbs all
  // the way, so the normals point outwards.
  const SpaceCurve meridian = arc({}, radius, {-1, 2}, kAlongX, kUp);
  Label label{1, 1, {}};
  for (Quarters half : kHalves) label.faces.push_back(brep.curved(revolved(meridian, {}, half, SurfaceKind::Sphere)));
  const double area = 4 * kPi * radius * radius;
  // Volume is area times radius / 3, that is 4/3 pi r³.
  return solid.finish(leaf(1), {solid.piece({label})}, area * radius / 3, area);
}

Sample torus(double mainRadius, double sectionRadius, const Options& options) {
  const Placement& at = options.placement;
  SolidBuilder solid{options};
  solid.primitive(PrimitiveType::Torus, 2, Parameters{}.add(mainRadius, sectionRadius, at.origin, at.z));

  BrepBuilder brep{at};
  Label label{1, 1, {}};
  for (Quarters ofSection : kHalves) {
    // The section runs anticlockwise in the xz plane: it climbs on the outer side and descends on
    // the inner one, so the normals leave the tube on both.
    const SpaceCurve section = arc(mainRadius * kAlongX, sectionRadius, ofSection, kAlongX, kUp);
    for (Quarters half : kHalves) label.faces.push_back(brep.curved(revolved(section, {}, half, SurfaceKind::Torus)));
  }
  const double area = 4 * kPi * kPi * mainRadius * sectionRadius;
  // The area 4 pi² R r times r / 2 gives the volume 2 pi² R r².
  return solid.finish(leaf(1), {solid.piece({label})}, area * sectionRadius / 2, area);
}

// Half a cylinder wall on the side of +y, a half disc under it, and a flat wall that continues the
// cylinder tangentially from x = 10 towards -y. The top stays open, so the skin encloses no
// volume.
Skin openSkin(const Placement& placement) {
  constexpr double kRadius = 10, kHeight = 30, kWall = 20;
  const Vec3 foot = kRadius * kAlongX, outerFoot{kRadius, -kWall, 0};
  BrepBuilder brep{placement};
  const std::vector<Use> faces{
      brep.curved(roundWall({}, kRadius, kRadius, kHeight, kHalves[0])),
      brep.planar(-kUp, {{arc({}, kRadius, kHalves[0]), segment(-foot, foot)}}),
      brep.planar(kAlongX, {polygon({foot, outerFoot, outerFoot + kHeight * kUp, foot + kHeight * kUp})})};

  // The area is 10 pi (30 + 5) for the round wall and the half disc, plus 20 * 30 for the flat
  // wall.
  Skin skin{
      standin::createBody(ElementType::Skin, faces), {}, kPi * kRadius * (kHeight + kRadius / 2) + kWall * kHeight};
  for (const Use& face : faces) skin.faces.push_back(face.element);
  return skin;
}

}  // namespace yelt::samples
