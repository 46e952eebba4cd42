/*
 * Finds the faults of a primitive's profile, both between curves and within one, and classes them
 * by the curves on either side. sobrdg runs a FaultSearch, which decodes a working copy, checks it
 * loop by loop and translates the curves and points back to the primitive; placeFaults then lays
 * the result out in the caller's lists. sobrac calls sobrdg and reduces its answer to one verdict.
 * For the subtype Vase the search also calls sobrdv, which adds the stretch of the axis to the
 * decoded curves.
 */
#include "history/reevaluation/classification.h"

#include <algorithm>

#include "history/forms/listings.h"
#include "history/reevaluation/decoding.h"
#include "history/reevaluation/profile_plane.h"
#include "history/scoped_list.h"
#include "history/wires/axis_proximity.h"
#include "history/wires/contour_check.h"
#include "history/wires/curves.h"
#include "history/wires/primitive_copies.h"
#include "platform/contours.h"
#include "support/scope_exit.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace reevaluation;
using namespace wires;

// The status when the decoded counts, sides or parents do not fit together, as opposed to one
// handed on from a called routine.
constexpr int kBadStructure = 228;

// For a fault between curves, elements holds the curve before and the curve after; for one within
// a curve, the neighbour before, the curve itself and the neighbour after. 0 means that there is
// none. The entries are decoded curves until nameParents puts the parents in their place.
struct ProfileFault {
  int kind;
  int sidesClass;
  Element elements[3];
  Vec3 point;
};

// The first three values index the table of classes, so their order is fixed. The last two have to
// be dealt with before the lookup.
enum Side { Line, Curve, Circle, Nothing, Unknown };

Side sideOf(Element element) {
  if (element == 0) return Nothing;
  const int type = typeOf(element);
  if (type != ElementType::Curve) return type == ElementType::Line ? Line : Unknown;
  // Only a conic that is circular counts as Circle, so an ellipse is a Curve like any free form.
  const std::optional<Conic> conic = conicOf(element);
  return conic && conic->isCircular() ? Circle : Curve;
}

Fault classify(ProfileFault& fault) {
  // The table is symmetric, so direction does not matter: a line before a circle gives
  // kClasses[0][2] = 3, and a circle before a line gives kClasses[2][0] = 3.
  constexpr int kClasses[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
  constexpr int kWithinAtAnEnd = 7, kBetweenAtAnEnd = 8;
  const bool within = fault.kind == FaultKind::Within;
  // A copy, because toElements overwrites its entries while nameParents still needs the
  // designations in the fault.
  Element around[] = {fault.elements[0], fault.elements[within ? 2 : 1]};
  for (int i : {0, 1})
    if (around[i] != 0 && !toElements({around + i, 1})) return {(within ? 18 : 20) + i, Status::WrongType};

  const Side before = sideOf(around[0]), after = sideOf(around[1]);
  if (before == Nothing || after == Nothing) {
    fault.sidesClass = within ? kWithinAtAnEnd : kBetweenAtAnEnd;
  } else if (before == Unknown || after == Unknown) {
    return {22, kBadStructure};
  } else {
    fault.sidesClass = kClasses[before][after];
  }
  return {};
}

/// Finds the faults on a working copy, and tells them in terms of the primitive.
class FaultSearch {
 public:
  FaultSearch(int mode, Element primitive) : mode_(mode), primitive_(primitive) {}

  // The order is fixed. Decoding fills the curves, counting sizes the arrays of the check, and the
  // axis must be settled before the first loop is checked. Parents are named last, because
  // classify needs the decoded curves.
  Fault run(const void* base, WorkArrayDescriptor& profile) {
    const int subtype = subtypeOf(primitive_);
    StoredProfile stored;
    if (subtype != PrimitiveType::Sweep && !stored.read(primitive_, error_)) return {28, error_};
    closed_ = holdsTrue(stored.closed);
    if (const Fault fault = decodeCopy()) return fault;
    if (const Fault fault = countJunctions()) return fault;
    if (const Fault fault = subtype == PrimitiveType::Vase ? offerAxis() : Fault{}) return fault;
    if (const Fault fault = checkLoops()) return fault;
    return nameParents(base, profile);
  }

  WorkArray<ProfileFault> faults;
  int junctions = 0;

 private:
  Fault decodeCopy() {
    if (const Fault fault = copy_.make(primitive_, 2, 4)) return fault;
    const auto* placement = blockOf(primitive_, Block::Placement).record<platform::Placement>();
    if (!placement) return {3, Status::MissingBlock};
    // Faults are found in the coordinates of the copy. If the copy was moved, this placement takes
    // their points back; otherwise placement_ keeps its initial value.
    if (!isCopiedUnmoved(primitive_)) placement_ = *placement;

    // Decoding is AllNew whatever the caller's mode is; only whether that mode reaches AsStored is
    // passed on.
    const int mode = DecodingMode::AllNew + (mode_ < DecodingMode::AsStored ? 0 : DecodingMode::AsStored);
    if (soddcd(mode, copy_.designation(), platform::data, curves_, senses_, loops_, pieceCounts_, error_) != 0)
      return {5, error_};
    made_.watch(curves_.entries());
    return {};
  }

  /// Only the count is wanted: the faults that a join would hide are the very ones to be told.
  Fault countJunctions() {
    WorkArray<Element> joined;
    // The join gets a list of its own, so that curves_ keeps the separate curves for the check.
    if (!joined.appendAll(curves_.entries())) return {8, Status::NoMemory};
    if (!toElements(joined.table())) return {6, Status::WrongType};
    // Room is taken before the join, so that noting its curves afterwards does not fail and leave
    // them in the model.
    made_.reserve(joined.size());
    if (platform::prxmjo(joined.data(), curves_.size(), junctions, error_) != 0) return {7, error_};
    for (Element curve : joined) made_.watch(designationOf(curve));

    constexpr int kItemsOfAxis = 3;
    // The check of a loop writes to these arrays without being given their size, so they must have
    // room beforehand. With 4 junctions each gets 4 + 3 = 7 entries.
    const int room = junctions + kItemsOfAxis;
    return points_.resize(room) && codes_.resize(room) && pairs_.resize(room) ? Fault{} : Fault{8, Status::NoMemory};
  }

  /// The stretch of the axis takes part in the check of the first loop only, so it leaves the list again.
  Fault offerAxis() {
    int valid = 0;
    if (mode_ % 10 == DecodingMode::AllNew && sobrp2(copy_.element(), 0, 0, 0, valid, error_) != 0) return {12, error_};
    if (closed_) return {};
    if (sobrdv(copy_.designation(), platform::data, curves_, senses_, contact_, error_) != 0) return {13, error_};
    if (contact_ == AxisContact::None) return {};

    const Table<Element> curves = curves_.entries();
    // With FirstOnly the stretch of the axis comes first in the list, otherwise last. Turning
    // [axis, a, b] into [a, b, axis] makes it the last entry in both cases.
    if (contact_ == AxisContact::FirstOnly) std::rotate(curves.begin(), curves.begin() + 1, curves.end());
    axis_ = curves.back();
    made_.watch(axis_);
    // Without the axis, positions in curves_ agree again with the loop sizes and with the runs in
    // pieceCounts_.
    curves_.array().dropLast();
    // An open profile that meets the axis at both ends is closed by it.
    closed_ = contact_ == AxisContact::Both;
    return {};
  }

  Fault checkLoops() {
    const Table<int> structure = loops_.entries();
    // The list gives the number of profiles, then for each profile its number of loops and the
    // number of curves in each loop. 1, 2, 4, 1 is one profile with two loops, made of curves 1 to
    // 4 and curve 5.
    int position = 1, passed = 0;
    for (int profiles = structure.empty() ? 0 : structure[1]; profiles > 0; --profiles) {
      if (!structure.has(++position)) return {14, kBadStructure};
      for (int loops = structure[position]; loops > 0; --loops) {
        if (!structure.has(++position) || structure[position] > curves_.size() - passed) return {15, kBadStructure};
        const Table<Element> loop = curves_.entries().slice(passed + 1, structure[position]);
        if (const Fault fault = checkLoop(loop, passed == 0 && axis_ != 0)) return fault;
        passed += loop.size();
      }
    }
    return {};
  }

  Fault checkLoop(Table<const Element> loop, bool withAxis) {
    WorkArray<Element> checked;
    if (!checked.appendAll(loop) || (withAxis && !checked.append(axis_))) return {8, Status::NoMemory};
    // Puts the axis back where sobrdv had it: in front for FirstOnly, otherwise at the end.
    if (withAxis && contact_ == AxisContact::FirstOnly) std::rotate(checked.begin(), checked.end() - 1, checked.end());
    const int count = checked.size();
    int invalid[2] = {}, items = 0;
    if (solive(checked.data(), count, invalid, error_) != 0) return {30, error_};
    if (invalid[0] != 0) return {31, Status::BadMode};
    if (tpbcpt(1, checked.data(), count, closed_, points_.data(), codes_.data(), pairs_.data(), items, error_) != 0)
      return {16, error_};

    for (int item : oneTo(items)) {
      if (!faults.append({})) return {9, Status::NoMemory};
      // The reference is taken after the append, since growth may move the faults.
      ProfileFault& found = faults[faults.size()];
      platform::fmat6(placement_, points_[item], found.point);
      if (const Fault fault = locate(codes_[item], pairs_[item], loop, found)) return fault;
      if (const Fault fault = classify(found)) return fault;
    }
    return {};
  }

  Fault locate(int code, ItemElements pair, Table<const Element> loop, ProfileFault& found) const {
    if (code == ContourItem::Gap || code == ContourItem::InnerGap) {
      found.kind = FaultKind::Between;
      // The axis is no curve of the profile and has no parent to name, so it is told as 0, and
      // classify then treats the gap as one at an end.
      found.elements[0] = pair.before == axis_ ? 0 : pair.before;
      found.elements[1] = pair.after == axis_ ? 0 : pair.after;
      return {};
    }
    const int position = positionIn(loop, pair.before);
    if (position == 0) return {17, kBadStructure};
    found.kind = FaultKind::Within;
    // A closed loop wraps round: in [a, b, c] a fault within a has c before it and b after it,
    // while in an open loop nothing comes before a. A closed loop of one curve has that curve on
    // both sides.
    found.elements[0] = position > 1 ? loop[position - 1] : closed_ ? loop.back() : 0;
    found.elements[1] = pair.before;
    found.elements[2] = position < loop.size() ? loop[position + 1] : closed_ ? loop[1] : 0;
    return {};
  }

  Fault nameParents(const void* base, WorkArrayDescriptor& profile) {
    int indirections = 0;
    if (sorcpf(primitive_, Indirections::Keep, base, profile, indirections, error_) != 0) return {23, error_};
    CallerArray<Element> list{base, profile};
    // Parent n is matched with run n of pieceCounts_, so parents that are not wires have to leave
    // the list first.
    const Table<Element> parents = keepOnly(list.table(), [](Element parent) { return isWire(typeOf(parent)); });
    list.truncate(parents.size());
    if (!toDesignations(parents)) return {24, Status::WrongType};

    for (int i : {0, 1, 2}) {
      for (ProfileFault& fault : faults) {
        if (fault.elements[i] == 0) continue;
        fault.elements[i] = parentOfCurveAt(parents, positionIn(curves_.entries(), fault.elements[i]));
        if (fault.elements[i] == 0) return {25 + i, kBadStructure};
      }
    }
    return {};
  }

  /// The parent whose run of decoded curves holds the curve at `position`; 0 past the runs.
  Element parentOfCurveAt(Table<const Element> parents, int position) {
    const Table<int> runs = pieceCounts_.entries();
    if (position < 1) return 0;
    int passed = 0;
    // Only the first half of pieceCounts_ is read as runs. With runs of 1 and 3, position 3 lies
    // past the first and within the second, as 1 + 3 = 4, so it belongs to the second parent.
    for (int n : oneTo(std::min(parents.size(), runs.size() / 2))) {
      passed += runs[n];
      if (position <= passed) return parents[n];
    }
    return 0;
  }

  const int mode_;
  const Element primitive_;
  WorkingCopy copy_;
  // Holds what the search makes besides the copy: the decoded curves, the joined ones and the
  // stretch of the axis.
  Leftovers made_;
  platform::Placement placement_;  ///< from the copy back to the primitive
  ScopedList<int> curves_, senses_, loops_, pieceCounts_;
  WorkArray<Vec3> points_;
  WorkArray<int> codes_;
  WorkArray<ItemElements> pairs_;
  bool closed_ = false;
  int contact_ = AxisContact::None;
  // Stays 0 unless a stretch of the axis takes part in the check.
  Element axis_ = 0;
  int error_ = 0;
};

/// Lays the faults out in the five lists of one array and in the points, as the callers read them.
int placeFaults(FaultSearch& search, const void* base, const void* realBase, WorkArrayDescriptor& kinds,
                WorkArrayDescriptor& classes, WorkArrayDescriptor& firsts, WorkArrayDescriptor& seconds,
                WorkArrayDescriptor& thirds, WorkArrayDescriptor& points, const Report& report) {
  constexpr int kLists = 5;

  const Table<ProfileFault> faults = search.faults.table();
  const int room = std::max(search.junctions + 1, faults.size());
  CallerArray<int> shared{base, kinds};
  CallerArray<double> reals{realBase, points};
  if (!shared.assign(std::int64_t{kLists} * room, 0)) return report.fail(9, Status::NoMemory);
  if (!reals.reserve(6 * std::int64_t{room} + 3) || !reals.resize(3 * std::int64_t{faults.size()}))
    return report.fail(10, Status::NoMemory);
  for (int n : faults.numbers()) {
    const auto& [kind, sidesClass, elements, point] = faults[n];
    int offset = 0;
    // The lists lie one after another, room entries apart. With a room of 4, fault 2 goes to
    // entries 2, 6, 10, 14 and 18, and its point to reals 4 to 6.
    for (int value : {kind, sidesClass, elements[0], elements[1], elements[2]}) shared[room * offset++ + n] = value;
    point.copyTo(&reals[3 * n - 2]);
  }

  // The capacity is cut from five times the room to one, so that kinds does not claim the lists
  // behind it. The other four descriptors point into the same storage and are valid only as long
  // as it is.
  kinds.capacity = room;
  kinds.count = faults.size();
  std::int64_t start = kinds.start;
  for (WorkArrayDescriptor* list : {&classes, &firsts, &seconds, &thirds})
    *list = {0, start += room, room, faults.size(), EntryKind::Bits32};
  return report.ok();
}

}  // namespace

int sobrac(const Element& designation, int& word) {
  const Report report = Report::stepAndError("SOBRAC;", word);

  const Element primitive = elementOf(designation);
  if (primitive == 0) return report.fail(1, Status::WrongType);
  const int subtype = subtypeOf(primitive);
  if (!standsOnProfile(subtype) && subtype != PrimitiveType::Sweep) return report.ok();

  ScopedList<int> kinds, profile;
  ScopedList<double> points;
  WorkArrayDescriptor classes{}, firsts{}, seconds{}, thirds{};
  // sobrdg takes the element itself, not its designation.
  if (sobrdg(DecodingMode::AllNew + DecodingMode::AsStored, primitive, platform::data, platform::data, kinds, classes,
             firsts, seconds, thirds, profile, points, word) != 0)
    return report.fail(2);
  if (kinds.size() == 0) return report.ok();
  // Only the first fault counts; later ones of another kind do not change the verdict.
  const int first = kinds.entries()[1];
  word = first == FaultKind::Between  ? ProfileVerdict::Gap
         : first == FaultKind::Within ? ProfileVerdict::Degenerate
                                      : ProfileVerdict::OtherFault;
  return 0;
}

int sobrdg(const int& mode, const Element& primitive, const void* base, const void* realBase,
           WorkArrayDescriptor& kinds, WorkArrayDescriptor& classes, WorkArrayDescriptor& firsts,
           WorkArrayDescriptor& seconds, WorkArrayDescriptor& thirds, WorkArrayDescriptor& profile,
           WorkArrayDescriptor& points, int& error) {
  const Report report = Report::stepAndError("SOBRDG;", error);

  // Cleared before the search, so that the lists read as empty if it fails.
  kinds.count = classes.count = firsts.count = seconds.count = thirds.count = points.count = 0;
  // The list of what is to be erased at the end may be refused room.
  return report.unlessOutOfMemory([&] {
    FaultSearch search{mode, primitive};
    if (const Fault fault = search.run(base, profile)) return report.fail(fault);
    return placeFaults(search, base, realBase, kinds, classes, firsts, seconds, thirds, points, report);
  });
}

int sobrdv(const Element& revolution, const void* base, WorkArrayDescriptor& curves, WorkArrayDescriptor& senses,
           int& contact, int& error) {
  const Report report = Report::stepAndError("SOBRDV;", error);

  contact = AxisContact::None;
  const Element primitive = elementOf(revolution);
  if (primitive == 0) return report.fail(1, Status::WrongType);
  TurningAxis axis;
  Element line = 0;
  if (const Fault fault = readAxis(primitive, 2, axis)) return report.fail(fault);
  if (const Fault fault = makeLine(axis.point, axis.point + axis.direction, 4, line)) return report.fail(fault);
  // The line only serves the call below and is discarded on success and failure alike.
  const ScopeExit eraseLine{[&] { discard(elementOf(line)); }};

  // prxvd2 is given both starts one entry lower. Afterwards they are raised by one, not set back
  // to saved values, so a change that the call makes to them is kept. This has to come before the
  // result is looked at, or a failure would leave the caller's lists shifted.
  for (WorkArrayDescriptor* list : {&curves, &senses}) --list->start;
  const int failed = prxvd2(line, base, curves, senses, contact, error);
  for (WorkArrayDescriptor* list : {&curves, &senses}) ++list->start;
  return failed ? report.fail(7) : report.ok();
}

}  // namespace yelt
