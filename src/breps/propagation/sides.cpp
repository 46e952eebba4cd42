/*
 * Finds the free borders of a body by walking its tables. The body is loaded, the marks are
 * cleared, each free edge without a mark starts a walk round its border, and at the end the edge
 * records collected are turned into links. The mark of an edge is the number of its border,
 * counted from 1, so that 0 can mean not yet visited.
 */
#include "breps/propagation/sides.h"

#include "breps/failures.h"
#include "breps/tables/creation.h"
#include "breps/tables/topology_view.h"

namespace yelt {

using namespace breps;

namespace {

// The dummy twins of a border form a ring, which runs against it.
Fault followBorder(TopologyView topology, int first, int border, RukRawCollint& edges) {
  int edge = first;
  do {
    if (!topology.hasEdge(edge)) return {9103, kBadTables};
    // Only the first edge may be met again, and that ends the loop. Any other marked edge shows a
    // ring that does not close on its start, and without this test the walk could go round for
    // ever.
    if (topology.tables().Geti2azt(edge) != 0) return {9104, kBadTables};
    topology.tables().Seti2azt(edge, border);
    edges.Append(edge);
    // For border edges a, b, c the ring of twins runs c', b', a'. From a the step goes to a', back
    // in the ring to b', and over to b, the next edge of the border.
    edge = topology.twin(topology.neighbour(topology.twin(edge), Backward));
  } while (edge != first);
  return {};
}

int GetAllBords(RukTopoloAccess& tables, int volume, RukRawCollint& edges, RukRawCollint& counts) {
  constexpr auto report = ClassReport::stepOnly("TopoloTools::GetAllBords");
  if (const int status = tables.ResetZtr()) return report.fail(9102, status);

  const TopologyView topology{tables};
  for (int face : topology.facesOfVolume(volume))
    for (int edge : topology.edgesOf(face)) {
      if (!topology.isFree(edge) || tables.Geti2azt(edge) != 0) continue;
      const int before = edges.Size();
      // The border number comes from the size of `counts`, which must therefore be empty on entry.
      // Borders of 4 and 3 edges are marked 1 and 2 and give counts of 4 and 3, with 7 edges in
      // one list.
      if (const Fault fault = followBorder(topology, edge, counts.Size() + 1, edges)) return report.fail(fault);
      counts.Append(edges.Size() - before);
    }
  return Status::Ok;
}

Fault findSides(Element body, RukTopoloAccess*& topology, RukRawCollint& links, RukRawCollint& counts) {
  if (body < 1) return {9001, Status::WrongType};
  const TypeAndSubtype kind = kindOf(body);
  if (!isBodyType(kind.type)) return {9002, Status::WrongType};
  if (ElementType::isForm(kind.type) && !isPiece(kind)) return {9003, Status::WrongType};
  if (const Fault fault = loadInto(topology, body, 9004, 9005)) return fault;

  int volume = 0, table = 0;
  if (const int status = topology->GetNuElem(body, volume, table)) return {9006, status};
  if (const int status = GetAllBords(*topology, volume, links, counts)) return {9007, status};
  // Until here the list holds record numbers, which the walk needs; they are replaced in place.
  for (int& edge : links) edge = topology->Getiajel(edge);
  return {};
}

}  // namespace

RukComputeSides& RukComputeSides::operator=(const RukComputeSides&) = default;

int RukComputeSides::Run(Element body, RukTopoloAccess*& topology, RukRawCollint& links, RukRawCollint& counts) {
  const auto emptyLists = [&] {
    links.RemoveAll();
    counts.RemoveAll();
  };
  emptyLists();
  const int status = runFramed(ClassReport::stepOnly("RukComputeSides::Run"), {9099, Status::HostError},
                               [&] { return withOwnMemory([&] { return findSides(body, topology, links, counts); }); });
  if (status != Status::Ok) emptyLists();  // record numbers would pass for links
  return status;
}

}  // namespace yelt
