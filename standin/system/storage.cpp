#include "standin/system/storage.h"

#include <map>
#include <new>

namespace yelt::standin {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr std::int64_t kMostKept = 0;
#else
constexpr std::int64_t kMostKept = 128 << 20;
#endif
constexpr std::int64_t kSmallestKept = 64 << 10;

struct Spares {
  std::multimap<std::int64_t, std::unique_ptr<std::byte[]>> bySize;
  std::int64_t bytes = 0;
};

/// Never destroyed: arrays may still be released while the process ends.
Spares& spares() {
  static Spares* const kept = new Spares;
  return *kept;
}

}  // namespace

void Recycler::operator()(std::byte* block) const {
  std::unique_ptr<std::byte[]> owned{block};
  if (bytes < kSmallestKept || bytes > kMostKept) return;
  if (spares().bytes + bytes > kMostKept) spares() = {};
  spares().bySize.emplace(bytes, std::move(owned));
  spares().bytes += bytes;
}

Storage obtainStorage(std::int64_t bytes) {
  const auto spare = spares().bySize.lower_bound(bytes);
  if (spare == spares().bySize.end() || spare->first > 2 * bytes) return {new (std::nothrow) std::byte[bytes], {bytes}};

  Storage reused{spare->second.release(), {spare->first}};
  spares().bytes -= spare->first;
  spares().bySize.erase(spare);
  return reused;
}

}  // namespace yelt::standin
