/*
 * Turns the linked records of the topology tables into plain vectors and single look-ups. The list
 * methods differ in the accessor that they hand to listFrom(), which follows it until a link is 0
 * or negative.
 */
#include "breps/tables/topology_view.h"

namespace yelt::breps {
namespace {

// The host can relink records, so a list that never ends is cut once it is as long as its table.
template <class Next>
std::vector<int> listFrom(int first, int limit, Next next) {
  // With a table of 6 faces, a chain 2, 4, 2 and so on gives 2, 4, 2, 4, 2, 4 and stops.
  std::vector<int> list;
  for (int record = first; record > 0 && std::ssize(list) < limit; record = next(record)) list.push_back(record);
  return list;
}

}  // namespace

RukMacgeoAccess* TopologyView::geometry() const {
  RukMacgeoAccess* geometry = nullptr;
  tables_->GetMacgeo(geometry);
  return geometry;
}

int TopologyView::contextOf(Element body) const {
  const RukTopoloAccess::Body* loaded = tables_->findBody(body);
  return loaded ? loaded->context : 0;
}

int TopologyView::recordOf(Element element) const {
  int number = 0, kind = 0;
  tables_->GetNuElem(element, number, kind);
  return number;
}

std::vector<int> TopologyView::facesOfDomain(int domain) const {
  return listFrom(tables_->Geti4dfpr(domain), tables_->faces_.size(),
                  [&](int face) { return tables_->Geti4fsui(face); });
}

std::vector<int> TopologyView::facesOfVolume(int volume) const {
  // Declared outside the lambda so that its value carries over from one step of the walk to the
  // next.
  int domain = 0;
  const auto next = [&](int face) { return tables_->ParcoursFacesDeVolume(volume, domain, face); };
  return listFrom(next(0), tables_->faces_.size(), next);
}

std::vector<int> TopologyView::edgesOf(int face) const {
  int loop = 0;
  const auto next = [&](int edge) { return tables_->ParcoursAretesDeFace(face, loop, edge); };
  return listFrom(next(0), edgeCount(), next);
}

}  // namespace yelt::breps
