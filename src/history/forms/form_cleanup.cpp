#include "history/forms/form_cleanup.h"

#include <algorithm>

#include "history/forms/face_labels.h"
#include "history/forms/form_access.h"
#include "history/forms/solid_editing.h"
#include "history/records/history_block.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "support/class_report.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// Why a form is reported. The report's code is minus this and the form's leaf.
enum Misfit {
  None = 0,
  NoHistory = 10000,
  NoSuchLeaf = 20000,
  InactiveLeaf = 30000,
  LeafWithoutShape = 40000,
  ForeignLabel = 50000,
  OpenPiece = 60000,
  SecondForm = 70000,
  ClosedPiece = 80000,
  CuboidWithOddFaces = 90000,
  CuboidWithCurvedFaces = 100000,
  NoPieces = 110000,
};

bool hasNoShape(int subtype) {
  using namespace PrimitiveType;
  return subtype == Sort || subtype == SplitPlane || subtype == Transformation || subtype == Trim;
}

bool isClosedShape(int subtype) {
  using namespace PrimitiveType;
  return (subtype >= Cuboid && subtype <= Offset) || subtype == Projection || subtype == Volume || subtype == Close ||
         subtype == Macro || subtype == Sweep || subtype == Import || subtype == FrinImport;
}

bool comesFromOneLeaf(Element piece, int leaf) {
  const FaceLabelTable labels = FaceLabelTable::of(piece);
  for (const FaceLabel& label : labels)
    if (label.irel != leaf) return false;
  return static_cast<bool>(labels);
}

Misfit misfitOfPieces(Element form, int leaf, int subtype) {
  const std::vector<Element> pieces = parentsOf(form);
  if (pieces.empty()) return NoPieces;
  for (Element piece : pieces) {
    const bool closed = typeOf(piece) == ElementType::ClosedForm;
    if (closed && (subtype == PrimitiveType::Draft || subtype == PrimitiveType::Chamfer)) return ClosedPiece;
    if (PrimitiveType::isFeature(subtype) && !comesFromOneLeaf(piece, leaf)) return ForeignLabel;
    if (!closed && isClosedShape(subtype)) return OpenPiece;
  }
  return None;
}

struct BaseSurface {
  Element element = 0;
  int type = 0;

  explicit BaseSurface(Element face) { platform::recfon(face, element, type); }
  bool isCurved() const { return element != 0 && type != ElementType::Plane; }
};

/// Writing a block back, changed or not, tells the host that the primitive must be evaluated again.
void rewriteBlock(Element element, int number, void (*change)(BlockView)) {
  const auto stored = blockOf(element, number).as<std::int64_t>();
  if (stored.empty()) return;
  std::vector<std::int64_t> copy(stored.begin(), stored.end());
  if (change) change({copy.data(), std::int64_t{stored.size()} * kUnitBytes});
  int ignored = 0;
  platform::moddes(element, number, stored.size(), copy.data(), ignored);
}

void markCuboidAsRepaired(BlockView parameters) {
  constexpr int kRepairByte = 8;
  if (auto* word = parameters.record<std::int16_t>(kRepairByte)) *word = 1;
}

/// The form of a cuboid, solid or hollow, has six or twelve flat faces.
Misfit repairCuboid(Element cuboid, Element form) {
  constexpr std::size_t kSolidFaces = 6, kHollowFaces = 12;
  const std::vector<Element> faces = parentsOf(parentOf(form, 1));
  if (faces.size() != kSolidFaces && faces.size() != kHollowFaces) {
    rewriteBlock(cuboid, Block::Header, nullptr);
    return CuboidWithOddFaces;
  }
  if (std::none_of(faces.begin(), faces.end(), [](Element face) { return BaseSurface{face}.isCurved(); })) return None;
  rewriteBlock(cuboid, Block::Parameters, markCuboidAsRepaired);
  return CuboidWithCurvedFaces;
}

class Cleanup {
 public:
  Cleanup(Element solid, int mode)
      : solid_(solid),
        parents_(parentLinksOf(solid)),
        deletes_(mode != CleanupMode::ReportOnly),
        repairs_(mode == CleanupMode::ReportOnly || mode == CleanupMode::DeleteAndRepair) {}

  Fault run(int& reportedCount, int& formCount) {
    if (!formOfLeaf_.assign(std::ssize(parents_), 0)) return {2, Status::NoMemory};
    for (Element form : chainOf(solid_, Chain::ResolvedForms)) {
      if (subtypeOf(form) != FormKind::Branch) continue;
      ++formCount;
      check(form);
    }
    reportedCount = reportedCount_;

    int ignored = 0;
    const int keptCount = deletes_ ? formCount - reportedCount : formCount;
    if (keptCount == 0) platform::supdes(solid_, Block::SmartShape, ignored);
    return {};
  }

 private:
  void check(Element form) {
    const SolidHistoryBlock history = historyOf(form);
    if (!history.exists()) return reject(form, NoHistory, 0);
    if (history.words().size() != 1) return;

    const int leaf = history.words()[1];
    if (!formOfLeaf_.has(leaf)) return reject(form, NoSuchLeaf, leaf);
    const auto [primitive, linkKind] = parents_[leaf - 1];
    const int subtype = subtypeOf(primitive);
    if (linkKind == LinkKind::Inactive) return reject(form, InactiveLeaf, leaf);
    if (hasNoShape(subtype)) return reject(form, LeafWithoutShape, leaf);
    if (const Misfit misfit = misfitOfPieces(form, leaf, subtype)) return reject(form, misfit, leaf);

    if (formOfLeaf_[leaf] != 0) return reject(dropOneOfTwo(primitive, leaf, form), SecondForm, leaf);
    formOfLeaf_[leaf] = form;
    if (!repairs_ || subtype != PrimitiveType::Cuboid) return;
    if (const Misfit misfit = repairCuboid(primitive, form)) reject(form, misfit, leaf);
  }

  Element dropOneOfTwo(Element primitive, int leaf, Element newForm) {
    Element dropped = newForm;
    int error = 0;
    if (subtypeOf(primitive) == PrimitiveType::Import)
      sonetc(solid_, primitive, leaf, formOfLeaf_[leaf], newForm, dropped, error);
    if (dropped != newForm) formOfLeaf_[leaf] = newForm;
    return dropped;
  }

  void reject(Element form, Misfit misfit, int leaf) {
    constexpr std::string_view kText = "sonetb ;";
    Report::send(-(misfit + leaf), kText);
    ++reportedCount_;
    int error = 0;
    if (deletes_ && sobrdx(form, error) != 0) Report::send(-form, kText);
  }

  Element solid_;
  std::vector<ParentLink> parents_;
  bool deletes_;
  bool repairs_;
  WorkArray<Element> formOfLeaf_;
  int reportedCount_ = 0;
};

Element firstFaceOf(Element piece, const FaceLabel& label) {
  return label.faceCount > 0 ? parentOf(piece, label.ranks()[1]) : 0;
}

/// How a form relates to a face of the import that another form shows.
struct Evidence {
  bool hasKey = false;
  bool isSource = false;  ///< it has that very face, or one of that key on the same surface
};

Evidence evidenceIn(Element form, int key, Element face, bool planesCount) {
  const BaseSurface surface{face};
  const bool surfaceTells = surface.isCurved() || (planesCount && surface.element != 0);
  Evidence evidence;
  for (Element piece : parentsOf(form)) {
    evidence.isSource |= rankAmongParents(piece, face) != 0;
    for (const FaceLabel& label : FaceLabelTable::of(piece)) {
      if (label.key != key) continue;
      evidence.hasKey = true;
      evidence.isSource |= surfaceTells && BaseSurface{firstFaceOf(piece, label)}.element == surface.element;
    }
  }
  return evidence;
}

/// Weighs the import's faces in one form; true when they settle the choice.
bool weighFaces(Element witness, int leaf, Element recordedForm, Element newForm, Element& dropped) {
  for (Element piece : parentsOf(witness)) {
    for (const FaceLabel& label : FaceLabelTable::of(piece)) {
      if (label.irel != leaf) continue;
      const Element face = firstFaceOf(piece, label);
      const Evidence inRecorded = evidenceIn(recordedForm, label.key, face, false);
      const Evidence inNew = evidenceIn(newForm, label.key, face, true);
      if (inRecorded.isSource || inNew.isSource) {
        dropped = inRecorded.isSource ? newForm : recordedForm;
        return true;
      }
      if (inNew.hasKey && !inRecorded.hasKey) dropped = recordedForm;
    }
  }
  return false;
}

}  // namespace

int sonetb(const Element& solid, int& reportedCount, int& formCount, int& error) {
  const int mode = error;
  reportedCount = formCount = 0;
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] {
    return Cleanup{solid, mode}.run(reportedCount, formCount);
  });
  const int result = Report::stepAndError("SONETB ;", error).finish(fault);
  error = Status::Ok;
  return result;
}

int sonetc(const Element& solid, const Element&, const int& leaf, const Element& recordedForm, const Element& newForm,
           Element& dropped, int& error) {
  constexpr int kWordsOfOneOperation = 3;

  error = Status::Ok;
  dropped = newForm;
  return Report::stepAndError("SONETC ;", error).unlessOutOfMemory([&] {
    // The forms of a single operation lie closest to the import, so they are heard first.
    for (const bool closestOnly : {true, false}) {
      for (Element witness : branchFormsOf(solid)) {
        const Table<std::int16_t> words = historyOf(witness).words();
        if (closestOnly && words.size() != kWordsOfOneOperation) continue;
        if (std::find(words.begin(), words.end(), leaf) == words.end()) continue;
        if (weighFaces(witness, leaf, recordedForm, newForm, dropped)) return 0;
      }
    }
    return 0;
  });
}

}  // namespace yelt
