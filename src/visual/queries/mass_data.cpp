/*
 * Computes the measure, centre and inertia of an element and stores a density with them. `gsdifv`
 * checks the element and the density, then `storeDensity` either rewrites the density in the
 * stored block or has `measure` fill a new one. Faces and volumes go to the platform's
 * integrators, while types with a history go to `sold13`, which returns stored data or adds up the
 * forms in `FormSums`. Sums can be added only when taken about one common point, so `massOf` turns
 * them into moments about the centre after the last form.
 */
#include "visual/queries/mass_data.h"

#include <algorithm>
#include <cmath>

#include "faceted/inertia.h"
#include "history/callbacks.h"
#include "history/forms/form_access.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/finite.h"
#include "support/interface_call.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using platform::MassData;

// Sizes are counted in units, and one unit is taken as one double: the buffer below is sized,
// indexed and copied by this count.
constexpr int kMassUnits = unitsFor(sizeof(MassData));

/// Mass data with the reals that the host keeps ahead of them.
class MassBlock {
 public:
  // Must succeed before `values` or `mass` is used. The count is set first because `units` reads
  // it.
  [[nodiscard]] bool obtain(int leadingCount) {
    leadingCount_ = leadingCount;
    return values_.obtain(units());
  }
  int units() const { return leadingCount_ + kMassUnits; }
  double* values() { return values_.data(); }
  // The record starts right after the leading reals: with a count of 3 it lies at `values()[3]`.
  MassData& mass() { return *reinterpret_cast<MassData*>(values() + leadingCount_); }

 private:
  ScratchArray<double, 20> values_;
  int leadingCount_ = 0;
};

Vec3 squaresOf(const Vec3& v) { return {v.x * v.x, v.y * v.y, v.z * v.z}; }
// The order is yz, xz, xy, the same as in `MassData::products`, so the two can be added component
// by component.
Vec3 productsOf(const Vec3& v) { return {v.y * v.z, v.x * v.z, v.x * v.y}; }

// The parallel-axis theorem, one way and the other.

InertiaSums sumsAbout(const Vec3& reference, const MassData& mass) {
  const Vec3 offset = mass.centre - reference;
  // Half the sum of the three moments is the integral of x² + y² + z², so taking one moment from
  // it leaves the square along that axis. Moments of 5, 4 and 3 give a polar value of 6 and
  // squares of 1, 2 and 3.
  const double polar = (mass.moments.x + mass.moments.y + mass.moments.z) / 2;
  return {mass.area, mass.measure, mass.measure * offset,
          Vec3{polar, polar, polar} - mass.moments + mass.measure * squaresOf(offset),
          mass.products + mass.measure * productsOf(offset)};
}

// The inverse of `sumsAbout`. It divides by the measure, so the caller must have refused a measure
// of zero or NaN before. The density stays 0.
MassData massOf(const InertiaSums& sums, const Vec3& reference) {
  const Vec3 offset = sums.first / sums.measure;
  // Moves the squares from the reference back to the centre. With a measure of 2, a first sum of 6
  // and a second of 20, the offset is 3 and 20 - 2 * 9 = 2 remains.
  const Vec3 squares = sums.second - sums.measure * squaresOf(offset);
  MassData mass{};
  mass.measure = sums.measure;
  mass.centre = reference + offset;
  mass.moments = {squares.y + squares.z, squares.x + squares.z, squares.x + squares.y};
  mass.products = sums.products - sums.measure * productsOf(offset);
  mass.area = sums.skinArea;
  return mass;
}

/// Adds up a solid's forms about the centre of the first one's box, so that a solid far from the origin loses no
/// digits.
class FormSums {
 public:
  FormSums(Element solid, int mode, int exact) : solid_(solid), mode_(mode), exact_(exact) {}

  // Numbers start at 1, and form 1 must be added first, because it sets the reference for all
  // later ones. A fault leaves `total` as it was before this form.
  Fault add(int number) {
    std::int64_t address = 0;
    int units = 0;
    if (exact_)
      if (const Fault fault = preparePiece(number)) return fault;
    // The record must hold at least its head, because the box is read from it before
    // `integrateFacets` looks at the whole.
    if (!adrpel(solid_, number, address, units, error_) || units < PackedPolySolid::kHeadUnits)
      return {4, Status::Inconsistent};
    const BlockView record{atDataAddress<void>(address), std::int64_t{units} * kUnitBytes};
    const FloatBox& box = record.record<PackedPolySolid>()->box;
    if (number == 1) reference = between(box.lowCorner(), box.highCorner(), 0.5);

    InertiaSums sums;
    // Only the volume of an exact solid is integrated on the piece itself; areas and solids that
    // are not exact are summed over their facets.
    if (const Fault fault = exact_ && mode_ == MassMode::Volume ? integratePiece(sums) : integrateFacets(record, sums))
      return fault;
    total = {total.skinArea + sums.skinArea, total.measure + sums.measure, total.first + sums.first,
             total.second + sums.second, total.products + sums.products};
    return {};
  }

  Vec3 reference;
  InertiaSums total;

 private:
  Fault preparePiece(int number) {
    if (sofraa(solid_, exact_, number, piece_, error_) != 0) return {9, error_};
    const BlockView senses = blockOf(piece_, Block::Senses);
    leadingCount_ = senses.read<std::int16_t>(0);
    // The count comes from the first 16-bit number of the senses block. A negative one would place
    // the mass record ahead of the buffer.
    if (!senses || leadingCount_ < 0) return {5, Status::MissingBlock};
    return block_.obtain(leadingCount_) ? Fault{} : Fault{6, Status::NoMemory};
  }

  Fault integratePiece(InertiaSums& sums) {
    if (platform::ansvo(piece_, leadingCount_, 1, block_.values(), error_) != 0) return {7, error_};
    // The block holds moments about the piece's own centre, so they are moved to the common
    // reference before they are added. The density of 1 passed above is not read here.
    sums = sumsAbout(reference, block_.mass());
    return {};
  }

  Fault integrateFacets(BlockView record, InertiaSums& sums) {
    PackedPolySolid* facets = PackedPolySolid::in(record);
    if (!facets) return {4, Status::Inconsistent};
    // The step numbers 2 and 3 tell in the report which of the two integrators failed.
    if (mode_ == MassMode::Volume)
      return inesol(*facets, *facets, reference, sums, error_) != 0 ? Fault{2, error_} : Fault{};
    return inepol(*facets, *facets, reference, sums, error_) != 0 ? Fault{3, error_} : Fault{};
  }

  Element solid_;
  int mode_;
  int exact_;
  // The piece, its count and its block are used again for each form; `preparePiece` sets them
  // anew, so they hold good only until the next call of `add`.
  Element piece_ = 0;
  int leadingCount_ = 0;
  MassBlock block_;
  int error_ = 0;
};

/// Tells of a failed service, and gives the status for the caller.
int serviceFailure(int error) {
  constexpr int kServiceFailed = 1997;
  platform::gmacer.error = error;
  Report::send(error, "GSDIFV  ");
  return InterfaceCall::statusAfter(error, kServiceFailed);
}

/// Gives the error of the service that failed, if one did. Data that are not finite come from bad geometry.
int measure(Element element, int type, int leadingCount, double density, MassBlock& block) {
  int error = 0;
  if (!ElementType::hasHistory(type)) {
    const auto integrate = type == ElementType::Face ? platform::ansfac : platform::ansvo;
    if (integrate(element, leadingCount, density, block.values(), error) != 0) return error;
    // `units` counts the leading reals too, so these are checked along with the mass record.
    return allFinite({block.values(), static_cast<std::size_t>(block.units())}) ? Status::Ok : Status::Inconsistent;
  }

  const bool open = type == ElementType::OpenSolid;
  std::int64_t address = 0;
  int units = 0, parentCount = 0, formCount = 0;
  if (!(open ? adrpsu : adrpso)(element, address, units, parentCount, formCount, error))
    return error != 0 ? error : Status::WrongType;
  LogicalByte found = 0;
  if (sold13(element, formCount, open ? MassMode::Area : MassMode::Volume, block.mass(), found, error) != 0)
    return error;
  // Set after `sold13`, which writes the whole record and leaves the density at 0 when it adds up
  // forms.
  block.mass().density = density;
  return Status::Ok;
}

int storeDensity(Element element, int type, double density) {
  int leadingCount = 0;
  if (!ElementType::hasHistory(type)) {
    const BlockView header = blockOf(element, Block::Header);
    if (!header) return serviceFailure(Status::MissingBlock);
    leadingCount = header.read<std::int16_t>(0);
  }
  const BlockView stored = blockOf(element, Block::MassData);
  // Faces and volumes keep leading reals ahead of the record, as many as the header says; for
  // types with a history the count stays 0 and the record is at the start.
  const MassData* storedMass = stored.record<MassData>(std::int64_t{leadingCount} * kUnitBytes);
  // A block without a readable record is an error, whereas no block at all only means that the
  // data have yet to be computed.
  if (leadingCount < 0 || (stored && !storedMass)) return serviceFailure(Status::Inconsistent);
  // An equal density ends here, so the model is neither written nor marked as changed.
  if (stored && storedMass->density == density) return Status::Ok;

  MassBlock block;
  if (!block.obtain(leadingCount)) return Status::NoMemory;
  if (stored) {
    // The whole block is copied, leading reals included, because it is written back as a whole and
    // only the density may differ.
    std::copy_n(stored.as<double>().data(), block.units(), block.values());
    block.mass().density = density;
  } else if (const int error = measure(element, type, leadingCount, density, block)) {
    return serviceFailure(error);
  }

  int error = 0;
  // An existing block is modified and a missing one added; the two cases need different services.
  if ((stored ? platform::moddes : platform::ajodes)(element, Block::MassData, block.units(), block.values(), error))
    return serviceFailure(error);
  markModelChanged();
  return Status::Ok;
}

int checkAndStoreDensity(int model, Element designation, double density) {
  Element element = 0;
  int type = 0, subtype = 0, usable = 0, error = 0;
  if (platform::giuchg(model, error) != 0 || platform::giucn1(designation, element, type, subtype, usable, error) != 0)
    return error;
  if (type != ElementType::Face && type != ElementType::Volume && !ElementType::hasHistory(type))
    return InterfaceCall::wrongType(designation, element);
  if (!usable) {
    InterfaceCall::explain({designation});
    return Status::NotUsable;
  }
  if (const int status = InterfaceCall::checkWorkspace()) return status;
  if (!std::isfinite(density)) return Status::BadArgument;  // it would be stored as it is
  return storeDensity(element, type, density);
}

}  // namespace

int gsdifv(const int& model, const Element& designation, const double& density, int& error) {
  InterfaceCall call{"GSDIFV"};
  error = unlessOutOfMemory(Status::NoMemory, [&] { return checkAndStoreDensity(model, designation, density); });
  return call.finish(error);
}

int sold13(const Element& solid, const int& formCount, const int& mode, MassData& mass, LogicalByte& found,
           int& error) {
  const Report report = Report::stepOnly(" SOLD13;", error);

  // Cleared before anything can fail, so `found` is true only when stored data were returned.
  found = logicalByte(false);
  int exact = 0;
  solbrp(solid, exact, error);
  if (error != Status::Ok) return report.fail(8);

  // Stored data win over `formCount` and `mode`, and bring their own density with them.
  if (const MassData* stored = blockOf(solid, Block::MassData).record<MassData>()) {
    mass = *stored;
    found = logicalByte(true);
    return report.ok();
  }

  FormSums sums{solid, mode, exact};
  for (int number : oneTo(formCount))
    if (const Fault fault = sums.add(number)) return report.fail(fault);
  const double leastMeasure = toleranceValue(12);
  // Written as a negation so that a NaN measure fails as well. It has to come before `massOf`,
  // which divides by the measure.
  if (!(sums.total.measure > leastMeasure)) return report.fail(1, Status::Inconsistent);
  // Geometry that sums to infinity or NaN encloses no measurable volume either.
  const MassData measured = massOf(sums.total, sums.reference);
  if (!allFieldsFinite(measured)) return report.fail(1, Status::Inconsistent);
  // Assigned only after the last check, so a failure leaves the caller's `mass` untouched.
  mass = measured;
  return report.ok();
}

}  // namespace yelt
