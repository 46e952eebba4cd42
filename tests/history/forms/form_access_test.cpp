/*
 * Checks how queries on solids, face sets and groups answer with boxes, record addresses, sizes,
 * names, labels and listings. The tests build sample models, call the queries, mostly with the
 * fixture's error as the status argument, and compare what comes back. Several then change the
 * model in place, for example with a bad box or a deleted block, and expect fallback values and
 * reports. Taking the reports also empties their list, so the place of that call in a test decides
 * which queries it covers.
 */
#include "history/forms/form_access.h"

#include <limits>

#include "history/forms/face_labels.h"
#include "history/forms/label_queries.h"
#include "history/forms/listings.h"
#include "history/short_list.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "samples/shapes.h"
#include "samples/solids.h"
#include "standin/geometry/curve.h"
#include "support/element_stack.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {
namespace {

using platform::data;

struct FormAccess : HostTest {
  FloatBox boxOf(Element element, int number = 0) {
    // The box starts as ones so that a query which leaves it untouched cannot pass for one that
    // returns the zero box. Number 0 asks for the box around the whole element, a higher number
    // for that form alone.
    FloatBox box{1, 1, 1, 1, 1, 1};
    solen2(element, number, box, error);
    return box;
  }

  std::int64_t address = 0;
  int units = 0, parents = 0, forms = 0;
};

TEST_F(FormAccess, BoxesOfExactAndFacetedSolids) {
  EXPECT_EQ(boxOf(samples::cuboid({10, 20, 30}).solid), (FloatBox{0, 10, 0, 20, 0, 30}));
  EXPECT_EQ(boxOf(samples::facetedCuboid({10, 20, 30}).solid), (FloatBox{0, 10, 0, 20, 0, 30}));

  const samples::Sample cubes = samples::cubesInRow(3);
  for (Element element : {cubes.solid, cubes.holder}) {
    EXPECT_EQ(boxOf(element), (FloatBox{0, 50, 0, 10, 0, 10}));
    // The cubes have side 10 and start at x = 0, 20 and 40, so the whole spans 0 to 50 and form 2
    // spans 20 to 30. There is no form 4: the answer is the zero box and two reports.
    EXPECT_EQ(boxOf(element, 2), (FloatBox{20, 30, 0, 10, 0, 10}));
    EXPECT_EQ(boxOf(element, 4), FloatBox{});
    EXPECT_EQ(takeReports(), (Reports{{2, "CODE ERREUR SOLEN2;"}, {27, "SOLEN2;"}}));
  }

  // The branch forms on a holder's chain are none of its forms.
  const Element holder = samples::bracket().holder;
  EXPECT_EQ(boxOf(holder).zMax, 20);
  standin::removeFromChain(Chain::ResolvedForms, holder);
  EXPECT_EQ(boxOf(holder), FloatBox{});
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(FormAccess, AFormWhoseBoxIsNotFiniteIsBadGeometry) {
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    const samples::Sample cubes = samples::cubesInRow(3);
    // The value is written straight into the stored header of the second cube, which the solid and
    // the holder both reach. Hence the new cubes for each bad value.
    blockOf(cubes.pieces[1], Block::Header).record<FormHead>()->box.yMax = bad;
    for (Element element : {cubes.solid, cubes.holder}) {
      // One bad form spoils the box of the whole (0) as well as its own (2). NaN needs its own
      // round because comparisons with it are false, so a plain minimum and maximum could pass
      // over it.
      for (int number : {0, 2}) {
        EXPECT_EQ(boxOf(element, number), FloatBox{});
        EXPECT_EQ(error, Status::Malformed);
        EXPECT_EQ(takeReports(), (Reports{{4, "CODE ERREUR SOLEN2;"}, {23, "SOLEN2;"}}));
      }
      // The third form is still readable, and the call must also clear the Malformed status left
      // by the one before.
      EXPECT_EQ(boxOf(element, 3), (FloatBox{40, 50, 0, 10, 0, 10}));
      EXPECT_EQ(error, 0);
    }
  }
}

TEST_F(FormAccess, FindsTheRecordsOfASolid) {
  const samples::Sample cubes = samples::cubesInRow(3);
  // The lookup answers -1 when it has found the record and 0 when it has not. For the same solid
  // adrpsu answers 0 without setting an error, so a 0 alone does not mean failure.
  ASSERT_EQ(adrpso(cubes.solid, address, units, parents, forms, error), -1);
  EXPECT_EQ((Ints{units, parents, forms, *atDataAddress<std::int16_t>(address)}), (Ints{2, 3, 3, 6}));
  EXPECT_EQ(adrpsu(cubes.solid, address, units, parents, forms, error), 0);
  EXPECT_EQ(error, 0);

  ASSERT_EQ(adrpel(cubes.solid, 3, address, units, error), -1);
  EXPECT_EQ(atDataAddress<std::byte>(address), blockOf(cubes.pieces[2], Block::Header).data());
  // Number 4 is one past the last form: this gives 0, error 262 and a single report, while the two
  // solid lookups above report nothing.
  EXPECT_EQ(adrpel(cubes.solid, 4, address, units, error), 0);
  EXPECT_EQ(error, 262);
  EXPECT_EQ(takeReports(), (Reports{{333, "ADRPEL ;"}}));

  int faces = 0;
  soanfa(cubes.solid, faces, error);
  EXPECT_EQ(faces, 18);
}

TEST_F(FormAccess, ForeignSolids) {
  const Element solid = standin::create(ElementType::ForeignSolid);
  // The assignment yields error itself, so the query receives 999 and can still write its status
  // back. Given 999 it answers 0 and uses parents for its reply: 999 while the chain is empty, 998
  // once a form is on it.
  EXPECT_EQ(adrpso(solid, address, units, parents, forms, error = 999), 0);
  EXPECT_EQ(parents, 999);
  standin::appendToChain(Chain::ResolvedForms, solid, samples::facetedCuboid().pieces[0]);
  EXPECT_EQ(adrpso(solid, address, units, parents, forms, error = 999), 0);
  EXPECT_EQ(parents, 998);
  // This call passes error as the last one left it and gets the ordinary answer: one form and no
  // parents.
  EXPECT_EQ(adrpso(solid, address, units, parents, forms, error), -1);
  EXPECT_EQ((Ints{units, parents, forms}), (Ints{0, 0, 1}));
  EXPECT_EQ(adrpel(solid, 1, address, units, error), -1);

  // A point on the chain is not a form, and it makes the whole lookup fail with 88 although a good
  // form comes before it.
  standin::appendToChain(Chain::ResolvedForms, solid, standin::create(ElementType::Point));
  EXPECT_EQ(adrpso(solid, address, units, parents, forms, error), 0);
  EXPECT_EQ(error, 88);
}

TEST_F(FormAccess, LargestAndTotalSizes) {
  constexpr int kCubeUnits = 86;
  const Element solid = samples::facetedCuboid().solid;
  standin::appendToChain(Chain::ResolvedForms, solid, samples::facetedCuboid().pieces[0]);
  int vertices = 0, edges = 0, loops = 0, faces = 0;
  // lrall0 gives the largest sizes among the forms and lrall2 their totals. With two equal cuboids
  // that is 8 vertices against 16, and the total units are 5 + 2 * 86 = 177.
  ASSERT_EQ(lrall0(solid, units, vertices, edges, loops, faces, error), 0);
  EXPECT_EQ((Ints{units, vertices, edges, loops, faces}), (Ints{kCubeUnits, 8, 12, 6, 6}));
  ASSERT_EQ(lrall2(solid, units, vertices, edges, loops, faces, forms, error), 0);
  EXPECT_EQ((Ints{units, vertices, edges, loops, faces, forms}), (Ints{5 + 2 * kCubeUnits, 16, 24, 12, 12, 2}));

  // The sphere's one label has two faces: the loop total comes before the face count.
  lrall0(samples::sphere().solid, units, vertices, edges, loops, faces, error);
  EXPECT_EQ((Ints{loops, faces}), (Ints{2, 1}));

  // The count is overwritten in the first form's own table, so this step has to follow the
  // measurements of the solid above. The two reports come in the order of the calls: 2 for the
  // altered table, 1 for the point.
  FaceLabelTable::of(firstOnChain(solid, Chain::ResolvedForms)).head().labelCount = 900;
  lrall0(solid, units, vertices, edges, loops, faces, error);
  lrall0(standin::create(ElementType::Point), units, vertices, edges, loops, faces, error);
  EXPECT_EQ(takeReports(), (Reports{{2, "LRALL0 ;"}, {1, "LRALL0 ;"}}));
}

TEST_F(FormAccess, AFaceSetIsMeasuredLikeASolidWithoutHistory) {
  const Element set = standin::create(ElementType::FaceSet);
  // Neither cuboid contains the other, so the common box {4, 2, 9} takes x from the second and y
  // and z from the first. The units come to 4 + 2 * 86 = 176, one less than for the solid with two
  // such forms.
  for (const Vec3& size : {Vec3{1, 2, 9}, Vec3{4, 1, 3}})
    standin::appendToChain(Chain::ResolvedForms, set, samples::facetedCuboid(size).pieces[0]);
  EXPECT_EQ(boxOf(set), (FloatBox{0, 4, 0, 2, 0, 9}));
  EXPECT_EQ(boxOf(set, 2), (FloatBox{0, 4, 0, 1, 0, 3}));
  int vertices = 0, edges = 0, loops = 0, faces = 0;
  ASSERT_EQ(lrall2(set, units, vertices, edges, loops, faces, forms, error), 0);
  EXPECT_EQ((Ints{units, vertices, edges, loops, faces, forms}), (Ints{4 + 2 * 86, 16, 24, 12, 12, 2}));
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(FormAccess, AGroupCountsTheFacesOfItsShownFaceItems) {
  const Element group = standin::create(ElementType::ItemGroup);
  const auto addItem = [&](int subtype, int level, int faceCount) {
    const Element item = standin::create(ElementType::OpenForm, subtype);
    standin::entity(item).level = level;
    for (; faceCount > 0; --faceCount) standin::addParent(item, standin::create(ElementType::Face));
    standin::addParent(group, item);
  };
  // The face counts 1, 2 and 4 make each sum show which items were counted. The 3 below means both
  // items of subtype 52 and not the one of subtype 53; with level 9 filtered out, 1 remains.
  addItem(52, 0, 1);
  addItem(52, 9, 2);
  addItem(53, 0, 4);
  int faces = 0;
  soanfa(group, faces, error);
  EXPECT_EQ(faces, 3);

  *atByteOffset<std::uint8_t>(platform::viscom, 49) = 2;  // filters level 9 out
  // A failed allocation must give 0 faces and error 36, not a partial count or the 3 left over
  // from the call above.
  failEachAllocation([&] {
    soanfa(group, faces, error);
    EXPECT_EQ((Ints{faces, error}), standin::allocationFailed() ? (Ints{0, 36}) : (Ints{1, 0}));
  });
}

TEST_F(FormAccess, BranchPiecesComeOnceEach) {
  const samples::Bracket part = samples::bracket();
  // Two more pieces are linked to the input form, yet the listing must still come to three pieces
  // without a repeat.
  standin::addParent(part.inputForm, part.shapePiece);
  standin::addParent(part.inputForm, part.pieces[0]);
  Ints pieces;
  Element piece = 0;
  // The piece goes in as the previous one and comes out as the next, with 0 to start. The end flag
  // is tested after the call, so the value returned with it is not listed. The limit of 9 stops
  // the test if the listing never ends.
  for (int ended = 0; sofsib(part.solid, piece, piece, ended, error) == 0 && !ended && pieces.size() < 9;)
    pieces.push_back(piece);
  EXPECT_EQ(pieces, (Ints{part.shapePiece, part.inputPiece, part.pieces[0]}));
}

TEST_F(FormAccess, NamesOfFacesAreAppendedAndBlankWithoutALabel) {
  const samples::Sample cubes = samples::cubesInRow(2);
  const Element stray = standin::create(ElementType::Face);
  standin::addParent(cubes.pieces[1], stray);
  // The counts divide the one list of faces among the pieces: the first two belong to cube 1, the
  // next two to cube 2.
  const int counts[] = {2, 2};
  const Element faces[] = {cubes.faces[5], cubes.faces[0], stray, cubes.faces[7]};
  // A name holds the irel in its low 16 bits and the key above them. The six faces of a cube have
  // keys 3 to 8, so faces[5] gives 1 + (8 << 16), and faces[7], the second face of cube 2, gives 2
  // + (4 << 16).
  const Ints once{1 + (8 << 16), 1 + (3 << 16), 538976288, 2 + (4 << 16)};

  ScopedDescriptor names;
  Ints expected;
  // The descriptor is not emptied between rounds, so the second call must add its four names after
  // the first four.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(solfej(2, counts, cubes.pieces.data(), faces, data, names, error), 0);
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(valuesOf(names.table<int>()), expected);
  }
  // The first two faces belong to cube 1 but are asked for in cube 2. The call fails and must
  // leave the eight names as they were.
  EXPECT_EQ(solfej(1, counts, &cubes.pieces[1], faces, data, names, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{3027, "SOLFEJ; "}}));
  EXPECT_EQ(names.count, 8);
}

TEST_F(FormAccess, LabelsByNameAndTheirFaces) {
  const samples::Sample cubes = samples::cubesInRow(3);
  const auto labelsNamed = [&](Element element, int irel, int key) {
    ScopedDescriptor labels;
    EXPECT_EQ(socssv(element, irel, key, labels, data, 0, 0, error), 0);
    return valuesOf(labels.table<int>(Origin::OneBelow));
  };
  // Labels are numbered through the whole solid, six to a cube, and key 4 is the second face of a
  // cube: 2, 6 + 2 and 12 + 2. An irel of 0 matches any cube.
  EXPECT_EQ(labelsNamed(cubes.solid, 0, 4), (Ints{2, 8, 14}));
  EXPECT_EQ(labelsNamed(cubes.holder, 3, 4), Ints{14});

  // The labels to mark are chosen either by irel, with form 0, or by form, with an empty list of
  // irels. The result holds the labels whose state changed, so marking the same cube twice returns
  // nothing the second time.
  const auto mark = [&](Element form, int mode, const Ints& irels) {
    ScopedDescriptor marked;
    sofrv0(cubes.solid, form, mode, irels.data(), static_cast<int>(irels.size()), marked, data, error);
    return valuesOf(marked.table<int>());
  };
  EXPECT_EQ(mark(0, Marking::Unlist, {2}), (Ints{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(mark(cubes.pieces[1], Marking::Unlist, {}), Ints{});
  EXPECT_EQ(labelsNamed(cubes.solid, 0, 4), (Ints{2, 14}));
  EXPECT_EQ(mark(cubes.pieces[1], Marking::Clear, {}), (Ints{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(labelsNamed(cubes.solid, 0, 4), (Ints{2, 8, 14}));

  ScopedDescriptor found, faces;
  // These are two pairs of irel and key. The calls share their output tables, so the entry for {1,
  // 8} must follow the one for {3, 4}. Labels count from 1 and the sample's faces from 0: label 14
  // is faces[13].
  const int pairs[] = {3, 4, 1, 8};
  soclsv(cubes.solid, 1, pairs, data, found, data, faces, error);
  soclsv1(cubes.solid, 1, pairs + 2, data, found, data, faces, error);
  EXPECT_EQ(valuesOf(found.table<FoundLabel>().as<int>()),
            (Ints{14, 3, 4, 1, cubes.pieces[2], 6, 1, 8, 1, cubes.pieces[0]}));
  EXPECT_EQ(valuesOf(faces.table<int>()), (Ints{cubes.faces[13], cubes.faces[5]}));

  // A solid that no longer resolves lists nothing; a form without its record stops the listing where it got to.
  const Element gone = standin::create(ElementType::Solid);
  standin::erase(gone);
  ScopedDescriptor none, noFaces, partial, partialFaces;
  EXPECT_EQ(soclsv(gone, 1, pairs, data, none, data, noFaces, error), 1);
  // The second cube loses its header, while the label asked for is in the first. That entry is
  // kept although the call returns 1. The cubes are not used after this.
  platform::supdes(cubes.pieces[1], Block::Header, error);
  EXPECT_EQ(soclsv(cubes.solid, 1, pairs + 2, data, partial, data, partialFaces, error), 1);
  EXPECT_EQ(valuesOf(partial.table<FoundLabel>().as<int>()), (Ints{6, 1, 8, 1, cubes.pieces[0]}));
  EXPECT_EQ(takeReports(), (Reports{{1027, "SOCLSV ;"}, {4202, "SOCLSV ;"}}));

  const samples::Sample ball = samples::sphere();
  ScopedDescriptor halves, ranks;
  sossvf(ball.pieces[0], FaceLabelTable::of(ball.pieces[0]).nth(1), data, halves, data, ranks, error);
  EXPECT_EQ(valuesOf(halves.table<int>()), ball.faces);
  EXPECT_EQ(valuesOf(ranks.table<int>()), (Ints{1, 2}));
}

TEST_F(FormAccess, EveryEdgeRunsBothWaysAndHolesAreInner) {
  const samples::Bracket part = samples::bracket();
  // Senses are gathered by curve over all faces, because the two uses of an edge come from
  // different faces. The check after the loop wants exactly two, one of each sign, in either
  // order.
  std::map<Element, Ints> sensesOfCurve;
  int inner = 0, sense = 0, side = 0;
  for (Element face : part.faces) {
    for (Element link : parentsOf(face)) {
      ASSERT_EQ(ytsifv(part.pieces[0], face, standin::curveOf(link), sense, side, error), 0);
      sensesOfCurve[standin::curveOf(link)].push_back(sense);
      inner += side == -1;
    }
  }
  EXPECT_EQ(inner, 4);
  for (const auto& [curve, senses] : sensesOfCurve) EXPECT_TRUE((senses == Ints{1, -1} || senses == Ints{-1, 1}));

  // This face comes from the input piece and not from the piece asked about. The call still
  // succeeds, and since sense held 1 or -1 after the loop, the zero shows that it was written.
  EXPECT_EQ(ytsifv(part.pieces[0], part.inputFaces[0], parentOf(part.inputFaces[0], 1), sense, side, error), 0);
  EXPECT_EQ((Ints{sense, side}), (Ints{0, 0}));
}

TEST_F(FormAccess, ParentsByRole) {
  const Element shape = primitiveWith(PrimitiveType::Cuboid), sort = primitiveWith(PrimitiveType::Sort);
  const Element inactive = primitiveWith(PrimitiveType::Cone), solid = solidOf({shape, sort});
  standin::addParent(solid, inactive, LinkKind::Inactive);
  // Mode 0 lists the shape, 1 the sort and the inactive parent, 2 all three, 3 all but the
  // inactive one. The counter is not the length of the list: mode 2 lists three parents and gives
  // 2.
  const std::pair<Ints, int> byMode[] = {
      {{shape}, 1}, {{sort, inactive}, 2}, {{shape, sort, inactive}, 2}, {{shape, sort}, 2}};
  // One list serves the four modes, so each call has to replace the entries of the last one
  // instead of adding to them.
  ShortList list;
  for (int mode = 0, counter = 0; mode < 4; ++mode) {
    sorcfs(solid, mode, &list.base, list.descriptor, counter, error);
    EXPECT_EQ(std::pair(valuesOf(list.entries()), counter), byMode[mode]);
  }
}

TEST_F(FormAccess, SmallListings) {
  const samples::Bracket part = samples::bracket();
  ScopedDescriptor words;
  solidh(part.solid, data, words, error);
  EXPECT_EQ(valuesOf(words.table<int>()), (Ints{11 - 32768, 3 - 32768, 1, 2, 3}));

  Element solid = 0;
  int type = 0, kind = 0;
  lecpts(part.edgeReference, solid, type, kind, error);
  EXPECT_EQ((Ints{solid, type, kind}), (Ints{part.solid, 17, -249}));

  standin::SpaceCurve broken = samples::arc({}, 5, {0, 2});
  // This curve has to be created before the next line lifts one point of the arc to z = 1, or both
  // curves would be made from the altered data.
  const Element sound = standin::createCurve(broken);
  broken[1][0].z = 1;
  const Element curves[] = {sound, part.solid, standin::createCurve(broken)};
  int result[2];
  solive(curves, 3, result, error);
  EXPECT_EQ((Ints{result[0], result[1]}), (Ints{1, 3}));

  ElementStack<> stack;
  ASSERT_TRUE(stack.create() && stack.push(4) && stack.push(9));
  // Membership is -1 for a value on the stack and 0 otherwise. Handle 0 counts as an empty stack,
  // so 9 is not found there.
  EXPECT_EQ((Ints{mempil(9, stack.handle()), mempil(5, stack.handle()), mempil(9, 0)}), (Ints{-1, 0, 0}));
}

}  // namespace
}  // namespace yelt
