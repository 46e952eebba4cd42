/*
 * Replaces the split bars of a loop by the unsplit pieces they end in. Whole bars go straight to
 * the list, while a split one is walked as a binary tree by `yszapa`, which hands each leaf to
 * `yszfi4` to be appended to the same list.
 */
#include "mesher/grid/split_bars.h"

#include <cstdlib>

#include "mesher/grid/tessellator.h"
#include "support/element_stack.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {
constexpr int kLowerChildFirst = -1;
}  // namespace

int yszta4(const int& count, const int* loop, const TessBar* bars, int* list, int& error) {
  constexpr int kBarWords = 3, kKindWord = 3, kHighestSplitKind = -1;
  const Report report = Report::icod("YSZTA4", error);
  if (count < 1) return report.fail(1, Status::NoMemory);

  ElementStack<int> stack;
  // Entry 0 holds the count and the bars follow it, so the caller must provide room for one entry
  // more than the pieces found.
  list[0] = 0;
  for (int bar : Table<const int>{loop, count}) {
    if (bars[bar - 1].kind > kHighestSplitKind) {
      list[++list[0]] = bar;
      continue;
    }
    // Made at the first split bar and reused for later ones; a loop without any needs no stack.
    if (!stack && !stack.create()) return report.fail(2, Status::NoMemory);
    int node = 0;
    // The bars are passed as plain words, three to a record, with the kind as the third.
    if (yszapa(stack.handle(), bar, &bars->start, node, kBarWords, kKindWord, kHighestSplitKind, kLowerChildFirst,
               yszfi4, list, error) != 0)
      return report.fail(3);
  }
  return report.ok();
}

// The walk ends only if pieces have higher numbers than their bar, which the check in
// `ResultView::open` ensures.
int yszapa(const int& stack, const int& start, const int* records, int& node, const int& width, const int& field,
           const int& threshold, const int& order, LeafVisitor visitor, int* visitorData, int& error) {
  const Report report = Report::icod("YSZAPA", error);
  const StackView<int> pending{stack};
  if (!pending.push(start)) return report.fail(2, GridStatus::Refused);

  const bool lowerFirst = order == kLowerChildFirst;
  while (pending.size() > 0) {
    if (!pending.pop(node)) return report.fail(4, GridStatus::Refused);
    const int* record = records + std::int64_t{node - 1} * width;
    if (record[field - 1] > threshold) {
      if (visitor(node, record, visitorData, error) != 0) return report.fail(5);
      continue;
    }
    const int lower = std::abs(record[field - 1]);
    // The piece pushed last is popped first, so the one wanted first goes on second. For kind -8
    // with the lower first, 9 is pushed and then 8, and everything under 8 is visited before 9.
    if (!pending.push(lowerFirst ? lower + 1 : lower)) return report.fail(lowerFirst ? 6 : 8, GridStatus::Refused);
    if (!pending.push(lowerFirst ? lower : lower + 1)) return report.fail(lowerFirst ? 7 : 9, GridStatus::Refused);
  }
  return report.ok();
}

int yszfi4(const int& item, const int*, int* list, int& error) {
  const Report report = Report::icod("YSZFI4", error);
  // A negative count would put the item in front of the list.
  if (list[0] < 0) return report.fail(1, GridStatus::Refused);
  list[++list[0]] = item;
  return report.ok();
}

}  // namespace yelt
