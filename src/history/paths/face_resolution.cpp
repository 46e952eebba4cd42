/*
 * Turns face paths into the labels that their faces carry in the evaluated solid. `sorss1` opens
 * one path, walks it to its closed solid and hands the plain face stacks to `soloug`, which runs
 * one LabelSearch over the paths it is given. The search appends to the caller's label list, and
 * the growth of that list tells it whether a face has been found. If labels come back and the path
 * has further references, LabelChoice weighs each label by the faces around it and rewrites the
 * new part of the list. The quality follows from what remains.
 */
#include "history/paths/face_resolution.h"

#include <algorithm>
#include <utility>

#include "history/paths/face_following.h"
#include "history/paths/path_stacks.h"
#include "history/paths/path_walk.h"
#include "history/paths/supports.h"
#include "history/trees/numbered_trees.h"
#include "platform/entities.h"
#include "platform/utilities.h"

namespace yelt {

using namespace paths;

namespace {

constexpr int kUntilPresentEntry = 1;

/// Finds the labels of face paths, one after the other. A face that is gone is followed through the rename rules,
/// then through its supports, then through the rules turned round. The rules are built at the first need, and stay
/// as the last face left them.
class LabelSearch {
 public:
  // The tree and the label descriptor are the caller's own, held by reference: a tree built for
  // one path serves the next, and labels appended by a look-up show at once in `labelCount`.
  // `searched` and `solid` are designations, turned into elements again at each use.
  struct Setting {
    bool untilPresent;
    Element searched;
    Element solid;
    int branch;
    int treeMode;
    bool followFound;
    const void* treeBase;
    WorkArrayDescriptor& tree;
    const void* labelBase;
    WorkArrayDescriptor& labels;
  };

  LabelSearch(const Setting& setting, CallerArray<FacePairRecord> pairs) : setting_(setting), pairs_(pairs) {}

  /// The number of labels appended for the last path.
  int found() const { return labelCount() - labelsBefore_; }

  // With branch 0 the search ends after the direct look-up. Above 0 only the simplifications are
  // used, and only for a face without labels; below 0 the operations and the supports take part as
  // well. `follows` is settled right after the direct look-up, so it also decides on the last
  // pass, whatever the steps between have found.
  Fault search(int elements, int keys) {
    labelsBefore_ = labelCount();
    if (const Fault fault = nameOf(elements, keys, 3, face_)) return fault;
    if (const Fault fault = lookUp(face_, 4)) return fault;

    const bool follows = needsOperations() || needsSimplifications();
    if (follows && !rulesBuilt_)
      if (const Fault fault = buildRules()) return fault;
    if (follows)
      if (const Fault fault = followRules()) return fault;

    if (needsOperations())
      if (const Fault fault = trySupports(elements, keys)) return fault;
    if (needsOperations())
      if (const Fault fault = addSimplifications()) return fault;

    // A rule from A to B becomes one from B to A, so that a face known by its later name is
    // followed back to the earlier one. The entries of `filletLinks_` keep their direction.
    for (FaceRenameRule& rule : renames_.entries()) std::swap(rule.from, rule.to);
    return follows ? followRules() : Fault{};
  }

 private:
  int labelCount() const { return CallerArray<int>{setting_.labelBase, setting_.labels, Origin::OneBelow}.size(); }

  // Both conditions read the label list anew, so asking again after a step takes into account what
  // that step has appended.
  bool needsOperations() const { return setting_.branch < 0 && (found() == 0 || setting_.followFound); }
  bool needsSimplifications() const { return setting_.branch != 0 && found() == 0; }

  Fault nameOf(int elements, int keys, int step, FaceName& name) const {
    int error = 0;
    if (sojrth(setting_.treeMode, elements, keys, setting_.treeBase, setting_.treeBase, setting_.tree, name, error) !=
        0)
      return calleeFault(step, error);
    return {};
  }

  /// A designation that no longer names the solid fails the look-up, which would otherwise find nothing.
  Fault lookUp(FaceName face, int step) const {
    // The designation is resolved at each look-up rather than once, because only a current element
    // can be asked for its labels.
    const Element searched = elementOf(setting_.searched);
    if (searched == 0) return {step, Status::WrongType};
    const int error = appendLabelsOf(face, searched, setting_.labelBase, setting_.labels);
    return error != Status::Ok ? Fault{step, error} : Fault{};
  }

  // The pair is recorded before the look-up, so `pairs` also names faces that turn out to have no
  // label. The first half is the face of the path itself, not a stage on the way to `other`.
  Fault tryInstead(FaceName other, int recordStep, int lookUpStep) {
    return pairs_.append({face_, other}) ? lookUp(other, lookUpStep) : noMemory(recordStep);
  }

  // Runs once, for the first path that needs rules. If that path's face was found and is followed
  // only because of the flag, the simplifications are left out here, and `search` adds them after
  // the supports.
  Fault buildRules() {
    rulesBuilt_ = true;
    int error = 0;
    if (needsOperations() &&
        sijlo1(setting_.solid, setting_.branch, platform::data, renames_, platform::data, filletLinks_, error) != 0)
      return calleeFault(29, error);
    return needsSimplifications() ? addSimplifications() : Fault{};
  }

  Fault addSimplifications() {
    const Element solid = elementOf(setting_.solid);
    if (solid == 0) return {25, Status::WrongType};
    int error = 0;
    tosijl(solid, platform::data, renames_, error);
    return error != Status::Ok ? Fault{25, error} : Fault{};
  }

  Fault followRules() {
    // This is the distance between two follow modes. Added to the tree mode, it gives `sijlour`
    // the mode that stops at a present face, while `sijlou` takes the tree mode as it is.
    constexpr int kToUntilPresent = FollowMode::SolidUntilPresent - FollowMode::SolidToEnd;
    if (renames_.size() == 0) return {};

    ScopedList<FaceName> images;
    int error = 0;
    if (setting_.untilPresent) {
      if (sijlour(setting_.treeMode + kToUntilPresent, setting_.solid, setting_.searched, setting_.branch,
                  setting_.treeBase, setting_.tree, platform::data, renames_, platform::data, filletLinks_, &face_, 1,
                  platform::data, images, error) != 0)
        return calleeFault(5, error);
    } else if (sijlou(setting_.treeMode, setting_.solid, setting_.branch, setting_.treeBase, setting_.tree,
                      platform::data, renames_, platform::data, filletLinks_, &face_, 1, platform::data, images,
                      error) != 0) {
      return calleeFault(6, error);
    }

    // Each image is looked up, even after one has given labels, so a face that leads to three
    // images can yield the labels of all three. An image without a positive irel and jrel is
    // passed over and leaves no pair.
    for (FaceName image : images.entries())
      if (image.irel > 0 && image.jrel > 0)
        if (const Fault fault = tryInstead(image, 7, 8)) return fault;
    return {};
  }

  /// The first face reached that the solid has stands for the one asked.
  Fault trySupports(int elements, int keys) {
    // The two stack lists run in parallel: entry n of both together makes up the path of one
    // support.
    StackList elementStacks;
    StackList keyStacks;
    ScopedList<int> subtreeSizes;
    int error = 0;
    soloop2(setting_.solid, elements, keys, elementStacks, platform::data, keyStacks, platform::data, subtreeSizes,
            platform::data, error);
    if (error != Status::Ok) return {9, error};

    // The test on `found` ends the loop at the first support that has a label. It also skips the
    // loop altogether when a face that already has labels is being followed because of the flag.
    for (int n = 1; n <= elementStacks.size() && found() == 0; ++n) {
      FaceName support;
      if (const Fault fault = nameOf(elementStacks.entries()[n], keyStacks.entries()[n], 10, support)) return fault;
      if (const Fault fault = tryInstead(support, 11, 12)) return fault;
    }
    return {};
  }

  Setting setting_;
  CallerArray<FacePairRecord> pairs_;
  ScopedList<FaceRenameRule> renames_;
  ScopedList<FaceRenameRule> filletLinks_;
  bool rulesBuilt_ = false;
  // Name of the face asked for by the current path. `search` sets it first, since the rules start
  // from it and the pairs record it.
  FaceName face_;
  // Size of the label list when the current path began. The list may hold labels of earlier paths:
  // if it grows from 5 to 7, `found` gives 2.
  int labelsBefore_ = 0;
};

/// Chooses among the labels of a face by how well the faces around each agree with the path's further references.
class LabelChoice {
 public:
  // Must come before `addCandidate` and `choose`, which compare each label with the references and
  // the two counts gathered here. The names are formed with the tree that the search has used, so
  // they are comparable with those stored in the solid.
  Fault readReferences(Table<FurtherReference> references, int treeMode, WorkArrayDescriptor& tree) {
    constexpr int kDecisiveGroup = 1;
    for (const FurtherReference& reference : references) {
      FaceName name;
      int error = 0;
      if (sojrth(treeMode, reference.elements, reference.keys, platform::data, platform::data, tree, name, error) != 0)
        return {9, error};
      const bool decisive = reference.group == kDecisiveGroup;
      if (!references_.append({name, decisive})) return noMemory(8);
      ++(decisive ? decisiveCount_ : otherCount_);
    }
    return {};
  }

  /// Each reference claims at most one neighbour, and the last reference chooses first.
  Fault addCandidate(Element searched, int label) {
    ScopedList<FaceName> neighbours;
    if (const Fault fault = listNamesAround(searched, label, 12, neighbours)) return fault;

    Candidate candidate{.label = label};
    // A view of the list just filled, whose entries are used up as references claim them. With
    // neighbours A, B, B and references A and B, both references match and one B stays unclaimed,
    // so the label agrees with all references but is not exact.
    CallerArray<FaceName> unclaimed = neighbours.array();
    for (int n = references_.size(); n >= 1; --n) {
      FaceName* match = std::find(unclaimed.begin(), unclaimed.end(), references_[n].name);
      if (match == unclaimed.end()) continue;
      *match = unclaimed.back();
      // The claimed entry has been overwritten by the last one, so dropping the last removes
      // exactly one neighbour. A name referenced twice therefore needs two neighbours of that name
      // to match twice.
      unclaimed.dropLast();
      ++(references_[n].decisive ? candidate.decisiveMatches : candidate.otherMatches);
    }
    candidate.unclaimedNeighbours = unclaimed.size();
    return candidates_.append(candidate) ? Fault{} : noMemory(14);
  }

  /// Appends the labels chosen, if any, and tells whether they match the references exactly.
  Fault choose(CallerArray<int> labels, bool& exact) {
    // The tests run from strict to loose, and the first that some candidate passes decides. Needs
    // at least one candidate, because the partial match reads the first entry.
    const auto allDecisive = [&](const Candidate& c) { return c.decisiveMatches == decisiveCount_; };
    const auto all = [&](const Candidate& c) { return allDecisive(c) && c.otherMatches == otherCount_; };

    exact = keepOnly([&](const Candidate& c) { return all(c) && c.unclaimedNeighbours == 0; });
    // Without the check on `decisiveCount_`, a path with no decisive reference would pass
    // `allDecisive` with 0 equal to 0. All candidates would then be kept and the partial match
    // would never be reached.
    if (!exact && !keepOnly(all) && !(decisiveCount_ > 0 && keepOnly(allDecisive))) keepBestPartialMatches();
    for (const Candidate& candidate : candidates_)
      if (!labels.append(candidate.label)) return noMemory(15);
    return {};
  }

 private:
  struct Reference {
    FaceName name;
    int decisive;
  };

  // The column numbers count the int fields from 1, with `label` as column 1, and `sortRows`
  // relies on them. Moving a field means changing its column.
  struct Candidate {
    static constexpr int kOtherColumn = 2;
    static constexpr int kDecisiveColumn = 3;

    int label;
    int otherMatches = 0;
    int decisiveMatches = 0;
    int unclaimedNeighbours = 0;
  };

  /// Keeps the candidates that pass, unless none does.
  template <class Test>
  bool keepOnly(Test passes) {
    // Leaving the list untouched when nothing passes is what lets `choose` try one test after the
    // other on the same candidates.
    if (std::none_of(candidates_.begin(), candidates_.end(), passes)) return false;
    const Candidate* end =
        std::remove_if(candidates_.begin(), candidates_.end(), [&](const Candidate& c) { return !passes(c); });
    candidates_.truncate(static_cast<int>(end - candidates_.begin()));
    return true;
  }

  /// Ties come last label first. A path with decisive references only accepts no partial match.
  void keepBestPartialMatches() {
    sortRows(candidates_.table(), {Candidate::kDecisiveColumn, Candidate::kOtherColumn});
    std::reverse(candidates_.begin(), candidates_.end());
    // After the sort and the reversal the best candidate is first. Decisive matches weigh more
    // than any number of others: one decisive match and no other beats none and five.
    const Candidate best = candidates_[1];
    if (otherCount_ == 0 || best.decisiveMatches + best.otherMatches == 0) return candidates_.clear();
    keepOnly([&best](const Candidate& c) {
      return c.decisiveMatches == best.decisiveMatches && c.otherMatches == best.otherMatches;
    });
  }

  WorkArray<Reference> references_;
  WorkArray<Candidate> candidates_;
  int decisiveCount_ = 0;
  int otherCount_ = 0;
};

Fault resolveFace(Element given, int branch, Element path, const void* base, WorkArrayDescriptor& labels,
                  int& quality) {
  PathStacks stacks;
  int kind = 0;
  int error = 0;
  if (platform::lecpth(path, stacks.elements.out(), stacks.keys.out(), kind, error) != 0) return {1, error};
  if (kind != PathKind::ReferencedFace && kind != PathKind::Face) return wrongType(2);
  PathWalk walk{stacks.elements.handle()};
  if (const Fault fault = walk.advanceTo(isClosedSolid, {stackFault(3), wrongType(3), stackFault(3)})) return fault;
  // A given form is searched by way of the saved tree, the path's own solid by way of a fresh one.
  // The same mode must serve the references later, since they share the tree.
  const Element searched = given != 0 ? given : walk.element();
  const int mode = given != 0 ? TreeMode::Saved : TreeMode::Fresh;

  FurtherReferences further;
  if (kind == PathKind::ReferencedFace) {
    // The old stacks move into `whole`, which frees `stacks` to receive those of the plain face.
    // From here on, both kinds of path look the same.
    const PathStacks whole = std::exchange(stacks, {});
    if (sorsrs(whole.elements.handle(), whole.keys.handle(), stacks.elements.out(), stacks.keys.out(), platform::data,
               further, error) != 0)
      return {7, error};
  }

  CallerArray<int> list{base, labels, Origin::OneBelow};
  // The caller's list may already hold labels. Only what lies beyond this size belongs to this
  // path, and the rest is never touched.
  const int earlier = list.size();
  const int elements = stacks.elements.handle();
  const int keys = stacks.keys.handle();
  ScopedTree tree;
  ScopedList<int> counts;
  ScopedList<FacePairRecord> pairs;
  // A solid that cannot be named has no faces to find, which is not to be taken for a face that is lost.
  const Element searchedDesignation = designationOf(searched);
  if (searchedDesignation == 0) return {21, Status::WrongType};
  if (soloug(mode, searchedDesignation, walk.designation(), branch, mode, 0, &elements, &keys, 1, tree, platform::data,
             base, labels, platform::data, counts, platform::data, pairs, error) != 0)
    return {21, error};

  bool exact = true;
  if (list.size() > earlier && !further.references().empty()) {
    LabelChoice choice;
    if (const Fault fault = choice.readReferences(further.references(), mode, tree)) return fault;
    for (int label : list.table().slice(earlier + 1, list.size() - earlier))
      if (const Fault fault = choice.addCandidate(searched, label)) return fault;
    // The labels now live on as candidates, so the new part of the list can be cut off and
    // `choose` can append those it keeps. It may keep none, and the face then counts as lost
    // although labels had been found.
    list.truncate(earlier);
    if (const Fault fault = choice.choose(list, exact)) return fault;
  }

  // An inexact choice is a best match even if a single label is left. With 2 earlier labels, an
  // exact result of size 3 is unique and one of size 4 means several.
  if (list.size() == earlier)
    quality = isInUse(path) ? FaceQuality::LostButUsed : FaceQuality::LostUnused;
  else if (!exact)
    quality = FaceQuality::BestMatch;
  else
    quality = list.size() == earlier + 1 ? FaceQuality::Unique : FaceQuality::Several;
  return {};
}

}  // namespace

// `quality` is set only when every step succeeds; after a failure it still holds the caller's
// value.
int sorss1(const Element& searched, const int& branch, const Element& path, const void* base,
           WorkArrayDescriptor& labels, int& quality, int& error) {
  return Report::stepAndError("SORSS1;", error).finish(resolveFace(searched, branch, path, base, labels, quality));
}

int soloug(const int& entryMode, const Element& searched, const Element& solid, const int& branch, const int& treeMode,
           const std::uint8_t& flags, const int* elementStacks, const int* keyStacks, const int& count,
           WorkArrayDescriptor& tree, const void* treeBase, const void* labelBase, WorkArrayDescriptor& labels,
           const void* countBase, WorkArrayDescriptor& counts, const void* pairBase, WorkArrayDescriptor& pairs,
           int& error) {
  const Report report = Report::stepAndError("SOLOUG;", error);

  // The counts are written as the paths are done, and counted only once all are.
  counts = {.kind = EntryKind::Bits32};
  // Room for all counts is obtained first, then the size is set back to 0 while `found` still
  // points at the entries. A failure on the way thus leaves a list of size 0 rather than one with
  // counts not yet written.
  CallerArray<int> countList{countBase, counts};
  if (!countList.resize(count)) return report.fail(noMemory(1));
  countList.truncate(0);
  const Table<int> found{countList.data(), std::max(count, 0)};

  LabelSearch search{{entryMode == kUntilPresentEntry, searched, solid, branch, treeMode,
                      (flags & kFollowFoundFaces) != 0, treeBase, tree, labelBase, labels},
                     {pairBase, pairs}};
  for (int n : found.numbers()) {
    if (const Fault fault = search.search(elementStacks[n - 1], keyStacks[n - 1])) return report.fail(fault);
    found[n] = search.found();
  }
  // Brings the size back to `count` without clearing, as clearing would wipe the counts just
  // written.
  return countList.resizeUncleared(count) ? report.ok() : report.fail(noMemory(1));
}

}  // namespace yelt
