// The solids that are a plane shape extruded along z.
#include <algorithm>

#include "samples/features.h"

namespace yelt::samples {
namespace {

constexpr Vec3 kUp{0, 0, 1};
constexpr int kPlaneSurface = 10;  // the surface code of a cuboid's faces

Vec3 lifted(Vec2 point, double z = 0) { return {point.x, point.y, z}; }

// The loop is taken by value, so the caller's curves stay where they are. Order and direction of
// travel are kept, for the placement is a plain shift by the height.
std::vector<SpaceCurve> raised(std::vector<SpaceCurve> loop, double height) {
  for (SpaceCurve& curve : loop) curve = standin::placed(curve, Placement::at(height * kUp));
  return loop;
}

// The material is on the left of the way from `from` to `to`.
Use wall(BrepBuilder& brep, const Vec3& from, const Vec3& to, double height) {
  // The normal is the direction of travel crossed with z, so it points to the right, away from the
  // material. Going from (0, 0) to (1, 0) gives (0, -1, 0). The two points must differ and lie at
  // the same z, or the normal is no longer a horizontal one.
  return brep.planar(cross(to - from, kUp), {polygon({from, to, to + height * kUp, from + height * kUp})});
}

// Both labels arrive with their numbers set and no faces, which are filled in here. The bottom has
// to be built before the loops are raised, because the raising overwrites `floor`. The labels are
// appended, so it is the caller that keeps numbers and positions in step: DrilledBlock calls this
// after its four walls for 5 and 6, Prism calls it first for 1 and 2.
void addCaps(BrepBuilder& brep, std::vector<std::vector<SpaceCurve>> floor, double height, Label bottom, Label top,
             std::vector<Label>& labels) {
  bottom.faces = {brep.planar(-kUp, floor)};
  for (std::vector<SpaceCurve>& loop : floor) loop = raised(loop, height);
  top.faces = {brep.planar(kUp, floor)};
  labels.insert(labels.end(), {bottom, top});
}

/// A cuboid with holes through it along z, and perhaps a fillet on its vertical edge of greatest x and y.
struct DrilledBlock {
  static constexpr double kHoleRadius = 5;

  // Number of the cuboid's primitive. Holes take the numbers from irel + 1 on, and the fillet
  // takes irel + 1 + holeCount().
  int irel;
  Vec3 corner;
  Vec3 size;
  std::vector<Vec3> holes = {};  ///< the centres of their lower ends; their primitives follow the cuboid
  double filletRadius = 0;       ///< its primitive follows the holes

  // A fillet of radius r takes away a square of r² less a quarter disc. For a 40 by 30 block with
  // one hole and a fillet of 4 that is 1200 - 78.54 - 3.43 = 1118.03. The sum holds if the holes
  // lie within the block and clear of one another and of the fillet.
  double floorArea() const {
    return size.x * size.y - holeCount() * kPi * kHoleRadius * kHoleRadius -
           (1 - kPi / 4) * filletRadius * filletRadius;
  }
  double volume() const { return floorArea() * size.z; }
  double area() const {
    // The fillet replaces two straight lengths r by an arc of πr / 2, hence the loss of (2 - π /
    // 2) r. The 40 by 30 block with one hole and a fillet of 4 has 140 + 31.42 - 1.72 = 169.70.
    // The hole walls count in full, since they are faces of the solid too.
    const double perimeter = 2 * (size.x + size.y) + holeCount() * 2 * kPi * kHoleRadius - (2 - kPi / 2) * filletRadius;
    return 2 * floorArea() + perimeter * size.z;
  }
  int holeCount() const { return static_cast<int>(holes.size()); }

  // The cylinders stand out at both ends, as a designer's would.
  void addPrimitives(SolidBuilder& solid) const {
    // The order of these calls gives the primitives the numbers that labels() uses. The fillet is
    // not added here, as it needs an edge reference as its parent: a caller that sets filletRadius
    // adds it afterwards.
    solid.cuboid(corner, size);
    // With a height of 20 a cylinder runs from z = -1 to z = 21, so its ends do not coincide with
    // the faces of the cuboid.
    for (const Vec3& hole : holes) solid.cylinder(hole - kUp, kHoleRadius, size.z + 2);
  }

  std::vector<Label> labels(const Placement& placement) const {
    const Vec3 front = corner + Vec3{size.x, 0, 0}, back = corner + Vec3{0, size.y, 0};
    const Vec3 filletCentre = corner + Vec3{size.x - filletRadius, size.y - filletRadius, 0};
    // With a radius of 0 the centre, the start and the end all fall on the corner of greatest x
    // and y, so the walls below meet there without a case of their own.
    const Vec3 filletStart = filletCentre + Vec3{filletRadius, 0, 0},
               filletEnd = filletCentre + Vec3{0, filletRadius, 0};
    BrepBuilder brep{placement};
    // Walls 1 to 4 are those of least x, greatest x, least y and greatest y. Their ends are given
    // so that the way round is counterclockwise seen from above, as wall() needs it.
    std::vector<Label> labels{{irel, 1, {wall(brep, back, corner, size.z)}},
                              {irel, 2, {wall(brep, front, filletStart, size.z)}},
                              {irel, 3, {wall(brep, corner, front, size.z)}},
                              {irel, 4, {wall(brep, filletEnd, back, size.z)}}};

    // The loop begins at the end of the fillet so that the arc, which leads back there, can be
    // pushed as its last curve. Without a fillet the four segments close by themselves.
    std::vector<std::vector<SpaceCurve>> floor{
        {segment(filletEnd, back), segment(back, corner), segment(corner, front), segment(front, filletStart)}};
    if (filletRadius > 0) floor.front().push_back(arc(filletCentre, filletRadius, {0, 1}));
    // The circle is drawn at the hole's own z, so that must be the z of the corner, or the loop
    // would leave the plane of the bottom.
    for (const Vec3& hole : holes) floor.push_back(circle(hole, kHoleRadius));
    addCaps(brep, floor, size.z, {irel, 5, {}}, {irel, 6, {}}, labels);

    // Counts primitives as addPrimitives does. A block with irel 1 and one hole has its hole faces
    // under 2 and its fillet under 3. Every hole gives two labels, 3 and 4, one for each half of
    // its wall. The -1 goes with the hole walls alone, where the material is outside the cylinder;
    // at the fillet it is inside.
    int next = irel + 1;
    for (const Vec3& hole : holes) {
      for (int half : {0, 1})
        labels.push_back(
            {next, 3 + half, {brep.curved(roundWall(hole, kHoleRadius, kHoleRadius, size.z, kHalves[half]), -1)}});
      ++next;
    }
    // This label must stay the last one, since bracket() takes the fillet's face from the back of
    // the list.
    if (filletRadius > 0)
      labels.push_back({next, 1, {brep.curved(roundWall(filletCentre, filletRadius, filletRadius, size.z, {0, 1}))}});
    return labels;
  }
};

// For blocks with irel 1 and no fillet: the history has leaves 1 to 1 + holeCount(), and no fillet
// primitive is added to go with such a face. Without holes the history is the single leaf 1.
Sample solidOf(const DrilledBlock& block, const Options& options) {
  SolidBuilder solid{options};
  block.addPrimitives(solid);
  return solid.finish(oneSidedHistory(1 + block.holeCount(), Operation::Subtraction),
                      {solid.piece(block.labels(options.placement))}, block.volume(), block.area());
}

// Half the sum of the cross products of neighbouring corners, positive for a counterclockwise
// ring. The square (0, 0), (2, 0), (2, 2), (0, 2) gives (0 + 4 + 4 + 0) / 2 = 4. The index wraps
// round, so the first corner is not repeated at the end.
double signedAreaOf(const Polygon& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) twice += cross(ring[i], ring[(i + 1) % ring.size()]);
  return twice / 2;
}

// A prism over a profile whose first ring is the outline and whose further rings are holes in it.
// The constructor settles the direction of every ring once; primitive, labels and facets all read
// the same corners, rings and sides, so their numbers agree.
class Prism {
 public:
  /// Side of the profile, turned so as to have the material on its left.
  struct Side {
    int from, to;  ///< indexes of corners
  };

  Prism(const std::vector<Polygon>& rings, double height) : height_(height) {
    for (const Polygon& ring : rings) {
      // The outline has to run counterclockwise and a hole clockwise. `rings_` is still empty for
      // the outline, so this must be worked out before the emplace_back below. A hole given
      // counterclockwise with area 4 yields true != false: it is turned over and adds -4 to the
      // floor.
      const bool turnOver = (signedAreaOf(ring) > 0) != rings_.empty();
      const int first = static_cast<int>(corners_.size()), count = static_cast<int>(ring.size());
      floorArea_ += turnOver ? -signedAreaOf(ring) : signedAreaOf(ring);
      std::vector<int>& indexes = rings_.emplace_back();
      for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        corners_.push_back(lifted(ring[i]));
        indexes.push_back(first + i);
        // Turning over swaps the ends of a side but not its place in the list, so face numbers
        // follow the order in which the ring was given. With three corners from index 4 on, the
        // last side is {6, 4}, or {4, 6} when turned.
        sides_.push_back(turnOver ? Side{first + next, first + i} : Side{first + i, first + next});
        perimeter_ += length(ring[next] - ring[i]);
      }
      if (turnOver) std::reverse(indexes.begin(), indexes.end());
    }
  }

  double volume() const { return floorArea_ * height_; }
  double area() const { return 2 * floorArea_ + perimeter_ * height_; }

  // The primitive's parents are the lines of its profile. Its planes are stored as a x + b y + c z = d.
  void addPrimitive(SolidBuilder& solid, const Placement& at) const {
    // One curve for each side, in the order of `sides_`, placed in space.
    std::vector<Element> profile;
    for (const Side& side : sides_)
      profile.push_back(standin::createCurve(segment(at.point(corners_[side.from]), at.point(corners_[side.to]))));
    // The d of the plane through the origin of the placement; the upper plane has the same normal
    // and a d greater by the height. This needs at.z to be a unit vector.
    const double level = dot(at.z, at.origin);
    Parameters parameters;
    parameters.add(at.z, at.z, level, at.z, level + height_, at.z, level, static_cast<std::int16_t>(rings_.size()));
    // The ring sizes tell where the profile passes from one ring to the next. They add up to the
    // number of curves, as every corner begins one side.
    for (const std::vector<int>& ring : rings_) parameters.add(static_cast<std::int16_t>(ring.size()));
    solid.primitive(PrimitiveType::Prism, static_cast<int>(sides_.size()) + 3, parameters, profile);
  }

  std::vector<Label> labels(const Placement& placement) const {
    std::vector<std::vector<SpaceCurve>> floor;
    for (const std::vector<int>& ring : rings_) {
      std::vector<Vec3> points;
      for (int corner : ring) points.push_back(corners_[corner]);
      floor.push_back(polygon(points));
    }
    BrepBuilder brep{placement};
    std::vector<Label> labels;
    // The caps must go first: the walls below take their number from the length of the list, so a
    // triangle's walls become 3, 4 and 5.
    addCaps(brep, floor, height_, {1, 1, {}}, {1, 2, {}}, labels);
    for (const Side& side : sides_)
      labels.push_back(
          {1, static_cast<int>(labels.size()) + 1, {wall(brep, corners_[side.from], corners_[side.to], height_)}});
    return labels;
  }

  /// `order` lists, for each face number in turn, the prism's face that bears it; empty keeps the prism's order.
  OwnedPolySolid facets(const SolidBuilder& solid, const Placement& placement,
                        const std::vector<int>& order = {}) const {
    PolySolidWriter writer;
    for (double z : {0.0, height_})
      for (const Vec3& corner : corners_) writer.addVertex(placement.point(corner + z * kUp));

    // Vertices count from 1, first all corners below and then all above in the same order. With
    // four corners, corner index 2 is vertex 3 below and vertex 7 above.
    const int bottom = 1, top = 1 + static_cast<int>(corners_.size());
    // Starts with two copies of the rings, for bottom and top. The bottom's are reversed so that
    // every face runs counterclockwise seen from outside the solid; the walls added after them do
    // so as well.
    std::vector<std::vector<PolySolidWriter::Ring>> faces(2, rings_);
    for (PolySolidWriter::Ring& ring : faces[0]) {
      std::reverse(ring.begin(), ring.end());
      for (int& vertex : ring) vertex += bottom;
    }
    for (PolySolidWriter::Ring& ring : faces[1])
      for (int& vertex : ring) vertex += top;
    for (const Side& side : sides_)
      faces.push_back({{bottom + side.from, bottom + side.to, top + side.to, top + side.from}});

    // The key is made from the new number, the loops come from the face that `order` names. A
    // non-empty `order` therefore needs an entry, counted from 1, for every face.
    for (int djrel : oneTo(static_cast<int>(faces.size()))) {
      writer.beginFace(1, solid.keyOf(1, djrel));
      writer.addLoop(faces[(order.empty() ? djrel : order[djrel - 1]) - 1]);
    }
    return writer.finish();
  }

 private:
  double height_;
  // All rings one after another at z = 0, in the order given, even where a ring was turned over.
  std::vector<Vec3> corners_;
  std::vector<std::vector<int>> rings_;  ///< with the material on their left
  std::vector<Side> sides_;
  double floorArea_ = 0;
  double perimeter_ = 0;
};

}  // namespace

Sample cuboid(const Vec3& size, const Options& options) { return solidOf({1, {}, size}, options); }

// One hole in the middle of every cell of 20 by 20. For n = 2 the plate is 40 by 40 and the
// centres lie at 10 and 30, which leaves 10 between neighbouring holes and 5 to the border, as
// floorArea() requires.
Sample drilledPlate(int n, const Options& options) {
  constexpr double kPitch = 20;
  DrilledBlock plate{1, {}, {kPitch * n, kPitch * n, 10}};
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column)
      plate.holes.push_back({kPitch * (column + 0.5), kPitch * (row + 0.5), 0});
  return solidOf(plate, options);
}

// Cubes of 10 at steps of 20 do not touch, so volume and area are simply multiplied. `irel` serves
// as loop counter and as primitive number, which works because a cube adds exactly one primitive.
Sample cubesInRow(int count, const Options& options) {
  SolidBuilder solid{options};
  std::vector<Element> pieces;
  DrilledBlock cube{1, {}, {10, 10, 10}};
  for (; cube.irel <= count; ++cube.irel, cube.corner.x += 20) {
    cube.addPrimitives(solid);
    pieces.push_back(solid.piece(cube.labels(options.placement)));
  }
  return solid.finish(oneSidedHistory(count, Operation::Union), pieces, count * cube.volume(), count * cube.area());
}

Bracket bracket(const Options& options) {
  const DrilledBlock input{1, {}, {40, 30, 20}, {{15, 15, 0}}};
  DrilledBlock filleted = input;
  filleted.filletRadius = 4;

  SolidBuilder solid{options};
  Bracket bracket;
  input.addPrimitives(solid);
  // Faces 2 and 4 are those of greatest x and greatest y, so this is the edge that `filleted`
  // rounds off. It comes before the fillet, whose parent it is. The fillet then follows cuboid and
  // hole as the third primitive, the number that labels() gives its face.
  bracket.edgeReference = solid.edgeReference({1, kPlaneSurface, 2}, {1, kPlaneSurface, 4});
  const int fillet = solid.primitive(
      PrimitiveType::Fillet, 2, filletParameters({{{edgeFillet(1, filleted.filletRadius)}}}), {bracket.edgeReference});

  // Kept by itself as it is used twice, as an operand of the whole history and as the history of
  // the input branch.
  const HistoryWords drilling = operation(Operation::Subtraction, leaf(1), leaf(2));
  const std::vector<Label> labels = filleted.labels(options.placement);
  // Assigns the Sample part alone, so the edge reference stored above survives.
  static_cast<Sample&>(bracket) = solid.finish(operation(Operation::Fillet, drilling, leaf(fillet)),
                                               {solid.piece(labels)}, filleted.volume(), filleted.area());
  if (!options.smart) return bracket;

  bracket.shapePiece = solid.piece({labels.back()}, ElementType::OpenForm);
  bracket.shapeForm = solid.branchForm(leaf(fillet), {bracket.shapePiece});
  const std::vector<Label> inputLabels = input.labels(options.placement);
  bracket.inputPiece = solid.piece(inputLabels);
  bracket.inputForm = solid.branchForm(drilling, {bracket.inputPiece});
  // Every label here has one face, so the list is in label order: four walls, bottom, top and the
  // two halves of the hole.
  for (const Label& label : inputLabels) bracket.inputFaces.push_back(label.faces.front().element);
  return bracket;
}

Sample prism(const std::vector<Polygon>& rings, double height, const Options& options) {
  const Prism shape{rings, height};
  SolidBuilder solid{options};
  shape.addPrimitive(solid, options.placement);
  return solid.finish(leaf(1), {solid.piece(shape.labels(options.placement))}, shape.volume(), shape.area());
}

Sample facetedPrism(const std::vector<Polygon>& rings, double height, const Options& options) {
  const Prism shape{rings, height};
  SolidBuilder solid{options};
  shape.addPrimitive(solid, options.placement);
  return solid.finishFaceted(leaf(1), shape.facets(solid, options.placement), shape.volume(), shape.area());
}

Sample facetedCuboid(const Vec3& size, const Options& options) {
  const Prism shape{{{{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}}}, size.z};
  SolidBuilder solid{options};
  solid.cuboid({}, size);
  // Face 1 is borne by the prism's sixth face, the wall of least x, then come greatest x, least y,
  // greatest y, bottom and top. This is the numbering of DrilledBlock::labels, which the cuboid
  // primitive calls for in place of the prism's own.
  return solid.finishFaceted(leaf(1), shape.facets(solid, options.placement, {6, 4, 3, 5, 1, 2}), shape.volume(),
                             shape.area());
}

}  // namespace yelt::samples
