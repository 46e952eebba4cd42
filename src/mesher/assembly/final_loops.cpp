#include "mesher/assembly/final_loops.h"

#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "faceted/polygon_normals.h"
#include "mesher/assembly/half_edges.h"
#include "mesher/assembly/loop_operators.h"

namespace yelt {

using namespace mesher;

namespace {

/// The room for a loop's points in a scratch area, which is claimed anew only for a loop with more points than any
/// before.
class OutlineRoom {
 public:
  explicit OutlineRoom(WorkAreaDescriptor& work) : work_(work) {}

  Vec3* points() const { return points_; }
  int size() const { return claimed_; }

  /// False when there is no room.
  bool claimFor(int count) {
    if (count <= claimed_) return true;
    points_ = claim<Vec3>(work_, count);
    if (!points_) return false;
    claimed_ = count;
    return true;
  }

 private:
  WorkAreaDescriptor& work_;
  Vec3* points_ = nullptr;
  int claimed_ = 0;
};

/// Counts the half-edges of a loop as sidesOf() does, and copies their starts into the room, as far as it reaches. The
/// tables are read once: a store to a point could otherwise be one of their bounds.
int copyOutline(const MeshLoopRecord& loop, const OutlineRoom& room) {
  const Table<const MeshHalfEdgeRecord> halfEdges = run.halfEdges.table();
  Vec3* const points = room.points();
  int count = 0, patch = 0;
  const PatchPointRecord* patchPoints = nullptr;  // those of `patch`, numbered from 0
  for (int halfEdge = loop.firstHalfEdge; halfEdge > 0;) {
    const MeshHalfEdgeRecord& side = halfEdges[halfEdge];
    if (count < room.size()) {
      if (side.patch != patch) {
        patch = side.patch;
        patchPoints = contextOf(patch).points.data();
      }
      points[count] = patchPoints[side.start - 1].position;
    }
    if (++count == INT_MAX) break;
    halfEdge = side.next;
    if (halfEdge == loop.firstHalfEdge) break;
  }
  return count;
}

/// False when there is no room for its points.
bool findShape(int group, OutlineRoom& room) {
  MeshLoopRecord& loop = run.loops[group];
  if (loop.nextInGroup != -group) {
    loop.shape = LoopShape::General;
    return true;
  }
  if (!isLive(group)) return true;

  const int count = copyOutline(loop, room);
  int convex = 1;
  if (count != 3) {
    if (count > room.size()) {
      if (!room.claimFor(count)) return false;
      copyOutline(loop, room);
    }
    ysaevx(count, room.points(), loop.normal, run.tolerance.length, convex);
  }
  loop.shape = convex == 1 ? LoopShape::Convex : LoopShape::General;
  return true;
}

/// Leaves in `seen`, for each point of a group, the first half-edge of the outer loop that ends there, or 0.
void markOuterLoop(int group) {
  forEachHalfEdgeOfGroup(group, [](int halfEdge) { startPointOf(run.halfEdges[halfEdge]).seen = 0; });
  for (int halfEdge : halfEdgesOf(group)) {
    int& arriving = endPointOf(run.halfEdges[halfEdge]).seen;
    if (arriving == 0) arriving = halfEdge;
  }
}

int joinTouchingHoles(int group, int& noneJoined, int& error) {
  markOuterLoop(group);
  for (int hole : holesOf(group))
    for (int halfEdge : halfEdgesOf(hole)) {
      const int arriving = startPointOf(run.halfEdges[halfEdge]).seen;
      if (arriving == 0) continue;
      noneJoined = kFalse;
      ChangedLoops changed;
      if (ysym15(group, hole, halfEdge, group, arriving, Contact::AtEnd, 0, changed, error) != 0) return 1;
      markOuterLoop(group);
      break;
    }
  return 0;
}

void gatherGroups(int patch) {
  std::map<std::pair<int, int>, int> ranks;  // of the surface's patches, as they are first met
  std::size_t count = 0;
  for ([[maybe_unused]] int group : groupsOf(patch)) ++count;
  std::vector<std::pair<int, int>> rankedGroups;
  rankedGroups.reserve(count);
  SurfacePatchIndex last{};
  int lastRank = -1;
  for (int group : groupsOf(patch)) {
    // Neighbouring groups mostly lie on one patch of the surface, whose rank is then known already.
    const SurfacePatchIndex& index = run.loops[group].surfacePatch;
    if (lastRank < 0 || !(index == last)) {
      lastRank = ranks.try_emplace({index.column, index.row}, static_cast<int>(ranks.size())).first->second;
      last = index;
    }
    rankedGroups.emplace_back(lastRank, group);
  }
  // The groups in order of rank, and in their own order within one rank: a counting sort, stable as it is.
  std::vector<int> sortedGroups(count);
  std::vector<std::size_t> place(ranks.size() + 1, 0);
  for (const auto& ranked : rankedGroups) ++place[ranked.first + 1];
  for (std::size_t rank = 1; rank < place.size(); ++rank) place[rank] += place[rank - 1];
  for (const auto& [rank, group] : rankedGroups) sortedGroups[place[rank]++] = group;

  // Only the groups of a patch that is still meshed learn their previous group. The tables are read once: the links
  // written could otherwise be their bounds.
  const bool linksBack = run.patches[patch].status > 0;
  const int lastLink = -run.patches[patch].firstLoop;
  const Table<MeshLoopRecord> loops = run.loops.table();
  int previous = 0;
  for (int group : sortedGroups) {
    if (previous != 0) loops[previous].nextGroup = group;
    loops[group].nextGroup = lastLink;
    loops[group].previousGroup = linksBack ? previous : 0;
    previous = group;
  }
}

}  // namespace

int ysym43(WorkAreaDescriptor& work, int& error) {
  const Report report = Report::icod("YSYM43", error);

  for (MeshLoopRecord& loop : run.loops) loop.shape = LoopShape::Unset;
  OutlineRoom room{work};
  for (int patch : patchesInOrder())
    for (int group : groupsOf(patch)) {
      if (run.loops[group].nextGroup == group) return report.fail(2, Status::OutOfOrder);
      if (!findShape(group, room)) return report.fail(1, Status::NoMemory);
    }
  return report.ok();
}

int ysym21(int& noneJoined, int& error) {
  const Report report = Report::icod("YSYM21", error);

  noneJoined = kTrue;
  for (int patch : patchesInOrder())
    for (int group : groupsOf(patch))
      if (isLive(group) && run.loops[group].nextInGroup > 0 && joinTouchingHoles(group, noneJoined, error) != 0)
        return report.fail(1);
  return report.ok();
}

int ysym44(int& error) {
  const Report report = Report::icod("YSYM44", error);

  for (MeshLoopRecord& loop : run.loops) loop.previousGroup = 0;
  return report.unlessOutOfMemory([&] {
    for (int patch : patchesInOrder()) gatherGroups(patch);
    return report.ok();
  });
}

}  // namespace yelt
