// What the steps of a re-evaluation share: the primitives that they work on, and working copies of them.
#pragma once

#include "platform/types.h"
#include "platform/vec3.h"
#include "support/export.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/table.h"

namespace yelt {

/// Two designations. A list of pairs names all the primitives that stand on one profile, and the one that has been
/// re-evaluated comes last.
struct ProfilePair {
  Element primitive;
  Element partner;  ///< its solid, or the primitive that it replaces
};

/// What `sorcpf` does with the indirections among the parents.
namespace Indirections {
inline constexpr int Omit = 0;
inline constexpr int Count = 1;
inline constexpr int Keep = 2;  ///< without counting them
}  // namespace Indirections

/// Lists the parents of a primitive other than a macro; the list of any other element is empty.
YELT_ROUTINE int sorcpf(const Element& element, const int& mode, const void* base, WorkArrayDescriptor& list,
                        int& indirectionCount, int& error);

/// Answers, and gives, the host's word on how far a primitive has been caught up; 0 when it has none.
YELT_ROUTINE int sovrfc(const Element& element, int& state, int& error);
/// `exempt` is 0 for a profile primitive or a closing one that is still to be caught up, and otherwise 1.
YELT_ROUTINE int sochet(const Element& solid, const Element& element, const int& subtype, int& exempt, int& error);
/// Checks the state of a primitive of a solid. It changes nothing.
YELT_ROUTINE int sorstr(const Element& solid, const Element& element, int& error);

/// Writes the 16-bit list of a profile primitive: `count`, then that many entries and at least one. A revolution also
/// takes `extra`, after its one entry.
YELT_ROUTINE int socmp1(const Element& primitive, const int& count, const int* entries, const int& extra, int& error);
/// Writes the third 32-bit word of a primitive's parameters. The mode must be 1.
YELT_ROUTINE int socmp2(const Element& primitive, const int& mode, const int& value, int& error);

/// Erases an element, and those of its parents that nothing else needs.
YELT_ROUTINE void soeffc(const Element& element, int& error);

namespace reevaluation {

constexpr bool standsOnProfile(int subtype) {
  using namespace PrimitiveType;
  return subtype == Prism || subtype == Pyramid || subtype == Pipe || subtype == Vase;
}

constexpr bool needsNoCatchingUp(int state) { return state == 6 || state == 7; }

/// The element number of the primitive that has been re-evaluated; 0 when it is gone, or there are no pairs.
Element lastPrimitiveOf(const ProfilePair* pairs, int count);

/// Lowers the stored sizes of a profile's loops by the elements that have been lost: those whose count is 0.
void shrinkLoops(Element primitive, Table<const int> pieceCounts);

struct TurningAxis {
  Vec3 point;
  Vec3 direction;
};

/// Reading the direction is check `firstStep`, and the point the one after it.
Fault readAxis(Element revolution, int firstStep, TurningAxis& axis);

/// A copy of a primitive in the frame of its parameters (see `travo1`), erased with its curves at the end of the scope.
class WorkingCopy {
 public:
  WorkingCopy() = default;
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;
  ~WorkingCopy() { erase(); }

  Fault make(Element primitive, int copyStep, int designationStep);
  Element designation() const { return designation_; }
  Element element() const;
  /// For a caller that wants to know how it went: gives the status.
  int erase();

 private:
  Element designation_ = 0;
};

}  // namespace reevaluation
}  // namespace yelt
