#include <map>
#include <set>

#include "history/forms/solid_editing.h"
#include "tests/history/edges/edge_references.h"

namespace yelt {
namespace {

using Slot = SlottedBlock;
using Pairs = std::vector<LabelPair>;

struct EdgeResolution : HostTest {
  /// An edge that is looked up as it stands; the faces after its two are expected at its ends.
  static Element plainEdge(Element solid, const NamedFaces& faces) {
    // The first two faces are the edge's own, so four faces give a group size of 2 and two faces
    // give 0. Fewer than two would make the size negative.
    return pathOver(PathKind::ReferencedEdge, solid, {0, groupSizes(static_cast<int>(faces.size()) - 2)}, faces);
  }

  /// An edge whose faces are followed, and told from their namesakes by the faces around each.
  static Element followedEdge(Element solid, NamedFaces faces, const NamedFaces& aroundFirst,
                              const NamedFaces& aroundSecond) {
    faces.insert(faces.end(), aroundFirst.begin(), aroundFirst.end());
    faces.insert(faces.end(), aroundSecond.begin(), aroundSecond.end());
    // The elements are the solid and then one entry for each face, in the same order as the face
    // keys; a parent shared by several faces is repeated.
    Ints elements{solid}, keys{11, 0};
    for (const NamedFace& face : faces) {
      elements.push_back(parentOf(solid, face.irel));
      keys.insert(keys.end(), {face.itysur, face.djrel});
    }
    // Two leading keys and two keys for each of the edge's own faces put the group sizes at index
    // 6. This holds only if `faces` came in with exactly two entries.
    keys.insert(keys.begin() + 6,
                groupSizes(static_cast<int>(aroundFirst.size()), static_cast<int>(aroundSecond.size())));
    return createPath(PathKind::ReferencedEdge, elements, keys);
  }

  /// Every ordered pair of faces of a cuboid at `corner`.
  static void checkCuboid(Element solid, int irel, Vec3 corner, Vec3 size, Element form = 0, int branch = 0) {
    // Of the 30 pairs of different faces, 6 are opposite and 24 adjacent. Both orders are run
    // because the label pair must come back in the order of the path.
    for (int first : oneTo(6))
      for (int second : oneTo(6)) {
        if (first == second) continue;
        EdgeQuery query;
        ASSERT_EQ(query.run(plainEdge(solid, {{irel, first}, {irel, second}}), form, branch), 0);
        // Faces 1 and 2 lie across x, 3 and 4 across y, 5 and 6 across z, so halving the
        // zero-based number gives the axis.
        const bool opposite = (first - 1) / 2 == (second - 1) / 2;
        EXPECT_EQ(query.quality, opposite ? 3 : 1);
        ASSERT_EQ(query.curves.size(), !opposite);
        if (opposite) continue;

        Vec3 middle = size / 2;
        // Starts at the centre and moves it onto each face: an odd zero-based number is the far
        // side, an even one the side at 0. For size {10, 20, 30}, faces 1 and 4 give (0, 20, 15).
        for (int face : {first - 1, second - 1}) middle[face / 2] = face % 2 * size[face / 2];
        EXPECT_TRUE(isNear(Segment{query.curves.entries()[1]}.middle, corner + middle));
        // Each cuboid takes six labels in turn: face 3 of the one with `irel` 2 has label 6 + 3 =
        // 9.
        EXPECT_EQ(valuesOf(query.pairs.entries()), (Pairs{{6 * (irel - 1) + first, 6 * (irel - 1) + second}}));
      }
  }

  // Returns one number for each group of faces or curves that the labels select; an empty result
  // is still a success. The shared `table` is handed on, so what it holds afterwards belongs to
  // the solid asked about last.
  Ints groupsOf(Element solid, const Ints& labels) {
    ElementStack<int> groups;
    EXPECT_EQ(sosvit(solid, labels.data(), static_cast<int>(labels.size()), data, table, groups.out(), error), 0);
    return stacked(groups.handle());
  }

  ScopedList<FaceEdgeRecord> table;
};

TEST_F(EdgeResolution, AdjacentFacesOfACuboidHaveOneEdgeAndOppositeOnesNone) {
  const Element box = samples::cuboid({10, 20, 30}).solid;
  ASSERT_EQ(sotowf(box, data, table, error), 0);
  const FaceEdgeTableHead head = table.entries().as<FaceEdgeTableHead>()[1];
  // One head, 6 faces and 12 edges make the 19 records.
  EXPECT_EQ((Ints{head.faceCount, head.edgeCount, head.owner, table.size()}), (Ints{6, 12, box, 19}));
  checkCuboid(box, 1, {}, {10, 20, 30});

  const Element plain = samples::cubesInRow(3, {.placement = {}, .smart = false}).solid;
  const Element smart = samples::cubesInRow(3).solid;
  solurb(smart, error);
  const SavedTreeScope scope{smart, -2, error};
  // The cubes stand 20 apart, so these two start at x = 20 and x = 40. The plain solid is asked
  // without a form, the smart one through its saved tree.
  for (const int irel : {2, 3}) {
    checkCuboid(plain, irel, {20.0 * (irel - 1), 0, 0}, {10, 10, 10});
    checkCuboid(smart, irel, {20.0 * (irel - 1), 0, 0}, {10, 10, 10}, scope.form(), -2);
  }
}

TEST_F(EdgeResolution, LabelsListTheirFacesLinksAndCurves) {
  const samples::Sample cubes = samples::cubesInRow(2);
  ScopedList<LabelledElement> curves, links, faces, curvesAlone;
  int formCount = 0;
  ASSERT_EQ(solcrf(cubes.solid, 7, formCount, curves, data, links, data, faces, data, error), 0);
  ASSERT_EQ(solcrv(cubes.holder, curvesAlone, data, error), 0);
  // A curve is listed once for each face it bounds: 2 cubes with 12 edges of 2 faces each give 48.
  EXPECT_EQ((Ints{formCount, curves.size(), links.size(), faces.size()}), (Ints{2, 48, 48, 12}));
  EXPECT_EQ(valuesOf(curvesAlone.entries().as<int>()), valuesOf(curves.entries().as<int>()));

  const auto [link, label] = links.entries().back();
  int number = 0, labels[2] = {}, kind = 0;
  ASSERT_EQ(sobrit(cubes.solid, link, data, table, number, error), 0);
  ASSERT_EQ(soitsv(cubes.solid, number, data, table, labels, kind, error), 0);
  EXPECT_EQ(kind, 2);
  // The two labels come back in ascending order, so the link's own label may be either of them.
  EXPECT_TRUE(labels[0] < labels[1] && (labels[0] == label || labels[1] == label));

  ElementStack<> stack;
  ASSERT_EQ(soitbr(cubes.solid, groupsOf(cubes.solid, {8}).at(0), data, table, stack.out(), error), 0);
  EXPECT_EQ(stacked(stack.handle()), Ints{cubes.faces[7]});
  // Kind 1 stands for a single label, where the link above gave kind 2 for a pair; only
  // `labels[0]` is then compared.
  ASSERT_EQ(soitsv(cubes.solid, cubes.faces[7] + 2, data, table, labels, kind, error), 0);
  EXPECT_EQ((Ints{kind, labels[0]}), (Ints{1, 8}));

  // These four calls must fail, and the reports below are in their order. The last call sends two,
  // its own after that of solcrf.
  soitbr(cubes.solid, 1 << 20, data, table, stack.out(), error);
  sobrit(cubes.solid, cubes.holder, data, table, number, error);
  soitsv(cubes.faces[0], number, data, table, labels, kind, error);
  // Comes after the other calls because it spoils the second cube, which the last call then
  // refuses.
  blockOf(cubes.pieces[1], Block::Header).as<int>()[15] = 7;
  sotowf(cubes.solid, data, table, error);
  // A failed build leaves the table empty, not filled with the records of the solid before.
  EXPECT_EQ(table.size(), 0);
  EXPECT_EQ(takeReports(),
            (Reports{{13256, "SOITBR;"}, {4256, "SOBRIT;"}, {2256, "SOITSV;"}, {3186, "solcrf;"}, {1186, "SOTOWF;"}}));
}

TEST_F(EdgeResolution, EachListMakesRoomForAFormFirst) {
  const samples::Sample cubes = samples::cubesInRow(2);
  std::set<int> codes;
  // Fails the first call of altes64, then the second, and so on, until a run ends without reaching
  // the failing one. New lists in each round make the growth happen again.
  for (int call = 1;; ++call) {
    ASSERT_TRUE(standin::failCallOf("altes64", call));
    ScopedList<LabelledElement> curves, links, faces;
    int formCount = 0;
    const int failed = solcrf(cubes.solid, 7, formCount, curves, data, links, data, faces, data, error);
    if (!standin::callFailed()) break;
    EXPECT_EQ(failed, 1);
    // The last report is that of the outermost routine, so its code tells which list could not
    // grow. A set is used because several calls may end in the same code.
    codes.insert(takeReports().back().code);
  }
  // The curves, the links and the faces, and the scratch of a label's faces.
  EXPECT_EQ(codes, (std::set<int>{7036, 9036, 10036, 4036}));
}

TEST_F(EdgeResolution, CurvesBetweenTwoLabelsAreGroupedByChain) {
  const Element cylinder = samples::cylinder().solid;
  // The labels may be given in descending order. The two caps, asked for next, do not touch, which
  // gives no group and no error.
  EXPECT_EQ(groupsOf(cylinder, {4, 3}).size(), 2u);
  EXPECT_EQ(groupsOf(cylinder, {1, 2}), Ints{});

  // Two sides share label 3, and meet the bottom along two curves in a row. The table is rebuilt for this solid.
  samples::SolidBuilder builder;
  builder.cuboid({}, {1, 1, 1});
  const Element piece = namedPrism(builder, {{0, 0}, {9, 0}, {0, 9}}, {{1, 1}, {1, 2}, {1, 3}, {1, 3}, {1, 4}}, 4);
  const Element wedge = builder.finish(samples::leaf(1), {piece}).solid;
  // Both sides named 3 form one group, numbered one above the lower of their two face elements.
  EXPECT_EQ(groupsOf(wedge, {3}), Ints{1 + std::min(parentOf(piece, 3), parentOf(piece, 4))});
  Ints curves;
  // One head and five faces fill records 1 to 6, so the edges start at 7 and number size - 6.
  for (const FaceEdgeRecord& record : table.entries().slice(7, table.size() - 6))
    if (record.label == 1 && record.secondLabel == 3) curves.push_back(record.element);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(groupsOf(wedge, {1, 3}), Ints{1 + curves[0]});
  // The sides of label 3 meet the side x = 0 along the upright edges at (0, 0) and (0, 9). These
  // do not touch, so they stay two groups, unlike the curves in a row above.
  EXPECT_EQ(groupsOf(wedge, {3, 4}).size(), 2u);
}

TEST_F(EdgeResolution, TheFacesAtItsEndsChooseBetweenTheHalvesOfASplitEdge) {
  const Slot block;
  const LabelPair left{Slot::kLeftHalf, Slot::kFrontLabel}, right{Slot::kRightHalf, Slot::kFrontLabel};
  // With no end face, or with one from each half, the halves tie and both are returned, the right
  // one first. One end face is enough to choose, but quality 1 needs both ends of the half to be
  // named.
  const struct {
    NamedFaces ends;
    Pairs expected;
    int quality;
  } cases[] = {{{}, {right, left}, 2},
               {{Slot::kLeftEnd}, {left}, 2},
               {{Slot::kRightWall, Slot::kRightEnd}, {right}, 1},
               {{Slot::kLeftEnd, Slot::kRightEnd}, {right, left}, 2}};
  EdgeQuery query;
  for (const auto& each : cases) {
    NamedFaces faces{Slot::kTop, Slot::kFront};
    faces.insert(faces.end(), each.ends.begin(), each.ends.end());
    // The query is shared by the cases, so this run's results start after the earlier ones: the
    // second case begins with 2 entries and reads just entry 3.
    const int earlier = query.curves.size();
    ASSERT_EQ(query.run(plainEdge(block.solid, faces)), 0);
    EXPECT_EQ(query.quality, each.quality);
    ASSERT_EQ(query.pairs.size(), query.curves.size());
    EXPECT_EQ(valuesOf(query.pairs.entries().slice(earlier + 1, query.found)), each.expected);
  }
  for (int n : oneTo(query.curves.size()))
    EXPECT_TRUE(
        isNear(Segment{query.curves.entries()[n]}.middle, {query.pairs.entries()[n] == left ? 5. : 25., 10, 10}));
}

TEST_F(EdgeResolution, AChainOfSeveralCurvesIsChosenByTheFacesAtItsTwoEnds) {
  // The sides y = 0 and x = 9 share label 3. It meets each cap along two curves, from the side x = 0 to the side y = 9.
  samples::SolidBuilder builder;
  builder.cuboid({}, {9, 9, 10});
  const Element piece =
      namedPrism(builder, {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{1, 5}, {1, 6}, {1, 3}, {1, 3}, {1, 4}, {1, 1}}, 4);
  const Element solid = builder.finish(samples::leaf(1), {piece}).solid;
  ASSERT_EQ(sotowf(solid, data, table, error), 0);
  Ints low, high;
  // One head and six faces come first here, so the edges start at record 8.
  for (const FaceEdgeRecord& record : table.entries().slice(8, table.size() - 7))
    if (record.secondLabel == 3) (record.label == 1 ? low : high).push_back(record.element);
  ASSERT_EQ((Ints{static_cast<int>(low.size()), static_cast<int>(high.size())}), (Ints{2, 2}));

  // The sides do not depend on the order in which the curves come.
  const auto neighboursOf = [&](const Ints& group) {
    // A group is passed as its count followed by its curves, hence length 3. Record 1 is skipped,
    // and the sides are added up by neighbour.
    const int labels[] = {1, 3};
    ScopedList<ChainNeighbourRecord> records;
    EXPECT_EQ(sochli(1, solid, data, table, labels, 2, group.data(), 3, data, records, error), 0);
    std::map<int, int> sideByKey;
    for (const ChainNeighbourRecord& record : records.entries().slice(2, records.size() - 1))
      sideByKey[record.jrel] += record.side;
    return sideByKey;
  };
  const std::map<int, int> sides = neighboursOf({2, low[0], low[1]});
  // The keys are 2 plus the second number of a face's name: 3 is the side x = 0 and 6 the side y =
  // 9. They lie at opposite ends of the chain, marked 1 and 2 in either order, so the sum is 3.
  EXPECT_EQ(sides.at(2 + 1) + sides.at(2 + 4), 1 + 2);
  EXPECT_EQ(neighboursOf({2, low[1], low[0]}), sides);

  // With the lower cap as the support, only the upper chain has the upper cap for a neighbour.
  const LabelPair pair{1, 3};
  // Two groups in one array, each led by its count: 2 * (1 + 2) = 6 numbers. Both groups are
  // offered for the single label pair.
  const Ints groups{2, low[0], low[1], 2, high[0], high[1]};
  const AlternativeFace upperCap{2 + 6, 1};
  ScopedList<Element> curves;
  WorkArrayDescriptor copies;
  int selected = 0, quality = 0;
  ASSERT_EQ(soapp3(0, solid, 0, data, table, &pair, 1, groups.data(), 6, &upperCap, 1, data, copies, data, copies, data,
                   copies, data, curves, selected, quality, error),
            0);
  EXPECT_EQ(valuesOf(curves.entries()), high);
  EXPECT_EQ((Ints{selected, quality}), (Ints{1, 2}));

  // A face that neither chain has beside it leaves them tied, and both are kept in their order.
  const AlternativeFace elsewhere{2 + 9, 1};
  curves.array().clear();
  ASSERT_EQ(soapp3(0, solid, 0, data, table, &pair, 1, groups.data(), 6, &elsewhere, 1, data, copies, data, copies,
                   data, copies, data, curves, selected, quality, error),
            0);
  EXPECT_EQ(valuesOf(curves.entries()), (Ints{low[0], low[1], high[0], high[1]}));
  EXPECT_EQ((Ints{selected, quality}), (Ints{2, 2}));
}

TEST_F(EdgeResolution, TheHostsReasonForNotKnowingTheSolidAskedIsPassedOn) {
  const Element box = samples::cuboid().solid;
  const Element path = plainEdge(box, {{1, 1}, {1, 3}});
  Reports seen;
  // Moves the failure on to a later call of giucnz in each round and collects the reports, since
  // the call that matters is not known beforehand. The bound of 100 keeps the loop finite if no
  // run succeeds.
  for (int call = 1; call < 100; ++call) {
    ASSERT_TRUE(standin::failCallOf("giucnz", call, 77));
    EdgeQuery query;
    const bool succeeded = query.run(path, box) == 0;
    const Reports reports = takeReports();
    seen.insert(seen.end(), reports.begin(), reports.end());
    if (succeeded) break;
  }
  // The host's reason 77 reappears in the last digits of the code: 4000 + 77.
  EXPECT_NE(std::find(seen.begin(), seen.end(), standin::SentReport{4077, "SOALSV;"}), seen.end());
}

TEST_F(EdgeResolution, ATreeThatCouldNotBeNumberedIsNotKeptForTheNextEdge) {
  const Element box = samples::cuboid().solid;
  const Element wide = solidOf(Ints(300, primitiveWith(PrimitiveType::Cuboid)));
  for (int n = 0; n < 9; ++n) standin::addParent(box, wide, LinkKind::Operand);
  EdgeQuery query;
  // The second attempt must send the same six reports, starting again at SOJARB. Had the failed
  // tree been kept, that first step would be skipped. The reason 530 is carried outwards while the
  // leading digit changes.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(query.run(plainEdge(box, {{1, 1}, {1, 3}})), 1);
    EXPECT_EQ(takeReports(), (Reports{{1, "SOJARB   "},
                                      {2530, "SOGPTH ;"},
                                      {6530, "SOJRTH ;"},
                                      {9530, "SOALSV;"},
                                      {1530, "SOAPP1;"},
                                      {9530, "SOARCU;"}}));
  }
}

TEST_F(EdgeResolution, TheFacesAroundASplitFaceChooseItsLabel) {
  const Slot block;
  // The front label is first here because these paths name the front face before the top one; the
  // split edge test has them the other way round.
  const LabelPair left{Slot::kFrontLabel, Slot::kLeftHalf}, right{Slot::kFrontLabel, Slot::kRightHalf};
  // A face that borders both halves, such as the front, decides nothing and leaves both. The floor
  // alone matches neither half, which gives an empty result but no failure.
  const struct {
    NamedFaces aroundTop;
    Pairs expected;
  } cases[] = {{{Slot::kRightEnd, Slot::kRightWall, Slot::kFront, Slot::kBack}, {right}},
               {{Slot::kRightEnd, Slot::kFront}, {right}},
               {{Slot::kLeftEnd, Slot::kFront, Slot::kFloor}, {left}},
               {{Slot::kFront}, {right, left}},
               {{Slot::kFloor}, {}}};
  for (const auto& each : cases) {
    EdgeQuery query;
    ASSERT_EQ(query.run(followedEdge(block.solid, {Slot::kFront, Slot::kTop}, {Slot::kBottom}, each.aroundTop)), 0);
    EXPECT_EQ(valuesOf(query.pairs.entries()), each.expected);
  }
}

TEST_F(EdgeResolution, ScoresArePercentagesCutToOneDecimal) {
  // `wanted` is taken from the start of the array and `present` from a later offset, so the two
  // ranges overlap.
  const FaceName names[] = {{1, 3}, {1, 4}, {2, 3}, {1, 3}, {5, 5}};
  const auto scoreOf = [&](int wantedCount, int firstPresent, int presentCount) {
    double score = -1;
    socmpr(names, wantedCount, names + firstPresent, presentCount, score, error);
    return score;
  };
  EXPECT_EQ(scoreOf(4, 1, 4), 75);
  // Two hits for three wanted names give 66.66..., which is cut to 66.6 and not rounded to 66.7.
  EXPECT_EQ(scoreOf(3, 2, 3), 66.6);
  // The divisor is the number of wanted names, so the score can pass 100: three hits for two names
  // give 150.
  EXPECT_EQ(scoreOf(2, 1, 3), 150);
  EXPECT_EQ(scoreOf(1, 4, 1), 0);
  // With no wanted name there is nothing to divide by, and the call reports this instead.
  scoreOf(0, 0, 1);
  EXPECT_EQ(takeReports(), (Reports{{1256, "SOCMPR ;"}}));
}

TEST_F(EdgeResolution, FacesThatNoLongerMeetAreFollowedOnASecondAttempt) {
  // The two caps are both there; the top one goes on as a side.
  const RenamedCube cube{{{1, 1}, {1, 2}, {2, 1}, {1, 4}, {1, 5}, {1, 6}}};
  const Element path = followedEdge(cube.solid, {{1, 2}, {1, 1}}, {}, {});
  standin::addParent(cube.operations[1], path);
  const SavedTreeScope scope{cube.solid, cube.kBranch, error};
  EdgeQuery query;
  ASSERT_EQ(query.run(path, scope.form(), cube.kBranch), 0);
  // The caps lie opposite each other and share no edge. That is a successful run with quality 4
  // and nothing found, so the lists are still empty for the next run.
  EXPECT_EQ((Ints{query.quality, query.found}), (Ints{4, 0}));

  // With this relation stored, the face {1, 2} can be followed to the side {2, 1}, which has label
  // 3 and does meet the other cap.
  storeRelations(cube.operations[0], {{2, 1, 1, 2 + 2}});
  ASSERT_EQ(query.run(path, scope.form(), cube.kBranch), 0);
  EXPECT_EQ((Ints{query.quality, query.found}), (Ints{1, 1}));
  EXPECT_EQ(valuesOf(query.pairs.entries()), (Pairs{{3, 1}}));

  EXPECT_EQ(query.run(facePath(cube.solid, {1, 1})), 1);
  EXPECT_EQ(takeReports(), (Reports{{2256, "SOARCU;"}}));

  // The other entry of the family reads nothing and clears the error word.
  const int* const unread = nullptr;
  error = 5;
  EXPECT_EQ(soarcr(unread, unread, unread, unread, unread, unread, unread, unread, unread, unread, unread, unread,
                   unread, unread, unread, error),
            0);
  EXPECT_EQ(error, 0);
}

TEST_F(EdgeResolution, AFailedAllocationLeaksNothing) {
  const Slot block;
  const Element cylinder = samples::cylinder().solid;
  for (Element path : {plainEdge(block.solid, {Slot::kTop, Slot::kFront, Slot::kLeftEnd}),
                       followedEdge(block.solid, {Slot::kFront, Slot::kTop}, {Slot::kBottom}, {Slot::kLeftEnd}),
                       plainEdge(cylinder, {{1, 1, 3}, {1, 2, 3}})})
    failEachAllocation([&] {
      // Made inside the attempt so that its lists are destroyed before failEachAllocation compares
      // the live counts.
      EdgeQuery query;
      const int failed = query.run(path);
      // A run must fail exactly when an allocation was refused; a refusal that is passed over in
      // silence would show up here.
      EXPECT_EQ(failed, standin::allocationFailed());
      EXPECT_TRUE(failed ? query.error != 0 : query.found > 0);
    });
}

}  // namespace
}  // namespace yelt
