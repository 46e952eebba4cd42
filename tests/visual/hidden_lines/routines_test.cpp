// The engine's self-contained routines, at the edges that whole scenes hardly reach.
#include <limits>

#include "tests/visual/hidden_lines/scenes.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run.h"
#include "visual/hidden_lines/scene/eye_plane.h"
#include "visual/hidden_lines/tables/ordering.h"
#include "visual/hidden_lines/view.h"
#include "visual/hidden_lines/visibility/batches.h"
#include "visual/hidden_lines/visibility/coincidence.h"
#include "visual/hidden_lines/visibility/intervals.h"
#include "visual/hidden_lines/visibility/loop_hiding.h"
#include "visual/hidden_lines/visibility/point_hiding.h"

namespace yelt {
namespace {

using namespace hlr;

using HlrRoutines = HlrTest;
using List = std::vector<double>;

// From (-4, 2) to (12, 2), with its line worked by hand.
constexpr Vec3 kBarStart{-4, 2, 0}, kBarEnd{12, 2, 0};
// The coefficients are divided by the bar's length 16, so the line gives 0 at y = 2 and -1/16 at y
// = 3. Places along the bar run from 0 at x = -4 to 1 at x = 12, so x lies at (x + 4) / 16: x = 0
// at 0.25, x = 4 at 0.5, x = 8 at 0.75.
constexpr BarLine kBarLine{0, -1.0 / 16, 2.0 / 16};
// Low and high bounds come in pairs, for x, then y, then z.
constexpr FloatBox kBarBox{-4, 12, 2, 2, 0, 0};

// Takes the first loop of the first face. For the sheet with a hole that is one loop of two; the
// hole's box is handed to the routines separately.
LoopAddress onlyLoopOf(const PackedPolySolid& sheet) {
  return LoopAddress::of(sheet.faces().nth(1).loops().nth(1), sheet);
}

/// A caller's list, which starts in an array with room for one interval.
struct CallersList {
  double builtIn[2];
  ScopedDescriptor descriptor{EntryKind::Bits64};

  // The capacity counts doubles, not intervals, so 2 is room for one pair of ends. It is kept this
  // small so that a longer list forces the routine to allocate.
  CallersList() { descriptor.capacity = 2; }
  List values() {
    // The start is an offset from the built-in array, so the same expression finds the list after
    // the routine has moved it to allocated memory.
    const double* first = entryAt<double>(builtIn, descriptor.start);
    return {first, first + descriptor.count};
  }
};

TEST_F(HlrRoutines, MergingClosesGapsAndDropsSlivers) {
  // With a tolerance of 1e-12, a gap of 1e-13 is closed. An added sliver goes when it lies ahead
  // of the list's interval, but stays when it comes last. In the third row 0.55 to 0.95 bridges
  // 0.5 to 0.6 and 0.9 to 1, which leaves 0.5 to 1.
  const struct {
    List list, added, merged;
    int whole;
  } cases[] = {
      {{0.5, 0.8}, {0.2, 0.5}, {0.2, 0.8}, 0},
      {{0.2, 0.5}, {0.3, 0.4}, {0.2, 0.5}, 0},
      {{0.1, 0.2, 0.5, 0.6, 0.9, 1}, {0.3, 0.4, 0.55, 0.95}, {0.1, 0.2, 0.3, 0.4, 0.5, 1}, 0},
      {{0, 0.5}, {0.5 + 1e-13, 1}, {0, 1}, 1},
      {{0.5, 0.6}, {0, 1e-13}, {0.5, 0.6}, 0},
      {{0.5, 0.6}, {0.7, 0.7 + 1e-13}, {0.5, 0.6, 0.7, 0.7 + 1e-13}, 0},
      // Each list is taken as it stands: two intervals of one list that touch stay two until the slivers go.
      {{0.1, 0.1 + 1e-13, 0.1 + 1e-13, 0.3}, {0.5, 0.6}, {0.1 + 1e-13, 0.3, 0.5, 0.6}, 0},
  };
  for (auto [list, added, merged, whole] : cases) {
    int count = static_cast<int>(list.size());
    // The merge works in place, so the list needs room for the added ends before the call. The
    // count says how much of it is filled, both going in and coming out.
    list.insert(list.end(), added.size(), 0.0);
    EXPECT_EQ(vshmer(list.data(), count, added.data(), static_cast<int>(added.size()), 1e-12, 0, 1, error), whole);
    list.resize(count);
    // The ends are compared exactly, since merging picks among the given ends and computes no new
    // ones.
    EXPECT_EQ(list, merged);
  }
}

TEST_F(HlrRoutines, ACallersLoopHidesPartsOfABarAndPoints) {
  const OwnedPolySolid plain = samples::sheetPolyhedron({samples::rectangleRing({0, 0}, {8, 4})});
  double interval[2];
  int count = 0, result = 0;
  // Only the stretch from 0 to 0.5 is asked for. The bar enters the rectangle at x = 0, which is
  // 0.25, and would leave it at 0.75, so the interval ends with the stretch.
  vshbcx(kBarLine, kBarStart, 0, 0.5, plain->vertices().data(), onlyLoopOf(*plain), 1e-13, interval, count, error);
  EXPECT_EQ(List(interval, interval + count), (List{0.25, 0.5}));
  vshpcx({3, 2, 0}, plain->vertices().data(), onlyLoopOf(*plain), 1e-12, result, error);
  EXPECT_EQ(result, 0);

  // The bar runs along two edges of a convex loop, and is within it all the way.
  const OwnedPolySolid alongTwoEdges = samples::sheetPolyhedron({{{0, 2}, {4, 2}, {8, 2}, {8, 6}, {0, 6}}});
  // The middle corner at (4, 2) lies at 0.5 and must not split the interval.
  vshbcx(kBarLine, kBarStart, 0, 1, alongTwoEdges->vertices().data(), onlyLoopOf(*alongTwoEdges), 1e-13, interval,
         count, error);
  EXPECT_EQ(List(interval, interval + count), (List{0.25, 0.75}));

  // Through a corner of an L, then along its edge.
  const OwnedPolySolid ell = samples::sheetPolyhedron({{{0, 0}, {8, 0}, {8, 2}, {4, 2}, {4, 4}, {0, 4}}});
  const FloatBox noHole{};
  // The body is run again with an allocation failing each time, and the result tells how many
  // there were. More than 0 proves that the branch with error 36 was really taken.
  EXPECT_GT(failEachAllocation([&] {
              CallersList list;
              const int failed = vshbnc(kBarLine, kBarStart, 0, 1, ell->vertices().data(), kBarBox, &noHole,
                                        onlyLoopOf(*ell), 1e-13, list.builtIn, list.descriptor, error);
              EXPECT_EQ(error, standin::allocationFailed() ? 36 : 0);
              // The list is judged only after a call that succeeded; a failed one promises nothing
              // about it here.
              EXPECT_TRUE(failed || list.values() == (List{0.25, 0.75}));
            }),
            0);

  const OwnedPolySolid holed =
      samples::sheetPolyhedron({samples::rectangleRing({0, 0}, {8, 4}), samples::rectangleRing({2, 1}, {4, 3})});
  // The hole spans x = 2 to 4, which is 0.375 to 0.5 on the bar. It splits the cover 0.25 to 0.75
  // into two intervals, one more than the caller's array can hold.
  const FloatBox hole{2, 4, 1, 3, 0, 0};
  const int allocations = failEachAllocation([&] {
    CallersList list;
    const int failed = vshbnc(kBarLine, kBarStart, 0, 1, holed->vertices().data(), kBarBox, &hole, onlyLoopOf(*holed),
                              1e-13, list.builtIn, list.descriptor, error);
    EXPECT_EQ(error, standin::allocationFailed() ? 36 : 0);
    EXPECT_TRUE(failed || list.values() == (List{0.25, 0.375, 0.5, 0.75}));
  });
  EXPECT_GT(allocations, 0);
  // Result 0 means within the face. The point at x = 2 is on the rim of the hole, x = 3 in the
  // hole and x = 8 on the outer edge, and these all give -1.
  for (const auto& [x, expected] : {std::pair{1.0, 0}, {2, -1}, {3, -1}, {8, -1}}) {
    vshpnc({x, 2, 0}, holed->vertices().data(), &hole, onlyLoopOf(*holed), 1e-12, result, error);
    EXPECT_EQ(result, expected) << x;
  }
}

TEST_F(HlrRoutines, NearerBarsAddUpToTheCoverOfABar) {
  // The first plane is z = 2 with its front towards the eye. It counts only in the steps whose
  // flag is -1: a bar at z = 1 is then behind it and covers nothing, while one at z = 3 does
  // cover.
  const Plane planes[2] = {{{0, 0, 1}, -2}, {}};
  const struct {
    Vec3 from, to;
    int edge, planeFlag;
    List covered;
    int allCovered = 0;
  } steps[] = {{{0, 2, 1}, {4, 2, 1}, 1, 0, {}},                      // the bar itself
               {{0, 2, 0}, {4, 2, 0}, 2, 0, {}},                      // its twin
               {{0, 2, 1}, {4, 2, 1}, 2, -1, {}},                     // behind one of its loops
               {{0, 2.01, 1}, {4, 2, 1}, 2, 0, {}},                   // off its line
               {{0, 2, 1}, {8, 2, -1}, 2, 0, {0.25, 0.5}},            // passing behind it
               {{20, 2, 3}, {8, 2, 3}, 2, -1, {0.25, 0.5, 0.75, 1}},  //
               {{-9, 2, 1}, {9, 2, 1}, 2, 0, {0, 1}, -1}};
  // One list serves all the steps, so each expected cover includes what earlier steps added and
  // the order of the rows matters. The last bar reaches from x = -4 to 9, which is 0 to 0.8125;
  // with 0.75 to 1 already there, the whole bar is covered.
  CallersList list;
  for (const auto& [from, to, edge, planeFlag, covered, allCovered] : steps) {
    const int planeFlags[2] = {planeFlag, 0};
    int all = 0;
    // The third tolerance is 0.001 in the scale of kBarLine, whose coefficients are divided by 16.
    // The bar that starts at y = 2.01 is off by ten times that much.
    vshbcb(1, 7, kBarStart, kBarEnd, kBarLine, 0, 1, planeFlags, planes, kBarBox, -1, edge, 7, from, to,
           {1e-12, 0.001, 0.001 / 16, 0.001, 0.001}, all, list.builtIn, list.descriptor, error);
    EXPECT_EQ(std::pair(list.values(), all), std::pair(covered, allCovered)) << from << to;
  }
}

TEST_F(HlrRoutines, ACoverTakesRoomForItsFrameAsSoonAsItIsAdded) {
  const Plane planes[2] = {};
  const int planeFlags[2] = {};
  // Exactly one allocation is expected: an interval with its frame takes four doubles and the
  // caller's array holds two, so the list moves once, on the first addition.
  EXPECT_EQ(failEachAllocation([&] {
              CallersList list;  // room for one interval, and none for the 0 and 1 around it
              int all = 0;
              const int failed = vshbcb(1, 7, kBarStart, kBarEnd, kBarLine, 0, 1, planeFlags, planes, kBarBox, -1, 2, 7,
                                        {0, 2, 1}, {8, 2, -1}, {1e-12, 0.001, 0.001 / 16, 0.001, 0.001}, all,
                                        list.builtIn, list.descriptor, error);
              if (failed) {
                // After a failure the cover is still empty rather than half written, so the caller
                // can go on reading it.
                EXPECT_EQ(std::pair(error, list.values()), std::pair(36, List{}));
                EXPECT_EQ(takeReports(), (Reports{{36, icodText(2, "VSHBCB")}}));
              } else {
                EXPECT_EQ(list.values(), (List{0.25, 0.5}));
              }
            }),
            1);
}

TEST_F(HlrRoutines, ABarIsCutWhereItIsHiddenAndCoveredAndAFullBatchGoesOutOnlyForMore) {
  // Hidden over [0.4, 0.6], which a nearer bar covers exactly: two visible pieces, and nothing for the hidden batch.
  static std::vector<std::pair<int, int>> sent;  // class and count
  motor.draw(kPointerRoute);                     // leaves the pointer route in force
  // A plain function pointer takes only a lambda without captures, which is why the record of sent
  // batches is static.
  pfnHLRYeltso = [](int& lineClass, int& count, double*, int*, int&, int&, int&) {
    sent.push_back({lineClass, count});
  };
  const double hidden[] = {0, 0.4, 0.6, 1}, covered[] = {0, 0.4, 0.6, 1};
  const int lineWords[] = {1, 1}, pens[] = {1031, 7};
  int contours[] = {0, 0}, counts[] = {0, 1}, codes[2] = {}, status = 0;
  Segment segments[2];
  // A batch holds one segment here. With a count of 4 the hidden piece is covered and dropped;
  // with 2 it is kept and needs a place in the hidden batch.
  for (const int coveredCount : {4, 2}) {
    // The record outlives each round, so it must be emptied by hand.
    sent.clear();
    counts[0] = 0;
    counts[1] = 1;  // the hidden batch is full
    EXPECT_EQ(vshstb(hidden, 4, covered, coveredCount, kBarStart, kBarEnd, 1, lineWords, contours, counts, pens, 1,
                     segments, codes, status),
              0);
    if (coveredCount == 4) {
      // The piece up to 0.4 fills the visible batch, and the one from 0.6 pushes it out and takes
      // its place, starting at x = -4 + 0.6 * 16 = 5.6. The hidden batch is full too, yet stays,
      // since nothing more comes for it.
      EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{1, 1}}));
      EXPECT_LT(distance(segments[0].start, {5.6, 2, 0}), 1e-12);
      EXPECT_EQ(segments[0].end, kBarEnd);
    } else {
      // Pieces are handled in order along the bar: the hidden one at 0.4 sends the full hidden
      // batch first, then the visible one at 0.6 sends the visible batch.
      EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
      EXPECT_LT(distance(segments[1].start, {2.4, 2, 0}), 1e-12);
    }
  }
  // The pointer is global, so a later test would otherwise still call this lambda.
  pfnHLRYeltso = nullptr;
}

TEST_F(HlrRoutines, EdgesAreClippedToABox) {
  // The box runs from 0 to 2 on each axis. Without the depth test z is ignored, so an edge at z =
  // 9 counts as wholly inside (-1). The last edge overlaps the box's ranges in both x and y but
  // passes it at (0, 3), so comparing ranges alone would not reject it.
  const struct {
    Vec3 a, b;
    int testDepth, result, allInside;
    Vec3 from = {}, to = {};
  } cases[] = {
      {{0, 0, 9}, {2, 0, 9}, 0, 1, -1, {0, 0, 9}, {2, 0, 9}},  // on the box's side
      {{0, 0, 9}, {2, 0, 9}, 1, 0, 0},
      {{-1, 1, 0}, {3, 1, 0}, 1, 1, 0, {0, 1, 0}, {2, 1, 0}},
      {{1, 1, -2}, {1, 1, 6}, 1, 1, 0, {1, 1, 0}, {1, 1, 2}},
      {{-1, 1, 0}, {1, 3, 0}, 0, 0, 0},  // through a corner
      {{-1, 2, 0}, {1, 4, 0}, 0, 0, 0},
  };
  for (const auto& [a, b, testDepth, result, allInside, from, to] : cases) {
    const PolyEdge edge{1, 2, 0};
    const Vec3 vertices[] = {a, b};
    Vec3 ends[2];
    // Neither value is a possible answer, so a result that was not written shows up.
    int found = -7, inside = -7;
    sobrin(&edge, 1, vertices, {0, 2, 0, 2, 0, 2}, 1, testDepth, &found, ends, inside, error);
    EXPECT_EQ(std::pair(found, inside), std::pair(result, allInside)) << a;
    EXPECT_TRUE(isNear(ends[0], from));
    EXPECT_TRUE(isNear(ends[1], to));
  }
}

TEST_F(HlrRoutines, BoxesArePlacedAndClassed) {
  FloatBox box;
  // The placement sends x to y and y to 10 - x', so y from 0 to 2 lands on x from 8 to 10, and the
  // bounds have to be sorted again.
  EXPECT_EQ(trablo({0, 1, 0, 2, 0, 3}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0}}, box, error), 0);
  EXPECT_EQ(box, (FloatBox{8, 10, 0, 1, 0, 3}));
  // A box whose low bound exceeds its high one is refused.
  EXPECT_EQ(trablo({1e38f, -1e38f, 0, 0, 0, 0}, {}, box, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{27, icodText(3, "TRABLO")}}));

  // The view stays after a run.
  setWindow({0, 8, 0, 8});
  motor.camera.tolerance = 0.5;
  motor.draw();
  // The box is a point widened by the tolerance 0.5, against a window that ends at 8. At 8.75 it
  // begins at 8.25 and is outside (0); at 8.5 and 7.5 it touches the border (1); at 7.25 it ends
  // at 7.75 and is inside (2).
  for (const auto& [x, expected] : {std::pair{8.75f, 0}, {8.5f, 1}, {7.5f, 1}, {7.25f, 2}}) {
    int viewClass = -1;
    vshbe1({x, x, 4, 4, 0, 0}, box, viewClass, error);
    EXPECT_EQ(viewClass, expected) << x;
    EXPECT_EQ(box, (FloatBox{x - 0.5f, x + 0.5f, 3.5, 4.5, -0.5, 0.5}));
  }
  // A box that is not a number has no image, as one at the eye has none.
  for (const float bound : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    const FloatBox kept = box;
    int viewClass = -1;
    // On failure the class is set to 1, as for a box on the border, and the output box keeps its
    // former value.
    EXPECT_EQ(vshbe1({0, bound, 4, 4, 0, 0}, box, viewClass, error), 1);
    EXPECT_EQ(std::tuple(error, viewClass, box), std::tuple(101, 1, kept));
    EXPECT_EQ(takeReports(), (Reports{{101, icodText(2, "VSHBEV")}}));
  }
}

TEST_F(HlrRoutines, ThePerspectiveHasAnInverseButNoImageOfTheEyesPlane) {
  Matrix4 forward, backward;
  double nearDepth = 0, farDepth = 1;
  // The second argument picks the direction: 1 for the perspective, -1 for its inverse. Another
  // value, such as 0 below, is refused.
  ASSERT_EQ(vipers({1, 2, 8}, 1, forward, nearDepth, farDepth, error), 0);
  ASSERT_EQ(vipers({1, 2, 8}, -1, backward, nearDepth, farDepth, error), 0);
  EXPECT_EQ(std::pair(nearDepth, farDepth), std::pair(7.2, 0.0));

  Vec3 point{3, 3, 4}, image;
  vshsom(1, &point, forward, &image, error);
  // The point is 4 below the eye, which stands at height 8, so distances from the eye's axis
  // double: x = 1 + 2 * 2 = 5 and y = 2 + 1 * 2 = 4.
  EXPECT_TRUE(isNear(image, {5, 4, -6.4}));
  // Input and output are the same array here, so the routine must read a point fully before it
  // writes it.
  vshsom(1, &image, backward, &image, error);
  EXPECT_TRUE(isNear(image, point));

  // At the eye's own height the distance to divide by is 0.
  point.z = 8;
  EXPECT_EQ(vshsom(1, &point, forward, &image, error), 1);
  EXPECT_EQ(vipers({1, 2, 8}, 0, forward, nearDepth, farDepth, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{101, icodText(1, "VSHSOM")}, {1, icodText(1, "VIPERS")}}));
}

TEST_F(HlrRoutines, APieceIsCutAtThePlaneOfTheEyeInItsOwnFrame) {
  OwnedPolySolid cube = samples::boxPolyhedron({0, 0, 0}, {2, 2, 2});
  const Matrix4 raised = Matrix4::of({.translation = {0, 0, 10}}), identity = Matrix4::of({});
  const auto below = [](double z) { return Plane{{0, 0, -1}, z}; };  // what lies below z is seen
  // A skip of -1 says that nothing of the piece is seen. `replaced` says that a new, cut solid
  // took the place of the old one, and `top` is its highest z in its own frame: raised by 10 and
  // cut at 11, the cube ends at 1.
  const struct {
    int placed;
    Matrix4 placement;
    Plane plane;
    int pieceClass, result, error, skipped;
    bool replaced;
    double top = 2;
  } cases[] = {
      {0, {}, below(3), PieceClass::ClosedForm, 0, 0, 0, false},
      {0, {}, below(-1), PieceClass::WiredMesh, 0, 0, -1, false},
      {0, {}, below(1), PieceClass::OpenMesh, 0, 0, 0, true, 1},
      // Within the cut's tolerance behind the plane is taken for in it; yet the eye is nearer, so it is pulled in.
      {0, {}, below(2 - 1e-4), PieceClass::OpenMesh, 0, 0, 0, true, 2 - 1e-4},
      {1, identity, below(1), PieceClass::ClosedMesh, 0, 0, 0, true, 1},
      {1, raised, below(11), PieceClass::ClosedForm, 0, 0, 0, true, 1},
      {0, raised, below(11), PieceClass::ClosedForm, 0, 0, 0, false},  // without the flag, no placement
      {1, raised, below(9), PieceClass::ClosedForm, 0, 0, -1, false},
      {0, {}, below(1), PieceClass::Polyline, 1, 3999, 0, false},
      {0, {}, below(1), PieceClass::Lines, 1, 3999, 0, false},
      {0, {}, below(1), PieceClass::Wire, 1, 3999, 0, false},
  };
  for (const auto& [placed, placement, plane, pieceClass, result, expectedError, expectedSkip, replaced, top] : cases) {
    ScopedDescriptor view{EntryKind::Bits64};
    // Each row cuts its own copy, so a cut does not carry over to the next row.
    ASSERT_TRUE(
        (CallerArray<double>{platform::data, view}.appendAll({cube.block().as<double>().data(), cube->units()})));
    // The handle is kept to tell a replaced solid from one left alone, and to free the old block
    // later.
    WorkArrayDescriptor given = view;
    int skipped = 7;
    EXPECT_EQ(vshprs(placed, placement, plane, pieceClass, view, skipped, error), result) << pieceClass;
    EXPECT_EQ(std::tuple(error, skipped, view.handle != given.handle),
              std::tuple(expectedError, expectedSkip, replaced))
        << plane.offset;
    if (result != 0) {
      EXPECT_EQ(takeReports(), (Reports{{3999, icodText(6, "VSHPRS")}}));
    }

    const PackedPolySolid& kept = solidAt(view);
    double low = 1e9, high = -1e9;
    for (const Vec3& vertex : kept.vertices()) {
      low = std::min(low, vertex.z);
      high = std::max(high, vertex.z);
    }
    EXPECT_EQ(std::pair(low, high), std::pair(0.0, top)) << plane.offset;
    if (replaced) {
      EXPECT_EQ(kept.faceCount, 6);  // the half cube is a box again
      // The routine does not free the block it replaced, and `view` now names the new one, so the
      // old one is released here.
      platform::detes64(given.handle);
    }
  }
}

TEST_F(HlrRoutines, AFaceSeenAtAGrazingAngleIsEdgeOnOnlyWhenItLooksThinInTheView) {
  // From just above, the top of a cube of side 1000 looks 0.2 high: far more than the tolerance. Only the outline of
  // its two faces that are seen is drawn, since all its edges are smooth.
  const auto outline = [](double side, double scale) {
    OwnedPolySolid cube = samples::boxPolyhedron({}, {side, side, side});
    // Facet edges are drawn only where they are silhouettes, so the edge between the two visible
    // faces leaves no line.
    for (PolyEdge& edge : cube->edges()) edge.mark = EdgeMark::Facet;
    samples::SceneMotor placed;
    placed.camera = samples::Camera::towards({0, -1, 2e-4});
    placed.placeShape(placed.defineShape(samples::tableByFace(*cube)),
                      {{scale, 0, 0}, {0, scale, 0}, {0, 0, scale}, {}});
    return placed.draw();
  };
  // The view direction has length sqrt(1 + 4e-8). These are the sine and cosine of its tilt: how
  // high a unit of the top and of the front looks.
  const double height = 2e-4 / std::sqrt(1 + 4e-8), front = 1 / std::sqrt(1 + 4e-8);
  // The same cube comes once at full size and once as a unit cube scaled by 1000, so thinness must
  // be judged in the view and not in the solid's own units.
  for (const samples::Drawing& drawing : {outline(1000, 1), outline(1, 1000)}) {
    EXPECT_EQ(std::pair(drawing.status, drawing.count(false)), std::pair(0, 0));
    // The outline has two widths, two front sides and two sides of the top: about 1000 * (2 + 2 +
    // 0.0004) = 4000.4.
    EXPECT_NEAR(drawing.length(true), 1000 * (2 + 2 * front + 2 * height), 1e-6);
  }
}

TEST_F(HlrRoutines, TheClassesEndWhereTheyShould) {
  using Ends = std::array<int, 3>;
  // The pieces come in ascending order of class, and each end is the number of the last piece in
  // its group, or 0 when there is none. In the third row classes 1 and 5 end at 2, the two of
  // class 6 at 4, and 7 and 8 at 6; 9 and 10 are not drawn.
  const std::pair<std::vector<int>, Ends> cases[] = {
      {{7}, {0, 0, 1}},          {{3, 4}, {2, 2, 2}},  {{1, 5, 6, 6, 7, 8, 9, 10}, {2, 4, 6}},
      {{6, 7, 9, 9}, {0, 0, 2}}, {{9, 10}, {0, 0, 0}}, {{5, 9}, {1, 1, 1}}};
  for (const auto& [classes, ends] : cases) {
    std::vector<HlrFrRecord> pieces(classes.size());
    for (std::size_t i = 0; i < classes.size(); ++i) pieces[i].frClass = classes[i];
    HlrRunCounts counts{.pieces = static_cast<int>(classes.size())};
    vshtr2(1, pieces.data(), counts, error);
    EXPECT_EQ((Ends{counts.lastSolid, counts.lastPolyline, counts.lastDrawn}), ends);
  }
}

TEST_F(HlrRoutines, AViewNumberMarksTheEdgesOfThicknessThatAreNoSilhouettes) {
  struct MarkingMotor : samples::SceneMotor {
    // The shift binds before the mask, so this counts rows by bits 28 to 30 of the visual word.
    void CallBackHeadOutput(int&, int&, int* visual, int&, int&, int&) override { ++rowsByView[*visual >> 28 & 7]; }
    std::map<int, int> rowsByView;
  };
  OwnedPolySolid cube = samples::boxPolyhedron({}, {1, 1, 1});
  for (PolyEdge& edge : cube->edges()) edge.mark = EdgeMark::Thickness;
  // Seen from (1, 2, 3) a cube has six silhouette edges, and six that are not: three in front and
  // three behind. View 4 marks the latter six, while view 7 marks none of the twelve.
  for (const auto& [view, expected] : {std::pair{4, std::map<int, int>{{0, 6}, {4, 6}}}, {7, {{0, 12}}}}) {
    MarkingMotor marking;
    marking.camera = samples::Camera::towards({1, 2, 3});
    marking.addShape(samples::tableByFace(*cube));
    EXPECT_EQ(vshlr0(&marking, 1, "PROJE001", view, 0, 0, error), 0);
    EXPECT_EQ(marking.rowsByView, expected);
  }
}

}  // namespace
}  // namespace yelt
