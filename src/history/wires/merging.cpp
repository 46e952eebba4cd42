/*
 * Merges loose curves into single elements, either by stretching one arc or line over its
 * neighbours or by making composite curves. ChainMerger does the list work: it sorts the curves
 * into chains in its own scratch arrays, lets soecoc and soecol absorb what lies on one circle or
 * line, and hands the remaining chains to creccv. Results overwrite the caller's list from its
 * start, so the scratch arrays must be filled before the first result is put out. sodwcc works on
 * designations instead, and sends each group of two or more through soecon as one ready chain.
 * Tables count from 1.
 */
#include "history/wires/merging.h"

#include <algorithm>
#include <cmath>

#include "history/logical.h"
#include "history/records/row_filters.h"
#include "history/scoped_list.h"
#include "history/short_list.h"
#include "history/wires/composite_curves.h"
#include "history/wires/curves.h"
#include "platform/contours.h"
#include "platform/curve_chains.h"
#include "platform/entities.h"
#include "support/class_report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace wires;
using platform::ConicData;

// Runs after the first curve has been given the whole geometry, so the others are erased only once
// their extent is held elsewhere. `step` is the caller's own number for a refusal by the host.
Fault eraseAllButFirst(Table<const Element> curves, int step) {
  int error = 0;
  for (Element curve : curves.slice(2, curves.size() - 1))
    if (platform::mbueff(curve, error) != 0) return {step, error};
  return {};
}

// Arcs

bool isCircularArc(Element curve) {
  const std::optional<Conic> conic = typeOf(curve) == ElementType::Curve ? conicOf(curve) : std::nullopt;
  return conic && conic->isCircular();
}

// The plane's x, y and z must agree exactly, since extendArc compares and copies angles that mean
// the same only within one frame. Centre and radius may differ by the point tolerance.
bool lieOnOneCircle(const Conic& a, const Conic& b) {
  const auto agree = [](double x, double y) { return std::abs(x - y) <= pointTolerance(); };
  return a.plane.x == b.plane.x && a.plane.y == b.plane.y && a.plane.z == b.plane.z &&
         agree(a.data.centre.x, b.data.centre.x) && agree(a.data.centre.y, b.data.centre.y) &&
         agree(a.data.radius, b.data.radius);
}

/// False when the arc meets neither end.
bool extendArc(ConicData& whole, const ConicData& arc) {
  if (langeq(whole.radius, arc.start, whole.end)) {
    whole.end = arc.end;
  } else if (langeq(whole.radius, arc.end, whole.start)) {
    whole.start = arc.start;
  } else {
    return false;
  }
  // An end taken from another arc may be no greater than the start. If a whole from 0 to pi takes
  // an arc that ends at 0, its end becomes 0 and then 2 pi, the full circle; if one from 3 takes
  // an end of 1, it runs on to 1 + 2 pi.
  if (whole.end - whole.start <= angleTolerance()) whole.end += 2 * kPi;
  return true;
}

// Grows the first arc by each later one in list order, so an arc that meets neither end at its
// turn fails with step 2, even if a later arc would have closed the gap. Curves that are no arcs,
// or lie on another circle, return without an error and leave `merged` at 0, which lets the caller
// try lines next.
Fault mergeArcs(int mode, Table<const Element> curves, int& merged, Element& made) {
  if (curves.empty() || !std::all_of(curves.begin(), curves.end(), isCircularArc)) return {};
  const Conic first = *conicOf(curves[1]);
  WorkArray<double> description;
  if (!description.appendAll(first.description)) return {1, Status::NoMemory};

  ConicData whole = first.data;
  for (Element curve : curves.slice(2, curves.size() - 1)) {
    const Conic arc = *conicOf(curve);
    if (!lieOnOneCircle(first, arc)) return {};
    if (!extendArc(whole, arc.data)) return {2, WireStatus::NotClosed};
  }

  int error = 0;
  const Element edge = firstOnChain(curves[1], Chain::Members);
  if (edge == 0) return {3, WireStatus::Unreadable};
  if (mode == MergeMode::Absorb) {
    // Only the leading part of the header is replaced; whatever follows the conic data in the
    // first curve's description is written back as it was read.
    std::memcpy(description.data(), &whole, sizeof whole);
    if (platform::moddes(edge, Block::Header, description.size(), description.data(), error) != 0) return {4, error};
    if (const Fault fault = eraseAllButFirst(curves, 5)) return fault;
  } else {
    ProvisionalElement plane;
    if (!makeSupportPlane(first.plane, plane.out(), error) || platform::defcan(whole, plane.get(), made, error) != 0)
      return {5, error};
    // Until here the plane is provisional, so a failure of defcan does not leave it behind. Once
    // the new curve stands on it, it has to stay.
    plane.keep();
  }
  merged = 1;
  return {};
}

// Lines

bool coincide(const Vec3& a, const Vec3& b) { return squaredDistance(a, b) <= pointTolerance() * pointTolerance(); }

// Directions are compared both ways round, because two segments of one line may run against each
// other. Whether they lie on the same line shows only later, when their ends have to touch.
bool areParallelLines(Table<const Element> curves) {
  const std::optional<Segment> first = segmentOf(curves[1]);
  return first && std::all_of(curves.begin(), curves.end(), [&](Element curve) {
           const std::optional<Segment> other = segmentOf(curve);
           return other && (coincide(other->line.direction, first->line.direction) ||
                            coincide(other->line.direction, -first->line.direction));
         });
}

/// False when the piece touches neither end.
bool extendSegment(Ends& whole, const Ends& piece) {
  // The piece is tried as it runs and then turned round, and the whole keeps its own sense. With a
  // whole from 0 to 5 and a piece from 9 to 5, the first run starts at 9 and fits nowhere; turned,
  // it starts at 5, meets the end, and the whole becomes 0 to 9.
  for (const Ends& run : {piece, piece.inSense(-1)}) {
    for (Vec3* end : {&whole.end, &whole.start}) {
      if (!coincide(*end, run.start)) continue;
      *end = run.end;
      return true;
    }
  }
  return false;
}

// Adds waiting pieces to the whole until none fits. After each success the piece is taken out and
// the search starts over, since a piece passed by earlier may touch the new end.
void takePending(Ends& whole, WorkArray<Ends>& pending) {
  for (Ends* piece = pending.begin(); piece != pending.end();) {
    if (!extendSegment(whole, *piece++)) continue;
    std::copy(piece, pending.end(), piece - 1);
    pending.dropLast();
    piece = pending.begin();
  }
}

// Segments may come in any order: one that does not touch the whole yet waits in `pending`. With 0
// to 1, 2 to 3 and 1 to 2, the second waits, the third extends the whole to 2, and the last
// takePending brings it to 3.
Fault mergeLines(int mode, Table<const Element> curves, int& merged, Element& made) {
  if (curves.size() < 2 || !areParallelLines(curves)) return {};

  int error = 0;
  Ends whole;
  WorkArray<Ends> pending;
  for (int n : curves.numbers()) {
    Ends piece;
    if (!readEnds(curves[n], n == 1 ? whole : piece, error)) return {};
    if (n == 1 || extendSegment(whole, piece)) continue;
    takePending(whole, pending);
    if (!pending.reserve(curves.size()) || !pending.append(piece)) return {1, Status::NoMemory};
  }
  takePending(whole, pending);
  // A piece still waiting means a gap or a parallel line. That is no error: `merged` stays 0 and
  // no element has been touched.
  if (!pending.empty()) return {};

  Segment segment;
  // The line and its range are worked out afresh from the two outer ends, so both blocks of the
  // curve must be rewritten together in mode `Absorb`.
  if (platform::ptptln(whole.start, whole.end, segment.range, segment.line, error) != 0) return {2, error};
  if (mode == MergeMode::Absorb) {
    const Element edge = firstOnChain(curves[1], Chain::Members);
    if (edge == 0) return {3, Status::BadMode};
    if (platform::moddes(edge, Block::Header, unitsFor(sizeof segment.line), &segment.line, error) != 0)
      return {4, error};
    if (platform::moddes(edge, Block::Range, platform::kRangeUnits, segment.range, error) != 0) return {5, error};
    if (const Fault fault = eraseAllButFirst(curves, 6)) return fault;
  } else if (platform::defln(segment.range, segment.line, made, error) != 0) {
    return {8, error};
  }
  merged = 1;
  return {};
}

// Chains

class ChainMerger {
 public:
  /// `turnsWhenReversed` says which sense of its oldest curve makes mode `Absorb` turn a composite curve round.
  ChainMerger(int mode, Table<Element> curves, Table<int> companions, bool turnsWhenReversed)
      : mode_(mode), curves_(curves), companions_(companions), turnsWhenReversed_(turnsWhenReversed) {}

  /// The results overwrite the two lists from their start. Scratch of our own that finds no room fails as the work area
  /// does.
  Fault run() {
    return unlessOutOfMemory(Fault{1, Status::NoMemory}, [this] { return merge(); });
  }

  int resultCount() const { return resultCount_; }

 private:
  // The order of the steps matters. sortCompanions looks curves up in the caller's list and so
  // must come before takeSingleCurves, whose results overwrite that list. makeComposites then
  // expects only chains that still need a composite curve.
  Fault merge() {
    if (curves_.empty()) return {};
    if (!chained_.assign(curves_.size(), 0) || !starts_.assign(curves_.size(), 1) ||
        !reversed_.assign(curves_.size(), 0))
      return {1, Status::NoMemory};
    if (const Fault fault = mode_ == MergeMode::AsListed ? orientAsListed() : sortIntoChains()) return fault;
    if (const Fault fault = sortCompanions()) return fault;
    if (const Fault fault = takeSingleCurves()) return fault;
    return makeComposites();
  }

  Fault orientAsListed() {
    std::vector<int> senses(curves_.size());
    if (platform::sensco(curves_.data(), curves_.size(), senses.data(), modelTolerance(), error_) != 0)
      return {5, error_};
    std::copy(curves_.begin(), curves_.end(), chained_.begin());
    std::transform(senses.begin(), senses.end(), reversed_.begin(), [](int sense) { return logicalByte(sense == -1); });
    // All entries of `starts_` were set to 1, so the one that remains describes a single chain
    // beginning at the first curve.
    starts_.truncate(1);
    return {};
  }

  Fault sortIntoChains() {
    int chainCount = 0;
    if (platform::triccv(curves_.size(), curves_.data(), curveClass_, logicalByte(false), logicalByte(true),
                         chained_.data(), reversed_.data(), chainCount, starts_.data(), error_) != 0)
      return {2, error_};
    starts_.truncate(chainCount);
    return {};
  }

  // Brings the companion values into chain order. The curve's own position is tried first, which
  // spares the search when sorting has not moved it. A companion list too short for a curve's
  // position ends with step 9.
  Fault sortCompanions() {
    if (companions_.empty()) return {};
    if (!values_.assign(curves_.size(), 0)) return {8, Status::NoMemory};
    for (int n : chained_.numbers()) {
      const int listed = curves_[n] == chained_[n] ? n : positionIn(curves_, chained_[n]);
      if (!companions_.has(listed)) return {9, Status::WrongType};
      values_[n] = companions_[listed];
    }
    return {};
  }

  // A chain reaches to the start of the next, the last one to the end of the list. With starts 1
  // and 4 and five curves, chain 1 is curves 1 to 3 and chain 2 is curves 4 and 5.
  Table<Element> chain(int number) {
    const int end = number < starts_.size() ? starts_[number + 1] : chained_.size() + 1;
    return chained_.table().slice(starts_[number], end - starts_[number]);
  }

  /// Puts out the chains that are or become one curve, and closes up the others.
  Fault takeSingleCurves() {
    int keptChains = 0, keptCurves = 0;
    for (int number : starts_.numbers()) {
      const int start = starts_[number];
      const Table<Element> curves = chain(number);
      int single = curves.size() == 1;
      if (Element unused = 0; !single && mode_ == MergeMode::Absorb) {
        // Arcs are tried before lines. In this mode both rewrite the first curve of the chain and
        // make no new one, so curves[1] is the survivor put out below.
        if (soecoc(mode_, curves.size(), curves.data(), single, unused, error_) != 0) return {3, error_};
        if (!single && soecol(mode_, curves.size(), curves.data(), single, unused, error_) != 0) return {6, error_};
      }
      if (single) {
        putOut(curves[1], start, false);
        continue;
      }
      // The kept chains move down in place, which works because the write position never passes
      // the read position. Chains of 1, 3 and 2 curves start at 1, 2 and 5; once the first is put
      // out, the others start at 1 and 4, and five curves remain.
      starts_[++keptChains] = keptCurves + 1;
      for (int from : Numbers{start, start + curves.size() - 1}) {
        chained_[++keptCurves] = chained_[from];
        reversed_[keptCurves] = reversed_[from];
        if (!values_.empty()) values_[keptCurves] = values_[from];
      }
    }
    starts_.truncate(keptChains);
    chained_.truncate(keptCurves);
    return {};
  }

  Fault makeComposites() {
    if (starts_.empty()) return {};
    std::vector<Element> composites(starts_.size());
    // The composite curves have edges of their own. The chained curves are designations already.
    Leftovers replaced;
    // Room is taken before creccv makes anything, and the curves are handed over only after it has
    // succeeded, so that a failure there leaves them alone.
    replaced.reserve(chained_.size());
    if (platform::creccv(chained_.size(), chained_.data(), reversed_.data(), starts_.size(), starts_.data(), 0,
                         curveClass_, composites.data(), error_) != 0)
      return {4, error_};
    replaced.watch(chained_.table());

    for (int number : starts_.numbers()) {
      const Table<Element> curves = chain(number);
      // The oldest curve is the one with the lowest element number. positionIn counts from 1
      // within the chain, hence the subtraction: second in a chain that starts at 4 gives 4 + 2 -
      // 1 = 5.
      const int oldest = starts_[number] + positionIn(curves, *std::min_element(curves.begin(), curves.end())) - 1;
      const bool reversed = holdsTrue(reversed_[oldest]);
      putOut(composites[number - 1], oldest, reversed && mode_ != MergeMode::Absorb);
      // With `turnsWhenReversed_` set, as soecos does, the composite curve is turned when its
      // oldest curve runs against it; soecon passes false and turns it in the opposite case. The
      // other modes leave the curve as made.
      if (mode_ == MergeMode::Absorb && reversed == turnsWhenReversed_ && invccv(composites[number - 1], error_) != 0)
        return {7, Status::MissingBlock};
    }
    return {};
  }

  // Values are read from `values_`, never from the caller's companions, since those are being
  // overwritten from the start. Without companions only the curve is written.
  void putOut(Element element, int position, bool negated) {
    curves_[++resultCount_] = element;
    if (!values_.empty()) companions_[resultCount_] = negated ? -values_[position] : values_[position];
  }

  const int mode_;
  const Table<Element> curves_;
  const Table<int> companions_;
  const bool turnsWhenReversed_;

  WorkArray<Element> chained_;
  WorkArray<LogicalByte> reversed_;
  WorkArray<int> values_;  ///< the companions, in the order of the chains
  WorkArray<int> starts_;
  int curveClass_ = 0;
  int resultCount_ = 0;
  int error_ = 0;
};

/// Leaves the composite curve in the last place of the group, and 0 in the others.
Fault mergeGroup(Table<Element> group, ScopedList<Element>& run) {
  int error = 0;
  run.array().clear();
  if (!run.array().appendAll(group)) return {1, Status::NoMemory};
  if (!toElements(run.entries())) return {4, Status::WrongType};
  if (soecon(MergeMode::AsListed, platform::data, run, error) != 0) return {5, error};
  if (run.size() != 1) return {6, Status::BadMode};
  std::fill(group.begin(), group.end(), 0);
  group.back() = designationOf(run.entries()[1]);
  return group.back() != 0 ? Fault{} : Fault{7, Status::WrongType};
}

}  // namespace

// The count changes only on success; after a failure it still has its old value.
int soecon(const int& mode, const void* base, WorkArrayDescriptor& curves, int& error) {
  ChainMerger merger{mode, entriesOfShortList(base, curves), {}, false};
  const Fault fault = merger.run();
  if (!fault) curves.count = merger.resultCount();
  return Report::stepAndError("SOECON;", error).finish(fault);
}

int soecos(const int& mode, const void* base, WorkArrayDescriptor& curves, const void* companionBase,
           WorkArrayDescriptor& companions, int& error) {
  ChainMerger merger{mode, entriesOfShortList(base, curves), entriesOfShortList(companionBase, companions), true};
  const Fault fault = merger.run();
  if (!fault) curves.count = merger.resultCount();
  if (!fault && companions.count > 0) companions.count = merger.resultCount();
  return Report::stepAndError("SOECON;", error).finish(fault);
}

int soecoc(const int& mode, const int& count, const Element* curves, int& merged, Element& made, int& error) {
  merged = made = 0;
  return Report::stepAndError("SOECOC;", error).finish(mergeArcs(mode, {curves, count}, merged, made));
}

int soecol(const int& mode, const int& count, const Element* curves, int& merged, Element& made, int& error) {
  merged = made = 0;
  return Report::stepAndError("SOECOL;", error).finish(mergeLines(mode, {curves, count}, merged, made));
}

// Group sizes below 1 are skipped. Five designations with sizes 2, 0 and 3 become 0, a, 0, 0, b
// with sizes 1, 0 and 1, and tassin then closes up the list and sets `count` to 2.
int sodwcc(Element* designations, int& count, int* groupSizes, const int& groupCount, int& error) {
  const Report report = Report::stepAndError("SODWCC;", error);

  const Table<Element> list{designations, count};
  ScopedList<Element> run;
  if (!run.array().reserve(list.size())) return report.fail(1, Status::NoMemory);

  int passed = 0;
  bool merged = false;
  for (int& size : Table<int>{groupSizes, groupCount}) {
    if (size < 1) continue;
    // Compared with what is left of the list rather than by adding to `passed`, so a huge size
    // cannot overflow the sum.
    if (size > list.size() - passed) return report.fail(size == 1 ? 2 : 3, Status::BadMode);
    const Table<Element> group = list.slice(passed + 1, size);
    passed += size;
    if (size == 1) continue;
    if (const Fault fault = mergeGroup(group, run)) return report.fail(fault);
    size = 1;
    merged = true;
  }
  if (passed != list.size()) return report.fail(8, Status::BadMode);
  if (merged) tassin(0, designations, 1, list.size(), designations, count);
  return report.ok();
}

}  // namespace yelt
