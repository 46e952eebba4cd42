// Where the records of surfaces and curves lie, and their points.
#include "platform/geometry.h"
#include "standin/answers.h"
#include "standin/geometry/records.h"
#include "standin/geometry/wire.h"

namespace yelt::platform {

using standin::answer;
using standin::Curve;
using standin::Surface;

namespace {

// A cell outside the surface gives BadArgument even when the mode is unsupported as well, since
// the cell is tested first. Nothing is written to values unless the result is Ok.
int evaluateSurface(const Surface& surface, standin::Cell cell, const double* uv, int what, double* values) {
  if (!surface.has(cell)) return Status::BadArgument;
  if (what != Evaluation::Point) return Status::BadMode;
  surface.point(cell, {uv[0], uv[1]}).copyTo(values);
  return Status::Ok;
}

// Arcs count from 1. Point works for any curve; Fractions writes two doubles, and on anything but
// a link it ends in BadMode.
int evaluateCurve(const Curve& curve, standin::CurvePlace place, int what, double* values) {
  if (place.arc < 1 || place.arc > curve.arcCount()) return Status::BadArgument;
  if (what == Evaluation::Point) {
    curve.point(place).copyTo(values);
  } else if (what == Evaluation::Fractions && curve.type() == ElementType::Link) {
    const Vec2 uv = curve.cellPoint(place).uv;
    values[0] = uv.x;
    values[1] = uv.y;
  } else {
    return Status::BadMode;
  }
  return Status::Ok;
}

}  // namespace

// Returns 1 when a plane was found and 0 otherwise, while adres1 itself reports success as 0. Both
// outputs are cleared first, so an element that is not a plane leaves zeros behind.
int adrpln(const Element& element, int& units, std::int64_t& address) {
  units = 0;
  address = 0;
  const std::optional<Surface> surface = Surface::of(element);
  return surface && surface->isPlane() && adres1(element, Block::Header, address, units) == 0;
}

// Complements adrpln: a plane is turned down here with all outputs at zero. The grid size is set
// before the address is asked for, so it can be filled in although the result is 0.
int adrsur(const Element& element, int& columns, int& rows, int& units, std::int64_t& address) {
  columns = rows = units = 0;
  address = 0;
  const std::optional<Surface> surface = Surface::of(element);
  if (!surface || surface->isPlane()) return 0;
  columns = surface->columns();
  rows = surface->rows();
  return adres1(element, Block::Header, address, units) == 0;
}

// Here 1 means failure, the reverse of adrsur. Units count from 1, which frees 0 to mean that
// there is no such patch: an offset of 10 becomes unit 11.
int adrcar(const void* surface, const int& column, const int& row, int& unit) {
  const Surface grid = Surface::patchwork(surface);
  unit = grid.has({column, row}) ? grid.patchOffset({column, row}) + 1 : 0;
  return unit == 0;
}

// The arc is checked against the head first, because recordOffset follows the record lengths
// without knowing where they end. Arc 1 gives unit 2; if its record is 20 units long, arc 2 gives
// unit 22.
int adrarc(const void* curve, const int& arc, int& unit) {
  const bool exists = arc >= 1 && arc <= static_cast<const ArcListHead*>(curve)->arcCount;
  unit = exists ? standin::recordOffset(static_cast<const double*>(curve), arc) + 1 : 0;
  return !exists;
}

int colt(const void* patch, const double& u, const double& v, const int& order, double* values) {
  constexpr int kVectorsOfOrder[] = {1, 3, 6};
  if (order < 0 || order > 2) return 1;
  const standin::Patch record{patch};
  const standin::SurfaceJet jet = order == 2 ? record.jet({u, v}) : record.jetWithoutSuu({u, v});
  // Copies the leading 1, 3 or 6 vectors of the jet, so the caller's array depends on the order of
  // the members of SurfaceJet and must have room for that many.
  std::memcpy(values, &jet, kVectorsOfOrder[order] * sizeof(Vec3));
  return 0;
}

int coltpt(const void* patch, const double& u, const double& v, double* point) {
  standin::Patch{patch}.point({u, v}).copyTo(point);
  return 0;
}

int soeur(const void* patch, const int& selector, const double& fixed, double* x, double* y, double* z) {
  if (selector != 1 && selector != 2) return 1;
  const standin::Patch record{patch};
  if (selector == 1)
    record.curveAlongU(fixed, x, y, z);
  else
    record.curveAlongV(fixed, x, y, z);
  return 0;
}

// Where the normal comes out as the zero vector, it is still copied out, together with kNoNormal.
// A cell that does not exist leaves normal untouched.
int poupac(const void* surface, const int& column, const int& row, const double* uv, double* normal, int& error) {
  const Surface grid = Surface::patchwork(surface);
  if (!grid.has({column, row})) return answer(Status::BadArgument, error);
  const Vec3 found = grid.normal({column, row}, {uv[0], uv[1]});
  found.copyTo(normal);
  return answer(found == Vec3{} ? standin::kNoNormal : Status::Ok, error);
}

// On a surface, first and second are the column and row, and two parameters are read. On a curve,
// first is the arc, parameters[0] the place on it, and second is ignored.
int ypreva(const Element& element, const int& first, const int& second, const double* parameters, const int& what,
           double* values, int& error) {
  if (const std::optional<Surface> surface = Surface::of(element))
    return answer(evaluateSurface(*surface, {first, second}, parameters, what, values), error);
  if (const std::optional<Curve> curve = Curve::of(element))
    return answer(evaluateCurve(*curve, {first, parameters[0]}, what, values), error);
  return answer(Status::WrongType, error);
}

int tmnext(const Element& element, double* start, double* end, int& error) {
  const std::optional<standin::WireEnds> ends = standin::endsOfWire(element);
  if (!ends) return answer(Status::WrongType, error);
  ends->start.copyTo(start);
  ends->end.copyTo(end);
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
