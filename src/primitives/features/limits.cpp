/*
 * Reads a trim or an until out of its parameter block and answers questions about the constraints
 * or blocs found there. InitPrimitive() hands read() to initialiseKind(), and the getters that
 * test isReady() give WrongType until that has succeeded. Both readers walk the records in order
 * with one running count of parents used, so a record's faces depend on all the records before it.
 * What is built from those parents belongs to the constraint or bloc, and the getters lend out
 * pointers to it.
 */
#include "primitives/features/limits.h"

#include "primitives/features/feature_frame.h"

namespace yelt {

using namespace features;

// The trim

namespace {

// The unused fields keep the others in place: creationVersion at byte 8, constraintCount at byte
// 16. The records follow at byte 24, each of a fixed 16 bytes, so the second one starts at byte
// 40.
struct TrimHead {
  std::int32_t common[2];
  std::int32_t creationVersion;
  std::int32_t unused;
  std::int32_t constraintCount;
  std::int32_t unusedToo;
};

struct TrimRecord {
  std::int32_t type;
  std::int32_t faceCount;
  std::int32_t unused[2];
};

constexpr kinds::Kind kTrim{"LIMI", "Trim ", "Appel au constructeur de Model Trim ", kinds::fixedCount<1>,
                            kinds::kNoFaces};

}  // namespace

// The faces are the constraint's from the call on, even when the list cannot take them: they are
// then deleted here, and the constraint is left with its type and no faces. The caller must not
// delete them in either case.
RukSolTrimContrainte::RukSolTrimContrainte(int type, int faceCount, RukSolRsur** faces) : type_(type) {
  if (faces_.appendAll({faces, faceCount})) return;
  for (RukSolRsur* face : Table{faces, faceCount}) delete face;
  ClassReport::wideStepAndStatus("Erreur Constructeur RukSolTrimContrainte ").fail(9002, Status::NoMemory);
}

RukSolTrimContrainte::RukSolTrimContrainte(const RukSolTrimContrainte& other) : type_(other.type_) { *this = other; }

// A copy that cannot have the room for its faces has none, as when the constructor cannot keep them.
RukSolTrimContrainte& RukSolTrimContrainte::operator=(const RukSolTrimContrainte& other) {
  if (this == &other) return *this;
  type_ = other.type_;
  if (!faces_.copyFrom(other.faces_))
    ClassReport::wideStepAndStatus("Erreur Constructeur RukSolTrimContrainte ").fail(9002, Status::NoMemory);
  return *this;
}
RukSolTrimContrainte::~RukSolTrimContrainte() = default;

int RukSolTrimContrainte::GetCstType(int& type) { return answer(type_, type); }
int RukSolTrimContrainte::GetNbInit(int& count) { return answer(faces_.size(), count); }

int RukSolTrimContrainte::GetInit(RukSolRsur**& faces) {
  if (!faces)
    return ClassReport::statusOnly("RukSolTrimContrainte::GetInit pointeur nul ").fail(0, Status::BadArgument);
  // No length is passed, so the caller's array must have at least as many places as GetNbInit()
  // answers.
  faces_.lend(faces);
  return Status::Ok;
}

void RukSolTrimContrainte::Dump() {
  dumpStream() << "*****Contrainte de Trim - type   " << type_ << "\nNombre de faces Init " << faces_.size() << "\n";
  dumpFaces(faces_, "Face [");
  dumpStream() << kClosingRule;
}

YELT_DEFINE_OWNING_KIND(RukModelTrim, kTrim);

// The first function tells by its result whether the constraints could be copied. The second has
// nothing to undo, since GetNbrCst() takes its count from the list itself.
void RukModelTrim::copyOwn(const RukModelTrim& other) {
  copyOwnOrFail(
      [&] {
        creationVersion_ = other.creationVersion_;
        return constraints_.copyFrom(other.constraints_);
      },
      [] {});
}

int RukModelTrim::InitPrimitive() {
  return initialiseKind(PrimitiveType::Trim, ClassReport::wideStepAndStatus("Erreur Init RukModelTrim "), kFirstStep,
                        [this](BlockView parameters) { return read(parameters); });
}

Fault RukModelTrim::read(BlockView parameters) {
  const auto* head = parameters.record<const TrimHead>();
  if (!head) return {9003, Status::BadDefinition};
  creationVersion_ = head->creationVersion;
  // Without parents there are no faces to build, so the trim is read successfully with no
  // constraints, whatever count the head states.
  if (parentCount_ == 0) return {};
  const auto records = parameters.table<const TrimRecord>(sizeof *head, head->constraintCount);
  // The count comes from the block, so it is compared with the table really obtained before any
  // room is reserved for it.
  if (records.size() != head->constraintCount) return {9003, Status::BadDefinition};

  // The faces of the record being read, and the array that its constraint is made from: a record names at most all
  // the parents.
  OwnedList<RukSolRsur> faces;
  std::vector<RukSolRsur*> faceArray;
  if (!faces.reserve(parentCount_) || !tryResize(faceArray, parentCount_)) return {9005, Status::NoMemory};
  OwnedList<RukSolTrimContrainte> constraints;
  if (!constraints.reserve(head->constraintCount)) return {9007, Status::NoMemory};

  int parentsUsed = 0;
  for (const TrimRecord& record : records) {
    // Comparing with the parents left, and not adding first, keeps a huge count from overflowing.
    // With 5 parents and 3 used, a record may name 2 faces; one that names 3 fails at step 9008.
    if (record.faceCount < 0 || record.faceCount > parentCount_ - parentsUsed) return {9008, Status::BadDefinition};
    faces.clear();
    if (const int status = makeFaces(model_, primitive_, parentsUsed, record.faceCount, faces)) return {9009, status};
    parentsUsed += record.faceCount;
    faces.lend(faceArray.data());
    auto* constraint = new (std::nothrow) RukSolTrimContrainte(record.type, faces.size(), faceArray.data());
    // The constructor has taken the faces, or deleted them for lack of memory, so the list must
    // let go of them or they would be deleted twice. When the constraint itself could not be
    // allocated, the list still owns them and deletes them on the way out.
    if (constraint) faces.disownAll();
    if (!constraints.appendNew(constraint)) return {9010, Status::NoMemory};
  }
  // The member is set only once all the records have been read, so a fault on the way leaves no
  // partial list in it.
  constraints_ = std::move(constraints);
  return {};
}

int RukModelTrim::GetCreationVersion(int& version) { return give(creationVersion_, version); }
int RukModelTrim::GetNbrCst(int& count) { return isReady() ? answer(constraints_.size(), count) : Status::WrongType; }

int RukModelTrim::GetCst(int number, RukSolTrimContrainte*& constraint) {
  return isReady() ? giveNumbered(constraints_, number, Status::BadArgument, constraint) : Status::WrongType;
}

void RukModelTrim::Dump() {
  kinds::dumpTitle(kTrim);
  DumpGeneral();
  dumpStream() << "Nombre de contraintes du Trim : " << constraints_.size() << "\n";
  for (int number : constraints_.numbers()) {
    // Printed from 0, whereas GetCst() counts from 1: "numero 0" is GetCst(1).
    dumpStream() << " Contrainte numero " << number - 1 << "\n";
    constraints_[number]->Dump();
  }
}

// The until

namespace {

struct UntilHead {
  std::int32_t common[4];
  std::int16_t type;
  std::int16_t propagation;
  std::int16_t unused;
  std::int16_t blocCount;
  std::int64_t unusedToo;
};
// read() looks for the records at sizeof(UntilHead), so any change of size would shift them all.
static_assert(sizeof(UntilHead) == 32);

struct UntilRecord {
  std::int16_t units;
  std::int16_t relation;
  std::int16_t limitedCount;  ///< always 1
  std::int16_t limitingCount;
};

/// An until has at least one face.
FaceCounts untilCounts(Element primitive) {
  FaceCounts counts{primitive};
  counts.total = std::max(counts.total, 1);
  return counts;
}

// One more than the highest djrel that untilFace() accepts; a primitive whose counts total 0
// answers 2.
int countUntilFaces(Element primitive, int& count) { return answer(untilCounts(primitive).total + 1, count); }

// Faces are numbered with the Limit ones first and the LimitConnection ones after them. With 3
// propagated and 2 connecting faces, 5 in total, Limit 3 is face 3 and LimitConnection 2 is face 3
// + 2 = 5; LimitConnection 3 would be face 6 and fails at step 9206.
int untilFace(Element primitive, int itysur, int numsur, int& djrel) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelUntil::GetDJrelFromItysurNumsur ");
  const FaceCounts counts = untilCounts(primitive);
  if (itysur != SurfaceCode::Limit && itysur != SurfaceCode::LimitConnection)
    return report.fail(9201, Status::WrongType);
  if (numsur < 1 || numsur > counts.total) return report.fail(9202, Status::WrongType);
  if (itysur == SurfaceCode::Limit)
    return numsur <= counts.total - counts.connecting ? answer(numsur, djrel) : report.fail(9205, Status::WrongType);
  const int face = counts.propagated + numsur;
  return face <= counts.total ? answer(face, djrel) : report.fail(9206, Status::WrongType);
}

// Goes the other way from untilFace(): with 3 propagated faces out of 5, djrel 3 is Limit 3 and
// djrel 4 is LimitConnection 1.
int untilSurface(Element primitive, int djrel, int& itysur, int& numsur) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelUntil::GetItysurNumsurFromDJrel ");
  const FaceCounts counts = untilCounts(primitive);
  if (djrel < 1) return report.fail(9101, Status::WrongType);
  if (djrel > counts.total) return report.fail(9102, Status::WrongType);
  if (djrel <= counts.propagated) return kinds::answerSurface(SurfaceCode::Limit, djrel, itysur, numsur);
  return kinds::answerSurface(SurfaceCode::LimitConnection, djrel - counts.propagated, itysur, numsur);
}

constexpr kinds::Kind kUntil{"SPRT",
                             "Until ",
                             "Appel au constructeur de Model Until ",
                             countUntilFaces,
                             {untilFace, untilSurface},
                             "Appel au destructeur de Model Until "};

}  // namespace

YELT_DEFINE_OWNING_KIND(RukModelUntil, kUntil);

// The count is set before the blocs are copied, so a copy that breaks off could leave a count of
// blocs with no face in them. The second function therefore sets it back to 0 and empties both
// blocs.
void RukModelUntil::copyOwn(const RukModelUntil& other) {
  copyOwnOrFail(
      [&] {
        type_ = other.type_;
        propagation_ = other.propagation_;
        blocCount_ = other.blocCount_;
        blocs_ = other.blocs_;
      },
      [this] {
        blocCount_ = 0;
        for (Bloc& bloc : blocs_) bloc = Bloc();
      });
}

int RukModelUntil::InitPrimitive() {
  return initialiseKind(PrimitiveType::Until, ClassReport::wideStepAndStatus("Erreur Init RukModelUntil "), kFirstStep,
                        [this](BlockView parameters) { return read(parameters); });
}

Fault RukModelUntil::read(BlockView parameters) {
  if (parentCount_ < 1) return kNoParents;
  const auto* head = parameters.record<const UntilHead>();
  if (!head) return {9005, Status::BadDefinition};
  type_ = head->type;
  propagation_ = head->propagation;
  // readBloc() puts each bloc at the next place of blocs_ without a check of its own, and there
  // are just two places.
  if (head->blocCount != 1 && head->blocCount != 2) return {9006, Status::Ok};
  const auto records = wholeRecordsAt(parameters, sizeof *head, head->blocCount, sizeof(UntilRecord));
  if (!records) return {9005, Status::BadDefinition};

  int parentsUsed = 0;
  for (BlockView record : *records)
    if (const Fault fault = readBloc(record, parentsUsed)) return fault;
  return {};
}

// Takes one parent for the limited face and then one for each limiting element. A first bloc with
// 2 limiting elements uses parents 1, 2 and 3, and the second bloc starts at 4, because
// parentsUsed is carried from call to call.
Fault RukModelUntil::readBloc(BlockView record, int& parentsUsed) {
  const auto stored = record.read<UntilRecord>(0);
  if (stored.limitedCount != 1) return {9010, Status::Ok};
  if (stored.limitingCount < 0) return {9011, Status::Ok};
  RukSolPath* limited = nullptr;
  if (const int status = CreateSolPath(model_, parentOf(primitive_, ++parentsUsed), primitive_, limited))
    return {9012, status};

  // The bloc is counted only now that its limited face has been made, as Dump() follows that
  // pointer without a test. Counting starts from the 0 that a new object has.
  Bloc& bloc = blocs_[blocCount_++];
  bloc.relation = stored.relation;
  bloc.limited.reset(limited);
  // The list's own size is the loop counter, so each pass must append one element or return.
  while (bloc.limiting.size() < stored.limitingCount) {
    const Element parent = parentOf(primitive_, ++parentsUsed);
    auto* limiting = new (std::nothrow) RukSolPrimParent(model_, parent, primitive_);
    if (!limiting) return {9013, Status::Ok};
    if (!bloc.limiting.appendNew(limiting)) return {9013, Status::NoMemory};
  }
  return {};
}

int RukModelUntil::GetUntilInfo(int& type, int& propagation, int& blocCount) {
  if (!isReady()) return Status::WrongType;
  type = type_;
  propagation = propagation_;
  blocCount = blocCount_;
  return Status::Ok;
}

int RukModelUntil::GetInfoBloc(int bloc, int& relation, RukSolPath*& limited, RukListPtrRukSolPrimParent& limiting) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelUntil::GetInfoBloc");
  if (!isReady()) return report.fail(9401, Status::WrongType);
  if (bloc < 1 || bloc > blocCount_) {
    invalidate();
    return report.fail(9402, Status::BadArgument);
  }
  const Bloc& found = blocs_[bloc - 1];
  relation = found.relation;
  limited = found.limited.get();
  // The caller's list is not emptied first: one list used for both blocs ends up with the elements
  // of both.
  for (int number : found.limiting.numbers()) limiting.Append(found.limiting[number]);
  return Status::Ok;
}

void RukModelUntil::Dump() {
  kinds::dumpTitle(kUntil);
  DumpGeneral();
  // The blocs are gone through only after a completed reading, since one that failed may have
  // stopped halfway through a bloc.
  if (!wasRead()) return platform::RukBftier(Status::WrongType, "ayayay RukModelUntil::Dump");
  dumpStream() << " _itypunt: " << type_ << "  _iprop: " << propagation_ << "  _nbloc: " << blocCount_ << "\n";
  for (int blocNumber : oneTo(blocCount_)) {
    const Bloc& bloc = blocs_[blocNumber - 1];
    dumpStream() << " ----> Bloc numero " << blocNumber << " de typrel: " << bloc.relation << "\n La Fsur limitee: \n";
    bloc.limited->Dump();
    dumpStream() << " Nombre de limitantes: " << bloc.limiting.size() << "\n";
    for (int number : bloc.limiting.numbers()) {
      dumpStream() << " ---------> Limitante numero " << number << "\n";
      bloc.limiting[number]->Dump();
    }
  }
}

}  // namespace yelt
