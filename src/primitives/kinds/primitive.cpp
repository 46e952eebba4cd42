/*
 * Gives every kind of primitive its common base: the fields read from the model, and the questions
 * that all kinds answer alike. Initialisation must come first and is done once; most getters
 * refuse with WrongType until it has succeeded. After that, some answers come from the fields read
 * then, some are read from the model at each call, and the face offset and the forms are looked up
 * on first request and kept in the object.
 */
#include "primitives/kinds/primitive.h"

#include <algorithm>

#include "history/forms/form_access.h"
#include "primitives/dumps.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/queries/branch_forms.h"
#include "primitives/queries/repair.h"
#include "primitives/stored_blocks.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

/// How the parameter block of every primitive starts.
struct CommonParameters {
  std::int16_t version;
  // Keeps the colour word at byte 4 of the block.
  std::int16_t unused;
  std::int32_t colourWord;
};

constexpr int kMatrixUnits = 12;

int copyMatrix(BlockView block, double* matrix) {
  // The size must match exactly, because the whole block is copied into the caller's array, whose
  // length is not known here.
  if (block.units() != kMatrixUnits) return Status::BadDefinition;
  std::memcpy(matrix, block.data(), block.bytes());
  return Status::Ok;
}

}  // namespace

// Only stores the three handles. Wrong ones are noticed at initialisation, not here.
RukSolPrimitive::RukSolPrimitive(KordynModel* model, Element solid, Element primitive)
    : model_(model), solid_(solid), primitive_(primitive) {
  platform::RukLampadaire(primitive, "Appel au constructeur generique de primitive ");
}

RukSolPrimitive::RukSolPrimitive(const RukSolPrimitive&) = default;
RukSolPrimitive& RukSolPrimitive::operator=(const RukSolPrimitive&) = default;

RukSolPrimitive::~RukSolPrimitive() {
  platform::RukLampadaire(primitive_, "Appel au destructeur generique de primitive ");
}

// Initialisation

int RukSolPrimitive::InitSolPrimitive() { return InitPrimitive(); }

// Returns an InitState, not a Status. The outcome is kept either way, so a failed primitive is not
// read again and its failure is reported once.
int RukSolPrimitive::InitPrimitive() {
  if (commonState_ != InitState::Pending) return commonState_;
  const Fault fault = readCommonFields();
  if (fault) ClassReport::stepAndStatus("Init Primitive echoue - donnees invalides ").fail(fault);
  return commonState_ = fault ? InitState::Failed : InitState::Ready;
}

Fault RukSolPrimitive::readCommonFields() {
  if (!model_ || solid_ < 1 || primitive_ < 1) return {9001, Status::WrongType};
  if (typeOf(solid_) != ElementType::Solid) return {9002, Status::WrongType};
  // Ranks start at 1; 0 means that the primitive is not among the solid's parents.
  irel_ = rankAmongParents(solid_, primitive_);
  if (irel_ == 0) return {9003, Status::BadMode};
  subtype_ = subtypeOf(primitive_);
  if (typeOf(primitive_) != ElementType::Primitive) return {9004, Status::BadMode};
  parentCount_ = parentCountOf(primitive_);
  smart_ = hasContent(blockOf(solid_, Block::SmartShape));

  const auto* parameters = parameterBlock().record<CommonParameters>();
  // The parameter block must at least hold the common start; the version and colour are taken from
  // it only after this test.
  if (!parameters) return {9005, Status::BadDefinition};
  version_ = parameters->version;
  colourWord_ = parameters->colourWord;
  return {};
}

Fault RukSolPrimitive::checkKind(int subtype, int firstStep) {
  // The qualified name runs this class's own initialisation even where a derived class overrides
  // it. With a `firstStep` of 10, a failure here is step 10 and a wrong subtype is step 11.
  if (RukSolPrimitive::InitPrimitive() != InitState::Ready) return {firstStep, Status::BadMode};
  if (subtype_ != subtype) return {firstStep + 1, Status::WrongType};
  return {};
}

BlockView RukSolPrimitive::parameterBlock() const { return blockOf(primitive_, Block::Parameters); }

// Starts the initialisation itself, so it can be the first call on a new primitive.
int RukSolPrimitive::IsValid(int& valid) {
  valid = 0;
  if (InitSolPrimitive() != InitState::Ready) return Status::WrongType;
  // readCommonFields tests all of these except the sign of the subtype.
  valid = model_ && solid_ != 0 && primitive_ != 0 && irel_ != 0 && subtype_ >= 0;
  return Status::Ok;
}

// What was read

int RukSolPrimitive::giveAll(const std::vector<int>& field, int* out) {
  if (!isReady()) return Status::WrongType;
  if (!out) return Status::BadMode;
  std::copy(field.begin(), field.end(), out);
  return Status::Ok;
}

int RukSolPrimitive::giveCount(const std::vector<int>& field, int& count) {
  if (!isReady()) return Status::WrongType;
  count = static_cast<int>(field.size());
  return Status::Ok;
}

int RukSolPrimitive::GetIrelFc(int& irel) { return give(irel_, irel); }
int RukSolPrimitive::GetPrimitiveType(int& subtype) { return give(subtype_, subtype); }
int RukSolPrimitive::GetNbParents(int& count) { return give(parentCount_, count); }
int RukSolPrimitive::GetVersion(int& version) { return give(version_, version); }
int RukSolPrimitive::GetCreationVersion(int& version) { return give(1, version); }
// Returns the flag itself rather than a status, and does not ask whether the primitive has been
// initialised.
int RukSolPrimitive::IsSmart() { return smart_; }

int RukSolPrimitive::GetInfosBase(KordynModel*& model, Element& solid, Element& primitive, int& subtype) {
  if (!isReady()) return Status::WrongType;
  model = model_;
  solid = solid_;
  primitive = primitive_;
  subtype = subtype_;
  return Status::Ok;
}

int RukSolPrimitive::GetColor(int& colour) {
  if (!isReady()) return Status::WrongType;
  const bool hasOwnColour = colourWord_ < 0;
  // The sign bit says that there is a colour, and bits 16 to 22 hold it less 1, which gives 1 to
  // 128. The word 0x80050000 gives 5 + 1 = 6; the mask removes the sign bits that the shift brings
  // in.
  colour = hasOwnColour ? ((colourWord_ >> 16) & 0x7F) + 1 : 0;
  return Status::Ok;
}

int RukSolPrimitive::HasExternalLink(int& linked) {
  linked = 0;
  if (!isReady()) return Status::WrongType;
  // Imports are linked whatever their parents, and a subtype not named here keeps the 0 set above.
  switch (subtype_) {
    case PrimitiveType::Import:
    case PrimitiveType::FrinImport: linked = 1; break;
    // These are made of surfaces, which lie in another model when they are not parents.
    case PrimitiveType::Offset:
    case PrimitiveType::Projection:
    case PrimitiveType::Close:
    case PrimitiveType::Skin: linked = parentCount_ == 0; break;
  }
  return Status::Ok;
}

// What is read from the model at each call

int RukSolPrimitive::GetName(RukUnicodeString& name) { return GetName(solid_, primitive_, name); }

int RukSolPrimitive::GetNuparFromNumsur(int itysur, int numsur, int& nupar) {
  return isReady() ? GetNuparFromNumsur(primitive_, itysur, numsur, nupar) : Status::WrongType;
}

int RukSolPrimitive::GetD2Matrix(double* const matrix) {
  return isReady() ? copyMatrix(blockOf(primitive_, Block::Header), matrix) : Status::WrongType;
}

int RukSolPrimitive::GetParentMatrix(double* const matrix, int& present) {
  if (!isReady()) return Status::WrongType;
  const BlockView block = blockOf(primitive_, Block::Placement);
  // A missing placement is no failure: the status is Ok, `present` is 0 and the matrix is left as
  // it was. A block of the wrong size also gives 0, but with BadDefinition.
  const int status = block ? copyMatrix(block, matrix) : Status::Ok;
  present = block && status == Status::Ok;
  return status;
}

int RukSolPrimitive::GetParents(Element* parents) {
  if (!isReady()) return Status::WrongType;
  if (!parents) return ClassReport::statusOnly("RukSolPrimitive::GetParents pointeur nul ").fail(0, Status::BadMode);
  // The array needs as many places as GetNbParents gives. Ranks start at 1 and the array at 0,
  // hence the shift.
  for (int rank : oneTo(parentCount_)) {
    parents[rank - 1] = parentOf(primitive_, rank);
    Defantomisation(model_, parents[rank - 1]);
  }
  return Status::Ok;
}

int RukSolPrimitive::IsActive(int& active) {
  constexpr int kStateByte = 3;
  constexpr int kActive = 1;
  constexpr int kInactive = 3;
  if (!isReady()) return Status::WrongType;
  const BlockView block = blockOf(primitive_, Block::Activity);
  // A primitive without the block counts as inactive. A stored 1 gives 1, a 3 gives 0, and any
  // other value, such as 2, gives -1 for unknown.
  const int state = block ? block.read<std::int8_t>(kStateByte) : kInactive;
  active = state == kActive ? 1 : state == kInactive ? 0 : -1;
  return Status::Ok;
}

// The host marks an unresolved primitive by a prefix to its name.
int RukSolPrimitive::IsUnresolved(int& unresolved) {
  if (!isReady()) return Status::WrongType;
  const BlockView name = blockOf(primitive_, Block::Name);
  const char first = name.read<char>(0);
  const char second = name.read<char>(1);
  // Both characters must fit: a name starting with "U*" or "u$" is marked, one starting with "U1"
  // is not.
  unresolved = (first == 'U' || first == 'u') && (second == '*' || second == '$');
  return Status::Ok;
}

// What is found on first request

int RukSolPrimitive::GetJrelFc(int& jrel) {
  if (!isReady()) return Status::WrongType;
  // 0 or less means not computed yet. Once kept, the offset does not follow later changes to the
  // primitives before this one.
  if (jrelOffset_ <= 0) {
    if (const int status = GetJrelFc(solid_, irel_, jrel)) {
      // Drops the partial sum that the static version leaves behind. Nothing is kept, so the next
      // call counts again.
      jrel = 0;
      return ClassReport::stepAndStatus("erreur GetJrelFc ").fail(9801, status);
    }
    jrelOffset_ = jrel;
  }
  jrel = jrelOffset_;
  return Status::Ok;
}

// Finds the number at which the faces of the primitive at rank `irel` start. Numbering begins at 2
// and only the primitives before it are added: after two of 6 and 3 faces, the third starts at 2 +
// 6 + 3 = 11.
int RukSolPrimitive::GetJrelFc(Element solid, int irel, int& jrel) {
  constexpr auto report = ClassReport::stepAndStatus("erreur GetJrelFc static");
  if (solid == 0 || irel == 0) return report.fail(9401, Status::WrongType);
  jrel = 2;
  for (int rank = 1; rank < irel; ++rank) {
    int count = 0;
    if (const int status = GetNbJrel(parentOf(solid, rank), count)) return report.fail(9403, status);
    jrel = addFaceCounts(jrel, count);
  }
  return Status::Ok;
}

int RukSolPrimitive::GetShape(Element& shape) {
  if (!isReady()) return Status::WrongType;
  int ignored = 0;
  // 0 stands both for not looked up and for not found, so a form that does not exist is searched
  // for at each call. A solid that is not smart gives 0 with Ok.
  if (shape_ == 0 && smart_) sofiex(solid_, static_cast<std::int16_t>(irel_), shape_, ignored);
  shape = shape_;
  return Status::Ok;
}

// `cached` is the member that belongs to the mode, so the search writes straight into it. The
// caller gets its value even when the search fails.
int RukSolPrimitive::giveBranchForm(int mode, Element& cached, Element& out) {
  if (!isReady()) return Status::WrongType;
  const int status = cached == 0 && smart_ ? GetBrepByD11(mode, solid_, primitive_, 0, cached) : Status::Ok;
  out = cached;
  return status;
}

int RukSolPrimitive::GetShapeIn(Element& shape) { return giveBranchForm(BranchMode::Sibling, inputShape_, shape); }
int RukSolPrimitive::GetResultOut(Element& shape) { return giveBranchForm(BranchMode::Parent, resultShape_, shape); }

// Not kept in the object: each call searches again, for solids that are not smart as well.
int RukSolPrimitive::GetFirstResultOut(Element& shape) {
  return isReady() ? GetFirstBrepByD11(solid_, primitive_, shape) : Status::WrongType;
}

// Migration

int RukSolPrimitive::SetAndUseFrinInputBrep(RukBody* body, RukBrpScope* scope, int& status) {
  if (InitSolPrimitive() != InitState::Ready) return Status::WrongType;
  // Only the pointers are kept; the destructor here does not delete what they point to.
  frinInputBody_ = body;
  frinInputScope_ = scope;
  return status = Status::Ok;
}

int RukSolPrimitive::MigrationStatus(int, int& status) {
  // Written although the call itself fails, so that the caller has an answer in either case.
  status = kUnresolved;
  return Status::WrongType;
}

int RukSolPrimitive::GetNbFrinPathsAdded(int& count) {
  count = frinPathsAdded_;
  return Status::Ok;
}

void RukSolPrimitive::IncrementNbFrinPathsAdded(int count) { frinPathsAdded_ += count; }

void RukSolPrimitive::DumpGeneral() {
  dumpStream() << "**************** Dump de la Primitive **************\n"
               << "Forme canonique " << primitive_ << " Appartient au Solide " << solid_ << " Irel " << irel_
               << " Type " << subtype_ << "\n"
               << "Nombre de Paths Frin rajoutes (fillet, chanfrein): " << frinPathsAdded_ << "\n"
               << "Nombre de parents de la primitive: " << parentCount_ << "\n";
  // Prints the form kept so far, which is 0 until GetShape has found one; the dump does not look
  // it up.
  if (smart_) {
    dumpStream() << "Solide Smart, shape sous bornier " << shape_ << "\n";
  } else {
    dumpStream() << "Solide NON Smart, tant pis pour lui \n";
  }
}

}  // namespace yelt
