// The borders between patches, with the output numbers of their points.
#include "mesher/output/caller_arrays.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// A border that two patches share is written from the side of the one with the lower number.
bool isToBeWritten(const PatchBorderRecord& border) {
  if (border.written || border.firstHalfEdge == 0 || border.edge < 0 || run.patches[border.patch].status < 0)
    return false;
  return border.otherPatch == 0 ||
         (border.patch < border.otherPatch && border.otherEdge >= 0 && run.patches[border.otherPatch].status >= 0);
}

BorderWord facesOf(const PatchBorderRecord& border) {
  return {run.patches[border.patch].face, border.otherPatch == 0 ? 0 : run.patches[border.otherPatch].face};
}

BorderWord curvesOf(const PatchBorderRecord& border) {
  if (border.edge == 0) return {0, 0};
  const MeshEdgeRecord& edge = run.edges[border.edge];
  if (border.otherEdge == 0) return {edge.curve, 0};
  return edge.twin == border.otherEdge ? BorderWord{edge.curve, run.edges[edge.twin].curve} : BorderWord{0, 0};
}

/// The half-edges of a border's chain, first to last.
template <class Visit>
void forEachOnBorder(const PatchBorderRecord& border, Visit visit) {
  if (border.firstHalfEdge == 0) return;
  for (int halfEdge = border.firstHalfEdge;; halfEdge = run.halfEdges[halfEdge].nextOnBorder) {
    visit(halfEdge);
    if (halfEdge == border.lastHalfEdge || run.halfEdges[halfEdge].nextOnBorder == 0) return;
  }
}

/// Every record takes at most four words and one for each half-edge: its faces, its edges, its count and first point.
std::int64_t wordsForAllBorders() {
  std::int64_t words = std::int64_t{4} * run.borders.size();
  for (const PatchBorderRecord& border : run.borders) forEachOnBorder(border, [&](int) { ++words; });
  return words;
}

class BorderWriter {
 public:
  explicit BorderWriter(CallerArray<BorderWord> words) : words_(words) {}

  /// A border between the same faces and on the same edges as the last continues its record.
  bool write(const PatchBorderRecord& border) {
    const BorderWord faces = facesOf(border), curves = curvesOf(border);
    if (record_ != 0 && words_[record_] == faces && words_[record_ + 1] == curves) {
      words_[groupHead_].high = 1;
    } else {
      if (!words_.append(faces)) return false;
      record_ = words_.size();
    }
    if (!words_.append(curves) || !words_.append({0, 0})) return false;
    groupHead_ = words_.size();

    bool written = true;
    forEachOnBorder(border, [&](int halfEdge) {
      const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
      const MeshHalfEdgeRecord* twin = side.twin == 0 ? nullptr : &run.halfEdges[side.twin];
      if (halfEdge == border.firstHalfEdge)
        written = written && addPoint(startPointOf(side), twin ? &endPointOf(*twin) : nullptr);
      written = written && addPoint(endPointOf(side), twin ? &startPointOf(*twin) : nullptr);
    });
    return written;
  }

 private:
  bool addPoint(const PatchPointRecord& own, const PatchPointRecord* other) {
    ++words_[groupHead_].low;
    return words_.append({own.number, other ? other->number : 0});
  }

  CallerArray<BorderWord> words_;
  int record_ = 0;
  int groupHead_ = 0;
};

}  // namespace

int ysyg01(const void* base, WorkArrayDescriptor& borders, int& error) {
  const Report report = Report::icod("YSYG01", error);

  borders = {.start = 0, .kind = EntryKind::Bits64};
  if (run.borders.empty()) return report.ok();
  for (PatchBorderRecord& border : run.borders) border.written = false;

  // The whole array is reserved at once; the host reads its capacity as well as its count.
  CallerArray<BorderWord> words{base, borders};
  if (!words.reserve(wordsForAllBorders())) return report.fail(1, Status::NoMemory);
  BorderWriter writer{words};
  for (int number = 1; run.borders.has(number); number = run.borders[number].next) {
    PatchBorderRecord& border = run.borders[number];
    if (!isToBeWritten(border)) continue;
    if (!writer.write(border)) return report.fail(1, Status::NoMemory);
    border.written = true;
  }
  return report.ok();
}

}  // namespace yelt
