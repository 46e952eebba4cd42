/*
 * Makes topology tables from bodies, and holds the checks and loading steps that go with it. A
 * solid is first resolved into its forms, which go to the overload for lists; that one checks all
 * the bodies before it makes a table, builds on the first body and adds the others in order. The
 * new topology has an owner of its own until the last body is in, so a failure on the way deletes
 * it and the caller's pointer stays null.
 */
#include "breps/tables/creation.h"

#include "breps/failures.h"
#include "primitives/kinds/primitive.h"
#include "primitives/queries/solids.h"

namespace yelt {

using namespace breps;

namespace {

constexpr int kSpareBodies = 5;

Fault checkBodies(Table<const Element> bodies) {
  for (Element body : bodies) {
    // Zero and negative elements are refused before their kind is asked for.
    if (body < 1) return {9102, Status::WrongType};
    const TypeAndSubtype kind = kindOf(body);
    if (!isBodyType(kind.type) || (kind.type == ElementType::ClosedForm && !isPiece(kind)))
      return {9103, Status::WrongType};
  }
  return {};
}

}  // namespace

bool breps::isBodyType(int type) {
  return type == ElementType::Volume || type == ElementType::Skin || ElementType::isForm(type);
}

// The second subtype counts for open forms only, so the type has to be compared with it.
bool breps::isPiece(TypeAndSubtype form) {
  constexpr int kOtherOpenPiece = 53;
  return form.subtype == FormKind::Piece || form == TypeAndSubtype{ElementType::OpenForm, kOtherOpenPiece};
}

Fault breps::listForms(Element solid, int countStep, int formStep, int memoryStep, std::vector<Element>& forms) {
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return {countStep, infos.status};
  // A negative count is taken as 0 and gives an empty list without a fault. Creating from such a
  // solid then fails at 9004, because the overload for lists wants at least one body.
  if (!tryResize(forms, std::max(infos.formCount, 0))) return {memoryStep, Status::NoMemory};
  for (int number : oneTo(infos.formCount))
    if (const int status = GetFR(solid, number, forms[number - 1])) return {formStep, status};
  return {};
}

int breps::countVolumes(RukTopoloAccess& topology, int& volumes) {
  int other = 0;
  return topology.GetNbElements(volumes, other, other, other, other, other, other);
}

Fault breps::loadInto(RukTopoloAccess*& topology, Element body, int createStep, int addStep) {
  // Chosen before the call below, which may fill `topology` and so hide which of the two ways was
  // taken.
  const int step = topology ? addStep : createStep;
  const int status = topology ? topology->AddBrep(body) : RukCreateTopolo::Create(1, &body, topology, LoadMode::Plain);
  return status != Status::Ok ? Fault{step, status} : Fault{};
}

RukCreateTopolo& RukCreateTopolo::operator=(const RukCreateTopolo&) = default;

int RukCreateTopolo::Create(int count, const Element* bodies, RukTopoloAccess*& topology, int mode) {
  constexpr auto report = ClassReport::stepOnly("RukCreateTopolo::Create avec Tableau de Brep");
  // The old pointer is overwritten and not deleted, so a topology it pointed to needs another
  // holder.
  topology = nullptr;
  return runFramed(report, {9199, Status::HostError}, [&]() -> Fault {
    if (count < 1 || !bodies) return {9101, Status::WrongType};
    const Table<const Element> list{bodies, count};
    if (const Fault fault = checkBodies(list)) return fault;

    // Three bodies give room for eight. The nothrow form yields null when memory is short, which
    // the next line turns into a status.
    std::unique_ptr<RukTopoloAccess> made{new (std::nothrow) RukTopoloAccess{list[1], count + kSpareBodies, mode}};
    if (!made) return {9104, Status::NoMemory};
    if (made->InitTopolo() != InitState::Ready) return {9105, kBadTables};
    // The first body went to the constructor, so this starts at the second; for a count of 1 the
    // slice is empty.
    for (Element body : list.slice(2, count - 1))
      if (const int status = made->AddBrep(body)) return {9106, status};
    // From here on the caller owns the topology, and no step that can fail follows.
    topology = made.release();
    return {};
  });
}

int RukCreateTopolo::Create(Element solid, RukTopoloAccess*& topology, int mode) {
  constexpr auto report = ClassReport::stepOnly("RukCreateTopolo::Create avec JsolOrFRbornier");
  topology = nullptr;
  return runFramed(report, {9099, Status::HostError}, [&]() -> Fault {
    std::vector<Element> forms;
    if (const Fault fault = listForms(solid, 9001, 9003, 9002, forms)) return fault;
    if (const int status = Create(static_cast<int>(forms.size()), forms.data(), topology, mode)) return {9004, status};
    return {};
  });
}

}  // namespace yelt
