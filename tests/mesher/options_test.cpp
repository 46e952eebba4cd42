// The options, the scope with its cache, and the records of a failure.
#include "mesher/options.h"

#include <array>
#include <bit>

#include "mesher/failures.h"
#include "mesher/run.h"
#include "mesher/scope.h"
#include "support/block_view.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using namespace mesher;
using MesherOptions = HostTest;
using MeshingScope = HostTest;
using MesherDiagnostics = HostTest;

TEST_F(MesherOptions, RefusesUnknownNumbersAndValuesOutOfRange) {
  // Values travel as integer words, so a ratio is handed over as the bits of its float.
  const auto word = [](float ratio) { return std::bit_cast<int>(ratio); };
  // Step 0 means accepted; any other number is the step that the report must name. Most entries
  // come in pairs on either side of a limit: option 4 takes 0.3 and refuses 0.29, option 5 takes
  // 1.0 and refuses 1.01. The word 0x7FC00000 is a float that is not a number, which must be
  // refused although it compares neither above nor below a limit.
  const struct {
    int number, value, step;
  } cases[] = {{0, 99, 0},         {6, 4, 0},          {6, 5, 2},           {6, 0, 2},           {3, 2, 0},
               {3, 3, 2},          {12, 33, 0},        {12, 32, 2},         {21, 255, 0},        {24, -1, 2},
               {4, word(0.3f), 0}, {5, word(1.0f), 0}, {4, word(0.29f), 2}, {5, word(1.01f), 2}, {7, 1, 3},
               {5, 0x7FC00000, 2}, {28, 0, 3}};
  for (const auto& [number, value, step] : cases) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ysyopt(1, &number, &value, error), step != 0);
    EXPECT_EQ(takeReports(), (step == 0 ? Reports{} : Reports{{4775, icodText(step, "YSYOPT")}}));
  }
  EXPECT_EQ(ysyopt(0, nullptr, nullptr, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{4775, icodText(1, "YSYOPT")}}));
  EXPECT_EQ(ysyotr(0, 0, 0, 1.5f, error), 1);
  // The preset hands its ratio on to ysyopt, so the inner refusal is reported first and the
  // preset's own after it.
  EXPECT_EQ(takeReports(), (Reports{{4775, icodText(2, "YSYOPT")}, {4775, icodText(1, "YSYOTR")}}));
}

TEST_F(MesherOptions, KeepsTheEntriesBeforeARefusedOne) {
  const int badMode[] = {0, 6}, badModeValues[] = {0, 5};
  EXPECT_EQ(ysyopt(2, badMode, badModeValues, error), 1);
  // The first entry, option 0, was carried out and no valid mode followed it, so ysyini has
  // nothing to start from.
  EXPECT_EQ(ysyini(error), 1);
  EXPECT_EQ(takeReports().back(), (standin::SentReport{3999, icodText(1, "YSYINI")}));

  const int modeFirst[] = {6, 7}, modeFirstValues[] = {3, 1};
  EXPECT_EQ(ysyopt(2, modeFirst, modeFirstValues, error), 1);
  // Option 7 is refused, but the mode set just before it stays, which is enough for ysyini.
  EXPECT_EQ(ysyini(error), 0);
}

TEST_F(MeshingScope, NestsAndClosesTheStoreLast) {
  EXPECT_EQ(ysyvou(error), 1);
  EXPECT_EQ(error, 3999);
  EXPECT_EQ(ysyvin(3, error), 1);
  ASSERT_EQ(ysyvin(ScopeMode::Outermost, error), 0);
  // An outermost scope cannot be opened inside another; this refusal leaves the open scope as it
  // was, so the nested one below still succeeds.
  EXPECT_EQ(ysyvin(ScopeMode::Outermost, error), 1);
  ASSERT_EQ(ysyvin(ScopeMode::Nested, error), 0);

  int table = 0;
  ASSERT_EQ(platform::yutini(8, 1, table, error), 0);
  EXPECT_EQ(ysyvou(error), 0);
  // Closing the nested scope leaves the store open, so the table made inside it is still there
  // until the outermost scope closes.
  EXPECT_EQ(standin::live().tables, 1);
  EXPECT_EQ(ysyvou(error), 0);
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(MeshingScope, StaysClosedWhenTheStoreCannotBeOpened) {
  standin::failAllocation(1);
  ASSERT_EQ(ysyvin(ScopeMode::Outermost, error), 1);
  // This would be refused if the failed attempt had left the scope marked as open.
  EXPECT_EQ(ysyvin(ScopeMode::Outermost, error), 0);
  EXPECT_EQ(ysyvou(error), 0);
}

TEST_F(MeshingScope, FindsTheFirstValueInTheFirstSeriesOfAnEntity) {
  const auto lookUp = [this](Element entity, int key) {
    // Both outputs start at 7, a value that no lookup here gives, so one left unwritten is
    // noticed.
    int found = 7, value = 7;
    ysyvlc(entity, key, found, value, error);
    return std::pair{found, value};
  };
  ASSERT_EQ(ysyvin(ScopeMode::Outermost, error), 0);
  // The second value for entity 7 and key 1 does not replace the first. Entity 9 then ends the
  // series of 7, so key 2 goes into a second series of 7.
  for (const auto& [entity, key, value] : {std::array{7, 1, 10}, {7, 1, 11}, {9, 1, 20}, {7, 2, 30}})
    EXPECT_EQ(ysyvec(entity, key, value, 1, error), 0);
  EXPECT_EQ(lookUp(7, 1), std::pair(-1, 10));
  EXPECT_EQ(lookUp(9, 1), std::pair(-1, 20));
  // The value 30 was stored, but the search ends with the first series of entity 7, which has no
  // key 2.
  EXPECT_EQ(lookUp(7, 2), std::pair(0, 0));
  EXPECT_EQ(lookUp(12, 1), std::pair(0, 0));
  ysyvou(error);

  EXPECT_EQ(lookUp(7, 1), std::pair(0, 0));
  EXPECT_EQ(ysyvec(7, 1, 10, 1, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(1, "YSYVLC")}, {3999, icodText(1, "YSYVEC")}}));
}

TEST_F(MesherDiagnostics, RecorderChecksItsValuesOnlyWhileRecording) {
  const Vec3 point;
  const int integers[2] = {};
  const auto record = [&](int mode, int kind, int points, int count) {
    ysyerw(mode, kind, points, &point, count, integers, error);
    return error;
  };
  record(Recorder::Off, 0, 0, 0);
  // Kind 8 is out of range, yet it passes while the recorder is off; the same call gives -1 once
  // it has been reset.
  EXPECT_EQ(record(Recorder::Record, 8, 0, 0), 0);
  record(Recorder::Reset, 0, 0, 0);
  EXPECT_EQ(record(Recorder::Append, 4, 0, 1), 0);
  EXPECT_EQ(record(Recorder::Append, 4, 0, 1), 0);
  EXPECT_EQ(record(Recorder::Record, 8, 0, 0), -1);
  EXPECT_EQ(record(Recorder::Record, 4, 1, 0), -1);
  EXPECT_EQ(record(Recorder::RecordFirst, 4, 0, 2), -1);
  // The report number tells which value was refused: 1 the kind, 2 the count of points, 3 the
  // count of integers.
  EXPECT_EQ(takeReports(), (Reports{{1, "YSYERW  "}, {2, "YSYERW  "}, {3, "YSYERW  "}}));
}

TEST_F(MesherDiagnostics, HostRecordKeepsTheCountsAndWhatFits) {
  const int integers[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, textNumber = 5;
  const std::string text(72, 'x');
  ysygeo(3991, 13, integers, 0, nullptr, 1, &textNumber, text.data());

  const BlockView record{&platform::gmacer, sizeof platform::gmacer};
  const auto textAt = [&](int offset, int length) { return std::string(record.record<char>(offset), length); };
  EXPECT_EQ(textAt(0, 8), "YSYMSH  ");
  // The count 13 is kept at offset 16 although twelve integers fit. They fill offsets 20 to 67, so
  // 64 holds the twelfth and 68 is already the next field.
  for (const auto& [offset, value] : {std::pair{8, 3991}, {12, 0}, {16, 13}, {64, 12}, {68, 0}, {168, 1}, {172, 5}})
    EXPECT_EQ(record.read<int>(offset), value) << offset;
  // The text field is 400 characters long and filled up with blanks: 72 + 328.
  EXPECT_EQ(textAt(192, 400), text + std::string(328, ' '));
}

}  // namespace
}  // namespace yelt
