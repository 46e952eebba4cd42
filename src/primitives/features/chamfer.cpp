/*
 * Turns the stored blocs of a chamfer into constraint objects, and translates between a face's
 * number in the whole chamfer and its surface code with a number within that code. Reading runs
 * from InitPrimitive() through readBlocs() to InitRedge(), which checks one record, makes the edge
 * it names and has newConstraint() wrap it. The two face translations are handed over in the kind
 * description, next to the texts for traces and dumps. The getters answer from what the reading
 * has left in the constraint list.
 */
#include "primitives/features/chamfer.h"

#include "primitives/features/feature_frame.h"

namespace yelt {

using namespace features;

namespace {

// The status for a record whose contents cannot be used; readBlocs() passes it on under its own
// step.
constexpr int kUnreadable = 161;

/// What the two values of a record are.
namespace Definition {
constexpr int TwoDistances = 22;
constexpr int DistanceAndAngle = 30;
constexpr int DistanceAndAngleAcross = 3;  ///< on the side opposite to the one stored
}  // namespace Definition

int countFaces(Element primitive, int& count) {
  return countBlocFaces(primitive, "RukModelChamfer::GetNbJrel ", 9402, count);
}

int toFace(Element primitive, int itysur, int numsur, int& djrel) {
  constexpr auto report = ClassReport::wideStepAndStatus("RukModelChamfer::GetDJrelFromItysurNumsur ");
  // Without stored counts, or for a face along a named edge, the number within the code already is
  // the face number.
  if (FaceCounts{primitive}.total == 0 || itysur == SurfaceCode::Chamfer) return kinds::answerFace(numsur, djrel);
  const std::optional<int> named = recordFaceCountOf(primitive);
  // Any other code counts as a further face, and these follow the named ones: with 3 named faces,
  // further face 2 is face 5.
  return named ? kinds::answerFace(addFaceCounts(*named, numsur), djrel) : report.fail(9512, Status::MissingBlock);
}

int toSurface(Element primitive, int djrel, int& itysur, int& numsur) {
  constexpr auto report = ClassReport::wideStepAndStatus("RukModelChamfer::GetItysurNumsurFromDJrel ");
  const int total = FaceCounts{primitive}.total;
  // This must come before the range test, because a total of 0 would refuse each positive number.
  // Named and further faces cannot be told apart here, so one code serves for both.
  if (total == 0) return kinds::answerSurface(SurfaceCode::UncountedChamfer, djrel, itysur, numsur);
  if (djrel > total) return report.fail(9502, Status::BadMode);
  const std::optional<int> named = recordFaceCountOf(primitive);
  if (!named) return report.fail(9503, Status::MissingBlock);
  // With 3 named faces out of 5, face 3 is named face 3 and face 4 is further face 1.
  return djrel > *named ? kinds::answerSurface(SurfaceCode::FurtherChamfer, djrel - *named, itysur, numsur)
                        : kinds::answerSurface(SurfaceCode::Chamfer, djrel, itysur, numsur);
}

constexpr kinds::Kind kChamfer{"CHAM",
                               "Chamfrein ",
                               "Appel au constructeur de Model Chamfer ",
                               countFaces,
                               kStoredMapOr<toFace, toSurface>,
                               "Appel au destructeur de Model Chamfer "};

// newConstraint() relies on this test: it would take an unknown definition for a distance and an
// angle, and a side other than 1 for -1.
bool isDefined(const ChamferRecord& record) {
  return (record.side == 1 || record.side == -1) &&
         (record.definition == Definition::TwoDistances || record.definition == Definition::DistanceAndAngle ||
          record.definition == Definition::DistanceAndAngleAcross);
}

// Gives null for lack of memory; the edge then still belongs to the caller.
RukSolChamferContrainte* newConstraint(Element solid, Element chamfer, const ChamferRecord& record, int propagation,
                                       RukSolPath* edge) {
  const int orientation = record.edge.sign();
  const auto [first, second] = record.values;
  // The comparison of two truths works as an exclusive or: side 1 gives the first face, but the
  // second when the definition is the one across, and side -1 the reverse. With two distances only
  // the side counts, so values 2 and 5 on side -1 become distances 5 and 2.
  const bool onFirstFace = (record.side == 1) != (record.definition == Definition::DistanceAndAngleAcross);
  if (record.definition == Definition::TwoDistances)
    return new (std::nothrow) RukSolChamferCstDistDist(solid, chamfer, propagation, orientation, edge,
                                                       onFirstFace ? first : second, onFirstFace ? second : first);
  return new (std::nothrow)
      RukSolChamferCstDistAngle(solid, chamfer, propagation, orientation, edge, onFirstFace ? 1 : 2, first, second);
}

}  // namespace

YELT_DEFINE_OWNING_KIND(RukModelChamfer, kChamfer);

void RukModelChamfer::copyOwn(const RukModelChamfer& other) {
  copyOwnOrFail(
      [&] {
        creationVersion_ = other.creationVersion_;
        return constraints_.copyFrom(other.constraints_);
      },
      [] {});
}

int RukModelChamfer::InitPrimitive() {
  constexpr auto report = ClassReport::stepOnly("RukModelChamfer::InitPrimitive");
  return initialiseKind(PrimitiveType::Chamfer, report, kFirstStep, [this](BlockView parameters) {
    const Fault fault = readBlocs(parameters);
    // Constraints made before the fault go too: if the third bloc is bad, the first two do not
    // stay behind as half a chamfer.
    if (fault) constraints_.clear();
    return fault;
  });
}

Fault RukModelChamfer::readBlocs(BlockView parameters) {
  if (parentCount_ < 1) return kNoParents;
  if (blocCountOf(parameters) < 1) return {9006, Status::BadDefinition};
  constexpr Fault kDamaged{9008, Status::BadDefinition};
  std::vector<Bloc> blocs;
  if (const Fault fault = blocsOf(parameters, blocs, kDamaged, {9010, Status::NoMemory})) return fault;
  // The loop below reads only the first record of a bloc, so a bloc with none or several is
  // refused here, before anything is made.
  if (std::any_of(blocs.begin(), blocs.end(), [](const Bloc& bloc) { return bloc.records.size() != 1; }))
    return kDamaged;
  // The version is taken from the first bloc alone; those of the others are not compared with it.
  creationVersion_ = blocs.front().head.creationVersion;
  if (!constraints_.reserve(static_cast<int>(blocs.size()))) return {9010, Status::NoMemory};

  for (const Bloc& bloc : blocs) {
    RukSolChamferContrainte* constraint = nullptr;
    if (const int status = InitRedge(bloc.records.front(), bloc.head.propagation, constraint)) return {9013, status};
    if (!constraints_.appendNew(constraint)) return {9010, Status::NoMemory};
  }
  return {};
}

int RukModelChamfer::InitRedge(BlockView record, int propagation, RukSolChamferContrainte*& constraint) {
  constexpr auto report = ClassReport::stepOnly("RukModelChamfer::InitRedge");
  constexpr int kEdgeRecord = 1;
  const auto* stored = record.record<const ChamferRecord>();
  if (!stored) return report.fail(9101, Status::WrongType);
  // The stored edge serves twice: its rank picks the parent here, and its sign becomes the
  // orientation in newConstraint().
  const Element path = parentOf(primitive_, stored->edge.rank());
  if (stored->head.type != kEdgeRecord || stored->head.pathCount != 1 || path == 0)
    return report.fail(9102, kUnreadable);
  if (!isDefined(*stored)) return report.fail(9103, kUnreadable);

  RukSolRedge* edge = nullptr;
  if (CreateSolRedge(model_, path, primitive_, edge) != Status::Ok) return report.fail(9104, kUnreadable);
  constraint = newConstraint(solid_, primitive_, *stored, propagation, edge);
  if (constraint) return Status::Ok;
  // No constraint exists to take the edge over, so it has to be deleted here.
  delete edge;
  return report.fail(9105, kUnreadable);
}

int RukModelChamfer::GetCreationVersion(int& version) {
  version = 0;
  return give(creationVersion_, version);
}

int RukModelChamfer::GetNbCst(int& count) {
  count = 0;
  return isReady() ? answer(constraints_.size(), count) : Status::WrongType;
}

int RukModelChamfer::GetCst(int number, RukSolChamferContrainte*& constraint) {
  constraint = nullptr;
  return isReady() ? giveNumbered(constraints_, number, Status::BadArgument, constraint) : Status::WrongType;
}

void RukModelChamfer::Dump() {
  kinds::dumpTitle(kChamfer);
  DumpGeneral();
  // The title and the general part are already written, so a chamfer that was not read still shows
  // up in the dump.
  if (!wasRead()) return platform::RukBftier(Status::WrongType, "ayayay RukModelChamfer::Dump");
  dumpStream() << " VersionCreation= " << creationVersion_ << "  NbCst= " << constraints_.size() << "\n";
  for (int number : constraints_.numbers()) {
    dumpStream() << " ----> Contrainte numero " << number << "\n";
    constraints_[number]->Dump();
  }
}

}  // namespace yelt
