// Stretches of a bar, as ascending pairs of parameters that run from 0 at its start to 1 at its end.
#pragma once

#include "support/export.h"
#include "support/work_array.h"

namespace yelt {

/// Unites `added` with `list`, which has room for both and, like it, holds an interval at least. Gaps and intervals no
/// longer than `eps` disappear, except for the last of several. Returns 1 when the union covers `low` to `high`.
YELT_ROUTINE int vshmer(double* list, int& count, const double* added, const int& addedCount, const double& eps,
                        const double& low, const double& high, int& status);

namespace hlr {

/// Parameters, and distances from a bar's line, that differ by no more than this are equal.
inline constexpr double kEpsilon = 1e-12;

/// While a bar is tested, its covered intervals. After that 0, those intervals and 1, so that the stretches from one
/// entry to the next are free and covered in turn.
using BarIntervalList = WorkArray<double>;

enum class Cover { Partial, Whole, NoMemory };

/// Adds intervals to those of a bar under test.
Cover addCover(BarIntervalList& list, Table<const double> added);

/// Ends the test of a bar. False when there is no memory, or has been none.
[[nodiscard]] bool frame(BarIntervalList& list, Cover cover);

}  // namespace hlr
}  // namespace yelt
