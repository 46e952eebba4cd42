// What the writers of polygon records need to know of a patch before they write it.
#pragma once

#include <vector>

#include "mesher/run.h"

namespace yelt::mesher {

/// The loops and half-edges of the run where they lie now, with the walks over them. A writer that stores into the
/// records walks through this view: it holds the places of the tables, which the run's own walks read again after
/// every store. Valid until a table of the run grows.
struct MeshTables {
  Table<MeshLoopRecord> loops = run.loops.table();
  Table<MeshHalfEdgeRecord> halfEdges = run.halfEdges.table();

  bool isLive(int loop) const {
    const MeshLoopRecord& record = loops[loop];
    return record.state != LoopState::Deleted && record.firstHalfEdge != 0;
  }
  /// Whether no half-edge of the same patch lies across it.
  bool isOnPatchBorder(const MeshHalfEdgeRecord& side) const {
    return side.twin == 0 || halfEdges[side.twin].patch != side.patch;
  }

  /// The loop groups of a patch, deleted ones included.
  auto groupsOf(int patch) const {
    return Walk{run.patches[patch].firstLoop, [loops = loops](int group) { return loops[group].nextGroup; }};
  }
  /// The outer loop of a group, then its holes.
  auto loopsOf(int group) const {
    return Walk{group, [loops = loops](int loop) { return loops[loop].nextInGroup; }};
  }
  auto halfEdgesOf(int loop) const {
    return Walk{loops[loop].firstHalfEdge, [halfEdges = halfEdges](int halfEdge) { return halfEdges[halfEdge].next; }};
  }
};

/// The loops of a group that can be written: the live ones of three sides or more.
struct GroupRings {
  std::vector<int> loops;
  int sides = 0;  ///< of them all

  /// Takes the rings of another group. A writer keeps one record for all its groups, so that its memory is reused.
  void collect(const MeshTables& mesh, int group) {
    loops.clear();
    sides = 0;
    for (int loop : mesh.loopsOf(group)) {
      if (!mesh.isLive(loop)) continue;
      int count = 0;
      for ([[maybe_unused]] int halfEdge : mesh.halfEdgesOf(loop)) ++count;
      if (count < 3) continue;
      loops.push_back(loop);
      sides += count;
    }
  }
};

/// Upper bounds, which hold for any mesh.
struct PatchSize {
  int faces = 0;  ///< runs of groups in one patch of the surface
  int edges = 0;
  int groupUnits = 0;
};

/// Measures a patch, given the length of a group's record, and clears the `number` of its points and half-edges.
PatchSize measureAndClearNumbers(int patch, int unitsFor(int rings, int sides));

}  // namespace yelt::mesher
