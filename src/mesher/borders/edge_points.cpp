#include "mesher/borders/edge_points.h"

#include <algorithm>
#include <cmath>

#include "mesher/assembly/half_edges.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr double kNegligible = 1e-15;

/// One side of an edge: which entry of a CommonPoint is its own, and the points of its patch.
struct Side {
  int index;
  PatchPoints& points;

  PatchPointRecord& at(const CommonPoint& place) const { return points[place.point[index]]; }
};

/// Measures a chain from its end. A segment no longer than `bound` loses an end that is not structural; or else it
/// gets no length, and its start moves to its end. The chain's own start stays where it is.
Table<ChainPoint> measureChain(Table<ChainPoint> chain, PatchPoints& points, double bound) {
  int kept = chain.size();  // the survivors gather from here on
  chain[kept].arcLength = 0;
  for (int n = chain.size() - 1; n >= 1; --n) {
    ChainPoint earlier = chain[n];
    PatchPointRecord& point = points[earlier.point];
    const auto lengthToKept = [&] { return distance(point.position, points[chain[kept].point].position); };

    double length = lengthToKept();
    if (length <= bound) {
      if (!earlier.isStructural()) continue;
      if (!chain[kept].isStructural()) {
        ++kept;
        length = lengthToKept();
      } else if (n > 1) {
        length = 0;
        if (point.lock != kLocked) point.position = points[chain[kept].point].position;
      }
    }
    earlier.arcLength = chain[kept].arcLength + length;
    chain[--kept] = earlier;
  }
  const int count = chain.size() - kept + 1;
  if (kept > 1) std::copy(&chain[kept], chain.end(), chain.begin());
  return chain.slice(1, count);
}

void parametrise(Table<ChainPoint> chain) {
  const double total = chain[1].arcLength;
  chain[1].parameter = chain[1].spacing = 0;
  for (int n : Numbers{2, chain.size()}) {
    const ChainPoint& before = chain[n - 1];
    chain[n].parameter = total > kNegligible ? 1 - chain[n].arcLength / total : 0;
    chain[n].spacing = (before.isStructural() ? 0 : before.spacing) + (before.arcLength - chain[n].arcLength);
  }
  chain.back().parameter = 1;
}

/// Gives each segment its kind. The end of one that collapses moves onto its start.
void classifySegments(Table<CommonPoint> common, const Side& master, const Side& other, double bound) {
  for (int n : oneTo(common.size() - 1)) {
    CommonPoint &start = common[n], &end = common[n + 1];
    start.segment = CommonPoint::Segment::Collapsed;
    if (start.point[master.index] == end.point[master.index] || start.point[other.index] == end.point[other.index])
      continue;
    if (squaredDistance(master.at(start).position, master.at(end).position) > bound * bound) {
      start.segment = CommonPoint::Segment::Normal;
    } else {
      master.at(end).position = master.at(start).position;
      other.at(end).position = other.at(start).position;
    }
  }
  common.back().segment = CommonPoint::Segment::None;
}

/// Walks two chains that run in the same direction, and pairs their points.
class ChainMerger {
 public:
  /// A side with its chain, and the next point of it that is to be placed.
  struct Cursor : Side {
    Table<ChainPoint> chain;
    int next = 1;

    bool done() const { return next > chain.size(); }
    const ChainPoint& head() const { return chain[next]; }
    PatchPointRecord& headPoint() const { return points[head().point]; }
  };

  ChainMerger(const Cursor& master, const Cursor& other, double bound, CommonPoint* common)
      : master_(master), other_(other), bound_(bound), common_(common) {}

  int chainSize(int side) const { return (side == master_.index ? master_ : other_).chain.size(); }
  Table<CommonPoint> common() const { return {common_, count_}; }

  void pairEnds() {
    for (int n : {1, 2}) {
      append(master_.chain[n].point, other_.chain[n].point);
      lockLast();
    }
  }

  Fault merge() {
    for (Cursor* side : {&master_, &other_}) {
      side->chain = measureChain(side->chain, side->points, bound_);
      parametrise(side->chain);
    }
    const double tolerance = 0.9 * smallestGap();
    while (!master_.done() && !other_.done()) {
      const double lead = master_.head().parameter - other_.head().parameter;
      if (std::abs(lead) <= tolerance)
        match();
      else if (!(lead > 0 ? placeOtherPoint() : placeMasterPoint()))
        return {2, Status::NoMemory};
    }
    return master_.done() && other_.done() ? Fault{} : Fault{3, Status::OutOfOrder};
  }

 private:
  /// The least difference of parameters that tells two places apart.
  double smallestGap() const {
    double gap = 1;
    for (const Table<ChainPoint>& chain : {master_.chain, other_.chain})
      for (int n : Numbers{2, chain.size()})
        if (chain[n].spacing > bound_) gap = std::min(gap, chain[n].parameter - chain[n - 1].parameter);
    const double shorter = std::min(master_.chain[1].arcLength, other_.chain[1].arcLength);
    return shorter > bound_ ? std::min(gap, bound_ / shorter) : gap;
  }

  void append(int masterPoint, int otherPoint) {
    CommonPoint& place = common_[count_++] = {};
    place.point[master_.index] = masterPoint;
    place.point[other_.index] = otherPoint;
  }

  void lockLast() { master_.at(common().back()).lock = other_.at(common().back()).lock = kLocked; }

  void match() {
    if (master_.head().isStructural() || other_.head().isStructural()) {
      append(master_.head().point, other_.head().point);
      const PatchPointRecord& own = master_.headPoint();
      PatchPointRecord& across = other_.headPoint();
      if (across.lock != kLocked) {
        across.position = own.position;
      } else if (own.lock != kLocked) {
        for (const CommonPoint& place : common())
          if (place.point[other_.index] == other_.head().point) master_.at(place).position = across.position;
      }
      lockLast();
    }
    advance(master_);
    advance(other_);
  }

  /// The other side's point comes before the master's: it goes onto the master's chord.
  bool placeOtherPoint() {
    if (other_.head().isStructural()) {
      const bool locked = other_.headPoint().lock == kLocked;
      int partner = locked ? earlierPartnerOf(other_.head().point) : 0;
      if (partner == 0) {
        PatchPointRecord point = pointOnChord(master_, other_.head().parameter);
        if (locked)
          point.position = other_.headPoint().position;
        else
          other_.headPoint().position = point.position;
        if (!master_.points.append(point)) return false;
        partner = master_.points.size();
      }
      master_.points[partner].lock = kLocked;
      append(partner, other_.head().point);
    }
    advance(other_);
    return true;
  }

  bool placeMasterPoint() {
    if (master_.head().isStructural()) {
      PatchPointRecord point = pointOnChord(other_, master_.head().parameter);
      point.position = master_.headPoint().position;
      if (!other_.points.append(point)) return false;
      append(master_.head().point, other_.points.size());
      lockLast();
    }
    advance(master_);
    return true;
  }

  int earlierPartnerOf(int otherPoint) const {
    for (const CommonPoint& place : common())
      if (place.point[other_.index] == otherPoint) return place.point[master_.index];
    return 0;
  }

  /// A point at a parameter on the segment that leads to a side's next point.
  static PatchPointRecord pointOnChord(const Cursor& side, double parameter) {
    const ChainPoint &from = side.chain[std::max(side.next - 1, 1)], &to = side.head();
    const double span = to.parameter - from.parameter;
    const double ratio = span > 0 ? std::clamp((parameter - from.parameter) / span, 0.0, 1.0) : 0;
    const PatchPointRecord &a = side.points[from.point], &b = side.points[to.point];
    PatchPointRecord point = pointBetween(a, b, ratio, (1 - ratio) * a.position + ratio * b.position);
    point.cellSize = 0.5 * (a.cellSize + b.cellSize);
    return point;
  }

  /// Steps on. Points that follow within the bound join the last place.
  void advance(Cursor& side) {
    for (++side.next; !side.done() && side.head().spacing <= bound_; ++side.next) {
      if (!side.head().isStructural() || count_ == 0) continue;
      CommonPoint place = common().back();
      side.headPoint().position = side.at(place).position;
      place.point[side.index] = side.head().point;
      common_[count_++] = place;
      lockLast();
    }
  }

  Cursor master_;
  Cursor other_;
  double bound_;
  CommonPoint* common_;
  int count_ = 0;
};

/// Whether one segment can stand for all those from place `from` to place `to`.
bool spansWithinSag(Table<const CommonPoint> common, const Side& master, int from, int to) {
  const Vec3& origin = master.at(common[from]).position;
  const Vec3 chord = master.at(common[to]).position - origin;
  const double chordSquared = squaredLength(chord);
  if (chordSquared > run.step * run.step) return false;

  const double sag = run.switches.borderRatio * run.sag;
  for (int n : Numbers{from + 1, to - 1}) {
    const Vec3 offset = master.at(common[n]).position - origin;
    const double along = dot(offset, chord);
    const double projectionSquared = chordSquared > kNegligible ? along * along / chordSquared : 0;
    if (!(squaredLength(offset) - projectionSquared < sag * sag)) return false;
  }
  return true;
}

}  // namespace

int ysyr12(int& count, ChainPoint* chain, PatchPoints& points, const double& bound, int& commonCount,
           CommonPoint* common, int& error) {
  const Report report = Report::icod("YSYR12", error);

  commonCount = 0;
  if (count < 2) return report.fail(1, Status::OutOfOrder);
  if (count == 2) points[chain[0].point].lock = points[chain[1].point].lock = kLocked;

  const Table<ChainPoint> kept = measureChain({chain, count}, points, bound);
  count = commonCount = kept.size();
  const Table<CommonPoint> places{common, commonCount};
  for (int n : kept.numbers()) places[n] = {{kept[n].point, kept[n].point}, CommonPoint::Segment::None};
  for (int n : oneTo(count - 1)) {
    const ChainPoint &start = kept[n], &end = kept[n + 1];
    const bool collapses = start.point == end.point || start.arcLength - end.arcLength <= bound;
    places[n].segment = collapses ? CommonPoint::Segment::Collapsed : CommonPoint::Segment::Normal;
    if (collapses) points[end.point].position = points[start.point].position;
  }
  return report.ok();
}

int ysyrg2(int* counts, ChainPoint* const* chains, const int* sides, PatchPoints& masterPoints,
           PatchPoints& otherPoints, const double& bound, int& commonCount, CommonPoint* common, int& error) {
  const Report report = Report::icod("YSYRG2", error);

  const Side master{sides[0], masterPoints}, other{sides[1], otherPoints};
  const Table<ChainPoint> masterChain{chains[master.index], counts[master.index]};
  const Table<ChainPoint> otherChain{chains[other.index], counts[other.index]};
  std::reverse(otherChain.begin(), otherChain.end());

  commonCount = 0;
  ChainMerger merger{{master, masterChain}, {other, otherChain}, bound, common};
  if (masterChain.size() == 2 && otherChain.size() == 2)
    merger.pairEnds();
  else if (const Fault fault = merger.merge())
    return report.fail(fault);
  for (int side : {0, 1}) counts[side] = merger.chainSize(side);
  commonCount = merger.common().size();
  classifySegments(merger.common(), master, other, bound);
  return report.ok();
}

int ysyr11(const double& bound, const int& master, const int& other, PatchPoints& masterPoints,
           PatchPoints& otherPoints, int& commonCount, CommonPoint* common, int& error) {
  const Side masterSide{master, masterPoints}, otherSide{other, otherPoints};
  const Table<CommonPoint> places{common, commonCount};
  const auto isPlain = [&](int n) {
    return masterSide.at(places[n]).mark == PointMark::Boundary && otherSide.at(places[n]).mark == PointMark::Boundary;
  };

  commonCount = 1;
  for (int from = 1; from < places.size();) {
    int to = from + 1;
    while (to < places.size() && isPlain(to) && spansWithinSag(places, masterSide, from, to + 1)) ++to;
    places[++commonCount] = places[to];
    from = to;
  }
  classifySegments(places.slice(1, commonCount), masterSide, otherSide, bound);
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
