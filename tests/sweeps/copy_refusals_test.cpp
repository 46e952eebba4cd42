// Copies of the exported classes with our own allocations refused one at a time. A copy that cannot have its memory
// comes out in the state of an object whose own making failed, and says so as that object does; one that shares what
// it owns allocates nothing.
#include <functional>

#include "breps/tables/creation.h"
#include "primitives/features/chamfer_constraints.h"
#include "primitives/features/draft_constraints.h"
#include "primitives/features/fillet.h"
#include "primitives/features/limits.h"
#include "primitives/features/walls.h"
#include "primitives/kinds/contours.h"
#include "primitives/kinds/operand.h"
#include "primitives/kinds/transformation.h"
#include "primitives/references/pointer_lists.h"
#include "tests/primitives/features/feature_fixture.h"
#include "tests/sweeps/own_memory.h"

namespace yelt::sweeps {
namespace {

std::int64_t allocationsOf(const std::function<void()>& work) {
  const std::int64_t before = ownAllocationCount();
  work();
  return ownAllocationCount() - before;
}

bool sent(const Reports& reports, const standin::SentReport& wanted) {
  return std::find(reports.begin(), reports.end(), wanted) != reports.end();
}

class CopyRefusalTest : public FeatureTest {
 protected:
  /// Refuses in turn each allocation of a copy construction, then of an assignment to an object from `blank`, and
  /// hands what came out to `failed`, with the reports sent meanwhile.
  template <class T>
  void refuseEach(const T& original, const std::function<std::unique_ptr<T>()>& blank,
                  const std::function<void(T&, const Reports&)>& failed) {
    for (const bool assigning : {false, true}) {
      SCOPED_TRACE(assigning ? "assignment" : "construction");
      // The target is made before the count starts.
      const auto copy = [&](int refused) {
        std::unique_ptr<T> target = assigning ? blank() : nullptr;
        failOwnAllocation(refused);
        const std::int64_t before = ownAllocationCount();
        if (assigning)
          *target = original;
        else
          target = std::make_unique<T>(original);
        return std::pair{std::move(target), ownAllocationCount() - before};
      };
      const std::int64_t used = copy(0).second;
      ASSERT_GT(used, 0);
      for (int n = 1; n <= used; ++n) {
        SCOPED_TRACE("with allocation " + std::to_string(n) + " refused");
        takeReports();
        std::unique_ptr<T> made;
        EXPECT_NO_THROW(made = copy(n).first);
        ASSERT_TRUE(ownAllocationFailed());
        failOwnAllocation(0);
        failed(*made, takeReports());
      }
    }
  }

  /// A reference from one face, which holds its lists from the start.
  RukSolRsur* faceReference() const { return new RukSolRsur(-5, cuboid.faces[0], model, solid); }
};

// A reference that has its lists answers as one whose lists could not be had.
void expectFailedReference(RukSolPath& reference, const Reports& reports) {
  RukRawCollint elements, cards;
  int count = 0;
  EXPECT_EQ(reference.GetAssociatedBrep(&elements, &cards, count), 27);
  EXPECT_EQ(elements.Size(), 0);
  EXPECT_TRUE(sent(reports, {36, "Echec Allocation BrepElem ou BrepConnexCard;"}));
}

TEST_F(CopyRefusalTest, AReferenceWithoutRoomForItsListsFailsItsCheck) {
  const std::unique_ptr<RukSolRsur> original{faceReference()};
  refuseEach<RukSolRsur>(
      *original, [&] { return std::make_unique<RukSolRsur>(model, solid, plainFace(2)); }, expectFailedReference);
  EXPECT_EQ(resolve(*original), (Resolved{0, 1, {cuboid.faces[0]}, {1}}));

  // One made from a path element looks its lists up again when it is next asked.
  RukSolRsur named{model, 0, face(2)};
  const Resolved found = resolve(named);
  ASSERT_EQ(std::pair(found.status, found.count), std::pair(0, 1));
  refuseEach<RukSolRsur>(
      named, [&] { return std::make_unique<RukSolRsur>(model, 0, face(3)); },
      [&](RukSolRsur& copy, const Reports& reports) {
        EXPECT_EQ(reports, Reports{});
        EXPECT_EQ(resolve(copy), found);
      });

  // A parent that cannot copy its reference holds nothing, or a reference that has failed its check.
  const RukSolPrimParent parent{faceReference(), 0};
  refuseEach<RukSolPrimParent>(
      parent, [] { return std::make_unique<RukSolPrimParent>(nullptr, 7); },
      [](RukSolPrimParent& copy, const Reports& reports) {
        RukSolPath* reference = nullptr;
        if (copy.GetPath(reference) == 0) return expectFailedReference(*reference, reports);
        int type = 0;
        EXPECT_EQ(copy.GetParentType(type), kResultFail);
        EXPECT_EQ(copy.element(), 0);
        EXPECT_TRUE(sent(reports, {36, "Erreur Cstr 2 RukSolPrimParent "}));
      });
}

TEST_F(CopyRefusalTest, AConstraintWithoutRoomForItsPartsIsNotReady) {
  const RukSolChamferCstDistDist chamfer{solid, feature, 1, 1, faceReference(), 2, 3};
  refuseEach<RukSolChamferCstDistDist>(
      chamfer, [&] { return std::make_unique<RukSolChamferCstDistDist>(solid, feature, 1, 1, nullptr, 0, 0); },
      [](RukSolChamferCstDistDist& copy, const Reports& reports) {
        RukSolPath* reference = nullptr;
        if (copy.GetPath(1, reference) == 0) return expectFailedReference(*reference, reports);
        int count = -1;
        EXPECT_EQ(copy.GetNbPath(count), 161);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(sent(reports, {9002, "RukSolChamferContrainte::RukSolChamferContrainte"}));
      });

  const RukSolFilletCstRedge fillet{solid, feature, FilletVariable, 1, faceReference(), 1, 2, new CstRayon[2]};
  refuseEach<RukSolFilletCstRedge>(
      fillet,
      [&] { return std::make_unique<RukSolFilletCstRedge>(solid, feature, FilletRolling, 1, nullptr, 0, 0, nullptr); },
      [](RukSolFilletCstRedge& copy, const Reports& reports) {
        RukSolPath* reference = nullptr;
        if (copy.GetPath(1, reference) == 0) return expectFailedReference(*reference, reports);
        int type = 0, count = 0;
        CstRayon* radii = nullptr;
        EXPECT_NE(copy.GetCstRadius(type, count, radii), 0);
        EXPECT_TRUE(sent(reports, {90010036, "Erreur Constructeur RukSolFilletCstRedge "}));
      });

  // Without a state of its own, a trim constraint that cannot keep its faces has none.
  RukSolRsur* faces[] = {faceReference(), faceReference()};
  const RukSolTrimContrainte trim{1, 2, faces};
  refuseEach<RukSolTrimContrainte>(
      trim, [] { return std::make_unique<RukSolTrimContrainte>(2, 0, nullptr); },
      [](RukSolTrimContrainte& copy, const Reports& reports) {
        int count = -1;
        EXPECT_EQ(copy.GetNbInit(count), 0);
        if (count == 0) {
          EXPECT_TRUE(sent(reports, {90020036, "Erreur Constructeur RukSolTrimContrainte "}));
          return;
        }
        ASSERT_EQ(count, 2);
        RukSolRsur* kept[2] = {};
        RukSolRsur** array = kept;
        ASSERT_EQ(copy.GetInit(array), 0);
        EXPECT_TRUE(kept[0]->IsValid() == 27 || kept[1]->IsValid() == 27);
      });

  // References to path elements hold no lists until they are resolved, so that only their own objects are refused.
  RukSolPrimParent* neutrals[] = {new RukSolPrimParent(nullptr, cuboid.faces[0])};
  RukSolRsur* drafted[] = {new RukSolRsur(model, solid, plainFace(2)), new RukSolRsur(model, solid, plainFace(3))};
  const double direction[] = {0, 0, 1};
  const RukSolDraftContrainte draft{solid, feature, 1, 1, 1, neutrals, 2, drafted, 5, 0, direction};
  refuseEach<RukSolDraftContrainte>(
      draft,
      [&] {
        return std::make_unique<RukSolDraftContrainte>(solid, feature, 1, 1, 0, nullptr, 0, nullptr, 5, 0, direction);
      },
      [](RukSolDraftContrainte& copy, const Reports& reports) {
        int neutralCount = -1, faceCount = -1;
        EXPECT_EQ(copy.GetNbNeutre(neutralCount), 0);
        EXPECT_EQ(copy.GetNbInit(faceCount), 0);
        EXPECT_EQ((Ints{neutralCount, faceCount}), (Ints{0, 0}));
        EXPECT_NE(copy.CheckNeutral(), 0);
        EXPECT_TRUE(sent(reports, {90010036, "Erreur Constructeur DraftContrainte "}) ||
                    sent(reports, {90020036, "Erreur Constructeur DraftContrainte "}));
      });

  const RukSolThicknessContrainte thickness{model, solid, feature, new RukSolRsur(model, solid, plainFace(4)), 2};
  refuseEach<RukSolThicknessContrainte>(
      thickness, [&] { return std::make_unique<RukSolThicknessContrainte>(model, solid, feature, nullptr, 0); },
      [](RukSolThicknessContrainte& copy, const Reports& reports) {
        int count = -1;
        EXPECT_EQ(copy.GetNbFace(count), 0);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(sent(reports, {96010036, "Erreur Constructeur DraftContrainte "}));
      });
}

TEST_F(CopyRefusalTest, AKindWithoutRoomForWhatItOwnsIsNotReady) {
  const std::unique_ptr<RukModelFillet> fillet = apply<RukModelFillet>(
      26, samples::filletParameters({{{samples::edgeFillet(1, 2), samples::edgeFillet(2, 3)}}}), edges(2));
  ASSERT_TRUE(fillet);
  refuseEach<RukModelFillet>(
      *fillet, [&] { return std::make_unique<RukModelFillet>(model, solid, feature); },
      [](RukModelFillet& copy, const Reports& reports) {
        int count = -1;
        if (copy.GetNbCst(count) == 27) {
          EXPECT_EQ(count, -1);
          return;
        }
        // A constraint that could not copy its references is not ready, and says so.
        ASSERT_EQ(count, 2);
        int notReady = 0;
        for (int number : {1, 2}) {
          RukSolFilletContrainte* constraint = nullptr;
          ASSERT_EQ(copy.GetCst(number, constraint), 0);
          int type = 0, radii = 0;
          CstRayon* records = nullptr;
          notReady += dynamic_cast<RukSolFilletCstRedge&>(*constraint).GetCstRadius(type, radii, records) != 0;
        }
        EXPECT_EQ(notReady, 1);
        EXPECT_TRUE(sent(reports, {90010036, "Erreur Constructeur RukSolFilletCstRedge "}));
      });
  int count = 0;
  EXPECT_EQ(fillet->GetNbCst(count), 0);
  EXPECT_EQ(count, 2);

  // Two domains over five lines.
  BlockBytes parameters;
  for (int offset = 8; offset < 144; offset += 8) parameters.reals(offset, {1.0 * offset});
  const Element prismElement =
      add(PrimitiveType::Prism, parameters.words(144, {2, 3, 2}), newElements(5, ElementType::Line));
  const std::unique_ptr<RukModelPrism> prism = open<RukModelPrism>(prismElement);
  ASSERT_TRUE(prism);
  refuseEach<RukModelPrism>(
      *prism, [&] { return std::make_unique<RukModelPrism>(model, solid, prismElement); },
      [](RukModelPrism& copy, const Reports&) {
        int elements = -1, domains = -1;
        EXPECT_EQ(copy.GetNbProf(elements, domains), 27);
        EXPECT_EQ(elements, -1);
      });

  // A mirror whose plane is a reference.
  const Element mirrorElement =
      add(PrimitiveType::Transformation, BlockBytes{}.words(28, {2, 0, 1, 0, 4, 0}), {face(1)});
  const std::unique_ptr<RukModelTransfor> mirror = open<RukModelTransfor>(mirrorElement);
  ASSERT_TRUE(mirror);
  RukSolPrimParent* plane = nullptr;
  ASSERT_EQ(mirror->GetMirrorPlane(plane), 0);
  ASSERT_TRUE(plane->reference());
  refuseEach<RukModelTransfor>(
      *mirror, [&] { return std::make_unique<RukModelTransfor>(model, solid, mirrorElement); },
      [](RukModelTransfor& copy, const Reports&) {
        RukSolPrimParent* copied = nullptr;
        EXPECT_EQ(copy.GetMirrorPlane(copied), 27);
        EXPECT_EQ(copy.IsMirror(), 27);
      });
}

TEST_F(CopyRefusalTest, ATopologyWithoutRoomForItsTablesFailsForGood) {
  RukTopoloAccess topology{cuboid.pieces[0], 1, 0};
  ASSERT_EQ(topology.InitTopolo(), 1);
  refuseEach<RukTopoloAccess>(
      topology, [&] { return std::make_unique<RukTopoloAccess>(cuboid.pieces[0], 1, 0); },
      [&](RukTopoloAccess& copy, const Reports& reports) {
        if (copy.InitTopolo() == 1) {
          // The geometry failed on its own.
          RukMacgeoAccess* geometry = nullptr;
          ASSERT_EQ(copy.GetMacgeo(geometry), 0);
          EXPECT_EQ(geometry->InitMacgeo(), -1);
          return;
        }
        EXPECT_EQ(copy.GetNbAretes(), 0);
        EXPECT_TRUE(sent(reports, {cuboid.pieces[0], "pb new RukTopoloAccess "}));
      });
  EXPECT_EQ(topology.GetNbAretes(), 24);
}

TEST_F(CopyRefusalTest, SharingCopiesAllocateNothing) {
  RukSolOperande operand{open(parentOf(solid, 1)).release(), 0, solid, 1, 3};
  RukSolPrimitive* primitive = nullptr;
  operand.GetPrimitive(primitive);
  ASSERT_TRUE(primitive);
  RukListPtrRukSolPath references;
  for (int n = 0; n < 40; ++n) references.Append(nullptr);

  EXPECT_EQ(allocationsOf([&] {
              RukSolOperande copy{operand};
              RukSolOperande assigned{nullptr, 2, solid, 1, 1};
              assigned = copy;
              RukSolPrimitive* shared = nullptr;
              assigned.GetPrimitive(shared);
              EXPECT_EQ(shared, primitive);
              RukListPtrRukSolPath listCopy{references};
              listCopy = references;
              EXPECT_TRUE(listCopy == references);
            }),
            0);

  // Taking a primitive over needs no memory either. The primitive goes with the last operand that holds it, whichever
  // that is; an operand assigned to itself keeps it.
  RukSolPrimitive* given = open(parentOf(solid, 1)).release();
  std::unique_ptr<RukSolOperande> first, second;
  takeReports();
  EXPECT_EQ(allocationsOf([&] {
              first = std::make_unique<RukSolOperande>(given, 0, solid, 1, 3);
              second = std::make_unique<RukSolOperande>(*first);
            }),
            0);
  EXPECT_EQ(takeReports(), Reports{});
  first.reset();
  RukSolOperande& same = *second;
  *second = same;
  RukSolPrimitive* held = nullptr;
  second->GetPrimitive(held);
  ASSERT_EQ(held, given);
  int subtype = 0;
  EXPECT_EQ(held->GetPrimitiveType(subtype), 0);
  EXPECT_EQ(subtype, PrimitiveType::Cuboid);
}

}  // namespace
}  // namespace yelt::sweeps
