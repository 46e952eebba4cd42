// The host's surfaces and curves: where their records lie, and their points.
//
// A patch surface is a grid of polynomial patches, each with parameters from 0 to 1; coefficients come lowest power
// first. Columns (along u), rows (along v), arcs and the units of a block are counted from 1.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// The first unit of block 2 of a patch surface. The patch records follow back to back, row index fastest.
struct PatchGridHead {
  std::int16_t columns;
  std::int16_t rows;
  std::int16_t reserved[2];
};

/// The head of a patch record. The coefficients follow: all those of x, of y, then of z, the power of u fastest.
struct PatchHead {
  static constexpr int kUnits = 5;
  static constexpr int kMaxOrder = 22;

  std::int16_t units;  ///< this head included
  std::int16_t orderU;
  std::int16_t orderV;
  std::int16_t factorU;  ///< least numbers of points along u and v
  std::int16_t factorV;
  std::int16_t reserved[15];

  const double* coefficients() const { return reinterpret_cast<const double*>(this) + kUnits; }
};
static_assert(sizeof(PatchHead) == std::size_t{8} * PatchHead::kUnits);

/// Block 45 of a patch surface has one of these for each patch, in the order of the patch records.
struct PatchSideLengths {
  double reserved[4];
  double left, right, bottom, top;
};

/// The first unit of block 2 of a link or a curve edge. The arc records follow back to back.
struct ArcListHead {
  std::int16_t arcCount;
  std::int16_t reserved[3];
};

/// The head of an arc of a link. The coefficients of u(t), then of v(t), follow; on a plane the cell is (1, 1).
struct LinkArcHead {
  static constexpr int kUnits = 2;

  std::int16_t units;  ///< this head included
  std::int16_t order;
  std::int16_t reserved[2];
  std::int16_t column;
  std::int16_t row;
  std::int16_t reservedToo[2];

  const double* coefficients() const { return reinterpret_cast<const double*>(this) + kUnits; }
};
static_assert(sizeof(LinkArcHead) == std::size_t{8} * LinkArcHead::kUnits);

/// The head of an arc of a curve edge. The coefficients of x(t), y(t), then z(t) follow.
struct SpaceArcHead {
  static constexpr int kUnits = 4;

  std::int16_t units;  ///< this head included
  std::int16_t order;
  std::int16_t factor;
  std::int16_t reserved[13];

  const double* coefficients() const { return reinterpret_cast<const double*>(this) + kUnits; }
};
static_assert(sizeof(SpaceArcHead) == std::size_t{8} * SpaceArcHead::kUnits);

/// The used part of a curve made of arcs: block 3 of a link or a curve edge.
struct ArcRange {
  std::int16_t firstArc;
  std::int16_t lastArc;  ///< 0: the same as the first
  std::int32_t reserved;
  double start;  ///< on the first arc
  double end;    ///< on the last arc
};

// Finding records. `adrpln` and `adrsur` answer 1 when the element IS what they look for, and 0 otherwise; they give
// block 2 as `adres1` does.

/// A plane is nine reals, (Ox, Ux, Vx, Oy, Uy, Vy, Oz, Uz, Vz), with U and V orthonormal.
YELT_HOST_ROUTINE int adrpln(const Element& element, int& units, std::int64_t& address);
YELT_HOST_ROUTINE int adrsur(const Element& element, int& columns, int& rows, int& units, std::int64_t& address);
/// The unit of a surface's block 2 at which the record of a patch starts; 0, and answer 1, outside the grid.
YELT_HOST_ROUTINE int adrcar(const void* surface, const int& column, const int& row, int& unit);
/// The unit of block 2 of a link or a curve edge at which an arc starts; 0, and answer 1, when there is no such arc.
YELT_HOST_ROUTINE int adrarc(const void* curve, const int& arc, int& unit);

// Points. `patch` is the address of a patch record.

/// The point of a patch and, as far as `order` (0, 1 or 2) asks, its derivatives: `values` receives P, then Su and Sv,
/// then Suu, Suv and Svv, three reals each.
YELT_HOST_ROUTINE int colt(const void* patch, const double& u, const double& v, const int& order, double* values);
YELT_HOST_ROUTINE int coltpt(const void* patch, const double& u, const double& v, double* point);
/// The coefficients of the curve that a patch has at v = `fixed` (selector 1) or at u = `fixed` (selector 2).
YELT_HOST_ROUTINE int soeur(const void* patch, const int& selector, const double& fixed, double* x, double* y,
                            double* z);
/// The unit normal of a patch, also where a side of the patch shrinks to a pole. Error 4710 where there is none.
YELT_HOST_ROUTINE int poupac(const void* surface, const int& column, const int& row, const double* uv, double* normal,
                             int& error);

/// What `ypreva` gives.
namespace Evaluation {
inline constexpr int Point = 1;       ///< x, y, z
inline constexpr int Fractions = 33;  ///< of a link: u, v within its cell
}  // namespace Evaluation

/// Evaluates an element. A plane or surface takes the cell (`first`, `second`) and two parameters; a link, an edge or
/// its curve takes the arc `first` and one parameter.
YELT_HOST_ROUTINE int ypreva(const Element& element, const int& first, const int& second, const double* parameters,
                             const int& what, double* values, int& error);

/// The two ends of a link, an edge, its curve or a composite curve.
YELT_HOST_ROUTINE int tmnext(const Element& element, double* start, double* end, int& error);

}  // namespace yelt::platform
