// The two searches behind the bridging of holes: for the shortest bridges, and for the sides that one crosses.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "faceted/triangulation/box_tree.h"

namespace yelt::triangulation {

/// A possible bridge, by the places (from 0) of its ends in the boundary and in the hole.
struct Bridge {
  int boundaryCorner;
  int holeCorner;
  double squaredSpan;
};

/// Hands out all the bridges between a boundary and a hole, shortest first. As one of the first few nearly always
/// serves, it measures only those within a reach that it widens on demand.
///
/// Equal bridges come in the order of a list of them all, by boundary corner and then by hole corner, in which each of
/// the first twenty taken is replaced by the last that is left. Callers see the resulting triangles.
class BridgeQueue {
 public:
  BridgeQueue(std::span<const Vec2> boundary, std::span<const Vec2> hole);

  std::optional<Bridge> next();

 private:
  struct Listed {
    Bridge bridge;
    std::int64_t slot;
    /// For a heap whose top is the first to be taken.
    bool operator<(const Listed& other) const;
  };

  bool widen();
  void gather(double fromSquared);
  void refillLastTaken();
  std::int64_t slotNow(std::int64_t firstSlot) const;

  std::span<const Vec2> boundary_;
  std::span<const Vec2> hole_;
  Rectangle holeBox_;
  std::int64_t lastSlot_;
  double squaredReach_;
  double nearestBeyond_ = 0;  ///< no bridge out of reach has a smaller squared span
  std::vector<Listed> heap_;
  std::optional<std::int64_t> lastTaken_;
  std::vector<std::int64_t> refilled_;  ///< the slots to which the last, the last but one... have moved
};

/// The sides of a polygon, and the bridges added since, for the crossing test of `calint`.
class SideIndex {
 public:
  /// With room for `sideCount` sides, for which it takes bytesFor() of them from `memory`.
  SideIndex(double tolerance, int sideCount, std::pmr::memory_resource* memory);
  static std::size_t bytesFor(int sideCount) { return sideCount * sizeof(Side) + BoxTree::bytesFor(sideCount); }

  /// Adds the ring of a run; every ring comes before build().
  void addRing(std::span<const Vec2> ring, int run);
  /// Declines when a plain scan is the better choice: there are few sides, or one is too short to be tested.
  void build();
  bool isBuilt() const { return tree_.has_value(); }

  void addBridge(Vec2 holeEnd, Vec2 boundaryEnd);

  /// `connected` flags, by run, the holes that have become part of the boundary, which is run 0.
  bool isCrossed(Vec2 holeEnd, Vec2 boundaryEnd, const int* connected) const;

 private:
  struct Side {
    Vec2 from;
    Vec2 to;
    int run;
  };

  Rectangle reachOf(Vec2 from, Vec2 to) const;

  double tolerance_;
  std::pmr::vector<Side> sides_;
  std::optional<BoxTree> tree_;
  std::vector<Side> bridges_;  ///< each in both directions
};

}  // namespace yelt::triangulation
