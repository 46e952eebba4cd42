// Our own allocations refused one at a time in routines that no road takes with the lists that they need.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/records/solid_status.h"
#include "mesher/grid/cell_triangles.h"
#include "mesher/grid/tessellator.h"
#include "mesher/options.h"
#include "mesher/result_table.h"
#include "mesher/scope.h"
#include "primitives/kinds/operand.h"
#include "primitives/queries/repair.h"
#include "primitives/references/resolution.h"
#include "samples/builder.h"
#include "samples/shapes.h"
#include "samples/solids.h"
#include "standin/base/services.h"
#include "support/element_stack.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/primitives/references/reference_fixture.h"
#include "tests/sweeps/own_memory.h"

namespace yelt::sweeps {
namespace {

class AimedRefusalTest : public ReferenceTest {
 protected:
  /// Empties a stack that a decoding handed over, and gives its size.
  static int release(int stack) {
    ElementStack<Element> owned;
    owned.out() = stack;
    return static_cast<int>(owned.entries().size());
  }
};

// Every face of the torus carries one label, so its faces are copied, grouped and sewn together.
TEST_F(AimedRefusalTest, DecodingTheFacesOfALabelGivesTheStatusOfEachRefusal) {
  use(samples::torus());
  const Element path = builder->faceReference({1, 4, 1}), shell = shellAt(path);
  for (int mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const auto decode = [&] {
      int stack = 0, count = 0;
      const int status = DecodeRsurOnLocal(mode, solid, shell, path, stack, count, 0, 0);
      EXPECT_EQ(release(stack), status == 0 ? (mode == 1 ? 4 : 1) : 0);
      EXPECT_EQ(count, status == 0 ? 1 : 0);
      return status;
    };
    const std::int64_t before = ownAllocationCount();
    ASSERT_EQ(decode(), 0);
    const int used = static_cast<int>(ownAllocationCount() - before);
    ASSERT_GT(used, 0);

    // Each refusal fails the decoding, which leaves neither copies nor an open branch behind it.
    std::set<int> codes;
    for (int n = 1; n <= used; ++n) {
      SCOPED_TRACE("with allocation " + std::to_string(n) + " refused");
      takeReports();
      const int elements = standin::elementCount();
      int status = 0;
      failOwnAllocation(n);
      EXPECT_NO_THROW(status = decode());
      ASSERT_TRUE(ownAllocationFailed());
      failOwnAllocation(0);
      EXPECT_NE(status, 0);
      EXPECT_EQ(standin::elementCount(), elements);
      expectAtRest();
      for (const standin::SentReport& report : takeReports())
        if (report.text == "erreur DecodeRsurOnLocal ;") codes.insert(report.code);
    }
    // The room of the sets, then, for copies, the list that notes them.
    EXPECT_TRUE(codes.contains(90360036));
    EXPECT_EQ(codes.contains(90160036), mode == 2);
  }
}

TEST_F(AimedRefusalTest, AHistoryLineIsDumpedWithoutMemoryOfOurOwn) {
  RukSolOperande branch{nullptr, -4, solid, 1, 3};
  const RukSolHistoLine line{2, &branch, nullptr, 6};
  RukUnicodeString text;
  const std::int64_t before = ownAllocationCount();
  EXPECT_EQ(Dump(&line, text), 0);
  EXPECT_EQ(ownAllocationCount(), before);
  EXPECT_STREQ(text.ConvertToChar(),
               " Ligne de l'historique correspondant a ibran 6 \n Code operatoire = 2 \n"
               "Operande de gauche de type ibran: 4 \nOperande de droite  vide  \n");
}

// Made plain by the host's debugging flag, a smart solid first lists its forms; without room for that list it is left
// whole, and the failure is that of the step that makes it plain.
TEST_F(AimedRefusalTest, ASolidThatCannotListItsFormsIsNotMadePlain) {
  standin::services().simulateUnSmart = true;
  const auto smartSolid = [&] {
    samples::SolidBuilder builder;
    builder.cuboid({}, {1, 1, 1});
    builder.cuboid({2, 0, 0}, {1, 1, 1});
    const Element smart = builder.finish(samples::oneSidedHistory(2), samples::cubesInRow(2).pieces).solid;
    builder.branchForm(samples::leaf(2), {samples::cuboid().pieces[0]});
    csgecs(smart, StatusBit::UpToDate, 255, error);
    return smart;
  };
  Element smart = smartSolid();
  const std::int64_t before = ownAllocationCount();
  ASSERT_EQ(PutSolideDEquerre(1, smart), 0);
  const int used = static_cast<int>(ownAllocationCount() - before);

  std::set<int> codes;
  for (int n = 1; n <= used; ++n) {
    SCOPED_TRACE("with allocation " + std::to_string(n) + " refused");
    smart = smartSolid();
    const std::size_t forms = chainOf(smart, Chain::ResolvedForms).size();
    ASSERT_GT(forms, 1u);
    takeReports();
    int status = 0;
    failOwnAllocation(n);
    EXPECT_NO_THROW(status = PutSolideDEquerre(1, smart));
    ASSERT_TRUE(ownAllocationFailed());
    failOwnAllocation(0);
    const Reports reports = takeReports();
    if (status == 0) continue;  // the clean-up traces what it could not check and goes on
    EXPECT_EQ(status, 36);
    codes.insert(reports.back().code);
    if (reports.back().code == 90080036) {
      EXPECT_EQ(chainOf(smart, Chain::ResolvedForms).size(), forms);
    }
  }
  // The forms' own clean-up, then the list of forms to take off.
  EXPECT_EQ(codes, (std::set<int>{90060036, 90080036}));
}

/// The reports of one failed run, as "code text".
std::vector<std::string> reportsOfRun() {
  std::vector<std::string> texts;
  for (const standin::SentReport& report : takeReports())
    texts.push_back(std::to_string(report.code) + " " + report.text);
  return texts;
}

/// Runs `attempt` with each of our own allocations that a whole run makes refused in turn, and gives the reports of
/// each run that failed.
template <class Attempt>
std::set<std::vector<std::string>> reportsOfEachRefusal(Attempt attempt) {
  const std::int64_t start = ownAllocationCount();
  EXPECT_EQ(attempt(), 0);
  const int used = static_cast<int>(ownAllocationCount() - start);
  std::set<std::vector<std::string>> failures;
  for (int n = 1; n <= used; ++n) {
    SCOPED_TRACE("with allocation " + std::to_string(n) + " refused");
    takeReports();
    int status = 0;
    failOwnAllocation(n);
    EXPECT_NO_THROW(status = attempt());
    const bool reached = ownAllocationFailed();
    failOwnAllocation(0);
    if (!reached) break;  // a first run also makes what lasts
    if (status != 0) failures.insert(reportsOfRun());
  }
  return failures;
}

std::string icod(int status, int step, const std::string& routine) {
  return std::to_string(status) + " " + icodText(step, routine);
}

// An edge shorter than the merge distance is collapsed, then every vertex is placed: both steps of the borders'
// regularisation fail with 36 when they cannot have their lists of edges, and so does the run.
TEST_F(AimedRefusalTest, RegularisingBordersWithoutMemoryOfOurOwnFailsTheRun) {
  const Element plate = samples::prism({{{0, 0}, {10, 0}, {10, 10}, {0.002, 10}, {0, 10}}}, 4).solid;
  const auto failures = reportsOfEachRefusal([&] {
    meshtest::presetDisplay();
    meshtest::setOptions(
        {{mesher::Option::Mode, 1}, {mesher::Option::Borders, 1}, {mesher::Option::TolerateFailures, 0}});
    const standin::LiveCounts before = standin::live();
    int status = 0;
    {
      meshtest::MeshRun run{plate, 0.1};
      if ((status = run.error) == 0) standin::erase(run.out4.table<mesher::FaceResult>()[1].result);
    }
    EXPECT_EQ(standin::live(), before);
    return status;
  });
  const std::vector<std::string> collapse{icod(36, 0, "YSYRG6"), icod(36, 1, "YSYNEU"), icod(36, 8, "YSYMSH")};
  const std::vector<std::string> placement{icod(36, 0, "YSYRG5"), icod(36, 2, "YSYNEU"), icod(36, 8, "YSYMSH")};
  EXPECT_TRUE(failures.contains(collapse));
  EXPECT_TRUE(failures.contains(placement));
}

// A cell with a hole is triangulated as a face of its own; without room for it the copy is not made.
TEST_F(AimedRefusalTest, TriangulatingACellWithAHoleWithoutMemoryOfOurOwnMakesNoCopy) {
  const samples::Sample plate =
      samples::prism({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}}, 5);
  ASSERT_EQ(ysyvin(mesher::ScopeMode::Outermost, error), 0);
  ysyohl(0, 0, error);
  meshtest::setOptions({{mesher::Option::PointData, mesher::PointBit::All}});
  {
    meshtest::MeshRun run{plate.solid, 0.1, 0, {plate.faces[0]}};
    ASSERT_EQ(run.error, 0);
    int table = run.out4.table<mesher::FaceResult>()[1].result;
    // An ended copy leaves what a failed one leaves: the tables that its scope holds.
    std::optional<int> tablesLeft;
    const auto failures = reportsOfEachRefusal([&] {
      const int tables = standin::live().tables;
      int copy = -1;
      const int status = yszetr(table, copy, error);
      EXPECT_EQ(copy != 0, status == 0);
      if (copy != 0) {
        EXPECT_EQ(yszend(copy, error), 0);
      }
      if (!tablesLeft) tablesLeft = standin::live().tables - tables;
      EXPECT_EQ(standin::live().tables - tables, *tablesLeft);
      return status;
    });
    const std::vector<std::string> general{icod(36, 0, "YSZBMI"), icod(36, 1, "YSZMTR"), icod(4775, 17, "YSZETR")};
    EXPECT_TRUE(failures.contains(general)) << ::testing::PrintToString(failures);
    EXPECT_EQ(yszend(table, error), 0);
  }
  ysyvou(error);
}

// A run in mode 2 with shared edges undoes the tangles of each patch's borders, then lists the links of each edge:
// without room of our own for either, the routine that does it fails with 36 at its first step, and so does the run.
TEST_F(AimedRefusalTest, PatchesAndSharedEdgesWithoutMemoryOfOurOwnFailTheRun) {
  const samples::Sample block = samples::freeFormBlock(3, 2);
  ASSERT_EQ(ysyvin(mesher::ScopeMode::Outermost, error), 0);
  ysyohl(1, 0, error);
  // Without curves, a shared edge is recorded by the name of one of its links, which the other face finds by listing
  // the links of its edge.
  standin::edgeAnswers().linksWithoutCurves = true;
  const auto failures = reportsOfEachRefusal([&] {
    meshtest::setOptions(
        {{mesher::Option::PointData, mesher::PointBit::Coordinates}, {mesher::Option::SharedEdges, 1}});
    meshtest::MeshRun run{block.solid, 0.5, 0, block.faces};
    return run.error;
  });
  std::set<std::string> first;
  for (const std::vector<std::string>& reports : failures)
    if (!reports.empty()) first.insert(reports.front());
  EXPECT_TRUE(first.contains(icod(36, 0, "YSYMI2"))) << ::testing::PrintToString(failures);
  EXPECT_TRUE(first.contains(icod(36, 0, "YSYF21"))) << ::testing::PrintToString(first);
  ysyvou(error);
}

}  // namespace
}  // namespace yelt::sweeps
