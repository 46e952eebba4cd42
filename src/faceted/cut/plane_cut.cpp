#include "faceted/cut/plane_cut.h"

#include <algorithm>
#include <cstring>

#include "faceted/cut/crossings.h"
#include "faceted/cut/loop_division.h"
#include "faceted/cut/section_edges.h"
#include "faceted/cut/split_edge.h"
#include "faceted/loose_array.h"
#include "faceted/run_walk.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// The caller's array of side flags: those of the faces, the loops, the edges and the vertices, one section each.
class FlagArray {
 public:
  struct Starts {
    std::int64_t &faces, &loops, &edges, &vertices;
  };
  struct Sizes {
    int faces, loops, edges, vertices;
  };

  FlagArray(const void* base, Starts starts, int& handle) : base_(base), starts_(starts), handle_(handle) {}

  /// Gives each section a size, no smaller than before, keeping its flags.
  bool layOut(const Sizes& sizes) {
    if (!LooseArray<SideFlag>{base_, starts_.faces, handle_, capacity_}.reserve(sizes.faces + sizes.loops +
                                                                                sizes.edges + sizes.vertices + 1))
      return false;
    starts_.loops = starts_.faces + sizes.faces;
    starts_.edges = starts_.loops + sizes.loops;
    starts_.vertices = starts_.edges + sizes.edges;
    std::memmove(vertices(), loops() + sizes_.loops + sizes_.edges, sizes_.vertices * sizeof(SideFlag));
    std::memmove(edges(), loops() + sizes_.loops, sizes_.edges * sizeof(SideFlag));
    sizes_ = sizes;
    return true;
  }

  SideFlag* faces() const { return entryAt<SideFlag>(base_, starts_.faces); }
  SideFlag* loops() const { return entryAt<SideFlag>(base_, starts_.loops); }
  SideFlag* edges() const { return entryAt<SideFlag>(base_, starts_.edges); }
  SideFlag* vertices() const { return entryAt<SideFlag>(base_, starts_.vertices); }

 private:
  const void* base_;
  Starts starts_;
  int& handle_;
  int capacity_ = 0;
  Sizes sizes_{};
};

/// The units that a cut usually adds, and never fewer than the splits and the repairs, which cannot grow the array,
/// may take: a split takes at most kUnitsPerSplit, and each of its two pieces moves into at most one other loop, which
/// may need a unit more for it. Only a single crossing edge needs more than the usual reserve.
int growthReserve(int onPlane, int crossing) {
  const int newEdges = 3 * onPlane + 4 * crossing;
  const int usual = 15 * onPlane + 18 * crossing + 2 * newEdges + (3 * newEdges - 6) / 4 - 21;
  return std::max(usual, (kUnitsPerSplit + 2) * crossing);
}

/// The loops and edges that a cut adds at worst: when every corner gets a chord and every piece has to be triangulated.
int flagReserve(const PackedPolySolid& solid, int crossing) {
  int corners = 2 * crossing;
  for (const PolyFace& face : solid.faces())
    for (const PolyLoop& loop : face.loops()) corners += edgeCountOf(loop);
  return 7 * corners;
}

/// Gives the plane a vertex on every edge that crosses it.
Fault splitCrossingEdges(PackedPolySolid& solid, const platform::PlaneData& plane, int crossing,
                         const FlagArray& flags) {
  WorkArray<CrossingRecord> crossings;
  if (!crossings.resizeUncleared(crossing)) return {9, Status::NoMemory};

  const int oldVertexCount = solid.vertexCount;
  Vec3* const vertices = solid.vertices().data();
  int error = 0;
  if (soajpt(solid, solid, solid, plane, crossings.data(), flags.edges(), flags.vertices(), error) != 0)
    return {3, error};
  if (soprg1(oldVertexCount, solid, solid, vertices, crossings.data(), error) != 0) return {7, error};

  WorkArray<std::int16_t> candidates;
  if (!candidates.resizeUncleared(solid.edgeCount)) return {10, Status::NoMemory};
  if (soprg2(oldVertexCount, solid, solid, vertices, crossings.data(), candidates.data(), flags.edges(),
             flags.vertices(), flags.loops(), flags.faces(), error) != 0)
    return {8, error};
  return {};
}

}  // namespace

int solco2(const platform::PlaneData& plane, void* base, const void*, void*, int& capacity, std::int64_t& start,
           int& handle, const void* sectionBase, std::int64_t& sectionStart, int& sectionHandle, int& sectionCount,
           const void* flagBase, std::int64_t& vertexFlagStart, std::int64_t& edgeFlagStart,
           std::int64_t& loopFlagStart, std::int64_t& faceFlagStart, int& flagHandle, int& loopCount, int& error) {
  const Report report = Report::icod("SOLCO2", error);
  sectionHandle = flagHandle = sectionCount = 0;

  SolidArray array{base, start, handle, capacity};
  PackedPolySolid* solid = &array.solid();
  FlagArray flags{flagBase, {faceFlagStart, loopFlagStart, edgeFlagStart, vertexFlagStart}, flagHandle};
  sonbfc(*solid, loopCount);
  if (!flags.layOut({solid->faceCount, loopCount, solid->edgeCount, solid->vertexCount}))
    return report.fail(1, Status::NoMemory);

  CuttingPlane equation;
  platform::eqcarp(plane, equation.normal.x, equation.normal.y, equation.normal.z, equation.offset);
  int onPlane = 0, crossing = 0, verdict = 0;
  volflg(*solid, *solid, *solid, equation, flags.loops(), onPlane, flags.edges(), crossing, flags.vertices(),
         flags.faces(), verdict);
  if (verdict != SolidSide::Cut) {
    somrsv(*solid, *solid, verdict == SolidSide::Positive ? kPositiveSideMark : 0);
    return report.failSilently(kWhollyOnOneSide);
  }
  soprg0(equation, solid->vertexCount, flags.vertices(), solid->vertices().data(), error);

  if (!array.reserve(solid->units() + growthReserve(onPlane, crossing))) return report.fail(12, Status::NoMemory);
  solid = &array.solid();
  const int spare = flagReserve(*solid, crossing);
  if (!flags.layOut({solid->faceCount, loopCount + spare, solid->edgeCount + spare, solid->vertexCount + crossing}))
    return report.fail(11, Status::NoMemory);

  if (crossing > 0)
    if (const Fault fault = splitCrossingEdges(*solid, plane, crossing, flags)) return report.fail(fault);
  if (socpfc(plane, flags.vertices(), base, base, start, handle, capacity, flags.loops(), flags.edges(), loopCount,
             error) != 0)
    return report.fail(4);
  solid = &array.solid();

  int sectionCapacity = 0;
  LooseArray<std::int16_t> section{sectionBase, sectionStart, sectionHandle, sectionCapacity};
  if (!section.reserve(2 * solid->edgeCount)) return report.fail(6, Status::NoMemory);  // an edge may be listed twice
  std::fill_n(section.data(), sectionCapacity, 0);
  if (barnu2(*solid, flags.loops(), loopCount, flags.edges(), flags.faces(), section.data(), sectionCount, equation,
             error) != 0)
    return report.fail(5);
  return report.ok();
}

}  // namespace yelt
