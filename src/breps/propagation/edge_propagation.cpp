/*
 * Finds the chain of sharp edges through a link or a curve and returns it as links or curves with
 * their orientations. A run checks its arguments, marks the chains through the other elements as
 * taken, loads the body and only then walks, because the walk reads those marks. The curve form
 * first finds a link that uses the curve, leaves the walk to the edge form, and converts the links
 * at the end. Nested runs share one set of topology tables.
 */
#include "breps/propagation/edge_propagation.h"

#include "breps/failures.h"
#include "breps/propagation/edge_chains.h"
#include "breps/propagation/library_comparison.h"
#include "breps/tables/creation.h"

namespace yelt {

using namespace breps;

namespace {

constexpr Fault kHostError{9099, Status::HostError};

/// Marks the chains through `others` as taken. Fails at `step` in a marking run, and at the next when a chain does.
template <class Propagate>
Fault takeOthers(Element body, const RukRawCollint* others, ModePropagation mode, RukTopoloAccess*& topology,
                 int step) {
  if (!others || others->Size() == 0) return {};
  if (mode == PropagMarking) return {step, kBadTables};
  RukRawCollint taken;
  // Only the marks matter here; `taken` is not read. A nested run gets null for its own others,
  // which ends the recursion after one level. Chains may overlap, since a marking walk can also go
  // on along edges already taken.
  for (Element other : *others)
    if (const int status = Propagate::Run(body, other, PropagMarking, topology, &taken, nullptr))
      return {step + 1, status};
  return {};
}

template <class Propagate>
int runIntoList(const char* message, Element body, Element start, ModePropagation mode, RukTopoloAccess*& topology,
                RukRawCollint* elements, RukRawCollint* others) {
  const auto report = ClassReport::stepOnly(message);
  RukSuperArete chain;
  // The type of `&chain` selects the chain form of Run. After a failure the caller's list is
  // emptied, so that old content is not mistaken for a chain.
  if (const int status = Propagate::Run(body, start, mode, topology, &chain, others)) {
    if (elements) elements->RemoveAll();
    return report.fail(9101, status);
  }
  if (const int status = chain.GetMonopars(elements)) return report.fail(9102, status);
  return Status::Ok;
}

Fault checkEdgeArguments(Element body, Element link, const RukSuperArete* chain) {
  if (body < 1 || link < 1 || !chain) return {9001, Status::WrongType};
  const TypeAndSubtype kind = kindOf(body);
  if (!isBodyType(kind.type) || kind.type == ElementType::OpenForm) return {9002, Status::WrongType};
  if (kind.type == ElementType::ClosedForm && !isPiece(kind)) return {9003, Status::WrongType};
  if (typeOf(link) != ElementType::Link) return {9004, Status::WrongType};
  return {};
}

Fault markAsTaken(TopologyView topology, const RukRawCollint& links) {
  for (Element link : links) {
    const int edge = topology.recordOf(link);
    if (edge == 0) return {9011, kBadTables};
    // Both records get the role, since a later walk may meet the edge from either side. In
    // EstCeUneButee a marking walk stops at such an edge, while PropagPastTaken turns past it
    // unless it is the crease's own other side.
    for (int side : {edge, topology.twin(edge)}) topology.tables().Seti2arol(side, kTakenRole);
  }
  return {};
}

Fault propagateLink(TopologyView topology, Element body, Element link, ModePropagation mode, RukSuperArete& result) {
  const int edge = topology.recordOf(link);
  if (edge == 0) return {9009, kBadTables};
  EdgeChain chain;
  if (const int status = computeChain(topology, edge, mode, chain)) return {9010, status};

  // The lists run in step: an orientation belongs to the link at the same position. From record 5,
  // with 8 found ahead and 3 behind, the chain is 3, 5, 8, so the start link need not come first.
  RukRawCollint links, orientations;
  for (int record : chain.edges) {
    links.Append(topology.linkOf(record));
    orientations.Append(topology.senseOf(record));
  }
  // The marks are written before the result is filled, so they remain if SetAllData fails.
  if (mode == PropagMarking)
    if (const Fault fault = markAsTaken(topology, links)) return fault;
  if (const int status =
          result.SetAllData(MonoparOnSurface, &links, &orientations, mode, chain.closure, chain.start, chain.end))
    return {9012, status};

  // The result is already filled here, but a fault from the comparison still fails the run.
  if (platform::RukYeltFlag::GetYeltFrinPropagCompare() != 1) return {};
  return compareWithLibrary(topology, body, link, mode, chain);
}

struct EdgeUse {
  Element body = 0;
  Element link = 0;
};

// The first face that uses the curve wins, body by body: it sets the side of the crease, and so the chain's direction.
Fault findUse(Element body, Element curve, EdgeUse& use) {
  const Element edge = firstOnChain(curve, Chain::Members);
  if (edge == 0) return {9004, Status::WrongType};
  std::vector<Element> links;
  if (const Fault fault = obtainList(links, {9005, Status::NoMemory}, [&] { return chainOf(edge, Chain::EdgeLinks); }))
    return fault;
  if (links.empty()) return {9006, Status::WrongType};

  const TypeAndSubtype kind = kindOf(body);
  // The edge form works on one piece, so these bodies are broken up into theirs; any other body
  // stands for itself.
  const bool holdsPieces =
      kind.type == ElementType::Solid ||
      (kind.type == ElementType::ClosedForm && (kind.subtype == FormKind::Holder || kind.subtype == FormKind::Branch));
  std::vector<Element> bodies;
  if (!holdsPieces)
    bodies = {body};
  else if (const Fault fault = listForms(body, 9007, 9008, 0, bodies))
    return fault;

  // The order of the faces decides, not that of the links: with links A and B, if the first face
  // uses B and the second uses A, B is chosen. The piece is returned too, because the runs that
  // follow load it and not the whole body.
  for (Element candidate : bodies)
    for (Element face : parentsOf(candidate))
      for (Element link : links)
        if (rankAmongParents(face, link) != 0) {
          use = {candidate, link};
          return {};
        }
  return {9009, Status::BadArgument};
}

Fault checkCurveArguments(Element body, Element curve, const RukSuperArete* chain) {
  if (body < 1 || curve < 1 || !chain) return {9001, Status::WrongType};
  const int bodyType = typeOf(body), curveType = typeOf(curve);
  if (bodyType == ElementType::OpenForm || (bodyType != ElementType::Solid && !isBodyType(bodyType)))
    return {9002, Status::WrongType};
  if (curveType != ElementType::Line && curveType != ElementType::Curve) return {9003, Status::WrongType};
  return {};
}

}  // namespace

RukEdgePropagate& RukEdgePropagate::operator=(const RukEdgePropagate&) = default;

int RukEdgePropagate::Run(Element body, Element link, ModePropagation mode, RukTopoloAccess*& topology,
                          RukSuperArete* chain, RukRawCollint* others) {
  constexpr int kAddStep = 9008;
  return runFramed(ClassReport::stepOnly("RukEdgePropagate::Run_DerSAEdges"), kHostError, [&] {
    return withOwnMemory([&]() -> Fault {
      if (const Fault fault = checkEdgeArguments(body, link, chain)) return fault;
      // The step is kept but the status is replaced: a smooth edge among the others fails at 9006
      // with kBadTables, not with 483.
      if (const Fault fault = takeOthers<RukEdgePropagate>(body, others, mode, topology, 9005))
        return {fault.step, kBadTables};
      if (const Fault fault = loadInto(topology, body, 9007, kAddStep))
        return fault.step == kAddStep ? Fault{kAddStep, kBadTables} : fault;
      return propagateLink(TopologyView{*topology}, body, link, mode, *chain);
    });
  });
}

int RukEdgePropagate::Run(Element body, Element link, ModePropagation mode, RukTopoloAccess*& topology,
                          RukRawCollint* links, RukRawCollint* others) {
  return runIntoList<RukEdgePropagate>("RukEdgePropagate::Run_Edges", body, link, mode, topology, links, others);
}

RukCurvePropagate& RukCurvePropagate::operator=(const RukCurvePropagate&) = default;

int RukCurvePropagate::Run(Element body, Element curve, ModePropagation mode, RukTopoloAccess*& topology,
                           RukSuperArete* chain, RukRawCollint* others) {
  return runFramed(ClassReport::stepOnly("RukCurvePropagate::Run_DerSACurves"), kHostError, [&] {
    return withOwnMemory([&]() -> Fault {
      if (const Fault fault = checkCurveArguments(body, curve, chain)) return fault;
      EdgeUse use;
      // The piece must be known before the others are taken, for their curves are looked up in
      // that same piece. One that no face of it uses fails the run at 9011.
      if (const Fault fault = findUse(body, curve, use)) return fault;
      if (const Fault fault = takeOthers<RukCurvePropagate>(use.body, others, mode, topology, 9010)) return fault;
      // The others are marked by now, and as curves they would be refused by the edge form, so it
      // gets null.
      if (const int status = RukEdgePropagate::Run(use.body, use.link, mode, topology, chain, nullptr))
        return {9012, status};
      if (const int status = chain->ChangeAretesEnCourbes()) return {9013, status};
      return {};
    });
  });
}

int RukCurvePropagate::Run(Element body, Element curve, ModePropagation mode, RukTopoloAccess*& topology,
                           RukRawCollint* curves, RukRawCollint* others) {
  return runIntoList<RukCurvePropagate>("RukEdgePropagate::Run_Curves", body, curve, mode, topology, curves, others);
}

}  // namespace yelt
