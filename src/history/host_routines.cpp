/*
 * Joins lines and curves into one composite curve, and renews the stored data of a solid, in calls
 * that come from the host. Joining has two stages: checkCall settles the state of the session and
 * the model, then joinCurves admits the curves one by one, has them chained and creates the
 * composite. Both stages hand back a status, which gcwccv turns into the closing of the call.
 * Errors of the curve routines travel beside that status in the shared record gmacer.
 */
#include "history/host_routines.h"

#include "history/forms/solid_editing.h"
#include "history/records/solid_status.h"
#include "platform/curve_chains.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/workspaces.h"
#include "support/interface_call.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using platform::gmacer;

constexpr int kInAnotherArea = 15;
constexpr int kProtected = 16;
constexpr int kNotErasable = 417;
constexpr int kNoCurves = 2033;
constexpr int kNotOneChain = 2034;
constexpr int kCurveRoutineFailed = 2999;

// Stores the values in the diagnostic record and hands the status back, so that a refusal fits in
// one return expression.
int explained(int status, std::initializer_list<int> values) {
  InterfaceCall::explain(values);
  return status;
}

/// The answer of the first attached point that objects, or else the general one.
int reasonAgainstErasing(Element curve) {
  constexpr int kGeneralReason = 449;
  int answer = 0;
  for (int position = 0; platform::recpnt(curve, position, position, answer) == 0;)
    if (answer != 0) return answer;
  return kGeneralReason;
}

Element areaOf(Element element) {
  constexpr TypeAndSubtype kAreaReference{25, 0};
  Element area = 0;
  platform::rececc(element, area);
  // The area may come as a reference, which is followed once. The input is a copy because the same
  // variable receives the answer.
  if (kindOf(area) == kAreaReference) platform::recgeo(Element{area}, area);
  return area;
}

int admitCurve(Element designation, Element& curve) {
  constexpr std::string_view kErase = "ERASE   ";
  int type = 0, subtype = 0, usable = 0, error = 0;
  if (platform::giucn1(designation, curve, type, subtype, usable, error) != 0) return explained(error, {designation});
  if (type != ElementType::Line && type != ElementType::Curve) return InterfaceCall::wrongType(designation, curve);
  if (usable != 1) return explained(Status::NotUsable, {designation});
  if (int reason = 0; platform::modpos(curve, kErase.data(), reason, kErase.size()) != 0) {
    gmacer.error = reasonAgainstErasing(curve);
    return explained(kNotErasable, {designation});
  }
  if (platform::giuptg(curve)) return explained(kProtected, {designation});
  return areaOf(curve) == currentArea() ? Status::Ok : explained(kInAnotherArea, {designation});
}

int joinCurves(Table<const Element> designations, Element& result) {
  const int count = designations.size();
  WorkArray<int> lists;
  // The product is formed in 64 bits, where four times a large count still fits. One array serves
  // four lists: with a count of 3 they start at entries 1, 4, 7 and 10.
  if (!lists.resize(4 * std::int64_t{count})) return Status::NoMemory;
  const auto list = [&](int n) { return lists.table().slice(n * count + 1, count); };
  const Table<Element> curves = list(0), chained = list(1);
  const Table<int> chainStarts = list(2);
  const Table<LogicalByte> reversed = list(3).as<LogicalByte>();

  platform::proteg();
  for (int n : designations.numbers())
    if (const int status = admitCurve(designations[n], curves[n])) return status;

  int curveClass = 0;
  int chainCount = 0;
  platform::triccv(count, curves.data(), curveClass, logicalByte(false), logicalByte(true), chained.data(),
                   reversed.data(), chainCount, chainStarts.data(), gmacer.error);
  if (gmacer.error != 0) return kCurveRoutineFailed;
  if (chainCount != 1) return kNotOneChain;

  ProvisionalElement composite;
  platform::creccv(count, chained.data(), reversed.data(), chainCount, chainStarts.data(), 0, curveClass,
                   &composite.out(), gmacer.error);
  if (gmacer.error != 0) return kCurveRoutineFailed;
  if (int error = 0; platform::giupla(composite.get(), result, error) != 0) return error;
  // Kept once the result is known, since a return before this point leaves the composite
  // provisional, and it is erased again.
  composite.keep();
  platform::giuera();
  platform::akkept();
  markModelChanged();
  return Status::Ok;
}

int checkCall(int model, int count) {
  if (takeInterruptRequest()) return Status::Interrupted;
  if (int error = 0; platform::giuchg(model, error) != 0) return error;
  if (const int status = InterfaceCall::checkWorkspace()) return status;
  // Tested last; joinCurves relies on a count of at least 1.
  return count < 1 ? explained(kNoCurves, {count}) : Status::Ok;
}

}  // namespace

int gcwccv(const int& model, const int& count, const Element* curves, Element& composite, int& error) {
  InterfaceCall call{"GCWCCV"};
  // Cleared before the checks, so that a refused call does not leave an older element in the
  // output.
  composite = 0;
  error = checkCall(model, count);
  if (error == Status::Ok) error = joinCurves({curves, count}, composite);
  return error == Status::Ok ? call.closeAfterSuccess() : call.finish(error);
}

int gicinb(const int& model, const Element& solid, int& error) {
  const Report report = Report::errorOnly("GICINB ;", error);

  if (platform::giuchg(model, error) != 0) return report.fail(0);
  sonuv2(solid, 1, error);
  int upToDate = 0;
  if (csgqaj(solid, upToDate, error) != 0) return report.fail(0, Status::OutOfOrder);
  // Whatever solurb leaves in the error word is for the caller to look at, because the result is 0
  // either way.
  if (upToDate == 1 && parentCountOf(solid) == 1) solurb(solid, error);
  return 0;
}

int girkrs(const int&, const int&, int& output, int& error) {
  constexpr int kNotServed = 333;
  output = 0;
  error = kNotServed;
  return 0;
}

}  // namespace yelt
