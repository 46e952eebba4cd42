/*
 * Grows the tree of an element by replacing nodes, one after another, with the subtrees they
 * expand to. `TreeBuilder` walks the node numbers upward; `sobyoc`, `sobysp` or `sobyso` puts a
 * node and its children into a buffer, and `sogref` splices the buffer into the tree, where the
 * walk meets the new children next. Tree and buffer are separate areas of `dynar`, and either may
 * move when it grows. `sogarb` finally copies the bare records to the caller's array and has
 * `sopros` set their status bits. `sorarb` turns the lasting numbers in stored trees into
 * elements.
 */
#include "history/trees/tree_builder.h"

#include <algorithm>

#include "history/forms/form_access.h"
#include "history/records/solid_status.h"
#include "history/trees/tree_queries.h"
#include "platform/commons.h"
#include "platform/workspaces.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/sorting.h"
#include "support/status.h"

namespace yelt {
namespace {

/// Nodes in a caller's work area, which the routines take as three separate words. The root's size is their count.
class NodeArea {
 public:
  // The three words are held by reference, so the caller sees at once where the area lies after it
  // has grown.
  NodeArea(const void* base, std::int64_t& start, std::int64_t& handle, std::int64_t& capacity)
      : base_(base), start_(start), handle_(handle), capacity_(capacity) {}

  // The nodes may have moved after this call, so a reference taken earlier must not be used again.
  // On failure the caller's three words are not written.
  [[nodiscard]] bool reserve(int nodeCount) {
    constexpr int kLeastUnits = 519;
    WorkAreaDescriptor area{handle_, start_, capacity_};
    // Requests for up to 74 nodes, which take 518 units, are all raised to the same 519.
    if (!CallerArea<std::int64_t>{base_, area}.reserve(std::max(nodeCount * GrowingNode::kUnits, kLeastUnits)))
      return false;
    start_ = area.start;
    handle_ = area.handle;
    capacity_ = area.capacity;
    return true;
  }

  // Worked out anew from the start word at each call, because `reserve` can change that word.
  GrowingNode& root() const { return *reinterpret_cast<GrowingNode*>(entryAt<std::int64_t>(base_, start_)); }
  // The length comes from the root record, so the root must be written before this is used, and
  // its size raised before a new node is reached through the table.
  Table<GrowingNode> nodes() const { return {&root(), root().record.subtreeSize}; }

  /// Makes the area hold one node, with room for `spare` more.
  [[nodiscard]] bool startWith(GrowingNode node, int spare = 0) {
    // The node comes in by value, so it survives even if growing the area moves the memory it was
    // read from. Its old size and child count are dropped, as `addChild` counts again from a
    // single node.
    if (!reserve(1 + spare)) return false;
    node.record.subtreeSize = 1;
    node.record.childCount = 0;
    root() = node;
    return true;
  }

  /// Makes an element the root's next child. The steps are those to fail with.
  Fault addChild(Element element, const LevelSet& hiddenLevels, int roomStep, int nodeStep) {
    const int size = root().record.subtreeSize;
    // Sizes are 16 bits wide, so a tree at 32767 nodes cannot take another.
    if (size == HistoryNodeRecord::kMaxNodes) return {roomStep, Status::Inconsistent};
    GrowingNode child{{}, hiddenLevels};
    if (!reserve(size + 1)) return {roomStep, Status::NoMemory};
    // The child is filled in outside the area and the counts go up only afterwards, so a failure
    // here leaves the tree as it was.
    if (int error = 0; soinod(element, child.record, &child, error) != 0) return {nodeStep, error};
    // The size must rise first: `nodes().back()` is the new place only once the root counts it.
    ++root().record.subtreeSize;
    ++root().record.childCount;
    nodes().back() = child;
    return {};
  }

 private:
  const void* base_;
  std::int64_t& start_;
  std::int64_t& handle_;
  std::int64_t& capacity_;
};

/// Such an area of our own, in `dynar`.
struct OwnNodeArea : WorkAreaDescriptor {
  OwnNodeArea() = default;
  // A copy would hold the same handle, and the area would be released twice.
  OwnNodeArea(const OwnNodeArea&) = delete;
  OwnNodeArea& operator=(const OwnNodeArea&) = delete;
  ~OwnNodeArea() { platform::detes64(handle); }

  // The view refers to the words in this object, so it must not outlive it.
  NodeArea view() { return {platform::dynar, start, handle, capacity}; }
};

// A member that is not visible or not wanted is passed over without a fault. With level 10 hidden,
// an instance on level 10 is dropped, while one on level 255 is taken and carries the filter down
// with it.
Fault offerMember(NodeArea& buffer, Element member, const LevelSet& hiddenLevels, std::uint8_t criteria) {
  if (!isVisible(member)) return {};
  const int level = levelOf(member);
  const int type = typeOf(member);
  // An instance on the top level has no level of its own: what it shows is filtered in its place.
  if (type == ElementType::Instance && level == LevelSet::kTopLevel) return buffer.addChild(member, hiddenLevels, 2, 3);
  // Instances skip the selection by type but not the test of their level. The child gets an empty
  // filter, because its own level has just been tested.
  const bool taken =
      (type == ElementType::Instance || lsoass(member, type, 0, criteria)) && lsofil(level, hiddenLevels);
  return taken ? buffer.addChild(member, {}, 2, 3) : Fault{};
}

/// The levels that an instance or a macro hides in its source. A filter with the top level in it is switched off.
Fault readLevelFilter(const HistoryNodeRecord& node, LevelSet& filter) {
  constexpr int kMacroFilterBlock = 21;
  constexpr int kInstanceFilterByte = 96;
  if (node.is(NodeClass::Macro)) {
    filter = blockOf(node.element, kMacroFilterBlock).read<LevelSet>(0);
  } else {
    const BlockView block = blockOf(node.element, Block::Header);
    if (!block) return {6, Status::Inconsistent};
    filter = block.read<LevelSet>(kInstanceFilterByte);
  }
  if (!lsofil(LevelSet::kTopLevel, filter)) filter = {};
  return {};
}

// The node gets one child, the element it draws from. The filters add up on the way down: if an
// outer instance hides level 5 and this one level 9, the source is read with both hidden.
Fault expandIntoSource(NodeArea& buffer, const GrowingNode& node) {
  if (!buffer.startWith(node, 1)) return {3, Status::NoMemory};
  LevelSet hiddenLevels;
  if (const Fault fault = readLevelFilter(node.record, hiddenLevels)) return fault;
  soinfi(hiddenLevels, node.hiddenLevels, hiddenLevels);
  return buffer.addChild(dataSourceOf(node.record.element), hiddenLevels, 3, 7);
}

/// Records at a stride of 3 or 7 units.
class StridedTree {
 public:
  // The same code serves bare records of 24 bytes and growing nodes of 56. This works because a
  // growing node begins with its record.
  StridedTree(void* records, int recordUnits) : first_(records), recordBytes_(recordUnits * kUnitBytes) {}

  HistoryNodeRecord& operator[](int number) const {
    return *atByteOffset<HistoryNodeRecord>(first_, std::int64_t{number - 1} * recordBytes_);
  }
  int size() const { return (*this)[1].subtreeSize; }
  Numbers numbers() const { return oneTo(size()); }

  /// Whether every subtree ends within its parent's.
  bool isWellNested() const {
    // A stack of the places where open subtrees end, with the end of the whole tree at the bottom.
    // Sizes 3, 1, 1 pass; with 3, 2, 2 the third node would end at 5, past the root's end at 4.
    // The vector can run out of memory, so callers wrap this check.
    std::vector<int> ends{size() + 1};
    for (int n : numbers()) {
      while (ends.back() == n) ends.pop_back();
      const int end = n + (*this)[n].subtreeSize;
      // The first test turns away sizes of 0 or less, on which the walks by subtree size would
      // stand still or go back.
      if (end <= n || end > ends.back()) return false;
      ends.push_back(end);
    }
    // With no nodes the loop does not run, and such a tree is refused here.
    return size() >= 1;
  }

 private:
  void* first_;
  int recordBytes_;
};

// Starts the lookup from the macro's source: its identity becomes that of the stored root, and its
// number the owner of the first records. The walk is bounded by the stored root's size, so the
// macro's own node above it is not touched.
Fault resolveStoredTree(Element macro, GrowingNode& storedRoot) {
  const Element source = dataSourceOf(macro);
  platform::ElementIdentity owner;
  int context = 0;
  int error = 0;
  if (platform::inuver(source, owner) != 0) return {8, Status::Unexpected};
  storedRoot.record.identity = owner;
  if (platform::lelovl(source) && platform::lecnum(source, context) != 0) return {9, Status::WrongType};
  if (sorarb(context, owner, GrowingNode::kUnits, &storedRoot, &storedRoot, error) != 0) return {4, error};
  return {};
}

// The stored tree goes below the macro as its one child, each record one place further on. Without
// `renumber` the elements stay 0, and the caller has to resolve them.
Fault expandIntoStoredTree(NodeArea& buffer, const GrowingNode& node, bool renumber) {
  const BlockView block = blockOf(node.record.element, Block::History);
  // The first 16 bits of the block are the size in the root record, and so also the number of
  // records to read.
  const auto stored = block.table<HistoryNodeRecord>(0, block.read<std::int16_t>(0));
  // A stored tree of 32767 nodes is refused because the macro's own node would make it 32768. The
  // nesting is checked before anything is copied, since later walks step by these sizes.
  if (stored.empty() || stored.size() == HistoryNodeRecord::kMaxNodes ||
      !StridedTree{stored.data(), HistoryNodeRecord::kUnits}.isWellNested())
    return {1, Status::Inconsistent};
  if (!buffer.startWith(node, stored.size())) return {2, Status::NoMemory};

  // The size goes up before the copying, because the places written below are reached through a
  // table of that length.
  buffer.root().record.subtreeSize = static_cast<std::int16_t>(buffer.root().record.subtreeSize + stored.size());
  buffer.root().record.childCount = 1;
  for (int n : stored.numbers()) {
    GrowingNode& copy = buffer.nodes()[n + 1] = {stored[n], {}};
    // An element value in a stored record does not name an element here. It is found again from
    // the record's identity.
    copy.record.element = copy.record.passMark = 0;
  }
  return renumber ? resolveStoredTree(node.record.element, buffer.nodes()[2]) : Fault{};
}

/// Each workspace has lasting numbers of its own, and is only known once the instance above it has been found. So a
/// pass resolves the subtrees whose workspace is known, down to the next workspaces.
class Renumbering {
 public:
  // A record's mark is -1 while it waits and then the number of the pass that took it. Passes
  // count from 0, so the two cannot be confused.
  Renumbering(StridedTree tree, int rootOwner) : tree_(tree), rootOwner_(rootOwner) {
    for (int n : tree_.numbers()) {
      tree_[n].passMark = kWaiting;
      tree_[n].element = 0;
    }
  }
  // Runs on failure too, so the marks are back at 0 whichever way `sorarb` returns.
  ~Renumbering() {
    for (int n : tree_.numbers()) tree_[n].passMark = 0;
  }

  bool finished() const {
    for (int n : tree_.numbers())
      if (tree_[n].passMark == kWaiting) return false;
    return true;
  }

  /// Puts the number of its workspace into the `element` of each record that can be resolved now.
  Fault assignOwners(int pass) {
    // Finished records are stepped through singly, because a waiting workspace can lie inside a
    // finished subtree. A subtree claimed now is skipped whole, which leaves the workspaces inside
    // it for the next pass.
    for (int n = 1; n <= tree_.size();) {
      if (tree_[n].passMark != kWaiting) {
        ++n;
        continue;
      }
      int owner = rootOwner_;
      // The first record takes the owner that the caller gave. Any later one depends on the record
      // just before it, which an earlier pass has resolved.
      if (n > 1)
        if (const Fault fault = findOwner(n, owner)) return fault;
      claimSubtree(n, owner, pass);
      n += tree_[n].subtreeSize;
    }
    return {};
  }

  /// Reports the records of a pass that were not found, and gives its workspaces their numbers back.
  Fault review(int pass) {
    // Judges the records of this pass after the lookup. An element still at 0 sends a message but
    // is no fault, so one lost element does not stop the rest.
    for (int n : tree_.numbers()) {
      HistoryNodeRecord& record = tree_[n];
      if (record.passMark != pass) continue;
      if (record.element == 0) Report::send(2, kText);
      if (record.identity.number != 0) continue;
      // Only workspaces have their number set to 0 for the lookup, so a 0 in any other record
      // means the stored tree is damaged.
      if (!record.is(NodeClass::Set)) return {5, Status::Inconsistent};
      if (record.element == 0) continue;
      platform::ElementIdentity current;
      if (platform::inuver(record.element, current) != 0) return {6, Status::Unexpected};
      record.identity.number = current.number;
    }
    return {};
  }

  static constexpr std::string_view kText = "SORARB  ";

 private:
  static constexpr int kWaiting = -1;

  Fault findOwner(int n, int& owner) const {
    const Element above = tree_[n - 1].element;
    owner = above;
    if (!tree_[n].is(NodeClass::Set)) return above != 0 ? Fault{} : Fault{3, Status::Inconsistent};
    // If the instance above was not found, its workspace is claimed with owner 0. It still gets
    // its mark, so the passes come to an end.
    if (above == 0) return {};

    // The workspace is the one the instance draws from, and its number in turn owns the records
    // below.
    const Element workspace = dataSourceOf(above);
    platform::ElementIdentity identity;
    if (workspace == 0) return {3, Status::Inconsistent};
    if (platform::inuver(workspace, identity) != 0) return {1, Status::Unexpected};
    owner = identity.number;
    return {};
  }

  void claimSubtree(int top, int owner, int pass) {
    // The workspace is looked up with number 0 under its own owner; `review` reads the real number
    // back from the element found.
    if (tree_[top].is(NodeClass::Set)) tree_[top].identity.number = 0;
    for (int n = top; n < top + tree_[top].subtreeSize;) {
      // A workspace further down has another owner, so it is left waiting together with all that
      // is below it.
      if (n > top && tree_[n].is(NodeClass::Set)) {
        n += tree_[n].subtreeSize;
        continue;
      }
      tree_[n].element = owner;
      tree_[n++].passMark = pass;
    }
  }

  StridedTree tree_;
  int rootOwner_;
};

// Holds the tree, one buffer that is reused for each expansion, and the path of node numbers from
// the root to the current node.
class TreeBuilder {
 public:
  struct Options {
    LogicalByte renumber;
    LogicalByte allParents;
    int selection;
    LogicalByte expandMacros;
  };

  explicit TreeBuilder(const Options& options) : options_(options) {}

  Fault build(Element element, const LevelSet& hiddenLevels) {
    if (!tree_.view().reserve(1)) return {1, Status::NoMemory};
    // The filter given by the caller belongs to the root, and expansion passes it on from there.
    GrowingNode& root = tree_.view().root() = {{}, hiddenLevels};
    if (soinod(element, root.record, &root, error_) != 0) return {2, error_};
    // A negative selection is taken as it is. The narrowing also needs a solid as the root.
    if (root.record.is(NodeClass::Solid) && options_.selection >= 0)
      if (const Fault fault = narrowSelection(element)) return fault;

    // The size is read again on each turn, because a visit usually makes the tree longer. An
    // advance of 1 leads straight to the first new child.
    for (int position = 1; position <= nodes().size();) {
      int advance = 1;
      if (const Fault fault = visit(position, advance)) return fault;
      position += advance;
    }
    return {};
  }

  Table<GrowingNode> nodes() { return tree_.view().nodes(); }

 private:
  // Leaves one kind of representation to choose from: an exact solid drops foreign and faceted
  // solids from the selection, any other drops the exact ones.
  Fault narrowSelection(Element solid) {
    LogicalByte exact = 0;
    if (csglcs(solid, StatusBit::Exact, exact, error_) != 0) return {1, Status::NoMemory};
    options_.selection &=
        holdsTrue(exact) ? ~(Selection::ForeignSolids | Selection::FacetedSolids) : ~Selection::ExactSolids;
    return {};
  }

  Fault visit(int position, int& advance) {
    const HistoryNodeRecord& node = nodes()[position].record;
    const bool isLeaf = node.is(NodeClass::Volume) || node.is(NodeClass::Primitive) || node.is(NodeClass::Plane);
    // Macros are primitives by their low bits but can still be expanded, so they are taken out of
    // the leaves here.
    if (isLeaf && !node.is(NodeClass::InstanceOrMacro)) return {};
    if (!enter(position)) return {6, Status::Inconsistent};
    // The splice below may move the tree, so the node is read from its place again and no
    // reference is kept past that call.
    if (const Fault fault = expand(nodes()[position], advance)) return fault;
    if (sogref(platform::dynar, tree_.start, tree_.handle, tree_.capacity, position, &buffer_.view().root(), error_) !=
        0)
      return {7, error_};
    return {};
  }

  /// Moves the path of ancestors on to a node; false when the node's element is already on it.
  bool enter(int position) {
    const Table<GrowingNode> all = nodes();
    // An ancestor at 2 with size 3 covers 2 to 4 and leaves the path at 5. This relies on `sogref`
    // having raised the sizes of all ancestors after earlier splices.
    while (!ancestors_.empty() && ancestors_.back() + all[ancestors_.back()].record.subtreeSize <= position)
      ancestors_.pop_back();
    // An element that contains itself would be expanded without end. The same element in two
    // separate branches is allowed, since only the current path is searched.
    for (int ancestor : ancestors_)
      if (all[ancestor].record.element == all[position].record.element) return false;
    ancestors_.push_back(position);
    return true;
  }

  Fault expand(const GrowingNode& node, int& advance) {
    const void* base = platform::dynar;
    std::int64_t &start = buffer_.start, &handle = buffer_.handle, &capacity = buffer_.capacity;
    if (node.record.is(NodeClass::InstanceOrMacro)) {
      // Only this routine can change `advance`; after the other two expansions it stays 1.
      if (sobyoc(node, base, base, start, handle, capacity, options_.expandMacros, options_.renumber, advance, error_))
        return {3, error_};
    } else if (node.record.is(NodeClass::Set)) {
      if (sobysp(node, &node, base, base, start, handle, capacity, options_.selection, error_)) return {4, error_};
    } else if (node.record.is(NodeClass::AnySolid) || node.record.is(NodeClass::ForeignSolid)) {
      if (sobyso(options_.allParents, node, &node, base, base, start, handle, capacity, error_)) return {5, error_};
    } else {
      return {6, Status::Inconsistent};
    }
    return {};
  }

  Options options_;
  OwnNodeArea tree_;
  OwnNodeArea buffer_;
  std::vector<int> ancestors_;
  int error_ = 0;
};

}  // namespace

int sogarb(const Element& element, const void* base, const void*, WorkArrayDescriptor& tree,
           const LevelSet& hiddenLevels, const int&, const int&, const LogicalByte& renumber,
           const LogicalByte& allParents, const int& selection, const LogicalByte& expandMacros, int& error) {
  const Report report = Report::stepOnly("SOGARB  ", error);

  // Without an array, a capacity left in the descriptor would claim room that does not exist.
  if (tree.handle == 0) tree.capacity = 0;
  TreeBuilder builder{{renumber, allParents, selection, expandMacros}};
  if (const Fault fault =
          unlessOutOfMemory(Fault{1, Status::NoMemory}, [&] { return builder.build(element, hiddenLevels); }))
    return report.fail(fault);

  const Table<GrowingNode> grown = builder.nodes();
  // The caller's array is sized only after the whole tree has been grown, so a failure before this
  // leaves its nodes alone.
  if (!resizeTree(base, tree, grown.size())) return report.fail(8, Status::NoMemory);
  const Table<HistoryNodeRecord> nodes = nodesOf(base, tree);
  // Copies record by record because the strides differ: the filter of each growing node is left
  // behind.
  for (int n : nodes.numbers()) nodes[n] = grown[n].record;
  return sopros(nodes.data(), nodes.data(), error) == 0 ? report.ok() : report.fail(9);
}

int sobyso(const LogicalByte& allParents, const GrowingNode& node, const void*, const void* base, const void*,
           std::int64_t& start, std::int64_t& handle, std::int64_t& capacity, int& error) {
  const Report report = Report::stepOnly("SOBYSO  ", error);

  NodeArea buffer{base, start, handle, capacity};
  if (!buffer.startWith(node)) return report.fail(1, Status::NoMemory);
  // A foreign solid is not opened. It returns before the bit for missing operands is dealt with.
  if (node.record.is(NodeClass::ForeignSolid)) return report.ok();
  if (!ElementType::hasHistory(realTypeOf(node.record.element))) return report.fail(5, Status::Unexpected);

  std::vector<ParentLink> links;
  if (const Fault fault =
          obtainList(links, Fault{3, Status::NoMemory}, [&] { return parentLinksOf(node.record.element); }))
    return report.fail(fault);
  for (const ParentLink& link : links) {
    // Links of other kinds count only if the caller asked for all parents.
    if (link.kind != LinkKind::Operand && !holdsTrue(allParents)) continue;
    if (const Fault fault = buffer.addChild(link.parent, node.hiddenLevels, 3, 4)) return report.fail(fault);
  }
  HistoryNodeRecord& solid = buffer.root().record;
  // Goes by the children taken, so a solid whose links were all passed over is marked as having no
  // operands.
  solid.setKindBit(KindBit::NoOperands, solid.childCount == 0);
  return report.ok();
}

int sobysp(const GrowingNode& node, const void*, const void* base, const void*, std::int64_t& start,
           std::int64_t& handle, std::int64_t& capacity, const int& selection, int& error) {
  const Report report = Report::stepOnly("SOBYSP  ", error);
  // The column is counted in ints from 1: the identity starts at byte 8, which makes it column 3.
  constexpr int kNumberColumn = offsetof(HistoryNodeRecord, identity) / sizeof(int) + 1;

  NodeArea buffer{base, start, handle, capacity};
  if (!buffer.startWith(node)) return report.fail(1, Status::NoMemory);
  std::vector<Element> sets;
  if (const Fault fault =
          obtainList(sets, Fault{2, Status::NoMemory}, [&] { return chainOf(node.record.element, Chain::Members); }))
    return report.fail(fault);
  for (Element set : sets) {
    if (subtypeOf(set) != 0) continue;
    // The same variable is the last member and the next, starting from 0. A nonzero result ends
    // the walk over the set.
    for (Element member = 0; platform::recesc(set, member, member) == 0;)
      if (const Fault fault = offerMember(buffer, member, node.hiddenLevels, static_cast<std::uint8_t>(selection)))
        return report.fail(fault);
  }

  HistoryNodeRecord& workspace = buffer.root().record;
  workspace.setKindBit(KindBit::HasMembers, workspace.childCount > 0);
  // Puts the children in order of their lasting numbers, so their order does not depend on the
  // chain. At this point each child is a single node, so moving whole rows cannot tear a subtree
  // apart.
  if (workspace.childCount > 1)
    sortOnColumn<sizeof(GrowingNode) / sizeof(int)>(reinterpret_cast<int*>(&buffer.nodes()[2]), workspace.childCount,
                                                    kNumberColumn);
  return report.ok();
}

int sobyoc(const GrowingNode& node, const void* base, const void*, std::int64_t& start, std::int64_t& handle,
           std::int64_t& capacity, const LogicalByte& expandMacros, const LogicalByte& renumber, int& advance,
           int& error) {
  const Report report = Report::stepOnly("SOBYOC  ", error);

  NodeArea buffer{base, start, handle, capacity};
  // Instances, and macros when expansion is off, are opened through their source instead of a
  // stored tree.
  const bool useStoredTree = holdsTrue(expandMacros) && node.record.is(NodeClass::Macro);
  if (const Fault fault =
          useStoredTree ? unlessOutOfMemory(Fault{2, Status::NoMemory},
                                            [&] { return expandIntoStoredTree(buffer, node, holdsTrue(renumber)); })
                        : expandIntoSource(buffer, node))
    return report.fail(fault);
  // A marked macro may have come with a count of its faces. Once expanded it takes one number, as
  // an instance does.
  buffer.root().record.faceField = 1;
  // Nodes from a stored tree are already complete and may have no element yet, so the builder must
  // not visit them. With 4 stored nodes it goes from position 7 to 12.
  advance = useStoredTree ? buffer.nodes().size() : 1;
  return report.ok();
}

// Puts a subtree in the place of a node, which must still be childless, since only that one record
// is overwritten. Replacing node 2 of 5 with 4 nodes adds 3: the old nodes 3 to 5 move to 6 to 8,
// and the new ones fill 2 to 5.
int sogref(const void* base, std::int64_t& start, std::int64_t& handle, std::int64_t& capacity, const int& position,
           const GrowingNode* subtree, int& error) {
  const Report report = Report::stepOnly("SOGREF  ", error);

  NodeArea area{base, start, handle, capacity};
  const int sizeBefore = area.nodes().size();
  const int added = subtree->record.subtreeSize - 1;
  if (!area.nodes().has(position) || added < 0 || sizeBefore + added > HistoryNodeRecord::kMaxNodes)
    return report.fail(2, Status::Inconsistent);
  // Growing may move the area, so the subtree has to lie outside it, as the builder's buffer does.
  if (!area.reserve(sizeBefore + added)) return report.fail(1, Status::NoMemory);

  // The length is given outright because the root still holds the old size. At position 1 the loop
  // below does nothing, and the new root brings the full size with it.
  const Table<GrowingNode> nodes{&area.root(), sizeBefore + added};
  for (int n = 1; n < position;) {
    std::int16_t& size = nodes[n].record.subtreeSize;
    // Decided before the size is changed. An ancestor is entered by one step and any other subtree
    // skipped; child counts stay, as one child is replaced by one.
    const bool isAncestor = position < n + size;
    n += isAncestor ? 1 : std::max<int>(size, 1);
    if (isAncestor) size = static_cast<std::int16_t>(size + added);
  }
  // The ranges can overlap and the nodes move to higher places, so they are copied from the end.
  std::copy_backward(nodes.begin() + position, nodes.begin() + sizeBefore, nodes.end());
  std::copy_n(subtree, added + 1, &nodes[position]);
  return report.ok();
}

// Resolves the tree from the top down, one layer of workspaces per pass, until no record is
// waiting.
int sorarb(const int& context, const platform::ElementIdentity& owner, const int& recordUnits, void* records,
           const void*, int& error) {
  const Report report = Report::stepOnly(Renumbering::kText, error);
  constexpr int kNumberColumn = 3;
  constexpr int kElementColumn = 5;

  const StridedTree tree{records, recordUnits};
  // This comes before the marks are set, so a badly nested tree is refused with its records
  // unchanged.
  if (const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] {
        return tree.isWellNested() ? Fault{} : Fault{7, Status::Inconsistent};
      }))
    return report.fail(fault);
  Renumbering renumbering{tree, owner.number};
  for (int pass = 0; !renumbering.finished(); ++pass) {
    if (const Fault fault = renumbering.assignOwners(pass)) return report.fail(fault);
    // `element` holds the owner's number before this call and the element found after it. Rows are
    // counted in ints, two to a unit: 6 for bare records and 14 for growing nodes.
    if (platform::nummgr(context, static_cast<int*>(records), tree.size(), 2 * recordUnits, kElementColumn,
                         kNumberColumn, 0, kElementColumn) != 0)
      return report.fail(4, Status::Unexpected);
    if (const Fault fault = renumbering.review(pass)) return report.fail(fault);
  }
  return report.ok();
}

int sopros(HistoryNodeRecord* tree, const void*, int& error) {
  const Report report = Report::stepOnly("SOPROS   ", error);

  const Table<HistoryNodeRecord> nodes = subtreeOf(tree);
  // All nodes start as up to date, and only solids are asked for their status below.
  for (HistoryNodeRecord& node : nodes) node.setKindBit(KindBit::UpToDate, true);
  for (int n = nodes.size(); n >= 1; --n) {
    // A solid from an unresolved stored tree has no element to ask, so it keeps the bit.
    if (!nodes[n].is(NodeClass::AnySolid) || nodes[n].element == 0) continue;
    LogicalByte upToDate = 0;
    if (csglcs(nodes[n].element, StatusBit::UpToDate, upToDate, error) != 0) return report.fail(1, Status::Unexpected);
    if (holdsTrue(upToDate)) continue;

    nodes[n].setKindBit(KindBit::UpToDate, false);
    int ancestor = 0;
    if (soadfi(n, tree, ancestor, error) != 0) return report.fail(2, Status::Unexpected);
    while (ancestor > 1) {
      // The number goes in as a temporary copy, because the result is written to the variable it
      // was read from.
      if (soadfi(int{ancestor}, tree, ancestor, error) != 0) return report.fail(3, Status::Unexpected);
      nodes[ancestor].setKindBit(KindBit::UpToDate, false);
    }
  }
  return report.ok();
}

// Lets go of an array without releasing it, for when another descriptor has taken it over. The
// start and capacity words are left as they are.
int sohise(const int&, const int&, WorkArrayDescriptor& array, int& error) {
  array.handle = array.count = 0;
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
