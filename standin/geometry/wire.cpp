/*
 * Reads a wire, which is a single curve or a composite of member edges, as a list of edges with
 * their senses, and builds composites up member by member. The header block of a composite holds a
 * 16-bit count and then one sense bit per member, in the order of the members' chain, so the two
 * must grow together. orient works on bare end points and finds the senses that make separate
 * curves follow one another.
 */
#include "standin/geometry/wire.h"

#include <algorithm>

#include "platform/curves.h"
#include "platform/element_extras.h"
#include "standin/geometry/records.h"
#include "standin/state.h"
#include "support/shared_blocks.h"

namespace yelt::standin {
namespace {

constexpr int kCountBytes = 2;

/// A member that has been shrunk to nothing keeps its place, with a range of zeros.
bool hasNoExtent(Element edge) {
  if (typeOfElement(edge) == ElementType::ConicEdge) {
    const auto* conic = storedBlock(edge, Block::Header).record<platform::ConicData>();
    return conic && conic->start == 0 && conic->end == 0;
  }
  const BlockView range = storedBlock(edge, Block::Range);
  if (typeOfElement(edge) == ElementType::LineEdge) return range && range.read<Vec2>(0) == Vec2{};
  // The first eight bytes are tested as one integer, so everything packed into them must be zero.
  // An edge without a range block counts as having extent.
  return range && range.read<std::int64_t>(0) == 0;
}

double gapToEitherEnd(const Vec3& point, const WireEnds& curve) {
  return std::min(distance(point, curve.start), distance(point, curve.end));
}

}  // namespace

std::optional<std::vector<WireEdge>> edgesOfWire(Element element) {
  std::vector<WireEdge> edges;
  if (typeOfElement(element) != ElementType::CompositeCurve) {
    edges.push_back({edgeOf(element), false});
  } else {
    const BlockView senses = storedBlock(element, Block::Header).from(kCountBytes);
    int index = 0;
    // The chain is a ring that leads back to the composite. The index advances for skipped members
    // too, since they keep their bits: member 10 has bit 2 of byte 1.
    for (Element member = element; (member = nextOnChain(Chain::Members, member)) != element; ++index)
      if (!hasNoExtent(member)) edges.push_back({member, (senses.read<std::uint8_t>(index / 8) >> index % 8 & 1) != 0});
  }
  const auto isSound = [](const WireEdge& member) { return Curve::of(member.edge).has_value(); };
  if (edges.empty() || !std::all_of(edges.begin(), edges.end(), isSound)) return {};
  return edges;
}

std::optional<WireEnds> endsOfWire(Element element) {
  if (const std::optional<Curve> curve = Curve::of(element))
    return WireEnds{curve->point(curve->portion().start), curve->point(curve->portion().end)};
  const auto edges = edgesOfWire(element);
  if (!edges) return {};
  // edgesOfWire has checked that its edges are curves, so both inner calls take the first branch
  // and their results can be dereferenced.
  return WireEnds{endsOfWire(edges->front().edge)->turned(edges->front().reversed).start,
                  endsOfWire(edges->back().edge)->turned(edges->back().reversed).end};
}

std::vector<bool> orient(std::vector<WireEnds>& curves) {
  std::vector<bool> reversed(curves.size());
  if (curves.size() < 2) return reversed;
  // Rounding must not decide between two ends that are equally near.
  const double margin = 1e-6 * pointTolerance();
  // In a loop of two, both ends of the first curve meet the second: it then stays as it is.
  const auto [start, end] = curves.front();
  const bool leadsOn = gapToEitherEnd(end, curves[1]) <= modelTolerance() && distance(start, end) > modelTolerance();
  // For a first curve from 0 to 1 and a second from 0 to -1, the start is nearer, so the first is
  // turned and ends at 0.
  reversed[0] = !leadsOn && gapToEitherEnd(start, curves[1]) + margin < gapToEitherEnd(end, curves[1]);
  curves[0] = curves[0].turned(reversed[0]);
  for (std::size_t i = 1; i < curves.size(); ++i) {
    // The previous curve has already been turned, so the loop must run from front to back.
    const Vec3& reached = curves[i - 1].end;
    reversed[i] = distance(reached, curves[i].end) + margin < distance(reached, curves[i].start);
    curves[i] = curves[i].turned(reversed[i]);
  }
  return reversed;
}

void appendMember(Element composite, Element edge, bool reversed) {
  const BlockView stored = storedBlock(composite, Block::Header);
  const int index = std::max<int>(stored.read<std::int16_t>(0), 0);
  // Room for 16 bits of count and index + 1 senses, in whole units: index 47 just fills one unit,
  // index 48 needs a second.
  std::vector<std::uint8_t> head(std::size_t{kUnitBytes} * ((index + 16) / 64 + 1));
  std::copy_n(stored.as<std::uint8_t>().data(), std::min<std::size_t>(stored.bytes(), head.size()), head.data());
  head[0] = static_cast<std::uint8_t>(index + 1);
  head[1] = static_cast<std::uint8_t>((index + 1) >> 8);
  std::uint8_t& senses = head[kCountBytes + index / 8];
  // The bit is cleared first because the copied bytes may already have it set.
  senses = static_cast<std::uint8_t>((senses & ~(1 << index % 8)) | reversed << index % 8);
  setBlock(composite, Block::Header, head);
  appendToChain(Chain::Members, composite, edge);
}

Element tryCopyEdge(Element edge) {
  Element copy = 0;
  // A result of 0 means that there is no copy.
  if (int error = 0; platform::dupelt(edge, currentArea(), copy, error) != 0) return 0;
  return createCurveOn(copy);
}

Element tryCreateCurve(const SpaceCurve& shape) { return mayAllocate() ? createCurve(shape) : 0; }

}  // namespace yelt::standin
