#include "mesher/patch/junctions.h"

#include <algorithm>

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

  for (PatchSegmentRecord& segment : context.segments) {
    if (segment.kind == SegmentKind::Deleted) continue;
    merges.renumber(segment);
    if (segment.kind != SegmentKind::Boundary && segment.start == segment.end) segment.kind = SegmentKind::Deleted;
  }
}

}  // namespace

int ysydel(WorkAreaDescriptor& work, const double& /*bound*/, int& error) {
  const Report report = Report::icod("YSYDEL", error);

  PatchContext& context = loadedContext();
  const auto count = static_cast<int>(std::count_if(context.segments.begin(), context.segments.end(), isToCollapse));
  Junction* const junctions = claim<Junction>(work, count);
  if (!junctions) return report.fail(3, Status::NoMemory);

  Junction* next = junctions;
  for (PatchSegmentRecord& segment : context.segments) {
    if (!isToCollapse(segment)) continue;
    *next++ = {segment.start, segment.end};
    segment.kind = SegmentKind::Deleted;
  }
  mergeEnds(context, {junctions, count});

  for (int loop : boundaryLoops(context))
    for (int curve : curvesOf(context, loop)) skipDeletedStart(context, curve);
  for (PatchSegmentRecord& segment : context.segments)
    if (segment.kind != SegmentKind::Deleted) segment.next = firstLiveSegment(context, segment.next);
  return report.ok();
}

}  // namespace yelt
