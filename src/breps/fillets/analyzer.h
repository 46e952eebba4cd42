// Sorts the faces of an edge fillet into ribbons, and the ribbons into features that can each be rebuilt as one fillet.
#pragma once

#include <memory>

#include "breps/fillets/analysis.h"
#include "breps/tables/topology_access.h"
#include "primitives/host_classes.h"

namespace yelt {

class RukModelFillet;
class RukSolFilletContrainte;
class RukSolPrimitive;

/// Each step returns 0, or reports the number of the check that failed and returns it.
class YELT_API RukFilletAnalyzer {
 public:
  /// The primitive stays the caller's, and must outlive the analyzer.
  explicit RukFilletAnalyzer(RukSolPrimitive* fillet);
  RukFilletAnalyzer(const RukFilletAnalyzer&);
  RukFilletAnalyzer& operator=(const RukFilletAnalyzer&);
  virtual ~RukFilletAnalyzer();

  /// Analyses a fillet of a smart solid whose constraints are all constant radii along edges.
  ///
  /// There is an entry for each face of each constraint, and one with face 0 for a constraint that has none: `faces`
  /// is filled with their faces and `constraints` with their constraints, ribbon after ribbon. Each feature is a number
  /// of consecutive ribbons, and has two flags: whether it propagates, and whether it has one radius throughout. The
  /// caller frees the arrays with delete[]; the constraints stay the primitive's.
  int Analyze(int& entryCount, RukSolFilletContrainte**& constraints, int& ribbonCount, int*& ribbonSizes,
              int& featureCount, int*& featureSizes, int*& featurePropagates, int*& featureHasOneRadius,
              RukRawCollint& faces);

 private:
  using Analysis = breps::FilletAnalysis;

  /// Null for a primitive of another kind.
  RukModelFillet* fillet() const;
  /// Returns the step of Analyze() that failed.
  int analyse(Analysis& analysis);

  int Init();
  /// Gives each connected set of faces of the shape a new domain, numbered after the `oldCount` that there were.
  int DecoupeTopoloFillet(int& oldCount, int& newCount);
  /// Makes an entry for each face of each constraint.
  int CheckContraintes(Analysis& analysis);
  /// Groups the entries of each new domain by the faces that they reach across smooth edges.
  int DecoupeDomains(int oldCount, int newCount, Analysis& analysis);
  /// DecoupeDomains() but for its report; it gives 0 or the step that failed.
  int makeRibbons(int oldCount, int newCount, Analysis& analysis);
  /// Finds a ribbon for each constraint without a face, flags the ribbons that propagate, and brings together those
  /// that come from one edge.
  int CalculePropag(Analysis& analysis);
  /// Notes that the domain of the other part of a constraint's split edge belongs with the domain of a ribbon.
  int MergeDomains(int constraint, Element primitive, const breps::Ribbon& ribbon, Analysis& analysis);
  /// Brings the ribbons that propagate to the front of their domain.
  int OrganiseRubans(Analysis& analysis);
  /// The radius of a ribbon; -1 unless all its constraints have the same.
  int GetRubanCaracteritics(const breps::Ribbon& ribbon, const Analysis& analysis, bool& oneRadius, double& radius);
  /// Puts the entries in the order of the ribbons, and groups those into features.
  int RubansToFeatures(Analysis& analysis);
  /// Sorts ribbons by the bloc that holds most of each, for a fillet whose entries are its constraints.
  int TriRubans(std::vector<breps::Ribbon>& ribbons);

  class EdgeCover;

  RukSolPrimitive* primitive_;
  std::unique_ptr<RukTopoloAccess> topology_;  ///< of the shape
  Element shape_ = 0;
};

}  // namespace yelt
