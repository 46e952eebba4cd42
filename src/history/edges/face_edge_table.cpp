/*
 * Numbers the faces and edges of a solid or closed form, and translates between those numbers,
 * labels and elements. A lister walks the forms, gives each label a running number and collects
 * its faces, links and curves. From these a table is made: a head, the faces by label, then the
 * edges by pair of labels, where curves that join into a chain share one group. The queries that
 * search the table build it first when it is empty or has another owner. A group is a base plus
 * the least face or curve in it, so subtraction turns it back.
 */
#include "history/edges/face_edge_table.h"

#include <algorithm>
#include <optional>

#include "history/forms/face_labels.h"
#include "history/forms/form_access.h"
#include "history/forms/listings.h"
#include "history/logical.h"
#include "history/paths/path_walk.h"
#include "history/scoped_list.h"
#include "platform/curve_chains.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "platform/utilities.h"
#include "support/class_report.h"
#include "support/scope_exit.h"

namespace yelt {

using namespace paths;

namespace {

constexpr int kElementColumn = 1;
constexpr int kLabelColumn = 2;

constexpr Fault badArgument(int step) { return {step, Status::BadMode}; }

// sotowf passes over any other type without failing, while the queries report it as a bad
// argument.
bool numbersItsElements(Element element) {
  const int type = typeOf(element);
  return type == ElementType::Solid || type == ElementType::ClosedForm;
}

bool isCurve(int type) { return type == ElementType::Line || type == ElementType::Curve; }

/// Lists the faces, links and curves of every label of an element.
class LabelLister {
 public:
  using List = std::optional<CallerArray<LabelledElement>>;

  LabelLister(List curves, List links, List faces) : curves_(curves), links_(links), faces_(faces) {}

  Fault list(Element element, int& formCount) {
    platform::soxini();
    const ScopeExit close{[] { platform::soxdes(); }};

    formCount = 0;
    const FormList forms = piecesOf(element);
    for (Element form : forms.forms) {
      ++formCount;
      if (const Fault fault = listForm(form)) return fault;
    }
    // The forms that came before an error have been listed by now. Step 1 says that there was
    // none, step 8 that the listing broke off after some.
    if (forms.error != Status::Ok) return {formCount == 0 ? 1 : 8, forms.error};

    // Later steps need these orders: writeEdges expects the labels of a curve side by side and
    // ascending, writeFaces the faces of a label side by side with the least first. The whole list
    // is sorted, including rows that it held before the call.
    if (curves_) sortRows(curves_->table(), {kElementColumn, kLabelColumn});
    if (links_) sortRows(links_->table(), {kElementColumn, kLabelColumn});
    if (faces_) sortRows(faces_->table(), {kLabelColumn, kElementColumn});
    return {};
  }

 private:
  Fault listForm(Element form) {
    if (!blockOf(form, Block::Header)) return {2, Status::MissingBlock};
    const FaceLabelTable labels = FaceLabelTable::of(form);
    if (!labels) return {3, Status::Inconsistent};
    const std::vector<Element> parents = parentsOf(form);
    const Table<const Element> faces{parents.data(), static_cast<int>(parents.size())};
    if (const Fault fault = makeRoomFor(faces.size())) return fault;

    for (const FaceLabel& label : labels) {
      // Counted before anything can skip the label, and not reset between forms: after a form with
      // 3 labels, the next form starts at 4.
      ++label_;
      // The labels of a faceted form count, but have no faces.
      if (faces.empty()) continue;
      ownFaces_.clear();
      for (int rank : label.ranks()) {
        if (!faces.has(rank)) return {3, Status::Inconsistent};
        if (!ownFaces_.append(faces[rank])) return noMemory(4);
      }
      if (const Fault fault = listLabel()) return fault;
    }
    return {};
  }

  /// Each face of a form is expected to bring at most five links and five curves.
  Fault makeRoomFor(int faceCount) {
    constexpr std::int64_t kPerFace = 5;
    const auto reserve = [](List& list, std::int64_t more) { return !list || list->reserve(list->size() + more); };
    if (!reserve(curves_, kPerFace * faceCount)) return noMemory(7);
    if (!reserve(links_, kPerFace * faceCount)) return noMemory(9);
    return reserve(faces_, faceCount) ? Fault{} : noMemory(10);
  }

  // Goes from the faces of the label to their links, and with the same call from the links to
  // their curves. The links are fetched even when no list wants them, since the curves come from
  // them.
  Fault listLabel() {
    int error = 0;
    if (platform::soxpa1(ownFaces_.size(), ownFaces_.data(), platform::data, ownLinks_, error) != 0) return {5, error};
    if (platform::soxpa1(ownLinks_.size(), ownLinks_.entries().data(), platform::data, ownCurves_, error) != 0)
      return {6, error};
    if (!append(links_, ownLinks_.entries())) return noMemory(11);
    if (!append(faces_, ownFaces_.table())) return noMemory(12);
    return append(curves_, ownCurves_.entries()) ? Fault{} : noMemory(7);
  }

  bool append(List& list, Table<Element> elements) const {
    return !list || std::all_of(elements.begin(), elements.end(), [&](Element element) {
      return list->append({element, label_});
    });
  }

  List curves_, links_, faces_;
  int label_ = 0;
  WorkArray<Element> ownFaces_;
  ScopedList<Element> ownLinks_;
  ScopedList<Element> ownCurves_;
};

/// A caller's table.
class FaceEdgeTable {
 public:
  FaceEdgeTable(const void* base, WorkArrayDescriptor& table) : base_(base), table_(table), records_(base, table) {}

  // The head lies over record 1, so the faces start at record 2 and the edges right after the last
  // face. Both slices read their counts from the head at each call, so the head must be set before
  // either is used.
  Table<FaceEdgeRecord> faces() { return records_.table().slice(2, head().faceCount); }
  Table<FaceEdgeRecord> edges() { return records_.table().slice(2 + head().faceCount, head().edgeCount); }

  /// Makes it the table of a solid or closed form, unless it is already.
  Fault buildFor(Element element, int buildStep, int rebuildStep) {
    // A table is recognised by its owner alone. The element must be a solid or closed form, as
    // sotowf succeeds for other types without building anything. The two steps tell a first build
    // from the replacement of another owner's table.
    const bool built = !records_.empty();
    if (built && head().owner == designationOf(element)) return {};
    records_.release();
    int error = 0;
    return sotowf(element, base_, table_, error) != 0 ? Fault{built ? rebuildStep : buildStep, error} : Fault{};
  }

  Fault fill(Element element) {
    ScopedList<LabelledElement> labelledCurves;
    ScopedList<LabelledElement> labelledFaces;
    WorkArrayDescriptor noLinks;
    int error = 0;
    if (solcrf(element, LabelListing::Faces | LabelListing::Curves, formCount_, labelledCurves, platform::data, noLinks,
               platform::data, labelledFaces, platform::data, error) != 0)
      return {1, error};

    // An edge takes at least two of the labelled curves.
    if (!records_.resize(1 + labelledFaces.size() + labelledCurves.size() / 2)) return noMemory(2);
    // The edge count is first set to the room there is, because edges() must span it while
    // writeEdges fills it. The real count follows and the rest is cut off. Six labelled faces and
    // 25 labelled curves give 1 + 6 + 12 = 19 records at first.
    head() = {labelledFaces.size(), labelledCurves.size() / 2, designationOf(element), 0};
    if (head().owner == 0) return wrongType(4);
    writeFaces(labelledFaces.entries());
    head().edgeCount = writeEdges(labelledCurves.entries());
    records_.truncate(1 + head().faceCount + head().edgeCount);
    return groupEdges();
  }

 private:
  FaceEdgeTableHead& head() { return records_.table().as<FaceEdgeTableHead>()[1]; }

  void writeFaces(Table<LabelledElement> labelled) {
    int group = 0;
    for (int n : labelled.numbers()) {
      // The group is numbered after the first face of the label, which is the least one in the
      // sorted list. With formCount_ 2, faces 10 and 14 of one label both get group 12.
      if (n == 1 || labelled[n].label != labelled[n - 1].label) group = formCount_ + labelled[n].element;
      faces()[n] = {labelled[n].element, group, labelled[n].label, 0};
    }
  }

  /// A curve lies between the two least of its labels. A seam within one label is no edge, however often it is listed.
  int writeEdges(Table<LabelledElement> listed) {
    // Equal rows are adjacent after sorting, and unique leaves one of each. The rows (20, 1), (20,
    // 1), (20, 3), (21, 2), (21, 2) become (20, 1), (20, 3), (21, 2): curve 20 is an edge between
    // labels 1 and 3, while curve 21 has one label and is none.
    const LabelledElement* end = std::unique(listed.begin(), listed.end());
    const Table<LabelledElement> labelled = listed.slice(1, static_cast<int>(end - listed.begin()));
    int count = 0;
    // Stops one short of the end because the body looks at the row after n.
    for (int n = 1; n < labelled.size(); ++n) {
      const Element curve = labelled[n].element;
      const bool firstOfCurve = n == 1 || labelled[n - 1].element != curve;
      if (firstOfCurve && labelled[n + 1].element == curve)
        edges()[++count] = {curve, formCount_ + curve, labelled[n].label, labelled[n + 1].label};
    }
    return count;
  }

  Fault groupEdges() {
    constexpr int kFirstLabelColumn = 3;
    constexpr int kSecondLabelColumn = 4;

    const Table<FaceEdgeRecord> all = edges();
    // Puts the records of one pair of labels side by side for the loop below, and gives sosvit the
    // order that its binary search needs.
    sortRows(all, {kFirstLabelColumn, kSecondLabelColumn, kElementColumn});
    for (int first = 1, last = 1; all.has(first); first = ++last) {
      while (all.has(last + 1) && all[last + 1].label == all[first].label &&
             all[last + 1].secondLabel == all[first].secondLabel)
        ++last;
      if (last == first) continue;
      if (const Fault fault = groupByChain(all.slice(first, last - first + 1))) return fault;
    }
    return {};
  }

  /// The records of one pair of labels, sorted by curve.
  Fault groupByChain(Table<FaceEdgeRecord> records) const {
    WorkArray<Element> curves;
    for (const FaceEdgeRecord& record : records)
      if (!curves.append(record.element)) return noMemory(6);
    ScopedList<Element> chains;
    int error = 0;
    if (socrch(curves.data(), curves.size(), platform::data, chains, error) != 0) return {5, error};

    const Table<Element> words = chains.entries();
    // socrch ends each chain with kEndOfChain, so the search stops within the words and end + 1
    // starts the next chain. Curves 20, 21 and 25, with 20 and 25 joined, can come as 20, 25, end,
    // 21, end. The first two then get group formCount_ + 20, the last formCount_ + 21.
    for (Element *first = words.begin(), *end = first; first < words.end(); first = end + 1) {
      end = std::find(first, words.end(), kEndOfChain);
      if (first == end) continue;
      const int group = formCount_ + *std::min_element(first, end);
      for (FaceEdgeRecord& record : records)
        if (memtab(record.element, first, static_cast<int>(end - first))) record.group = group;
    }
    return {};
  }

  const void* base_;
  WorkArrayDescriptor& table_;
  CallerArray<FaceEdgeRecord> records_;
  // Set by fill, before any group is worked out. It has to equal the base that sofrnx gives, or
  // the numbers made by sobrit would not meet the groups in the table.
  int formCount_ = 0;
};

Fault sortIntoChains(Table<const Element> designations, CallerArray<Element> output) {
  const int count = designations.size();
  WorkArray<Element> scratch;
  WorkArray<std::uint8_t> reversed;
  // One block holds three lists of count entries: the curves given, the curves in chain order, and
  // the place where each chain starts. The product is taken in 64 bits so that it cannot overflow
  // an int.
  if (!scratch.resizeUncleared(3 * std::int64_t{count})) return noMemory(1);
  if (!reversed.resizeUncleared(count)) return noMemory(2);
  const Table<Element> curves = scratch.table().slice(1, count);
  const Table<Element> chained = scratch.table().slice(count + 1, count);
  const Table<int> starts = scratch.table().slice(2 * count + 1, count);
  for (int n : curves.numbers())
    if ((curves[n] = elementOf(designations[n])) == 0) return wrongType(3);

  int curveClass = 0;
  int chainCount = 0;
  int error = 0;
  if (platform::triccv(count, curves.data(), curveClass, logicalByte(false), logicalByte(true), chained.data(),
                       reversed.data(), chainCount, starts.data(), error) != 0)
    return {4, error};

  for (int chain : oneTo(chainCount)) {
    // A chain ends just before the next one starts, and the last one ends at count. With 5 curves
    // and starts 1 and 4, the chains are entries 1 to 3 and 4 to 5.
    for (int n : Numbers{starts[chain], chain < chainCount ? starts[chain + 1] - 1 : count}) {
      const Element designation = designationOf(chained[n]);
      if (designation == 0) return wrongType(6);
      if (!output.append(designation)) return noMemory(5);
    }
    if (!output.append(kEndOfChain)) return noMemory(5);
  }
  return {};
}

/// Checks a solid or closed form, and finds the base of its numbers. A failure to read that has the step and status
/// given; status 0 stands for the reader's own.
Fault openNumbering(Element designation, Fault unread, Element& solid, int& base) {
  solid = elementOf(designation);
  if (solid == 0) return badArgument(1);
  if (!numbersItsElements(solid)) return badArgument(2);
  int error = 0;
  if (platform::sofrnx(solid, base, error) == 0) return {};
  return {unread.step, unread.status != Status::Ok ? unread.status : error};
}

Fault curveOfLink(Element link, Element& curve) {
  // Moves along the chain past other links until it meets an entry of another type, which is taken
  // as the edge. Ending on nothing or on a link is a failure.
  Element edge = 0;
  while (platform::lecchn(Chain::EdgeLinks, link, edge, edge) == 0 && typeOf(edge) == ElementType::Link) continue;
  if (edge == 0 || typeOf(edge) == ElementType::Link) return badArgument(7);
  const Element member = firstOnChain(edge, Chain::Members);
  if (member == 0) return badArgument(8);
  curve = designationOf(member);
  return curve == 0 ? badArgument(9) : Fault{};
}

}  // namespace

int solcrf(const Element& element, const int& options, int& formCount, WorkArrayDescriptor& curves,
           const void* curveBase, WorkArrayDescriptor& links, const void* linkBase, WorkArrayDescriptor& faces,
           const void* faceBase, int& error) {
  const Report report = Report::stepAndError("solcrf;", error);
  const auto listIf = [&options](int option, const void* base, WorkArrayDescriptor& list) {
    // An option that is not set leaves its list untouched, even its old content.
    return options & option ? LabelLister::List{{base, list}} : std::nullopt;
  };

  Element designation = 0;
  if (platform::giurec(element, designation, error) != 0) return report.fail(16);
  LabelLister lister{listIf(LabelListing::Curves, curveBase, curves), listIf(LabelListing::Links, linkBase, links),
                     listIf(LabelListing::Faces, faceBase, faces)};
  return report.finish(unlessOutOfMemory(Fault{7, Status::NoMemory}, [&] { return lister.list(element, formCount); }));
}

int solcrv(const Element& element, WorkArrayDescriptor& curves, const void* base, int& error) {
  const Report report = Report::stepAndError("SOLCRV; ", error);
  constexpr int kLeastCapacity = 250;

  CallerArray<LabelledElement> list{base, curves};
  // Unlike solcrf, which adds to what a list holds, this starts from an empty one.
  list.clear();
  if (!list.reserve(kLeastCapacity)) return report.fail(noMemory(7));
  int formCount = 0;
  LabelLister lister{list, std::nullopt, std::nullopt};
  return report.finish(unlessOutOfMemory(Fault{4, Status::NoMemory}, [&] { return lister.list(element, formCount); }));
}

int sotowf(const Element& element, const void* base, WorkArrayDescriptor& table, int& error) {
  const Report report = Report::stepAndError("SOTOWF;", error);

  if (!numbersItsElements(element)) return report.ok();
  table.count = 0;
  table.kind = EntryKind::ofSize(sizeof(FaceEdgeRecord));
  const Fault fault = FaceEdgeTable{base, table}.fill(element);
  // Half a table would be taken for a whole one by the next query.
  if (fault) table.count = 0;
  return report.finish(fault);
}

int socrch(const Element* curves, const int& count, const void* base, WorkArrayDescriptor& chains, int& error) {
  const Report report = Report::stepAndError("SOCRCH;", error);

  CallerArray<Element> output{base, chains};
  // Fewer than two curves need no sorting and are not looked up: one gives itself and the end
  // mark, none gives the end mark alone.
  if (count > 1) return report.finish(sortIntoChains({curves, count}, output));
  return output.appendAll({curves, count}) && output.append(kEndOfChain) ? report.ok() : report.fail(noMemory(5));
}

int sosvit(const Element& element, const int* labels, const int& labelCount, const void* base,
           WorkArrayDescriptor& table, int& stack, int& error) {
  const Report report = Report::stepAndError("SOSVIT;", error);

  const Element solid = elementOf(element);
  if (solid == 0) return report.fail(badArgument(1));
  if (!numbersItsElements(solid)) return report.fail(badArgument(2));
  FaceEdgeTable records{base, table};
  if (const Fault fault = records.buildFor(solid, 3, 4)) return report.fail(fault);
  // With any other count the call still succeeds, having only made sure that the table is there.
  if (labelCount != 1 && labelCount != 2) return report.ok();

  const bool ofFace = labelCount == 1;
  const Table<FaceEdgeRecord> sorted = ofFace ? records.faces() : records.edges();
  // writeEdges stores the smaller label first, so labels 5 and 2 must look for (2, 5). Face
  // records have 0 as their second label, as does the key, so one comparison serves both parts.
  const FaceEdgeRecord wanted =
      ofFace ? FaceEdgeRecord{0, 0, labels[0], 0}
             : FaceEdgeRecord{0, 0, std::min(labels[0], labels[1]), std::max(labels[0], labels[1])};
  auto [record, end] = std::equal_range(sorted.begin(), sorted.end(), wanted, [](const auto& a, const auto& b) {
    return std::pair{a.label, a.secondLabel} < std::pair{b.label, b.secondLabel};
  });
  for (; record != end; ++record) {
    // Opened on the first match, so a caller that passes 0 still has 0 when nothing matches.
    // Records that share a group put it on the stack once.
    if (stack == 0 && platform::inipil(sizeof record->group, stack) != 0) return report.fail(stackFault(5));
    if (mempil(record->group, stack)) continue;
    if (const int answer = platform::empile(stack, &record->group)) return report.fail(stackFault(answer == 1 ? 6 : 7));
  }
  return report.ok();
}

int soitbr(const Element& solid, const int& number, const void*, const WorkArrayDescriptor&, int& stack, int& error) {
  const Report report = Report::stepAndError("SOITBR;", error);

  stack = 0;
  Element owner = 0;
  int base = 0;
  if (const Fault fault = openNumbering(solid, {3, Status::Ok}, owner, base)) return report.fail(fault);
  // Undoes the sum in sobrit: with base 2, number 12 leads back to designation 10. A number not
  // above the base names no element.
  const Element element = number > base ? elementOf(number - base) : 0;
  if (element == 0) return report.fail(badArgument(13));

  ElementStack<> made;
  if (!made.create()) return report.fail(stackFault(10));
  if (const int answer = platform::empile(made.handle(), &element))
    return report.fail(stackFault(answer == 1 ? 11 : 12));
  stack = made.handOver();
  return report.ok();
}

int sobrit(const Element& solid, const Element& element, const void*, const WorkArrayDescriptor&, int& number,
           int& error) {
  const Report report = Report::stepAndError("SOBRIT;", error);

  Element owner = 0;
  int base = 0;
  if (const Fault fault = openNumbering(solid, {10, Status::Ok}, owner, base)) return report.fail(fault);
  const Element given = elementOf(element);
  if (given == 0) return report.fail(badArgument(3));

  // Curves and faces are numbered by the designation given, a link by the first curve of its edge,
  // so that links of one edge get the same number.
  Element numbered = element;
  if (const int type = typeOf(given); type == ElementType::Link) {
    if (const Fault fault = curveOfLink(given, numbered)) return report.fail(fault);
  } else if (!isCurve(type) && type != ElementType::Face) {
    return report.fail(badArgument(4));
  }
  number = numbered + base;
  return report.ok();
}

int soitsv(const Element& solid, const int& number, const void* base, WorkArrayDescriptor& table, int* labels,
           int& kind, int& error) {
  const Report report = Report::stepAndError("SOITSV;", error);
  constexpr int kFace = 1;
  constexpr int kEdge = 2;

  Element owner = 0;
  int numberBase = 0;
  if (const Fault fault = openNumbering(solid, badArgument(4), owner, numberBase)) return report.fail(fault);
  if (number <= numberBase) return report.fail(badArgument(5));
  FaceEdgeTable records{base, table};
  if (const Fault fault = unlessOutOfMemory(Fault{3, Status::NoMemory}, [&] { return records.buildFor(owner, 3, 8); }))
    return report.fail(fault);

  const Element element = elementOf(number - numberBase);
  if (element == 0) return report.fail(badArgument(6));
  const bool ofEdge = isCurve(typeOf(element));
  if (!ofEdge && typeOf(element) != ElementType::Face) return report.fail(badArgument(7));

  for (const FaceEdgeRecord& record : ofEdge ? records.edges() : records.faces()) {
    // The number is compared with the group, so an edge is found through the least curve of its
    // chain. The first match is enough, since the records of a group share their labels. Without a
    // match the call succeeds and leaves labels and kind as the caller set them.
    if (record.group != number) continue;
    kind = ofEdge ? kEdge : kFace;
    labels[0] = record.label;
    // The caller's array needs room for two labels when the number is that of an edge; for a face
    // the second entry is not written.
    if (ofEdge) labels[1] = record.secondLabel;
    break;
  }
  return report.ok();
}

}  // namespace yelt
