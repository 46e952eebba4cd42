// Curves and surfaces as values, before they become elements or after they are read back.
#pragma once

#include <vector>

#include "platform/linkage.h"
#include "standin/geometry/frame.h"

namespace yelt::standin {

/// A patch of a surface, from (1, 1). A plane has that one cell.
struct Cell {
  int column = 1;
  int row = 1;
  bool operator==(const Cell&) const = default;
};

/// Parameters over a whole surface are patch numbers plus fractions: they run from (1, 1) to (columns + 1, rows + 1).
constexpr Vec2 gridPoint(Cell cell, Vec2 uv) { return {cell.column + uv.x, cell.row + uv.y}; }

/// Coefficients, lowest power first, over 0 <= t <= 1.
using Polynomial = std::vector<Vec3>;

YELT_HOST_API Vec3 valueAt(const Polynomial& polynomial, double t);
/// The polynomial whose 0 and 1 are this one's `from` and `to`.
YELT_HOST_API Polynomial restricted(const Polynomial& polynomial, double from, double to);

/// Arcs that follow one another.
using SpaceCurve = std::vector<Polynomial>;

/// The point at a fraction of the curve, all arcs counting alike.
YELT_HOST_API Vec3 pointAt(const SpaceCurve& curve, double fraction);
YELT_HOST_API SpaceCurve reversed(const SpaceCurve& curve);
YELT_HOST_API SpaceCurve placed(SpaceCurve curve, const Frame& frame);

/// An arc in the parameters of one cell: u in x, v in y.
struct CellArc {
  Cell cell;
  Polynomial uv;
};
using CellCurve = std::vector<CellArc>;

YELT_HOST_API CellCurve reversed(const CellCurve& curve);

/// A curve on a surface, told both ways with the same parameter.
struct Side {
  SpaceCurve inSpace;
  CellCurve onSurface;
};

struct PatchShape {
  int orderU = 0;
  int orderV = 0;
  std::vector<Vec3> coefficients;  ///< the power of u fastest

  /// The curve along u at a fixed v, and the converse.
  YELT_HOST_API Polynomial alongU(double v) const;
  YELT_HOST_API Polynomial alongV(double u) const;
};

enum class SurfaceKind { General = 0, Sphere = 5, Cylinder = 7, Cone = 9, Torus = 11 };

struct SurfaceShape {
  /// The centres and radii of the two ends of a cone.
  struct ConeEnds {
    Vec3 centres[2];
    double radii[2] = {};
  };

  int columns = 0;
  int rows = 0;
  std::vector<PatchShape> patches;  ///< row index fastest
  SurfaceKind kind = SurfaceKind::General;
  ConeEnds cone;

  const PatchShape& patch(Cell cell) const { return patches.at((cell.column - 1) * rows + cell.row - 1); }
  /// The curve between two grid points that have the same u or the same v.
  YELT_HOST_API Side isoCurve(Vec2 from, Vec2 to) const;
};

YELT_HOST_API SurfaceShape placed(SurfaceShape surface, const Frame& frame);

}  // namespace yelt::standin
