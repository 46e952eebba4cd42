/*
 * Holds what a chamfer asks for along its edges. The base class keeps the solid, the operation,
 * the signs and an owned list of references, and the two derived classes add either two distances
 * or a distance and an angle. Whether the first reference could be stored at construction decides
 * if a constraint is ready, and the methods that deal with the references look at that state. A
 * derived dump writes the general part first and then its own values.
 */
#include "primitives/features/chamfer_constraints.h"

#include "primitives/features/feature_frame.h"

namespace yelt {

using namespace features;
using platform::RukLampadaire;

namespace {

constexpr int kNotReady = 161;
// DelPath() and TassPath() give this without a report, whereas the getters that give kNotReady
// report it.
constexpr int kNotEditable = 1;

}  // namespace

// The base class is abstract, so a copy has to be made as one of the concrete classes; a new kind
// of constraint must be added to this list.
RukSolChamferContrainte* newCopyOf(const RukSolChamferContrainte& original) {
  return copyAmong<RukSolChamferCstDistDist, RukSolChamferCstDistAngle>(original);
}

RukSolChamferContrainte::RukSolChamferContrainte(Element solid, Element primitive, ChamferCstType type, int propagation,
                                                 int orientation, RukSolPath* path)
    : primitive_(primitive), solid_(solid), propagation_(propagation), type_(type), orientation_(orientation) {
  RukLampadaire(-primitive, "entree RukSolChamferContrainte::constructeur");
  // A constructor cannot return a status, so a refused reference leaves an object that exists but
  // is not ready. The test for null below separates a missing reference (9001) from a lack of
  // memory (9002).
  ready_ = paths_.appendNew(path);
  if (!ready_) platform::RukBftier(path ? 9002 : 9001, "RukSolChamferContrainte::RukSolChamferContrainte");
}

// Sets only the members that have no default, then leaves everything to the assignment, so a new
// member must be copied there to be copied at all.
RukSolChamferContrainte::RukSolChamferContrainte(const RukSolChamferContrainte& other)
    : primitive_(other.primitive_),
      solid_(other.solid_),
      propagation_(other.propagation_),
      type_(other.type_),
      orientation_(other.orientation_) {
  *this = other;
}

// A copy that cannot have the room for its references is not ready, as when the constructor cannot keep its own.
RukSolChamferContrainte& RukSolChamferContrainte::operator=(const RukSolChamferContrainte& other) {
  // Without this, the list of references would be copied from itself.
  if (this == &other) return *this;
  primitive_ = other.primitive_;
  // Must be taken before the references are copied: a failed copy then lowers it, and a source
  // that is not ready gives a copy that is not ready either.
  ready_ = other.ready_;
  activity_ = other.activity_;
  solid_ = other.solid_;
  propagation_ = other.propagation_;
  type_ = other.type_;
  orientation_ = other.orientation_;
  announcedRoom_ = other.announcedRoom_;
  initialNumber_ = other.initialNumber_;
  if (!paths_.copyFrom(other.paths_)) {
    ready_ = false;
    platform::RukBftier(9002, "RukSolChamferContrainte::RukSolChamferContrainte");
  }
  return *this;
}

RukSolChamferContrainte::~RukSolChamferContrainte() {
  RukLampadaire(-primitive_, "entree RukSolChamferContrainte::destructeur");
}

// When the constraint is not ready, the four outputs keep what the caller had in them.
int RukSolChamferContrainte::GetInfosBase(Element& solid, Element& primitive, ChamferCstType& type, int& propagation) {
  if (!ready_) return ClassReport::statusOnly("RukSolChamferContrainte::GetInfosBase").fail(0, kNotReady);
  solid = solid_;
  primitive = primitive_;
  type = type_;
  propagation = propagation_;
  return Status::Ok;
}

int RukSolChamferContrainte::GetNbPath(int& count) {
  // The count is written whatever the state, so the status has to be looked at as well.
  count = paths_.size();
  return ready_ ? Status::Ok : ClassReport::statusOnly("RukSolChamferContrainte::GetNbPath").fail(0, kNotReady);
}

int RukSolChamferContrainte::GetPath(int number, RukSolPath*& path) {
  constexpr auto report = ClassReport::stepOnly("RukSolChamferContrainte::GetPath");
  path = nullptr;
  if (!ready_) return report.fail(9101, kNotReady);
  if (!paths_.has(number)) return report.fail(9102, Status::WrongType);
  return answer(paths_[number], path);
}

int RukSolChamferContrainte::AddPath(RukSolPath* path) {
  constexpr auto report = ClassReport::stepOnly("RukSolChamferContrainte::AddPath");
  if (!ready_) return report.fail(9201, kNotReady);
  if (!path) return report.fail(9202, Status::WrongType);
  if (!paths_.append({path})) return report.fail(9203, Status::NoMemory);
  // The figure starts at 5 and moves only when it is exceeded: the 6th reference makes it 2 * 5 +
  // 10 = 20, the 21st makes it 50. One step is enough, since a call adds one reference.
  if (paths_.size() > announcedRoom_) announcedRoom_ = 2 * announcedRoom_ + 10;
  return Status::Ok;
}

int RukSolChamferContrainte::DelPath(int number) {
  return ready_ ? deletePath(paths_, number, "RukSolChamferContrainte::DelPath") : kNotEditable;
}

int RukSolChamferContrainte::TassPath() {
  // Closing the gaps renumbers what follows: once reference 2 of 3 is deleted and its place
  // closed, the former 3 is number 2, so numbers kept from before no longer hold. This happens
  // even if the constraint is not ready; only the answer differs.
  paths_.removeEmptyPlaces();
  return ready_ ? Status::Ok : kNotEditable;
}

ChamferCstType RukSolChamferContrainte::GetCstType() { return type_; }
int RukSolChamferContrainte::IsPropagable() { return propagation_; }
int RukSolChamferContrainte::IsActive() { return activity_; }
int RukSolChamferContrainte::GetOrientation(int& orientation) { return answer(orientation_, orientation); }
int RukSolChamferContrainte::GetInitialCstNum() { return initialNumber_; }
void RukSolChamferContrainte::SetInitialCstNum(int number) { initialNumber_ = number; }

int RukSolChamferContrainte::SetActivity(int activity) {
  return setSign(activity, activity_, "RukSolChamferContrainte::SetActivity", Status::WrongType);
}

int RukSolChamferContrainte::SetOrientation(int orientation) {
  return setSign(orientation, orientation_, "RukSolChamferContrainte::SetOrientation", Status::WrongType);
}

void RukSolChamferContrainte::DumpGeneral() {
  // Written before the test, so that the dump of a constraint that failed says so.
  dumpStream() << " Contrainte Chanfrein  initcstok= " << (ready_ ? InitState::Ready : InitState::Failed) << "\n";
  if (!ready_) return platform::RukBftier(Status::WrongType, "ayayay RukSolChamferContrainte::DumpGeneral");
  dumpStream() << " type= " << static_cast<int>(type_) << "  activite= " << activity_ << "\n"
               << " solide= " << solid_ << "  fc= " << primitive_ << "\n"
               << " propag= " << propagation_ << "  orientation= " << orientation_ << "\n"
               << " nb_path= " << paths_.size() << "  nb_alloc= " << announcedRoom_ << "\n";
  for (int number : paths_.numbers()) {
    dumpStream() << " ----> Path numero " << number << "\n";
    // A place that DelPath() has emptied gets the text instead, and keeps its number in the dump.
    dumpOr(paths_[number], " Ce path est NULL ");
  }
}

// Two distances

RukSolChamferCstDistDist::RukSolChamferCstDistDist(Element solid, Element primitive, int propagation, int orientation,
                                                   RukSolPath* path, double distance1, double distance2)
    : RukSolChamferContrainte(solid, primitive, ChamferDistDist, propagation, orientation, path),
      distance1_(distance1),
      distance2_(distance2) {
  RukLampadaire(-primitive, "entree RukSolChamferCstDistDist::constructeur");
}

YELT_DEFINE_COPIES(RukSolChamferCstDistDist);

RukSolChamferCstDistDist::~RukSolChamferCstDistDist() {
  // Destructors run from derived to base, so this trace comes before that of the base class, the
  // reverse of the order at construction.
  RukLampadaire(-primitive_, "entree RukSolChamferCstDistDist::destructeur");
}

// The distances answer without a look at the ready state, since they are set whether or not the
// reference was kept.
int RukSolChamferCstDistDist::GetDistance1(double& distance) { return answer(distance1_, distance); }
int RukSolChamferCstDistDist::GetDistance2(double& distance) { return answer(distance2_, distance); }

void RukSolChamferCstDistDist::Dump() {
  // For a constraint that is not ready this stops early, yet the distances below are still
  // written.
  DumpGeneral();
  dumpStream() << "Contrainte Chanfrein DistanceDistance\n"
               << "Distance1= " << distance1_ << "  Distance2= " << distance2_ << "\n";
}

// A distance and an angle

RukSolChamferCstDistAngle::RukSolChamferCstDistAngle(Element solid, Element primitive, int propagation, int orientation,
                                                     RukSolPath* path, int goodSide, double distance, double angle)
    : RukSolChamferContrainte(solid, primitive, ChamferDistAngle, propagation, orientation, path),
      goodSide_(goodSide),
      distance_(distance),
      angle_(angle) {
  RukLampadaire(-primitive, "entree RukSolChamferCstDistAngle::constructeur");
}

YELT_DEFINE_COPIES(RukSolChamferCstDistAngle);

RukSolChamferCstDistAngle::~RukSolChamferCstDistAngle() {
  RukLampadaire(-primitive_, "entree RukSolChamferCstDistAngle::destructeur");
}

// Like the distances of the other class, these three values can be had whatever the state.
int RukSolChamferCstDistAngle::GetGoodSide(int& side) { return answer(goodSide_, side); }
int RukSolChamferCstDistAngle::GetDistance(double& distance) { return answer(distance_, distance); }
int RukSolChamferCstDistAngle::GetAngle(double& angle) { return answer(angle_, angle); }

void RukSolChamferCstDistAngle::Dump() {
  DumpGeneral();
  // The angle is written as it is held, with no conversion.
  dumpStream() << "Contrainte Chanfrein DistanceAngle GoodSide= " << goodSide_ << "\n"
               << "Distance= " << distance_ << "  Angle(degres)= " << angle_ << "\n";
}

}  // namespace yelt
