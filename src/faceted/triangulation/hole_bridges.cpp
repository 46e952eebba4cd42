#include "faceted/triangulation/hole_bridges.h"

#include <cstdio>
#include <functional>
#include <memory_resource>
#include <new>
#include <unordered_map>

#include "faceted/projection.h"
#include "faceted/triangulation/bridge_checks.h"
#include "faceted/triangulation/bridge_search.h"
#include "faceted/triangulation/holes.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace triangulation;
using namespace TriangulationStatus;

constexpr double kCoincidentSquared = 1e-15;

/// What differs between the two triangulators.
struct BridgeRules {
  const Vec3* vertices;
  AxisProjection view;
  double tolerance;
  RetryTolerance& closest;
  /// The edge number for the bridge of the k-th hole joined.
  std::function<int(int k)> bridgeEdge;
  /// Tests a bridge against every side, as `intbar` does.
  std::function<int(int boundaryVertex, int holeVertex, const int* connected, int& hit, int& error)> scan;
};

/// The length of the boundary once every hole is bridged.
template <class Word>
int mergedCount(const BasicContour<Word>& boundary, const std::vector<Hole<Word>>& holes) {
  int count = boundary.count;
  for (const Hole<Word>& hole : holes) count += hole.entries.size() + 2;
  return count;
}

template <class Word>
class HoleBridger {
 public:
  HoleBridger(BasicContour<Word>& boundary, const std::vector<Hole<Word>>& holes, const BridgeRules& rules)
      : boundary_(boundary),
        holes_(holes),
        rules_(rules),
        finalCount_(mergedCount(boundary, holes)),
        memory_(bytesFor(std::max(finalCount_, 1))),
        points_(&memory_),
        sides_(rules.tolerance, finalCount_, &memory_) {}

  Fault run(int runCount) {
    if (!connected_.assign(runCount, 0)) return {1, Status::NoMemory};
    const std::vector<Vec2> outline = project(boundary_.entries());
    points_.reserve(finalCount_);
    points_.assign(outline.begin(), outline.end());
    sides_.addRing(points_, 0);
    for (const Hole<Word>& hole : holes_) sides_.addRing(project(hole.entries), hole.run);
    sides_.build();

    listContacts();
    while (joined_ < std::ssize(holes_)) {
      const int before = joined_;
      for (int index = 0; index < std::ssize(holes_); ++index) {
        if (connected_.data()[holes_[index].run] || waitsForContact(index)) continue;
        if (const Fault fault = tryToJoin(holes_[index])) return fault;
      }
      if (joined_ == before) return {5, Impossible};
    }
    return {};
  }

 private:
  using Entry = BasicContourEntry<Word>;
  using Ring = Table<const Entry>;

  static constexpr int kBoundary = -1;

  /// A vertex that more than one ring passes.
  struct Contact {
    std::vector<int> holes;  ///< by place in `holes_`
    bool onBoundary = false;
  };

  void listContacts() {
    const auto eachRing = [&](auto visit) {
      visit(Ring{boundary_.entries()}, kBoundary);
      for (int index = 0; index < std::ssize(holes_); ++index) visit(holes_[index].entries, index);
    };
    int highest = 0;
    eachRing([&](Ring ring, int) {
      for (const Entry& entry : ring) highest = std::max<int>(highest, entry.vertex);
    });
    // By vertex, the first ring that passes it, until a second one does.
    constexpr int kUnseen = -2, kShared = -3;
    std::vector<int> firstRing(std::size_t(highest) + 1, kUnseen);
    bool anyShared = false;
    eachRing([&](Ring ring, int index) {
      for (const Entry& entry : ring) {
        if (entry.vertex <= 0) continue;
        int& first = firstRing[entry.vertex];
        if (first == kUnseen) first = index;
        if (first == index || first == kShared) continue;
        first = kShared;
        anyShared = true;
      }
    });
    if (!anyShared) return;
    eachRing([&](Ring ring, int index) {
      for (const Entry& entry : ring) {
        if (entry.vertex <= 0 || firstRing[entry.vertex] != kShared) continue;
        Contact& contact = contacts_[entry.vertex];
        if (index == kBoundary)
          contact.onBoundary = true;
        else if (contact.holes.empty() || contact.holes.back() != index)
          contact.holes.push_back(index);
      }
    });
  }

  /// Whether a hole, which does not touch the boundary itself, touches it by way of other holes that are still to be
  /// joined. Such a hole waits until they are, and is then joined at the vertex it shares with one of them: a bridge
  /// now would close a ring of holes, contacts and bridge, and cut off a pocket of the polygon that meets the rest of
  /// the contour only at those contacts. Ears can tile the pocket and the rest, but never the two passes of the contour
  /// through the contacts that are left over.
  bool waitsForContact(int hole) const {
    if (contacts_.empty()) return false;
    std::vector<int> reached{hole};
    for (std::size_t next = 0; next < reached.size(); ++next) {
      for (const Entry& entry : holes_[reached[next]].entries) {
        const auto contact = contacts_.find(entry.vertex);
        if (contact == contacts_.end()) continue;
        if (contact->second.onBoundary) return next > 0;
        for (int other : contact->second.holes)
          if (!connected_.data()[holes_[other].run] &&
              std::find(reached.begin(), reached.end(), other) == reached.end())
            reached.push_back(other);
      }
    }
    return false;
  }

  static std::size_t bytesFor(int corners) { return corners * sizeof(Vec2) + SideIndex::bytesFor(corners); }
  static int vertexAt(Ring ring, int corner) { return ring.data()[(corner + ring.size()) % ring.size()].vertex; }

  std::vector<Vec2> project(Ring ring) const {
    std::vector<Vec2> points;
    points.reserve(ring.size());
    for (const Entry& entry : ring) points.push_back(rules_.view.of(rules_.vertices[entry.vertex - 1]));
    return points;
  }

  Fault tryToJoin(const Hole<Word>& hole) {
    const std::vector<Vec2> holePoints = project(hole.entries);
    BridgeQueue queue{points_, holePoints};
    while (const std::optional<Bridge> bridge = queue.next()) {
      if (bridge->squaredSpan <= rules_.closest.value) return joinAtContact(hole, holePoints, *bridge);

      const bool admissible = isAdmissible(*bridge, hole.entries, holePoints);
      if (error_) return {4, DegenerateEdge};
      if (!admissible) continue;
      sides_.addBridge(holePoints[bridge->holeCorner], points_[bridge->boundaryCorner]);
      splice(hole, holePoints, *bridge, rules_.bridgeEdge(joined_ + 1));
      break;
    }
    return {};
  }

  Fault joinAtContact(const Hole<Word>& hole, const std::vector<Vec2>& holePoints, Bridge contact) {
    if (vertexAt(boundary_.entries(), contact.boundaryCorner) != vertexAt(hole.entries, contact.holeCorner)) {
      if (contact.squaredSpan < kCoincidentSquared) return {3, Impossible};
      rules_.closest.suggest(0.8 * contact.squaredSpan);
      return {2, TooCoarse};
    }
    contact.boundaryCorner = cornerFacing(contact.boundaryCorner, vertexAt(hole.entries, contact.holeCorner + 1));
    if (error_) return {4, DegenerateEdge};
    splice(hole, holePoints, contact, std::nullopt);
    return {};
  }

  /// The boundary passes a vertex more than once where it has been joined before. Only the pass whose angle holds the
  /// hole can take it without crossing itself.
  int cornerFacing(int corner, int target) {
    const Ring ring = boundary_.entries();
    std::vector<int> passes;
    for (int other = 0; other < ring.size(); ++other)
      if (ring.data()[other].vertex == ring.data()[corner].vertex) passes.push_back(other);
    if (passes.size() == 1) return corner;
    const auto facing =
        std::find_if(passes.begin(), passes.end(), [&](int pass) { return opensTo(ring, pass, target); });
    return facing != passes.end() ? *facing : corner;
  }

  bool isAdmissible(const Bridge& bridge, Ring hole, const std::vector<Vec2>& holePoints) {
    const int boundaryVertex = vertexAt(boundary_.entries(), bridge.boundaryCorner);
    const int holeVertex = vertexAt(hole, bridge.holeCorner);
    if (!opensTo(boundary_.entries(), bridge.boundaryCorner, holeVertex) ||
        !opensTo(hole, bridge.holeCorner, boundaryVertex))
      return false;
    if (sides_.isBuilt())
      return !sides_.isCrossed(holePoints[bridge.holeCorner], points_[bridge.boundaryCorner], connected_.data());
    int hit = 0;
    rules_.scan(boundaryVertex, holeVertex, connected_.data(), hit, error_);
    return hit == 0;
  }

  /// Whether the way from a corner to a vertex starts inside the polygon.
  bool opensTo(Ring ring, int corner, int target) {
    double toTarget = 0, toNext = 0;
    if (error_ ||
        testba(vertexAt(ring, corner), vertexAt(ring, corner - 1), vertexAt(ring, corner + 1), target, rules_.vertices,
               rules_.view.u, rules_.view.v, rules_.tolerance, toTarget, toNext, error_) != 0)
      return false;
    return rules_.view.sign * (toTarget - toNext) > 0;
  }

  /// Puts the way round the hole in front of the boundary's corner, which keeps its own edge.
  void splice(const Hole<Word>& hole, const std::vector<Vec2>& holePoints, const Bridge& at,
              std::optional<int> bridgeEdge) {
    const int added = hole.entries.size() + (bridgeEdge ? 2 : 0);
    Entry* entry = boundary_.entries().data() + at.boundaryCorner;
    std::copy_backward(entry, boundary_.entries().end(), boundary_.entries().end() + added);
    auto point = points_.insert(points_.begin() + at.boundaryCorner, added, Vec2{points_[at.boundaryCorner]});
    boundary_.count += static_cast<Word>(added);

    if (bridgeEdge) {
      (entry++)->edge = static_cast<Word>(*bridgeEdge);
      ++point;
    }
    entry = std::rotate_copy(hole.entries.begin(), hole.entries.begin() + at.holeCorner, hole.entries.end(), entry);
    point = std::rotate_copy(holePoints.begin(), holePoints.begin() + at.holeCorner, holePoints.end(), point);
    if (bridgeEdge) {
      *entry = {hole.entries.data()[at.holeCorner].vertex, static_cast<Word>(*bridgeEdge)};
      *point = holePoints[at.holeCorner];
    }
    connected_.data()[hole.run] = 1;
    ++joined_;
    for (const Entry& entry : hole.entries)
      if (const auto contact = contacts_.find(entry.vertex); contact != contacts_.end())
        contact->second.onBoundary = true;
  }

  BasicContour<Word>& boundary_;
  const std::vector<Hole<Word>>& holes_;
  const BridgeRules& rules_;
  int finalCount_;
  /// The long lists share one block. The heap keeps that for the next polygon, where it would hand the pages of several
  /// back to the system: fetching them again costs as much as the triangulation.
  std::pmr::monotonic_buffer_resource memory_;
  std::pmr::vector<Vec2> points_;  ///< of the boundary's entries
  SideIndex sides_;
  WorkArray<int> connected_;
  std::unordered_map<int, Contact> contacts_;  ///< by vertex
  int joined_ = 0;
  int error_ = 0;  ///< of the last angle or crossing test
};

/// The lists of the bridger stand for the table of candidate bridges, which is taken first: a list that cannot grow is
/// that table refused.
constexpr Fault kNoTables{1, Status::NoMemory};

template <class Body>
Fault unlessOutOfTables(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kNoTables;
  }
}

bool hasRoom(const PairList& boundary, const std::vector<Hole<std::int16_t>>& holes) {
  const int pairs = mergedCount(boundary, holes);
  return pairs <= PackedPolySolid::kMaxCount &&
         (boundary.capacity <= 0 || PairList::unitsFor(pairs) <= boundary.capacity);
}

}  // namespace

int crecomo(const Vec3* vertices, const void*, const PolyLoop& loop, const RunSlot* slots, const PairList& holes,
            PairList& boundary, RetryTolerance& closest, const double& tolerance, const int& sign, const int& axisU,
            const int& axisV, int& error) {
  const Report report = Report::icod("CRECOMO", error);
  const Fault fault = unlessOutOfTables([&]() -> Fault {
    const auto marked = markedHoles(loop, slots, holes);
    if (!hasRoom(boundary, marked)) return kNoTables;

    const auto scan = [&](int boundaryVertex, int holeVertex, const int* connected, int& hit, int& status) {
      return intbar(boundaryVertex, holeVertex, vertices, loop, slots, connected, holes, boundary, tolerance, axisU,
                    axisV, hit, status);
    };
    const BridgeRules rules{vertices, {axisU, axisV, 0, sign}, tolerance, closest, [](int) { return 0; }, scan};
    return HoleBridger{boundary, marked, rules}.run(loop.runCount);
  });
  boundary.unitsUsed = static_cast<std::int16_t>(PairList::unitsFor(boundary.count));
  return report.finish(fault);
}

int ystccm(const Vec3* vertices, const int&, const int& edgeCount, const int* runs, const DisplayContour& contour,
           DisplayContour& boundary, RetryTolerance& closest, const double& tolerance, const int& sign,
           const int& axisU, const int& axisV, int& error) {
  const Fault fault = unlessOutOfTables([&] {
    const auto bridgeEdge = [&](int k) { return edgeCount + k; };
    const auto scan = [&](int boundaryVertex, int holeVertex, const int* connected, int& hit, int& status) {
      return ystiba(boundaryVertex, holeVertex, vertices, runs, connected, contour, boundary, tolerance, axisU, axisV,
                    hit, status);
    };
    const BridgeRules rules{vertices, {axisU, axisV, 0, sign}, tolerance, closest, bridgeEdge, scan};
    const auto holes = holesOf(runs, contour);
    return HoleBridger{boundary, holes, rules}.run(runs[0]);
  });

  char text[40] = "";
  if (fault) std::snprintf(text, sizeof text, "ICOD = %11d   (YSYCCM);", fault.step);
  return Report::errorOnly(text, error).finish(fault);
}

}  // namespace yelt
