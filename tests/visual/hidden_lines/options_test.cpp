// The mode word, the display word, kept tables, the optional library and the diagnostics.
#include "history/records/solid_status.h"
#include "platform/visual_words.h"
#include "samples/solids.h"
#include "standin/base/services.h"
#include "support/shared_blocks.h"
#include "tests/visual/hidden_lines/scenes.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run.h"
#include "visual/hidden_lines/statistics.h"
#include "visual/queries/optional_library.h"

namespace yelt {
namespace {

using namespace samples;

using HlrOptions = HlrTest;

TEST_F(HlrOptions, TheModeWordChoosesTheRoute) {
  EXPECT_EQ(motor.draw("PROJE000").status, 0);
  EXPECT_EQ(motor.draw("PROJE400").status, 0) << "an element was met, though it has no pieces";
  const Element expanded = standin::create(38);
  motor.addElement(expanded);
  // The same word gave 0 above while the scene was empty, so 20050 comes from the added element
  // and not from the word.
  EXPECT_EQ(motor.draw("PROJE400").status, 20050);
  takeReports();

  EXPECT_EQ(motor.draw("HLR     ").status, 36);
  EXPECT_EQ(
      takeReports(),
      (Reports{{36, icodText(1, "VSHIVI")}, {1, "VSHIVI;"}, {36, icodText(1, "VSHLR0")}, {36, icodText(2, "VSHVIS")}}));
  EXPECT_EQ(standin::drawingDesk().memoryAlerts, 1);
  EXPECT_FALSE(standin::drawingDesk().printOut);

  // Any other "VISU" word keeps the last view.
  motor.instances.clear();
  // The line spans 1 in x and 1 in z. Seen along z it measures 1, and seen along y it measures
  // sqrt(1 + 1). The first VISUSAME draw must therefore still give 1 although the camera has
  // already moved, and only the next full draw takes up the new view.
  addLine({{0, 0, 0}, {1, 0, 1}});
  motor.draw(kPointerRoute);
  motor.camera = Camera::towards({0, 1, 0});
  EXPECT_NEAR(motor.draw("VISUSAME").length(true), 1, 1e-12);
  EXPECT_NEAR(motor.draw(kPointerRoute).length(true), std::sqrt(2), 1e-12);

  const SceneMotor other;  // clears the pointers
  // A valid motor is passed, yet the pointer route does not fall back on it: with the pointers
  // cleared the call returns 1 and sets 3999, just as the motor route does without a motor.
  EXPECT_EQ(vshvis(&motor, kPointerRoute, error), 1);
  EXPECT_EQ(error, 3999);
  EXPECT_EQ(vshvis(nullptr, kMotorRoute, error), 1);
  EXPECT_EQ(error, 3999);
}

TEST_F(HlrOptions, APolylineThatIsSeenWholeGoesOutAsAContour) {
  motor.addShape(tableByFace(*prismPolyhedron({circleRing(5, 8)}, 0, 3, true)));
  // A batch whose count is -1 is taken as a contour, so the tests below count batches and not
  // lines.
  const auto contours = [](const Drawing& drawing) {
    return std::count_if(drawing.batches.begin(), drawing.batches.end(), [](auto& b) { return b.count == -1; });
  };
  EXPECT_EQ(contours(motor.draw("PROJE000")), 0);
  EXPECT_EQ(contours(motor.draw("PROJE100")), 1);
  // The box lies above the prism and covers its rim near x = 5. The rim is then no longer seen
  // whole, and the contour that PROJE100 gave a moment ago must disappear.
  addBox({4, -1, 5}, {6, 1, 6});
  EXPECT_EQ(contours(motor.draw("PROJE100")), 0);
}

TEST_F(HlrOptions, AReferencePieceMasksAllButItsFrame) {
  addSheet({rectangleRing({2, -5}, {4, 5}), rectangleRing({2.5, -1}, {3, 1})}, 9);
  addLine({{0, 3, 0}, {10, 3, 0}});
  addLine({{0, 0, 0}, {10, 0, 0}});
  addSheet({rectangleRing({6, -1}, {7, 1})}, 1);
  // Both lines pass beneath the sheet at x from 2 to 4. The one at y = 3 is expected whole, from 0
  // to 10. The one at y = 0 keeps 2.5 to 3, seen through the hole, and loses 2 to 2.5 and 3 to 4.
  // Those lost stretches appear neither as visible nor as hidden, whereas 6 to 7, behind the low
  // sheet, is listed as hidden.
  const Drawing drawing = motor.draw("PROJE200");
  EXPECT_EQ(spansOf(drawing, 0, true), Spans{});
  EXPECT_EQ(spansOf(drawing, 1, true), (Spans{{0, 10}}));
  EXPECT_EQ(spansOf(drawing, 2, true), (Spans{{0, 2}, {2.5, 3}, {4, 6}, {7, 10}}));
  EXPECT_EQ(spansOf(drawing, 2, false), (Spans{{6, 7}}));

  addBox({0, 0, 20}, {1, 1, 21});  // the nearest piece has more than one row
  EXPECT_EQ(motor.draw("PROJE200").status, 3999);
  EXPECT_TRUE(wasReported(takeReports(), 3999, 13, "VSHLRC"));
}

TEST_F(HlrOptions, TheHostMayLetEarlierElementsHideWhatLiesInTheirFaces) {
  addLine({{-1, 1, 0}, {5, 1, 0}});
  addSheet({rectangleRing({0, 0}, {4, 4})}, 0);
  addLine({{-1, 2, 0}, {5, 2, 0}});
  addLine({{-1, 4, 0}, {5, 4, 0}});
  EXPECT_EQ(motor.draw("PROJE000").count(false), 0);

  // The order in which the scene was filled matters here, as everything lies in z = 0. The line at
  // y = 1 came before the sheet and stays unhidden, while the one at y = 2 came after it and is
  // hidden from 0 to 4. The line at y = 4 runs along the sheet's border, so its stretch from 0 to
  // 4 is in neither list and only the ends outside remain.
  const Drawing drawing = motor.draw("PROJE010");
  EXPECT_EQ(spansOf(drawing, 0, false), Spans{});
  EXPECT_EQ(spansOf(drawing, 2, false), (Spans{{0, 4}}));
  EXPECT_EQ(spansOf(drawing, 3, true), (Spans{{-1, 0}, {4, 5}}));
  EXPECT_EQ(spansOf(drawing, 3, false), Spans{});

  standin::drawingDesk().coplanarFacesHide = false;
  EXPECT_EQ(motor.draw("PROJE010").count(false), 0);
}

TEST_F(HlrOptions, TheDisplayWordSetsLineWordsAndPens) {
  const auto withLineType = [](int word, int type) {
    platform::veeatl(word, type);
    return word;
  };
  // A hiddenWord of 0 means that no batch of hidden lines is expected at all. The other hidden
  // words are built with veeatl, so they follow its encoding without spelling it out.
  const struct {
    int display, visual, visibleWord, hiddenWord, hiddenPen;
  } cases[] = {
      {1 << 13, 0xF0, 0xF8, 0, 0},
      {1 << 13 | 1 << 11 | 1 << 9, 0xF0, 0xF8, withLineType(0xF8, 3), 7},
      {1 << 13 | 1 << 10 | 1 << 8 | 1 << 27, 0xF4, 0xF9 | 1 << 27, withLineType(0xF9 | 1 << 27, 2), 4103},
      {0, 0xFF, 0xF3, 0xF3, 4103},
  };
  addLine({{0, 0, 0}, {4, 0, 0}});
  // The sheet covers x from 1 to 2 of the line, which gives the line both a visible and a hidden
  // part.
  addSheet({rectangleRing({1, -1}, {2, 1})}, 1);
  for (const auto& [display, visual, visibleWord, hiddenWord, hiddenPen] : cases) {
    motor.pointerView.displayWord = display;
    motor.instances[0].visual = visual;
    const Drawing drawing = motor.draw(kPointerRoute);
    ASSERT_EQ(drawing.batches.size(), hiddenWord != 0 ? 3u : 2u);
    // The sheet adds one batch and the line one or two, the hidden one first. If the first header
    // does not belong to the line, the sheet's single batch is stepped over to reach the line's
    // own.
    const auto batch = drawing.batches.begin() + (drawing.headers[0].instance == 0 ? 0 : 1);
    if (hiddenWord != 0) {
      EXPECT_EQ(std::pair(batch->lineWord, batch->pen), std::pair(hiddenWord, hiddenPen));
    }
    const Drawing::Batch& visible = batch[hiddenWord != 0];
    EXPECT_EQ(std::pair(visible.lineWord, visible.pen), std::pair(visibleWord, 1031));
  }

  // Lines that look the same either way are not tested.
  motor.instances[0].visual = 0xF0;
  // The display word is still 0 from the last case. The stretch beneath the sheet, from 1 to 2, is
  // therefore not cut out, and the line comes back as one visible span.
  EXPECT_EQ(spansOf(motor.draw(kPointerRoute), 0, true), (Spans{{0, 4}}));
}

TEST_F(HlrOptions, AnInstancesOwnColourTakesPrecedenceOverThatOfItsFace) {
  const auto coloured = [](int word, int colour) {
    platform::veeopq(word, 255);
    platform::veecol(word, colour);
    return word;
  };
  OwnedPolySolid sheet = sheetPolyhedron({rectangleRing({0, 0}, {1, 1})});
  sheet->faces().nth(1).attribute = coloured(0, 9);
  motor.addShape(tableOfWhole(*sheet), false);
  // With 255 the instance brings no colour that overrides, so the face's 9 shows through. With 4
  // set in its word, the 4 must win over the same face.
  for (const auto& [visual, expected] : {std::pair{255, 9}, {coloured(255, 4), 4}}) {
    motor.instances[0].visual = visual;
    int colour = 0;
    platform::velcol(motor.draw(kPointerRoute).headers.at(0).visual, colour);
    EXPECT_EQ(colour, expected);
  }
}

TEST_F(HlrOptions, ATableKeptByTheHostStandsForItsElement) {
  const Element solid = cuboid({1, 1, 1}).solid;
  motor.kept[solid] = tableByFace(*boxPolyhedron({}, {1, 1, 1}));
  motor.addElement(solid);
  motor.camera = Camera::towards({1, 2, 3});
  // Nine of the cube's twelve edges are seen from this direction, three along each axis. An edge
  // along an axis shrinks to the square root of 1 minus the squared component of the unit view
  // direction, so the sum is 3 * (sqrt(13/14) + sqrt(10/14) + sqrt(5/14)) = 7.21917.
  EXPECT_NEAR(motor.draw().length(true), 7.21917, 1e-5);
  EXPECT_EQ(takeReports(), Reports{});

  // A solid that is out of date cannot be projected, and nothing after it is taken in.
  addLine({{5, 0, 0}, {6, 0, 0}});
  ASSERT_EQ(csgecs(solid, StatusBit::UpToDate, 0, error), 0);
  const Drawing drawing = motor.draw();
  // The status stays 0 although nothing was drawn, so a caller learns of the failure only from the
  // report.
  EXPECT_EQ(drawing.status, 0);
  EXPECT_EQ(drawing.lines.size(), 0u);
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(24, "VSHPAR")}}));
}

TEST_F(HlrOptions, AHolderIsHandedOutAfterThePiecesOnItsChain) {
  const Element holder = standin::create(ElementType::ClosedForm, FormKind::Holder);
  std::vector<std::array<int, 3>> expected;  // element, serial, last
  for (int subtype : {FormKind::Piece, FormKind::Branch, FormKind::Piece}) {
    const Element form = standin::create(ElementType::ClosedForm, subtype);
    standin::appendToChain(Chain::ResolvedForms, holder, form);
    // The branch adds no step to the expected walk: it is passed over, and just the two pieces and
    // then the holder come out. The last flag is 1 for the holder alone.
    if (subtype == FormKind::Piece) expected.push_back({form, 0, 0});
  }
  expected.push_back({holder, 0, 1});

  motor.addElement(holder);
  for (const auto& step : expected) {
    // The arguments start from 0 at each step, so the position in the walk cannot be carried by
    // them and has to be kept between the calls.
    int kind = 0, element = 0, hostWord = 0, serial = 0, visual = 0, last = 0;
    double matrix[12];
    vshvad(&motor, kind, element, hostWord, serial, visual, matrix, last, error);
    EXPECT_EQ((std::array{element, serial, last}), step);
  }
}

/// A library whose every element is one point.
namespace library {

Words point = pointSet({{0.5, 0, 0}});
hlr::Matrix4 ownMatrix;
int uses = 0;

int start() { return ++uses, 0; }
int nothing() { return 0; }
int box(const Element&, FloatBox&, int&, int& error) { return error = 0; }
int pieceBox(const Element&, const int&, const WorkArrayDescriptor&, FloatBox&, int& error) { return error = 0; }

int pieces(const char*, const Element&, const int&, int& count, WorkArrayDescriptor&, int& error, int) {
  count = 1;
  return error = 0;
}

int classify(const char*, const Element&, const int&, const WorkArrayDescriptor&, int& pieceClass,
             WorkArrayDescriptor& view, int& graphic, double* matrix, int& error, int) {
  std::copy_n(ownMatrix.cells, 16, matrix);
  pieceClass = hlr::PieceClass::Points;
  graphic = 5;
  // The view refers to the storage of point and does not copy it here, so point has to outlive the
  // draw, which its namespace scope ensures.
  view = {0, dataAddressOf(point.data()), std::ssize(point), std::ssize(point), EntryKind::Bits64};
  return error = 0;
}

}  // namespace library

TEST_F(HlrOptions, TheOptionalLibraryServesOnlyWhenItIsWhole) {
  // Each offer repeats the look-up, since a routine registered afterwards would otherwise go
  // unnoticed. After six of the seven names the library must still count as absent, which uses ==
  // 0 shows.
  const auto offer = [](const char* name, auto* routine) {
    standin::registerEntryPoint("KordynTerravel.dll", name, routine);
    iaolib();
  };
  const Element element = standin::create(24);
  motor.addElement(element);
  addBox({-1, -1, 1}, {1, 1, 2});
  offer("iaobel", library::box);
  offer("iaonfr", library::pieces);
  offer("iaocfr", library::classify);
  offer("iaoiap", library::start);
  offer("iaofin", library::nothing);
  offer("iaobfr", library::pieceBox);
  EXPECT_EQ(motor.draw().status, 0);
  EXPECT_EQ(library::uses, 0);

  offer("iagafp", library::nothing);
  EXPECT_EQ(motor.draw().status, 0);
  EXPECT_EQ(library::uses, 1);
  // The 5 is the graphic that classify hands out. The box added above spans z from 1 to 2 over the
  // point at x = 0.5, which accounts for the false.
  EXPECT_EQ(standin::drawingDesk().points, (std::vector<standin::DrawingDesk::MarkedPoint>{{element, 5, false}}));

  // A matrix that leaves the point no image ends the run.
  library::ownMatrix = hlr::Matrix4::of({});
  // This cell weighs x in the homogeneous divisor: for the point at x = 0.5 it becomes 1 - 2 * 0.5
  // = 0, and there is nothing to divide by.
  library::ownMatrix.cells[3] = -2;
  EXPECT_EQ(motor.draw().status, 101);
  EXPECT_TRUE(wasReported(takeReports(), 101, 3, "VSHWPT"));
  // The matrix, the entry points and the result of the look-up outlast this test, so each is put
  // back before the next one runs.
  library::ownMatrix = {};
  standin::services().entryPoints.clear();
  iaolib();
}

TEST_F(HlrOptions, TheOptionalLibraryIsLookedForOnlyOnce) {
  library::uses = 0;
  standin::services().entryPoints.clear();
  iaolib();
  EXPECT_EQ(iaoiap(), 0);
  // A library that appears after the look-up is not seen.
  for (const char* name : {"iaobel", "iaonfr", "iaocfr", "iaoiap", "iaofin", "iaobfr", "iagafp"})
    standin::registerEntryPoint("KordynTerravel.dll", name, library::start);
  EXPECT_EQ(std::tuple(iaoiap(), iaofin(), library::uses), std::tuple(0, 0, 0));
  iaolib();
  iaoiap();
  EXPECT_EQ(library::uses, 1);
  library::uses = 0;
  standin::services().entryPoints.clear();
  iaolib();
}

/// A host's motor that keeps every default: one unit cube that it draws itself, and nothing to receive the lines.
struct PlainMotor : RukYeltHLRMotor {
  void GetBlocEnc(int&, float* box, int&) override { std::copy_n(kBox, 6, box); }
  void GetNbFace(int&, int& count) override { count = 1; }
  void GetNbArete(int&, int& count) override { count = 0; }
  void GetPeauFerme(int&, int& closed) override { closed = 1; }
  // The length given here is the one GetTabPol is later asked to fill, so both must speak of the
  // same table.
  void GetBodyPol(int&, int&, double*, int&, int& length) override { length = static_cast<int>(table.size()); }
  void GetTabPol(int& elem, int modeIsZero, int length, double* words) override {
    RukYeltHLRMotor::GetTabPol(elem, modeIsZero, length, words);
    std::copy_n(table.data(), length, words);
  }
  void GetViewParameters(double* axes, double* eye, int& perspective, double& tol) override {
    // Twelve doubles are copied from the first axis onwards, which relies on the axes and the
    // origin lying one after another in the placement.
    std::copy_n(&view.toView.xAxis.x, 12, axes);
    view.eye.copyTo(eye);
    perspective = 0;
    tol = view.tolerance;
  }
  void GetComputationMode(int& mode) override {
    modeAskedAt.push_back(instanceIndex);
    mode = 0;
  }
  void GetWindow(double* window) override { std::copy_n(view.window, 4, window); }
  void GetInstance(int index, int& kind, int& elem, double* matrix) override {
    asked.push_back(index);
    kind = 1;
    elem = 1;
    const platform::Placement identity;
    std::copy_n(&identity.xAxis.x, 12, matrix);
  }
  void SetHlrData(int&, int&, double*, int&) override {}
  void GetHlrDataLength(int&, int& length, int&) override { length = 0; }
  void GetHlrData(int&, int&, double*, int&) override {}

  int visu() const { return visuMode; }

  // The limits come in pairs of lowest and highest for each axis, here 0 to 1 three times.
  static constexpr float kBox[6] = {0, 1, 0, 1, 0, 1};
  Words table = tableOfWhole(*boxPolyhedron({}, {1, 1, 1}));
  Camera view = Camera::towards({1, 2, 3});
  std::vector<int> asked;
  std::vector<int> modeAskedAt;  ///< the instance that was next each time the mode was asked for
};

TEST_F(HlrOptions, AMotorOfDefaultsAsksForOneInstanceAndCopiesLeaveThePointersAlone) {
  // A routine is installed first so that the null pointer checked below can only be the work of
  // the constructor.
  pfnHLRYeltad = [](int&, int&, int&) {};
  PlainMotor plain;
  EXPECT_EQ(pfnHLRYeltad, nullptr);

  // The host word and the serial start at -1, so the zeros expected below prove that the call
  // wrote them.
  int kind = 0, elem = 0, hostWord = -1, serial = -1, visual = 0, last = 0;
  double matrix[12];
  plain.CallBackInstance(kind, elem, hostWord, serial, visual, matrix, last);
  EXPECT_EQ(std::vector({kind, elem, hostWord, serial, visual, last}), std::vector({1, 1, 0, 0, 255, 1}));

  // Nothing receives the lines, and success leaves the status as it was.
  int status = -7;
  plain.asked.clear();
  plain.StartComputation(&status);
  EXPECT_EQ(status, -7);
  EXPECT_EQ(plain.asked, std::vector({0, 0}));  // one pass sizes the tables, one fills them; each asks for instance 0
  // A new computation starts its walk of the instances afresh before it asks the host for its mode.
  plain.modeAskedAt.clear();
  plain.StartComputation(nullptr);
  ASSERT_FALSE(plain.modeAskedAt.empty());
  EXPECT_EQ(plain.modeAskedAt.front(), 0);

  const auto hiddenBits = [](PlainMotor& motor) {
    int projKind = 0, word = 0, hostFlag = 0, status = -1;
    double scale = 0, axes[12], eye[3], offset = 0, depthMax = 0, depthMin = 0, window[4], tol = 0;
    motor.CallBackInit(projKind, word, scale, axes, eye, offset, hostFlag, depthMax, depthMin, window, tol, status);
    return word & (3 << 10);
  };
  EXPECT_EQ(hiddenBits(plain), 1 << 10);  // hidden mode 1 sets bit 10 alone; mode 2 would set bit 11
  plain.SetOutputHiddenLines(0);
  EXPECT_EQ(hiddenBits(plain), 0);

  plain.SetVisuMode(4);
  pfnHLRYeltso = [](int&, int&, double*, int*, int&, int&, int&) {};
  // Unlike the plain construction above, copying must keep the installed routine, and it carries
  // the mode 4 along.
  const PlainMotor copy{plain};
  EXPECT_EQ(copy.visu(), 4);
  EXPECT_NE(pfnHLRYeltso, nullptr);
  // The pointer is global and would otherwise stay installed for whatever runs next.
  pfnHLRYeltso = nullptr;
}

// The length of a host's body is the size of the array that the host then fills: only a positive one is taken.
TEST_F(HlrOptions, AHostBodyWithoutAPositiveLengthIsRefused) {
  for (int length : {0, -3}) {
    // A local class cannot read the loop's variable, so the value reaches the override through a
    // member.
    struct ShortMotor : PlainMotor {
      void GetBodyPol(int&, int&, double*, int&, int& given) override { given = length; }
      int length = 0;
    } host;
    host.length = length;
    host.StartComputation(nullptr);
    // The instance is left out, as any that the host cannot give.
    EXPECT_EQ(takeReports(), (Reports{{3999, icodText(9, "VSHNFR")}, {3999, icodText(5, "VSHPAR")}})) << length;
    // The refusal must also leave nothing allocated behind.
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
  }
}

TEST_F(HlrOptions, TheDefaultTolerancesLeaveTheirIntegersBehindTheReals) {
  // Filling all thirty slots with -1 first makes any slot that vshito leaves alone recognisable.
  std::fill_n(&toleranceValue(1), 30, -1.0);
  vshito();
  EXPECT_EQ(pointTolerance(), 0.001);
  EXPECT_EQ(toleranceValue(17), 840);
  EXPECT_EQ(toleranceValue(23), 0);
  // Twelve integers of four bytes fill six doubles, slots 24 to 29. Slot 30 must therefore still
  // hold -1, which shows that nothing was written past the end.
  const int* integers = reinterpret_cast<const int*>(&toleranceValue(24));
  EXPECT_EQ(std::vector(integers, integers + 12), (std::vector{5, 5, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(toleranceValue(30), -1);
}

TEST_F(HlrOptions, DiagnosticsPrintWhatIsThere) {
  struct CountingMotor : SceneMotor {
    void CreateOutput(int, int, double*, int*) override {
      int status = 0;
      // The counters are started from inside the run, and the exchange lets only the first call do
      // so.
      if (!std::exchange(counted, true)) vshsti({1, 1, 1, 1, 1}, 0, status);
    }
    bool counted = false;
  } counting;
  const OwnedPolySolid cylinder = prismPolyhedron({circleRing(5, 8)}, 0, 3, true);
  counting.addShape(tableOfWhole(*cylinder));
  Words words = tableByFace(*cylinder);
  // The table is a view into words, which therefore has to stay alive and unchanged while it is
  // printed.
  const hlr::TabPol& table = *hlr::TabPol::in(blockOf(words));

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(vshdtp(1, table, error), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ::testing::internal::CaptureStdout();
  counting.draw();
  vshdtp(2, table, error);
  vshstc(0, error);
  const std::string text = ::testing::internal::GetCapturedStdout();
  // The figures follow from a prism on an eight-cornered ring: 8 sides and 2 caps make 10 facets,
  // with 16 corners and 24 edges. Those edges split into 16 around the two rims and 8 between the
  // sides. Only fragments are searched for, so other printed text does not matter.
  for (const char* expected : {
           "\n               NBFR       NBSVL       NBFAC       NBBAR       NBSOM\n"
           " TOTAL :          1           3          10          24          16 \n",
           " TOTAL :         16           8           0           0           0           0           0          24 \n",
           "\n ENTETE DE LA SURFACE POLYEDRIQUE :    3\n IGFAC  =          3 ILBM   =",
           " NSVL   =          1\n NFACT  =          8\n NBAR   =         24\n NSOM   =         16\n",
           "\n\n NBPLL  =          2\n\n ENTETE DE LA PLL                 :    1\n IGCRV  =       1001",
           " IGFAD1 =          2 IGFAD2 =          3\n",
           "NB SVL CFF\n TOTAL :          0     0        0    0        0    0        0    0        0\n",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  EXPECT_EQ(vshdtp(4, table, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(1, "VSHDTP")}}));
}

}  // namespace
}  // namespace yelt
