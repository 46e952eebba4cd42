/*
 * Removes the collapsed and zero-length boundary pieces of the loaded patch in three stages whose
 * order matters. They are first listed in the scratch area and marked deleted, then their ends are
 * merged and the surviving pieces renumbered, and last the curves and the next links are moved
 * past them. Records are marked rather than erased, so segment numbers stay valid throughout.
 */
#include "mesher/patch/junctions.h"

#include "mesher/patch/links.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

struct Junction {
  int start;
  int end;
};

bool isToCollapse(const PatchSegmentRecord& segment) {
  return segment.kind == SegmentKind::Collapsed ||
         (segment.kind == SegmentKind::Boundary && segment.start == segment.end);
}

void mergeEnds(PatchContext& context, Table<const Junction> junctions) {
  PointMerges merges{context.points.size()};
  for (const Junction& junction : junctions) merges.merge(junction.start, junction.end);

  // Without junctions, every point stands for itself.
  const bool merging = !junctions.empty();
  for (PatchSegmentRecord& segment : context.segments) {
    if (segment.kind == SegmentKind::Deleted) continue;
    if (merging) merges.renumber(segment);
    // Merging can bring both ends of a grid piece onto one point: once 5 is merged into 7, a piece
    // from 5 to 7 runs from 7 to 7 and goes.
    if (segment.kind != SegmentKind::Boundary && segment.start == segment.end) segment.kind = SegmentKind::Deleted;
  }
}

}  // namespace

int ysydel(WorkAreaDescriptor& work, const double& /*bound*/, int& error) {
  const Report report = Report::icod("YSYDEL", error);

  PatchContext& context = loadedContext();
  // Room for every segment, so that those to collapse are gathered in one pass.
  Junction* const junctions = claim<Junction>(work, context.segments.size());
  if (!junctions) return report.fail(3, Status::NoMemory);

  int count = 0;
  for (PatchSegmentRecord& segment : context.segments.table()) {
    if (!isToCollapse(segment)) continue;
    junctions[count++] = {segment.start, segment.end};
    segment.kind = SegmentKind::Deleted;
  }
  if (report.unlessOutOfMemory([&] {
        mergeEnds(context, {junctions, count});
        return 0;
      }) != 0)
    return 1;

  for (int loop : boundaryLoops(context))
    for (int curve : curvesOf(context, loop)) skipDeletedStart(context, curve);
  const Table<PatchSegmentRecord> segments = context.segments.table();
  for (PatchSegmentRecord& segment : segments) {
    // A deleted segment keeps its own link, because firstLiveSegment walks through deleted
    // segments to reach the next live one.
    if (segment.kind == SegmentKind::Deleted) continue;
    // Most links lead to a live segment, which is the first live one from there.
    const int next = segment.next;
    if (next >= 1 && segments[next].kind != SegmentKind::Deleted) continue;
    segment.next = firstLiveSegment(context, next);
  }
  return report.ok();
}

}  // namespace yelt
