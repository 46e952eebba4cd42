/*
 * Grades a packed solid by running sub-checks in a fixed order until one fails; the result is that
 * check's own number plus an offset. The order matters: the counts check makes sure that the faces
 * can be walked before the chain check walks them, and the geometric checks rely on both. In a
 * graded run the sub-checks share one work array, one result and one buffer of details, from which
 * a failure copies a few values into the caller's five integers. The topological sub-checks can
 * also be called alone.
 */
#include "faceted/checks/validity.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "faceted/checks/findings.h"
#include "faceted/checks/geometry.h"
#include "faceted/checks/structure.h"
#include "faceted/run_walk.h"
#include "faceted/walkers.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace checks;

// Results count up from 2, as 1 is a bad request. A name put in between would shift the numbers
// that callers see: OpenEdge is 5, and 205 from soveto.
enum BoxResult { InvertedBox = 2, NoBoxOfVertices, BoxTooSmall, BoxTooFlat, BoxTooWide };
enum CountResult { TooFewVertices = 2, TooFewEdges, ShortRun, TooFewLoops };
enum ChainResult { BothPassesInOneLoop = 2, BrokenChain, UnusedEdge, OpenEdge, ThirdPass, SameWayTwice };
enum EdgeResult { DegenerateEdges = 2, DuplicateEdges, VerticesOutOfRange };

bool isLevel(int level) { return level >= CheckLevel::ClosedSolid && level <= CheckLevel::OpenChains; }
bool isMode(int mode) { return mode == CheckMode::Quick || mode == CheckMode::Thorough; }

int checkBox(const PackedPolySolid& solid, int mode, int level) {
  if (!isLevel(level) || !isMode(mode)) return kBadRequest;
  const double tolerance = pointTolerance();
  const Vec3 extent = solid.box.highCorner() - solid.box.lowCorner();
  const double thinnest = std::min({extent.x, extent.y, extent.z});
  if (thinnest < 0) return InvertedBox;
  // Only a closed solid needs thickness: at a tolerance of 0.01, a box of 5 by 5 by 0.02 fails
  // here, since 0.02 < 0.03, but passes for an open shell.
  if (level == CheckLevel::ClosedSolid && thinnest < 3 * tolerance) return BoxTooFlat;
  if (mode == CheckMode::Quick) return 0;

  FloatBox actual;
  int error = 0;
  // The graded run checks the box before the counts, so the layout has to be compared here, before
  // xyzvol reads the vertices.
  if (solid.firstFaceUnit() > solid.edgeTableUnit ||
      platform::xyzvol(solid.vertices().data(), solid.vertexCount, actual, error) != 0)
    return NoBoxOfVertices;
  // Slack is positive where the stored box reaches past the vertices, and negative where a vertex
  // sticks out of it.
  const Vec3 lowSlack = actual.lowCorner() - solid.box.lowCorner();
  const Vec3 highSlack = solid.box.highCorner() - actual.highCorner();
  // The first slack beyond the tolerance decides, so a box that is too small on one side and too
  // wide on another gets the result of the side listed first.
  for (double slack : {lowSlack.x, highSlack.x, lowSlack.y, highSlack.y, lowSlack.z, highSlack.z})
    if (std::abs(slack) > tolerance) return slack < 0 ? BoxTooSmall : BoxTooWide;
  return 0;
}

int checkCounts(const PackedPolySolid& solid, int level, int* context) {
  struct Minima {
    int vertices, edges, loops, runEdges;
  };
  // Indexed by level - 1, so the level is tested first. A tetrahedron, a single triangle and a
  // single edge just meet the three rows.
  constexpr Minima kMinimaByLevel[] = {{4, 6, 4, 3}, {3, 3, 1, 3}, {2, 1, 1, 1}};

  if (!isLevel(level)) return kBadRequest;
  const Minima& least = kMinimaByLevel[level - 1];
  if (solid.vertexCount < least.vertices) return TooFewVertices;
  if (solid.edgeCount < least.edges) return TooFewEdges;
  // Has to come before the walks below, which follow the stored lengths.
  if (solid.faceCount < 1 || !facesCanBeWalked(solid)) return TooFewLoops;

  const int result = checkEachRun(solid.faces(), [&](const PolyLoop&, const PolyRun& run, Place place) {
    return run.edgeCount < least.runEdges ? found(ShortRun, context, {place.face, place.loop, place.run}) : 0;
  });
  int loops = 0;
  sonbfc(solid, loops);
  return result == 0 && loops < least.loops ? TooFewLoops : result;
}

class ChainCheck {
 public:
  ChainCheck(Table<const PolyEdge> edges, int level, EdgePasses* work, int* context)
      : edges_(edges), level_(level), passes_(work, edges.size()), context_(context) {
    // A face of 0 marks a free slot, so whatever the work array held before must go.
    std::fill(passes_.begin(), passes_.end(), EdgePasses{});
  }

  int checkRun(const PolyRun& run, Place place) {
    const Table<const std::int16_t> numbers = run.edges();
    // The edge before the first is the last, as in a ring: in a run of 4, 7, 9, a break at
    // position 1 names 4 and 9, one at position 3 names 9 and 7.
    const auto broken = [&](int position) {
      const int previous = numbers[position > 1 ? position - 1 : numbers.size()];
      return found(BrokenChain, context_, {place.face, place.loop, place.run, numbers[position], previous});
    };
    // The graded run has already refused an empty run as too short, but sovet3 can be called
    // without that check.
    if (numbers.empty()) return 0;
    // The chain looks edges up by number, so the whole run is tested for range first.
    for (int position : numbers.numbers())
      if (!edges_.has(numbers[position])) return broken(position);

    const EdgeChain chain{run, edges_.data()};
    const std::optional<int> start =
        level_ == CheckLevel::OpenChains ? chain.openStart() : sharedVertex(chain.edge(1), chain.edge(chain.size()));
    int result = 0, reached = 0;
    const bool chained = chain.walk(start, [&](int position, int from, int) {
      reached = position;
      if (result == 0) result = pass(numbers[position], from == chain.edge(position).a, place);
    });
    // The break is at the position after the last one reached: after 1 and 2, edge 3 is named,
    // with 2 as the previous. A failed pass takes precedence over a break.
    return result == 0 && !chained ? broken(reached + 1) : result;
  }

  // Call it only after all runs have been passed, or edges of the runs still to come would count
  // as unused.
  int checkUse() const {
    for (int edge : passes_.numbers()) {
      const auto [forward, backward] = passes_[edge];
      const int count = (forward.face != 0) + (backward.face != 0);
      if (count == 0) return found(UnusedEdge, context_, {edge});
      if (count == 1 && level_ == CheckLevel::ClosedSolid) return found(OpenEdge, context_, {edge});
      // With one pass missing, just one of the two faces is 0, so equality means that one loop
      // made both passes.
      if (forward == backward) return found(BothPassesInOneLoop, context_, {forward.face, forward.loop, edge});
    }
    return 0;
  }

 private:
  int pass(int edge, bool isForward, Place place) {
    auto& [forward, backward] = passes_[edge];
    EdgePasses::Pass& slot = isForward ? forward : backward;
    // Forward, backward and forward again is a third pass; forward twice without a backward pass
    // is the same way twice.
    if (slot.face != 0) return found(forward.face && backward.face ? ThirdPass : SameWayTwice, context_, {edge});
    slot = {word(place.face), word(place.loop)};
    return 0;
  }

  Table<const PolyEdge> edges_;
  int level_;
  Table<EdgePasses> passes_;
  int* context_;
};

bool joinSameVertices(const PolyEdge& edge, const PolyEdge& other) {
  return (edge.a == other.a && edge.b == other.b) || (edge.a == other.b && edge.b == other.a);
}

/// Each edge with the later ones between the same two vertices, compared pair by pair. It needs no memory, and serves
/// when there is none to sort the edges.
void listDuplicatesByPairs(Table<const PolyEdge> edges, int* context) {
  const auto twinsAfter = [&](int edge, auto visit) {
    for (int later = edge + 1; later <= edges.size(); ++later)
      if (joinSameVertices(edges[edge], edges[later])) visit(later);
  };
  // Starting from 1 keeps out edges without a twin. Later members of a set see fewer twins than
  // its first, and only a larger size replaces, so `first` is the lowest number in its set.
  int first = 0, largest = 1;
  for (int edge : edges.numbers()) {
    int size = 1;
    twinsAfter(edge, [&](int) { ++size; });
    if (size > largest) {
      first = edge;
      largest = size;
    }
  }
  if (first == 0) return;
  tally(context, kContextSize - 1, first);
  twinsAfter(first, [&](int twin) { tally(context, kContextSize - 1, twin); });
}

/// Lists the largest set of edges between the same two vertices; of equals, the one that starts first.
void listDuplicates(Table<const PolyEdge> edges, int* context) {
  // Sorting by low, high and number puts twins side by side whatever their direction, numbers
  // rising: edges 3-8 and 8-3 share the key 3, 8.
  struct Keyed {
    int low, high, number;
    auto operator<=>(const Keyed&) const = default;
  };
  WorkArray<Keyed> sorted;
  if (!sorted.resizeUncleared(edges.size())) return listDuplicatesByPairs(edges, context);
  for (int n : edges.numbers())
    sorted.data()[n - 1] = {std::min(edges[n].a, edges[n].b), std::max(edges[n].a, edges[n].b), n};
  std::sort(sorted.begin(), sorted.end());

  // Points into `sorted`, which must stay unchanged until the list is written.
  Table<Keyed> largest;
  for (auto first = sorted.begin(); first != sorted.end();) {
    const auto end =
        std::find_if(first, sorted.end(), [&](Keyed e) { return e.low != first->low || e.high != first->high; });
    const Table<Keyed> twins{&*first, static_cast<int>(end - first)};
    // Sets come in the order of their vertices, not of their edges, so a tie goes to the lower
    // first number, as in the comparison by pairs.
    if (twins.size() > largest.size() || (twins.size() == largest.size() && first->number < largest[1].number))
      largest = twins;
    first = end;
  }
  if (largest.size() > 1)
    for (const Keyed& twin : largest) tally(context, kContextSize - 1, twin.number);
}

// Needs `context[0]` to be 0 on entry, because that count decides the results. The first kind of
// fault found ends the check, so the list never mixes kinds.
int checkEdges(const PackedPolySolid& solid, int checks, int* context) {
  constexpr int kListed = 8;
  if (checks < EdgeChecks::Degenerate || checks > EdgeChecks::All) return kBadRequest;
  const Table<const PolyEdge> edges = solid.edges();
  const auto anyEdge = [&](auto isWrong) {
    for (int number : edges.numbers())
      if (isWrong(edges[number])) tally(context, kListed, number);
    return context[0] > 0;
  };

  if (anyEdge([&](PolyEdge edge) { return !solid.vertices().has(edge.a) || !solid.vertices().has(edge.b); }))
    return VerticesOutOfRange;
  if (checks != EdgeChecks::Duplicates && anyEdge([](PolyEdge edge) { return edge.a == edge.b; }))
    return DegenerateEdges;
  if (checks != EdgeChecks::Degenerate) listDuplicates(edges, context);
  return context[0] > 0 ? DuplicateEdges : 0;
}

/// Runs the sub-checks in turn. Each method gives its sub-check's result, after copying what explains it.
class GradedCheck {
 public:
  GradedCheck(PackedPolySolid& solid, int level, int mode, int* context)
      : solid_(solid), level_(level), mode_(mode), context_(context) {}

  int run(int& longestRun, int& valence) {
    constexpr int kBadModeOrNoMemory = 2;
    if (!isLevel(level_)) return kBadRequest;
    // One array serves edges and vertices in turn. Both kinds of entry take 8 bytes, so the larger
    // count is enough: 12 entries for 8 vertices and 12 edges. The counts are still unchecked
    // here, hence the minimum of 1.
    if (!isMode(mode_) || !work_.resizeUncleared(std::max<int>({solid_.vertexCount, solid_.edgeCount, 1})))
      return kBadModeOrNoMemory;

    const bool thorough = mode_ == CheckMode::Thorough;
    const bool hasPolygons = level_ != CheckLevel::OpenChains;
    if (box()) return 50 + result_;
    if (counts()) return 100 + result_;
    if (thorough && edges()) return 150 + result_;
    if (chains(longestRun)) return 200 + result_;
    if (hasPolygons && valences(valence)) return 250 + result_;
    if (hasPolygons && planes()) return 300 + result_;
    if (thorough && coincidence()) return 350 + result_;
    if (thorough && hasPolygons && orientation()) return 400 + result_;
    return 0;
  }

 private:
  bool box() {
    sovet1(solid_, mode_, level_, result_);
    return result_ != 0;
  }

  // Writes straight into the caller's first three integers, whereas `explain` starts at the
  // second.
  bool counts() {
    sovet2(solid_, level_, context_, result_);
    return result_ != 0;
  }

  bool edges() {
    sovet4(solid_, EdgeChecks::All, details_, result_);
    // Entry 0 is the count. One edge explains a degenerate case; otherwise the first two are
    // given, such as a pair of twins.
    return explain(details_ + 1, result_ == DegenerateEdges ? 1 : 2);
  }

  bool chains(int& longestRun) {
    int loopUnit = 0;
    sovet3(solid_, solid_.edges().data(), level_, work_.data(), longestRun, loopUnit, details_, result_);
    // Results 2 and 3 start with face and loop, followed by edge or run; the higher ones name just
    // an edge.
    return explain(details_, result_ <= BrokenChain ? 3 : 1);
  }

  bool valences(int& valence) {
    // The chain check is done with its passes, so their memory can be overwritten.
    VertexEdges* work = work_.table().as<VertexEdges>().data();
    sovet5(solid_, solid_, work, work, ValenceChecks::CountsOnly, valence, details_, result_);
    return explain(details_ + 1, 1);
  }

  bool planes() {
    double deviation = 0;
    sovet6(solid_, solid_, mode_, pointTolerance(), details_, deviation, result_);
    return explainWithReal(details_, deviation);
  }

  bool coincidence() {
    double distance = 0;
    sovet7(solid_, distance, details_, result_);
    return explainWithReal(details_ + 1, distance);
  }

  bool orientation() {
    // solpsb changes the solid to sign its runs for sovet8, and soldpb undoes that. Nothing may
    // return between the two, whatever the result.
    solpsb(solid_, solid_);
    sovet8(&solid_.faces().nth(1), solid_.faceCount, solid_.edges().data(), solid_.vertices().data(), details_,
           result_);
    soldpb(solid_);
    return explain(details_, 3);
  }

  bool explain(const int* values, int count) {
    if (result_ != 0) std::copy_n(values, count, context_ + 1);
    return result_ != 0;
  }

  // The real fills the fourth and fifth integers. It is copied as bytes, since an array of int
  // need not be aligned for a double, and the report shows its halves as two integers.
  bool explainWithReal(const int* pair, double value) {
    if (result_ != 0) std::memcpy(context_ + 3, &value, sizeof value);
    return explain(pair, 2);
  }

  PackedPolySolid& solid_;
  int level_;
  int mode_;
  int* context_;
  WorkArray<EdgePasses> work_;
  int details_[kContextSize] = {};
  int result_ = 0;
};

/// The 40 characters of the report. A number too wide for its six columns shows as asterisks, so that the text keeps
/// its length.
struct InfoText {
  static constexpr int kColumns = 6;
  // Five characters of heading, then five numbers of a blank and six columns each: 5 + 5 * 7 = 40.
  // The context must therefore hold exactly five values.
  static constexpr int kLength = 40;

  explicit InfoText(Table<const int> context) {
    char* next = std::copy_n("INFO:", 5, text);
    for (int value : context) {
      char digits[16];
      const int width = std::snprintf(digits, sizeof digits, "%d", value);
      *next++ = ' ';
      // 1234567 becomes six asterisks; 42 gets four blanks in front.
      if (width > kColumns)
        next = std::fill_n(next, kColumns, '*');
      else
        next = std::copy_n(digits, width, std::fill_n(next, kColumns - width, ' '));
    }
  }
  std::string_view view() const { return {text, kLength}; }

  char text[kLength + 1] = {};
};

}  // namespace

void soveto(PackedPolySolid& solid, const int& level, const int& mode, int& longestRun, int& valence, int* context,
            int& result) {
  // A view of the caller's integers, so the report shows what the run wrote there. A result
  // without an explanation shows zeros.
  const Table<int> explanation{context, 5};
  std::fill(explanation.begin(), explanation.end(), 0);
  result = GradedCheck{solid, level, mode, context}.run(longestRun, valence);
  if (result != 0) Report::send(result, InfoText{explanation}.view());
}

// Mode comes before level here, unlike in soveto; both are integers, so a swap would still
// compile.
void sovet1(const PackedPolySolid& solid, const int& mode, const int& level, int& result) {
  result = checkBox(solid, mode, level);
}

void sovet2(const PackedPolySolid& solid, const int& level, int* context, int& result) {
  std::fill_n(context, 3, 0);
  result = checkCounts(solid, level, context);
}

void sovet3(const PackedPolySolid& solid, const PolyEdge* edges, const int& level, EdgePasses* work, int& longestRun,
            int& loopUnit, int* context, int& result) {
  std::fill_n(context, 5, 0);
  longestRun = 0;
  result = kBadRequest;
  if (isLevel(level)) {
    ChainCheck check{{edges, solid.edgeCount}, level, work, context};
    result = checkEachRun(solid.faces(), [&](const PolyLoop& loop, const PolyRun& run, Place place) {
      longestRun = std::max<int>(longestRun, run.edgeCount);
      const int finding = check.checkRun(run, place);
      // `loopUnit` is written for this result alone; otherwise the caller's value stays.
      if (finding == SameWayTwice) loopUnit = solid.unitOf(&loop);
      return finding;
    });
    if (result == 0) result = check.checkUse();
  }
  // soveto reports as well, so a broken chain in a graded run is sent as 3 and then as 203.
  if (result != 0) Report::send(result, "SOVET3;");
}

void sovet4(const PackedPolySolid& solid, const int& checks, int* context, int& result) {
  // checkEdges counts on from what it finds here, so the context must start at zero.
  std::fill_n(context, kContextSize, 0);
  result = checkEdges(solid, checks, context);
}

}  // namespace yelt
