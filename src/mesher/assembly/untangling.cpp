#include "mesher/assembly/untangling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "mesher/assembly/half_edges.h"
#include "mesher/assembly/loop_operators.h"
#include "mesher/assembly/side_index.h"
#include "mesher/triangulation.h"
#include "platform/maths.h"

namespace yelt {

using namespace mesher;

namespace {

// Short half-edges and thin loops

void warnOfSettledGroup(int group) {
  const int patch = run.lastUntangledPatch != 0 ? run.lastUntangledPatch : run.loops[group].patch;
  char text[32];
  std::snprintf(text, sizeof text, "ICONT=%11d ( YSYMM7  );", group);
  Report::send(run.patches[patch].face, text);
}

bool isShort(const MeshHalfEdgeRecord& side, double boundSquared) {
  if (side.kind == SegmentKind::Deleted) return false;
  return (side.start == side.end ? 0 : squaredLengthOf(side)) < boundSquared;
}

/// Walks a loop once around and collapses its short half-edges. After a collapse the walk starts again from the loop's
/// first half-edge, unless the collapse took away a first half-edge other than the one collapsed: then it goes on from
/// where it was. False when a collapse fails.
bool collapseShortHalfEdges(int loop, double bound, int& changed, int& error) {
  if (!isLive(loop)) return true;
  const double boundSquared = bound * bound;
  int first = run.loops[loop].firstHalfEdge;  // read again after a collapse, the one thing that may change it
  for (int halfEdge = first;;) {
    const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    run.lastUntangledPatch = side.patch;
    int next = side.next;
    if (isShort(side, boundSquared)) {
      changed = kTrue;
      const int firstBefore = first, previous = side.previous;
      if (ysym17(halfEdge, error) != 0) return false;
      if (!isLive(loop)) return true;
      first = run.loops[loop].firstHalfEdge;
      const bool goesOn =
          first != firstBefore && halfEdge != firstBefore && run.halfEdges[previous].kind != SegmentKind::Deleted;
      if (!goesOn) {
        halfEdge = first;
        continue;
      }
      next = run.halfEdges[previous].next;
    }
    if (next == first) return true;
    halfEdge = next;
  }
}

/// Removes the loops of two half-edges from a group. False when a merged point touches a deleted group.
bool removeThinLoops(int group, bool& removed) {
  for (int loop : loopsOf(group)) {
    if (!isLive(loop) || sidesOf(loop, 3) == 3) continue;
    removed = true;
    const GluedPair pair = removeThinLoop(loop, Inherit::AllKinds);
    if (!pair.inOnePatch()) continue;
    const MeshHalfEdgeRecord& kept = run.halfEdges[pair.first];
    const MeshHalfEdgeRecord& merged = run.halfEdges[pair.second];
    if (renamePoint(kept.patch, merged.start, kept.end) || renamePoint(kept.patch, merged.end, kept.start))
      return false;
  }
  return true;
}

/// Whether a group has a live loop of fewer than three half-edges.
bool hasThinLoop(int group) {
  for (int loop : loopsOf(group))
    if (isLive(loop) && sidesOf(loop, 3) < 3) return true;
  return false;
}

bool removeThinLoopsOf(int mode, bool& removed) {
  // Most groups have no thin loop, which a look at them tells more cheaply than the removal.
  const auto removeFrom = [&](int group) { return !hasThinLoop(group) || removeThinLoops(group, removed); };
  bool sound = true;
  if (mode == Groups::Pending) {
    for (int group : pendingGroups()) sound = sound && removeFrom(group);
  } else {
    for (int patch : patchesInOrder())
      for (int group : groupsOf(patch)) sound = sound && removeFrom(group);
  }
  return sound;
}

// Vertices near half-edges

/// Which vertices of a group are tested against which of its half-edges.
enum class Reach {
  Later,    ///< each against those that follow it
  Overrun,  ///< those that a half-edge has been swung across, against all
};

bool isOverrun(int halfEdge) { return startPointOf(run.halfEdges[halfEdge]).overrun; }

bool hasOverrunVertex(int group) {
  bool found = false;
  forEachHalfEdgeOfGroup(group, [&](int halfEdge) { found = found || isOverrun(halfEdge); });
  return found;
}

/// The start of `from`, and the point of `onto` that is nearest to it.
struct Approach {
  int from = 0;
  int onto = 0;
  double squaredGap = 0;
  double ratio = 0;

  explicit operator bool() const { return from != 0; }

  /// An end of `onto` stands for every point within `bound` of it.
  int contact(double bound) const {
    const double length = std::sqrt(squaredLengthOf(run.halfEdges[onto]));
    if (ratio * length < bound) return Contact::AtStart;
    return (1 - ratio) * length < bound ? Contact::AtEnd : Contact::Inside;
  }
};

/// Whether a loop's points in common with another count as approaches.
enum class Contacts { Count, Ignored };

/// The searches for approaches. Once the host has failed to measure one, `error` is set and none is found.
class ApproachFinder {
 public:
  int error = 0;

  /// The first vertex of a group with a half-edge closer than `bound`, and the first such half-edge.
  Approach firstInGroup(int group, double bound, Reach reach) {
    const SideIndex index{group, true};
    Approach found;
    int position = 0;
    for (int from : index.halfEdges()) {
      if (reach == Reach::Overrun && !isOverrun(from)) continue;
      const bool stopped =
          index.findNear(positionOf(from), bound, reach == Reach::Later ? position++ : 0, [&](int onto) {
            if (touches(from, onto)) return false;
            found = measure(from, onto);
            return found.squaredGap < bound * bound;
          });
      if (stopped) return error == 0 ? found : Approach{};
    }
    return {};
  }

  /// The closest approach below `limit` of a vertex of `loop` to a half-edge of `outer`; the first of equals. A loop
  /// other than `outer` that has a point in common with it is taken to approach it there, unless `contact` says that
  /// only approaches elsewhere count.
  Approach closest(int loop, int outer, const SideIndex& outerSides, double limit, Contacts contact = Contacts::Count) {
    Approach best;
    double gap = limit;
    for (int from : halfEdgesOf(loop)) {
      const bool stopped = outerSides.findNear(positionOf(from), gap, 0, [&](int onto) {
        const bool touching = touches(from, onto);
        if (touching && (loop == outer || contact == Contacts::Ignored)) return false;
        const Approach approach = measure(from, onto);
        if (touching || approach.squaredGap < gap * gap) {
          best = approach;
          gap = std::sqrt(approach.squaredGap);
        }
        return touching || error != 0;
      });
      if (stopped) break;
    }
    return error == 0 ? best : Approach{};
  }

 private:
  static const Vec3& positionOf(int halfEdge) { return startPointOf(run.halfEdges[halfEdge]).position; }

  static bool touches(int from, int onto) {
    const int point = run.halfEdges[from].start;
    return run.halfEdges[onto].start == point || run.halfEdges[onto].end == point;
  }

  Approach measure(int from, int onto) {
    const Vec3 ends[] = {positionOf(onto), endPointOf(run.halfEdges[onto]).position};
    Approach approach{from, onto};
    if (platform::ynoapl(3, &positionOf(from).x, &ends->x, approach.squaredGap, approach.ratio, error) != 0) return {};
    return approach;
  }
};

/// Accepts a group that has become a lone triangle, and takes it off the pending list.
Fault acceptTriangle(int group) {
  int* link = &run.firstPending;
  while (*link != group) {
    if (*link == 0) return {5, Status::OutOfOrder};
    link = &run.loops[*link].nextPending;
  }
  MeshLoopRecord& loop = run.loops[group];
  *link = std::exchange(loop.nextPending, 0);
  loop.state = LoopState::Done;

  // A sliver has no normal of its own, and keeps that of the loop that it was cut from.
  const MeshHalfEdgeRecord& side = run.halfEdges[loop.firstHalfEdge];
  Vec3 normal;
  int degenerate = 0;
  ysytr3(startPointOf(side).position, endPointOf(side).position, endPointOf(run.halfEdges[side.next]).position, normal,
         degenerate);
  if (degenerate == 0) loop.normal = normal;
  return {};
}

Fault resolveApproaches(int group, double bound, Reach reach, int& clean) {
  if (reach == Reach::Overrun && !hasOverrunVertex(group)) return {};

  // Far more changes than a group can need, unless they undo each other.
  int changesLeft = 100;
  forEachHalfEdgeOfGroup(group, [&](int) { changesLeft += 4; });

  ApproachFinder finder;
  while (isLive(group) && changesLeft-- > 0) {
    const Approach approach = finder.firstInGroup(group, bound, reach);
    if (!approach) return finder.error != 0 ? Fault{2, finder.error} : Fault{};
    clean = kFalse;

    const int fromLoop = run.halfEdges[approach.from].loop, ontoLoop = run.halfEdges[approach.onto].loop;
    const int contact = approach.contact(bound);
    int error = 0;
    ChangedLoops changed;
    if (fromLoop == ontoLoop) {
      if (ysym16(fromLoop, approach.from, approach.onto, contact, approach.ratio, changed, error) != 0)
        return {3, error};
    } else if (ysym15(group, fromLoop, approach.from, ontoLoop, approach.onto, contact, approach.ratio, changed,
                      error) != 0) {
      return {4, error};
    }
    // Overrun vertices are dealt with before the triangulator has given the group a normal.
    if (reach != Reach::Overrun && isLoneTriangle(group)) return acceptTriangle(group);
  }
  return {};
}

Fault resolvePendingApproaches(double bound, Reach reach, int& clean) {
  clean = kTrue;
  for (int group = run.firstPending; group != 0;) {
    const int following = run.loops[group].nextPending;
    if (const Fault fault = resolveApproaches(group, bound, reach, clean)) return fault;
    group = following;
  }
  return {};
}

/// How many of the points of a hole are corners of its outer loop too.
int sharedPointCount(int hole, int outer) {
  std::vector<int> corners;
  for (int halfEdge : halfEdgesOf(outer)) corners.push_back(run.halfEdges[halfEdge].start);
  std::sort(corners.begin(), corners.end());
  int shared = 0;
  for (int halfEdge : halfEdgesOf(hole))
    shared += std::binary_search(corners.begin(), corners.end(), run.halfEdges[halfEdge].start);
  return shared;
}

/// A loop that has been joined at the start of `joint` is about to be separated again where it touches itself. If the
/// hole touched it at a second point the cut must fall there, or it would only undo the join.
int separateElsewhere(int loop, int joint, int& error) {
  run.loops[loop].firstHalfEdge = run.halfEdges[joint].next;
  int changed = kFalse;
  return ysym22(loop, changed, error);
}

/// Cuts an outer loop at its narrowest place, or else joins its near holes to it.
Fault cutNarrowest(int group, double limit, double bound, int& clean, ChangedLoops& changed) {
  ApproachFinder finder;
  SideIndex outerSides{group, false};
  int error = 0;
  if (const Approach neck = finder.closest(group, group, outerSides, limit)) {
    clean = kFalse;
    if (ysym16(group, neck.from, neck.onto, neck.contact(bound), neck.ratio, changed, error) != 0) return {3, error};
    return {};
  }

  for (int hole : liveHolesOf(group)) {
    if (finder.error != 0 || !isLive(group)) break;
    if (!isLive(hole) || groupOf(hole) != group) continue;
    Approach gap = finder.closest(hole, group, outerSides, limit);
    // Joined at its one point in common with the outer loop, the hole would only be separated there again. Joined where
    // it comes close elsewhere, it parts the loop in two there.
    if (gap && sharedPointCount(hole, group) == 1)
      if (const Approach elsewhere = finder.closest(hole, group, outerSides, limit, Contacts::Ignored)) gap = elsewhere;
    if (!gap) continue;
    clean = kFalse;
    if (ysym15(group, hole, gap.from, group, gap.onto, gap.contact(bound), gap.ratio, changed, error) != 0)
      return {3, error};
    if (changed.result == group && separateElsewhere(group, gap.from, error) != 0) return {3, error};
    outerSides = {group, false};
  }
  return finder.error != 0 ? Fault{2, finder.error} : Fault{};
}

/// Hands the pending groups to the triangulator, and reworks what it gives back.
class Untangler {
 public:
  Untangler(MesherRunArrays& arrays, double bound)
      : arrays_(arrays),
        bound_(bound),
        levels_{bound, run.sag, run.tolerance.model},
        levelCount_(run.tolerance.model > run.sag ? 3 : 2) {}

  Fault settle() {
    // Every round changes the mesh, but two changes may undo each other for ever.
    constexpr int kMostRounds = 500;
    for (int round = 0; round < kMostRounds; ++round) {
      int changed = kFalse, clean = kTrue, noneRemoved = kTrue;
      if (ysymm7(bound_, changed, error_) != 0) return {6, error_};
      if (const Fault fault = uncross()) return fault;
      if (ysymm8(noneRemoved, Groups::Pending, error_) != 0) return {12, error_};
      if (ysytri(arrays_, error_) != 0) return {7, error_};
      if (run.firstPending == 0) return {};

      if (ysymm6(bound_, clean, error_) != 0) return {5, error_};
      if (ysymm8(noneRemoved, Groups::Pending, error_) != 0) return {8, error_};
      if (!isSet(clean) || !isSet(noneRemoved)) continue;
      if (const Fault fault = escalate()) return fault;
    }
    return kGivenUp;
  }

 private:
  static constexpr int kMostEscalations = 50;
  static constexpr Fault kGivenUp{9, Status::WrongType};

  /// Where a merge has swung a half-edge across a vertex, bends the half-edge to pass through it.
  Fault uncross() const {
    if (!run.anyOverrun) return {};
    int clean = kTrue;
    const Fault fault = resolvePendingApproaches(bound_, Reach::Overrun, clean);
    return fault ? Fault{5, fault.status} : Fault{};
  }

  /// Cuts across the distance of the next level. That level is used up once nothing is left to cut or to split. The
  /// run is given up past the last level, and after the cuts of the last escalation allowed.
  Fault escalate() {
    constexpr float kMargin = 1.2F;
    const std::size_t next = level_ + 1;
    if (next == levelCount_) return kGivenUp;
    ++escalations_;

    int clean = kTrue, noneSplit = kFalse, noneRemoved = kTrue;
    if (ysym66(arrays_, levels_[next] * kMargin, bound_, clean, error_) != 0) return {5, error_};
    if (escalations_ > kMostEscalations) return kGivenUp;
    if (isSet(clean) && ysym67(arrays_, bound_, noneSplit, error_) != 0) return {5, error_};
    if (isSet(noneSplit)) level_ = next;
    return ysymm8(noneRemoved, Groups::Pending, error_) != 0 ? Fault{8, error_} : Fault{};
  }

  MesherRunArrays& arrays_;
  double bound_;
  std::array<double, 3> levels_;  ///< the first levelCount_ of them
  std::size_t levelCount_;
  std::size_t level_ = 0;
  int escalations_ = 0;
  int error_ = 0;
};

}  // namespace

Fault mesher::settlePendingGroups(MesherRunArrays& arrays, double bound) { return Untangler{arrays, bound}.settle(); }

int ysymm7(const double& bound, int& changed, int& error) {
  const Report report = Report::icod("YSYMM7", error);

  changed = kFalse;
  const PointIndexScope index;
  for (int group : pendingGroups()) {
    if (run.loops[group].state == LoopState::Done) {
      run.loops[group].state = LoopState::Pending;
      warnOfSettledGroup(group);
    }
    for (int loop : loopsOf(group))
      if (!collapseShortHalfEdges(loop, bound, changed, error)) return report.fail(1);
  }
  return report.ok();
}

int ysymm8(int& noneRemoved, const int& mode, int& error) {
  const Report report = Report::icod("YSYMM8", error);

  constexpr int kMostRounds = 10;
  noneRemoved = kTrue;
  const PointIndexScope index;
  return report.unlessOutOfMemory([&] {
    for (int round = 1; round <= kMostRounds; ++round) {
      const int loopsBefore = run.loops.size();
      if (ysym12(error) != 0) return report.fail(1);
      if (round > 1 && run.loops.size() == loopsBefore) break;

      bool removed = false;
      if (!removeThinLoopsOf(mode, removed)) return report.fail(3, Status::OutOfOrder);
      if (!removed) break;
      noneRemoved = kFalse;
    }
    return report.ok();
  });
}

int ysymm6(const double& bound, int& clean, int& error) {
  const Report report = Report::icod("YSYMM6", error);
  return report.unlessOutOfMemory([&] { return report.finish(resolvePendingApproaches(bound, Reach::Later, clean)); });
}

int ysym66(MesherRunArrays&, const double& limit, const double& bound, int& clean, int& error) {
  const Report report = Report::icod("YSYM66", error);

  clean = kTrue;
  ChangedLoops changed;
  return report.unlessOutOfMemory([&] {
    for (int group : pendingGroups()) {
      // What the last cut has changed goes to the triangulator before it is cut further.
      if (!isLive(group) || group == changed.result || group == changed.across) continue;
      changed = {};
      if (const Fault fault = cutNarrowest(group, limit, bound, clean, changed)) return report.fail(fault);
    }
    return report.ok();
  });
}

int ysym67(MesherRunArrays&, const double& bound, int& noneSplit, int& error) {
  const Report report = Report::icod("YSYM67", error);

  noneSplit = kTrue;
  const double sag = std::max(run.sag, run.tolerance.length);
  const double piece = sag * sag / run.tolerance.length;
  if (piece <= bound) return report.ok();

  for (int group : pendingGroups()) {
    if (!isLive(group) || run.loops[group].nextInGroup == -group) continue;
    for (int loop : loopsOf(group))
      for (int halfEdge : halfEdgesOf(loop)) {
        const double length = std::sqrt(squaredLengthOf(run.halfEdges[halfEdge]));
        if (!(length - piece > bound)) continue;
        noneSplit = kFalse;
        ChangedLoops changed;
        if (ysym01(loop, halfEdge, piece / length, changed, error) != 0) return report.fail(1);
      }
  }
  return report.ok();
}

}  // namespace yelt
