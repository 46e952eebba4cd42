// The state of the one meshing run that can be under way, which all stages share.
//
// Tables move when they grow, so a record is held by its number across anything that may append to its table.
#pragma once

#include <cstdint>
#include <vector>

#include "mesher/mesh_records.h"
#include "mesher/patch_records.h"
#include "support/export.h"
#include "support/work_array.h"

namespace yelt {
namespace mesher {

/// What a run produces.
enum class Mode { None, FacetedElement, ResultTables, Strips, Points };

/// The options as the stages test them, derived at the start of each run.
struct Switches {
  Mode mode = Mode::None;
  float borderRatio = 1;      ///< option 4: scales the sag on borders
  float refinementRatio = 1;  ///< option 5: below 1, a single patch is refined to this share of the sag
  bool regulariseBorders = false;
  bool triangulate = false;     ///< loops that are not flat become triangles
  bool triangulateAll = false;  ///< and so do the flat ones
  bool triangleList = false;
  bool strips = false;
  bool fans = false;
  bool sharedEdges = false;  ///< option 11: result tables come with the table of shared edges
  bool coordinates = false;  ///< option 21, bit 1
  bool normals = false;      ///< option 21, bit 2
  bool parameters = false;   ///< option 21, bit 8: points come with their surface patch and (u, v)
  bool repeatPasses = false;
  bool tolerateFailures = false;  ///< what cannot be meshed is dropped, and the run goes on
  bool borders = false;
  bool lookUpEachFace = false;  ///< option 26
  bool useCache = false;
};

/// The values of the meshed element's tolerance set that the stages use.
struct Tolerances {
  double model = 0;          ///< entry 0 of the set
  double length = 0;         ///< entry 1: points closer than this coincide
  double large = 0;          ///< entry 2
  double lengthSquared = 0;  ///< the square of `length`
  double referenceSag = 0;   ///< entry 5: the sag at which a surface's stored count factors hold
};

struct Run {
  Switches switches;
  Tolerances tolerance;
  double sag = 0;
  double borderSag = 0;      ///< the reduced sag, for edges that regularisation will thin out again
  double mergeDistance = 0;  ///< the half-tolerance bound: points this close are made one
  double step = 0;

  WorkArray<MeshPatchRecord> patches;
  WorkArray<MeshEdgeRecord> edges;
  WorkArray<MeshVertexRecord> vertices;
  WorkArray<MeshHalfEdgeRecord> halfEdges;
  WorkArray<MeshLoopRecord> loops;
  WorkArray<PatchBorderRecord> borders;
  int firstPending = 0;        ///< head of the list of loop groups that wait for triangulation
  int lastUntangledPatch = 0;  ///< the last one searched for short half-edges, which a warning names
  /// Whether a point of the run's patches has been marked `overrun`. Until one is, no group need be searched for them.
  bool anyOverrun = false;

  /// By patch number. Entry 0 is the context that pass 1 fills before it is stored with its patch.
  std::vector<PatchContext> contexts = std::vector<PatchContext>(1);
  /// Loading a patch only selects its context, so changes made by either road are seen by both.
  int loadedPatch = 0;

  /// What the passes rebuild a patch's tables into; they keep their room from one patch to the next.
  WorkArray<PatchPointRecord> sparePoints;
  WorkArray<PatchSegmentRecord> spareSegments;
};

inline Run run;

inline PatchContext& contextOf(int patch) { return run.contexts[patch]; }
inline PatchContext& loadedContext() { return contextOf(run.loadedPatch); }

inline PatchPointRecord& pointOf(int patch, int point) { return contextOf(patch).points[point]; }
inline PatchPointRecord& startPointOf(const MeshHalfEdgeRecord& side) { return pointOf(side.patch, side.start); }
inline PatchPointRecord& endPointOf(const MeshHalfEdgeRecord& side) { return pointOf(side.patch, side.end); }

/// Record numbers along a link, for a range-for. The walk ends at a link below 1 or back at its first record; each link
/// is read after the loop's body has run.
template <class Next>
class Walk {
 public:
  struct Iterator {
    int current;
    int first;
    Next next;
    int operator*() const { return current; }
    void operator++() {
      current = next(current);
      if (current == first) current = 0;
    }
    bool operator!=(int) const { return current > 0; }
  };

  Walk(int first, Next next) : start_{first, first, next} {}
  Iterator begin() const { return start_; }
  int end() const { return 0; }

 private:
  Iterator start_;
};

inline auto patchesInOrder() {
  return Walk{run.patches.empty() ? 0 : 1, [](int patch) { return run.patches[patch].next; }};
}
inline auto edgesOf(int patch) {
  return Walk{run.patches[patch].firstEdge, [](int edge) { return run.edges[edge].next; }};
}
/// The loop groups of a patch, deleted ones included.
inline auto groupsOf(int patch) {
  return Walk{run.patches[patch].firstLoop, [](int group) { return run.loops[group].nextGroup; }};
}
/// The outer loop of a group, then its holes.
inline auto loopsOf(int group) {
  return Walk{group, [](int loop) { return run.loops[loop].nextInGroup; }};
}
inline auto halfEdgesOf(int loop) {
  return Walk{run.loops[loop].firstHalfEdge, [](int halfEdge) { return run.halfEdges[halfEdge].next; }};
}

inline void setGroupState(int group, short state) {
  for (int loop : loopsOf(group)) run.loops[loop].state = state;
}

/// Six scratch areas of 8-byte words in `data`, which the entry lends to the stages and releases at the end of the run.
/// No stage leaves anything in them for another.
struct MesherRunArrays {
  WorkAreaDescriptor areas[6];
};

/// Grows a scratch area to hold `count` entries, keeping what it holds. Null when there is no room.
template <class T>
T* claim(WorkAreaDescriptor& area, std::int64_t count) {
  CallerArea<double> words{platform::data, area};
  return words.reserve(count * static_cast<std::int64_t>(sizeof(T)) / 8 + 1) ? reinterpret_cast<T*>(words.data())
                                                                             : nullptr;
}

/// What a scratch area holds.
template <class T>
T* contentsOf(const WorkAreaDescriptor& area) {
  return entryAt<T>(entryAt<double>(platform::data, area.start), 1);
}

/// The logicals of the interface.
inline constexpr int kTrue = -1;
inline constexpr int kFalse = 0;
constexpr int logical(bool value) { return value ? kTrue : kFalse; }
constexpr bool isSet(int logicalWord) { return (logicalWord & 1) != 0; }

/// Modes of `ysysio`.
namespace ContextMode {
inline constexpr int Clear = 0;
inline constexpr int Store = 1;
inline constexpr int Load = 2;
inline constexpr int Release = 3;
inline constexpr int Dump = 4;
}  // namespace ContextMode

/// Modes of `ysysi2`.
namespace SpareMode {
inline constexpr int Start = 0;
inline constexpr int Release = 3;
inline constexpr int Keep = 4;
}  // namespace SpareMode

}  // namespace mesher

/// Empties the tables of the run.
YELT_ROUTINE int ysyinc();

/// Derives the switches from the options; 3999 when they name no mode.
YELT_ROUTINE int ysyini(int& error);

/// Takes the run's tolerances from the element's own set, or else from the current one.
YELT_ROUTINE int ysytol(const Element& element, int& error);

/// Clears, stores, loads, releases or prints a patch's context, by ContextMode.
YELT_ROUTINE int ysysio(const int& mode, const int& patch, int& error);

/// Starts or releases the spare tables of the passes, by SpareMode.
YELT_ROUTINE int ysysi2(const int& mode, int& error);

/// Releases every table of the run.
YELT_ROUTINE int ysyt03();

/// Releases the tables of each patch that the assembled mesh no longer needs: all but its grid and its points.
YELT_ROUTINE int ysyt04();

}  // namespace yelt
