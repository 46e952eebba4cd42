/*
 * Keeps a nested meshing scope and, while it is open, a cache of integers found by entity and key.
 * Entering from depth 0 calls yszyui; coming back to 0 empties the cache and calls yszyuf. Storing
 * and looking up both report OutOfOrder when no scope is open.
 */
#include "mesher/scope.h"

#include <map>
#include <utility>

#include "mesher/run.h"
#include "support/class_report.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kStoreUnits = 1 << 20;

// Consecutive stores for one entity form a series, and only an entity's first series can be found
// again. After (7, 1), (9, 1), a further (7, 1) or (7, 2) is appended to values_ but gets no
// place.
class MeshingScopeCache {
 public:
  /// A store that cannot have its room leaves the cache as it was.
  bool store(Element entity, int key, int value, int expected) {
    if (values_.size() == values_.capacity() && !values_.reserve(std::int64_t{values_.size()} + expected + 1))
      return false;
    bool inFirstSeries = inFirstSeries_;
    // The test for an empty cache matters for entity 0, which equals the initial lastEntity_.
    if (entity != lastEntity_ || values_.empty()) {
      const auto earlier = places_.lower_bound({entity, INT_MIN});
      inFirstSeries = earlier == places_.end() || earlier->first.first != entity;
    }
    // The place is the number that the value is about to get. Room was reserved above, so no place
    // is left without its value. A key repeated within the series keeps its first place.
    if (inFirstSeries && !unlessOutOfMemory(false, [&] {
          places_.try_emplace({entity, key}, values_.size() + 1);
          return true;
        }))
      return false;
    if (!values_.append(value)) return false;  // the room is reserved
    lastEntity_ = entity;
    inFirstSeries_ = inFirstSeries;
    return true;
  }

  const int* find(Element entity, int key) const {
    const auto place = places_.find({entity, key});
    return place == places_.end() ? nullptr : &values_[place->second];
  }

 private:
  WorkArray<int> values_;
  std::map<std::pair<Element, int>, int> places_;
  Element lastEntity_ = 0;
  bool inFirstSeries_ = false;
};

struct MeshingScope {
  int depth = 0;
  MeshingScopeCache cache;
} scope;

}  // namespace

int ysyvin(const int& mode, int& error) {
  const Report report = Report::icod("YSYVIN", error);

  const bool allowed = mode == ScopeMode::Nested || (mode == ScopeMode::Outermost && scope.depth == 0);
  if (!allowed) return report.failSilently(Status::OutOfOrder);
  if (scope.depth == 0 && yszyui(error) != 0) return 1;
  // Counted only once yszyui has succeeded, so a failed opening leaves the scope closed.
  ++scope.depth;
  return report.ok();
}

int ysyvou(int& error) {
  const Report report = Report::icod("YSYVOU", error);

  if (scope.depth == 0) return report.failSilently(Status::OutOfOrder);
  if (--scope.depth > 0) return report.ok();
  scope.cache = {};
  return yszyuf(error);
}

int ysyvec(const Element& entity, const int& key, const int& value, const int& count, int& error) {
  const Report report = Report::icod("YSYVEC", error);

  if (scope.depth == 0) return report.fail(1, Status::OutOfOrder);
  if (!scope.cache.store(entity, key, value, count > 0 ? count : 0)) return report.fail(2, Status::NoMemory);
  return report.ok();
}

int ysyvlc(const Element& entity, const int& key, int& found, int& value, int& error) {
  const Report report = Report::icod("YSYVLC", error);

  const int* cached = scope.cache.find(entity, key);
  // Set before the depth is tested, so a call outside a scope still gets kFalse and 0. A stored 0
  // is told from a miss by `found` alone.
  found = logical(cached != nullptr);
  value = cached ? *cached : 0;
  return scope.depth == 0 ? report.fail(1, Status::OutOfOrder) : report.ok();
}

int yszyui(int& error) {
  error = Status::Ok;
  return platform::yutres(kStoreUnits, error) != 0;
}

int yszyuf(int& error) {
  const Report report = Report::icod("YSZYUF", error);
  return platform::yutioss() != 0 ? report.fail(1, Status::OutOfOrder) : report.ok();
}

}  // namespace yelt
