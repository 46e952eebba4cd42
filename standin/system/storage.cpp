#include "standin/system/storage.h"

#include <algorithm>
#include <bit>
#include <map>
#include <new>
#include <vector>

namespace yelt::standin {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr std::int64_t kMostKept = 0;
constexpr std::size_t kMostSmallKept = 0;
#else
constexpr std::int64_t kMostKept = 128 << 20;
constexpr std::size_t kMostSmallKept = 64;  ///< of each size
#endif
constexpr std::int64_t kSmallestKept = 64 << 10;

/// Small blocks come in powers of two from 64 bytes, so that any spare of a size serves any request of that size.
constexpr int kLeastSmallShift = 6;
constexpr int kSmallSizes = 11;  // 64 bytes to 64 KiB
static_assert(std::int64_t{1} << (kLeastSmallShift + kSmallSizes - 1) == kSmallestKept);

/// The least size whose blocks hold `bytes`, for bytes below 64 KiB.
int smallSizeOf(std::int64_t bytes) {
  return std::max(static_cast<int>(std::bit_width(static_cast<std::uint64_t>(bytes - 1))) - kLeastSmallShift, 0);
}

struct Spares {
  std::multimap<std::int64_t, std::unique_ptr<std::byte[]>> bySize;
  std::int64_t bytes = 0;
  std::vector<std::unique_ptr<std::byte[]>> small[kSmallSizes];
};

/// Never destroyed: arrays may still be released while the process ends. Like the stand-in's other state, it is
/// reached through a plain pointer, with no guard to read on every call.
Spares& spares() {
  static Spares* kept = nullptr;
  if (!kept) [[unlikely]]
    kept = new Spares;
  return *kept;
}

}  // namespace

void Recycler::operator()(std::byte* block) const {
  std::unique_ptr<std::byte[]> owned{block};
  if (bytes < kSmallestKept) {
    if (bytes <= 0) return;
    auto& kept = spares().small[smallSizeOf(bytes)];
    if (kept.size() < kMostSmallKept) kept.push_back(std::move(owned));
    return;
  }
  if (bytes > kMostKept) return;
  if (spares().bytes + bytes > kMostKept) {
    spares().bySize.clear();
    spares().bytes = 0;
  }
  spares().bySize.emplace(bytes, std::move(owned));
  spares().bytes += bytes;
}

void Recycler::forgo() {
  if (bytes >= kSmallestKept) bytes = 0;
}

// Under the address sanitiser no size is rounded up, so that it sees every overrun.
Storage obtainStorage(std::int64_t bytes) {
  if (bytes < kSmallestKept && kMostSmallKept > 0) {
    const int size = smallSizeOf(bytes);
    const std::int64_t rounded = std::int64_t{1} << (kLeastSmallShift + size);
    auto& kept = spares().small[size];
    if (kept.empty()) return {new (std::nothrow) std::byte[rounded], {rounded}};
    Storage reused{kept.back().release(), {rounded}};
    kept.pop_back();
    return reused;
  }

  const auto spare = spares().bySize.lower_bound(bytes);
  if (spare == spares().bySize.end() || spare->first > 2 * bytes) return {new (std::nothrow) std::byte[bytes], {bytes}};

  Storage reused{spare->second.release(), {spare->first}};
  spares().bytes -= spare->first;
  spares().bySize.erase(spare);
  return reused;
}

}  // namespace yelt::standin
