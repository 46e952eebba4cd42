/*
 * Gives a feature of a solid its own form by taking a branch's faces and leaving out those of its
 * operand. `gbmpra` filters the solids and passes a designation to `soupr3`, which runs
 * `SquaringUp`: note the features, strike out those that have a form, then look for the branch and
 * operand forms of the rest. `socmpb` builds the new form from that pair, with one `FeaturePiece`
 * for each piece of the branch. The gathering must come before the writing, because the piece is
 * created from the finished face, sense and label lists.
 */
#include "history/forms/feature_forms.h"

#include <algorithm>

#include "history/forms/face_labels.h"
#include "history/forms/solid_editing.h"
#include "history/logical.h"
#include "history/records/history_block.h"
#include "platform/editing.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "platform/workspaces.h"
#include "support/class_report.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// The codes of the operations whose right operand is a feature.
bool appliesFeature(int operationCode) {
  constexpr int kCodes[] = {11, 12, 13, 14, 28};
  return std::find(std::begin(kCodes), std::end(kCodes), operationCode) != std::end(kCodes);
}

/// A form with the words of its branch. They are fetched at each use, since new forms are made in between.
struct BranchForm {
  Element form;

  Table<std::int16_t> words() const { return historyOf(form).words(); }

  // Words count from 1 and the operation stands first, so {operation, 4, 7} applies leaf 7 to
  // operand {4}. Three words are the least that can hold operation, operand and leaf; the size
  // test also guards the reads after it.
  bool endsWithFeature(int leaf) const {
    const Table<std::int16_t> branch = words();
    if (branch.size() < 3 || branch.back() != leaf || !HistoryWord::isOperation(branch[1])) return false;
    return appliesFeature(HistoryWord::codeOf(branch[1]));
  }

  // The operand is what remains without the first and the last word: of {op, op, 1, 2, 7} it is
  // {op, 1, 2}. `feature` must have passed `endsWithFeature`, which ensures the length that the
  // slice needs.
  bool isOperandOf(const BranchForm& feature) const {
    const Table<std::int16_t> own = words();
    const Table<std::int16_t> operand = feature.words().slice(2, feature.words().size() - 2);
    return std::equal(own.begin(), own.end(), operand.begin(), operand.end());
  }
};

// Serves one run over one solid. `lacksForm_` first marks the active features, then `listForms`
// clears the marks of those already served; what is still marked gets built.
class SquaringUp {
 public:
  explicit SquaringUp(Element solid) : solid_(solid) {}

  Fault run() {
    constexpr Fault kNoRoomForFeatures{3, Status::NoMemory}, kNoRoomForForms{2, Status::NoMemory};
    if (const Fault fault =
            unlessOutOfMemory(kNoRoomForFeatures, [&] { return listFeatures() ? Fault{} : kNoRoomForFeatures; }))
      return fault;
    // No form has been looked at yet, so this leaves early just when the solid has no active
    // feature.
    if (!anyFormMissing()) return {};
    if (const Fault fault = unlessOutOfMemory(kNoRoomForForms, [&] { return listForms() ? Fault{} : kNoRoomForForms; }))
      return fault;
    // The first failure ends the run, but forms chained for earlier leaves stay.
    for (int leaf : lacksForm_.numbers())
      if (lacksForm_[leaf])
        if (const Fault fault = buildForm(leaf)) return fault;
    return {};
  }

 private:
  // A leaf number is the rank of the primitive among the solid's parents, so the flags follow the
  // order of the links. Inactive links are never marked and so get no form.
  bool listFeatures() {
    const std::vector<ParentLink> links = parentLinksOf(solid_);
    if (!lacksForm_.resizeUncleared(std::ssize(links))) return false;
    std::transform(links.begin(), links.end(), lacksForm_.begin(), [](const ParentLink& link) {
      return link.kind != LinkKind::Inactive && PrimitiveType::isFeature(subtypeOf(link.parent));
    });
    return true;
  }

  bool anyFormMissing() const { return std::find(lacksForm_.begin(), lacksForm_.end(), true) != lacksForm_.end(); }

  bool listForms() {
    constexpr int kMoreFormsThanBranches = -555;
    // A binary tree with n leaves has 2n - 1 nodes, so this is normally ample: 3 primitives give
    // room for 7 forms against 5 nodes.
    if (!forms_.reserve(2 * lacksForm_.size() + 1)) return false;
    for (Element form : chainOf(solid_, Chain::ResolvedForms)) {
      const SolidHistoryBlock history = historyOf(form);
      const Table<std::int16_t> words = history.words();
      // A one-word form strikes out its feature and is not listed. When the flag was already
      // false, as for an ordinary primitive, the form goes on to the list, since it may be the
      // operand of a branch.
      if (words.size() == 1 && lacksForm_.has(words[1]) && std::exchange(lacksForm_[words[1]], false)) continue;
      if (!history.exists()) continue;
      if (forms_.size() == forms_.capacity()) {
        // An overlong chain is announced but not refused: the list doubles and the walk goes on.
        Report::send(kMoreFormsThanBranches, "soupr3 ;");
        if (!forms_.reserve(2 * std::int64_t{forms_.size()})) return false;
      }
      if (!forms_.append({form})) return false;
    }
    return true;
  }

  /// Forms are chained as they are evaluated, so the operand's is usually a neighbour.
  Element operandFormOf(int feature) const {
    // `has` covers both ends of the list, where one neighbour does not exist.
    for (int neighbour : {feature + 1, feature - 1})
      if (forms_.has(neighbour) && forms_[neighbour].isOperandOf(forms_[feature])) return forms_[neighbour].form;
    // The feature's own branch is among the candidates but cannot match, being two words longer
    // than its operand.
    for (const BranchForm& candidate : forms_)
      if (candidate.isOperandOf(forms_[feature])) return candidate.form;
    return 0;
  }

  Fault buildForm(int leaf) {
    int feature = 1;
    while (forms_.has(feature) && !forms_[feature].endsWithFeature(leaf)) ++feature;
    const Element operand = forms_.has(feature) ? operandFormOf(feature) : 0;
    // A feature without a usable branch or operand form is passed over and counts as success.
    if (operand == 0) return {};

    ProvisionalForm made;
    int error = 0;
    if (socmpb(0, operand, forms_[feature].form, leaf, 0, 0, 0, made.out(), error) != 0) return {4, error};
    // `made` is 0 when the operand already has all the faces; there is then nothing to chain.
    if (made.get() != 0 && sobrlx(solid_, made.get(), error) != 0) return {5, error};
    made.keep();
    return {};
  }

  Element solid_;
  WorkArray<bool> lacksForm_;  ///< by leaf
  // In chain order, without the forms that struck out a feature.
  WorkArray<BranchForm> forms_;
};

constexpr Fault kNoRoom{4, Status::NoMemory};

/// The start of block 59 of a piece. One byte follows for each face: true for sense +1.
struct SensesHead {
  std::int16_t one = 1;
  std::int16_t faceCount = 0;
  // Brings the head to 8 bytes, so the sense of face n is at byte offset 7 + n.
  std::int16_t spare[2] = {};
};

/// What is left of one piece when only a feature's new faces are kept.
class FeaturePiece {
 public:
  /// `operandFaces` is sorted.
  FeaturePiece(Element source, Table<const Element> operandFaces) : source_(source), operandFaces_(operandFaces) {}

  bool empty() const { return faces_.empty(); }

  Fault gather(int leaf, int keyCorrection) {
    const FaceLabelTable labels = FaceLabelTable::of(source_);
    if (!labels) return {3, Status::MissingBlock};
    if (!record_.appendAll(labels.block().table<std::int64_t>(0, FormHead::kUnits)) ||
        !senses_.resize(sizeof(SensesHead)))
      return kNoRoom;
    // The copied head still has the counts of the source. Without vertices the labels start right
    // behind the 5 units of the head, which is where `appendLabel` puts them; it also counts them
    // one by one.
    head().vertexCount = head().labelCount = 0;
    for (const FaceLabel& label : labels)
      if (label.irel == leaf)
        if (const Fault fault = gatherLabel(label, keyCorrection)) return fault;
    return {};
  }

  // Call it after `gather`, and not on an empty piece. The senses are padded to whole units: 3
  // faces make 8 + 3 = 11 bytes, stored as 2 units.
  Fault addTo(Element formDesignation) {
    const SensesHead sensesHead{.faceCount = static_cast<std::int16_t>(faces_.size())};
    const int senseUnits = unitsFor(senses_.size());
    WorkArray<int> linkKinds;
    if (!senses_.resize(std::int64_t{senseUnits} * kUnitBytes) || !linkKinds.assign(faces_.size(), LinkKind::Plain))
      return kNoRoom;
    // Fills the room that `gather` left in front, after the resize, which may move the bytes.
    std::memcpy(senses_.data(), &sensesHead, sizeof sensesHead);

    ProvisionalElement piece;
    Element form = 0;
    int error = 0;
    if (platform::defvel(record_.data(), record_.size(), senses_.data(), senseUnits, faces_.data(), linkKinds.data(),
                         faces_.size(), piece.out(), error) != 0)
      return {6, error};
    // The box in the record is that of the whole source piece. The new one can be taken once the
    // piece exists, so the record is written a second time.
    if (platform::volvol(piece.get(), head().box, error) != 0) return {7, error};
    if (platform::moddat(piece.get(), record_.size(), record_.data(), error) != 0) return {8, error};
    if (platform::giucnz(formDesignation, form, error) != 0) return {1, error};
    if (platform::ajopar(form, LinkKind::Piece, piece.get(), error) != 0) return {8, error};
    piece.keep();
    return {};
  }

 private:
  // Fetched anew at each use, since `record_` may move when it grows; do not hold the reference
  // across an append.
  FormHead& head() { return record_.table().as<FormHead>()[1]; }

  // Faces and senses are appended in step, so that the nth sense belongs to the nth face. A label
  // that loses all its faces is dropped.
  Fault gatherLabel(const FaceLabel& label, int keyCorrection) {
    const int facesBefore = faces_.size();
    for (int rank : label.ranks()) {
      const Element face = parentOf(source_, rank);
      if (std::binary_search(operandFaces_.begin(), operandFaces_.end(), face)) continue;
      int sense = 0;
      int error = 0;
      if (platform::klborn(source_, rank, sense, error) != 0) return {5, error};
      if (!faces_.append(face) || !senses_.append(logicalByte(sense == 1))) return kNoRoom;
    }
    return faces_.size() == facesBefore ? Fault{} : appendLabel(label, facesBefore, keyCorrection);
  }

  /// The label keeps its length; its ranks become those of the faces kept since `facesBefore`.
  Fault appendLabel(const FaceLabel& original, int facesBefore, int keyCorrection) {
    constexpr int kFreshDisplay = 0x10001;
    // Units count from 1: behind a bare head of 5 units the first label starts at unit 6.
    const int firstUnit = record_.size() + 1;
    if (!record_.appendAll({reinterpret_cast<const std::int64_t*>(&original), original.units})) return kNoRoom;
    ++head().labelCount;

    FaceLabel& label = record_.table().slice(firstUnit, original.units).as<FaceLabel>()[1];
    label.key = static_cast<std::int16_t>(label.key - keyCorrection);
    label.keptDisplay = kFreshDisplay;
    // Clears the ranks by the old count, rounded up to whole units, before the smaller count is
    // set. If a label of 5 faces keeps 2 after 3 earlier faces, 6 ranks are zeroed and the first
    // two become 4 and 5.
    std::fill_n(label.ranks().data(), (original.faceCount + 1) / 2 * 2, 0);
    label.faceCount = static_cast<std::int16_t>(faces_.size() - facesBefore);
    for (int n : label.ranks().numbers()) label.ranks()[n] = facesBefore + n;
    return {};
  }

  Element source_;
  Table<const Element> operandFaces_;
  WorkArray<std::int64_t> record_;
  WorkArray<Element> faces_;
  WorkArray<LogicalByte> senses_;
};

// Goes two levels down, from form to pieces to faces. Duplicates may stay, as the binary search
// does not mind them.
bool listSortedFaces(Element form, WorkArray<Element>& faces) {
  for (Element piece : parentsOf(form)) {
    const std::vector<Element> own = parentsOf(piece);
    if (!faces.appendAll({own.data(), static_cast<int>(own.size())})) return false;
  }
  std::sort(faces.begin(), faces.end());
  return true;
}

}  // namespace

int gbmpra(const int& model, const Element& solid, int& error) {
  const Report report = Report::errorOnly("GBMPRA ;", error);

  return report.unlessOutOfMemory([&] {
    if (platform::giuchg(model, error) != 0) return report.fail(0);
    Element area = 0;
    platform::rececc(solid, area);
    // Solids that are overlaid or in another area are skipped with success.
    if (platform::lelovl(solid) || area != currentArea()) return report.ok();
    return soupr3(designationOf(solid), error) == 0 ? report.ok() : report.fail(0);
  });
}

int soupr3(const Element& designation, int& error) {
  const Report report = Report::stepAndError("SOUPR3 ;", error);

  Element solid = 0;
  if (platform::giucnz(designation, solid, error) != 0) return report.fail(1);
  return report.finish(SquaringUp{solid}.run());
}

int socmpb(const std::uint8_t& flags, const Element& operandForm, const Element& branchForm, const int& leaf,
           const int& keyCorrection, const int&, const int&, Element& form, int& error) {
  const Report report = Report::stepAndError("SOCMPB ;", error);

  form = 0;
  ProvisionalForm made;
  Element designation = 0;
  if (platform::defbrp(made.out(), error) != 0) return report.fail(1);
  platform::modtys(made.get(), FormKind::Branch);
  if (platform::giurec(made.get(), designation, error) != 0) return report.fail(1);
  // Four 16-bit numbers fill the one unit announced below.
  const std::int16_t history[] = {2, static_cast<std::int16_t>(leaf), 0, 0};
  if (platform::ajodes(made.get(), Block::History, 1, history, error) != 0) return report.fail(2);

  WorkArray<Element> operandFaces;
  if (const Fault fault =
          unlessOutOfMemory(kNoRoom, [&] { return listSortedFaces(operandForm, operandFaces) ? Fault{} : kNoRoom; }))
    return report.fail(fault);
  if (platform::sofmod(error) != 0) return report.fail(4);
  // Set up once the mode has been entered, so every later return leaves it again, failures
  // included.
  const ScopeExit leaveCreationMode{platform::sogmod};
  const Fault fault = unlessOutOfMemory(kNoRoom, [&]() -> Fault {
    for (Element source : parentsOf(branchForm)) {
      FeaturePiece piece{source, operandFaces.table()};
      if (const Fault fault = piece.gather(leaf, holdsTrue(flags) ? keyCorrection : 0)) return fault;
      if (piece.empty()) continue;
      if (const Fault fault = piece.addTo(designation)) return fault;
    }
    return {};
  });
  if (fault) return report.fail(fault);
  // Without any piece the new form is not kept and the caller sees 0.
  if (parentCountOf(made.get()) > 0) form = made.keep();
  return report.ok();
}

}  // namespace yelt
