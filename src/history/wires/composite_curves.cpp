/*
 * Copies edges and composite curves under a placement, takes members out of a composite curve,
 * reverses one, and compares two angles on a circle. A composite curve keeps its members in a
 * chain and, in block 2, a 16-bit count followed by one sense bit for each member, so chain and
 * bits must change together. Copying goes through `CurveCopier`, which handles each edge by its
 * type and holds the copy provisionally until everything has succeeded. Both ways of removing a
 * member share `removeMember`. Lack of memory inside our own containers is turned into an error
 * word at the exported routines.
 */
#include "history/wires/composite_curves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "history/logical.h"
#include "history/wires/curves.h"
#include "platform/composite_curves.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/geometry.h"
#include "platform/transformations.h"
#include "platform/workspaces.h"
#include "support/class_report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using platform::ConicData;
using platform::kRangeUnits;
using platform::Placement;
using platform::PlaneData;

constexpr int kCountBytes = sizeof(std::int16_t);

// The count takes 16 bits and each member one more, rounded up to units of 64 bits: 48 members fit
// in one unit, and 49 need two.
constexpr int headUnitsFor(int members) { return (members + 15) / 64 + 1; }

/// The member count of block 2 of a composite curve; negative unless the block has a sense bit for each member.
int storedMemberCount(BlockView head) {
  const int count = head.read<std::int16_t>(0);
  return head.units() >= headUnitsFor(count) ? count : -1;
}

/// Block 3 of an edge. A member that has been shrunk to nothing keeps its former range after the empty one.
struct StoredRange {
  double present[kRangeUnits];
  double former[kRangeUnits];
};

/// Block 2 of a conic member, likewise.
struct ConicWithFormerAngles {
  ConicData conic;
  double start;
  double end;
};

/// Copies edges one by one: into a composite curve, or else as a curve of their own. Its methods give a status.
class CurveCopier {
 public:
  // Only the placement's isometry and identity results are kept. The placement itself is held by
  // reference and must outlive the copier.
  explicit CurveCopier(const Placement& placement) : placement_(placement) {
    LogicalByte distorts = 0, scales = 0;
    platform::tsttrf(placement, distorts, scales, isometry_, identity_);
  }

  int copy(Element source, Element& result) {
    constexpr int kUsualUnits = 1003;
    if (!arcs_.reserve(kUsualUnits)) return Status::NoMemory;

    const bool composite = realTypeOf(source) == ElementType::CompositeCurve;
    // A composite curve without block 2 is no error: `result` is left alone, so the caller must
    // have set it beforehand.
    if (composite && !blockOf(source, Block::Header)) return Status::Ok;
    if (composite && platform::defccv(copy_.out(), error_) != 0) return error_;
    // Stays 0 for a single edge. The methods below go by this to choose between making a curve of
    // its own and adding a member to the composite.
    composite_ = copy_.get();

    for (Element edge : chainOf(source, Chain::Members)) {
      if (composite) platform::ccvsen(source, edge, reversed_);
      if (const int status = copyEdge(edge)) return status;
      if (!composite) break;
    }
    // This waits until all members are in, because the block of the copy is overwritten only if it
    // has the same size as that of the source.
    if (composite) copyHead(source);
    result = copy_.keep();
    return Status::Ok;
  }

 private:
  int copyEdge(Element edge) {
    switch (realTypeOf(edge)) {
      case ElementType::LineEdge: return copyLine(blockOf(edge, Block::Header), blockOf(edge, Block::Range));
      case ElementType::CurveEdge: return copyArcs(blockOf(edge, Block::Header), blockOf(edge, Block::Range));
      case ElementType::ConicEdge: return copyConic(blockOf(edge, Block::Header), parentOf(edge, 1));
      default: return Status::WrongType;
    }
  }

  /// Reads a block 3 of three units or more; true when it has the former range too.
  static bool readRange(BlockView block, StoredRange& range) {
    // A block that holds one range fills only the first part, so the caller must clear the record
    // beforehand.
    std::memcpy(&range, block.data(), std::min<std::size_t>(block.bytes(), sizeof range));
    return block.bytes() == sizeof range;
  }

  int copyLine(BlockView data, BlockView rangeBlock) {
    if (!data.record<platform::LineData>() || rangeBlock.units() < kRangeUnits) return Status::WrongType;
    auto line = data.read<platform::LineData>(0);
    StoredRange stored{};
    // The range must be read before its two ends are compared, which the order of the `&&`
    // ensures. A shrunk member is made over its former range, and its block 3 is then rewritten
    // with the empty range in front. A shrunk edge copied on its own simply gets the former range.
    const bool shrunk = readRange(rangeBlock, stored) && stored.present[0] == stored.present[1];
    double* range = shrunk ? stored.former : stored.present;

    if (!transform(ElementType::Line, unitsFor(sizeof line), &line, range)) return error_;
    if (composite_ == 0) return statusOf(platform::defln(range, line, copy_.out(), error_));
    if (platform::ccvln(composite_, reversed_, line, range, member_, error_) != 0) return error_;
    return shrunk ? rewriteMember(Block::Range, stored) : Status::Ok;
  }

  int copyArcs(BlockView data, BlockView rangeBlock) {
    if (!data || rangeBlock.units() < kRangeUnits) return Status::WrongType;
    arcs_.clear();
    // The arcs are transformed in place, so they are copied first; otherwise the source edge
    // itself would be changed.
    if (!arcs_.appendAll(data.as<double>())) return Status::NoMemory;
    const auto used = rangeBlock.read<platform::ArcRange>(0);
    StoredRange stored{};
    // Equal parameters alone do not make the range empty: 0.4 on arc 1 to 0.4 on arc 2 still has
    // length, while 0.4 to 0.4 on arc 2 has none.
    const bool shrunk = readRange(rangeBlock, stored) && used.firstArc == used.lastArc && used.start == used.end;
    double* range = shrunk ? stored.former : stored.present;

    if (!transform(ElementType::Curve, arcs_.size(), arcs_.data(), range)) return error_;
    if (composite_ == 0) return statusOf(platform::defcrv(arcs_.size(), arcs_.data(), range, copy_.out(), error_));
    if (platform::ccvcrv(composite_, reversed_, arcs_.size(), arcs_.data(), range, member_, error_) != 0) return error_;
    return shrunk ? rewriteMember(Block::Range, stored) : Status::Ok;
  }

  int copyConic(BlockView data, Element support) {
    if (!data.record<ConicData>()) return Status::WrongType;
    const auto original = data.read<ConicData>(0);
    const auto extended = data.read<ConicWithFormerAngles>(0);
    // As for a line or a curve, it is the range in use that has shrunk to nothing.
    const bool shrunk = data.bytes() == sizeof extended && original.start == original.end;
    ConicData conic = original;
    // The image is worked out over the former angles, since the angles in use no longer span
    // anything.
    if (shrunk) {
      conic.start = extended.start;
      conic.end = extended.end;
    }

    ConicData image;
    Element plane = 0;
    PlaneData frame;
    const auto map = holdsTrue(isometry_) ? platform::isconi : platform::trconi;
    if (map(placement_, conic, support, image, plane, frame, error_) != 0) return error_;
    // Owns a plane made for this conic. It is kept only once the conic has been created on it, so
    // a failure before that leaves no stray plane behind.
    ProvisionalElement newPlane;
    if (const int status = providePlane(frame, plane, newPlane)) return status;

    if ((composite_ == 0 ? platform::defcan(image, plane, copy_.out(), error_)
                         : platform::ccvcan(composite_, reversed_, image, plane, member_, error_)) != 0)
      return error_;
    newPlane.keep();
    if (!shrunk || composite_ == 0) return Status::Ok;
    // The angles of the image become the former ones, and the equal angles of the original go back
    // in front, so the copied member is still shrunk but can be restored.
    ConicWithFormerAngles rewritten{image, image.start, image.end};
    rewritten.conic.start = original.start;
    rewritten.conic.end = original.end;
    return rewriteMember(Block::Header, rewritten);
  }

  /// Leaves in `plane` one on which the copy may lie: not one of an overlaid model, nor one that the host refuses.
  int providePlane(const PlaneData& frame, Element& plane, ProvisionalElement& made) {
    // The mapping gave no plane, so one is made from the frame that it returned.
    if (plane == 0) {
      if (!wires::makeSupportPlane(frame, made.out(), error_)) return error_;
      plane = made.get();
    }
    if (!platform::lelovl(plane) && platform::lptrok(plane)) return Status::Ok;
    // The data must be read before the discard below, because `plane` may be the very element that
    // is about to be dropped.
    const auto data = blockOf(plane, Block::Header).read<PlaneData>(0);
    discard(made.keep());
    if (!wires::makeSupportPlane(data, made.out(), error_)) return error_;
    plane = made.get();
    return Status::Ok;
  }

  void copyHead(Element source) {
    const BlockView from = blockOf(source, Block::Header), to = blockOf(composite_, Block::Header);
    if (from.bytes() == to.bytes()) std::memcpy(to.data(), from.data(), from.bytes());
  }

  bool transform(int type, int units, void* data, double* range) {
    return holdsTrue(identity_) || platform::traels(type, placement_, units, data, range, error_) == 0;
  }

  template <class Record>
  int rewriteMember(int block, const Record& record) {
    return statusOf(platform::moddes(member_, block, unitsFor(sizeof record), &record, error_));
  }

  int statusOf(int result) const { return result == 0 ? Status::Ok : error_; }

  const Placement& placement_;
  LogicalByte isometry_ = 0;
  LogicalByte identity_ = 0;
  WorkArray<double> arcs_;
  ProvisionalElement copy_;
  Element composite_ = 0;  ///< the copy, when it is a composite curve
  Element member_ = 0;
  LogicalByte reversed_ = 0;
  int error_ = 0;
};

// Moves the bits behind `position` down by one. For four members with bits 1, 0, 1, 1, dropping
// position 2 leaves 1, 1, 1. `index` counts from 0 and `flalec` from 1, hence the 2 for the
// following bit. The old last bit stays but lies beyond the reduced count.
void dropSenseBit(std::uint8_t* bits, int position, int count) {
  for (int index = position - 1; index < count - 1; ++index) {
    const int next = platform::flalec(bits, index + 2);
    bits[index / 8] = static_cast<std::uint8_t>((bits[index / 8] & ~(1 << index % 8)) | next << index % 8);
  }
}

/// Gives what `body` gives, or 1 with the error word NoMemory when one of our own containers cannot grow inside it.
template <class Body>
int failingForNoMemory(int& error, Body body) {
  // Marks that memory ran out, so `body` must not give -1 as a result of its own.
  constexpr int kNoRoom = -1;
  const int result = unlessOutOfMemory(kNoRoom, body);
  if (result != kNoRoom) return result;
  error = Status::NoMemory;
  return 1;
}

enum class RemovedMember { Erased, Kept };

// Block 2 is rewritten first: it is the one change that can fail for lack of room.
int removeMember(Element curve, Element member, RemovedMember fate, int& error) {
  constexpr int kNotAMember = 714;
  error = 0;
  std::vector<Element> members = chainOf(curve, Chain::Members);
  const int position = wires::positionIn(wires::tableOf(members), member);
  const BlockView stored = blockOf(curve, Block::Header);
  const int count = storedMemberCount(stored);
  // An element that is not in the chain, or a block 2 that cannot be used, brings a message but no
  // failure: the result and the error word are both 0, and nothing has been changed.
  if (position == 0 || count < 1) {
    platform::msgver("CCVSUP  ", "PB C.C.V;", curve, kNotAMember, 8, 9);
    return 0;
  }

  ScratchArray<std::int64_t, 2> head;
  if (!head.obtain(stored.units())) {
    error = Status::NoMemory;
    return 1;
  }
  // The bits are shifted in a copy, so the stored block stays whole if the rewrite fails.
  std::memcpy(head.data(), stored.data(), stored.bytes());
  dropSenseBit(atByteOffset<std::uint8_t>(head.data(), kCountBytes), position, count);
  *atByteOffset<std::int16_t>(head.data(), 0) = static_cast<std::int16_t>(count - 1);
  // The block may get shorter here: going from 49 members to 48 takes it from two units to one.
  if (platform::moddes(curve, Block::Header, headUnitsFor(count - 1), head.data(), error) != 0) return 1;

  // The member leaves the chain in both cases, and before it is erased, so that the chain does not
  // lead to an element that is gone.
  platform::supchn(Chain::Members, member);
  if (fate == RemovedMember::Erased && platform::mbueff(member, error) != 0) return 1;
  // When the last member is taken out and kept, the work ends here and the curve stays, with a
  // count of 0. In the other cases the result is that of `ccvdes`.
  return fate == RemovedMember::Kept && count == 1 ? 0 : platform::ccvdes(curve, error);
}

}  // namespace

int dplccv(const Element& element, const Placement& placement, Element& copy, int& error) {
  // `element` and `copy` are both references and may name the same variable. Without this copy,
  // clearing `copy` would then lose the source.
  const Element source = element;
  copy = 0;
  // The mixed product of the axes is 0 when they lie in one plane. Such a placement would flatten
  // the curve, so it is refused before anything is made.
  const bool singular = platform::promix(placement.xAxis, placement.yAxis, placement.zAxis) == 0;
  error = singular
              ? Status::WrongType
              : unlessOutOfMemory(int{Status::NoMemory}, [&] { return CurveCopier{placement}.copy(source, copy); });
  return error != 0;
}

int ccvsup(const Element& curve, const Element& member, int& error) {
  return failingForNoMemory(error, [&] { return removeMember(curve, member, RemovedMember::Erased, error); });
}

int ccvsun(const Element& curve, const Element& member, int& error) {
  return failingForNoMemory(error, [&] { return removeMember(curve, member, RemovedMember::Kept, error); });
}

int invccv(const Element& curve, int& error) {
  constexpr int kNoMemberRecord = 222;
  const BlockView head = blockOf(curve, Block::Header);
  const int count = storedMemberCount(head);
  if (count < 0) {
    // An error word that is already set is left as it is, so the caller has to go by the result
    // and not by the code alone.
    if (error == 0) error = kNoMemberRecord;
    return 1;
  }
  // This changes the stored block itself. A second call with the same count undoes it, which the
  // failure branch below relies on.
  platform::invbi2(head.data() + kCountBytes, count);
  const bool reordered = unlessOutOfMemory(false, [&] {
    for (Element member : chainOf(curve, Chain::Members)) platform::modchn(Chain::Members, member, curve);
    return true;
  });
  // The members are listed before any moves, so that the curve stays as it was when the list finds no room.
  if (!reordered) {
    platform::invbi2(head.data() + kCountBytes, count);
    error = Status::NoMemory;
    return 1;
  }

  // The lengths of the members lie between the whole length and two spare reals.
  const Table<double> lengths = blockOf(curve, Block::Lengths).as<double>();
  // With three members the table may hold 9, 2, 3, 4 and two spare values; only the middle part
  // turns, giving 9, 4, 3, 2. The test on the size keeps the two bounds from crossing in a short
  // or missing block.
  if (count >= 2 && lengths.size() >= 4) std::reverse(lengths.begin() + 1, lengths.end() - 2);
  error = 0;
  return 0;
}

int langeq(const double& radius, const double& first, const double& second) {
  // The angles are compared by the distance between their points on the circle, not by their
  // difference. So 0 and a full turn are equal, and the same small difference may pass on a small
  // radius and fail on a large one. With radius 100, angles 0 and 0.001 lie about 0.1 apart.
  const Vec2 chord{std::cos(first) - std::cos(second), std::sin(first) - std::sin(second)};
  return logicalResult(length(radius * chord) <= modelTolerance());
}

}  // namespace yelt
