#include "visual/hidden_lines/providers/meshed_pieces.h"

#include <algorithm>
#include <numeric>

#include "mesher/mesher.h"
#include "mesher/output/edge_chains.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "support/report.h"
#include "support/sorting.h"
#include "support/status.h"
#include "support/work_array.h"
#include "visual/hidden_lines/providers/piece_packing.h"

namespace yelt {

using namespace hlr;
using mesher::FaceResult;
using mesher::SharedEdgeRecord;

namespace {

/// One call of `yszhlr`. Faces are numbered through all the solids.
class PieceMaker {
 public:
  PieceMaker(Table<const Element> faces, Table<int> serials) : faces_(faces), serials_(serials) {}
  PieceMaker(const PieceMaker&) = delete;
  ~PieceMaker() {
    if (!meshedWords_.empty())
      for (MeshedFace& face : meshed().faces()) platform::detes64(face.solid.handle);
  }

  Fault meshSolids(Table<const Element> solids, Table<const int> faceCounts, double sag, double step) {
    if (!tables_.assign(faces_.size(), 0) || !designations_.assign(faces_.size(), 0) ||
        !pieceNumbers_.assign(faces_.size(), 0))
      return {1, Status::NoMemory};
    if (!meshedWords_.assign(MeshedFaceList::unitsFor(faces_.size()), 0) || !edges_.append({}))
      return {2, Status::NoMemory};

    int first = 1;
    for (int n : solids.numbers()) {
      if (faceCounts[n] < 1) continue;
      if (const Fault fault = meshSolid(solids[n], first, faceCounts[n], sag, step)) return fault;
      first += faceCounts[n];
    }
    for (int face : faces_.numbers())
      if (tables_[face] == 0) serials_[face] = 0;
    return anyMeshed_ ? Fault{} : Fault{12, mesher::kNothingMeshed};
  }

  Fault packFaces(bool named, const int* attributes, const int* names) {
    if (std::none_of(serials_.begin(), serials_.end(), [](int serial) { return serial > 0; }))
      return {17, Status::OutOfOrder};
    if (vshtmp(1, faces_.size(), faces_.data(), tables_.data(), named, attributes, names, platform::data, meshed(),
               serials_.data(), nullptr, facesDropped_, error_) != 0)
      return {4, error_};
    int pieces = 0;
    for (int face : faces_.numbers()) pieceNumbers_[face] = serials_[face] > 0 ? ++pieces : 0;
    return {};
  }

  Fault packBorders() {
    if (const Fault fault = nameEdgesByCurves()) return fault;
    keepEdgesOfPieces();
    ScopedDescriptor words{EntryKind::Bits64};
    if (!edges().empty() && vshpll(faces_.size(), tables_.data(), serials_.data(), edges_.table().as<int>().data(),
                                   pieceNumbers_.data(), words, platform::data, error_) != 0)
      return {5, error_};
    if (words.handle == 0) return yszpl2(meshed(), error_) != 0 ? Fault{3, error_} : Fault{};

    auto& polylines = reinterpret_cast<HlrEdgePolylineTable&>(words.table<std::int64_t>()[1]);
    if (yszfap(meshed(), polylines, oneSided_, error_) != 0) return {6, error_};
    if (facesDropped_ && yszcbb(meshed(), polylines, error_) != 0) return {18, error_};
    if (yszpll(meshed(), polylines, oneSided_, trailer_, error_) != 0) return {7, error_};
    if (!oneSided_) return {};
    if (!wireCounts_.assign(meshed().count, 0)) return {16, Status::NoMemory};
    return yszpl1(meshed(), polylines, wireCounts_.data(), trailer_, error_) != 0 ? Fault{7, error_} : Fault{};
  }

  Fault writeList(const void* base, WorkArrayDescriptor& list) {
    return yszplf(meshed(), oneSided_, wireCounts_.data(), trailer_, base, list, error_) != 0 ? Fault{8, error_}
                                                                                              : Fault{};
  }

 private:
  MeshedFaceList& meshed() { return reinterpret_cast<MeshedFaceList&>(meshedWords_[1]); }
  Table<SharedEdgeRecord> edges() { return edges_.table().slice(2, edges_.size() - 1); }

  Fault meshSolid(Element solid, int first, int count, double sag, double step) {
    const Table<Element> designations = designations_.table().slice(first, count);
    Element designation = 0;
    if (platform::giurec(solid, designation, error_) != 0) return {13, error_};
    for (int n : designations.numbers())
      if (platform::giurec(faces_[first + n - 1], designations[n], error_) != 0) return {13, error_};

    ScopedDescriptor unused, shared, results{EntryKind::Bits64};
    const void* base = platform::data;
    if (ysymsh(designation, count, designations.data(), sag, step, base, unused, base, unused, base, shared, base,
               results, base, unused, error_) != 0)
      return error_ == mesher::kNothingMeshed ? Fault{} : Fault{12, error_};
    anyMeshed_ = true;

    if (const Fault fault = takeTables(results.table<FaceResult>(), first, count)) return fault;
    return takeEdges(shared.table<int>().as<SharedEdgeRecord>());
  }

  /// The mesher answers in the order of the body's faces, which need not be the order in which they were asked for.
  Fault takeTables(Table<const FaceResult> results, int first, int count) {
    if (!byDesignation_.resizeUncleared(count) || !faceOfResult_.resizeUncleared(results.size()))
      return {2, Status::NoMemory};
    std::iota(byDesignation_.begin(), byDesignation_.end(), first);
    std::sort(byDesignation_.begin(), byDesignation_.end(),
              [this](int a, int b) { return designations_[a] < designations_[b]; });

    for (int n : results.numbers()) {
      const int* face = std::partition_point(byDesignation_.begin(), byDesignation_.end(),
                                             [&](int other) { return designations_[other] < results[n].face; });
      const bool asked = face != byDesignation_.end() && designations_[*face] == results[n].face;
      faceOfResult_[n] = asked ? *face : 0;
      if (results[n].result == 0 || results[n].result == -1) continue;
      if (!asked) return {14, Status::OutOfOrder};
      tables_[*face] = results[n].result;
    }
    return {};
  }

  /// The first entry of `shared` is the table's head.
  Fault takeEdges(Table<const SharedEdgeRecord> shared) {
    for (SharedEdgeRecord edge : shared.slice(2, shared.size() - 1)) {
      for (int& face : edge.face) face = faceOfResult_.has(face) ? faceOfResult_[face] : 0;
      if (!edges_.append(edge)) return {2, Status::NoMemory};
    }
    return {};
  }

  /// The mesher names an edge of one face by that face's link.
  Fault nameEdgesByCurves() {
    for (SharedEdgeRecord& edge : edges()) {
      Element element = 0, curve = 0;
      if (platform::giucnz(edge.edge, element, error_) != 0) return {15, error_};
      edge.edge = edge.face[1] == 0 && platform::recsyn(element, curve) == 0 ? curve : element;
    }
    constexpr int kWords = SharedEdgeRecord::kWords;
    if (edges().size() > 1) sortOnColumn<kWords>(edges().as<int>().data(), edges().size(), kWords);
    return {};
  }

  /// An edge keeps the sides whose faces have become pieces, if it has any.
  void keepEdgesOfPieces() {
    int count = 0;
    for (const SharedEdgeRecord& edge : edges()) {
      SharedEdgeRecord kept{{}, {}, edge.edge};
      int sides = 0;
      for (int side : {0, 1}) {
        if (edge.face[side] == 0 || pieceNumbers_[edge.face[side]] == 0) continue;
        kept.face[sides] = edge.face[side];
        kept.chain[sides++] = edge.chain[side];
      }
      if (sides > 0) edges_[++count + 1] = kept;
    }
    edges_.truncate(count + 1);
    edges_.table().as<int>()[1] = count;
  }

  const Table<const Element> faces_;
  const Table<int> serials_;
  WorkArray<Element> designations_;
  WorkArray<int> tables_;
  WorkArray<int> pieceNumbers_;
  WorkArray<SharedEdgeRecord> edges_;  ///< a table of shared edges, with its head
  bool anyMeshed_ = false;

  // Of the solid at hand: numbers of faces.
  WorkArray<int> byDesignation_, faceOfResult_;

  WorkArray<std::int64_t> meshedWords_;
  int facesDropped_ = 0;
  int oneSided_ = 0;
  WorkArray<int> wireCounts_;
  ScopedDescriptor trailer_{EntryKind::Bits64};
  int error_ = 0;
};

}  // namespace

int yszhlr(const int& solidCount, const Element* solids, const Element* faces, const int* faceCounts, const int& named,
           const int* attributes, const int* names, int* serials, const double& sag, const double& step,
           const void* base, WorkArrayDescriptor& list, int& error) {
  const Table<const int> counts{faceCounts, solidCount};
  int faceCount = 0;
  for (int count : counts) faceCount += std::max(count, 0);

  PieceMaker maker{{faces, faceCount}, {serials, faceCount}};
  Fault fault = maker.meshSolids({solids, solidCount}, counts, sag, step);
  if (!fault) fault = maker.packFaces(named & 1, attributes, names);
  if (!fault) fault = maker.packBorders();
  if (!fault) fault = maker.writeList(base, list);
  for (int& serial : Table<int>{serials, faceCount}) serial = std::max(serial, 0);
  return Report::icod("YSZHLR", error).finish(fault);
}

}  // namespace yelt
