/*
 * Splits bars into visible and hidden segments, gathers them in two batches and sends these to the
 * host. vshstb works with shares of the bar's length from 0 to 1 and calls vshvec only when a
 * batch is full, so what remains in the batches at the end is left to its caller. vshvec undoes
 * the perspective and picks the host call by run().options.routePointer.
 */
#include "visual/hidden_lines/visibility/batches.h"

#include <array>

#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run_state.h"
#include "visual/hidden_lines/view.h"

namespace yelt {

using namespace hlr;

int vshstb(const double* hidden, const int& hiddenCount, const double* covered, const int& coveredCount,
           const Vec3& start, const Vec3& end, const int& code, const int* lineWords, int* contourFlags,
           int* batchCounts, const int* pens, const int& capacity, Segment* segments, int* codes, int& status) {
  constexpr double kShortestShare = 1e-5;  // of the view's tolerance
  const Report report = Report::icod("VSHSTB", status);
  const double shortest = kShortestShare * run().view.hostTol;

  const auto add = [&](int batch, double from, double to) {
    if (batch == 1 && lineWords[batch] == 0) return true;
    const int first = batch * capacity;
    int& count = batchCounts[batch];
    if (count >= capacity) {
      // A contour that is split over several batches can no longer be sent as one, so its flag is
      // dropped for the rest as well. The next segment is stored at first + count, which relies on
      // the send having brought the count back to 0.
      contourFlags[batch] = 0;
      const int lineClass = batch == 0 ? LineClass::Visible : LineClass::Hidden;
      if (vshvec(segments + first, codes + first, count, lineWords[batch], pens[batch], lineClass, 0, status) != 0)
        return false;
    }
    // The ends of the bar go out exactly, so that the host can chain the segments.
    const Segment piece{from == 0 ? start : between(start, end, from), to == 1 ? end : between(start, end, to)};
    // Only the extent in the drawing counts: a piece that runs along the depth alone is dropped,
    // however long it is.
    if (std::abs(piece.end.x - piece.start.x) > shortest || std::abs(piece.end.y - piece.start.y) > shortest) {
      segments[first + count] = piece;
      codes[first + count++] = code;
    }
    return true;
  };

  // Pieces are numbered from 1 and alternate, beginning with a visible one: {0, 0.3, 0.6, 1} gives
  // 0 to 0.3 visible, 0.3 to 0.6 hidden and 0.6 to 1 visible.
  const auto batchOf = [](int piece) { return piece % 2 == 1 ? 0 : 1; };
  if (coveredCount < 3) {
    for (int piece = 1; piece < hiddenCount; ++piece)
      if (!add(batchOf(piece), hidden[piece - 1], hidden[piece])) return report.fail(1);
    return report.ok();
  }

  // Each free stretch is cut where it crosses the pieces; the last piece reaches beyond the bar's end, so that every
  // stretch ends within one.
  constexpr double kBeyondEnd = 1.01;
  const auto endOf = [&](int piece) { return piece == hiddenCount - 1 ? kBeyondEnd : hidden[piece]; };
  // Free stretches start at the even entries. With `hidden` as {0, 0.3, 0.6, 1} and `covered` as
  // {0, 0.2, 0.4, 1}, the first stretch gives 0 to 0.2 visible; the second skips piece 1 and gives
  // 0.4 to 0.6 hidden, then 0.6 to 1 visible.
  for (int stretch = 0; stretch + 1 < coveredCount && hiddenCount >= 2; stretch += 2) {
    const double from = covered[stretch], to = covered[stretch + 1];
    int piece = 1;
    while (piece < hiddenCount - 1 && endOf(piece) <= from) ++piece;
    for (bool ends = false; !ends; ++piece) {
      ends = to <= endOf(piece) || piece == hiddenCount - 1;
      if (!add(batchOf(piece), std::max(hidden[piece - 1], from), ends ? to : endOf(piece))) return report.fail(1);
    }
  }
  return report.ok();
}

int vshvec(Segment* segments, int* codes, int& count, const int& lineWord, const int& pen, const int& lineClass,
           const int& contourFlag, int& status) {
  const Report report = Report::icod("VSHVEC", status);
  // A Segment is two Vec3 without padding, so the batch can be treated as 2 * count points.
  Vec3* ends = &segments->start;
  WorkArray<Vec3> longBatch;
  if (run().view.perspective()) {
    Matrix4 inverse;
    if (platform::ynmimr(4, run().view.perspMatrix.cells, inverse.cells, status) != 0) return report.fail(4);
    // The drawing's batches fit in the module's buffer; only a caller's longer batch takes memory.
    static std::array<Vec3, std::size_t{2} * kLargestBatch> inView;
    Vec3* const carried = count <= kLargestBatch                               ? inView.data()
                          : longBatch.resizeUncleared(2 * std::int64_t{count}) ? longBatch.data()
                                                                               : nullptr;
    if (!carried) return report.fail(0, Status::NoMemory);
    if (vshsom(2 * count, ends, inverse, carried, status) != 0) return report.fail(5);
    ends = carried;
  }

  // The host gets copies of what it must not change.
  int sentClass = lineClass, sentWord = lineWord, sentPen = pen;
  // Must follow the transform above, which needs the true count. A single segment keeps its count
  // of 1 even when flagged as a contour.
  if ((contourFlag & 1) && count > 1) count = -1;
  double* const reals = reinterpret_cast<double*>(ends);
  if (run().options.routePointer)
    vshaso(sentClass, count, reals, codes, sentWord, sentPen, status);
  else
    vshvso(run().motor, sentClass, count, reals, codes, status);
  return status != Status::Ok ? report.fail(1) : report.ok();
}

}  // namespace yelt
