// The edges that each ribbon covers, and what follows from them: the ribbons of the constraints that have no face, and
// the domains that belong together.
#include <set>

#include "breps/fillets/analyzer.h"
#include "breps/fillets/constraints.h"
#include "breps/propagation/edge_propagation.h"
#include "breps/tables/topology_view.h"
#include "primitives/dumps.h"
#include "primitives/kinds/numbering_blocks.h"

namespace yelt {

using namespace breps;

namespace {

/// Block 224 tells which two faces each face of the fillet lies between, in two consecutive links.
class FaceLinks {
 public:
  static constexpr int kOfConstraint = 2;
  static constexpr int kPropagated = 3;

  int read(Element primitive) { return GetD224Orders(primitive, &types_, &djrels_, &sides_); }

  /// The first link of a face; 0 when it has none.
  int linkOf(int djrel) const { return djrels_.Locate(djrel); }
  int typeAt(int link) const { return types_[link]; }

  /// The djrel of the first propagated face between the same two faces; 0 when there is none.
  int propagatedLike(int link) const {
    if (link == sides_.Size()) return 0;
    for (int other : oneTo(sides_.Size() - 1))
      if (types_[other] == kPropagated && djrels_[other] == djrels_[other + 1] && sidesAt(other) == sidesAt(link))
        return djrels_[other];
    return 0;
  }

 private:
  std::pair<int, int> sidesAt(int link) const { return std::minmax(sides_[link], sides_[link + 1]); }

  RukRawCollint types_, djrels_, sides_;
};

// Merges build on each other, so that a ribbon ends in the domain that all those merged with its own end in.
void mergeInto(int target, int domain, std::vector<Ribbon>& ribbons) {
  const auto member = std::find_if(ribbons.begin(), ribbons.end(), [&](const Ribbon& r) { return r.domain == domain; });
  const int source = member != ribbons.end() ? member->finalDomain() : target;
  if (source != target)
    for (Ribbon& ribbon : ribbons)
      if (ribbon.finalDomain() == source) ribbon.mergedDomain = target;

  dumpStream() << "\n\n";
  int rank = 0;
  for (const Ribbon& ribbon : ribbons) {
    dumpStream() << "NumDomDeRub[" << ++rank << "]=" << ribbon.domain << "\n";
    dumpStream() << "NumDomDeRubOut[" << rank << "]=" << ribbon.finalDomain() << "\n";
  }
  dumpStream() << "\n\n";
}

// Each merged ribbon in turn takes the position of the first ribbon of its new domain.
void moveMergedRibbons(std::vector<Ribbon>& ribbons) {
  const auto isMerged = [](const Ribbon& ribbon) { return ribbon.mergedDomain.has_value(); };
  for (auto found = ribbons.begin();
       (found = std::find_if(ribbons.begin(), ribbons.end(), isMerged)) != ribbons.end();) {
    const int domain = found->finalDomain();
    const auto position =
        std::find_if(ribbons.begin(), ribbons.end(), [&](const Ribbon& r) { return r.domain == domain; }) -
        ribbons.begin();
    Ribbon moved{std::move(found->entries), domain, found->propagates};
    ribbons.erase(found);
    ribbons.insert(ribbons.begin() + position, std::move(moved));
  }
}

}  // namespace

/// Each method gives 0, or the step of CalculePropag() that failed.
class RukFilletAnalyzer::EdgeCover {
 public:
  EdgeCover(RukFilletAnalyzer& analyzer, Analysis& analysis)
      : analyzer_(analyzer), fillet_(*analyzer.fillet()), analysis_(analysis), curvesOf_(analysis.ribbons.size()) {}
  EdgeCover(const EdgeCover&) = delete;
  EdgeCover& operator=(const EdgeCover&) = delete;
  ~EdgeCover() { delete inputTopology_; }

  int run() {
    for (std::size_t ribbon = 0; ribbon < curvesOf_.size(); ++ribbon)
      for (int position : analysis_.ribbons[ribbon].entries)
        if (const int step = cover(ribbon, analysis_.constraintAt(position))) return step;
    // A constraint without a face that no ribbon takes fails the analysis, once the others have been placed.
    const std::size_t before = analysis_.entries.size();
    std::size_t needless = 0;
    for (int constraint : analysis_.faceless)
      if (const int step = place(constraint, needless)) return step;
    return analysis_.faceless.size() - needless + before == analysis_.entries.size() ? 0 : 9625;
  }

 private:
  /// The entry that was followed last.
  struct Predecessor {
    bool propagates = false;
    int domain = 0;
    Element lastCurve = 0;
  };

  // Adds to a ribbon the chains, in the fillet's input, through the curves of one of its constraints. A fillet that
  // propagates runs on past the edge that the one before it in its domain has rounded.
  int cover(std::size_t index, int number) {
    const Ribbon& ribbon = analysis_.ribbons[index];
    EdgeConstraint constraint;
    Element input = 0;
    RukRawCollint curves, rounded, chain;
    if (const int step = constraint.read(fillet_, number, {9606, 9607, 9607})) return step;
    if (fillet_.GetShapeIn(input) != 0) return 9608;
    if (const int step = constraint.readCurves(curves, 9609, 9610)) return step;

    const bool follows = previous_.propagates && constraint.propagates() && previous_.domain == ribbon.domain;
    if (follows && previous_.lastCurve != 0) rounded.Append(previous_.lastCurve);
    const ModePropagation mode = follows ? PropagPastTaken : PropagSharp;
    previous_ = {constraint.propagates(), ribbon.domain, curves.Size() > 0 ? curves[curves.Size()] : 0};

    for (int rank : oneTo(curves.Size())) {
      if (RukCurvePropagate::Run(input, curves[rank], mode, inputTopology_, &chain, &rounded) != 0) return 9612;
      const bool liesApart = rank > 1 && !curvesOf_[index].contains(curves[rank]);
      if (liesApart && analyzer_.MergeDomains(number, constraint.primitive, ribbon, analysis_) != 0) return 9613;
      curvesOf_[index].insert(chain.begin(), chain.end());
    }
    return 0;
  }

  // Finds the ribbon of a constraint that has no face: one that covers its edge, or else that of its bloc. A
  // constraint that no ribbon takes is left out.
  int place(int number, std::size_t& needless) {
    EdgeConstraint constraint;
    RukRawCollint curves;
    if (const int step = constraint.read(fillet_, number, {9614, 9615, 9616})) return step;
    if (const int step = constraint.readCurves(curves, 9617, 9617)) return step;

    for (std::size_t index = 0; index < curvesOf_.size(); ++index) {
      Ribbon& ribbon = analysis_.ribbons[index];
      const auto covered =
          std::count_if(curves.begin(), curves.end(), [&](Element curve) { return curvesOf_[index].contains(curve); });
      if (covered == curves.Size()) {
        // A ribbon that propagates rounds this edge anyway.
        const auto joined = [&] { return join(ribbon, number, constraint), true; };
        if (ribbon.propagates && constraint.propagation == 0)
          ++needless;
        else if (!unlessOutOfMemory(false, joined))
          return 9618;
        return 0;
      }
      if (covered > 0) {
        for (auto uncovered = curves.Size() - covered; uncovered > 0; --uncovered)
          if (analyzer_.MergeDomains(number, constraint.primitive, ribbon, analysis_) != 0) return 9620;
        continue;
      }

      Bloc bloc{};
      if (const int step = findBloc(number, bloc)) return step;
      if (const int position = firstEntryOf(bloc)) return joinRibbonOf(position, number, constraint);
    }
    return 0;
  }

  // The blocs divide the constraints in order.
  int findBloc(int number, Bloc& found) const {
    int count = 0, before = 0;
    if (fillet_.GetNbBloc(count) != 0) return 9621;
    for (int bloc : oneTo(count)) {
      int size = 0;
      if (fillet_.GetNbCstBloc(bloc, size) != 0) return 9622;
      found = {before + 1, before + size};
      if (found.holds(number)) return 0;
      before += size;
    }
    return 9623;
  }

  // The first entry of the bloc's first constraint that has one; 0 when none has.
  int firstEntryOf(const Bloc& bloc) const {
    for (int number : Numbers{bloc.first, bloc.last})
      for (int position : oneTo(static_cast<int>(analysis_.entries.size())))
        if (analysis_.constraintAt(position) == number) return position;
    return 0;
  }

  int joinRibbonOf(int position, int number, const EdgeConstraint& constraint) {
    for (Ribbon& ribbon : analysis_.ribbons) {
      if (std::find(ribbon.entries.begin(), ribbon.entries.end(), position) == ribbon.entries.end()) continue;
      join(ribbon, number, constraint);
      return 0;
    }
    return 9624;
  }

  void join(Ribbon& ribbon, int number, const EdgeConstraint& constraint) {
    ribbon.entries.push_back(analysis_.addEntry(number, 0));
    if (constraint.propagates()) ribbon.propagates = true;
  }

  RukFilletAnalyzer& analyzer_;
  RukModelFillet& fillet_;
  Analysis& analysis_;
  std::vector<std::set<Element>> curvesOf_;  ///< of each ribbon
  RukTopoloAccess* inputTopology_ = nullptr;
  Predecessor previous_;
};

int RukFilletAnalyzer::CalculePropag(Analysis& analysis) {
  constexpr auto report = ClassReport::stepOnly("RukFilletAnalyzer::CalculPropag");
  constexpr int kNoRoom = 9603;  // for the edges of the ribbons
  if (!analysis.faceless.empty() || analysis.hasSplitEdge)
    if (const int step = unlessOutOfMemory(kNoRoom, [&] { return EdgeCover{*this, analysis}.run(); }))
      return report.failWithStep(step);

  for (Ribbon& ribbon : analysis.ribbons)
    for (int position : ribbon.entries) {
      EdgeConstraint constraint;
      if (const int step = constraint.read(*fillet(), analysis.constraintAt(position), {9627, 9628, 9628}))
        return report.failWithStep(step);
      if (constraint.propagates()) ribbon.propagates = true;
    }
  moveMergedRibbons(analysis.ribbons);
  return Status::Ok;
}

int RukFilletAnalyzer::MergeDomains(int constraint, Element primitive, const Ribbon& ribbon, Analysis& analysis) {
  constexpr auto report = ClassReport::stepOnly("RukFilletAnalyzer::MergeDomains");
  FaceLinks links;
  if (links.read(primitive) != 0) return report.failWithStep(9703);
  const int link = links.linkOf(constraint);
  if (link == 0) return report.failWithStep(9704);
  if (links.typeAt(link) != FaceLinks::kOfConstraint) return report.failWithStep(9705);
  const int djrel = links.propagatedLike(link);
  if (djrel == 0) return Status::Ok;

  // The face is known by the faces of its first label alone, which are read into a list of our own.
  int irel = 0, last = 0;
  RukRawCollint labels;
  references::LabelledFaces first;
  if (primitive_->GetIrelFc(irel) != 0) return report.failWithStep(9706);
  const auto read = [&] {
    if (GetSvlFromIJrel(LabelSearch::All, shape_, irel, addFaceCounts(djrel, kKeyOffset), last, &labels) != 0 ||
        labels.Size() == 0)
      return 9708;
    return first.read(shape_, labels[1]) != 0 || first.faces.empty() ? 9709 : 0;
  };
  if (const int step = unlessOutOfMemory(9702, read)) return report.failWithStep(step);
  if (first.faces.size() > 1) return Status::Ok;

  const int face = TopologyView{*topology_}.recordOf(first.faces.front());
  if (face == 0) return report.failWithStep(9710);
  const int domain = topology_->Geti4fdom(face);
  if (domain != ribbon.domain) mergeInto(ribbon.finalDomain(), domain, analysis.ribbons);
  return Status::Ok;
}

}  // namespace yelt
