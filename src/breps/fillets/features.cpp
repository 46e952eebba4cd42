// Ordering the ribbons of a fillet, and grouping them into features.
#include <utility>

#include "breps/fillets/analyzer.h"
#include "breps/fillets/constraints.h"

namespace yelt {

using namespace breps;

namespace {

constexpr double kSeveralRadii = -1;

/// Is given the ribbons in order. Those of one radius share a feature wherever they lie; within a domain, so do all
/// that propagate, since they must be rebuilt together.
class FeatureGrouper {
 public:
  explicit FeatureGrouper(std::vector<FilletFeature>& features) : features_(features) {}

  void add(const Ribbon& ribbon, bool oneRadius, double radius) {
    const bool sameDomain = ribbon.domain == domain_, sameRadius = radius == radius_;
    domain_ = ribbon.domain;
    radius_ = radius;
    if (features_.empty() || ribbon.propagates != features_.back().propagates ||
        !(sameRadius || (sameDomain && ribbon.propagates))) {
      features_.push_back({1, ribbon.propagates, oneRadius});
      domainsCrossed_ = 0;
      return;
    }

    ++features_.back().ribbonCount;
    if (!sameDomain) ++domainsCrossed_;
    if (sameRadius) return;
    if (domainsCrossed_ > 0) splitOffLastDomain();
    features_.back().oneRadius = false;
  }

 private:
  // The earlier domains only joined the feature for its radius, which it no longer has.
  void splitOffLastDomain() {
    FilletFeature rest = features_.back();
    rest.ribbonCount -= domainsCrossed_;
    features_.back().ribbonCount = std::exchange(domainsCrossed_, 0);
    features_.push_back(rest);
  }

  std::vector<FilletFeature>& features_;
  // Of the ribbon before.
  int domain_ = 0;
  double radius_ = 0;
  int domainsCrossed_ = 0;  ///< within the last feature
};

}  // namespace

int RukFilletAnalyzer::OrganiseRubans(Analysis& analysis) {
  std::vector<Ribbon>& ribbons = analysis.ribbons;
  auto front = ribbons.begin();
  for (auto ribbon = ribbons.begin(); ribbon != ribbons.end(); ++ribbon) {
    if (ribbon->domain != front->domain) front = ribbon;
    if (ribbon->propagates) std::iter_swap(ribbon, front++);
  }
  return Status::Ok;
}

int RukFilletAnalyzer::GetRubanCaracteritics(const Ribbon& ribbon, const Analysis& analysis, bool& oneRadius,
                                             double& radius) {
  constexpr auto report = ClassReport::stepOnly("RukFilletAnalyzer::GetRubanCaracteritics");
  oneRadius = true;
  radius = 0;
  for (int position : ribbon.entries) {
    const double previous = radius;
    EdgeConstraint constraint;
    int step = constraint.read(*fillet(), analysis.constraintAt(position), {9902, 9903, 9906, 9904});
    if (step == 0) step = constraint.readRadius(radius, 9905);
    if (step != 0) return report.failWithStep(step);
    if (position != ribbon.entries.front() && radius != previous) oneRadius = false;
  }
  if (!oneRadius) radius = kSeveralRadii;
  return Status::Ok;
}

int RukFilletAnalyzer::RubansToFeatures(Analysis& analysis) {
  std::vector<FilletEntry> ordered;
  FeatureGrouper grouper{analysis.features};
  int status = Status::Ok;
  for (const Ribbon& ribbon : analysis.ribbons) {
    bool oneRadius = true;
    double radius = 0;
    if (GetRubanCaracteritics(ribbon, analysis, oneRadius, radius) != 0) {
      status = ClassReport::stepOnly("RukFilletAnalyzer::RubansToFeatures").failWithStep(9802);
      break;
    }
    for (int position : ribbon.entries) ordered.push_back(analysis.entries[position - 1]);
    grouper.add(ribbon, oneRadius, radius);
  }
  analysis.entries = std::move(ordered);
  analysis.inRibbonOrder = true;
  return status;
}

// A bloc claims the first unclaimed ribbon of which it holds half or more. A ribbon that it only touches on the way
// there waits in that place, in case no bloc claims it.
int RukFilletAnalyzer::TriRubans(std::vector<Ribbon>& ribbons) {
  constexpr auto report = ClassReport::stepOnly("RukFilletAnalyzer::TriRubans");
  if (!fillet()) return report.failWithStep(9501);
  int count = 0;
  if (fillet()->GetNbCst(count) != 0 || count < 1) return report.failWithStep(9502);
  const std::vector<Bloc> blocs = blocsOf(*fillet());
  if (blocs.empty()) return report.failWithStep(9503);

  std::vector<std::size_t> order;
  std::vector<bool> claimed(ribbons.size());
  for (const Bloc& bloc : blocs)
    for (std::size_t index = 0; index < ribbons.size(); ++index) {
      if (claimed[index]) continue;
      const std::vector<int>& entries = ribbons[index].entries;
      const auto held = std::count_if(entries.begin(), entries.end(), [&](int entry) { return bloc.holds(entry); });
      claimed[index] = 2 * held >= std::ssize(entries);
      if (claimed[index]) {
        std::erase(order, index);
        order.push_back(index);
        break;
      }
      if (held > 0 && std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
    }
  if (order.size() != ribbons.size()) return report.failWithStep(9507);

  std::vector<Ribbon> sorted;
  for (std::size_t index : order) sorted.push_back(std::move(ribbons[index]));
  ribbons = std::move(sorted);
  return Status::Ok;
}

}  // namespace yelt
