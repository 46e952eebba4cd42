/*
 * Holds the geometry of loaded bodies in five numbered tables: blocks, zones, extremities, UV
 * boxes and XYZ boxes. AddGeometry takes the counts from the platform, makes room, stages the new
 * records and commits them once all five tables are staged. Getblmath and GetFondSousBloc lead
 * from a zone to the numbers of its curve and of its surface, and the evaluation code builds on
 * them. The remaining accessors read or write one field through kFields. Copies of the object have
 * tables of their own but share the arrays of the zones.
 */
#include "breps/tables/geometry_access.h"

#include "breps/failures.h"
#include "platform/entities.h"
#include "primitives/kinds/primitive.h"
#include "support/elements.h"

namespace yelt {

using namespace breps;
using platform::LoadedBlock;
using platform::LoadedExtremity;

namespace {

// Checks a record's number against its table on behalf of the accessors, which pass __func__ as
// their name. Moving such a call into a helper would pass the helper's name instead.
constexpr FieldAccess kFields{"RukMacgeoAccess::"};
constexpr int kDataInElement = -1;  // as the size of a zone

// Reads into the platform's record first and then copies by position, columns going with u and
// rows with v, so the order in the braces has to match BlocUV. The box is filled even on an error;
// the returned status decides whether it counts.
int readUvBox(int number, UvBox& box) {
  platform::LoadedUvBox read{};
  int error = 0;
  platform::isgkvuv(number, read, error);
  box = {read.surface,
         {read.firstColumn, read.lastColumn, read.firstRow, read.lastRow, read.uMin, read.uMax, read.vMin, read.vMax}};
  return error;
}

int readXyzBox(int number, XyzBox& box) {
  double bounds[6] = {};
  int error = 0;
  platform::isgkxyz(number, bounds, error);
  box.range = {bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]};
  return error;
}

/// Gives the zone its array, which copies of the tables share. False, with the array freed, when there is no room to
/// share it.
bool own(Zone& zone, double* data) {
  if (!data) return zone.data.reset(), true;
  // Taking ownership allocates the shared count, which can throw. The shared pointer deletes the
  // array itself in that case, so callers must not free it after a false answer.
  return unlessOutOfMemory(false, [&] { return zone.data.reset(data), true; });
}

}  // namespace

// Data is null whenever the status is not Ok, so a caller never sees an address from a failed
// lookup.
int breps::findGeometryData(Element element, double*& data) {
  void* bytes = nullptr;
  int units = 0;
  const int status = platform::adresc(element, Block::Header, bytes, units);
  data = status == Status::Ok ? static_cast<double*>(bytes) : nullptr;
  return status;
}

RukMacgeoAccess::RukMacgeoAccess() { platform::RukLampadaire(-52, "Appel au constructeur de Macgeo "); }
RukMacgeoAccess::RukMacgeoAccess(const RukMacgeoAccess& other) { copyTablesOf(other); }

RukMacgeoAccess& RukMacgeoAccess::operator=(const RukMacgeoAccess& other) {
  if (this != &other) copyTablesOf(other);
  return *this;
}

// A copy that cannot have tables of its own is left with none, and is never ready.
void RukMacgeoAccess::copyTablesOf(const RukMacgeoAccess& other) {
  const bool copied = unlessOutOfMemory(false, [&] {
    blocks_ = other.blocks_;
    // Copying a zone copies its shared pointer, not the numbers. Numbers changed through one
    // object are seen through the other, while Setiziadm on one leaves the other with the old
    // array.
    zones_ = other.zones_;
    extremities_ = other.extremities_;
    uvBoxes_ = other.uvBoxes_;
    xyzBoxes_ = other.xyzBoxes_;
    return true;
  });
  state_ = copied ? other.state_ : InitState::Failed;
  if (copied) return;
  // The copy may have stopped between two tables. Emptying all five avoids a mixture in which
  // blocks or extremities refer to zones that were not copied.
  blocks_ = {};
  zones_ = {};
  extremities_ = {};
  uvBoxes_ = {};
  xyzBoxes_ = {};
}
RukMacgeoAccess::~RukMacgeoAccess() { platform::RukLampadaire(-zones_.size(), "Appel au destructeur de Macgeo "); }

// Moves only from Pending to Ready. A state of Failed, left by a copy that ran out of memory,
// stays and is returned, so callers have to compare the answer with Ready.
int RukMacgeoAccess::InitMacgeo() {
  if (state_ == InitState::Pending) state_ = InitState::Ready;
  return state_;
}

// The first call makes a pending object ready. When the object is not ready, none of the counts is
// written.
int RukMacgeoAccess::GetNbElements(int& blocks, int& zones, int& extremities, int& uvBoxes, int& xyzBoxes) {
  if (InitMacgeo() != InitState::Ready) return Status::WrongType;
  blocks = blocks_.size();
  zones = zones_.size();
  extremities = extremities_.size();
  uvBoxes = uvBoxes_.size();
  xyzBoxes = xyzBoxes_.size();
  return Status::Ok;
}

int RukMacgeoAccess::AddGeometry() {
  constexpr auto report = ClassReport::stepAndStatus("RukMacgeoAccess::AddGeometry");
  platform::RukLampadaire(-zones_.size(), "AddGeometry Macgeo Candidat au chargement");

  platform::GeometryCounts counts{};
  int error = 0;
  platform::isgkinf(counts, error);
  if (error != 0) return report.fail(9001, error);
  // Geometry needs at least one block and one zone; the other three counts may be 0.
  if (counts.blocks < 1 || counts.zones < 1) return report.fail(9002, Status::BadArgument);
  if (const int status = Rallonge(counts)) return report.fail(9003, status);
  if (const Fault fault = stageRecords(counts)) return report.fail(fault);

  // Nothing is committed until all five tables have been staged, so a failed read returns before
  // any table has taken in a new record. Committing earlier could leave blocks whose zones never
  // arrived.
  blocks_.commit(counts.blocks);
  zones_.commit(counts.zones);
  extremities_.commit(counts.extremities);
  uvBoxes_.commit(counts.uvBoxes);
  xyzBoxes_.commit(counts.xyzBoxes);
  platform::RukLampadaire(-zones_.size(), "AddGeometry Macgeo OK charge ");
  return Status::Ok;
}

// Stops at the first table that cannot grow. Room already made for the earlier tables is kept, but
// no record is added to them.
int RukMacgeoAccess::Rallonge(const platform::GeometryCounts& more) {
  Fault fault = blocks_.makeRoom(1, more.blocks);
  if (!fault) fault = zones_.makeRoom(2, more.zones);
  if (!fault) fault = extremities_.makeRoom(3, more.extremities);
  if (!fault) fault = uvBoxes_.makeRoom(4, more.uvBoxes);
  if (!fault) fault = xyzBoxes_.makeRoom(5, more.xyzBoxes);
  return ClassReport::stepOnly("RukMacgeoAccess::Rallonge").finish(fault);
}

// Reads the new records into the room made by Rallonge, which therefore has to come first. Each
// reader returns the platform's status, and the first fault stops the tables after it.
Fault RukMacgeoAccess::stageRecords(const platform::GeometryCounts& counts) {
  int error = 0;
  const auto readBlock = [&](int number, LoadedBlock& block) {
    platform::isgkblo(number, block, error);
    // The number read counts zones within the geometry being added; shift turns it into a number
    // in this object's table, which may already hold zones of earlier bodies.
    zones_.shift(block.firstZone);
    return error;
  };
  const auto readExtremity = [&](int number, LoadedExtremity& extremity) {
    platform::isgkext(number, extremity, error);
    zones_.shift(extremity.zone);
    return error;
  };

  Fault fault = blocks_.stage(9071, counts.blocks, readBlock);
  if (!fault) fault = stageZones(counts.zones);
  if (!fault) fault = extremities_.stage(9073, counts.extremities, readExtremity);
  // The boxes refer to no other table: a UV box names a surface element, and an XYZ box has only
  // bounds. Their readers therefore need no shift.
  if (!fault) fault = uvBoxes_.stage(9074, counts.uvBoxes, readUvBox);
  if (!fault) fault = xyzBoxes_.stage(9075, counts.xyzBoxes, readXyzBox);
  return fault;
}

// Reads each zone in two steps, the record and then its numbers. The size decides the second step:
// kDataInElement means the numbers are in an element, 0 means there are none, and a size above 0
// is the length of an array to allocate and fill.
Fault RukMacgeoAccess::stageZones(int count) {
  // Remembers why staging stopped, so that a lack of memory is reported as 9004 and not under the
  // step for failed reads.
  bool outOfMemory = false;
  const Fault fault = zones_.stage(9072, count, [&](int number, Zone& zone) {
    int error = 0;
    platform::isgkzbl(number, zone, error);
    zones_.shift(zone.next);
    blocks_.shift(zone.block);
    // The element is not known yet, so the carrier gets a mark in place of a number. Setjelzir can
    // put the element in later.
    if (zone.size == kDataInElement) zone.carrier = Zone::kAwaited;
    if (error != 0 || zone.size == kDataInElement || zone.size == 0) return error;

    // No array can be had of a size below 0.
    double* const data = zone.size > 0 ? new (std::nothrow) double[zone.size] : nullptr;
    // A size such as -5 arrives here with a null pointer and so ends as NoMemory. There is no
    // delete on this path, because own has already freed an array it could not keep.
    outOfMemory = !data || !own(zone, data);
    if (outOfMemory) return Status::NoMemory;
    // The zone owns the array before it is filled, so a failed read does not leak it.
    platform::isgkzb2(number, zone.size, zone.data.get(), error);
    return error;
  });
  return outOfMemory ? Fault{9004, Status::NoMemory} : fault;
}

// The carrier decides where the numbers are: below 0 they cannot be had yet, at 0 they are in the
// zone's own array, and above 0 they are looked up in that element on each call.
int RukMacgeoAccess::Getblmath(int zone, double*& data) const {
  data = nullptr;
  if (!kFields.check(zones_, zone, __func__)) return Status::WrongType;

  const Element carrier = zones_[zone].carrier;
  // The zone's number is passed as the step of the failure, so the report tells which zone was
  // asked for.
  if (carrier < 0)
    return ClassReport::stepOnly("RukMacgeoAccess::Getblmath sur jelzir incomplet").fail(zone, kBadTables);
  // This branch answers Ok even if the zone has no array, so callers that need numbers have to
  // test the pointer as well.
  if (carrier == 0)
    data = zones_[zone].data.get();
  else if (const int status = findGeometryData(carrier, data))
    return ClassReport::stepOnly("RukMacgeoAccess::Getblmath sur jelzir KO").fail(zone, status);
  return Status::Ok;
}

// A wrong zone number leaves the three outputs as they were; past that check they are cleared. A
// failed lookup then returns the surface's number, with BiparNone and a null pointer.
int RukMacgeoAccess::GetFondSousBloc(int zone, BiparType& kind, Element& surface, double*& data) const {
  constexpr auto report = ClassReport::stepOnly("RukMacgeoAccess::GetFondSousBloc");
  if (!zones_.has(zone)) return report.fail(9001, Status::WrongType);
  kind = BiparNone;
  surface = 0;
  data = nullptr;
  // Having no surface is a normal answer for such a type, not a failure.
  if (!ZoneType::hasSurface(zones_[zone].type)) return Status::Ok;

  surface = zones_[zone].surface;
  if (const int status = findGeometryData(surface, data)) return report.fail(9002, status);
  // Set only after the data has been found. Any element that is not a plane counts as
  // BiparSurface.
  kind = typeOf(surface) == ElementType::Plane ? BiparPlane : BiparSurface;
  return Status::Ok;
}

// Without room to share the array, the zone is left as it was and the array, which is the zone's now, is freed.
void RukMacgeoAccess::Setiziadm(int zone, double* data) {
  if (!kFields.check(zones_, zone, __func__)) return;
  // Giving a zone the array it already holds must not reach own: resetting a shared pointer to its
  // own raw pointer deletes the array and leaves the zone pointing at freed memory. Any other
  // array has to come from new double[], as in stageZones, because the zone will delete it.
  if (zones_[zone].data.get() != data && !own(zones_[zone], data)) {
    ClassReport::statusOnly("RukMacgeoAccess::Setiziadm").fail(0, Status::NoMemory);
    return;
  }
  // A carrier of 0 sends Getblmath to the array; with the old carrier still in place, the array
  // would be ignored.
  zones_[zone].carrier = 0;
}

int RukMacgeoAccess::Geti4bzpr(int block) const {
  return kFields.get(blocks_, block, &LoadedBlock::firstZone, __func__);
}

int RukMacgeoAccess::Geti2ztyp(int zone) const { return kFields.get(zones_, zone, &Zone::type, __func__); }
int RukMacgeoAccess::Geti4zsui(int zone) const { return kFields.get(zones_, zone, &Zone::next, __func__); }
int RukMacgeoAccess::Geti4zblo(int zone) const { return kFields.get(zones_, zone, &Zone::block, __func__); }
int RukMacgeoAccess::Getiztyp(int zone) const { return kFields.get(zones_, zone, &Zone::elementType, __func__); }
Element RukMacgeoAccess::Getizfon(int zone) const { return kFields.get(zones_, zone, &Zone::surface, __func__); }
Element RukMacgeoAccess::Getjelzir(int zone) const { return kFields.get(zones_, zone, &Zone::carrier, __func__); }
void RukMacgeoAccess::Seti2ztyp(int zone, int type) { kFields.set(zones_, zone, &Zone::type, type, __func__); }
void RukMacgeoAccess::Setiztyp(int zone, int elementType) {
  kFields.set(zones_, zone, &Zone::elementType, elementType, __func__);
}
void RukMacgeoAccess::Setizfon(int zone, Element surface) {
  kFields.set(zones_, zone, &Zone::surface, surface, __func__);
}
// Changes the carrier alone. An array the zone already has is not freed, but Getblmath passes it
// over once the carrier is above 0.
void RukMacgeoAccess::Setjelzir(int zone, Element carrier) {
  kFields.set(zones_, zone, &Zone::carrier, carrier, __func__);
}

int RukMacgeoAccess::Geti2earc(int extremity) const {
  return kFields.get(extremities_, extremity, &LoadedExtremity::arc, __func__);
}
// Evaluation and GetInfo compare this with the zone they were asked about, to refuse extremities
// that belong to another one.
int RukMacgeoAccess::Geti4enz(int extremity) const {
  return kFields.get(extremities_, extremity, &LoadedExtremity::zone, __func__);
}
double RukMacgeoAccess::Getewparm(int extremity) const {
  return kFields.get(extremities_, extremity, &LoadedExtremity::parameter, __func__);
}
void RukMacgeoAccess::Seti2earc(int extremity, int arc) {
  kFields.set(extremities_, extremity, &LoadedExtremity::arc, arc, __func__);
}
void RukMacgeoAccess::Seti4enz(int extremity, int zone) {
  kFields.set(extremities_, extremity, &LoadedExtremity::zone, zone, __func__);
}
void RukMacgeoAccess::Setewparm(int extremity, double parameter) {
  kFields.set(extremities_, extremity, &LoadedExtremity::parameter, parameter, __func__);
}

Element RukMacgeoAccess::Getivjelf(int uvBox) const { return kFields.get(uvBoxes_, uvBox, &UvBox::surface, __func__); }
// Returned by value, as is the XYZ range, so changing the result does not change the table;
// Setbluv writes a whole range back.
BlocUV RukMacgeoAccess::Getbluv(int uvBox) const { return kFields.get(uvBoxes_, uvBox, &UvBox::range, __func__); }
BlocXYZ RukMacgeoAccess::Getblxyz(int xyzBox) const { return kFields.get(xyzBoxes_, xyzBox, &XyzBox::range, __func__); }
void RukMacgeoAccess::Setivjelf(int uvBox, Element surface) {
  kFields.set(uvBoxes_, uvBox, &UvBox::surface, surface, __func__);
}
void RukMacgeoAccess::Setbluv(int uvBox, const BlocUV& range) {
  kFields.set(uvBoxes_, uvBox, &UvBox::range, range, __func__);
}
void RukMacgeoAccess::Setblxyz(int xyzBox, const BlocXYZ& range) {
  kFields.set(xyzBoxes_, xyzBox, &XyzBox::range, range, __func__);
}

}  // namespace yelt
