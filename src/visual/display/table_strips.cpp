/*
 * Reads the triangles of a mesher result table, links them through their shared bars and appends
 * them to the caller's arrays as coloured groups. yszfan leads: points and normals go out first,
 * TableTriangles then collects the triangles and the uses of each bar, yszext turns these into
 * half-edges, and the groups built on them are written with vertex numbers shifted past the points
 * already there. Triangles, half-edges, points and bars are numbered from 1, so 0 can stand for
 * none.
 */
#include "visual/display/table_strips.h"

#include "mesher/grid/bar_chains.h"
#include "mesher/grid/result_view.h"
#include "mesher/run.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"
#include "visual/display/state.h"

namespace yelt {

using namespace display;
using namespace mesher;

namespace {

class TableTriangles {
 public:
  Fault read(const ResultView& result) {
    if (!triangles.reserve(result.header->cellCount)) return {14, Status::NoMemory};
    if (!uses.assign(result.header->barCount, {})) return {15, Status::NoMemory};
    return result.tryEachCell([&](const TessNode&, const TessCell& cell) {
      return cell.loopCount == 1 && cell.outerBars().size() == 3 ? add(result, cell.outerBars()) : Fault{};
    });
  }

  WorkArray<TableTriangle> triangles;
  WorkArray<BarUses> uses;

 private:
  Fault add(const ResultView& result, Table<const int> bars) {
    TableTriangle triangle{{bars[1], bars[2], bars[3]}, {}};
    if (int error = 0; yszmas(ChainOutput::Numbers, 3, triangle.bars, result.bars.data(), result.points.data(),
                              triangle.corners, nullptr, error) != 0)
      return {12, error};
    if (!triangles.append(triangle)) return {14, Status::NoMemory};

    // After the append, size() is the new triangle's own number, which goes into the first free
    // place of each of its bars. A third use finds both places taken and ends the reading.
    for (int bar : bars) {
      auto& [first, second] = uses[bar].triangles;
      if (second != 0) return {10, Status::OutOfOrder};
      (first == 0 ? first : second) = triangles.size();
    }
    return {};
  }
};

// With six values the reserve is doubled for earlier vertices and new ones alike: 30 values held
// and 60 new ones reserve 180.
Fault appendPoints(const ResultView& result, CallerArray<double> vertices, CallerArray<double> normals) {
  const int count = 3 * result.header->pointCount;
  if (!vertices.reserve((std::int64_t{vertices.size()} + count) * (state.sixValues ? 2 : 1)) ||
      !vertices.appendAll({reinterpret_cast<const double*>(result.points.data()), count}))
    return {3, Status::NoMemory};
  if (result.header->normals == 0) return {};

  int error = 0;
  const BlockView given = locateTable(result.header->normals, error);
  if (!given) return {4, error};
  // With too few, the normals of every later face would be out of step with their vertices.
  if (given.as<double>().size() < count) return {4, Status::Inconsistent};
  return normals.appendAll(given.table<const double>(0, count)) ? Fault{} : Fault{5, Status::NoMemory};
}

// Each record has two words of its own besides its corners, and the group head takes six in their
// place. Records of 5 and 3 corners have length 12 and need 12 + 4 * 2 = 20 words.
bool appendGroups(const StripRecords& records, const Shade& shade, int verticesBefore, CallerArray<int> strips) {
  const int before = strips.size();
  if (!strips.resizeUncleared(std::int64_t{before} + records.length +
                              (std::int64_t{StripGroupHead::kWords} - 2) * records.count))
    return false;
  int* word = strips.data() + before;
  records.forEach([&](int kind, Table<const int> corners) {
    word = StripGroupHead::of(shade, kind, corners.size()).writeAt(word);
    for (int corner : corners) *word++ = verticesBefore + corner;
  });
  return true;
}

/// The half-edge of the bar's other triangle, provided that it runs the other way.
int twinOf(Table<const TableTriangle> triangles, int triangle, int side, const BarUses& uses) {
  const int other = uses.triangles[uses.triangles[0] == triangle ? 1 : 0];
  if (other == 0 || other == triangle) return 0;
  const TableTriangle &own = triangles[triangle], &neighbour = triangles[other];
  // The neighbour's side has to start where this one ends. Side k of triangle t is half-edge 3t -
  // 2 + k, so side 1 of triangle 2 is half-edge 5.
  for (int k = 0; k < 3; ++k)
    if (neighbour.bars[k] == own.bars[side] && neighbour.corners[k] == own.corners[(side + 1) % 3])
      return 3 * other - 2 + k;
  return 0;
}

}  // namespace

int yszfan(const int& colourFlag, const Colour& colour, const int& table, const int& triangleList,
           const void* vertexBase, WorkArrayDescriptor& vertices, const void* normalBase, WorkArrayDescriptor& normals,
           const void* stripBase, WorkArrayDescriptor& strips, int& error) {
  const Report report = Report::icod("YSZFAN", error);
  return report.unlessOutOfMemory([&] {
    ResultView result;
    if (const Fault fault = result.open(table)) return report.fail(fault.step == 1 ? 1 : 2, fault.status);
    // Must be taken before appendPoints, which changes the size; the table's own corner numbers
    // are shifted by this count.
    const int verticesBefore = CallerArray<double>{vertexBase, vertices}.size() / 3;
    if (const Fault fault = appendPoints(result, {vertexBase, vertices}, {normalBase, normals}))
      return report.fail(fault);

    TableTriangles source;
    if (const Fault fault = source.read(result)) return report.fail(fault);
    // `mesh` only views the integers in `work`, so `work` must outlive it.
    ScopedDescriptor work;
    StripMesh mesh;
    const int count = source.triangles.size();
    if (yszext(count, source.triangles.data(), source.uses.data(), result.header->pointCount, work, mesh, error) != 0)
      return report.fail(7);

    WorkArray<int> words;
    if (!words.resizeUncleared(StripRecords::roomFor(count))) return report.fail(15, Status::NoMemory);
    StripRecords records{words.data()};
    // For a triangle list these two passes are left out, so listRemainingTriangles starts with no
    // records and an untouched mesh.
    if (!isSet(triangleList) && (yszsfa(mesh, records) != 0 || yszst0(mesh, records) != 0))
      return report.fail(0, Status::NoMemory);
    listRemainingTriangles(mesh, records);
    if (!appendGroups(records, {colour, isSet(colourFlag)}, verticesBefore, {stripBase, strips}))
      return report.fail(6, Status::NoMemory);
    return report.ok();
  });
}

int yszext(const int& triangleCount, const TableTriangle* triangles, const BarUses* uses, const int& pointCount,
           WorkArrayDescriptor& work, StripMesh& mesh, int& error) {
  const Report report = Report::icod("YSZETX", error);

  // The block holds five numbers for each side, then one for each point: 2 triangles on 4 points
  // take 5 * 6 + 4 = 34 integers, and the last part starts at 31.
  const int sides = 3 * triangleCount;
  CallerArray<int> words{platform::data, work};
  if (!words.assign(std::int64_t{5} * sides + pointCount, 0)) return report.fail(1, Status::NoMemory);
  const auto part = [&](int k, int count) { return words.table().slice(k * sides + 1, count); };
  mesh = {part(0, sides), part(1, sides), part(2, sides), part(3, sides), part(4, sides), part(5, pointCount)};

  const Table<const TableTriangle> source{triangles, triangleCount};
  for (int triangle : source.numbers()) {
    const int first = 3 * triangle - 2;
    for (int k = 0; k < 3; ++k) {
      const int side = first + k, following = (k + 1) % 3;
      mesh.start[side] = source[triangle].corners[k];
      mesh.end[side] = source[triangle].corners[following];
      mesh.next[side] = first + following;
      mesh.previous[first + following] = side;
      mesh.twin[side] = twinOf(source, triangle, k, uses[source[triangle].bars[k] - 1]);
      // A side with a twin counts 1 at both its ends and the twin adds the other 1, while a side
      // without one counts 2, so each point ends with twice the number of its edges.
      for (int point : {mesh.start[side], mesh.end[side]}) {
        if (!mesh.incidence.has(point)) return report.fail(2, Status::OutOfOrder);
        mesh.incidence[point] += mesh.twin[side] != 0 ? 1 : 2;
      }
    }
  }
  return report.ok();
}

}  // namespace yelt
