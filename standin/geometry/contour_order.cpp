// Putting the curves of a contour in order, and closing the gaps between them.
#include <algorithm>

#include "platform/contours.h"
#include "platform/curve_chains.h"
#include "standin/answers.h"
#include "standin/control.h"
#include "standin/geometry/records.h"
#include "standin/geometry/wire.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using namespace standin;

namespace {

// Answer of sensco when two neighbouring curves lie further apart than the caller's tolerance.
constexpr int kGapTooWide = 15;

struct Loop {
  std::vector<Element> elements;
  double span;  ///< the diagonal of its box
};

// Unites the boxes of the edges of all its elements, so a flat loop whose box is 3 by 4 has a span
// of 5.
Loop loopOf(std::vector<Element> elements) {
  Box box = Box::empty();
  for (Element element : elements) {
    const auto edges = edgesOfWire(element);
    for (const WireEdge& member : *edges) box.addBox(Curve::of(member.edge)->box());
  }
  return {std::move(elements), distance(box.lowCorner(), box.highCorner())};
}

/// A curve of a loop that is being joined.
struct Strand {
  // Points into the caller's array, so the result goes back to the slot its curve came from.
  Element* entry;
  Element edge;
  SpaceCurve shape;
  double length;
  // Decides whether prxmjo builds a new curve from the shape or copies the edge as it is stored.
  bool moved = false;

  /// A line gives way before a curve of arcs, and that before a conic, which would stop being one.
  int stiffness() const { return typeOfElement(edge) - ElementType::LineEdge; }

  /// Adds a linear term to the arc at one end, which leaves that arc's other end where it is.
  void move(bool atEnd, const Vec3& by) {
    // With t from 0 to 1, a move of the end adds by * t and a move of the start by * (1 - t).
    // Moving the start by 0.01 adds 0.01 at t = 0 and nothing at t = 1.
    Polynomial& arc = atEnd ? shape.back() : shape.front();
    if (arc.size() < 2) arc.resize(2);
    if (!atEnd) arc[0] += by;
    arc[1] += atEnd ? by : -by;
    moved = true;
  }
};

/// False when there was no gap to close.
bool closeGaps(std::vector<Strand>& strands) {
  const double reach = 10 * modelTolerance();
  std::vector<WireEnds> ends;
  for (const Strand& strand : strands) ends.push_back(*endsOfWire(strand.edge));
  const std::vector<bool> reversed = orient(ends);

  bool closed = false;
  for (std::size_t i = 0; strands.size() > 1 && i < strands.size(); ++i) {
    const std::size_t next = (i + 1) % strands.size();
    // The ends stay as measured before any move. That holds because each junction is handled once,
    // and a move shifts only the end at that junction. The last strand is paired with the first.
    const Vec3 gap = ends[next].start - ends[i].end;
    const bool nextGivesWay = strands[next].stiffness() < strands[i].stiffness();
    Strand& strand = strands[nextGivesWay ? next : i];
    // Half the strand's length caps the gap for short strands: one 0.004 long takes up at most
    // 0.002.
    if (!(length(gap) > pointTolerance() && length(gap) <= std::min(reach, strand.length / 2))) continue;
    // A reversed strand has its stored ends swapped, hence the choice of side. If strand i ends at
    // x = 10 and the next starts at 10.002, either i moves by +0.002 or the next by -0.002.
    strand.move(nextGivesWay ? reversed[next] : !reversed[i], nextGivesWay ? -gap : gap);
    closed = true;
  }
  return closed;
}

}  // namespace

int sensco(const Element* curves, const int& count, int* senses, const double& tolerance, int& error) {
  std::vector<WireEnds> ends;
  for (Element curve : Table<const Element>{curves, count}) {
    const std::optional<WireEnds> found = endsOfWire(curve);
    if (!found) return answer(Status::WrongType, error);
    ends.push_back(*found);
  }
  const std::vector<bool> reversed = orient(ends);
  for (int i = 0; i < count; ++i) {
    senses[i] = reversed[i] ? -1 : 1;
    // The sense is written before this test, so a wide gap leaves the senses set up to the curve
    // behind it. The junction from the last curve back to the first is not tested.
    if (i > 0 && !(distance(ends[i - 1].end, ends[i].start) <= tolerance)) return answer(kGapTooWide, error);
  }
  return answer(Status::Ok, error);
}

int contou(const int& count, const Element* elements, Element* ordered, int& orderedCount, std::int16_t* structure,
           double* plane, int& error) {
  orderedCount = structure[0] = 0;
  if (conton(count, elements, 0, nullptr, nullptr, plane, error) != 0) return 1;

  std::vector<Element> chained(count);
  std::vector<std::uint8_t> reversed(count);
  std::vector<int> starts(count + 1);
  int curveClass = 0, chainCount = 0;
  // The 0 lets open chains through, to be left out below, and the 255 has the low bit set that
  // allows reversing.
  if (triccv(count, elements, curveClass, 0, 255, chained.data(), reversed.data(), chainCount, starts.data(), error))
    return 1;
  // A sentinel, so that the last chain finds its end like the others. With 5 curves and starts 1
  // and 4 it is 6, and the second chain covers indices 3 to 4.
  starts[chainCount] = count + 1;

  std::vector<Loop> loops;
  for (int chain = 0; chain < chainCount; ++chain) {
    const int first = starts[chain] - 1, last = starts[chain + 1] - 2;
    if (distance(endsOfWire(chained[first])->turned(reversed[first]).start,
                 endsOfWire(chained[last])->turned(reversed[last]).end) < modelTolerance())
      loops.push_back(loopOf({chained.begin() + first, chained.begin() + last + 1}));
  }
  const auto outer = std::max_element(loops.begin(), loops.end(), [](auto& a, auto& b) { return a.span < b.span; });
  // Puts the widest loop first and keeps the order of the rest: spans 2, 5, 3 become 5, 2, 3.
  if (outer != loops.end()) std::rotate(loops.begin(), outer, outer + 1);

  for (const Loop& loop : loops) {
    // Entry 0 counts the loops and is raised first, so it is also the index where this loop's size
    // goes.
    structure[++structure[0]] = static_cast<std::int16_t>(loop.elements.size());
    for (Element element : loop.elements) ordered[orderedCount++] = element;
  }
  // The structure has room for four loops an element.
  if (standin::edgeAnswers().contourLoopsAboveElements)
    while (structure[0] < 4 * count) structure[++structure[0]] = 0;
  return answer(orderedCount == count ? Status::Ok : ContourShape::PartlyOpen, error);
}

int prxmjo(Element* curves, const int& count, int& junctions, int& error) {
  junctions = 0;
  std::vector<Strand> strands;
  bool dropped = false;
  for (Element& entry : Table<Element>{curves, count}) {
    const std::optional<Curve> curve = edgeOf(entry) != 0 ? Curve::of(edgeOf(entry)) : std::nullopt;
    if (!curve) return answer(Status::WrongType, error);
    junctions += curve->arcCount() + 2;
    if (curve->length() < modelTolerance()) {
      dropped = true;
    } else {
      strands.push_back({&entry, edgeOf(entry), curve->shape(), curve->length()});
    }
  }
  // closeGaps must stand first: behind a true dropped it would be skipped and the gaps would stay.
  // When there is nothing to do, the caller's curves are left alone.
  if (strands.empty() || !(closeGaps(strands) || dropped)) return answer(Status::Ok, error);

  std::vector<Element> made;
  for (const Strand& strand : strands) {
    const Element copy = strand.moved ? tryCreateCurve(strand.shape) : tryCopyEdge(strand.edge);
    if (copy == 0) {
      std::for_each(made.begin(), made.end(), erase);
      return answer(Status::NoMemory, error);
    }
    made.push_back(copy);
  }
  // The array changes only once every copy exists. Dropped curves leave a 0 in their slot: a, a
  // tiny one and b become copy of a, 0, copy of b.
  std::fill_n(curves, count, 0);
  for (std::size_t i = 0; i < strands.size(); ++i) *strands[i].entry = made[i];
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
