/*
 * Meshes a designation and turns the strips of each face into the caller's vertices, normals and
 * shaded strip groups. The mesher runs first; then the visual word of each face is listed from the
 * element, and the faces are written in the mesher's order. A mesher point becomes an output
 * vertex when a strip first uses it, and `vertexOf_` remembers its number. The borders are
 * renumbered from that same table, so they have to wait until the last face is written.
 */
#include "visual/display/mesher_route.h"

#include <cstdlib>
#include <optional>

#include "mesher/grid/cell_triangles.h"
#include "mesher/mesher.h"
#include "mesher/options.h"
#include "mesher/run.h"
#include "platform/entities.h"
#include "platform/items.h"
#include "platform/topology.h"
#include "support/elements.h"
#include "visual/display/table_strips.h"
#include "visual/hidden_lines/providers/face_references.h"

namespace yelt::display {
namespace {

using mesher::BorderWord;
using mesher::FaceStrips;
using platform::data;
using platform::ListedFace;

/// The visual word of each face of an element.
class VisualTable {
 public:
  // Fills the face list in the way that suits the element's type: a face stands as its own single
  // entry, a group is read item by item, and other types are listed by one call.
  Fault read(Element element) {
    constexpr int kSolidListingFailed = 4776;
    constexpr int kSolidOptions = platform::Listing::Senses | platform::Listing::OwnAttributes;
    // Comes first, because the listings below are handed the element's own visual word.
    platform::lecivi(element, visual_);
    switch (typeOf(element)) {
      case ElementType::Face:
        return CallerArray<ListedFace>{data, faces_}.append({1, element, visual_, 0}) ? Fault{}
                                                                                      : Fault{4, Status::NoMemory};
      case ElementType::ItemGroup: return readItems(element);
      case ElementType::Solid:
        if (sorfcb(element, visual_, kSolidOptions, data, faces_, data, curves_, error_) == 0) return {};
        return routeFault(8, error_, kSolidListingFailed);
      default: return appendBody(element) ? Fault{} : routeFault(6, error_, kMeshingFailed);
    }
  }

  /// The search goes round from the last match, as faces are mostly asked for in the order of the table.
  std::optional<int> visualOf(Element face) {
    const Table<ListedFace> faces = faces_.table<ListedFace>();
    for (int tried = 0; tried < faces.size(); ++tried) {
      if (faces[cursor_].face == face) return faces[cursor_].attribute;
      // Numbers run from 1, so with 5 faces the cursor goes from 5 back to 1. It stays on a match,
      // and an empty table never gets this far.
      cursor_ = cursor_ % faces.size() + 1;
    }
    return std::nullopt;
  }

 private:
  bool appendBody(Element body) {
    int count = 0;
    return platform::sorskb(body, visual_, platform::Listing::OwnAttributes, count, data, faces_, data, curves_,
                            error_) == 0;
  }

  Fault readItems(Element group) {
    ScopedDescriptor items;
    if (platform::lecitm(group, data, items, error_) != 0) return {12, error_};
    for (Element item : items.table<Element>()) {
      // Items of other kinds have no faces to list and are passed over.
      if (subtypeOf(item) != platform::ItemKind::Faces) continue;
      Element designation = 0;
      int isPlane = 0;
      if (platform::giurec(item, designation, error_) != 0) return {14, error_};
      platform::fr2gpl(designation, isPlane, error_);
      // The outcome of `fr2gpl` is read from `error_`, so this test must stand before `isPlane` is
      // used.
      if (error_ != Status::Ok) return {14, error_};
      if (isPlane == 0 && !appendBody(item)) return {13, error_};
    }
    return {};
  }

  ScopedDescriptor faces_{EntryKind::ofSize(sizeof(ListedFace))};
  ScopedDescriptor curves_{EntryKind::ofSize(sizeof(platform::ListedCurve))};
  int visual_ = 0;
  int cursor_ = 1;
  int error_ = 0;
};

class MesherRoute {
 public:
  // The request is kept by reference and must outlive the route.
  MesherRoute(const MeshingRequest& request, const DisplayArrays& out) : request_(request), out_(out) {}

  Fault run(Element element) {
    if (const Fault fault = mesh()) return fault;
    // A mesh without faces is no fault; the arrays are left as they came.
    if (faces_.count == 0) return {};
    if (!makeRoom()) return {4, Status::NoMemory};
    if (const Fault fault = visuals_.read(element)) return fault;

    for (const FaceStrips& face : faces_.table<FaceStrips>()) {
      // The strip size is noted before the face is written, so it marks where the face begins. A
      // face that is then passed over keeps its entry and shares its start with the next one.
      if (mesher::isSet(mesher::keepFaceTable) && !state.faces().append({face.face, out_.strips.size()}))
        return {4, Status::NoMemory};
      if (const Fault fault = writeFace(face)) return fault;
    }
    renumberBorders();
    return {};
  }

 private:
  Fault mesh() {
    using mesher::logical;
    const MeshingRequest& r = request_;
    // Options are set before `ysymsh` is called. The six-value setting must agree with `stride_`,
    // by which the points are read.
    if (ysyotr(logical(state.sixValues), logical(r.triangleList), logical(state.keepBorders), r.borderRatio, error_))
      return {2, error_};
    if (ysymsh(r.designation, 0, &r.designation, r.sag, r.step, data, points_, data, normals_, data, records_, data,
               faces_, data, state.borderTable, error_) == 0)
      return {};
    // These two outcomes keep their own error word; others are handed on as `kMeshingFailed`.
    const bool toldAsItIs = error_ == mesher::kNothingMeshed || error_ == mesher::kNoFaces;
    return routeFault(3, error_, toldAsItIs ? error_ : kMeshingFailed);
  }

  bool makeRoom() {
    std::int64_t groups = 0;
    // The first word of a face's records is its number of groups.
    for (const FaceStrips& face : faces_.table<FaceStrips>()) groups += records_.table<int>()[face.firstWord];
    const std::int64_t pointCount = points_.count / 3;
    // An upper bound for the strips: a group's two leading words give way to a longer head, and
    // each corner shrinks from two words to one. A group of 4 corners takes 10 words in the
    // records but `kWords` + 4 here. A point becomes at most one vertex, so the point count bounds
    // the other two arrays.
    return out_.strips.reserve(records_.count + (StripGroupHead::kWords - 2) * groups) &&
           out_.vertices.reserve(stride_ * pointCount) && out_.normals.reserve(3 * pointCount) &&
           vertexOf_.assign(pointCount, 0);
  }

  Fault writeFace(const FaceStrips& face) {
    const int* word = &records_.table<int>()[face.firstWord];
    const int recordCount = *word++;
    if (recordCount == 0) return {};

    Element element = 0;
    // The mesher's face number may carry a sign, which is no part of the lookup.
    if (platform::giucnz(std::abs(face.face), element, error_) != 0) return {100, error_};
    const std::optional<int> visual = visuals_.visualOf(element);
    // A face that the element does not list is left out, and its points get no vertices through
    // it.
    if (!visual) return {};
    // Neighbouring faces often share a visual word, so the shade is read again only when the word
    // changes.
    if (visual != shadedVisual_ && !readShade(request_.model, *visual, shade_, error_)) return {15, error_};
    shadedVisual_ = visual;

    for (int record = 0; record < recordCount; ++record) {
      const int kind = word[0], count = word[1], before = out_.strips.size();
      word += 2;
      if (!out_.strips.resize(std::int64_t{before} + StripGroupHead::kWords + count)) return {4, Status::NoMemory};
      int* vertex = StripGroupHead::of(shade_, kind, count).writeAt(out_.strips.data() + before);
      for (int corner = 0; corner < count; ++corner, word += 2) {
        // Each corner is a point and a normal. The normal met at a point's first use is the one
        // its vertex keeps.
        if (vertexOf_[word[0]] == 0 && !addVertex(word[0], word[1])) return {4, Status::NoMemory};
        *vertex++ = vertexOf_[word[0]];
      }
    }
    return {};
  }

  bool addVertex(int point, int normal) {
    // The mesher counts three values for a point even when it writes six.
    const double* values = points_.table<double>().data() + std::int64_t{stride_} * (point - 1);
    // Normal 2 is values 4 to 6, as the slice counts from 1; the point's values above are reached
    // from 0.
    if (!out_.vertices.appendAll({values, stride_}) ||
        !out_.normals.appendAll(normals_.table<double>().slice(3 * normal - 2, 3)))
      return false;
    // Counted from the normals, which have three values a vertex whatever the stride.
    vertexOf_[point] = out_.normals.size() / 3;
    return true;
  }

  /// Points and vertices part ways once a face has been passed over; its own points become 0.
  void renumberBorders() {
    const auto renumbered = [this](int point) { return vertexOf_.has(point) ? vertexOf_[point] : 0; };
    const Table<BorderWord> words = state.borders().table();
    for (int at = 1; words.has(at);) {
      ++at;  // the two faces
      for (bool more = true; more;) {
        // Each chain has one word that is stepped over, then its head, then `count` vertex pairs.
        // For a border at word 1 with 3 pairs, the head is word 3, the pairs are words 4 to 6, and
        // `at` becomes 7. There the next chain of this border begins if `followed` is set, and
        // otherwise the next border.
        const auto [count, followed] = words[at + 1];
        for (BorderWord& pair : words.slice(at + 2, count)) pair = {renumbered(pair.low), renumbered(pair.high)};
        at += 2 + count;
        more = followed != 0;
      }
    }
  }

  const MeshingRequest& request_;
  DisplayArrays out_;
  const int stride_ = state.sixValues ? 6 : 3;
  ScopedDescriptor points_{EntryKind::Bits64};
  ScopedDescriptor normals_{EntryKind::Bits64};
  ScopedDescriptor records_{EntryKind::Bits32};
  ScopedDescriptor faces_{EntryKind::Bits64};
  WorkArray<int> vertexOf_;  ///< by point of the mesher; 0 until it is written
  VisualTable visuals_;
  // Empty until a shade has been read, so the first face written always reads one.
  std::optional<int> shadedVisual_;
  Shade shade_;
  int error_ = 0;
};

}  // namespace

Fault shadeExactFaces(const MeshingRequest& request, Element element, DisplayArrays out) {
  return MesherRoute{request, out}.run(element);
}

}  // namespace yelt::display
