/*
 * Compares candidate edges between faces by the other faces around them, and picks those that
 * agree best with a list of expected faces. One routine checks the flat candidate list, finds the
 * faces to leave out, then chains each candidate's curves and lists the faces beside them as a
 * header followed by records. The selection calls that routine, scores the candidates in a first
 * walk and copies the curves of the best in a second. Candidates and headers are matched by
 * position alone, so both must keep the same order.
 */
#include "history/edges/edge_selection.h"

#include <algorithm>

#include "history/edges/face_edge_table.h"
#include "history/forms/listings.h"
#include "history/logical.h"
#include "history/paths/labels.h"
#include "history/paths/path_walk.h"
#include "platform/adjacency.h"
#include "platform/curve_chains.h"
#include "support/class_report.h"

namespace yelt {

using namespace paths;

namespace {

constexpr int kCompareWholeNames = 1;

/// False when a length of the list of candidates is not positive or runs past its end.
bool holdsWholeGroups(Table<const int> words) {
  // The length is held against what is left, so a huge one cannot overflow a sum. In {2, 7, 9, 1,
  // 4} the 2 fits in the 4 entries left and the 1 in the 1 left, so the list passes. {3, 7, 9}
  // fails, since 3 exceeds 2. An empty list passes.
  for (int n = 1; words.has(n); n += words[n] + 1)
    if (words[n] < 1 || words[n] > words.size() - n) return false;
  return true;
}

/// Gives the curves of each candidate of a whole list to `visit` in turn, until it fails.
template <class Visit>
Fault forEachCandidate(Table<const int> words, Visit visit) {
  // Needs a list that holdsWholeGroups accepts: the length itself moves the walk on, and with -1
  // it would stay on the same entry for ever.
  for (int n = 1; words.has(n); n += words[n] + 1)
    if (const Fault fault = visit(words.slice(n + 1, words[n]))) return fault;
  return {};
}

/// The curves of one candidate, in the order and sense of their chain.
class OrientedChain {
 public:
  Fault build(Table<const Element> designations) {
    const int count = designations.size();
    WorkArray<Element> unordered;
    WorkArray<std::uint8_t> reversed;
    if (!unordered.resizeUncleared(count) || !reversed.resizeUncleared(count) || !curves_.resizeUncleared(count) ||
        !senses_.resizeUncleared(count))
      return noMemory(1);
    for (int n : oneTo(count))
      if ((unordered[n] = elementOf(designations[n])) == 0) return wrongType(14);

    // The senses lend their room to the starts of the chains, which nobody reads.
    int curveClass = 0;
    int chainCount = 0;
    int error = 0;
    if (platform::triccv(count, unordered.data(), curveClass, logicalByte(false), logicalByte(true), curves_.data(),
                         reversed.data(), chainCount, senses_.data(), error) != 0)
      return {15, error};

    // Read while curves_ still holds elements, because the loop below replaces them with
    // designations. The offset from begin() counts from 0, hence data() and not the operator that
    // counts from 1.
    alongLeastCurve_ = !holdsTrue(reversed.data()[std::min_element(curves_.begin(), curves_.end()) - curves_.begin()]);
    for (int n : oneTo(count)) {
      senses_[n] = holdsTrue(reversed[n]) ? -1 : 1;
      if ((curves_[n] = designationOf(curves_[n])) == 0) return wrongType(16);
    }
    return {};
  }

  Element firstCurve() const { return curves_[1]; }

  /// The sides are told along the least curve, so that they do not depend on the order in which the curves came.
  bool listFaces(Element form, ScopedList<platform::FaceAtChain>& faces) const {
    int error = 0;
    if (platform::ytfecv(form, curves_.size(), curves_.data(), senses_.data(), platform::data, faces, error) != 0)
      return false;
    // The sides were told along the chain. When the least curve runs against it, 1 and 2 change
    // places.
    if (!alongLeastCurve_)
      for (platform::FaceAtChain& face : faces.entries()) face.side = face.side == 1 ? 2 : 1;
    return true;
  }

 private:
  WorkArray<Element> curves_;
  WorkArray<int> senses_;
  bool alongLeastCurve_ = true;
};

class NeighbourLister {
 public:
  NeighbourLister(int mode, Element solid, const void* tableBase, WorkArrayDescriptor& table,
                  CallerArray<ChainNeighbourRecord> records)
      : mode_(mode), solid_(solid), tableBase_(tableBase), table_(table), records_(records) {}

  Fault list(Table<const int> labels, Table<const int> groupWords) {
    if (!holdsWholeGroups(groupWords)) return wrongType(14);
    records_.clear();
    if (!records_.reserve(groupWords.size())) return noMemory(2);
    if (elementOf(solid_) == 0) return wrongType(3);

    if (const Fault fault = findSupports(labels)) return fault;
    return forEachCandidate(groupWords, [this](Table<const Element> curves) { return listAround(curves); });
  }

 private:
  Fault findSupports(Table<const int> labels) {
    WorkArray<int> sorted;
    if (!sorted.appendAll(labels)) return noMemory(4);
    // Sorting brings equal labels together for unique, so a label shared by several pairs is
    // looked up once: 4, 2, 4, 0 becomes 0, 2, 4, and the 0 is then skipped.
    std::sort(sorted.begin(), sorted.end());
    sorted.truncate(static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin()));

    for (int label : sorted) {
      if (label == 0) continue;
      ElementStack<int> groups;
      ElementStack<> faces;
      int group = 0;
      if (unlessOutOfMemory(1, [&] { return sosvit(solid_, &label, 1, tableBase_, table_, groups.out(), error_); }) !=
          0)
        return {5, error_ != Status::Ok ? error_ : Status::NoMemory};
      // sosvit opens the stack only on its first match, so no stack means that the table has no
      // face with this label.
      if (!groups) return {6, Status::BadMode};
      // The faces of one label share one group, so the first entry is enough. soitbr turns it back
      // into the face after which the group is numbered.
      if (!groups.read(1, group)) return stackFault(24);
      if (soitbr(solid_, group, tableBase_, table_, faces.out(), error_) != 0) return {7, error_};
      if (faces.size() == 0) return stackFault(10);
      if (!supports_.appendAll(faces.entries())) return noMemory(11);
    }
    return {};
  }

  Fault findForm(Element curve, Element& designation) {
    int number = 0;
    int labels[2] = {};
    int kind = 0;
    int formIndex = 0;
    int numberInForm = 0;
    Element form = 0;
    if (sobrit(solid_, curve, tableBase_, table_, number, error_) != 0) return {17, error_};
    if (soitsv(solid_, number, tableBase_, table_, labels, kind, error_) != 0) return {18, error_};
    if (sorlsv(elementOf(solid_), labels[0], formIndex, numberInForm, form, error_) != 0) return {19, error_};
    designation = designationOf(form);
    return designation == 0 ? wrongType(20) : Fault{};
  }

  Fault listAround(Table<const Element> curves) {
    OrientedChain chain;
    Element form = 0;
    ScopedList<platform::FaceAtChain> around;
    if (const Fault fault = chain.build(curves)) return fault;
    if (const Fault fault = findForm(chain.firstCurve(), form)) return fault;
    if (!chain.listFaces(form, around)) return wrongType(21);

    if (!records_.append({})) return noMemory(23);
    // The header is kept by index, which stays good if append moves the records.
    const int header = records_.size();
    for (const auto [face, side] : around.entries()) {
      if (memtab(face, supports_.data(), supports_.size())) continue;
      ChainNeighbourRecord record{0, 0, side};
      if (platform::sofaje(form, face, 0, record.irel, record.jrel, error_) != 0) return {22, error_};
      // The index counts from 1, so begin() + header is the first record after the header, and
      // earlier candidates are not compared. A name found on both sides gives two records.
      const bool listed = std::any_of(records_.begin() + header, records_.end(), [&](const auto& other) {
        return other.jrel == record.jrel && other.side == record.side &&
               (mode_ != kCompareWholeNames || other.irel == record.irel);
      });
      if (!listed && !records_.append(record)) return noMemory(23);
    }
    // Written even when no face is left: a header with count 0 keeps one header for each
    // candidate, which soapp3 relies on.
    records_[header].jrel = records_.size() - header;
    return {};
  }

  int mode_;
  Element solid_;
  const void* tableBase_;
  WorkArrayDescriptor& table_;
  CallerArray<ChainNeighbourRecord> records_;
  WorkArray<Element> supports_;
  int error_ = 0;
};

// Here matches counts records and not alternatives: an expected face found on both sides counts
// twice.
struct Agreement {
  int matches = 0;
  int neighbours = 0;
};

/// The records of one candidate, from its header, and how many of them are faces asked for.
Agreement agreementAt(Table<const ChainNeighbourRecord> records, int header,
                      Table<const AlternativeFace> alternatives) {
  Agreement agreement{0, records[header].jrel};
  for (const ChainNeighbourRecord& record : records.slice(header + 1, agreement.neighbours))
    agreement.matches += std::any_of(alternatives.begin(), alternatives.end(), [&](const AlternativeFace& face) {
      return face.jrel == record.jrel && face.irel == record.irel;
    });
  return agreement;
}

// A header at 1 with 3 records is followed by the next header at 1 + 3 + 1 = 5.
int nextHeader(Table<const ChainNeighbourRecord> records, int header) { return header + records[header].jrel + 1; }

}  // namespace

int sochli(const int& mode, const Element& solid, const void* tableBase, WorkArrayDescriptor& table, const int* labels,
           const int& labelCount, const int* groups, const int& groupWords, const void* recordBase,
           WorkArrayDescriptor& records, int& error) {
  NeighbourLister lister{mode, solid, tableBase, table, {recordBase, records}};
  return Report::stepAndError("SOCHLI;", error).finish(lister.list({labels, labelCount}, {groups, groupWords}));
}

int soapp3(const Element&, const Element& solid, const int&, const void* tableBase, WorkArrayDescriptor& table,
           const LabelPair* pairs, const int& pairCount, const int* groups, const int& groupWords,
           const AlternativeFace* alternatives, const int& alternativeCount, const void*, WorkArrayDescriptor&,
           const void*, WorkArrayDescriptor&, const void*, WorkArrayDescriptor&, const void* curveBase,
           WorkArrayDescriptor& curves, int& selectedCount, int& quality, int& error) {
  const Report report = Report::stepAndError("SOAPP3;", error);

  selectedCount = 0;
  // Reads the pairs as one flat run of labels, two for each pair, so a LabelPair must stay two
  // plain ints.
  const Table<const int> labels = Table<const LabelPair>{pairs, pairCount}.as<const int>();
  ScopedList<ChainNeighbourRecord> records;
  if (sochli(kCompareWholeNames, solid, tableBase, table, labels.data(), labels.size(), groups, groupWords,
             platform::data, records, error) != 0)
    return report.fail(1);
  const Table<const int> words{groups, groupWords};
  if (!holdsWholeGroups(words) || words.empty()) return report.fail(wrongType(6));

  // The records of `sochli` come candidate by candidate, each after its header.
  const Table<const ChainNeighbourRecord> found = records.entries();
  const Table<const AlternativeFace> asked{alternatives, alternativeCount};
  int most = 0;
  for (int header = 1; found.has(header); header = nextHeader(found, header))
    most = std::max(most, agreementAt(found, header, asked).matches);

  int header = 1;
  return report.finish(forEachCandidate(words, [&](Table<const Element> candidate) -> Fault {
    if (!found.has(header)) return {};
    const Agreement agreement = agreementAt(found, header, asked);
    // Moved on before the score is looked at, so that a rejected candidate does not leave the walk
    // one header behind.
    header = nextHeader(found, header);
    // Ties are all kept. When no candidate touches an expected face, the best score is 0 and every
    // candidate is selected.
    if (agreement.matches != most) return {};
    if (!CallerArray<Element>{curveBase, curves}.appendAll(candidate)) return noMemory(2);
    ++selectedCount;
    // With two alternatives, a candidate whose only two records match them is Exact. A third
    // neighbour, or a match with just one of the two, makes it Inexact.
    quality = most == alternativeCount && agreement.neighbours == most ? EdgeQuality::Exact : EdgeQuality::Inexact;
    return {};
  }));
}

}  // namespace yelt
