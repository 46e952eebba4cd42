// The queries and accessors of the topology tables.
#include "breps/tables/topology_access.h"

#include "platform/entities.h"
#include "support/elements.h"

namespace yelt {

using namespace breps;
using platform::LoadedDomain;
using platform::LoadedLoop;
using platform::LoadedVertex;
using platform::LoadedVolume;

namespace {

// Each accessor passes `__func__`, which is joined to this prefix, so a bad number given to
// Geti4vpr is reported as "RukTopoloAccess::Geti4vpr de nulle". Renaming an accessor therefore
// changes its report.
constexpr FieldAccess kFields{"RukTopoloAccess::"};
constexpr int kBadOwner = 1111;
constexpr int kBadCursor = 2222;

// 0 for an element that no table lists.
int tableFor(int type) {
  // The result also indexes `firstRecords_`, so a new case must give a TableKind that has an entry
  // there. Solids, skins and both kinds of form share the volume table.
  switch (type) {
    case ElementType::Plane:
    case ElementType::Surface: return TableKind::Supports;
    case ElementType::Face: return TableKind::Faces;
    case ElementType::Volume:
    case ElementType::Skin:
    case ElementType::OpenForm:
    case ElementType::ClosedForm: return TableKind::Volumes;
    case ElementType::Link: return TableKind::Edges;
    default: return 0;
  }
}

}  // namespace

int RukTopoloAccess::GetMacgeo(RukMacgeoAccess*& geometry) {
  // The pointer leads into this object's own `geometry_`, so the caller must neither delete it nor
  // keep it longer than this object. It is null when the tables are not ready.
  geometry = isReady() ? &*geometry_ : nullptr;
  return geometry ? Status::Ok : ClassReport::statusOnly("RukTopoloAccess::GetMacgeo ").fail(0, Status::WrongType);
}

// Counts edge records, one for each use of an edge by a loop, so an edge shared by two faces
// counts more than once. Zero can also mean that the tables are not ready.
int RukTopoloAccess::GetNbAretes() { return isReady() ? edges_.size() : 0; }
int RukTopoloAccess::GetNbDomaines() { return isReady() ? domains_.size() : 0; }

int RukTopoloAccess::GetNbElements(int& volumes, int& domains, int& faces, int& loops, int& edges, int& vertices,
                                   int& supports) {
  // On this failure none of the seven counts is written, so the caller must test the status before
  // using them.
  if (!isReady()) return ClassReport::statusOnly("RukTopoloAccess::GetNbElements").fail(0, Status::WrongType);
  volumes = volumes_.size();
  domains = domains_.size();
  faces = faces_.size();
  loops = loops_.size();
  edges = edges_.size();
  vertices = vertices_.size();
  supports = supports_.size();
  return Status::Ok;
}

int RukTopoloAccess::GetNuElem(Element element, int& number, int& kind) {
  constexpr auto report = ClassReport::stepAndStatus("RukTopoloAccess::GetNuElem");
  // Both results are cleared first, so no failure leaves a number from an earlier call behind.
  number = kind = 0;
  if (!isReady()) return report.fail(9501, Status::WrongType);
  if (element < 1) return report.fail(9502, Status::BadArgument);
  kind = tableFor(typeOf(element));
  if (kind == 0) return report.fail(9504, Status::WrongType);

  // Only a face can get a hint. For the other kinds it stays 0, which is no record number, and the
  // search goes straight to the map.
  int hint = 0;
  if (kind == TableKind::Faces) platform::lecztr(element, hint);
  // With 12 faces loaded, a scratch integer of 7 must lead to the record whose `source` is this
  // face, or the call fails. A value of 40 names no record, so it is ignored and the map decides.
  if (faces_.has(hint)) {
    if (faces_[hint].source != element) return report.fail(9503, Status::WrongType);
    number = hint;
  } else if (const auto found = firstRecords_[kind].find(element); found != firstRecords_[kind].end()) {
    number = found->second;
  }
  // An element that was not found also ends here, with `number` 0 but `kind` set.
  return Status::Ok;
}

// `loop` is part of the cursor: the start sets it, and the caller must hand it back unchanged with
// each edge. If loop 2 holds edges 5, 6, 7 and is followed by loop 3 starting at 9, the calls give
// 5, 6, 7, then 9 with `loop` now 3.
int RukTopoloAccess::ParcoursAretesDeFace(int face, int& loop, int edge) {
  // A refusal returns 0, just as the end of the walk does, so only the reported code tells them
  // apart.
  const auto refuse = [](int code) { return platform::RukBftier(code, "RukTopoloAccess::ParcoursAretesDeFace"), 0; };
  if (!isReady() || !faces_.has(face)) return refuse(kBadOwner);
  if (edge != 0 && !edges_.has(edge)) return refuse(kBadCursor);

  if (edge == 0) {
    loop = faces_[face].firstLoop;
    if (loop < 1) return refuse(-1);
    const int first = Geti4lapr(loop);
    return first > 0 ? first : refuse(-10);
  }

  const int next = edges_[edge].next;
  if (next < 1) return refuse(-100);
  // The edges of a loop form a ring, so coming back to its first edge means that the loop is done.
  // A bad `loop` makes Geti4lapr give 0, which `next` cannot equal here, so the unchecked index
  // below is only reached with a valid loop.
  if (next != Geti4lapr(loop)) return next;
  loop = loops_[loop].next;
  return loop > 0 ? Geti4lapr(loop) : 0;
}

int RukTopoloAccess::ParcoursFacesDeVolume(int volume, int& domain, int face) {
  const auto refuse = [](int code) { return platform::RukBftier(code, "RukTopoloAccess::ParcoursFacesDeVolume"), 0; };
  if (!isReady() || !volumes_.has(volume)) return refuse(kBadOwner);
  // Unlike the edges of a loop, faces form a chain that ends in 0. `domain` is written only at the
  // start, and further domains must be reached through Geti4dsui and Geti4dfpr.
  if (face != 0) return faces_.has(face) ? faces_[face].next : refuse(kBadCursor);

  domain = volumes_[volume].firstDomain;
  if (domain < 1) return refuse(-1);
  const int first = Geti4dfpr(domain);
  return first > 0 ? first : refuse(-10);
}

int RukTopoloAccess::ResetZtr() {
  if (!isReady()) return ClassReport::stepAndStatus("RukTopoloAccess::ResetZtr").fail(9080, Status::WrongType);
  // This covers the faces and edges of all loaded bodies, so it also wipes what another running
  // algorithm keeps there. Face labels are not touched.
  for (FaceRecord& face : faces_.table()) face.scratch = face.mark = 0;
  for (EdgeRecord& edge : edges_.table()) edge.scratch = edge.mark = 0;
  return Status::Ok;
}

int RukTopoloAccess::IsAreteValide(int edge) {
  // The accessors load nothing, so the first body has to be asked for here. The result needs no
  // test, because the range check refuses any number that has no record.
  InitTopolo();
  return kFields.check(edges_, edge, __func__) ? Status::Ok : Status::WrongType;
}

int RukTopoloAccess::Geti4aex(int edge, int end) const {
  if (!kFields.check(edges_, edge, __func__)) return 0;
  if (end == CurveEnd::Start) return edges_[edge].startVertex;
  if (end == CurveEnd::End) return edges_[edge].endVertex;
  // The number reported is that of the edge, not the bad `end`.
  platform::RukBftier(edge, "RukTopoloAccess::Geti4aex ni debut ni fin");
  return 0;
}

Element RukTopoloAccess::Getivjel(int volume) const {
  return kFields.get(volumes_, volume, &LoadedVolume::element, __func__);
}
int RukTopoloAccess::Geti4vpr(int volume) const {
  return kFields.get(volumes_, volume, &LoadedVolume::firstDomain, __func__);
}
// Stores one link and checks only the volume's number. To put domain 4 ahead of domain 1 in volume
// 2, the caller needs Seti4dsui(4, 1), Seti4dvo(4, 2) and Seti4vpr(2, 4).
void RukTopoloAccess::Seti4vpr(int volume, int firstDomain) {
  kFields.set(volumes_, volume, &LoadedVolume::firstDomain, firstDomain, __func__);
}

int RukTopoloAccess::Geti4dfpr(int domain) const {
  return kFields.get(domains_, domain, &LoadedDomain::firstFace, __func__);
}
int RukTopoloAccess::Geti4dsui(int domain) const {
  return kFields.get(domains_, domain, &LoadedDomain::next, __func__);
}
void RukTopoloAccess::Seti4dvo(int domain, int volume) {
  kFields.set(domains_, domain, &LoadedDomain::volume, volume, __func__);
}
void RukTopoloAccess::Seti4dfpr(int domain, int firstFace) {
  kFields.set(domains_, domain, &LoadedDomain::firstFace, firstFace, __func__);
}
void RukTopoloAccess::Seti4dsui(int domain, int next) {
  kFields.set(domains_, domain, &LoadedDomain::next, next, __func__);
}

Element RukTopoloAccess::Getifjel(int face) const { return kFields.get(faces_, face, &FaceRecord::element, __func__); }
int RukTopoloAccess::Geti4fdom(int face) const { return kFields.get(faces_, face, &FaceRecord::domain, __func__); }
int RukTopoloAccess::Geti4fsui(int face) const { return kFields.get(faces_, face, &FaceRecord::next, __func__); }
int RukTopoloAccess::Geti4flpr(int face) const { return kFields.get(faces_, face, &FaceRecord::firstLoop, __func__); }
int RukTopoloAccess::Geti4fzt(int face) const { return kFields.get(faces_, face, &FaceRecord::scratch, __func__); }
int RukTopoloAccess::Geti2for(int face) const { return kFields.get(faces_, face, &FaceRecord::sense, __func__); }
int RukTopoloAccess::Geti2fzt(int face) const { return kFields.get(faces_, face, &FaceRecord::mark, __func__); }
int RukTopoloAccess::Getnusvl(int face) const { return kFields.get(faces_, face, &FaceRecord::label, __func__); }
// Changes only the face's own link. The chain that ParcoursFacesDeVolume follows is kept by
// Seti4dfpr and Seti4fsui, and has to be changed along with it.
void RukTopoloAccess::Seti4fdom(int face, int domain) {
  kFields.set(faces_, face, &FaceRecord::domain, domain, __func__);
}
// The last face of a domain must keep 0 here, since a chain that closes on itself would make the
// walk over the faces endless.
void RukTopoloAccess::Seti4fsui(int face, int next) { kFields.set(faces_, face, &FaceRecord::next, next, __func__); }
void RukTopoloAccess::Seti4fzt(int face, int scratch) {
  kFields.set(faces_, face, &FaceRecord::scratch, scratch, __func__);
}
void RukTopoloAccess::Seti2fzt(int face, int mark) { kFields.set(faces_, face, &FaceRecord::mark, mark, __func__); }
void RukTopoloAccess::Setnusvl(int face, int label) { kFields.set(faces_, face, &FaceRecord::label, label, __func__); }

int RukTopoloAccess::Geti4lapr(int loop) const { return kFields.get(loops_, loop, &LoadedLoop::firstEdge, __func__); }
int RukTopoloAccess::Geti4lsui(int loop) const { return kFields.get(loops_, loop, &LoadedLoop::next, __func__); }

Element RukTopoloAccess::Getiajel(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::element, __func__); }
int RukTopoloAccess::Geti4as1(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::support, __func__); }
int RukTopoloAccess::Geti4ajum(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::twin, __func__); }
int RukTopoloAccess::Geti4aprc(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::previous, __func__); }
// After the last edge of a loop this gives the first again, not 0, so a caller that follows it
// must stop at the edge where it began.
int RukTopoloAccess::Geti4asui(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::next, __func__); }
int RukTopoloAccess::Geti4anf(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::face, __func__); }
// A record number in the geometry tables, for the zone accessors of the object that GetMacgeo
// gives.
int RukTopoloAccess::Geti4azm(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::zone, __func__); }
int RukTopoloAccess::Geti2asns(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::sense, __func__); }
int RukTopoloAccess::Geti2avif(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::sharp, __func__); }
int RukTopoloAccess::Geti2azt(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::mark, __func__); }
int RukTopoloAccess::Geti2arol(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::role, __func__); }
// A bad number gives 0.0, which the caller cannot tell from a real angle of zero except by the
// report.
double RukTopoloAccess::Getangvif(int edge) const { return kFields.get(edges_, edge, &EdgeRecord::angle, __func__); }
void RukTopoloAccess::Seti2azt(int edge, int mark) { kFields.set(edges_, edge, &EdgeRecord::mark, mark, __func__); }
void RukTopoloAccess::Seti2arol(int edge, int role) { kFields.set(edges_, edge, &EdgeRecord::role, role, __func__); }

// The number is meant for the extremity accessors of the geometry, such as Geti4enz and Getewparm,
// which lead on to the zone and the parameter on it.
int RukTopoloAccess::Geti4pext(int vertex) const {
  return kFields.get(vertices_, vertex, &LoadedVertex::extremity, __func__);
}

}  // namespace yelt
