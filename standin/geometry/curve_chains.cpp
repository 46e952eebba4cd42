// Joining curves end to end.
#include "platform/curve_chains.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/composite_curves.h"
#include "platform/element_extras.h"
#include "platform/entities.h"
#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/geometry/records.h"
#include "standin/geometry/wire.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using namespace standin;

namespace {

// The ends are in the order the chain runs through them; reversed tells that this is against the
// curve's own direction.
struct ChainMember {
  Element curve;
  Vec3 start;
  Vec3 end;
  bool reversed = false;

  ChainMember turned() const { return {curve, end, start, !reversed}; }
};

using CurveChain = std::deque<ChainMember>;

/// Moves into the chain the waiting curve that continues it best, at one end; false when none comes near enough.
bool extend(CurveChain& chain, bool atEnd, bool mayReverse, std::vector<ChainMember>& waiting) {
  auto best = waiting.end();
  ChainMember chosen{};
  // Starting from the tolerance makes the first find pass the same test as later ones: a gap equal
  // to the tolerance is too wide. On equal gaps the earlier curve stays, and its unturned form
  // before its turned one.
  double bestGap = modelTolerance();
  for (auto candidate = waiting.begin(); candidate != waiting.end(); ++candidate) {
    for (const ChainMember& member : {*candidate, candidate->turned()}) {
      const double gap = atEnd ? distance(chain.back().end, member.start) : distance(member.end, chain.front().start);
      if (!(gap < bestGap) || (member.reversed && !mayReverse)) continue;
      best = candidate;
      chosen = member;
      bestGap = gap;
    }
  }
  if (best == waiting.end()) return false;
  // The chosen member is a copy, so erasing the waiting curve afterwards does not touch the chain.
  chain.insert(atEnd ? chain.end() : chain.begin(), chosen);
  waiting.erase(best);
  return true;
}

// A single curve counts as closed when its own two ends meet.
bool isClosed(const CurveChain& chain) { return distance(chain.back().end, chain.front().start) < modelTolerance(); }

Element edgeOfType(Element curve, int type) {
  const Element edge = edgeOf(curve);
  return edge != 0 && entity(edge).type == type ? edge : 0;
}

// The composite gets duplicates of the edges, so the curves given stay as they are. A failure can
// leave it partly filled, and creccv then erases it.
int createComposite(Table<const Element> curves, const std::uint8_t* reversed, Element& composite, int& error) {
  if (defccv(composite, error) != 0) return 1;
  for (int n : curves.numbers()) {
    auto edges = edgesOfWire(curves[n]);
    if (!edges) return answer(Status::WrongType, error);
    const bool turned = reversed[n - 1] & 1;
    // Running a wire backwards takes its edges in the opposite order and flips each one: A, B
    // becomes B, A, and a member already reversed comes out forward.
    if (turned) std::reverse(edges->begin(), edges->end());
    for (const WireEdge& original : *edges) {
      Element member = 0;
      if (dupelt(original.edge, currentArea(), member, error) != 0) return 1;
      appendMember(composite, member, original.reversed != turned);
    }
  }
  return ccvdes(composite, error);
}

}  // namespace

// Returns 1 when both blocks were found and 0 otherwise, the opposite of the functions that report
// an error. The units are compared with the record sizes before anything is read through the
// address.
int adrcan(const Element& curve, int& units, std::int64_t& address, std::int64_t& planeAddress, int& kind) {
  const Element edge = edgeOfType(curve, ElementType::ConicEdge);
  Element plane = 0;
  int planeUnits = 0;
  if (adres1(edge, Block::Header, address, units) != 0 || units < unitsFor(sizeof(ConicData)) ||
      lecpa2(edge, 1, plane) != 0 || adres1(plane, Block::Header, planeAddress, planeUnits) != 0 ||
      planeUnits < unitsFor(sizeof(PlaneData)))
    return 0;
  kind = *atDataAddress<std::int16_t>(address);
  return 1;
}

int adrcrv(const Element& curve, int& units, std::int64_t& address) {
  return adres1(edgeOfType(curve, ElementType::CurveEdge), Block::Header, address, units) == 0;
}

// Compares the end of each used arc with the start of the next. A portion of one arc has no
// junction and passes, and a distance that is not a number counts as a gap.
int vercou(const Element& element, int& error) {
  const std::optional<Curve> curve = Curve::of(element);
  if (!curve) return answer(Status::WrongType, error);
  const std::vector<Span> spans = curve->portion().spans();
  const auto gap = std::adjacent_find(spans.begin(), spans.end(), [&](const Span& one, const Span& next) {
    return !(distance(curve->point({one.arc, one.to}), curve->point({next.arc, next.from})) < modelTolerance());
  });
  return answer(gap == spans.end() ? Status::Ok : Status::WrongType, error);
}

// Greedy: each chain starts from the earliest curve still waiting and takes the nearest
// continuation every time, so the order of the input can affect the result.
int triccv(const int& count, const Element* curves, int& curveClass, const std::uint8_t& closedOnly,
           const std::uint8_t& mayReverse, Element* chained, std::uint8_t* reversed, int& chainCount, int* chainStarts,
           int& error) {
  chainCount = curveClass = 0;
  std::vector<ChainMember> waiting;
  for (Element curve : Table<const Element>{curves, count}) {
    double start[3], end[3];
    if (tmnext(curve, start, end, error) != 0) return 1;
    waiting.push_back({curve, Vec3::from(start), Vec3::from(end)});
  }

  for (int placed = 0; !waiting.empty();) {
    CurveChain chain{waiting.front()};
    waiting.erase(waiting.begin());
    // Grows the chain at its end until nothing fits, then at its start. Once the ends meet it
    // takes no more curves, even if others touch it there.
    for (const bool atEnd : {true, false})
      while (!isClosed(chain) && extend(chain, atEnd, mayReverse & 1, waiting)) continue;
    if ((closedOnly & 1) && !isClosed(chain)) return answer(Status::BadTopology, error);

    // Starts count from 1: chains of 3 and 2 curves start at 1 and 4. With closedOnly set, an open
    // chain has returned before this, so the count then covers only the chains written earlier.
    chainStarts[chainCount++] = placed + 1;
    for (const ChainMember& member : chain) {
      chained[placed] = member.curve;
      reversed[placed++] = member.reversed ? 255 : 0;
    }
  }
  return answer(Status::Ok, error);
}

int creccv(const int& count, const Element* chained, const std::uint8_t* reversed, const int& chainCount,
           const int* chainStarts, const int&, const int&, Element* composites, int& error) {
  for (int i = 0; i < chainCount; ++i) {
    const int first = chainStarts[i] - 1;
    // No start follows the last chain, so it runs to the end of the curves.
    const int end = i + 1 < chainCount ? chainStarts[i + 1] - 1 : count;
    if (createComposite({chained + first, end - first}, reversed + first, composites[i], error) == 0) continue;
    // One failure undoes them all: the composites made so far, the unfinished one included, are
    // erased and their slots set to 0.
    for (Element& made : Table<Element>{composites, i + 1})
      if (made != 0) erase(std::exchange(made, 0));
    return 1;
  }
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
