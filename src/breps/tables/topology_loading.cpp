// Reading bodies from the topology library into the tables.
#include "breps/failures.h"
#include "breps/tables/creation.h"
#include "breps/tables/topology_access.h"
#include "history/forms/face_labels.h"
#include "platform/entities.h"
#include "primitives/kinds/primitive.h"

namespace yelt {

using namespace breps;

/// The topology library keeps the bodies that it has loaded until the scope closes.
class breps::LoaderScope {
 public:
  // Construction and destruction pair istini with istdel. Copying is deleted because a second
  // object would call istdel again for a single istini; shared use goes through the shared_ptr in
  // lastingScope_ instead.
  LoaderScope() { platform::istini(); }
  LoaderScope(const LoaderScope&) = delete;
  LoaderScope& operator=(const LoaderScope&) = delete;
  ~LoaderScope() { platform::istdel(); }
};

namespace {

// A status that AddBrep returns, not a limit: the limit is bodyCapacity_, so a table made for 1
// body answers 200 to a second one.
constexpr int kTooManyBodies = 200;
constexpr int kSpareDomains = 10;  // the fillet analysis adds some

// Brings a loaded context to the state that Prepared mode wants; Plain mode leaves it as loaded.
// istch22 runs first, and when it answers -1, istch3 runs and istch22 is tried again. The second
// answer has to be 0: another -1 becomes fault 9007, so there is no further round.
Fault prepare(int context, int mode) {
  constexpr int kIncomplete = -1;
  if (mode == LoadMode::Plain) return {};
  if (mode != LoadMode::Prepared) return {9009, kBadTables};

  int error = 0;
  platform::istch22(context, error);
  // Any answer but -1 settles the matter here: 0 means nothing is left to do, and every other
  // value is fault 9008.
  if (error != kIncomplete) return error != 0 ? Fault{9008, kBadTables} : Fault{};
  platform::istch3(context, error);
  if (error != 0) return {9006, kBadTables};
  platform::istch22(context, error);
  return error != 0 ? Fault{9007, kBadTables} : Fault{};
}

}  // namespace

// Loads nothing: the first body is just remembered, and InitTopolo reads it when the tables are
// first needed. A capacity of 0 counts as 1, while a negative one refuses the tables.
RukTopoloAccess::RukTopoloAccess(Element firstBody, int capacity, int mode)
    : firstBody_(firstBody), bodyCapacity_(capacity == 0 ? 1 : capacity), loadMode_(mode) {
  platform::RukLampadaire(-firstBody, "Appel au constructeur de Topolo ");
  // Bodies are appended only up to the capacity, so they never need more room than this.
  if (bodyCapacity_ < 0 || !unlessOutOfMemory(false, [&] { return bodies_.reserve(bodyCapacity_), true; }))
    refuseTables();
}

RukTopoloAccess::RukTopoloAccess(const RukTopoloAccess& other) { *this = other; }

// Copies the records, so the two objects can grow apart, but shares lastingScope_, so the library
// stays open until the last holder lets go. If memory runs out or the copied geometry does not
// become ready, refuseTables() empties the object rather than leave it half copied.
RukTopoloAccess& RukTopoloAccess::operator=(const RukTopoloAccess& other) {
  if (this == &other) return *this;
  lastingScope_ = other.lastingScope_;
  firstBody_ = other.firstBody_;
  bodyCapacity_ = other.bodyCapacity_;
  loadMode_ = other.loadMode_;
  state_ = other.state_;
  labelCount_ = other.labelCount_;
  const bool copied = unlessOutOfMemory(false, [&] {
    // Assigning a vector does not bring its capacity along, so the room is reserved again before
    // the bodies are copied. A refused object may carry a negative capacity, which would turn into
    // a huge unsigned size without the max.
    bodies_.reserve(std::max(bodyCapacity_, 0));
    bodies_.assign(other.bodies_.begin(), other.bodies_.end());
    volumes_ = other.volumes_;
    domains_ = other.domains_;
    faces_ = other.faces_;
    loops_ = other.loops_;
    edges_ = other.edges_;
    vertices_ = other.vertices_;
    supports_ = other.supports_;
    firstRecords_ = other.firstRecords_;
    return true;
  });
  geometry_ = other.geometry_;
  const bool geometryCopied = !geometry_ || geometry_->InitMacgeo() == InitState::Ready;
  if (!copied || !geometryCopied) refuseTables();
  return *this;
}

// As when the object cannot be made: it holds nothing, and never loads.
void RukTopoloAccess::refuseTables() {
  // With Failed in place, InitTopolo returns at once and isReady() stays false, so a later query
  // does not start a load on the emptied tables.
  state_ = InitState::Failed;
  bodies_ = {};
  volumes_ = {};
  domains_ = {};
  faces_ = {};
  loops_ = {};
  edges_ = {};
  vertices_ = {};
  supports_ = {};
  for (auto& records : firstRecords_) records.clear();
  geometry_.reset();
  platform::RukBftier(firstBody_, "pb new RukTopoloAccess ");
}

RukTopoloAccess::~RukTopoloAccess() { platform::RukLampadaire(-volumes_.size(), "Appel au destructeur de Topolo "); }

bool RukTopoloAccess::isReady() { return InitTopolo() == InitState::Ready; }

// Loads on the first call and afterwards repeats the stored outcome. A failure is kept as well: it
// is reported once, and the load is not tried again.
int RukTopoloAccess::InitTopolo() {
  if (state_ != InitState::Pending) return state_;
  platform::RukLampadaire(-static_cast<int>(bodies_.size()), "InitTopolo pour de vrai");
  if (const Fault fault = loadFirstBody()) {
    ClassReport::stepAndStatus("RukTopoloAccess::Init Topolo").fail(fault);
    state_ = InitState::Failed;
  }
  return state_;
}

Fault RukTopoloAccess::loadFirstBody() {
  // The geometry comes first because stageRecords() and load() use geometry_ without testing it.
  if (geometry_.emplace().InitMacgeo() != InitState::Ready) return {9403, Status::Malformed};
  // With this flag at 1 the library stays open for as long as the tables or a copy of them hold
  // the scope. Otherwise load() opens a scope of its own, which closes when it returns.
  if (platform::RukYeltFlag::GetYeltFrinPropagCompare() == 1) {
    const auto open = [&] { return lastingScope_ = std::make_shared<LoaderScope>(), true; };
    if (!unlessOutOfMemory(false, open)) return {0, Status::NoMemory};
  }
  state_ = InitState::Ready;  // the load itself asks queries
  // AddBrep calls isReady(), which comes back to InitTopolo. Were the state still Pending, that
  // would enter this method again without end, so Ready has to be set first; InitTopolo turns it
  // into Failed if this call fails.
  if (const int status = AddBrep(firstBody_)) return {9404, status};
  return {};
}

// The pointer leads into bodies_. It survives later loads, since the reserved room keeps push_back
// from moving the bodies, but not an assignment to the tables or refuseTables().
const RukTopoloAccess::Body* RukTopoloAccess::findBody(Element body) const {
  for (const Body& loaded : bodies_)
    if (loaded.element == body) return &loaded;
  return nullptr;
}

// Adds a body to the tables, or returns Ok if it is there already. The number and type are tested
// before isReady(), so an unsuitable element is refused without starting the first load. If the
// tables are still Pending, isReady() loads firstBody_ through a nested call; when that is the
// body asked for, findBody() then finds it and nothing is read twice.
int RukTopoloAccess::AddBrep(Element body) {
  constexpr auto report = ClassReport::stepAndStatus("RukTopoloAccess::AddBrep");
  platform::RukLampadaire(-body, "AddBrep Topolo Candidat au chargement");
  if (body < 1) return report.fail(9001, Status::WrongType);
  const TypeAndSubtype kind = kindOf(body);
  if (kind.type != ElementType::Face && !isBodyType(kind.type)) return report.fail(9002, Status::WrongType);
  if (ElementType::isForm(kind.type) && !isPiece(kind)) return report.fail(9003, Status::WrongType);
  if (!isReady()) return report.fail(9013, kBadTables);

  if (findBody(body)) {
    platform::RukLampadaire(-body, "AddBrep Topolo Elt Topo deja chargee");
    return Status::Ok;
  }
  if (std::ssize(bodies_) >= bodyCapacity_) return report.fail(9004, kTooManyBodies);
  if (const Fault fault = load(body)) return report.fail(fault);
  platform::RukLampadaire(-body, "AddBrep Topolo OK chargee");
  return Status::Ok;
}

// Works in two phases. Records are first staged past the end of each table, where a failure leaves
// the table sizes as they were; commitRecords() then takes them in together. Everything that reads
// the body through its context has to happen before the return, as a local scope closes there.
Fault RukTopoloAccess::load(Element body) {
  std::optional<LoaderScope> scope;
  if (!lastingScope_) scope.emplace();

  int context = 0, error = 0;
  platform::istcha(body, context, error);
  if (error != 0) return {9005, error};
  if (const Fault fault = prepare(context, loadMode_)) return fault;
  platform::TopologyCounts counts{};
  platform::istlinf(context, counts, error);
  if (error != 0) return {9010, error};
  if (counts.volumes < 1) return {9011, Status::BadArgument};

  // The spare room is asked for with the first body alone, when bodies_ is still empty; later
  // bodies get exactly what they count.
  if (const int status = Rallonge(counts, bodies_.empty() ? kSpareDomains : 0)) return {9012, status};
  if (const Fault fault = stageRecords(context, counts)) return fault;
  if (!indexStaged(counts)) return {9012, Status::NoMemory};
  // Has to follow stageRecords(), which shifts the geometry links by the counts from before this
  // body, and precede commitRecords(), where completeEdge() looks up the zones of the new edges.
  // On failure the index entries are withdrawn, as they point at records that will not be
  // committed.
  if (const int status = geometry_->AddGeometry()) {
    dropStagedFromIndex();
    return {9015, status};
  }

  // Faces of a form get their labels from its label table, those of other bodies their own record
  // number. Both advance labelCount_: after a plain body of 6 faces, the first label of a form
  // becomes 7. InitLienFaceTopolo looks faces up in the tables, so it has to run after the commit.
  const bool hasLabels = ElementType::isForm(typeOf(body));
  commitRecords(counts, !hasLabels);
  bodies_.push_back({body, context});
  if (!hasLabels)
    labelCount_ += counts.faces;
  else if (const int status = InitLienFaceTopolo(body, labelCount_, this))
    return {9016, status};
  return {};
}

// Makes room in all seven tables, stopping at the first that refuses. The spare records go to
// volumes and domains.
int RukTopoloAccess::Rallonge(const platform::TopologyCounts& more, int spare) {
  Fault fault = volumes_.makeRoom(TableKind::Volumes, more.volumes, spare);
  if (!fault) fault = domains_.makeRoom(TableKind::Domains, more.domains, spare);
  if (!fault) fault = faces_.makeRoom(TableKind::Faces, more.faces);
  if (!fault) fault = loops_.makeRoom(TableKind::Loops, more.loops);
  if (!fault) fault = edges_.makeRoom(TableKind::Edges, more.edges);
  if (!fault) fault = vertices_.makeRoom(TableKind::Vertices, more.vertices);
  if (!fault) fault = supports_.makeRoom(TableKind::Supports, more.supports);
  return ClassReport::stepOnly("RukTopoloAccess::Rallonge").finish(fault);
}

// The loader numbers the records of each body from 1, so every link is shifted past the bodies already here.
Fault RukTopoloAccess::stageRecords(int context, const platform::TopologyCounts& counts) {
  // Boxes, zones and extremities live in the geometry tables, not here, so links to them are
  // shifted by these counts instead of by the size of a record table. They must be read before
  // AddGeometry() adds this body's share.
  platform::GeometryCounts before{};
  int error =
      geometry_->GetNbElements(before.blocks, before.zones, before.extremities, before.uvBoxes, before.xyzBoxes);
  if (error != 0) return {9014, error};

  // The shift is by the size of the table that a link points into, not the one that holds it: with
  // 4 domains already here, a volume whose first domain is 1 now names domain 5.
  const auto readVolume = [&](int number, platform::LoadedVolume& volume) {
    platform::istlvol(context, number, volume, error);
    domains_.shift(volume.firstDomain);
    return error;
  };
  const auto readDomain = [&](int number, platform::LoadedDomain& domain) {
    platform::istldom(context, number, domain, error);
    volumes_.shift(domain.volume);
    domains_.shift(domain.next);
    faces_.shift(domain.firstFace);
    return error;
  };
  const auto readFace = [&](int number, FaceRecord& face) {
    platform::istlfac(context, number, face, error);
    domains_.shift(face.domain);
    faces_.shift(face.next, face.equivalent);
    loops_.shift(face.firstLoop, face.outerLoop);
    shiftLink(face.uvBox, before.uvBoxes);
    shiftLink(face.xyzBox, before.xyzBoxes);
    return error;
  };
  const auto readLoop = [&](int number, platform::LoadedLoop& loop) {
    platform::istloop(context, number, loop, error);
    faces_.shift(loop.face);
    loops_.shift(loop.next);
    edges_.shift(loop.firstEdge);
    return error;
  };
  const auto readEdge = [&](int number, EdgeRecord& edge) {
    platform::istlare(context, number, edge, error);
    faces_.shift(edge.face);
    loops_.shift(edge.loop);
    edges_.shift(edge.twin, edge.previous, edge.next, edge.equivalent);
    vertices_.shift(edge.startVertex, edge.endVertex, edge.leadingVertex);
    supports_.shift(edge.support);
    shiftLink(edge.zone, before.zones);
    return error;
  };
  const auto readVertex = [&](int number, platform::LoadedVertex& vertex) {
    platform::istlsom(context, number, vertex, error);
    edges_.shift(vertex.edge);
    vertices_.shift(vertex.equivalent, vertex.next);
    shiftLink(vertex.extremity, before.extremities);
    return error;
  };
  // A support is just the element of its surface, with no link to another record, so nothing is
  // shifted.
  const auto readSupport = [&](int number, Element& surface) {
    platform::istlfon(context, number, surface, error);
    return error;
  };

  Fault fault = volumes_.stage(9071, counts.volumes, readVolume);
  if (!fault) fault = domains_.stage(9072, counts.domains, readDomain);
  if (!fault) fault = faces_.stage(9073, counts.faces, readFace);
  if (!fault) fault = loops_.stage(9074, counts.loops, readLoop);
  if (!fault) fault = edges_.stage(9075, counts.edges, readEdge);
  if (!fault) fault = vertices_.stage(9076, counts.vertices, readVertex);
  if (!fault) fault = supports_.stage(9077, counts.supports, readSupport);
  return fault;
}

namespace {

template <class Record, class Key>
void indexRecords(std::unordered_map<Element, int>& index, const RecordTable<Record>& table, int count, Key key) {
  // Staged records are numbered from 1 but entered under the number that they will have once
  // committed: with 12 faces in the table, the third staged one is entered as 15.
  const Table<const Record> staged = table.staged(count);
  for (int number : oneTo(count)) index.emplace(key(staged[number]), table.size() + number);
}

template <class Record>
void forgetStaged(std::unordered_map<Element, int>& index, const RecordTable<Record>& table) {
  // Numbers up to size() belong to committed records and stay, so an element shared with an
  // earlier body keeps its entry.
  std::erase_if(index, [&](const auto& entry) { return entry.second > table.size(); });
}

}  // namespace

// Bodies may share elements. The index keeps the first record of each, since emplace() never replaces. Without room
// for all of a body's records it keeps none of them.
bool RukTopoloAccess::indexStaged(const platform::TopologyCounts& counts) {
  const bool indexed = unlessOutOfMemory(false, [&] {
    indexRecords(firstRecords_[TableKind::Volumes], volumes_, counts.volumes,
                 [](auto& volume) { return volume.source; });
    indexRecords(firstRecords_[TableKind::Supports], supports_, counts.supports,
                 [](Element surface) { return surface; });
    indexRecords(firstRecords_[TableKind::Faces], faces_, counts.faces, [](auto& face) { return face.source; });
    indexRecords(firstRecords_[TableKind::Edges], edges_, counts.edges, [](auto& edge) { return edge.source; });
    return true;
  });
  // Memory may run out halfway, after some entries have gone in; these are taken out again.
  if (!indexed) dropStagedFromIndex();
  return indexed;
}

// Works only before the commit: afterwards size() covers the new records, and none of them would
// be recognised as staged.
void RukTopoloAccess::dropStagedFromIndex() {
  forgetStaged(firstRecords_[TableKind::Volumes], volumes_);
  forgetStaged(firstRecords_[TableKind::Supports], supports_);
  forgetStaged(firstRecords_[TableKind::Faces], faces_);
  forgetStaged(firstRecords_[TableKind::Edges], edges_);
}

void RukTopoloAccess::commitRecords(const platform::TopologyCounts& counts, bool facesAreLabels) {
  volumes_.commit(counts.volumes);
  domains_.commit(counts.domains);
  loops_.commit(counts.loops);
  vertices_.commit(counts.vertices);
  supports_.commit(counts.supports);
  for (int face : faces_.commit(counts.faces)) faces_[face].label = facesAreLabels ? face : 0;
  // The whole range is committed before the first edge is completed, so a twin with a higher
  // number can already be reached.
  for (int edge : edges_.commit(counts.edges)) completeEdge(edge);
}

// A real edge carries the curve data that its zone waits for. A dummy makes the edge that it faces a sharp one.
void RukTopoloAccess::completeEdge(int edge) {
  // The sign of the support decides: above 0 the edge is real, below 0 it is a dummy, and at 0
  // neither step applies. A record with a negative next link is left untouched.
  const EdgeRecord& record = edges_[edge];
  if (record.next < 0) return;
  // A zone is filled only while it still holds kAwaited, so curve data that is already there is
  // not replaced.
  if (record.support > 0 && record.element != 0 && geometry_->Getjelzir(record.zone) == Zone::kAwaited)
    geometry_->Setjelzir(record.zone, record.element);
  if (record.support >= 0) return;

  // Both the dummy and its twin are marked sharp, with an angle of pi; has() skips a twin link
  // that leads to no record.
  for (int side : {edge, record.twin}) {
    if (!edges_.has(side)) continue;
    edges_[side].sharp = 1;
    edges_[side].angle = platform::RukPI;
  }
}

int RukTopoloAccess::AddDomains(int count) {
  constexpr int kBadCount = 1111;
  constexpr auto report = ClassReport::statusOnly("RukTopoloAccess::AddDomains");
  if (count < 1) return report.fail(0, kBadCount);

  platform::TopologyCounts more{};
  more.domains = count;
  if (const int status = Rallonge(more, 0)) return report.fail(0, status);
  // Nothing was staged for these records, so each is set to its default value once it is part of
  // the table.
  for (int domain : domains_.commit(count)) domains_[domain] = {};
  return Status::Ok;
}

// Gives the faces of a form their labels, numbering on from labelCount, which the caller keeps for
// the next form. If the count stands at 6 and the first label lists ranks 2 and 5, both faces get
// label 7. The topology must already hold at least one volume.
int InitLienFaceTopolo(Element form, int& labelCount, RukTopoloAccess* topology) {
  constexpr auto report = ClassReport::stepAndStatus("InitLienFaceTopolo");
  if (form == 0 || !topology) return report.fail(9001, Status::WrongType);
  int volumes = 0;
  if (const int status = countVolumes(*topology, volumes)) return report.fail(9002, status);
  if (volumes < 1) return report.fail(9003, Status::BadArgument);
  const FaceLabelTable labels = FaceLabelTable::of(form);
  if (!labels) {
    double* block = nullptr;  // a missing block has the host's status, and a damaged one ours
    return report.fail(9007, statusOr(findGeometryData(form, block), Status::Malformed));
  }

  int status = Status::Ok;
  for (const FaceLabel& label : labels) {
    // Counted before the ranks are read, so a label without faces still uses up a number and the
    // later ones keep their position in the table.
    ++labelCount;
    for (int rank : label.ranks()) {
      const Element face = parentOf(form, rank);
      int number = 0, kind = 0, error = 0;
      status = topology->GetNuElem(face, number, kind);
      platform::modztr(face, 0, error);
      topology->Setnusvl(number, labelCount);
    }
  }
  return status;
}

}  // namespace yelt
