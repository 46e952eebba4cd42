/*
 * Works out the matrix that a path of instances and primitives amounts to, and makes a prism
 * primitive from a profile and two limit planes. `solmpp` multiplies the matrices in stack order,
 * then classes the product and takes the orientation from its determinant. `swepri1` settles both
 * limits before it creates anything, builds a provisional prism, makes the primitive from it and
 * then gives the prism up. The helpers return Faults whose step numbers belong to the routine that
 * calls them.
 */
#include "history/forms/positioning.h"

#include "history/logical.h"
#include "history/wires/canonical_primitives.h"
#include "platform/editing.h"
#include "platform/entities.h"
#include "platform/transformations.h"
#include "support/element_stack.h"
#include "support/elements.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using platform::Placement;
using platform::PlaneData;

// The tests that end the walk come after the multiplication, so the primitive that ends it has its
// own matrix in the product. A primitive that is not a macro ends the walk in every mode.
Fault composePath(StackView<> path, int entryCount, int mode, Placement& matrix) {
  int solidsMet = 0;
  for (int position : oneTo(entryCount)) {
    Element designation = 0;
    if (!path.read(position, designation)) return {1, Status::StackFault};
    const Element element = elementOf(designation);
    if (element == 0) return {2, Status::WrongType};

    const auto [type, subtype] = kindOf(element);
    if (type == ElementType::Instance || type == ElementType::Primitive) {
      const Placement* own = blockOf(element, Block::Header).record<Placement>();
      if (!own) return {3, Status::MissingBlock};
      // `matrix` is both an operand and the result, so the operand is passed as a copy that the
      // result cannot overwrite.
      platform::fmat4(Placement{matrix}, *own, matrix);
    }
    if (type == ElementType::Primitive && subtype != PrimitiveType::Macro) break;
    if (mode == PathEnd::FirstSolid && type == ElementType::Solid) break;
    if (mode == PathEnd::SecondSolid && subtype == ElementType::Solid && ++solidsMet == 2) break;
  }
  return {};
}

int kindOfMatrix(const Placement& matrix) {
  LogicalByte distorts = 0, scalesEvenly = 0, isometry = 0, identity = 0;
  platform::tsttrf(matrix, distorts, scalesEvenly, isometry, identity);
  // Identity is tested first because an identity is an isometry too and would otherwise be classed
  // as one.
  if (holdsTrue(identity)) return MatrixKind::Identity;
  // Exactly one of the two flags must be set to decide here. If both or neither are, the isometry
  // flag chooses between Isometry and Other.
  if (holdsTrue(distorts) != holdsTrue(scalesEvenly))
    return holdsTrue(distorts) ? MatrixKind::Affine : MatrixKind::Similarity;
  return holdsTrue(isometry) ? MatrixKind::Isometry : MatrixKind::Other;
}

/// A plane, moved. It fails at `step` for its designation, and at the next for its block.
Fault readLimit(Element designation, const Vec3& shift, int step, PlaneData& limit) {
  const Element plane = elementOf(designation);
  if (plane == 0) return {step, Status::WrongType};
  const PlaneData* stored = blockOf(plane, Block::Header).record<PlaneData>();
  if (!stored) return {step + 1, Status::MissingBlock};
  // The shift moves the origin alone; the plane keeps its two axes.
  limit = PlaneData::of(stored->origin() + shift, stored->u(), stored->v());
  return {};
}

Fault primitiveFromPrism(Element prism, Element& primitive) {
  constexpr int kCreationRecord[] = {101, PrimitiveType::Prism, 0, -1};
  Element designation = 0;
  int error = 0;
  if (platform::giurec(prism, designation, error) != 0) return {12, error};
  if (platform::sofmod(error) != 0) return {21, error};
  // Set up only once `sofmod` has succeeded, so that `sogmod` is called on both returns below but
  // not after a failed `sofmod`.
  const ScopeExit leaveCreationMode{platform::sogmod};
  if (platform::prxpri1(designation, Placement{}, kCreationRecord, primitive, error) != 0) return {13, error};
  return {};
}

}  // namespace

int solmpp(const int& stack, const int& mode, int& kind, int& orientation, Placement& matrix, int& error) {
  const Report report = Report::stepAndError("SOLMPP ;", error);

  const StackView<> path{stack};
  int entryCount = 0;
  if (!path.count(entryCount)) return report.fail(1, Status::StackFault);
  matrix = {};
  // In mode BeforeLast a stack of 4 entries is composed from its first 3.
  if (const Fault fault = composePath(path, mode == PathEnd::BeforeLast ? entryCount - 1 : entryCount, mode, matrix))
    return report.fail(fault);
  kind = kindOfMatrix(matrix);
  // A determinant of exactly 0 also gives -1.
  orientation = matrix.determinant() > 0 ? 1 : -1;
  return report.ok();
}

int swepri1(const Vec3& direction, const int& profileCount, const Element* profile, const Element& plane,
            const int& firstMode, const double& firstDistance, const Element& firstPlane, const int& secondMode,
            const double& secondDistance, const Element& secondPlane, Element& primitive, int& error) {
  const Report report = Report::stepAndError("SWEPRI1;", error);

  primitive = 0;
  PlaneData first, second;
  if (firstMode != 0 && firstMode != 1) return report.fail(5, Status::BadMode);
  // The direction is used at its own length: with (0, 0, 2) and a distance of 5, the plane moves
  // by 10. A limit with a plane of its own is read with no shift.
  if (const Fault fault =
          firstMode == 0 ? readLimit(plane, firstDistance * direction, 1, first) : readLimit(firstPlane, {}, 3, first))
    return report.fail(fault);
  if (secondMode != 0 && firstMode != 1) return report.fail(10, Status::BadMode);
  if (const Fault fault = secondMode == 0 ? readLimit(plane, secondDistance * direction, 6, second)
                                          : readLimit(secondPlane, {}, 8, second))
    return report.fail(fault);

  // Held provisionally until `keep`, so the failing returns in between need no clean-up of their
  // own for the prism.
  ProvisionalElement prism;
  ScopedDescriptor list;
  if (sofcpr(profileCount, profile, 0, direction, first, second, 0, prism.out(), 0, list, error) != 0)
    return report.fail(11);
  if (const Fault fault = primitiveFromPrism(prism.get(), primitive)) return report.fail(fault);
  // `keep` takes the prism out of the holder, so that it is handed to `mbueff` and not dealt with
  // a second time when the holder goes.
  return platform::mbueff(prism.keep(), error) == 0 ? report.ok() : report.fail(14);
}

}  // namespace yelt
