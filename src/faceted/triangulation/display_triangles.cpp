/*
 * Turns a contour with holes into a table of triangles. ystact checks the run lengths, provides
 * the two arrays and sets the starting tolerances, then calls ystctr up to three times. For each
 * projection ystctr copies the first run into the work contour, has ystccm merge the holes into
 * it, clips ears and writes them out, until one projection yields a complete result. Both share
 * the two tolerances by reference: an attempt lowers their suggestions, and refine() makes these
 * the values of the next.
 */
#include "faceted/triangulation/display_triangles.h"

#include <algorithm>
#include <numeric>

#include "faceted/triangulation/ear_clipping.h"
#include "faceted/triangulation/hole_bridges.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace triangulation;
using namespace TriangulationStatus;

constexpr double kFinestTolerance = 1e-15;
constexpr int kTableFormat = 2;

bool triesAllPlanes(std::uint8_t mode) { return (mode & 1) != 0; }

Table<const int> lengthsOf(const int* runs) { return {runs + 1, runs[0]}; }

bool describesContour(const int* runs, const DisplayContour& contour, int count) {
  const Table<const int> lengths = lengthsOf(runs);
  // With no runs the sum is 0 and fails against a count of at least 3, so later code can rely on a
  // first run. The sum is taken in 64 bits because the lengths are not yet trusted to be small.
  return count >= 3 && count <= contour.count &&
         std::all_of(lengths.begin(), lengths.end(), [](int n) { return n > 0; }) &&
         std::accumulate(lengths.begin(), lengths.end(), std::int64_t{0}) == count;
}

double shortestSquaredSide(const Vec3* vertices, const DisplayContour& contour, const int* runs) {
  double shortest = largeValue() * largeValue();
  const ContourEntry* run = contour.entries().data();
  for (int length : lengthsOf(runs)) {
    // Starting with the last corner as `before` includes the side that closes the run.
    for (int i = 0, before = length - 1; i < length; before = i++)
      shortest = std::min(shortest, squaredDistance(vertices[run[i].vertex - 1], vertices[run[before].vertex - 1]));
    run += length;
  }
  return shortest;
}

/// Makes a caller's array hold `count` records. One that is too short, or of another kind, is replaced by a clear one.
template <class Record>
bool provide(CallerArray<Record>& array, WorkArrayDescriptor& descriptor, int count) {
  constexpr int kKind = EntryKind::ofSize(sizeof(Record));
  // An array that is kept is not cleared; its old records stay until ystctr resets the head of the
  // contour and writeTriangles that of the table.
  if (descriptor.kind == kKind && array.capacity() >= count) return true;
  array.release();
  descriptor.kind = kKind;
  return array.assign(count, Record{});
}

/// Writes the ears, numbering each closing edge from `firstNewEdge` on. Returns the last number used, or 0.
int writeTriangles(const Clipping& clipping, int firstNewEdge, DisplayContour& clip, DisplayTriangleTable& table) {
  const Table<ContourEntry> entries = clip.entries();
  table = {0, kTableFormat, clip.count - 2, {}};
  int lastNewEdge = 0;
  for (const Ear& ear : clipping.ears) {
    const bool isLast = ++table.count == table.expectedCount;
    // The last ear is the whole remaining triangle, whose third side already exists as the edge
    // that leaves `after`. So 5 corners with firstNewEdge 8 use 8 and 9 for two ears and no new
    // number for the third.
    if (!isLast) lastNewEdge = firstNewEdge++;
    const int closing = isLast ? entries[ear.after].edge : lastNewEdge;
    table.triangles().back() = {{entries[ear.before], entries[ear.tip], {entries[ear.after].vertex, closing}}};
    // The edge out of `before` now skips the tip. This must follow the writing of the triangle,
    // which needs the old edge.
    entries[ear.before].edge = closing;
  }
  return lastNewEdge;
}

int highestEdgeIn(const DisplayContour& clip, int edgeCount) {
  for (const ContourEntry& entry : clip.entries()) edgeCount = std::max(edgeCount, entry.edge);
  return edgeCount;
}

Fault mergeFault(int status) {
  // TooCoarse is passed on unchanged, as it is the one error that makes ystact try again.
  if (status == TooCoarse) return {1, TooCoarse};
  return {0, status == Impossible || status == DegenerateEdge ? DegenerateEdge : Status::NoMemory};
}

}  // namespace

void ystact(const Vec3* vertices, const int& count, const int& edgeCount, const Vec3& normal, const std::uint8_t& mode,
            DisplayContour& contour, const int* runs, const void* clipBase, const void* triangleBase,
            WorkArrayDescriptor& triangles, WorkArrayDescriptor& clip, int& error) {
  CallerArray<DisplayTriangleTable> table{triangleBase, triangles, Origin::OneBelow};
  CallerArray<DisplayContour> ring{clipBase, clip, Origin::OneBelow};

  const auto triangulate = [&]() -> Fault {
    if (!describesContour(runs, contour, count)) return {3, Impossible};
    // Each hole's bridge is walked both ways and adds two entries: a square with a triangular hole
    // has 7 + 2 = 9. That makes 7 triangles, and the head takes the room of one more, hence
    // mergedCount - 1 records.
    const int mergedCount = count + 2 * (runs[0] - 1);
    if (!provide(table, triangles, mergedCount - 1)) return {1, Status::NoMemory};
    // Enough for BasicContour::unitsFor(): 9 entries need 6 units and get 6, while 8 need 5 and
    // get 6.
    if (!provide(ring, clip, mergedCount / 2 + 2)) return {2, Status::NoMemory};

    const double shrinkage = largestComponent(normal);
    RetryTolerance shortest{0.8 * shrinkage * std::min(pointTolerance(), shortestSquaredSide(vertices, contour, runs))};
    RetryTolerance flattest{pointTolerance() * shrinkage};
    const auto attempt = [&] {
      ystctr(vertices, count, edgeCount, normal, shortest, flattest, mode, contour, runs, *ring.data(), *table.data(),
             error);
    };
    attempt();
    // When refine() changes neither value, another attempt would only repeat the last, so the loop
    // ends early.
    for (int retries = 0; error == TooCoarse && retries < kRetries && refine(shortest, flattest, 1, kFinestTolerance);
         ++retries)
      attempt();
    if (error == Status::NoMemory) return {36, Status::NoMemory};
    return error == Status::Ok ? Fault{} : Fault{3, Impossible};
  };

  if (Report::icod("YSTACT", error).finish(triangulate()) == 0) return;
  ring.release();
  if (triesAllPlanes(mode)) table.release();
}

int ystctr(const Vec3* vertices, const int& count, const int& edgeCount, const Vec3& normal, RetryTolerance& shortest,
           RetryTolerance& flattest, const std::uint8_t& mode, DisplayContour& contour, const int* runs,
           DisplayContour& clip, DisplayTriangleTable& triangles, int& error) {
  const Report report = Report::icod("YSTCTR", error);
  const ProjectionChoice views{normal, triesAllPlanes(mode), error};
  if (error != 0) return report.fail(3);

  // The ears are cut in lists of our own.
  return report.unlessOutOfMemory([&] {
    for (const AxisProjection& view : views) {
      // Every projection starts afresh, since the one before has changed the edges and dropped the
      // corners it cut.
      clip = {};
      clip.count = runs[1];
      std::copy_n(contour.entries().begin(), clip.count, clip.entries().begin());
      const double mergeTolerance = std::max(kFinestTolerance, view.shrinkage(normal) * shortest.value);
      if (runs[0] > 1 && ystccm(vertices, count, edgeCount, runs, contour, clip, shortest, mergeTolerance, view.sign,
                                view.u, view.v, error) != 0) {
        // In a fallback projection a failed merge only moves on to the next, unless memory ran
        // out; in any other it ends the attempt.
        if (error != Status::NoMemory && views.isFallback(view)) continue;
        return report.fail(mergeFault(error));
      }

      // A hole that touches uses up a bridge number without adding entries, so the count of entries alone is not
      // enough.
      const int highestBridge = highestEdgeIn(clip, edgeCount);
      // Without holes the entries equal the corners, the first term is just edgeCount, and the
      // second makes the numbering start above it.
      const int firstNewEdge = std::max(edgeCount + clip.count - count, highestBridge + 1);
      const Clipping clipping =
          clipEars(clip, vertices, view, {shortest, flattest, std::max(shortest.value, flattest.value)});
      // A lone triangle needs no new edge and returns 0, so the maximum keeps the highest number
      // already in use.
      contour.highestEdge = std::max(highestBridge, writeTriangles(clipping, firstNewEdge, clip, triangles));
      // This comes after the writing because the ears refer to entries by their places before the
      // contour is compacted.
      keepRest(clip, clipping);
      if (clipping.isComplete()) return report.ok();
    }
    return report.fail(2, TooCoarse);
  });
}

}  // namespace yelt
