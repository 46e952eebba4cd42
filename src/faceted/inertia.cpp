#include "faceted/inertia.h"

#include "faceted/loop_groups.h"
#include "faceted/run_walk.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

/// A triangle, measured from the reference point.
struct Facet {
  Vec3 a, b, c;

  Vec3 doubleArea() const { return cross(b - a, c - a); }
};

Vec3 squaresOf(const Vec3& p) { return {p.x * p.x, p.y * p.y, p.z * p.z}; }
Vec3 productsOf(const Vec3& p) { return {p.y * p.z, p.x * p.z, p.x * p.y}; }

/// Over a simplex, the integral of a product of two coordinates is in proportion to the sum of its values at the
/// corners and at the corners' sum. That serves the facet, and also the tetrahedron from the reference point to it.
void addMoments(const Facet& facet, double weight, InertiaSums& sums) {
  const auto [a, b, c] = facet;
  const Vec3 total = a + b + c;
  sums.first += weight * total;
  sums.second += weight * (squaresOf(a) + squaresOf(b) + squaresOf(c) + squaresOf(total));
  sums.products += weight * (productsOf(a) + productsOf(b) + productsOf(c) + productsOf(total));
}

void divideMoments(InertiaSums& sums, double firstDivisor, double secondDivisor) {
  sums.first = sums.first / firstDivisor;
  sums.second = sums.second / secondDivisor;
  sums.products = sums.products / secondDivisor;
}

/// Calls `addFacet(loop, facet)` for a fan over each run, and `addArea(loop, area)` after each loop. Facets that lie
/// outside their loop turn the other way, and so cancel.
template <class AddFacet, class AddArea>
Fault forEachFacet(const PackedPolySolid& solid, const Vec3& reference, AddFacet addFacet, AddArea addArea) {
  const auto pointOf = [&](int vertex) { return solid.vertices()[vertex] - reference; };
  for (const PolyFace& face : solid.faces()) {
    for (const PolyLoop& loop : face.loops()) {
      Vec3 doubleArea;
      for (const PolyRun& run : loop.runs()) {
        if (run.edgeCount < 1) continue;
        const EdgeChain chain{run, solid.edges().data()};
        const std::optional<int> start = chain.closedStart();
        const bool chained = chain.walk(start, [&](int position, int from, int to) {
          if (position == 1 || position == chain.size()) return;
          const Facet facet{pointOf(*start), pointOf(from), pointOf(to)};
          doubleArea += facet.doubleArea();
          addFacet(loop, facet);
        });
        if (!chained) return {start ? 2 : 1, Status::Inconsistent};
      }
      addArea(loop, length(doubleArea) / 2);
    }
  }
  return {};
}

}  // namespace

int inepol(const PackedPolySolid& solid, const PackedPolySolid&, const Vec3& reference, InertiaSums& sums, int& error) {
  sums = {};
  const Fault fault = forEachFacet(
      solid, reference,
      [&](const PolyLoop& loop, const Facet& facet) { addMoments(facet, dot(facet.doubleArea(), loop.normal), sums); },
      [&](const PolyLoop&, double area) { sums.measure += area; });
  divideMoments(sums, 6, 24);
  return Report::icod("INEPOL", error).finish(fault);
}

int inesol(PackedPolySolid& solid, PackedPolySolid&, const Vec3& reference, InertiaSums& sums, int& error) {
  const Report report = Report::icod("INESOL", error);
  sums = {};
  int outerGroup = 0;
  if (solpxt(solid.vertices().data(), solid.edges().data(), solid, outerGroup, error) != 0) return report.fail(3);

  const Fault fault = forEachFacet(
      solid, reference,
      [&](const PolyLoop&, const Facet& facet) {
        const double sixVolumes = dot(facet.a, cross(facet.b, facet.c));
        sums.measure += sixVolumes;
        addMoments(facet, sixVolumes, sums);
      },
      [&](const PolyLoop& loop, double area) { sums.skinArea += loop.group == outerGroup ? area : 0; });
  sums.measure /= 6;
  divideMoments(sums, 24, 120);
  return report.finish(fault);
}

}  // namespace yelt
