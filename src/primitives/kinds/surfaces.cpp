/*
 * Counts and numbers the faces of primitives built on surfaces, of imports, and of isolated or
 * single-face elements, and reads the parameters of three of them. A Kind constant pairs a counter
 * with a FaceMap, and YELT_DEFINE_PLAIN_KIND ties it to its class. Counters and maps work straight
 * from the Element, whereas the getters at the end answer from members that InitPrimitive fills.
 * Counter and map of a kind must agree, with the count one past the last face number: a projection
 * of a surface with 3 faces and 4 boundaries numbers its faces 1 to 8 and counts 9.
 */
#include "primitives/kinds/surfaces.h"

#include <algorithm>
#include <cstddef>

#include "platform/entities.h"
#include "primitives/kinds/kind_frame.h"
#include "support/elements.h"

namespace yelt {

using namespace kinds;

namespace {

// The offset's parameters as they lie in its block, from byte kOffset on. Two bytes of padding
// follow `type`, so the distances start at 8 and 16. The size check below stops a change of
// members that would alter the 24 bytes read from the block.
struct OffsetParameters {
  static constexpr int kOffset = 16;

  std::int32_t unused;
  std::int16_t type;
  double inward, outward;

  // For these types each boundary of the surface gives two rims instead of one, which changes the
  // count in countOffsetFaces.
  bool splitsRims() const { return type == 2 || type == 12; }
};
static_assert(sizeof(OffsetParameters) == 24);

// Face counts

/// The count that a primitive's blocks give for a body with `sheets` faces for each face and boundary of its surface,
/// and `others` more numbers. False when they give none.
bool findStoredCount(Element primitive, int sheets, int others, int& count) {
  int faces = 0, edges = 0, corners = 0;
  // What was found is judged by the zeros set above, not by a status. The second source is asked
  // only when the first leaves no faces.
  GetInfosD205(primitive, faces, edges);
  if (faces == 0) GetNbJrelD224Bipare(primitive, corners, faces, edges);
  if (corners == 0 && faces == 0) return false;
  // Corners take precedence and ignore `sheets` and `others`: 5 corners give 6. Otherwise 3 faces
  // and 4 edges give 2 * 7 + 1 = 15 for an offset, and 7 + 2 = 9 for a closed surface.
  count = corners != 0 ? corners + 1 : sheets * (faces + edges) + others;
  return true;
}

/// The surface, one face across from it, and a rim for each boundary.
int countClosedSurfaceFaces(Element primitive, const char* message, int surfaceStep, int& count) {
  const auto report = ClassReport::wideStepAndStatus(message);
  // A stored count settles the matter without a parent. Only past this point is a parent needed,
  // hence the check before parentOf asks for number 1.
  if (findStoredCount(primitive, 1, 2, count)) return Status::Ok;
  if (parentCountOf(primitive) == 0) return report.fail(9003, Status::BadDefinition);
  int faces = 0, edges = 0;
  if (const int status = GetNbJrelBipare(parentOf(primitive, 1), faces, edges)) return report.fail(surfaceStep, status);
  // The 2 is the face across from the surface and the one by which a count exceeds its faces.
  count = faces + edges + 2;
  return Status::Ok;
}

// The shared function also uses step 9003 for a missing parent, so here only the status can tell
// that from a surface that could not be counted.
int countProjectionFaces(Element primitive, int& count) {
  return countClosedSurfaceFaces(primitive, "erreur RukModelProject::GetNbJrel ", 9003, count);
}

int countCloseFaces(Element primitive, int& count) {
  return countClosedSurfaceFaces(primitive, "erreur RukModelClose::GetNbJrel ", 9004, count);
}

int countOffsetFaces(Element primitive, int& count) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelOffset::GetNbJrel ");
  if (findStoredCount(primitive, 2, 1, count)) return Status::Ok;
  if (parentCountOf(primitive) == 0) return report.fail(9103, Status::BadDefinition);
  int faces = 0, edges = 0;
  if (const int status = GetNbJrelBipare(parentOf(primitive, 1), faces, edges)) return report.fail(9104, status);
  // Only the type is needed here, not the distances after it.
  constexpr int kTypeAt = OffsetParameters::kOffset + offsetof(OffsetParameters, type);
  const BlockView stored = blockOf(primitive, Block::Parameters);
  // The type lies at 16 + 4 = 20 and takes two bytes, so 22 bytes are enough here, although
  // InitPrimitive reads the whole structure.
  if (!stored.holds(kTypeAt, sizeof(OffsetParameters::type))) return report.fail(9105, Status::MissingBlock);
  OffsetParameters offset{};
  offset.type = stored.read<std::int16_t>(kTypeAt);
  // With 3 faces and 4 boundaries this is 6 + 4 + 1 = 11, or 6 + 8 + 1 = 15 when the rims are
  // split.
  count = 2 * faces + (offset.splitsRims() ? 2 : 1) * edges + 1;
  return Status::Ok;
}

int countVolumeFaces(Element primitive, int& count) {
  // The faces come from the parents of the first parent, not from those of the primitive itself: 5
  // of them give 6.
  count = parentCountOf(parentOf(primitive, 1)) + 1;
  return Status::Ok;
}

int countSkinFaces(Element primitive, int& count) {
  constexpr int kNoSkin = 90;
  int corners = 0, links = 0, unused = 0;
  GetNbJrelD224Bipare(primitive, corners, links, unused);
  if (corners != 0 || links != 0) {
    // Corners win when both numbers are there: 5 corners and 8 links give 6.
    count = (corners != 0 ? corners : links) + 1;
    return Status::Ok;
  }
  if (parentCountOf(primitive) == 0)
    return ClassReport::wideStepAndStatus("erreur GetNbJrel Skin ").fail(9021, kNoSkin);
  // With nothing stored a skin counts like a volume, which needs the first parent; the check above
  // makes sure that there is one.
  return countVolumeFaces(primitive, count);
}

// Shared by both import counters, which also use the same step, so a report does not show which of
// the two failed.
constexpr auto kImportCountReport = ClassReport::wideStepAndStatus("erreur GetNbJrel ");

int countImportFaces(Element primitive, int& count) {
  const BlockView block = blockOf(primitive, Block::ImportedFaceCount);
  if (!hasContent(block)) return kImportCountReport.fail(9101, Status::WrongType);
  count = addFaceCounts(block.read<std::int32_t>(0), 1);
  return Status::Ok;
}

int countFrinImportFaces(Element primitive, int& count) {
  if (!hasContent(blockOf(primitive, Block::FaceCounts))) return kImportCountReport.fail(9101, Status::WrongType);
  GetNbJrelD224Contextuelle(primitive, count);
  ++count;
  return Status::Ok;
}

// Face maps

/// How a body made of a surface numbers its faces: the surface's own, then perhaps a cap, then the rims.
struct SurfaceBody {
  // Either cap takes the number just after the surface's own faces. PlaneCap is named by the
  // surface code Plane, while CapAsRimZero has no code of its own and is named as rim 0.
  enum Cap { NoCap, PlaneCap, CapAsRimZero };

  int sheets;  ///< how many times the surface appears
  Cap cap;
  const char* toFaceMessage;
  const char* toSurfaceMessage;

  int countOwnFaces(Element primitive, const char* message, int step, int& count) const {
    int unused = 0;
    if (const int status = GetNbJrelComplex(primitive, count, unused))
      return ClassReport::wideStepAndStatus(message).fail(step, status);
    // The Given numbers run on over the sheets: a surface of 3 faces fills 1 to 6 in an offset,
    // and its rims start at 7.
    count *= sheets;
    return Status::Ok;
  }

  int toFace(Element primitive, int itysur, int numsur, int& djrel) const {
    int own = 0;
    // The count comes first, so a primitive that cannot be counted fails even for a Given face,
    // whose number does not depend on it.
    if (const int status = countOwnFaces(primitive, toFaceMessage, 9101, own)) return status;
    if (itysur == SurfaceCode::Given) return answerFace(numsur, djrel);
    if (cap == PlaneCap && itysur == SurfaceCode::Plane) return answerFace(own + 1, djrel);
    // The comparison adds 1 for either cap. With own = 3, rim 1 is face 4 without a cap and face 5
    // with one, and rim 0 of CapAsRimZero is face 4. A code not handled above is taken for a rim.
    return answerFace(own + (cap != NoCap) + numsur, djrel);
  }

  int toSurface(Element primitive, int djrel, int& itysur, int& numsur) const {
    int own = 0;
    if (const int status = countOwnFaces(primitive, toSurfaceMessage, 9201, own)) return status;
    // Undoes toFace, so the ranges are tested in the order in which it lays them out. With own = 3
    // and a plane cap, face 3 is Given 3, face 4 is Plane 1 and face 5 is Rim 1; with CapAsRimZero
    // face 4 is Rim 0.
    if (djrel <= own) return answerSurface(SurfaceCode::Given, djrel, itysur, numsur);
    if (cap == PlaneCap && djrel == own + 1) return answerSurface(SurfaceCode::Plane, 1, itysur, numsur);
    return answerSurface(SurfaceCode::Rim, djrel - own - (cap != NoCap), itysur, numsur);
  }
};

// The body is a template argument, so the lambdas need no capture. A reference parameter of a
// template takes only an object with static storage, which is why the bodies below are constants
// at namespace scope.
template <const SurfaceBody& Body>
constexpr FaceMap kFacesOf{
    [](Element primitive, int itysur, int numsur, int& djrel) { return Body.toFace(primitive, itysur, numsur, djrel); },
    [](Element primitive, int djrel, int& itysur, int& numsur) {
      return Body.toSurface(primitive, djrel, itysur, numsur);
    },
};

constexpr SurfaceBody kOffsetBody{2, SurfaceBody::NoCap, "erreur RukModelOffset::GetDJrelFromItysurNumsur ",
                                  "erreur RukModelOffset::GetItysurNumsurFromDJrel "};
constexpr SurfaceBody kProjectionBody{1, SurfaceBody::PlaneCap, "erreur RukModelProject::GetDJrelFromItysurNumsur ",
                                      "erreur RukModelProject::GetItysurNumsurFromDJrel "};
constexpr SurfaceBody kCloseBody{1, SurfaceBody::CapAsRimZero, "erreur RukModelClose::GetDJrelFromItysurNumsur ",
                                 "erreur RukModelClose::GetItysurNumsurFromDJrel "};

constexpr FaceMap kImportedFaces{
    [](Element primitive, int itysur, int numsur, int& djrel) {
      if (itysur != SurfaceCode::Given || numsur < 1) return Status::WrongType;
      const int status = GetDjrelFromItysurNumsurD206Import(primitive, itysur, numsur, djrel);
      // A stored answer counts only when the lookup succeeds with a number other than 0. Otherwise
      // the surface number serves as the face number: numsur 5 is face 5.
      return status == Status::Ok && djrel != 0 ? status : answerFace(numsur, djrel);
    },
    [](Element primitive, int djrel, int& itysur, int& numsur) {
      if (djrel < 1) return Status::WrongType;
      const int status = GetItysurNumsurFromDjrelD206Import(primitive, djrel, itysur, numsur);
      // The same fallback in the other direction, so that a face without a stored entry comes back
      // as it went: face 5 is Given 5.
      return status == Status::Ok && numsur != 0 ? status : answerSurface(SurfaceCode::Given, djrel, itysur, numsur);
    },
};

constexpr FaceMap kGivenFaces = kLikeFaces<SurfaceCode::Given>;

constexpr Kind kOffset{"OFFS", "Offset ", "Appel au constructeur de Model Offset ", countOffsetFaces,
                       kFacesOf<kOffsetBody>};
constexpr Kind kProjection{"PROJ", "Project ", "Appel au constructeur de Model Project ", countProjectionFaces,
                           kFacesOf<kProjectionBody>};
constexpr Kind kSplitPlane{"PLN", "Split Plan ", "Appel au constructeur de Model Split Plan ", fixedCount<2>,
                           kSingleFace<SurfaceCode::Plane>};
constexpr Kind kClose{"CLOS", "Close ", "Appel au constructeur de Model Close ", countCloseFaces, kFacesOf<kCloseBody>};
constexpr Kind kVolume{"VOLM", "Volume ", "Appel au constructeur de Model Volume ", countVolumeFaces, kGivenFaces};
constexpr Kind kSkin{"SKIN", "Skin ", "Appel au constructeur de Model Skin ", countSkinFaces, kGivenFaces};
constexpr Kind kImport{"IMPT", "Import ", "Appel au constructeur de Model Import ", countImportFaces, kImportedFaces};
// Has the same first text as kImport, so "IMPT" alone does not tell the two kinds apart.
constexpr Kind kFrinImport{"IMPT", "ImportFrin ", "Appel au constructeur de Model ImportFrin ", countFrinImportFaces,
                           kGivenFaces};
constexpr Kind kIsolatedSolid{"SOL", "Solide Isole ", "Appel au constructeur de Model Solide Isole ", fixedCount<2>,
                              kSingleFace<SurfaceCode::Isolated>};
constexpr Kind kIsolatedSurface{"POL", "non implemente ", "Appel au constructeur RukModelSurfIsole ", fixedCount<2>,
                                kSingleFace<SurfaceCode::Isolated>};
constexpr Kind kWarpedFace{"TRSU", "FaceGauche ", "Appel au constructeur de Model FaceGauche ", fixedCount<2>,
                           kLikeFaces<SurfaceCode::Isolated>};
constexpr Kind kPlanarFace{"PLFC", "FacePlane ", "Appel au constructeur de Model FacePlane ", fixedCount<2>,
                           kSingleFace<SurfaceCode::Plane>};
// No faces, yet a count of 1, just as the kinds with a single face count 2.
constexpr Kind kSort{"SORT", "Tri ", "Appel au constructeur de Model Tri ", fixedCount<1>, kNoFaces};

}  // namespace

// The constants must stand above these lines. Offset, Project and SplitPlan also override
// InitPrimitive below to read their parameters.
YELT_DEFINE_PLAIN_KIND(RukModelOffset, kOffset);
YELT_DEFINE_PLAIN_KIND(RukModelProject, kProjection);
YELT_DEFINE_PLAIN_KIND(RukModelSplitPlan, kSplitPlane);
YELT_DEFINE_PLAIN_KIND(RukModelClose, kClose);
YELT_DEFINE_PLAIN_KIND(RukModelVolume, kVolume);
YELT_DEFINE_PLAIN_KIND(RukModelSkin, kSkin);
YELT_DEFINE_PLAIN_KIND(RukModelImport, kImport);
YELT_DEFINE_PLAIN_KIND(RukModelImportFrin, kFrinImport);
YELT_DEFINE_PLAIN_KIND(RukModelIsole, kIsolatedSolid);
YELT_DEFINE_PLAIN_KIND(RukModelSurfIsole, kIsolatedSurface);
YELT_DEFINE_PLAIN_KIND(RukModelFaceGauche, kWarpedFace);
YELT_DEFINE_PLAIN_KIND(RukModelFacePlane, kPlanarFace);
YELT_DEFINE_PLAIN_KIND(RukModelTri, kSort);

// Offset

int RukModelOffset::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukModelOffset::InitPrimitive ");
  // Runs at most once per object, as initialiseKind keeps the outcome, a failure included. The
  // members are set only after a good read. The sign of the inward distance is turned so that both
  // offsets follow one direction: 2 inward and 3 outward become -2 and 3.
  return initialiseKind(PrimitiveType::Offset, report, 9001, [this](BlockView block) -> Fault {
    OffsetParameters stored{};
    if (const Fault fault = readParameters(block, 9005, stored, OffsetParameters::kOffset)) return fault;
    firstOffset_ = -stored.inward;
    secondOffset_ = stored.outward;
    offsetType_ = stored.type;
    return {};
  });
}

int RukModelOffset::GetOffset(double& first, double& second) {
  // This status can be dropped: both calls depend on the same stored initialisation state, so the
  // second one reports a failure for both, and neither output is then touched.
  give(firstOffset_, first);
  return give(secondOffset_, second);
}

// For an offset the answer is the type read from its block, such as 2 or 12, and not the version_
// of the base class.
int RukModelOffset::GetCreationVersion(int& version) { return give(offsetType_, version); }

// Projection

int RukModelProject::InitPrimitive() {
  constexpr auto report = ClassReport::stepAndStatus("Init Project echoue - donnees invalides ");
  // Step 1 is the common initialisation, 2 the check of the subtype and 3 the read. The block goes
  // straight into stored_, so the layout of that member must match it.
  return initialiseKind(PrimitiveType::Projection, report, 1,
                        [this](BlockView block) { return readParameters(block, 3, stored_); });
}

// Copies as many bytes as the member has, so the caller's array must have room for all of it.
int RukModelProject::GetDir(double* const direction) { return giveReals(stored_.direction, direction); }
int RukModelProject::GetPlane(double* const plane) { return giveReals(stored_.plane, plane); }

// Split plane

int RukModelSplitPlan::InitPrimitive() {
  constexpr auto report = ClassReport::stepAndStatus("Init Split Plan echoue - donnees invalides ");
  return initialiseKind(PrimitiveType::SplitPlane, report, 9001, [this](BlockView block) {
    // Called before the plane is read, hence also when readParameters then gives a fault.
    platform::lecivi(primitive_, colourWord_);
    return readParameters(block, 9003, plane_, kUnitBytes);
  });
}

int RukModelSplitPlan::GetPlane(double*& plane) {
  if (!plane) return ClassReport::stepOnly("RukModelSplitPlan::GetPlane, ptr null").fail(9201, Status::WrongType);
  // The pointer is taken by reference but stays as it is; only the array behind it is written, and
  // it needs room for every element of plane_.
  std::copy(plane_.begin(), plane_.end(), plane);
  return Status::Ok;
}

}  // namespace yelt
