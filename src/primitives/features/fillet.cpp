/*
 * Turns the stored records of a fillet into constraint objects and answers questions about them by
 * feature, by bloc or by number. InitPrimitive runs readBlocs, which lays out a range for each
 * bloc and then sends every record through readConstraint to the reader for its type. The readers
 * gather references in a RecordPaths, which owns them until the new constraint takes over, and the
 * flags and radii noted on the way feed GetGlobalInfo, GetMinMaxRadii and Dump. Constraints lie in
 * one flat list, constraints_, and blocs_ turns a bloc and a number into a place in it. The free
 * functions convert between face numbers and surface codes.
 */
#include "primitives/features/fillet.h"

#include <span>

#include "primitives/features/feature_frame.h"

namespace yelt {

using namespace features;

namespace {

constexpr int kFirstBadArgument = 502;
constexpr int kSecondBadArgument = 503;
// The fillet counts as a single feature, so checkFeature refuses any other number.
constexpr int kOnlyFeature = 1;
constexpr int kSelectsFaces = 2;

/// The status of a question about a bloc, as it reads when the feature comes first among the arguments.
int afterOneArgument(int status) { return status == Status::Ok ? status : status + 1; }

// Gives the stored total plus 1, or the number of blocs plus 1 where no total is stored; step 9802
// reports a missing parameter block.
int countFaces(Element primitive, int& count) {
  return countBlocFaces(primitive, "Erreur RukModelFillet::GetNbJrel ", 9802, count);
}

// Faces are numbered in three runs: those of the records, then the propagated ones, then the
// corners. With 5 record faces and 2 propagated ones, propagated face 1 is 6 and corner 1 is 5 + 2
// + 1 = 8.
int toFace(Element primitive, int itysur, int numsur, int& djrel) {
  const FaceCounts counts{primitive};
  // Record faces come first, so their number needs no shift; without stored counts there are no
  // other runs to skip.
  if (counts.total == 0 || itysur == SurfaceCode::Fillet) return kinds::answerFace(numsur, djrel);
  const std::optional<int> named = recordFaceCountOf(primitive);
  if (!named)
    return ClassReport::wideStepAndStatus("Erreur RukModelFillet::GetDJrelFromItysurNumsur ")
        .fail(9702, Status::MissingBlock);
  // Any code other than Fillet and PropagatedFillet is placed in the corner run.
  const int before = *named + (itysur == SurfaceCode::PropagatedFillet ? 0 : counts.propagated);
  return kinds::answerFace(addFaceCounts(before, numsur), djrel);
}

// Undoes toFace by taking off one run after another. With 5 record faces and 2 propagated ones,
// face 8 leaves 3 after the records and 1 after the propagated faces, so it is corner 1.
int toSurface(Element primitive, int djrel, int& itysur, int& numsur) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelFillet::GetItysurNumsurFromDJrel ");
  const FaceCounts counts{primitive};
  if (counts.total == 0) return kinds::answerSurface(SurfaceCode::Fillet, djrel, itysur, numsur);
  // Only the upper end is checked here, and only when a total is stored.
  if (djrel > counts.total) return report.fail(9602, Status::BadMode);
  const std::optional<int> named = recordFaceCountOf(primitive);
  if (!named) return report.fail(9603, Status::MissingBlock);

  if (djrel <= *named) return kinds::answerSurface(SurfaceCode::Fillet, djrel, itysur, numsur);
  const int further = djrel - *named;
  if (further <= counts.propagated) return kinds::answerSurface(SurfaceCode::PropagatedFillet, further, itysur, numsur);
  return kinds::answerSurface(SurfaceCode::FilletCorner, further - counts.propagated, itysur, numsur);
}

constexpr kinds::Kind kFillet{"FILL",
                              "Fillet ",
                              "Appel au constructeur de Model Fillet ",
                              countFaces,
                              kStoredMapOr<toFace, toSurface>,
                              "Appel au destructeur de Model Fillet "};

/// The references that one record names, while its constraint is being made.
class RecordPaths {
 public:
  RecordPaths(KordynModel* model, Element fillet) : model_(model), fillet_(fillet) {}

  /// 0 for a rank that the fillet does not have.
  Element parent(SignedRank rank) const {
    // Ranks count from 1. The readers test for the 0 before they ask a factory for a reference.
    return rank.rank() >= 1 && rank.rank() <= parentCountOf(fillet_) ? parentOf(fillet_, rank.rank()) : 0;
  }

  template <std::size_t Count>
  bool hasAll(const SignedRank (&ranks)[Count]) const {
    // One missing parent is enough to refuse the record, before any reference has been made.
    return std::all_of(ranks, ranks + Count, [this](SignedRank rank) { return parent(rank) != 0; });
  }

  Fault addEdge(SignedRank rank, int step) {
    RukSolRedge* edge = nullptr;
    const int status = CreateSolRedge(model_, parent(rank), fillet_, edge);
    return keep(edge, step, status);
  }

  // Two faces give a single reference, so the result takes one place in the list.
  Fault addSharedEdges(const SignedRank (&faces)[2], int step) {
    RukSolFsurFsur* edges = nullptr;
    const int status = CreateSolFsurFsur(model_, parent(faces[0]), parent(faces[1]), fillet_, edges);
    return keep(edges, step, status);
  }

  /// Each face has a step of its own.
  template <std::size_t Count>
  Fault addFaces(const SignedRank (&ranks)[Count], int step) {
    for (SignedRank rank : ranks) {
      RukSolRsur* face = nullptr;
      const int status = CreateSolRsur(model_, parent(rank), fillet_, face);
      // The step moves on with each face: starting from 9305, a failure on the second face reports
      // 9306.
      if (const Fault fault = keep(face, step++, status)) return fault;
    }
    return {};
  }

  RukSolPath* operator[](int number) const { return paths_[number]; }

  /// Says that a constraint has taken over all the references so far, unless it is null.
  Fault handedTo(const RukSolFilletContrainte* constraint, int step) {
    // The references stay in this list, which still owns them, when the constraint could not be
    // made.
    if (!constraint) return {step, Status::NoMemory};
    // From here the constraint owns the references; keeping them in the list as well would delete
    // them twice.
    paths_.disownAll();
    return {};
  }

 private:
  Fault keep(RukSolPath* path, int step, int status) {
    // The status comes first, so nothing is added to the list when the factory failed.
    if (status != Status::Ok) return {step, status};
    return paths_.appendNew(path) ? Fault{} : Fault{step, Status::NoMemory};
  }

  KordynModel* model_;
  Element fillet_;
  OwnedList<RukSolPath> paths_;
};

/// The radius points that an edge record stores: a constant radius is stored once, whatever the count.
int storedPoints(int type, int count) { return type == FilletRedge ? 1 : count; }

/// Whether the record holds all the radius points that it stores, each of which takes a unit for each of its values.
bool holdsRadii(BlockView record, int type, int count) {
  // A law point takes four units (radius, lambda, tangent type, tangent), a variable point two
  // (radius, lambda) and a constant radius one.
  const int units = type == FilletLaw ? 4 : type == FilletVariable ? 2 : 1;
  // A law with 3 points needs 3 * 4 = 12 units after the fixed part. The product is made in 64
  // bits, so that a large count from the record cannot overflow an int.
  return record.holds(sizeof(EdgeFilletRecord), std::int64_t{storedPoints(type, count)} * units * kUnitBytes);
}

/// Fills the `count` radius records of an edge record, which holds them all. The records after a constant radius are
/// copies of it.
void readRadii(BlockView record, int type, CstRayon* radii, int count) {
  // The caller must have called holdsRadii and have a count of at least 1, since the first radius
  // is read in any case.
  BlockReader reader{record.from(sizeof(EdgeFilletRecord))};
  for (CstRayon& point : std::span(radii, storedPoints(type, count))) {
    point.radius = reader.next<double>();
    if (type != FilletRedge) point.lambda = reader.next<double>();
    if (type != FilletLaw) continue;
    // The tangent type is a 32-bit value but fills a whole unit, so the whole unit is consumed to
    // keep the next double in step.
    point.tangentType = reader.take(kUnitBytes).read<std::int32_t>(0);
    point.tangent = reader.next<double>();
  }
  // For a constant radius with a count of 3, places 1 and 2 receive copies of place 0. For the
  // other types the range is empty.
  std::fill(radii + storedPoints(type, count), radii + count, radii[0]);
}

/// Null for lack of memory. The records are the constraint's once it is made.
RukSolFilletCstRedge* newEdgeConstraint(Element solid, Element fillet, int type, int propagation, RukSolPath* path,
                                        int radiusType, int count, std::unique_ptr<CstRayon[]>& radii) {
  auto* constraint =
      new (std::nothrow) RukSolFilletCstRedge(solid, fillet, type, propagation, path, radiusType, count, radii.get());
  // Released only after success; if the constraint is null, the caller's pointer still frees the
  // records.
  if (constraint) static_cast<void>(radii.release());
  return constraint;
}

}  // namespace

YELT_DEFINE_OWNING_KIND(RukModelFillet, kFillet);

void RukModelFillet::copyOwn(const RukModelFillet& other) {
  copyOwnOrFail(
      [&] {
        multiRuban_ = other.multiRuban_;
        variable_ = other.variable_;
        rolling_ = other.rolling_;
        selection_ = other.selection_;
        radiiKnown_ = other.radiiKnown_;
        minRadius_ = other.minRadius_;
        maxRadius_ = other.maxRadius_;
        blocs_ = other.blocs_;
        return constraints_.copyFrom(other.constraints_);
      },
      [this] {
        // The ranges and the constraints go together, because a range left alone would point to
        // constraints that are not there.
        blocs_.clear();
        constraints_.clear();
      });
}

// Reading the records

int RukModelFillet::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelFillet::InitPrimitive ");
  return initialiseKind(PrimitiveType::Fillet, report, kFirstStep, [this](BlockView parameters) {
    const Fault fault = readBlocs(parameters);
    // A failure may come after some records were read; the constraints already made are dropped,
    // so a partial list is not kept.
    if (fault) constraints_.clear();
    return fault;
  });
}

// Works in two passes: the first counts the records and lays out the ranges, the second makes the
// constraints in the same order, so that range and list agree.
Fault RukModelFillet::readBlocs(BlockView parameters) {
  if (parentCount_ < 1) return kNoParents;
  if (blocCountOf(parameters) < 1) return {9005, Status::BadDefinition};
  // 1 when there are at least two blocs, otherwise 0.
  multiRuban_ = blocCountOf(parameters) > 1;
  constexpr Fault kNoRoomForBlocs{9010, Status::NoMemory};
  std::vector<Bloc> blocs;
  if (const Fault fault = blocsOf(parameters, blocs, {9006, Status::BadDefinition}, kNoRoomForBlocs)) return fault;
  // Reserved now so that the push_back calls below do not have to allocate.
  if (!tryReserve(blocs_, std::ssize(blocs))) return kNoRoomForBlocs;

  int total = 0;
  for (const Bloc& bloc : blocs) {
    // Each range stores how many constraints come before its bloc: blocs of 3 and 2 records give
    // {0, 3} and {3, 2}.
    blocs_.push_back({total, bloc.head.recordCount});
    total += bloc.head.recordCount;
  }
  if (total < 1) return {9007, Status::BadDefinition};
  if (!constraints_.reserve(total)) return {9008, Status::NoMemory};

  for (const Bloc& bloc : blocs) {
    // Started afresh for each bloc, so that radii are compared within a bloc only.
    platform::RukRawColldouble constantRadii;
    for (BlockView record : bloc.records) {
      Constraint constraint;
      const int status = readConstraint(record, bloc.head.propagation, constraint);
      // A null constraint also stops the read, since readConstraint answers Ok for a type that it
      // does not know.
      if (status != Status::Ok || !constraint) return {9009, status};
      // The first radius lies right after the fixed part; InitRedge has already checked that the
      // record holds it.
      if (constraint->GetCstType() == FilletRedge) constantRadii.Append(record.read<double>(sizeof(EdgeFilletRecord)));
      if (!constraints_.appendNew(constraint.release())) return {9008, Status::NoMemory};
    }
    // Constant radii that differ count as variable only in a bloc that is the whole fillet and ends with one of them.
    if (bloc.head.recordCount == total && constraints_[total]->GetCstType() == FilletRedge) {
      // Radii 2, 2 and 5 leave two values, so the fillet is variable; 2, 2 and 2 leave one, and
      // the flag keeps its value.
      constantRadii.RemoveDuplicates();
      if (constantRadii.Size() > 1) variable_ = 1;
    }
  }
  return {};
}

// Picks the reader by record type and sets the global flags. Nothing here sets a flag back, so one
// matching record marks the whole fillet.
int RukModelFillet::readConstraint(BlockView record, int propagation, Constraint& constraint) {
  const int type = record.read<ConstraintHead>(0).type;
  switch (type) {
    case FilletFsurFsur: radiiKnown_ = 1; return InitFsurFsur(record, propagation, constraint);
    case FilletVariable:
    case FilletLaw: {
      // A record that cannot be read says nothing of the radii.
      radiiKnown_ = 1;
      const int status = InitRedge(record, propagation, constraint);
      // Set only once the constraint exists, unlike radiiKnown_, which is set before the record is
      // read.
      if (status == Status::Ok && constraint) variable_ = 1;
      return status;
    }
    case FilletRedge: radiiKnown_ = 1; return InitRedge(record, propagation, constraint);
    case FilletFaceFace:
      radiiKnown_ = 1;
      selection_ = kSelectsFaces;
      return InitFaceFace(record, propagation, constraint);
    case FilletRolling: radiiKnown_ = rolling_ = 1; return InitRolling(record, propagation, constraint);
    // This kind of record has no radius to note, so radiiKnown_ is left alone: a fillet made only
    // of these does not set it.
    case FilletTritangent: selection_ = kSelectsFaces; return InitTritangent(record, propagation, constraint);
    default: return Status::Ok;
  }
}

// Called for each radius as it is read, so the two bounds cover all blocs together.
void RukModelFillet::noteRadius(double radius) {
  minRadius_ = std::min(minRadius_, radius);
  maxRadius_ = std::max(maxRadius_, radius);
}

// Makes an edge constraint from two faces: the edges they share become its one reference, and its
// one radius comes straight from the record.
int RukModelFillet::InitFsurFsur(BlockView record, int propagation, Constraint& constraint) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelFillet::InitFsurFsur ");
  constexpr int kRadiusType = 1;
  const auto* stored = record.record<const FsurFsurRecord>();
  if (!stored) return report.fail(9201, Status::WrongType);
  if (stored->head.pathCount != 2) return report.fail(9202, Status::WrongType);
  std::unique_ptr<CstRayon[]> radii{new (std::nothrow) CstRayon[1]};
  if (!radii) return report.fail(9203, Status::NoMemory);
  radii[0].radius = stored->radius;
  noteRadius(stored->radius);

  RecordPaths paths{model_, primitive_};
  if (!paths.hasAll(stored->faces)) return report.fail(9204, Status::WrongType);
  if (const Fault fault = paths.addSharedEdges(stored->faces, 9206)) return report.fail(fault);
  // The single radius record is handed over here; paths keeps the reference until the next line
  // confirms that the constraint exists.
  constraint.reset(newEdgeConstraint(solid_, primitive_, FilletFsurFsur, propagation, paths[1], kRadiusType, 1, radii));
  return report.finish(paths.handedTo(constraint.get(), 9207));
}

// Serves constant, variable and law records, which differ only in how many values each radius
// point stores.
int RukModelFillet::InitRedge(BlockView record, int propagation, Constraint& constraint) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelFillet::InitRedge ");
  const auto* stored = record.record<const EdgeFilletRecord>();
  if (!stored) return report.fail(9101, Status::WrongType);
  if (stored->head.pathCount != 1) return report.fail(9102, Status::WrongType);
  RecordPaths paths{model_, primitive_};
  if (paths.parent(stored->edge) == 0) return report.fail(9105, Status::WrongType);
  // At least one point is needed, because readRadii copies from the first and the minimum and
  // maximum are taken from the points.
  if (stored->radiusCount < 1) return report.fail(9103, Status::WrongType);
  const int type = stored->head.type;
  const int count = stored->radiusCount;
  // Must come before readRadii, which reads without checking lengths of its own.
  if (!holdsRadii(record, type, count)) return report.fail(9103, Status::WrongType);
  std::unique_ptr<CstRayon[]> radii{new (std::nothrow) CstRayon[count]};
  if (!radii) return report.fail(9104, Status::NoMemory);
  readRadii(record, type, radii.get(), count);
  for (const CstRayon& point : std::span(radii.get(), count)) noteRadius(point.radius);

  if (const Fault fault = paths.addEdge(stored->edge, 9106)) return report.fail(fault);
  auto* edge = newEdgeConstraint(solid_, primitive_, type, propagation, paths[1], stored->radiusType, count, radii);
  constraint.reset(edge);
  // Also guards the next call: a null constraint leaves here with step 9107.
  if (const Fault fault = paths.handedTo(edge, 9107)) return report.fail(fault);
  // The sign of the stored rank gives the orientation of the edge. On failure the constraint is
  // already held by the caller's pointer, which deletes it.
  const int status = edge->SetOrientation(stored->edge.sign());
  return status == Status::Ok ? status : report.fail(9108, status);
}

int RukModelFillet::InitFaceFace(BlockView record, int propagation, Constraint& constraint) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelFillet::InitFaceFace ");
  const auto* stored = record.record<const FaceFaceRecord>();
  if (!stored) return report.fail(9301, Status::WrongType);
  if (stored->head.pathCount != 2) return report.fail(9302, Status::WrongType);
  noteRadius(stored->radius);

  RecordPaths paths{model_, primitive_};
  if (!paths.hasAll(stored->faces)) return report.fail(9303, Status::WrongType);
  // The two faces take steps 9305 and 9306, which is why the handover reports 9307.
  if (const Fault fault = paths.addFaces(stored->faces, 9305)) return report.fail(fault);
  constraint.reset(new (std::nothrow) RukSolFilletCstFaceFace(solid_, primitive_, FilletFaceFace, propagation, paths[1],
                                                              paths[2], stored->radius));
  return report.finish(paths.handedTo(constraint.get(), 9307));
}

// A variable number of edges follows the head. The constraint is made with the first alone, and
// the others are added to it one by one.
int RukModelFillet::InitRolling(BlockView record, int propagation, Constraint& constraint) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelFillet::InitRolling ");
  const auto edges = record.table<const SignedRank>(sizeof(ConstraintHead), record.read<ConstraintHead>(0).pathCount);
  if (edges.empty()) return report.fail(9402, Status::WrongType);

  RecordPaths paths{model_, primitive_};
  if (paths.parent(edges[1]) == 0) return report.fail(9403, Status::WrongType);
  if (const Fault fault = paths.addEdge(edges[1], 9405)) return report.fail(fault);
  // It has no radius: the radius type and count are 0 and the array is null.
  auto* rolling =
      new (std::nothrow) RukSolFilletCstRedge(solid_, primitive_, FilletRolling, propagation, paths[1], 0, 0, nullptr);
  constraint.reset(rolling);
  if (const Fault fault = paths.handedTo(rolling, 9407)) return report.fail(fault);

  // The table counts from 1, so this takes the rest: of 4 edges, the 3 that start at the second.
  for (SignedRank edge : edges.slice(2, edges.size() - 1)) {
    if (paths.parent(edge) == 0) return report.fail(9408, Status::WrongType);
    RukSolRedge* path = nullptr;
    if (const int status = CreateSolRedge(model_, paths.parent(edge), primitive_, path))
      return report.fail(9410, status);
    if (const int status = rolling->AddPath(path)) {
      // An edge that AddPath refuses still belongs to this function; one that it accepts is the
      // constraint's.
      delete path;
      return report.fail(9411, status);
    }
  }
  return Status::Ok;
}

int RukModelFillet::InitTritangent(BlockView record, int propagation, Constraint& constraint) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelFillet::InitTritangent ");
  const auto* stored = record.record<const TritangentRecord>();
  if (!stored) return report.fail(9501, Status::WrongType);
  if (stored->head.pathCount != 3) return report.fail(9502, Status::WrongType);

  RecordPaths paths{model_, primitive_};
  if (!paths.hasAll(stored->faces)) return report.fail(9503, Status::WrongType);
  // Steps 9505 to 9507 belong to the three faces, and 9508 to the handover.
  if (const Fault fault = paths.addFaces(stored->faces, 9505)) return report.fail(fault);
  constraint.reset(new (std::nothrow) RukSolFilletCstTritangent(solid_, primitive_, FilletTritangent, propagation,
                                                                paths[1], paths[2], paths[3]));
  return report.finish(paths.handedTo(constraint.get(), 9508));
}

// What was read

int RukModelFillet::IsValid(int& valid) {
  // Set first, so that the caller reads 0 if give does not write an answer.
  valid = 0;
  return give(1, valid);
}

// Answers WrongType before the fillet is ready, and 502 for any feature but 1.
int RukModelFillet::checkFeature(int feature) {
  if (!isReady()) return Status::WrongType;
  return feature == kOnlyFeature ? Status::Ok : kFirstBadArgument;
}

// Blocs count from 1. Callers index blocs_ with bloc - 1 only after this test.
int RukModelFillet::checkBloc(int bloc) {
  if (!isReady()) return Status::WrongType;
  return bloc >= 1 && bloc <= blocCount() ? Status::Ok : kFirstBadArgument;
}

int RukModelFillet::GetNbBloc(int& count) { return GetNbBlocFeature(kOnlyFeature, count); }
int RukModelFillet::GetNbCst(int& count) { return GetNbCstFeature(kOnlyFeature, count); }

int RukModelFillet::GetNbBlocFeature(int feature, int& count) {
  if (const int status = checkFeature(feature)) return status;
  return answer(blocCount(), count);
}

int RukModelFillet::GetNbCstFeature(int feature, int& count) {
  if (const int status = checkFeature(feature)) return status;
  return answer(constraints_.size(), count);
}

int RukModelFillet::GetNbCstBloc(int bloc, int& count) {
  if (const int status = checkBloc(bloc)) return status;
  return answer(blocs_[bloc - 1].count, count);
}

int RukModelFillet::GetNbCst(int feature, int bloc, int& count) {
  if (const int status = checkFeature(feature)) return status;
  // The bloc is the second argument here, so its 502 becomes 503. WrongType is not shifted,
  // because checkFeature has already returned it.
  return afterOneArgument(GetNbCstBloc(bloc, count));
}

int RukModelFillet::GetCst(int number, RukSolFilletContrainte*& constraint) {
  return isReady() ? giveNumbered(constraints_, number, kFirstBadArgument, constraint) : Status::WrongType;
}

int RukModelFillet::GetCst(int bloc, int number, RukSolFilletContrainte*& constraint) {
  if (const int status = checkBloc(bloc)) return status;
  const BlocRange range = blocs_[bloc - 1];
  // Without this test a number past the bloc would reach into the next one: with blocs of 3 and 2,
  // number 4 of bloc 1 is the first constraint of bloc 2.
  if (number < 1 || number > range.count) return kSecondBadArgument;
  // For the second of blocs with 3 and 2 constraints, number 1 becomes 3 + 1 = 4 in the flat list.
  return GetCst(range.before + number, constraint);
}

int RukModelFillet::GetCst(int feature, int bloc, int number, RukSolFilletContrainte*& constraint) {
  if (const int status = checkFeature(feature)) return status;
  return afterOneArgument(GetCst(bloc, number, constraint));
}

const RukSolFilletContrainte* RukModelFillet::GetCst(int number) {
  // Stays null when the number is refused, so null is the only sign of failure that the caller
  // gets.
  RukSolFilletContrainte* constraint = nullptr;
  GetCst(number, constraint);
  return constraint;
}

const RukSolFilletContrainte* RukModelFillet::GetCst(int bloc, int number) {
  // Goes through the form that takes a feature; its shifted status does not matter, as only the
  // object is returned.
  return GetCst(kOnlyFeature, bloc, number);
}

const RukSolFilletContrainte* RukModelFillet::GetCst(int feature, int bloc, int number) {
  RukSolFilletContrainte* constraint = nullptr;
  GetCst(feature, bloc, number, constraint);
  return constraint;
}

// The caller's array must have room for the whole range, which the counting getters give
// beforehand. The count is written only on success.
int RukModelFillet::giveRange(BlocRange range, int& count, RukSolFilletContrainte** constraints) const {
  if (!constraints) return kSecondBadArgument;
  // A range {3, 2} puts constraints 4 and 5 into places 0 and 1. The objects stay the fillet's.
  for (int n : oneTo(range.count)) constraints[n - 1] = constraints_[range.before + n];
  return answer(range.count, count);
}

int RukModelFillet::GetCstBloc(int bloc, int& count, RukSolFilletContrainte** constraints) {
  if (const int status = checkBloc(bloc)) return status;
  return giveRange(blocs_[bloc - 1], count, constraints);
}

int RukModelFillet::GetCstFeature(int feature, int& count, RukSolFilletContrainte** constraints) {
  if (const int status = checkFeature(feature)) return status;
  // The whole list seen as one range with nothing before it.
  return giveRange({0, constraints_.size()}, count, constraints);
}

int RukModelFillet::GetCstBlocFeature(int feature, int bloc, int& count, RukSolFilletContrainte** constraints) {
  if (const int status = checkFeature(feature)) return status;
  return afterOneArgument(GetCstBloc(bloc, count, constraints));
}

int RukModelFillet::GetFtrPropagType(int feature, RukPropagType&) {
  const int status = checkFeature(feature);
  return status != Status::Ok ? status : kSecondBadArgument;
}

int RukModelFillet::GetFtrRayType(int feature, RukRayonType&) {
  const int status = checkFeature(feature);
  return status != Status::Ok ? status : kSecondBadArgument;
}

RukPropagType RukModelFillet::GetFtrPropagType(int feature) {
  RukPropagType type = RukPropagType::Unknown;
  GetFtrPropagType(feature, type);
  return type;
}

RukRayonType RukModelFillet::GetFtrRayType(int feature) {
  RukRayonType type = RukRayonType::Unknown;
  GetFtrRayType(feature, type);
  return type;
}

int RukModelFillet::GetGlobalInfo(int& multiRuban, int& variable, int& rolling, int& selection) {
  if (!isReady()) return Status::WrongType;
  multiRuban = multiRuban_;
  variable = variable_;
  rolling = rolling_;
  selection = selection_;
  return Status::Ok;
}

int RukModelFillet::GetMinMaxRadii(int& known, double& min, double& max) {
  if (!isReady()) return Status::WrongType;
  known = radiiKnown_;
  // When no radius is known, min and max keep what the caller had in them, so known must be tested
  // first.
  if (known) {
    min = minRadius_;
    max = maxRadius_;
  }
  return Status::Ok;
}

void RukModelFillet::Dump() {
  kinds::dumpTitle(kFillet);
  DumpGeneral();
  // The blocs are listed only after a read, whereas the global flags below are printed in any
  // case.
  if (wasRead()) dumpBlocs();
  dumpStream() << "Nouveau: Infos globales decidees a priori(servent pour le non-smart recognition)\n"
               << " GlobalMultiRuban= " << multiRuban_ << "  GlobalVariable= " << variable_ << "\n"
               << " GlobalRolling   = " << rolling_ << "  GlobalSelection= " << selection_ << "\n"
               << " PertinenceRayons = " << radiiKnown_ << "\n";
  if (radiiKnown_) dumpStream() << " RayonMin = " << minRadius_ << "  RayonMax = " << maxRadius_ << "\n";
}

void RukModelFillet::dumpBlocs() const {
  dumpStream() << "Nombre de Feature dans le Fillet = " << kOnlyFeature << "\n"
               << "Nombre de Blocs dans le Feature " << kOnlyFeature << " = " << blocCount() << "\n";
  for (int bloc : oneTo(blocCount())) {
    const BlocRange range = blocs_[bloc - 1];
    dumpStream() << "Nombre de contraintes dans le Bloc " << bloc << " = " << range.count << "\n";
    // Relies on the ranges and the list having been filled together, as it uses each constraint
    // without a test for null.
    for (int n : oneTo(range.count)) constraints_[range.before + n]->Dump();
  }
}

}  // namespace yelt
