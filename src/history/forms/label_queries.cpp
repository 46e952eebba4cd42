#include "history/forms/label_queries.h"

#include <algorithm>
#include <numeric>

#include "history/forms/form_access.h"
#include "history/forms/listings.h"
#include "platform/entities.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// A face that waits for its name, and the slot that the name goes to.
struct AskedFace {
  int rank;
  int slot;
  bool operator<(const AskedFace& other) const { return rank < other.rank; }
};

/// Names the faces of one form. They are sorted by rank, so that each label finds its own by bisection.
Fault nameFaces(Element form, Table<const Element> faces, Table<AskedFace> asked, Table<int> names) {
  for (int n : faces.numbers()) {
    asked[n] = {rankAmongParents(form, faces[n]), n};
    if (asked[n].rank == 0) return {3, Status::WrongType};
  }
  std::sort(asked.begin(), asked.end());

  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) return {4, Status::MissingBlock};
  int unnamed = faces.size();
  for (const FaceLabel& label : labels) {
    for (int rank : label.ranks()) {
      auto [match, end] = std::equal_range(asked.begin(), asked.end(), AskedFace{rank, 0});
      for (; match != end; ++match, --unnamed) names[match->slot] = label.faceName();
      if (unnamed <= 0) return {};
    }
  }
  return {};
}

bool isNamedBy(const FaceLabel& label, Table<const int> pairs) {
  for (int n = 1; n < pairs.size(); n += 2)
    if (label.irel == pairs[n] && label.key == pairs[n + 1]) return true;
  return false;
}

Fault appendFaceDesignations(Element form, const FaceLabel& label, CallerArray<Element>& faces) {
  for (int rank : label.ranks()) {
    const Element face = designationOf(parentOf(form, rank));
    if (face == 0) return {7, Status::WrongType};
    if (!faces.append(face)) return {6, Status::NoMemory};
  }
  return {};
}

/// Whether the label is to be reported.
bool applyMarking(FaceLabel& label, int mode) {
  if (mode == Marking::Clear) {
    label.attribute &= ~(FaceLabel::kMarkedBit | FaceLabel::kUnlistedBit);
    return true;
  }
  const int bit = mode == Marking::Mark ? FaceLabel::kMarkedBit : mode == Marking::Unlist ? FaceLabel::kUnlistedBit : 0;
  const bool changes = (~label.attribute & bit) != 0;
  label.attribute |= bit;
  return changes;
}

Fault markForms(Element solid, Element onlyForm, int mode, Table<const int> irels, CallerArray<int> marked) {
  const FormList list = resolvedFormsOf(solid);
  WorkArray<std::int64_t> copy;
  int number = 0;
  for (Element form : list.forms) {
    const FaceLabelTable stored = FaceLabelTable::of(form);
    if (!stored) return {2, Status::Inconsistent};
    if (onlyForm != 0 && form != onlyForm) {
      number += stored.size();
      continue;
    }

    copy.clear();
    if (!copy.appendAll(stored.block().as<std::int64_t>())) return {4, Status::NoMemory};
    const int markedBefore = marked.size();
    for (FaceLabel& label : FaceLabelTable{{copy.data(), stored.block().bytes()}}) {
      ++number;
      if (!irels.empty() && !memtab(label.irel, irels.data(), irels.size())) continue;
      if (applyMarking(label, mode) && !marked.append(number)) return {7, Status::NoMemory};
    }
    int error = 0;
    if (marked.size() > markedBefore && platform::moddes(form, Block::Header, copy.size(), copy.data(), error) != 0)
      return {5, error};
    if (form == onlyForm) return {};
  }
  return list.error != 0 ? Fault{1, list.error} : Fault{};
}

}  // namespace

int solfej(const int& formCount, const int* faceCounts, const Element* forms, const Element* faces, const void* base,
           WorkArrayDescriptor& names, int& error) {
  const Report report = Report::stepAndError("SOLFEJ; ", error);

  const Table<const int> counts{faceCounts, formCount};
  if (std::any_of(counts.begin(), counts.end(), [](int count) { return count < 0; }))
    return report.fail(3, Status::WrongType);
  const std::int64_t total = std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
  if (total == 0) return report.ok();

  CallerArray<int> list{base, names};
  const int sizeBefore = list.size();
  if (!list.resize(sizeBefore + total, kUnnamedFace)) return report.fail(1, Status::NoMemory);
  const Table<int> slots = list.table().slice(sizeBefore + 1, static_cast<int>(total));
  const auto fail = [&](const Fault& fault) {
    list.truncate(sizeBefore);
    return report.fail(fault);
  };

  WorkArray<AskedFace> asked;
  if (!asked.resizeUncleared(total)) return fail({2, Status::NoMemory});
  int first = 1;
  for (int n : counts.numbers()) {
    const int count = counts[n];
    if (const Fault fault = nameFaces(forms[n - 1], {faces + first - 1, count}, asked.table().slice(first, count),
                                      slots.slice(first, count)))
      return fail(fault);
    first += count;
  }
  return report.ok();
}

int sossvf(const Element& form, const FaceLabel& label, const void* faceBase, WorkArrayDescriptor& faces,
           const void* rankBase, WorkArrayDescriptor& ranks, int& error) {
  const Report report = Report::stepAndError("SOSSVF; ", error);

  CallerArray<Element> faceList{faceBase, faces};
  CallerArray<int> rankList{rankBase, ranks};
  const Table<const int> stored = label.ranks();
  if (!faceList.reserve(faceList.size() + stored.size())) return report.fail(1, Status::NoMemory);
  if (!rankList.appendAll(stored)) return report.fail(2, Status::NoMemory);
  for (int rank : stored)
    if (!faceList.append(parentOf(form, rank))) return report.fail(1, Status::NoMemory);
  return report.ok();
}

int socssv(const Element& element, const int& irel, const int& key, WorkArrayDescriptor& labels, const void* base,
           const int&, const int&, int& error) {
  const Report report = Report::stepAndError("SOCSSV;", error);

  if (key == 0) return report.fail(2, Status::NoMemory);
  return report.unlessOutOfMemory([&] {
    const FormList list = typeOf(element) == ElementType::Solid ? piecesOf(element) : FormList{parentsOf(element)};
    CallerArray<int> found{base, labels, Origin::OneBelow};
    int number = 0;
    for (Element form : list.forms) {
      const FaceLabelTable table = FaceLabelTable::of(form);
      if (!table) return report.fail(1, Status::MissingBlock);
      for (const FaceLabel& label : table) {
        ++number;
        const bool named = label.isListed() && label.key == key && (irel == 0 || label.irel == irel);
        if (named && !found.append(number)) return report.fail(6, Status::NoMemory);
      }
    }
    return list.error != 0 ? report.fail(5, list.error) : report.ok();
  });
}

int soclsv(const Element& solid, const int& pairCount, const int* pairs, const void* labelBase,
           WorkArrayDescriptor& labels, const void* faceBase, WorkArrayDescriptor& faces, int& error) {
  labels = {.kind = EntryKind::ofSize(sizeof(FoundLabel))};
  faces = {.kind = EntryKind::Bits32};
  return soclsv1(solid, pairCount, pairs, labelBase, labels, faceBase, faces, error);
}

int soclsv1(const Element& solid, const int& pairCount, const int* pairs, const void* labelBase,
            WorkArrayDescriptor& labels, const void* faceBase, WorkArrayDescriptor& faces, int& error) {
  const Report report = Report::stepAndError("SOCLSV ;", error);

  const Element element = elementOf(solid);
  if (element == 0) return report.fail(1, Status::WrongType);
  const FormList list = resolvedFormsOf(element);
  CallerArray<FoundLabel> labelList{labelBase, labels};
  CallerArray<Element> faceList{faceBase, faces};
  int number = 0;
  for (Element form : list.forms) {
    const Element designation = designationOf(form);
    if (designation == 0) return report.fail(3, Status::WrongType);
    const FaceLabelTable table = FaceLabelTable::of(form);
    if (!table) return report.fail(4, Status::MissingBlock);
    for (const FaceLabel& label : table) {
      ++number;
      if (!isNamedBy(label, {pairs, 2 * pairCount})) continue;
      if (!labelList.append({number, label.irel, label.key, label.faceCount, designation}))
        return report.fail(5, Status::NoMemory);
      if (!list.exact) continue;
      if (const Fault fault = appendFaceDesignations(form, label, faceList)) return report.fail(fault);
    }
  }
  return list.error != 0 ? report.fail(2, list.error) : report.ok();
}

int sofrv0(const Element& solid, const Element& form, const int& mode, const int* irels, const int& irelCount,
           WorkArrayDescriptor& labels, const void* base, int& error) {
  Report::stepAndError("SOFRV0; ", error).finish(markForms(solid, form, mode, {irels, irelCount}, {base, labels}));
  return 0;
}

}  // namespace yelt
