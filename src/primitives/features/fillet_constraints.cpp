/*
 * Implements the edge, two-face and three-face constraints of a fillet on a common base that keeps
 * path references in one flat list. Each kind stores its paths in groups of a fixed size, one, two
 * or three, and the base turns group numbers into places in that list. A constructor passes its
 * first group to `start`, later groups come in through `addGroup`, and reads go through
 * `giveGroup` and `giveGroupCount`. The `ready_` flag links these steps: `start` raises it on
 * success, a copy that runs out of memory lowers it, and without it paths and radii can be neither
 * read nor added. The base's identity and activity calls do not consult it.
 */
#include "primitives/features/fillet_constraints.h"

#include "primitives/features/feature_frame.h"

namespace yelt {

using features::kClosingRule;
using platform::RukLampadaire;

namespace {

// Given back, with no report and with the output arguments untouched, when a constraint's
// construction or copy did not succeed.
constexpr int kNotReady = 1;

const char* titleOfEdgeConstraint(int type) {
  switch (type) {
    case FilletFsurFsur: return "*****Contrainte de Fillet FsurFsur \n";
    case FilletRedge: return "*****Contrainte de Fillet Redge \n";
    case FilletVariable: return "*****Contrainte de Fillet Variable \n";
    case FilletRolling: return "*****Contrainte de Fillet Rolling \n";
    case FilletLaw: return "*****Contrainte de Fillet Law \n";
    default: return "";
  }
}

// One null is enough to refuse a whole group, since a group with a gap would be useless to a
// caller that reads it back as a pair or triple.
bool hasNull(std::initializer_list<RukSolPath*> paths) { return std::count(paths.begin(), paths.end(), nullptr) != 0; }

}  // namespace

CstRayon& CstRayon::operator=(const CstRayon&) = default;

RukSolFilletContrainte* newCopyOf(const RukSolFilletContrainte& original) {
  return copyAmong<RukSolFilletCstRedge, RukSolFilletCstFaceFace, RukSolFilletCstTritangent>(original);
}

RukSolFilletContrainte::RukSolFilletContrainte(Element solid, Element primitive, int type, int propagation)
    : type_(type), solid_(solid), primitive_(primitive), propagation_(propagation) {
  RukLampadaire(solid, "Appel au constructeur 1 de RukSolFilletContrainte ");
}

// The initialisers set the identity fields, then the assignment below brings over the rest,
// including the paths, so that the handling of a failed path copy exists once.
RukSolFilletContrainte::RukSolFilletContrainte(const RukSolFilletContrainte& other)
    : type_(other.type_), solid_(other.solid_), primitive_(other.primitive_), propagation_(other.propagation_) {
  *this = other;
}

// A copy that cannot have the room for its references is not ready, as when the constructor cannot keep them. The
// kinds report it.
RukSolFilletContrainte& RukSolFilletContrainte::operator=(const RukSolFilletContrainte& other) {
  // Without this guard the path list would be copied onto itself.
  if (this == &other) return *this;
  ready_ = other.ready_;
  type_ = other.type_;
  activity_ = other.activity_;
  solid_ = other.solid_;
  primitive_ = other.primitive_;
  propagation_ = other.propagation_;
  // Counted in groups, not paths, so it means the same in the copy only because both have the same
  // group size.
  room_ = other.room_;
  // The flag is only ever lowered here: a source that was not ready gives a copy that is not
  // ready, even when its paths copy well.
  if (!paths_.copyFrom(other.paths_)) ready_ = false;
  return *this;
}

// Compares the two flags, so it must run after everything is copied. Copying a source that was
// already not ready stays silent, because nothing was lost in the copy.
void RukSolFilletContrainte::reportLostCopy(const RukSolFilletContrainte& other, const char* message) const {
  if (other.ready_ && !ready_) ClassReport::wideStepAndStatus(message).fail(9001, Status::NoMemory);
}
RukSolFilletContrainte::~RukSolFilletContrainte() = default;

// Answers even for a constraint that is not ready, because these values come straight from the
// constructor and do not depend on the paths.
int RukSolFilletContrainte::GetInfosBase(Element& solid, Element& primitive, int& type, int& propagation) {
  solid = solid_;
  primitive = primitive_;
  type = type_;
  propagation = propagation_;
  return Status::Ok;
}

int RukSolFilletContrainte::GetCstType() { return type_; }
int RukSolFilletContrainte::IsPropagable() { return propagation_; }
int RukSolFilletContrainte::IsActive() { return activity_; }

int RukSolFilletContrainte::SetActivity(int activity) {
  return features::setSign(activity, activity_, "RukSolFilletContrainte::SetActivity valeur non admise ",
                           Status::BadArgument);
}

void RukSolFilletContrainte::DumpGeneral() {
  dumpStream() << " Solide " << solid_ << " Primitive " << primitive_ << " Type de Contrainte " << type_
               << " Propagation " << propagation_ << "\n";
}

// A constraint that fails still owns what it was given.
void RukSolFilletContrainte::start(const char* message, PathGroup first, bool hasRadii, int room) {
  const auto report = ClassReport::wideStepAndStatus(message);
  room_ = room;
  // Room is reserved for whole groups, so the product is in paths: a room of 1 with three paths
  // per group asks for 3 places.
  if (!paths_.reserve(room * static_cast<int>(first.size())) || !paths_.append(first)) {
    // The list did not take these paths, so they are deleted here to honour the ownership that
    // passed to the constraint. Deleting a null one is harmless.
    for (RukSolPath* path : first) delete path;
    report.fail(9001, Status::NoMemory);
  } else if (hasNull(first)) {
    // Tested after the append, so the valid paths of a group with a null in it are already in the
    // list and are not deleted here. This test also comes before the radii, so a constraint
    // lacking both reports 9002, not 9003.
    report.fail(9002, Status::WrongType);
  } else if (!hasRadii) {
    report.fail(9003, Status::WrongType);
  } else {
    ready_ = true;
  }
}

int RukSolFilletContrainte::addGroup(const char* message, PathGroup group) {
  const auto report = ClassReport::wideStepAndStatus(message);
  if (!ready_) return kNotReady;
  // A full constraint grows before it looks at what it is given.
  const int groupSize = static_cast<int>(group.size());
  // Both sides are in paths, while `room_` is in groups. For a three-face constraint with room 1,
  // the first added triple finds 3 >= 1 * 3, so the room grows to 2 * 1 + 50 = 52 groups, or 156
  // paths.
  if (paths_.size() >= room_ * groupSize) {
    const int grown = 2 * room_ + 50;
    if (!paths_.reserve(grown * groupSize)) return report.fail(9201, Status::NoMemory);
    // Raised only once the reserve has succeeded, so after a failure it still matches what the
    // list can hold.
    room_ = grown;
  }
  if (hasNull(group)) return report.fail(9202, Status::NoMemory);
  return paths_.append(group) ? Status::Ok : report.fail(9201, Status::NoMemory);
}

// Paths are added a whole group at a time, so the division is exact: 4 paths in pairs count as 2.
int RukSolFilletContrainte::giveGroupCount(int groupSize, int& count) const {
  if (!ready_) return kNotReady;
  count = paths_.size() / groupSize;
  return Status::Ok;
}

int RukSolFilletContrainte::giveGroup(const char* message, int number,
                                      std::initializer_list<RukSolPath**> group) const {
  const int groupSize = static_cast<int>(group.size());
  if (!ready_) return kNotReady;
  // Groups are numbered from 1. Out of range reports 9101 and leaves the caller's pointers as they
  // were.
  if (number < 1 || number > paths_.size() / groupSize)
    return ClassReport::wideStepAndStatus(message).fail(9101, Status::BadMode);
  // Places also start at 1, hence the increment before each read. Pair number 2 starts from place
  // 2 and reads 3 and 4; triple number 2 starts from 3 and reads 4, 5 and 6.
  int place = (number - 1) * groupSize;
  for (RukSolPath** path : group) *path = paths_[++place];
  return Status::Ok;
}

// Null entries are skipped, so the output can show fewer paths than the count printed before it.
void RukSolFilletContrainte::dumpPaths() const {
  for (int number : paths_.numbers())
    if (RukSolPath* path = paths_[number]) path->Dump();
}

// Edges

RukSolFilletCstRedge::Radii::Radii(const Radii& other)
    : records(other.records ? new (std::nothrow) CstRayon[other.all().size()] : nullptr), count(other.count) {
  // The allocation gives null instead of throwing, and `count` is kept even then. `noteCopy`
  // recognises the failure by the missing records.
  if (records) std::copy_n(other.records.get(), other.all().size(), records.get());
}

// The argument is already a full copy, so swapping is enough and the old records are freed along
// with it. If that copy had no memory for its records, this object ends up without any.
RukSolFilletCstRedge::Radii& RukSolFilletCstRedge::Radii::operator=(Radii other) noexcept {
  records.swap(other.records);
  count = other.count;
  return *this;
}

RukSolFilletCstRedge::RukSolFilletCstRedge(Element solid, Element primitive, int type, int propagation,
                                           RukSolPath* path, int radiusType, int radiusCount, CstRayon* radii)
    : RukSolFilletContrainte(solid, primitive, type, propagation), radiusType_(radiusType), radii_(radii, radiusCount) {
  RukLampadaire(primitive, "RukSolFilletCstRedge::constructeur;");
  // Radius records are required except for a rolling constraint, which may pass null.
  start("Erreur Constructeur RukSolFilletCstRedge ", {path}, radii || type == FilletRolling);
}

RukSolFilletCstRedge::RukSolFilletCstRedge(const RukSolFilletCstRedge& other)
    : RukSolFilletContrainte(other),
      orientation_(other.orientation_),
      radiusType_(other.radiusType_),
      radii_(other.radii_) {
  // Runs last, when both the base and the radii have been copied, because either of them can have
  // failed.
  noteCopy(other);
}

RukSolFilletCstRedge& RukSolFilletCstRedge::operator=(const RukSolFilletCstRedge& other) {
  if (this == &other) return *this;
  RukSolFilletContrainte::operator=(other);
  orientation_ = other.orientation_;
  radiusType_ = other.radiusType_;
  radii_ = other.radii_;
  noteCopy(other);
  return *this;
}

// Without its radii a copy keeps no references either.
void RukSolFilletCstRedge::noteCopy(const RukSolFilletCstRedge& other) {
  // Missing records count as a failure only if the source had some; a rolling constraint without
  // radii copies normally.
  if (other.radii_.records && !radii_.records) {
    // Must come before the report below, which fires only if this flag has dropped.
    ready_ = false;
    paths_.clear();
  }
  reportLostCopy(other, "Erreur Constructeur RukSolFilletCstRedge ");
}
RukSolFilletCstRedge::~RukSolFilletCstRedge() = default;

// The array handed out still belongs to the constraint, so the caller must not delete it, and
// assigning to the constraint replaces it. It is null for a rolling constraint built without
// radii.
int RukSolFilletCstRedge::GetCstRadius(int& radiusType, int& count, CstRayon*& radii) {
  if (!ready_) return kNotReady;
  radiusType = radiusType_;
  count = radii_.count;
  radii = radii_.records.get();
  return Status::Ok;
}

int RukSolFilletCstRedge::GetOrientation(int& orientation) {
  if (!ready_) return kNotReady;
  orientation = orientation_;
  return Status::Ok;
}

int RukSolFilletCstRedge::SetOrientation(int orientation) {
  if (!ready_) return kNotReady;
  orientation_ = orientation;
  return Status::Ok;
}

int RukSolFilletCstRedge::GetNbPath(int& count) { return giveGroupCount(1, count); }
int RukSolFilletCstRedge::AddPath(RukSolPath* path) { return addGroup("RukSolFilletCstRedge::AddPath", {path}); }

int RukSolFilletCstRedge::GetPath(int number, RukSolPath*& path) {
  return giveGroup("RukSolFilletCstRedge::GetPath", number, {&path});
}

int RukSolFilletCstRedge::DelPath(int number) {
  return ready_ ? features::deletePath(paths_, number, "RukSolFilletCstRedge::DelPath") : kNotReady;
}

// Closes the gaps in the list, so a path behind a gap moves to a lower number and numbers a caller
// kept from before may no longer fit.
int RukSolFilletCstRedge::TassPath() {
  if (!ready_) return kNotReady;
  paths_.removeEmptyPlaces();
  return Status::Ok;
}

void RukSolFilletCstRedge::Dump() {
  if (!ready_) return;
  dumpStream() << titleOfEdgeConstraint(type_);
  DumpGeneral();
  dumpStream() << " Nombre de paths : " << paths_.size() << "\n";
  dumpPaths();
  // Only a rolling constraint may come without radius records; an empty array still has its header line.
  if (radii_.records) dumpRadii();
  dumpStream() << kClosingRule;
}

// The comparisons below rely on the numeric order of the constraint types, so a new type's value
// decides what is printed for it. An edge type prints the orientation, types above it add lambda,
// and types above the variable one add the tangent too.
void RukSolFilletCstRedge::dumpRadii() const {
  if (type_ == FilletFsurFsur) {
    if (!radii_.all().empty()) dumpStream() << "Rayons " << radii_.all()[1].radius << "\n";
    return;
  }
  dumpStream() << "Type de rayon " << radiusType_ << " nombre de rayons " << radii_.count << "\n";
  int number = 0;
  for (const CstRayon& point : radii_.all()) {
    dumpStream() << " Rayon " << ++number << " : " << point.radius << "\n";
    if (type_ == FilletRedge) dumpStream() << " orientation " << orientation_ << "\n";
    if (type_ > FilletRedge) dumpStream() << " orientation " << orientation_ << " lambda " << point.lambda << "\n";
    if (type_ > FilletVariable)
      dumpStream() << " Type de tangente " << point.tangentType << " tangente " << point.tangent << "\n";
  }
}

// Two faces

RukSolFilletCstFaceFace::RukSolFilletCstFaceFace(Element solid, Element primitive, int type, int propagation,
                                                 RukSolPath* first, RukSolPath* second, double radius)
    : RukSolFilletContrainte(solid, primitive, type, propagation), radius_(radius) {
  RukLampadaire(primitive, "RukSolFilletCstFaceFace::constructeur;");
  // Both paths go in as one group, so a null in either one leaves the whole constraint not ready.
  start("Erreur Constructeur RukSolFilletCstFaceFace ", {first, second});
}

RukSolFilletCstFaceFace::RukSolFilletCstFaceFace(const RukSolFilletCstFaceFace& other)
    : RukSolFilletContrainte(other), radius_(other.radius_) {
  // The base has settled `ready_` by now, and the radius is a plain number whose copy cannot fail.
  reportLostCopy(other, "Erreur Constructeur RukSolFilletCstFaceFace ");
}

RukSolFilletCstFaceFace& RukSolFilletCstFaceFace::operator=(const RukSolFilletCstFaceFace& other) {
  if (this == &other) return *this;
  RukSolFilletContrainte::operator=(other);
  radius_ = other.radius_;
  reportLostCopy(other, "Erreur Constructeur RukSolFilletCstFaceFace ");
  return *this;
}
RukSolFilletCstFaceFace::~RukSolFilletCstFaceFace() = default;

int RukSolFilletCstFaceFace::GetRadius(double& radius) {
  if (!ready_) return kNotReady;
  radius = radius_;
  return Status::Ok;
}

int RukSolFilletCstFaceFace::GetNbPath(int& pairCount) { return giveGroupCount(2, pairCount); }

int RukSolFilletCstFaceFace::GetPath(int number, RukSolPath*& first, RukSolPath*& second) {
  return giveGroup("RukSolFilletCstFaceFace::GetPath", number, {&first, &second});
}

int RukSolFilletCstFaceFace::AddPath(RukSolPath* first, RukSolPath* second) {
  return addGroup("RukSolFilletCstFaceFace::AddPath", {first, second});
}

void RukSolFilletCstFaceFace::Dump() {
  if (!ready_) return;
  dumpStream() << "*****Contrainte de Fillet FaceFace de Rayon " << radius_ << "\n";
  DumpGeneral();
  dumpPaths();
  dumpStream() << kClosingRule;
}

// Three faces

RukSolFilletCstTritangent::RukSolFilletCstTritangent(Element solid, Element primitive, int type, int propagation,
                                                     RukSolPath* first, RukSolPath* second, RukSolPath* third)
    : RukSolFilletContrainte(solid, primitive, type, propagation) {
  RukLampadaire(primitive, "RukSolFilletCstTritangent::constructeur;");
  // There are no radius records to require, hence `true`. Room for one triple is enough to begin
  // with, and the first `AddPath` makes it grow.
  start("Erreur Constructeur RukSolFilletCstTritangent ", {first, second, third}, true, 1);
}

RukSolFilletCstTritangent::RukSolFilletCstTritangent(const RukSolFilletCstTritangent& other)
    : RukSolFilletContrainte(other) {
  reportLostCopy(other, "Erreur Constructeur RukSolFilletCstTritangent ");
}

RukSolFilletCstTritangent& RukSolFilletCstTritangent::operator=(const RukSolFilletCstTritangent& other) {
  if (this == &other) return *this;
  RukSolFilletContrainte::operator=(other);
  reportLostCopy(other, "Erreur Constructeur RukSolFilletCstTritangent ");
  return *this;
}
RukSolFilletCstTritangent::~RukSolFilletCstTritangent() = default;

int RukSolFilletCstTritangent::GetNbPath(int& tripleCount) { return giveGroupCount(3, tripleCount); }

int RukSolFilletCstTritangent::GetPath(int number, RukSolPath*& first, RukSolPath*& second, RukSolPath*& third) {
  return giveGroup("RukSolFilletCstTritangent::GetPath", number, {&first, &second, &third});
}

int RukSolFilletCstTritangent::AddPath(RukSolPath* first, RukSolPath* second, RukSolPath* third) {
  return addGroup("RukSolFilletCstTritangent::AddPath", {first, second, third});
}

// Prints the general data only; unlike the other two kinds, it does not list its paths.
void RukSolFilletCstTritangent::Dump() {
  if (!ready_) return;
  dumpStream() << "*****Contrainte de Fillet Tritangent \n";
  DumpGeneral();
  dumpStream() << kClosingRule;
}

}  // namespace yelt
