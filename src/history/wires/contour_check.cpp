/*
 * Checks that the elements of a contour join end to end, and lists the places where they do not.
 * `tpbcpt` vets its arguments, puts the check between the two hooks and turns the resulting Fault
 * into the report. `ContourCheck` first finds an edge and a sense for each element, then walks
 * them in order, storing the ends that the next junction is measured from. Items go straight into
 * the caller's arrays and do not stop the walk, whereas a fault ends it at once.
 */
#include "history/wires/contour_check.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "history/wires/curves.h"
#include "platform/contours.h"
#include "platform/entities.h"
#include "platform/geometry.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace wires;

/// The link itself when it has no edge.
Element edgeOfLink(Element link) {
  // `other` is both the cursor and the result: each call goes on from the element that the last
  // one gave. Links on the chain are passed over.
  for (Element other = 0; platform::lecchn(Chain::EdgeLinks, link, other, other) == 0;)
    if (realTypeOf(other) != ElementType::Link) return other;
  return link;
}

// A view of a curve's block in place, so it must not outlive that block.
struct Arcs {
  int count = 0;
  const double* block = nullptr;

  Vec3 endOf(int arc) const {
    int unit = 0;
    if (platform::adrarc(block, arc, unit) != 0) return {};
    // `unit` counts from 1, hence the step back.
    const auto& head = *reinterpret_cast<const platform::SpaceArcHead*>(block + unit - 1);
    Vec3 end;
    for (int axis = 0; axis < 3; ++axis) {
      const double* coefficients = head.coefficients() + std::ptrdiff_t{axis} * head.order;
      // The sum of a polynomial's coefficients is its value at parameter 1, the end of the arc: 2
      // + 3u + u² gives 2 + 3 + 1 = 6.
      end[axis] = std::accumulate(coefficients, coefficients + head.order, 0.0);
    }
    return end;
  }
};

std::optional<Arcs> arcsOf(Element edge) {
  int count = 0, units = 0;
  std::int64_t address = 0;
  if (platform::adrcrb(edge, count, units, address) != 0) return {};
  return Arcs{count, atDataAddress<const double>(address)};
}

// `count` refers to the caller's own counter, so even a copy of this struct adds to the same list.
struct ItemOutput {
  Vec3* points;
  int* codes;
  ItemElements* pairs;
  int& count;

  void add(int code, Element before, Element after, const Vec3& point) const {
    points[count] = point;
    codes[count] = code;
    pairs[count++] = {before, after};
  }
};

class ContourCheck {
 public:
  ContourCheck(Table<const Element> elements, bool closed, ItemOutput items)
      : elements_(elements), closed_(closed), items_(items) {}

  Fault run() {
    // The senses start as 1 because a lone edge never goes through `sensco` and keeps this value.
    if (!edges_.assign(elements_.size(), 0) || !senses_.assign(elements_.size(), 1) || !ends_.resize(elements_.size()))
      return {1, Status::NoMemory};
    if (const Fault fault = findEdges()) return fault;

    bool faultless = false;
    if (edges_.size() == 1) {
      if (const Fault fault = judgeLoneEdge(faultless)) return fault;
    } else if (platform::sensco(edges_.data(), edges_.size(), senses_.data(), modelTolerance(), error_) != 0) {
      return {6, Status::WrongType};
    }
    if (faultless) return {};

    // One element after the other, so that the items found before a failure stay with the caller.
    for (int n : edges_.numbers()) {
      if (const Fault fault = readEndsOf(n, 9, ends_[n])) return fault;
      if (const Fault fault = listInnerGaps(n)) return fault;
      // The ends of n - 1 were stored one round earlier, so the walk must run upwards without
      // leaving any out.
      if (n > 1) listGap(n - 1, n);
      if (const Fault fault = listIfItGoesNowhere(n)) return fault;
    }
    if (!closed_) return {};
    // Written as a negated <=, so that a distance that is not a number fails too. With a fine
    // tolerance of 0.001 and a model tolerance of 0.1, a closing gap of 0.2 is a fault, while one
    // of 0.05 passes and is listed below.
    if (!(gapBetween(edges_.size(), 1) <= modelTolerance())) return {17, WireStatus::NotClosed};
    listGap(edges_.size(), 1);
    return {};
  }

 private:
  Fault findEdges() {
    for (int n : elements_.numbers()) {
      const Element element = elementOf(elements_[n]);
      if (element == 0) return {2, WireStatus::BadDesignation};
      // A link without an edge comes back as itself and is then refused by the `isEdge` test with
      // step 5. A line or curve without an edge gives 0 and step 3.
      edges_[n] = realTypeOf(element) == ElementType::Link ? edgeOfLink(element) : edgeBehind(element);
      if (edges_[n] == 0) return {3, Status::MissingBlock};
      if (!isEdge(realTypeOf(edges_[n]))) return {5, Status::WrongType};
    }
    return {};
  }

  /// An open contour of one arc has no junction at all.
  Fault judgeLoneEdge(bool& faultless) const {
    const int type = realTypeOf(edges_[1]);
    faultless = !closed_;
    if (type == ElementType::ConicEdge && closed_) {
      const std::optional<Conic> conic = conicOf(edges_[1]);
      if (!conic) return {7, Status::WrongType};
      faultless = std::abs(conic->data.end - conic->data.start) * conic->data.radius < pointTolerance();
    } else if (type == ElementType::CurveEdge && !closed_) {
      const std::optional<Arcs> arcs = arcsOf(edges_[1]);
      if (!arcs) return {8, Status::WrongType};
      // A curve of several arcs has junctions inside it, so it still has to go through the walk.
      faultless = arcs->count == 1;
    }
    return {};
  }

  Fault listInnerGaps(int n) const {
    if (realTypeOf(edges_[n]) != ElementType::CurveEdge) return {};
    const BlockView gaps = blockOf(edges_[n], Block::Lengths);
    if (!gaps) return {10, Status::MissingBlock};
    const std::optional<Arcs> arcs = arcsOf(edges_[n]);
    if (!arcs) return {11, Status::WrongType};
    // A single arc has no inner junction, so nothing is read for it. The gaps are floats addressed
    // by byte: that of arc 3 is at offset 8.
    for (int arc : oneTo(arcs->count > 1 ? arcs->count : 0))
      if (gaps.read<float>((arc - 1) * std::int64_t{sizeof(float)}) > pointTolerance())
        items_.add(ContourItem::InnerGap, elements_[n], elements_[n], arcs->endOf(arc));
    return {};
  }

  /// In the direction of the contour.
  Fault readEndsOf(int n, int step, Ends& ends) {
    // The step comes from the caller, because the same read is check 9, 12 or 13 depending on
    // whose ends are wanted.
    if (!readEnds(edges_[n], ends, error_)) return {step, error_};
    ends = ends.inSense(senses_[n]);
    return {};
  }

  // With the same number twice, this is the distance between an element's own end and start.
  double gapBetween(int before, int after) const { return distance(ends_[before].end, ends_[after].start); }

  void listGap(int before, int after) const {
    if (gapBetween(before, after) > pointTolerance())
      items_.add(ContourItem::Gap, elements_[before], elements_[after], ends_[before].end);
  }

  /// A line whose ends coincide has no length to speak of.
  Fault measure(Element edge, double& length) {
    // A line keeps this 0, so its length alone is enough to list it once its ends coincide.
    length = 0;
    if (realTypeOf(edge) == ElementType::CurveEdge) platform::longa1(edge, length, error_);
    if (realTypeOf(edge) != ElementType::ConicEdge) return {};
    const std::optional<Conic> conic = conicOf(edge);
    if (!conic) return {14, Status::WrongType};
    return platform::cancr3(conic->data, length, error_) == 0 ? Fault{} : Fault{15, Status::WrongType};
  }

  Fault listIfItGoesNowhere(int n) {
    // Coinciding ends are not enough to be listed: a full circle has them too, and its length then
    // clears it unless it is bypassed.
    if (!(gapBetween(n, n) <= modelTolerance())) return {};
    double length = 0;
    if (const Fault fault = measure(edges_[n], length)) return fault;
    bool bypassed = false;
    // Only an element with a neighbour on both sides can be bypassed. The first and the last are
    // judged by length alone, even in a closed contour.
    if (n > 1 && n < edges_.size()) {
      // The next element's ends are read here for the first time.
      Ends before, after;
      if (const Fault fault = readEndsOf(n - 1, 12, before)) return fault;
      if (const Fault fault = readEndsOf(n + 1, 13, after)) return fault;
      bypassed = distance(before.end, after.start) < pointTolerance();
    }
    // Bypassed wins when both hold. `ends_` is already in the contour's direction, so applying the
    // sense again undoes the swap and gives the start of the edge as it is stored.
    if (bypassed || length < modelTolerance())
      items_.add(bypassed ? ContourItem::Bypassed : ContourItem::Degenerate, elements_[n], elements_[n],
                 ends_[n].inSense(senses_[n]).start);
    return {};
  }

  const Table<const Element> elements_;
  const bool closed_;
  const ItemOutput items_;
  WorkArray<Element> edges_;
  WorkArray<int> senses_;
  WorkArray<Ends> ends_;  ///< in the direction of the contour
  int error_ = 0;
};

}  // namespace

int tpbcpt(const int& mode, const Element* elements, const int& count, const int& closed, Vec3* points, int* codes,
           ItemElements* pairs, int& itemCount, int& error) {
  constexpr int kUnknownMode = 2;

  // Set before any check, so that a refused call also reports no items.
  itemCount = 0;
  // The checks sit in a lambda so that each of their returns still leads to `swcto2` and the
  // report below.
  const Fault fault = [&]() -> Fault {
    if (count < 1) return {16, Status::MissingBlock};
    if (mode != 0 && mode != 1) return {4, kUnknownMode};
    int state = 0;
    if (mode == 1) swcto1(state, toleranceValue(1), toleranceValue(2), toleranceValue(3), toleranceValue(4));
    return ContourCheck{{elements, count}, closed == 1, {points, codes, pairs, itemCount}}.run();
  }();
  swcto2();
  return Report::stepAndError("TPBCPT  ", error).finish(fault);
}

void swcto1(int& state, double&, double&, double&, double&) { state = 0; }

void swcto2() {}

}  // namespace yelt
