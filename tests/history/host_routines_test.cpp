/*
 * Checks routines that follow the host's calling rules: gcwccv, which joins curves into one
 * composite curve, gicinb, which prepares a solid's identities and branch form, and girkrs. The
 * join helper holds the rules common to the gcwccv calls, while tests read the details of a
 * refusal from the shared record gmacer right after the call that wrote it.
 */
#include "history/host_routines.h"

#include <utility>

#include "history/forms/form_access.h"
#include "platform/system.h"
#include "samples/shapes.h"
#include "samples/solids.h"
#include "standin/entities/standing.h"
#include "standin/geometry/curve.h"
#include "support/shared_blocks.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {
namespace {

using platform::gmacer;

struct HostRoutines : HostTest {
  static Element line(const Vec3& from, const Vec3& to) { return standin::createCurve(samples::segment(from, to)); }

  /// The error word.
  int join(const Ints& curves) {
    const int before = standin::elementCount();
    const int result = gcwccv(1, static_cast<int>(curves.size()), curves.data(), composite, error);
    EXPECT_EQ(result, error != 0);
    // An element may appear only on success, so a refused join must leave the count as it was.
    EXPECT_EQ(standin::elementCount() == before, error != 0);
    // Only a failed call is ended, with its error word, before it is closed.
    EXPECT_EQ(std::exchange(standin::endedCalls(), {}), error != 0 ? Ints{error} : Ints{});
    return error;
  }

  // Copies the numbers that go with the latest error, since gmacer is shared and a later call can
  // overwrite them.
  static Ints explanation() { return {gmacer.integers, gmacer.integers + gmacer.integerCount}; }

  Element composite = 0;
};

TEST_F(HostRoutines, ShuffledSidesOfASquareGiveOneCompositeCurve) {
  const Ints sides{line({0, 0, 0}, {9, 0, 0}), line({0, 9, 0}, {9, 9, 0}), line({0, 9, 0}, {0, 0, 0}),
                   line({9, 9, 0}, {9, 0, 0})};
  failEachAllocation([&] {
    const int failed = join(sides) != 0;
    EXPECT_EQ(failed, standin::allocationFailed());
  });
  EXPECT_EQ(typeOf(composite), ElementType::CompositeCurve);
  // The name is padded to eight characters, so it is read by length and not up to a terminator.
  EXPECT_EQ(std::string(gmacer.routine, 8), "GCWCCV  ");
  EXPECT_EQ(platform::ensor[platform::decalv[3] + 36], 255);
  for (Element side : sides) EXPECT_TRUE(standin::Curve::of(side));

  const Vec3 corners[] = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}, {0, 0, 0}};
  const Ints members = chainOf(composite, Chain::Members);
  ASSERT_EQ(members.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The flag tells whether a member runs against the composite, and then its start is at
    // parameter 1. The side stored from (9, 9) to (9, 0) comes second with flag 1, so its
    // parameter 1 gives the corner (9, 0).
    const int reversed = platform::flalec(blockOf(composite, Block::Header).from(2).data(), i + 1);
    EXPECT_TRUE(isNear(standin::Curve::of(members[i])->pointAt(reversed), corners[i]));
    EXPECT_TRUE(isNear(standin::Curve::of(members[i])->pointAt(1 - reversed), corners[i + 1]));
  }
}

TEST_F(HostRoutines, WhatCannotBeJoinedIsExplained) {
  const Element curve = line({0, 0, 0}, {9, 0, 0});
  EXPECT_EQ(join({curve, line({0, 5, 0}, {9, 5, 0})}), 2034);
  EXPECT_EQ(join({}), 2033);
  EXPECT_EQ(explanation(), Ints{0});
  const Element cone = primitiveWith(PrimitiveType::Cone);
  EXPECT_EQ(join({curve, cone}), 27);
  // The refused element is given with its type and subtype.
  EXPECT_EQ(explanation(), (Ints{cone, 255, 9}));
  EXPECT_EQ(join({standin::create(ElementType::Curve)}), 2999);

  standin::entity(curve).area = standin::createWorkspace().set;
  EXPECT_EQ(join({curve}), 15);
  // The obstacles pile up from here: earlier ones stay in place, and the newest decides the code.
  // The reference lets later lines change the attached record directly.
  standin::Standing& standing = standin::attach(curve, standin::Standing{.isProtected = true});
  EXPECT_EQ(join({curve}), 16);
  standin::entity(curve).forbiddenActions = {"ERASE   "};
  EXPECT_EQ(join({curve}), 417);
  // The record can hold another number than the error word, here 449 against 417.
  EXPECT_EQ(gmacer.error, 449);
  standing.pointAnswers = {0, 12};
  join({curve});
  EXPECT_EQ(gmacer.error, 12);
  standing.usable = false;
  EXPECT_EQ(join({curve}), 6);

  stateWord(158) = 1;
  EXPECT_EQ(join({curve}), 2002);
  stateWord(157) = 2;
  platform::ensor[platform::decalv[3] + 34] = 1;
  EXPECT_EQ(join({curve}), 48);
  // The same call now answers 2001 instead of 48, because the one before it changed the shared
  // state.
  EXPECT_EQ(join({curve}), 2001);
}

TEST_F(HostRoutines, OnlyALonePrimitiveGetsItsBranchForm) {
  for (int count : {1, 2}) {
    const Element solid = samples::cubesInRow(count, {.placement = {}, .smart = false}).solid;
    ASSERT_EQ(gicinb(1, solid, error), 0);
    // There is one identity per primitive, but a form only for a count of 1: 2 - 1 gives one form,
    // 2 - 2 none.
    EXPECT_EQ(blockOf(solid, Block::SmartShape).units(), count);
    EXPECT_EQ(std::ssize(formsAfterHolder(solid)), 2 - count);
  }
  EXPECT_EQ(gicinb(1, standin::create(ElementType::Point), error), 1);
  EXPECT_EQ(takeReports().back(), (standin::SentReport{3999, "GICINB ;"}));

  int output = 1;
  // The return value 0 does not mean success here; the error word says 333 and the output is
  // cleared.
  EXPECT_EQ(girkrs(0, 0, output, error), 0);
  EXPECT_EQ((Ints{output, error}), (Ints{0, 333}));
}

}  // namespace
}  // namespace yelt
