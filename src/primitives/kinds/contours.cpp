/*
 * Reads the primitives that are made from contours, namely prism, pyramid, pipe, vase and sweep,
 * and numbers their faces. The parents of a primitive are its curves: the reading step lists them
 * as elements, and the sweep first shares them out by rank between reference, axis, pulling
 * direction, centre curve and profile. Face counts and face numbers come from a map stored with
 * the primitive when there is one, and otherwise from counting curves. The planes of pipe and
 * sweep contours are not read but searched for on the first question that needs them, then kept.
 */
#include "primitives/kinds/contours.h"

#include <algorithm>
#include <cstdlib>

#include "platform/contours.h"
#include "platform/evaluation.h"
#include "primitives/kinds/kind_frame.h"
#include "support/elements.h"
#include "support/work_array.h"

namespace yelt {

using namespace kinds;

namespace {

// The status of GetProfile for a domain number out of range, kept apart from BadMode, which it
// gives for a null array.
constexpr int kNoSuchDomain = 266;

/// How a sweep shares out its parents: the reference element, the axis, the pulling direction if there is one, the
/// centre curve, the profile.
struct SweepLayout {
  // Where the layout starts in the parameters. Counting faces and reading the sweep both use it,
  // so they see the same fields.
  static constexpr int kOffset = 16;
  // Ranks 1 and 2 are the reference element and the axis.
  static constexpr int kFirstFreeParent = 3;

  std::int32_t centreCurvePlanar;  ///< 2 when it is not
  std::int16_t mode;
  std::int16_t unused[2];
  std::int16_t pullingCount;
  std::int16_t centreCurveClosed;
  std::int16_t centreCurveCount;
  std::int16_t moreUnused[4];
  std::int16_t profileClosed;
  std::int16_t profileCount;

  // In the other modes the stored pulling count is not used by the reading step, and the sweep is
  // not pullable.
  bool mayPull() const { return mode == 0 || mode == 2; }
};
// The fields add up to 28 bytes without padding. A changed type or a missing unused field would
// shift the later counts, and this stops the build before that can go unnoticed.
static_assert(sizeof(SweepLayout) == 28);

// Face numbering

/// The curves of `count` parents, from rank `first` on.
int curveCount(Element primitive, int first, int count) {
  int total = 0;
  // Both ends belong to the range: from rank 4 on, 2 parents are ranks 4 and 5.
  for (int rank : Numbers{first, first + count - 1}) {
    // Set anew for each parent, so that one for which the call writes nothing adds 0 and not the
    // count of the parent before it.
    int curves = 0;
    GetNbJrelContour(parentOf(primitive, rank), curves);
    total = addFaceCounts(total, curves);
  }
  return total;
}

/// One face for each curve, and `Others` more numbers.
template <int Others>
int countContourFaces(Element primitive, int& count) {
  GetNbJrelD224Contour(primitive, count);
  // A count of 0 means there is no stored one, and the curves of all the parents are counted in
  // its place. With 4 curves and 3 for Others the result is 7.
  if (count == 0) count = curveCount(primitive, 1, parentCountOf(primitive));
  count += Others;
  return Status::Ok;
}

/// One face for each pair of a piece of the centre curve and a piece of the profile.
int countSweepFaces(Element primitive, int& count) {
  GetNbJrelD224Contour(primitive, count);
  if (count == 0) {
    const auto* layout = blockOf(primitive, Block::Parameters).record<SweepLayout>(SweepLayout::kOffset);
    if (!layout)
      return ClassReport::wideStepAndStatus("Erreur RukModelSweep::GetNbJrel ").fail(9202, Status::MissingBlock);
    // The centre curve follows the pulling direction, if any, and the profile follows the centre
    // curve. With one pulling parent and two centre curve parents, the centre curve starts at rank
    // 4 and the profile at rank 6.
    const int first = SweepLayout::kFirstFreeParent + layout->pullingCount;
    // Held in 64 bits so that the product with the profile's count cannot overflow before
    // boundedFaceCount sees it.
    const std::int64_t along = curveCount(primitive, first, layout->centreCurveCount);
    count = boundedFaceCount(along * curveCount(primitive, first + layout->centreCurveCount, layout->profileCount));
  }
  // 3 centre curve pieces and 4 profile pieces give 12 sides, and with the two ends and one more
  // number 15.
  count += kEndFaces + 1;
  return Status::Ok;
}

/// The ends, then the sides in the order of the stored map or else of the curves.
template <int EndCode, int SideCode, int Ends = kEndFaces>
constexpr FaceMap kContourFaces{
    [](Element primitive, int itysur, int numsur, int& djrel) {
      // Codes and numbers count from 1, so anything lower is refused before the stored map is
      // searched.
      if (itysur < 1 || numsur < 1) return Status::WrongType;
      if (itysur == EndCode) return answerFace(numsur, djrel);
      // The stored map wins. Without an entry there, the side number is moved past the two ends:
      // side 4 becomes face 6.
      return findStoredFace(primitive, itysur, numsur, djrel) ? Status::Ok : answerFace(numsur + kEndFaces, djrel);
    },
    [](Element primitive, int djrel, int& itysur, int& numsur) {
      if (djrel < 1) return Status::WrongType;
      // Ends is tested before the stored map, so the lowest numbers always mean end faces. The
      // pyramid passes 1, and only its face 1 is taken for an end.
      if (djrel <= Ends) return answerSurface(EndCode, djrel, itysur, numsur);
      if (findStoredSurface(primitive, djrel, itysur, numsur)) return Status::Ok;
      // The inverse of the fallback above: face 6 becomes side 4.
      return answerSurface(SideCode, djrel - kEndFaces, itysur, numsur);
    },
};

constexpr Kind kPrism{"PRSM", "Prisme ", "Appel au constructeur de Model Prisme ", countContourFaces<3>,
                      kContourFaces<SurfaceCode::Plane, SurfaceCode::Extruded>};
constexpr Kind kPyramid{"PYRA", "Pyramide ", "Appel au constructeur de Model Pyramide ", countContourFaces<3>,
                        kContourFaces<SurfaceCode::Plane, SurfaceCode::PyramidSide, 1>};
constexpr Kind kPipe{"PIPE", "Pipe ", "Appel au constructeur de Model Pipe ", countContourFaces<3>,
                     kContourFaces<SurfaceCode::Plane, SurfaceCode::PipeSide>};
constexpr Kind kVase{"REVO", "Vase ", "Appel au constructeur de Model Vase ", countContourFaces<5>,
                     kContourFaces<SurfaceCode::Plane, SurfaceCode::Revolved>};
// The ends of a sweep have the code Given, not Plane as in the other four kinds.
constexpr Kind kSweep{"SWEP", "Sweep ", "Appel au constructeur de Model Sweep ", countSweepFaces,
                      kContourFaces<SurfaceCode::Given, SurfaceCode::Swept>};

// Contours

/// Lists `count` parents, from rank `first` on; false when there is no memory for them.
bool listParents(Element primitive, int first, int count, std::vector<Element>& elements) {
  if (!tryResize(elements, count)) return false;
  // first is a copy, so counting it up does not reach the caller; the caller has to move its own
  // rank on.
  for (Element& element : elements) element = parentOf(primitive, first++);
  return true;
}

/// For the kinds whose parents are all contour elements.
template <class Parameters>
Fault readContourKind(Element primitive, BlockView block, std::vector<Element>& elements, Parameters& parameters) {
  // Steps 9003 to 9005 are shared by the prism, the pipe and the vase, so a kind's own checks need
  // other numbers. The elements are filled before the parameters are read and may therefore be set
  // even when the result is a fault.
  const int count = parentCountOf(primitive);
  if (count < 1) return {9003, Status::BadDefinition};
  if (!listParents(primitive, 1, count, elements)) return {9004, Status::NoMemory};
  return readParameters(block, 9005, parameters);
}

int evaluateEnd(Element curve, CalculType end, Vec3& point) {
  int arc = 0;
  double parameter = 0;
  double xyz[3] = {};
  int error = 0;
  // CalculPoint is added to the chosen end so that the position is asked for along with it.
  platform::EvalOnMonopar(curve, static_cast<CalculType>(end | CalculPoint), arc, parameter, xyz, error);
  // Written whether or not the evaluation succeeded, so the returned error must be looked at
  // before the point is used.
  point = Vec3::from(xyz);
  return error;
}

/// A plane through two points that is parallel to the z axis, or failing that to the x axis.
PlaneEquation planeThrough(const Vec3& start, const Vec3& end) {
  const Vec3 along = end - start;
  // The first direction component that is not 0 is the divisor, so there is no division by zero.
  // From (1, 0, 5) to (3, 4, 5) the direction is (2, 4, 0) and the normal (-2, 1, 0). A line along
  // z, or two equal points, gets the normal (1, 0, 0).
  const Vec3 normal = along.x != 0   ? Vec3{-along.y / along.x, 1, 0}
                      : along.y != 0 ? Vec3{0, -along.z / along.y, 1}
                                     : Vec3{1, 0, 0};
  // The constant is the dot product of the normal with a point of the plane. In the example it is
  // -2 for the start, and for the end -6 + 4 gives -2 as well.
  return {normal.x, normal.y, normal.z, dot(normal, start)};
}

/// After a failure the contour's flags mean nothing.
bool findPlane(Contour& contour) {
  return RukModelPipe::SearchMediumPlane(static_cast<int>(contour.elements.size()), contour.elements.data(),
                                         contour.planar, contour.straight, contour.plane.data()) == Status::Ok;
}

template <class Elements>
void dumpElements(const char* label, const Elements& elements) {
  int number = 0;
  for (Element element : elements) dumpStream() << label << "(" << ++number << ") = " << element << "\n";
}

void dumpCurves(const char* heading, const char* label, const Contour& contour) {
  dumpStream() << heading << contour.closed << " , nb elem " << static_cast<int>(contour.elements.size()) << "\n";
  dumpElements(label, contour.elements);
}

void dumpPlane(const char* heading, const char* label, const Contour& contour) {
  dumpStream() << heading << contour.planar << " , Rectiligne " << contour.straight << "\n"
               << label << contour.plane << "\n";
}

}  // namespace

// Prism

YELT_DEFINE_OWNING_KIND(RukModelPrism, kPrism);

void RukModelPrism::copyOwn(const RukModelPrism& other) {
  // Assigning the vectors may run out of memory halfway, so the second step empties both and the
  // sizes never stay behind without their elements.
  copyOwnOrFail(
      [&] {
        stored_ = other.stored_;
        domainSizes_ = other.domainSizes_;
        elements_ = other.elements_;
      },
      [this] {
        domainSizes_.clear();
        elements_.clear();
      });
}

int RukModelPrism::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelPrism::InitPrimitive ");
  return initialiseKind(PrimitiveType::Prism, report, 9001, [this](BlockView block) { return read(block); });
}

Fault RukModelPrism::read(BlockView block) {
  if (const Fault fault = readContourKind(primitive_, block, elements_, stored_)) return fault;
  // The domain table follows directly on the fixed parameters, so its position depends on the size
  // of stored_. It is a 16-bit count and then that many 16-bit sizes.
  BlockReader domains{block.from(kOwnParametersOffset + sizeof stored_)};
  const int domainCount = domains.next<std::int16_t>();
  // Only a count that was really read is judged here. A block that ends too early is left to the
  // next test, which reports 9005.
  if (domains.ok() && domainCount < 1) return {9006, Status::WrongType};
  const auto sizes = domains.nextTable<std::int16_t>(domainCount);
  if (!domains.ok()) return {9005, Status::BadDefinition};
  if (!tryResize(domainSizes_, domainCount)) return {9007, Status::NoMemory};
  std::copy(sizes.begin(), sizes.end(), domainSizes_.begin());
  return {};
}

/// False when the stored sizes lead outside the elements.
bool RukModelPrism::findDomain(int domain, Table<const Element>& elements) const {
  // Domains lie one after another in elements_, so the sizes of the earlier ones add up to the
  // start. With sizes 4 and 3, domain 2 starts at position 4 and needs 7 elements in all. The
  // domain number itself must already be in range.
  int before = 0;
  for (int earlier = 1; earlier < domain; ++earlier) before += domainSizes_[earlier - 1];
  const int size = domainSizes_[domain - 1];
  // The sizes come from the block and are not compared with the number of elements while reading,
  // so it is done at each use. Negative sizes are caught here too.
  if (before < 0 || size < 0 || before + size > std::ssize(elements_)) return false;
  // The table points into elements_ and holds only while that vector is unchanged.
  elements = {elements_.data() + before, size};
  return true;
}

int RukModelPrism::GetNbProf(int& elements, int& domains) {
  // Only the status of the second count is returned; both depend on the same object.
  giveCount(elements_, elements);
  return giveCount(domainSizes_, domains);
}

int RukModelPrism::GetDomElem(int* counts) { return giveAll(domainSizes_, counts); }
int RukModelPrism::GetProfile(Element* elements) { return giveAll(elements_, elements); }
int RukModelPrism::GetExtrusionDirection(double* direction) { return giveReals(stored_.direction, direction); }
int RukModelPrism::GetFirstLimit(double* plane) { return giveReals(stored_.firstLimit, plane); }
int RukModelPrism::GetSecondLimit(double* plane) { return giveReals(stored_.secondLimit, plane); }
int RukModelPrism::GetProfilePlane(double* plane) { return giveReals(stored_.contourPlane, plane); }

int RukModelPrism::GetProfile(int domain, Element* elements, int& count) {
  if (!isReady()) return Status::WrongType;
  if (!elements) return Status::BadMode;
  if (domain < 1 || domain > std::ssize(domainSizes_)) return kNoSuchDomain;
  // Set before the domain is located, so after BadMode from findDomain the count is filled while
  // the array is not. The array must have room for the size of that domain.
  count = domainSizes_[domain - 1];
  Table<const Element> found;
  if (!findDomain(domain, found)) return Status::BadMode;
  std::copy(found.begin(), found.end(), elements);
  return Status::Ok;
}

int RukModelPrism::GetNuparFromNumsur(Element primitive, int itysur, int numsur, int& nupar) {
  const bool isSide = itysur != SurfaceCode::Plane;
  if (isSide && (itysur < 1 || numsur < 1))
    return ClassReport::statusOnly("erreur RukModelPrism::GetNuparFromNumsur ").fail(0, Status::WrongType);
  int djrel = 0;
  // A stored face number is brought back to a curve number by dropping its sign and taking off the
  // two ends, so 5 and -5 both give 3. Planes, and sides without a stored entry, keep numsur as it
  // is.
  nupar = isSide && findStoredFace(primitive, itysur, numsur, djrel) ? std::abs(djrel) - kEndFaces : numsur;
  return Status::Ok;
}

int RukModelPrism::GetNuparFromNumsur(int itysur, int numsur, int& nupar) {
  return isReady() ? GetNuparFromNumsur(primitive_, itysur, numsur, nupar) : Status::WrongType;
}

void RukModelPrism::Dump() {
  if (!isReady()) return;
  dumpTitle(kPrism);
  DumpGeneral();
  const int domainCount = static_cast<int>(domainSizes_.size());
  dumpStream() << "contour du Prisme nb de domaine " << domainCount << " nb elem " << parentCount_ << "\n";
  for (int domain : oneTo(domainCount)) {
    dumpStream() << " Domaine " << domain << " nb elem " << domainSizes_[domain - 1] << "\n";
    // A domain whose sizes lead outside the elements still gets its heading line, but no elements.
    if (Table<const Element> elements; findDomain(domain, elements)) dumpElements("parent", elements);
  }
  dumpStream() << "Direction Extrusion " << stored_.direction << "\n"
               << "Plan Contour " << stored_.contourPlane << "\n"
               << "Plan Limite_1 " << stored_.firstLimit << "\n"
               << "Plan Limite_2 " << stored_.secondLimit << "\n";
}

// Pyramid

YELT_DEFINE_PLAIN_KIND(RukModelPyramide, kPyramid);

// Pipe

YELT_DEFINE_OWNING_KIND(RukModelPipe, kPipe);

void RukModelPipe::copyOwn(const RukModelPipe& other) {
  copyOwnOrFail(
      [&] {
        radius_ = other.radius_;
        // The contour is copied with its plane, and planeKnown_ goes with it, so the copy need not
        // search again.
        contour_ = other.contour_;
        planeKnown_ = other.planeKnown_;
      },
      [this] { contour_ = {}; });
}

int RukModelPipe::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukSolPipe::InitPrimitive");
  return initialiseKind(PrimitiveType::Pipe, report, 9001, [this](BlockView block) -> Fault {
    // Radius and flag are neighbours in the block but not in the class, so they are read into a
    // local struct and moved over once everything has succeeded.
    struct {
      double radius;
      std::int16_t closed;
    } stored{};
    if (const Fault fault = readContourKind(primitive_, block, contour_.elements, stored)) return fault;
    radius_ = stored.radius;
    contour_.closed = stored.closed;
    return {};
  });
}

bool RukModelPipe::knowsPlane() {
  // Only success is remembered. After a failure the next question searches again, and an object
  // that is not ready is never searched.
  if (!planeKnown_) planeKnown_ = isReady() && findPlane(contour_);
  return planeKnown_;
}

int RukModelPipe::GetRadius(double& radius) { return give(radius_, radius); }
int RukModelPipe::GetNbProf(int& count) { return giveCount(contour_.elements, count); }
int RukModelPipe::GetProfile(Element* elements) { return giveAll(contour_.elements, elements); }
int RukModelPipe::IsClose() { return flagOrStatus(contour_.closed); }
// Flag and status share the return value here and in IsRectiligne, so a caller has to tell
// WrongType from an answer.
int RukModelPipe::IsPlanar() { return knowsPlane() ? contour_.planar : Status::WrongType; }
int RukModelPipe::IsRectiligne() { return knowsPlane() ? contour_.straight : Status::WrongType; }

int RukModelPipe::GetMediumPlan(double* plane) {
  return knowsPlane() ? giveReals(contour_.plane, plane) : Status::WrongType;
}

int RukModelPipe::SearchMediumPlane(int count, Element* elements, int& planar, int& straight, double* plane) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur Static RukModelPipe SearchMediumPlane ");
  // The flags have these values after every failure, which is why a caller must go by the status
  // and not by them.
  planar = 1;
  straight = 0;
  if (count < 1 || !elements) return report.fail(9101, Status::WrongType);
  WorkArray<std::int16_t> structure;
  WorkArray<Element> ordered;
  // The structure array has one entry more than there are elements. The sum is made in 64 bits
  // because count + 1 would overflow for the largest int.
  if (!structure.assign(std::int64_t{count} + 1, 0) || !ordered.assign(count, 0))
    return report.fail(9102, Status::NoMemory);

  PlaneEquation found{};
  int shape = 0;
  platform::conton(count, elements, 1, ordered.data(), structure.data(), found.data(), shape);
  // A straight contour lies in many planes, so the host's equation is not used and one is built
  // from the two ends of the first element. planar keeps its 1.
  if (shape == ContourShape::Straight) {
    straight = 1;
    Vec3 start, end;
    if (const int status = evaluateEnd(elements[0], CalculStart, start)) return report.fail(9104, status);
    if (const int status = evaluateEnd(elements[0], CalculEnd, end)) return report.fail(9105, status);
    found = planeThrough(start, end);
  } else if (shape == ContourShape::Planar || shape == ContourShape::Warped) {
    // A warped contour is a success as well: planar becomes 0 and the plane that was found is
    // still handed out.
    planar = shape == ContourShape::Planar;
    found[3] = -found[3];  // the host has the constant on the other side
  } else {
    // Any other shape value is passed on as the status of the failure.
    return report.fail(9103, shape);
  }
  // The caller's array is written on success only, and it needs room for four doubles, the normal
  // and the constant.
  std::copy(found.begin(), found.end(), plane);
  return Status::Ok;
}

void RukModelPipe::Dump() {
  if (!isReady()) return;
  dumpTitle(kPipe);
  DumpGeneral();
  dumpCurves("Contour du Pipe : Ouvert ", "element du contour ", contour_);
  dumpStream() << "rayon du Pipe " << radius_ << "\n";
  // Printed only if an earlier question has found the plane; dumping does not start the search
  // itself.
  if (planeKnown_) dumpPlane("Contour du Pipe : Plan ", "Plan Meridien du Contour ", contour_);
}

// Vase

YELT_DEFINE_OWNING_KIND(RukModelVase, kVase);

void RukModelVase::copyOwn(const RukModelVase& other) {
  copyOwnOrFail(
      [&] {
        stored_ = other.stored_;
        elements_ = other.elements_;
      },
      [this] { elements_.clear(); });
}

int RukModelVase::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur Init RukModelVase ");
  // The vase has no checks of its own, so the shared reader does all the work and fills stored_
  // directly.
  return initialiseKind(PrimitiveType::Vase, report, 9001,
                        [this](BlockView block) { return readContourKind(primitive_, block, elements_, stored_); });
}

int RukModelVase::GetNbProf(int& count) { return giveCount(elements_, count); }
int RukModelVase::GetProfile(Element*& elements) { return giveAll(elements_, elements); }
int RukModelVase::GetAxeDirection(double* direction) { return giveReals(stored_.axisDirection, direction); }
int RukModelVase::GetAxePoint(double* point) { return giveReals(stored_.axisPoint, point); }
int RukModelVase::GetMediumPlan(double* plane) { return giveReals(stored_.meridianPlane, plane); }
// The stored value is returned as it is, without the flagOrStatus that the pipe uses.
int RukModelVase::IsClose() { return isReady() ? stored_.closed : Status::WrongType; }

int RukModelVase::GetAngles(double& first, double& second) {
  // As with the prism's counts, the status of the second call stands for both.
  give(stored_.angle1, first);
  return give(stored_.angle2, second);
}

void RukModelVase::Dump() {
  if (!isReady()) return;
  dumpTitle(kVase);
  DumpGeneral();
  // The dump stream takes Latin-1.
  dumpStream() << "contour du Vase Ferm\xE9 " << stored_.closed << " nb elem " << parentCount_ << "\n";
  dumpElements("parent", elements_);
  dumpStream() << "angles du Vase a1 " << stored_.angle1 << " a2 " << stored_.angle2 << "\n"
               << "dir axe revolution " << stored_.axisDirection << " \n"
               << "point axe de revolution " << stored_.axisPoint << " \n"
               << "Plan Meridien " << stored_.meridianPlane << "\n";
}

// Sweep

YELT_DEFINE_OWNING_KIND(RukModelSweep, kSweep);

void RukModelSweep::copyOwn(const RukModelSweep& other) {
  copyOwnOrFail(
      [&] {
        reference_ = other.reference_;
        axis_ = other.axis_;
        pullable_ = other.pullable_;
        pullingDirection_ = other.pullingDirection_;
        centreCurve_ = other.centreCurve_;
        profile_ = other.profile_;
        // Goes along with the two contours, whose planes and flags it vouches for.
        planesKnown_ = other.planesKnown_;
      },
      [this] {
        centreCurve_ = {};
        profile_ = {};
      });
}

int RukModelSweep::InitPrimitive() {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukModelSweep::InitPrimitive ");
  return initialiseKind(PrimitiveType::Sweep, report, 9001, [this](BlockView block) { return read(block); });
}

Fault RukModelSweep::read(BlockView block) {
  SweepLayout layout{};
  if (const Fault fault = readParameters(block, 9003, layout, SweepLayout::kOffset)) return fault;
  reference_ = parentOf(primitive_, 1);
  axis_ = parentOf(primitive_, 2);

  // Counts through the parents while they are shared out, so the order of the steps below is the
  // order of the parents: pulling direction, centre curve, profile.
  int nextRank = SweepLayout::kFirstFreeParent;
  const auto takeParents = [&](int step, int count, Contour& contour) -> Fault {
    // nextRank - 1 parents are already used. With nextRank 4 and 5 parents, a count of 2 just fits
    // and 3 is refused.
    if (count < 1 || nextRank - 1 + count > parentCount_) return {step, Status::WrongType};
    // Each contour uses two step numbers, so the calls below must stay two apart: 9005 and 9006
    // for the centre curve, 9007 and 9008 for the profile.
    if (!listParents(primitive_, nextRank, count, contour.elements)) return {step + 1, Status::NoMemory};
    nextRank += count;
    return {};
  };

  pullable_ = layout.mayPull() ? layout.pullingCount : 0;
  if (pullable_ != 0 && pullable_ != 1) return {9004, Status::WrongType};
  // Takes a rank only when there is a direction; otherwise the centre curve begins at rank 3.
  if (pullable_) pullingDirection_ = parentOf(primitive_, nextRank++);

  if (const Fault fault = takeParents(9005, layout.centreCurveCount, centreCurve_)) return fault;
  centreCurve_.closed = layout.centreCurveClosed;
  // The stored 2 stands for not planar and becomes the 0 that the flags use; other values are
  // kept.
  centreCurve_.planar = layout.centreCurvePlanar == 2 ? 0 : layout.centreCurvePlanar;

  if (const Fault fault = takeParents(9007, layout.profileCount, profile_)) return fault;
  // Any value but 0 counts as closed, so the flag is brought to 1, whereas the centre curve's flag
  // is taken over unchanged.
  if (layout.profileClosed != 0) profile_.closed = 1;
  return {};
}

bool RukModelSweep::knowsPlanes() {
  // Both contours must succeed, and the profile is searched only after the centre curve. A failure
  // is not remembered and the next question tries again.
  if (!planesKnown_) planesKnown_ = isReady() && findPlane(centreCurve_) && findPlane(profile_);
  return planesKnown_;
}

int RukModelSweep::GetReferenceElement(Element& element) { return give(reference_, element); }
int RukModelSweep::GetAxe(Element& element) { return give(axis_, element); }
int RukModelSweep::IsPullable() { return flagOrStatus(pullable_); }
int RukModelSweep::GetNbCenterCurve(int& count) { return giveCount(centreCurve_.elements, count); }
int RukModelSweep::GetCenterCurve(Element* elements) { return giveAll(centreCurve_.elements, elements); }
int RukModelSweep::GetNbProfile(int& count) { return giveCount(profile_.elements, count); }
int RukModelSweep::GetProfile(Element* elements) { return giveAll(profile_.elements, elements); }
int RukModelSweep::IsProfileClose() { return flagOrStatus(profile_.closed); }
// The centre curve's questions answer only once both planes are known, so a profile without a
// plane makes them fail too. IsProfileClose does not wait for the planes.
int RukModelSweep::IsCenterCurveClose() { return knowsPlanes() ? centreCurve_.closed : Status::WrongType; }
int RukModelSweep::IsCenterCurvePlanar() { return knowsPlanes() ? centreCurve_.planar : Status::WrongType; }
int RukModelSweep::IsCenterCurveRectiligne() { return knowsPlanes() ? centreCurve_.straight : Status::WrongType; }

int RukModelSweep::GetPullingDirection(Element& element) {
  // Compared with 1 because IsPullable may also return a status, which would pass as true in a
  // plain test.
  return IsPullable() == 1 ? give(pullingDirection_, element) : Status::WrongType;
}

int RukModelSweep::GetMediumPlanCenterCurve(double* plane) {
  return knowsPlanes() ? giveReals(centreCurve_.plane, plane) : Status::WrongType;
}

int RukModelSweep::GetMediumPlanProfile(double* plane) {
  return knowsPlanes() ? giveReals(profile_.plane, plane) : Status::WrongType;
}

void RukModelSweep::Dump() {
  if (!isReady()) return;
  dumpTitle(kSweep);
  DumpGeneral();
  dumpCurves("Contour du Sweep : Ouvert ", "element du contour ", profile_);
  // As in the pipe, planes appear only when an earlier question has found them, and then for both
  // contours.
  if (planesKnown_) dumpPlane("Contour du Sweep : Plan ", "Plan Meridien du contour ", profile_);
  dumpCurves("Center Curve du Sweep : Ouverte ", "element de la CC ", centreCurve_);
  if (planesKnown_) dumpPlane("Center Curve du Sweep : Plane ", "Plan Meridien de la center curve ", centreCurve_);
  if (pullable_) dumpStream() << "Direction de Demoulage " << pullingDirection_ << "\n";
}

}  // namespace yelt
