/*
 * Ranks the possible bridges from a boundary to a hole by length, and tests whether one crosses
 * the polygon's sides. BridgeQueue keeps a heap of the bridges within its reach; next() takes the
 * shortest and widens the reach when the heap runs dry. SideIndex is filled by addRing() and then
 * build(), and isCrossed() needs isBuilt() to hold, as it reads the tree unconditionally. Bridges
 * added later stay in a list that is scanned after the tree.
 */
#include "faceted/triangulation/bridge_search.h"

#include <limits>
#include <tuple>

#include "faceted/triangulation/bridge_checks.h"

namespace yelt::triangulation {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::size_t kRefilledSlots = 20;
constexpr std::size_t kFewSides = 48;

Rectangle boxAround(std::span<const Vec2> points) {
  Rectangle box{{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};
  for (Vec2 point : points) box = box.with(point);
  return box;
}

}  // namespace

// The first reach is half the diagonal of the hole's box, squared: a box of 6 by 8 gives 100 / 4 =
// 25. Gathering from -1 lets in bridges of length 0.
BridgeQueue::BridgeQueue(std::span<const Vec2> boundary, std::span<const Vec2> hole)
    : boundary_(boundary),
      hole_(hole),
      holeBox_(boxAround(hole)),
      lastSlot_(std::int64_t{1} * std::ssize(boundary) * std::ssize(hole) - 1),
      squaredReach_(squaredLength(holeBox_.high - holeBox_.low) / 4) {
  gather(-1);
}

bool BridgeQueue::Listed::operator<(const Listed& other) const {
  return std::tie(bridge.squaredSpan, slot) > std::tie(other.bridge.squaredSpan, other.slot);
}

std::optional<Bridge> BridgeQueue::next() {
  // The refill comes before any widening, so that gather() gives its new entries slots that
  // already take it into account.
  if (lastTaken_ && refilled_.size() < kRefilledSlots) refillLastTaken();
  while (heap_.empty())
    if (!widen()) return std::nullopt;

  std::pop_heap(heap_.begin(), heap_.end());
  const Listed taken = heap_.back();
  heap_.pop_back();
  lastTaken_ = taken.slot;
  return taken.bridge;
}

bool BridgeQueue::widen() {
  if (!(nearestBeyond_ < kInfinity)) return false;
  const double reached = squaredReach_;
  // From a squared reach of 4 with the nearest at 9 this gives 18. The nearest may be a distance
  // to the box, shorter than any bridge, so a round can find nothing and next() has to loop.
  squaredReach_ = std::max(2 * nearestBeyond_, 2 * reached);
  gather(reached);
  return true;
}

void BridgeQueue::gather(double fromSquared) {
  const int boundarySize = static_cast<int>(boundary_.size()), holeSize = static_cast<int>(hole_.size());
  const double reach = squaredReach_;
  double nearest = kInfinity;
  const auto isBeyond = [&](double squaredSpan) {
    if (squaredSpan > reach) nearest = std::min(nearest, squaredSpan);
    return !(squaredSpan <= reach);
  };
  for (int i = 0; i < boundarySize; ++i) {
    if (isBeyond(holeBox_.squaredDistanceTo(boundary_[i]))) continue;
    for (int j = 0; j < holeSize; ++j) {
      const double squaredSpan = squaredLength(boundary_[i] - hole_[j]);
      if (!isBeyond(squaredSpan) && squaredSpan > fromSquared)
        heap_.push_back({{i, j, squaredSpan}, slotNow(std::int64_t{i} * holeSize + j)});
    }
  }
  nearestBeyond_ = nearest;
  std::make_heap(heap_.begin(), heap_.end());
}

void BridgeQueue::refillLastTaken() {
  // Of 12 bridges slot 11 moves first, then slot 10. A bridge still out of reach is not in the
  // heap; the record in refilled_ lets slotNow() place it when it is gathered.
  const std::int64_t moved = lastSlot_ - std::ssize(refilled_);
  refilled_.push_back(*lastTaken_);
  const auto entry = std::find_if(heap_.begin(), heap_.end(), [&](const Listed& e) { return e.slot == moved; });
  if (entry == heap_.end()) return;
  entry->slot = *lastTaken_;
  // The slot never grows here, so the entry can only rise, and the entries up to it are a heap by
  // themselves.
  std::push_heap(heap_.begin(), entry + 1);
}

std::int64_t BridgeQueue::slotNow(std::int64_t firstSlot) const {
  std::int64_t slot = firstSlot;
  // One bridge can move more than once: with lastSlot_ 11 and refilled_ {10, 3}, slot 11 goes to
  // 10 and then to 3.
  for (std::int64_t move = lastSlot_ - slot; move < std::ssize(refilled_); ++move)
    if (slot == lastSlot_ - move) slot = refilled_[move];
  return slot;
}

SideIndex::SideIndex(double tolerance, int sideCount, std::pmr::memory_resource* memory)
    : tolerance_(tolerance), sides_(memory) {
  sides_.reserve(sideCount);
}

void SideIndex::addRing(std::span<const Vec2> ring, int run) {
  for (std::size_t i = 0; i < ring.size(); ++i) sides_.push_back({ring[i], ring[i + 1 < ring.size() ? i + 1 : 0], run});
}

void SideIndex::build() {
  const auto isTooShort = [&](const Side& side) {
    return std::abs(side.to.x - side.from.x) < tolerance_ && std::abs(side.to.y - side.from.y) < tolerance_;
  };
  if (sides_.size() <= kFewSides || std::any_of(sides_.begin(), sides_.end(), isTooShort)) return;
  const auto boxOf = [&](int side) { return reachOf(sides_[side].from, sides_[side].to); };
  tree_.emplace(static_cast<int>(sides_.size()), boxOf, sides_.get_allocator().resource());
}

void SideIndex::addBridge(Vec2 holeEnd, Vec2 boundaryEnd) {
  // `calint` leaves out the start of a segment, so one direction alone would miss a touch at one
  // end.
  bridges_.push_back({holeEnd, boundaryEnd, 0});
  bridges_.push_back({boundaryEnd, holeEnd, 0});
}

bool SideIndex::isCrossed(Vec2 holeEnd, Vec2 boundaryEnd, const int* connected) const {
  const Rectangle bounds = reachOf(holeEnd, boundaryEnd);
  const Vec2 along = boundaryEnd - holeEnd;
  const auto reaches = [&](const Rectangle& box) {
    // Drops boxes that lie wholly to one side of the bridge's line, which a slanting bridge may
    // pass although the bounds overlap.
    return box.overlaps(bounds) && cross(along, box.leftmost(along) - holeEnd) >= 0 &&
           cross(along, box.leftmost(-along) - holeEnd) <= 0;
  };
  const auto crosses = [&](const Side& side) {
    const auto& [from, to, run] = side;
    if (!reaches(reachOf(from, to))) return false;
    const Vec2 spared = run == 0 || connected[run] ? boundaryEnd : holeEnd;
    int hit = 0, error = 0;
    calint(holeEnd.x, holeEnd.y, boundaryEnd.x, boundaryEnd.y, from.x, from.y, to.x, to.y, spared.x, spared.y,
           tolerance_, hit, error);
    return hit != 0;
  };
  return tree_->any(reaches, [&](int side) { return crosses(sides_[side]); }) ||
         std::any_of(bridges_.begin(), bridges_.end(), crosses);
}

// `calint` lengthens each segment by the tolerance, as a fraction; the rest is room for rounding.
Rectangle SideIndex::reachOf(Vec2 from, Vec2 to) const {
  return Rectangle::at(from).with(to).widened((tolerance_ + 1e-9) *
                                              (std::abs(to.x - from.x) + std::abs(to.y - from.y)));
}

}  // namespace yelt::triangulation
