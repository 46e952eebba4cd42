/*
 * Reads shell and thickness operations from their stored parameter blocks and answers questions
 * about them. initialiseKind receives a lambda that passes the block to the class's read, which
 * checks it step by step and returns a Fault holding a step number and a status, or an empty one
 * on success. The shell turns its first parents into faces and keeps two offsets; the thickness
 * turns each stored record into a constraint with one face and one offset. Two pairs of functions
 * translate between a surface code with its number and a single face number, and the halves of a
 * pair must stay inverse to each other.
 */
#include "primitives/features/walls.h"

#include "primitives/features/feature_frame.h"

namespace yelt {

using namespace features;

// The shell

namespace {

// The fields are laid over the stored parameters, so their order and widths must not change. The
// unused one keeps removedCount at byte 18, behind two doubles and a 16-bit integer.
struct ShellParameters {
  double firstOffset;
  double secondOffset;
  std::int16_t unused;
  std::int16_t removedCount;  ///< they are its first parents
};

// A shell has one surface code here, so the number within the surface goes to answerFace unchanged
// as the face number. A wrong code, or a number outside 1 to the total, sets djrel to 0 and fails
// with step 9402.
int shellFace(Element primitive, int itysur, int numsur, int& djrel) {
  if (itysur == SurfaceCode::Shell && numsur >= 1 && numsur <= FaceCounts{primitive}.total)
    return kinds::answerFace(numsur, djrel);
  djrel = 0;
  return ClassReport::wideStepAndStatus("erreur RukModelShell::GetDJrelFromItysurNumsur").fail(9402, Status::WrongType);
}

int shellSurface(Element primitive, int djrel, int& itysur, int& numsur) {
  // Only the upper bound is tested here; a djrel below 1 goes on to answerSurface. Past the total,
  // itysur and numsur are left as the caller had them.
  if (djrel <= FaceCounts{primitive}.total) return kinds::answerSurface(SurfaceCode::Shell, djrel, itysur, numsur);
  return ClassReport::wideStepAndStatus("erreur RukModelShell::GetItysurNumsurFromDJrel").fail(9202, Status::WrongType);
}

constexpr kinds::Kind kShell{"SHEL", "Shell ", "Appel au constructeur de Model Shell ", countStoredFaces,
                             kStoredMapOr<shellFace, shellSurface>};

}  // namespace

// The owning form goes with the classes that supply a copyOwn, as this one does just below.
YELT_DEFINE_OWNING_KIND(RukModelShell, kShell);

void RukModelShell::copyOwn(const RukModelShell& other) {
  // Of the three members only the list needs memory to be copied, and copyFrom tells by its result
  // whether it got it. The lambda passes that result on, and there is nothing further to undo.
  copyOwnOrFail(
      [&] {
        firstOffset_ = other.firstOffset_;
        secondOffset_ = other.secondOffset_;
        return removedFaces_.copyFrom(other.removedFaces_);
      },
      [] {});
}

int RukModelShell::InitPrimitive() {
  return initialiseKind(PrimitiveType::Shell, ClassReport::wideStepAndStatus("Erreur Init RukModelShell "), kFirstStep,
                        [this](BlockView parameters) { return read(parameters); });
}

Fault RukModelShell::read(BlockView parameters) {
  if (parentCount_ < 1) return kNoParents;
  ShellParameters stored{};
  if (const Fault fault = kinds::readParameters(parameters, 9004, stored)) return fault;
  // The removed faces are taken from the front of the parents, so the count may run from 0 to
  // parentCount_. With 6 parents a count of 7 is refused here, before makeFaces would ask for a
  // seventh.
  if (stored.removedCount < 0 || stored.removedCount > parentCount_) return {9006, Status::WrongType};
  // Room is asked for as many faces as there are parents, not just for removedCount of them. A
  // shell that removes nothing skips the request.
  if (stored.removedCount > 0 && !removedFaces_.reserve(parentCount_)) return {9008, Status::NoMemory};
  if (makeFaces(model_, primitive_, 0, stored.removedCount, removedFaces_) != Status::Ok)
    return {9010, Status::MissingBlock};
  // The offsets are set after the last check, so a new object whose read fails keeps its initial
  // zeros.
  firstOffset_ = stored.firstOffset;
  secondOffset_ = stored.secondOffset;
  return {};
}

int RukModelShell::IsValid(int& valid) {
  // Cleared first, so that 0 stands unless give writes the 1.
  valid = 0;
  return give(1, valid);
}

int RukModelShell::GetOffsets(double& first, double& second) {
  // The status of this call is dropped; the second call tests the same object and its status
  // speaks for both.
  give(firstOffset_, first);
  return give(secondOffset_, second);
}

int RukModelShell::GetNbFaceRemoved(int& count) {
  return isReady() ? answer(removedFaces_.size(), count) : Status::WrongType;
}

int RukModelShell::GetRemovedFaces(int number, RukSolRsur*& face) {
  if (!isReady()) return Status::WrongType;
  // A number out of range is reported to the platform first. The call below still runs and turns
  // it into BadArgument.
  if (!removedFaces_.has(number)) platform::RukBftier(number, "Erreur RukModelShell::GetRemovedFaces ");
  return giveNumbered(removedFaces_, number, Status::BadArgument, face);
}

int RukModelShell::AddRemovedFace(RukSolRsur* face) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelShell::AddRemovedFace");
  if (!face) return report.fail(9101, Status::WrongType);
  if (!isReady()) return report.fail(9102, Status::WrongType);
  // Appending puts the face behind those read from the model, so it gets the highest number.
  return removedFaces_.append({face}) ? Status::Ok : report.fail(9104, Status::NoMemory);
}

int RukModelShell::RemoveARemovedFace(int number) {
  if (!isReady()) return Status::WrongType;
  if (!removedFaces_.has(number))
    return ClassReport::wideStepAndStatus("Erreur RukModelShell::RemoveARemovedFace").fail(9501, Status::BadArgument);
  // The numbers behind the removed face drop by one: after removing 2 of 4, the old 3 and 4 are 2
  // and 3. A caller that removes several by number should go from the highest down.
  removedFaces_.remove(number);
  return Status::Ok;
}

void RukModelShell::Dump() {
  kinds::dumpTitle(kShell);
  DumpGeneral();
  dumpStream() << "Valeur des Offsets: " << firstOffset_ << " et " << secondOffset_ << "\n";
  if (removedFaces_.empty())
    dumpStream() << "Shell sans face d'ouverture \n";
  else
    dumpStream() << "Shell avec " << removedFaces_.size() << " face(s) a retirer \n";
  for (int number : removedFaces_.numbers()) {
    dumpStream() << "===> Fsur remove(" << number << ") :\n";
    removedFaces_[number]->Dump();
  }
}

// The thickness

namespace {

// One stored record. Its size is also the stride between records, padding included: where a double
// is aligned to eight bytes, rank ends at byte 20 and the next record starts at 24.
struct ThicknessRecord {
  std::int16_t units;
  std::int16_t unused[2];
  std::int16_t faceCount;  ///< always 1
  double offset;
  std::int32_t rank;  ///< of its face among the parents, which is also its own among the records
};

// The thickened faces come first in the numbering and the side faces behind them. With a total of
// 10 of which counts.shell is 4, Thickened 1 to 6 give 1 to 6, and ThickenedSide 1 to 4 give 7 to
// 10.
int thicknessFace(Element primitive, int itysur, int numsur, int& djrel) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelThickness::GetDJrelFromItysurNumsur ");
  djrel = 0;
  const FaceCounts counts{primitive};
  const int thickened = counts.total - counts.shell;
  if (itysur != SurfaceCode::Thickened && itysur != SurfaceCode::ThickenedSide)
    return report.fail(9201, Status::WrongType);
  // This bound holds for both codes; the tighter bound of each code follows and has its own step
  // number.
  if (numsur < 1 || numsur > counts.total) return report.fail(9202, Status::WrongType);
  if (itysur == SurfaceCode::Thickened)
    return numsur <= thickened ? kinds::answerFace(numsur, djrel) : report.fail(9205, Status::WrongType);
  return numsur <= counts.shell ? kinds::answerFace(thickened + numsur, djrel) : report.fail(9206, Status::WrongType);
}

int thicknessSurface(Element primitive, int djrel, int& itysur, int& numsur) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelThickness::GetItysurNumsurFromDJrel ");
  itysur = numsur = 0;
  const FaceCounts counts{primitive};
  const int thickened = counts.total - counts.shell;
  if (djrel > counts.total) return report.fail(9102, Status::WrongType);
  // Undoes thicknessFace: with 6 thickened faces, 8 becomes ThickenedSide 2 and 6 stays Thickened
  // 6.
  return djrel > thickened ? kinds::answerSurface(SurfaceCode::ThickenedSide, djrel - thickened, itysur, numsur)
                           : kinds::answerSurface(SurfaceCode::Thickened, djrel, itysur, numsur);
}

constexpr kinds::Kind kThickness{"THCK", "Thickness ", "Appel au constructeur de Model Thickness ", countStoredFaces,
                                 kStoredMapOr<thicknessFace, thicknessSurface>};

}  // namespace

RukSolThicknessContrainte::RukSolThicknessContrainte(KordynModel*, Element, Element primitive, RukSolRsur* face,
                                                     double offset)
    : offset_(offset) {
  platform::RukLampadaire(primitive, "RukSolThicknessContrainte::constructeur;");
  // The face belongs to the constraint from the call on, even when the list cannot take it, so it
  // is deleted here and the caller must not touch it again. The object then exists with no faces.
  if (faces_.append({face})) return;
  delete face;
  ClassReport::wideStepAndStatus("Erreur Constructeur DraftContrainte ").fail(9601, Status::NoMemory);
}

// The list starts empty and the assignment fills it, so both ways of copying share one treatment
// of missing memory.
RukSolThicknessContrainte::RukSolThicknessContrainte(const RukSolThicknessContrainte& other) : offset_(other.offset_) {
  *this = other;
}

// A copy that cannot have the room for its faces has none, as when the constructor cannot keep its face.
RukSolThicknessContrainte& RukSolThicknessContrainte::operator=(const RukSolThicknessContrainte& other) {
  if (this == &other) return *this;
  offset_ = other.offset_;
  if (!faces_.copyFrom(other.faces_))
    ClassReport::wideStepAndStatus("Erreur Constructeur DraftContrainte ").fail(9601, Status::NoMemory);
  return *this;
}
RukSolThicknessContrainte::~RukSolThicknessContrainte() = default;

int RukSolThicknessContrainte::GetOffset(double& offset) { return answer(offset_, offset); }
int RukSolThicknessContrainte::GetNbFace(int& count) { return answer(faces_.size(), count); }

int RukSolThicknessContrainte::GetFace(int number, RukSolRsur*& face) {
  if (faces_.has(number)) return answer(faces_[number], face);
  return ClassReport::wideStepAndStatus("RukSolThicknessContrainte::GetFace").fail(9401, Status::BadMode);
}

int RukSolThicknessContrainte::AddRsur(RukSolRsur* face) {
  constexpr auto report = ClassReport::wideStepAndStatus("RukSolThicknessContrainte::AddRsur");
  if (!face) return report.fail(9001, Status::BadArgument);
  return faces_.append({face}) ? Status::Ok : report.fail(9501, Status::NoMemory);
}

void RukSolThicknessContrainte::Dump() {
  dumpStream() << "*****Contrainte de Thickness - l'Offset vaut " << offset_ << "\n"
               << "   Nombre de faces a Offsetter " << faces_.size() << "\n";
  dumpFaces(faces_, "   Face [");
  dumpStream() << "******************************\n";
}

YELT_DEFINE_OWNING_KIND(RukModelThickness, kThickness);

void RukModelThickness::copyOwn(const RukModelThickness& other) {
  // As in the shell, the result of copyFrom decides whether the copy stands.
  copyOwnOrFail([&] { return constraints_.copyFrom(other.constraints_); }, [] {});
}

int RukModelThickness::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelThickness::IniPrimitive ");
  return initialiseKind(PrimitiveType::Thickness, report, kFirstStep,
                        [this](BlockView parameters) { return read(parameters); });
}

Fault RukModelThickness::read(BlockView parameters) {
  if (parentCount_ < 1) return kNoParents;
  const auto* head = parameters.record<const OperationHead>();
  // Without a readable head there is no record count, so the missing head and records that do not
  // fit the block end in the same fault, 9005.
  const auto records =
      head ? wholeRecordsAt(parameters, sizeof *head, head->recordCount, sizeof(ThicknessRecord)) : std::nullopt;
  if (!records) return {9005, Status::BadDefinition};
  if (!constraints_.reserve(records->size())) return {9004, Status::NoMemory};

  for (BlockView record : *records) {
    const auto stored = record.read<ThicknessRecord>(0);
    if (stored.faceCount != 1) return {9006, Status::WrongType};
    // Ranks must run 1, 2, 3 without gaps or repeats, so that a constraint's number in GetCst is
    // also the rank of its face among the parents.
    if (stored.rank != constraints_.size() + 1) return {9007, Status::WrongType};
    OwnedList<RukSolRsur> face;
    // makeFaces counts parents from 0 while ranks count from 1, so rank 3 asks for one face from
    // position 2.
    if (const int status = makeFaces(model_, primitive_, stored.rank - 1, 1, face)) return {9008, status};
    auto* constraint = new (std::nothrow) RukSolThicknessContrainte(model_, solid_, primitive_, face[1], stored.offset);
    // The constructor has taken over the face, so the local list must let go of it or it would be
    // deleted twice. If the allocation failed, no constructor ran and the list keeps the face and
    // deletes it on leaving the loop body.
    if (constraint) face.disownAll();
    // A null constraint gets this far too, so this one test has to cover the failed allocation as
    // well as a list without room.
    if (!constraints_.appendNew(constraint)) return {9009, Status::NoMemory};
  }
  return {};
}

int RukModelThickness::GetCst(int number, RukSolThicknessContrainte*& constraint) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelThickness::GetCst ");
  if (!isReady()) return report.fail(9301, Status::WrongType);
  return constraints_.has(number) ? answer(constraints_[number], constraint) : report.fail(9302, Status::BadMode);
}

void RukModelThickness::Dump() {
  kinds::dumpTitle(kThickness);
  DumpGeneral();
  dumpStream() << "Nombre de Contraintes: " << constraints_.size() << "\n";
  for (int number : constraints_.numbers()) {
    dumpStream() << "===> Contrainte(" << number << ") :\n";
    constraints_[number]->Dump();
  }
}

}  // namespace yelt
