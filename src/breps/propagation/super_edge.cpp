/*
 * Keeps a chain as two parallel lists, an element and its orientation at each rank, together with
 * the mode, closure and ends it was found with. SetAllData() checks and fills the record, and the
 * other operations then read it, reverse it or replace its links by curves. A state other than 0
 * means set, and the lists have entries exactly when that holds, which lets the end point queries
 * index them without a further test.
 */
#include "breps/propagation/super_edge.h"

#include <algorithm>
#include <array>

#include "breps/failures.h"
#include "platform/topology.h"
#include "primitives/dumps.h"
#include "support/table.h"

namespace yelt {
namespace {

// Status of the getters for lists, counts and types on an unset record; the end points, the
// inversion and the change to curves answer WrongType instead.
constexpr int kNotSet = 23;
constexpr int kBadOrientation = 37;

// `firstStep` stands for a missing or unfillable list, and the step after it for a record without
// entries: GetOrientations() passes 9101, so an empty record is reported as 9102.
int giveList(const RukRawCollint& list, RukRawCollint* out, const char* message, int firstStep) {
  const auto report = ClassReport::stepOnly(message);
  if (!out) return report.fail(firstStep, Status::NoMemory);
  // Emptied before the size is tested, so that an unset record does not leave old entries with the
  // caller.
  out->RemoveAll();
  if (list.Size() == 0) return report.fail(firstStep + 1, kNotSet);
  // A caller's list that cannot take the entries is reported as no list, and left empty.
  const bool given = unlessOutOfMemory(false, [&] {
    out->Append(list);
    return true;
  });
  if (given) return Status::Ok;
  out->RemoveAll();
  return report.fail(firstStep, Status::NoMemory);
}

// `firstStep` refuses an orientation that is not +1 or -1; the step after it is a failed evaluation. A chain is
// entered at the start of an element of orientation +1, and left at its end.
Fault findPoint(Element curve, int orientation, bool leaving, int firstStep, RukMathPoint& point) {
  if (orientation != 1 && orientation != -1) return {firstStep, Status::WrongType};
  // Entering an element of orientation -1 means starting at the end of its curve: false == false
  // gives true, hence parameter 1. Leaving the same element gives parameter 0.
  const bool atCurveEnd = (orientation > 0) == leaving;
  double coordinates[3] = {};
  if (const int status = platform::EvalPtOnCurve(curve, atCurveEnd ? 1 : 0, CalculPoint, coordinates))
    return {firstStep + 1, status};
  point.SetCoord(coordinates);
  return {};
}

// The array has one place more than there are signs; it stays zero and ends the text for the
// output stream.
constexpr auto kClosingRule = [] {
  std::array<char, 67> rule{};
  std::fill_n(rule.begin(), 66, '=');
  return rule;
}();

int refuseUnset(const char* message) { return ClassReport::statusOnly(message).fail(0, kNotSet); }

}  // namespace

RukSuperArete::RukSuperArete() { platform::RukLampadaire(-52, "Appel au constructeur de RukSuperArete "); }
// The members have their default values before the assignment runs, so it starts from a valid
// empty record.
RukSuperArete::RukSuperArete(const RukSuperArete& other) { *this = other; }

// A copy that cannot take the lists is left empty, as a record that is not set.
RukSuperArete& RukSuperArete::operator=(const RukSuperArete& other) {
  if (this == &other) return *this;
  state_ = other.state_;
  kind_ = other.kind_;
  mode_ = other.mode_;
  closure_ = other.closure_;
  start_ = other.start_;
  end_ = other.end_;
  const bool copied = unlessOutOfMemory(false, [&] {
    elements_ = other.elements_;
    orientations_ = other.orientations_;
    return true;
  });
  // The state was copied before the lists, so without this a failed copy would pass for a set
  // record with missing entries.
  if (!copied) SetEmpty();
  return *this;
}
RukSuperArete::~RukSuperArete() { platform::RukLampadaire(-53, "Appel au destructeur de RukSuperArete "); }

int RukSuperArete::SetAllData(MonoparType kind, RukRawCollint* elements, RukRawCollint* orientations,
                              ModePropagation mode, SA_TypeClose closure, SA_TypeFin start, SA_TypeFin end) {
  constexpr auto report = ClassReport::stepOnly("RukSuperArete::SetAllData");
  // Comes before the checks, so a refused call also loses the chain that was held before.
  SetEmpty();
  if (!elements || !orientations) return report.fail(9301, Status::NoMemory);
  if (elements->Size() != orientations->Size()) return report.fail(9304, breps::kBadTables);
  if (elements->Size() == 0) return report.fail(9302, breps::kBadTables);
  // All orientations are checked before anything is stored; the point queries and the inversion
  // count on +1 or -1.
  for (int orientation : *orientations)
    if (orientation != 1 && orientation != -1) return report.fail(9303, kBadOrientation);

  kind_ = kind;
  mode_ = mode;
  closure_ = closure;
  start_ = start;
  end_ = end;
  // Lists that cannot be copied are reported as lists that are not there.
  const bool copied = unlessOutOfMemory(false, [&] {
    elements_.Append(*elements);
    orientations_.Append(*orientations);
    return true;
  });
  if (!copied) {
    SetEmpty();
    return report.fail(9301, Status::NoMemory);
  }
  // Set last, once both lists are complete, so that isSet() does not hold for a half-filled
  // record.
  state_ = 1;
  return Status::Ok;
}

// Kind, mode, closure and ends keep their old values; the getters look at the state first and do
// not give them out.
void RukSuperArete::SetEmpty() {
  state_ = 0;
  elements_.RemoveAll();
  orientations_.RemoveAll();
}

int RukSuperArete::SetInverted() {
  if (!isSet()) return ClassReport::stepOnly("RukSuperArete::SetData").fail(9501, Status::WrongType);
  std::swap(start_, end_);
  // Elements {5, 8, 3} with orientations {1, -1, 1} become {3, 8, 5} with {-1, 1, -1}. Both lists
  // have to be reversed, or the orientations would belong to other elements; the closure is the
  // same either way.
  std::reverse(elements_.begin(), elements_.end());
  std::reverse(orientations_.begin(), orientations_.end());
  for (int& orientation : orientations_) orientation = -orientation;
  // The state goes from 1 to -1 and back, and is never 0, so the record stays set.
  state_ = -state_;
  return Status::Ok;
}

int RukSuperArete::ChangeAretesEnCourbes() {
  constexpr auto report = ClassReport::stepOnly("RukSuperArete::ChangeAretesEnCourbes");
  if (!isSet()) return report.fail(9401, Status::WrongType);
  // Also refuses a second call, since the first one changes the kind to MonoparCurve.
  if (kind_ != MonoparOnSurface) return report.fail(9402, Status::WrongType);
  for (Element& element : elements_) {
    Element curve = 0;
    if (const int status = platform::recsyn(element, curve)) return report.fail(9403, status);
    element = curve;
  }
  kind_ = MonoparCurve;
  return Status::Ok;
}

int RukSuperArete::GetMonopars(MonoparType& kind, RukRawCollint* elements) const {
  // The kind is written even when the call fails; MonoparConic is the value for an unset record.
  kind = isSet() ? kind_ : MonoparConic;
  return GetMonopars(elements);
}

int RukSuperArete::GetMonopars(RukRawCollint* elements) const {
  return giveList(elements_, elements, "RukSuperArete::GetMonopars", 9001);
}

int RukSuperArete::GetOrientations(RukRawCollint* orientations) const {
  return giveList(orientations_, orientations, "RukSuperArete::GetOrientations", 9101);
}

int RukSuperArete::GetNbMonopars(int& count) const {
  // An unset record has empty lists, so the caller gets 0 along with the error.
  count = elements_.Size();
  return isSet() ? Status::Ok : refuseUnset("RukSuperArete::GetNbMonopars");
}

int RukSuperArete::GetTypeMonopars(MonoparType& kind) const {
  kind = isSet() ? kind_ : MonoparConic;
  return isSet() ? Status::Ok : refuseUnset("RukSuperArete::GetTypeMonopars");
}

int RukSuperArete::GetDivers(ModePropagation& mode, SA_TypeClose& closure, SA_TypeFin& start, SA_TypeFin& end) const {
  // The four outputs are left untouched here, unlike the kind and the count of the getters above.
  if (!isSet()) return refuseUnset("RukSuperArete::GetDivers");
  mode = mode_;
  closure = closure_;
  start = start_;
  end = end_;
  return Status::Ok;
}

int RukSuperArete::GetDebut(RukMathPoint& point) const {
  constexpr auto report = ClassReport::stepOnly("RukSuperArete::GetDebut");
  if (!isSet()) return report.fail(9601, Status::WrongType);
  // Ranks start at 1, and a set record has at least one element.
  return report.finish(findPoint(elements_[1], orientations_[1], false, 9602, point));
}

int RukSuperArete::GetFin(RukMathPoint& point) const {
  constexpr auto report = ClassReport::stepOnly("RukSuperArete::GetFin");
  if (!isSet()) return report.fail(9701, Status::WrongType);
  const int last = elements_.Size();
  return report.finish(findPoint(elements_[last], orientations_[last], true, 9702, point));
}

void RukSuperArete::DumpInterne(const RukUnicodeString& label) const {
  if (!isSet()) return platform::RukBftier(9901, "RukSuperArete::Dump");
  platform::RukZelOutput& out = dumpStream();
  out << " ========> DumpInterne de RukSuperArete  " << label.ConvertToChar() << "\n";
  out << " InitOK=" << state_ << " NbMonopars= " << elements_.Size() << " TypeMonopar= " << kind_ << "\n";
  out << " ModeProp= " << mode_ << " typeclose= " << closure_ << " typefindeb= " << start_ << " typefinfin= " << end_
      << "\n";
  for (int rank : oneTo(elements_.Size()))
    out << "   Rang= " << rank << "  Jele= " << elements_[rank] << " Orient= " << orientations_[rank] << "\n";
  out << " " << kClosingRule.data() << "\n";
}

}  // namespace yelt
