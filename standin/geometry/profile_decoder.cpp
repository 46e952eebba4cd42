// Takes the profile of a primitive apart into plain curves.
#include <algorithm>
#include <numeric>

#include "platform/contours.h"
#include "standin/answers.h"
#include "standin/control.h"
#include "standin/geometry/records.h"
#include "standin/geometry/wire.h"
#include "support/primitive_types.h"
#include "support/shared_blocks.h"
#include "support/work_array.h"

namespace yelt::platform {

using namespace standin;

namespace {

using Loops = std::vector<std::vector<Element>>;

// Ranks count from 1: skipped 2 and count 3 look at parents 3, 4 and 5. Parents of other types are
// dropped, so the result can be shorter than count, or empty.
std::vector<Element> curvesAmongParents(Element primitive, int skipped, int count) {
  std::vector<Element> curves;
  for (int rank : Numbers{skipped + 1, skipped + count}) {
    Element parent = 0;
    lecpa2(primitive, rank, parent);
    const int type = typeOfElement(parent);
    if (type == ElementType::Line || type == ElementType::Curve || type == ElementType::CompositeCurve)
      curves.push_back(parent);
  }
  return curves;
}

/// The parents of a sweep are two fixed ones, the pulling direction if any, the centre curve (2) and the profile (1).
Loops loopsOfSweep(Element sweep, int profile) {
  constexpr int kFixedParents = 2, kPullingByte = 26, kCentreCurveByte = 30, kProfileByte = 42;
  const BlockView block = storedBlock(sweep, Block::Parameters);
  // With one pulling direction and two centre curves, the centre curves are parents 4 and 5 and
  // the profile starts at parent 6.
  const int skipped = kFixedParents + block.read<std::int16_t>(kPullingByte);
  const int centreCount = block.read<std::int16_t>(kCentreCurveByte);
  return {profile == 2 ? curvesAmongParents(sweep, skipped, centreCount)
                       : curvesAmongParents(sweep, skipped + centreCount, block.read<std::int16_t>(kProfileByte))};
}

/// A profile is one loop, unless its primitive stores the sizes of several that account for all its parents.
Loops loopsOf(Element primitive, int countByte) {
  const BlockView block = storedBlock(primitive, Block::Parameters);
  // The sizes directly follow their 16-bit count: a count at byte 144 has its first size at byte
  // 146.
  const auto sizes =
      block.table<std::int16_t>(countByte + std::int64_t{sizeof(std::int16_t)}, block.read<std::int16_t>(countByte));
  const auto parentCount = static_cast<int>(entity(primitive).parents.size());
  // Sizes 4 and 1 with five parents give two loops, parents 1 to 4 and parent 5. If the sum
  // differs, the sizes are disregarded and all parents form one loop.
  if (std::accumulate(sizes.begin(), sizes.end(), 0) != parentCount)
    return {curvesAmongParents(primitive, 0, parentCount)};
  Loops loops;
  for (int skipped = 0; int size : sizes) {
    loops.push_back(curvesAmongParents(primitive, skipped, size));
    skipped += size;
  }
  return loops;
}

// An empty result stands for a wrong element or profile number, and dcdfcs turns it into
// WrongType. The profile is read and written: kLastProfile is replaced by the number of the last
// one.
Loops loopsOfProfile(Element primitive, int& profile) {
  if (typeOfElement(primitive) != ElementType::Primitive) return {};
  const int subtype = entity(primitive).subtype;
  const int profileCount = subtype == PrimitiveType::Sweep ? 2 : 1;
  if (profile == kLastProfile) profile = profileCount;
  if (profile < 1 || profile > profileCount) return {};
  // Kept aside because the next step may overwrite profile with the count, while the sweep still
  // needs the number asked for.
  const int asked = profile;
  if (edgeAnswers().profileCountWrittenBack) profile = profileCount;
  // Where the parameters count the loops of the profile.
  constexpr int kPrismLoopsByte = 144, kPyramidLoopsByte = 80, kPipeLoopsByte = 32, kVaseLoopsByte = 120;
  switch (subtype) {
    case PrimitiveType::Prism: return loopsOf(primitive, kPrismLoopsByte);
    case PrimitiveType::Pyramid: return loopsOf(primitive, kPyramidLoopsByte);
    case PrimitiveType::Pipe: return loopsOf(primitive, kPipeLoopsByte);
    case PrimitiveType::Vase: return loopsOf(primitive, kVaseLoopsByte);
    case PrimitiveType::Sweep: return loopsOfSweep(primitive, asked);
    default: return {};
  }
}

// Coefficient 1 is the tangent at the start of an arc. Reversing the earlier arc puts its end at
// the start, with the tangent pointing backwards, hence the minus sign. Between unit vectors a
// small distance equals the angle in radians. A constant has no tangent and makes no corner.
bool turnsCorner(const Polynomial& before, const Polynomial& after) {
  constexpr double kSmoothAngle = 1e-3;
  if (before.size() < 2 || after.size() < 2) return false;
  return distance(normalized(-restricted(before, 1, 0)[1]), normalized(after[1])) > kSmoothAngle;
}

/// The shape itself, or its chord when it strays from that by no more than the fine tolerance.
SpaceCurve straightened(const SpaceCurve& shape) {
  const Vec3 start = pointAt(shape, 0);
  const Vec3 chord = pointAt(shape, 1) - start;
  // A closed or tiny shape has no chord to give a direction, so it is kept as it is.
  if (!(length(chord) > pointTolerance())) return shape;
  // Sixteen steps for each arc: three arcs are tested at 47 inner places. The two ends lie on the
  // chord by construction and are left out.
  const int steps = 16 * static_cast<int>(shape.size());
  for (int step = 1; step < steps; ++step)
    if (!(length(cross(normalized(chord), pointAt(shape, double(step) / steps) - start)) <= pointTolerance()))
      return shape;
  return {{start, chord}};
}

// Cuts come just between arcs, never within one. Straightening has to wait until a stretch is
// complete, since an arc added later can bend it away from its chord.
std::vector<SpaceCurve> smoothStretchesOf(const SpaceCurve& shape) {
  std::vector<SpaceCurve> stretches;
  for (const Polynomial& arc : shape) {
    if (stretches.empty() || turnsCorner(stretches.back().back(), arc)) stretches.emplace_back();
    stretches.back().push_back(arc);
  }
  std::transform(stretches.begin(), stretches.end(), stretches.begin(), straightened);
  return stretches;
}

// Builds four lists in step: senses has one entry per curve, groupSizes one per edge of the wires,
// and loopSizes one per loop, counted in curves. It does not erase the curves it creates; whoever
// uses it must do so if the work fails later.
class Decoder {
 public:
  explicit Decoder(bool simplifies) : simplifies_(simplifies) {}

  // All elements are checked before the first curve is created, so a loop refused with WrongType
  // adds nothing. A curve that could not be created stays in the list as 0, which keeps the lists
  // in step and is reported as NoMemory at the end.
  int addLoop(const std::vector<Element>& elements) {
    std::vector<WireEnds> ends;
    for (Element element : elements) {
      if (!edgesOfWire(element)) return Status::WrongType;
      ends.push_back(*endsOfWire(element));
    }
    const std::vector<bool> reversed = orient(ends);
    const std::size_t before = curves.size();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      std::vector<WireEdge> edges = *edgesOfWire(elements[i]);
      if (reversed[i]) std::reverse(edges.begin(), edges.end());
      if (simplifies_ && edgeAnswers().straightWireAsOneLine && edges.size() > 1 && liesOnLine(edges, ends[i])) {
        addLine(ends[i], static_cast<int>(edges.size()));
        continue;
      }
      // Two reversals cancel: an edge that runs backwards in a wire that is itself reversed is
      // passed forwards.
      for (const WireEdge& member : edges) addEdge(member.edge, member.reversed != reversed[i]);
    }
    loopSizes.push_back(static_cast<int>(curves.size() - before));
    return std::count(curves.begin(), curves.end(), 0) == 0 ? Status::Ok : Status::NoMemory;
  }

  std::vector<int> loopSizes, curves, senses, groupSizes;

 private:
  // Each piece must be a line edge with both ends on the line through the ends of the whole wire;
  // a single curved piece rules the wire out.
  static bool liesOnLine(const std::vector<WireEdge>& edges, const WireEnds& whole) {
    const Vec3 along = normalized(whole.end - whole.start);
    const auto onLine = [&](const Vec3& point) {
      return length(cross(along, point - whole.start)) <= pointTolerance();
    };
    return std::all_of(edges.begin(), edges.end(), [&](const WireEdge& member) {
      const std::optional<WireEnds> ends = endsOfWire(member.edge);
      return typeOfElement(member.edge) == ElementType::LineEdge && ends && onLine(ends->start) && onLine(ends->end);
    });
  }

  /// One line for the whole of a wire, which then gives no curve for its other pieces.
  void addLine(const WireEnds& whole, int pieces) {
    curves.push_back(tryCreateCurve({{whole.start, whole.end - whole.start}}));
    groupSizes.push_back(1);
    // The other edges get groups of size 0, so groupSizes still has one entry per edge: three
    // pieces give 1, 0, 0.
    groupSizes.insert(groupSizes.end(), pieces - 1, 0);
    senses.resize(curves.size(), 1);
  }

  void addEdge(Element edge, bool reversed) {
    std::vector<SpaceCurve> stretches;
    if (simplifies_ && typeOfElement(edge) == ElementType::CurveEdge) {
      const SpaceCurve shape = Curve::of(edge)->shape();
      stretches = smoothStretchesOf(shape);
      // The order of the stretches is turned round but not the curves themselves; the sense of -1
      // tells that each is run backwards.
      if (reversed) std::reverse(stretches.begin(), stretches.end());
    }
    for (const SpaceCurve& stretch : stretches) curves.push_back(tryCreateCurve(stretch));
    // Reached when nothing is to be simplified or the edge is not a curve edge: the edge is copied
    // whole.
    if (stretches.empty()) curves.push_back(tryCopyEdge(edge));
    // Must come before senses is resized: the curves that have no sense yet are those of this
    // edge. Five curves and three senses make a group of 2.
    groupSizes.push_back(static_cast<int>(curves.size() - senses.size()));
    senses.resize(curves.size(), reversed ? -1 : 1);
  }

  bool simplifies_;
};

bool handOver(const std::vector<int>& values, const void* base, WorkArrayDescriptor& list) {
  CallerArray<int> array{base, list, Origin::OneBelow};
  array.clear();
  return array.appendAll({values.data(), static_cast<int>(values.size())});
}

}  // namespace

int dcdfcs(const Element& designation, int& profile, const int& option, const void* base,
           WorkArrayDescriptor& loopSizes, WorkArrayDescriptor& curves, WorkArrayDescriptor& senses,
           WorkArrayDescriptor& groupSizes, int& error) {
  const Loops loops = loopsOfProfile(designation, profile);
  Decoder decoder{option == DecoderOption::Simplest};
  int status = loops.empty() ? Status::WrongType : Status::Ok;
  for (const std::vector<Element>& loop : loops)
    if (status == Status::Ok) status = loop.empty() ? Status::WrongType : decoder.addLoop(loop);

  // The curves go last: if an earlier list cannot be stored, the caller has not yet received
  // elements that are erased below.
  if (status == Status::Ok &&
      !(handOver(decoder.loopSizes, base, loopSizes) && handOver(decoder.senses, base, senses) &&
        handOver(decoder.groupSizes, base, groupSizes) && handOver(decoder.curves, base, curves)))
    status = Status::NoMemory;
  // Covers every failure, including one in a later loop, so curves from loops that succeeded are
  // erased too. Zeros mark failed creations and are skipped.
  if (status != Status::Ok)
    for (Element curve : decoder.curves)
      if (curve != 0) erase(curve);
  return answer(status, error);
}

}  // namespace yelt::platform
