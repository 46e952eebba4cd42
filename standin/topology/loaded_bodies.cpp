// The two views of a loaded body's coedge table.
#include "standin/topology/loaded_bodies.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/topology_tables.h"
#include "standin/answers.h"
#include "standin/geometry/records.h"
#include "standin/state.h"
#include "standin/topology/coedge_table.h"

namespace yelt::platform {

using standin::answer;
using standin::CoedgeTable;
using standin::Use;

namespace {

constexpr int kLinkZone = 1;
constexpr int kDataInElement = -1;
constexpr int kIncomplete = -1;
constexpr int kDummyMark = -1;
constexpr int kPoleMark = -2;

// A body as one context sees it. `supports` holds the distinct surfaces in the order the faces
// meet them, and `supportOfFace` gives, at a face's number less 1, a number from 1 into that list.
struct LoadedBody {
  Element element = 0;
  int depth = 0;  ///< of the scope that keeps it
  CoedgeTable table;
  std::vector<Element> supports;
  std::vector<int> supportOfFace;
};

struct Loader {
  std::map<int, LoadedBody> bodies;  ///< by context, which counts up
  int lastContext = 0;
  int depth = 0;
  // Counts down in `give`; at 0 no failure is planned.
  int readsToFailure = 0;
  standin::LoaderHabits habits;
  std::unordered_set<int> completed;  ///< contexts
};

Loader& loader() { return standin::current<Loader>(); }

// Stands in for a context that does not exist: it has no records.
const LoadedBody& nothing() {
  // There is a single such object, so its address is enough to tell that a context was not found.
  // Callers can read its empty table without a check of their own.
  static const LoadedBody empty;
  return empty;
}

const LoadedBody& bodyOf(int context) {
  const auto found = loader().bodies.find(context);
  return found == loader().bodies.end() ? nothing() : found->second;
}

// The map is ordered by context and contexts count up, so the last entry is the latest load still
// kept. When a scope closes, this falls back to a body of an outer scope, if there is one.
const LoadedBody& lastLoaded() { return loader().bodies.empty() ? nothing() : loader().bodies.rbegin()->second; }

int answerFor(const LoadedBody& body, int& error) {
  // Compares addresses, not contents: a body that was loaded with an empty table would still
  // answer Ok.
  return answer(&body == &nothing() ? Status::OutOfOrder : Status::Ok, error);
}

void listSupports(LoadedBody& body) {
  std::map<Element, int> numbers;
  for (const CoedgeTable::FaceRecord& face : body.table.faces()) {
    // The number is worked out before the insertion, hence the + 1, and it is ignored for a
    // surface already known. Faces on the surfaces 12, 15, 12 give the supports 12, 15 and the
    // face entries 1, 2, 1.
    const auto [entry, isNew] = numbers.emplace(face.geometry.surfaceElement(), static_cast<int>(numbers.size()) + 1);
    if (isNew) body.supports.push_back(entry->first);
    body.supportOfFace.push_back(entry->second);
  }
}

int load(Element element, Table<const Element> wanted, int& context) {
  // Stays 0 on each failing path; a number is used up only once the table has been built.
  context = 0;
  if (loader().depth == 0) return Status::OutOfOrder;
  std::optional<std::vector<Use>> faces = standin::facesOf(element);
  if (!faces) return Status::WrongType;
  if (!standin::mayAllocate()) return Status::NoMemory;

  std::vector<Element> chosen(wanted.begin(), wanted.end());
  std::sort(chosen.begin(), chosen.end());
  const auto isChosen = [&](const Use& face) { return std::binary_search(chosen.begin(), chosen.end(), face.element); };
  // An empty choice means the whole body. Otherwise the faces keep the body's order, whatever
  // order the caller named them in, and wanted elements that are not among its faces are passed
  // over.
  if (!chosen.empty()) std::erase_if(*faces, [&](const Use& face) { return !isChosen(face); });
  std::optional<CoedgeTable> table = CoedgeTable::of(*faces);
  if (!table) return Status::BadTopology;

  // Numbers are not handed out twice, even after a scope has dropped its bodies, so an old context
  // cannot come to mean a new body.
  context = ++loader().lastContext;
  // The body goes into the map first and its supports are listed there in place. The depth stored
  // with it is what `istdel` looks for.
  listSupports(loader().bodies[context] = {element, loader().depth, std::move(*table), {}, {}});
  return Status::Ok;
}

/// Fills `record` from `read()` when `number` is one of 1 to `count`.
template <class Record, class Read>
int give(int number, int count, Record& record, int& error, Read read) {
  // The countdown comes before the number is checked, so reads out of range count as well. Set to
  // 2, the first call goes on and the second fails; the counter is then 0 and later reads work
  // again. A planned failure leaves `record` as it was.
  if (loader().readsToFailure > 0 && --loader().readsToFailure == 0) return answer(Status::BadTopology, error);
  const bool exists = number >= 1 && number <= count;
  // `read` runs only for a number in range, so the callers' lambdas index their tables without
  // checking. Out of range, the record is cleared rather than left with old values.
  record = exists ? read() : Record{};
  return answer(exists ? Status::Ok : Status::BadArgument, error);
}

// The end of a chain is 0, which is no valid number: of 3, the numbers 1, 2, 3 are followed by 2,
// 3, 0.
int following(int number, int count) { return number < count ? number + 1 : 0; }

int loopCountOf(const CoedgeTable::FaceRecord& face) { return static_cast<int>(face.geometry.loops().size()); }

// A link that runs along a pole has no edge, and nothing beyond it: its dummy is no border.
int supportOf(const LoadedBody& body, const CoedgeTable::Coedge& coedge) {
  // Faces count from 1 and the vector from 0. A dummy has no support of its own, so the edge of
  // its twin's link decides between the two marks.
  if (!coedge.isDummy()) return body.supportOfFace[coedge.face - 1];
  return standin::edgeOf(body.table.coedges()[coedge.twin].link) != 0 ? kDummyMark : kPoleMark;
}

// A free edge has no angle between faces: whether it counts as sharp is for the caller to say.
LoadedEdge edgeRecord(const LoadedBody& body, int number) {
  const CoedgeTable& table = body.table;
  const CoedgeTable::Coedge& coedge = table.coedges()[number];
  // An edge is free seen from either side: from the dummy itself and from the real coedge whose
  // twin is a dummy. `isSmooth` is then not asked at all, and `sharp` stays false.
  const bool isFree = coedge.isDummy() || table.coedges()[coedge.twin].isDummy();
  // A dummy has no zone of its own and shows that of its twin, since zone numbers stop at the
  // count of real coedges.
  return {.element = coedge.link,
          .source = coedge.link,
          .support = supportOf(body, coedge),
          .twin = coedge.twin,
          .previous = coedge.previous,
          .next = coedge.next,
          .face = coedge.face,
          .loop = coedge.loop,
          .zone = coedge.isDummy() ? coedge.twin : number,
          .startVertex = table.startVertex(number),
          .endVertex = table.endVertex(number),
          .leadingVertex = table.entryVertex(number),
          .equivalent = number,
          .sense = coedge.sense,
          .sharp = !isFree && !standin::isSmooth(standin::edgeOf(coedge.link)),
          .role = 0,
          .angle = table.angleAt(number)};
}

Table<double> zoneDataOf(const CoedgeTable& table, int zone) {
  const BlockView block = standin::storedBlock(table.coedges()[zone].link, Block::Header);
  return block.table<double>(0, block.units());
}

LoadedUvBox uvBoxOf(const standin::Face& face) {
  // A window's border often lies on a grid line between two cells. Moved inward by this much, a
  // window from u = 1 to u = 3 covers columns 1 and 2 instead of reaching into column 3.
  constexpr double kInward = 1e-9;
  const standin::Window window = face.window();
  const standin::Cell first = face.surface().cellAt(window.low + Vec2{kInward, kInward});
  const standin::Cell last = face.surface().cellAt(window.high - Vec2{kInward, kInward});
  return {face.surfaceElement(), first.column,  last.column,  first.row,    last.row,
          window.low.x,          window.high.x, window.low.y, window.high.y};
}

}  // namespace

int istini() {
  ++loader().depth;
  ++standin::live().contexts;
  return 0;
}

int istdel() {
  if (loader().depth == 0) return 1;
  // Must come before the depth goes down, as the test compares with the scope being closed. Bodies
  // loaded in outer scopes stay.
  std::erase_if(loader().bodies, [](const auto& entry) { return entry.second.depth == loader().depth; });
  --loader().depth;
  --standin::live().contexts;
  return 0;
}

// The table tells points by adjacency, so it needs no tolerance.
int istchv(const Element& body, const int& faceCount, const Element* faces, const double&, int& error) {
  int context = 0;
  // The context is not handed out: the calls without one read the latest load. A negative count is
  // taken as 0, and with no faces named the whole body is loaded.
  return answer(load(body, {faces, std::max(faceCount, 0)}, context), error);
}

int istqna(int& vertices) {
  vertices = lastLoaded().table.vertices().size();
  // Gives 1 when no body is loaded; the count is then 0.
  return istch2();
}

int isrdim(int& faces, int& edges, int& vertices) {
  faces = lastLoaded().table.faces().size();
  edges = lastLoaded().table.coedges().size();
  return istqna(vertices);
}

int istch2() { return loader().bodies.empty(); }

int isblvf(int& face) {
  // Steps through the faces: start with 0 and pass back what came out. After the last face it
  // gives 0 and returns 1, and a negative number ends the walk too.
  face = face < 0 ? 0 : following(face, lastLoaded().table.faces().size());
  return face == 0;
}

int isrfac(const int& face, Element& designation, Element& surface, int& sense) {
  const auto faces = lastLoaded().table.faces();
  designation = surface = sense = 0;
  if (!faces.has(face)) return 1;
  designation = faces[face].element;
  surface = faces[face].geometry.surfaceElement();
  sense = faces[face].sense;
  return 0;
}

int isblva(const int& face, int& loop, int& edge) {
  const CoedgeTable& table = lastLoaded().table;
  if (!table.faces().has(face)) return 1;
  // An `edge` of 0 starts at the face's first coedge, and later calls just add 1. This relies on a
  // face's coedges having consecutive numbers across its loops: for a face with 5 to 8, the calls
  // give 5, 6, 7, 8, then 0 with a return of 1.
  const int next = edge == 0 ? table.loops()[table.faces()[face].firstLoop].firstCoedge : edge + 1;
  const bool more = table.coedges().has(next) && table.coedges()[next].face == face;
  edge = more ? next : 0;
  loop = more ? table.coedges()[next].loop : 0;
  return !more;
}

int istlar(const int& edge, Element& link, int& twin, int& startVertex, int& endVertex, int& face, int& sense,
           int& marker, int& error) {
  const CoedgeTable& table = lastLoaded().table;
  // Copied because `edge` is a reference: if the caller passes the same variable for an output,
  // the number must not change halfway through the reads below.
  const int number = edge;
  if (!table.coedges().has(number)) return answer(Status::BadArgument, error);
  const CoedgeTable::Coedge& coedge = table.coedges()[number];
  link = coedge.link;
  twin = coedge.twin;
  startVertex = table.startVertex(number);
  endVertex = table.endVertex(number);
  face = coedge.face;
  sense = coedge.sense;
  marker = coedge.isDummy() ? kDummyMark : 0;
  return answer(Status::Ok, error);
}

int isblpt(const int& vertex, int& coincident) {
  const auto vertices = lastLoaded().table.vertices();
  // Walks the ring of vertices at one point, from 0 round to the start. On a ring 3, 7, 9, vertex
  // 3 gives 7, then 9, then 0 with a return of 1. A `coincident` whose point differs from the
  // vertex's also ends the walk.
  const int from = coincident == 0 ? vertex : coincident;
  const bool onRing = vertices.has(vertex) && vertices.has(from) && vertices[from].point == vertices[vertex].point;
  coincident = onRing && vertices[from].next != vertex ? vertices[from].next : 0;
  return coincident == 0;
}

int istcha(const Element& body, int& context, int& error) { return answer(load(body, {}, context), error); }

// A table is whole once it is loaded: these two only keep to their order.
int istch22(const int& context, int& error) {
  // With the habit on, a context answers as incomplete until `istch3` has been called for it.
  if (loader().habits.loadsIncomplete && !loader().completed.contains(context)) return answer(kIncomplete, error);
  return answerFor(bodyOf(context), error);
}

int istch3(const int& context, int& error) {
  loader().completed.insert(context);
  return answerFor(bodyOf(context), error);
}

int istlinf(const int& context, TopologyCounts& counts, int& error) {
  const LoadedBody& body = bodyOf(context);
  const CoedgeTable& table = body.table;
  // All the faces count as one volume with one domain. For an unknown context the counts are
  // zeros, and the answer is OutOfOrder.
  const int volumes = table.faces().empty() ? 0 : 1;
  counts = {volumes,
            volumes,
            table.faces().size(),
            table.loops().size(),
            table.coedges().size(),
            table.vertices().size(),
            static_cast<int>(body.supports.size())};
  return answerFor(body, error);
}

int istlvol(const int& context, const int& number, LoadedVolume& volume, int& error) {
  const LoadedBody& body = bodyOf(context);
  // The condition serves as the count, 1 or 0, so 1 is the only number that can exist.
  return give(number, !body.table.faces().empty(), volume, error, [&] {
    return LoadedVolume{body.element, body.element, 1, 1};
  });
}

int istldom(const int& context, const int& number, LoadedDomain& domain, int& error) {
  const CoedgeTable& table = bodyOf(context).table;
  return give(number, !table.faces().empty(), domain, error, [&] { return LoadedDomain{1, 1, 0, table.isClosed()}; });
}

int istlfac(const int& context, const int& number, LoadedFace& face, int& error) {
  const auto faces = bodyOf(context).table.faces();
  return give(number, faces.size(), face, error, [&] {
    const CoedgeTable::FaceRecord& record = faces[number];
    return LoadedFace{.element = record.element,
                      .source = record.element,
                      .domain = 1,
                      .next = following(number, faces.size()),
                      .firstLoop = record.firstLoop,
                      .equivalent = number,
                      .outerLoop = record.firstLoop,
                      .uvBox = number,
                      .xyzBox = number,
                      .sense = record.sense,
                      .loopCount = loopCountOf(record)};
  });
}

int istloop(const int& context, const int& number, LoadedLoop& loop, int& error) {
  const CoedgeTable& table = bodyOf(context).table;
  return give(number, table.loops().size(), loop, error, [&] {
    const CoedgeTable::LoopRecord& record = table.loops()[number];
    const CoedgeTable::FaceRecord& face = table.faces()[record.face];
    // A face's loops are numbered in a row from its first, so the chain ends at the face's last
    // loop and not the table's. With first loop 4 and 3 loops, 4 leads to 5, 5 to 6, and 6 to 0.
    // The first loop is marked 1, the others -1.
    return LoadedLoop{record.face, following(number, face.firstLoop + loopCountOf(face) - 1), record.firstCoedge,
                      number == face.firstLoop ? 1 : -1};
  });
}

int istlare(const int& context, const int& number, LoadedEdge& edge, int& error) {
  const LoadedBody& body = bodyOf(context);
  return give(number, body.table.coedges().size(), edge, error, [&] { return edgeRecord(body, number); });
}

int istlsom(const int& context, const int& number, LoadedVertex& vertex, int& error) {
  const auto vertices = bodyOf(context).table.vertices();
  return give(number, vertices.size(), vertex, error, [&] {
    return LoadedVertex{CoedgeTable::coedgeOfVertex(number), vertices[number].point, number, vertices[number].next};
  });
}

int istlfon(const int& context, const int& number, Element& surface, int& error) {
  const std::vector<Element>& supports = bodyOf(context).supports;
  return give(number, static_cast<int>(supports.size()), surface, error, [&] { return supports[number - 1]; });
}

// One block holds all the zones. Zones have the numbers of their coedges, extremities of their vertices, and boxes of
// their faces.

int isgkinf(GeometryCounts& counts, int& error) {
  const CoedgeTable& table = lastLoaded().table;
  // Dummies get no zone, so the second count can be below the number of coedges.
  counts = {!table.faces().empty(), table.realCoedgeCount(), table.vertices().size(), table.faces().size(),
            table.faces().size()};
  return answerFor(lastLoaded(), error);
}

int isgkblo(const int& number, LoadedBlock& block, int& error) {
  return give(number, !lastLoaded().table.faces().empty(), block, error, [] { return LoadedBlock{kLinkZone, 1}; });
}

int isgkzbl(const int& number, LoadedZone& zone, int& error) {
  const CoedgeTable& table = lastLoaded().table;
  return give(number, table.realCoedgeCount(), zone, error, [&] {
    const Element surface = table.faces()[table.coedges()[number].face].geometry.surfaceElement();
    // Without the habit the size is a mark instead of a length, telling the caller to look in the
    // link itself.
    const int size = loader().habits.handsOutZoneData ? zoneDataOf(table, number).size() : kDataInElement;
    return LoadedZone{kLinkZone, following(number, table.realCoedgeCount()), 1, ElementType::Link, surface, size};
  });
}

int isgkzb2(const int& number, const int& size, double* values, int& error) {
  const CoedgeTable& table = lastLoaded().table;
  if (number < 1 || number > table.realCoedgeCount()) return answer(Status::BadArgument, error);
  const Table<double> reals = zoneDataOf(table, number);
  // Fewer values than the zone holds may be asked for, and the first ones are copied. Asking for
  // more is refused before anything is written.
  if (size < 0 || size > reals.size()) return answer(Status::BadArgument, error);
  std::copy_n(reals.begin(), size, values);
  return answer(Status::Ok, error);
}

int isgkext(const int& number, LoadedExtremity& extremity, int& error) {
  const CoedgeTable& table = lastLoaded().table;
  return give(number, table.vertices().size(), extremity, error, [&] {
    const int coedge = CoedgeTable::coedgeOfVertex(number);
    const standin::Portion& portion = table.coedges()[coedge].curve->portion();
    // The vertex is known by one coedge, at either its start or its end. Comparing with the start
    // vertex picks the matching end of the curve's portion, which gives the arc and the parameter
    // on it.
    const standin::CurvePlace place = number == table.startVertex(coedge) ? portion.start : portion.end;
    return LoadedExtremity{place.arc, coedge, place.t};
  });
}

int isgkvuv(const int& number, LoadedUvBox& box, int& error) {
  const auto faces = lastLoaded().table.faces();
  return give(number, faces.size(), box, error, [&] { return uvBoxOf(faces[number].geometry); });
}

int isgkxyz(const int& number, double* box, int& error) {
  const auto faces = lastLoaded().table.faces();
  // The caller's array is written as a `Box`, so it must have room for one; a number out of range
  // clears it.
  return give(number, faces.size(), *reinterpret_cast<Box*>(box), error, [&] { return faces[number].geometry.box(); });
}

}  // namespace yelt::platform

// 1 makes the next read through `give` fail, and 0 calls off a planned failure.
void yelt::standin::failRecordRead(int n) { platform::loader().readsToFailure = n; }
yelt::standin::LoaderHabits& yelt::standin::loaderHabits() { return platform::loader().habits; }
