#include "visual/display/face_triangles.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "faceted/run_walk.h"
#include "faceted/runs.h"
#include "mesher/result_table.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace display;
using namespace mesher;

namespace {

constexpr int kCellUnits = TessCell::unitsFor(1, 3);

/// Writes a cell for each triangle, and gives their bars in the order in which they are first met.
std::vector<TessBar> writeCells(Table<const PolyEdge> edges, Table<const DisplayTriangle> triangles, BlockView cells) {
  std::vector<TessBar> bars;
  std::unordered_map<int, int> barOfEdge;
  for (int number : triangles.numbers()) {
    TessCell& cell = *cells.record<TessCell>(std::int64_t{number - 1} * kCellUnits * kUnitBytes);
    cell.units = kCellUnits;
    cell.next = number < triangles.size() ? number * kCellUnits + 1 : 0;
    cell.loopCount = 1;
    *cell.loopWords() = 3;

    const auto& corners = triangles[number].corners;
    for (int side = 0; side < 3; ++side) {
      const auto [vertex, edge] = corners[side];
      const auto [entry, isNew] = barOfEdge.try_emplace(edge, static_cast<int>(bars.size()) + 1);
      if (isNew)
        bars.push_back(
            {vertex, corners[(side + 1) % 3].vertex, edges.has(edge) ? edges[edge].mark : BarKind::Diagonal});
      cell.outerBars()[side + 1] = entry->second;
    }
  }
  return bars;
}

/// Where a table of the store lies; it fails at `step`, with the store's error word.
Fault locateAt(int handle, int step, BlockView& table) {
  int error = 0;
  table = locateTable(handle, error);
  return table ? Fault{} : Fault{step, error != 0 ? error : Status::BadArgument};
}

/// The header of a result, found again; it fails at step 2, with the store's error word.
Fault locateHeader(int result, TessResultTable*& header) {
  int error = 0;
  header = locateResult(result, error);
  return header ? Fault{} : Fault{2, error != 0 ? error : Status::BadArgument};
}

/// Makes a cleared table, names it in a field of the result's header and gives where it lies now. It fails at `step`
/// when the table cannot be made, at the next step when it cannot be found, and at step 2 when the header cannot be
/// found again: making a table may move every other, the header too, and views taken before are stale.
Fault makeTableIn(int result, int TessResultTable::*field, int recordBytes, int count, int step, BlockView& table) {
  int error = 0, made = 0;
  if (platform::yutinis(recordBytes, count, made, error) != 0) return {step, error};
  TessResultTable* header = nullptr;
  if (const Fault fault = locateHeader(result, header)) {
    platform::yutends(made, error);  // named nowhere, so released here
    return fault;
  }
  header->*field = made;
  if (const Fault fault = locateAt(made, step + 1, table)) return fault;
  std::memset(table.data(), 0, table.bytes());
  return {};
}

/// A list of one group or patch, which leads to the first record of the next table.
Fault makeSoleNode(int result, int TessResultTable::*field, int step) {
  BlockView table;
  if (const Fault fault = makeTableIn(result, field, sizeof(TessNode), 1, step, table)) return fault;
  TessNode* node = table.record<TessNode>();
  if (!node) return {step + 1, Status::BadArgument};
  node->column = 1;
  node->first = 1;
  return {};
}

}  // namespace

int ystcnt(const PolyRun& run, const PolyEdge* edges, DisplayContour& contour, int& error) {
  const Report report = Report::icod("YSTCNT", error);

  const EdgeChain chain{run, edges};
  const std::optional<int> start = chain.size() > 0 ? chain.openStart() : std::nullopt;
  if (!start) return report.fail(1, kBrokenChain);
  const bool whole = chain.walk(start, [&](int position, int from, int) {
    ++contour.count;
    contour.entries().back() = {from, chain.number(position)};
  });
  return whole ? report.ok() : report.fail(2, kBrokenChain);
}

int ystcpn(const int& face, const DisplayContour& contour, const int* runs, const ShadedLoop& shaded,
           const Vec3* normals, CornerNormal* corners, int& error) {
  const ContourEntry* entry = contour.entries().data();
  auto shadedRun = shaded.runs().begin();
  for (int run : oneTo(runs[0])) {
    for (int corner : oneTo(runs[run]))
      *corners++ = {entry++->vertex, face, normals[(*shadedRun).normalAt(corner) - 1]};
    if (run < shaded.runCount) ++shadedRun;
  }
  return error = 0;
}

int ystcpb(const int& count, DisplayTriangle* triangles, int* pointOf, FacePoint* points, int& pointCount, int& error) {
  constexpr int kMet = -1;
  const auto numberOf = Table<int>::unbounded(pointOf);
  const Table<DisplayTriangle> all{triangles, count};

  pointCount = 0;
  for (const DisplayTriangle& triangle : all)
    for (const ContourEntry& corner : triangle.corners)
      if (std::exchange(numberOf[corner.vertex], kMet) != kMet) points[pointCount++].vertex = corner.vertex;

  std::sort(points, points + pointCount, [](const FacePoint& a, const FacePoint& b) { return a.vertex < b.vertex; });
  for (int point : oneTo(pointCount)) numberOf[points[point - 1].vertex] = points[point - 1].point = point;
  for (DisplayTriangle& triangle : all)
    for (ContourEntry& corner : triangle.corners) corner.vertex = numberOf[corner.vertex];
  return error = 0;
}

int ystnor(const int& count, const CornerNormal* corners, const int* pointOf, Vec3* normals, int& error) {
  for (int k = count - 1; k >= 0; --k)
    if (const int point = pointOf[corners[k].vertex - 1]) normals[point - 1] = corners[k].normal;
  return error = 0;
}

int ysttpc(const PackedPolySolid& solid, const int& count, const DisplayTriangle* triangles, const int& pointCount,
           const FacePoint* points, int& table, int& error) {
  const Report report = Report::icod("YSTTPC", error);

  using Header = TessResultTable;
  if (platform::yutinis(sizeof(int), Header::kWords, table, error) != 0) return report.fail(1);
  Header* result = nullptr;
  if (const Fault fault = locateHeader(table, result)) return report.fail(fault);
  std::memset(result, 0, sizeof *result);
  if (const Fault fault = makeSoleNode(table, &Header::groups, 3)) return report.fail(fault);
  if (const Fault fault = makeSoleNode(table, &Header::patches, 5)) return report.fail(fault);

  BlockView cells;
  if (const Fault fault = makeTableIn(table, &Header::cells, kUnitBytes, count * kCellUnits, 7, cells))
    return report.fail(fault);
  std::vector<TessBar> bars;
  if (report.unlessOutOfMemory([&] {
        bars = writeCells(solid.edges(), {triangles, count}, cells);
        return 0;
      }) != 0)
    return 1;

  const int barCount = static_cast<int>(bars.size());
  BlockView barTable;
  if (const Fault fault = makeTableIn(table, &Header::bars, sizeof(TessBar), barCount, 9, barTable))
    return report.fail(fault);
  std::copy(bars.begin(), bars.end(), barTable.as<TessBar>().begin());

  BlockView pointTable;
  if (const Fault fault = makeTableIn(table, &Header::points, sizeof(Vec3), pointCount, 11, pointTable))
    return report.fail(fault);
  // The last table is made: the header stays where it is found now.
  if (const Fault fault = locateHeader(table, result)) return report.fail(fault);
  result->groupCount = 1;
  result->cellCount = count;
  result->barCount = result->triangulatedBarCount = barCount;
  result->pointCount = pointCount;
  result->box = FloatBox::empty();
  for (const auto& [point, vertex] : Table<const FacePoint>{points, pointCount})
    result->box.add(pointTable.as<Vec3>()[point] = solid.vertices()[vertex]);
  return report.ok();
}

}  // namespace yelt
