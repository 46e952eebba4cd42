/*
 * Turns the face relations stored with the operations of a solid into rules that lead from one
 * FaceName to another. sijlo1 finds the operands of a branch that count, goes through the
 * operations in the order in which soulot lists them, and passes the relations of each one that
 * counts to sijlo3 or sijlo4, depending on their layout. RuleWriter decides there which links give
 * a rule and which of the caller's two lists takes it. sosshl first numbers the offset faces of
 * shells and thicknesses. tosijl stands apart and writes the merges of the solid itself.
 */
#include "history/paths/rename_rules.h"

#include <algorithm>

#include "history/paths/face_relations.h"
#include "history/paths/path_walk.h"
#include "history/records/history_block.h"
#include "history/records/operation_counts.h"
#include "history/records/operation_details.h"
#include "history/records/solid_status.h"
#include "history/scoped_list.h"
#include "history/short_list.h"
#include "history/trees/tree_queries.h"
#include "platform/entities.h"
#include "support/class_report.h"

namespace yelt {

using namespace paths;

namespace {

constexpr int kRuleKind = EntryKind::ofSize(sizeof(FaceRenameRule));

// Refers to the caller's own descriptors, so it must not outlive the call that it is made for.
struct RuleLists {
  const void* renameBase;
  WorkArrayDescriptor& renames;
  const void* linkBase;
  WorkArrayDescriptor& filletLinks;
};

/// Sends the rules of one operation to the lists that its kind feeds.
class RuleWriter {
 public:
  /// The steps at which the list of fillet links is found to be of a wrong kind, or cannot grow.
  RuleWriter(Element operation, bool withFilletLinks, const RuleLists& lists, int linkKindStep, int linkGrowthStep)
      : subtype_(subtypeOf(operation)),
        withFilletLinks_(withFilletLinks),
        lists_(lists),
        linkKindStep_(linkKindStep),
        linkGrowthStep_(linkGrowthStep) {}

  // The list of fillet links is tested only when it is wanted, so a caller that has no need of it
  // may pass one of another kind.
  Fault checkLists() const {
    if (lists_.renames.kind != kRuleKind) return wrongType(1);
    return withFilletLinks_ && lists_.filletLinks.kind != kRuleKind ? wrongType(linkKindStep_) : Fault{};
  }

  // `namesFace` tells whether the relation says which face it comes from. Without that, a relation
  // that only may continue a face gives no rule, while one that does continue it is still taken.
  bool takesLink(int type, bool namesFace) const {
    if (subtype_ == PrimitiveType::Chamfer || subtype_ == PrimitiveType::Shell) return false;
    if (subtype_ == PrimitiveType::Fillet && !withFilletLinks_) return false;
    return RelationType::continuesFace(type) ||
           (RelationType::mayContinueFace(type) && namesFace && subtype_ != PrimitiveType::Until);
  }

  // The links of a fillet go to the list of their own, those of any other operation to the
  // renames. takesLink has to be asked first, because it keeps a fillet's links away from a list
  // that checkLists has not tested.
  Fault addLink(const FaceRenameRule& rule) const {
    if (subtype_ != PrimitiveType::Fillet) return addRename(rule);
    return CallerArray<FaceRenameRule>{lists_.linkBase, lists_.filletLinks}.append(rule) ? Fault{}
                                                                                         : noMemory(linkGrowthStep_);
  }

  Fault addRename(const FaceRenameRule& rule) const {
    return CallerArray<FaceRenameRule>{lists_.renameBase, lists_.renames}.append(rule) ? Fault{} : noMemory(2);
  }

 private:
  int subtype_;
  bool withFilletLinks_;
  RuleLists lists_;
  int linkKindStep_;
  int linkGrowthStep_;
};

// A link from (2, 5) with a `djrel` of 3, in an operation whose `irel` is 7, gives a rule from (2,
// 5) to FaceName::local(7, 3).
Fault writeGroupRules(FaceRelations relations, int irel, const RuleWriter& writer) {
  if (const Fault fault = writer.checkLists()) return fault;
  if (!relations.holdsEntries<LinkGroup>()) return {1, Status::Inconsistent};

  for (const LinkGroup& link : relations.links<LinkGroup>())
    if (writer.takesLink(link.type, link.fromIrel != 0))
      if (const Fault fault = writer.addLink({{link.fromIrel, link.fromJrel}, FaceName::local(irel, link.djrel)}))
        return fault;

  for (const MergeGroup& merge : relations.merges<MergeGroup>()) {
    const FaceRenameRule rule{{merge.mergedIrel, merge.mergedNumber}, {merge.keptIrel, merge.keptNumber}};
    // Such a rule would rename a face to itself.
    if (rule.from == rule.to) continue;
    if (const Fault fault = writer.addRename(rule)) return fault;
  }
  return {};
}

// Relations in triples name a face by the rank of an operand. The operand at that rank is a path,
// from which soptij gets the two numbers of the name.
Fault nameOfParentPath(Element operation, int rank, int step, FaceName& name) {
  int irel = 0;
  int djrel = 0;
  int error = 0;
  if (soptij(parentOf(operation, rank), irel, djrel, error) != 0) return {step, error};
  name = FaceName::local(irel, djrel);
  return {};
}

Fault writeTripleRules(Element solid, Element operation, FaceRelations relations, int irel, const RuleWriter& writer) {
  if (const Fault fault = writer.checkLists()) return fault;
  if (!relations.holdsEntries<LinkTriple>()) return {1, Status::Inconsistent};
  // Ranks count from 1. One outside the operation's parents is passed over without a fault, and
  // the test comes before parentOf is asked for it.
  const auto isRank = [count = parentCountOf(operation)](int rank) { return rank >= 1 && rank <= count; };

  for (const LinkTriple& link : relations.links<LinkTriple>()) {
    // A triple tells its source by rank, so once the rank holds, the link does name a face.
    if (!isRank(link.rank) || !writer.takesLink(link.type, true)) continue;
    FaceName from;
    if (const Fault fault = nameOfParentPath(operation, link.rank, 3, from)) return fault;
    if (const Fault fault = writer.addLink({from, FaceName::local(irel, link.djrel)})) return fault;
  }

  // Merges give no rules if leckod answers true for the solid. The links above have been written
  // by then in either case.
  if (relations.mergeCount() == 0 || leckod(solid)) return {};
  for (const MergeTriple& merge : relations.merges<MergeTriple>()) {
    // Two equal ranks stand for the same path, so the rule would lead from a name to itself.
    if (merge.keptRank == merge.mergedRank || !isRank(merge.keptRank) || !isRank(merge.mergedRank)) continue;
    FaceRenameRule rule;
    if (const Fault fault = nameOfParentPath(operation, merge.keptRank, 4, rule.to)) return fault;
    if (const Fault fault = nameOfParentPath(operation, merge.mergedRank, 5, rule.from)) return fault;
    if (const Fault fault = writer.addRename(rule)) return fault;
  }
  return {};
}

Fault listLeaves(Element solid, int branch, WorkArray<int>& leaves) {
  ScopedDescriptor triples;
  int plainCount = 0;
  int error = 0;
  if (csglhs(solid, platform::data, triples, plainCount, error) != 0) return {12, error};
  const int tripleCount = static_cast<int>(triples.count);
  // A tree in which every node has two branches has one leaf more than it has nodes, so 3 triples
  // need room for 4 leaves.
  if (!leaves.resizeUncleared(tripleCount + 1)) return {13, Status::Ok};

  // Negative numbers stand for triples and positive ones for operands. With 3 triples, branch 0
  // starts the walk at -3, the last triple, and branch -2 starts it at the second. A solid with
  // one parent starts at operand 1, whatever the branch.
  const int top = parentCountOf(solid) == 1 ? 1 : branch == 0 ? -tripleCount : branch;
  int leafCount = 0;
  // The walk of the branch keeps a list of its own, which may be refused room.
  if (unlessOutOfMemory(1, [&] {
        return csgbrn(reinterpret_cast<const CsgTriple*>(triples.table<int>().data()), tripleCount, top, leaves.data(),
                      leafCount, error);
      }) != 0)
    return {14, error != Status::Ok ? error : Status::NoMemory};
  // The array was sized for the largest case and not cleared, so the entries after the last leaf
  // must not be read.
  leaves.truncate(leafCount);
  return {};
}

/// The operands of a branch whose relations count.
struct Contributors {
  WorkArray<Element> designations;  ///< ascending
  // One contributing draft of a fitting kind is enough to set this for the whole branch.
  bool withFilletLinks = false;
};

Fault findContributors(Element solid, int branch, Contributors& contributors) {
  constexpr int kKindsThatFollowFillets[] = {4, 14};

  // The designations of the operands kept take the places of the leaves, which are read first.
  WorkArray<Element>& leaves = contributors.designations;
  if (const Fault fault = listLeaves(solid, branch, leaves)) return fault;
  int kept = 0;
  // `kept` never passes `n`, so a leaf is overwritten only after it has been read. From the leaves
  // 2, 5 and 7, with operand 5 passed over, entries 1 and 2 end up as the designations of operands
  // 2 and 7.
  for (int n : oneTo(leaves.size())) {
    const Element operand = parentOf(solid, leaves[n]);
    int activity = 0;
    int error = 0;
    if (soclva(operand, activity, error) != 0) return {16, error};
    // An operand passed over here gives no rules, and if it is a draft it has no say in the fillet
    // links either.
    if (activity != 0) continue;
    if (platform::giurec(operand, leaves[++kept], error) != 0) return {15, error};
    if (kindOf(operand) != TypeAndSubtype{ElementType::Primitive, PrimitiveType::Draft}) continue;

    ShortList parents;
    int kind = 0;
    int options[2];
    int groupCount = 0;
    if (socld1(operand, kind, options[0], options[1], &parents.base, parents.descriptor, groupCount, error) != 0)
      return {17, error};
    for (int wanted : kKindsThatFollowFillets) contributors.withFilletLinks |= kind == wanted;
  }
  leaves.truncate(kept);
  // sijlo1 looks designations up by binary search, which needs them in ascending order, while the
  // leaves come in the order of the walk.
  std::sort(leaves.begin(), leaves.end());
  return {};
}

/// Of the transformations, only one that moves faces by a matrix gives them new names.
bool renamesFaces(Element transformation) {
  constexpr int kScopeByte = 28;
  constexpr int kFirstItemByte = 32;
  constexpr int kMatrixItem = 3;

  const BlockView parameters = blockOf(transformation, Block::Parameters);
  return parameters.read<std::int16_t>(kScopeByte) == 1 && parameters.read<std::int16_t>(kFirstItemByte) == kMatrixItem;
}

Fault appendRulesOf(Element solid, Element operation, int irel, bool withFilletLinks, const RuleLists& lists) {
  const int subtype = subtypeOf(operation);
  const FaceRelations relations = FaceRelations::of(operation);
  // An operation without relations, or a transformation that leaves the names alone, adds nothing
  // and is no fault.
  if (!relations || (subtype == PrimitiveType::Transformation && !renamesFaces(operation))) return {};

  const int flag = logicalResult(withFilletLinks);
  const int units = relations.block().units();
  const void* block = relations.block().data();
  int error = 0;
  if (relations.layout() == FaceRelations::kGroupLayout) {
    if (sijlo3(operation, block, units, irel, flag, lists.renameBase, lists.renames, lists.linkBase, lists.filletLinks,
               error) != 0)
      return {7, error};
    return {};
  }

  // The offset faces are numbered in a copy, so that the stored relations stay as they are. The
  // copy is declared outside the branch because `block` points into it until sijlo4 returns.
  WorkArray<std::int64_t> numbered;
  if (subtype == PrimitiveType::Shell || subtype == PrimitiveType::Thickness) {
    if (!numbered.appendAll(relations.block().as<std::int64_t>())) return noMemory(8);
    if (sosshl(operation, numbered.data(), units, error) != 0) return {10, error};
    block = numbered.data();
  }
  if (sijlo4(solid, operation, block, units, irel, flag, lists.renameBase, lists.renames, lists.linkBase,
             lists.filletLinks, error) != 0)
    return {6, error};
  return {};
}

}  // namespace

int sijlo1(const Element& solid, const int& branch, const void* renameBase, WorkArrayDescriptor& renames,
           const void* linkBase, WorkArrayDescriptor& filletLinks, int& error) {
  const Report report = Report::stepAndError("SIJLO1;", error);
  constexpr int kOperandsOnly = 1;

  Element element = 0;
  if (platform::giucnz(solid, element, error) != 0) return report.fail(1);
  // The kind of the other list is left to checkLists, since only the operands tell whether fillet
  // links are wanted.
  if (renames.kind != kRuleKind) return report.fail(wrongType(2));
  // A positive branch would stand for a single operand and not for a triple, and is refused.
  if (branch > 0) return report.fail(11, Status::Ok);

  Contributors contributors;
  // Has to be complete before the first rule is written: a draft decides on the links of every
  // fillet in the branch, also of one that is listed ahead of it.
  if (const Fault fault = findContributors(element, branch, contributors)) return report.fail(fault);
  ScopedList<Element> operations;
  ScopedList<int> ranks;
  // The listing walks the solid's links in a list of its own, which may be refused room.
  if (unlessOutOfMemory(1, [&] {
        return soulot(kOperandsOnly, solid, platform::data, operations, platform::data, ranks, error);
      }) != 0)
    return report.fail(4, error != Status::Ok ? error : Status::NoMemory);

  // `operations` and `ranks` run in parallel, and the rank becomes the `irel` of the names that
  // the operation's links lead to. The listing sets the order of the rules, and the contributors
  // only filter it.
  for (int n : oneTo(operations.size())) {
    const Element designation = operations.entries()[n];
    if (!std::binary_search(contributors.designations.begin(), contributors.designations.end(), designation)) continue;
    Element operation = 0;
    if (platform::giucnz(designation, operation, error) != 0) return report.fail(5);
    // Nothing here takes back the rules of earlier operations if a later one fails.
    if (const Fault fault = appendRulesOf(element, operation, ranks.entries()[n], contributors.withFilletLinks,
                                          {renameBase, renames, linkBase, filletLinks}))
      return report.fail(fault);
  }
  return report.ok();
}

int sijlo3(const Element& operation, const void* block, const int& units, const int& irel, const int& withFilletLinks,
           const void* renameBase, WorkArrayDescriptor& renames, const void* linkBase, WorkArrayDescriptor& filletLinks,
           int& error) {
  // Steps 1 and 2 are those of the renames and of the block, so the list of fillet links has 3 and
  // 4.
  const RuleWriter writer{operation, withFilletLinks != 0, {renameBase, renames, linkBase, filletLinks}, 3, 4};
  return Report::stepAndError("SIJLO3;", error).finish(writeGroupRules({block, units}, irel, writer));
}

int sijlo4(const Element& solid, const Element& operation, const void* block, const int& units, const int& irel,
           const int& withFilletLinks, const void* renameBase, WorkArrayDescriptor& renames, const void* linkBase,
           WorkArrayDescriptor& filletLinks, int& error) {
  // The list of fillet links has steps 6 and 7 here, because 3 to 5 are taken by the operand paths
  // that cannot be read.
  const RuleWriter writer{operation, withFilletLinks != 0, {renameBase, renames, linkBase, filletLinks}, 6, 7};
  return Report::stepAndError("SIJLO4;", error)
      .finish(writeTripleRules(solid, operation, {block, units}, irel, writer));
}

// Writes the numbers into `block` itself, so the caller passes a copy if the original has to stay.
// If sofnct gives 6 as the last number, the first offset face gets 7 and the next one 8, in the
// order of the entries.
int sosshl(const Element& operation, void* block, const int& units, int& error) {
  const Report report = Report::stepAndError("SOSSHL ;", error);

  int parentCount = 0;
  int lastNumber = 0;
  if (sofnct(operation, parentCount, lastNumber, error) != 0) return report.fail(1);
  for (LinkTriple& link : FaceRelations{block, units}.entries<LinkTriple>())
    if (link.type == RelationType::OffsetFace) link.djrel = static_cast<std::int16_t>(++lastNumber);
  return report.ok();
}

void tosijl(const Element& solid, const void* renameBase, WorkArrayDescriptor& renames, int& error) {
  const FaceRelations relations = FaceRelations::of(solid);
  const Table<MergeGroup> merges = relations.mergesOfSolid();
  CallerArray<FaceRenameRule> rules{renameBase, renames};

  Fault fault;
  // Found before the loop, so that a block whose merges do not match its count adds no rule at
  // all.
  if (merges.size() != relations.mergeCount()) fault = {1, Status::Inconsistent};
  // A fault also ends the appending: the loop runs on, but the later merges are passed over.
  for (const MergeGroup& merge : merges)
    if (!fault && !rules.append({FaceName::local(merge.mergedIrel, merge.mergedNumber),
                                 FaceName::local(merge.keptIrel, merge.keptNumber)}))
      fault = noMemory(2);
  Report::stepAndError("TOSIJL ;", error).finish(fault);
}

}  // namespace yelt
