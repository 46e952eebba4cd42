/*
 * Draws an element's packed solids as shaded triangles. For each form in turn, a copy is loaded
 * from the model or the optional library, its vertex normals are worked out, and its faces are cut
 * into triangles loop by loop. Each face's triangles are renumbered to points of their own, and go
 * as a result table to `yszfan` together with the caller's three arrays. The working arrays are
 * shared by all faces, so the steps within a face must keep their order. The first fault ends the
 * run, and its step number tells where it arose.
 */
#include "visual/display/faceted_route.h"

#include <algorithm>
#include <string_view>

#include "faceted/run_walk.h"
#include "history/forms/form_access.h"
#include "mesher/grid/cell_triangles.h"
#include "mesher/run.h"
#include "platform/maths.h"
#include "support/elements.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/display/border_chains.h"
#include "visual/display/face_triangles.h"
#include "visual/display/state.h"
#include "visual/display/table_strips.h"
#include "visual/queries/optional_library.h"

namespace yelt {

using namespace display;

namespace {

/// The forms of an element, from the model or from the optional library.
class FormSource {
 public:
  // The library is opened here and closed in the destructor, so it stays open for as long as forms
  // are being loaded.
  explicit FormSource(Element element)
      : element_(element),
        foreign_(typeOf(element) == ForeignType::LibrarySolid || typeOf(element) == ForeignType::LibraryShape) {
    if (foreign_) iaoiap();
  }
  ~FormSource() {
    if (foreign_) iaofin();
  }

  // Finds how many forms there are and where they lie, and must succeed before `load` is called.
  // Afterwards a handle in `computed_` means that the forms lie in that block; without one they
  // are read from the element's own data in the model.
  Fault open() {
    constexpr std::string_view kLabel = "TRIANGLE";
    int units = 0, vertices = 0, edges = 0, loops = 0, faces = 0;
    if (foreign_) {
      if (iaonfr(kLabel.data(), element_, 0, count_, computed_, error_, kLabel.size()) != 0) return {2, error_};
      // With no forms, or with forms already in `computed_`, there is nothing to size. A library
      // element that has forms but no handle goes on below like a solid of the model.
      if (count_ <= 0 || computed_.handle != 0) return {};
    } else if (lrall2(element_, units, vertices, edges, loops, faces, count_, error_) != 0) {
      return {4, error_};
    }
    if (lrall0(element_, units, vertices, edges, loops, faces, error_) != 0) return {3, error_};
    return copy_.reserve(units) ? Fault{} : Fault{5, Status::NoMemory};
  }

  int count() const { return count_; }

  /// Makes a vetted copy of a form, which lasts until the next.
  Fault load(int number, const PackedPolySolid*& form) {
    // The step tells the two sources apart: 6 for the computed block, 7 for the model.
    const int step = computed_.handle != 0 ? 6 : 7;
    BlockView record;
    if (!locate(number, record)) return {step, error_};
    // The copy is reused, so a form handed out earlier must no longer be read from here on.
    copy_.clear();
    if (!copy_.appendAll(record.as<const std::uint64_t>())) return {5, Status::NoMemory};
    form = PackedPolySolid::in({copy_.data(), record.bytes()});
    return form ? Fault{} : Fault{step, Status::Malformed};
  }

 private:
  // Gives the form where it lies, without copying it. Sizes and offsets come in units and are
  // widened to 64 bits before they are turned into bytes, so a large form does not overflow an
  // int.
  bool locate(int number, BlockView& record) {
    int units = 0;
    if (computed_.handle == 0) {
      std::int64_t address = 0;
      if (!adrpel(element_, number, address, units, error_)) return false;
      record = {atDataAddress<void>(address), std::int64_t{units} * kUnitBytes};
      return true;
    }
    int offset = 0;
    // The offset that `iagafp` gives counts from the start of this block, not from the start of
    // `platform::data`.
    const BlockView all{entryAt<double>(platform::data, computed_.start), computed_.capacity * kUnitBytes};
    if (iagafp(all.data(), number, offset, units, error_) != 0) return false;
    record = all.part(std::int64_t{offset} * kUnitBytes, std::int64_t{units} * kUnitBytes);
    return true;
  }

  Element element_;
  bool foreign_;
  int count_ = 0;
  // Its handle is 0 as long as the forms are to be read from the model.
  ScopedDescriptor computed_{EntryKind::Bits64};
  WorkArray<std::uint64_t> copy_;
  int error_ = 0;
};

/// The unit normals of a form, and the triangles of one of its faces at a time.
class FormTriangulator {
 public:
  // Must come before the faces of a form are triangulated. The form is kept by pointer, so it has
  // to outlive those calls.
  Fault startForm(const PackedPolySolid& form) {
    form_ = &form;
    if (virnor(form, form, form, shaded_, summed_, error_) != 0) {
      // Its errors only tell which of its arrays was refused.
      return {600, Status::NoMemory};
    }
    const Table<const FloatNormal> sums = firstRecord<NormalTable>(summed_).normals();
    if (!normals_.resizeUncleared(sums.size())) return {601, Status::NoMemory};
    for (int number : sums.numbers()) {
      const double sum[] = {sums[number].x, sums[number].y, sums[number].z};
      double unit[3] = {};
      const bool failed = platform::ynvuvv(3, sum, unit, error_) != 0;
      if (failed && error_ != platform::MathsStatus::ZeroVector) return {602, error_};
      // A vertex whose normals cancel out gets the X direction, so that one such vertex does not
      // stop the whole solid. Any other failure does.
      normals_[number] = failed ? Vec3{1, 0, 0} : Vec3::from(unit);
    }
    return {};
  }

  // The range looks into `shaded_`, which the next `startForm` fills again.
  RecordRange<const ShadedFace> shadedFaces() { return firstRecord<ShadedSolid>(shaded_).faces(); }

  /// Leaves no triangles for a face with a loop that cannot be triangulated.
  Fault triangulate(int number, const PolyFace& face, const ShadedFace& shaded) {
    triangles.clear();
    corners.clear();
    // Numbering of diagonals starts above the form's own edges, which is how `ysttpc` later tells
    // the two apart. In a form of 12 edges whose first loop reports 15 as its highest, the second
    // loop is cut with 15 as the number to go on from.
    highestEdge_ = form_->edgeCount;
    auto shadedLoop = shaded.loops().begin();
    for (const PolyLoop& loop : face.loops()) {
      if (const Fault fault = readLoop(number, loop, *shadedLoop)) return fault;
      ++shadedLoop;
      const int status = cutLoop(loop);
      if (status == Status::Ok) {
        // The next loop is cut into the same `cut_`, so its triangles are taken over at once.
        if (!triangles.appendAll(firstRecord<DisplayTriangleTable>(cut_).triangles())) return {405, Status::NoMemory};
        continue;
      }

      // Any other failure of the triangulation, its lack of room included, is this face's failure.
      const bool nothingElse = form_->faceCount == 1 && face.loopCount == 1;
      // An impossible loop is passed over as long as the form has another face or the face another
      // loop. In a form of one face with one loop nothing else could be shown, so there it is a
      // fault.
      if (status != TriangulationStatus::Impossible || nothingElse) return {22, Status::OutOfOrder};
      // Triangles of the face's earlier loops go too: an empty list is the sign by which `addForm`
      // leaves the face out.
      triangles.clear();
      break;
    }
    return {};
  }

  WorkArray<DisplayTriangle> triangles;
  WorkArray<CornerNormal> corners;

 private:
  /// The head of an array whose start is kept at Origin::OneBelow.
  template <class Record>
  static const Record& firstRecord(const WorkArrayDescriptor& array) {
    return *entryAt<Record>(platform::data, array.start + 1);
  }

  // Builds the contour and run list that `cutLoop` needs, and adds the loop's corners to those of
  // the face's earlier loops.
  Fault readLoop(int face, const PolyLoop& loop, const ShadedLoop& shaded) {
    const int count = edgeCountOf(loop), before = corners.size();
    // Cleared as well as sized, because `ystcnt` appends to the count it finds.
    if (!contour_.assign(DisplayContour::unitsFor(count), {})) return {301, Status::NoMemory};
    // The number of runs comes first, then the edge count of each: runs of 4 and 3 edges give 2,
    // 4, 3.
    if (!runs_.assign(1, loop.runCount)) return {302, Status::NoMemory};
    for (const PolyRun& run : loop.runs()) {
      if (ystcnt(run, form_->edges().data(), contour_[1], error_) != 0) return {20, error_};
      if (!runs_.append(run.edgeCount)) return {302, Status::NoMemory};
    }
    if (!corners.resizeUncleared(before + count)) return {401, Status::NoMemory};
    if (ystcpn(face, contour_[1], runs_.data(), shaded, normals_.data(), corners.data() + before, error_) != 0)
      return {21, error_};
    return {};
  }

  int cutLoop(const PolyLoop& loop) {
    constexpr std::uint8_t kAllPlanes = 255;
    DisplayContour& contour = contour_[1];
    ystact(form_->vertices().data(), contour.count, highestEdge_, loop.normal, kAllPlanes, contour, runs_.data(),
           platform::data, platform::data, cut_, clip_, error_);
    // The outcome is read from `error_`; the routine's return value is not used.
    if (error_ != Status::Ok) return error_;
    highestEdge_ = std::max(highestEdge_, contour.highestEdge);
    return Status::Ok;
  }

  const PackedPolySolid* form_ = nullptr;
  ScopedDescriptor shaded_{EntryKind::Bits64};
  ScopedDescriptor summed_{EntryKind::Bits64};
  WorkArray<Vec3> normals_;
  WorkArray<DisplayContour> contour_;
  WorkArray<int> runs_;
  ScopedDescriptor cut_;
  ScopedDescriptor clip_;
  int highestEdge_ = 0;  ///< the loops of a face must not give two diagonals one number
  int error_ = 0;
};

// The descriptor is held by reference, so copies of a target all change the caller's own
// descriptor.
struct Target {
  const void* base;
  WorkArrayDescriptor& descriptor;
};

class FacetedRoute {
 public:
  FacetedRoute(int model, int triangleList, Target vertices, Target normals, Target strips)
      : model_(model), triangleList_(triangleList), vertices_(vertices), normals_(normals), strips_(strips) {}

  Fault run(Element element) {
    // Read once, before any form, because an opaque element shade overrides the faces' own.
    if (!readShadeOf(model_, element, elementShade_, error_)) return {1, error_};
    FormSource forms{element};
    if (const Fault fault = forms.open()) return fault;
    for (int number : oneTo(forms.count())) {
      const PackedPolySolid* form = nullptr;
      if (const Fault fault = forms.load(number, form)) return fault;
      if (const Fault fault = addForm(*form)) return fault;
    }
    if (state.keepBorders) borders_.dropUnnumbered();
    return {};
  }

 private:
  Fault addForm(const PackedPolySolid& form) {
    // The chains go in before any face is written, while `facesBefore_` still counts the earlier
    // forms alone.
    if (state.keepBorders)
      if (const Fault fault = borders_.addForm(form, facesBefore_)) return fault;
    if (const Fault fault = triangulator_.startForm(form)) return fault;
    // `ystcpb` needs zeros on entry. They are set here for the whole form, and `writeFace` puts
    // them back after each face.
    if (!pointOf_.assign(form.vertexCount, 0)) return {402, Status::NoMemory};
    if (!points_.resizeUncleared(form.vertexCount)) return {403, Status::NoMemory};

    int number = 0;
    auto shaded = triangulator_.shadedFaces().begin();
    for (const PolyFace& face : form.faces()) {
      if (const Fault fault = triangulator_.triangulate(++number, face, *shaded)) return fault;
      // Moves on before the empty test, so that a face left out does not shift the shading of
      // those after it.
      ++shaded;
      if (triangulator_.triangles.empty()) continue;
      if (const Fault fault = writeFace(form, number, face)) return fault;
    }
    // Faces left out are counted too, which keeps the numbers in step with the solid.
    facesBefore_ += form.faceCount;
    return {};
  }

  Fault writeFace(const PackedPolySolid& form, int number, const PolyFace& face) {
    // The colour flag tells a colour that a visual word gave from the white default, whatever the face's opacity.
    const bool ownColour = elementShade_.opaque, faceColour = !ownColour && face.attribute < 0;
    Shade shade = ownColour ? elementShade_ : Shade{};
    if (faceColour && !readShade(model_, face.attribute, shade, error_)) return {1, error_};

    WorkArray<DisplayTriangle>& triangles = triangulator_.triangles;
    CallerArray<int> strips{strips_.base, strips_.descriptor};
    // Room for one group head and three corners a triangle: 10 triangles take 30 words beyond the
    // head.
    if (!strips.reserve(std::int64_t{strips.size()} + StripGroupHead::kWords + 3 * std::int64_t{triangles.size()}))
      return {404, Status::NoMemory};

    int pointCount = 0, table = 0;
    // From here on the triangles' corners hold point numbers of this face, and `points_` leads
    // back to the solid's vertices.
    if (ystcpb(triangles.size(), triangles.data(), pointOf_.data(), points_.data(), pointCount, error_) != 0)
      return {23, error_};
    if (const Fault fault = writeNormals(pointCount)) return fault;
    // The vertex array still ends with the previous face, as `yszfan` has not yet been given it
    // for this one: 24 values mean 8 vertices before.
    if (state.keepBorders)
      borders_.numberVertices(number, pointOf_.table(), static_cast<int>(vertices_.descriptor.count / 3));
    // Clears just the entries this face used, which costs less than clearing the whole form's. It
    // must follow the normals and borders, which both look points up here.
    for (int point : oneTo(pointCount)) pointOf_[points_[point].vertex] = 0;

    if (ysttpc(form, triangles.size(), triangles.data(), pointCount, points_.data(), table, error_) != 0)
      return {25, error_};
    // A face with a single loop is listed with a minus sign. Face 2 after a form of 6 faces is
    // entered as -8, or as 8 if it has more loops. The strip size beside it is taken before the
    // face's strips are added.
    const int sign = face.loopCount == 1 ? -1 : 1;
    if (mesher::isSet(mesher::keepFaceTable) && !state.faces().append({sign * (facesBefore_ + number), strips.size()}))
      return {101, Status::NoMemory};
    if (yszfan(mesher::logical(ownColour || faceColour), shade.colour, table, triangleList_, vertices_.base,
               vertices_.descriptor, normals_.base, normals_.descriptor, strips_.base, strips_.descriptor, error_) != 0)
      return {26, error_};
    return {};
  }

  Fault writeNormals(int pointCount) {
    CallerArray<double> normals{normals_.base, normals_.descriptor};
    const int before = normals.size();
    if (!normals.resize(std::int64_t{before} + 3 * std::int64_t{pointCount})) return {407, Status::NoMemory};
    // Taken after the resize, which may move the array. With 12 values before, the face's first
    // normal is the fifth.
    Vec3* added = normals.table().as<Vec3>().data() + before / 3;
    const WorkArray<CornerNormal>& corners = triangulator_.corners;
    return ystnor(corners.size(), corners.data(), pointOf_.data(), added, error_) != 0 ? Fault{24, error_} : Fault{};
  }

  int model_;
  int triangleList_;
  Target vertices_, normals_, strips_;
  Shade elementShade_;
  FormTriangulator triangulator_;
  BorderChains borders_{state.borders()};
  // By vertex of the form; all zero between faces.
  WorkArray<int> pointOf_;
  WorkArray<FacePoint> points_;
  int facesBefore_ = 0;
  int error_ = 0;
};

}  // namespace

int solchr(const int& model, const Element& element, const double&, const int& triangleList, const void* vertexBase,
           WorkArrayDescriptor& vertices, const void* normalBase, WorkArrayDescriptor& normals, const void* stripBase,
           WorkArrayDescriptor& strips, int& error) {
  // Set before the route is built, since its targets refer to these descriptors and append to
  // them.
  vertices = normals = {.kind = EntryKind::Bits64};
  strips = {.kind = EntryKind::Bits32};
  FacetedRoute route{model, triangleList, {vertexBase, vertices}, {normalBase, normals}, {stripBase, strips}};
  const Report report = Report::icod("SOLCHR", error);
  // The borders of each form are listed by face in containers of our own.
  return report.unlessOutOfMemory([&] { return report.finish(route.run(element)); });
}

}  // namespace yelt
