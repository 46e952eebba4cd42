#include "tests/sweeps/roads.h"

#include <memory>
#include <ranges>
#include <set>

#include "breps/fillets/analyzer.h"
#include "history/forms/feature_forms.h"
#include "history/forms/form_cleanup.h"
#include "history/forms/form_matching.h"
#include "history/forms/solid_editing.h"
#include "history/reevaluation/catch_up.h"
#include "history/wires/canonical_primitives.h"
#include "mesher/options.h"
#include "mesher/result_table.h"
#include "mesher/scope.h"
#include "platform/model.h"
#include "primitives/features/fillet.h"
#include "primitives/features/walls.h"
#include "primitives/kinds/factory.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/queries/history_lines.h"
#include "primitives/queries/migration.h"
#include "primitives/queries/solids.h"
#include "samples/features.h"
#include "samples/piece_tables.h"
#include "samples/polyhedra.h"
#include "standin/utilities/drawing.h"
#include "standin/utilities/faceting.h"
#include "tests/history/wire_fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/visual/display/outputs.h"
#include "visual/display/tessellation.h"
#include "visual/hidden_lines/piece_list.h"
#include "visual/queries/element_box.h"
#include "visual/queries/mass_data.h"

namespace yelt::sweeps {
namespace {

using namespace samples;
using Figures = std::vector<double>;

constexpr int kModel = 1;

void note(Figures& figures, const Vec3& point) { figures.insert(figures.end(), {point.x, point.y, point.z}); }

// The closing -1 keeps neighbouring lists apart: {1, 2} and {3} give 1, 2, -1, 3, -1, while {1}
// and {2, 3} give 1, -1, 2, 3, -1. An empty list still leaves its -1.
template <class Range>
void noteAll(Figures& figures, const Range& values) {
  for (auto value : values) figures.push_back(value);
  figures.push_back(-1);
}

// The models.

Inputs plainBracket() { return {bracket().solid}; }
Inputs pointedCone() { return {cone(3, 0, 5).solid}; }
Inputs ball() { return {sphere(2).solid}; }
Inputs skin() { return {openSkin().skin}; }
Inputs freeForm() { return {freeFormSurface(2, 1)}; }
Inputs facetedFrame() { return {facetedPrism({{{0, 0}, {9, 0}, {9, 8}, {0, 8}}, {{2, 2}, {6, 2}, {4, 5}}}, 3).solid}; }

/// The bracket under a second fillet and a shell, with block 224 on the solid and on the first fillet.
Inputs featuredBracket() {
  const Bracket part = bracket();
  SolidBuilder builder{part};
  // The hole's face serves twice, as one side of the new fillet's edge and as a face given to the
  // shell, so referencesOf() finds both sorts of reference on this model.
  const SolidBuilder::FaceCode top{1, SurfaceCode::Plane, 6}, hole{2, SurfaceCode::Cylinder, 1};
  StoredBytes{}.words(4, {1}).at(16, 0.0).storeAs(part.primitives.back(), Block::FaceCounts);
  StoredBytes{}.words(14, {1}).words(24, {3, 1, 3, 2}).storeAs(part.solid, Block::FaceCounts);
  builder.applyFeature(PrimitiveType::Fillet, filletParameters({{{edgeFillet(1, 1)}}}),
                       {builder.edgeReference(top, hole)});
  builder.applyFeature(PrimitiveType::Shell, shellParameters(1, 0, 2),
                       {builder.faceReference(hole), builder.faceReference({3, SurfaceCode::Fillet, 1})});
  return {part.solid};
}

/// Its fillet has lost its form, and it has a form of a primitive that is gone.
Inputs untidyBracket() {
  const Bracket part = bracket();
  int error = 0;
  solurb(part.solid, error);
  sobrdx(part.shapeForm, error);
  SolidBuilder{part}.branchForm(leaf(900), {});
  return {part.solid};
}

// Deriving from the fixture gives the static builders access to its helpers without a running
// test. The using declaration makes cornersOf() public for reevaluate().
struct Profiles : WireTest {
  using WireTest::cornersOf;

  /// Two prisms on one profile, which has a gap and a curve with a corner.
  static Inputs twinPrisms() {
    // The arc runs from (10, 0, 0) to (0, 10, 0) and the reversed line returns to the origin. The
    // polyline ends at x = 9.5, which leaves a gap of 0.5 to the arc's start; its middle point is
    // the corner.
    const Ints profile{composite({arc(10, 0, kPi / 2), -line({}, {0, 10, 0})}),
                       polyline({{0, 0, 0}, {5, -1, 0}, {9.5, 0, 0}})};
    const Element twin = prism(profile, kTurned), primitive = prism(profile, kTurned);
    solidOf({twin, primitive});
    // The primitive is returned and not the solid, so damage to a matrix goes to the placement
    // stored in its block.
    return {primitive};
  }

  /// Part of its profile lies on the axis.
  static Inputs vase() {
    // The composite ends at z = 5 and the next line starts at z = 5.01, a gap of 0.01.
    return {
        revolution({composite(lines({{0, 0, -1}, {0, 0, 0}, {5, 0, 0}, {5, 0, 5}})), line({5, 0, 5.01}, {6, 0, 6})})};
  }
};

/// A rectangle of lines, with a hole in it, to extrude.
Inputs framedProfile() {
  const auto lineThrough = [](const Vec3& from, const Vec3& to) { return standin::createCurve(segment(from, to)); };
  const Vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}};
  // The remainder closes the ring: the last line runs from corner 3 back to corner 0.
  for (int i = 0; i < 4; ++i) lineThrough(corners[i], corners[(i + 1) % 4]);
  const Vec3 hole[] = {{2, 2, 0}, {4, 2, 0}, {3, 5, 0}};
  for (int i = 0; i < 3; ++i) lineThrough(hole[i], hole[(i + 1) % 3]);
  // No element is named, because extrude() finds the lines by searching the model.
  return {};
}

/// Nothing to mesh: a tube by faces, the same in one open piece, and a kept square with wires.
Inputs hostTables(const Camera& camera) {
  const OwnedPolySolid tube = prismPolyhedron({circleRing(4, 5), circleRing(2, 3)}, 0, 3, true);
  SceneMotor motor;
  motor.defineShape(tableByFace(*tube));
  motor.defineShape(tableOfWhole(*tube), false);
  // draw() files the kept table under the number of this element, so the two belong together. The
  // shapes are copied, as the motor ends with this function.
  return {.element = cuboid({6, 6, 1}).solid,
          .camera = camera,
          .shapes = motor.shapes,
          .keptTable = tableByFace(*sheetPolyhedron({rectangleRing({0, 0}, {6, 6})}), true)};
}

/// An element that the host cuts into pieces itself: a box, which a frame of its own doubles.
Inputs hostPieces() {
  // Each axis has length 2 and there is no translation, so the point (1, 0, 0) of the piece lands
  // on (2, 0, 0).
  constexpr platform::Placement kDoubling{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {}};
  const Element element = standin::create(ForeignType::HostCut);
  standin::attach(
      element,
      standin::OwnPieces{{{hlr::PieceClass::ClosedForm, 0, wordsOf(*boxPolyhedron({1, 0, 0}, {2, 1, 1})), kDoubling}}});
  return {.element = element, .camera = Camera::towards({1, 2, 3})};
}

Inputs tablesFromAfar() { return hostTables(Camera::towards({1, 2, 3})); }
// The eye is in among the shapes: its x of 3 and y of 2 lie inside the 6 by 6 rectangle of the
// kept sheet.
Inputs tablesAcrossTheEyePlane() { return hostTables(Camera::from({3, 2, 2.5})); }
Inputs bracketFromAfar() { return {.element = bracket().solid, .camera = Camera::towards({79, 53, 61})}; }
Inputs freeFormInPerspective() { return {.element = freeForm().element, .camera = Camera::from({90, -120, 70})}; }
Inputs frameAcrossTheEyePlane() { return {.element = facetedFrame().element, .camera = Camera::from({7, 5, 4})}; }

// The journeys.

std::unique_ptr<RukSolPrimitive> open(Element solid, Element element, int& status) {
  // The raw pointer goes straight into a unique_ptr, so each way out of a caller frees the
  // primitive. It may be null after a failure, so callers test `status` before they use it.
  RukSolPrimitive* primitive = nullptr;
  status = CreateModelPrimitive(KordynModel::GetCurrent(), solid, element, primitive);
  return std::unique_ptr<RukSolPrimitive>{primitive};
}

std::vector<RukSolPath*> referencesOf(RukSolPrimitive& primitive) {
  std::vector<RukSolPath*> references;
  if (auto* shell = dynamic_cast<RukModelShell*>(&primitive))
    for (RukSolRsur* face = nullptr; shell->GetRemovedFaces(static_cast<int>(references.size()) + 1, face) == 0;)
      references.push_back(face);

  RukSolFilletContrainte* constraint = nullptr;
  // Of a fillet only the first path of the first constraint is taken, and only if that constraint
  // is on an edge. Other primitives than shells and fillets give an empty list, which
  // copyReferences() treats as success.
  if (auto* fillet = dynamic_cast<RukModelFillet*>(&primitive); fillet && fillet->GetCst(1, constraint) == 0) {
    RukSolPath* edge = nullptr;
    auto* onEdge = dynamic_cast<RukSolFilletCstRedge*>(constraint);
    if (onEdge && onEdge->GetPath(1, edge) == 0) references.push_back(edge);
  }
  return references;
}

/// Erases an element that the library made, and all that it is built on which is newer than `lastKept`.
void discard(Element element, Element lastKept) {
  std::set<Element> made{element};
  // Gathers everything before the first erasure, while the parents can still be read. With
  // `lastKept` 120, an element 125 built on 123 and 80 puts 125 and 123 in the set; 80 is older
  // and stays. The insert() test keeps a shared parent from being visited twice.
  for (Ints pending{element}; !pending.empty();) {
    const Ints parents = parentsOf(pending.back());
    pending.pop_back();
    for (Element parent : parents)
      if (parent > lastKept && made.insert(parent).second) pending.push_back(parent);
  }
  // Newer elements have higher numbers, so going backwards removes an element before those it is
  // built on. The find() test skips one that has gone with an earlier erasure.
  for (Element one : made | std::views::reverse)
    if (standin::find(one)) standin::erase(one);
}

int copyReferences(RukSolPrimitive& primitive, Figures& figures) {
  for (RukSolPath* reference : referencesOf(primitive)) {
    RukRawCollint copies, cards;
    int count = 0;
    // Read anew before each call, so that discard() can tell what this call has made from what was
    // there.
    const Element lastKept = standin::lastElement();
    const int status = reference->GetBrepForMigration(&copies, &cards, count);
    // The copies are erased before the status is tested, so that a failed call does not leave them
    // in the model. Their type has to be read first.
    for (Element copy : copies) {
      figures.push_back(typeOf(copy));
      discard(copy, lastKept);
    }
    if (status != 0) return status;
    noteAll(figures, cards);
  }
  return 0;
}

Outcome migrate(const Inputs& inputs) {
  const Element solid = inputs.element;
  int state = 0, lineCount = 0, formCount = 0;
  if (const int status = GetSolidInfos(solid, state, lineCount, formCount)) return {status};
  // Each history line takes three numbers. The lower limit of one line gives GetHistory() real
  // storage even when the solid reports no lines.
  Ints lines(3 * std::max(lineCount, 1));
  if (const int status = GetHistory(solid, lines.data())) return {status};

  // One primitive that fails does not keep a host from trying the others.
  Outcome outcome;
  noteAll(outcome.figures, lines);
  for (Element element : parentsOf(solid)) {
    int status = 0, faceCount = 0;
    const auto primitive = open(solid, element, status);
    if (status == 0) status = primitive->GetNbJrel(faceCount);
    if (status == 0) status = copyReferences(*primitive, outcome.figures);
    // The last failure is the one reported. The face count is noted in any case, 0 if it was not
    // reached, so a failed primitive still has its place in the figures.
    if (status != 0) outcome.status = status;
    outcome.figures.push_back(faceCount);
  }
  return outcome;
}

Outcome reevaluate(const Inputs& inputs) {
  Outcome outcome;
  int verdict = 0;
  sorat3(inputs.element, inputs.element, verdict, outcome.status);
  // The corners are read from the parents after the call and whatever its status, so they show the
  // profile as the call has left it.
  for (const Vec3& corner : Profiles::cornersOf(parentsOf(inputs.element))) note(outcome.figures, corner);
  return outcome;
}

Outcome extrude(const Inputs&) {
  Ints profile;
  for (Element element : standin::allElements())
    if (typeOf(element) == ElementType::Line) profile.push_back(element);
  const auto floor = platform::PlaneData::of({}, {1, 0, 0}, {0, 1, 0});
  // The planes lie at z = 0 and z = 7 and the direction is +z, so the prism is 7 high.
  const auto top = platform::PlaneData::of({0, 0, 7}, {1, 0, 0}, {0, 1, 0});
  Element prism = 0;
  WorkArrayDescriptor list;
  Outcome outcome;
  if (sofcpr(static_cast<int>(profile.size()), profile.data(), 0, {0, 0, 1}, floor, top, 0, prism, 0, list,
             outcome.status) != 0)
    return outcome;
  // The figures are taken before the prism is erased. After a failure the function has already
  // returned, as there may be no prism to read.
  const Table<double> parameters = blockOf(prism, Block::Parameters).as<double>();
  outcome.figures = {static_cast<double>(parentCountOf(prism)), parameters[14]};
  standin::erase(prism);
  return outcome;
}

Outcome squareUp(const Inputs& inputs) {
  const Element solid = inputs.element;
  // The third entry carries the cleanup mode into sonetb() and its error out again, so it is set
  // before the call.
  int reported = 0, formCount = 0, errors[] = {0, 0, CleanupMode::DeleteAndRepair};
  soptas(solid, errors[0]);
  gbmpra(kModel, solid, errors[1]);
  sonetb(solid, reported, formCount, errors[2]);

  // The errors are combined bit by bit: 0 means that all three calls succeeded, but any other
  // value need not be the code of one of them.
  Outcome outcome{errors[0] | errors[1] | errors[2]};
  for (Element form : formsAfterHolder(solid))
    for (Element piece : parentsOf(form)) outcome.figures.push_back(parentCountOf(piece));
  return outcome;
}

Outcome analyseFillet(const Inputs& inputs) {
  constexpr int kFilletRank = 3;
  Outcome outcome;
  const auto fillet = open(inputs.element, parentOf(inputs.element, kFilletRank), outcome.status);
  if (outcome.status != 0) return outcome;

  int entries = 0, ribbons = 0, features = 0;
  // The analyzer allocates these arrays and the caller frees them. They start as null, so the
  // deletes below are also valid if it stops before filling them. Only the array of constraints is
  // freed here, not the constraints it points to.
  RukSolFilletContrainte** constraints = nullptr;
  int *ribbonSizes = nullptr, *featureSizes = nullptr, *propagates = nullptr, *hasOneRadius = nullptr;
  RukRawCollint faces;
  outcome.status = RukFilletAnalyzer{fillet.get()}.Analyze(entries, constraints, ribbons, ribbonSizes, features,
                                                           featureSizes, propagates, hasOneRadius, faces);
  noteAll(outcome.figures, Ints{entries, ribbons, features});
  noteAll(outcome.figures, faces);
  delete[] constraints;
  for (int* array : {ribbonSizes, featureSizes, propagates, hasOneRadius}) delete[] array;
  return outcome;
}

Outcome measure(const Inputs& inputs) {
  Vec3 lowest, highest;
  int errors[2] = {};
  gcwbox(kModel, inputs.element, 0, lowest, highest, errors[0]);
  gsdifv(kModel, inputs.element, 2.5, errors[1]);

  Outcome outcome{errors[0] | errors[1]};
  // gsdifv() hands back nothing but its error; the mass is read from a block of the element, and
  // only once both calls have succeeded.
  if (outcome.status != 0) return outcome;
  const auto& mass = *blockOf(inputs.element, Block::MassData).record<platform::MassData>();
  outcome.figures = {mass.measure, mass.area};
  for (const Vec3& point : {lowest, highest, mass.centre}) note(outcome.figures, point);
  return outcome;
}

void presetMode(int mode) {
  // The presets come first, so that they cannot replace the options set after them.
  meshtest::presetDisplay();
  meshtest::setOptions(
      {{mesher::Option::Mode, mode}, {mesher::Option::Borders, 1}, {mesher::Option::TolerateFailures, 0}});
}

Outcome meshToElement(const Inputs& inputs) {
  presetMode(1);
  meshtest::MeshRun run{inputs.element, inputs.sag, inputs.step};
  if (run.error != 0) return {run.error};
  const Element made = run.out4.table<mesher::FaceResult>()[1].result;
  // The only figure is the number of 8-byte values in the header block of the first resolved form.
  // It is read before the made element is erased.
  const double size = blockOf(firstOnChain(made, Chain::ResolvedForms), Block::Header).as<std::uint64_t>().size();
  standin::erase(made);
  return {0, {size}};
}

Outcome meshToTables(const Inputs& inputs) {
  Ints faces;
  for (Element element : standin::allElements())
    if (typeOf(element) == ElementType::Face) faces.push_back(element);

  Outcome outcome;
  int error = 0;
  ysyohl(1, 1, error);
  meshtest::setOptions({{mesher::Option::TolerateFailures, 0}});
  // If the scope cannot be entered there is none to leave, so this return skips ysyvou().
  if (ysyvin(mesher::ScopeMode::Outermost, error) != 0) return {error};
  {
    meshtest::MeshRun run{inputs.element, inputs.sag, inputs.step, faces};
    outcome.status = run.error;
    if (run.error == 0) {
      outcome.figures.push_back(run.out3.count);
      // A face without a positive result counts 0 bars, so each row still gives one figure.
      for (const mesher::FaceResult& face : run.out4.table<mesher::FaceResult>())
        outcome.figures.push_back(face.result > 0 ? mesher::locateResult(face.result, error)->barCount : 0);
    }
  }
  ysyvou(error);
  return outcome;
}

template <int Mode>
Outcome meshToArrays(const Inputs& inputs) {
  presetMode(Mode);
  meshtest::MeshRun run{inputs.element, inputs.sag, inputs.step};
  Outcome outcome{run.error};
  // Only the sizes of the five outputs are compared, not their contents, and they are noted after
  // a failure too.
  for (const ScopedDescriptor* output : {&run.out1, &run.out2, &run.out3, &run.out4, &run.borders})
    outcome.figures.push_back(static_cast<double>(output->count));
  return outcome;
}

Outcome display(const Inputs& inputs) {
  Output<double> vertices, normals;
  Output<int> strips, faces, borders;
  Outcome outcome;
  gcwtrr(kModel, inputs.element, 0, nullptr, inputs.sag, inputs.step, GROUP(vertices), GROUP(normals), GROUP(strips),
         GROUP(faces), GROUP(borders), outcome.status);
  if (outcome.status != 0) return outcome;
  // The doubles and the integers need separate loops, since one braced list cannot hold pointers
  // to both types. Each output ends with its own -1.
  for (const auto* output : {&vertices, &normals}) noteAll(outcome.figures, output->values());
  for (const auto* output : {&strips, &faces, &borders}) noteAll(outcome.figures, output->values());
  return outcome;
}

/// The entries below, called on their own: each has its own way out for a failure.
Outcome displayTriangles(const Inputs& inputs) {
  Output<double> vertices, normals;
  Output<int> strips;
  Outcome outcome;
  gcwtri(kModel, inputs.element, inputs.sag, inputs.step, GROUP(vertices), GROUP(normals), GROUP(strips),
         outcome.status);
  if (outcome.status != 0) return outcome;
  for (const auto* output : {&vertices, &normals}) noteAll(outcome.figures, output->values());
  noteAll(outcome.figures, strips.values());
  return outcome;
}

Outcome displayNamedFaces(const Inputs& inputs) {
  // The faces are out of order and face 1 is asked for twice.
  const int numbers[] = {3, 1, 2, 1};
  Output<double> vertices, normals;
  Output<int> strips, faces;
  Outcome outcome;
  gcwtrs(kModel, inputs.element, std::ssize(numbers), numbers, inputs.sag, inputs.step, GROUP(vertices), GROUP(normals),
         GROUP(strips), GROUP(faces), outcome.status);
  if (outcome.status != 0) return outcome;
  for (const auto* output : {&vertices, &normals}) noteAll(outcome.figures, output->values());
  for (const auto* output : {&strips, &faces}) noteAll(outcome.figures, output->values());
  return outcome;
}

/// How a drawing is asked for: through the motor; as a projection, which has all the lines and hides none; or through
/// the host's function pointers.
enum class Route { Motor, Projection, Pointers };

template <Route route>
Outcome draw(const Inputs& inputs) {
  // The motor is given no sag or step of its own; they reach the drawing through the default
  // display set, which therefore has to be filled before draw().
  standin::defaultDisplaySets().sets[platform::DisplaySet::General] = {inputs.sag, inputs.step};
  SceneMotor motor;
  motor.camera = inputs.camera;
  motor.shapes = inputs.shapes;
  // Without this test, the subscript would file an empty table for an element that has none.
  if (!inputs.keptTable.empty()) motor.kept[inputs.element] = inputs.keptTable;
  motor.addElement(inputs.element, inputs.placement);
  // Shapes are numbered from 1, and each gets the same placement as the element.
  for (int shape : oneTo(static_cast<int>(motor.shapes.size()))) motor.placeShape(shape, inputs.placement);
  // Both commands are eight characters long, so VISU is filled up with blanks.
  const Drawing drawing = route == Route::Motor        ? motor.draw()
                          : route == Route::Projection ? motor.draw("PROJE330")
                                                       : motor.draw("VISU    ");
  return {drawing.status, {drawing.length(true), drawing.length(false)}};
}

}  // namespace

const std::vector<Road>& roads() {
  constexpr int kMeshed = Reads::Blocks | Reads::Sag;
  // The masks overlap in Blocks, which does no harm when they are joined: kMeshed | kPlaced is
  // Blocks, Sag and Matrices.
  constexpr int kPlaced = Reads::Blocks | Reads::Matrices;
  constexpr int kHostDrawn = Reads::Tables | Reads::Matrices;
  // Built at the first call and kept, so the reference stays valid. The rows hold functions and
  // not models, so nothing is built until a road is used. A row that allows Tables needs a builder
  // with at least one shape, since damage() picks among them; those here all start from
  // hostTables(), which defines two.
  static const std::vector<Road> table{
      {"Migration", featuredBracket, migrate, 40},
      {"PrismReevaluation", Profiles::twinPrisms, reevaluate, 250, kPlaced},
      {"VaseReevaluation", Profiles::vase, reevaluate, 250, kPlaced},
      {"SquaringUp", untidyBracket, squareUp, 40},
      {"CanonicalPrism", framedProfile, extrude, 40},
      {"FilletAnalysis", featuredBracket, analyseFillet, 30},
      {"ExactMass", pointedCone, measure, 60},
      {"FacetedMass", facetedFrame, measure, 250},
      {"MeshToElement", plainBracket, meshToElement, 20, kMeshed},
      {"MeshToTables", pointedCone, meshToTables, 100, kMeshed},
      {"MeshToStrips", skin, meshToArrays<3>, 40, kMeshed},
      {"MeshToPoints", ball, meshToArrays<4>, 20, kMeshed},
      {"ExactDisplay", plainBracket, display, 20, kMeshed, true},
      {"FacetedDisplay", facetedFrame, display, 250},
      {"FacetedTriangles", facetedFrame, displayTriangles, 250},
      {"FacetedNamedFaces", facetedFrame, displayNamedFaces, 250},
      {"SurfaceDisplay", freeForm, display, 100, kMeshed},
      {"ParallelDrawing", bracketFromAfar, draw<Route::Motor>, 20, kMeshed | kPlaced, true},
      {"PerspectiveDrawing", freeFormInPerspective, draw<Route::Motor>, 60, kMeshed | kPlaced, true},
      {"CutDrawing", frameAcrossTheEyePlane, draw<Route::Motor>, 250, kPlaced},
      {"ParallelTables", tablesFromAfar, draw<Route::Motor>, 250, kHostDrawn},
      {"CutTables", tablesAcrossTheEyePlane, draw<Route::Motor>, 250, kHostDrawn},
      {"CutProjection", tablesAcrossTheEyePlane, draw<Route::Projection>, 250, kHostDrawn},
      {"ParallelPointerDrawing", bracketFromAfar, draw<Route::Pointers>, 20, kMeshed | kPlaced, true},
      {"CutPointerTables", tablesAcrossTheEyePlane, draw<Route::Pointers>, 250, kHostDrawn},
      {"HostPieces", hostPieces, draw<Route::Motor>, 250, Reads::Matrices},
  };
  return table;
}

}  // namespace yelt::sweeps
