/*
 * Holds what the kinds of reference share: building, checking, answering questions, copying edges
 * and dumping. Questions other than MigrationStatus() first pass through InitSolPath(), which
 * keeps its verdict in state_; those about B-rep elements get there through the derived
 * InitBrep(), which fills brep_ and groupCount_ on first need. origin_ selects the check and
 * decides whether lost lists can be looked up again. Without brep_, a groupCount_ of kUnresolved
 * means that a lookup found nothing, while 0 means that none has succeeded yet.
 */
#include "primitives/references/path.h"

#include "history/wires/composite_curves.h"
#include "platform/utilities.h"
#include "primitives/dumps.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/references/path_names.h"
#include "primitives/stored_blocks.h"
#include "support/elements.h"

namespace yelt {

using platform::RukLampadaire;
using references::solidOfPath;
using references::supportOfPath;

namespace {

constexpr int kForeignPrimitive = -3;

/// Whether `copy` found the room for the lists of a reference made from B-rep elements; reports it when it did not.
template <class Copy>
bool listsCopied(Copy copy) {
  if (unlessOutOfMemory(false, [&] {
        copy();
        return true;
      }))
    return true;
  platform::RukBftier(Status::NoMemory, "Echec Allocation BrepElem ou BrepConnexCard;");
  return false;
}

// Looks at the size and the first entry only; lists count from 1. The step tells the two failures
// apart: for the elements in checkBrep(), 9105 is an empty list and 9106 a first entry below 1.
Fault checkList(const RukRawCollint& list, int emptyStep) {
  if (list.Size() == 0) return {emptyStep, Status::WrongType};
  if (list[1] < 1) return {emptyStep + 1, Status::WrongType};
  return {};
}

const char* nameOfKind(int kind) {
  switch (kind) {
    case PathKind::EdgeOfTwoFaces: return "Path de type Fedge \n";
    case PathKind::Face: return "Path de type Fsur  \n";
    case PathKind::ReferencedFace: return "Path de type Rsur  \n";
    case PathKind::EdgesBetweenFaces: return "Path de type FsurFsur  \n";
    case PathKind::ReferencedEdge: return "Path de type Redge \n";
    default: return "";
  }
}

void dumpFaceName(const char* title, Element solid, int irel, const char* separator, int djrel) {
  int offset = 0;
  // When GetJrelFc() gives no offset the line is still printed, with a cumulated value of 0.
  const int jrel = RukSolPrimitive::GetJrelFc(solid, irel, offset) == Status::Ok ? addFaceCounts(offset, djrel) : 0;
  dumpStream() << title << irel << separator << djrel << " jrelcumule: " << jrel << "\n";
}

void dumpFacePath(const char* title, Element solid, Element path, const char* separator) {
  int irel = 0, djrel = 0;
  if (IJrelFromPath::Fsur(path, irel, djrel) == Status::Ok) dumpFaceName(title, solid, irel, separator, djrel);
}

void dumpEdgePath(Element solid, Element path) {
  int irel1 = 0, djrel1 = 0, irel2 = 0, djrel2 = 0;
  if (IJrelFromPath::AppuisRedge(path, irel1, djrel1, irel2, djrel2) != Status::Ok) return;
  dumpFaceName("==> Redge_cote1: IdJrel1= ", solid, irel1, ", ", djrel1);
  dumpFaceName("==> Redge_cote2: IdJrel2= ", solid, irel2, ", ", djrel2);
}

}  // namespace

std::optional<int> storedKindOf(Element path) {
  const auto* head = blockOf(path, Block::PathKind).record<platform::PathHead>();
  // A missing record gives no value instead of some kind number, so checkPathElement() can tell a
  // path without its block (9111) from one whose kind is refused (9112).
  return head ? std::optional{head->kind} : std::nullopt;
}

RukSolPath* newCopyOf(const RukSolPath& original) {
  // RukSolPath is abstract, so a copy has to be made as one of the concrete kinds listed here. A
  // new kind of reference must join the list.
  return copyAmong<RukSolRsur, RukSolRedge, RukSolFsurFsur>(original);
}

// Nothing is checked here. solid_ is left at 0 until checkPathElement() derives it from the path,
// so a bad element shows only at the first question.
RukSolPath::RukSolPath(KordynModel* model, Element context, Element path, Element path2)
    : model_(model), context_(context), path_(path), path2_(path2), origin_(PathOrigin::PathElement) {
  RukLampadaire(path, "Appel au constructeur 1 de SolPath ");
}

RukSolPath::RukSolPath(KordynModel* model, Element solid, int typApp, RukRawCollint* elements, RukRawCollint* cards,
                       int count)
    : model_(model), solid_(solid), kind_(typApp), groupCount_(count), origin_(PathOrigin::Brep) {
  RukLampadaire(solid, "Appel au constructeur 2 de SolPath ");
  if (elements && cards) {
    takeBrep(*elements, *cards);
  } else {
    platform::RukBftier(Status::WrongType, "Entree Nulle pour BrepElem ou BrepConnexCard;");
    // brep_ is still empty here and checkBrep() reads it without a test. Setting Failed now makes
    // InitSolPath() return before it gets that far.
    state_ = InitState::Failed;
  }
}

RukSolPath::RukSolPath(int typApp, Element brep, KordynModel* model, Element solid)
    : model_(model), solid_(solid), kind_(typApp), groupCount_(1), origin_(PathOrigin::Brep) {
  RukLampadaire(solid, "Appel au constructeur 3 de SolPath ");
  // One group of one element. A brep of 0 is stored as well and refused at the first question, by
  // step 9106 if the solid and the kind pass.
  takeBrep({brep}, {1});
}

RukSolPath::RukSolPath(int typApp, KordynModel* model, Element solid, Element context)
    : model_(model), solid_(solid), context_(context), kind_(typApp), origin_(PathOrigin::Nothing) {
  RukLampadaire(solid, "Appel au constructeur 4 de SolPath ");
}

// The third list, the support faces, starts empty; the edge kinds fill it afterwards through
// setEdgeContext().
void RukSolPath::takeBrep(const RukRawCollint& elements, const RukRawCollint& cards) {
  // A reference without its lists would be taken for one that is still to be resolved.
  if (!listsCopied([&] { brep_ = Brep{elements, cards, RukRawCollint{}}; })) state_ = InitState::Failed;
}

// model_ and origin_ have no default initialiser, so they are set here; the assignment copies the
// rest.
RukSolPath::RukSolPath(const RukSolPath& other) : model_(other.model_), origin_(other.origin_) { *this = other; }

// A copy that cannot have the room for the lists of a reference made from a path element looks them up again when
// asked, as after a change of context. One made from the lists themselves cannot, and fails its check as a reference
// built from them does.
RukSolPath& RukSolPath::operator=(const RukSolPath& other) {
  // Without this test, brep_.reset() below would destroy the lists about to be copied.
  if (this == &other) return *this;
  model_ = other.model_;
  solid_ = other.solid_;
  context_ = other.context_;
  kind_ = other.kind_;
  path_ = other.path_;
  path2_ = other.path2_;
  groupCount_ = other.groupCount_;
  state_ = other.state_;
  origin_ = other.origin_;
  brep_.reset();
  // An unresolved source, or one not looked up yet, has no lists; the groupCount_ copied above
  // already tells the two apart.
  if (!other.brep_) return *this;
  const auto copyLists = [&] { brep_ = other.brep_; };
  if (origin_ == PathOrigin::PathElement) {
    if (!unlessOutOfMemory(false, [&] {
          copyLists();
          return true;
        })) {
      brep_.reset();
      // Back to "not looked up". Had the source 3 groups, a count left at 3 would be given out by
      // GetAssociatedBrep() even if the new lookup failed.
      groupCount_ = 0;
    }
  } else if (!listsCopied(copyLists)) {
    brep_.reset();
    // The state_ copied above may be Ready, or Pending with checkBrep() still to read brep_. Both
    // would lead to lists that are not there.
    state_ = InitState::Failed;
  }
  return *this;
}

RukSolPath::~RukSolPath() { RukLampadaire(path_, "Appel au destructeur de SolPath "); }

// The check

int RukSolPath::InitSolPath() {
  // The verdict is final, good or bad, so a failed check is reported once and later questions just
  // get the stored state.
  if (state_ != InitState::Pending) return state_;
  // A reference made from nothing has nothing to check and becomes Ready.
  const Fault fault = origin_ == PathOrigin::PathElement ? checkPathElement()
                      : origin_ == PathOrigin::Brep      ? checkBrep()
                                                         : Fault{};
  if (fault) ClassReport::stepAndStatus("Echec InitSolPath ").fail(fault);
  return state_ = fault ? InitState::Failed : InitState::Ready;
}

Fault RukSolPath::checkPathElement() {
  if (path_ == 0) return {9110, Status::WrongType};
  const std::optional<int> kind = storedKindOf(path_);
  if (!kind) return {9111, Status::BadDefinition};
  // The refused kind travels in the status as its negative, cut to fit: a refused 40000 is
  // reported as -32767.
  if (!PathKind::isReference(*kind)) return {9112, statusOfBadKind(*kind)};
  // EdgesBetweenFaces was set by the constructor and describes the pair, whereas path_ stores only
  // its own kind. Overwriting it would lose the meaning of path2_.
  if (kind_ != PathKind::EdgesBetweenFaces) kind_ = *kind;
  if (parentCountOf(path_) == 0) return {9113, Status::WrongType};
  solid_ = solidOfPath(path_);
  if (typeOf(solid_) != ElementType::Solid) return {9114, Status::WrongType};
  return {};
}

Fault RukSolPath::checkBrep() const {
  if (solid_ == 0) return {9101, Status::WrongType};
  if (typeOf(solid_) != ElementType::Solid) return {9102, Status::WrongType};
  if (!PathKind::isReference(kind_)) return {9103, statusOfBadKind(kind_)};
  // brep_ can be read without a test: a constructor that could not store the lists has set Failed,
  // and then this check does not run.
  if (const Fault fault = checkList(brep_->elements, 9105)) return fault;
  return checkList(brep_->cards, 9108);
}

int RukSolPath::IsValid() { return isReady() ? Status::Ok : Status::WrongType; }

// What it was made from

int RukSolPath::GetInfosBase(KordynModel*& model, int& typApp, int& typInit, Element& context) {
  // When the check fails, the outputs stay as the caller left them. The getters below do the same.
  if (!isReady()) return Status::WrongType;
  model = model_;
  typApp = kind_;
  typInit = origin_;
  context = context_;
  return Status::Ok;
}

int RukSolPath::GetPathInfos(Element& path, Element& path2) {
  if (!isReady()) return Status::WrongType;
  path = path_;
  path2 = path2_;
  return Status::Ok;
}

int RukSolPath::GetTypApp(int& typApp) {
  // Has to precede the read: for a reference made from a path element, the check is what fills
  // kind_.
  if (!isReady()) return Status::WrongType;
  typApp = kind_;
  return Status::Ok;
}

int RukSolPath::GetTypInit(int& typInit) {
  if (!isReady()) return Status::WrongType;
  typInit = origin_;
  return Status::Ok;
}

int RukSolPath::GetFcAppui(Element& support1, Element& support2) {
  if (!isReady()) return Status::WrongType;
  support1 = support2 = 0;
  if (path_ == 0) return Status::BadArgument;
  support1 = supportOfPath(path_, 1);
  // A face has one support. For a pair of faces, each path gives its own support 1; for an edge
  // with a single path, that path gives supports 1 and 2.
  if (!PathKind::namesFaces(kind_)) support2 = path2_ != 0 ? supportOfPath(path2_, 1) : supportOfPath(path_, 2);
  return Status::Ok;
}

int RukSolPath::MigrationStatus(int, int& status) {
  status = 0;
  // Derived afresh, because this question skips the check and solid_ may not be filled yet.
  const Element solid = solidOfPath(path_);
  // The last parent of each path is left out: of 3 parents, supports 1 and 2 are tested. One
  // support that is not among the solid's parents settles the status, and the return value stays
  // Ok.
  for (Element path : {path_, path2_})
    for (int face : oneTo(parentCountOf(path) - 1))
      if (rankAmongParents(solid, supportOfPath(path, face)) == 0) status = kForeignPrimitive;
  return Status::Ok;
}

int RukSolPath::ModifyFcCtxt(Element context) {
  RukLampadaire(context, "Appel RukSolPath::ModifyFcCtxt");
  // Only a path element can be resolved again. A reference built from B-rep elements would lose
  // its lists for good by the reset below.
  if (!isReady() || origin_ != PathOrigin::PathElement) return Status::WrongType;
  context_ = context;
  // state_ stays Ready, since the check does not depend on the context. groupCount_ keeps its old
  // value until the next lookup.
  brep_.reset();
  return Status::Ok;
}

// What it names

int RukSolPath::GetAssociatedBrep(RukRawCollint* elements, RukRawCollint* cards, int& count) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukSolPath::GetAssociatedBrep ");
  // Gives the caller the count known so far even if a step below fails.
  count = groupCount_;
  if (!elements || !cards) return report.fail(9201, Status::WrongType);
  if (const int status = InitBrep()) return report.fail(9202, status);
  // Read again because InitBrep() may have changed it: a first question that finds two groups
  // turns 0 into 2, and one that finds nothing turns it into kUnresolved.
  count = groupCount_;
  if (isUnresolved()) return Status::Ok;
  elements->Append(brep_->elements);
  cards->Append(brep_->cards);
  return Status::Ok;
}

int RukSolPath::GetAssociatedBrep(RukRawCollint* elements) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukSolPath::GetAssociatedBrep ");
  if (!elements) return report.fail(9301, Status::WrongType);
  if (const int status = InitBrep()) return report.fail(9302, status);
  // With no count to return, a reference that names nothing shows only as Ok with the list
  // unchanged.
  if (!isUnresolved()) elements->Append(brep_->elements);
  return Status::Ok;
}

void RukSolPath::setEdgeContext(Element context, const RukRawCollint* supportFaces) {
  context_ = context;
  // Called once the base constructor has run. If that failed there is no brep_ to add to, and a
  // null supportFaces is accepted and leaves the list empty.
  if (brep_ && supportFaces && !listsCopied([&] { brep_->supportFaces = *supportFaces; })) state_ = InitState::Failed;
}

int RukSolPath::copyEdges(const char* message, RukRawCollint* elements, RukRawCollint* cards, int& count) {
  const auto report = ClassReport::wideStepAndStatus(message);
  if (const int status = InitBrep()) return report.fail(9201, status);
  // Tested before the list pointers, so a reference that names nothing gets its answer even with
  // null lists.
  if (isUnresolved()) {
    count = kUnresolved;
    return Status::Ok;
  }
  if (!elements || !cards) return report.fail(9202, Status::WrongType);

  for (Element curve : brep_->elements) {
    Element copy = 0;
    int error = 0;
    dplccv(curve, platform::Placement{}, copy, error);
    // Copies already appended stay in elements while cards has gained nothing: a failure on the
    // third curve leaves two. After a failure the two lists must not be read together.
    if (error != Status::Ok) return report.fail(9203, error);
    elements->Append(copy);
  }
  // The copies follow the order of the originals, so the group sizes apply to them unchanged.
  cards->Append(brep_->cards);
  return Status::Ok;
}

int RukSolPath::giveSupportFaces(const char* message, RukRawCollint* faces) {
  const auto report = ClassReport::wideStepAndStatus(message);
  if (const int status = InitBrep()) return report.fail(9301, status);
  if (isUnresolved()) return Status::Ok;
  if (!faces) return report.fail(9302, Status::WrongType);
  // Adds nothing, and still answers Ok, for a reference built from B-rep elements without support
  // faces.
  faces->Append(brep_->supportFaces);
  return Status::Ok;
}

// The dump

void RukSolPath::Dump() {
  // Runs the check but not InitBrep(), so dumping never starts a lookup and shows only what is
  // known so far.
  if (!isReady()) {
    dumpStream() << "Erreur InitSolPath\n";
    return;
  }
  dumpStream() << nameOfKind(kind_);
  if (origin_ == PathOrigin::PathElement) dumpPathElements();
  if (origin_ == PathOrigin::Brep)
    dumpStream() << "Path sans Element Yelt " << kind_ << "\nSolide de travail " << solid_ << "\n";

  if (brep_) dumpBrep();
  if (!brep_ && groupCount_ == 0) dumpStream() << "Pas encore d'elements Topologiques associes \n";
  if (!brep_ && isUnresolved()) dumpStream() << "Path irresolu \n";
}

void RukSolPath::dumpPathElements() const {
  dumpStream() << "Solide de travail " << solid_ << " en contexte Fc: " << context_ << "\n";
  // A pair prints both of its faces and stops here, as the single-path lines below would show
  // path_ alone.
  if (kind_ == PathKind::EdgesBetweenFaces) {
    dumpStream() << "Jele de la 1er Fsur " << path_ << " et 2eme Fsur " << path2_ << "\n";
    dumpFacePath("==> Fsur1: IdJrel1= ", solid_, path_, ",");
    dumpFacePath("==> Fsur2: IdJrel2= ", solid_, path2_, ", ");
    return;
  }
  dumpStream() << "Jele du Path " << path_ << "\n";
  if (kind_ == PathKind::ReferencedEdge) dumpEdgePath(solid_, path_);
  if (kind_ == PathKind::Face) dumpFacePath("==> Fsur: IdJrel= ", solid_, path_, ",");
}

void RukSolPath::dumpBrep() const {
  const RukRawCollint& elements = brep_->elements;
  dumpStream() << "Nombre d'elements Brep " << elements.Size() << " en " << groupCount_ << " composantes \n";
  // Runs on across the groups. With sizes 2 and 3, group 2 starts at element 3; if only 4 elements
  // exist, its heading still says 3 but elements 3 and 4 are all it lists.
  int next = 1;
  for (int group : oneTo(brep_->cards.Size())) {
    const int size = brep_->cards[group];
    dumpStream() << "   Nb element de la Composante " << group << " = " << size << "\n";
    // A caller's group sizes need not add up to its elements.
    for (int left = size; left > 0 && next <= elements.Size(); --left, ++next)
      dumpStream() << "      Element Topo(" << next << ") de Jele = " << elements[next] << "\n";
  }
}

}  // namespace yelt
