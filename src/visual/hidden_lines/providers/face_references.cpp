/*
 * Walks the face labels of a solid, or of one form, and appends records of the faces and, on
 * request, of the curves around them to the caller's tables. The routines at the end differ in
 * what they give a FaceLister, which does the work in a single call of list(). Control goes from
 * the element to its forms, from a form to its labels, and from a label down to faces, links and
 * curves, with one serial counter running through it all. Curves are sorted, numbered and given
 * their kinds after the last label, since those steps compare records of different labels.
 */
#include "visual/hidden_lines/providers/face_references.h"

#include "history/forms/form_access.h"
#include "history/forms/label_queries.h"
#include "platform/utilities.h"
#include "platform/visual_words.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/sorting.h"
#include "support/status.h"
#include "support/work_array.h"
#include "visual/hidden_lines/piece_list.h"

namespace yelt {
namespace {

using platform::ListedCurve;
using platform::ListedFace;
namespace Listing = platform::Listing;

// Works on its own copy of `visual`. The colour is taken when the label's word is opaque and
// `visual` is not; line type and show state follow the label's bits whatever the colour.
int withMarksOfFace(int visual, int faceWord) {
  constexpr int kOwnLineType = 3;
  if (int colour = 0; !isOpaque(visual) && isOpaque(faceWord)) {
    platform::velcol(faceWord, colour);
    platform::veecol(visual, colour);
  }
  if (faceWord & hlr::FaceBit::OwnLineType) platform::veeatl(visual, kOwnLineType);
  if (faceWord & hlr::FaceBit::NotShown) platform::veeshp(visual, 0);
  return visual;
}

// A row must consist of whole ints with its key in the first, because its width is handed on as a
// number of ints.
template <class Row>
void sortOnFirstWord(Table<Row> rows) {
  if (rows.size() > 1) sortOnColumn<sizeof(Row) / sizeof(int)>(rows.template as<int>().data(), rows.size(), 1);
}

class FaceLister {
 public:
  struct Origins {
    CallerArray<FaceOrigin> faces;
    CallerArray<CurveOrigin> curves;
  };

  FaceLister(int visual, int options, CurveKinds kinds, CallerArray<ListedFace> faces, CallerArray<ListedCurve> curves,
             Origins* origins, std::optional<FormList>* pieces = nullptr)
      : visual_(visual),
        options_(options),
        kinds_(kinds),
        faces_(faces),
        curves_(curves),
        origins_(origins),
        pieces_(pieces) {}

  Fault list(Element element) {
    platform::soxini();
    const ScopeExit endExpansion{[] { platform::soxdes(); }};
    // The caller's table may hold curves already. They are kept out of the sorting and numbering
    // below, so their order and numbers stay.
    const int curvesBefore = wantsCurves() ? curves_.size() : 0;
    if (const Fault fault = makeLabelLists()) return fault;

    if (const Fault fault = platform::igrprt(element) ? addForm(element) : addForms(element)) return fault;
    if (!wantsCurves()) return {};
    const Table<ListedCurve> added = curves_.table().slice(curvesBefore + 1, curves_.size() - curvesBefore);
    // This also sorts the slice, which findKinds() relies on.
    numberCurves(added);
    if (origins_) sortOnFirstWord(origins_->curves.table());
    return kinds_ == CurveKinds::Asked ? findKinds(added) : Fault{};
  }

 private:
  bool wantsCurves() const { return (options_ & Listing::Curves) != 0; }

  /// The lists of one label's faces, links and curves start with room for a few, and grow as they must.
  Fault makeLabelLists() {
    constexpr int kFirstRoom = 30;
    const auto makeRoom = [](ScopedDescriptor& list) {
      return CallerArray<Element>{platform::data, list}.reserve(kFirstRoom);
    };
    if (!makeRoom(labelFaces_)) return {13, Status::NoMemory};
    if (!makeRoom(labelRanks_)) return {14, Status::NoMemory};
    if (wantsCurves() && !makeRoom(labelLinks_)) return {15, Status::NoMemory};
    if (wantsCurves() && !makeRoom(labelCurves_)) return {16, Status::NoMemory};
    return {};
  }

  Fault addForms(Element solid) {
    if (const Fault fault = reserveForLargestForm(solid)) return fault;
    FormList list = piecesOf(solid);
    // The step tells how far the search came: 1 when it gave no form at all, 12 when it failed
    // after finding some.
    if (list.error != 0) return {list.forms.empty() ? 1 : 12, list.error};
    for (Element form : list.forms)
      if (const Fault fault = addForm(form)) return fault;
    // Reached once the last form has gone well, so after a failure `pieces` is as the caller left
    // it. It also stays untouched for an element that is itself a form.
    if (pieces_) *pieces_ = std::move(list);
    return {};
  }

  // Makes room in one go; the appends can still grow the tables past this estimate. With 6 faces
  // it allows for 4 * 6 = 24 curves. The sums are 64-bit so that a large count cannot wrap before
  // reserve() sees it.
  Fault reserveForLargestForm(Element solid) {
    constexpr std::int64_t kCurvesPerFace = 4;
    // What a faceted form counts as loops and faces are the faces and the labels of an exact one.
    int units = 0, vertices = 0, edges = 0, faces = 0, labels = 0;
    if (lrall0(solid, units, vertices, edges, faces, labels, error_) != 0) return {17, error_};
    const std::int64_t curves = wantsCurves() ? kCurvesPerFace * faces : 0;
    if (!faces_.reserve(std::int64_t{faces_.size()} + faces)) return {18, Status::NoMemory};
    if (wantsCurves() && !curves_.reserve(curves_.size() + curves)) return {19, Status::NoMemory};
    // sorfjb() has emptied the origin tables, so unlike above no present size is added.
    if (origins_ && !origins_->faces.reserve(faces)) return {20, Status::NoMemory};
    if (origins_ && !origins_->curves.reserve(curves)) return {22, Status::NoMemory};
    return {};
  }

  // `serial_` goes on from form to form while `origin.label` starts again: after a first form with
  // 6 labels, the next form's first label has serial 7 and label 1. Both also count a label that
  // yields no faces.
  Fault addForm(Element form) {
    const BlockView block = blockOf(form, Block::Header);
    const FaceLabelTable labels{block};
    if (!labels) return {block ? 3 : 2, Status::WrongType};

    FaceOrigin origin{form, 0};
    for (const FaceLabel& label : labels) {
      ++origin.label;
      ++serial_;
      const int attribute =
          options_ & Listing::OwnAttributes ? label.attribute : withMarksOfFace(visual_, label.attribute);
      // The lists serve one label after another. A count of 0 empties them but keeps their memory.
      labelFaces_.count = labelRanks_.count = 0;
      if (sossvf(form, label, platform::data, labelFaces_, platform::data, labelRanks_, error_) != 0)
        return {4, error_};
      if (const Fault fault = addFaces(origin, attribute)) return fault;
      if (const Fault fault = wantsCurves() ? addCurves(origin, attribute) : Fault{}) return fault;
    }
    return {};
  }

  // The two lists run side by side: the rank at n belongs to the face at n. Unless Listing::Senses
  // is set the host is not asked and the sense stays 0.
  Fault addFaces(const FaceOrigin& origin, int attribute) {
    const Table<Element> faces = labelFaces_.table<Element>();
    for (int n : faces.numbers()) {
      int sense = 0;
      if (options_ & Listing::Senses && platform::klborn(origin.form, labelRanks_.table<int>()[n], sense, error_) != 0)
        return {6, error_};
      if (!faces_.append({serial_, faces[n], attribute, sense})) return {5, Status::NoMemory};
      if (origins_ && !origins_->faces.append(origin)) return {21, Status::NoMemory};
    }
    return {};
  }

  // Starts from the faces that addForm() has just put in `labelFaces_`. A curve between two labels
  // gets a record from both, with number and kind 0 until all labels are done.
  Fault addCurves(const FaceOrigin& origin, int attribute) {
    if (!goDown(labelFaces_, labelLinks_)) return {7, error_};
    if (!goDown(labelLinks_, labelCurves_)) return {8, error_};
    const Table<Element> curves = labelCurves_.table<Element>();
    for (int n : curves.numbers()) {
      if (!curves_.append({curves[n], serial_, attribute, 0, 0})) return {11, Status::NoMemory};
      if (origins_ && !origins_->curves.append({curves[n], origin.form, origin.label})) return {23, Status::NoMemory};
    }
    return {};
  }

  bool goDown(ScopedDescriptor& from, ScopedDescriptor& to) {
    const Table<Element> elements = from.table<Element>();
    return platform::soxpa1(elements.size(), elements.data(), platform::data, to, error_) == 0;
  }

  // Numbers go on after the last face serial, so that faces and curves of one listing share no
  // number: with 6 labels and 12 different curves, the curves get 7 to 18.
  void numberCurves(Table<ListedCurve> curves) const {
    sortOnFirstWord(curves);
    int number = serial_;
    for (int n = 1; curves.has(n); ++n) {
      ListedCurve* owner = &curves[n];
      // Runs through the records of one curve, leaving n at the last of them. With serials 2 and 5
      // both shown, 5 takes the number; with 5 hidden, 2 has it. The records passed over keep
      // number 0, which is how FaceSelection::addCurves() tells them apart.
      for (; curves.has(n + 1) && curves[n + 1].curve == owner->curve; ++n) {
        ListedCurve& next = curves[n + 1];
        if (isShown(next) && (owner->faceSerial < next.faceSerial || !isShown(*owner))) owner = &next;
      }
      owner->number = ++number;
    }
  }

  /// The host compares the faces along a curve to tell its kind, so each curve is asked about once.
  Fault findKinds(Table<ListedCurve> sorted) {
    for (int n : sorted.numbers())
      if (n > 1 && sorted[n - 1].curve == sorted[n].curve)
        sorted[n].kind = sorted[n - 1].kind;
      else if (platform::soacvf(1, &sorted[n].curve, &sorted[n].kind, error_) != 0)
        return {10, error_};
    return {};
  }

  // What the attribute holds depends on the options: the label's own word, whose bit is tested
  // directly, or a visual, whose show state the host has to read.
  bool isShown(const ListedCurve& curve) const {
    if (options_ & Listing::OwnAttributes) return !(curve.attribute & hlr::FaceBit::NotShown);
    int shown = 0;
    platform::velshp(curve.attribute, shown);
    return shown != 0;
  }

  const int visual_;
  const int options_;
  const CurveKinds kinds_;
  CallerArray<ListedFace> faces_;
  CallerArray<ListedCurve> curves_;
  Origins* const origins_;
  std::optional<FormList>* const pieces_;

  // Of the label at hand.
  int serial_ = 0;
  ScopedDescriptor labelFaces_, labelRanks_, labelLinks_, labelCurves_;
  // Filled by the host calls and passed on in the Fault when one of them fails.
  int error_ = 0;
};

}  // namespace

int sorfcb(const Element& element, const int& visual, const int& options, const void* faceBase,
           WorkArrayDescriptor& faces, const void* curveBase, WorkArrayDescriptor& curves, int& error) {
  std::optional<FormList> pieces;
  return listFaces(element, visual, options, CurveKinds::Asked, faceBase, faces, curveBase, curves, pieces, error);
}

int listFaces(Element element, int visual, int options, CurveKinds kinds, const void* faceBase,
              WorkArrayDescriptor& faces, const void* curveBase, WorkArrayDescriptor& curves,
              std::optional<FormList>& pieces, int& error) {
  FaceLister lister{visual, options, kinds, {faceBase, faces}, {curveBase, curves}, nullptr, &pieces};
  return Report::stepAndError("SORFCB; ", error).finish(lister.list(element));
}

int sorfjb(const Element& element, const int& visual, const int& options, const void* faceBase,
           WorkArrayDescriptor& faces, const void* curveBase, WorkArrayDescriptor& curves,
           WorkArrayDescriptor& faceOrigins, WorkArrayDescriptor& curveOrigins, int& error) {
  FaceLister::Origins origins{{faceBase, faceOrigins}, {curveBase, curveOrigins}};
  // Emptied first because FaceLister reserves and sorts these tables as a whole. The face and
  // curve tables are not emptied: their new records go behind the old.
  origins.faces.clear();
  origins.curves.clear();
  FaceLister lister{visual, options, CurveKinds::Asked, {faceBase, faces}, {curveBase, curves}, &origins};
  return Report::stepAndError("SORFCB; ", error).finish(lister.list(element));
}

}  // namespace yelt
