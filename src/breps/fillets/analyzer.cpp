// The course of an analysis, and how its results are handed out.
#include "breps/fillets/analyzer.h"

#include "breps/fillets/constraints.h"
#include "breps/tables/creation.h"
#include "support/primitive_types.h"

namespace yelt {

using namespace breps;

namespace {

/// A new array of what `value` makes of each item; false when there is no memory.
template <class T, class Item, class Value>
bool handOut(const std::vector<Item>& items, T*& array, Value value) {
  // An empty list still gives a non-null array, so null means only that memory ran out.
  array = new (std::nothrow) T[items.size()];
  if (array) std::transform(items.begin(), items.end(), array, value);
  return array != nullptr;
}

}  // namespace

RukFilletAnalyzer::RukFilletAnalyzer(RukSolPrimitive* fillet) : primitive_(fillet) {
  platform::RukLampadaire(111, " entree constructeur de RukFilletAnalyzer");
}

RukFilletAnalyzer::RukFilletAnalyzer(const RukFilletAnalyzer& other) { *this = other; }

// Both analyzers then point at the same primitive, which neither owns, but each has a topology
// object of its own, since each deletes the one it holds.
RukFilletAnalyzer& RukFilletAnalyzer::operator=(const RukFilletAnalyzer& other) {
  if (this == &other) return *this;
  primitive_ = other.primitive_;
  // A copy without room for the topology has none, as before its first analysis.
  topology_.reset(other.topology_ ? new (std::nothrow) RukTopoloAccess(*other.topology_) : nullptr);
  shape_ = other.shape_;
  return *this;
}

RukFilletAnalyzer::~RukFilletAnalyzer() { platform::RukLampadaire(999, " entree destructeur de RukFilletAnalyzer"); }

// Gives null for a null primitive too. Init() turns null into step 9001, and the phases after it
// dereference the result without a test.
RukModelFillet* RukFilletAnalyzer::fillet() const { return dynamic_cast<RukModelFillet*>(primitive_); }

int RukFilletAnalyzer::Analyze(int& entryCount, RukSolFilletContrainte**& constraints, int& ribbonCount,
                               int*& ribbonSizes, int& featureCount, int*& featureSizes, int*& featurePropagates,
                               int*& featureHasOneRadius, RukRawCollint& faces) {
  constexpr auto report = ClassReport::stepOnly("RukAnalyzeFillet::Analyse");
  // Each count is set only once its arrays are complete. After a failure a count can therefore be
  // 0 while its array is already allocated and still the caller's to free.
  entryCount = ribbonCount = featureCount = 0;
  constraints = nullptr;
  ribbonSizes = featureSizes = featurePropagates = featureHasOneRadius = nullptr;

  Analysis analysis;
  const int failedStep = analyse(analysis);
  // Before the entries are put in ribbon order, the caller is given the faces alone.
  faces.RemoveAll();
  // In ribbon order the zeros stay, so that `faces` runs parallel to `constraints`. Before that,
  // entries with faces 71, 0, 72 give just 71, 72.
  for (const FilletEntry& entry : analysis.entries)
    if (analysis.inRibbonOrder || entry.face != 0) faces.Append(entry.face);
  if (failedStep != 0) return report.failWithStep(failedStep);

  bool allFound = true;
  // A lookup that fails does not stop the filling; it is remembered and reported as 9111, apart
  // from 9110 for lack of memory.
  const auto constraintOf = [&](const FilletEntry& entry) {
    RukSolFilletContrainte* constraint = nullptr;
    if (fillet()->GetCst(entry.constraint, constraint) != 0) allFound = false;
    return constraint;
  };
  if (!handOut(analysis.entries, constraints, constraintOf)) return report.failWithStep(9110);
  if (!allFound) return report.failWithStep(9111);
  entryCount = faces.Size();

  if (!handOut(analysis.ribbons, ribbonSizes, [](const Ribbon& r) { return static_cast<int>(r.entries.size()); }))
    return report.failWithStep(9112);
  ribbonCount = static_cast<int>(analysis.ribbons.size());

  // The flags become 0 or 1. The first array that cannot be made ends the chain, and those after
  // it stay null.
  if (!handOut(analysis.features, featureSizes, [](const FilletFeature& f) { return f.ribbonCount; }) ||
      !handOut(analysis.features, featurePropagates, [](const FilletFeature& f) { return f.propagates; }) ||
      !handOut(analysis.features, featureHasOneRadius, [](const FilletFeature& f) { return f.oneRadius; }))
    return report.failWithStep(9114);
  featureCount = static_cast<int>(analysis.features.size());
  return Status::Ok;
}

// The phases hand on their results through `analysis`, `topology_` and `shape_`, so their order is
// fixed. What was gathered before a failure stays in `analysis`, from which Analyze() still fills
// the faces.
int RukFilletAnalyzer::analyse(Analysis& analysis) {
  // A phase that runs out of memory fails at its step like any other.
  const auto fails = [](auto phase) { return unlessOutOfMemory(1, phase) != 0; };
  if (!primitive_) return 9101;
  int subtype = 0, oldDomains = 0, newDomains = 0;
  if (fails([&] { return primitive_->GetPrimitiveType(subtype); }) || subtype != PrimitiveType::Fillet) return 9102;
  if (fails([&] { return Init(); })) return 9103;
  if (fails([&] { return DecoupeTopoloFillet(oldDomains, newDomains); })) return 9104;
  if (fails([&] { return CheckContraintes(analysis); })) return 9105;
  // The two counts from the step before tell which domains are new; the entries to be grouped must
  // exist by now.
  if (fails([&] { return DecoupeDomains(oldDomains, newDomains, analysis); })) return 9106;
  if (fails([&] { return CalculePropag(analysis); })) return 9107;
  // Needs the flags that CalculePropag() sets, and must precede the grouping, which joins only
  // neighbours. In one domain with one radius, ribbons flagged no, yes, no, yes become yes, yes,
  // no, no: two features instead of four.
  if (fails([&] { return OrganiseRubans(analysis); })) return 9108;
  if (fails([&] { return RubansToFeatures(analysis); })) return 9109;
  return 0;
}

// An analysis relinks the tables, so each one loads them anew.
int RukFilletAnalyzer::Init() {
  constexpr auto report = ClassReport::stepOnly("RukFilletAnalyzer::Init");
  if (!fillet()) return report.failWithStep(9001);
  int count = 0;
  if (fillet()->GetNbCst(count) != 0 || count < 1) return report.failWithStep(9002);
  // Nothing read here is kept. One constraint of another type rejects the whole fillet before any
  // tables are loaded.
  for (int number : oneTo(count))
    if (const int step = EdgeConstraint{}.read(*fillet(), number, {9003, 9004, 9005})) return report.failWithStep(step);
  if (primitive_->GetShape(shape_) != 0 || shape_ == 0) return report.failWithStep(9006);

  // Dropped before loading, so that a failed load leaves no topology rather than that of an
  // earlier analysis.
  topology_.reset();
  RukTopoloAccess* loaded = nullptr;
  if (RukCreateTopolo::Create(shape_, loaded, LoadMode::Plain) != 0) return report.failWithStep(9007);
  topology_.reset(loaded);
  return Status::Ok;
}

}  // namespace yelt
