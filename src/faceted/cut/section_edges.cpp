/*
 * Finds the outline that the cutting plane leaves in a solid whose crossing edges have already
 * been split. The edges flagged as in the plane are listed first; then each is weighed by the
 * loops that meet at it, and goes into the result not at all, once or twice. Weighing may also
 * delete coincident loops from the solid, which shifts records and flags, so the loops are
 * searched afresh for each edge and after each deletion.
 */
#include "faceted/cut/section_edges.h"

#include <algorithm>
#include <vector>

#include "faceted/cut/subsets.h"
#include "faceted/loop_groups.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

bool contains(Table<const std::int16_t> edges, int edge) {
  return std::find(edges.begin(), edges.end(), edge) != edges.end();
}

bool passes(const PolyLoop& loop, int edge) {
  for (const PolyRun& run : loop.runs())
    if (contains(run.edges(), edge)) return true;
  // The first hit ends the search, so a loop that uses the edge twice still counts as one loop in
  // loopsAt.
  return false;
}

// It works on the caller's flags and loop count through pointers and a reference, so a removal
// made for one edge is already in force when the next one is weighed.
class SectionOutline {
 public:
  SectionOutline(PackedPolySolid& solid, SideFlag* loopSides, int& loopCount, SideFlag* faceSides, const Vec3& normal)
      : solid_(solid), loopSides_(loopSides), loopCount_(loopCount), faceSides_(faceSides), normal_(normal) {}

  /// How many times an edge in the plane belongs in the outline.
  Fault weigh(int edge, int& times) {
    // Each pass takes away two loops, so four become two. An odd number can never come down to two
    // and ends in the second fault. The list is rebuilt each time because a removal leaves its
    // unit numbers and flag positions out of date.
    std::vector<LoopOccurrence> loops = loopsAt(edge);
    for (; loops.size() >= 4; loops = loopsAt(edge))
      if (!removeCoincidentPair(loops)) return {5, Status::BadTopology};
    if (loops.size() != 2) return {6, Status::BadTopology};

    const int first = loops[0].side, second = loops[1].side;
    // If both loops lie in the plane, loops[1] is passed on; its side is neither Positive nor
    // Negative, so overhangs says no and the edge inside the flat area is left out.
    if (first == PlaneSide::OnPlane || second == PlaneSide::OnPlane) {
      times = overhangs(loops[first == PlaneSide::OnPlane ? 1 : 0]) ? 1 : 0;
    } else if (first != second) {
      // One loop on either side: the surface passes through the plane here, so the edge bounds the
      // section once.
      times = 1;
    } else {
      // Both loops lie on the same side, so only the angle between them tells whether the solid
      // merely touches the plane with a ridge (0) or has material around the edge (2).
      std::uint8_t convex = 0;
      int error = 0;
      sodri(edge, loops.data(), solid_, convex, error);
      if (error != Status::Ok) return {3, Status::BadTopology};
      times = convex ? 0 : 2;
    }
    return {};
  }

 private:
  /// Only the faces that meet the plane are searched.
  std::vector<LoopOccurrence> loopsAt(int edge) const {
    std::vector<LoopOccurrence> found;
    int faceNumber = 0, loopsBefore = 0;
    for (const PolyFace& face : solid_.faces()) {
      int position = loopsBefore;
      // The loops of a skipped face must be counted too, or the flags of all later loops would be
      // read from the wrong places.
      loopsBefore += face.loopCount;
      if (faceSides_[faceNumber++] != PlaneSide::OnPlane) continue;
      for (const PolyLoop& loop : face.loops()) {
        const SideFlag side = loopSides_[position++];
        if (passes(loop, edge))
          found.push_back({solid_.unitOf(&face), solid_.unitOf(&loop), position, loop.units, faceNumber, side});
      }
    }
    return found;
  }

  /// Whether a loop that rises from the plane faces away from it, so that there is material between the two.
  bool overhangs(const LoopOccurrence& loop) const {
    const double slope = dot(solid_.atUnit<PolyLoop>(loop.loopUnit).normal, normal_);
    return (loop.side == PlaneSide::Positive && slope > 0) || (loop.side == PlaneSide::Negative && slope < 0);
  }

  /// The share of their outlines that two loops have in common; 0 unless that is more than the edge at hand, and they
  /// have as many edges.
  double likeness(const LoopOccurrence& a, const LoopOccurrence& b) const {
    // Only the first run of each loop is compared, so holes play no part. Two loops of four edges
    // that share three give 0.75; if they share just the edge at hand, they give 0.
    const auto outline = [this](const LoopOccurrence& loop) -> Table<const std::int16_t> {
      return solid_.atUnit<PolyLoop>(loop.loopUnit).runs().nth(1).edges();
    };
    const Table<const std::int16_t> first = outline(a), second = outline(b);
    const auto shared = std::count_if(first.begin(), first.end(), [&](int edge) { return contains(second, edge); });
    return first.size() == second.size() && shared > 1 ? static_cast<double>(shared) / first.size() : 0;
  }

  /// The most alike pair goes: two sound neighbours of a collapsed sliver may share a second edge as well.
  bool removeCoincidentPair(const std::vector<LoopOccurrence>& loops) {
    const LoopOccurrence *earlier = nullptr, *later = nullptr;
    double best = 0;
    for (auto a = loops.begin(); a != loops.end(); ++a)
      for (auto b = a + 1; b != loops.end(); ++b) {
        // A tie keeps the pair found first, and a likeness of 0 never makes a pair.
        if (likeness(*a, *b) <= best) continue;
        best = likeness(*a, *b);
        earlier = &*a;
        later = &*b;
      }
    if (!earlier) return false;
    remove(*later);  // first, so that the earlier stays where it is
    remove(*earlier);
    return true;
  }

  void remove(const LoopOccurrence& loop) {
    std::uint8_t emptied = 0;
    soelfa(loop.faceUnit, loop.loopUnit, solid_, solid_, solid_, emptied);
    // The loop numbers count from 1 and the flags from 0. For loop 3 of 6, the flags at 3 to 5
    // move down to 2 to 4, and the count becomes 5.
    std::copy(loopSides_ + loop.loop, loopSides_ + loopCount_--, loopSides_ + loop.loop - 1);
    if (emptied) std::copy(faceSides_ + loop.face, faceSides_ + solid_.faceCount + 1, faceSides_ + loop.face - 1);
  }

  PackedPolySolid& solid_;
  SideFlag* loopSides_;
  int& loopCount_;
  SideFlag* faceSides_;
  Vec3 normal_;
};

}  // namespace

int barnu2(PackedPolySolid& solid, SideFlag* loopSides, int& loopCount, const SideFlag* edgeSides, SideFlag* faceSides,
           std::int16_t* list, int& count, const CuttingPlane& plane, int& error) {
  const Report report = Report::icod("BARNU2", error);

  count = 0;
  WorkArray<std::int16_t> inPlane;
  if (!inPlane.resizeUncleared(solid.edgeCount)) return report.fail(4, Status::NoMemory);
  int inPlaneCount = 0;
  rchba0(solid, edgeSides, inPlane.data(), inPlaneCount);
  inPlane.truncate(inPlaneCount);

  SectionOutline outline{solid, loopSides, loopCount, faceSides, plane.normal};
  return report.unlessOutOfMemory([&] {
    for (std::int16_t edge : inPlane) {
      int times = 0;
      if (const Fault fault = outline.weigh(edge, times)) return report.fail(fault);
      if (times > 0) solid.edges()[edge].mark = 0;
      // An edge takes up to two places, so the list needs room for twice the number of edges in
      // the plane.
      std::fill_n(list + count, times, edge);
      count += times;
    }
    return report.ok();
  });
}

// A crossing edge carries the same flag as one in the plane, so the result is right only once such
// edges have been split. The list must have room for every edge that qualifies.
int rchba0(const PackedPolySolid& solid, const SideFlag* edgeSides, std::int16_t* list, int& count) {
  count = 0;
  for (int edge : solid.edges().numbers())
    if (edgeSides[edge - 1] == PlaneSide::OnPlane) list[count++] = word(edge);
  return 0;
}

}  // namespace yelt
