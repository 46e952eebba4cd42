/*
 * Fills the run's patch, edge and vertex tables from the topology of an element. Control passes
 * from the element to its pieces or items, then to each body, its faces and their boundary edges.
 * Two maps, renewed for each body, lead from the body's numbers to the run's records, so that
 * twins and shared vertices meet. A patch on both sides of an edge is marked by a negative face
 * while it is read, and dropped only after the wanted order has been made.
 */
#include "mesher/input.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "mesher/failures.h"
#include "mesher/mesher.h"
#include "mesher/run.h"
#include "platform/entities.h"
#include "platform/items.h"
#include "platform/topology_tables.h"
#include "platform/utilities.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kDummyEdge = -1;

/// Room for `count` contexts; false when there is no memory for it.
bool tryReserve(std::vector<PatchContext>& contexts, std::size_t count) {
  return unlessOutOfMemory(false, [&] {
    contexts.reserve(count);
    return true;
  });
}

// Planes are known by their type, the rest by the canonical block: kind 7 is a cylinder, 9 a cone,
// and any other kind the general canonical class. Without the block a surface counts as free form.
int surfaceClassOf(Element surface) {
  constexpr int kCylinder = 7, kCone = 9;
  if (typeOf(surface) == ElementType::Plane) return SurfaceClass::Plane;
  const BlockView canonical = blockOf(surface, Block::CanonicalKind);
  if (!canonical) return SurfaceClass::FreeForm;
  const int kind = canonical.read<std::int16_t>(0);
  return kind == kCylinder ? SurfaceClass::Cylinder : kind == kCone ? SurfaceClass::Cone : SurfaceClass::Canonical;
}

/// An edge of the loaded body, as the topology library gives it.
struct BodyEdge {
  Element link = 0;
  int twin = 0, start = 0, end = 0, face = 0, sense = 0, marker = 0;

  bool read(int edge, int& error) {
    return platform::istlar(edge, link, twin, start, end, face, sense, marker, error) == 0;
  }
};

class TopologyInput {
 public:
  explicit TopologyInput(Table<const Element> wanted) : wanted_(wanted) {}

  Fault read(Element designation) {
    Element element = 0;
    if (platform::giucnz(designation, element, error_) != 0) return {5, error_};
    if (const Fault fault = readBodies(designation, element)) return fault;
    // With no list, or a list of one face, the order of loading already serves.
    if (wanted_.size() < 2) return {};
    return unlessOutOfMemory(Fault{0, Status::NoMemory}, [this] { return followWantedOrder(); });
  }

 private:
  Fault readBodies(Element designation, Element element) {
    switch (typeOf(element)) {
      case ElementType::Face:
      case ElementType::Volume:
      case ElementType::Skin:
      case ElementType::OpenForm:
      case ElementType::ClosedForm: return readBody(designation);
      case ElementType::OpenSolid:
      case ElementType::Solid: return readPieces(element);
      case ElementType::ItemGroup: return readItems(element);
      default: return {10, kNoFaces};
    }
  }

  Fault readPieces(Element solid) {
    for (Element piece = 0;;) {
      int ended = 0;
      if (platform::sofrsx(solid, piece, piece, ended, error_) != 0) return {6, error_};
      // `body_` still at 0 means that there was no piece at all, which is a failure. A piece
      // without faces has raised it and passes.
      if (ended) return body_ == 0 ? Fault{6, kNoFaces} : Fault{};
      if (const Fault fault = readPart(piece)) return fault;
    }
  }

  Fault readItems(Element group) {
    ScopedDescriptor items;
    if (platform::lecitm(group, platform::data, items, error_) != 0) return {13, error_};
    for (Element item : items.table<Element>()) {
      const int kind = subtypeOf(item);
      if (kind != platform::ItemKind::Faces && kind != platform::ItemKind::MoreFaces) continue;
      if (const Fault fault = readPart(item)) return fault;
    }
    return body_ == 0 ? Fault{10, kNoFaces} : Fault{};
  }

  Fault readPart(Element part) {
    Element designation = 0;
    return platform::giurec(part, designation, error_) != 0 ? Fault{11, error_} : readBody(designation);
  }

  Fault readBody(Element body) {
    // Counted before anything is read, so a body without faces uses up a number: bodies of 4, 0
    // and 2 faces give their patches the numbers 1 and 3.
    ++body_;
    if (platform::istini() != 0) return {1, Status::NoMemory};
    // Each return below closes the context, so the next body can open its own.
    const ScopeExit closeContext{[] { platform::istdel(); }};
    if (platform::istchv(body, wanted_.size(), wanted_.data(), run.tolerance.model, error_) != 0) return {1, error_};

    int faces = 0, edges = 0, vertices = 0, vertexRecords = 0;
    platform::istqna(vertexRecords);
    platform::isrdim(faces, edges, vertices);
    if (faces == 0) return {};
    // A list bounds the patches of all bodies together, so its size is enough; without one the
    // room grows by the faces of each body.
    if (!run.patches.reserve(wanted_.empty() ? run.patches.size() + faces : wanted_.size()))
      return {3, Status::NoMemory};
    if (!tryReserve(run.contexts, run.contexts.size() + faces)) return {3, Status::NoMemory};
    // Body numbers start afresh with each body, so old entries would lead to the wrong records. An
    // entry of 0 means that the run has no record for it yet.
    if (!edgeMap_.assign(edges, 0) || !vertexMap_.assign(vertexRecords, 0) || !unlessOutOfMemory(false, [&] {
          edges_.assign(edges, std::nullopt);
          return true;
        }))
      return {4, Status::NoMemory};

    platform::istch2();
    for (int face = 0; platform::isblvf(face) == 0;)
      if (const Fault fault = readFace(face)) return fault;
    return {};
  }

  Fault readFace(int face) {
    // More faces than were asked for would outgrow the wanted order, so the surplus is refused
    // before it is appended.
    if (!wanted_.empty() && run.patches.size() == wanted_.size()) return {12, Status::WrongType};

    MeshPatchRecord patch{.body = body_};
    Element surface = 0, surfaceElement = 0;
    int sense = 0;
    platform::isrfac(face, patch.face, surface, sense);
    // The sign carries the sense: surface 120 with sense -1 is kept as -120, from which
    // `surface()` gives 120 and `sense()` gives -1.
    patch.signedSurface = surface * sense;
    if (platform::giucnz(surface, surfaceElement, error_) != 0) return {5, error_};
    patch.surfaceClass = surfaceClassOf(surfaceElement);

    // A host may go on past the count of faces that it gave.
    if (!run.patches.append(patch) || !unlessOutOfMemory(false, [] {
          run.contexts.emplace_back();
          return true;
        }))
      return {3, Status::NoMemory};
    // The patch before the new one is linked to it. With three patches, patch 2 now leads to 3,
    // which keeps a `next` of 0 as the last.
    if (run.patches.size() > 1) run.patches[run.patches.size() - 1].next = run.patches.size();
    return readBoundary(face);
  }

  Fault readBoundary(int face) {
    // The reference holds throughout the loop, as no patch is appended while a boundary is read.
    MeshPatchRecord& patch = run.patches.back();
    int loopNumber = 0, currentLoop = 0;
    for (int loop = 0, edge = 0; platform::isblva(face, loop, edge) == 0;) {
      BodyEdge own, twin;
      if (!readEdge(edge, own) || (own.twin != 0 && !readEdge(own.twin, twin))) return {2, error_};
      if (own.marker == kDummyEdge) continue;
      // These numbers index the maps directly, so they are checked before use.
      if (!edgeMap_.has(edge) || !vertexMap_.has(own.start) || !vertexMap_.has(own.end)) return {2, Status::WrongType};
      // Loops are renumbered from 1 and count only once an edge of theirs is kept: body loops 4,
      // 4, 9 become 1, 1, 2. The test for 0 catches a first loop whatever its number.
      if (loopNumber == 0 || loop != currentLoop) ++loopNumber;
      currentLoop = loop;

      if (!run.edges.append({})) return {7, Status::NoMemory};
      // A patch's edges are appended one after another, so record `number - 1` is its previous
      // edge, except for the first, which the patch itself holds.
      const int number = edgeMap_[edge] = run.edges.size();
      (patch.firstEdge == 0 ? patch.firstEdge : run.edges[number - 1].next) = number;
      MeshEdgeRecord& record = run.edges.back();
      record.curve = own.link;
      record.patch = run.patches.size();
      record.sense = own.sense;
      record.loop = loopNumber;

      const bool isSeam = twin.face == own.face;
      // The absolute value keeps the mark when a second seam edge turns up; a plain change of sign
      // would take it off again.
      if (isSeam) patch.face = -std::abs(patch.face);
      // Twins are joined when the second is read. If edge 5 has twin 9, reading 5 finds no entry
      // for 9; reading 9 then finds 5 and links both ways. A twin whose face is not loaded stays
      // 0.
      if (edgeMap_.has(own.twin) && edgeMap_[own.twin] != 0) {
        record.twin = edgeMap_[own.twin];
        run.edges[record.twin].twin = number;
      }
      if (const Fault fault = attachEnds(own, number)) return fault;
    }
    return {};
  }

  /// Most edges are read twice, as a face's own and as a twin, but the loader is asked once. One beyond the body's
  /// count is asked each time.
  bool readEdge(int number, BodyEdge& edge) {
    if (number < 1 || number > std::ssize(edges_)) return edge.read(number, error_);
    std::optional<BodyEdge>& known = edges_[number - 1];
    if (!known && !edge.read(number, error_)) return false;
    if (!known) known = edge;
    edge = *known;
    return true;
  }

  Fault attachEnds(const BodyEdge& source, int edge) {
    MeshEdgeRecord& record = run.edges[edge];
    if (!findVertex(source.start, record.start)) return {8, error_};
    // The edge goes to the head of the vertex's list: if the list began with edge 3, edge 7 takes
    // 3 as its successor and the vertex now holds 7.
    record.nextAtStart = std::exchange(run.vertices[record.start].firstEdge, edge);
    if (!findVertex(source.end, record.end)) return {9, error_};
    // A closed edge is already at the head of the list. Entering it again would make it its own
    // successor, and a walk of the list would never end.
    record.nextAtEnd =
        record.end == record.start ? record.nextAtStart : std::exchange(run.vertices[record.end].firstEdge, edge);
    return {};
  }

  bool findVertex(int bodyVertex, int& vertex) {
    // One call enters all coincident vertex records, so later edges that use another of them find
    // the same vertex.
    if (vertexMap_[bodyVertex] == 0 && ysyt02(bodyVertex, vertexMap_.data(), vertexMap_.size(), error_) != 0)
      return false;
    vertex = vertexMap_[bodyVertex];
    return true;
  }

  /// The run's order starts at record 1, so the first face wanted moves there; the others are only relinked.
  Fault followWantedOrder() {
    // A face that is loaded twice is found at its first patch, and a face that is wanted twice fails the second time.
    std::vector<std::pair<Element, int>> unplaced;
    unplaced.reserve(run.patches.size());
    // The absolute value is needed because seam patches carry a negative face by now.
    for (int patch : run.patches.numbers()) unplaced.emplace_back(std::abs(run.patches[patch].face), patch);
    std::sort(unplaced.begin(), unplaced.end());
    std::vector<int> order;
    order.reserve(wanted_.size());
    for (Element face : wanted_) {
      // Patch numbers start at 1, so a pair with 0 sorts before all patches of that face and the
      // search stops at the first of them.
      const auto found = std::lower_bound(unplaced.begin(), unplaced.end(), std::pair{face, 0});
      if (found == unplaced.end() || found->first != face) return {12, Status::WrongType};
      // Taking the number out leaves 0, which keeps the sort order and makes a second request for
      // the face find 0 and fail.
      order.push_back(std::exchange(found->second, 0));
      if (order.back() == 0) return {12, Status::WrongType};
    }

    const int first = order.front();
    // If patch 3 is wanted first, 3 becomes 1, 1 becomes 3 and the others keep their numbers.
    // Edges and links must follow the swap, or they would name the wrong patch.
    const auto renumbered = [first](int patch) { return patch == first ? 1 : patch == 1 ? first : patch; };
    std::swap(run.patches[1], run.patches[first]);
    for (MeshEdgeRecord& edge : run.edges) edge.patch = renumbered(edge.patch);
    for (std::size_t k = 0; k < order.size(); ++k)
      run.patches[renumbered(order[k])].next = k + 1 < order.size() ? renumbered(order[k + 1]) : 0;
    return {};
  }

  Table<const Element> wanted_;
  WorkArray<int> edgeMap_;
  WorkArray<int> vertexMap_;
  std::vector<std::optional<BodyEdge>> edges_;  ///< of the body at hand, as they have been read
  int body_ = 0;
  int error_ = 0;
};

Fault dropMarkedPatches() {
  for (int patch : run.patches.numbers()) {
    Element& face = run.patches[patch].face;
    if (face >= 1) continue;
    // The true designation is restored before the drop, so the record no longer shows the mark.
    face = -face;
    if (int error = 0; ysyges(Drop::InputPatch, 0, patch, 0, error) != 0) return {14, error};
  }
  return {};
}

}  // namespace

int ysyt01(const Element& element, const int& count, const Element* faces, int& error) {
  const Report report = Report::icod("YSYT01", error);

  ysyt03();
  const Fault fault = TopologyInput{{faces, count}}.read(element);
  // Lack of memory says nothing about the topology, so it is not recorded as a failure of it.
  if (fault && fault.status != Status::NoMemory) recordFailure(FailureKind::Topology);
  const Fault dropFault = dropMarkedPatches();
  // Marked patches are dropped even after a failed reading, but the fault of the reading is the
  // one reported.
  return report.finish(fault ? fault : dropFault);
}

int ysyt02(const int& vertex, int* vertexMap, const int& vertexCount, int& error) {
  const Report report = Report::icod("YSYT02", error);

  if (!run.vertices.append({})) return report.fail(1, Status::NoMemory);
  const Table<int> map{vertexMap, vertexCount};
  map[vertex] = run.vertices.size();
  // The count of steps ends a chain of coincident records that never closes: for 10 records the
  // twelfth step fails.
  for (int coincident = 0, met = 0; platform::isblpt(vertex, coincident) == 0;) {
    if (++met > vertexCount + 1 || !map.has(coincident)) return report.fail(2, Status::WrongType);
    map[coincident] = run.vertices.size();
  }
  return report.ok();
}

}  // namespace yelt
