/*
 * Edits the lists of a turned profile in place: drops or gathers the pieces that lie on the axis,
 * or adds lines that join its open ends to the axis or to each other. Each exported routine wraps
 * the caller's descriptors as one-based lists and hands them to a worker. The worker reads the
 * axis line first and gives back a Fault, a step number with a status, which the routine passes to
 * its report. Curves, senses and origins are parallel, one entry for each curve, so a change to
 * one must be made to the others; group sizes count runs of curves.
 */
#include "history/wires/axis_proximity.h"

#include <algorithm>

#include "history/wires/curves.h"
#include "platform/entities.h"
#include "support/class_report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace wires;

class Axis {
 public:
  /// Fails at the first step for a designation that is gone, and at the second for an element that is no line.
  Fault read(Element designation, Fault gone, int noLineStep) {
    // `line_` is filled only when both tests pass, so the distance methods below may be used only
    // after a read that gave no fault.
    const Element element = elementOf(designation);
    if (element == 0) return gone;
    const std::optional<Segment> segment = segmentOf(element);
    if (!segment) return {noLineStep, Status::WrongType};
    line_ = segment->line;
    return {};
  }

  Vec3 footOf(const Vec3& point) const {
    Vec3 foot;
    platform::xptln(point, line_, foot);
    return foot;
  }
  double distanceTo(const Vec3& point) const { return distance(point, footOf(point)); }
  // Testing the two ends is enough for a straight piece, since no point between them is farther
  // from the axis than the farther end. The comparison is strict: an end at exactly the tolerance
  // counts as off the axis.
  bool carries(const Ends& line, double tolerance) const {
    return distanceTo(line.start) < tolerance && distanceTo(line.end) < tolerance;
  }

 private:
  platform::LineData line_;
};

class DecodedList : public CallerArray<int> {
 public:
  DecodedList(const void* base, WorkArrayDescriptor& list) : CallerArray{base, list, Origin::OneBelow} {}

  /// There must be room for the entry.
  void add(int value, bool inFront) {
    // The entry goes in at the end and is then turned round to position 1, which moves the others
    // up by one and keeps their order. Nothing is turned when the append fails.
    if (append(value) && inFront) std::rotate(begin(), end() - 1, end());
  }
};

struct ProfileLists {
  DecodedList curves, senses, groupSizes, origins;

  // The group sizes are left out because they have one entry for a group, not for a curve.
  bool areParallel() const { return senses.size() == curves.size() && origins.size() == curves.size(); }

  // The new line forms a group of its own, runs in its own direction and has origin 0, as it
  // stands for no element. All four lists grow at the same end, which keeps them in step.
  void addClosingLine(Element line, bool inFront) {
    curves.add(line, inFront);
    senses.add(1, inFront);
    groupSizes.add(1, inFront);
    origins.add(0, inFront);
  }
};

bool isLine(int type) { return type == ElementType::Line || type == ElementType::LineEdge; }
// Lines are ruled out first so that a line edge is not taken for a curved piece by the edge test.
bool isCurved(int type) { return !isLine(type) && (isPlainCurve(type) || isEdge(type)); }

// Lines on the axis

struct Piece {
  Element curve;  ///< an element number
  int sense;
  int origin;
  int group;
  bool onAxis;
};

// Flattens the groups into one run of pieces that remember their group. The position runs on
// across groups: sizes 2 and 1 give pieces 1 and 2 in group 1 and piece 3 in group 2. It fails
// when the lists differ in length, when the sizes add up to more than there are curves, or when a
// designation leads to no element.
Fault readPieces(ProfileLists& lists, WorkArray<Piece>& pieces) {
  for (int group : lists.groupSizes.numbers()) {
    for (int left = lists.groupSizes[group]; left > 0; --left) {
      const int n = pieces.size() + 1;
      const Element curve = lists.areParallel() && lists.curves.has(n) ? elementOf(lists.curves[n]) : 0;
      if (curve == 0) return {3, Status::WrongType};
      if (!pieces.append({curve, lists.senses[n], lists.origins[n], group, false})) return {1, Status::NoMemory};
    }
  }
  return {};
}

/// `afterRun` is the position after the lines on the axis that follow some other curve; 0 when there are none.
Fault markPiecesOnAxis(const Axis& axis, double tolerance, Table<Piece> pieces, int& afterRun) {
  // Stays true while every piece so far lies on the axis. Such lines at the start are marked for
  // removal but take no part in the run that `afterRun` describes.
  bool leading = true;
  for (int n : pieces.numbers()) {
    Piece& piece = pieces[n];
    const int type = typeOf(piece.curve);
    if (isLine(type)) {
      const Element edge = edgeBehind(piece.curve);
      if (edge == 0) return {5, Status::MissingBlock};
      const std::optional<Segment> segment = segmentOf(edge);
      Ends ends;
      if (!segment || platform::mnpext(ElementType::LineEdge, &segment->line, segment->range, ends.start, ends.end))
        return {6, Status::WrongType};
      piece.onAxis = axis.carries(ends, tolerance);
    } else if (!isCurved(type)) {
      return {4, Status::WrongType};
    }
    leading = leading && piece.onAxis;
    if (leading || !piece.onAxis) continue;
    // A second run is refused. With pieces off, on, on, off, the position becomes 3 and then 4; a
    // further line on the axis at 5 does not match 4 and fails.
    if (afterRun != 0 && afterRun != n) return {7, WireStatus::Unsuitable};
    afterRun = n + 1;
  }
  return {};
}

// Packs the kept pieces to the front of the lists and rebuilds the group sizes, starting a group
// wherever the group number changes. Say group 1 holds a, an axis line and b, and group 2 holds c:
// after opening, the order is b, c, a, and the sizes 3, 1 become 1, 1, 1.
Fault writeKeptPieces(Table<const Piece> pieces, ProfileLists& lists) {
  int count = 0, groups = 0, lastGroup = 0;
  // Opening a profile within a group makes two groups of it.
  if (!lists.groupSizes.resize(lists.groupSizes.size() + 1)) return {1, Status::NoMemory};
  for (const Piece& piece : pieces) {
    if (piece.onAxis) continue;
    // Overwriting is harmless here because the pieces hold their own copy of each entry, and
    // `count` never passes the number of pieces.
    lists.curves[++count] = designationOf(piece.curve);
    if (lists.curves[count] == 0) return {10, Status::WrongType};
    lists.senses[count] = piece.sense;
    lists.origins[count] = piece.origin;
    if (std::exchange(lastGroup, piece.group) != piece.group) lists.groupSizes[++groups] = 0;
    ++lists.groupSizes[groups];
  }
  for (DecodedList* list : {&lists.curves, &lists.senses, &lists.origins}) list->truncate(count);
  lists.groupSizes.truncate(groups);
  return {};
}

// All pieces are read and tested before the first one is erased, so an unsuitable profile is
// refused with the model and lists untouched. When no line lies on the axis, the lists and
// `closed` stay as they were.
Fault removeLinesOnAxis(double tolerance, Element axisLine, ProfileLists lists, LogicalByte& closed) {
  WorkArray<Piece> pieces;
  if (!pieces.reserve(lists.curves.size())) return {1, Status::NoMemory};
  Axis axis;
  int afterRun = 0;
  if (const Fault fault = axis.read(axisLine, {2, Status::WrongType}, 2)) return fault;
  if (const Fault fault = readPieces(lists, pieces)) return fault;
  if (const Fault fault = markPiecesOnAxis(axis, tolerance, pieces.table(), afterRun)) return fault;

  int erased = 0, error = 0;
  for (const Piece& piece : pieces) {
    if (piece.onAxis && platform::mbueff(piece.curve, error) != 0) return {8, error};
    erased += piece.onAxis;
  }
  if (erased == pieces.size()) return {9, Status::WrongType};
  if (erased == 0) return {};

  // The open profile must start just after the gap. With off, on, off, off, `afterRun` is 3 and
  // the order becomes 3, 4, 1, 2. A run that reaches the end of the list gives a turn by the whole
  // length, which changes nothing; 0 means that only lines at the start were lost.
  if (holdsTrue(closed) && afterRun != 0) std::rotate(pieces.begin(), pieces.begin() + afterRun - 1, pieces.end());
  closed = logicalByte(false);
  return writeKeptPieces(pieces.table(), lists);
}

Fault putLinesOnAxisLast(double tolerance, Element axisLine, ProfileLists lists, int& count) {
  Axis axis;
  if (const Fault fault = axis.read(axisLine, {1, WireStatus::BadDesignation}, 2)) return fault;
  WorkArray<Element> curves;
  // The designations are turned into element numbers in a copy, so the caller's list still holds
  // designations.
  if (!curves.appendAll(lists.curves.table())) return {3, Status::NoMemory};
  if (!toElements(curves.table())) return {4, WireStatus::BadDesignation};
  // As many groups as curves are required, and the group sizes are not turned with the other lists
  // below.
  if (lists.groupSizes.size() != curves.size() || !lists.areParallel()) return {5, Status::Malformed};

  int last = 0, error = 0;
  for (int n : curves.numbers()) {
    const int type = typeOf(curves[n]);
    if (isCurved(type)) continue;
    if (!isLine(type)) return {6, Status::WrongType};
    Ends ends;
    if (!readEnds(curves[n], ends, error)) return {7, error};
    if (!axis.carries(ends, tolerance)) continue;
    // The lines on the axis must stand next to one another in the list. `count` is raised before
    // the position is compared, so it must come in as 0.
    if (count++ > 0 && last != n - 1) return {8, WireStatus::Unsuitable};
    last = n;
  }
  for (DecodedList* list : {&lists.curves, &lists.senses, &lists.origins})
    std::rotate(list->begin(), list->begin() + last, list->end());
  return {};
}

// The ends of an open profile

Fault readEndsOfPiece(const ProfileLists& lists, int n, Ends& ends) {
  const Element curve = lists.areParallel() && lists.curves.has(n) ? elementOf(lists.curves[n]) : 0;
  if (curve == 0) return {2, Status::WrongType};
  const Element edge = edgeBehind(curve);
  if (edge == 0) return {3, Status::Malformed};
  if (!isEdge(realTypeOf(edge))) return {4, Status::WrongType};
  if (int error = 0; !readEnds(edge, ends, error)) return {5, error};
  ends = ends.inSense(lists.senses[n]);
  return {};
}

Fault closeTowardsAxis(Element axisLine, ProfileLists lists) {
  constexpr int kLineStep = 8;
  Axis axis;
  Ends firstPiece, lastPiece;
  if (const Fault fault = axis.read(axisLine, {1, Status::WrongType}, 15)) return fault;
  if (const Fault fault = readEndsOfPiece(lists, 1, firstPiece)) return fault;
  if (const Fault fault = readEndsOfPiece(lists, lists.curves.size(), lastPiece)) return fault;
  const Vec3 first = firstPiece.start, last = lastPiece.end;
  // An end at exactly the model tolerance counts as on the axis here and gets no line.
  const bool firstOff = axis.distanceTo(first) > modelTolerance(), lastOff = axis.distanceTo(last) > modelTolerance();
  if (!firstOff && !lastOff) return {};

  std::optional<Ends> before, after;
  // Equal feet mean one station along the axis. About the x axis, ends (4, 1) and (4, 3) share the
  // foot (4, 0), so one line from last to first closes the profile. Ends (0, 2) and (5, 3) get a
  // line from (0, 0) in front and one to (5, 0) behind.
  if (firstOff && lastOff && distance(axis.footOf(first), axis.footOf(last)) <= modelTolerance()) {
    // A lone radial line would be closed by itself.
    if (lists.curves.size() == 1 && realTypeOf(edgeBehind(elementOf(lists.curves[1]))) == ElementType::LineEdge)
      return {16, WireStatus::Unsuitable};
    before = {last, first};
  } else {
    if (firstOff) before = {axis.footOf(first), first};
    if (lastOff) after = {last, axis.footOf(last)};
  }

  // Watches the new lines until the lists hold them; dismissing it earlier would leave lines in
  // the model that no list names if a later step failed.
  Leftovers made;
  Element lineBefore = 0, lineAfter = 0;
  if (const Fault fault = before ? makeLine(before->start, before->end, kLineStep, lineBefore) : Fault{}) return fault;
  made.watch(lineBefore);
  if (const Fault fault = after ? makeLine(after->start, after->end, kLineStep, lineAfter) : Fault{}) return fault;
  made.watch(lineAfter);

  // Adding an entry reports no failure, so room for two more is secured in every list first.
  // Otherwise the lists could end up with different lengths.
  const auto makeRoom = [](DecodedList& list) { return list.reserve(list.size() + 2); };
  if (!makeRoom(lists.curves)) return {12, Status::NoMemory};
  if (!makeRoom(lists.senses) || !makeRoom(lists.origins)) return {13, Status::NoMemory};
  if (!makeRoom(lists.groupSizes)) return {14, Status::NoMemory};
  if (before) lists.addClosingLine(lineBefore, true);
  if (after) lists.addClosingLine(lineAfter, false);
  made.dismiss();
  return {};
}

Fault closeAlongAxis(Element axisLine, DecodedList curves, DecodedList senses, int& contact) {
  Axis axis;
  if (const Fault fault = axis.read(axisLine, {1, Status::WrongType}, 2)) return fault;
  Ends profile;
  for (const bool atStart : {true, false}) {
    const int n = atStart ? 1 : curves.size();
    const Element curve = curves.has(n) && senses.has(n) ? elementOf(curves[n]) : 0;
    if (curve == 0) return {3, Status::WrongType};
    Ends ends;
    if (int error = 0; !readEnds(curve, ends, error)) return {4, error};
    ends = ends.inSense(senses[n]);
    // The first pass sets the start; the second keeps it and replaces the end by that of the last
    // piece. With a single curve both passes read position 1.
    profile = {atStart ? ends.start : profile.start, ends.end};
  }

  const bool firstOn = axis.distanceTo(profile.start) < modelTolerance();
  const bool lastOn = axis.distanceTo(profile.end) < modelTolerance();
  if (!firstOn && !lastOn) return {};
  // At least one end is on the axis here, so a last end that is off leaves only the first. The
  // value is set before the line is made and stands even if a later step fails.
  contact = !lastOn ? AxisContact::FirstOnly : !firstOn ? AxisContact::LastOnly : AxisContact::Both;

  Element line = 0;
  // Runs from the foot of the last end back to the foot of the first. For a start at (0, 0) and an
  // end at (6, 2) about the x axis, that is (6, 0) to (0, 0), which leads into the first piece and
  // so goes in front. When the last end touches, the line carries on from it and goes last.
  if (const Fault fault = makeLine(axis.footOf(profile.end), axis.footOf(profile.start), 5, line)) return fault;
  Leftovers made;
  made.watch(line);
  if (!curves.reserve(curves.size() + 1)) return {8, Status::NoMemory};
  if (!senses.reserve(senses.size() + 1)) return {9, Status::NoMemory};
  curves.add(line, !lastOn);
  senses.add(1, !lastOn);
  made.dismiss();
  return {};
}

}  // namespace

void prxvge(const double& tolerance, const Element& axis, const void* base, WorkArrayDescriptor& curves,
            WorkArrayDescriptor& senses, WorkArrayDescriptor& groupSizes, WorkArrayDescriptor& origins,
            LogicalByte& closed, int& error) {
  const ProfileLists lists{{base, curves}, {base, senses}, {base, groupSizes}, {base, origins}};
  Report::stepAndError("PRXVGE; ", error).finish(removeLinesOnAxis(tolerance, axis, lists, closed));
}

void prxvdr(const Element& axis, const void* base, WorkArrayDescriptor& curves, WorkArrayDescriptor& senses,
            WorkArrayDescriptor& groupSizes, WorkArrayDescriptor& origins, const LogicalByte& closed, int& error) {
  const ProfileLists lists{{base, curves}, {base, senses}, {base, groupSizes}, {base, origins}};
  // A closed profile has no ends to lead to the axis, so it succeeds with its lists unchanged.
  // Running out of memory inside the worker is reported as step 0.
  const Fault fault =
      holdsTrue(closed) ? Fault{}
                        : unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return closeTowardsAxis(axis, lists); });
  Report::stepAndError("PRXVDR; ", error).finish(fault);
}

void prxvg2(const double& tolerance, const Element& axis, const void* base, WorkArrayDescriptor& curves,
            WorkArrayDescriptor& senses, WorkArrayDescriptor& groupSizes, WorkArrayDescriptor& origins,
            int& onAxisCount, int& error) {
  const ProfileLists lists{{base, curves}, {base, senses}, {base, groupSizes}, {base, origins}};
  // The worker only adds to the count, and it may leave a partial count behind when it fails.
  onAxisCount = 0;
  Report::stepAndError("PRXVG2  ", error).finish(putLinesOnAxisLast(tolerance, axis, lists, onAxisCount));
}

int prxvd2(const Element& axis, const void* base, WorkArrayDescriptor& curves, WorkArrayDescriptor& senses,
           int& contact, int& error) {
  contact = AxisContact::None;
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] {
    return closeAlongAxis(axis, {base, curves}, {base, senses}, contact);
  });
  return Report::stepAndError("PRXVD2;", error).finish(fault);
}

}  // namespace yelt
