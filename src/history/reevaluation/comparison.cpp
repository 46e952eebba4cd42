/*
 * Decides whether an old element can take over the geometry of a fresh one, and gives the answer
 * as one small number. `sotcpa` adds two results: from `sotcme` whether the old element is free to
 * change, then from `sotcco` how like the two are. For surfaces the likeness rests on the side
 * lengths that `surcot` adds up. Asking about freedom changes the model, since idle links are
 * erased on the way, even if the two elements then prove Different.
 */
#include "history/reevaluation/comparison.h"

#include <algorithm>

#include "history/wires/curves.h"
#include "platform/entities.h"
#include "platform/geometry.h"
#include "support/class_report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace wires;

// Freedom

Fault checkDependants(Element element, bool operationsAllowed, bool& free) {
  free = false;
  int error = 0;
  Element dependant = 0;
  for (int cursor = 0, position = 0; platform::recfil(element, cursor, position, dependant) == 0;) {
    const int type = realTypeOf(dependant);
    if (type == ElementType::Link && dependantCountOf(dependant) == 0) {
      // The cursor is not moved after an erasure, so the walk resumes behind the last dependant
      // that was kept.
      if (platform::mbueff(dependant, error) != 0) return {0, error};
    } else if (type == ElementType::Primitive && operationsAllowed) {
      cursor = position;
    } else {
      return {};
    }
  }
  free = true;
  return {};
}

bool boundsAFace(Element edge) {
  const std::vector<Element> links = chainOf(edge, Chain::EdgeLinks);
  return std::any_of(links.begin(), links.end(), [](Element link) { return dependantCountOf(link) != 0; });
}

// Anything but a wire is settled by its dependants and the host's answer. A wire must also have no
// edge that bounds a face, and a composite curve no skin among its parents.
Fault checkFreedom(Element element, bool operationsAllowed, bool& free) {
  if (const Fault fault = checkDependants(element, operationsAllowed, free)) return fault;
  int reason = 0;
  free = free && platform::modpos(element, "TRANSLAT", reason, 8) != 1;
  const int type = typeOf(element);
  if (!free || !isWire(type)) return {};

  const std::vector<Element> edges = chainOf(element, Chain::Members);
  if (isPlainCurve(type)) {
    // A plain curve is judged by its first edge alone, so one without edges is an error, not a
    // free curve.
    if (edges.empty()) return {2, Status::WrongType};
    free = !boundsAFace(edges.front());
    return {};
  }
  const std::vector<Element> parents = parentsOf(element);
  free =
      std::none_of(edges.begin(), edges.end(), boundsAFace) &&
      std::none_of(parents.begin(), parents.end(), [](Element parent) { return typeOf(parent) == ElementType::Skin; });
  return {};
}

// Likeness

enum class CurveClass { Line, Conic, Other };

CurveClass classOf(Element curve) {
  return segmentOf(curve) ? CurveClass::Line : conicOf(curve) ? CurveClass::Conic : CurveClass::Other;
}

bool areOfOneClass(Element a, Element b) { return classOf(a) == classOf(b); }

// Members are matched by position: line, conic against line, conic is Alike, against conic, line
// only Compatible. Two members against three are Different.
int likenessOfComposites(Element old, Element fresh) {
  const std::vector<Element> olds = chainOf(old, Chain::Members), news = chainOf(fresh, Chain::Members);
  if (olds.size() != news.size()) return Likeness::Different;
  return std::equal(olds.begin(), olds.end(), news.begin(), areOfOneClass) ? Likeness::Alike : Likeness::Compatible;
}

int likenessOfWires(Element old, Element fresh) {
  const int oldType = typeOf(old), newType = typeOf(fresh);
  const bool oldComposite = oldType == ElementType::CompositeCurve,
             newComposite = newType == ElementType::CompositeCurve;
  if (oldComposite && newComposite) return likenessOfComposites(old, fresh);
  // A composite curve can match a plain one only if it has exactly one member.
  if (oldComposite || newComposite)
    return memberCountOf(oldComposite ? old : fresh) == 1 ? Likeness::Compatible : Likeness::Different;
  const bool alike = oldType == newType && (oldType == ElementType::Line || areOfOneClass(old, fresh));
  return alike ? Likeness::Alike : Likeness::Compatible;
}

bool hasSides(int type) { return type == ElementType::Surface || type == ElementType::Face; }

/// A side of a surface that has shrunk to a point does not count.
Fault countSides(Element element, int& count) {
  count = parentCountOf(element);
  if (typeOf(element) == ElementType::Face) return {};
  const Element designation = designationOf(element);
  if (designation == 0) return {1, Status::WrongType};
  double sides[4];
  int error = 0;
  surcot(designation, sides[0], sides[1], sides[2], sides[3], error);
  if (error != 0) return {2, error};
  // With sides of 10, 10, 5 and 0 the count is 3, so the surface is Compatible with a face that
  // has three parents.
  count = static_cast<int>(std::count_if(sides, sides + 4, [](double side) { return side > modelTolerance(); }));
  return {};
}

Fault compare(Element old, Element fresh, int& likeness) {
  const int oldType = typeOf(old), newType = typeOf(fresh);
  likeness = oldType == newType ? Likeness::Alike : Likeness::Different;
  if (old == fresh) return {};
  if (isWire(oldType) && isWire(newType)) likeness = likenessOfWires(old, fresh);
  if (!hasSides(oldType) || !hasSides(newType)) return {};

  int oldSides = 0, newSides = 0;
  // Set before the counting, so that a failure leaves Different and not what the types alone gave.
  likeness = Likeness::Different;
  if (const Fault fault = countSides(old, oldSides)) return fault;
  if (const Fault fault = countSides(fresh, newSides)) return fault;
  if (oldSides == newSides) likeness = oldType == newType ? Likeness::Alike : Likeness::Compatible;
  return {};
}

// Patch records run column by column, counted from 1. With 2 columns and 3 rows the left side
// takes records 1, 2 and 3, the right 4, 5 and 6, the bottom 1 and 4, the top 3 and 6. The lengths
// are added to `sums`, which must therefore come in as zeros; a fault leaves it untouched.
Fault sumSides(Element surface, platform::PatchSideLengths& sums) {
  if (surface == 0) return {1, Status::WrongType};
  if (realTypeOf(surface) != ElementType::Surface) return {2, Status::Malformed};
  const BlockView lengths = blockOf(surface, Block::Lengths);
  if (!lengths) return {3, Status::MissingBlock};
  const auto* grid = blockOf(surface, Block::Header).record<platform::PatchGridHead>();
  if (!grid) return {4, Status::MissingBlock};
  const int columns = grid->columns, rows = grid->rows;
  // A grid without records has four empty sides; one that its block 45 does not hold is refused as a missing block.
  if (columns < 1 || rows < 1) return {};
  const auto patches = lengths.table<platform::PatchSideLengths>(0, columns * rows);
  if (patches.empty()) return {3, Status::MissingBlock};

  for (int row : oneTo(rows)) {
    sums.left += patches[row].left;
    sums.right += patches[(columns - 1) * rows + row].right;
  }
  for (int column : oneTo(columns)) {
    sums.bottom += patches[(column - 1) * rows + 1].bottom;
    sums.top += patches[column * rows].top;
  }
  return {};
}

}  // namespace

// An odd `code` means that the old element is free: 5 is Compatible and free, 4 Compatible but
// held, 1 Different though free. An element compared with itself gets 3 at once. After a failure
// `code` is 0.
int sotcpa(const Element& old, const Element& fresh, const int& operationsAllowed, int& code, int& error) {
  const Report report = Report::stepAndError("SOTCPA;", error);

  int free = 1, likeness = Likeness::Alike;
  code = 0;
  if (old != fresh) {
    if (sotcme(old, operationsAllowed, free, error) != 0) return error != 0 ? report.fail(1) : 1;
    if (sotcco(old, fresh, likeness, error) != 0) return error != 0 ? report.fail(2) : 1;
  }
  code = likeness + free;
  return report.ok();
}

int sotcme(const Element& element, const int& operationsAllowed, int& free, int& error) {
  bool isFree = false;
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory},
                                        [&] { return checkFreedom(element, operationsAllowed == 1, isFree); });
  free = isFree && !fault;
  return Report::stepAndError("SOTCME;", error).finish(fault);
}

int sotcco(const Element& old, const Element& fresh, int& likeness, int& error) {
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return compare(old, fresh, likeness); });
  return Report::stepAndError("SOTCCO;", error).finish(fault);
}

// There is no return value, so the caller must look at `error`: after a failure all four lengths
// are 0, just as for an empty grid.
void surcot(const Element& designation, double& left, double& right, double& bottom, double& top, int& error) {
  platform::PatchSideLengths sums{};
  Report::stepAndError("SURCOT;", error).finish(sumSides(elementOf(designation), sums));
  left = sums.left;
  right = sums.right;
  bottom = sums.bottom;
  top = sums.top;
}

}  // namespace yelt
