#include "mesher/borders/edge_points.h"

#include <algorithm>
#include <cmath>

#include "mesher/assembly/half_edges.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr double kNegligible = 1e-15;

/// One side of an edge, as a view of its patch's points: for the steps that add no points, and so can keep the view
/// in registers while they write to the records.
struct FixedSide {
  int index;
  Table<PatchPointRecord> points;

  PatchPointRecord& at(const CommonPoint& place) const { return points[place.pointOf(index)]; }
};

/// One side of an edge: which entry of a CommonPoint is its own, and the points of its patch.
struct Side {
  int index;
  PatchPoints& points;

  PatchPointRecord& at(const CommonPoint& place) const { return points[place.pointOf(index)]; }
  FixedSide fixed() const { return {index, points.table()}; }
};

/// The points of one side in the side list, with what is measured along them.
class Chain {
 public:
  Chain(const Side& side, SideListRow* rows, int size, double* measures, double* spacings = nullptr)
      : side_(side), rows_{rows, size}, measures_{measures, size}, spacings_(spacings) {}

  int size() const { return rows_.size(); }
  ChainPoint& operator[](int n) const { return rows_[n].of(side_.index); }
  double length() const { return length_; }
  /// Between measure() and parametrise(): the length from a point to the end of the chain.
  double arcLength(int n) const { return measures_[n]; }
  /// The share of the chain's length that lies before a point.
  double parameter(int n) const { return measures_[n]; }
  /// The length back to the last structural point.
  double spacing(int n) const { return spacings_[n - 1]; }

  void reverse() {
    for (int n : oneTo(size() / 2)) std::swap((*this)[n], (*this)[size() + 1 - n]);
  }

  /// How the arc length of a structural point goes on when the optional point after it is removed.
  enum class Removal {
    KeepsStretch,  ///< the point's arc length still runs through the removed point; the total leaves that piece out
    Remeasures,    ///< the arc length is measured afresh to the new neighbour
  };

  /// Measures the chain from its end. A segment no longer than `bound` loses an end that is not structural; or else it
  /// gets no length, and its start moves to its end. The chain's own start stays where it is.
  void measure(double bound, Removal removal) {
    const Table<PatchPointRecord> points = side_.points.table();
    const auto positionAt = [&](int n) -> const Vec3& { return points[(*this)[n].point].position; };
    int kept = size();  // the survivors gather from here on
    measures_[kept] = 0;
    length_ = 0;
    for (int n = size() - 1; n >= 1; --n) {
      const ChainPoint earlier = (*this)[n];
      PatchPointRecord& point = points[earlier.point];
      double length = distance(point.position, positionAt(kept)), counted = length;
      if (length <= bound) {
        if (!earlier.isStructural()) continue;
        if (!(*this)[kept].isStructural()) {
          if (removal == Removal::KeepsStretch) {
            length += measures_[kept] - measures_[kept + 1];
            counted = 0;
            ++kept;
          } else {
            length = counted = distance(point.position, positionAt(++kept));
          }
        } else if (n > 1) {
          length = counted = 0;
          if (point.lock != kLocked) point.position = positionAt(kept);
        }
      }
      (*this)[--kept] = earlier;
      measures_[kept] = measures_[kept + 1] + length;
      length_ += counted;
    }
    dropBefore(kept);
  }

  void parametrise() {
    spacings_[0] = 0;
    for (int n : oneTo(size() - 1))
      spacings_[n] = ((*this)[n].isStructural() ? 0 : spacing(n)) + (arcLength(n) - arcLength(n + 1));
    for (double& measure : measures_) measure = length_ > kNegligible ? 1 - measure / length_ : 0;
    measures_[1] = 0;
    measures_.back() = 1;
  }

 private:
  void dropBefore(int first) {
    const int count = size() - first + 1;
    for (int n : oneTo(count)) {
      (*this)[n] = (*this)[first + n - 1];
      measures_[n] = measures_[first + n - 1];
    }
    rows_ = rows_.slice(1, count);
    measures_ = measures_.slice(1, count);
  }

  Side side_;
  Table<SideListRow> rows_;
  Table<double> measures_;
  double* spacings_;
  double length_ = 0;
};

/// Gives each segment its kind. The end of one that collapses moves onto its start.
void classifySegments(Table<CommonPoint> common, const Side& masterSide, const Side& otherSide, double bound) {
  const FixedSide master = masterSide.fixed(), other = otherSide.fixed();
  for (int n : oneTo(common.size() - 1)) {
    CommonPoint &start = common[n], &end = common[n + 1];
    start.segment = CommonPoint::Segment::Collapsed;
    if (start.pointOf(master.index) == end.pointOf(master.index) ||
        start.pointOf(other.index) == end.pointOf(other.index))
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
    Chain chain;
    int next = 1;

    bool done() const { return next > chain.size(); }
    const ChainPoint& head() const { return chain[next]; }
    double headParameter() const { return chain.parameter(next); }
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
      side->chain.measure(bound_, side == &master_ ? Chain::Removal::KeepsStretch : Chain::Removal::Remeasures);
      side->chain.parametrise();
    }
    const double tolerance = 0.9 * smallestGap();
    while (!master_.done() && !other_.done()) {
      const double lead = master_.headParameter() - other_.headParameter();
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
    for (const Chain& chain : {master_.chain, other_.chain})
      for (int n : Numbers{2, chain.size()})
        if (chain.spacing(n) > bound_) gap = std::min(gap, chain.parameter(n) - chain.parameter(n - 1));
    const double shorter = std::min(master_.chain.length(), other_.chain.length());
    return shorter > bound_ ? std::min(gap, bound_ / shorter) : gap;
  }

  void append(int masterPoint, int otherPoint) {
    CommonPoint& place = common_[count_++] = {};
    place.pointOf(master_.index) = masterPoint;
    place.pointOf(other_.index) = otherPoint;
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
          if (place.pointOf(other_.index) == other_.head().point) master_.at(place).position = across.position;
      }
      lockLast();
    }
    advance(master_);
    advance(other_);
  }

  /// The other side's point comes before the master's: the master gains a point there, found in its grid along its
  /// chord but at the other point's position. That point stays where its own patch put it: moving it onto the master's
  /// chord, which was laid at the reduced sag, would take both off the curve.
  bool placeOtherPoint() {
    if (other_.head().isStructural()) {
      const bool locked = other_.headPoint().lock == kLocked;
      int partner = locked ? earlierPartnerOf(other_.head().point) : 0;
      if (partner == 0) {
        const auto point = [&] {
          PatchPointRecord made = pointOnChord(master_, other_.headParameter());
          made.position = other_.headPoint().position;
          return made;
        };
        if (!master_.points.appendMade(point)) return false;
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
      const auto point = [&] {
        PatchPointRecord made = pointOnChord(other_, master_.headParameter());
        made.position = master_.headPoint().position;
        return made;
      };
      if (!other_.points.appendMade(point)) return false;
      append(master_.head().point, other_.points.size());
      lockLast();
    }
    advance(master_);
    return true;
  }

  int earlierPartnerOf(int otherPoint) const {
    for (const CommonPoint& place : common())
      if (place.pointOf(other_.index) == otherPoint) return place.pointOf(master_.index);
    return 0;
  }

  /// A point at a parameter on the segment that leads to a side's next point.
  static PatchPointRecord pointOnChord(const Cursor& side, double parameter) {
    const int from = std::max(side.next - 1, 1);
    const double start = side.chain.parameter(from), span = side.headParameter() - start;
    const double ratio = span > 0 ? std::clamp((parameter - start) / span, 0.0, 1.0) : 0;
    const PatchPointRecord &a = side.points[side.chain[from].point], &b = side.headPoint();
    PatchPointRecord point = pointBetween(a, b, ratio, (1 - ratio) * a.position + ratio * b.position);
    point.cellSize = 0.5 * (a.cellSize + b.cellSize);
    return point;
  }

  /// Steps on. Points that follow within the bound join the last place.
  void advance(Cursor& side) {
    for (++side.next; !side.done() && side.chain.spacing(side.next) <= bound_; ++side.next) {
      if (!side.head().isStructural() || count_ == 0) continue;
      CommonPoint place = common().back();
      side.headPoint().position = side.at(place).position;
      place.pointOf(side.index) = side.head().point;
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
bool spansWithinSag(Table<const CommonPoint> common, const FixedSide& master, int from, int to) {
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

int ysyr12(int& count, SideListRow* sideList, PatchPoints& points, const double& bound, int& commonCount,
           CommonPoint* common, double* lengths, int& error) {
  const Report report = Report::icod("YSYR12", error);

  commonCount = 0;
  if (count < 2) return report.fail(1, Status::OutOfOrder);
  Chain kept{{1, points}, sideList, count, lengths};
  if (count == 2) points[kept[1].point].lock = points[kept[2].point].lock = kLocked;

  kept.measure(bound, Chain::Removal::KeepsStretch);
  count = commonCount = kept.size();
  const Table<CommonPoint> places{common, commonCount};
  for (int n : oneTo(count)) places[n] = {{kept[n].point, kept[n].point}, CommonPoint::Segment::None};
  for (int n : oneTo(count - 1)) {
    const ChainPoint &start = kept[n], &end = kept[n + 1];
    const bool collapses = start.point == end.point || kept.arcLength(n) - kept.arcLength(n + 1) <= bound;
    places[n].segment = collapses ? CommonPoint::Segment::Collapsed : CommonPoint::Segment::Normal;
    if (collapses) points[end.point].position = points[start.point].position;
  }
  return report.ok();
}

int ysyrg2(int* counts, SideListRow* sideList, const int* sides, PatchPoints& masterPoints, PatchPoints& otherPoints,
           const double& bound, int& commonCount, CommonPoint* common, double* parameters, double* spacings,
           int& error) {
  const Report report = Report::icod("YSYRG2", error);

  const Side master{sides[0], masterPoints}, other{sides[1], otherPoints};
  const Table<int> sizes{counts, 2};
  const Chain masterChain{master, sideList, sizes[master.index], parameters, spacings};
  Chain otherChain{other, sideList, sizes[other.index], parameters + masterChain.size(), spacings + masterChain.size()};
  otherChain.reverse();

  commonCount = 0;
  ChainMerger merger{{master, masterChain}, {other, otherChain}, bound, common};
  if (masterChain.size() == 2 && otherChain.size() == 2)
    merger.pairEnds();
  else if (const Fault fault = merger.merge())
    return report.fail(fault);
  for (int side : sizes.numbers()) sizes[side] = merger.chainSize(side);
  commonCount = merger.common().size();
  classifySegments(merger.common(), master, other, bound);
  return report.ok();
}

int ysyr11(const double& bound, const int& master, const int& other, PatchPoints& masterPoints,
           PatchPoints& otherPoints, int& commonCount, CommonPoint* common, int& error) {
  const Side masterSide{master, masterPoints}, otherSide{other, otherPoints};
  const Table<CommonPoint> places{common, commonCount};
  const FixedSide fixedMaster = masterSide.fixed(), fixedOther = otherSide.fixed();
  const auto isPlain = [&](int n) {
    return fixedMaster.at(places[n]).mark == PointMark::Boundary &&
           fixedOther.at(places[n]).mark == PointMark::Boundary;
  };

  commonCount = 1;
  for (int from = 1; from < places.size();) {
    int to = from + 1;
    while (to < places.size() && isPlain(to) && spansWithinSag(places, fixedMaster, from, to + 1)) ++to;
    places[++commonCount] = places[to];
    from = to;
  }
  classifySegments(places.slice(1, commonCount), masterSide, otherSide, bound);
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
