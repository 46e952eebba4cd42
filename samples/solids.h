// Sample solids with closed-form measures, built in the stand-in's model.
//
// Each is described in its own frame and put at `options.placement`. Its primitives hold their parameters in model
// coordinates. Faces are listed in the order of their labels, named here (irel, djrel).
#pragma once

#include <vector>

#include "platform/types.h"
#include "samples/placement.h"

namespace yelt::samples {

struct Options {
  Placement placement;
  /// A smart solid has block 195, and the key djrel + 2 in its labels; any other has solid-wide face numbers there.
  bool smart = true;
};

struct Sample {
  Element solid = 0;
  Element holder = 0;  ///< 0 for a faceted solid
  std::vector<Element> primitives;
  std::vector<Element> pieces;
  std::vector<Element> faces;  ///< none for a faceted solid
  double volume = 0;
  double area = 0;  ///< 0 where it has no closed form
};

using Polygon = std::vector<Vec2>;

/// From the origin to `size`. Faces (1, 1) to (1, 6): low x, high x, low y, high y, low z, high z.
Sample cuboid(const Vec3& size = {40, 30, 20}, const Options& options = {});
/// Along z from the origin. Faces (1, 1) to (1, 4): bottom, top, the half with y > 0, the other half.
Sample cylinder(double radius = 10, double height = 20, const Options& options = {});
/// Like the cylinder. A radius of 0 makes an apex, and that end has no face.
Sample cone(double bottomRadius = 10, double topRadius = 5, double height = 20, const Options& options = {});
/// About the origin, with its poles on z. One label over two faces: y > 0 and y < 0.
Sample sphere(double radius = 10, const Options& options = {});
/// About z. One label over four faces.
Sample torus(double mainRadius = 20, double sectionRadius = 5, const Options& options = {});
/// An outline and its holes, each running either way, extruded along z. Faces: bottom, top, then one for each side.
Sample prism(const std::vector<Polygon>& rings, double height, const Options& options = {});
/// A plate of 20n x 20n x 10 (irel 1) less n x n cylinders of radius 5 at pitch 20, x running fastest. Each hole has
/// the faces (irel, 3) and (irel, 4). n is at most 80.
Sample drilledPlate(int n, const Options& options = {});
/// The union of `count` cubes of side 10 at pitch 20 along x: a primitive and a piece for each.
Sample cubesInRow(int count, const Options& options = {});
/// The room under freeFormSurface(), down to z = -10: an isolated solid with one label. The last face is the top.
Sample freeFormBlock(int columns = 3, int rows = 2, const Options& options = {});

/// The same shapes as faceted solids.
Sample facetedCuboid(const Vec3& size = {40, 30, 20}, const Options& options = {});
Sample facetedPrism(const std::vector<Polygon>& rings, double height, const Options& options = {});

struct Bracket : Sample {
  Element edgeReference = 0;  ///< the fillet's path: the edge between faces (1, 2) and (1, 4)
  /// The branch forms, with their one piece each. A bracket that is not smart has none.
  Element shapeForm = 0;  ///< the fillet alone: an open piece that shares the fillet's face
  Element shapePiece = 0;
  Element inputForm = 0;  ///< the drilled block before the fillet, with faces of its own
  Element inputPiece = 0;
  std::vector<Element> inputFaces;
};

/// A cuboid of 40 x 30 x 20 (irel 1), less a cylinder of radius 5 along z at (15, 15) (irel 2), with a fillet of
/// radius 4 (irel 3) on the vertical edge at (40, 30). Faces: the cuboid's six, (2, 3), (2, 4), then (3, 1).
Bracket bracket(const Options& options = {});

/// The height of the free-form surface over 0 <= x <= 60, 0 <= y <= 40.
double freeFormHeight(double x, double y);
/// That surface alone, in patches with u along x and v along y. `type` is 5 or 47.
Element freeFormSurface(int columns = 3, int rows = 2, const Placement& placement = {}, int type = 5);

struct Skin {
  Element skin = 0;
  std::vector<Element> faces;
  double area = 0;
};

/// An open skin with one free border of six edges. Faces: the half with y > 0 of a cylinder of radius 10 and height
/// 30 along z; the half disc under it; a flat wall that continues it smoothly from x = 10 to y = -20.
Skin openSkin(const Placement& placement = {});

}  // namespace yelt::samples
