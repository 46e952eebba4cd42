#include "history/wires/in_place_update.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "history/logical.h"
#include "history/wires/composite_curves.h"
#include "history/wires/curves.h"
#include "platform/composite_curves.h"
#include "platform/entities.h"
#include "platform/geometry.h"
#include "platform/primitive_elements.h"
#include "platform/workspaces.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace wires;

struct BlockStep {
  int block;
  int step;  ///< of the report, when it cannot be replaced
};

/// Replaces blocks that only make sense together: unless they are kept, all are put back at the end of the scope.
class BlockReplacement {
 public:
  BlockReplacement() = default;
  BlockReplacement(const BlockReplacement&) = delete;
  BlockReplacement& operator=(const BlockReplacement&) = delete;
  ~BlockReplacement() {
    int ignored = 0;
    for (const Saved& saved : saved_) {
      if (saved.existed) {
        platform::defdes(saved.element, saved.block, static_cast<int>(saved.units.size()), saved.units.data(), ignored);
      } else {
        platform::supdes(saved.element, saved.block, ignored);
      }
    }
  }

  Fault replace(Element target, Element source, std::initializer_list<BlockStep> blocks) {
    saved_.reserve(saved_.size() + blocks.size());
    for (const auto [block, step] : blocks) {
      save(target, block);
      if (int error = 0; pucrep(target, source, block, error) != 0) {
        saved_.pop_back();
        return {step, error};
      }
    }
    return {};
  }

  /// For blocks that something else is about to change.
  void save(Element target, int block) {
    const BlockView before = blockOf(target, block);
    const auto units = before.as<std::int64_t>();
    saved_.push_back({target, block, static_cast<bool>(before), {units.begin(), units.end()}});
  }

  void keep() { saved_.clear(); }

 private:
  struct Saved {
    Element element;
    int block;
    bool existed;
    std::vector<std::int64_t> units;
  };

  std::vector<Saved> saved_;
};

/// How a routine numbers the checks of moving an edge's relations.
struct RelationSteps {
  int eraseLink;
  int relinkAttachment;
  int readPlane;
  int copyPlane;
  int relinkPlane;
  /// When not 0, the relinks go through designations, found again after the edits before them: a source member's
  /// that no longer resolves, a target member's after its support moved, then either curve's after each pair.
  int resolveSource = 0;
  int resolveTarget = 0;
  int resolveTargetCurve = 0;
  int resolveSourceCurve = 0;
};

/// The element of a designation, or the fault of one that no longer resolves.
Fault resolve(Element designation, int step, Element& element) {
  element = elementOf(designation);
  return element != 0 ? Fault{} : Fault{step, Status::WrongType};
}

constexpr int kAttachmentType = 14;

/// 0 when the edge has none.
int rankOfAttachment(Element edge) {
  for (int rank : oneTo(parentCountOf(edge)))
    if (typeOf(parentOf(edge, rank)) == kAttachmentType) return rank;
  return 0;
}

/// The plane that a conic is to move to, 0 when it stays. A temporary plane would not last, so it is copied.
Fault choosePlane(Element target, Element source, RelationSteps steps, Element& plane, Leftovers& copies) {
  const Element own = parentOf(target, 1);
  plane = parentOf(source, 1);
  if (typeOf(target) != ElementType::ConicEdge || plane == own) plane = 0;
  if (plane == 0 || !platform::leltem(plane) || platform::leltem(own)) return {};

  int units = 0, error = 0;
  std::int64_t address = 0;
  if (platform::adrpln(plane, units, address) != 1) return {steps.readPlane, Status::WrongType};
  const platform::PlaneData data = *atDataAddress<platform::PlaneData>(address);
  if (!makeSupportPlane(data, plane, error)) return {steps.copyPlane, error};
  copies.watch(designationOf(plane));
  return {};
}

Fault moveRelations(Element target, Element source, Element plane, RelationSteps steps) {
  int error = 0;
  const Element targetDesignation = steps.resolveTarget != 0 ? designationOf(target) : 0;
  const Element sourceDesignation = steps.resolveSource != 0 ? designationOf(source) : 0;
  for (Element link : chainOf(target, Chain::EdgeLinks)) {
    platform::supchn(Chain::EdgeLinks, link);
    if (platform::mbueff(link, error) != 0) return {steps.eraseLink, error};
  }
  const int rank = rankOfAttachment(target);
  // The source's attachment is read through its designation, since the erasures may have renumbered it.
  if (rank != 0 && steps.resolveSource != 0)
    if (const Fault fault = resolve(sourceDesignation, steps.resolveSource, source)) return fault;
  const Element attachment = parentOf(source, rankOfAttachment(source));
  if (rank != 0 && attachment != 0 && attachment != parentOf(target, rank) &&
      platform::modpa2(target, rank, attachment, error) != 0)
    return {steps.relinkAttachment, error};
  if (plane == 0) return {};
  if (platform::modpa2(target, 1, plane, error) != 0) return {steps.relinkPlane, error};
  return steps.resolveTarget != 0 ? resolve(targetDesignation, steps.resolveTarget, target) : Fault{};
}

/// All that needs room comes first, and can be taken back; only then do the relations change. `curves` are the
/// designations of the curves that hold the edges, found again after each pair when the steps ask for it.
Fault updateEdges(const std::vector<Element>& targets, const std::vector<Element>& sources,
                  std::initializer_list<BlockStep> blocks, RelationSteps steps, BlockReplacement& replacement,
                  std::pair<Element, Element> curves = {}) {
  Leftovers planeCopies;
  std::vector<Element> planes(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (const Fault fault = replacement.replace(targets[i], sources[i], blocks)) return fault;
    if (const Fault fault = choosePlane(targets[i], sources[i], steps, planes[i], planeCopies)) return fault;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (const Fault fault = moveRelations(targets[i], sources[i], planes[i], steps)) return fault;
    if (steps.resolveTargetCurve == 0) continue;
    Element curve = 0;
    if (const Fault fault = resolve(curves.first, steps.resolveTargetCurve, curve)) return fault;
    if (const Fault fault = resolve(curves.second, steps.resolveSourceCurve, curve)) return fault;
  }
  replacement.keep();
  return {};
}

Element edgeOfCurve(Element element) {
  return isEdge(typeOf(element)) ? element : firstOnChain(element, Chain::Members);
}

Fault updateElement(Element old, Element fresh, Element target, Element source) {
  int error = 0;
  const int type = typeOf(target);
  if (isPlainCurve(type)) return eprcrv(old, fresh, error) == 0 ? Fault{} : Fault{2, error};
  if (type == ElementType::CompositeCurve) return eprccv(old, fresh, error) == 0 ? Fault{} : Fault{3, error};

  constexpr int kFirstDerived = 29, kSecondDerived = 30;
  BlockReplacement replacement;
  const Fault fault = type != ElementType::Surface ? replacement.replace(target, source, {{Block::Header, 1}})
                                                   : replacement.replace(target, source,
                                                                         {{Block::Header, 4},
                                                                          {Block::Lengths, 5},
                                                                          {kFirstDerived, 6},
                                                                          {kSecondDerived, 7},
                                                                          {Block::CanonicalKind, 8}});
  if (!fault) replacement.keep();
  return fault;
}

Fault appendCopyOf(Element edge, LogicalByte reversed, Element composite, WorkArray<double>& arcs) {
  const BlockView data = blockOf(edge, Block::Header);
  const BlockView rangeBlock = blockOf(edge, Block::Range);
  double range[platform::kRangeUnits] = {};
  std::copy_n(rangeBlock.as<double>().data(), std::min(rangeBlock.units(), platform::kRangeUnits), range);

  Element member = 0;
  int error = 0;
  switch (typeOf(edge)) {
    case ElementType::LineEdge:
      if (!rangeBlock) return {4, WireStatus::Unreadable};
      if (!data.record<platform::LineData>()) return {5, WireStatus::Unreadable};
      if (platform::ccvln(composite, reversed, data.read<platform::LineData>(0), range, member, error) != 0)
        return {6, error};
      return {};
    case ElementType::CurveEdge:
      if (!rangeBlock) return {7, WireStatus::Unreadable};
      if (!data) return {8, WireStatus::Unreadable};
      arcs.clear();
      if (!arcs.appendAll(data.as<double>())) return {9, Status::NoMemory};
      if (platform::ccvcrv(composite, reversed, arcs.size(), arcs.data(), range, member, error) != 0)
        return {10, error};
      return {};
    case ElementType::ConicEdge: {
      if (!data.record<platform::ConicData>()) return {11, WireStatus::Unreadable};
      Element plane = 0;
      platform::lecdpa(edge, plane);
      if (platform::ccvcan(composite, reversed, data.read<platform::ConicData>(0), plane, member, error) != 0)
        return {12, error};
      return {};
    }
    default: return {};
  }
}

/// Gives a composite curve new members, all or nothing. Unless it is kept, the end of the scope erases the members
/// that were appended, puts the curve's own members back in their order, and restores its count, senses and lengths.
/// Once it is kept, the former members, which the curve no longer holds, are erased.
class MemberRebuild {
 public:
  explicit MemberRebuild(Element curve) : curve_(curve), former_(chainOf(curve, Chain::Members)) {
    blocks_.save(curve, Block::Header);
    blocks_.save(curve, Block::Lengths);
  }
  MemberRebuild(const MemberRebuild&) = delete;
  MemberRebuild& operator=(const MemberRebuild&) = delete;
  ~MemberRebuild() {
    if (kept_) {
      for (Element member : former_) discard(member);
      return;
    }
    eraseAppended();
    putBackFormer();
  }

  const std::vector<Element>& former() const { return former_; }
  void keep() {
    blocks_.keep();
    kept_ = true;
  }

 private:
  bool isFormer(Element member) const { return std::find(former_.begin(), former_.end(), member) != former_.end(); }

  /// Each is taken off once the walk has gone past it.
  void eraseAppended() {
    Element appended = 0;
    const auto erase = [&] {
      if (appended == 0) return;
      platform::supchn(Chain::Members, appended);
      discard(std::exchange(appended, 0));
    };
    for (Element member = 0; platform::lecchn(Chain::Members, curve_, member, member) == 0;) {
      erase();
      if (!isFormer(member)) appended = member;
    }
    erase();
  }

  /// The members that were taken off are the first ones; each goes back to the head, the last first.
  void putBackFormer() {
    for (auto member = former_.rbegin(); member != former_.rend(); ++member)
      if (Element next = 0; platform::recchn(*member, Chain::Members, next) != 0)
        platform::modchn(Chain::Members, *member, curve_);
  }

  const Element curve_;
  const std::vector<Element> former_;
  BlockReplacement blocks_;
  bool kept_ = false;
};

Fault appendMembersOf(Element source, Element composite) {
  WorkArray<double> arcs;
  int number = 0;
  for (Element edge : chainOf(source, Chain::Members)) {
    const BlockView senses = blockOf(source, Block::Header).from(sizeof(std::int16_t));
    if (++number > 8 * senses.bytes()) return {15, WireStatus::Unreadable};
    const LogicalByte reversed = logicalByte(platform::flalec(senses.data(), number) == 1);
    if (const Fault fault = appendCopyOf(edge, reversed, composite, arcs)) return fault;
  }
  return {};
}

}  // namespace

int pucrep(const Element& target, const Element& source, const int& block, int& error) {
  const Report report = Report::stepAndError("PUCREP;", error);

  platform::supdst(target, block, block, error);
  const bool present = static_cast<bool>(blockOf(target, block));
  const BlockView wanted = blockOf(source, block);
  if (!wanted) return present && platform::supdes(target, block, error) != 0 ? report.fail(4) : report.ok();

  WorkArray<std::int64_t> units;
  if (!units.appendAll(wanted.as<std::int64_t>())) return report.fail(1, Status::NoMemory);
  const auto write = present ? platform::moddes : platform::ajodes;
  return write(target, block, units.size(), units.data(), error) == 0 ? report.ok() : report.fail(present ? 2 : 3);
}

int eprcrv(const Element& target, const Element& source, int& error) {
  const Report report = Report::stepAndError("EPRCRV;", error);
  return report.unlessOutOfMemory([&] {
    constexpr int kFirstDerived = 44, kSecondDerived = 10;

    if (elementOf(target) == 0) return report.fail(5, Status::WrongType);
    if (elementOf(source) == 0) return report.fail(6, Status::WrongType);
    const Element targetEdge = edgeOfCurve(elementOf(target)), sourceEdge = edgeOfCurve(elementOf(source));
    if (targetEdge == 0) return report.fail(1, Status::WrongType);
    if (sourceEdge == 0) return report.fail(2, Status::WrongType);

    BlockReplacement replacement;
    return report.finish(updateEdges(
        {targetEdge}, {sourceEdge},
        {{Block::Range, 4}, {Block::Header, 3}, {Block::Lengths, 11}, {kFirstDerived, 12}, {kSecondDerived, 13}},
        {.eraseLink = 16, .relinkAttachment = 7, .readPlane = 14, .copyPlane = 15, .relinkPlane = 10}, replacement));
  });
}

int eprccv(const Element& target, const Element& source, int& error) {
  const Report report = Report::stepAndError("EPRCCV;", error);
  return report.unlessOutOfMemory([&] {
    const Element targetCurve = elementOf(target), sourceCurve = elementOf(source);
    if (targetCurve == 0) return report.fail(6, Status::WrongType);
    const std::vector<Element> targets = chainOf(targetCurve, Chain::Members);
    const std::vector<Element> sources = chainOf(sourceCurve, Chain::Members);
    if (sourceCurve == 0 || sources.size() != targets.size()) return report.fail(7, Status::WrongType);

    BlockReplacement replacement;
    if (const Fault fault = replacement.replace(targetCurve, sourceCurve, {{Block::Header, 1}, {Block::Lengths, 2}}))
      return report.fail(fault);
    return report.finish(updateEdges(targets, sources, {{Block::Header, 3}, {Block::Range, 4}, {Block::Lengths, 5}},
                                     {.eraseLink = 17,
                                      .relinkAttachment = 9,
                                      .readPlane = 15,
                                      .copyPlane = 16,
                                      .relinkPlane = 11,
                                      .resolveSource = 10,
                                      .resolveTarget = 12,
                                      .resolveTargetCurve = 13,
                                      .resolveSourceCurve = 14},
                                     replacement, {target, source}));
  });
}

int socmat(const Element& old, const Element& fresh, int& error) {
  const Report report = Report::stepAndError("SOCMAT;", error);
  return report.unlessOutOfMemory([&] {
    if (old == fresh) return report.ok();
    const Element target = elementOf(old), source = elementOf(fresh);
    if (target == 0) return report.fail(9, Status::WrongType);
    if (source == 0) return report.fail(10, Status::WrongType);
    if (const Fault fault = updateElement(old, fresh, target, source)) return report.fail(fault);

    const Element updated = elementOf(old);
    if (updated == 0) return report.fail(11, Status::WrongType);
    platform::visreg(updated);
    return report.ok();
  });
}

int sordid(const Element& old, const Element& fresh, int& error) {
  const Report report = Report::stepAndError("SORDID;", error);
  return report.unlessOutOfMemory([&] {
    if (typeOf(fresh) != ElementType::CompositeCurve) return report.fail(1, Status::WrongType);
    if (typeOf(old) != ElementType::CompositeCurve) return report.fail(2, Status::WrongType);
    if (!blockOf(fresh, Block::Header)) return report.fail(3, WireStatus::Unreadable);

    // The former members are only taken off here, and erased once the curve stands on the new ones: a failure at any
    // point leaves the curve as it was.
    MemberRebuild rebuild{old};
    if (const Fault fault = appendMembersOf(fresh, old)) return report.fail(fault);
    for (Element member : rebuild.former()) {
      platform::cotelf(old);
      if (ccvsun(old, member, error) != 0) return report.fail(14);
    }
    if (memberCountOf(old) == 0 && platform::ccvdes(old, error) != 0) return report.fail(14);
    rebuild.keep();
    return report.ok();
  });
}

}  // namespace yelt
