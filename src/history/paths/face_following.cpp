/*
 * Follows face names from rule to rule, where a rule replaces the name `from` by the name `to`.
 * sijlour brings the names into the local form, has the rules built if the caller holds none, and
 * passes the faces one at a time to sijlo2. That routine walks to the end of the rules with
 * sijl22, or with sijl24 to the first name that a label carries, and turns to the fillet links if
 * the walk added nothing. Results, tree and rule lists go through the caller's descriptors, so
 * later calls can use them again.
 */
#include "history/paths/face_following.h"

#include <algorithm>

#include "history/forms/label_queries.h"
#include "history/paths/labels.h"
#include "history/paths/path_walk.h"
#include "history/trees/numbered_trees.h"
#include "platform/entities.h"
#include "support/class_report.h"

namespace yelt {

using namespace paths;

namespace {

using Rules = Table<const FaceRenameRule>;
using Faces = Table<const FaceName>;

// Returns `end` when no rule fits. The start is a parameter so that a search can go on behind a
// hit, which is how a second fitting rule is found.
const FaceRenameRule* findRule(const FaceRenameRule* first, const FaceRenameRule* end, FaceName face) {
  return std::find_if(first, end, [face](const FaceRenameRule& rule) { return rule.from == face; });
}

/// The names that one face has had so far.
class Trail {
 public:
  /// No rule can be taken twice, which bounds the trail.
  [[nodiscard]] bool obtain(Rules rules) { return names_.resizeUncleared(std::int64_t{rules.size()} + 1); }

  // Entry 1 is the name that the face starts with. Setting the length back to 1 is enough to reuse
  // the array for the next face.
  void startAt(FaceName face) { names_[length_ = 1] = face; }
  FaceName current() const { return names_[length_]; }
  bool moved() const { return length_ > 1; }

  /// False, and no move, for a name that the face had before.
  bool moveTo(FaceName name) {
    // The search stops at length_, as the entries beyond it are uncleared or left from another
    // face. With rules 5 to 6 and 6 to 5, face 5 moves to 6, is refused 5 and stays at 6.
    if (std::find(names_.begin(), names_.begin() + length_, name) != names_.begin() + length_) return false;
    names_[++length_] = name;
    return true;
  }

 private:
  WorkArray<FaceName> names_;
  int length_ = 0;
};

/// Whether a solid has a face, asked by its local name.
struct PresenceTest {
  bool solidForm;
  Element searched;
  const void* treeBase;
  WorkArrayDescriptor& tree;

  /// `name` is left in the form that the labels use.
  Fault ask(FaceName& name, bool& present) const {
    int error = 0;
    if (solidForm && sijlo5(NameConversion::ToSolid, searched, treeBase, treeBase, tree, &name, 1, error) != 0)
      return {3, error};
    LabelList labels;
    // The look-up lists the solid's forms in a list of its own, which may be refused room.
    if (unlessOutOfMemory(1, [&] {
          return socssv(elementOf(searched), name.irel, name.jrel, labels, platform::data, 0, 0, error);
        }) != 0)
      return {4, error != Status::Ok ? error : Status::NoMemory};
    present = labels.size() > 0;
    return {};
  }
};

Fault followUntilPresent(Rules rules, Faces faces, const PresenceTest& test, CallerArray<FaceName> results) {
  Trail trail;
  if (!results.reserve(results.size() + faces.size()) || !trail.obtain(rules)) return noMemory(2);

  for (FaceName face : faces) {
    trail.startAt(face);
    FaceName reached;
    for (bool present = false; !present;) {
      const FaceRenameRule* rule = findRule(rules.begin(), rules.end(), trail.current());
      if (rule == rules.end()) break;
      // A name with two rules has no single image. The call stops with success: results of earlier
      // faces stay in the list, and this face and those after it add nothing.
      if (findRule(rule + 1, rules.end(), trail.current()) != rules.end()) return {};
      if (!trail.moveTo(rule->to)) break;
      // The question works on a copy because ask may turn it into the solid form, while the rules
      // have to be matched with the local name that the trail keeps.
      reached = rule->to;
      if (const Fault fault = test.ask(reached, present)) return fault;
    }
    // This is the name last asked about, present or not. With rules 5 to 6 and 6 to 7, a label on
    // 6 gives 6, and no label on either gives 7.
    if (trail.moved() && !results.append(reached)) return noMemory(2);
  }
  return {};
}

// Asks socrat for the first face number of operand irel, with a path made of the solid and then
// the operand. The solid has to come first, because the descent looks for a solid and takes what
// follows as the way down.
Fault firstNumberOfOperand(Element solid, int irel, const HistoryNodeRecord* tree, int& firstNumber) {
  ElementStack<> path;
  Element operand = 0;
  int error = 0;
  if (!path.create()) return {3, Status::Ok};
  if (const int answer = platform::empile(path.handle(), &solid)) return {answer == 1 ? 4 : 5, Status::Ok};
  if (platform::giurec(parentOf(elementOf(solid), irel), operand, error) != 0) return {7, error};
  if (const int answer = platform::empile(path.handle(), &operand)) return {answer == 1 ? 8 : 9, Status::Ok};
  if (socrat(path.handle(), tree, tree, firstNumber, error) != 0) return {10, error};
  return path.tryRelease() ? Fault{} : Fault{11, Status::Ok};
}

}  // namespace

int sijlou(const int& mode, const Element& solid, const int& branch, const void* treeBase, WorkArrayDescriptor& tree,
           const void* renameBase, WorkArrayDescriptor& renames, const void* linkBase, WorkArrayDescriptor& filletLinks,
           const FaceName* faces, const int& faceCount, const void* resultBase, WorkArrayDescriptor& results,
           int& error) {
  // Modes 1 and 2 do not read the searched solid, so 0 will do. Modes 3 and 4 need one and have to
  // come through sijlour.
  return sijlour(mode, solid, 0, branch, treeBase, tree, renameBase, renames, linkBase, filletLinks, faces, faceCount,
                 resultBase, results, error);
}

int sijlour(const int& mode, const Element& solid, const Element& searched, const int& branch, const void* treeBase,
            WorkArrayDescriptor& tree, const void* renameBase, WorkArrayDescriptor& renames, const void* linkBase,
            WorkArrayDescriptor& filletLinks, const FaceName* faces, const int& faceCount, const void* resultBase,
            WorkArrayDescriptor& results, int& error) {
  const Report report = Report::stepAndError("SIJLOU;", error);

  // The caller goes on using its own faces, in the form that it gave them in.
  const Faces given{faces, std::max(faceCount, 0)};
  WorkArray<FaceName> converted;
  Faces local = given;
  if (mode == FollowMode::SolidToEnd || mode == FollowMode::SolidUntilPresent) {
    if (!converted.appendAll(given)) return report.fail(noMemory(6));
    if (sijlo5(NameConversion::ToLocal, solid, treeBase, treeBase, tree, converted.data(), converted.size(), error) !=
        0)
      return report.fail(6);
    local = converted.table();
  }

  CallerArray<FaceRenameRule> renameList{renameBase, renames};
  CallerArray<FaceRenameRule> linkList{linkBase, filletLinks};
  // Rules already in the list are used as they are, so a caller that turns to another solid or
  // branch has to empty it first.
  if (renameList.empty()) {
    // They may hold the links of an earlier call that found no renames.
    linkList.clear();
    if (sijlo1(solid, branch, renameBase, renames, linkBase, filletLinks, error) != 0) return report.fail(2);
  }

  CallerArray<FaceName> resultList{resultBase, results};
  const int earlier = resultList.size();
  // Growing and cutting back obtains room for one result per face in one go and leaves earlier
  // entries in place. Fillet links can give a face several results, and the list then grows as
  // they are appended.
  if (!resultList.resize(std::int64_t{earlier} + local.size())) return report.fail(noMemory(3));
  resultList.truncate(earlier);
  for (FaceName face : local)
    if (sijlo2(mode, searched, treeBase, tree, renameList.data(), renameList.size(), linkList.data(), linkList.size(),
               face, resultBase, results, error) != 0)
      return report.fail(wrongType(4));

  // Entries from before this call are left out, or their numbers would be shifted although they
  // are not its results. Mode 3 needs no step here, since sijl24 has already converted its names.
  const Table<FaceName> found = resultList.table().slice(earlier + 1, resultList.size() - earlier);
  if (mode == FollowMode::SolidToEnd &&
      sijlo5(NameConversion::ToSolid, solid, treeBase, treeBase, tree, found.data(), found.size(), error) != 0)
    return report.fail(5);
  return report.ok();
}

int sijlo2(const int& mode, const Element& searched, const void* treeBase, WorkArrayDescriptor& tree,
           const FaceRenameRule* renames, const int& renameCount, const FaceRenameRule* filletLinks,
           const int& linkCount, const FaceName& face, const void* resultBase, WorkArrayDescriptor& results,
           int& error) {
  const Report report = Report::stepAndError("SIJLO2;", error);
  const auto follow = [&](const FaceName& start) {
    if (mode == FollowMode::SolidUntilPresent || mode == FollowMode::LocalUntilPresent)
      return sijl24(mode, searched, treeBase, tree, renames, renameCount, &start, 1, resultBase, results, error);
    return sijl22(renames, renameCount, &start, 1, resultBase, results, error);
  };

  const CallerArray<FaceName> resultList{resultBase, results};
  const int earlier = resultList.size();
  if (follow(face) != 0) return report.fail(1);
  // An unchanged size means that the renames gave nothing. In modes 3 and 4 that is also so when
  // two rules fit one name, and such a face goes on to its links as well.
  if (resultList.size() > earlier || linkCount <= 0) return report.ok();

  ScopedList<FaceName> filletFaces;
  if (sijl23(filletLinks, linkCount, &face, 1, platform::data, filletFaces, error) != 0) return report.fail(2);
  for (const FaceName& filletFace : filletFaces.entries())
    if (follow(filletFace) != 0) return report.fail(3);
  return report.ok();
}

int sijl22(const FaceRenameRule* rules, const int& ruleCount, const FaceName* faces, const int& faceCount,
           const void* resultBase, WorkArrayDescriptor& results, int& error) {
  const Report report = Report::stepAndError("SIJL22;", error);

  const Rules all{rules, ruleCount};
  CallerArray<FaceName> resultList{resultBase, results};
  Trail trail;
  if (!trail.obtain(all)) return report.fail(noMemory(1));
  for (FaceName face : Faces{faces, faceCount}) {
    trail.startAt(face);
    // With rules 5 to 6, 6 to 7 and 7 to 5, face 5 ends at 7, because 5 is already on the trail. A
    // rule from 5 to 5 is no move and gives no result.
    const FaceRenameRule* rule = findRule(all.begin(), all.end(), face);
    while (rule != all.end() && trail.moveTo(rule->to)) rule = findRule(all.begin(), all.end(), rule->to);
    if (trail.moved() && !resultList.append(trail.current())) return report.fail(noMemory(1));
  }
  return report.ok();
}

int sijl23(const FaceRenameRule* rules, const int& ruleCount, const FaceName* faces, const int& faceCount,
           const void* resultBase, WorkArrayDescriptor& results, int& error) {
  const Report report = Report::stepAndError("SIJL23;", error);

  CallerArray<FaceName> resultList{resultBase, results};
  // Goes one step and does not chain: rules 5 to 6 and 5 to 8 turn face 5 into 6 and 8, in rule
  // order. Repeated images are kept.
  for (FaceName face : Faces{faces, faceCount})
    for (const FaceRenameRule& rule : Rules{rules, ruleCount})
      if (rule.from == face && !resultList.append(rule.to)) return report.fail(1, Status::Ok);
  return report.ok();
}

int sijl24(const int& mode, const Element& searched, const void* treeBase, WorkArrayDescriptor& tree,
           const FaceRenameRule* rules, const int& ruleCount, const FaceName* faces, const int& faceCount,
           const void* resultBase, WorkArrayDescriptor& results, int& error) {
  const PresenceTest test{mode == FollowMode::SolidUntilPresent, searched, treeBase, tree};
  return Report::stepAndError("SIJL24;", error)
      .finish(followUntilPresent({rules, ruleCount}, {faces, faceCount}, test, {resultBase, results}));
}

int sijlo5(const int& direction, const Element& solid, const void* treeBase, const void* sameBase,
           WorkArrayDescriptor& tree, FaceName* faces, const int& faceCount, int& error) {
  const Report report = Report::stepAndError("SIJLO5 ;", error);

  Element element = 0;
  if (platform::giucnz(solid, element, error) != 0) return report.fail(1);
  if (tree.handle == 0 && sovarb(element, treeBase, sameBase, tree, error) != 0) return report.fail(2);

  for (FaceName& face : Table<FaceName>{faces, faceCount}) {
    if (face.irel == 0) continue;
    int firstNumber = 0;
    if (const Fault fault = firstNumberOfOperand(solid, face.irel, nodesOf(treeBase, tree).data(), firstNumber))
      return report.fail(fault);
    // The shift is the distance from the base of local names to the operand's first number in the
    // solid. If it is 40, a jrel of 47 becomes 7 in the local form, and 7 becomes 47 on the way
    // back.
    const int shift = firstNumber - FaceName::kLocalBase;
    if (direction == NameConversion::ToLocal) face.jrel = faceNumberSum(face.jrel, -shift);
    if (direction == NameConversion::ToSolid) face.jrel = faceNumberSum(face.jrel, shift);
  }
  return report.ok();
}

}  // namespace yelt
