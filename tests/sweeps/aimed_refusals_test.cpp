// Our own allocations refused one at a time in routines that no road takes with the lists that they need.
#include <set>

#include "history/records/solid_status.h"
#include "primitives/kinds/operand.h"
#include "primitives/queries/repair.h"
#include "primitives/references/resolution.h"
#include "samples/builder.h"
#include "standin/base/services.h"
#include "support/element_stack.h"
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

}  // namespace
}  // namespace yelt::sweeps
