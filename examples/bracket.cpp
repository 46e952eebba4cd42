// A small host. It opens a solid, reads how it was made, and writes it out as triangles and as a drawing.
//
//   yelt_example [FOLDER]
//
// The sample stands for the user's model; all else goes through the library's exports and the host's own operations.
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "breps/fillets/analyzer.h"
#include "platform/entities.h"
#include "platform/evaluation.h"
#include "platform/model.h"
#include "platform/system.h"
#include "primitives/features/fillet.h"
#include "primitives/kinds/canonical.h"
#include "primitives/kinds/factory.h"
#include "primitives/queries/history_lines.h"
#include "primitives/queries/solids.h"
#include "samples/scene_motor.h"
#include "samples/solids.h"
#include "standin/utilities/faceting.h"
#include "support/addressing.h"
#include "support/element_types.h"
#include "visual/display/table_strips.h"
#include "visual/display/tessellation.h"
#include "visual/queries/element_box.h"
#include "visual/queries/mass_data.h"

using namespace yelt;

namespace {

// Turns any nonzero value into an exception whose message quotes the call. It also takes
// conditions that must be false: a true one counts as status 1 and throws. `status` lives inside
// the if, so the macro can be used many times in one block.
#define CHECK(call) \
  if (const int status = (call)) throw std::runtime_error(#call " answered " + std::to_string(status))

using Primitives = std::vector<std::unique_ptr<RukSolPrimitive>>;

/// How far a triangle or a line may stray from the solid.
constexpr double kSag = 0.01;

KordynModel& model() { return *KordynModel::GetCurrent(); }

std::string text(const Vec3& point) {
  // Six significant digits take at most 13 characters, as in -1.23457e-308, so three numbers with
  // their punctuation stay well below 100.
  char buffer[100];
  std::snprintf(buffer, sizeof buffer, "(%.6g, %.6g, %.6g)", point.x, point.y, point.z);
  return buffer;
}

std::string nameOf(RukSolPrimitive& primitive) {
  RukUnicodeString name;
  CHECK(primitive.GetName(name));
  return name.ConvertToChar();
}

// Asks for operands 1, 2, 3 and so on until the status is no longer 0. The next rank is the number
// opened so far plus one, so the loop moves on only because each round adds an entry. Operand n
// ends up at index n - 1, which `printHistory` relies on.
Primitives openPrimitives(Element solid) {
  Primitives primitives;
  for (Element element = 0; platform::lecpa2(solid, static_cast<int>(primitives.size()) + 1, element) == 0;) {
    RukSolPrimitive* primitive = nullptr;
    CHECK(CreateModelPrimitive(&model(), solid, element, primitive));
    // The raw pointer gets its owner before the next call that could throw.
    primitives.emplace_back(primitive);
  }
  return primitives;
}

// Tries the kinds one after the other with dynamic_cast. The getters of points and axes receive
// the address of x and fill three doubles from there, so x, y and z of a Vec3 must stay next to
// each other.
void printParameters(RukSolPrimitive& primitive) {
  std::printf("  %s: ", nameOf(primitive).c_str());
  Vec3 a, b, c, centre;
  double radius = 0, largestRadius = 0;
  if (auto* cuboid = dynamic_cast<RukModelCuboid*>(&primitive)) {
    CHECK(cuboid->GetCenter(&centre.x));
    CHECK(cuboid->GetAxis(&a.x, &b.x, &c.x));
    std::printf("centre %s, axes %s %s %s\n", text(centre).c_str(), text(a).c_str(), text(b).c_str(), text(c).c_str());
  } else if (auto* cylinder = dynamic_cast<RukModelCylinder*>(&primitive)) {
    CHECK(cylinder->GetRadius(radius));
    CHECK(cylinder->GetPoint1(&a.x));
    CHECK(cylinder->GetPoint2(&b.x));
    std::printf("radius %g, from %s to %s\n", radius, text(a).c_str(), text(b).c_str());
  } else if (auto* fillet = dynamic_cast<RukModelFillet*>(&primitive)) {
    int known = 0;
    // The call fills both ends of the range of radii, of which the first is printed.
    CHECK(fillet->GetMinMaxRadii(known, radius, largestRadius));
    std::printf("radius %g\n", radius);
  }
}

void printHistory(Element solid, const Primitives& primitives) {
  int state = 0, lineCount = 0, formCount = 0;
  // The counts come first, because the array for the lines has to be sized before it is filled.
  CHECK(GetSolidInfos(solid, state, lineCount, formCount));
  // A lone primitive has no lines, and then no history to read.
  std::vector<HistoryLine> lines(lineCount);
  // The pointer to the first field stands for the whole array: the library writes on from there
  // through the lines that follow.
  if (!lines.empty()) CHECK(GetHistory(solid, &lines.front().operation));

  std::puts("History");
  for (const auto& primitive : primitives) printParameters(*primitive);
  // A positive node is a primitive counted from 1, and a negative one is the result of another
  // line. So 3 gives the name of primitives[2], and -2 gives "#2", in the same numbering as the
  // printed lines.
  const auto operand = [&](int node) {
    return node < 0 ? std::string("#").append(std::to_string(-node)) : nameOf(*primitives[node - 1]);
  };
  int number = 0;
  for (const HistoryLine& line : lines)
    std::printf("  #%d: operation %d on %s and %s\n", ++number, line.operation, operand(line.left).c_str(),
                operand(line.right).c_str());
}

/// The filleted edge is gone from the solid. Its reference finds it in the shape that the fillet was applied to.
void printFilletedEdges(RukModelFillet& fillet) {
  RukSolFilletContrainte* constraint = nullptr;
  RukSolPath* reference = nullptr;
  RukRawCollint curves, chainSizes;
  int chainCount = 0;
  CHECK(fillet.GetCst(1, constraint));
  // The cast to a reference throws std::bad_cast when the constraint is of another kind, and
  // `main` reports that like any other failure.
  CHECK(dynamic_cast<RukSolFilletCstRedge&>(*constraint).GetPath(1, reference));
  CHECK(reference->GetBrepForMigration(&curves, &chainSizes, chainCount));
  // The condition is true for an empty list, so finding no curve throws instead of printing
  // nothing.
  CHECK(curves.Size() == 0);

  for (Element curve : curves) {
    Vec3 start, end;
    // Parameters 0 and 1 are the two ends of the curve.
    CHECK(platform::EvalPtOnCurve(curve, 0, CalculPoint, &start.x));
    CHECK(platform::EvalPtOnCurve(curve, 1, CalculPoint, &end.x));
    std::printf("Filleted edge: from %s to %s\n", text(start).c_str(), text(end).c_str());
  }
}

void printAnalysis(RukModelFillet& fillet) {
  int entries = 0, ribbons = 0, features = 0;
  RukSolFilletContrainte** constraints = nullptr;
  int *ribbonSizes = nullptr, *featureSizes = nullptr, *propagates = nullptr, *hasOneRadius = nullptr;
  RukRawCollint faces;
  // The analyzer is a temporary and is gone after this statement, while the arrays it made are
  // still read and then deleted here.
  CHECK(RukFilletAnalyzer{&fillet}.Analyze(entries, constraints, ribbons, ribbonSizes, features, featureSizes,
                                           propagates, hasOneRadius, faces));
  std::printf("Fillet: %d face in %d ribbon, %d feature\n", entries, ribbons, features);
  // Deletes the array alone, not the constraints that its entries point to.
  delete[] constraints;
  // These pointers start as null, and delete[] accepts null, so an array that was not made does no
  // harm.
  for (int* array : {ribbonSizes, featureSizes, propagates, hasOneRadius}) delete[] array;
}

void printMeasures(Element solid) {
  int error = 0, units = 0;
  Vec3 lowest, highest;
  CHECK(gcwbox(model().GetMnum(), solid, 0, lowest, highest, error));
  std::printf("Box: %s to %s\n", text(lowest).c_str(), text(highest).c_str());

  void* block = nullptr;
  // Has to come before the block is fetched, since this call computes the mass data that is read
  // below.
  CHECK(gsdifv(model().GetMnum(), solid, 7.85e-6, error));
  CHECK(platform::adresc(solid, Block::MassData, block, units));
  // A view into the solid's own block, not a copy, so it is read at once.
  const auto& mass = *static_cast<platform::MassData*>(block);
  std::printf("Volume %.3f, area %.3f, centre %s\n", mass.measure, mass.area, text(mass.centre).c_str());
}

/// An array that the library makes for its caller, named by its offset from a base of the caller's choice.
template <class T>
struct Output {
  // `detes64` takes its handle by reference as 64 bits, hence the wider local. A copy of an Output
  // would hand the same handle over a second time, so pass these objects by address.
  ~Output() {
    std::int64_t wideHandle = handle;
    platform::detes64(wideHandle);
  }
  // The offset counts entries from `base`, and the first value lies one entry after it. With an
  // offset of 100 the values begin 101 entries from `base`. This holds only while the object stays
  // at the address that the library was given.
  const T* values() const { return entryAt<T>(&base, offset + 1); }

  // Serves as an address to count from; its value is not used.
  T base{};
  int handle = 0, count = 0;
  std::int64_t offset = 0;
};

void writeTriangles(Element solid, const std::string& path) {
  constexpr double kNoStep = 0;
  Output<double> points, normals;
  Output<int> groups;
  int error = 0;
  CHECK(gcwtri1(model().GetMnum(), solid, kSag, kNoStep, &points.base, points.handle, points.offset, points.count,
                &normals.base, normals.handle, normals.offset, normals.count, &groups.base, groups.handle,
                groups.offset, groups.count, error));

  std::ofstream file{path};
  // Vertices and normals are written in their stored order, three doubles to a line, because the
  // faces below refer to both by position. `count` is the number of doubles, not of points.
  for (const auto& [tag, output] : {std::pair{"v ", &points}, std::pair{"vn ", &normals}})
    for (const double* xyz = output->values(); xyz != output->values() + output->count; xyz += 3)
      file << tag << xyz[0] << ' ' << xyz[1] << ' ' << xyz[2] << '\n';

  int triangles = 0;
  // Each group is a head followed by corner numbers, three to a triangle: a count of 12 means 4
  // triangles. The numbers go out unchanged, as vertices in the OBJ format also count from 1, and
  // one number serves for both the vertex and its normal.
  for (const int* word = groups.values(); word != groups.values() + groups.count;) {
    const int corners = reinterpret_cast<const display::StripGroupHead*>(word)->count;
    word += display::StripGroupHead::kWords;
    for (const int* end = word + corners; word != end; word += 3, ++triangles)
      file << "f " << word[0] << "//" << word[0] << ' ' << word[1] << "//" << word[1] << ' ' << word[2] << "//"
           << word[2] << '\n';
  }
  // Stream errors are silent until asked for. A file that could not be opened, in a folder that
  // does not exist for example, also shows up here.
  CHECK(!file.flush());
  std::printf("Display: %d vertices, %d triangles\n", points.count / 3, triangles);
}

/// A dash pattern starts afresh with each path, so segments that follow on from each other are joined.
void writePath(std::ostream& file, const samples::Drawing& drawing, bool visible, const char* style) {
  file << "<path " << style << " d=\"";
  // So far away that the first line is sure to begin with a move.
  Vec2 pen{1e30, 0};
  for (const samples::Drawing::Line& line : drawing.lines) {
    if (line.visible != visible) continue;
    // SVG has y pointing down, so y changes sign.
    Vec2 from{line.start.x, -line.start.y}, to{line.end.x, -line.end.y};
    // A line that ends at the pen is drawn backwards to continue the path. With the pen at (5, 0),
    // a line from (9, 0) to (5, 0) adds just "L9 0" and needs no move. Joining works only between
    // lines that follow each other in the list.
    if (length(to - pen) < 1e-6) std::swap(from, to);
    if (length(from - pen) >= 1e-6) file << "\nM" << from.x << ' ' << from.y;
    file << 'L' << to.x << ' ' << to.y;
    pen = to;
  }
  file << "\"/>\n";
}

void writeDrawing(Element solid, const std::string& path) {
  // This changes the shared default display set, and the value stays after the function returns.
  // It is set before the motor runs.
  standin::defaultDisplaySets().sets[platform::DisplaySet::General].sag = kSag;
  samples::SceneMotor motor;  // a subclass of RukYeltHLRMotor that collects the lines
  motor.camera = samples::Camera::towards({79, 53, 61});
  motor.addElement(solid);
  const samples::Drawing drawing = motor.draw().withoutTangentEdges();
  CHECK(drawing.status);

  Box extent = Box::empty();
  for (const samples::Drawing::Line& line : drawing.lines)
    for (const Vec3& point : {line.start, line.end}) extent.add(point);
  // The 4 leaves a margin of 2 on each side. For x from -30 to 50 the width is 84, and the shift
  // of 32 below puts the left end at 2. Since y is turned over, the highest point is the one that
  // lands at 2 from the top.
  const Vec3 size = extent.highCorner() - extent.lowCorner() + Vec3{4, 4, 0};

  std::ofstream file{path};
  // A raw string ends at the first bracket followed by a quote. The last piece therefore stops
  // right after "translate(", and the bracket that closes it is written after the numbers.
  file << R"(<svg xmlns="http://www.w3.org/2000/svg" width="420" viewBox="0 0 )" << size.x << ' ' << size.y << "\">\n"
       << R"(<rect width="100%" height="100%" fill="white"/>)" << '\n'
       << R"(<g fill="none" stroke-linecap="round" stroke-linejoin="round" transform="translate()" << 2 - extent.xMin
       << ' ' << 2 + extent.yMax << ")\">\n";
  // Hidden lines go first because SVG paints in order, so visible lines cover them where they
  // overlap.
  writePath(file, drawing, false, R"(stroke="#888" stroke-width="0.12" stroke-dasharray="0.7 0.6")");
  writePath(file, drawing, true, R"(stroke="black" stroke-width="0.25")");
  file << "</g>\n</svg>\n";
  CHECK(!file.flush());
  std::printf("Drawing: visible length %.3f, hidden length %.3f\n", drawing.length(true), drawing.length(false));
}

}  // namespace

// The try block is the whole body of `main`, so a failed CHECK or a failed cast anywhere below
// prints its message and gives exit code 1.
int main(int argumentCount, char** arguments) try {
  const std::string folder = argumentCount > 1 ? arguments[1] : ".";
  const Element solid = samples::bracket().solid;

  const Primitives primitives = openPrimitives(solid);
  printHistory(solid, primitives);
  // The fillet must be the last primitive of the sample; with another kind there the cast throws.
  auto& fillet = dynamic_cast<RukModelFillet&>(*primitives.back());
  printFilletedEdges(fillet);
  printAnalysis(fillet);
  printMeasures(solid);
  writeTriangles(solid, folder + "/bracket.obj");
  writeDrawing(solid, folder + "/bracket.svg");
  return 0;
} catch (const std::exception& failure) {
  std::fprintf(stderr, "Failed: %s\n", failure.what());
  return 1;
}
