/*
 * Calls the twelve display entries on sample elements and checks what they draw. `Shown` makes one
 * call and turns the returned arrays into a triangle mesh, shades, face ranges and border chains.
 * The `expect...` helpers hold that mesh to properties that do not depend on its division into
 * strips: closedness, volume, winding, and borders that agree with the free sides. Builders such
 * as `solidOf` and `groupOf` supply the elements. Some tests call the single steps `ystcnt`,
 * `ystcpb` and `ysttpc` directly, and others make allocations or routines fail to check the
 * reports and the clean-up.
 */
#include "visual/display/tessellation.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "history/edges/face_edge_table.h"
#include "history/forms/face_labels.h"
#include "mesher/result_table.h"
#include "mesher/scope.h"
#include "platform/entities.h"
#include "platform/items.h"
#include "platform/topology.h"
#include "platform/visual_words.h"
#include "samples/polyhedra.h"
#include "samples/solids.h"
#include "standin/base/services.h"
#include "standin/control.h"
#include "standin/entities/model.h"
#include "standin/topology/face.h"
#include "standin/utilities/display.h"
#include "support/elements.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/shapes.h"
#include "tests/visual/display/outputs.h"
#include "visual/display/face_triangles.h"
#include "visual/display/state.h"
#include "visual/display/table_strips.h"
#include "visual/hidden_lines/providers/face_references.h"
#include "visual/queries/optional_library.h"

namespace yelt::meshtest {
namespace {

using namespace display;
using namespace samples;
using mesher::BorderWord;

constexpr int kModel = 1;

// The order counts: each layer returns what the one before it does and one table more, and tests
// compare with `layer >= WithFaces`.
enum Layer { Triangles, WithFaces, WithBorders };

// `variant` selects the entry without a digit (0) or the one ending in 1, 2 or 3. `ratio` reaches
// the entries of variant 3 alone, and `numbers` is not passed on when the layer is `Triangles`.
// Designated initialisers in the tests depend on the order of these members.
struct Ask {
  Layer layer = Triangles;
  int variant = 0;
  double sag = 0.05;
  std::vector<int> numbers = {};
  float ratio = 1;
};

// One run of border vertices with the pair of faces it separates. In a vertex word, `low` is the
// vertex that the `low` face uses and `high` that of the `high` face; 0 means that there is none
// on that side. The name hides `yelt::Chain` here, so the tests write that one out in full.
struct Chain {
  BorderWord faces;
  std::vector<BorderWord> vertices;
};

/// One call of one of the twelve entries, with its outputs read back. A triangle's `face` is its place in `ranges`.
struct Shown {
  // An entry must return exactly 1 when it sets an error and 0 when it does not, as the bool is
  // compared as a number. After an error nothing is read back, so the mesh and the tables stay
  // empty.
  explicit Shown(Element element, const Ask& ask = {}) {
    const int result = call(element, ask);
    EXPECT_EQ(result, error != 0);
    if (error == 0) readBack(ask.variant == 2 ? 6 : 3);
  }

  // The arrays stay owned by these outputs, whose destructors hand the handles back. So a `Shown`
  // is built in place and not copied, and pointers from `first()` are good for as long as it
  // lives.
  Output<double> vertices, normals;
  Output<int> strips, faces, borders;
  // Starts at a value that an entry has to overwrite: left at -1 beside a result of 0, it fails
  // the check in the constructor.
  int error = -1;

  TriangleMesh mesh;
  std::vector<Shade> shades;  ///< of each triangle
  std::vector<StripGroupHead> groups;
  std::vector<FaceRange> ranges;
  std::vector<Chain> chains;

  std::vector<int> faceNumbers() const {
    std::vector<int> numbers;
    for (const FaceRange& range : ranges) numbers.push_back(range.face);
    return numbers;
  }

 private:
  // The twelve entries share one argument order: model, element, inputs, the three common outputs,
  // the further outputs, error. Only the inputs and the further outputs differ, so these are what
  // the branches below spell out.
  int call(Element element, const Ask& ask) {
    // Works in two steps because two parameter packs are needed, one before and one after the
    // common outputs. `GROUP` expands to four arguments, so the inner call takes an output's
    // fields by reference and the entry can write them.
    const auto enter = [&](auto entry, auto... inputs) {
      return [=, this](auto&... more) {
        return entry(kModel, element, inputs..., GROUP(vertices), GROUP(normals), GROUP(strips), more..., error);
      };
    };
    const int count = static_cast<int>(ask.numbers.size());
    const int* list = ask.numbers.data();
    const double sag = ask.sag, step = 0;
    const int k = ask.variant;
    // Variant 3 has an extra argument and thus another function type, so it cannot stand in the
    // array with the other three.
    if (ask.layer == Triangles)
      return k == 3 ? enter(gcwtri3, sag, step, ask.ratio)()
                    : enter(std::array{gcwtri, gcwtri1, gcwtri2}[k], sag, step)();
    if (ask.layer == WithFaces)
      return k == 3 ? enter(gcwtrs3, count, list, sag, step, ask.ratio)(GROUP(faces))
                    : enter(std::array{gcwtrs, gcwtrs1, gcwtrs2}[k], count, list, sag, step)(GROUP(faces));
    return k == 3
               ? enter(gcwtrr3, count, list, sag, step, ask.ratio)(GROUP(faces), GROUP(borders))
               : enter(std::array{gcwtrr, gcwtrr1, gcwtrr2}[k], count, list, sag, step)(GROUP(faces), GROUP(borders));
  }

  // `stride` is the count of doubles for each vertex, 6 for variant 2 and 3 otherwise; the normals
  // have 3 in either case. A failed ASSERT leaves just the function it stands in, so the test
  // itself goes on.
  void readBack(int stride) {
    // Vertices and normals run in parallel: for 24 vertices there are 72 normal values, and 72 / 3
    // * 6 = 144 vertex values at stride 6.
    ASSERT_EQ(vertices.count, normals.count / 3 * stride);
    for (int k = 0; k < normals.count / 3; ++k) {
      mesh.points.push_back(Vec3::from(vertices.first() + stride * k));
      mesh.normals.push_back(Vec3::from(normals.first() + 3 * k));
    }
    // The face table is a list of pairs, a face and the word in `strips` where its groups begin.
    for (int k = 0; k < faces.count; k += 2) ranges.push_back({faces.first()[k], faces.first()[k + 1]});
    // Behind the counted pairs lies one more, face 0 with the length of `strips`, so the end of a
    // face's groups is the offset of the next pair, for the last face too.
    if (!ranges.empty()) {
      EXPECT_EQ(std::pair(faces.first()[faces.count], faces.first()[faces.count + 1]), std::pair(0, strips.count));
    }
    readGroups();
    readChains();
  }

  /// Each range of the face table must start where a group does, in order.
  void readGroups() {
    // `at` counts words in `strips`; `face` is the place of the current range and stays -1 when
    // there is no face table.
    int at = 0, face = -1;
    // The ranges are looked at before the end is tested, so a face that starts at the very end is
    // still passed. Several ranges may share an offset: with offsets 0 and 0, the first face has
    // no group and the triangles go to the second.
    while (true) {
      while (face + 1 < std::ssize(ranges) && ranges[face + 1].offset == at) ++face;
      if (at >= strips.count) break;
      const StripGroupHead head = groups.emplace_back(*reinterpret_cast<const StripGroupHead*>(strips.first() + at));
      EXPECT_EQ(std::abs(head.colourFlag), 1);
      // `expandRecord` gives places within the record, and the words found there are vertex
      // numbers from 1, hence the subtraction.
      const int* word = strips.first() + at + StripGroupHead::kWords;
      for (const auto& [a, b, c] : expandRecord(head.kind, head.count)) {
        const std::array corners{word[a] - 1, word[b] - 1, word[c] - 1};
        // Checked before the triangle is stored, since the helpers index the points with these
        // corners unchecked.
        for (int corner : corners) ASSERT_TRUE(corner >= 0 && corner < std::ssize(mesh.points));
        // One number serves for the point and its normal, because the two arrays run in parallel.
        mesh.triangles.push_back({corners, corners, face});
        shades.push_back({head.colour, head.colourFlag == -1});
      }
      mesh.recordKinds.insert(head.kind);
      at += StripGroupHead::kWords + head.count;
    }
    // Meeting the end exactly shows that the header and count of each group add up; a count that
    // is too large would step past it.
    EXPECT_EQ(at, strips.count);
    // A range whose offset falls inside a group would hold `face` back, and the number of ranges
    // passed would come out too small.
    EXPECT_EQ(face + 1, std::ssize(ranges));
  }

  // A record is a word with two faces, then one or more runs. A run has two head words, the second
  // with the vertex count in `low` and a non-zero `high` if another run follows for the same
  // faces, and then its vertices. A single edge takes 1 + 2 + 2 = 5 words, or 10 ints.
  void readChains() {
    if (borders.count <= 0) return;
    const auto* word = reinterpret_cast<const BorderWord*>(borders.first());
    for (const BorderWord* end = word + borders.count / 2; word < end;) {
      const BorderWord between = *word++;
      // `more` has to be read in the body, as the step moves `word` on to the next run before the
      // condition is tested.
      for (bool more = true; more; word += 2 + word[1].low) {
        chains.push_back({between, {word + 2, word + 2 + word[1].low}});
        more = word[1].high != 0;
      }
    }
  }
};

// Starts from `word`, so a caller can pass a face's present attribute and have colour and opacity
// set in it.
int visualOf(int colour, bool opaque, int word = 0) {
  platform::veecol(word, colour);
  platform::veeopq(word, opaque ? 255 : 0);
  return word;
}

// The shade that a group head should carry for a visual word: the colour looked up in the same
// model as the calls use, narrowed to float like the words in the strips, and opaque if the word
// is negative.
Shade shadeOf(int visual) {
  int colour = 0, error = 0;
  double red = 0, green = 0, blue = 0;
  platform::velcol(visual, colour);
  platform::girrgb(kModel, colour, red, green, blue, error);
  return {{static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)}, visual < 0};
}

// Normals must have unit length and lie on the side from which the triangle's corners run
// anticlockwise. The comparison is strict, so a triangle without area fails as well.
void expectNormalsFollowTheWinding(const TriangleMesh& mesh) {
  for (const Triangle& triangle : mesh.triangles) {
    const auto [a, b, c] = mesh.corners(triangle);
    for (int corner : triangle.normals) {
      ASSERT_NEAR(length(mesh.normals[corner]), 1, 1e-6);
      ASSERT_GT(dot(mesh.normals[corner], cross(b - a, c - a)), 0);
    }
  }
}

// A closed mesh has no side used by one triangle alone. The Euler number sums over the separate
// bodies, 2 for a box and 0 for a ring, and the sign of the volume would show a mesh turned inside
// out.
void expectClosed(const TriangleMesh& mesh, int eulerNumber, double volume, double tolerance = 1e-6) {
  const Measures found = measure(mesh);
  EXPECT_EQ(found.freeEdges + found.overusedEdges + found.degenerateTriangles, 0);
  EXPECT_EQ(found.eulerNumber, eulerNumber);
  EXPECT_NEAR(found.volume, volume, tolerance);
  expectNormalsFollowTheWinding(mesh);
}

/// The steps of the chains must be just the sides that the faces' triangles leave free, each under its own face.
void expectChainsAlongTheBorders(const Shown& shown) {
  // Faces do not share vertices, so a side where two faces meet appears once under each, with
  // different numbers. A side used once is therefore on the border of its face.
  std::map<std::pair<int, int>, int> uses, faceOfSide;
  for (const Triangle& triangle : shown.mesh.triangles)
    for (int k = 0; k < 3; ++k) {
      // `std::minmax` returns references to the two sums, which end with this statement. Writing
      // the pair's type copies the values; `auto` would keep dangling references.
      const std::pair<int, int> side = std::minmax(triangle.points[k] + 1, triangle.points[(k + 1) % 3] + 1);
      ++uses[side];
      // The face table may hold a face as a negative number, while the border words hold it as a
      // positive one.
      faceOfSide[side] = std::abs(shown.ranges[triangle.face].face);
    }
  // Drops the sides within a face: in a square cut in two, the diagonal is used twice and goes,
  // and the four outer sides remain.
  std::erase_if(faceOfSide, [&](const auto& entry) { return uses[entry.first] != 1; });

  std::map<std::pair<int, int>, int> chained;
  for (const auto& [faces, vertices] : shown.chains) {
    for (std::size_t k = 0; k < vertices.size(); ++k) {
      const auto [low, high] = vertices[k];
      ASSERT_TRUE(low >= 0 && high >= 0);
      // Where both faces have a vertex, the numbers differ but the two must lie at the same place.
      if (low != 0 && high != 0) {
        EXPECT_TRUE(isNear(shown.mesh.points.at(low - 1), shown.mesh.points.at(high - 1), 1e-3));
      }
      // A step of the chain is one side for each face that has vertices there, so an edge between
      // two faces adds two entries, each under its own face.
      if (k > 0 && low != 0) chained[std::minmax(vertices[k - 1].low, low)] = faces.low;
      if (k > 0 && high != 0) chained[std::minmax(vertices[k - 1].high, high)] = faces.high;
    }
  }
  // Comparing whole maps catches a missing side, a surplus one and a side booked under the wrong
  // face.
  EXPECT_EQ(chained, faceOfSide);
}

// Makes an element with one form for each polyhedron, in the given order, which also decides how
// the faces are numbered on. Anything but `Solid` gets open forms.
Element solidOf(std::vector<OwnedPolySolid> forms, int type = ElementType::Solid) {
  const Element solid = standin::create(type);
  for (OwnedPolySolid& facets : forms) {
    const Element form = standin::create(type == ElementType::Solid ? ElementType::ClosedForm : ElementType::OpenForm);
    standin::setBlockBytes(form, Block::Header, &*facets, std::size_t{kUnitBytes} * facets->units());
    standin::appendToChain(yelt::Chain::ResolvedForms, solid, form);
  }
  return solid;
}

// A group with one body for each pair, each body holding a single face listed under the given item
// kind.
Element groupOf(const std::vector<std::pair<int, Element>>& items) {
  const Element group = standin::create(ElementType::ItemGroup);
  for (const auto& [kind, face] : items)
    standin::addParent(group, standin::createBody(ElementType::OpenForm, {{face, 1}}, kind));
  return group;
}

// An element whose surface is attached from a free-form one instead of being stored in its own
// blocks.
Element implicitSurface() {
  const Element element = standin::create(25);
  standin::attach(element, standin::OwnSurface{freeFormSurface()});
  return element;
}

// A single triangle at height 7, with its three normals along +z.
Element hostTriangle() {
  const Element element = standin::create(11);
  standin::attach(element, standin::OwnTriangles{
                               {0, 0, 7, 1, 0, 7, 0, 1, 7}, {0, 0, 1, 0, 0, 1, 0, 0, 1}, {1, 0, 0, 0, 2, 3, 1, 2, 3}});
  return element;
}

using DisplayFacets = HostTest;

// The 8 corners of a box become 6 * 4 = 24 vertices, as each face needs its own normal at a
// corner.
TEST_F(DisplayFacets, ABoxHasFourVerticesAndTwoTrianglesAFace) {
  const Element box = facetedCuboid({2, 3, 4}).solid;
  const Shown plain{box}, list{box, {Triangles, 1}}, six{box, {Triangles, 2}}, full{box, {WithBorders}};
  EXPECT_EQ(plain.mesh.points.size(), 24u);
  EXPECT_EQ(plain.mesh.triangles.size(), 12u);
  expectClosed(plain.mesh, 2, 24);

  EXPECT_EQ(list.groups.size(), 6u);
  EXPECT_EQ(list.mesh.recordKinds, std::set{2});
  // 72 words for 6 groups make 12 a face, the group head included.
  EXPECT_EQ(list.strips.count, 72);

  EXPECT_EQ(six.vertices.count, 144);
  // The faceted route has no parameters to give, so the three further values of each vertex are
  // zero.
  for (int k = 0; k < 24; ++k) EXPECT_EQ(Vec3::from(six.vertices.first() + 6 * k + 3), Vec3{});

  // Without a list the flat faces come back as negative numbers.
  EXPECT_EQ(Shown(box, {WithFaces}).faceNumbers(), (std::vector{-1, -2, -3, -4, -5, -6}));
  // With a list, a face that was asked for keeps its positive number at its own place and the
  // others become 0. The order of the list does not matter, and 9, which the box does not have, is
  // passed over.
  EXPECT_EQ(Shown(box, {.layer = WithFaces, .numbers = {5, 2, 9}}).faceNumbers(), (std::vector{0, 2, 0, 0, 5, 0}));
  // Twelve edges of 5 border words, two ints to a word: 12 * 5 * 2 = 120.
  EXPECT_EQ(full.borders.count, 120);
  expectChainsAlongTheBorders(full);
}

// Three separate bodies in one solid: a square plate with a round hole, a ring and a unit box.
// Their Euler numbers 0, 0 and 2 add up to the 2 expected below.
TEST_F(DisplayFacets, FormsWithHolesAndCurvedFacesAreNumberedOnAndShadedSmooth) {
  const Element solid = solidOf({prismPolyhedron({rectangleRing({-9, -9}, {9, 9}), circleRing(5, 24)}, 20, 22, true),
                                 torusPolyhedron(20, 5, 24, 12), boxPolyhedron({0, 0, 30}, {1, 1, 31})});
  const Shown shown{solid, {WithBorders}};
  // Height 2 times the square of 18 * 18 = 324 less a 24-sided polygon of radius 5, whose area is
  // 24 / 2 * 25 * sin(pi / 12).
  const double plate = 2 * (324 - 300 * std::sin(kPi / 12));
  // The tube's section is a 12-sided polygon of area 150 * sin(pi / 6) = 75 with its centre 20
  // from the axis; each of the 24 wedges has the volume 75 * 20 * sin(pi / 12).
  const double ring = 24 * std::sin(kPi / 12) * 20 * 150 * std::sin(kPi / 6);
  expectClosed(shown.mesh, 2, plate + ring + 1);
  expectChainsAlongTheBorders(shown);
  // Numbers run on from form to form: the plate has 1 to 4, the ring 5 and the box 6 to 11. The
  // smooth faces 3, 4 and 5 are positive here.
  EXPECT_EQ(shown.faceNumbers(), (std::vector{-1, -2, 3, 4, 5, -6, -7, -8, -9, -10, -11}));

  for (const Triangle& triangle : shown.mesh.triangles) {
    const Vec3 point = shown.mesh.points[triangle.points[0]], outward = normalized({point.x, point.y, 0});
    // Places count from 0, so 3 is the wall of the hole, face 4, and 4 is the ring, face 5.
    if (triangle.face != 3 && triangle.face != 4) continue;
    // In the hole the normal points towards the axis, out of the material. On the ring it points
    // away from the nearest point of the circle of radius 20 in the middle of the tube.
    const Vec3 expected = triangle.face == 3 ? -outward : normalized(point - 20 * outward);
    // The facets of the torus are flattened round its axis, which tilts their sum a little.
    const double tolerance = triangle.face == 3 ? 1e-6 : 1 - std::cos(kPi / 24);
    ASSERT_TRUE(isNear(shown.mesh.normals[triangle.points[0]], expected, tolerance));
  }
}

// The second face has an opaque word and the third a colour that is not opaque. While the
// element's own word is not opaque, just the second face shows its colour and the third stays
// white like the rest.
TEST_F(DisplayFacets, AnOpaqueElementWinsOverAnOpaqueFaceAndThatOverWhite) {
  OwnedPolySolid facets = boxPolyhedron({0, 0, 0}, {1, 1, 1});
  facets->faces().nth(2).attribute = visualOf(20, true);
  facets->faces().nth(3).attribute = visualOf(30, false);
  const Element box = solidOf({facets});
  for (bool opaque : {false, true}) {
    platform::modvis(box, visualOf(77, opaque));
    const Shown shown{box, {WithFaces}};
    for (int k = 0; k < 12; ++k) {
      // `nth(2)` counts from 1 and the range's place from 0, so the face coloured above is the one
      // at place 1.
      const Shade own = shown.mesh.triangles.at(k).face == 1 ? shadeOf(visualOf(20, true)) : Shade{{1, 1, 1}, false};
      EXPECT_EQ(shown.shades[k], opaque ? shadeOf(visualOf(77, true)) : own);
    }
  }
}

// A host may keep opacity apart from the sign of a visual word: a face that a word colours is still flagged so.
TEST_F(DisplayFacets, AFaceColouredByItsOwnWordIsFlaggedWhateverTheHostSaysOfItsOpacity) {
  standin::edgeAnswers().opacityApartFromSign = true;
  OwnedPolySolid facets = boxPolyhedron({0, 0, 0}, {1, 1, 1});
  facets->faces().nth(2).attribute = visualOf(20, true);
  const Element box = solidOf({facets});
  platform::modvis(box, visualOf(77, true));
  const Shown shown{box, {WithFaces}};
  ASSERT_EQ(shown.shades.size(), 12u);
  // Unlike in the test before, the element's opaque colour 77 is expected on no triangle.
  for (int k = 0; k < 12; ++k) {
    const bool coloured = shown.mesh.triangles.at(k).face == 1;
    const Shade expected = coloured ? shadeOf(visualOf(20, true)) : Shade{{1, 1, 1}, false};
    EXPECT_EQ(shown.shades[k], expected);
  }
}

TEST_F(DisplayFacets, AFaceThatCannotBeTriangulatedIsLeftOutUnlessItIsAllThereIs) {
  OwnedPolySolid facets = boxPolyhedron({0, 0, 0}, {1, 1, 1}), sheet = sheetPolyhedron({rectangleRing({0, 0}, {1, 1})});
  const Shown open{solidOf({sheet}, ElementType::OpenSolid), {WithBorders}};
  // An open solid is drawn, but its face and border tables come back empty though they were asked
  // for.
  EXPECT_EQ(measure(open.mesh).area, 1);
  EXPECT_EQ(open.faces.count + open.borders.count, 0);

  // Turning the loops' normals round contradicts the order of their corners, and that makes the
  // triangulation of these two faces fail.
  for (PolyFace* face : {&facets->faces().nth(3), &sheet->faces().nth(1)})
    for (PolyLoop& loop : face->loops()) loop.normal = -loop.normal;
  const Shown shown{solidOf({facets}), {WithBorders}};
  // The third face is missing but the later ones keep their numbers, so a number still leads to
  // the same face of the solid.
  EXPECT_EQ(shown.faceNumbers(), (std::vector{-1, -2, -4, -5, -6}));
  expectChainsAlongTheBorders(shown);

  // The sheet has no other face to show, so the failure becomes the failure of the whole call. The
  // report from the inner step comes before the entry's own.
  EXPECT_EQ(Shown{solidOf({sheet}, ElementType::OpenSolid)}.error, 4775);
  const Reports reports = takeReports();
  EXPECT_EQ(Reports(reports.end() - 2, reports.end()),
            (Reports{{3999, icodText(22, "SOLCHR")}, {4775, icodText(5, "GCWTRI")}}));
}

// A border that one face alone has names no second face: not a face of the form before, whatever their count.
TEST_F(DisplayFacets, ABorderOfOneFaceNamesNoOtherFaceInALaterForm) {
  const Element solid =
      solidOf({sheetPolyhedron({rectangleRing({0, 0}, {1, 1})}), sheetPolyhedron({rectangleRing({0, 0}, {1, 1})}, 2)});
  const Shown shown{solid, {WithBorders}};
  ASSERT_EQ(shown.chains.size(), 2u);
  EXPECT_EQ(shown.chains[0].faces, (BorderWord{0, 1}));
  EXPECT_EQ(shown.chains[1].faces, (BorderWord{0, 2}));
  expectChainsAlongTheBorders(shown);
}

// The planar triangulation's own lack of room is, to this route, a face that failed.
TEST_F(DisplayFacets, ATriangulationWithoutRoomFailsItsFace) {
  const Element box = solidOf({boxPolyhedron({0, 0, 0}, {1, 1, 1})});
  const std::string triangulation = "( YSTACT  );";
  int refused = 0;
  failEachAllocation([&] {
    const int error = Shown{box}.error;
    const Reports reports = takeReports();
    const bool inTriangulation = std::ranges::any_of(
        reports, [&](const standin::SentReport& report) { return report.text.ends_with(triangulation); });
    // `failEachAllocation` also hits allocations elsewhere on the route; those runs are left out,
    // and what counts here are the runs in which the triangulation itself reported.
    if (!inTriangulation) return;
    ++refused;
    EXPECT_EQ(error, 4775);
    EXPECT_EQ(Reports(reports.end() - 2, reports.end()),
              (Reports{{3999, icodText(22, "SOLCHR")}, {4775, icodText(5, "GCWTRI")}}));
  });
  // Without this the test would pass even if no run had reached the triangulation.
  EXPECT_GT(refused, 0);
}

// `ystcnt` starts at the corner of the first edge that the second does not share. Edges 4 (4-1)
// and 3 (3-4) share corner 4, so the walk begins at 1 and gives 1, 4, 3, 2. An entry holds a
// corner and the edge that leaves it, without the sign that the run may give the edge.
TEST_F(DisplayFacets, ARunIsWalkedFromTheEndAwayFromItsSecondEdge) {
  // A square 1-2-3-4 with edge k from corner k to the next.
  const PolyEdge edges[] = {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 1, 0}};
  using Pairs = std::vector<std::pair<int, int>>;
  const struct {
    std::vector<std::int16_t> run;
    int result;
    Pairs walked;
  } cases[] = {
      {{1, 2, 3, 4}, 0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {{4, 3, 2, 1}, 0, {{1, 4}, {4, 3}, {3, 2}, {2, 1}}},
      {{2, -1}, 0, {{3, 2}, {2, 1}}},
      {{1, 3}, 1, {}},                   // the first two edges do not meet
      {{1, 2, 4}, 1, {{1, 1}, {2, 2}}},  // nor does the third meet the end of the second
  };
  for (const auto& [numbers, result, walked] : cases) {
    // A run is its length followed by the edge numbers, so the length goes in front before the
    // words are read as a `PolyRun`.
    std::vector<std::int16_t> run{static_cast<std::int16_t>(numbers.size())};
    run.insert(run.end(), numbers.begin(), numbers.end());
    // A contour's entries follow its head in the same memory, so room is taken in whole units for
    // four of them.
    std::vector<DisplayContour> room(DisplayContour::unitsFor(4));
    DisplayContour& contour = room[0];
    EXPECT_EQ(ystcnt(*reinterpret_cast<const PolyRun*>(run.data()), edges, contour, error), result);
    Pairs found;
    // Read after a failure too: the contour then holds the entries walked before the gap, as with
    // 1, 2, 4, where edge 4 does not touch corner 3.
    for (const ContourEntry& entry : contour.entries()) found.push_back({entry.vertex, entry.edge});
    EXPECT_EQ(found, walked) << numbers.size();
    if (result != 0) {
      EXPECT_EQ(takeReports(), (Reports{{400, icodText(walked.empty() ? 1 : 2, "YSTCNT")}}));
    }
  }
}

// Follows one rectangle through three steps: `ystcnt` walks its border, `ystcpb` numbers the
// points that its triangles use, and `ysttpc` writes both into a result table. Each step takes
// what the one before has written.
TEST_F(DisplayFacets, AFaceBecomesAResultTableOfItsTrianglesAndBars) {
  OwnedPolySolid sheet = sheetPolyhedron({rectangleRing({0, 0}, {2, 1})}, 3);
  const PolyLoop& loop = sheet->faces().nth(1).loops().nth(1);
  std::vector<DisplayContour> room(DisplayContour::unitsFor(4));
  ASSERT_EQ(ystcnt(loop.runs().nth(1), sheet->edges().data(), room[0], error), 0);
  const Table<ContourEntry> c = room[0].entries();
  ASSERT_EQ(c.size(), 4);
  constexpr int kSmooth = 1;
  // The mark of an edge must come out again as the kind of its bar, so one side is made to differ
  // from the others.
  sheet->edges()[c[1].edge].mark = kSmooth;

  // Two triangles joined by a diagonal that the solid does not have.
  const int diagonal = sheet->edgeCount + 1;
  // Each corner names the side that leads to the next corner. The first triangle runs 1-2-3 and
  // closes over the diagonal; the second sets out along it and runs 1-3-4.
  DisplayTriangle triangles[] = {{{c[1], c[2], {c[3].vertex, diagonal}}}, {{{c[1].vertex, diagonal}, c[3], c[4]}}};
  std::vector<int> pointOf(sheet->vertexCount, 0);
  std::vector<FacePoint> points(sheet->vertexCount);
  int pointCount = 0;
  // Works in place: afterwards the corners in `triangles` hold point numbers instead of vertex
  // numbers. `c` still has the vertices, as the triangles were given copies.
  ASSERT_EQ(ystcpb(2, triangles, pointOf.data(), points.data(), pointCount, error), 0);
  ASSERT_EQ(pointCount, 4);
  for (int k = 0; k < 4; ++k) {  // numbered in the order of the solid's vertices
    EXPECT_EQ(points[k].point, k + 1);
    // The way back from vertex to point; `pointOf` is indexed by the vertex number less 1.
    EXPECT_EQ(pointOf[points[k].vertex - 1], k + 1);
    if (k > 0) {
      EXPECT_LT(points[k - 1].vertex, points[k].vertex);
    }
  }
  const auto pointAt = [&](const ContourEntry& corner) { return pointOf[corner.vertex - 1]; };
  EXPECT_EQ(triangles[0].corners[1].vertex, pointAt(c[2]));

  // The result tables belong to this scope, so it has to stay open until the last look at them;
  // `ysyvou` closes it at the end.
  ASSERT_EQ(ysyvin(mesher::ScopeMode::Outermost, error), 0);
  // A store that moves every table whenever it makes one gives the same table.
  standin::edgeAnswers().tablesMoveWithTheStore = true;
  int handle = 0;
  // As tables move, an address taken before another table was made no longer holds, and `ysttpc`
  // has to look its tables up again after each creation.
  ASSERT_EQ(ysttpc(*sheet, 2, triangles, pointCount, points.data(), handle, error), 0);
  const mesher::TessResultTable& table = *mesher::locateResult(handle, error);
  // Five bars: the four sides and the diagonal, which the two triangles share and which is counted
  // once.
  EXPECT_EQ(std::tuple(table.type, table.pointCount, table.cellCount, table.triangulatedBarCount, table.barCount,
                       table.groupCount, table.normalCount, table.parameters, table.normals, table.contours),
            std::tuple(0, 4, 2, 5, 5, 1, 0, 0, 0, 0));
  EXPECT_EQ(table.box, (FloatBox{0, 2, 0, 1, 3, 3}));
  for (int list : {table.groups, table.patches}) {
    const mesher::TessNode& node = *mesher::locateTable(list, error).record<mesher::TessNode>();
    EXPECT_EQ(std::tuple(node.kind, node.column, node.row, node.next, node.first), std::tuple(0, 1, 0, 0, 1));
  }

  const Table<const Vec3> coordinates = mesher::locateTable(table.points, error).as<const Vec3>();
  for (const FacePoint& point : points) EXPECT_EQ(coordinates[point.point], sheet->vertices()[point.vertex]);

  // Keyed by the smaller and the larger point number, so the direction in which a bar was stored
  // does not matter.
  std::map<std::pair<int, int>, int> kinds;
  for (const mesher::TessBar& bar : mesher::locateTable(table.bars, error).as<const mesher::TessBar>())
    kinds[{std::min(bar.start, bar.end), std::max(bar.start, bar.end)}] = bar.kind;
  const auto side = [&](const ContourEntry& a, const ContourEntry& b) {
    return std::pair(std::min(pointAt(a), pointAt(b)), std::max(pointAt(a), pointAt(b)));
  };
  EXPECT_EQ(kinds, (std::map<std::pair<int, int>, int>{{side(c[1], c[2]), kSmooth},
                                                       {side(c[2], c[3]), 0},
                                                       {side(c[3], c[4]), 0},
                                                       {side(c[4], c[1]), 0},
                                                       {side(c[1], c[3]), mesher::BarKind::Diagonal}}));

  const BlockView cells = mesher::locateTable(table.cells, error);
  // A triangle's cell takes 7 units. `next` counts units from 1, so the first cell points to 1 + 7
  // = 8 and the last one has 0.
  ASSERT_EQ(cells.units(), 2 * 7);
  for (int k = 0; k < 2; ++k) {
    const mesher::TessCell& cell = *cells.record<mesher::TessCell>(std::int64_t{7 * k} * kUnitBytes);
    EXPECT_EQ(std::tuple(cell.units, cell.next, cell.loopCount, cell.loopWords()[0]),
              std::tuple(7, k == 0 ? 8 : 0, 1, 3));
  }

  // The six tables are each made at an odd step and found at the next; the header found again fails at its own.
  for (const auto& [routine, calls] : {std::pair{"yutinis", 6}, {"yuttab", 12}}) {
    std::set<int> steps;
    for (int call = 1; call <= calls; ++call) {
      SCOPED_TRACE(std::string(routine) + " " + std::to_string(call));
      // Makes the given call of that routine fail with error 36 in the run that follows;
      // `callFailed` then confirms that the call was reached.
      ASSERT_TRUE(standin::failCallOf(routine, call, 36));
      EXPECT_EQ(ysttpc(*sheet, 2, triangles, pointCount, points.data(), handle, error), 1);
      EXPECT_TRUE(standin::callFailed());
      const Reports reports = takeReports();
      ASSERT_EQ(reports.size(), 1u);
      const bool making = routine == std::string_view{"yutinis"};
      int step = 0;
      // The step is known just from the text of the report, so it is found by comparing with the
      // texts of steps 1 to 12.
      for (int k = 1; k <= 12; ++k)
        if (reports[0] == standin::SentReport{36, icodText(k, "YSTTPC")}) step = k;
      EXPECT_EQ(step % 2, making ? 1 : 0) << step;
      if (making) {
        // Creations are steps 1, 3, 5, 7, 9 and 11, so the failure of call 4 has to be reported at
        // step 7.
        EXPECT_EQ(step, 2 * call - 1);
      }
      steps.insert(step);
    }
    // Twelve look-ups fall on six different steps, so some of them share one; the six creations
    // have a step each.
    EXPECT_EQ(steps.size(), 6u);
  }
  ysyvou(error);
  // After thirteen table builds, twelve or more of them broken off, closing the scope must leave
  // nothing alive.
  EXPECT_EQ(standin::live(), standin::LiveCounts{});
}

TEST_F(DisplayFacets, AFreeEdgeHasNoVerticesOnItsOpenSide) {
  const Element solid =
      solidOf({boxPolyhedron({0, 0, 2}, {1, 1, 3}), sheetPolyhedron({rectangleRing({0, 0}, {1, 1})})});
  const Shown shown{solid, {WithBorders}};
  // The box gives 12 chains of one edge each. The four sides of the sheet border the same single
  // face and form one chain, under face 7, as the box has the first six.
  ASSERT_EQ(shown.chains.size(), 12u + 1);
  EXPECT_EQ(std::pair(shown.chains.back().faces.low, shown.chains.back().faces.high), std::pair(0, 7));
  expectChainsAlongTheBorders(shown);
}

TEST_F(DisplayFacets, DamagedRecordsNeverLeadOutsideTheirBlock) {
  const OwnedPolySolid sound = prismPolyhedron({circleRing(9, 5), circleRing(2, 3)}, 0, 2, true);
  // Goes through the record in words of 16 bits, four to a unit, and sets each of them in turn to
  // 0, 1, 3 and -1.
  for (int word = 0; word < 4 * sound->units(); ++word) {
    for (std::int16_t value : {0, 1, 3, -1}) {
      OwnedPolySolid damaged = sound;
      damaged.block().as<std::int16_t>()[word + 1] = value;
      const Element solid = solidOf({sound});
      // The length is that of the sound record, so the stored block keeps its full size whatever
      // the damaged word says.
      standin::setBlockBytes(firstOnChain(solid, yelt::Chain::ResolvedForms), Block::Header, &*damaged,
                             std::size_t{kUnitBytes} * sound->units());
      const int status = Shown{solid, {WithBorders}}.error;
      // Either outcome is allowed. When the status is 0, `readGroups` has also checked that the
      // corners lie within the points.
      ASSERT_TRUE(status == 0 || status == 4775) << word << " := " << value;
    }
  }
}

/// A library whose every element is two unit cubes.
namespace library {

// Goes up with each opening and down with each closing, so it shows both that the library is open
// during a query and that it is closed afterwards.
int openUses = 0;
// Cube 1 spans x from 2 to 3 and cube 2 from 4 to 5; the gap keeps them two separate bodies.
OwnedPolySolid cube(int number) { return boxPolyhedron({2.0 * number, 0, 0}, {2.0 * number + 1, 1, 1}); }

int start() { return ++openUses, 0; }
int end() { return --openUses, 0; }

// Appends both cubes to the caller's buffer, one behind the other. The label's length comes as the
// last argument. On failure the comma expression sets `error` to 36 and returns 1.
int forms(const char* label, const Element&, const int&, int& count, WorkArrayDescriptor& buffer, int& error,
          int size) {
  EXPECT_EQ(std::pair(std::string(label, size), openUses), std::pair(std::string{"TRIANGLE"}, 1));
  count = 2;
  for (int number : oneTo(count)) {
    OwnedPolySolid form = cube(number);
    if (!CallerArray<double>{platform::data, buffer}.appendAll({form.block().as<double>().data(), form->units()}))
      return error = 36, 1;
  }
  return error = 0;
}

// The cubes take the same room, so the second begins `units` behind the first; offsets count from
// 0.
int place(const void*, const int& number, int& offset, int& units, int& error) {
  units = cube(number)->units();
  offset = (number - 1) * units;
  return error = 0;
}

}  // namespace library

// With no library registered the two kinds draw nothing and report no error. Registering alone is
// not enough: `iaolib` has to run again to find the entry points.
TEST_F(DisplayFacets, ForeignKindsAreEmptyWithoutTheOptionalLibrary) {
  const std::array elements{standin::create(18), standin::create(24)};
  iaolib();
  for (Element element : elements) {
    const Shown shown{element};
    EXPECT_EQ((std::array{shown.error, shown.vertices.count, shown.strips.count}), (std::array{0, 0, 0}));
  }

  constexpr const char* kLibrary = "KordynTerravel.dll";
  // All four names lead to `start`, so whichever of them a route calls counts as an opening.
  for (const char* name : {"iaobel", "iaocfr", "iaobfr", "iaoiap"})
    standin::registerEntryPoint(kLibrary, name, library::start);
  standin::registerEntryPoint(kLibrary, "iaofin", library::end);
  standin::registerEntryPoint(kLibrary, "iaonfr", library::forms);
  standin::registerEntryPoint(kLibrary, "iagafp", library::place);
  iaolib();
  // Two unit cubes: Euler number 2 + 2 = 4 and volume 1 + 1 = 2.
  for (Element element : elements) expectClosed(Shown{element}.mesh, 4, 2);
  EXPECT_EQ(library::openUses, 0);
  standin::services().entryPoints.clear();
  // Looks again after the entry points are gone, so that the tests that follow do not find this
  // library.
  iaolib();
}

class DisplaySamples : public HostTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(DisplaySamples, ComeOutClosedColouredAndBordered) {
  const Sample sample = GetParam().build({tilted()});
  int label = 0;
  for (Element piece : sample.pieces)
    for (FaceLabel& face : FaceLabelTable{blockOf(piece, Block::Header)}) {
      ++label;
      // Neighbouring faces can share a colour and differ in opacity alone: labels 2 and 3 both get
      // colour 3, and just label 3 is opaque.
      face.attribute = visualOf(2 + label / 2, label % 3 == 0, face.attribute);
    }
  ScopedDescriptor listed, curves;
  ASSERT_EQ(
      sorfcb(sample.solid, 0, platform::Listing::OwnAttributes, platform::data, listed, platform::data, curves, error),
      0);
  std::map<Element, Shade> shades;
  for (const auto& face : listed.table<platform::ListedFace>()) shades[face.face] = shadeOf(face.attribute);

  const Shown shown{sample.solid, {WithBorders}};
  ASSERT_EQ(shown.ranges.size(), sample.faces.size());
  // A mesh within the sag of 0.05 of the true surface can miss its volume by about the sag times
  // the area.
  expectClosed(shown.mesh, GetParam().eulerNumber, sample.volume, 0.05 * measure(shown.mesh).area);
  expectChainsAlongTheBorders(shown);
  for (std::size_t k = 0; k < shown.shades.size(); ++k)
    ASSERT_EQ(shown.shades[k], shades.at(std::abs(shown.ranges[shown.mesh.triangles[k].face].face)));
  // The plain entry, which returns no face table, must still write the same strips in the same
  // order.
  EXPECT_EQ(Shown{sample.solid}.strips.values(), shown.strips.values());
  EXPECT_EQ(takeReports(), Reports{});
}

INSTANTIATE_TEST_SUITE_P(, DisplaySamples, ::testing::ValuesIn(exactShapes()), ::testing::PrintToStringParamName());

using DisplayEntries = HostTest;

// One element for each route to the triangles. The shape must not depend on the layer or the
// variant, so counts and areas are compared with those of a single plain call.
TEST_F(DisplayEntries, AllTwelveGiveTheSameShapeOnEveryRoute) {
  const Sample round = cylinder();
  for (Element element : {round.solid, round.pieces[0], round.faces[2], openSkin().skin, facetedCuboid().solid,
                          freeFormSurface(), implicitSurface(), hostTriangle()}) {
    const Shown plain{element, {.sag = 0.3}};
    ASSERT_FALSE(plain.mesh.triangles.empty());
    for (Layer layer : {Triangles, WithFaces, WithBorders}) {
      for (int variant : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "type " << typeOf(element) << " entry " << layer << '/' << variant);
        const Shown shown{element, {layer, variant, 0.3}};
        EXPECT_EQ(shown.mesh.triangles.size(), plain.mesh.triangles.size());
        EXPECT_NEAR(measure(shown.mesh).area, measure(plain.mesh).area, 1e-6);

        // These three types are drawn without faces, so their further tables stay empty even when
        // a layer asks for them.
        const bool hasFaces = typeOf(element) != 5 && typeOf(element) != 25 && typeOf(element) != 11;
        EXPECT_EQ(shown.faces.count > 0, hasFaces && layer >= WithFaces);
        EXPECT_EQ(shown.borders.count > 0, hasFaces && layer == WithBorders);
        if (hasFaces && variant == 1) {
          EXPECT_EQ(shown.mesh.recordKinds, std::set{2});
        }
      }
    }
  }
}

TEST_F(DisplayEntries, TheMesherGivesParametersAndHeedsTheRatio) {
  const Element top = freeFormBlock(3, 2).faces.back();
  const Shown six{top, {Triangles, 2}};
  // On this route the three further values are in use: the first holds two ints, the column and
  // row of the patch counted from 1, and the others the parameters within it. Patches are 20 wide,
  // so column 2 with parameter 0.5 lies at x = 20 * (2 - 1 + 0.5) = 30.
  for (std::size_t k = 0; k < six.mesh.points.size(); ++k) {
    const double* values = six.vertices.first() + 6 * k;
    const auto* cell = reinterpret_cast<const int*>(values + 3);
    EXPECT_NEAR(20 * (cell[0] - 1 + values[4]), values[0], 0.1);
    EXPECT_NEAR(20 * (cell[1] - 1 + values[5]), values[1], 0.1);
  }

  const Element round = cylinder().solid;
  // A smaller ratio gives a finer mesh at the same sag.
  EXPECT_GT(Shown(round, {.variant = 3, .ratio = 0.5f}).vertices.count, Shown{round}.vertices.count);
}

TEST_F(DisplayEntries, TheCallerNamesTheFacesOfAnExactSolid) {
  const Sample box = cuboid();
  int number = 0;
  // Fetches the number by which the solid knows this face; it is that number, and not the face
  // element, that the list takes.
  ASSERT_EQ(sobrit(box.solid, box.faces[3], platform::data, {}, number, error), 0);
  std::vector<int> expected = Shown{box.solid, {WithFaces}}.faceNumbers();
  for (int& face : expected) face = face == -box.faces[3] ? number : 0;
  EXPECT_EQ(std::count(expected.begin(), expected.end(), number), 1);
  EXPECT_EQ(Shown(box.solid, {.layer = WithFaces, .numbers = {number}}).faceNumbers(), expected);

  // Here an unknown number is an error, whereas a faceted solid passes over it.
  EXPECT_EQ(Shown(box.solid, {.layer = WithFaces, .numbers = {99999}}).error, 3671);
  EXPECT_EQ(takeReports().back(), (standin::SentReport{3671, icodText(100, "GCWTRS")}));
}

// The mesher takes items of both kinds, but only the first has visual words.
TEST_F(DisplayEntries, AFaceWithoutVisualWordLeavesTheLaterFacesIntact) {
  const Sample box = cuboid({2, 3, 4});
  platform::modvis(box.faces[5], visualOf(9, true));
  const Element group =
      groupOf({{platform::ItemKind::MoreFaces, box.faces[0]}, {platform::ItemKind::Faces, box.faces[5]}});
  const Shown shown{group, {WithBorders}};
  ASSERT_EQ(shown.faceNumbers(), (std::vector{-box.faces[0], -box.faces[5]}));
  EXPECT_EQ(shown.ranges[1].offset, 0);
  EXPECT_EQ(shown.mesh.points.size(), 4u);
  EXPECT_NEAR(measure(shown.mesh).area, 6, 1e-9);
  EXPECT_EQ(shown.shades, std::vector(2, shadeOf(visualOf(9, true))));
  expectChainsAlongTheBorders(shown);
}

TEST_F(DisplayEntries, ASurfaceIsOneGridWithStripsAlongItsLongerDirection) {
  for (int type : {5, 47}) {
    for (auto [columns, rows] : {std::pair{9, 1}, {1, 9}}) {
      SCOPED_TRACE(testing::Message() << type << ": " << columns << " x " << rows);
      const Element surface = freeFormSurface(columns, rows, {}, type);
      platform::modvis(surface, visualOf(50, true));
      const Shown shown{surface, {.sag = 0.1}};
      ASSERT_FALSE(shown.groups.empty());
      // A strip takes two points for each step along it, and n strips lie between n + 1 rows. With
      // 3 strips of 20 words the grid is 10 by 4: 40 points, 2 * 9 * 3 = 54 triangles and 2 * (10
      // + 4 - 2) = 24 free sides.
      const std::size_t longer = shown.groups[0].count / 2, shorter = shown.groups.size() + 1;
      EXPECT_GE(longer, shorter);
      EXPECT_EQ(shown.mesh.points.size(), longer * shorter);
      EXPECT_EQ(shown.shades, std::vector(2 * (longer - 1) * (shorter - 1), shadeOf(visualOf(50, true))));

      const Measures found = measure(shown.mesh);
      EXPECT_EQ(found.freeEdges, static_cast<int>(2 * (longer + shorter - 2)));
      EXPECT_EQ(found.overusedEdges + found.degenerateTriangles, 0);
      expectNormalsFollowTheWinding(shown.mesh);
      for (const Vec3& point : shown.mesh.points) ASSERT_NEAR(point.z, freeFormHeight(point.x, point.y), 1e-6);
      EXPECT_GT(Shown(surface, {.sag = 0.02}).vertices.count, shown.vertices.count);
      // A sag of 0 gives the same count as 0.2.
      EXPECT_EQ(Shown(surface, {.sag = 0}).vertices.count, Shown(surface, {.sag = 0.2}).vertices.count);
    }
  }
}

// The call passes through the three layers, and each adds its report, the innermost first. The
// counts must have been set to 0, as the outputs start at -7.
TEST_F(DisplayEntries, AWrongTypeIsExplainedByEachLayer) {
  const Element plane = standin::create(ElementType::Plane, 8);
  const Shown shown{plane, {WithBorders, 2}};
  EXPECT_EQ((std::array{shown.error, shown.vertices.count, shown.faces.count, shown.borders.count}),
            (std::array{27, 0, 0, 0}));
  const auto& record = platform::gmacer;
  EXPECT_EQ(std::vector(record.integers, record.integers + record.integerCount), (std::vector{plane, 4, 8}));
  EXPECT_EQ(takeReports(),
            (Reports{{27, icodText(1, "GCWTRI2")}, {27, icodText(1, "GCWTRS2")}, {27, icodText(1, "GCWTRR2")}}));

  // The types are accepted here but the elements are empty, so each route fails at its own later
  // place.
  EXPECT_EQ(Shown{standin::create(11)}.error, 27);
  EXPECT_EQ(takeReports(), (Reports{{27, icodText(9, "GCWTRI")}}));
  EXPECT_EQ(Shown{standin::create(47)}.error, 4777);
  EXPECT_EQ(Shown{standin::create(ElementType::ItemGroup)}.error, 3992);
}

TEST_F(DisplayEntries, NoRouteLeavesAnythingBehindWhenMemoryRunsOut) {
  const Sample wedge = prism({{{0, 0}, {9, 0}, {0, 9}}}, 5);
  int number = 0;
  sobrit(wedge.solid, wedge.faces[0], platform::data, {}, number, error);
  for (Element element : {wedge.solid, solidOf({prismPolyhedron({circleRing(9, 4), circleRing(2, 3)}, 0, 2, true)}),
                          implicitSurface(), hostTriangle(), groupOf({{platform::ItemKind::Faces, wedge.faces[0]}})}) {
    SCOPED_TRACE(typeOf(element));
    const Ask ask{WithBorders, 2, 1, {number}};
    // Elements that a route makes for itself must be gone again after success and failure alike,
    // so the count is taken before the first call.
    const int elements = standin::elementCount();
    const std::vector<int> whole = Shown{element, ask}.strips.values();
    failEachAllocation([&] {
      const Shown shown{element, ask};
      if (shown.error == 0) {
        // A run may survive a refused allocation, but then it has to give the complete strips and
        // not a part of them.
        EXPECT_EQ(shown.strips.values(), whole);
      }
      EXPECT_TRUE(shown.error == 0 || standin::allocationFailed());
      EXPECT_EQ(standin::elementCount(), elements);
    });
  }
}

// Bad geometry can make infinities and NaN where the host's values were finite; a drawing with them is a failure.
TEST_F(DisplayEntries, WhatIsNotFiniteIsNotShown) {
  const Element surface = freeFormSurface(), block = facetedCuboid({2, 3, 4}).solid;
  const Table<double> coefficients = blockOf(surface, Block::Header).as<double>();
  // `word` points straight into the stored block, so the bad value gets in without any check on
  // the way. It is put back after both layers have run, before the next value is tried.
  const struct {
    Element element;
    double* word;
    int step, status;
  } cases[] = {
      {surface, &coefficients.back(), 7, 4777},
      {block,
       &PackedPolySolid::in(blockOf(firstOnChain(block, yelt::Chain::ResolvedForms), Block::Header))->vertices()[1].x,
       5, 4775},
  };
  for (const auto& [element, word, step, status] : cases)
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
      SCOPED_TRACE(testing::Message() << "type " << typeOf(element) << " with " << bad);
      const double kept = std::exchange(*word, bad);
      for (Layer layer : {Triangles, WithBorders}) {
        EXPECT_EQ(Shown(element, {layer}).error, status);
        const Reports reports = takeReports();
        // Counted instead of compared with the whole list, since the layer with borders adds
        // reports of its own.
        EXPECT_TRUE(std::count(reports.begin(), reports.end(), standin::SentReport{status, icodText(step, "GCWTRI")}));
      }
      *word = kept;
    }

  // With the values restored both elements draw correctly again, so nothing of the failed calls is
  // kept. The loop may use the temporary, because binding to a member of it extends the life of
  // the whole `Shown`.
  for (const Vec3& point : Shown{surface}.mesh.points) ASSERT_NEAR(point.z, freeFormHeight(point.x, point.y), 1e-6);
  expectClosed(Shown{block}.mesh, 2, 24);
}

}  // namespace
}  // namespace yelt::meshtest
