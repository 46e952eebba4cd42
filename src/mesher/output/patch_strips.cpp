// The triangles of the patches as strip records.
#include <bit>

#include "mesher/assembly/loop_points.h"
#include "mesher/mesher.h"
#include "mesher/output/caller_arrays.h"
#include "mesher/output/strips.h"
#include "mesher/output/surface_normal.h"
#include "platform/entities.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// A negative status of `copyTriangles` that does not stop the work: the triangles are still
// written, and the status is reported at the end.
constexpr int kHasPolygons = -1;

bool sixValues() { return run.switches.coordinates && run.switches.parameters; }
// With both switches on, a point takes two triples, the position and the parameters; otherwise it
// takes one.
int valuesPerPoint() { return sixValues() ? 6 : 3; }

/// Makes room for more points than the array counts.
bool reservePoints(CallerArray<double> points, std::int64_t more) {
  // The array's size counts 3 for each point even when six values are stored. With a size of 30
  // and 5 more points, six values each need room for 6 * (10 + 5) = 90 numbers.
  return points.reserve(valuesPerPoint() * (points.size() / 3 + more));
}

/// Gives the points of one patch their numbers and normals in the caller's arrays, as the records meet them.
class VertexWriter {
 public:
  VertexWriter(int patch, Element surface, CallerArray<double> points, CallerArray<double> normals)
      : source_(contextOf(patch).points),
        surface_(surface, run.patches[patch].sense()),
        points_(points),
        normals_(normals) {}

  // Must succeed before the first `write`: `addPoint` stores without checking, and relies on the
  // room reserved here for all points of the patch. The surface matters only when normals are
  // wanted.
  Fault prepare() {
    if (!reservePoints(points_, source_.size())) return {3, Status::NoMemory};
    if (!run.switches.normals) return {};
    if (!surface_) return {4, Status::WrongType};
    return normals_.reserve(normals_.size() + std::int64_t{3} * source_.size()) ? Fault{} : Fault{3, Status::NoMemory};
  }

  /// Null when the host has no memory for a normal.
  const PatchPointRecord* write(int number) {
    PatchPointRecord& point = source_[number];
    // A point used by several records is written once, and later uses find its number and normal
    // already set.
    if (point.number != 0) return &point;
    addPoint(point);
    return !run.switches.normals || addNormal(point) ? &point : nullptr;
  }

 private:
  void addPoint(PatchPointRecord& point) {
    // Numbers start at 1 and run on across patches, following the array's size. At a size of 30
    // the new point is number 11, and with six values it is stored from offset 60.
    point.number = points_.size() / 3 + 1;
    Vec3* values = reinterpret_cast<Vec3*>(points_.data() + std::int64_t{valuesPerPoint()} * (point.number - 1));
    // Positions are also written when neither switch is on, so that a point is never left without
    // values.
    if (run.switches.coordinates || !run.switches.parameters) *values++ = point.position;
    // The cell's column and row travel as raw bits in the first value, which is not a number to
    // calculate with.
    if (run.switches.parameters) *values = {std::bit_cast<double>(point.cell), point.fraction.x, point.fraction.y};
    (void)points_.resizeUncleared(points_.size() + 3);
  }

  bool addNormal(PatchPointRecord& point) {
    // On a plane, the first point's normal serves the whole patch; on other surfaces each point
    // adds its own.
    if (lastNormal_ == 0 || !surface_.isPlane()) {
      Vec3 normal;
      if (!surface_.at(point.cell[kU], point.cell[kV], point.fraction, normal) || !normals_.appendAll({&normal.x, 3}))
        return false;
      lastNormal_ = normals_.size() / 3;
    }
    point.normalNumber = lastNormal_;
    return true;
  }

  WorkArray<PatchPointRecord>& source_;
  SurfaceNormal surface_;
  CallerArray<double> points_;
  CallerArray<double> normals_;
  int lastNormal_ = 0;
};

/// The patch's triangles as the strip builders take them, in a scratch area.
int copyTriangles(int patch, WorkAreaDescriptor& area, StripMesh& mesh) {
  int triangleCount = 0, sideCount = 0, highestPoint = 0, error = 0;
  std::int64_t ends, triangles, nexts, previouses, halfEdges, twins, valences;
  ysyex2(patch, triangleCount, sideCount, highestPoint, area.start, ends, triangles, nexts, previouses, halfEdges,
         twins, valences, area.handle, area.capacity, error);
  // With a negative status the tables are still set up below. Without triangles, `mesh` stays as
  // the caller made it, that is, empty.
  if (error > 0 || triangleCount == 0) return error;

  const auto tableAt = [](std::int64_t start, int count) {
    return Table<int>{contentsOf<int>({.start = start}), count};
  };
  mesh = {tableAt(area.start, sideCount), tableAt(ends, sideCount),  tableAt(nexts, sideCount),
          tableAt(previouses, sideCount), tableAt(twins, sideCount), tableAt(valences, highestPoint)};
  return error;
}

/// What neither fans nor strips take, or every triangle when neither is asked for, comes as a list. False when the fans
/// or the strips had no room.
bool coverWithRecords(StripMesh& mesh, StripRecords& records) {
  // Fans have the first choice of the triangles, strips come next, and the list takes what is
  // left. Changing the order changes the records.
  const Switches& on = run.switches;
  if (on.fans && ysysfa(mesh, records) != 0) return false;
  if (on.strips && ysyst0(mesh, records) != 0) return false;
  listRemainingTriangles(mesh, records);
  return true;
}

Fault writeRecords(const StripRecords& records, VertexWriter& vertices, CallerArray<int> strips) {
  const int heads = 2 * records.count;
  const int before = strips.size();
  // `length` includes two head words for each record. Two records of 5 and 4 corners have a length
  // of 13, of which 4 are heads. With normals, each corner takes two words, so 1 + 4 + 2 * 9 = 23
  // words are added.
  if (!strips.resizeUncleared(std::int64_t{before} + 1 + heads +
                              (run.switches.normals ? 2 : 1) * std::int64_t{records.length - heads}))
    return {3, Status::NoMemory};

  int* word = strips.data() + before;
  // The loop over the records runs to its end even after a failure and writes 0 for the missing
  // numbers. The flag then turns the whole result into a failure.
  bool complete = true;
  *word++ = records.count;
  records.forEach([&](int kind, Table<const int> corners) {
    *word++ = kind;
    *word++ = corners.size();
    for (int corner : corners) {
      const PatchPointRecord* point = vertices.write(corner);
      complete &= point != nullptr;
      *word++ = point ? point->number : 0;
      if (run.switches.normals) *word++ = point ? point->normalNumber : 0;
    }
  });
  return complete ? Fault{} : Fault{3, Status::NoMemory};
}

/// Clears the output numbers, and counts the points.
std::int64_t startNumbering() {
  // Has to run once before the first patch and not between patches, since the numbers go on
  // through the whole output.
  for (MeshHalfEdgeRecord& halfEdge : run.halfEdges) halfEdge.number = 0;
  std::int64_t count = 0;
  for (PatchContext& context : run.contexts) {
    for (PatchPointRecord& point : context.points) point.number = 0;
    count += context.points.size();
  }
  return count;
}

}  // namespace

int ysysst(const int& patch, MesherRunArrays& arrays, int& recordCount, const void* pointBase,
           WorkArrayDescriptor& points, const void* normalBase, WorkArrayDescriptor& normals, const void* stripBase,
           WorkArrayDescriptor& strips, int& error) {
  const Report report = Report::icod("YSYSST", error);
  return report.unlessOutOfMemory([&] {
    recordCount = 0;
    StripMesh mesh;
    const int copied = copyTriangles(patch, arrays.areas[0], mesh);
    if (copied > 0) return report.fail(1, copied);

    // There are three corners for each triangle, so a third of the corner table is the number of
    // triangles.
    StripRecords records{claim<int>(arrays.areas[1], StripRecords::roomFor(mesh.start.size() / 3))};
    if (!records.words) return report.fail(2, Status::NoMemory);
    if (!coverWithRecords(mesh, records)) return report.fail(0, Status::NoMemory);
    // Without records nothing is added to the caller's arrays, not even a count; `ysyg00` then
    // adds the 0 itself.
    if (records.count > 0) {
      Element surface = 0;
      if (platform::giucnz(run.patches[patch].surface(), surface, error) != 0) return report.fail(4);
      VertexWriter vertices{patch, surface, {pointBase, points}, {normalBase, normals}};
      if (const Fault fault = vertices.prepare()) return report.fail(fault);
      if (const Fault fault = writeRecords(records, vertices, {stripBase, strips})) return report.fail(fault);
      recordCount = records.count;
    }
    // The records are complete at this point, and the status only tells the caller that the patch
    // has polygons as well.
    return copied == kHasPolygons ? report.fail(5, kHasPolygons) : report.ok();
  });
}

int ysyg00(MesherRunArrays& arrays, const void* pointBase, WorkArrayDescriptor& points, const void* normalBase,
           WorkArrayDescriptor& normals, const void* stripBase, WorkArrayDescriptor& strips, const void* patchBase,
           WorkArrayDescriptor& patches, int& patchCount, int& error) {
  const Report report = Report::icod("YSYG00", error);

  patchCount = 0;
  const std::int64_t pointCount = startNumbering();
  CallerArray<FaceStrips> entries{patchBase, patches};
  CallerArray<int> words{stripBase, strips};
  // Reserving for the whole run at once saves repeated growth. The figure for the strips allows
  // each loop 5 words, such as two head words and three corners, plus one count for each patch. It
  // is only a start, as `writeRecords` makes its own room.
  if (!entries.reserve(entries.size() + run.patches.size()) || !reservePoints({pointBase, points}, pointCount) ||
      !CallerArray<double>{normalBase, normals}.reserve(3 * pointCount) ||
      !words.reserve(std::int64_t{5} * run.loops.size() + run.patches.size()))
    return report.fail(1, Status::NoMemory);

  for (int patch : patchesInOrder()) {
    // The patch's context has to be loaded before `ysysst` reads its points and triangles.
    if (ysysio(ContextMode::Load, patch, error) != 0) return report.fail(2);
    // Taken before the patch adds its words, and counted from 1: with 12 words present, the patch
    // starts at word 13.
    const int firstWord = words.size() + 1;
    int recordCount = 0;
    if (ysysst(patch, arrays, recordCount, pointBase, points, normalBase, normals, stripBase, strips, error) != 0)
      return report.fail(3);
    // Keeps a count word at `firstWord` even for a patch without records, so that its entry does
    // not point at the words of the next one.
    if (recordCount == 0 && !words.append(0)) return report.fail(1, Status::NoMemory);
    const MeshPatchRecord& record = run.patches[patch];
    // The sign of the face number tells planes from other surfaces: face 7 is entered as -7 when
    // it is plane.
    entries.data()[patchCount++] = {record.surfaceClass == SurfaceClass::Plane ? -record.face : record.face, firstWord};
  }
  return report.ok();
}

int ysygc0() { return 0; }

}  // namespace yelt
