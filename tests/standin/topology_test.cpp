// The stand-in's readers and makers of topology, through its host operations.
#include <map>
#include <set>

#include "platform/entities.h"
#include "platform/evaluation.h"
#include "platform/topology_tables.h"
#include "platform/utilities.h"
#include "samples/builder.h"
#include "standin/entities/model.h"
#include "standin/topology/coedge_table.h"
#include "support/element_stack.h"
#include "support/elements.h"
#include "support/work_array.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using namespace platform;
using Elements = std::vector<Element>;

template <class T>
std::vector<T> entriesOf(Table<T> table) {
  return {table.begin(), table.end()};
}

standin::CoedgeTable tableOf(Element body) { return standin::CoedgeTable::of(standin::facesOf(body).value()).value(); }

using StandInTopology = HostTest;

TEST_F(StandInTopology, WalksThePiecesOfSolidsAndForms) {
  const samples::Sample cubes = samples::cubesInRow(3), faceted = samples::facetedCuboid();
  const samples::Bracket bracket = samples::bracket();
  const std::tuple<Element, int, Elements> cases[] = {{cubes.solid, 1, cubes.pieces},
                                                      {faceted.solid, 0, faceted.pieces},
                                                      {bracket.solid, 1, bracket.pieces},
                                                      {bracket.inputForm, 1, {bracket.inputPiece}},
                                                      {bracket.shapePiece, 1, {bracket.shapePiece}},
                                                      {samples::solidWithHistory({2, 1}), 0, {}}};
  for (const auto& [owner, expectedMode, pieces] : cases) {
    Elements walked;
    // The walk starts from form 0 and passes `form` as both the last piece and the next one, so
    // each call goes on from the one before. At the end `form` holds the owner again, which is why
    // it is compared below.
    int mode = -1, ended = 0, count = -1;
    Element form = 0;
    while (sofrsa(owner, mode, form, form, ended, error) == 0 && !ended) walked.push_back(form);
    EXPECT_EQ(std::tuple(walked, mode, form, ended), std::tuple(pieces, expectedMode, owner, 1));
    EXPECT_EQ(sofrnx(owner, count, error), 0);
    EXPECT_EQ(count, std::ssize(pieces));
  }
  int count = 0;
  // A face is no owner of pieces, so the count is refused.
  EXPECT_EQ(sofrnx(cubes.faces[0], count, error), 1);
}

TEST_F(StandInTopology, ListsTheLinksAndCurvesAroundFaces) {
  const samples::Bracket bracket = samples::bracket();
  ScopedDescriptor boundary, links, curves, listedFaces, listedCurves;
  int count = 0, sense = 0;
  ASSERT_EQ(tofaed(bracket.faces[5], count, data, boundary, error), 0);
  EXPECT_EQ(std::tuple(count, boundary.count, boundary.table<int>()[1]), std::tuple(7, 15, 5));
  // Face numbers start at 1: 7 is half of the hole, whose sense is reversed, and 10 is one past
  // the bracket's nine faces.
  ASSERT_EQ(klborn(bracket.pieces[0], 7, sense, error), 0);
  EXPECT_EQ(sense, -1);
  EXPECT_EQ(klborn(bracket.pieces[0], 10, sense, error), 1);

  soxini();
  ASSERT_EQ(soxpa1(9, bracket.faces.data(), data, links, error), 0);
  ASSERT_EQ(soxpa1(links.table<int>().size(), links.table<int>().data(), data, curves, error), 0);
  soxdes();
  // Each of the 21 edges has a link on two faces, which makes 42. Both lists are read after
  // soxdes, so they must outlive the scope in which they were made.
  ASSERT_EQ(std::pair(links.count, curves.count), (std::pair<std::int64_t, std::int64_t>(42, 21)));
  std::vector<int> kinds(21);
  ASSERT_EQ(soacvf(21, curves.table<int>().data(), kinds.data(), error), 0);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), CurveKind::Smooth), 4);

  ASSERT_EQ(sorskb(bracket.pieces[0], 0, 7, count, data, listedFaces, data, listedCurves, error), 0);
  EXPECT_EQ(std::tuple(count, listedFaces.count, listedCurves.count), std::tuple(30, 9, 42));
  std::map<Element, int> numbers;
  // A curve is listed once for each of its two faces. The numbers are summed over both listings,
  // so one given twice would show up doubled. The sums must run from 10 to 30, following on from
  // the nine faces in the order of the curves' elements.
  for (const ListedCurve& curve : listedCurves.table<ListedCurve>()) numbers[curve.curve] += curve.number;
  int expected = 9;
  for (const auto& [curve, number] : numbers) EXPECT_EQ(number, ++expected);
}

TEST_F(StandInTopology, WalkingViewKeepsToTheFacesAskedFor) {
  const samples::Bracket bracket = samples::bracket();
  const Elements chosen{bracket.faces[8], bracket.faces[5], bracket.faces[6]};  // fillet, top, half of the hole
  EXPECT_EQ(istchv(bracket.pieces[0], 0, nullptr, 0.001, error), 1) << "outside a scope";
  istini();
  ASSERT_EQ(istchv(bracket.pieces[0], 3, chosen.data(), 0.001, error), 0);

  struct Edge {
    Element link;
    int twin, ends[2], face, sense, marker;
  };
  const auto read = [&](int number) {
    Edge edge{};
    istlar(number, edge.link, edge.twin, edge.ends[0], edge.ends[1], edge.face, edge.sense, edge.marker, error);
    return edge;
  };
  std::set<int> loops;
  std::map<int, Vec3> places;
  int shared = 0;
  // Both walks advance their reference arguments and stop on a non-zero status. The loop and edge
  // numbers must start again from 0 for each face.
  for (int face = 0; isblvf(face) == 0;)
    for (int loop = 0, number = 0; isblva(face, loop, number) == 0;) {
      const Edge edge = read(number), twin = read(edge.twin);
      loops.insert(loop);
      EXPECT_EQ(std::tuple(edge.face, twin.twin, twin.sense), std::tuple(face, number, -edge.sense));
      // A marker of -1 means that the neighbour across the edge was not asked for. The top meets
      // the fillet and the half hole in one edge each, and both sides are counted: 4.
      shared += twin.marker != -1;
      tmnext(edge.link, &places[edge.ends[0]].x, &places[edge.ends[1]].x, error);
    }
  // The top has two loops, the others one each. The three faces have 4 + 7 + 4 = 15 edges, and
  // each edge has two end vertices of its own, hence 30.
  EXPECT_EQ(std::tuple(loops.size(), places.size(), shared), std::tuple(4u, 30u, 4));

  for (const auto& [vertex, place] : places) {
    std::set<int> coincident{vertex};
    for (int other = 0; isblpt(vertex, other) == 0;) coincident.insert(other);
    // Vertices that share a place keep separate numbers, so the list of coincident ones must agree
    // with the distances, in both directions.
    for (const auto& [other, there] : places) EXPECT_EQ(coincident.contains(other), distance(place, there) < 1e-9);
  }
  istdel();
}

TEST_F(StandInTopology, RecordViewRingsAFreeBorderAndMeasuresEdges) {
  const samples::Skin skin = samples::openSkin(samples::tilted());
  int context = 0;
  istini();
  ASSERT_EQ(istcha(skin.skin, context, error), 0);
  TopologyCounts counts{};
  ASSERT_EQ(istlinf(context, counts, error), 0);
  // The 16 edges are ten on the faces and six that ring the free border. Of the ten, four are the
  // two creases seen from both sides.
  EXPECT_EQ(std::tuple(counts.faces, counts.edges, counts.vertices, counts.supports), std::tuple(3, 16, 20, 3));
  const auto edge = [&](int number) {
    LoadedEdge record{};
    istlare(context, number, record, error);
    return record;
  };
  // A vertex leads to an extremity, which names an arc and a parameter; the point is found by
  // evaluating the edge's element there.
  const auto placeOf = [&](int number) {
    LoadedVertex vertex{};
    LoadedExtremity end{};
    Vec3 point;
    istlsom(context, number, vertex, error);
    isgkext(vertex.extremity, end, error);
    EXPECT_EQ(end.zone, edge(vertex.edge).zone);
    EvalOnMonopar(edge(vertex.edge).element, CalculPoint, end.arc, end.parameter, &point.x, error);
    return point;
  };

  std::multiset<std::pair<int, int>> creases;  // sharpness and angle in degrees
  for (int number : oneTo(counts.edges)) {
    const LoadedEdge record = edge(number), next = edge(record.next);
    EXPECT_EQ(next.previous, number);
    EXPECT_EQ(next.support < 0, record.support < 0);
    // The sum less the leading vertex is the other one, where the edge ends in its loop: with 3
    // and 4 as ends and 4 leading, it is 3.
    EXPECT_TRUE(
        isNear(placeOf(record.startVertex + record.endVertex - record.leadingVertex), placeOf(next.leadingVertex)));
    if (record.support > 0 && edge(record.twin).support > 0)
      creases.emplace(record.sharp, std::lround(record.angle * 180 / kPi));
  }
  EXPECT_EQ(creases, (std::multiset<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 90}, {1, 90}}));
  int ringLength = 1;
  for (int dummy = edge(16).next; dummy != 16; dummy = edge(dummy).next) ++ringLength;
  EXPECT_EQ(ringLength, 6);

  istdel();
  EXPECT_EQ(istlinf(context, counts, error), 1);
}

TEST_F(StandInTopology, CoversASurfaceWithoutSeamsAndLeavesNothingWhenErased) {
  const samples::SpaceCurve section = samples::arc({20, 0, 0}, 5, {0, 4}, {1, 0, 0}, {0, 0, 1});
  // A closed direction is cut into two halves: the free-form surface needs one face, the round
  // wall two and the torus 2 * 2 = 4. The torus alone leaves no free border.
  const std::tuple<Element, int, bool> cases[] = {
      {samples::freeFormSurface(), 1, false},
      {standin::createSurface(samples::roundWall({}, 5, 5, 9, {0, 4})), 2, false},
      {standin::createSurface(samples::revolved(section, {}, {0, 4}, samples::SurfaceKind::Torus)), 4, true}};
  for (const auto& [surface, expectedCount, closed] : cases) {
    // The surface is made before this count and is kept, so what must go are the faces, the skin
    // and whatever was made with them.
    const int before = standin::elementCount();
    const int senses[] = {1, 1, 1, 1};
    Element faces[4], skin = 0;
    int count = 0;
    ASSERT_EQ(crefas(surface, count, faces, error), 0);
    ASSERT_EQ(count, expectedCount);
    ASSERT_EQ(creski(count, faces, senses, skin, error), 0);
    {
      const standin::CoedgeTable table = tableOf(skin);
      EXPECT_EQ(table.isClosed(), closed);
      // A coedge whose twin is on the same face would be a seam.
      for (const auto& coedge : table.coedges()) EXPECT_NE(table.coedges()[coedge.twin].face, coedge.face);
    }
    mbueff(skin, error);
    while (count > 0) mbueff(faces[--count], error);
    EXPECT_EQ(standin::elementCount(), before);
  }
}

TEST_F(StandInTopology, CopiesFacesGroupsThemAndSewsEachGroup) {
  const samples::Bracket bracket = samples::bracket();
  const samples::Placement moved = samples::tilted();
  Elements copies;
  for (int index : {1, 6, 3, 7, 8}) {  // two walls that only the fillet joins, and the halves of the hole
    ASSERT_EQ(dpelfn(bracket.faces[index], &moved.x.x, copies.emplace_back(), error), 0);
    MassData original{}, copy{};
    ansfac(bracket.faces[index], 0, 1, &original.reserved, error);
    ansfac(copies.back(), 0, 1, &copy.reserved, error);
    EXPECT_NEAR(copy.measure, original.measure, 1e-8);
    EXPECT_TRUE(isNear(copy.centre, moved.point(original.centre)));
  }

  ScopedDescriptor sets;
  ASSERT_EQ(tocxfa(5, copies.data(), data, sets, error), 0);
  // The list holds two sets, then each set's size and its members, which count from 1 in `copies`.
  // The walls and the fillet are 1, 3 and 5, and the halves of the hole are 2 and 4.
  EXPECT_EQ(entriesOf(sets.table<int>()), (std::vector{2, 3, 1, 3, 5, 2, 2, 4}));

  const int sizes[] = {3, 2}, senses[] = {1, 1, 1, 1, 1};
  const Element ordered[] = {copies[0], copies[2], copies[4], copies[1], copies[3]};
  Element skin = 0;
  ASSERT_EQ(crevel(2, sizes, ordered, senses, skin, error), 0);
  const standin::CoedgeTable table = tableOf(skin);
  // Two walls and a fillet have 12 edge sides, of which 4 meet, leaving 8 free. The two halves of
  // the hole have 8, of which 4 meet, leaving 4.
  EXPECT_EQ(table.coedges().size() - table.realCoedgeCount(), 8 + 4) << "free edges";
  EXPECT_TRUE(tableOf(bracket.pieces[0]).isClosed());
}

TEST_F(StandInTopology, PathsSurviveBeingOpenedAndMadeAgain) {
  const samples::Bracket bracket = samples::bracket();
  failEachAllocation([&] {
    ElementStack<> elements, keys;
    Element copy = 0;
    int kind = 0;
    // The chain stops at the first step that fails, so a refused allocation may surface in
    // reading, making or reading again. A failure with no refusal behind it fails the test.
    if (lecpth(bracket.edgeReference, elements.out(), keys.out(), kind, error) != 0 ||
        defpth(elements.handle(), keys.handle(), kind, copy, error) != 0 ||
        lecpth(copy, elements.out(), keys.out(), kind, error) != 0) {
      EXPECT_TRUE(standin::allocationFailed());
      EXPECT_EQ(error, 36);
      return;
    }
    EXPECT_EQ(kind, -249);
    EXPECT_EQ(entriesOf(elements.entries()), (Elements{bracket.solid, bracket.primitives[0], bracket.primitives[0]}));
    EXPECT_EQ(entriesOf(keys.entries()), (std::vector{0, 0, 10, 2, 10, 4}));
  });
}

TEST_F(StandInTopology, RefusesAFaceWhoseBlocksAreDamaged) {
  for (int damaged = 0; damaged < 3; ++damaged) {
    // The damage is lasting, so each round needs a cylinder of its own.
    const samples::Sample cylinder = samples::cylinder();
    const Element face = cylinder.faces[2];
    // The face itself, the element that holds it and its surface: damage to any one of them must
    // stop both the box and the view.
    const Element holders[] = {face, standin::entity(face).parents[0].element, standin::surfaceOf(face)};
    *blockOf(holders[damaged], Block::Header).record<std::int16_t>() = 3000;
    FloatBox box{};
    EXPECT_EQ(ytvifa(face, box, error), 1);
    istini();
    EXPECT_EQ(istchv(cylinder.pieces[0], 0, nullptr, 0.001, error), 1);
    istdel();
  }
}

}  // namespace
}  // namespace yelt
