/*
 * Validates option words and stores them in the shared `options`, which later runs read. Both
 * presets go through `applyPreset`, which calls `ysyopt`, which hands each number and word to
 * `setOption`. A preset begins with a reset, so whatever it does not list has its default value
 * and not one from an earlier caller. Nothing is rolled back on a refusal: settings made before it
 * stay in force.
 */
#include "mesher/options.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "mesher/run.h"
#include "support/report.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr float kSmallestRatio = 0.3f;

// Both bounds are inclusive, and a refused value leaves the option as it was.
Fault setWithin(int& option, int value, int lowest, int highest) {
  if (value < lowest || value > highest) return {2, kOptionRefused};
  option = value;
  return {};
}

Fault setFlag(int& option, int value) { return setWithin(option, value, 0, 1); }

Fault setRatio(float& option, int word) {
  const float ratio = std::bit_cast<float>(word);
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused too.
  if (!(ratio >= kSmallestRatio && ratio <= 1)) return {2, kOptionRefused};
  option = ratio;
  return {};
}

Fault setOption(int number, int value) {
  switch (number) {
    case Option::Reserved1: return setFlag(options.reserved1, value);
    case Option::RawBorders: return setFlag(options.rawBorders, value);
    case Option::Polygons: return setWithin(options.polygons, value, Polygons::Never, Polygons::WhenFlat);
    case Option::BorderRatio: return setRatio(options.borderRatio, value);
    case Option::RefinementRatio: return setRatio(options.refinementRatio, value);
    case Option::Mode:
      return setWithin(options.mode, value, static_cast<int>(Mode::FacetedElement), static_cast<int>(Mode::Points));
    case Option::SharedEdges: return setFlag(options.sharedEdges, value);
    case Option::Records:
      // Bits outside the mask are dropped before the test for zero: 33 is stored as 1, while 32
      // becomes 0 and is refused with that 0 already stored.
      options.records = value & RecordBit::All;
      return options.records == 0 ? Fault{2, kOptionRefused} : Fault{};
    case Option::PointData: options.pointData = value & PointBit::All; return {};
    case Option::Reserved22: return setFlag(options.reserved22, value);
    case Option::RepeatPasses: return setFlag(options.repeatPasses, value);
    case Option::TolerateFailures: return setFlag(options.tolerateFailures, value);
    case Option::Borders: return setFlag(options.borders, value);
    case Option::LookUpEachFace: return setFlag(options.lookUpEachFace, value);
    case Option::UseCache: return setFlag(options.useCache, value);
    default: return {3, kOptionRefused};
  }
}

struct Setting {
  int number;
  int value;
};

int applyPreset(const char* name, Mode mode, std::initializer_list<Setting> settings, int& error) {
  const Report report = Report::icod(name, error);

  const int numbers[] = {Option::Reset, Option::Mode};
  // The value beside the reset is a placeholder that `ysyopt` does not read.
  const int values[] = {0, static_cast<int>(mode)};
  if (ysyopt(2, numbers, values, error) != 0) return report.fail(1);
  for (const Setting& setting : settings)
    if (ysyopt(1, &setting.number, &setting.value, error) != 0) return report.fail(1);
  return report.ok();
}

}  // namespace

int ysyopt(const int& count, const int* numbers, const void* values, int& error) {
  const Report report = Report::icod("YSYOPT", error);

  if (count < 1) return report.fail(1, kOptionRefused);
  // Only the first entry can reset. A 0 further on reaches `setOption` as an unknown number and is
  // refused.
  const bool resets = numbers[0] == Option::Reset;
  if (resets) options = {};
  for (int k = resets ? 1 : 0; k < count; ++k) {
    int value;
    // The words may be floats or integers, so their bytes are copied unconverted; `setRatio` turns
    // them back into a float.
    std::memcpy(&value, static_cast<const int*>(values) + k, sizeof value);
    if (const Fault fault = setOption(numbers[k], value)) return report.fail(fault);
  }
  return report.ok();
}

int ysyohl(const int& sharedEdges, const int& useCache, int& error) {
  return applyPreset("YSYOHL", Mode::ResultTables,
                     {{Option::Polygons, Polygons::WhenFlat},
                      {Option::SharedEdges, isSet(sharedEdges)},
                      {Option::PointData, PointBit::Coordinates | PointBit::Parameters},
                      {Option::TolerateFailures, 1},
                      {Option::UseCache, isSet(useCache)}},
                     error);
}

int ysyotr(const int& parameters, const int& triangleList, const int& borders, const float& borderRatio, int& error) {
  const int records = isSet(triangleList) ? RecordBit::TriangleList : RecordBit::Strips | RecordBit::Fans;
  // With parameters the mask is 1 + 2 + 8 = 11, without them 3.
  const int pointData = PointBit::Coordinates | PointBit::Normals | (isSet(parameters) ? PointBit::Parameters : 0);
  // The ratio comes last, so one below 0.3 fails the call after the other settings have taken
  // effect.
  return applyPreset("YSYOTR", Mode::Strips,
                     {{Option::Records, records},
                      {Option::PointData, pointData},
                      {Option::TolerateFailures, 1},
                      {Option::Borders, isSet(borders)},
                      {Option::BorderRatio, std::bit_cast<int>(borderRatio)}},
                     error);
}

}  // namespace yelt
