/*
 * Answers small questions about elements: which words a solid's history holds, which curve of a
 * list is the first invalid one, which parents an element has, how an edge lies on a body's face.
 * The routines stand apart from one another, save that `mempil` views a stack as a table and
 * leaves the search to `memtab`. Lists go into arrays that the caller describes, and failures go
 * out through a Report as a step number and an error code. Positions and ranks count from 1.
 */
#include "history/forms/listings.h"

#include <algorithm>

#include "history/logical.h"
#include "history/records/history_block.h"
#include "history/short_list.h"
#include "platform/curve_chains.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "platform/utilities.h"
#include "support/class_report.h"
#include "support/element_stack.h"
#include "support/elements.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

constexpr int kBadDesignation = 14;

// An element that is not a curve, or a curve for which both address look-ups give 0, does not
// count as invalid. The verdict must be exactly WrongType; any other value passes.
bool isInvalidCurve(Element element) {
  if (typeOf(element) != ElementType::Curve) return false;
  std::int64_t address = 0;
  std::int64_t planeAddress = 0;
  int units = 0;
  int kind = 0;
  // The second look-up runs only when the first gives 0. The addresses themselves are not used
  // afterwards.
  if (!platform::adrcan(element, units, address, planeAddress, kind) && !platform::adrcrv(element, units, address))
    return false;
  int verdict = 0;
  platform::vercou(element, verdict);
  return verdict == Status::WrongType;
}

// The two answers are independent: under mode 0 a parent that is not an operand is counted but not
// listed.
struct ParentChoice {
  bool listed;
  bool counted;
};

// An operand of subtype Sort gives {true, true} in mode 1 and {false, false} in mode 0, while
// another operand gives the reverse listing and is not counted in either. A parent that is not an
// operand is counted whatever the mode.
ParentChoice chooseParent(const ParentLink& link, int mode) {
  if (link.kind != LinkKind::Operand) return {mode > 0 && mode != 3, true};
  const bool sorts = subtypeOf(link.parent) == PrimitiveType::Sort;
  if (mode == 0) return {!sorts, false};
  return {sorts || mode != 1, sorts};
}

/// 0 for a link or an edge without a curve.
Element curveOf(Element edge) {
  Element curve = 0;
  return platform::recsyn(edge, curve) == 0 ? curve : 0;
}

/// A link is looked for as it is, anything else by its curve.
Fault findOnBoundary(Element face, Element edge, int& sense, int& side) {
  const bool isLink = typeOf(edge) == ElementType::Link;
  const Element wanted = isLink ? edge : curveOf(edge);
  if (wanted == 0) return {7, kBadDesignation};

  ScopedDescriptor list;
  int linkCount = 0;
  int error = 0;
  if (platform::tofaed(face, linkCount, platform::data, list, error) != 0) return {8, error};
  const Table<int> boundary = list.table<int>();
  // The table holds one number, then the links, then their senses in the same order. With 5 links,
  // the links are entries 2 to 6 and the senses 7 to 11.
  const Table<Element> links = boundary.slice(2, linkCount);
  const Table<int> senses = boundary.slice(2 + linkCount, linkCount);

  // The first match ends the search, so an edge listed twice gets the sense and side of its first
  // listing. A null link, or one without a curve when curves are compared, is a fault only if it
  // comes before the match.
  for (int n : links.numbers()) {
    const Element link = elementOf(links[n]);
    if (link == 0) return {9, kBadDesignation};
    const Element listed = isLink ? link : curveOf(link);
    if (listed == 0) return {10, kBadDesignation};
    if (listed != wanted) continue;
    sense = senses[n];
    // The first entry tells how many links, from the start of the list, are on the outer loop: if
    // it is 4, link 4 gives 1 and link 5 gives -1.
    side = n <= boundary[1] ? 1 : -1;
    break;
  }
  return {};
}

}  // namespace

int solidh(const Element& solid, const void* base, WorkArrayDescriptor& words, int& error) {
  const Report report = Report::stepAndError("SOLIDH ;", error);

  CallerArray<int> list{base, words};
  // Emptied before the history is checked, so that a solid without a whole history does not leave
  // old words in the list.
  list.clear();
  const SolidHistoryBlock history = historyOf(solid);
  if (!history.isWhole()) return report.fail(1, Status::Inconsistent);
  const Table<std::int16_t> stored = history.words();
  if (!list.reserve(history.wordCount()) || !list.resizeUncleared(stored.size()))
    return report.fail(2, Status::NoMemory);
  std::copy(stored.begin(), stored.end(), list.begin());
  return report.ok();
}

int solive(const Element* curves, const int& count, int* result, int& error) {
  const Report report = Report::stepAndError("SOLIVE;", error);

  result[0] = result[1] = 0;
  for (int position : oneTo(count)) {
    const Element curve = elementOf(curves[position - 1]);
    if (curve == 0) return report.fail(1, Status::WrongType);
    if (!isInvalidCurve(curve)) continue;
    result[0] = 1;
    // Counted from 1: (1, 3) stands for `curves[2]`. A null designation after this position goes
    // unnoticed, since the search ends here.
    result[1] = position;
    break;
  }
  return report.ok();
}

int sorcfs(const Element& element, const int& mode, Element* base, WorkArrayDescriptor& list, int& counter,
           int& error) {
  const Report report = Report::stepAndError("SORCFS ;", error);

  list.count = counter = 0;
  std::vector<ParentLink> links;
  if (const Fault fault = obtainList(links, Fault{2, Status::NoMemory}, [&] { return parentLinksOf(element); }))
    return report.fail(fault);
  if (links.empty()) return report.ok();
  // Sized for all the links, because how many will be listed is known only after the loop; the
  // count is cut down at the end.
  if (!sizeShortList(base, list, static_cast<int>(links.size()))) return report.fail(3, Status::NoMemory);
  const Table<Element> entries = entriesOfShortList(base, list);
  std::fill(entries.begin(), entries.end(), 0);

  int listed = 0;
  for (const ParentLink& link : links) {
    const ParentChoice choice = chooseParent(link, mode);
    if (choice.listed) entries[++listed] = link.parent;
    if (choice.counted) ++counter;
  }
  list.count = listed;
  return report.ok();
}

int ytsifv(const Element& body, const Element& face, const Element& edge, int& sense, int& side, int& error) {
  const Report report = Report::stepAndError("YTSIFV;", error);

  sense = side = 0;
  const Element bodyElement = elementOf(body);
  if (bodyElement == 0) return report.fail(1, kBadDesignation);
  const int type = typeOf(bodyElement);
  if (type != ElementType::ClosedForm && type != ElementType::Volume && type != ElementType::Skin)
    return report.fail(2, Status::WrongType);

  const Element faceElement = elementOf(face);
  if (faceElement == 0) return report.fail(4, kBadDesignation);
  const int rank = rankAmongParents(bodyElement, faceElement);
  // A face that is not the body's is a success with both results 0, and the edge is then not
  // looked at.
  if (rank == 0) return report.ok();
  int faceSense = 0;
  if (platform::klborn(bodyElement, rank, faceSense, error) != 0) return report.fail(5);

  const Element edgeElement = elementOf(edge);
  if (edgeElement == 0) return report.fail(6, kBadDesignation);
  if (const Fault fault = findOnBoundary(faceElement, edgeElement, sense, side)) return report.fail(fault);
  // A face sense of -1 turns a link sense of 1 into -1. When the edge was not found, the sense is
  // still 0 and stays so.
  sense *= faceSense;
  return report.ok();
}

int lecpts(const Element& path, Element& solid, int& type, int& kind, int& error) {
  const Report report = Report::stepAndError("LECPTS ;", error);

  Element element = 0;
  if (platform::giucnz(path, element, error) != 0) return report.fail(1);
  // An element without parents has no solid to give, and the outputs are left as the caller had
  // them.
  if (parentCountOf(element) < 1) return report.failSilently(Status::WrongType);
  solid = parentOf(element, 1);
  type = ElementType::Solid;
  return platform::lecptt(element, kind, error) == 0 ? report.ok() : report.fail(3);
}

int mempil(const int& value, const int& stack) {
  const Table<int> entries = StackView<int>{stack}.entries();
  return memtab(value, entries.data(), entries.size());
}

int memtab(const int& value, const int* table, const int& count) {
  // A count of 0 makes an empty range, for which the answer is false.
  const Table<const int> entries{table, count};
  return logicalResult(std::find(entries.begin(), entries.end(), value) != entries.end());
}

}  // namespace yelt
