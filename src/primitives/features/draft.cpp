/*
 * Rebuilds a draft from its parameter block and translates between its face numbers and surface
 * codes. The block gives only counts and values; the elements come from the list of parents, which
 * a Reader uses up strictly in order: first the joints, then for each record its neutral elements
 * and its faces. A wrong count would therefore shift all that follows, which is why each is
 * checked against the parents left. Joints and constraints are collected outside the draft and
 * moved in at the end, and the getters and the dump work on those lists.
 */
#include "primitives/features/draft.h"

#include "primitives/features/feature_frame.h"
#include "primitives/queries/repair.h"
#include "support/scope_exit.h"

namespace yelt {

using namespace features;

namespace {

constexpr int kStandardPropagation = 1;
constexpr auto kNoJointArray = ClassReport::statusOnly("RukModelDraft::GetJoint pointeur nul ");

// Laid over the start of the parameter block, so order and widths are fixed: four 4-byte and eight
// 2-byte fields make 32 bytes, and the records follow directly.
struct DraftHead {
  std::int32_t common[4];
  std::int16_t jointCount;
  std::int16_t constraintCount;
  std::int16_t type;
  std::int16_t unused;
  std::int16_t closing;
  std::int16_t propagation;
  std::int16_t creationVersion;
  std::int16_t unusedToo;
};
static_assert(sizeof(DraftHead) == 32);

// The format includes the gaps that alignment makes: 2 bytes after `joint` put the direction at
// byte 8, and 2 after `type` put the angle at byte 48.
struct DraftRecord {
  std::int16_t units;
  std::int16_t neutralCount;
  std::int16_t joint;
  double direction[3];
  std::int16_t kernelFields[5];
  std::int16_t faceCount;
  std::int16_t type;
  double angle;
};
static_assert(sizeof(DraftRecord) == 56);

/// Block 2 of a plane has a row for each axis.
struct StoredPlane {
  struct {
    double origin, u, v;
  } x, y, z;

  Vec3 origin() const { return {x.origin, y.origin, z.origin}; }
  // The product is not scaled. It has length 1 when u and v are perpendicular unit vectors, and
  // merge() needs that to read its products as a cosine and a distance.
  Vec3 normal() const { return cross(Vec3{x.u, y.u, z.u}, Vec3{x.v, y.v, z.v}); }
};

/// The distinct neutral planes of one draft.
class NeutralPlanes {
 public:
  /// Room for `count` planes in all; false for lack of memory.
  bool reserve(int count) { return tryReserve(planes_, count); }

  /// Replaces a plane by the first one met that coincides with it, whichever way that faces. False for a plane that
  /// cannot be read.
  bool merge(Element& plane) {
    // A cosine of 0.999 allows about 2.6 degrees between the normals. Its absolute value is
    // compared, so opposite normals match.
    constexpr double kLeastCosine = 0.999;
    constexpr double kGreatestGap = 0.001;
    const auto* stored = blockOf(plane, Block::Header).record<const StoredPlane>();
    if (!stored) return false;
    const Plane met{plane, stored->origin(), stored->normal()};
    // Each plane is compared only with those kept, so the order matters: of parallel planes at 0,
    // 0.0008 and 0.0016, the second becomes the first, but the third is 0.0016 from it and stays.
    const auto same = std::find_if(planes_.begin(), planes_.end(), [&](const Plane& known) {
      return known.element == plane || (std::abs(dot(known.normal, met.normal)) >= kLeastCosine &&
                                        std::abs(dot(known.normal, met.origin - known.origin)) <= kGreatestGap);
    });
    if (same == planes_.end())
      planes_.push_back(met);
    else
      plane = same->element;
    return true;
  }

 private:
  struct Plane {
    Element element;
    Vec3 origin;
    Vec3 normal;
  };

  std::vector<Plane> planes_;
};

int toFace(Element primitive, int itysur, int numsur, int& djrel) {
  int jointFaces = 0;
  if (NombreFsurJointDraft(primitive, jointFaces) != Status::Ok)
    return ClassReport::wideStepAndStatus("Erreur RukModelDraft::GetDJrelFromItysurNumsur")
        .fail(9401, Status::WrongType);
  const FaceCounts counts{primitive};
  // Faces are numbered joints first, then drafted, then propagated. With 2 joint faces, 3
  // propagated and 10 in all, these start at 1, 3 and 8. Another code leaves `djrel` untouched.
  if (itysur == SurfaceCode::DraftJoint) djrel = numsur;
  if (itysur == SurfaceCode::Drafted) djrel = addFaceCounts(jointFaces, numsur);
  if (itysur == SurfaceCode::PropagatedDraft) djrel = addFaceCounts(counts.total - counts.propagated, numsur);
  return Status::Ok;
}

int toSurface(Element primitive, int djrel, int& itysur, int& numsur) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelDraft::GetItysurNumsurFromDJrel");
  int jointFaces = 0;
  if (NombreFsurJointDraft(primitive, jointFaces) != Status::Ok) return report.fail(9501, Status::WrongType);
  // Joint faces come first, so they are answered before the stored counts are needed.
  if (djrel <= jointFaces) return kinds::answerSurface(SurfaceCode::DraftJoint, djrel, itysur, numsur);
  const FaceCounts counts{primitive};
  if (djrel > counts.total) return report.fail(9503, Status::WrongType);
  // Joint faces are included here, so a drafted face subtracts only those. With 2 joint faces, 3
  // propagated and 10 in all, face 7 is drafted face 5 and face 8 is propagated face 1.
  const int named = counts.total - counts.propagated;
  return djrel > named ? kinds::answerSurface(SurfaceCode::PropagatedDraft, djrel - named, itysur, numsur)
                       : kinds::answerSurface(SurfaceCode::Drafted, djrel - jointFaces, itysur, numsur);
}

constexpr kinds::Kind kDraft{"DRAF", "Draft ", "Appel au constructeur de Model Depouille", countStoredFaces,
                             kStoredMapOr<toFace, toSurface>};

// Gives a literal in every case, so Dump() can write the result without testing for null.
const char* nameOfType(int type) {
  switch (type) {
    case DraftType::StandardOnFsur: return "Draft standard sur Fsur \n";
    case DraftType::ReflectOnFsur: return "Draft Reflect sur Fsur \n";
    case DraftType::StandardOnRsur: return "Draft standard sur Rsur \n";
    case DraftType::ReflectOnRsur: return "Draft Reflect sur Rsur \n";
    default: return "";
  }
}

}  // namespace

/// Uses up the draft's parents from first to last. The draft gets its joints and constraints only when all are made.
class RukModelDraft::Reader {
 public:
  explicit Reader(RukModelDraft& draft) : draft_(draft) {}

  Fault read(BlockView parameters) {
    if (draft_.parentCount_ < 1) return kNoParents;
    if (!makeRoomForParents()) return {9004, Status::NoMemory};
    const auto* head = parameters.record<const DraftHead>();
    if (!head) return {9005, Status::BadDefinition};
    draft_.type_ = head->type;
    draft_.closing_ = head->closing;
    draft_.propagation_ = head->propagation;
    draft_.creationVersion_ = head->creationVersion;
    // At least one parent must remain after the joints: with 5 parents, 4 joints pass and 5 do
    // not. The field is signed, hence the test below zero.
    if (head->jointCount < 0 || head->jointCount >= parentsLeft()) return {9006, Status::BadDefinition};
    // The records start right behind the head; two of them need 2 * 56 = 112 bytes after its 32.
    const auto records = wholeRecordsAt(parameters, sizeof *head, head->constraintCount, sizeof(DraftRecord));
    if (!records) return {9005, Status::BadDefinition};

    // Kept apart from the draft, so a fault further on leaves its lists as they were.
    OwnedList<RukSolPrimParent> joints;
    if (!joints.reserve(head->jointCount)) return {9011, Status::NoMemory};
    while (joints.size() < head->jointCount)
      if (!joints.appendNew(newParent(nextParent()))) return {9012, Status::NoMemory};
    if (!constraints_.reserve(head->constraintCount)) return {9013, Status::NoMemory};
    // The order is essential, as each record takes its parents from where the one before it
    // stopped.
    for (BlockView record : *records)
      if (const Fault fault = readConstraint(record.read<DraftRecord>(0))) return fault;
    draft_.joints_ = std::move(joints);
    draft_.constraints_ = std::move(constraints_);
    return {};
  }

 private:
  /// A record names at most all the parents, so that nothing needs more room after this.
  bool makeRoomForParents() {
    // Each parent is used at most once, so their number bounds every list. The two arrays are
    // resized, not just reserved, because pointers are written into them directly.
    const int parents = draft_.parentCount_;
    return planes_.reserve(parents) && neutrals_.reserve(parents) && faces_.reserve(parents) &&
           tryResize(neutralArray_, parents) && tryResize(faceArray_, parents);
  }

  int parentsLeft() const { return draft_.parentCount_ - parentsUsed_; }
  // Parents are ranked from 1, so the counter is raised before it is used.
  Element nextParent() { return parentOf(draft_.primitive_, ++parentsUsed_); }
  RukSolPrimParent* newParent(Element element) const {
    return new (std::nothrow) RukSolPrimParent(draft_.model_, element, draft_.primitive_);
  }

  Fault readNeutrals(int count) {
    // One parent must be left over after the neutral elements, whereas the faces may take all that
    // remain.
    if (count < 0 || count >= parentsLeft()) return {9021, Status::BadDefinition};
    while (neutrals_.size() < count) {
      Element neutral = nextParent();
      // A coinciding plane is swapped for the one met earlier before its parent object is made, so
      // constraints on the same plane name the same element. Neutral elements of other types are
      // not compared.
      if (typeOf(neutral) == ElementType::Plane && !planes_.merge(neutral)) return {9022, Status::MissingBlock};
      if (!neutrals_.appendNew(newParent(neutral))) return {9033, Status::NoMemory};
    }
    return {};
  }

  Fault readConstraint(const DraftRecord& record) {
    // What the constraint does not take over is deleted with the record.
    const ScopeExit dropLeftOver{[this] {
      // Runs on every way out, success included. Both lists are shared by all records, and
      // readNeutrals() counts on finding its list empty.
      neutrals_.clear();
      faces_.clear();
    }};
    if (const Fault fault = readNeutrals(record.neutralCount)) return fault;
    if (record.faceCount < 0 || record.faceCount > parentsLeft()) return {9031, Status::BadDefinition};
    if (makeFaces(draft_.model_, draft_.primitive_, parentsUsed_, record.faceCount, faces_) != Status::Ok)
      return {9032, Status::NoMemory};
    // makeFaces() was given the old count as its starting point, so the count moves on only now.
    // With 3 parents used and 2 faces, the next record begins at parent 6.
    parentsUsed_ += record.faceCount;

    // The arrays get plain pointers; the lists stay the owners until the constraint exists.
    neutrals_.lend(neutralArray_.data());
    faces_.lend(faceArray_.data());
    auto* constraint = new (std::nothrow) RukSolDraftContrainte(
        draft_.solid_, draft_.primitive_, record.type, record.joint, neutrals_.size(), neutralArray_.data(),
        faces_.size(), faceArray_.data(), record.angle, record.joint, record.direction);
    // If no constraint was made, nothing is given up, and the neutral elements and faces are
    // deleted on the way out. appendNew() then turns the null pointer into the memory fault.
    if (constraint) {
      neutrals_.disownAll();
      disownKept(*constraint);
    }
    return constraints_.appendNew(constraint) ? Fault{} : Fault{9033, Status::NoMemory};
  }

  /// The faces that the constraint has kept, in order, are no longer ours.
  void disownKept(RukSolDraftContrainte& constraint) {
    int kept = 0;
    constraint.GetNbInit(kept);
    // The array is reused to receive the kept faces. Entries past `kept` still hold the older
    // pointers, so the loop tests `next < kept` before it compares.
    RukSolRsur** keptFaces = faceArray_.data();
    constraint.GetInit(keptFaces);
    // One pass is enough because both sequences have the same order: with faces A, B, C, D and A,
    // C kept, A and C are given up, while B and D stay ours and are deleted with the record.
    int next = 0;
    for (int number : faces_.numbers())
      if (next < kept && faces_[number] == faceArray_[next]) {
        faces_.disown(number);
        ++next;
      }
  }

  RukModelDraft& draft_;
  int parentsUsed_ = 0;
  NeutralPlanes planes_;
  // Those of the record being read, and the arrays that its constraint is made from.
  OwnedList<RukSolPrimParent> neutrals_;
  OwnedList<RukSolRsur> faces_;
  std::vector<RukSolPrimParent*> neutralArray_;
  std::vector<RukSolRsur*> faceArray_;
  OwnedList<RukSolDraftContrainte> constraints_;
};

YELT_DEFINE_OWNING_KIND(RukModelDraft, kDraft);

void RukModelDraft::copyOwn(const RukModelDraft& other) {
  copyOwnOrFail(
      [&] {
        type_ = other.type_;
        propagation_ = other.propagation_;
        closing_ = other.closing_;
        creationVersion_ = other.creationVersion_;
        // If the joints cannot be copied, the constraints are not tried; the second step then
        // empties both lists, so no half copy remains.
        return joints_.copyFrom(other.joints_) && constraints_.copyFrom(other.constraints_);
      },
      [this] {
        joints_.clear();
        constraints_.clear();
      });
}

int RukModelDraft::InitPrimitive() {
  return initialiseKind(PrimitiveType::Draft, ClassReport::wideStepAndStatus("Erreur Init RukModelDraft "), kFirstStep,
                        [this](BlockView parameters) { return Reader{*this}.read(parameters); });
}

int RukModelDraft::GetCreationVersion(int& version) { return give(creationVersion_, version); }
int RukModelDraft::GetNbCst(int& count) { return isReady() ? answer(constraints_.size(), count) : Status::WrongType; }
int RukModelDraft::GetNbJoint(int& count) { return isReady() ? answer(joints_.size(), count) : Status::WrongType; }

int RukModelDraft::IsValid(int& valid) {
  // Also written when the draft is not ready, as 0; a draft that is ready but has no constraint is
  // not valid either.
  valid = isReady() && !constraints_.empty();
  return isReady() ? Status::Ok : Status::WrongType;
}

int RukModelDraft::GetCst(int number, RukSolDraftContrainte*& constraint) {
  return isReady() ? giveNumbered(constraints_, number, Status::BadArgument, constraint) : Status::WrongType;
}

int RukModelDraft::GetDraftType(int& type, int& propagation, int& closing) {
  if (!isReady()) return Status::WrongType;
  type = type_;
  propagation = propagation_;
  closing = closing_;
  return Status::Ok;
}

int RukModelDraft::GetJoint(RukSolPrimParent**& joints) {
  if (!isReady()) return Status::WrongType;
  if (!joints) return kNoJointArray.fail(0, Status::BadMode);
  // The array must have room for as many pointers as GetNbJoint() gives. The joints stay the
  // draft's and must not be deleted by the caller.
  joints_.lend(joints);
  return Status::Ok;
}

int RukModelDraft::GetJoint(Element*& joints) {
  if (!isReady()) return Status::WrongType;
  // Unlike the other overload, this one also refuses a draft without joints.
  if (!joints || joints_.empty()) return kNoJointArray.fail(0, Status::BadMode);
  // Joints are numbered from 1 and the array from 0: joint 1 goes to `joints[0]`.
  for (int number : joints_.numbers()) joints_[number]->GetParent(joints[number - 1]);
  return Status::Ok;
}

void RukModelDraft::Dump() {
  kinds::dumpTitle(kDraft);
  DumpGeneral();
  dumpStream() << nameOfType(type_) << "Nombre de contraintes dans le data " << constraints_.size() << "\n";
  if (joints_.empty())
    dumpStream() << "Pas de joint \n";
  else
    dumpStream() << "il y a des joints " << joints_.size() << "\n";
  for (int number : joints_.numbers()) {
    // The index is written from 0, while dumpParent() gets the number from 1.
    dumpStream() << "   jjoint(" << number - 1 << ")=";
    dumpParent(*joints_[number], number, "Joint explicite [", "Joint Path [");
  }

  if (propagation_ == kStandardPropagation)
    dumpStream() << "Propagation standard \n";
  else
    dumpStream() << "Propagation bizarre " << propagation_ << kWarningRule;
  dumpClosing();
  for (int number : constraints_.numbers()) {
    dumpStream() << " Contrainte Draft de rang " << number << "\n";
    constraints_[number]->Dump();
  }
}

void RukModelDraft::dumpClosing() const {
  const bool standard = type_ == DraftType::StandardOnFsur || type_ == DraftType::StandardOnRsur;
  const bool reflect = type_ == DraftType::ReflectOnFsur || type_ == DraftType::ReflectOnRsur;
  const auto warn = [this](const char* text) { dumpStream() << text << closing_ << kWarningRule; };

  // The range is tested first, whatever the type, so a reflect draft has only the two keep
  // closings left in the last branch. A type that is neither standard nor reflect writes nothing
  // when its closing is in range.
  if (closing_ < DraftClosing::Standard || closing_ > DraftClosing::KeepFace)
    warn("Type fermeture bizarre ");
  else if (standard && closing_ == DraftClosing::Standard)
    dumpStream() << "fermeture standard pour Draft standard\n";
  else if (standard)
    warn("fermeture bizarre pour Draft standard");
  else if (reflect && closing_ == DraftClosing::Standard)
    warn("fermeture bizarre standard pour Reflect ");
  else if (reflect)
    dumpStream() << (closing_ == DraftClosing::KeepEdge ? "Keep Edge pour Reflect \n" : "Keep Face pour Reflect \n");
}

}  // namespace yelt
