/*
 * Carries out a whole meshing request, from the choice of lengths to the caller's output arrays.
 * The entry prepares the shared `run`, packs the arguments into a request and hands it to one
 * object, which checks the element and the listed faces, loads and meshes the topology, and writes
 * points, strips, a faceted element or result tables as the mode says. In table mode the cache may
 * supply faces first, and a surface goes to the grid tessellator instead of the topology path.
 * Lengths, switches and records are read from `run` throughout, so its preparation must come
 * first.
 */
#include "mesher/mesher.h"

#include <algorithm>

#include "history/callbacks.h"
#include "mesher/failures.h"
#include "mesher/grid/surface_result.h"
#include "mesher/input.h"
#include "mesher/output/caller_arrays.h"
#include "mesher/output/face_tables.h"
#include "mesher/output/faceted_element.h"
#include "mesher/pass_driver.h"
#include "mesher/run.h"
#include "mesher/scope.h"
#include "platform/element_extras.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kSkinStateBlock = 31;
constexpr int kSkinUnusable = 291;

// A sag or step outside its range is replaced, not clamped. With length, model and large
// tolerances of 0.001, 0.1 and 1000, a sag of 0 becomes 0.2 and a step of 0 becomes 1000. The
// other two lengths derive from these, so they come after.
void chooseLengths(double sag, double step) {
  const Tolerances& tolerance = run.tolerance;
  run.sag = sag >= tolerance.length && sag <= tolerance.large ? sag : 2 * tolerance.model;
  run.step = step >= 10 * tolerance.length && step <= tolerance.large ? step : tolerance.large;
  // With the tolerances above, a border ratio of 1 and a sag of 0.05, this gives 0.3 * 0.05 =
  // 0.015, which is above the floor of 0.002.
  const double reduced = double{run.switches.borderRatio} * 0.3 * std::min(run.sag, tolerance.model);
  run.borderSag = run.switches.regulariseBorders ? std::max(reduced, 2 * tolerance.length) : run.sag;
  run.mergeDistance = std::max(10 * tolerance.length, std::min(0.5 * tolerance.model, run.sag));
  // A cell's side can be as short as a third of the step. Were its ends to be merged, the whole mesh would collapse.
  run.mergeDistance = std::min(run.mergeDistance, run.step / 4);
}

/// The skin that is meshed in place of a bare surface. It leaves the model with all that was made for it.
class TemporarySkin {
 public:
  Fault make(Element surface, Element& designation) {
    int error = 0, count = 0;
    Element copy = 0, faces[kMaxFaces] = {};
    // The faces are made on a copy, so the caller's own surface does not become part of the
    // temporary skin.
    if (platform::dupelt(surface, currentArea(), copy_.out(), error) != 0 ||
        platform::giurec(copy_.get(), copy, error) != 0)
      return {1, error};
    if (platform::crefas(copy, count, faces, error) != 0) return {11, error};
    // Each face gets its owner before the skin is made, so a failure there still has the faces
    // erased.
    for (int k = 0; k < count; ++k)
      if (platform::giucnz(faces[k], faces_[k].out(), error) != 0) return {11, error};

    constexpr int kSenses[kMaxFaces] = {1, 1, 1, 1};
    if (platform::creski(count, faces, kSenses, skin_.out(), error) != 0 ||
        platform::giurec(skin_.get(), designation, error) != 0)
      return {11, error};
    return {};
  }

 private:
  static constexpr int kMaxFaces = 4;

  // In the reverse of the order in which they are erased.
  ProvisionalElement copy_;
  // Members are destroyed from last to first: the skin goes before its faces, and they go before
  // the surface they lie on.
  ProvisionalElement faces_[kMaxFaces];
  ProvisionalElement skin_;
};

// One caller array, still without an element type. The mode decides what it holds, and `as` gives
// a typed view on the same descriptor, so a count changed through one view is seen by the next.
struct Output {
  const void* base;
  WorkArrayDescriptor& descriptor;

  template <class T>
  CallerArray<T> as() const {
    return {base, descriptor};
  }
};

// Refers to the caller's arrays and descriptors without owning them, and must outlive the Meshing
// that keeps a reference to it.
struct Request {
  Element designation;
  Table<const Element> faces;
  Output out1, out2, out3, out4, borders;
};

// Both 0, with which entries start, and -1 stand for a face without a table.
bool hasTable(const FaceResult& entry) { return entry.result != 0 && entry.result != -1; }

/// One run, from the element check to the results. Its end releases all that the stages built.
class Meshing {
 public:
  explicit Meshing(const Request& request) : request_(request), body_(request.designation) {}
  // A copy would release the same work areas a second time.
  Meshing(const Meshing&) = delete;
  ~Meshing() {
    ysyt03();
    for (WorkAreaDescriptor& area : arrays_.areas) platform::detes64(area.handle);
  }

  Fault perform() {
    const bool makesTables = run.switches.mode == Mode::ResultTables;
    if (makesTables) {
      // The results are emptied before any check can fail, so an early return leaves no entries of
      // a former call.
      emptyArray<FaceResult>(request_.out4.base, request_.out4.descriptor);
      if (run.switches.sharedEdges) emptyArray<int>(request_.out3.base, request_.out3.descriptor);
      if (request_.faces.empty()) return {18, Status::OutOfOrder};
    }
    forgetFailure();
    if (const Fault fault = checkElement()) return fault;
    if (const Fault fault = checkFaces()) return fault;
    if (makesTables) return makeTables();

    // An empty list means all faces, so a list that names anything but faces has the whole element
    // meshed.
    if (const Fault fault = mesh(onlyFaces_ ? request_.faces : Table<const Element>{})) return fault;
    if (run.switches.mode == Mode::FacetedElement) return makeElement();
    return run.switches.mode == Mode::Strips ? writeStrips() : writePoints();
  }

 private:
  Fault checkElement() {
    if (platform::giucnz(request_.designation, element_, error_) != 0) return {2, error_};
    switch (type_ = typeOf(element_)) {
      case ElementType::Solid: {
        int isExact = 0;
        // The outcome is judged by `error_`, not by the returned value.
        if (solbrp(element_, isExact, error_); error_ != 0) return {7, error_};
        return isExact == 1 ? Fault{} : Fault{5, Status::WrongType};
      }
      case ElementType::Skin: {
        const BlockView state = blockOf(element_, kSkinStateBlock);
        if (!state) return {28, Status::OutOfOrder};
        return state.read<std::int16_t>(0) == 0 ? Fault{} : Fault{29, kSkinUnusable};
      }
      // The other modes need topology, so `body_` becomes the designation of a temporary skin
      // while `element_` stays the surface. For tables the surface is tessellated directly.
      case ElementType::Surface: return run.switches.mode == Mode::ResultTables ? Fault{} : skin_.make(element_, body_);
      case ElementType::Face:
      case ElementType::Volume:
      case ElementType::ItemGroup:
      case ElementType::SplineSurface:
      case ElementType::OpenForm:
      case ElementType::ClosedForm: return {};
      default: return {3, Status::WrongType};
    }
  }

  Fault checkFaces() {
    for (Element designation : request_.faces) {
      Element face = 0;
      if (platform::giucnz(designation, face, error_) != 0) return {2, error_};
      // The loop goes on after a miss, so each designation is still resolved and a bad one further
      // on is reported. An empty list leaves the flag true.
      onlyFaces_ &= typeOf(face) == ElementType::Face;
    }
    return {};
  }

  Fault mesh(Table<const Element> faces) {
    if (ysyt01(body_, faces.size(), faces.data(), error_) != 0) return {4, error_};
    if (ysyneu(arrays_, error_) != 0) return {8, error_};
    return {};
  }

  Fault makeElement() {
    CallerArray<FaceResult> results = request_.out4.as<FaceResult>();
    if (!results.assign(1, {})) return {9, Status::NoMemory};
    const int closed = logical(type_ == ElementType::Solid || type_ == ElementType::Volume);
    if (ysymmo(closed, arrays_, results[1].result, error_) != 0) return {9, error_};
    // No table without an error means that there was nothing to mesh.
    return results[1].result != 0 ? Fault{} : nothingMeshed();
  }

  Fault writeStrips() {
    // In this mode the four general outputs hold points, normals, records and patches, in that
    // order.
    const auto& [designation, faces, points, normals, records, patches, borders] = request_;
    int patchCount = 0;
    if (ysyg00(arrays_, points.base, points.descriptor, normals.base, normals.descriptor, records.base,
               records.descriptor, patches.base, patches.descriptor, patchCount, error_) != 0)
      return {10, error_};
    patches.descriptor.count = patchCount;
    // Tested before the borders are written, so an empty mesh ends here with its own message.
    if (points.descriptor.count == 0) return nothingMeshed();
    if (run.switches.borders && ysyg01(borders.base, borders.descriptor, error_) != 0) return {22, error_};
    return {};
  }

  Fault writePoints() {
    const Output &inner = request_.out1, &outer = request_.out2;
    if (ysympt(arrays_, inner.base, inner.descriptor, outer.base, outer.descriptor, error_) != 0) return {10, error_};
    // Either array may be empty, but not both.
    return inner.descriptor.count + outer.descriptor.count > 0 ? Fault{} : nothingMeshed();
  }

  Fault makeTables() {
    if (const Fault fault = selectFaces()) return fault;
    // Nothing selected means that the cache had all the faces, so this is success and not an empty
    // mesh.
    if (selected_.empty()) return {};
    const bool isSurface = type_ == ElementType::Surface || type_ == ElementType::SplineSurface;
    if (const Fault fault = isSurface ? tessellateSurface() : meshSelectedFaces()) return fault;

    const CallerArray<FaceResult> results = request_.out4.as<FaceResult>();
    bool anyTable = false;
    for (int position : positions_) {
      // A surface leaves one result whatever the length of the list: of three selected positions,
      // 2 and 3 have no entry and are passed over.
      if (!results.has(position)) continue;
      const FaceResult& entry = results[position];
      anyTable |= hasTable(entry);
      if (run.switches.useCache &&
          ysyvec(request_.designation, entry.face, entry.result, request_.faces.size(), error_) != 0)
        return {13, error_};
    }
    return anyTable ? Fault{} : nothingMeshed();
  }

  Fault tessellateSurface() {
    // The ratio scales the sag to the wanted deviation: 0.5 with a sag of 0.2 asks for 0.1. A
    // ratio of 1 or more gives 0, which turns refinement off.
    const float ratio = run.switches.refinementRatio;
    int table = 0;
    if (ysymis(request_.designation, ratio < 1 ? ratio * run.sag : 0, table, error_) != 0) return {12, error_};
    CallerArray<FaceResult> results = request_.out4.as<FaceResult>();
    results.truncate(1);
    results[1] = {request_.designation, table};
    if (run.switches.sharedEdges) request_.out3.descriptor.count = 0;
    return {};
  }

  Fault meshSelectedFaces() {
    keepOnlyFaces();
    // A list without any face ends here with no positions left, so the caller finds no table and
    // reports that nothing was meshed.
    if (selected_.empty()) return {};
    if (const Fault fault = mesh(selected_.table())) return fault;
    // Selected faces and positions run in step: the face at k was meshed for the result at
    // `positions_[k]`.
    if (ysymid(arrays_, positions_.size(), positions_.data(), request_.out4.as<FaceResult>().data(), request_.out3.base,
               request_.out3.descriptor, error_) != 0)
      return {12, error_};
    return {};
  }

  /// The shared edges of several faces are not cached, and neighbours meshed apart would not match: unless the options
  /// ask for each face to be looked up, one missing face has them all meshed again.
  Fault selectFaces() {
    const Switches& on = run.switches;
    const int count = request_.faces.size();
    CallerArray<FaceResult> results = request_.out4.as<FaceResult>();
    if (!results.assign(count, {})) return {19, Status::NoMemory};
    // This room is what lets `select` ignore the outcome of its appends.
    if (!selected_.reserve(count) || !positions_.reserve(count)) return {27, Status::NoMemory};

    const bool isOpen = type_ == ElementType::Face || type_ == ElementType::Skin || type_ == ElementType::ItemGroup ||
                        type_ == ElementType::OpenForm;
    // With shared edges wanted, the cache serves only a single face of an element that is not
    // open.
    if (on.useCache && (!on.sharedEdges || (count == 1 && !isOpen))) {
      constexpr int kSharedEdgeHeadWords = 5;
      if (on.sharedEdges && !request_.out3.as<int>().assign(kSharedEdgeHeadWords, 0)) return {19, Status::NoMemory};
      const bool eachFace = on.lookUpEachFace && ElementType::isForm(type_);
      if (const Fault fault = takeFromCache(eachFace)) return fault;
      // Falling through means that a face was missing. If the third of five is, the lookup stopped
      // there; now all five are selected and the entries already found go back to 0.
      if (eachFace || selected_.empty()) return {};
    }
    selected_.clear();
    positions_.clear();
    for (int position : results.numbers()) select(position);
    return {};
  }

  Fault takeFromCache(bool eachFace) {
    // Starts as true when no normals are wanted, so the check below is never made. Otherwise found
    // tables are passed to it until one sets the flag.
    int normalsPresent = logical(!run.switches.normals);
    for (int position : request_.faces.numbers()) {
      FaceResult& entry = request_.out4.as<FaceResult>()[position];
      entry.face = request_.faces[position];
      int found = kFalse;
      if (ysyvlc(request_.designation, entry.face, found, entry.result, error_) != 0) return {21, error_};
      if (!isSet(found)) select(position);
      // One missing face already has them all meshed again, so further lookups would be wasted.
      if (!isSet(found) && !eachFace) break;
      if (!isSet(normalsPresent) && hasTable(entry) && ysymi7(entry.result, normalsPresent, error_) != 0)
        return {20, error_};
    }
    return {};
  }

  /// A list that names anything but faces stands for the whole element, yet only its faces have a place for their
  /// tables: those are meshed, and every other entry keeps a result of 0.
  void keepOnlyFaces() {
    if (onlyFaces_) return;
    int kept = 0;
    for (int k : selected_.table().numbers()) {
      Element face = 0;
      // A designation that cannot be resolved is skipped like one that is no face, and the local
      // error leaves `error_` untouched.
      if (int error = 0; platform::giucnz(selected_[k], face, error) != 0 || typeOf(face) != ElementType::Face)
        continue;
      // `kept` never passes k, so nothing is overwritten before it is read. With faces only at
      // places 2 and 4 of four, the positions become 2, 4.
      ++kept;
      selected_[kept] = selected_[k];
      positions_[kept] = positions_[k];
    }
    selected_.truncate(kept);
    positions_.truncate(kept);
  }

  /// The room has been reserved.
  void select(int position) {
    request_.out4.as<FaceResult>()[position] = {request_.faces[position], 0};
    (void)selected_.append(request_.faces[position]);
    (void)positions_.append(position);
  }

  Fault nothingMeshed() const {
    constexpr int kTextLength = 72;
    char texts[2][kTextLength];
    std::fill_n(texts[1], kTextLength, ' ');
    int textNumbers[2] = {0, 1}, userNumber = 0;
    platform::lecide(element_, textNumbers[0], texts[0], kTextLength);
    platform::lecnuo(element_, userNumber);
    // The two texts lie back to back at a fixed length, so one pointer reaches both. The second is
    // passed only when the element has a user number.
    ysygeo(kNothingMeshed, 0, nullptr, 0, nullptr, userNumber > 0 ? 2 : 1, textNumbers, texts[0]);
    return {26, kNothingMeshed};
  }

  const Request& request_;
  Element body_;  ///< the designation of what is meshed
  Element element_ = 0;
  int type_ = 0;
  bool onlyFaces_ = true;
  TemporarySkin skin_;
  MesherRunArrays arrays_;
  WorkArray<Element> selected_;
  WorkArray<int> positions_;  ///< of the selected faces in the caller's list
  int error_ = 0;
};

}  // namespace

int ysymsh(const Element& element, const int& faceCount, const Element* faces, const double& sag, const double& step,
           const void* base1, WorkArrayDescriptor& out1, const void* base2, WorkArrayDescriptor& out2,
           const void* base3, WorkArrayDescriptor& out3, const void* base4, WorkArrayDescriptor& out4,
           const void* bordersBase, WorkArrayDescriptor& borders, int& error) {
  const Report report = Report::icod("YSYMSH", error);

  return report.unlessOutOfMemory([&] {
    ysyinc();
    if (ysyini(error) != 0) return report.fail(24);
    if (ysytol(element, error) != 0) return report.fail(23);
    // Reads the tolerances and switches of the run, so it has to follow the calls above.
    chooseLengths(sag, step);

    const Request request{element,       {faces, faceCount}, {base1, out1},         {base2, out2},
                          {base3, out3}, {base4, out4},      {bordersBase, borders}};
    // The temporary is destroyed at the end of this statement, so the run's records and work areas
    // are released before the outcome is reported.
    const Fault fault = Meshing{request}.perform();
    return report.finish(fault);
  });
}

int ysymp0() { return 0; }

}  // namespace yelt
