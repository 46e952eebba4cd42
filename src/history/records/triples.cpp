#include "history/records/triples.h"

#include <algorithm>

#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// The number of the triple that an operand refers to; 0 for a leaf or a reference that leads outside the history.
int referredTriple(int operand, int count) { return operand < 0 && operand >= -count ? -operand : 0; }

/// For each triple number, the first operand that refers to it, numbered from 0: entry 0 collects the leaves and
/// means nothing. False when there is no memory for the index.
bool indexFirstUses(Table<CsgTriple> history, WorkArray<int*>& uses) {
  if (!uses.assign(std::int64_t{history.size()} + 1, nullptr)) return false;
  for (CsgTriple& triple : history)
    for (int* operand : {&triple.left, &triple.right})
      if (int*& use = uses[referredTriple(*operand, history.size()) + 1]; !use) use = operand;
  return true;
}

/// Empties the pass-through triples, given the first use of each triple.
Fault bypassPassThroughs(Table<CsgTriple> history) {
  WorkArray<int*> uses;
  if (!indexFirstUses(history, uses)) return {1, Status::NoMemory};
  for (int n : history.numbers()) {
    CsgTriple& triple = history[n];
    if (triple.operation != CsgTriple::kPassThrough) continue;
    if (n != history.size()) {
      int* use = uses[n + 1];
      if (!use || *use != -n) return {1, Status::Inconsistent};
      *use = triple.right;
      uses[referredTriple(triple.right, history.size()) + 1] = use;
    }
    triple = {};
  }
  return {};
}

/// Marks the triples that the root reaches. Each sweep runs down from the root, so that a tree in post-order, whose
/// operands come before their users, is marked in one sweep; another follows only when a sweep marked a triple above
/// the one that refers to it.
void markBranch(Table<const CsgTriple> history, int root, WorkArray<int>& inBranch) {
  inBranch[root] = 1;
  for (bool markedAbove = true; markedAbove;) {
    markedAbove = false;
    for (int n = root; n >= 1; --n) {
      if (!inBranch[n]) continue;
      for (int operand : {history[n].left, history[n].right}) {
        const int child = referredTriple(operand, history.size());
        if (child == 0 || inBranch[child]) continue;
        inBranch[child] = 1;
        markedAbove = markedAbove || child > n;
      }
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

  if (const Fault fault = bypassPassThroughs(history)) return report.fail(fault);
  return csgtas(output, outputCount, error) == 0 ? report.ok() : report.fail(2);
}

int csgtas(CsgTriple* triples, int& count, int& error) {
  const Report report = Report::stepOnly("CSGTAS  ", error);

  if (count < 1) return report.ok();
  const Table<CsgTriple> history{triples, count};
  // Entry n + 1 is the new number of triple n; entry 1 stands for the leaves, which keep theirs.
  WorkArray<int> newNumber;
  if (!newNumber.assign(std::int64_t{count} + 1, 0)) return report.fail(2, Status::NoMemory);
  int kept = 0;
  for (int n : history.numbers()) {
    if (history[n].empty()) continue;
    newNumber[n + 1] = ++kept;
    history[kept] = history[n];
  }
  for (CsgTriple& triple : history.slice(1, kept))
    for (int* operand : {&triple.left, &triple.right})
      if (const int moved = newNumber[referredTriple(*operand, count) + 1]) *operand = -moved;
  count = kept;
  return report.ok();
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
  WorkArray<int> pending;
  leafCount = 0;
  if (!pending.append(branch)) return report.fail(3, Status::NoMemory);
  for (int opened = 0; !pending.empty();) {
    const int operand = pending.back();
    pending.dropLast();
    if (operand == 0) return report.fail(1, Status::Inconsistent);
    if (operand > 0) {
      leaves[leafCount++] = operand;
      continue;
    }
    // A tree opens each triple at most once, so the count also stops a cycle.
    const int child = referredTriple(operand, history.size());
    if (child == 0 || ++opened > history.size()) return report.fail(2, Status::Inconsistent);
    if (!pending.append(history[child].right) || !pending.append(history[child].left))
      return report.fail(3, Status::NoMemory);
  }
  return report.ok();
}

}  // namespace yelt
