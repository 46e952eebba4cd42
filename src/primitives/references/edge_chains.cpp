#include "primitives/references/edge_chains.h"

#include <algorithm>
#include <deque>

#include "platform/geometry.h"
#include "platform/topology.h"
#include "platform/vec3.h"
#include "primitives/references/path_names.h"
#include "primitives/references/resolution.h"
#include "support/class_report.h"
#include "support/element_stack.h"
#include "support/elements.h"

namespace yelt {

using references::emptyLists;

namespace {

// The statuses of GetRedgeAndNbConnex are its own.
constexpr int kNoTolerance = 1;
constexpr int kNotDecoded = 2;
constexpr int kNoEdges = 3;
constexpr int kNoEnds = 4;

constexpr Fault failureAt(int step) { return {step, Status::Ok}; }

/// Runs `body` in an error frame. On any failure the caller's lists are left empty.
template <class Body>
int fillLists(const char* message, int hostErrorStep, std::initializer_list<RukRawCollint*> lists, Body body) {
  const Fault fault = inErrorFrame(failureAt(hostErrorStep), body);
  if (fault) emptyLists(lists);
  return ClassReport::wideStepAndStatus(message).finishWithStep(fault);
}

int readTolerance(const KordynModel& model, double& tolerance) {
  platform::Tolerances tolerances{};
  int error = 0;
  platform::girtol(model.GetMnum(), tolerances, error);
  tolerance = tolerances.distance;
  return error;
}

struct Ends {
  /// Gives the error word.
  int read(Element edge) {
    double first[3] = {}, last[3] = {};
    int error = 0;
    platform::tmnext(edge, first, last, error);
    start = Vec3::from(first);
    end = Vec3::from(last);
    return error;
  }

  bool touch(const Ends& other, double tolerance) const {
    return std::min({squaredDistance(start, other.start), squaredDistance(end, other.start),
                     squaredDistance(end, other.end), squaredDistance(start, other.end)}) <= tolerance * tolerance;
  }

  Vec3 start, end;
};

bool withinOnEachAxis(const Vec3& a, const Vec3& b, double tolerance) {
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
}

struct EdgeChain {
  /// Adds the edge if its end `joined` meets an end of the chain, which then moves to `free`.
  bool extend(Element edge, const Vec3& joined, const Vec3& free, double tolerance) {
    if (withinOnEachAxis(joined, ends.start, tolerance)) {
      edges.push_front(edge);
      ends.start = free;
      return true;
    }
    if (!withinOnEachAxis(joined, ends.end, tolerance)) return false;
    edges.push_back(edge);
    ends.end = free;
    return true;
  }

  Ends ends;
  std::deque<Element> edges;
};

/// Each edge joins the first chain that it touches, or starts one of its own.
Fault buildChains(const RukRawCollint& edges, double tolerance, std::vector<EdgeChain>& chains) {
  chains.reserve(edges.Size());
  for (Element edge : edges) {
    Ends ends;
    if (const int error = ends.read(edge)) return {9004, error};
    const auto takes = [&](EdgeChain& chain) {
      return chain.extend(edge, ends.start, ends.end, tolerance) || chain.extend(edge, ends.end, ends.start, tolerance);
    };
    if (std::find_if(chains.begin(), chains.end(), takes) == chains.end()) chains.push_back({ends, {edge}});
  }
  return {};
}

Fault sortIntoChains(const KordynModel& model, RukRawCollint& edges, RukRawCollint& cards) {
  cards.RemoveAll();
  if (edges.Size() == 0) return failureAt(9002);
  if (edges.Size() == 1) {
    cards.Append(1);
    return {};
  }
  double tolerance = 0;
  if (const int error = readTolerance(model, tolerance)) return {9003, error};

  // The room for the chains belongs with the tolerance: a chain that cannot grow fails there too.
  std::vector<EdgeChain> chains;
  if (const Fault fault =
          unlessOutOfMemory(Fault{9003, Status::NoMemory}, [&] { return buildChains(edges, tolerance, chains); }))
    return fault;

  Element* place = edges.begin();
  for (const EdgeChain& chain : chains) {
    cards.Append(static_cast<int>(chain.edges.size()));
    if (chains.size() > 1) place = std::copy(chain.edges.begin(), chain.edges.end(), place);
  }
  return {};
}

/// False when an edge has no ends.
bool keepChainStarts(Table<Element> edges, double tolerance, int& chains) {
  chains = 1;
  Ends previous;
  if (edges.size() > 1 && previous.read(edges[1]) != Status::Ok) return false;
  for (Element& edge : edges.slice(2, edges.size() - 1)) {
    Ends ends;
    if (ends.read(edge) != Status::Ok) return false;
    if (ends.touch(previous, tolerance))
      edge = 0;
    else
      ++chains;
    previous = ends;
  }
  return true;
}

Fault appendEdgesOf(Element face, RukRawCollint& edges) {
  if (face < 1) return failureAt(9004);
  if (typeOf(face) != ElementType::Face) face = parentOf(face, 1);
  if (typeOf(face) != ElementType::Face) return failureAt(9005);
  // The parents are read in place: naming their edges changes nothing in the model, and needs no list of our own.
  for (int rank : oneTo(parentCountOf(face))) {
    Element curve = 0;
    platform::recsyn(parentOf(face, rank), curve);
    if (curve < 1) return failureAt(9006);
    edges.Append(curve);
  }
  return {};
}

Fault listFacesAndEdges(Element context, Element path, RukRawCollint& faces, RukRawCollint& cards, RukRawCollint& edges,
                        RukRawCollint& edgeCards) {
  emptyLists({&faces, &cards, &edges, &edgeCards});
  int labelCount = 0;
  const int status = GetRsurBrepOnLocal(references::solidOfPath(path), context, path, &faces, &cards, labelCount, 0, 0);
  if (status != Status::Ok || labelCount < 1) return {9002, status};

  const Element* face = faces.begin();
  for (int faceCount : cards) {
    if (faceCount < 1) return failureAt(9003);
    const int before = edges.Size();
    for (int left = faceCount; left > 0; --left)
      if (const Fault fault = appendEdgesOf(*face++, edges)) return fault;
    edgeCards.Append(edges.Size() - before);
  }
  return {};
}

/// In the order of the first list. Each entry of the second serves once: it is cleared when it is taken, and no edge
/// is 0.
void appendShared(const RukRawCollint& first, RukRawCollint& second, RukRawCollint& shared) {
  for (Element edge : first)
    if (const int taken = second.Locate(edge)) {
      shared.Append(edge);
      second[taken] = 0;
    }
}

}  // namespace

void references::emptyLists(std::initializer_list<RukRawCollint*> lists) {
  for (RukRawCollint* list : lists)
    if (list) list->RemoveAll();
}

int GetConnexEdges(KordynModel* model, RukRawCollint* edges, RukRawCollint* cards) {
  return fillLists("GetConnexEdges Erreur", 9007, {cards},
                   [&] { return model && edges && cards ? sortIntoChains(*model, *edges, *cards) : failureAt(9001); });
}

int GetRedgeAndNbConnex(int mode, KordynModel*& model, Element solid, Element context, Element path, int& stack,
                        int& faceStack, double& tolerance, int& chains) {
  stack = faceStack = chains = 0;
  if (!model || readTolerance(*model, tolerance) != Status::Ok) return kNoTolerance;
  ElementStack<Element> edges;
  ElementStack<SupportFaces> faces;
  int count = 0;
  if (DecodeRedgeOnLocal(mode, solid, context, path, edges.out(), faces.out(), count) != Status::Ok) return kNotDecoded;
  if (edges.size() == 0) return kNoEdges;
  if (!keepChainStarts(edges.entries(), tolerance, chains)) return kNoEnds;
  stack = edges.handOver();
  faceStack = faces.handOver();
  return Status::Ok;
}

int GetEdgesFacesFromFSur(Element context, Element path, RukRawCollint* faces, RukRawCollint* cards,
                          RukRawCollint* edges, RukRawCollint* edgeCards) {
  return fillLists("GetEdgesFacesFromFSur Erreur", 9007, {faces, cards, edges, edgeCards}, [&] {
    if (context < 1 || path < 1 || !faces || !cards || !edges || !edgeCards) return failureAt(9001);
    return listFacesAndEdges(context, path, *faces, *cards, *edges, *edgeCards);
  });
}

int GetEdgesFacesFromFSurFSur(KordynModel* model, Element context, Element path1, Element path2, RukRawCollint* faces1,
                              RukRawCollint* cards1, RukRawCollint* faces2, RukRawCollint* cards2, RukRawCollint* edges,
                              RukRawCollint* edgeCards) {
  const auto lists = {faces1, cards1, faces2, cards2, edges, edgeCards};
  return fillLists("GetEdgesFacesFromFSurFSur Erreur", 9006, lists, [&]() -> Fault {
    if (!model || std::min({context, path1, path2}) < 1 || std::count(lists.begin(), lists.end(), nullptr) != 0)
      return failureAt(9001);
    emptyLists(lists);
    RukRawCollint edges1, edges2, edgesPerLabel;
    if (const int step = GetEdgesFacesFromFSur(context, path1, faces1, cards1, &edges1, &edgesPerLabel))
      return {9004, step};
    if (const int step = GetEdgesFacesFromFSur(context, path2, faces2, cards2, &edges2, &edgesPerLabel))
      return {9005, step};
    if (edges1.Size() == 0 || edges2.Size() == 0) return {};

    appendShared(edges1, edges2, *edges);
    if (const int step = GetConnexEdges(model, edges, edgeCards)) return {9006, step};
    return {};
  });
}

int GetEdgesFromFSurFSur(KordynModel* model, Element context, Element path1, Element path2, RukRawCollint* edges,
                         RukRawCollint* edgeCards) {
  return fillLists("GetEdgesFromFSurFSur Erreur", 9105, {edges, edgeCards}, [&] {
    if (!model || std::min({context, path1, path2}) < 1 || !edges || !edgeCards) return failureAt(9101);
    RukRawCollint faces1, cards1, faces2, cards2;
    const int step =
        GetEdgesFacesFromFSurFSur(model, context, path1, path2, &faces1, &cards1, &faces2, &cards2, edges, edgeCards);
    return step == 0 ? Fault{} : Fault{9104, step};
  });
}

}  // namespace yelt
