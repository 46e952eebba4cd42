// What the class layer answers when its own containers cannot grow. It replaces the global allocator, which is why it
// is a program of its own: the others keep the sanitizers' checks of new and delete.

#include <numeric>

#include "history/forms/face_labels.h"
#include "primitives/features/chamfer.h"
#include "primitives/features/draft.h"
#include "primitives/features/fillet.h"
#include "primitives/features/limits.h"
#include "primitives/features/roles.h"
#include "primitives/features/walls.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/queries/history_lines.h"
#include "primitives/queries/migration.h"
#include "primitives/references/edge_chains.h"
#include "primitives/references/factories.h"
#include "primitives/references/labels.h"
#include "primitives/references/path.h"
#include "primitives/references/resolution.h"
#include "primitives/references/support_faces.h"
#include "samples/features.h"
#include "samples/histories.h"
#include "samples/shapes.h"
#include "samples/solids.h"
#include "standin/geometry/curve.h"
#include "tests/primitives/features/feature_fixture.h"
#include "tests/refused_allocations.h"

namespace {

// The length of the lists that are meant to be refused. Where an int has four bytes, a list of
// this many takes 4000 bytes. Shortening it may drop such lists below the size from which the
// allocator refuses, which the assertion guards for ints.
constexpr int kLongList = 1000;
static_assert(kLongList * sizeof(int) >= yelt::refusals::kLargeBytes, "only the long lists are refused");

}  // namespace

namespace yelt {
namespace {

/// Refuses the first long list that `succeeds` asks for, then the second, and so on. Gives all the reports' codes.
template <class Attempt>
Ints codesOfEachRefusal(Attempt succeeds) {
  // Each round lets one more long list through. With two lists, round 0 refuses the first, round 1
  // the second, and round 2 refuses nothing and ends the loop. The attempt must therefore be
  // repeatable, and it must ask for a finite number of long lists. The codes are collected once at
  // the end, so they cover all the rounds in order, including the last.
  for (int granted = 0;; ++granted) {
    refusals::largeAllocationsBeforeRefusal = granted;
    const bool succeeded = succeeds();
    // The counter drops below zero when a list has been refused. Setting it back to -1 in the same
    // step switches refusals off, so that the test's own allocations go through.
    const bool refused = std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
    // An attempt must fail exactly when something was refused. An error that is swallowed and a
    // failure without a refusal both show up here.
    EXPECT_NE(succeeded, refused);
    if (!refused) return takeCodes();
  }
}

/// Whether some long list was refused, and each refusal gave `code`.
bool eachIs(const Ints& codes, int code) { return !codes.empty() && codes == Ints(codes.size(), code); }

using OutOfMemoryTest = PrimitiveTest;
using ReferencesOutOfMemoryTest = ReferenceTest;
class FeaturesOutOfMemoryTest : public FeatureTest {
 protected:
  // The stand-in's trace and dump have their room, so that only the library's own lists are refused.
  FeaturesOutOfMemoryTest() {
    // Growing either buffer during an attempt could itself be a long allocation, and would then be
    // counted and refused in place of one of the library's.
    standin::services().trace.reserve(4 * kLongList);
    standin::services().dump.reserve(1 << 22);
  }

  /// Whether the feature opens and gives its constraint count.
  template <class Kind>
  bool opensWith(Element feature, int& count) {
    const std::unique_ptr<Kind> opened = open<Kind>(feature);
    // The count is only asked for once the feature has opened, so a failed attempt leaves `count`
    // as it was.
    return opened && opened->GetNbCst(count) == 0;
  }

  /// The one constraint of a fillet that rolls on `count` edges, which `rollingFillet` keeps.
  RukSolFilletCstRedge& rollingOn(int count) {
    // The fillet has one constraint that lists the ranks 1 to `count`, with as many edges as
    // parents.
    std::vector<int> ranks(count);
    std::iota(ranks.begin(), ranks.end(), 1);
    rollingFillet = apply<RukModelFillet>(PrimitiveType::Fillet,
                                          samples::filletParameters({{{samples::rollingFillet(ranks)}}}), edges(count));
    RukSolFilletContrainte* constraint = nullptr;
    EXPECT_EQ(rollingFillet->GetCst(1, constraint), 0);
    // The cast to a reference throws if the constraint is of another kind, so the caller never
    // gets a null. The result belongs to the fillet and is gone once `rollingOn` is called again
    // or the fixture ends.
    return dynamic_cast<RukSolFilletCstRedge&>(*constraint);
  }

  // Owns the fillet behind the reference that `rollingOn` returns.
  std::unique_ptr<RukModelFillet> rollingFillet;
};

TEST_F(OutOfMemoryTest, ContourKindsFailTheirInitialisation) {
  // The sweep needs the most parents: a reference element, an axis, 1000 elements for the centre
  // curve and 1000 for the profile, 2002 in all.
  const Ints curves = newElements(2 + 2 * kLongList, ElementType::Line);
  // Each refusal leaves a code of the kind's own and then 9005027. Four codes thus mean two long
  // lists, as for the prism and the sweep, and two codes mean one, as for the pipe and the vase.
  // The prism's block ends 2000 bytes after its domain count, which is one word for the size of
  // each of 1000 domains.
  const struct {
    int subtype;
    BlockBytes parameters;
    Ints codes;
  } kinds[] = {
      {4, BlockBytes{146 + 2 * kLongList}.words(144, {kLongList}), {90040036, 9005027, 90070036, 9005027}},
      {8, BlockBytes{40}, {90040036, 9005027}},
      {10, BlockBytes{128}, {90040036, 9005027}},
      {24, BlockBytes{48}.words(30, {kLongList}).words(42, {kLongList}), {90060036, 9005027, 90080036, 9005027}},
  };
  for (const auto& kind : kinds) {
    // The element is made once, outside the attempt, so that only opening it is repeated with a
    // refusal.
    const Element primitive = add(kind.subtype, kind.parameters, curves);
    EXPECT_EQ(codesOfEachRefusal([&] { return open(primitive) != nullptr; }), kind.codes) << kind.subtype;
  }
}

TEST_F(OutOfMemoryTest, TheFacesOfALongSkinAreCountedWithoutAList) {
  // Each face has three sides, and each of the faces after the first shares one with the faces before it.
  const Ints sides = newElements(3, ElementType::LineEdge);
  Ints faces(kLongList);
  // All the faces get the same three edges as parents.
  for (Element& face : faces) face = elementWithParents(ElementType::Face, sides);
  const Element skin = elementWithParents(ElementType::Skin, faces);

  int faceCount = 0, edgeCount = 0;
  EXPECT_EQ(codesOfEachRefusal([&] { return GetNbJrelBipare(skin, faceCount, edgeCount) == 0; }), Ints{});
  EXPECT_EQ(faceCount, kLongList);
  // The expected number is 3 + 999 = 1002, although there are only three distinct edges: the count
  // is not one of distinct edges.
  EXPECT_EQ(edgeCount, 3 + (kLongList - 1));
}

TEST_F(OutOfMemoryTest, ALongNameThatCannotBeCopiedGivesItsStatus) {
  const Element primitive = add(PrimitiveType::Cuboid);
  const std::string stored(kLongList * sizeof(int), 'N');
  standin::setBlockBytes(primitive, Block::Name, stored.data(), stored.size());

  // Starts with some text, so that the empty name expected after the refusal shows that the old
  // one was cleared and not kept.
  RukUnicodeString name{"old"};
  refusals::largeAllocationsBeforeRefusal = 0;
  EXPECT_EQ(RukSolPrimitive::GetName(solid, primitive, name), 36);
  // Reading -1 proves that the refusal took place, and writing it back lets the second `GetName`
  // have its memory.
  EXPECT_EQ(std::exchange(refusals::largeAllocationsBeforeRefusal, -1), -1);
  EXPECT_STREQ(name.ConvertToChar(), "");
  EXPECT_EQ(RukSolPrimitive::GetName(solid, primitive, name), 0);
  EXPECT_EQ(name.ConvertToChar(), stored);
}

TEST_F(OutOfMemoryTest, HistoryQueriesGiveTheirStatus) {
  // Replaces the fixture's solid, so the primitives added below belong to the one with the long
  // history.
  solid = samples::solidWithHistory(samples::oneSidedHistory(kLongList + 1));
  standin::appendToChain(Chain::ResolvedForms, solid, standin::create(ElementType::ClosedForm, FormKind::Holder));
  add(PrimitiveType::Cuboid);
  const Element fillet = add(PrimitiveType::Fillet);

  Ints lines(5 * kLongList);
  int branch = 0;
  EXPECT_EQ(codesOfEachRefusal([&] { return GetYeltHistory(solid, lines.data()) == 0; }), (Ints{91010027, 90040027}));
  EXPECT_EQ(codesOfEachRefusal([&] { return GetHistory(solid, lines.data()) == 0; }), Ints{92040004});
  EXPECT_EQ(codesOfEachRefusal([&] { return CoBrancheContextuelle(solid, fillet, 0, 0, branch) == 0; }),
            (Ints{9004027, 92040004, 9005027}));
  // The answer of an undisturbed call is -1 here, so that value and not 0 counts as success.
  EXPECT_EQ(codesOfEachRefusal([&] { return GetDownStreamOperator(solid, 2, 0) == -1; }),
            (Ints{90030036, 92040004, 90030004}));

  int count = kLongList;
  // Three ints for each of 1000 lines. Only the first line is written out; the language sets the
  // remaining ints to zero. The array is released below through the same variable that the query
  // was given.
  int* rows = new int[3 * kLongList]{HistoryLine::kPassThrough, 1, 2};
  EXPECT_EQ(codesOfEachRefusal([&] { return GetYeltHistoryWithoutTri(3, count, rows) == 0; }),
            (Ints{90020036, 90020036}));
  delete[] rows;
}

TEST_F(OutOfMemoryTest, AReferenceWithoutRoomForItsListsFailsItsCheck) {
  // Three parallel lists: 1000 elements, a card of 1 for each, and a support face for each.
  RukRawCollint elements, cards, supportFaces;
  for (int element : oneTo(kLongList)) {
    elements.Append(element);
    cards.Append(1);
    supportFaces.Append(element);
  }
  // Each refused copy leaves 36 and then 94050027. Kind -5 makes two long copies and kind -249
  // three, which gives four and six codes.
  for (const int kind : {-5, -249}) {
    const auto made = [&] {
      // Starts as null, so the delete below does nothing if the call has set no reference, and
      // frees whatever it did set.
      RukSolPath* reference = nullptr;
      const int status =
          CreateSolPathMigr(model, 0, solid, kind, &elements, &cards, &supportFaces, kLongList, reference);
      delete reference;
      return status == 0;
    };
    // An edge reference copies its support faces too.
    const Ints codes = kind == -5 ? Ints{36, 94050027, 36, 94050027} : Ints{36, 94050027, 36, 94050027, 36, 94050027};
    EXPECT_EQ(codesOfEachRefusal(made), codes) << kind;
  }
}

TEST_F(OutOfMemoryTest, TheCopiesOfAFaceReferenceHaveTheirRoomBeforeTheFirstIsMade) {
  // A single card of 1000, so the reference has one set that holds all the faces.
  RukRawCollint faces, cards{kLongList};
  for (int face : oneTo(kLongList)) faces.Append(face);
  RukSolRsur reference{model, solid, -5, &faces, &cards, 1};
  // The faces, their copies, the copies set by set, the sets' sizes and the copies' senses.
  for (int granted = 0; granted < 5; ++granted) {
    RukRawCollint made, sizes;
    // Starts at -1, so the 1 expected below must have been written by the call, which gives the
    // number of sets even when it fails.
    int count = -1;
    refusals::largeAllocationsBeforeRefusal = granted;
    EXPECT_EQ(reference.GetBrepForMigration(&made, &sizes, count), 36);
    EXPECT_EQ(std::exchange(refusals::largeAllocationsBeforeRefusal, -1), -1) << granted;
    EXPECT_EQ(count, 1);
    // Nothing half made is handed out: both output lists are still empty, whichever of the five
    // lists was refused.
    EXPECT_EQ(made.Size() + sizes.Size(), 0);
    EXPECT_EQ(takeCodes(), Ints{92040036});
  }
}

TEST_F(OutOfMemoryTest, TheLabelLookUpsWalkTheFormsWithoutListingThem) {
  const Element holder = standin::create(ElementType::ClosedForm, FormKind::Holder);
  standin::appendToChain(Chain::ResolvedForms, solid, holder);
  // Gives the holder 1000 pieces, so that a look-up that listed them first would ask for a long
  // list and be refused.
  for (int form = 0; form < kLongList; ++form)
    standin::addParent(holder, standin::create(ElementType::ClosedForm, FormKind::Piece));
  const Element face = standin::create(ElementType::Face);
  Element form = 0, primitive = 0, *faces = nullptr;
  int count = 0, svl = 0, irel = 0, key = 0, attribute = 0, sense = 0, *keys = nullptr;
  // The first form has no labels to read (the host's 1), and none numbers the face.
  EXPECT_EQ(codesOfEachRefusal([&] {
              // The elements of a braced list are evaluated from left to right, so the four
              // look-ups run in this order and so do their codes.
              const Ints statuses{GetFacesFromSvl(solid, 1, form, count, faces, keys),
                                  GetSvlFromIJrel(2, solid, 1, 0, svl, nullptr),
                                  IrelFromSolidFace(solid, face, irel, key, primitive, attribute),
                                  GetFaceOrientation(solid, face, sense)};
              // Success is these four statuses and not zeros: each look-up is meant to end without
              // finding anything. They come out in the first round, when the first long list would
              // already be refused.
              return statuses == Ints{1, 1, 3, 9007};
            }),
            (Ints{90060001, 90060001, 90070000}));
}

TEST_F(OutOfMemoryTest, BranchesAndChainsGiveTheirStatus) {
  solid = samples::solidWithHistory(samples::oneSidedHistory(kLongList + 1));
  standin::appendToChain(Chain::ResolvedForms, solid, standin::create(ElementType::ClosedForm, FormKind::Holder));
  add(PrimitiveType::Cuboid);
  const Element limit = add(PrimitiveType::SplitPlane);
  const Element path = elementWithParents(ElementType::Path, {solid, limit});
  int branch = 0, form = 0;
  EXPECT_EQ(codesOfEachRefusal([&] { return GetIbranSolFromPrim(1, solid, -1, path, branch, form) == 0; }),
            (Ints{90050036, 92040004, 90060004}));

  // Edges that touch nowhere make as many chains, in their own order.
  RukRawCollint edges, cards, ones;
  // Edge n runs from 2n to 2n + 1 on the x axis: the first covers 2 to 3, the second 4 to 5. The
  // gap of one unit keeps each edge a chain by itself.
  for (int n : oneTo(kLongList / 10)) {
    edges.Append(standin::createCurve(samples::segment({n * 2.0, 0, 0}, {n * 2.0 + 1, 0, 0})));
    ones.Append(1);
  }
  // `GetConnexEdges` gets the list itself and may reorder it, so the order it was given has to be
  // kept for comparison.
  const RukRawCollint given = edges;
  EXPECT_EQ(codesOfEachRefusal([&] { return GetConnexEdges(model, &edges, &cards) == 0; }), Ints{90030036});
  EXPECT_EQ(edges, given);
  EXPECT_EQ(cards, ones);
}

TEST_F(OutOfMemoryTest, RolesGiveTheirStatus) {
  // Half the usual length is enough here, since the records take more room than one int each.
  constexpr int kRecords = kLongList / 2;
  const std::vector<Element> paths = newElements(kRecords, ElementType::Path);
  samples::ConstraintBloc bloc;
  for (int rank : oneTo(kRecords)) bloc.records.push_back(samples::edgeFillet(rank, 1));
  const Element fillet = add(PrimitiveType::Fillet, BlockBytes{}, paths);
  // Replaces the empty block with which the fillet was added: 500 records, one for each path, each
  // with radius 1.
  standin::setBlock(fillet, Block::Parameters, samples::filletParameters({bloc}).bytes());

  int record = 0, type = 0, subKind = 0, role = 0, sign = 0, otherSign = 0;
  RukCstFilletType filletType{};
  double radius = 0;
  // How many long lists each query makes is left open. What is checked is that at least one was
  // refused and that each refusal gave the same code.
  EXPECT_TRUE(
      eachIs(codesOfEachRefusal([&] { return RoleRedgeDansFillet(fillet, paths[0], record, type) == 0; }), 9003036));
  // Asked of the same fillet. The query must still end with status 0 once nothing is refused.
  EXPECT_TRUE(eachIs(codesOfEachRefusal([&] {
                       return RolePathDansChanfrein(fillet, paths[0], record, subKind, sign, otherSign) == 0;
                     }),
                     9008));
  EXPECT_TRUE(eachIs(codesOfEachRefusal([&] {
                       return RolePathDansFillet(fillet, paths[0], 0, record, filletType, role, sign, radius) == 0;
                     }),
                     9008));
  // The outputs come from the last round, in which nothing was refused: the first path is found in
  // record 1, with role 1 and radius 1.
  EXPECT_EQ((std::vector<double>{1.0 * record, 1.0 * role, radius}), (std::vector<double>{1, 1, 1}));
}

TEST_F(OutOfMemoryTest, AGraphicsFileNameThatCannotBeHadIsNone) {
  // Hides the fixture's member of the same name, which is why the call below says `this->model`.
  const std::string model = std::string(kLongList * sizeof(int), 'B');
  standin::services().modelPath = "/parts/" + model + ".model";
  standin::entity(solid).identifier = "S";
  RukUnicodeString name, folder;
  EXPECT_EQ(codesOfEachRefusal([&] {
              const int status = GetVMQName(this->model, solid, name, folder);
              // Checked in each round: after a refusal the folder has to be empty, and after
              // success it is the directory of the model's path.
              EXPECT_EQ(status == 0 ? "/parts" : "", std::string{folder.ConvertToChar()});
              return status == 0;
            }),
            Ints{});
  // The name is made of the model's file name without its extension and the solid's identifier, S,
  // in brackets.
  EXPECT_EQ(std::string{name.ConvertToChar()}, model + "_(S).vmq");
}

TEST_F(ReferencesOutOfMemoryTest, TheSupportFacesOfAnEdgeGiveTheirStatus) {
  const samples::Bracket bracket = use(samples::bracket());
  const Element highX = bracket.inputFaces[1], highY = bracket.inputFaces[3];
  // The vertical edge at x = 40, y = 30, where the two faces named above meet.
  const Element corner = curveBetween(highX, {40, 30, 0}, {40, 30, 20});
  // Elements that no face uses, among those of the edge. They are no links, so the faces take the senses of their
  // surfaces.
  standin::services().environment.emplace("OLD_IREDGE_ORIENT", "1");
  const Element first = firstOnChain(corner, Chain::Members);
  // The unused lines go on the chain of the edge's first member, so a query that lists the links
  // of this edge has more than 1000 to hold.
  for (Element unused : newElements(kLongList, ElementType::Line))
    standin::appendToChain(Chain::EdgeLinks, first, unused);

  Element faces[2] = {};
  EXPECT_TRUE(eachIs(codesOfEachRefusal([&] {
                       return FacesFromCurveBody(0, bracket.primitives[2], bracket.inputForm, corner, faces[0],
                                                 faces[1]) == 0;
                     }),
                     90070036));
  // The faces come back signed, and the test is about which faces they are, so the signs are
  // dropped.
  EXPECT_EQ((Ints{std::abs(faces[0]), std::abs(faces[1])}), (Ints{highX, highY}));
}

TEST_F(ReferencesOutOfMemoryTest, TheFacesOfALongLabelGiveTheirStatus) {
  const samples::Sample torus = use(samples::torus());
  const Element path = builder->faceReference({1, 4, 1});
  // The torus's one label lists its four faces over and over.
  std::vector<int> block(sizeof(FormHead) / sizeof(int) + sizeof(FaceLabel) / sizeof(int) + kLongList);
  // Both pointers look into `block`, with the label straight after the head, so the buffer must
  // not grow from here on.
  auto* head = reinterpret_cast<FormHead*>(block.data());
  auto* label = reinterpret_cast<FaceLabel*>(head + 1);
  *head = FaceLabelTable::of(torus.pieces[0]).head();
  *label = FaceLabelTable::of(torus.pieces[0]).nth(1);
  label->faceCount = kLongList;
  // Two ranks fit in a unit, so 1000 ranks add 500 units to the label's own head. This length and
  // `faceCount` have to agree, and the start of the edge table is worked out from it.
  label->units = static_cast<std::int16_t>(FaceLabel::kHeadUnits + kLongList / 2);
  head->edgeTableUnit = FormHead::kUnits + label->units + 1;
  // Ranks are numbered from 1 and run 1, 2, 3, 4, 1, 2 and so on. The first four faces found are
  // thus the torus's four, in order.
  for (int n : oneTo(kLongList)) label->ranks()[n] = 1 + (n - 1) % 4;
  standin::setBlock(torus.pieces[0], Block::Header, block);

  RukRawCollint faces(2 * kLongList), cards(2);
  int count = 0;
  // Each refusal ends the look-up at the labels' step or at that of their faces.
  EXPECT_EQ(
      codesOfEachRefusal([&] {
        const int status = GetRsurBrepOnLocal(solid, 0, path, &faces, &cards, count, 0, 0);
        // A failed look-up gives back neither faces nor cards, and a count of zero. A successful
        // one gives a single set of 1000 faces.
        EXPECT_EQ((Ints{faces.Size(), cards.Size(), count}), status == 0 ? (Ints{kLongList, 1, 1}) : (Ints{0, 0, 0}));
        // The codes are taken inside the attempt because their number differs from round to round.
        // Nothing is left for the outer call, which therefore expects an empty list.
        const Ints codes = takeCodes();
        EXPECT_TRUE(status == 0 || (!codes.empty() && (codes.back() == 90030036 || codes.back() == 90040036)));
        return status == 0;
      }),
      Ints{});
  EXPECT_EQ(Ints(faces.begin(), faces.begin() + 4), torus.faces);
}

TEST_F(FeaturesOutOfMemoryTest, FilletsAndChamfersOfManyBlocsFailTheirInitialisation) {
  std::vector<samples::ConstraintBloc> filletBlocs, chamferBlocs;
  // One bloc for each edge, with a single constraint in each, so it is the number of blocs that
  // makes the lists long.
  for (int rank : oneTo(kLongList)) {
    filletBlocs.push_back({{samples::edgeFillet(rank, 1)}});
    chamferBlocs.push_back({{samples::edgeChamfer(rank, 22, 1, 1, 2)}});
  }
  const Element fillet =
      builder->applyFeature(PrimitiveType::Fillet, samples::filletParameters(filletBlocs), edges(kLongList));
  const Element chamfer =
      builder->applyFeature(PrimitiveType::Chamfer, samples::chamferParameters(chamferBlocs), edges(kLongList));
  int count = 0;
  // The blocs as read, the count of each, then the constraints; the factory's own report follows each.
  EXPECT_EQ(codesOfEachRefusal([&] { return opensWith<RukModelFillet>(fillet, count); }),
            (Ints{90100036, 9005027, 90100036, 9005027, 90080036, 9005027}));
  EXPECT_EQ(count, kLongList);
  // The blocs as read, then the constraints, as bare steps.
  EXPECT_EQ(codesOfEachRefusal([&] { return opensWith<RukModelChamfer>(chamfer, count); }),
            (Ints{9010, 9005027, 9010, 9005027}));
  EXPECT_EQ(count, kLongList);
}

TEST_F(FeaturesOutOfMemoryTest, AnEdgeFilletWithoutRoomForItsRadiiFails) {
  std::vector<samples::RadiusPoint> points;
  // A point has two values, so 250 points make 500 doubles, or 4000 bytes, the same as 1000 ints.
  for (int point : oneTo(kLongList / 4)) points.push_back({1.0 + point, 1.0 / point});
  const Element fillet = builder->applyFeature(
      PrimitiveType::Fillet, samples::filletParameters({{{samples::variableFillet(1, points)}}}), edges(1));
  int count = 0;
  // One refusal, reported three times on its way out: twice with 36, by the constraint and by the
  // fillet, and then by the factory.
  EXPECT_EQ(codesOfEachRefusal([&] { return opensWith<RukModelFillet>(fillet, count); }),
            (Ints{91040036, 90090036, 9005027}));
  EXPECT_EQ(count, 1);
}

TEST_F(FeaturesOutOfMemoryTest, AFilletConstraintDumpsItsReferencesWithoutAListOfItsOwn) {
  RukSolFilletCstRedge& rolling = rollingOn(kLongList);
  // The attempt has no status to check and says that it succeeded. A refusal would thus contradict
  // it and fail the test.
  EXPECT_EQ(codesOfEachRefusal([&] {
              rolling.Dump();
              return true;
            }),
            Ints{});
  EXPECT_NE(takeDump().find(" Nombre de paths : 1000"), std::string::npos);
}

TEST_F(FeaturesOutOfMemoryTest, AFullFilletConstraintGrowsBeforeItLooksAtWhatItIsGiven) {
  // Room for 5 edges, then 60, 170 and 390; room for the next 830 is long enough to be refused.
  constexpr int kFull = 390;
  RukSolFilletCstRedge& rolling = rollingOn(kFull);

  refusals::largeAllocationsBeforeRefusal = 0;
  EXPECT_EQ(rolling.AddPath(nullptr), 36);
  EXPECT_EQ(std::exchange(refusals::largeAllocationsBeforeRefusal, -1), -1);
  // Memory is available this time, and the null path is what fails. The status is 36 again, so
  // only the codes, 92010036 and 92020036, tell the two causes apart.
  EXPECT_EQ(rolling.AddPath(nullptr), 36);
  EXPECT_EQ(takeCodes(), (Ints{92010036, 92020036}));
  int count = 0;
  EXPECT_EQ(rolling.GetNbPath(count), 0);
  // Neither failed call has changed the number of paths.
  EXPECT_EQ(count, kFull);
}

TEST_F(FeaturesOutOfMemoryTest, FeaturesOfManyFacesFailTheirInitialisation) {
  const Ints parents = faces(kLongList);
  // One record without neutrals and with all 1000 faces.
  const Element draft =
      builder->applyFeature(PrimitiveType::Draft, samples::draftParameters({{0, kLongList, 5}}), parents);
  const Element trim = builder->applyFeature(PrimitiveType::Trim, samples::trimParameters({{1, kLongList}}), parents);
  const Element shell = builder->applyFeature(PrimitiveType::Shell, samples::shellParameters(1, 0, kLongList), parents);
  const Element thickness = builder->applyFeature(
      PrimitiveType::Thickness, samples::thicknessParameters(std::vector<double>(kLongList, 2.0)), parents);

  // A draft or a trim whose constraint has no room for its faces is still made; that constraint keeps none.
  int count = 0;
  const auto draftKeepsAll = [&] {
    RukSolDraftContrainte* constraint = nullptr;
    const auto opened = open<RukModelDraft>(draft);
    // Opening is not enough: the count must be complete too. Otherwise a draft made with an empty
    // constraint would pass as a success after a refusal.
    return opened && opened->GetCst(1, constraint) == 0 && constraint->GetNbInit(count) == 0 && count == kLongList;
  };
  // Three scratch arrays and the lists that own the neutrals and faces of a record; then the constraint's faces and
  // its list of keys.
  EXPECT_EQ(codesOfEachRefusal(draftKeepsAll), (Ints{90040036, 9005027, 90040036, 9005027, 90040036, 9005027, 90040036,
                                                     9005027, 90040036, 9005027, 90020036, 90020036}));
  const auto trimKeepsAll = [&] {
    RukSolTrimContrainte* constraint = nullptr;
    const auto opened = open<RukModelTrim>(trim);
    return opened && opened->GetCst(1, constraint) == 0 && constraint->GetNbInit(count) == 0 && count == kLongList;
  };
  // The first two refusals stop the trim from opening and leave two codes each. The third hits the
  // constraint, so the trim opens and only 90020036 is left.
  EXPECT_EQ(codesOfEachRefusal(trimKeepsAll), (Ints{90050036, 9005027, 90050036, 9005027, 90020036}));

  EXPECT_EQ(codesOfEachRefusal([&] {
              const auto opened = open<RukModelShell>(shell);
              return opened && opened->GetNbFaceRemoved(count) == 0;
            }),
            (Ints{90080036, 9005027}));
  EXPECT_EQ(count, kLongList);
  RukSolThicknessContrainte* last = nullptr;
  EXPECT_EQ(codesOfEachRefusal([&] {
              const auto opened = open<RukModelThickness>(thickness);
              // Asks for the last of the 1000 constraints, which shows that the list was filled to
              // its end.
              return opened && opened->GetCst(kLongList, last) == 0;
            }),
            (Ints{90040036, 9005027}));
}

TEST_F(FeaturesOutOfMemoryTest, AnUntilOfManyLimitsGivesItsStatus) {
  // One limited face and 1000 limits, hence 1001 parents.
  const Element until =
      builder->applyFeature(PrimitiveType::Until, samples::untilParameters({{1, kLongList}}), faces(kLongList + 1));
  int type = 0, propagation = 0, blocs = 0;
  // Its list of limits grows twice past the size that is refused.
  EXPECT_EQ(codesOfEachRefusal([&] {
              const auto opened = open<RukModelUntil>(until);
              return opened && opened->GetUntilInfo(type, propagation, blocs) == 0;
            }),
            (Ints{90130036, 9005027, 90130036, 9005027}));
  EXPECT_EQ(blocs, 1);

  const auto opened = open<RukModelUntil>(until);
  int relation = 0;
  RukSolPath* limited = nullptr;
  // The list is made for 1000 entries before the attempt, so filling it needs no long allocation.
  RukListPtrRukSolPrimParent limiting{kLongList};
  EXPECT_EQ(codesOfEachRefusal([&] { return opened->GetInfoBloc(1, relation, limited, limiting) == 0; }), Ints{});
  EXPECT_EQ(limiting.Size(), kLongList);
}

TEST_F(FeaturesOutOfMemoryTest, DraftConstraintsGiveTheirStatus) {
  // Every parent but the last face is a neutral.
  const Element draft =
      builder->applyFeature(PrimitiveType::Draft, samples::draftParameters({{kLongList - 1, 1, 5}}), faces(kLongList));
  int count = 0;
  // As with the faces above, a draft that opens with fewer neutrals than it was given counts as a
  // failure.
  const auto keepsAllNeutrals = [&] {
    RukSolDraftContrainte* constraint = nullptr;
    const auto opened = open<RukModelDraft>(draft);
    return opened && opened->GetCst(1, constraint) == 0 && constraint->GetNbNeutre(count) == 0 &&
           count == kLongList - 1;
  };
  // The scratch of the draft, then the neutrals of a constraint, which it deletes when it has no room for them.
  EXPECT_EQ(codesOfEachRefusal(keepsAllNeutrals), (Ints{90040036, 9005027, 90040036, 9005027, 90040036, 9005027,
                                                        90040036, 9005027, 90040036, 9005027, 90010036}));

  const auto opened = open<RukModelDraft>(draft);
  RukSolDraftContrainte* constraint = nullptr;
  ASSERT_EQ(opened->GetCst(1, constraint), 0);
  std::vector<Element> neutrals(kLongList);
  // The caller provides the room, so reading the neutrals back needs no list that could be
  // refused. There are 999 of them, and the last is at index 998.
  Element* out = neutrals.data();
  EXPECT_EQ(codesOfEachRefusal([&] { return constraint->GetNeutre(out) == 0; }), Ints{});
  EXPECT_NE(neutrals[kLongList - 2], 0);

  // Three words for each line of the history.
  solid = samples::solidWithHistory(samples::oneSidedHistory(kLongList / 2));
  standin::appendToChain(Chain::ResolvedForms, solid, standin::create(ElementType::ClosedForm, FormKind::Holder));
  add(PrimitiveType::Cuboid);
  const Element lastDraft = add(PrimitiveType::Draft);
  constexpr double kDirection[3] = {0, 0, 1};
  // Has neither neutrals nor faces, so the one long list that its check asks for comes from the
  // history.
  RukSolDraftContrainte plain{solid, lastDraft, 1, 0, 0, nullptr, 0, nullptr, 5, 0, kDirection};
  EXPECT_EQ(codesOfEachRefusal([&] { return plain.CheckNeutral() == 0; }), Ints{93020036});
}

}  // namespace
}  // namespace yelt
