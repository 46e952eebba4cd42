/*
 * Loads a transformation primitive from its stored block, answers questions about it and numbers
 * the faces of its result. InitPrimitive hands the block to read, which fills either the matrix or
 * the mirror plane, and the mirror flag decides from then on which of the two may be asked for.
 * The getters test that flag through IsMirror first, so a failed initialisation is refused in the
 * same way as the wrong sort of transformation. Face numbering does not use the object: it works
 * on the element through kTransformedFaces and countTransformedFaces, which kTransformation ties
 * to the class.
 */
#include "primitives/kinds/transformation.h"

#include "primitives/kinds/kind_frame.h"
#include "support/elements.h"

namespace yelt {

using namespace kinds;

namespace {

constexpr int kMirrorWithoutOriginal = 203;
constexpr int kCoefficientCount = 12;

/// The matrix follows it, except in a mirror.
struct TransformationHead {
  std::int16_t unused[2];
  std::int16_t mode;
  std::int16_t spare;
  std::int16_t definition;
  std::int16_t moreUnused;
  std::int16_t occurrenceCount;
  std::int16_t type;

  // Only mode 2 makes a duplicate. A definition below 3, zero included, makes a mirror, whatever
  // the type word says.
  bool isDuplicate() const { return mode == 2; }
  bool isMirror() const { return definition < 3; }
};
// read takes the matrix from sizeof(TransformationHead) bytes after the head's start, so a change
// of this size would shift all twelve reals.
static_assert(sizeof(TransformationHead) == 16);

// Checks for the face count block before counting, and adds one face number to the contextual
// count: 6 becomes 7.
int countTransformedFaces(Element primitive, int& count) {
  if (!hasContent(blockOf(primitive, Block::FaceCounts)))
    return ClassReport::wideStepAndStatus("erreur GetNbJrel ").fail(9001, Status::MissingBlock);
  GetNbJrelD224Contextuelle(primitive, count);
  ++count;
  return Status::Ok;
}

// Both directions look in the stored faces first and compute an answer only when nothing is found
// there, so the two must keep the same order to stay inverse to each other.
constexpr FaceMap kTransformedFaces{
    [](Element primitive, int itysur, int numsur, int& djrel) {
      if (primitive < 1) return Status::WrongType;
      return findStoredFace(primitive, itysur, numsur, djrel) ? Status::Ok : answerFace(numsur, djrel);
    },
    [](Element primitive, int djrel, int& itysur, int& numsur) {
      if (primitive < 1) return Status::WrongType;
      if (findStoredSurface(primitive, djrel, itysur, numsur)) return Status::Ok;
      return answerSurface(SurfaceCode::Transformed, djrel, itysur, numsur);
    },
};

constexpr Kind kTransformation{"TRAN", "Transfor ", "Appel au constructeur de Model Transfor ", countTransformedFaces,
                               kTransformedFaces};

const char* nameOfType(int type) {
  switch (type) {
    case TransformationType::Mirror: return "Mirror";
    case TransformationType::Translation: return "Translation";
    case TransformationType::Rotation: return "Rotation";
    case TransformationType::Scaling: return "Scaling";
    case TransformationType::Affinity: return "Affinite/plan";
    case TransformationType::Unspecified: return "Unspec";
    case TransformationType::Euler: return "Euler";
    default: return nullptr;
  }
}

}  // namespace

YELT_DEFINE_OWNING_KIND(RukModelTransfor, kTransformation);

// The copy fails only when the source's plane has a reference and the copied plane has none. A
// source without a plane, or whose plane has no reference itself, copies successfully; the short
// circuit also keeps an empty plane_ from being dereferenced.
void RukModelTransfor::copyOwn(const RukModelTransfor& other) {
  copyOwnOrFail(
      [&] {
        type_ = other.type_;
        mirror_ = other.mirror_;
        duplicate_ = other.duplicate_;
        occurrenceCount_ = other.occurrenceCount_;
        matrix_ = other.matrix_;
        planeElement_ = other.planeElement_;
        plane_ = other.plane_;
        return !other.plane_ || plane_->reference() || !other.plane_->reference();
      },
      [this] { plane_.reset(); });
}

int RukModelTransfor::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur Init RukSolTransfor ");
  return initialiseKind(PrimitiveType::Transformation, report, 9001, [this](BlockView block) { return read(block); });
}

Fault RukModelTransfor::read(BlockView block) {
  if (parentCount_ == 0) return {9003, Status::BadDefinition};
  TransformationHead head{};
  if (const Fault fault = readParameters(block, 9005, head)) return fault;
  type_ = head.type;
  mirror_ = head.isMirror();
  duplicate_ = head.isDuplicate();
  // For anything but a duplicate the stored word is ignored and the count stays 0.
  if (duplicate_) occurrenceCount_ = head.occurrenceCount;
  if (!mirror_) return readParameters(block, 9005, matrix_, kOwnParametersOffset + sizeof head);

  // The mirror plane is the first parent. Element and reference are set before the duplicate test,
  // so they are already filled when 203 is returned.
  planeElement_ = parentOf(primitive_, 1);
  plane_.emplace(model_, planeElement_, primitive_);
  if (!duplicate_) return {9006, kMirrorWithoutOriginal};
  return {};
}

int RukModelTransfor::GetTransforType(int& type) { return give(type_, type); }
int RukModelTransfor::GetNbOccur(int& count) { return give(occurrenceCount_, count); }
int RukModelTransfor::IsMirror() { return flagOrStatus(mirror_); }
int RukModelTransfor::IsDuplicate() { return flagOrStatus(duplicate_); }

int RukModelTransfor::GetMirrorPlane(Element& element) {
  return IsMirror() == 1 ? give(planeElement_, element) : Status::WrongType;
}

// The pointer leads into plane_ itself, so it must not outlive this object or a reset of plane_.
int RukModelTransfor::GetMirrorPlane(RukSolPrimParent*& plane) {
  return IsMirror() == 1 ? give(&*plane_, plane) : Status::WrongType;
}

int RukModelTransfor::GetD14Matrice(double* matrix) {
  return IsMirror() == 0 ? giveReals(matrix_, matrix) : Status::WrongType;
}

int RukModelTransfor::GetD14Matrice(RukMathTransformation& transformation) {
  if (IsMirror() != 0) return Status::WrongType;
  return transformation.SetCoefficients(matrix_.data(), kCoefficientCount) < 0 ? Status::Malformed : Status::Ok;
}

// Gives the stored matrix unchanged unless it is a scaling whose frame differs from the identity;
// relies on a default-constructed frame being the identity for the other types.
int RukModelTransfor::GetCorrigeeMatrice(RukMathTransformation& transformation) {
  constexpr auto report = ClassReport::stepOnly("RukModelTransfor::GetCorrigeeMatrice");
  RukMathTransformation stored;
  if (const int status = GetD14Matrice(stored)) return report.fail(9101, status);

  RukMathTransformation frame;
  if (type_ == TransformationType::Scaling) {
    double coefficients[kCoefficientCount];
    if (const int status = GetD2Matrix(coefficients)) return report.fail(9102, status);
    if (frame.SetCoefficients(coefficients, kCoefficientCount) < 0) return report.fail(9103, Status::Malformed);
  }
  if (frame.IsIdentity()) {
    transformation = stored;
    return Status::Ok;
  }

  RukMathTransformation intoFrame;
  if (frame.ComputeInverse(intoFrame) < 0) return report.fail(9104, Status::Malformed);
  // Points go into the frame, are scaled there and come back. With a frame shifted by 10 along x
  // and a scaling by 2, x = 12 becomes 2, then 4, then 14.
  transformation = frame * (stored * intoFrame);

  RukMathPoint centre;
  double ratio = 0;
  // The scaling test only chooses the trace message; the status is Ok either way.
  platform::RukBftier(-type_, transformation.IsScaling(centre, ratio)
                                  ? "OK scaling corrige RukModelTransfor::GetCorrigeeMatrice"
                                  : "ayayay scaling devenu bizarre RukModelTransfor::GetCorrigeeMatrice");
  return Status::Ok;
}

void RukModelTransfor::Dump() {
  dumpTitle(kTransformation);
  DumpGeneral();
  platform::RukZelOutput& out = dumpStream();
  if (const char* name = nameOfType(type_)) {
    out << "Transfor : " << name << "\n";
  } else {
    out << "Type de Transfor Inconue" << type_ << "\n";
  }
  out << "IsMirror    " << mirror_ << "\n"
      << "IsDuplicate " << duplicate_ << "\n";
  if (duplicate_) out << "Nb d occurence " << occurrenceCount_ << "\n";
  if (plane_) {
    out << "Plan Mirror " << &*plane_ << "\n";
    return;
  }
  out << "Matrice de la primitive ";
  // The matrix is stored by columns, so a printed row gathers every third real: row 1 takes reals
  // 1, 4 and 7.
  for (int row = 0; row < 3; ++row) out << "\n" << Vec3{matrix_[row], matrix_[3 + row], matrix_[6 + row]};
  out << "\ntranslation: \n" << Vec3::from(&matrix_[9]) << "\n";
}

}  // namespace yelt
