#include "visual/hidden_lines/visibility/batches.h"

#include <vector>

#include "support/report.h"
#include "support/status.h"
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
      contourFlags[batch] = 0;
      const int lineClass = batch == 0 ? LineClass::Visible : LineClass::Hidden;
      if (vshvec(segments + first, codes + first, count, lineWords[batch], pens[batch], lineClass, 0, status) != 0)
        return false;
    }
    // The ends of the bar go out exactly, so that the host can chain the segments.
    const Segment piece{from == 0 ? start : between(start, end, from), to == 1 ? end : between(start, end, to)};
    if (std::abs(piece.end.x - piece.start.x) > shortest || std::abs(piece.end.y - piece.start.y) > shortest) {
      segments[first + count] = piece;
      codes[first + count++] = code;
    }
    return true;
  };

  static constexpr double kAllFree[] = {0, 1};
  const Table<const double> free = coveredCount < 3 ? Table{kAllFree, 2} : Table{covered, coveredCount};
  for (int stretch = 1; stretch < free.size(); stretch += 2)
    for (int i = 1; i < hiddenCount; ++i) {
      const double from = std::max(hidden[i - 1], free[stretch]), to = std::min(hidden[i], free[stretch + 1]);
      if (from <= to && !add(i % 2 == 1 ? 0 : 1, from, to)) return report.fail(1);
    }
  return report.ok();
}

int vshvec(Segment* segments, int* codes, int& count, const int& lineWord, const int& pen, const int& lineClass,
           const int& contourFlag, int& status) {
  const Report report = Report::icod("VSHVEC", status);
  Vec3* ends = &segments->start;
  std::vector<Vec3> inView;
  if (run().view.perspective()) {
    Matrix4 inverse;
    if (platform::ynmimr(4, run().view.perspMatrix.cells, inverse.cells, status) != 0) return report.fail(4);
    inView.resize(2 * static_cast<std::size_t>(count));
    if (vshsom(2 * count, ends, inverse, inView.data(), status) != 0) return report.fail(5);
    ends = inView.data();
  }

  // The host gets copies of what it must not change.
  int sentClass = lineClass, sentWord = lineWord, sentPen = pen;
  if ((contourFlag & 1) && count > 1) count = -1;
  double* const reals = reinterpret_cast<double*>(ends);
  if (run().options.routePointer)
    vshaso(sentClass, count, reals, codes, sentWord, sentPen, status);
  else
    vshvso(run().motor, sentClass, count, reals, codes, status);
  return status != Status::Ok ? report.fail(1) : report.ok();
}

}  // namespace yelt
