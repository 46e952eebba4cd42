#include "faceted/edge_chains.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

/// The edges of the list that no chain has yet. Each time one is taken, the first that is left moves to its place.
class LooseEdges {
 public:
  LooseEdges(Table<const PolyEdge> edges, Table<const ChainedEdge> list) : itemAt_(list.size()), placeOf_(list.size()) {
    std::iota(itemAt_.begin(), itemAt_.end(), 0);
    std::iota(placeOf_.begin(), placeOf_.end(), 0);
    for (const ChainedEdge& entry : list) {
      for (int vertex : {edges[entry.edge].a, edges[entry.edge].b}) ends_.emplace_back(vertex, numbers_.size());
      numbers_.push_back(entry.edge);
    }
    std::sort(ends_.begin(), ends_.end());
  }

  bool empty() const { return taken_ == std::ssize(itemAt_); }
  int takeFirst() { return take(taken_); }

  /// Takes the first edge that has an end at either vertex; 0 when there is none.
  int takeFirstAt(int start, int end) {
    const int none = static_cast<int>(itemAt_.size());
    int first = none;
    for (int vertex : {start, end})
      for (auto at = std::lower_bound(ends_.begin(), ends_.end(), std::pair{vertex, 0});
           at != ends_.end() && at->first == vertex; ++at)
        if (placeOf_[at->second] >= taken_) first = std::min(first, placeOf_[at->second]);
    return first == none ? 0 : take(first);
  }

 private:
  int take(int place) {
    std::swap(placeOf_[itemAt_[place]], placeOf_[itemAt_[taken_]]);
    std::swap(itemAt_[place], itemAt_[taken_]);
    return numbers_[itemAt_[taken_++]];
  }

  std::vector<int> numbers_;               ///< by item, the items being the entries of the list as it was given
  std::vector<std::pair<int, int>> ends_;  ///< vertex and item, sorted
  std::vector<int> itemAt_;
  std::vector<int> placeOf_;
  int taken_ = 0;
};

/// Returns the edges of the next chain in the order of travel. An edge that fits both ends goes to the far one.
std::vector<int> takeChain(LooseEdges& loose, Table<const PolyEdge> edges) {
  std::vector<int> behind, ahead{loose.takeFirst()};
  int start = edges[ahead[0]].a, end = edges[ahead[0]].b;
  while (const int edge = loose.takeFirstAt(start, end)) {
    const bool continues = edges[edge].touches(end);
    int& tip = continues ? end : start;
    tip = edges[edge].otherEnd(tip);
    (continues ? ahead : behind).push_back(edge);
  }
  ahead.insert(ahead.begin(), behind.rbegin(), behind.rend());
  return ahead;
}

bool isBackward(const std::vector<int>& chain, std::size_t i, Table<const PolyEdge> edges) {
  if (i + 1 < chain.size()) return !edges[chain[i + 1]].touches(edges[chain[i]].b);
  return i > 0 && !edges[chain[i - 1]].touches(edges[chain[i]].a);
}

}  // namespace

int sorbo2(const PolyEdge* edges, const int& count, ChainedEdge* list, int& error) {
  const Report report = Report::icod("SOLCHR", error);
  if (count < 1) return report.fail(1, Status::OutOfOrder);

  // The list is rewritten only once every chain is known, so that it stays as it was when memory runs out.
  return report.unlessOutOfMemory([&] {
    const auto table = Table<const PolyEdge>::unbounded(edges);
    LooseEdges loose{table, {list, count}};
    std::vector<ChainedEdge> ordered;
    ordered.reserve(count);
    for (int number = 1; !loose.empty(); ++number) {
      const std::vector<int> chain = takeChain(loose, table);
      for (std::size_t i = 0; i < chain.size(); ++i)
        ordered.push_back({chain[i], isBackward(chain, i, table) ? -number : number});
    }
    std::copy(ordered.begin(), ordered.end(), list);
    return report.ok();
  });
}

}  // namespace yelt
