#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "faceted/checks/structure.h"
#include "faceted/run_walk.h"
#include "faceted/triangulation/bridge_checks.h"
#include "faceted/triangulation/display_triangles.h"
#include "faceted/triangulation/loop_triangles.h"
#include "faceted/triangulation/split_loop.h"
#include "samples/polygons.h"
#include "support/status.h"
#include "support/work_array.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using namespace samples;
using Outlines = std::vector<Outline>;
using Triangles = std::vector<std::array<int, 3>>;
using Triangulators = HostTest;

Outline square(double x, double y, double side) { return rectangleOutline({x, y}, {x + side, y + side}); }
Outline squareHole(double x, double y, double side) { return reversed(square(x, y, side)); }

struct DisplayResult {
  DisplayResult(PlanarPolygon& polygon, std::uint8_t mode = 0) {
    ystact(polygon.vertices.data(), polygon.cornerCount(), polygon.cornerCount(), polygon.normal, mode,
           polygon.contour(), polygon.runs.data(), platform::data, platform::data, table, clip, error);
  }
  Table<DisplayTriangle> records() { return table.table<DisplayTriangleTable>(Origin::OneBelow)[1].triangles(); }
  Triangles triangles() {
    Triangles result;
    for (const auto& [c] : records()) result.push_back({c[0].vertex, c[1].vertex, c[2].vertex});
    return result;
  }

  ScopedDescriptor table, clip;
  int error = -1;
};

/// Splits the first loop of a face. The solid starts without spare room.
struct Split {
  enum Entry { IfWarped, Always, KeepingPartial };

  Split(OwnedPolySolid given, Entry entry, int face = 1) : original(std::move(given)), capacity(original.capacity()) {
    splitFace(face, entry);
  }
  ~Split() {
    std::int64_t wide = handle;
    platform::detes64(wide);
  }

  void splitFace(int face, Entry entry) {
    void* base = &*original;
    const int faceUnit = solid().unitOf(&solid().faces().nth(face));
    loopUnit = faceUnit + PolyFace::kHeadUnits;
    if (entry == KeepingPartial)
      scatr1(base, base, start, handle, capacity, loopUnit, faceUnit, total, count, tables, error);
    else
      (entry == Always ? scatr0 : scatri)(base, base, start, handle, capacity, loopUnit, faceUnit, total, count, error);
  }

  PackedPolySolid& solid() { return PackedPolySolid::at(entryAt<double>(&*original, start)); }

  Triangles triangles() {
    Triangles result;
    for (const PolyLoop& loop : solid().faces().nth(1).loops()) {
      const EdgeChain chain{loop.runs().nth(1), solid().edges().data()};
      auto& corners = result.emplace_back();
      EXPECT_TRUE(chain.walk(chain.closedStart(), [&](int i, int from, int) { corners.at(i - 1) = from; }));
    }
    return result;
  }

  void expectSoundRecord() {
    StructureContext context;
    int stop = 0, status = -1, anomaly = -1;
    sovec2(solid(), solid(), stop, context, status, anomaly);
    EXPECT_EQ(std::pair(status, anomaly), std::pair(0, 0));
    EXPECT_EQ(total, solid().units());
    EXPECT_LE(total, capacity);
  }

  OwnedPolySolid original;
  ScopedTriangulationTables tables;
  std::int64_t start = 1;
  int handle = 0, capacity, loopUnit = 0, total = 0, count = 0, error = -1;
};

/// Upright triangles whose sides cancel in pairs, but for the polygon's own, cover it exactly once.
void expectTiling(const PlanarPolygon& polygon, const Triangles& triangles) {
  std::map<std::pair<int, int>, int> balance;
  const auto addRing = [&](const auto& ring, int weight) {
    Vec3 area;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const int a = ring[i], b = ring[(i + 1) % ring.size()];
      balance[std::minmax(a, b)] += a < b ? weight : -weight;
      area += cross(polygon.vertices[a - 1], polygon.vertices[b - 1]);
    }
    return dot(area, polygon.normal) / 2;
  };

  double area = 0, covered = 0;
  for (const auto& ring : polygon.rings) area += addRing(ring, -1);
  for (const auto& triangle : triangles) {
    covered += addRing(triangle, 1);
    // Measured from a corner, so that points far from the origin lose no digits.
    const Vec3& corner = polygon.vertices[triangle[0] - 1];
    ASSERT_GT(dot(cross(polygon.vertices[triangle[1] - 1] - corner, polygon.vertices[triangle[2] - 1] - corner),
                  polygon.normal),
              0);
  }
  EXPECT_NEAR(covered, area, 1e-9 * area);
  for (const auto& [side, excess] : balance) ASSERT_EQ(excess, 0);
  const int touches = polygon.cornerCount() - static_cast<int>(polygon.vertices.size());
  EXPECT_EQ(std::ssize(triangles), polygon.cornerCount() + 2 * (polygon.runs[0] - 1 - touches) - 2);
}

/// Each number names one pair of vertices, and each pair has one number.
void expectConsistentEdges(PlanarPolygon& polygon, DisplayResult& result) {
  std::set<std::pair<int, std::pair<int, int>>> named;
  std::set<std::pair<int, int>> sides;
  std::set<int> numbers;
  for (const auto& [corners] : result.records()) {
    for (int i = 0; i < 3; ++i) {
      const std::pair<int, int> side = std::minmax(corners[i].vertex, corners[(i + 1) % 3].vertex);
      named.emplace(corners[i].edge, side);
      sides.insert(side);
      numbers.insert(corners[i].edge);
    }
  }
  EXPECT_EQ(named.size(), sides.size());
  EXPECT_EQ(named.size(), numbers.size());
  EXPECT_EQ(polygon.contour().highestEdge, *numbers.rbegin());
}

void expectBothTile(PlanarPolygon polygon) {
  DisplayResult display{polygon};
  ASSERT_EQ(display.error, 0);
  expectTiling(polygon, display.triangles());
  expectConsistentEdges(polygon, display);

  for (Split::Entry entry : {Split::Always, Split::KeepingPartial}) {
    Split split{polygon.asSolid(), entry};
    ASSERT_EQ(split.error, 0);
    split.expectSoundRecord();
    expectTiling(polygon, split.triangles());
    EXPECT_EQ(split.count, split.solid().faces().nth(1).loopCount);
    EXPECT_TRUE(isNear(split.solid().atUnit<PolyLoop>(split.loopUnit).normal, polygon.normal, 1e-6));
  }
}

Outline comb(int teeth) {
  Outline outline{{0, 0}, {2.0 * teeth - 1, 0}};
  for (double x = 2.0 * teeth - 1; x > 0; x -= 2) {
    outline.insert(outline.end(), {{x, 9}, {x - 1, 9}});
    if (x > 1) outline.insert(outline.end(), {{x - 1, 1}, {x - 2, 1}});
  }
  return outline;
}

Outline spiral() {
  Outline outward, inward;
  for (double angle = 0; angle < 25; angle += 0.3) {
    const Vec2 way{std::cos(angle), std::sin(angle)};
    outward.push_back((5 + angle) * way);
    inward.push_back((2 + angle) * way);
  }
  outward.insert(outward.end(), inward.rbegin(), inward.rend());
  return outward;
}

Outline star(std::mt19937& random, Vec2 centre, double radius, int corners) {
  std::uniform_real_distribution<double> unit;
  Outline outline = regularOutline({0, 0}, radius, corners, unit(random));
  for (Vec2& point : outline) point = centre + (0.6 + 0.4 * unit(random)) * point;
  return outline;
}

/// Holes in cells of a grid, in random order. Square holes line up and tie in distance; stars do neither.
Outlines randomPolygon(std::mt19937& random, bool squares) {
  Outlines outlines{squares ? square(0, 0, 50) : star(random, {25, 25}, 80, 12 + random() % 40)};
  std::vector<int> cells(25);
  std::iota(cells.begin(), cells.end(), 0);
  std::shuffle(cells.begin(), cells.end(), random);
  cells.resize(random() % 26);
  for (int cell : cells) {
    const Vec2 centre{10.0 * (cell % 5) + 5, 10.0 * (cell / 5) + 5};
    const double half = 1 + random() % 4;
    outlines.push_back(squares ? squareHole(centre.x - half, centre.y - half, 2 * half)
                               : reversed(star(random, centre, half, 3 + random() % 9)));
  }
  return outlines;
}

standin::SentReport lastReport() {
  const Reports reports = takeReports();
  return reports.empty() ? standin::SentReport{} : reports.back();
}

/// A polygon of the corpus beside this file, as a JSON array of rings of [x, y] points, the outer ring first. A point
/// equal to the one before it is dropped, and the rings are turned the way that PlanarPolygon wants them.
Outlines corpusPolygon(const std::string& name) {
  std::ifstream file{std::string{YELT_POLYGON_CORPUS} + "/" + name};
  const std::string text{std::istreambuf_iterator<char>{file}, {}};
  EXPECT_FALSE(text.empty()) << name;
  Outlines rings;
  std::vector<double> numbers;
  int depth = 0;
  for (const char* at = text.c_str(); *at != 0; ++at) {
    if (*at == '[' && ++depth == 2) rings.emplace_back();
    if (*at == ']' && depth-- == 3) {
      const Vec2 point{numbers.at(0), numbers.at(1)};
      if (rings.back().empty() || point != rings.back().back()) rings.back().push_back(point);
      numbers.clear();
    }
    if (*at == '-' || std::isdigit(static_cast<unsigned char>(*at))) {
      char* end = nullptr;
      numbers.push_back(std::strtod(at, &end));
      at = end - 1;
    }
  }
  for (Outline& ring : rings) {
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) area += cross(ring[i], ring[(i + 1) % ring.size()]);
    if ((area > 0) != (&ring == &rings.front())) ring = reversed(ring);
  }
  return rings;
}

TEST_F(Triangulators, TileEveryShapeInEveryPlane) {
  const std::map<std::string, Outlines> shapes{
      {"convex", {regularOutline({3, 4}, 10, 37)}},
      {"comb", {comb(15)}},
      {"spiral", {spiral()}},
      {"collinear", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 2}, {1, 1}}}},
      {"frame", {square(0, 0, 10), squareHole(3, 3, 4)}},
      {"round holes", perforatedSquare(6, 32)},
      {"triangular holes", perforatedSquare(12, 3)},
      {"touching hole", {square(0, 0, 10), {{0, 0}, {1, 3}, {3, 1}}}},
      {"touching, then bridged", {square(0, 0, 10), {{0, 0}, {1, 3}, {3, 1}}, squareHole(6, 6, 2)}},
      {"touching at a bridge's end", {square(0, 0, 10), squareHole(2, 2, 1), {{0, 0}, {6, 2}, {6, 1}}}},
      {"touching past a bridge's end", {square(0, 0, 10), squareHole(2, 2, 1), {{0, 0}, {1, 6}, {2, 6}}}},
      {"hole close to a corner", {square(0, 0, 10), squareHole(0.01, 0.012, 1)}},
      {"touching the boundary through another hole",
       {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, {{6, 2}, {7, 4}, {9, 1}}, {{5, 0}, {4, 2}, {6, 2}}}},
  };
  const Vec3 tilted = normalized({1, 2, 3});
  const std::pair<Vec3, Vec3> planes[] = {{{1, 0, 0}, {0, 1, 0}},
                                          {{0, 1, 0}, {1, 0, 0}},
                                          {{0, 0, 1}, {0, 1, 0}},
                                          {tilted, normalized(cross(tilted, {2, -1, 1}))}};
  for (const auto& [name, outlines] : shapes) {
    for (const auto& [u, v] : planes) {
      SCOPED_TRACE(testing::Message() << name << " about " << cross(u, v));
      expectBothTile(PlanarPolygon{outlines, u, v});
    }
  }
}

TEST_F(Triangulators, TileRandomPolygons) {
  std::mt19937 random{8};
  for (int trial = 0; trial < 200 && !HasFailure(); ++trial) {
    SCOPED_TRACE(trial);
    expectBothTile(PlanarPolygon{randomPolygon(random, trial % 2)});
  }
}

// Rows of fine holes make slivers, which the first tolerances refuse; the other two planes then see the plate edge-on.
TEST_F(Triangulators, RetryUntilFineHolesAreTiled) {
  std::mt19937 random{4};
  int retried = 0;
  for (int trial = 0; trial < 12; ++trial) {
    Outlines outlines = perforatedSquare(5, 64);
    std::shuffle(outlines.begin() + 1, outlines.end(), random);
    for (Outline& outline : outlines)
      for (Vec2& point : outline) point = point / (10 + trial);
    PlanarPolygon polygon{outlines};
    expectBothTile(polygon);
    EXPECT_EQ(DisplayResult(polygon, 1).error, 0);
    retried += !takeReports().empty();
  }
  EXPECT_GT(retried, 0);
}

// A coast with 15 islands, some nearer the shore or each other than the square root of the coarse tolerance. The loop
// splitter takes that as the squared distance within which a hole's vertex and the boundary's are one, and each of its
// two retries lowers it only just past the closest pair met. Seen along the normal, with only the best plane tried or
// the other two edge-on, that leaves a pair too close; tilted, the other planes foreshorten the gaps, and their pairs
// lower it far enough. Display starts from the squared length of the shortest side and tiles it every way.
TEST_F(Triangulators, TileACoastWithIslands) {
  const Outlines rings = corpusPolygon("holes-15.json");
  const Vec3 tilted = normalized({1, 2, 3});
  const std::pair<Vec3, Vec3> planes[] = {{{1, 0, 0}, {0, 1, 0}}, {tilted, normalized(cross(tilted, {2, -1, 1}))}};
  for (const auto& [u, v] : planes) {
    SCOPED_TRACE(testing::Message() << "about " << cross(u, v));
    PlanarPolygon polygon{rings, u, v};
    ASSERT_EQ(std::pair(polygon.cornerCount(), std::ssize(polygon.vertices)), std::pair(1401, std::ptrdiff_t{1401}));
    for (std::uint8_t mode : {0, 1}) {
      DisplayResult display{polygon, mode};
      ASSERT_EQ(display.error, 0);
      expectTiling(polygon, display.triangles());
      expectConsistentEdges(polygon, display);
    }
    takeReports();

    const bool alongNormal = polygon.normal.z == 1;
    Split always{polygon.asSolid(), Split::Always};
    if (alongNormal) {
      EXPECT_EQ(lastReport(), (standin::SentReport{23, icodText(5, "SCATR0")}));
    } else {
      ASSERT_EQ(always.error, 0);
      always.expectSoundRecord();
      expectTiling(polygon, always.triangles());
    }
    Split{polygon.asSolid(), Split::KeepingPartial};
    EXPECT_EQ(lastReport(), (standin::SentReport{23, icodText(5, "SCATR1")}));
  }
}

// A lake with 1,443 islands, 124 of whose vertices are shared by two rings. Display cuts it into its triangles; a
// loop record has no room for them.
TEST_F(Triangulators, TileALakeOfManyIslandsForDisplayOnly) {
  PlanarPolygon polygon{corpusPolygon("holes-1443.json")};
  ASSERT_EQ(std::pair(polygon.cornerCount(), std::ssize(polygon.vertices)), std::pair(12864, std::ptrdiff_t{12740}));
  DisplayResult display{polygon};
  ASSERT_EQ(display.error, 0);
  EXPECT_EQ(display.records().size(), 15500);
  expectTiling(polygon, display.triangles());
  expectConsistentEdges(polygon, display);

  Split{polygon.asSolid(), Split::Always};
  EXPECT_EQ(takeReports(), (Reports{{62, icodText(1, "SCATR0")}}));
}

/// The choice of bridges and ears, made by plain scans of everything.
class PlainTriangulator {
 public:
  explicit PlainTriangulator(const PlanarPolygon& polygon)
      : vertices_(polygon.vertices), ring_(polygon.rings[0]), holes_(polygon.rings.begin() + 1, polygon.rings.end()) {}

  Triangles run() {
    while (!holes_.empty())
      for (std::size_t k = 0; k < holes_.size();) k += !join(k);
    // Passes from the first corner on. A refused corner waits until a neighbour is cut; after the last corner is cut
    // the pass goes on from the first.
    Triangles triangles;
    std::vector<bool> refused(ring_.size());
    for (bool cut = true; cut && ring_.size() >= 3;) {
      cut = false;
      for (int tip = 0; tip < std::ssize(ring_) && ring_.size() >= 3;) {
        const std::array<int, 3> ear{at(ring_, tip - 1), at(ring_, tip), at(ring_, tip + 1)};
        if (refused[tip] || !isEar(ear)) {
          refused[tip++] = true;
          continue;
        }
        triangles.push_back(ear);
        cut = true;
        refused[(tip + ring_.size() - 1) % ring_.size()] = refused[(tip + 1) % ring_.size()] = false;
        ring_.erase(ring_.begin() + tip);
        refused.erase(refused.begin() + tip);
        if (tip == std::ssize(ring_)) tip = 0;
      }
    }
    return triangles;
  }

 private:
  using Ring = std::vector<int>;
  static constexpr double kMerge = 0.0008, kFlat = 0.001;

  static int at(const Ring& ring, int i) { return ring[(i + ring.size()) % ring.size()]; }
  Vec2 point(int vertex) const { return {vertices_[vertex - 1].x, vertices_[vertex - 1].y}; }
  double depth(int a, int b, int x) const {
    return cross(point(b) - point(a), point(x) - point(a)) / length(point(b) - point(a));
  }

  bool isEar(const std::array<int, 3>& ear) const {
    const auto [p, c, q] = ear;
    if (!(depth(p, c, q) > kFlat && depth(q, p, c) > kFlat)) return false;
    const auto inBounds = [&](int x, int axis) {
      const auto [low, high] = std::minmax({point(p)[axis], point(c)[axis], point(q)[axis]});
      return point(x)[axis] >= low - kFlat && point(x)[axis] <= high + kFlat;
    };
    return std::none_of(ring_.begin(), ring_.end(), [&](int x) {
      return x != p && x != c && x != q && inBounds(x, 0) && inBounds(x, 1) &&
             std::min({depth(p, c, x), depth(c, q, x), depth(q, p, x)}) > -kFlat;
    });
  }

  bool opens(const Ring& ring, int i, int target) const {
    double toTarget = 0, toNext = 0;
    int error = 0;
    testba(ring[i], at(ring, i - 1), at(ring, i + 1), target, vertices_.data(), 1, 2, kMerge, toTarget, toNext, error);
    return toTarget > toNext;
  }

  bool crosses(const Ring& ring, Vec2 from, Vec2 to, Vec2 spared) const {
    int hit = 0, error = 0;
    for (int i = 0; i < std::ssize(ring) && !hit; ++i) {
      const Vec2 a = point(ring[i]), b = point(at(ring, i + 1));
      calint(from.x, from.y, to.x, to.y, a.x, a.y, b.x, b.y, spared.x, spared.y, kMerge, hit, error);
    }
    return hit;
  }

  bool join(std::size_t k) {
    Ring hole = holes_[k];
    std::vector<std::tuple<double, int, int>> left;
    for (int i = 0; i < std::ssize(ring_); ++i)
      for (int j = 0; j < std::ssize(hole); ++j)
        left.emplace_back(squaredLength(point(ring_[i]) - point(hole[j])), i, j);

    for (int taken = 0; !left.empty(); ++taken) {
      const auto best =
          std::min_element(left.begin(), left.end(), [](auto& a, auto& b) { return get<0>(a) < get<0>(b); });
      const auto [squared, i, j] = *best;
      if (taken < 20) *best = left.back();
      left.erase(taken < 20 ? left.end() - 1 : best);

      const Vec2 from = point(hole[j]), to = point(ring_[i]);
      if (!opens(ring_, i, hole[j]) || !opens(hole, j, ring_[i]) || crosses(ring_, from, to, to) ||
          std::any_of(holes_.begin(), holes_.end(), [&](const Ring& other) { return crosses(other, from, to, from); }))
        continue;
      std::rotate(hole.begin(), hole.begin() + j, hole.end());
      hole.insert(hole.end(), {hole[0], ring_[i]});
      ring_.insert(ring_.begin() + i + 1, hole.begin(), hole.end());
      holes_.erase(holes_.begin() + k);
      return true;
    }
    return false;
  }

  std::vector<Vec3> vertices_;
  Ring ring_;
  std::vector<Ring> holes_;
};

TEST_F(Triangulators, TheirIndexesChooseWhatPlainScansWould) {
  std::mt19937 random{21};
  for (int trial = 0; trial < 200; ++trial) {
    PlanarPolygon polygon{randomPolygon(random, trial % 4)};
    const Triangles expected = PlainTriangulator{polygon}.run();
    ASSERT_EQ(DisplayResult{polygon}.triangles(), expected) << trial;
    ASSERT_EQ(Split(polygon.asSolid(), Split::Always).triangles(), expected) << trial;
  }
}

TEST_F(Triangulators, EndWithAStatusOnWhatIsNoPolygon) {
  const std::pair<const char*, Outlines> cases[] = {
      {"bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}},
      {"clockwise", {squareHole(0, 0, 4)}},
      {"hole outside", {square(0, 0, 4), squareHole(6, 6, 1)}},
      {"hole turning the wrong way", {square(0, 0, 4), square(1, 1, 1)}},
      {"two vertices at one place", {square(0, 0, 4), {{1e-9, 1e-9}, {1, 2}, {2, 1}}}},
  };
  for (const auto& [name, outlines] : cases) {
    SCOPED_TRACE(name);
    PlanarPolygon polygon{outlines};
    for (std::uint8_t mode : {0, 1}) {
      const DisplayResult display{polygon, mode};
      EXPECT_EQ(display.error, TriangulationStatus::Impossible);
      EXPECT_EQ(takeReports().back(), (standin::SentReport{-2, icodText(3, "YSTACT")}));
      EXPECT_EQ(display.clip.handle, 0);
      EXPECT_EQ(display.table.handle == 0, mode == 1);
    }
    OwnedPolySolid before = polygon.asSolid();
    Split split{before, Split::Always};
    EXPECT_EQ(split.error, Status::Malformed);
    EXPECT_EQ(wordsOf(split.original), wordsOf(before));
  }

  PlanarPolygon coincident{cases[4].second};
  takeReports();
  DisplayResult{coincident, 0};
  EXPECT_EQ(
      takeReports(),
      (Reports{{-2, "ICOD =           3   (YSYCCM);"}, {-3, icodText(0, "YSTCTR")}, {-2, icodText(3, "YSTACT")}}));
}

// Every corner of a strip thinner than the length tolerance is too flat for an ear, however often it is retried. Ten
// times the fine tolerance, the same strip is two triangles that keep its area of 10 by 0.01.
TEST_F(Triangulators, GiveUpOnAStripThinnerThanTheTolerance) {
  PlanarPolygon strip{{{{0, 0}, {10, 0}, {10, 1e-4}, {0, 1e-4}}}};
  const DisplayResult display{strip};
  EXPECT_EQ(display.error, TriangulationStatus::Impossible);
  EXPECT_EQ(takeReports(),
            (Reports{{-1, icodText(2, "YSTCTR")}, {-1, icodText(2, "YSTCTR")}, {-2, icodText(3, "YSTACT")}}));
  EXPECT_NE(display.table.handle, 0);

  PlanarPolygon wider{{{{0, 0}, {10, 0}, {10, 0.01}, {0, 0.01}}}};
  DisplayResult drawn{wider};
  ASSERT_EQ(drawn.error, 0);
  const Triangles triangles = drawn.triangles();
  ASSERT_EQ(triangles.size(), 2u);
  double area = 0;
  for (const auto& [a, b, c] : triangles) {
    const Vec3 &p = wider.vertices[a - 1], &q = wider.vertices[b - 1], &r = wider.vertices[c - 1];
    area += length(cross(q - p, r - p)) / 2;
  }
  EXPECT_NEAR(area, 0.1, 1e-12);
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(Triangulators, SurviveScribbles) {
  std::mt19937 random{3};
  for (int trial = 0; trial < 400; ++trial) {
    Outlines outlines(1 + random() % 4);
    for (Outline& outline : outlines)
      for (int n = 3 + random() % 25; n > 0; --n) outline.push_back({1.0 * (random() % 12), 1.0 * (random() % 12)});
    PlanarPolygon polygon{outlines};
    if (trial % 10 == 0) polygon.vertices[1].x = trial % 20 ? std::nan("") : 1e300;
    const int status = DisplayResult{polygon, 1}.error;
    EXPECT_TRUE(status == 0 || status == TriangulationStatus::Impossible);
    for (Split::Entry entry : {Split::IfWarped, Split::Always, Split::KeepingPartial}) {
      Split split{polygon.asSolid(), entry};
      if (split.count > 1) split.expectSoundRecord();
    }
  }
}

TEST_F(Triangulators, DisplayEdgesAreNumberedOnFromTheBridge) {
  PlanarPolygon frame{{square(0, 0, 10), squareHole(3, 3, 4)}};
  DisplayResult display{frame};
  std::multiset<int> added;
  for (const auto& [corners] : display.records())
    for (const ContourEntry& corner : corners)
      if (corner.edge > 8) added.insert(corner.edge);
  EXPECT_EQ(added, (std::multiset{9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16}));

  PlanarPolygon triangle{{{{0, 0}, {1, 0}, {0, 1}}}};
  EXPECT_EQ(DisplayResult{triangle}.triangles(), (Triangles{{3, 1, 2}}));
  EXPECT_EQ(triangle.contour().highestEdge, 3);
}

// Each call that finds too little room stops; the next, with status 1, may be given the table at another place.
TEST_F(Triangulators, TheLoopTableListsEdgesAndResumesWhenGivenRoom) {
  OwnedPolySolid solid = PlanarPolygon{{square(0, 0, 1)}}.asSolid();
  ScopedTriangulationTables tables;
  std::vector<std::uint64_t> units(LoopTriangleTable::unitsFor(4, 2));
  LoopTriangleTable* table = new (units.data()) LoopTriangleTable{.edgeRoom = 4, .triangleRoom = 2};
  RetryTolerance shortest{0.001}, flattest{0.001};
  const auto triangulate = [&](int status, int room) {
    trian3(solid->vertices().data(), 4, solid->edges().data(), 4, firstLoopOf(solid), firstLoopOf(solid), shortest,
           flattest, platform::data, tables.runContours, tables.runIndex, tables.clipContour, *table, room, status,
           ProjectionMode::BestOnly);
    return status;
  };

  EXPECT_EQ(triangulate(0, LoopTriangleTable::unitsFor(1, 0)), TriangulationStatus::NeedsRoom);
  EXPECT_EQ(triangulate(1, LoopTriangleTable::unitsFor(4, 2)), TriangulationStatus::NeedsRoom);
  std::vector<std::uint64_t> moved(LoopTriangleTable::unitsFor(8, 2));
  std::copy(units.begin(), units.end(), moved.begin());
  std::fill(units.begin(), units.end(), 0);
  table = reinterpret_cast<LoopTriangleTable*>(moved.data());
  ASSERT_EQ(triangulate(1, LoopTriangleTable::unitsFor(8, 2)), 0);
  const auto words = [&](int first, int count) {
    const auto* word = reinterpret_cast<std::int16_t*>(&moved[first - 1]);
    return std::vector<int>(word, word + count);
  };
  EXPECT_EQ(std::tuple(words(1, 12)[4], words(1, 12)[6], words(1, 12)[8]), std::tuple(5, 8, 2));
  EXPECT_EQ(words(12, 8), (std::vector{5, 0, 4, 2, 0, 0, 1, 2}));
  EXPECT_EQ(words(table->triangleUnit, 16), (std::vector{4, 4, 1, 1, 2, 5, 0, 0, 4, 5, 2, 2, 3, 3, 0, 0}));
  EXPECT_EQ(std::count(units.begin(), units.end(), 0), std::ssize(units));
  // Only a stop for room can be resumed, and only 0 or 1 can be given.
  EXPECT_EQ(triangulate(1, 99), TriangulationStatus::TooCoarse);
  EXPECT_EQ(triangulate(5, 99), TriangulationStatus::TooCoarse);

  shortest = {2};
  EXPECT_EQ(triangulate(0, 99), TriangulationStatus::TooCoarse);
  EXPECT_DOUBLE_EQ(shortest.suggested, 0.8);
  std::swap(firstRunOf(solid)[2], firstRunOf(solid)[3]);
  EXPECT_EQ(triangulate(0, 99), TriangulationStatus::Impossible);
}

// The room for triangles is the caller's and stays as given. The table is written only where it holds every triangle,
// should there be more than that room.
TEST_F(Triangulators, TheLoopTableKeepsTheTriangleRoomItIsGiven) {
  OwnedPolySolid solid = PlanarPolygon{{square(0, 0, 1)}}.asSolid();
  for (const auto& [room, expected, triangles] :
       {std::tuple(LoopTriangleTable::unitsFor(8, 1), 1, 0), std::tuple(LoopTriangleTable::unitsFor(8, 2), 0, 2)}) {
    ScopedTriangulationTables tables;
    std::vector<std::uint64_t> units(LoopTriangleTable::unitsFor(8, 2));
    auto* table = new (units.data()) LoopTriangleTable{.edgeRoom = 8, .triangleRoom = 1};
    RetryTolerance shortest{0.001}, flattest{0.001};
    int status = 0;
    trian3(solid->vertices().data(), 4, solid->edges().data(), 4, firstLoopOf(solid), firstLoopOf(solid), shortest,
           flattest, platform::data, tables.runContours, tables.runIndex, tables.clipContour, *table, room, status,
           ProjectionMode::BestOnly);
    EXPECT_EQ(status, expected);
    EXPECT_EQ(std::tuple(table->edgeRoom, table->triangleRoom, table->triangleCount), std::tuple(8, 1, triangles));
  }
}

// Where a contour runs along one side more than once, each pass has a record of its own, and an ear that closes on
// that side takes the first of them; the last ear closes on the contour's own third side.
TEST_F(Triangulators, AnEarClosesOnTheFirstRecordOfASideRunAlongTwice) {
  using Records = std::vector<std::array<int, 6>>;
  const auto triangulate = [](const Outline& outline) {
    OwnedPolySolid solid = PlanarPolygon{{outline}}.asSolid();
    ScopedTriangulationTables tables;
    std::vector<std::uint64_t> units(LoopTriangleTable::unitsFor(16, 16));
    auto* table = new (units.data()) LoopTriangleTable{.edgeRoom = 16, .triangleRoom = 16};
    RetryTolerance shortest{0.001}, flattest{0.001};
    int status = 0;
    trian3(solid->vertices().data(), solid->vertexCount, solid->edges().data(), solid->edgeCount, firstLoopOf(solid),
           firstLoopOf(solid), shortest, flattest, platform::data, tables.runContours, tables.runIndex,
           tables.clipContour, *table, static_cast<int>(units.size()), status, ProjectionMode::BestOnly);
    Records edges, triangles;
    for (const auto& [index, solidEdge, a, b, spare, sides] : table->edges())
      edges.push_back({index, solidEdge, a, b, sides[0], sides[1]});
    for (const auto& [c, spare] : table->triangles())
      triangles.push_back({c[0].vertex, c[0].edge, c[1].vertex, c[1].edge, c[2].vertex, c[2].edge});
    return std::tuple(status, edges, triangles);
  };

  // A triangle whose contour runs from 2 to 3 three times. The one ear, at 1, closes on record 2; what is left has no
  // width.
  EXPECT_EQ(
      triangulate({{1, 1}, {0, 2}, {1, 0}, {0, 2}, {1, 0}}),
      std::tuple(
          TriangulationStatus::TooCoarse,
          Records{{1, 1, 1, 2, 1, 0}, {2, 2, 2, 3, 1, 0}, {3, 2, 3, 2, 0, 0}, {4, 2, 2, 3, 0, 0}, {5, 3, 3, 1, 1, 0}},
          Records{{3, 5, 1, 1, 2, 2}}));

  // A triangle 2, 3, 4 with a slit from its corner 2 to the point 1 inside it: each side of the slit borders one
  // triangle, the second through the last ear.
  EXPECT_EQ(triangulate({{1, 1}, {1, 0}, {2, 1}, {0, 2}, {1, 0}}),
            std::tuple(0,
                       Records{{1, 1, 1, 2, 1, 0},
                               {2, 2, 2, 3, 1, 0},
                               {3, 3, 3, 4, 2, 0},
                               {4, 4, 4, 2, 3, 0},
                               {5, 1, 2, 1, 3, 0},
                               {6, 0, 1, 3, 1, 2},
                               {7, 0, 1, 4, 2, 3}},
                       Records{{1, 1, 2, 2, 3, 6}, {1, 6, 3, 3, 4, 7}, {1, 7, 4, 4, 2, 5}}));
}

// A triangulation that fails after its edge block is laid out leaves in the table what it had recorded: the head, the
// edge records with the triangles along them, and the triangles cut so far. The contour and the two tolerances to retry
// with are as the last ear tried left them.
TEST_F(Triangulators, AFailedLoopTableHoldsWhatWasRecorded) {
  using Words = std::vector<int>;
  struct Case {
    Outline outline;
    double shortest;
    int status;
    Words head;  // words 1, 3, 4, 5, 7, 9 and 11
    Words edges;
    Words triangles;
    std::pair<double, double> suggested;  // the two tolerances to retry with
    Words clip;                           // units in use, then the entries left
    double flattest = 0.001;
  };
  const std::vector<Case> cases{
      // Every side is too short: the contour's own edges and no triangle.
      {square(0, 0, 1),
       2,
       TriangulationStatus::TooCoarse,
       {4, 36, 0, 4, 16, 0, 16},
       {1, 1, 1, 2, 0, 0, 0, 0, 2, 2, 2, 3, 0, 0, 0, 0, 3, 3, 3, 4, 0, 0, 0, 0, 4, 4, 4, 1, 0, 0, 0, 0},
       {},
       {0.8, 0.001},
       {3, -1, 1, -2, 2, -3, 3, -4, 4}},
      // A triangle whose contour runs from 2 to 3 three times: one ear, and what is left has no width.
      {{{1, 1}, {0, 2}, {1, 0}, {0, 2}, {1, 0}},
       0.001,
       TriangulationStatus::TooCoarse,
       {4, 36, 0, 5, 16, 1, 16},
       {1, 1, 1, 2, 0, 0, 1, 0, 2, 2, 2, 3, 0, 0, 1, 0, 3, 2, 3, 2,
        0, 0, 0, 0, 4, 2, 2, 3, 0, 0, 0, 0, 5, 3, 3, 1, 0, 0, 1, 0},
       {3, 5, 1, 1, 2, 2, 0, 0},
       {0, 0.001},
       {3, -2, 2, -3, 3, -2, 4, -3, 2}},
      // Two triangles that touch at the vertex 3. The ear at 1 closes on the side from 2 to 3, which the third ear
      // then needs as its first side: that ear is counted, with its two contour sides and no closing side, and the
      // side from 3 to 5 does not get it.
      {{{1, 1}, {0, 2}, {0, 0}, {-1, -2}, {1, -2}, {0, 0}},
       0.001,
       TriangulationStatus::Impossible,
       {4, 36, 0, 6, 16, 3, 16},
       {1, 1, 1, 2, 0, 0, 1, 0, 2, 2, 2, 3, 0, 0, 1, 0, 3, 3, 3, 4, 0, 0, 2, 0,
        4, 4, 4, 5, 0, 0, 2, 0, 5, 5, 5, 3, 0, 0, 2, 0, 6, 6, 3, 1, 0, 0, 1, 0},
       {3, 6, 1, 1, 2, 2, 0, 0, 3, 3, 4, 4, 5, 5, 0, 0, 2, 2, 3, 5, 5, 0, 0, 0},
       {0, 0.001},
       {3, -2, 2, 3, 5, -5, 5, -3, 2}},
      // The same, with the second triangle's corner at 3 convex from the start: the ear at 3 is the second one cut and
      // fails on the side from 2 to 3. It ends the triangulation before any ear of the other triangle is tried, so a
      // nearly flat one there lowers no tolerance, and the contour keeps its other corners as they were.
      {{{1, 1}, {0, 2}, {0, 0}, {1.5, -1}, {1.5, -3}, {2.5, -1.5}, {0, 0}},
       0.001,
       TriangulationStatus::Impossible,
       {4, 36, 0, 7, 16, 2, 16},
       {1, 1, 1, 2, 0, 0, 1, 0, 2, 2, 2, 3, 0, 0, 1, 0, 3, 3, 3, 4, 0, 0, 0, 0, 4, 4, 4, 5,
        0, 0, 0, 0, 5, 5, 5, 6, 0, 0, 0, 0, 6, 6, 6, 3, 0, 0, 0, 0, 7, 7, 3, 1, 0, 0, 1, 0},
       {3, 7, 1, 1, 2, 2, 0, 0, 2, 2, 3, 3, 4, 0, 0, 0},
       {0, 0.25},
       {4, -2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 3, 2},
       0.25},
  };
  for (const bool resumed : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(resumed ? "resumed" : "in one call");
      OwnedPolySolid solid = PlanarPolygon{{c.outline}}.asSolid();
      ScopedTriangulationTables tables;
      std::vector<std::uint64_t> units(LoopTriangleTable::unitsFor(16, 16));
      auto* table = new (units.data()) LoopTriangleTable{.edgeRoom = 16, .triangleRoom = 16};
      RetryTolerance shortest{c.shortest}, flattest{c.flattest};
      int status = 0;
      const auto triangulate = [&](int room) {
        trian3(solid->vertices().data(), solid->vertexCount, solid->edges().data(), solid->edgeCount,
               firstLoopOf(solid), firstLoopOf(solid), shortest, flattest, platform::data, tables.runContours,
               tables.runIndex, tables.clipContour, *table, room, status, ProjectionMode::BestOnly);
      };
      if (resumed) {
        // Without room for the triangles cut before the failure the call stops; given the room, the next one fails as
        // one call does, with the same tolerances to retry with.
        triangulate(LoopTriangleTable::unitsFor(16, 0));
        if (!c.triangles.empty()) {
          EXPECT_EQ(status, TriangulationStatus::NeedsRoom);
        }
        if (status != TriangulationStatus::NeedsRoom) continue;
      }
      triangulate(static_cast<int>(units.size()));
      const auto words = [&](int unit, int count) {
        const auto* word = reinterpret_cast<const std::int16_t*>(&units[unit - 1]);
        return Words(word, word + count);
      };
      const Words head = words(1, 12);
      EXPECT_EQ(status, c.status);
      EXPECT_EQ((Words{head[0], head[2], head[3], head[4], head[6], head[8], head[10]}), c.head);
      EXPECT_EQ(words(4, std::ssize(c.edges)), c.edges);
      EXPECT_EQ(words(36, std::ssize(c.triangles)), c.triangles);
      EXPECT_EQ(std::pair(shortest.suggested, flattest.suggested), c.suggested);
      const PairList& clip = *entryAt<PairList>(platform::data, tables.clipContour.start + 1);
      Words left{clip.unitsUsed};
      for (const VertexEdgePair& entry : clip.entries()) left.insert(left.end(), {entry.vertex, entry.edge});
      EXPECT_EQ(left, c.clip);
    }
}

// A later plane that cannot merge the holes for lack of memory leaves the table as the plane before it left it.
TEST_F(Triangulators, AMergeRefusedInALaterPlaneLeavesTheTableOfTheFirst) {
  OwnedPolySolid solid = PlanarPolygon{{square(0, 0, 3), squareHole(1, 1, 1)}}.asSolid();
  using Words = std::vector<std::uint64_t>;
  const auto triangulate = [&](int mode, int refused) {
    ScopedTriangulationTables tables;
    Words units(LoopTriangleTable::unitsFor(16, 16));
    new (units.data()) LoopTriangleTable{.edgeRoom = 16, .triangleRoom = 16};
    // Too thick a margin for any ear: each plane fails once its edges are recorded.
    RetryTolerance shortest{0.001}, flattest{5};
    int status = 0;
    const std::int64_t before = standin::allocationCount();
    standin::failAllocation(refused);
    trian3(solid->vertices().data(), solid->vertexCount, solid->edges().data(), solid->edgeCount, firstLoopOf(solid),
           firstLoopOf(solid), shortest, flattest, platform::data, tables.runContours, tables.runIndex,
           tables.clipContour, *reinterpret_cast<LoopTriangleTable*>(units.data()), static_cast<int>(units.size()),
           status, mode);
    return std::tuple(status, units, standin::allocationCount() - before);
  };

  const auto [firstStatus, firstTable, firstAllocations] = triangulate(ProjectionMode::BestOnly, 0);
  ASSERT_EQ(firstStatus, TriangulationStatus::TooCoarse);
  const auto& head = *reinterpret_cast<const LoopTriangleTable*>(firstTable.data());
  // The eight sides, and the bridge to the hole once for both ways along it.
  EXPECT_EQ(std::tuple(head.edgeUnit, head.edgeCount, head.triangleCount), std::tuple(4, 9, 0));

  const auto [status, table, allocations] = triangulate(ProjectionMode::AllThree, firstAllocations + 1);
  EXPECT_TRUE(standin::allocationFailed());
  EXPECT_EQ(status, Status::NoMemory);
  EXPECT_EQ(table, firstTable);
}

TEST_F(Triangulators, ASegmentHoldsItsEndButNotItsStart) {
  const auto hits = [&](Vec2 a, Vec2 b, Vec2 spared = {9, 9}) {
    int hit = -1;
    calint(0, 0, 2, 0, a.x, a.y, b.x, b.y, spared.x, spared.y, 1e-6, hit, error);
    return hit;
  };
  EXPECT_EQ((std::array{hits({1, -1}, {1, 1}), hits({1, 1}, {1, 0}), hits({1, 0}, {1, 1}), hits({3, -1}, {3, 1}),
                        hits({1, 1}, {1, 0}, {1, 0}), hits({1, 0}, {1, 0})}),
            (std::array{1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(error, TriangulationStatus::DegenerateEdge);
}

TEST_F(Triangulators, OnlyAWarpedLoopNeedsSplitting) {
  OwnedPolySolid flat = cubeFacets().solid();
  firstLoopOf(flat, 2).normal = {0.6, 0, 0.8};
  Split kept{flat, Split::IfWarped, 2};
  EXPECT_EQ(std::tuple(kept.error, kept.count, kept.handle), std::tuple(0, 1, 0));
  EXPECT_TRUE(isNear(firstLoopOf(kept.original, 2).normal, {0, 0, 1}));

  Facets warped = cubeFacets();
  warped.vertices[6].z += 0.01;
  Split split{warped.solid(), Split::IfWarped, 2};
  EXPECT_EQ(std::tuple(split.error, split.count, split.solid().edgeTableUnit), std::tuple(0, 2, 78 + 10 - 6));
  EXPECT_EQ(split.solid().edges()[13].mark, 2);

  for (int face : {1, 2, 3, 4, 5, 6}) split.splitFace(face, Split::Always);
  split.expectSoundRecord();
  EXPECT_EQ(std::tuple(verdictOn(split.solid()), split.solid().edgeCount), std::tuple(0, 18));
  for (const PolyFace& face : split.solid().faces()) EXPECT_EQ(face.loopCount, 2);
}

TEST_F(Triangulators, TheMesherKeepsTheEarsOfALoopThatCannotBeFinished) {
  // A square with a spike of no width.
  Split split{PlanarPolygon{{{{0, 0}, {4, 0}, {4, 4}, {4, 7}, {4, 9}, {4, 6}, {4, 4}, {0, 4}}}}.asSolid(),
              Split::KeepingPartial};
  EXPECT_EQ(std::pair(split.error, split.count), std::pair(Status::Malformed, 3));
  split.expectSoundRecord();
  EXPECT_EQ(edgeCountOf(split.solid().atUnit<PolyLoop>(split.loopUnit)), 6);
}

// Three corners that no ear could take stand as a triangle only when they turn the loop's way and lie inside it: on a
// loop that crosses itself they may be turned, or lie on one line.
TEST_F(Triangulators, TheMesherKeepsNoTurnedTriangle) {
  const std::pair<const char*, Outline> cases[] = {
      {"turned", {{10, 6}, {7, 11}, {0, 3}, {1, 5}}},
      {"on one line", {{4, 11}, {7, 6}, {6, 5}, {5, 5}, {8, 5}}},
  };
  for (const auto& [name, outline] : cases) {
    SCOPED_TRACE(name);
    OwnedPolySolid before = PlanarPolygon{{outline}}.asSolid();
    Split split{before, Split::KeepingPartial};
    EXPECT_EQ(std::pair(split.error, split.count), std::pair(Status::Malformed, 1));
    EXPECT_EQ(takeReports(), (Reports{{23, icodText(6, "SCATR1")}}));
    EXPECT_EQ(wordsOf(split.original), wordsOf(before));
  }

  std::mt19937 random{5};
  int splits = 0;
  for (int trial = 0; trial < 400; ++trial) {
    Outline outline;
    for (int n = 4 + random() % 10; n > 0; --n) outline.push_back({1.0 * (random() % 12), 1.0 * (random() % 12)});
    const PlanarPolygon polygon{{outline}};
    Split partial{polygon.asSolid(), Split::KeepingPartial};
    if (partial.error != 0 || partial.count == 1) continue;
    ++splits;
    SCOPED_TRACE(trial);
    for (const auto& [a, b, c] : partial.triangles()) {
      const Vec3 &p = polygon.vertices[a - 1], &q = polygon.vertices[b - 1], &r = polygon.vertices[c - 1];
      ASSERT_GT(dot(cross(q - p, r - p), polygon.normal), 0);
    }
    for (const PolyLoop& loop : partial.solid().faces().nth(1).loops())
      ASSERT_TRUE(isNear(loop.normal, polygon.normal));
  }
  EXPECT_GT(splits, 10);
}

TEST_F(Triangulators, RefuseWhatTheRecordCannotHold) {
  const auto refusal = [](OwnedPolySolid solid) {
    Split{std::move(solid), Split::Always};
    return takeReports().back();
  };
  const auto disc = [](int sides) { return PlanarPolygon{{regularOutline({0, 0}, 1e5, sides)}}.asSolid(); };
  EXPECT_EQ(refusal(disc(10925)), (standin::SentReport{62, icodText(1, "SCATR0")}));
  EXPECT_EQ(refusal(disc(6600)), (standin::SentReport{62, icodText(6, "SCATR0")}));
  EXPECT_EQ(refusal(PlanarPolygon{{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}}.asSolid()),
            (standin::SentReport{64, icodText(9, "SCATR0")}));

  OwnedPolySolid full = cubeFacets().solid();
  full->edgeCount = PackedPolySolid::kMaxCount;
  full.setCapacity(full->units());
  EXPECT_EQ(refusal(full), (standin::SentReport{63, icodText(8, "SCATR0")}));
}

TEST_F(Triangulators, FailCleanlyWithoutMemory) {
  PlanarPolygon polygon{perforatedSquare(4, 3)};
  failEachAllocation([&] {
    const int status = DisplayResult{polygon}.error;
    EXPECT_EQ(status, standin::allocationFailed() ? Status::NoMemory : 0);
  });
  OwnedPolySolid before = polygon.asSolid();
  failEachAllocation([&] {
    Split split{before, Split::Always};
    if (!standin::allocationFailed()) return;
    EXPECT_EQ(takeReports().back(), (standin::SentReport{Status::NoMemory, icodText(7, "SCATR0")}));
    EXPECT_EQ(std::pair(wordsOf(split.original), split.capacity), std::pair(wordsOf(before), before.capacity()));
  });

  // Once in a work array of its own, a solid that cannot grow there keeps the capacity that it has: one of the room it
  // was refused would let its caller write past the array's end.
  // The start is kept too, whatever the host wrote into it.
  int refusedSplits = 0;
  failEachAllocation([&] {
    Split split{cubeFacets().solid(), Split::Always};
    if (standin::allocationFailed()) return;
    ASSERT_NE(split.handle, 0);
    standin::edgeAnswers().refusedArraysWriteStart = true;
    const std::tuple kept{split.start, split.handle, split.capacity, split.solid().units()};
    split.splitFace(2, Split::Always);
    standin::edgeAnswers().refusedArraysWriteStart = false;
    if (!standin::allocationFailed()) return;
    ++refusedSplits;
    EXPECT_EQ(std::tuple(split.error, split.count), std::tuple(Status::NoMemory, 1));
    EXPECT_EQ(std::tuple(split.start, split.handle, split.capacity, split.solid().units()), kept);
  });
  // Its four work tables and the solid's array.
  EXPECT_EQ(refusedSplits, 5);
}

}  // namespace
}  // namespace yelt
