/*
 * Divides the cells of the loaded patch into regions, giving each outer contour a cell entry and
 * each hole the entry whose contour encloses it. ysyfr3 drives this: it clears the owners, lets
 * the winding correct the kinds of pinched contours, and has ysyfr5 try a short way that divides
 * no cell. Failing that, CellDivider takes each cell in turn and asks ysyfr4 which contour
 * encloses those not yet known to be outer. Finally the outer records are dissolved and the holes
 * chained to their owners. Records refer to each other by number, with 0 for none.
 */
#include "mesher/patch/regions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "mesher/patch/links.h"
#include "platform/maths.h"
#include "platform/polynomials.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr double kOnPolygon = 1e-15;

// Answers of `plcopt`.
constexpr int kInside = -1;
constexpr int kOnBorder = 0;

// A lone contour does not count as outer yet, since ysyfr4 may still find it inside another one
// and make it a hole.
bool isOuter(const PatchContourRecord& contour) {
  return contour.kind == ContourKind::Outer || contour.kind == ContourKind::Open;
}

auto contoursOf(const PatchContext& context, int cell) {
  return Walk{context.cells[cell].firstContour, [&context](int contour) { return context.contours[contour].next; }};
}

/// The cell that a contour's segments name: the one it was found in, until it gets an owner.
int cellNamedBy(const PatchContourRecord& contour, int cell) { return contour.owner != 0 ? contour.owner : cell; }

/// The segments of a contour around `cell`; none when its links do not lead back to `first`.
std::vector<int> segmentsAround(const PatchContext& context, int cell, int first) {
  std::vector<int> segments;
  int number = first;
  do {
    // The size test ends a chain that circles without coming back to `first`. The border test is
    // needed because sideOf answers 1 for a segment that does not touch the cell at all.
    if (number == 0 || !borders(context.segments[number], cell) || std::ssize(segments) == context.segments.size())
      return {};
    segments.push_back(number);
    number = context.segments[number].nextInContour[sideOf(context.segments[number], cell)];
  } while (number != first);
  return segments;
}

Vec3 gridPlaceOf(const PatchPointRecord& point) { return {point.coordinate(kU), point.coordinate(kV), 0}; }

/// Answers a status.
int buildPolygons(const PatchContext& context, int cell, CellPolygons& polygons) {
  polygons.corners.clear();
  polygons.lastCorners.clear();
  polygons.contours.clear();
  for (int number : contoursOf(context, cell)) {
    const PatchContourRecord& contour = context.contours[number];
    if (contour.kind != ContourKind::Outer && contour.kind != ContourKind::Lone) continue;

    const int named = cellNamedBy(contour, cell);
    const std::vector<int> segments = segmentsAround(context, named, contour.firstSegment);
    // Corner numbers are stored in 16 bits, which limits a polygon to 32767 corners.
    if (segments.empty() || segments.size() > INT16_MAX) return Status::WrongType;
    for (int segment : segments)
      if (!polygons.corners.append(gridPlaceOf(context.points[tailOf(context.segments[segment], named)])))
        return Status::NoMemory;
    // The numbers run 1, 2, 3 and so on, and serve all polygons alike, so the list is not cleared
    // and only grows to the longest polygon: after one of 4 corners, one of 6 adds just 5 and 6.
    for (int corner : Numbers{polygons.cornerNumbers.size() + 1, static_cast<int>(segments.size())})
      if (!polygons.cornerNumbers.append(static_cast<std::int16_t>(corner))) return Status::NoMemory;
    // The corners of all polygons lie end to end. Polygons of 4 and 3 corners leave 4 and 7 here,
    // so the second takes corners 5 to 7.
    if (!polygons.lastCorners.append(polygons.corners.size()) || !polygons.contours.append(number))
      return Status::NoMemory;
  }
  return Status::Ok;
}

int containingContour(const PatchContext& context, const CellPolygons& polygons, int hole,
                      const std::vector<int>& holeSegments) {
  std::size_t probe = 0;
  for (int polygon : polygons.contours.numbers()) {
    // A lone contour has a polygon in this list too, and must not be found to contain itself.
    if (polygons.contours[polygon] == hole) continue;
    const int before = polygon == 1 ? 0 : polygons.lastCorners[polygon - 1];
    int position = kOnBorder;
    do {
      const Vec3 point = gridPlaceOf(context.points[context.segments[holeSegments[probe]].start]);
      position = platform::plcopt(&point.x, polygons.cornerNumbers.data(), polygons.lastCorners[polygon] - before, 3,
                                  &polygons.corners[before + 1].x, nullptr, kOnPolygon);
      // A corner on the border decides nothing, so the hole's next corner is tried. When the probe
      // comes back to 0 the position is still on the border, and this polygon is not taken as the
      // container. The probe is not reset between polygons.
      if (position == kOnBorder) probe = (probe + 1) % holeSegments.size();
    } while (position == kOnBorder && probe != 0);
    if (position == kInside) return polygons.contours[polygon];
  }
  return 0;
}

/// Finds an owner for every contour of one cell.
class CellDivider {
 public:
  CellDivider(PatchContext& context, int cell, CellPolygons& polygons)
      : context_(context), cell_(cell), polygons_(polygons) {}

  /// Answers the status of `ysyfr4`. The cell table must have room for a region per contour.
  int divide() {
    // Starts at 0 for each cell, so that ysyfr4 builds the polygons at the first contour that
    // needs them and reuses them for the rest of the cell.
    int built = 0;
    int polygonCount = 0;
    int cornerCount = 0;
    for (int number : contoursOf(context_, cell_)) {
      PatchContourRecord& contour = context_.contours[number];
      int container = 0;
      int error = 0;
      if (!isOuter(contour) &&
          ysyfr4(number, cell_, built, container, polygonCount, polygons_, cornerCount, error) != 0)
        return error;

      if (container != 0) {
        // The container may come later in the chain. It then gets its region now, and its own turn
        // finds the owner already set.
        give(contour, regionOf(context_.contours[container]));
        continue;
      }
      // A supposed hole that nothing encloses becomes a region of its own.
      if (contour.kind == ContourKind::Hole) contour.kind = ContourKind::Outer;
      regionOf(contour);
    }
    return Status::Ok;
  }

 private:
  /// The first outer contour stays with the cell; any other gets a new entry.
  int regionOf(PatchContourRecord& contour) {
    if (contour.owner != 0) return contour.owner;
    int region = cell_;
    // If the table holds 20 cells and cell 7 has three outer contours, their regions are 7, 21 and
    // 22.
    if (std::exchange(cellTaken_, true)) {
      PatchCellRecord entry = context_.cells[cell_];
      entry.kind = contour.kind == ContourKind::Open ? CellKind::Pooled : CellKind::Cut;
      // The contour chain stays with the original cell, which is still being walked. The new entry
      // must not share it, or its contours would be reached from two cells.
      entry.firstContour = 0;
      static_cast<void>(context_.cells.append(entry));  // the room is there
      region = context_.cells.size();
    }
    context_.cells[region].firstSegment = contour.firstSegment;
    give(contour, region);
    return region;
  }

  void give(PatchContourRecord& contour, int region) {
    // Read before the owner changes, since the segments still name the old cell and could not be
    // followed under the new one.
    const int named = cellNamedBy(contour, cell_);
    contour.owner = region;
    if (region == named) return;
    // The whole contour is gathered before any side is moved. Moving sides during the walk would
    // change the very cell numbers by which it finds its way.
    for (int number : segmentsAround(context_, named, contour.firstSegment))
      moveSide(context_.segments[number], sideOf(context_.segments[number], named), region);
  }

  PatchContext& context_;
  int cell_;
  CellPolygons& polygons_;
  bool cellTaken_ = false;
};

/// Outer contours live on in their entries, so that only the holes keep their records.
void dissolveOuterContours(PatchContext& context) {
  for (PatchContourRecord& contour : context.contours) {
    // A contour that is still lone here was found neither inside another nor around one. It must
    // become outer, or its record would survive the test below.
    if (contour.kind == ContourKind::Lone) {
      Report::send(run.loadedPatch, "I2LTYP = 4        ( YSYFR3  );");
      contour.kind = ContourKind::Outer;
    }
    if (!isOuter(contour)) continue;

    PatchCellRecord& region = context.cells[contour.owner];
    const bool anotherFollows = contour.next != 0 && context.contours[contour.next].kind != ContourKind::Hole;
    // Links the regions of one cell: owners 7, 21 and 22 give 7 to 21, 21 to 22, and 22 to 0. The
    // following record of a cell lies further on in the table, so its owner has not been cleared
    // yet.
    region.nextRegion = anotherFollows ? context.contours[contour.next].owner : 0;
    region.firstContour = 0;
    contour = {};
  }
}

// Has to run after the outer contours are dissolved, because until then a cell's firstContour
// still heads the old chain. Each hole is put in front: holes 5 and 8 of one region are chained as
// 8, then 5.
void chainHolesToOwners(PatchContext& context) {
  for (int number : context.contours.numbers()) {
    PatchContourRecord& hole = context.contours[number];
    if (hole.kind != ContourKind::Hole || hole.owner == 0) continue;
    hole.next = std::exchange(context.cells[hole.owner].firstContour, number);
    hole.owner = 0;
  }
}

// The first loop's curves and senses are gathered once and compared with each further loop. A face
// with a single loop passes without any comparison.
Fault checkLoopsLieInFirst(const PatchContext& context) {
  WorkArray<Element> outer;
  WorkArray<int> senses;
  for (int curve : curvesOf(context, 1)) {
    if (!outer.append(context.curves[curve].element)) return {1, Status::NoMemory};
    if (!senses.append(context.curves[curve].sense)) return {2, Status::NoMemory};
  }

  WorkArray<Element> inner;
  for (int loop : boundaryLoops(context, context.loops[1].nextLoop)) {
    inner.clear();
    for (int curve : curvesOf(context, loop))
      if (!inner.append(context.curves[curve].element)) return {5, Status::NoMemory};
    if (inner.empty()) continue;

    int contained = 0;
    int error = 0;
    if (platform::coninc(outer.size(), outer.data(), senses.data(), inner.size(), contained, inner.data(), error) != 0)
      return {3, error};
    if (contained == 0) return {4, Status::Malformed};
  }
  return {};
}

std::vector<int> segmentsOf(const PatchContext& context, int contour) {
  const int first = context.contours[contour].firstSegment;
  // The sign only marks a side clamped into the grid, so it is dropped to get the cell's number.
  return segmentsAround(context, std::abs(context.segments[first].cell[0]), first);
}

/// 0 when there is none. A hole that touches the first loop shares its contour, which may then start on either.
int contourOnFirstLoop(const PatchContext& context) {
  std::vector<bool> onFirstLoop(context.curves.size() + 1);
  for (int curve : curvesOf(context, 1)) onFirstLoop[curve] = true;
  for (int contour : context.contours.numbers())
    for (int number : segmentsOf(context, contour))
      if (context.segments[number].kind == SegmentKind::Boundary && onFirstLoop[context.segments[number].curve])
        return contour;
  return 0;
}

/// Whether a contour of boundary pieces runs round a piece of the face, and not round a hole.
bool enclosesFace(const PatchContext& context, int contour) {
  // Measuring from a point of the contour itself keeps the products small, and the sum round a
  // closed contour does not depend on the choice.
  const Vec2 origin = context.points[context.segments[context.contours[contour].firstSegment].start].coordinates();
  double twiceArea = 0;
  for (int number : segmentsOf(context, contour)) {
    const PatchSegmentRecord& segment = context.segments[number];
    twiceArea +=
        cross(context.points[segment.start].coordinates() - origin, context.points[segment.end].coordinates() - origin);
  }
  // A unit square run anticlockwise sums to 2, so with a sense of 1 it encloses face; run
  // clockwise it sums to -2 and is a hole.
  return run.patches[run.loadedPatch].sense() * twiceArea > 0;
}

/// Loops that touch can cut a piece off the face, whose contour holds no grid piece and yet is no hole. Where a contour
/// passes from one place in the rings to another, it is therefore the winding that tells the holes.
void recognisePinchedParts(PatchContext& context) {
  const auto leavesItsRing = [](const PatchSegmentRecord& segment) { return segment.nextInContour[0] != segment.next; };
  std::vector<int> boundaryOnly;
  bool pinched = false;
  for (int contour : context.contours.numbers()) {
    if (context.contours[contour].kind != ContourKind::Hole) continue;
    boundaryOnly.push_back(contour);
    for (int number : segmentsOf(context, contour)) pinched = pinched || leavesItsRing(context.segments[number]);
  }
  if (!pinched) return;
  // A contour made outer here also keeps ysyfr5 from taking the short way, so the cells are then
  // divided in full.
  for (int contour : boundaryOnly)
    if (enclosesFace(context, contour)) context.contours[contour].kind = ContourKind::Outer;
}

}  // namespace

int ysyfr3(int& error) {
  const Report report = Report::icod("YSYFR3", error);

  PatchContext& context = loadedContext();
  // Each contour adds at most one region, so 20 cells and 6 contours need room for 26 entries.
  // regionOf relies on this and does not check its append.
  if (!context.cells.reserve(std::int64_t{context.cells.size()} + context.contours.size()))
    return report.fail(1, Status::NoMemory);
  for (PatchContourRecord& contour : context.contours) contour.owner = 0;
  for (PatchCellRecord& cell : context.cells) cell.nextRegion = 0;

  if (report.unlessOutOfMemory([&] {
        recognisePinchedParts(context);
        return 0;
      }) != 0)
    return 1;
  int done = 0;
  if (ysyfr5(done, error) != 0) return report.failSilently(error);
  // The short way has already updated the cell and its chain, and the steps below must not run on
  // top of it.
  if (done != 0) return report.ok();

  CellPolygons polygons;
  const int divided = report.unlessOutOfMemory([&] {
    for (int cell : context.cells.numbers())
      if (const int status = CellDivider{context, cell, polygons}.divide()) return report.fail(5, status);
    return 0;
  });
  if (divided != 0) return 1;
  dissolveOuterContours(context);
  chainHolesToOwners(context);
  return report.ok();
}

int ysyfr4(const int& hole, const int& cell, int& built, int& found, int& polygonCount, CellPolygons& polygons,
           int& cornerCount, int& error) {
  const Report report = Report::icod("YSYFR4", error);

  PatchContext& context = loadedContext();
  found = 0;
  if (built == 0) {
    if (report.unlessOutOfMemory([&] {
          if (const int status = buildPolygons(context, cell, polygons)) return report.failSilently(status);
          return 0;
        }) != 0)
      return 1;
    built = 1;
    polygonCount = polygons.contours.size();
    cornerCount = polygons.corners.size();
  }

  PatchContourRecord& inner = context.contours[hole];
  std::vector<int> segments;
  if (report.unlessOutOfMemory([&] {
        segments = segmentsAround(context, cellNamedBy(inner, cell), inner.firstSegment);
        return 0;
      }) != 0)
    return 1;
  if (segments.empty()) return report.failSilently(Status::WrongType);
  found = containingContour(context, polygons, hole, segments);
  if (found == 0) return report.ok();

  // A loop that touches itself falls into contours whose roles only show now.
  inner.kind = ContourKind::Hole;
  // A lone contour that encloses another is thereby known to be outer, which also spares it the
  // message in dissolveOuterContours.
  if (context.contours[found].kind == ContourKind::Lone) context.contours[found].kind = ContourKind::Outer;
  return report.ok();
}

int ysyfr5(int& done, int& error) {
  const Report report = Report::icod("YSYFR5", error);

  PatchContext& context = loadedContext();
  done = 0;
  const auto needsLocating = [](const PatchContourRecord& contour) {
    return contour.kind == ContourKind::Outer || contour.kind == ContourKind::Lone;
  };
  // With `done` still 0, the caller goes on to divide the cells. One contour that needs locating
  // is enough for that.
  if (context.contours.empty() || std::any_of(context.contours.begin(), context.contours.end(), needsLocating))
    return report.ok();

  if (const Fault fault = checkLoopsLieInFirst(context)) return report.fail(fault);
  int outer = 0;
  if (report.unlessOutOfMemory([&] {
        outer = contourOnFirstLoop(context);
        return 0;
      }) != 0)
    return 1;
  if (outer == 0) return report.fail(4, Status::Malformed);

  // The record is emptied but a copy kept, since its first segment and its link are still needed.
  // If contour 3 is taken out and does not head the chain, contour 2 is linked to whatever
  // followed 3.
  const PatchContourRecord contour = std::exchange(context.contours[outer], {});
  PatchCellRecord& cell = context.cells[std::abs(context.segments[contour.firstSegment].cell[0])];
  cell.firstSegment = contour.firstSegment;
  // A cell's records follow each other in the table.
  (cell.firstContour == outer ? cell.firstContour : context.contours[outer - 1].next) = contour.next;
  done = 1;
  return report.ok();
}

}  // namespace yelt
