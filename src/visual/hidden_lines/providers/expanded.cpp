// The elements that the host expands into faceted forms.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "history/forms/form_access.h"
#include "platform/display.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/faceting.h"
#include "support/elements.h"
#include "support/scope_exit.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/hidden_lines/providers/face_selection.h"
#include "visual/hidden_lines/providers/providers.h"
#include "visual/hidden_lines/scene/dispatch.h"

namespace yelt {

using namespace hlr;

namespace {

/// What stands before each packed solid in the array of forms.
struct ExpandedForm : InPlaceRecord<ExpandedForm> {
  static constexpr int kHeadUnits = 2;

  std::int32_t formCount;  ///< in the first only
  std::int32_t reserved[2];
  std::int32_t solidUnits;

  int bytes() const { return (kHeadUnits + solidUnits) * kUnitBytes; }
  BlockView block() const { return {atByteOffset<void>(this, sizeof *this), std::int64_t{solidUnits} * kUnitBytes}; }
};
// Four 32-bit fields fill the two units. A field added without raising `kHeadUnits` stops the
// build here, since solids are placed and sized in whole units.
static_assert(sizeof(ExpandedForm) == std::size_t{ExpandedForm::kHeadUnits} * kUnitBytes);

// From here on the step of a Fault is the status of `grnnfr`, and its status that of the call that failed.

Fault copyForms(Element solid, int& count, WorkArray<std::int64_t>& words) {
  int error = 0, units = 0, vertices = 0, edges = 0, loops = 0, faces = 0;
  if (lrall2(solid, units, vertices, edges, loops, faces, count, error) != 0) return {800, error};
  // No call failed in this case, so the fault carries a status of 0 with its step.
  if (count < 1) return {1000, error};

  for (int number : oneTo(count)) {
    std::int64_t address = 0;
    if (!adrpel(solid, number, address, units, error)) return {900, error};
    // The old size is kept rather than a pointer, since growing may move the array. Indexes count
    // from 1: with 10 units in the first form its head is at 1 and the array grows to 12, so the
    // next head is at 13.
    const int before = words.size();
    if (!words.resize(std::int64_t{before} + ExpandedForm::kHeadUnits + units, 0)) return {600, Status::NoMemory};
    auto& form = reinterpret_cast<ExpandedForm&>(words[before + 1]);
    // `grncfr` reads the count from the first head to know how far it may step.
    form.formCount = number == 1 ? count : 0;
    form.solidUnits = units;
    // The solid must be copied, because `expand` erases the expansion that owns it before
    // returning.
    std::memcpy(form.block().data(), atDataAddress<void>(address), form.block().bytes());
  }
  return {};
}

Fault expand(Element element, int& count, WorkArray<std::int64_t>& words) {
  constexpr int kAllParts = -1;
  int error = 0, context = 0;
  Element designation = 0, expansion = 0, solid = 0;
  if (platform::giunum(context, error) != 0) return {200, error};
  if (platform::giurec(element, designation, error) != 0) return {100, error};

  const Fineness fineness =
      Fineness::of(element, typeOf(element), {platform::DisplaySet::General, platform::DisplaySet::HiddenLines});
  if (platform::litsexp(context, -designation, kAllParts, fineness.sag, fineness.step, expansion, error) != 0)
    return {300, error};
  // Set up only after `litsexp` has succeeded, so there is something to erase. It runs on every
  // later return, after the result has been built, so what it writes to `error` does not reach the
  // Fault.
  const ScopeExit erase{[&] { platform::gieras(context, expansion, error); }};
  if (platform::giucnz(expansion, solid, error) != 0) return {400, error};
  return copyForms(solid, count, words);
}

/// The values are a count of records, the records (each a count and three values for each) and one more value. The
/// total is that of the records' counts and the last value, summed in single precision as the host does.
bool readTotal(Table<const float> values, int& total) {
  constexpr float kLargest = 2e9F;
  if (values.empty()) return false;
  // The first value is an integer stored among floats, hence the other view of the table; the
  // floats start at 2.
  const int records = values.as<const int>()[1];
  total = 0;
  // With one record of count 2, its six values and a last value of 5, the positions read are 2 and
  // 9, and the total is 7.
  for (int position = 2, left = records; values.has(position); --left) {
    const float count = values[position], sum = static_cast<float>(total) + count;
    // The limit lies below the largest int, so the cast that follows cannot overflow. The negated
    // form also refuses a NaN, for which every comparison is false.
    if (!(std::abs(sum) < kLargest)) return false;
    total = static_cast<int>(sum);
    if (left <= 0) return true;
    // The product is formed in double and compared with what is left of the table, so a huge count
    // can neither overflow `position` nor carry it far past the end.
    if (count < 0 || 3.0 * count > values.size() - position) return false;
    position += static_cast<int>(1 + 3 * count);
  }
  // The table ended before its last value was reached.
  return false;
}

}  // namespace

int grnxfa(const Element& element, int& faceCount, int& error, const int&) {
  constexpr int kFacesOfBox = 6, kLeastLargeTotal = 9000, kTotalPerTwoFaces = 10000;
  const Report report = Report::icod("GRNXFA", error);
  faceCount = 0;
  if (typeOf(element) != ForeignType::Expanded) return report.fail(1, Status::WrongType);
  int context = 0, total = 0;
  if (platform::giunum(context, error) != 0) return 1;

  Element designation = 0;
  ScopedDescriptor values;
  if (platform::giurec(element, designation, error) != 0 ||
      platform::litread(context, designation, platform::data, values, error) != 0 ||
      !readTotal(values.table<float>(), total))
    return report.fail(1, Status::WrongType);
  // The division is whole: a total of 25000 gives 6 + 2 * 2 = 10, while anything below 10000 stays
  // at 6.
  faceCount = kFacesOfBox + (total < kLeastLargeTotal ? 0 : 2 * (total / kTotalPerTwoFaces));
  return report.ok();
}

int grnnfr(const Element& element, int& count, WorkArrayDescriptor& forms, int& error) {
  // Emptied first, so that after a failure the caller holds no array.
  forms = {.kind = EntryKind::Bits64};
  WorkArray<std::int64_t> words;
  const Fault fault = expand(element, count, words);
  error = fault.step;
  if (fault) {
    // `copyForms` may have set the count before it failed on a later form.
    count = 0;
    char text[40];
    std::snprintf(text, sizeof text, "I4ERINT=%9d ( GRNNFR  );", fault.status);
    Report::send(error, text);
    return 1;
  }
  // Taken before `handOver`, after which `words` no longer holds the array. `grncfr` finds the
  // first form again from this address.
  const std::int64_t address = dataAddressOf(words.data());
  words.handOver(forms);
  forms.start = address;
  forms.capacity = forms.count;
  return 0;
}

int grncfr(const int& number, const WorkArrayDescriptor& forms, int& pieceClass, WorkArrayDescriptor& view,
           int& graphic, Matrix4&, int& error) {
  // Forms differ in length, so the range steps from head to head by `bytes`. `number` must lie
  // from 1 to the count in the first head.
  auto* first = atDataAddress<ExpandedForm>(forms.start);
  const ExpandedForm& form = RecordRange<ExpandedForm>{first, first->formCount}.nth(number);
  pieceClass = PieceClass::ClosedForm;
  graphic = 0;
  // Only the view of form 1 carries the handle. With three forms, views 2 and 3 get 0, so a single
  // view stands for the array that all three share.
  view = {number == 1 ? forms.handle : 0, dataAddressOf(form.block().data()), form.solidUnits, form.solidUnits,
          forms.kind};
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
