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
///
/// The routines pass it as a base and a descriptor. With handle 0 it still lies in the owner's own array, of the
/// descriptor's capacity; it moves to a work array, which the owner releases, when it outgrows that.
class BarIntervalList : public GrowingTable<BarIntervalList, double> {
 public:
  BarIntervalList(double* base, WorkArrayDescriptor& descriptor) : base_(base), descriptor_(&descriptor) {}

  double* base() const { return base_; }
  WorkArrayDescriptor& descriptor() const { return *descriptor_; }

  double* data() const { return entryAt<double>(base_, descriptor_->start); }
  int size() const { return static_cast<int>(descriptor_->count); }
  int capacity() const { return static_cast<int>(descriptor_->capacity); }

 private:
  friend GrowingTable<BarIntervalList, double>;

  void setSize(int size) { descriptor_->count = size; }
  bool reallocate(std::int64_t capacity);

  double* base_;
  WorkArrayDescriptor* descriptor_;
};

/// A list with its owner, which starts in `kBuiltIn` entries of its own.
template <int kBuiltIn>
class OwnIntervalList : public BarIntervalList {
 public:
  OwnIntervalList() : BarIntervalList(builtIn_, area_) {}
  OwnIntervalList(const OwnIntervalList&) = delete;
  OwnIntervalList& operator=(const OwnIntervalList&) = delete;
  ~OwnIntervalList() {
    if (area_.handle != 0) platform::detes64(area_.handle);
  }

 private:
  double builtIn_[kBuiltIn];
  WorkArrayDescriptor area_{.capacity = kBuiltIn, .kind = EntryKind::Bits64};
};

using LocalIntervalList = OwnIntervalList<20>;

enum class Cover { Partial, Whole, NoMemory };

/// Adds intervals to those of a bar of which `low` to `high` is under test.
Cover addCover(BarIntervalList& list, Table<const double> added, double low = 0, double high = 1);

/// Ends the test of a bar. False when there is no memory, or has been none.
[[nodiscard]] bool frame(BarIntervalList& list, Cover cover);

}  // namespace hlr
}  // namespace yelt
