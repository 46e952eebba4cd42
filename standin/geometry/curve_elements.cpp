// Making lines, curves, conics and composite curves from their records, and measuring them.
#include <cmath>

#include "platform/composite_curves.h"
#include "platform/curve_chains.h"
#include "platform/curves.h"
#include "platform/system.h"
#include "standin/answers.h"
#include "standin/entities/standing.h"
#include "standin/geometry/records.h"
#include "standin/geometry/wire.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using namespace standin;

namespace {

// The pointers are borrowed, so the records must outlive the creating call. A null `range` means
// that no range block is written, as for a conic, whose start and end lie in its own record.
struct EdgeRecords {
  int type;
  int units;
  const void* data;
  const double* range = nullptr;
  Element plane = 0;
};

// The result points into `line`, so it may be used only while the caller's record lives.
EdgeRecords lineRecords(const LineData& line, const double* range) {
  return {ElementType::LineEdge, unitsFor(sizeof line), &line, range};
}

EdgeRecords conicRecords(const ConicData& conic, Element plane) {
  return {ElementType::ConicEdge, unitsFor(sizeof conic), &conic, nullptr, plane};
}

// Returns 0 on success. The range can be stored only after `defel1`, because the block belongs to
// the element that it creates.
int createEdge(const EdgeRecords& records, Element& edge, int& error) {
  // The comparison with ConicEdge serves as the number of links: 1 for a conic, which is tied to
  // its plane, and 0 for lines and curves, whose `plane` is then not used.
  if (defel1(currentArea(), records.type, 0, 0, nullptr, records.type == ElementType::ConicEdge, &LinkKind::Plain,
             &records.plane, Block::Header, records.units, records.data, edge, error) != 0)
    return 1;
  if (records.range) setBlockBytes(edge, Block::Range, records.range, std::size_t{kRangeUnits} * kUnitBytes);
  if (records.type == ElementType::CurveEdge) storeJunctionGaps(edge);
  return 0;
}

// On failure `curve` is 0 and the result is 1, whether the edge or the curve on it could not be
// made.
int createSingle(const EdgeRecords& records, Element& curve, int& error) {
  Element edge = 0;
  curve = createEdge(records, edge, error) == 0 ? createCurveOn(edge) : 0;
  return curve == 0;
}

// Checks the type before it makes the edge, so a wrong composite gains no stray element. Only the
// lowest bit of `reversed` counts: 1 and 255 both reverse, 2 does not. The lengths are rebuilt
// last, since they must include the new member.
int createMember(Element composite, std::uint8_t reversed, const EdgeRecords& records, Element& member, int& error) {
  member = 0;
  if (typeOfElement(composite) != ElementType::CompositeCurve) return answer(Status::WrongType, error);
  if (createEdge(records, member, error) != 0) return 1;
  appendMember(composite, member, reversed & 1);
  return ccvdes(composite, error);
}

}  // namespace

// Gives 1 for success, unlike the creating functions here, which give 0. The tests run from left
// to right, so a failure can leave the later addresses unset.
int adrlne(const Element& line, int& units, std::int64_t& address, std::int64_t& rangeAddress) {
  const Element edge = edgeOf(line);
  int rangeUnits = 0;
  return typeOfElement(edge) == ElementType::LineEdge && Curve::of(edge) &&
         adres1(edge, Block::Header, address, units) == 0 && adres1(edge, Block::Range, rangeAddress, rangeUnits) == 0;
}

// Gives 0 for success and turns round the sense of `adrcrv`, which gives nonzero for it. For an
// element that is no curve, `arcCount` becomes 0 while `units` and `address` keep their old
// values.
int adrcrb(const Element& edge, int& arcCount, int& units, std::int64_t& address) {
  const std::optional<Curve> curve = Curve::of(edge);
  arcCount = curve ? curve->arcCount() : 0;
  return !curve || !adrcrv(edge, units, address);
}

// Works on bare records, without an element. `range` has two layouts: two parameters for a line,
// which counts as arc 1, and an ArcRange for a curve. A wrong `type` would therefore misread it.
int mnpext(const int& type, const void* data, const double* range, Vec3& start, Vec3& end) {
  if (type != ElementType::LineEdge && type != ElementType::CurveEdge) return 1;
  const Curve curve{type, static_cast<const double*>(data)};
  const Portion portion = type == ElementType::LineEdge ? Portion{{1, range[0]}, {1, range[1]}}
                                                        : Portion::of(*reinterpret_cast<const ArcRange*>(range));
  start = curve.point(portion.start);
  end = curve.point(portion.end);
  return 0;
}

int longa1(const Element& element, double& length, int& error) {
  const std::optional<Curve> curve = Curve::of(element);
  length = curve ? curve->length() : 0;
  return answer(curve ? Status::Ok : Status::WrongType, error);
}

// An infinite or undefined length is reported as a wrong type, but is still handed back in
// `length`.
int cancr3(const ConicData& conic, double& length, int& error) {
  length = lengthOf(conic);
  return answer(std::isfinite(length) ? Status::Ok : Status::WrongType, error);
}

int defln(const double* range, const LineData& line, Element& curve, int& error) {
  return createSingle(lineRecords(line, range), curve, error);
}

int defln2(const double* range, const LineData& line, Element& curve, int& error) {
  if (defln(range, line, curve, error) != 0) return 1;
  entity(curve).visual = 0;
  return 0;
}

int defcrv(const int& units, const void* arcs, const double* range, Element& curve, int& error) {
  return createSingle({ElementType::CurveEdge, units, arcs, range}, curve, error);
}

int defcan(const ConicData& conic, const Element& plane, Element& curve, int& error) {
  return createSingle(conicRecords(conic, plane), curve, error);
}

// The test is written as a negation so that an undefined length is refused along with zero. In
// that case `plane` stays 0 and nothing is created.
int defpl(const std::uint8_t& shown, const int& role, const PlaneData& data, Element& plane, int& error) {
  plane = 0;
  if (!(length(data.normal()) > 0)) return answer(MathsStatus::ZeroVector, error);
  if (defel1(currentArea(), ElementType::Plane, role, 0, nullptr, 0, nullptr, nullptr, Block::Header,
             unitsFor(sizeof data), &data, plane, error) != 0)
    return 1;
  if (shown & 1) entity(plane).visual = kShownVisual;
  return 0;
}

int lptrok(const Element& plane) { return typeOfElement(plane) == ElementType::Plane && standingOf(plane).usable; }

// The header starts as one zeroed unit. With no members yet, the closing call to `ccvdes` stores
// three zeros as the lengths.
int defccv(Element& composite, int& error) {
  constexpr std::uint64_t kNoMembers = 0;
  if (defel1(currentArea(), ElementType::CompositeCurve, 0, 1, &Chain::Members, 0, nullptr, nullptr, Block::Header, 1,
             &kNoMembers, composite, error) != 0)
    return 1;
  entity(composite).visual = kShownVisual;
  return ccvdes(composite, error);
}

int ccvln(const Element& composite, const std::uint8_t& reversed, const LineData& line, const double* range,
          Element& member, int& error) {
  return createMember(composite, reversed, lineRecords(line, range), member, error);
}

int ccvcrv(const Element& composite, const std::uint8_t& reversed, const int& units, const void* arcs,
           const double* range, Element& member, int& error) {
  return createMember(composite, reversed, {ElementType::CurveEdge, units, arcs, range}, member, error);
}

int ccvcan(const Element& composite, const std::uint8_t& reversed, const ConicData& conic, const Element& plane,
           Element& member, int& error) {
  return createMember(composite, reversed, conicRecords(conic, plane), member, error);
}

// Gives 1 if `member` is not in the chain. Otherwise `reversed` becomes 255 or 0, from the flag
// whose number is the member's place in the chain, counted from 1.
int ccvsen(const Element& composite, const Element& member, std::uint8_t& reversed) {
  const BlockView senses = storedBlock(composite, Block::Header).from(sizeof(std::int16_t));
  reversed = 0;
  int number = 1;
  for (Element other = 0; lecchn(Chain::Members, composite, other, other) == 0; ++number) {
    if (other != member) continue;
    // There is one flag to a bit, so a view of 6 bytes serves members 1 to 48. A later number must
    // not be looked up, as it would read beyond the block.
    if (number > 8 * senses.bytes()) return 1;
    if (flalec(senses.data(), number)) reversed = 255;
    return 0;
  }
  return 1;
}

// Rebuilds the whole list from the chain: the total first, then one length per member in chain
// order. Members of length 3 and 4 give 7, 3, 4, 0, 0.
int ccvdes(const Element& composite, int& error) {
  if (typeOfElement(composite) != ElementType::CompositeCurve) return answer(Status::WrongType, error);
  std::vector<double> lengths{0};
  for (Element member = 0; lecchn(Chain::Members, composite, member, member) == 0;) {
    const std::optional<Curve> curve = Curve::of(member);
    // A member that is no curve still takes an entry of 0, which keeps later lengths at their
    // members' places.
    lengths.push_back(curve ? curve->length() : 0);
    lengths.front() += lengths.back();
  }
  lengths.resize(lengths.size() + 2);
  setBlock(composite, Block::Lengths, lengths);
  return answer(Status::Ok, error);
}

// Reverses the order of the first `count` flags and inverts each one, as when a composite is run
// backwards: the last member comes first, and each is traversed the other way. Flags 1, 0, 0
// become 1, 1, 0.
int invbi2(void* bits, const int& count) {
  std::vector<bool> turned;
  // All flags are read before the first is written, since the result overwrites its source.
  for (int number = count; number > 0; --number) turned.push_back(!flalec(bits, number));
  for (int i = 0; i < count; ++i) {
    std::uint8_t& byte = static_cast<std::uint8_t*>(bits)[i / 8];
    // Changes one bit at a time, so flags beyond `count` in the last byte survive.
    byte = static_cast<std::uint8_t>((byte & ~(1 << i % 8)) | turned[i] << i % 8);
  }
  return 0;
}

}  // namespace yelt::platform
