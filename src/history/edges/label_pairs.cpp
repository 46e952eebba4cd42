#include "history/edges/label_pairs.h"

#include <algorithm>
#include <cmath>

#include "history/paths/face_resolution.h"
#include "history/paths/path_stacks.h"
#include "history/paths/path_walk.h"
#include "history/trees/numbered_trees.h"
#include "platform/entities.h"

namespace yelt {

using namespace paths;

namespace {

constexpr double kExactScore = 100;

/// Keeps the one or two labels of a face whose scores are the best. An exact score beats all others, and one above it
/// beats those below; among those above, the last wins, and among those below, the highest. Of ties, the first and the
/// last are kept.
class BestLabels {
 public:
  void offer(int label, double score) {
    complete_ = complete_ || score >= kExactScore;
    const double gap = std::abs(score - kExactScore);
    if (complete_ ? score < kExactScore : gap > bestGap_) return;
    if (score == 0 && count_ == 0) return;

    if (gap == bestGap_) {
      count_ = std::min(count_ + 1, 2);
    } else if (bestGap_ != 0) {
      count_ = 1;
      bestGap_ = gap;
    } else {
      return;
    }
    labels_[count_ - 1] = label;
  }

  Table<const int> labels() const { return {labels_, count_}; }

 private:
  int labels_[2] = {};
  int count_ = 0;
  double bestGap_ = kExactScore;
  bool complete_ = false;  ///< some label had all the neighbours asked for
};

struct ReferenceRecords : ScopedList<ReferenceRecord> {
  ~ReferenceRecords() {
    for (ReferenceRecord& record : entries()) releaseStacks(record.elements, record.keys);
  }
};

class EdgeLabels {
 public:
  EdgeLabels(const void* treeBase, WorkArrayDescriptor& tree, CallerArray<LabelPair> pairs)
      : treeBase_(treeBase), tree_(tree), pairs_(pairs) {}

  Fault find(Element given, Element path, int branch, std::uint8_t flags) {
    constexpr int kLeastFollowedLayout = 10;

    PathStacks whole;
    int kind = 0;
    if (solepa(path, 0, whole.elements.out(), whole.keys.out(), kind, error_) != 0) return {1, error_};
    if (kind != PathKind::ReferencedEdge) return wrongType(2);
    PathWalk walk{whole.elements.handle()};
    if (const Fault fault = walk.advanceTo(isClosedSolid, {stackFault(3), wrongType(4), stackFault(3)})) return fault;
    searched_ = walk.element();
    if (given != 0 && platform::giucnz(given, searched_, error_) != 0) return {4, error_};
    treeMode_ = searched_ == walk.element() ? TreeMode::Fresh : TreeMode::Saved;

    int layout = 0;
    if (!whole.keys.read(1, layout)) return stackFault(20);
    return layout < kLeastFollowedLayout ? pairPlainFaces(path)
                                         : pairFollowedFaces(whole, walk.designation(), branch, flags);
  }

 private:
  Fault pairPlainFaces(Element path) {
    PathStacks faces[2];
    ReferenceRecords unused;
    if (sordfs(path, faces[0].elements.out(), faces[0].keys.out(), faces[1].elements.out(), faces[1].keys.out(),
               platform::data, unused, error_) != 0)
      return {8, error_};

    LabelList labels[2];
    for (const int side : {0, 1}) {
      FaceName name;
      if (!findName(faces[side].elements.handle(), faces[side].keys.handle(), name)) return {9, error_};
      if (const int error = appendLabelsOf(name, searched_, platform::data, labels[side])) return {10, error};
    }
    return pairAll(labels[0].entries(), labels[1].entries());
  }

  Fault pairFollowedFaces(const PathStacks& whole, Element solid, int branch, std::uint8_t flags) {
    constexpr int kFollowToEnd = 2;

    PathStacks simple;
    FurtherReferences aroundEdge;
    FurtherReferences aroundFaces;
    if (sorsr1(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), platform::data,
               aroundEdge, platform::data, aroundFaces, error_) != 0)
      return {8, error_};

    PathStacks faces[2];
    if (const int error = splitIntoFaces(simple, faces[0], faces[1])) return {9, error};

    const int elements[] = {faces[0].elements.handle(), faces[1].elements.handle()};
    const int keys[] = {faces[0].keys.handle(), faces[1].keys.handle()};
    LabelList labels;
    ScopedList<int> counts;
    ScopedList<FacePairRecord> followed;
    if (soloug(kFollowToEnd, designationOf(searched_), solid, branch, treeMode_, flags, elements, keys, 2, tree_,
               treeBase_, platform::data, labels, platform::data, counts, platform::data, followed, error_) != 0)
      return {25, error_};

    const Table<int> first = labels.entries().slice(1, counts.entries()[1]);
    const Table<int> second = labels.entries().slice(first.size() + 1, counts.entries()[2]);
    if (aroundFaces.references().empty() || (first.size() == 1 && second.size() == 1)) return pairAll(first, second);
    return pairBest(first, second, aroundFaces.references());
  }

  /// The first group of references lies around the first face, the other around the second.
  Fault pairBest(Table<int> first, Table<int> second, Table<FurtherReference> references) {
    WorkArray<FaceName> expected[2];
    for (const FurtherReference& reference : references) {
      FaceName name;
      if (!findName(reference.elements, reference.keys, name)) continue;
      if (!expected[reference.group == 1 ? 0 : 1].append(name)) return noMemory(11);
    }

    BestLabels best[2];
    if (const Fault fault = score(first, expected[0].table(), 14, best[0])) return fault;
    if (const Fault fault = score(second, expected[1].table(), 17, best[1])) return fault;
    return pairAll(best[0].labels(), best[1].labels());
  }

  /// Its faults take three steps from `firstStep` on.
  Fault score(Table<int> labels, Table<FaceName> expected, int firstStep, BestLabels& best) {
    for (int label : labels) {
      ScopedList<FaceName> around;
      if (const Fault fault = listNamesAround(searched_, label, firstStep, around)) return fault;
      double value = 0;
      if (socmpr(expected.data(), expected.size(), around.entries().data(), around.size(), value, error_) != 0)
        return {firstStep + 2, error_};
      best.offer(label, value);
    }
    return {};
  }

  Fault pairAll(Table<const int> first, Table<const int> second) {
    for (int a : first)
      for (int b : second)
        if (!pairs_.append({a, b})) return noMemory(6);
    return {};
  }

  bool findName(int elements, int keys, FaceName& name) {
    return sojrth(treeMode_, elements, keys, treeBase_, treeBase_, tree_, name, error_) == 0;
  }

  const void* treeBase_;
  WorkArrayDescriptor& tree_;
  CallerArray<LabelPair> pairs_;
  Element searched_ = 0;
  int treeMode_ = TreeMode::Fresh;
  int error_ = 0;
};

}  // namespace

void soalsv(const Element& searched, const Element& path, const int& branch, const std::uint8_t& flags,
            const void* treeBase, WorkArrayDescriptor& tree, const void* pairBase, WorkArrayDescriptor& pairs,
            int& error) {
  pairs.kind = EntryKind::Bits64;
  Report::stepAndError("SOALSV;", error)
      .finish(EdgeLabels{treeBase, tree, {pairBase, pairs}}.find(searched, path, branch, flags));
}

int socmpr(const FaceName* wanted, const int& wantedCount, const FaceName* present, const int& presentCount,
           double& score, int& error) {
  const Report report = Report::stepAndError("SOCMPR ;", error);
  constexpr int kBuiltInNames = 50;

  if (wantedCount < 1 || presentCount < 1) return report.fail(1, Status::BadMode);
  ScratchArray<FaceName, kBuiltInNames> unmatched;
  if (!unmatched.obtain(wantedCount)) return report.fail(noMemory(2));
  FaceName* end = std::copy_n(wanted, wantedCount, unmatched.data());
  for (FaceName name : Table<const FaceName>{present, presentCount})
    if (FaceName* match = std::find(unmatched.data(), end, name); match != end) *match = *--end;

  const auto missing = end - unmatched.data();
  const double matched = static_cast<double>(missing == 0 ? presentCount : wantedCount - missing);
  score = std::trunc(matched / wantedCount * 1000) / 10;
  return report.ok();
}

}  // namespace yelt
