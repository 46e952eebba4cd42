/*
 * Evaluates, differentiates and reduces polynomials stored lowest power first, and works out from
 * patches and links how many points a line needs and whether one chain of links lies inside
 * another. For the point counts, jets sampled along lines go into a Demand, which is then asked
 * for a count at a given sag and step. For two directions at once, both Demands draw on one
 * QuarterJets, so crossing lines share their evaluations. The containment test adds up the angles
 * that the outer links sweep around points of the inner chain.
 */
#include "platform/polynomials.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/geometry/curve.h"
#include "standin/geometry/demand.h"
#include "standin/geometry/numerics.h"

namespace yelt::platform {

using namespace standin;

namespace {

// How finely a line on a patch is sampled. A circle bends alike all along.
constexpr int kIntervalsOnAnyCurve = 12;
// Two intervals sampled at their halves fall on 0, 0.25, 0.5, 0.75 and 1, the parameters that
// QuarterJets keeps. With three, samples such as 1/6 would miss the store and be evaluated afresh.
constexpr int kIntervalsOnCircle = 2;

/// A patch's jets at the parameters that are whole multiples of a quarter, each evaluated once: lines of the
/// quarters, sampled at their halves, cross one another there. The jets along u of the rows are kept too, once for
/// each quarter of u, since every jet at that u is made of them.
class QuarterJets {
 public:
  explicit QuarterJets(const Patch& patch) : patch_(patch), rowJets_(std::size_t{kQuarters + 1} * rowsPerQuarter()) {}

  /// It holds until the next call.
  const SurfaceJet& operator()(Vec2 uv) {
    const int i = static_cast<int>(uv.x * kQuarters), j = static_cast<int>(uv.y * kQuarters);
    // Quarters are exact in binary, so plain equality is enough: 0.75 gives 3, while 0.3 gives 1.2
    // and goes elsewhere. The equality also turns away -0.1, which truncates to 0 and would pass
    // the range test.
    if (!(i >= 0 && i <= kQuarters && j >= 0 && j <= kQuarters && i == uv.x * kQuarters && j == uv.y * kQuarters))
      return elsewhere_ = patch_.jet(uv);
    std::optional<SurfaceJet>& known = jets_[i][j];
    if (!known) known = patch_.jet(rowJetsAt(i, uv.x), uv.y);
    return *known;
  }

 private:
  static constexpr int kQuarters = 4;

  // One row for each of the three coordinates and each power of v: an orderV of 6 takes 18 jets
  // for a quarter, 90 for all five.
  std::size_t rowsPerQuarter() const { return std::size_t{3} * patch_.orderV(); }

  // The rows are filled at the first call for a quarter and u is ignored afterwards, so u has to
  // be quarter / kQuarters each time.
  const ScalarJet* rowJetsAt(int quarter, double u) {
    ScalarJet* jets = rowJets_.data() + quarter * rowsPerQuarter();
    if (!haveRowJets_[quarter]) patch_.rowJets(u, jets);
    haveRowJets_[quarter] = true;
    return jets;
  }

  // Has to stay declared before rowJets_, whose size is computed from it during construction.
  Patch patch_;
  std::optional<SurfaceJet> jets_[kQuarters + 1][kQuarters + 1];
  SurfaceJet elsewhere_;
  std::vector<ScalarJet> rowJets_;
  bool haveRowJets_[kQuarters + 1] = {};
};

bool isPolynomial(int dimension, int variables, const int* orders) {
  return dimension >= 1 && variables == 2 && orders[0] >= 1 && orders[1] >= 1;
}

void evaluate(const double* coefficients, int order, double t, double& value, double& derivative) {
  const ScalarJet jet = jetOf(coefficients, order, t);
  value = jet.value;
  derivative = jet.first;
}

/// What differentiating t^(power + times) that many times leaves in front of t^power.
double derivativeFactor(int power, int times) {
  // With power 2 and times 2 this is 3 * 4 = 12, as the second derivative of t^4 is 12 t^2. With
  // times 0 it stays 1.
  double factor = 1;
  for (int k = 1; k <= times; ++k) factor *= power + k;
  return factor;
}

Vec2 gridPointOf(const Curve& link, CurvePlace place) {
  const CellPoint at = link.cellPoint(place);
  return gridPoint(at.cell, at.uv);
}

/// The angle that a part of a link sweeps as seen from a point. It is halved until each piece is short for its
/// distance.
double sweptAngle(const Curve& link, const Span& span, Vec2 eye, int depth = 0) {
  // Two halvings are made regardless, since a closed span has equal ends and would otherwise count
  // as a short piece that sweeps nothing.
  constexpr int kLeastDepth = 2;
  // Ends the halving where the link runs through the eye: there the distance shrinks along with
  // the piece.
  constexpr int kMostDepth = 40;
  const Vec2 from = gridPointOf(link, {span.arc, span.from}) - eye;
  const Vec2 to = gridPointOf(link, {span.arc, span.to}) - eye;
  // A piece is short when its chord is at most half the distance from the eye. The direction then
  // turns by no more than 30 degrees, so atan2 cannot mistake which way round it went. The negated
  // comparison also stops on NaN.
  if (depth == kMostDepth || (depth >= kLeastDepth && !(2 * length(to - from) > length(from))))
    return std::atan2(cross(from, to), dot(from, to));

  const double middle = (span.from + span.to) / 2;
  return sweptAngle(link, {span.arc, span.from, middle}, eye, depth + 1) +
         sweptAngle(link, {span.arc, middle, span.to}, eye, depth + 1);
}

std::optional<Curve> linkOf(Element element) {
  const Entity* found = find(element);
  return found && found->type == ElementType::Link ? Curve::of(element) : std::nullopt;
}

}  // namespace

// Both coordinates go through one loop: their steps of Horner's rule do not wait for each other.
void corde2(const double& t, const int& order, const double* uCoefficients, double& u, double& du,
            const double* vCoefficients, double& v, double& dv) {
  ScalarJet alongU, alongV;
  for (int k = order - 1; k >= 0; --k) {
    alongU.pushSlope(uCoefficients[k], t);
    alongV.pushSlope(vCoefficients[k], t);
  }
  u = alongU.value;
  du = alongU.first;
  v = alongV.value;
  dv = alongV.first;
}

void corde3(const double& t, const int& order, const double* xCoefficients, double& x, double& dx,
            const double* yCoefficients, double& y, double& dy, const double* zCoefficients, double& z, double& dz) {
  corde2(t, order, xCoefficients, x, dx, yCoefficients, y, dy);
  evaluate(zCoefficients, order, t, z, dz);
}

void pnpln(const double* plane, const double& u, const double& v, double* point) {
  Surface::plane(plane).point({}, {u, v}).copyTo(point);
}

int ynudpp(const int& dimension, const int& variables, const int* orders, const double* coefficients,
           const int* derivatives, int* resultOrders, double* result, int& error) {
  if (!isPolynomial(dimension, variables, orders) || derivatives[0] < 0 || derivatives[1] < 0)
    return answer(Status::BadArgument, error);

  // An order never drops below 1: order 4 differentiated twice leaves 2, but order 2
  // differentiated three times leaves a single zero coefficient.
  for (int k : {0, 1}) resultOrders[k] = std::max(orders[k] - derivatives[k], 1);
  const bool vanishes = derivatives[0] >= orders[0] || derivatives[1] >= orders[1];
  for (int axis = 0; axis < dimension; ++axis)
    for (int j = 0; j < resultOrders[1]; ++j)
      for (int i = 0; i < resultOrders[0]; ++i) {
        // The power of u runs fastest, then that of v, then the axis. With orders {4, 3} and one
        // derivative each way, the first result of axis 0 comes from index 5, the term u v, and
        // the first of axis 1 from index 17. When the result vanishes, this index may lie outside
        // the array and must not be read.
        const int source = (axis * orders[1] + j + derivatives[1]) * orders[0] + i + derivatives[0];
        const double factor = derivativeFactor(i, derivatives[0]) * derivativeFactor(j, derivatives[1]);
        *result++ = vanishes ? 0 : factor * coefficients[source];
      }
  return answer(Status::Ok, error);
}

int ynuepp(const int& dimension, const int& variables, const int* orders, const double* coefficients,
           const int& fixedVariable, const double& value, int& resultOrder, double* result, int& error) {
  if (!isPolynomial(dimension, variables, orders) || (fixedVariable != 1 && fixedVariable != 2))
    return answer(Status::BadArgument, error);

  // Steps between neighbouring powers of u and of v. With orders {4, 3} and the first variable
  // fixed, each sum folds 4 adjacent coefficients, and the 3 results start 4 apart.
  const int strides[] = {1, orders[0]};
  const int fixed = fixedVariable - 1, free = 1 - fixed;
  resultOrder = orders[free];
  for (int axis = 0; axis < dimension; ++axis)
    for (int power = 0; power < resultOrder; ++power) {
      const double* row =
          coefficients + std::ptrdiff_t{axis} * orders[0] * orders[1] + std::ptrdiff_t{power} * strides[free];
      double sum = 0;
      for (int k = orders[fixed] - 1; k >= 0; --k) sum = sum * value + row[std::ptrdiff_t{k} * strides[fixed]];
      *result++ = sum;
    }
  return answer(Status::Ok, error);
}

// The coefficients hold all x, then all y, then all z, order of each. Restricting the curve first
// makes the wanted stretch its whole range from 0 to 1.
double puces(const int& order, const double* coefficients, const double& first, const double& last) {
  Polynomial curve;
  for (int k = 0; k < order; ++k)
    curve.push_back({coefficients[k], coefficients[order + k], coefficients[2 * order + k]});
  return lengthOf(restricted(curve, first, last));
}

int mages1(const IsoLineDescriptor& line, const void* surface, const double& first, const double& last,
           const double& sag, const double& step) {
  const Surface patches = Surface::patchwork(surface);
  const Cell cell{line.head.column, line.head.row};
  if (!patches.has(cell)) return 0;

  const Vec2 slope{line.du, line.dv};
  Demand demand;
  // Sampling takes a start and a displacement, not two ends: with u = 0, du = 1, first 0.25 and
  // last 0.75, it starts at u = 0.25 and moves by 0.5.
  demand.sample(patches.patch(cell), Vec2{line.u, line.v} + first * slope, (last - first) * slope,
                kIntervalsOnAnyCurve);
  return demand.points(sag, step);
}

// These surfaces are parametrised along their lines of curvature, so the sags of the two directions simply add up.
int wszdij(const Element& surface, const int* patch, const double& sag, const double& step, int* counts, int& error) {
  const std::optional<Surface> patches = Surface::of(surface);
  const Cell cell{patch[0], patch[1]};
  if (!patches || patches->isPlane() || !patches->has(cell) || !entity(surface).blocks.contains(Block::CanonicalKind))
    return answer(Status::WrongType, error);

  Demand alongU, alongV;
  QuarterJets jets{patches->patch(cell)};
  for (double level : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    alongU.sampleWith(jets, {0, level}, {1, 0}, kIntervalsOnCircle);
    alongV.sampleWith(jets, {level, 0}, {0, 1}, kIntervalsOnCircle);
  }
  // Each direction gets the sag that the other leaves over, so both must have been sampled in full
  // before either count is taken.
  counts[0] = alongU.points(alongV.leftOf(sag), step);
  counts[1] = alongV.points(alongU.leftOf(sag), step);
  return answer(Status::Ok, error);
}

// The chains may touch, so three points of the inner one vote.
int coninc(const int& outerCount, const Element* outer, const int* outerSenses, const int& innerCount, int& contained,
           const Element* inner, int& error) {
  // All three probes lie on the first inner link; the other inner ones are not looked at.
  constexpr double kProbes[] = {0.2633, 0.4871, 0.7417};
  contained = 0;
  const std::optional<Curve> probed = innerCount > 0 ? linkOf(inner[0]) : std::nullopt;
  if (!probed) return answer(Status::WrongType, error);

  double angles[std::size(kProbes)] = {};
  for (int k = 0; k < outerCount; ++k) {
    const std::optional<Curve> link = linkOf(outer[k]);
    if (!link) return answer(Status::WrongType, error);
    for (std::size_t probe = 0; probe < std::size(kProbes); ++probe) {
      const Vec2 eye = gridPointOf(*probed, probed->portion().at(kProbes[probe]));
      // A sense of 1 keeps the link's own direction and any other value turns it round. Links must
      // be given their proper senses, or their angles would cancel or add up wrongly.
      for (const Span& span : link->portion().spans())
        angles[probe] += (outerSenses[k] == 1 ? 1 : -1) * sweptAngle(*link, span, eye);
    }
  }
  // A closed chain sweeps a full turn of 2 pi around a point inside and 0 around one outside, so
  // pi separates the two. The absolute value makes the chain's direction irrelevant, and two of
  // the three probes decide.
  contained =
      std::count_if(std::begin(angles), std::end(angles), [](double angle) { return std::abs(angle) > kPi; }) > 1;
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
