#include "history/records/triples.h"

#include <algorithm>
#include <vector>

#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// The number of the triple that an operand refers to; 0 for a leaf or a reference that leads outside the history.
int referredTriple(int operand, int count) { return operand < 0 && operand >= -count ? -operand : 0; }

/// For each triple number, the first operand that refers to it. Entry 0 collects the leaves and means nothing.
std::vector<int*> firstUses(Table<CsgTriple> history) {
  std::vector<int*> uses(history.size() + 1);
  for (CsgTriple& triple : history)
    for (int* operand : {&triple.left, &triple.right})
      if (int*& use = uses[referredTriple(*operand, history.size())]; !use) use = operand;
  return uses;
}

/// Empties the pass-through triples. False when one of them, other than the root, has no user to take its operand.
bool bypassPassThroughs(Table<CsgTriple> history) {
  std::vector<int*> uses = firstUses(history);
  for (int n : history.numbers()) {
    CsgTriple& triple = history[n];
    if (triple.operation != CsgTriple::kPassThrough) continue;
    if (n != history.size()) {
      int* use = uses[n];
      if (!use || *use != -n) return false;
      *use = triple.right;
      uses[referredTriple(triple.right, history.size())] = use;
    }
    triple = {};
  }
  return true;
}

void markBranch(Table<const CsgTriple> history, int root, WorkArray<int>& inBranch) {
  inBranch[root] = 1;
  for (std::vector<int> pending{root}; !pending.empty();) {
    const CsgTriple& triple = history[pending.back()];
    pending.pop_back();
    for (int operand : {triple.left, triple.right}) {
      const int child = referredTriple(operand, history.size());
      if (child == 0 || inBranch[child]) continue;
      inBranch[child] = 1;
      pending.push_back(child);
    }
  }
}

}  // namespace

int csgtri(const CsgTriple* triples, const int& count, CsgTriple* output, int& outputCount, int& error) {
  const Report report = Report::stepOnly("CSGTRI  ", error);

  const Table<CsgTriple> history{output, count};
  std::copy_n(triples, history.size(), output);
  outputCount = count;
  const auto passesThrough = [](const CsgTriple& triple) { return triple.operation == CsgTriple::kPassThrough; };
  if (std::none_of(history.begin(), history.end(), passesThrough)) return report.ok();

  if (!bypassPassThroughs(history)) return report.fail(1, Status::Inconsistent);
  return csgtas(output, outputCount, error);
}

int csgtas(CsgTriple* triples, int& count, int& error) {
  error = Status::Ok;
  if (count < 1) return 0;

  const Table<CsgTriple> history{triples, count};
  std::vector<int> newNumber(count + 1);
  int kept = 0;
  for (int n : history.numbers()) {
    if (history[n].empty()) continue;
    newNumber[n] = ++kept;
    history[kept] = history[n];
  }
  for (CsgTriple& triple : history.slice(1, kept))
    for (int* operand : {&triple.left, &triple.right})
      if (const int moved = newNumber[referredTriple(*operand, count)]) *operand = -moved;
  count = kept;
  return 0;
}

int csgraz(CsgTriple* triples, const int& root, int& error) {
  const Report report = Report::stepAndError("CSGRAZ; ", error);

  WorkArray<int> inBranch;
  if (root < 1 || !inBranch.assign(root, 0)) return report.fail(1, Status::NoMemory);

  const Table<CsgTriple> history{triples, root};
  markBranch(history, root, inBranch);
  for (int n : history.numbers())
    if (!inBranch[n]) history[n].dropOperands();
  return report.ok();
}

int csgbrn(const CsgTriple* triples, const int& count, const int& branch, int* leaves, int& leafCount, int& error) {
  const Report report = Report::stepOnly("CSGBRN  ", error);

  const Table<const CsgTriple> history{triples, count};
  std::vector<int> pending{branch};
  leafCount = 0;
  for (int opened = 0; !pending.empty();) {
    const int operand = pending.back();
    pending.pop_back();
    if (operand == 0) return report.fail(1, Status::Inconsistent);
    if (operand > 0) {
      leaves[leafCount++] = operand;
      continue;
    }
    // A tree opens each triple at most once, so the count also stops a cycle.
    const int child = referredTriple(operand, history.size());
    if (child == 0 || ++opened > history.size()) return report.fail(2, Status::Inconsistent);
    pending.push_back(history[child].right);
    pending.push_back(history[child].left);
  }
  return report.ok();
}

}  // namespace yelt
