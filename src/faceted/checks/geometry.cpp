/*
 * Checks the geometry of a packed solid in four separate routines: edges per vertex, loop normals
 * and flatness, vertices that lie too close, and the turning sense of runs. Each writes a result,
 * 0 when it finds nothing, and a context that says where the trouble is. The result codes are
 * numbered per routine, so a value has meaning only together with the routine that gave it. The
 * context is cleared before it is filled, since some entries are counters.
 */
#include "faceted/checks/geometry.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "faceted/checks/findings.h"
#include "faceted/checks/validity.h"
#include "faceted/run_walk.h"
#include "platform/maths.h"
#include "support/shared_blocks.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace checks;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Numbered on from 3, so SuperfluousVertices is 7; 1 is kBadRequest.
enum ValenceResult { VertexOutOfRange = 3, NeighboursCoincide, UnusedVertices, DeadEnds, SuperfluousVertices };
enum PlaneResult { NormalNotUnit = 2, WarpedLoops };
enum TurnResult { OuterRunReversed = 1, HoleReversed, RunWithoutArea, HoleTooLarge, NegativeArea, NoArea };

// Counts the edges at each vertex and notes the first two. An edge from a vertex to itself adds
// nothing, and an end outside the table stops the count at once.
bool countEdges(Table<const PolyEdge> edges, Table<VertexEdges> vertices) {
  std::fill(vertices.begin(), vertices.end(), VertexEdges{});
  for (int number : edges.numbers()) {
    const PolyEdge& edge = edges[number];
    if (!vertices.has(edge.a) || !vertices.has(edge.b)) return false;
    if (edge.a == edge.b) continue;
    for (VertexEdges* end : {&vertices[edge.a], &vertices[edge.b]})
      if (++end->count <= 2) end->firstTwo[end->count - 1] = word(number);
  }
  return true;
}

/// The distance of a vertex from the line through its two neighbours; none when those coincide.
std::optional<double> distanceFromChord(const PackedPolySolid& solid, int vertex, const VertexEdges& edges) {
  // Both entries of firstTwo must be set, so this is meant for a vertex with exactly two edges.
  const auto neighbour = [&](int k) { return solid.vertices()[solid.edges()[edges.firstTwo[k]].otherEnd(vertex)]; };
  platform::LineData chord;
  double range[3];
  int error = 0;
  if (platform::ptptln(neighbour(0), neighbour(1), range, chord, error) != 0) return std::nullopt;
  return length(cross(chord.direction, solid.vertices()[vertex] - chord.point));
}

int checkValences(const PackedPolySolid& solid, Table<VertexEdges> work, int checks, int& valence, int* context) {
  if (checks != ValenceChecks::AlsoSuperfluous && checks != ValenceChecks::CountsOnly) return kBadRequest;
  if (!countEdges(solid.edges(), work)) return VertexOutOfRange;
  valence = 0;
  for (const VertexEdges& vertex : work) valence = std::max(valence, vertex.count);

  // Layout of the ten entries: 0 and 1 hold the number of unused vertices and the last of them, 2
  // and 3 the same for dead ends, 4 the number of superfluous vertices, and 5 to 9 the first five
  // of those.
  int* unused = context;
  int* deadEnds = context + 2;
  int* superfluous = context + 4;
  for (int vertex : work.numbers()) {
    const int count = work[vertex].count;
    if (count < 2) {
      int* countAndLast = count == 0 ? unused : deadEnds;
      ++countAndLast[0];
      countAndLast[1] = vertex;
    } else if (count == 2 && checks == ValenceChecks::AlsoSuperfluous) {
      const std::optional<double> distance = distanceFromChord(solid, vertex, work[vertex]);
      if (!distance) return NeighboursCoincide;
      if (*distance <= pointTolerance()) tally(superfluous, 5, vertex);
    }
  }
  // Several findings may be in the context together; the result names the first in this order.
  return *unused ? UnusedVertices : *deadEnds ? DeadEnds : *superfluous ? SuperfluousVertices : 0;
}

/// The extent of a loop along its normal.
double thicknessOf(const PackedPolySolid& solid, const PolyLoop& loop) {
  // A loop without edges keeps these values and yields minus infinity, which no comparison with a
  // tolerance takes for warped.
  double lowest = kInfinity, highest = -kInfinity;
  for (const PolyRun& run : loop.runs()) {
    for (int edge : run.edges()) {
      for (int vertex : {solid.edges()[edge].a, solid.edges()[edge].b}) {
        const double height = dot(loop.normal, solid.vertices()[vertex]);
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
      }
    }
  }
  return highest - lowest;
}

/// Finds the closest and the coinciding pairs of vertices by a sweep. Its direction is skew, as vertices tend to share
/// coordinates, and shorter than 1, so that a difference along it stays below the distance in spite of rounding.
class CloseVertices {
 public:
  static constexpr std::size_t kListedPairs = 4;

  CloseVertices(Table<const Vec3> vertices, double squaredLimit) {
    struct Swept {
      double along;
      int vertex;
      auto operator<=>(const Swept&) const = default;
    };
    constexpr Vec3 kSweep{0.4142, 0.5772, 0.6931};
    WorkArray<Swept> order;
    if (!order.reserve(vertices.size())) {
      comparePairs(vertices, squaredLimit);
      return;
    }
    // A NaN has no place in an ordering and would upset the sort, so vertices without a finite
    // position along the sweep are left out.
    for (int vertex : vertices.numbers())
      if (const double along = dot(kSweep, vertices[vertex]); std::isfinite(along)) (void)order.append({along, vertex});
    std::sort(order.begin(), order.end());

    for (auto first = order.begin(); first != order.end(); ++first) {
      for (auto second = first + 1; second != order.end(); ++second) {
        const double gap = second->along - first->along;
        // The vertices are sorted, so once the gap is too wide, all later ones are wider still.
        // The larger of the two limits is needed to find both the closest pair and every
        // coinciding one: with 0.25 as the smallest square and 0.01 as the limit, a gap of 0.6
        // ends the search, as 0.36 exceeds 0.25.
        if (gap * gap > std::max(smallestSquared, squaredLimit)) break;
        const double squared = squaredDistance(vertices[first->vertex], vertices[second->vertex]);
        smallestSquared = std::min(smallestSquared, squared);
        if (squared <= squaredLimit) add(std::minmax(first->vertex, second->vertex));
      }
    }
  }

  double smallestSquared = kInfinity;
  int pairCount = 0;
  std::pair<int, int> firstPairs[kListedPairs];  ///< in increasing order; the first `listedCount()` are in use

  int listedCount() const { return std::min<int>(pairCount, kListedPairs); }

 private:
  /// Every pair, with no memory of its own: where there is none to sort the vertices.
  void comparePairs(Table<const Vec3> vertices, double squaredLimit) {
    for (int first : vertices.numbers())
      for (int second = first + 1; second <= vertices.size(); ++second) {
        const double squared = squaredDistance(vertices[first], vertices[second]);
        smallestSquared = std::min(smallestSquared, squared);
        if (squared <= squaredLimit) add({first, second});
      }
  }

  // Keeps the four lowest pairs in order, while pairCount counts them all. With (1,2), (1,5),
  // (3,4), (6,7) listed, adding (2,3) moves (3,4) to the last place and drops (6,7).
  void add(std::pair<int, int> pair) {
    const int listed = listedCount();
    ++pairCount;
    std::pair<int, int>* const end = firstPairs + listed;
    std::pair<int, int>* const place = std::lower_bound(firstPairs, end, pair);
    if (place == firstPairs + kListedPairs) return;
    std::copy_backward(place, std::min(end, firstPairs + kListedPairs - 1),
                       std::min(end + 1, firstPairs + kListedPairs));
    *place = pair;
  }
};

/// Twice the vector area of a run whose edge numbers are signed.
Vec3 areaOf(const PolyRun& run, const PolyEdge* edges, const Vec3* vertices) {
  const Table<const std::int16_t> numbers = run.edges();
  // A positive number runs the edge from a to b, a negative one from b to a. Negating the number
  // therefore gives the start of the edge, as is done below for the first one.
  const auto endOf = [&](int edge) { return vertices[(edge > 0 ? edges[edge - 1].b : edges[-edge - 1].a) - 1]; };
  Vec3 area;
  for (int position = 1; position < numbers.size(); ++position) {
    const Vec3 start = endOf(-numbers[1]);
    // Sums a fan of triangles from the start of the run. A square of side 2 gives 4 + 4 + 0 = 8,
    // twice its area.
    area += cross(endOf(numbers[position]) - start, endOf(numbers[position + 1]) - start);
  }
  return area;
}

// The first run of a loop is its outline and the others are holes, which must turn the opposite
// way. runNumber has to come in as 0, and on a finding it is left at the run to blame.
int checkTurns(const PolyLoop& loop, const PolyEdge* edges, const Vec3* vertices, int& runNumber) {
  Vec3 outer, total;
  for (const PolyRun& run : loop.runs()) {
    const bool isHole = ++runNumber > 1;
    const Vec3 area = areaOf(run, edges, vertices);
    const double turn = dot(area, loop.normal);
    if (turn == 0) return RunWithoutArea;
    // Written as a negation so that a NaN is refused too.
    if (!isHole && !(turn > 0)) return OuterRunReversed;
    if (isHole && !(turn < 0)) return HoleReversed;
    if (isHole && squaredLength(area) >= squaredLength(outer)) return HoleTooLarge;
    if (!isHole) outer = area;
    total += area;
  }
  // Holes count negatively: an outline of 8 with a hole of -2 leaves 6. Several holes may each be
  // smaller than the outline and still outweigh it together.
  const double turn = dot(total, loop.normal);
  return turn > 0 ? 0 : turn < 0 ? NegativeArea : NoArea;
}

}  // namespace

void sovet5(const PackedPolySolid& solid, const PackedPolySolid&, VertexEdges* work, VertexEdges*, const int& checks,
            int& valence, int* context, int& result) {
  std::fill_n(context, kContextSize, 0);
  result = checkValences(solid, {work, solid.vertexCount}, checks, valence, context);
}

void sovet6(const PackedPolySolid& solid, const PackedPolySolid&, const int& mode, const double& tolerance,
            int* context, double& deviation, int& result) {
  constexpr double kUnitTolerance = 3e-8;
  std::fill_n(context, kContextSize, 0);
  deviation = 0;
  result = kBadRequest;
  if (mode != CheckMode::Quick && mode != CheckMode::Thorough) return;

  int warped = 0;
  result = checkEachLoop(solid.faces(), [&](const PolyLoop& loop, Place place) {
    // The negated comparison also catches a normal whose length is NaN.
    if (!(std::abs(length(loop.normal) - 1) <= kUnitTolerance)) {
      deviation = length(loop.normal);
      return found(NormalNotUnit, context, {place.face, place.loop});
    }
    if (mode == CheckMode::Quick) return 0;
    const double thickness = thicknessOf(solid, loop);
    deviation = std::max(deviation, thickness);
    // Returning 0 lets the walk go on, so the context ends up with the last warped loop and the
    // number of them; the result is set after the walk.
    return thickness >= tolerance ? found(0, context, {place.face, place.loop, ++warped}) : 0;
  });
  if (result == 0 && warped > 0) result = WarpedLoops;
}

void sovet7(const PackedPolySolid& solid, double& distance, int* context, int& result) {
  const CloseVertices close{solid.vertices(), squaredTolerance()};
  // One count and up to four pairs take 9 of the 10 entries.
  std::fill_n(context, kContextSize, 0);
  *context++ = close.pairCount;
  for (const auto& [first, second] : Table<const std::pair<int, int>>{close.firstPairs, close.listedCount()}) {
    *context++ = first;
    *context++ = second;
  }
  // Stays infinite when there are no two vertices to compare.
  distance = std::sqrt(close.smallestSquared);
  result = close.pairCount > 0;
}

void sovet8(const PolyFace* faces, const std::int16_t& faceCount, const PolyEdge* edges, const Vec3* vertices,
            int* context, int& result) {
  std::fill_n(context, 3, 0);
  result = checkEachLoop({faces, faceCount}, [&](const PolyLoop& loop, Place place) {
    const int finding = checkTurns(loop, edges, vertices, place.run);
    // Written for sound loops as well, so with a result of 0 the context names the last loop
    // checked.
    return found(finding, context, {place.face, place.loop, place.run});
  });
}

}  // namespace yelt
