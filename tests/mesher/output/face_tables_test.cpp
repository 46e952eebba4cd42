// The tables of mode 2, read word by word as the host reads them.
#include "mesher/output/face_tables.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "mesher/options.h"
#include "mesher/scope.h"
#include "platform/system.h"
#include "platform/topology.h"
#include "samples/solids.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/shapes.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using namespace samples;

class FaceTables : public HostTest {
 protected:
  FaceTables() {
    ysyohl(1, 0, error);
    ysyvin(ScopeMode::Outermost, error);
  }
  ~FaceTables() override { ysyvou(error); }

  template <class Entry = int>
  Table<Entry> table(int handle) {
    return locateTable(handle, error).as<Entry>();
  }
  const TessResultTable& resultOf(MeshRun& run, int face) {
    return *locateResult(run.out4.table<FaceResult>()[face].result, error);
  }

  /// The points along the chain at a position, whose bars must follow each other and be of one kind.
  std::vector<Vec3> pointsAlong(const TessResultTable& result, int position, int kind) {
    const Table<int> words = table(result.contours);
    std::vector<Vec3> points;
    for (int number : words.slice(position + 33, words[position + 32])) {
      const TessBar& bar = table<TessBar>(result.bars)[number];
      EXPECT_EQ(bar.kind, kind);
      if (points.empty()) points.push_back(table<Vec3>(result.points)[bar.start]);
      EXPECT_EQ(points.back(), table<Vec3>(result.points)[bar.start]);
      points.push_back(table<Vec3>(result.points)[bar.end]);
    }
    return points;
  }

  /// Checks each record of the shared edges against the faces' tables, and counts those with one and with two faces.
  std::pair<int, int> checkSharedEdges(Element body, std::vector<Element> faces, double step) {
    std::reverse(faces.begin(), faces.end());
    MeshRun run{body, 0.1, step, faces};
    EXPECT_EQ(takeReports(), Reports{});
    const Table<int> words = run.out3.table<int>();
    EXPECT_EQ(words.size(), 5 * words[1] + 5);

    std::pair<int, int> counts;
    Element previous = 0;
    for (const SharedEdgeRecord& edge : words.slice(6, 5 * words[1]).as<SharedEdgeRecord>()) {
      EXPECT_GT(edge.edge, std::exchange(previous, edge.edge));
      const bool shared = edge.face[1] != 0;
      ++(shared ? counts.second : counts.first);
      const TessResultTable& first = resultOf(run, edge.face[0]);
      const std::vector<Vec3> along = pointsAlong(first, edge.chain[0], shared ? BarKind::Border : BarKind::FreeBorder);
      Element name = table(first.contours)[edge.chain[0] + 25];
      if (shared) platform::recsyn(Element{name}, name);
      EXPECT_EQ(name, edge.edge);
      if (!shared) continue;

      const std::vector<Vec3> back = pointsAlong(resultOf(run, edge.face[1]), edge.chain[1], BarKind::Border);
      EXPECT_TRUE(std::equal(along.begin(), along.end(), back.rbegin(), back.rend(),
                             [](const Vec3& one, const Vec3& other) { return distance(one, other) <= 0.001; }));
    }
    return counts;
  }
};

TEST_F(FaceTables, TriangleHasTheDocumentedWords) {
  const Sample wedge = prism({{{0, 0}, {8, 0}, {0, 6}}}, 4);
  MeshRun run{wedge.solid, 0.1, 50, wedge.faces};
  const TessResultTable& top = resultOf(run, 2);
  const auto wordsOf = [&](int handle, int first, int count) {
    const Table<int> words = table(handle).slice(first, count);
    return std::vector<int>{words.begin(), words.end()};
  };

  const int header = run.out4.table<FaceResult>()[2].result;
  EXPECT_EQ(wordsOf(header, 1, 9), (std::vector{5, top.surface, 3, 1, 3, 3, 1, 0, 1}));
  EXPECT_EQ((std::vector{top.sag, top.step, top.sagCopy, top.stepCopy}), (std::vector{0.1, 50.0, 0.1, 50.0}));
  EXPECT_TRUE(isNear(top.box.lowCorner(), {-0.001, -0.001, 3.999}, 1e-6));
  EXPECT_TRUE(isNear(top.box.highCorner(), {8.001, 6.001, 4.001}, 1e-6));
  EXPECT_EQ(wordsOf(top.groups, 1, 4), (std::vector{7, 1, 0, 1}));
  EXPECT_EQ(wordsOf(top.patches, 1, 4), (std::vector{0, 0x10001, 0, 1}));
  EXPECT_EQ(wordsOf(top.cells, 1, 4), (std::vector{1, 7, 0, 1}));
  EXPECT_TRUE(isNear(table<TessCell>(top.cells)[1].normal, {0, 0, 1}));
  EXPECT_EQ(wordsOf(top.cells, 11, 4), (std::vector{3, 1, 2, 3}));
  EXPECT_EQ(wordsOf(top.bars, 1, 9), (std::vector{1, 2, 0, 2, 3, 0, 3, 1, 0}));
  // One block of three chains, of six units each.
  EXPECT_EQ(wordsOf(top.contours, 1, 4), (std::vector{6 + 5 + 18, 1, 3, 3}));
  EXPECT_EQ(wordsOf(top.contours, 13, 2), (std::vector{5 + 18, 3}));
  EXPECT_EQ(wordsOf(top.contours, 23, 3), (std::vector{6, 1, 0}));
}

TEST_F(FaceTables, SharedEdgesLeadToTheSamePointsInBothFaces) {
  for (double step : {0.0, 5.0}) {
    for (const Shape& shape : exactShapes()) {
      SCOPED_TRACE(shape.name);
      const Sample sample = shape.build({tilted()});
      EXPECT_EQ(checkSharedEdges(sample.solid, sample.faces, step).first, 0);
    }
    const Sample box = cuboid();
    EXPECT_EQ(checkSharedEdges(box.solid, box.faces, step), std::pair(0, 12));
    EXPECT_EQ(checkSharedEdges(box.solid, {box.faces[0], box.faces[2]}, step), std::pair(6, 1));
    const Skin skin = openSkin();
    EXPECT_EQ(checkSharedEdges(skin.skin, skin.faces, step), std::pair(6, 2));
  }
}

TEST_F(FaceTables, SharedEdgesStopAtTheNameThatTheHostCannotGive) {
  // While the records are listed the run fails. Once they are, a face whose chains cannot find their records loses its
  // table, and failures being tolerated, the others keep theirs.
  const Sample box = cuboid();
  int listing = 0, filling = 0;
  for (int call = 1;; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    ASSERT_TRUE(standin::failCallOf("giurec", call, 77));
    MeshRun run{box.solid, 0.1, 0, box.faces};
    if (!standin::callFailed()) break;
    const Reports sent = takeReports();
    if (sent.empty()) continue;
    if (sent.front() == standin::SentReport{77, icodText(4, "YSYMID")}) {
      ++listing;
      EXPECT_EQ(run.error, 77);
    } else if (sent.front() == standin::SentReport{77, icodText(12, "YSYMI2")}) {
      ++filling;
      EXPECT_EQ(sent.size(), 1u);
      EXPECT_EQ(run.error, 0);
      std::multiset<int> results;
      for (const FaceResult& face : run.out4.table<FaceResult>()) results.insert(face.result > 0 ? 1 : face.result);
      EXPECT_EQ(results, (std::multiset{-1, 1, 1, 1, 1, 1}));
    }
  }
  EXPECT_EQ(listing, 12);
  EXPECT_GT(filling, 0);
}

TEST_F(FaceTables, EachPatchOfASurfaceHasOneRowWhoseBoxHoldsItsCells) {
  const Sample block = freeFormBlock(3, 2);
  MeshRun run{block.solid, 0.1, 0, {block.faces.back()}};
  const TessResultTable& result = resultOf(run, 1);
  const Table<Vec3> points = table<Vec3>(result.points);

  std::multiset<std::pair<int, int>> rows;
  int cells = 0;
  forEachLinked<TessNode>(locateTable(result.patches, error), 1, [&](const TessNode& row) {
    rows.insert({row.column, row.row});
    forEachLinked<TessCell>(locateTable(result.cells, error), row.first, [&](const TessCell& cell) {
      ++cells;
      FloatBox box = row.box;
      for (int bar : cell.outerBars()) box.add(points[table<TessBar>(result.bars)[bar].end]);
      EXPECT_EQ(box, row.box);
    });
  });
  EXPECT_EQ(rows, (std::multiset<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}));
  EXPECT_EQ(cells, result.cellCount);

  for (int point : points.numbers()) {
    const TessParameter& at = table<TessParameter>(result.parameters)[point];
    EXPECT_NEAR(points[point].x, 20 * (at.column - 1 + at.fraction.x), 1e-6);
    EXPECT_NEAR(points[point].y, 20 * (at.row - 1 + at.fraction.y), 1e-6);
  }
}

TEST_F(FaceTables, CurvedFaceGetsNormalsWithoutItsParameters) {
  setOptions({{Option::PointData, PointBit::Coordinates | PointBit::Normals}});
  const Sample ball = sphere(10);
  MeshRun run{ball.solid, 0.5, 0, ball.faces};
  const TessResultTable& result = resultOf(run, 1);
  EXPECT_EQ(result.parameters, 0);
  ASSERT_EQ(result.normalCount, result.pointCount);
  for (int point : oneTo(result.pointCount))
    EXPECT_TRUE(isNear(table<Vec3>(result.normals)[point], table<Vec3>(result.points)[point] / 10, 1e-3));
}

/// The words of a face's table and of each of its sub-tables, less the handles, which name tables wherever they lie.
std::vector<std::vector<int>> wordsOfResult(int handle) {
  int error = 0;
  const TessResultTable* header = locateResult(handle, error);
  EXPECT_NE(header, nullptr);
  if (!header) return {};
  const TessResultTable& result = *header;
  const Table<const int> headerWords = locateTable(handle, error).as<const int>();
  std::vector<std::vector<int>> words{{headerWords.begin(), headerWords.begin() + 9}};
  words.back().insert(words.back().end(), headerWords.begin() + 17, headerWords.end());
  for (int table : {result.points, result.parameters, result.bars, result.normals, result.contours, result.groups,
                    result.patches, result.cells}) {
    const Table<const int> sub = locateTable(table, error).as<const int>();
    words.emplace_back(sub.begin(), sub.end());
  }
  return words;
}

// A store may move every table whenever it makes one; the tables are then those of a store that keeps them in place,
// with their normals added by the run or afterwards.
TEST_F(FaceTables, AStoreThatMovesItsTablesGivesTheSameTables) {
  const Sample block = freeFormBlock(3, 2);
  for (const int pointData : {PointBit::All, PointBit::Coordinates | PointBit::Parameters}) {
    SCOPED_TRACE(pointData);
    setOptions({{Option::PointData, pointData}, {Option::SharedEdges, 1}});
    std::vector<std::vector<std::vector<int>>> kept[2];
    for (const bool moving : {false, true}) {
      standin::edgeAnswers().tablesMoveWithTheStore = moving;
      MeshRun run{block.solid, 0.5, 0, block.faces};
      ASSERT_EQ(run.error, 0);
      for (const FaceResult& face : run.out4.table<FaceResult>()) {
        ASSERT_GT(face.result, 0);
        int present = 0;
        ASSERT_EQ(ysymi7(face.result, present, error), 0);
        EXPECT_EQ(present != 0, (pointData & PointBit::Normals) != 0);
        kept[moving].push_back(wordsOfResult(face.result));
      }
      const Table<int> shared = run.out3.table<int>();
      kept[moving].push_back({{shared.begin(), shared.end()}});
    }
    EXPECT_EQ(takeReports(), Reports{});
    ASSERT_EQ(kept[0].size(), block.faces.size() + 1);
    EXPECT_FALSE(kept[0][0][4].empty());  // the normals
    EXPECT_TRUE(kept[0] == kept[1]);
  }
}

// Adding normals locates the table (step 1), computes them (step 2), and finds the table again to name their table:
// whichever look-up the store refuses, no table is left that the result does not name.
TEST_F(FaceTables, NormalsThatCannotBeNamedLeaveNoTableBehind) {
  setOptions({{Option::PointData, PointBit::Coordinates | PointBit::Parameters}});
  const Sample ball = sphere(10);
  MeshRun run{ball.solid, 0.5, 0, ball.faces};
  ASSERT_EQ(run.error, 0);
  const int handle = run.out4.table<FaceResult>()[1].result;
  std::set<int> steps;
  for (int call = 1;; ++call) {
    SCOPED_TRACE(call);
    const int tables = standin::live().tables;
    ASSERT_TRUE(standin::failCallOf("yuttab", call, 36));
    int present = -1;
    const int result = ysymi7(handle, present, error);
    if (!standin::callFailed()) {
      EXPECT_EQ(result, 0);
      break;
    }
    EXPECT_EQ(result, 1);
    const Reports reports = takeReports();
    ASSERT_FALSE(reports.empty());
    const std::string& text = reports.back().text;
    const int step = text == "ICOD =           1 ;" ? 1 : text == "ICOD =           2 ;" ? 2 : 0;
    EXPECT_NE(step, 0) << text;
    EXPECT_EQ(reports.back().code, 36);
    steps.insert(step);
    // Normals that failed after their table was made are named; the host releases them with the result.
    int& normals = const_cast<int&>(resultOf(run, 1).normals);
    EXPECT_EQ(standin::live().tables, tables + (normals != 0));
    EXPECT_TRUE(step == 2 || normals == 0);
    if (int named = std::exchange(normals, 0)) platform::yutends(named, error);
  }
  EXPECT_EQ(steps, (std::set<int>{1, 2}));
  const TessResultTable& result = resultOf(run, 1);
  ASSERT_EQ(result.normalCount, result.pointCount);
  EXPECT_TRUE(isNear(table<Vec3>(result.normals)[1], table<Vec3>(result.points)[1] / 10, 1e-3));
}

// A run finds a face's table again after computing its normals: whichever look-up the store refuses, the run fails,
// and a table that cannot be found is reported where it is located, not where the normals are computed.
TEST_F(FaceTables, ARunWhoseTableCannotBeFoundAgainFailsWhereItLocatesIt) {
  setOptions({{Option::PointData, PointBit::Coordinates | PointBit::Normals}});
  const Sample ball = sphere(10);
  std::set<int> steps;
  for (int call = 1;; ++call) {
    SCOPED_TRACE(call);
    ASSERT_TRUE(standin::failCallOf("yuttab", call, 36));
    MeshRun run{ball.solid, 0.5, 0, ball.faces};
    if (!standin::callFailed()) {
      EXPECT_EQ(run.error, 0);
      break;
    }
    EXPECT_NE(run.error, 0);
    const Reports reports = takeReports();
    for (std::size_t k = 0; k < reports.size(); ++k)
      for (int step : {1, 2, 7, 8, 9, 11})
        if (reports[k].text == icodText(step, "YSYMI2")) {
          EXPECT_EQ(reports[k].code, 36);
          steps.insert(step);
          // The normals fail only when their own routine does, and it reports first.
          if (step == 8) {
            EXPECT_TRUE(k > 0 && reports[k - 1].text.find("YSYNOR") != std::string::npos);
          }
        }
  }
  // The header located after the table is made and after each table that is added to it, and the normals' table.
  EXPECT_TRUE(steps.contains(2));
  EXPECT_TRUE(steps.contains(8));
}

/// The bars of `numbers`, in the order in which ysymi5 chains them, as far as they hang together.
std::vector<int> chained(const std::vector<TessBar>& bars, const std::vector<int>& numbers, int& error) {
  std::vector<ChainedBar> records;
  for (int bar : numbers) records.push_back({bar, 0, {0}, 0, 0});
  std::vector<int> work(2 * numbers.size()), order;
  int placed = 0;
  ysymi5(static_cast<int>(numbers.size()), records.data(), work.data(), bars.data(), placed, error);
  for (int k = 0; k < placed; ++k) order.push_back(records[k].bar);
  return order;
}

TEST_F(FaceTables, BarsAreChainedFromBothEndsUpToAGap) {
  const std::vector<TessBar> bars = {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {5, 4, 0}, {5, 6, 0}, {8, 9, 0}};
  EXPECT_EQ(chained(bars, {3, 1, 5, 4, 2}, error), (std::vector{1, 2, 3, 4, 5}));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(chained(bars, {2, 6, 1}, error), (std::vector{1, 2}));
  EXPECT_EQ(takeReports(), (Reports{{3999, "ICOD =           1 ;"}}));
}

// Long queues look their bars up by point, short ones search them in turn: both chain a path in any order.
TEST_F(FaceTables, LongPathsAreChainedInAnyOrder) {
  for (const int length : {22, 82}) {
    std::vector<TessBar> bars;
    std::vector<int> scrambled, path;
    for (int bar = 1; bar <= length; ++bar) {
      bars.push_back(bar % 3 == 0 ? TessBar{bar + 1, bar, 0} : TessBar{bar, bar + 1, 0});
      path.push_back(bar);
      scrambled.push_back(bar * 7 % (length + 1));  // a permutation of 1 to length, as length + 1 is prime
    }
    EXPECT_EQ(chained(bars, scrambled, error), path) << length;
    EXPECT_EQ(std::set(scrambled.begin(), scrambled.end()).size(), std::size_t(length));

    bars.push_back({length + 5, length + 6, 0});
    scrambled.insert(scrambled.begin() + length / 2, length + 1);
    EXPECT_EQ(chained(bars, scrambled, error), path) << length;
    EXPECT_EQ(takeReports(), (Reports{{3999, "ICOD =           1 ;"}}));
  }
}

}  // namespace
}  // namespace yelt::meshtest
