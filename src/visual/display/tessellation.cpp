/*
 * Shades an element into vertices, normals and coloured strips in arrays of the caller, by a route
 * chosen from the element's type. The exported entries sit on three nested layers: shade makes the
 * strips, shadeWithFaces adds a table of faces, and shadeWithBorders adds a list of borders to
 * that. An outer layer sets its flag in the shared `state` or in the mesher before it calls the
 * inner one, copies out what the route left, then clears the flag and releases the table on every
 * way out. Since these are globals, one call must end before the next begins.
 */
#include "visual/display/tessellation.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "history/edges/face_edge_table.h"
#include "mesher/grid/cell_triangles.h"
#include "mesher/run.h"
#include "mesher/scope.h"
#include "platform/entities.h"
#include "platform/utilities.h"
#include "support/class_report.h"
#include "support/element_stack.h"
#include "support/elements.h"
#include "support/finite.h"
#include "support/interface_call.h"
#include "support/scope_exit.h"
#include "visual/display/faceted_route.h"
#include "visual/display/mesher_route.h"
#include "visual/display/surface_route.h"

namespace yelt {

using namespace display;

namespace {

/// Numbered as the entries are.
enum class Variant { Plain, TriangleList, SixValues, OwnRatio };

struct Request {
  Variant variant;
  int model;
  Element designation;
  double sag;
  double step;
  // Stays 1 unless the entry takes a ratio; only the exact route reads it.
  float borderRatio = 1;

  std::string entryName(std::string routine) const {
    return variant == Variant::Plain ? routine : routine + std::to_string(static_cast<int>(variant));
  }
};

// One output array of an entry, held as references to the caller's variables, so that const
// methods still change the caller's values. The offset is one less than a descriptor's start: an
// array that starts at 101 is handed over with offset 100.
struct OutputArrayGroup {
  const void* base;
  int& handle;
  std::int64_t& offset;
  int& count;

  void reset(std::int64_t emptyOffset) const {
    handle = count = 0;
    offset = emptyOffset;
  }

  WorkArrayDescriptor descriptor(int kind) const { return {handle, offset + 1, count, count, kind}; }

  void take(const WorkArrayDescriptor& array) const {
    handle = static_cast<int>(array.handle);
    offset = array.handle != 0 ? array.start - 1 : 0;
    count = static_cast<int>(array.count);
  }

  /// Makes the output a copy of `values`, with `spare` more behind its count.
  [[nodiscard]] bool copy(Table<const int> values, int spare, int& error) const {
    if (platform::giali4(base, values.size() + spare, handle, offset, error) != 0) return false;
    std::copy(values.begin(), values.end(), entryAt<int>(base, offset + 1));
    // The spare entries are allocated but left out of the count, and filling them is left to
    // whoever asked for them.
    count = values.size();
    return true;
  }
};

struct Outputs {
  OutputArrayGroup vertices, normals, strips;
};

/// Chooses the route for an element, and hands over whatever that has allocated.
class Shading {
 public:
  Shading(const Request& request, const Outputs& out) : request_(request), out_(out) {}
  // Runs on every way out, failures included, so an array that a route allocated before it failed
  // still reaches the caller. It overwrites whatever the outputs hold, which is why hostTriangles
  // has to describe its results in the members.
  ~Shading() {
    out_.vertices.take(vertices_);
    out_.normals.take(normals_);
    out_.strips.take(strips_);
  }

  Fault run() {
    if (platform::giucnz(request_.designation, element_, error_) != 0) return {100, error_};
    const TypeAndSubtype kind = kindOf(element_);
    switch (kind.type) {
      case ElementType::Face:
      case ElementType::Volume:
      case ElementType::Skin:
      case ElementType::ItemGroup:
      case ElementType::OpenForm:
      case ElementType::ClosedForm: return exactFaces();
      // A solid goes to the mesher only when lvisvl holds for it, and to the facets otherwise. An
      // open solid for which it holds has no route and ends as a wrong type.
      case ElementType::Solid: return platform::lvisvl(element_) ? exactFaces() : facets();
      case ElementType::OpenSolid:
        if (platform::lvisvl(element_)) break;
        return facets();
      case ForeignType::LibrarySolid:
      case ForeignType::LibraryShape: return facets();
      case ElementType::Surface:
      case ElementType::SplineSurface: return surface(request_.designation);
      case ForeignType::ImplicitSurface: return implicitSurface();
      case ForeignType::BoxOnly: return hostTriangles();
    }
    InterfaceCall::explain({request_.designation, kind.type, kind.subtype});
    return {1, Status::WrongType};
  }

 private:
  bool triangleList() const { return request_.variant == Variant::TriangleList; }

  // This route writes the extra words for six values itself, so nothing is spread afterwards,
  // unlike in the other routes.
  Fault exactFaces() {
    const Request& r = request_;
    if (const Fault fault = shadeExactFaces(
            {r.model, r.designation, r.sag, r.step, triangleList(), r.borderRatio}, element_,
            {{out_.vertices.base, vertices_}, {out_.normals.base, normals_}, {out_.strips.base, strips_}}))
      return fault;
    // The mesher's parameters behind each point are not reals throughout.
    return isFinite(state.sixValues ? 6 : 3) ? Fault{} : Fault{3, kMeshingFailed};
  }

  Fault facets() {
    if (yszyui(error_) != 0) return routeFault(5, error_, kMeshingFailed);
    // Set only after yszyui has succeeded, so a failed opening is not followed by a closing. The
    // fault to return is built before yszyuf runs, so what that writes to error_ cannot change it.
    const ScopeExit closeStore{[this] { yszyuf(error_); }};
    if (solchr(request_.model, element_, request_.sag, mesher::logical(triangleList()), out_.vertices.base, vertices_,
               out_.normals.base, normals_, out_.strips.base, strips_, error_) != 0)
      return routeFault(5, error_, kMeshingFailed);
    return isFinite(3) ? spreadVertices() : Fault{5, kMeshingFailed};
  }

  // Serves real surfaces and the temporary one of implicitSurface alike. A lack of memory keeps
  // its own status; any other error is told as kSurfaceFailed.
  Fault surface(Element designation) {
    constexpr int kSurfaceFailed = 4777;
    if (surchr(request_.model, designation, request_.sag, request_.step, out_.vertices.base, vertices_,
               out_.normals.base, normals_, out_.strips.base, strips_, error_) != 0)
      return routeFault(7, error_, kSurfaceFailed);
    return isFinite(3) ? spreadVertices() : Fault{7, kSurfaceFailed};
  }

  // The temporary surface is erased whether or not shading it worked. A shading fault wins, since
  // it holds its own copy of the status; a failed erasure is reported only when the shading went
  // well.
  Fault implicitSurface() {
    Element temporary = 0;
    if (platform::gsssnt(request_.model, request_.designation, temporary, error_) != 0) return {10, error_};
    const Fault fault = surface(temporary);
    const bool erased = platform::gieras(request_.model, temporary, error_) == 0;
    return fault || erased ? fault : Fault{11, error_};
  }

  Fault hostTriangles() {
    const auto &v = out_.vertices, &n = out_.normals, &s = out_.strips;
    const int failed =
        platform::cptchr(request_.model, request_.designation, v.base, v.handle, v.offset, v.count, n.base, n.handle,
                         n.offset, n.count, s.base, s.handle, s.offset, s.count, error_);
    // The host wrote straight to the outputs. Describing them here lets the finiteness test and
    // the spreading work on these arrays, and keeps the destructor from replacing them with empty
    // descriptors.
    vertices_ = v.descriptor(EntryKind::Bits64);
    normals_ = n.descriptor(EntryKind::Bits64);
    strips_ = s.descriptor(EntryKind::Bits32);
    // Tested before the return code, so a count of -1 is told as a wrong type whatever the host
    // returned.
    if (v.count == -1) return {9, Status::WrongType};
    if (failed) return {9, error_};
    return isFinite(3) ? spreadVertices() : Fault{9, Status::WrongType};
  }

  /// Whether the vertices and normals that a route made can be shown: bad geometry can make infinities and NaN, and
  /// those are the route's failure. `stride` values per vertex, of which the first three are its coordinates.
  bool isFinite(int stride) {
    const CallerArray<double> vertices{out_.vertices.base, vertices_}, normals{out_.normals.base, normals_};
    // With stride 6 and 12 values this looks at values 1 to 3 and 7 to 9; an empty array passes.
    for (int first = 1; first + 2 <= vertices.size(); first += stride)
      if (!allFinite(vertices.table().slice(first, 3))) return false;
    return allFinite(normals.table());
  }

  /// Gives each vertex its three zeros when six values are wanted: in place, and so from the last to the first.
  Fault spreadVertices() {
    if (!state.sixValues) return {};
    CallerArray<double> values{out_.vertices.base, vertices_};
    const int count = values.size() / 3;
    if (count > 0 && !values.resizeUncleared(std::int64_t{6} * count)) return {4, Status::NoMemory};
    const Table<Vec3> triples = values.table().as<Vec3>();
    // For two vertices, triple 2 first moves to 3 and triple 4 is cleared; then triple 1 stays and
    // triple 2 is cleared. Going upwards, clearing triple 2 for the first vertex would wipe out
    // the second.
    for (int vertex = count; vertex >= 1; --vertex) {
      triples[2 * vertex - 1] = triples[vertex];
      triples[2 * vertex] = {};
    }
    return {};
  }

  const Request& request_;
  const Outputs& out_;
  Element element_ = 0;
  WorkArrayDescriptor vertices_, normals_, strips_;
  int error_ = 0;
};

// The innermost layer, and the one that runs a route. sixValues is set anew on each call because
// the routes read it from `state` and not from the request.
int shade(const Request& request, const Outputs& out, int& error) {
  const std::string name = request.entryName("GCWTRI");
  InterfaceCall call{name};

  for (const OutputArrayGroup& group : {out.vertices, out.normals, out.strips}) group.reset(0);
  state.sixValues = request.variant == Variant::SixValues;
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return Shading{request, out}.run(); });
  Report::icod(name, error).finish(fault);
  return call.finish(error);
}

/// The numbers by which the caller knows faces.
class CallerNumbers {
 public:
  // Runs before the shading, so a bad number fails before any meshing. For an exact solid a number
  // stands for all the faces that soitbr finds for it; elsewhere it names the face itself. Without
  // numbers no pairs are kept, and apply leaves the table alone.
  Fault read(Element designation, Element element, Table<const int> numbers) {
    if (numbers.empty()) return {};
    if (platform::gusini(sizeof(Pair), pairs_.out(), error_) != 0) return {4, error_};
    const bool exact = typeOf(element) == ElementType::Solid && platform::lvisvl(element);
    for (int number : numbers)
      if (const Fault fault = exact ? addFacesOf(designation, element, number) : add({number, number})) return fault;
    return {};
  }

  // The first number wins when two claim one face, and a face that none claims gets 0. If number 5
  // stands for faces 12 and 13, the table's faces -12, 13 and 20 become 5, 5 and 0; the sign of a
  // plane face does not survive this.
  Fault apply(Table<FaceRange> faces) {
    if (!pairs_) return {};
    int count = 0;
    if (platform::gusinf(pairs_.handle(), count, error_) != 0) return {10, error_};
    std::unordered_map<int, int> numberOf;
    for (int k : oneTo(count)) {
      Pair pair{};
      if (platform::gusrea(pairs_.handle(), k, &pair, error_) != 0) return {11, error_};
      numberOf.try_emplace(pair.face, pair.number);
    }
    for (FaceRange& range : faces) range.face = numberOf[std::abs(range.face)];
    return {};
  }

 private:
  struct Pair {
    int number;
    int face;
  };

  Fault add(const Pair& pair) {
    return platform::guspus(pairs_.handle(), &pair, error_) != 0 ? Fault{7, error_} : Fault{};
  }

  Fault addFacesOf(Element designation, Element solid, int number) {
    ElementStack<> faces;
    if (soitbr(solid, number, platform::data, {}, faces.out(), error_) != 0)
      return {100, expansionStatus(designation, error_ != 0 ? error_ : platform::gmacer.error)};
    int count = 0;
    if (platform::gusinf(faces.handle(), count, error_) != 0) return {5, error_};
    for (int k : oneTo(count)) {
      Element face = 0;
      if (platform::gusrea(faces.handle(), k, &face, error_) != 0) return {6, error_};
      if (const Fault fault = add({number, face})) return fault;
    }
    int stack = faces.handOver();
    return platform::gusend(stack, error_) != 0 ? Fault{8, error_} : Fault{};
  }

  // Puts an error of soitbr in the caller's terms: a bad mode becomes a bad face number, and a
  // missing description is reported together with the designation. Other errors go through
  // statusAfter.
  static int expansionStatus(Element designation, int error) {
    constexpr int kBadFaceNumber = 3671;
    constexpr int kSolidNotDescribed = 3993;
    if (error == Status::BadMode) return kBadFaceNumber;
    if (error != Status::NoDescription) return InterfaceCall::statusAfter(error, Status::OutOfOrder);
    InterfaceCall::explain({designation});
    return kSolidNotDescribed;
  }

  ElementStack<Pair> pairs_;
  int error_ = 0;
};

bool hasFaceTable(int type) {
  using namespace ElementType;
  return type == Face || type == Volume || type == Skin || type == Solid || type == ItemGroup || isForm(type);
}

Fault shadeAndListFaces(const Request& request, Table<const int> numbers, const Outputs& out,
                        const OutputArrayGroup& faceTable) {
  int error = 0;
  Element element = 0;
  if (platform::giucnz(request.designation, element, error) != 0) return {2, error};
  const bool listed = hasFaceTable(typeOf(element));
  // Has to be set before the shading, since it is read while the tessellation is being made.
  mesher::keepFaceTable = mesher::logical(listed);
  // Without a face table, the borders asked for by shadeWithBorders are not kept either.
  if (!listed) state.keepBorders = false;
  // Runs on every way out, so no later call finds the flag set or an old table.
  const ScopeExit dropFaces{[] {
    mesher::keepFaceTable = mesher::kFalse;
    state.faces().release();
  }};

  CallerNumbers names;
  if (const Fault fault = names.read(request.designation, element, numbers)) return fault;
  if (shade(request, out, error) != 0) return {1, error};

  const Table<FaceRange> faces = state.faces().table();
  if (faces.empty()) return {};
  if (const Fault fault = names.apply(faces)) return fault;
  // The two spare integers make room for one closing entry behind the count. It holds the length
  // of the strip list, so each face's groups end where the next entry's offset begins: offsets 0
  // and 40 with 100 strip values give lengths of 40 and 60.
  if (!faceTable.copy(faces.as<const int>(), 2, error)) return {9, error};
  *entryAt<FaceRange>(entryAt<int>(faceTable.base, faceTable.offset + 1), faces.size() + 1) = {0, out.strips.count};
  return {};
}

/// The outer entries end their call first, and report only what the interface takes for a failure.
int finishThenReport(InterfaceCall& call, const std::string& name, const Fault& fault, int& error) {
  error = fault.status;
  return call.finish(error) == 1 ? Report::icod(name, error).fail(fault) : 0;
}

int shadeWithFaces(const Request& request, Table<const int> numbers, const Outputs& out,
                   const OutputArrayGroup& faceTable, int& error) {
  const std::string name = request.entryName("GCWTRS");
  InterfaceCall call{name};

  // Emptied here too, since shade is not reached when the caller's numbers are refused. The face
  // table's empty offset is 1, not 0.
  for (const OutputArrayGroup& group : {out.vertices, out.normals, out.strips}) group.reset(0);
  faceTable.reset(1);
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory},
                                        [&] { return shadeAndListFaces(request, numbers, out, faceTable); });
  return finishThenReport(call, name, fault, error);
}

int shadeWithBorders(const Request& request, Table<const int> numbers, const Outputs& out,
                     const OutputArrayGroup& faceTable, const OutputArrayGroup& edgeList, int& error) {
  const std::string name = request.entryName("GCWTRR");
  InterfaceCall call{name};

  edgeList.reset(1);
  state.keepBorders = true;
  // The guard releases the borders when this function ends, so they must be copied to the caller's
  // list before that. The other outputs are emptied by the inner layer.
  const ScopeExit dropBorders{[] {
    state.keepBorders = false;
    state.borders().release();
  }};

  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&]() -> Fault {
    // finishThenReport gives 0 for a status that the interface does not take for a failure, so the
    // borders are still copied then.
    if (shadeWithFaces(request, numbers, out, faceTable, error) != 0) return {1, error};
    if (!state.borders().empty() && !edgeList.copy(state.borders().table().as<const int>(), 0, error))
      return {2, error};
    return {};
  });
  return finishThenReport(call, name, fault, error);
}

}  // namespace

// Pastes the four parameters of one output in the order of OutputArrayGroup's fields: vertex gives
// vertexBase, vertexHandle, vertexOffset and vertexCount.
#define YELT_GROUP(name) \
  { name##Base, name##Handle, name##Offset, name##Count }

int gcwtri(const int& model, const Element& designation, const double& sag, const double& step, YELT_OUTPUT(vertex),
           YELT_OUTPUT(normal), YELT_OUTPUT(strip), int& error) {
  return shade({Variant::Plain, model, designation, sag, step},
               {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, error);
}

// Only the exact and faceted routes are told of the wish for a triangle list; surfaces still come
// as strips, and host triangles as the host makes them.
int gcwtri1(const int& model, const Element& designation, const double& sag, const double& step, YELT_OUTPUT(vertex),
            YELT_OUTPUT(normal), YELT_OUTPUT(strip), int& error) {
  return shade({Variant::TriangleList, model, designation, sag, step},
               {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, error);
}

// Behind each point the exact route puts the mesher's parameters, and the other routes put three
// zeros.
int gcwtri2(const int& model, const Element& designation, const double& sag, const double& step, YELT_OUTPUT(vertex),
            YELT_OUTPUT(normal), YELT_OUTPUT(strip), int& error) {
  return shade({Variant::SixValues, model, designation, sag, step},
               {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, error);
}

int gcwtri3(const int& model, const Element& designation, const double& sag, const double& step,
            const float& borderRatio, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), int& error) {
  return shade({Variant::OwnRatio, model, designation, sag, step, borderRatio},
               {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, error);
}

// With numberCount 0 the faces keep the numbers that the route gave them; otherwise they take the
// caller's.
int gcwtrs(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
           const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face),
           int& error) {
  return shadeWithFaces({Variant::Plain, model, designation, sag, step}, {numbers, numberCount},
                        {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face), error);
}

int gcwtrs1(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
            const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face),
            int& error) {
  return shadeWithFaces({Variant::TriangleList, model, designation, sag, step}, {numbers, numberCount},
                        {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face), error);
}

// Face offsets count values of the strip list, so the wider vertices do not change their meaning.
int gcwtrs2(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
            const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face),
            int& error) {
  return shadeWithFaces({Variant::SixValues, model, designation, sag, step}, {numbers, numberCount},
                        {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face), error);
}

int gcwtrs3(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
            const double& step, const float& borderRatio, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip),
            YELT_OUTPUT(face), int& error) {
  return shadeWithFaces({Variant::OwnRatio, model, designation, sag, step, borderRatio}, {numbers, numberCount},
                        {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face), error);
}

// Borders are asked for only with elements that get a face table. When there are none, the border
// output stays at count 0 and offset 1.
int gcwtrr(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
           const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face),
           YELT_OUTPUT(border), int& error) {
  return shadeWithBorders({Variant::Plain, model, designation, sag, step}, {numbers, numberCount},
                          {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face),
                          YELT_GROUP(border), error);
}

int gcwtrr1(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
            const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face),
            YELT_OUTPUT(border), int& error) {
  return shadeWithBorders({Variant::TriangleList, model, designation, sag, step}, {numbers, numberCount},
                          {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face),
                          YELT_GROUP(border), error);
}

int gcwtrr2(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
            const double& step, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip), YELT_OUTPUT(face),
            YELT_OUTPUT(border), int& error) {
  return shadeWithBorders({Variant::SixValues, model, designation, sag, step}, {numbers, numberCount},
                          {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face),
                          YELT_GROUP(border), error);
}

// The ratio passes unchanged through all three layers and matters only if the element takes the
// exact route.
int gcwtrr3(const int& model, const Element& designation, const int& numberCount, const int* numbers, const double& sag,
            const double& step, const float& borderRatio, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip),
            YELT_OUTPUT(face), YELT_OUTPUT(border), int& error) {
  return shadeWithBorders({Variant::OwnRatio, model, designation, sag, step, borderRatio}, {numbers, numberCount},
                          {YELT_GROUP(vertex), YELT_GROUP(normal), YELT_GROUP(strip)}, YELT_GROUP(face),
                          YELT_GROUP(border), error);
}

#undef YELT_GROUP

}  // namespace yelt
