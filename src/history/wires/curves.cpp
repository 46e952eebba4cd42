/*
 * Turns the host's curves into plain values, and makes, converts and erases elements through the
 * host's calls. The readers find a block by its address and copy its records, giving nothing for
 * an element of another kind. Erasing by list works from designations, each looked up when its
 * turn comes, and `Leftovers` builds on that to clear up at the end of a scope.
 */
#include "history/wires/curves.h"

#include <algorithm>
#include <new>

#include "history/logical.h"
#include "platform/curve_chains.h"
#include "platform/editing.h"
#include "platform/entities.h"
#include "platform/geometry.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt::wires {
namespace {

// Entries before the failing one are already overwritten: if the second of three fails, the list
// holds one converted and two unconverted entries.
bool convert(Table<Element> entries, Element (*conversion)(Element)) {
  for (Element& entry : entries) {
    const Element converted = conversion(entry);
    if (converted == 0) return false;
    entry = converted;
  }
  return true;
}

}  // namespace

Element edgeBehind(Element element) {
  return isPlainCurve(realTypeOf(element)) ? firstOnChain(element, Chain::Members) : element;
}

int memberCountOf(Element composite) {
  // The ring includes the composite itself, so a length of 4 means 3 members.
  int ringLength = 0;
  platform::nomeci(Chain::Members, composite, ringLength);
  return ringLength - 1;
}

int pieceCountOf(Element element) {
  return typeOf(element) == ElementType::CompositeCurve ? memberCountOf(element) : 1;
}

int dependantCountOf(Element element) {
  int count = 0;
  platform::lecnfi(element, count);
  return count;
}

bool readEnds(Element curve, Ends& ends, int& error) {
  double start[3], end[3];
  // On failure `ends` keeps its former value.
  if (platform::tmnext(curve, start, end, error) != 0) return false;
  ends = {Vec3::from(start), Vec3::from(end)};
  return true;
}

std::optional<Segment> segmentOf(Element element) {
  int units = 0;
  std::int64_t address = 0, rangeAddress = 0;
  // Here 1 means success, unlike the calls that give 0 for it.
  if (platform::adrlne(element, units, address, rangeAddress) != 1) return {};
  Segment segment{*atDataAddress<platform::LineData>(address), {}};
  std::copy_n(atDataAddress<double>(rangeAddress), platform::kRangeUnits, segment.range);
  return segment;
}

std::optional<Conic> conicOf(Element element) {
  int units = 0, kind = 0;
  std::int64_t address = 0, planeAddress = 0;
  if (platform::adrcan(element, units, address, planeAddress, kind) != 1) return {};
  // `description` still points into the host's block and lasts only as long as that does; the data
  // and the plane are copies.
  return Conic{kind,
               {atDataAddress<const double>(address), units},
               *atDataAddress<platform::ConicData>(address),
               *atDataAddress<platform::PlaneData>(planeAddress)};
}

Fault makeLine(const Vec3& from, const Vec3& to, int firstStep, Element& designation,
               decltype(platform::defln)& define) {
  int error = 0;
  Segment segment;
  ProvisionalElement line;
  if (platform::ptptln(from, to, segment.range, segment.line, error) != 0) return {firstStep, error};
  if (define(segment.range, segment.line, line.out(), error) != 0) return {firstStep + 1, error};
  designation = designationOf(line.get());
  if (designation == 0) return {firstStep + 2, Status::WrongType};
  // Kept only after the last check, so that a line without a designation is never handed on. With
  // `firstStep` 5, the checks are 5, 6 and 7.
  line.keep();
  return {};
}

bool makeSupportPlane(const platform::PlaneData& data, Element& plane, int& error) {
  return platform::defpl(logicalByte(false), platform::PlaneRole::Support, data, plane, error) == 0;
}

bool toElements(Table<Element> designations) { return convert(designations, elementOf); }
bool toDesignations(Table<Element> elements) { return convert(elements, designationOf); }

Fault eraseDesignated(Element designation, int lookUpStep) {
  const Element element = elementOf(designation);
  if (element == 0) return {lookUpStep, Status::WrongType};
  if (int error = 0; platform::mbueff(element, error) != 0) return {lookUpStep + 1, error};
  return {};
}

bool eraseWhole(Element element, int& error) {
  // The two calls take different things: the first a designation, the second the element itself.
  return (bearsFaces(realTypeOf(element)) ? platform::soxeff(designationOf(element), error)
                                          : platform::mbueff(element, error)) == 0;
}

void eraseUnused(Table<const Element> designations) {
  for (Element designation : designations)
    if (const Element element = elementOf(designation); dependantCountOf(element) == 0) discard(element);
}

void Leftovers::watch(Table<const Element> designations) {
  try {
    designations_.insert(designations_.end(), designations.begin(), designations.end());
  } catch (const std::bad_alloc&) {
    // A failed insertion at the end leaves the vector as it was, so the destructor would not know
    // of these. Those watched earlier stay in its care.
    eraseUnused(designations);
    throw;
  }
}

Leftovers::~Leftovers() { eraseUnused(tableOf(designations_)); }

int positionIn(Table<const Element> list, Element element) {
  // Positions count from 1, which leaves 0 free for absence: in the list 7, 9, 9 the element 9 is
  // at 2.
  const Element* found = std::find(list.begin(), list.end(), element);
  return found == list.end() ? 0 : static_cast<int>(found - list.begin()) + 1;
}

}  // namespace yelt::wires
