#include "breps/propagation/edge_chains.h"

#include <cmath>

#include "breps/failures.h"
#include "breps/tables/evaluation.h"

namespace yelt::breps {
namespace {

constexpr int kSmoothEdge = 483;
constexpr double kTangentAngle = 0.04;

/// The records on the two sides of a crease. They are twins, except where a walk has come to a fork.
struct Crease {
  int edge;
  int twin;
};

/// The steps at which the walk in one direction fails.
struct WalkSteps {
  int firstTurn, test, laterTurn, endless;
};

/// The walk from an edge in one direction along its loop.
class CreaseWalk {
 public:
  CreaseWalk(TopologyView topology, ModePropagation mode, Direction way, int sharpness)
      : topology_(topology), mode_(mode), way_(way), sharpness_(sharpness) {}

  /// Adds to one end of the chain.
  Fault extend(int origin, EdgeChain& chain) const;

 private:
  Fault close(int pass, EdgeChain& chain) const;
  int GetNextAreteVive(Crease& crease, bool& found) const;
  int TangenceFondsSurExtremite(int edge, int end, bool& tangent) const;
  int turn(int from, Direction way, int role, int excluded) const;
  bool EstCeUneButee(int role, int edge, int excluded) const;
  int QueryPropagArete(Crease next, bool& accepted) const;
  int QueryManualPropag(Crease next, bool& accepted) const;
  Fault countFaces(Crease next, int& before, int& after) const;
  Fault judgeCurvature(int edge, Direction towardsVertex, bool& accepted) const;

  TopologyView topology_;
  ModePropagation mode_;
  Direction way_;
  int sharpness_;  ///< of the edge that the chain started from
};

Fault CreaseWalk::extend(int origin, EdgeChain& chain) const {
  const WalkSteps steps = way_ == Forward ? WalkSteps{9005, 9006, 9007, 9081} : WalkSteps{9008, 9009, 9010, 9082};
  SA_TypeFin& ending = way_ == Forward ? chain.end : chain.start;
  const int farEnd = way_ == Forward ? chain.edges.front() : chain.edges.back();

  Crease crease{origin, topology_.twin(origin)};
  for (int pass : oneTo(topology_.edgeCount())) {
    bool found = false, accepted = false;
    if (const int status = GetNextAreteVive(crease, found))
      return {pass == 1 ? steps.firstTurn : steps.laterTurn, status};
    if (!found) return {};

    if (topology_.twin(crease.edge) == crease.twin)
      if (const int status = QueryPropagArete(crease, accepted)) return {steps.test, status};
    if (!accepted) {
      ending = SA_FinRefused;
      return {};
    }
    if (crease.edge == farEnd) return close(pass, chain);
    way_ == Forward ? chain.edges.push_back(crease.edge) : chain.edges.push_front(crease.edge);
  }
  return {steps.endless, kBadTables};
}

// The forward walk comes first, and a ring leaves nothing for the backward one to add.
Fault CreaseWalk::close(int pass, EdgeChain& chain) const {
  if (way_ == Forward) chain.closure = SA_Closed;
  if (chain.closure != SA_Closed) return {9011, kBadTables};
  if (way_ == Backward && pass > 1) return {9012, kBadTables};
  return {};
}

// Moves to the sharp edges that come next on the two sides of the crease.
int CreaseWalk::GetNextAreteVive(Crease& crease, bool& found) const {
  constexpr auto report = ClassReport::stepOnly("PropagationSuperAreteTools::GetNextAreteVive");
  found = false;
  bool tangent = false;
  if (const int status = TangenceFondsSurExtremite(crease.edge, topology_.endAhead(crease.edge, way_), tangent))
    return report.fail(9004, status);
  if (tangent) return Status::Ok;

  const int role = topology_.roleOf(crease.edge);
  const int next = turn(crease.edge, way_, role, crease.twin);
  if (next == 0) return report.fail(9081, kBadTables);
  if (next == crease.twin) return Status::Ok;
  const int nextTwin = turn(crease.twin, opposite(way_), role, crease.edge);
  if (nextTwin == 0) return report.fail(9082, kBadTables);

  crease = {next, nextTwin};
  found = true;
  return Status::Ok;
}

// Twins follow the same curve, so one CurveEnd names the vertex on both.
int CreaseWalk::TangenceFondsSurExtremite(int edge, int end, bool& tangent) const {
  constexpr auto report = ClassReport::stepOnly("TopoloTools::TangenceFondsSurExtremite");
  RukMacgeoAccess* const geometry = topology_.geometry();
  if (!geometry) return report.fail(9002, Status::Malformed);
  // The twin of a free edge lies on no face, and there is no face there to be tangent to: the border goes on.
  if (topology_.isFree(edge)) return Status::Ok;

  const int twin = topology_.twin(edge);
  const int zone = topology_.zoneOf(edge), extremity = topology_.extremityAt(edge, end);
  RukMathVector along, normal, twinNormal;
  if (MacgeoEval::Tangente(geometry, zone, extremity, along) != 0) return report.fail(9003, Status::Malformed);
  if (MacgeoEval::Normale(geometry, zone, extremity, normal) != 0) return report.fail(9004, Status::Malformed);
  if (MacgeoEval::Normale(geometry, topology_.zoneOf(twin), topology_.extremityAt(twin, end), twinNormal) != 0)
    return report.fail(9005, Status::Malformed);

  const int sense = topology_.senseOf(edge), outward = topology_.faceSenseAt(edge);
  const int twinOutward = topology_.faceSenseAt(twin);
  if (sense == 0 || outward == 0 || twinOutward == 0) return report.fail(9006, Status::Malformed);
  const double angle = (normal * outward).GetAngleTo(twinNormal * twinOutward, along * sense);
  tangent = std::abs(angle) < kTangentAngle || std::abs(angle - platform::Ruk2PI) < kTangentAngle;
  return Status::Ok;
}

// Turns from face to face around the vertex ahead, up to an edge that stops it; 0 when none does.
int CreaseWalk::turn(int from, Direction way, int role, int excluded) const {
  for (int left = topology_.edgeCount(); left > 0; --left) {
    const int edge = topology_.neighbour(from, way);
    if (EstCeUneButee(role, edge, excluded)) return edge;
    from = topology_.twin(edge);
  }
  return 0;
}

// `role` is that of the edge being continued.
bool CreaseWalk::EstCeUneButee(int role, int edge, int excluded) const {
  if (edge == excluded) return true;
  if (topology_.roleOf(edge) != kTakenRole) return topology_.sharpness(edge) != Sharpness::Smooth;
  return mode_ == PropagMarking || (mode_ != PropagPastTaken && topology_.sharpness(edge) == role);
}

int CreaseWalk::QueryPropagArete(Crease next, bool& accepted) const {
  constexpr auto report = ClassReport::stepOnly("PropagationSuperAreteTools::QueryPropagArete");
  return runFramed(report, {9299, Status::HostError}, [&]() -> Fault {
    accepted = topology_.sharpness(next.edge) == sharpness_;
    if (mode_ != PropagCautious || !accepted) return {};
    const int status = QueryManualPropag(next, accepted);
    return status != Status::Ok ? Fault{9202, status} : Fault{};
  });
}

// Only a face that the crease enters at this vertex is judged: one that runs on past it has been accepted already.
int CreaseWalk::QueryManualPropag(Crease next, bool& accepted) const {
  constexpr auto report = ClassReport::stepOnly("PropagationSuperAreteTools::QueryManualPropag");
  return runFramed(report, {9399, Status::HostError}, [&] {
    int onEdgeSide = 0, onTwinSide = 0;
    Fault fault = countFaces(next, onEdgeSide, onTwinSide);
    if (!fault && onEdgeSide > 1) fault = judgeCurvature(next.edge, opposite(way_), accepted);
    if (!fault && onTwinSide > 1) fault = judgeCurvature(next.twin, way_, accepted);
    return fault;
  });
}

// Turns around the vertex at which `next` begins, and counts the faces met before and after the crease's other edge.
// There must be three or four, and at most two on a side.
Fault CreaseWalk::countFaces(Crease next, int& before, int& after) const {
  constexpr int kMostOnOneSide = 2;
  int count = 0;
  for (int edge = next.edge;;) {
    if (count == 2 * kMostOnOneSide) return {9302, kBadTables};
    const int sharpness = topology_.sharpness(edge);
    if (edge != next.edge && sharpness != Sharpness::Smooth &&
        (sharpness == sharpness_ || topology_.roleOf(edge) != kTakenRole)) {
      if (before != 0) return {9303, kBadTables};
      before = count;
    }
    ++count;
    const int previous = topology_.neighbour(edge, opposite(way_));
    if (previous == next.twin) break;
    edge = topology_.twin(previous);
  }

  after = count - before;
  if (count < 3) return {9304, kBadTables};
  if (before == 0) return {9305, kBadTables};
  if (before > kMostOnOneSide || after > kMostOnOneSide) return {9306, kBadTables};
  return {};
}

// The angle is positive at a convex edge, and so is `bulge` on a convex face.
Fault CreaseWalk::judgeCurvature(int edge, Direction towardsVertex, bool& accepted) const {
  RukMacgeoAccess* geometry = nullptr;
  if (const int status = topology_.tables().GetMacgeo(geometry)) return {9307, status};
  const int extremity = topology_.extremityAt(edge, topology_.endAhead(edge, towardsVertex));
  double curvature = 0;
  if (const int status = MacgeoTools::CourbureNormaleStd(geometry, topology_.zoneOf(edge), extremity, curvature))
    return {9308, status};

  const double bulge = -topology_.faceSenseAt(edge) * curvature;
  if (bulge * topology_.angleAt(edge) > platform::RukEpsg) accepted = false;
  return {};
}

}  // namespace

int computeChain(TopologyView topology, int edge, ModePropagation mode, EdgeChain& chain) {
  constexpr auto report = ClassReport::stepOnly("CalculSuperArete::Compute");
  if (const int status = topology.tables().IsAreteValide(edge)) return report.fail(9003, status);
  chain = {.edges = {edge}};
  const int sharpness = topology.sharpness(edge);
  if (sharpness == Sharpness::Smooth) return report.fail(9004, kSmoothEdge);

  for (Direction way : {Forward, Backward})
    if (const Fault fault = CreaseWalk{topology, mode, way, sharpness}.extend(edge, chain)) return report.fail(fault);
  return Status::Ok;
}

}  // namespace yelt::breps
