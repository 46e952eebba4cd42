/*
 * Holds the neutral elements, faces, angle and direction of a draft constraint, and replaces the
 * neutrals that the draft cannot use as references. The constructor and the assignment fill two
 * owned lists, neutrals_ and faces_, and ready_ tells whether both could be kept; checkNeutrals
 * refuses to run without it. CheckNeutral looks for the face of each neutral reference in the
 * input body and swaps the reference for a bare surface when it is not there. Faces are edited in
 * two steps: ResetInit may leave empty places, then TassInit closes them and may turn the
 * constraint off.
 */
#include "primitives/features/draft_constraints.h"

#include "platform/topology.h"
#include "primitives/features/feature_frame.h"
#include "primitives/queries/branch_forms.h"
#include "primitives/queries/history_lines.h"
#include "primitives/queries/solids.h"
#include "primitives/references/labels.h"
#include "primitives/references/path_names.h"

namespace yelt {

using namespace features;
using platform::RukBftier;

namespace {

// Dump prints this type without a warning; nothing else here depends on it.
constexpr int kOrdinaryType = 1;
// Passed to RukBftier when TassInit finds no face left.
constexpr int kAllFacesGone = 333;
constexpr auto kNoNeutralArray = ClassReport::statusOnly("RukSolDraftContrainte::GetNeutre pointeur nul ");
constexpr auto kNoFaceArray = ClassReport::statusOnly("RukSolDraftContrainte::GetInit pointeur nul ");

/// 0 for a null reference, and for one without a path element.
Element pathElementOf(RukSolPath* reference) {
  Element path = 0, second = 0;
  if (reference) reference->GetPathInfos(path, second);
  return path;
}

// Keeps a failing status as it is, but turns Ok into HostError, for the cases where a call
// succeeds and its result is still unusable, such as a history without lines.
Fault checkFault(int step, int status) { return {step, status != Status::Ok ? status : Status::HostError}; }

}  // namespace

// A constructor has no status to return, so a lack of memory shows in ready_, which becomes true
// only once both lists are filled.
RukSolDraftContrainte::RukSolDraftContrainte(Element solid, Element primitive, int type, int directionKind,
                                             int neutralCount, RukSolPrimParent** neutrals, int faceCount,
                                             RukSolRsur** faces, double angle, int jointCount, const double* direction)
    : solid_(solid),
      primitive_(primitive),
      type_(type),
      directionKind_(directionKind),
      angle_(angle),
      direction_(Vec3::from(direction)),
      jointCount_(jointCount) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur Constructeur DraftContrainte ");
  // The neutrals go in unfiltered; only the faces are checked for repeats.
  if (!neutrals_.appendAll({neutrals, neutralCount})) {
    // The neutrals are ours even so.
    for (RukSolPrimParent* neutral : Table{neutrals, neutralCount}) delete neutral;
    report.fail(9001, Status::NoMemory);
  } else if (!keepDistinctFaces({faces, faceCount})) {
    report.fail(9002, Status::NoMemory);
  } else {
    ready_ = true;
  }
}

// Keeps the first face for each path element. Faces with paths 7, 0, 7 and 9 leave two in the
// list, for 7 and 9: the second has no path, and the third is reported as a repeat of place 0.
bool RukSolDraftContrainte::keepDistinctFaces(Table<RukSolRsur*> faces) {
  std::vector<Element> keptPaths;
  // With room for every face taken first, the push_back below has no allocation left that could
  // throw.
  if (!faces_.reserve(faces.size()) || !tryReserve(keptPaths, faces.size())) return false;
  for (RukSolRsur* face : faces) {
    const Element path = pathElementOf(face);
    if (path == 0) continue;
    if (const auto earlier = std::find(keptPaths.begin(), keptPaths.end(), path); earlier != keptPaths.end()) {
      // The number reported is the place among the kept paths, from 0, not the place in the
      // caller's array.
      RukBftier(static_cast<int>(earlier - keptPaths.begin()), "RukSolDraftContrainte::cstr Init en double ");
      continue;
    }
    if (!faces_.append({face})) return false;
    keptPaths.push_back(path);
  }
  return true;
}

// The lists are left out of the initialisers: they start empty, and the assignment copies them
// with its own handling of failure.
RukSolDraftContrainte::RukSolDraftContrainte(const RukSolDraftContrainte& other)
    : solid_(other.solid_),
      primitive_(other.primitive_),
      type_(other.type_),
      directionKind_(other.directionKind_),
      angle_(other.angle_),
      direction_(other.direction_),
      jointCount_(other.jointCount_) {
  *this = other;
}

// A copy that cannot have the room for its neutral elements or its faces is not ready, as when the constructor cannot
// keep them.
RukSolDraftContrainte& RukSolDraftContrainte::operator=(const RukSolDraftContrainte& other) {
  if (this == &other) return *this;
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur Constructeur DraftContrainte ");
  ready_ = other.ready_;
  activity_ = other.activity_;
  solid_ = other.solid_;
  primitive_ = other.primitive_;
  type_ = other.type_;
  directionKind_ = other.directionKind_;
  angle_ = other.angle_;
  direction_ = other.direction_;
  jointCount_ = other.jointCount_;
  if (!neutrals_.copyFrom(other.neutrals_)) {
    // The old faces go as well, so that they do not stand beside the angle and type just taken
    // from the other constraint.
    faces_.clear();
    ready_ = false;
    report.fail(9001, Status::NoMemory);
  } else if (!faces_.copyFrom(other.faces_)) {
    // The neutrals were already copied at this point; dropping them keeps a failed copy from being
    // half filled.
    neutrals_.clear();
    ready_ = false;
    report.fail(9002, Status::NoMemory);
  }
  return *this;
}
RukSolDraftContrainte::~RukSolDraftContrainte() = default;

int RukSolDraftContrainte::GetCstType(int& type) { return answer(type_, type); }
int RukSolDraftContrainte::GetAngle(double& angle) { return answer(angle_, angle); }
int RukSolDraftContrainte::GetNbJoint(int& count) { return answer(jointCount_, count); }
int RukSolDraftContrainte::GetNbNeutre(int& count) { return answer(neutrals_.size(), count); }
int RukSolDraftContrainte::GetNbInit(int& count) { return answer(faces_.size(), count); }
int RukSolDraftContrainte::IsActive() { return activity_; }

int RukSolDraftContrainte::GetPullingDirection(int& kind, double* direction) {
  direction_.copyTo(direction);
  return answer(directionKind_, kind);
}

int RukSolDraftContrainte::SetActivity(int activity) {
  // A value other than 1 or -1, such as 0, is reported and leaves activity_ unchanged.
  return setSign(activity, activity_, "RukSolDraftContrainte::SetActivity valeur non admise ", Status::BadArgument);
}

// Neutrals

int RukSolDraftContrainte::GetNeutre(RukSolPrimParent**& neutrals) {
  if (!neutrals || neutrals_.empty()) return kNoNeutralArray.fail(0, Status::BadArgument);
  neutrals_.lend(neutrals);
  return Status::Ok;
}

int RukSolDraftContrainte::GetNeutre(Element*& neutrals) {
  if (!neutrals || neutrals_.empty()) return kNoNeutralArray.fail(0, Status::BadArgument);
  for (int number : neutrals_.numbers()) {
    const RukSolPrimParent* neutral = neutrals_[number];
    // Number 1 goes to place 0. A null neutral gives 0, a reference its path element, and an
    // explicit neutral its own element.
    neutrals[number - 1] = !neutral               ? 0
                           : neutral->reference() ? pathElementOf(neutral->reference())
                                                  : neutral->element();
  }
  return Status::Ok;
}

int RukSolDraftContrainte::CheckNeutral() {
  return ClassReport::wideStepAndStatus("Erreur CRukSolDraftContrainte::CheckNeutral").finish(checkNeutrals());
}

// Finds the history branch of the draft itself, then tests each neutral reference against it. The
// first failure ends the loop, so later neutrals stay untested.
Fault RukSolDraftContrainte::checkNeutrals() {
  if (!ready_) return {9300, Status::NoMemory};
  const SolidInfos infos = solidInfosOf(solid_);
  const int lineCount = infos.historyLength;
  if (infos.status != Status::Ok || lineCount < 1) return checkFault(9301, infos.status);
  std::vector<int> lines;
  // Three ints for each history line: 4 lines need 12.
  if (!tryResize(lines, 3 * lineCount)) return {9302, Status::NoMemory};
  if (const int status = GetHistory(solid_, lines.data())) return {9303, status};
  int branch = 0, line = 0;
  const int status = CoBrancheStandard(rankAmongParents(solid_, primitive_), lineCount, lines.data(), branch, line);
  // The branch decides, not the status: a branch of 0 is a failure even when the status is Ok.
  if (branch == 0) return checkFault(9304, status);

  for (int number : neutrals_.numbers()) {
    RukSolPath* neutral = neutrals_[number] ? neutrals_[number]->reference() : nullptr;
    // Null places and neutrals that are already explicit need no test.
    if (!neutral) continue;
    Element support = 0, second = 0;
    neutral->GetFcAppui(support, second);
    const int irel = rankAmongParents(solid_, support);
    bool usable = false;
    // A support outside the branch leaves usable false without a search, and the neutral goes
    // straight to makeExplicit.
    if (PrimDansBranche(lines.data(), lineCount, irel, branch))
      if (const Fault fault = findInInput(*neutral, irel, usable)) return fault;
    if (!usable)
      if (const Fault fault = makeExplicit(number)) return fault;
  }
  return {};
}

Fault RukSolDraftContrainte::findInInput(RukSolPath& neutral, int irel, bool& found) const {
  const Element path = pathElementOf(&neutral);
  if (path == 0) return checkFault(9308, Status::Ok);
  int namedIrel = 0, djrel = 0;
  if (const int status = IJrelFromPath::Fsur(path, namedIrel, djrel)) return {9309, status};
  // The path must name the same parent as the support that the caller ranked, because djrel has a
  // meaning only under that parent.
  if (namedIrel != irel || djrel < 0) return checkFault(9310, Status::Ok);

  Element input = 0;
  if (const int status = GetBrepByD11(BranchMode::Sibling, solid_, primitive_, 0, input)) return {9311, status};
  int svl = 0;
  if (const int status =
          GetSvlFromIJrel(LabelSearch::First, input, irel, addFaceCounts(djrel, kKeyOffset), svl, nullptr))
    return {9312, status};
  // A label of 0 is not a failure: it tells the caller that the input body lacks the face, so the
  // neutral is made explicit.
  found = svl != 0;
  return {};
}

// Resolves the reference in a changed context, takes the surface under the first face found and
// puts a parent made from that surface in its place. The neutral must be a reference, which
// checkNeutrals has tested.
Fault RukSolDraftContrainte::makeExplicit(int number) {
  constexpr Element kOwnPrimitive = -1;
  RukBftier(-primitive_, "RukSolDraftContrainte::CheckNeutral on passe en neutral explicite");
  RukSolPath& neutral = *neutrals_[number]->reference();
  neutral.ModifyFcCtxt(kOwnPrimitive);
  RukRawCollint faces;
  if (const int status = neutral.GetAssociatedBrep(&faces)) return {9305, status};
  if (faces.Size() == 0) return checkFault(9306, Status::Ok);

  Element surface = 0;
  int surfaceType = 0;
  platform::recfon(faces[1], surface, surfaceType);
  RukSolPrimParent* replacement = surface != 0 ? new (std::nothrow) RukSolPrimParent(nullptr, surface) : nullptr;
  // A missing surface and a lack of memory both end here, as step 9307 with HostError.
  if (!replacement) return checkFault(9307, Status::Ok);
  // The old reference must not be used after this, since the list owned it and has let it go.
  neutrals_.replace(number, replacement);
  return {};
}

// Faces

int RukSolDraftContrainte::GetInit(RukSolRsur**& faces) {
  if (!faces) return kNoFaceArray.fail(0, Status::BadArgument);
  faces_.lend(faces);
  return Status::Ok;
}

int RukSolDraftContrainte::GetInit(Element*& paths) {
  if (!paths) return kNoFaceArray.fail(0, Status::BadArgument);
  for (int number : faces_.numbers()) paths[number - 1] = pathElementOf(faces_[number]);
  return Status::Ok;
}

// A null face leaves an empty place that still counts in GetNbInit and reads as 0 in the array of
// paths, until TassInit removes it.
int RukSolDraftContrainte::ResetInit(int index, RukSolRsur* face) {
  if (index < 0 || index >= faces_.size())
    return ClassReport::statusOnly("RukSolDraftContrainte::ResetInit valeur non admise ").fail(0, Status::BadArgument);
  // The index counts from 0 and the list from 1, so index 0 replaces number 1.
  faces_.replace(index + 1, face);
  return Status::Ok;
}

int RukSolDraftContrainte::TassInit(int& emptied) {
  // Later faces move up: with place 2 of 4 empty, number 3 becomes number 2, so an index taken
  // before this call may point to another face.
  faces_.removeEmptyPlaces();
  emptied = faces_.empty();
  if (emptied) {
    RukBftier(kAllFacesGone, "RukSolDraftContrainte::ResetInit inactive cst entiere ");
    // Only SetActivity, or assigning another constraint, can make it active again.
    activity_ = -1;
  }
  return Status::Ok;
}

// The dump

void features::dumpParent(RukSolPrimParent& parent, int number, const char* elementTitle, const char* referenceTitle) {
  if (RukSolPath* reference = parent.reference()) {
    dumpStream() << referenceTitle << number << "] = \n";
    reference->Dump();
  } else {
    dumpStream() << elementTitle << number << "] = " << parent.element() << "\n";
  }
}

void RukSolDraftContrainte::Dump() {
  dumpStream() << "*****Contrainte de Depouille - Angle   " << angle_ << "\n";
  // An unusual type or joint count only adds a warning; the rest is printed all the same.
  if (type_ != kOrdinaryType) dumpStream() << "Contrainte bizarre type " << type_ << kWarningRule;
  if (jointCount_ != 0) dumpStream() << "Contrainte bizarre joint " << jointCount_ << kWarningRule;
  dumpStream() << "Direction de depouille " << direction_ << "\nNombre de neutres " << neutrals_.size() << "\n";
  for (int number : neutrals_.numbers()) {
    if (neutrals_[number])
      dumpParent(*neutrals_[number], number, "Neutre explicite [", "Neutre Path [");
    else
      dumpStream() << " ...... Neutre est NULL\n";
  }
  dumpStream() << "Nombre de faces a depouiller " << faces_.size() << "\n";
  dumpFaces(faces_, "(Rsur) Face [");
  dumpStream() << kClosingRule;
}

}  // namespace yelt
