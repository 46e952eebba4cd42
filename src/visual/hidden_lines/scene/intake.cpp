/*
 * Takes the elements of a scene into the tables of pieces and matrices that the run works from.
 * `vshnel` goes over the scene twice: the sizing pass only adds up the expected pieces and
 * placements, and after the tables are reserved the second pass stores the pieces. Instances come
 * in through `vshpar`, which gives each to an `InstanceIntake` that asks the providers for its
 * pieces, drops those out of view and stores the rest, or withdraws them all on failure. The
 * passes share the run's scene: `takingIn` is set only while `vshnel` runs, and `abortIntake`
 * makes `vshpar` ignore further instances once memory has run out.
 */
#include "visual/hidden_lines/scene/intake.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "history/records/solid_status.h"
#include "platform/drawing.h"
#include "platform/visual_words.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run_state.h"
#include "visual/hidden_lines/scene/dispatch.h"
#include "visual/hidden_lines/scene/eye_plane.h"
#include "visual/queries/optional_library.h"

namespace yelt {

using namespace hlr;

namespace {

// The limit lies within the range of a float, which the boxes need. A NaN fails every comparison,
// so it is refused like an infinity.
bool isOrdinary(const Vec3& point) {
  constexpr double kLargest = 1e38;
  return std::abs(point.x) < kLargest && std::abs(point.y) < kLargest && std::abs(point.z) < kLargest;
}

bool isOrdinary(const Placement& placement) {
  return isOrdinary(placement.xAxis) && isOrdinary(placement.yAxis) && isOrdinary(placement.zAxis) &&
         isOrdinary(placement.translation);
}

/// Whether the later stages can follow all that the piece says. A wire is checked when its face is known.
bool isSound(const HlrFrRecord& piece) {
  if (piece.frClass == PieceClass::Wire) return true;
  const PackedPolySolid* solid = PackedPolySolid::in(blockAt(piece.frData));
  return solid && std::all_of(solid->vertices().begin(), solid->vertices().end(),
                              [](const Vec3& vertex) { return isOrdinary(vertex); });
}

/// A polyline without vertices need not even have a whole head.
bool isEmptyPolyline(const HlrFrRecord& piece) {
  return (piece.frClass == PieceClass::Polyline || piece.frClass == PieceClass::Lines) &&
         blockAt(piece.frData).read<std::int16_t>(0) == 0;
}

/// The providers of the other types tell a piece's box before they make the piece.
bool piecesCarryTheirBoxes(int type) {
  constexpr int kTypes[] = {ElementType::Surface,       ElementType::Face,      ElementType::Volume,
                            ElementType::Skin,          ElementType::ItemGroup, ForeignType::Expanded,
                            ElementType::SplineSurface, ElementType::OpenForm,  ElementType::ClosedForm,
                            ElementType::HostInstance};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// The first rule that fits decides, so the order counts. An exact solid gets Project2 with both
// options, Project1 when only borders are analysed and Project when only projecting; with neither
// it falls through to the rules by type.
const char* labelFor(const HlrFrRecord& piece, bool exact) {
  constexpr int kProjectedSubtype = 4;
  const int options = run().options.optionWord;
  const bool project = (options & RunOptions::kProject) != 0;
  if (exact && (options & RunOptions::kAnalyseBorders)) return project ? Label::Project2 : Label::Project1;
  if (exact && project) return Label::Project;
  if (piece.type == ElementType::Skin || piece.type == ElementType::ItemGroup)
    return options & RunOptions::kAllBorders ? Label::AllBorders : Label::Plain;
  if (piece.type == ForeignType::LibraryShape && piece.subtype == kProjectedSubtype && project)
    return Label::ProjectLibrary;
  return Label::Plain;
}

void addSizes(TableSizes& total, const TableSizes& piece) {
  using S = TableSizes;
  // The sums stop at INT_MAX instead of overflowing: at a total of INT_MAX - 5, a piece of 20 adds
  // only 5. The other sizes take the largest need of a single piece.
  for (int S::*sum : {&S::bodies, &S::vertices, &S::svls, &S::loops, &S::holes, &S::bars, &S::points})
    total.*sum += std::min(piece.*sum, INT_MAX - total.*sum);
  for (int S::*largest : {&S::edgeStates, &S::edgeRecords, &S::faceOffsets, &S::loopPlanes})
    total.*largest = std::max(total.*largest, piece.*largest);
}

/// One call of `vshpar`.
class InstanceIntake {
 public:
  // The copied record serves as a template: the instance's fields are filled once, and the piece's
  // fields are written over for each piece in turn.
  InstanceIntake(const HlrFrRecord& instance, const Placement& placement) : piece_(instance), placement_(placement) {}
  // A copy would release the same arrays a second time.
  InstanceIntake(const InstanceIntake&) = delete;
  InstanceIntake& operator=(const InstanceIntake&) = delete;

  /// Releases the arrays made for this instance that no stored piece lies in.
  ~InstanceIntake() {
    // Only records stored since this instance began are searched. After a failure `take` has
    // already removed them, so all the arrays go.
    const auto releaseUnlessUsed = [this](std::int64_t handle) {
      const auto uses = [handle](const HlrFrRecord& piece) { return piece.frData.handle == handle; };
      if (std::none_of(scene_.frTable.begin() + storedBefore_, scene_.frTable.end(), uses)) platform::detes64(handle);
    };
    releaseUnlessUsed(list_.handle);
    for (std::int64_t handle : otherArrays_) releaseUnlessUsed(handle);
  }

  /// An instance is stored whole or not at all.
  Fault take(bool drawnByHost) {
    const Fault fault = tryToTake(drawnByHost);
    if (!fault) return {};
    // The starts are the keys in `cutPieces` and are read from the records, so this must come
    // before the truncation.
    for (int n : Numbers{storedBefore_ + 1, scene_.frTable.size()})
      scene_.cutPieces.erase(scene_.frTable[n].frData.start);
    scene_.frTable.truncate(storedBefore_);
    return fault;
  }

 private:
  Fault tryToTake(bool drawnByHost) {
    if (!isOrdinary(placement_)) return {25, Status::OutOfOrder};
    bool takesPart = false;
    // Being left out is no failure: when `takesPart` is false, an empty fault goes back. The tests
    // run before the provider is asked to make any pieces.
    if (const Fault fault = identify(drawnByHost, takesPart); fault || !takesPart) return fault;
    if (const Fault fault = testElementBox(takesPart); fault || !takesPart) return fault;

    const bool exact = isExactSolid(piece_.elem, piece_.type);
    if (exact && piece_.type == ElementType::OpenSolid) return {};
    // The flag may already be set by `testElementBox`, for an element without a box of its own.
    // Otherwise the type decides whether a box can be had before the piece is made.
    boxesFromProvider_ = boxesFromProvider_ || !(exact || piecesCarryTheirBoxes(piece_.type));
    label_ = labelFor(piece_, exact);

    int polylines = 0;
    // Both passes ask this, since the estimate also goes into the record that the provider of the
    // pieces gets.
    if (vshxfa(piece_, piece_.type, exact, scene_.sizingPass, piece_.frCount, polylines, status_) != 0)
      return {21, status_};
    if (!scene_.sizingPass) return takePieces();
    // The addition is done in 64 bits, so two large estimates cannot overflow, and a negative
    // result counts as 0.
    scene_.piecesExpected += std::max<std::int64_t>(std::int64_t{piece_.frCount} + polylines, 0);
    ++scene_.placementsExpected;
    return {};
  }

  Fault identify(bool drawnByHost, bool& takesPart) {
    const TypeAndSubtype kind = drawnByHost ? TypeAndSubtype{ElementType::HostInstance, 0} : kindOf(piece_.elem);
    piece_.type = kind.type;
    piece_.subtype = kind.subtype;

    // The host is not asked about an instance that it draws itself, nor on the motor route; these
    // count as shown.
    int shown = 1;
    const bool hostDecides = !drawnByHost && !run().options.onMotorRoute();
    if (hostDecides && platform::vipmdv(piece_.elem, piece_.visual, shown, status_) != 0) return {1, status_};
    // Expanded elements do not count as met, and when the scene must not be empty they are left
    // out, as `takesPart` is still false at that return.
    if (kind.type != ForeignType::Expanded)
      scene_.metElement = true;
    else if (run().options.mustNotBeEmpty)
      return {};
    // A form goes on even when the host says that it is hidden.
    takesPart = shown != 0 || ElementType::isForm(kind.type);
    return {};
  }

  Fault testElementBox(bool& inView) {
    FloatBox box;
    int noBox = 0;
    if (const Fault fault = elementBox(box, noBox)) return fault;
    boxesFromProvider_ = noBox != 0;
    // Without a box `inView` stays true as it came in, and each piece is tested by its own box
    // instead.
    return noBox ? Fault{} : projectBox(box, 3, 4, inView);
  }

  /// A solid always has a box of its own, which both passes over the scene need.
  Fault elementBox(FloatBox& box, int& noBox) {
    const bool isSolid = piece_.type == ElementType::Solid;
    // The sizing pass stores the boxes of solids, so the second pass and repeated instances of a
    // solid need not ask for them again.
    const auto known = isSolid ? scene_.solidBoxes.find(piece_.elem) : scene_.solidBoxes.end();
    if (known != scene_.solidBoxes.end()) {
      box = known->second;
      noBox = status_ = 0;
      return {};
    }
    if (vshbel(piece_.elem, piece_.type, box, noBox, status_) != 0) return {2, status_};
    if (isSolid && scene_.sizingPass) scene_.solidBoxes.emplace(piece_.elem, box);
    return {};
  }

  /// Sets the record's box.
  Fault projectBox(FloatBox box, int placingStep, int projectingStep, bool& inView) {
    // The box comes by value because placing it changes it. The steps are passed in so that a
    // fault tells the element's box (3, 4) from a piece's (7, 8).
    int viewClass = ViewClass::Outside;
    if (placeBox(box, isPlaced(), placement_, status_) != 0) return {placingStep, status_};
    if (vshbe1(box, piece_.box, viewClass, status_) != 0) return {projectingStep, status_};
    inView = viewClass != ViewClass::Outside;
    return {};
  }

  Fault takePieces() {
    piece_.elemSerial = ++scene_.elemCounter;
    piece_.opaque = isOpaque(piece_.visual);
    // Once `projectStop` is set, later instances also end here, without a fault of their own.
    if (const Fault fault = readSolidStatus(); fault || scene_.projectStop) return fault;

    int count = 0;
    if (vshnfr(label_, piece_, piece_.type, placed_, placement_, count, list_, status_) != 0) return {5, status_};
    // `vshnfr` may have cleared the bit in `placed_`, so the matrix can be stored only after that
    // call. Its number is the table's new size, as numbers start at 1.
    if (isPlaced()) {
      if (!scene_.matTable.append(Matrix4::of(placement_))) return {12, Status::NoMemory};
      piece_.matIndex = scene_.matTable.size();
    }
    for (int number : oneTo(count))
      if (const Fault fault = takePiece(number)) return fault;
    return {};
  }

  /// A solid that is not up to date cannot be projected, and ends the scene.
  Fault readSolidStatus() {
    if (piece_.type != ElementType::Solid) return {};
    std::uint8_t upToDate = 0;
    if (csglcs(piece_.elem, StatusBit::UpToDate, upToDate, status_) != 0) return {23, status_};
    // The bit is kept because `vshcfr` is given it for each piece.
    solidFlag_ = upToDate & 1;
    // A solid that is not up to date is still taken when its label asks for no projection.
    if (solidFlag_ || !Label::isProjection(label_)) return {};
    scene_.projectStop = true;
    return {24, Status::OutOfOrder};
  }

  Fault takePiece(int number) {
    const int type = piece_.type;
    PieceIdentity& identity = piece_.identity;
    piece_.frNo = number;
    if (vshigf(piece_, type, number, list_, piece_.frData, identity.identifier, identity.sides[0], identity.sides[1],
               identity.flags, status_) != 0)
      return {19, status_};
    if (vshkgr(piece_, type, number, list_, piece_.graphClass, piece_.frData, status_) != 0) return {18, status_};

    bool inView = true;
    // When the provider knows the box, a piece out of view is left out before the costlier step of
    // making it.
    if (boxesFromProvider_) {
      FloatBox box;
      if (vshbfr(piece_, type, number, list_, box, status_) != 0) return {6, status_};
      if (const Fault fault = projectBox(box, 7, 8, inView); fault || !inView) return fault;
    }

    Matrix4 ownMatrix;
    if (const Fault fault = classify(number, ownMatrix)) return fault;
    // A class outside this range, or an empty polyline, is passed over without failing the
    // instance. This must precede `isSound`, which would refuse a polyline with an incomplete
    // head.
    if (piece_.frClass < PieceClass::ClosedForm || piece_.frClass > PieceClass::Wire || isEmptyPolyline(piece_))
      return {};
    if (!isSound(piece_)) return {10, Status::OutOfOrder};

    // A wire has no box. It is kept whatever the window, since its face cannot be drawn without it.
    if (!boxesFromProvider_ && piece_.frClass != PieceClass::Wire)
      if (const Fault fault = projectBox(piece_.solid().box, 7, 8, inView); fault || !inView) return fault;
    return store(piece_, ownMatrix);
  }

  Fault classify(int number, Matrix4& ownMatrix) {
    int found = 0;
    HlrFrRecord earlier;
    if (isPlaced() &&
        vshdit(piece_, piece_.type, number, scene_.frTable.size(), scene_.frTable.data(), found, earlier, status_) != 0)
      return {9, status_};
    // Room is made before the call because an array that `vshcfr` has made could not be released
    // if noting it failed.
    if (!roomToNoteArray()) return {10, Status::NoMemory};
    if (vshcfr(label_, piece_, piece_.type, number, solidFlag_, list_, piece_.frClass, piece_.frData, piece_.graphClass,
               ownMatrix, status_) != 0)
      return {10, status_};
    noteArray(piece_.frData.handle);
    return {};
  }

  /// Works on a copy, since the next piece is found from the provider's view of this one.
  Fault store(HlrFrRecord piece, const Matrix4& ownMatrix) {
    // A piece without an array of its own lies in the list's. Giving it that handle shows the
    // destructor that the list is in use and must not be released.
    if (piece.frData.handle == 0) piece.frData.handle = list_.handle;
    // A matrix counts as given when its cell 15 is not zero. The index must be set before the cut,
    // which pulls the eye plane back through it.
    const bool hasOwnMatrix = ownMatrix.cells[15] != 0;
    if (hasOwnMatrix) {
      if (!scene_.frMatTable.append(ownMatrix)) return {13, Status::NoMemory};
      piece.frMatIndex = scene_.frMatTable.size();
    }
    if (run().view.perspective()) {
      // The cut copy of a piece is noted, to be released with the others, also when there was no room to finish it.
      if (!roomToNoteArray()) return {17, Status::NoMemory};
      const EyePlaneCut::Outcome outcome =
          unlessOutOfMemory(EyePlaneCut::Outcome::NoMemory, [&] { return eyePlaneCut_.apply(piece); });
      noteArray(piece.frData.handle);
      if (outcome == EyePlaneCut::Outcome::NoMemory) return {17, Status::NoMemory};
      if (outcome == EyePlaneCut::Outcome::Dropped) return {};
    }

    // The class is tested after the cut on purpose: a plain wire adds nothing to the sums, but one
    // that the cut has turned into lines does.
    if (piece.frClass != PieceClass::Wire) {
      TableSizes sizes;
      if (vshlfr(piece, sizes, status_) != 0) return {15, status_};
      addSizes(scene_.frSums, sizes);
    }
    return scene_.frTable.append(piece) ? Fault{} : Fault{16, Status::NoMemory};
  }

  /// So that noting the next array needs no memory.
  bool roomToNoteArray() {
    return unlessOutOfMemory(false, [&] {
      otherArrays_.reserve(otherArrays_.size() + 1);
      return true;
    });
  }

  // Leaving out zero, the list's handle and repeats makes sure that the destructor handles each
  // array once.
  void noteArray(std::int64_t handle) {
    if (handle != 0 && handle != list_.handle &&
        std::find(otherArrays_.begin(), otherArrays_.end(), handle) == otherArrays_.end())
      otherArrays_.push_back(handle);
  }

  bool isPlaced() const { return (placed_ & 1) != 0; }

  Scene& scene_ = run().scene;
  // This reads `scene_`, so it must stay declared after it.
  const int storedBefore_ = scene_.frTable.size();
  HlrFrRecord piece_;
  Placement placement_;
  // In -1 bit 0 is set, so an instance counts as placed unless the provider says otherwise.
  int placed_ = -1;  ///< the provider may clear it
  bool boxesFromProvider_ = false;
  const char* label_ = Label::Plain;
  int solidFlag_ = 0;
  WorkArrayDescriptor list_;
  std::vector<std::int64_t> otherArrays_;
  EyePlaneCut eyePlaneCut_;
  int status_ = 0;
};

Fault passOverPointerScene(int one) {
  constexpr int kCurrentPlacementByte = 240;
  if (!run().motor) return {};
  const Placement identity;
  // Both passes start from the identity, whatever placement an earlier traversal has left there.
  std::memcpy(atByteOffset<void>(platform::viscom, kCurrentPlacementByte), &identity, sizeof identity);
  int zero = 0;
  vshaad(run().motor, zero, one);
  // `vshaad` gives no status of its own here, so running out of memory shows only in the flag that
  // `vshpar` sets.
  return run().scene.abortIntake ? Fault{5, Status::NoMemory} : Fault{};
}

Fault passOverMotorScene() {
  int status = 0;
  if (vshvbi(run().motor, status) != 0) return {3, status};
  // `last` is tested only at the top, so the element that arrives together with it is still taken
  // in.
  for (int last = 0; last == 0;) {
    int kind = 0, element = 0, hostWord = 0, serial = 0, visual = 0;
    Placement placement;
    if (vshvad(run().motor, kind, element, hostWord, serial, visual, realsOf(placement), last, status) != 0)
      return {2, status};
    vshpar(kind, element, hostWord, serial, visual, placement, status);
    // Other failures cost only the instance concerned, and the pass goes on.
    if (status == Status::NoMemory) return {1, status};
  }
  return {};
}

Fault passOverScene(int one) { return run().options.routePointer ? passOverPointerScene(one) : passOverMotorScene(); }

}  // namespace

int vshnel(const int& one, const int&, const int&, int& status) {
  // The counts are the host's guesses, and the table grows if it must.
  constexpr std::int64_t kMostPiecesReserved = 1 << 18;
  const Report report = Report::icod("VSHNEL", status);
  Scene& scene = run().scene;

  scene.takingIn = true;
  // The early returns below must also close the intake and forget the boxes, which hold for this
  // run over the scene only.
  const ScopeExit close{[&scene] {
    scene.takingIn = false;
    scene.solidBoxes.clear();
  }};
  scene.sizingPass = true;
  if (const Fault fault = passOverScene(one)) return report.fail(fault);
  if (!scene.matTable.reserve(scene.placementsExpected)) return report.fail(4, Status::NoMemory);
  // The cap is 1 << 18 = 262144 pieces, so a guess of a million reserves just that many.
  if (!scene.frTable.reserve(std::min(scene.piecesExpected, kMostPiecesReserved)))
    return report.fail(5, Status::NoMemory);

  scene.sizingPass = false;
  const Fault fault = passOverScene(one);
  // The scratch is released before the fault is reported, so also when the second pass failed.
  scene.parentScratch.release();
  return report.finish(fault);
}

// The return value is 0 on all paths, so a caller has to look at `status`.
int vshpar(const int& kind, const Element& element, const int& hostWord, const int& serial, const int& visual,
           const Placement& placement, int& status) {
  const Report report = Report::icod("VSHPAR", status);
  if (run().scene.abortIntake) return 0;
  if (!run().scene.takingIn) {
    report.fail(1, Status::OutOfOrder);
    return 0;
  }

  HlrFrRecord instance;
  instance.elem = element;
  instance.hostWord = hostWord;
  instance.instSerial = serial;
  instance.visual = visual;
  // The intake object is gone when the lambda returns, so its unused arrays are released before
  // the status is acted on. An allocation that fails inside becomes a fault like any other.
  report.finish(unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] {
    return InstanceIntake{instance, placement}.take(kind == 1);
  }));

  // Lack of memory stops the whole intake, while a missing or too large box only marks the run and
  // lets the next instances in. Other failures stay in `status` alone.
  if (status == Status::NoMemory) {
    run().scene.abortIntake = true;
    run().runStatus = Status::NoMemory;
  } else if (status == platform::MathsStatus::NoBox || status == Status::TooLarge) {
    run().runStatus = Status::TooLarge;
  }
  iaofin();
  return 0;
}

// Answers for every piece that no earlier one was found, with an emptied record, so `classify`
// goes on to have each piece made.
int vshdit(const HlrFrRecord&, const int&, const int&, const int&, const HlrFrRecord*, int& found, HlrFrRecord& record,
           int& status) {
  found = 0;
  record = {};
  record.frData.start = 0;
  status = Status::Ok;
  return 0;
}

}  // namespace yelt
