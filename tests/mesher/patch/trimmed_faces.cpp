/*
 * Builds trimming outlines in the parameters of a surface and turns them into faces for the mesher
 * tests. Polygons and circles become closed chains of curves, whose arcs each lie in a single cell
 * and use that cell's local parameters. A side that crosses patch borders is therefore cut there
 * first. trimmedFace then gives each curve a link with an edge and joins the links into loops.
 */
#include "tests/mesher/patch/trimmed_faces.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "samples/shapes.h"
#include "standin/topology/face.h"

namespace yelt::meshtest {

using namespace standin;

namespace {

CellArc straightArc(Cell cell, Vec2 from, Vec2 to) {
  return {cell, {{from.x, from.y, 0}, {to.x - from.x, to.y - from.y, 0}}};
}

CellCurve lineOverPatches(const Surface& surface, Vec2 from, Vec2 to) {
  // Holds fractions of the way, sorted so that the pieces follow each other in either direction.
  // From 1.5 to 3.5 they are 0.25, 0.75 and 1, where the 1 closes the last piece. A crossing at a
  // patch corner gives the same fraction for both axes and is kept once.
  std::set<double> cuts{1};
  for (int axis : {0, 1}) {
    const auto [low, high] = std::minmax(from[axis], to[axis]);
    for (double border = std::floor(low) + 1; border < high; ++border)
      cuts.insert((border - from[axis]) / (to[axis] - from[axis]));
  }

  CellCurve curve;
  Vec2 start = from;
  for (double cut : cuts) {
    const Vec2 end = from + cut * (to - from);
    // The ends of a piece may lie on a border shared by two cells, but its middle tells which cell
    // it is in.
    const Cell cell = surface.cellAt((start + end) / 2);
    const Vec2 origin = gridPoint(cell, {});
    curve.push_back(straightArc(cell, start - origin, end - origin));
    start = end;
  }
  return curve;
}

/// A link without an edge would count as a pole. The mesher never reads the edge's shape, so chords serve.
Element linkWithEdge(Element surface, const CellCurve& curve) {
  SpaceCurve chords;
  for (const CellArc& arc : curve) {
    const auto pointAt = [&](double t) {
      const Vec3 uv = valueAt(arc.uv, t);
      return Surface::of(surface)->point(arc.cell, {uv.x, uv.y});
    };
    chords.push_back({pointAt(0), pointAt(1) - pointAt(0)});
  }
  return createLink(surface, curve, edgeOf(createCurve(chords)));
}

}  // namespace

Outline polygonOnPlane(const samples::Polygon& corners) {
  Outline outline;
  for (std::size_t k = 0; k < corners.size(); ++k)
    outline.push_back({straightArc({}, corners[k], corners[(k + 1) % corners.size()])});
  return outline;
}

Outline polygonOnPatches(Element surface, const samples::Polygon& corners) {
  Outline outline;
  for (std::size_t k = 0; k < corners.size(); ++k)
    outline.push_back(lineOverPatches(*Surface::of(surface), corners[k], corners[(k + 1) % corners.size()]));
  return outline;
}

Outline circleIn(Cell cell, Vec2 centre, double radius) {
  Outline outline;
  for (const samples::Quarters half : samples::kHalves) {
    // A negative radius mirrors y, so the circle starts at the same point and runs the other way
    // round.
    const Vec3 y{0, radius > 0 ? 1.0 : -1.0, 0};
    CellCurve& curve = outline.emplace_back();
    for (const Polynomial& quarter : samples::arc({centre.x, centre.y, 0}, std::abs(radius), half, {1, 0, 0}, y))
      curve.push_back({cell, quarter});
  }
  return outline;
}

Element trimmedFace(Element surface, const std::vector<Outline>& loops) {
  std::vector<LoopUses> uses;
  for (const Outline& outline : loops) {
    LoopUses& links = uses.emplace_back();
    // Every other link runs against its loop.
    for (const CellCurve& curve : outline) {
      const int sense = links.size() % 2 == 0 ? 1 : -1;
      // Reversing the curve and using it with sense -1 cancel out, so the loop keeps its
      // direction.
      links.push_back({linkWithEdge(surface, sense > 0 ? curve : reversed(curve)), sense});
    }
  }
  return createFace(uses);
}

// Signed: positive when the corners run counter-clockwise, negative otherwise.
double areaOf(const samples::Polygon& corners) {
  double twice = 0;
  for (std::size_t k = 0; k < corners.size(); ++k) twice += cross(corners[k], corners[(k + 1) % corners.size()]);
  return twice / 2;
}

}  // namespace yelt::meshtest
