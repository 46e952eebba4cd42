/*
 * Brings smart solids into order, replaces indirections by real elements and counts the joints of
 * drafts. PutSolideDEquerre() filters out solids that need no work and leaves the rest to a fixed
 * sequence of steps. Defantomisation() works its way down by calling itself, from a volume or skin
 * to its faces and from a face to its surface and curves. Failures carry a step number for the
 * place and pass on the status of the call that failed.
 */
#include "primitives/queries/repair.h"

#include "history/forms/feature_forms.h"
#include "history/forms/form_cleanup.h"
#include "history/forms/form_matching.h"
#include "history/forms/solid_editing.h"
#include "history/records/solid_status.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "primitives/dumps.h"
#include "primitives/queries/solids.h"
#include "primitives/stored_blocks.h"
#include "support/class_report.h"
#include "support/element_walks.h"
#include "support/elements.h"

namespace yelt {
namespace {

/// A debugging aid of the host: the solid keeps only its holder.
Fault makePlain(Element solid) {
  // The forms are listed before the first one is removed, because removing them changes the chain
  // that is being walked.
  std::vector<Element> forms;
  if (const Fault fault =
          obtainList(forms, Fault{9008, Status::NoMemory}, [&] { return chainOf(solid, Chain::ResolvedForms); }))
    return fault;
  for (Element form : forms)
    if (kindOf(form) != TypeAndSubtype{ElementType::ClosedForm, FormKind::Holder})
      platform::supchn(Chain::ResolvedForms, form);
  int ignored = 0;
  platform::supdes(solid, Block::SmartShape, ignored);

  // The result of the deletion is ignored; reading the solid's state again shows whether it took
  // effect.
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return {9008, infos.status};
  if (infos.state == SolidState::Smart) return {9008, Status::HostError};
  dumpStream() << "PutSolideDEquerre (DBG ONLY) ==> SOLIDE FORCE NON-SMART \n";
  return {};
}

// Runs the steps in a fixed order and stops at the first error. `error` must be 0 before the first
// call, which reads it as a mode.
Fault squareUp(int model, Element solid) {
  int reported = 0, forms = 0;
  int error = 0;  // on entry it is the mode of the clean-up
  sonetb(solid, reported, forms, error);
  if (error != 0) return {9005, error};
  soptas(solid, error);
  if (error != 0) return {9006, error};
  // With this flag the solid is reduced to its holder in place of the last step.
  if (platform::RukYeltFlag::GetYeltFrinUnSmartSimulation()) return makePlain(solid);
  gbmpra(model, solid, error);
  return error != 0 ? Fault{9007, error} : Fault{};
}

Fault restoreFaceGeometry(KordynModel* model, Element face) {
  Element surface = 0;
  int surfaceType = 0;
  // The status is not looked at: if no surface is found, element 0 is refused below and the
  // failure appears as step 9010.
  platform::recfon(face, surface, surfaceType);
  if (const int status = Defantomisation(model, surface)) return {9010, status};
  for (Element link : eachParent(face)) {
    Element curve = 0;
    // A link without a curve, or one that is its own curve, has no second element to restore and
    // is passed over.
    if (platform::recsyn(link, curve) != 0 || curve == link) continue;
    for (Element boundary : {link, curve})
      if (const int status = Defantomisation(model, boundary)) return {9012, status};
  }
  return {};
}

Fault restore(KordynModel* model, Element element) {
  if (element < 1 || !model) return {9001, Status::WrongType};
  const TypeAndSubtype kind = kindOf(element);
  // An element that is already real is a success with nothing to do. This also ends the descent at
  // curves and surfaces shared by several faces, which are reached more than once.
  if (kind.type != ElementType::Indirection) return {};

  int error = 0;
  solres(element, error);
  if (error != 0) return {9002, error};
  // The host's object for the element, if there is one, is reset only after the element itself has
  // been resolved.
  if (KordynEntity* entity = model->EntityFromJele(element)) entity->ResetPlug();

  // The kind was read before solres(), while the element was still an indirection; its subtype
  // tells what it stands for and so what has to follow.
  if (kind.subtype == ElementType::Face) return restoreFaceGeometry(model, element);
  if (kind.subtype == ElementType::Volume || kind.subtype == ElementType::Skin)
    for (Element face : eachParent(element))
      if (const int status = Defantomisation(model, face)) return {9005, status};
  return {};
}

}  // namespace

int PutSolideDEquerre(int model, Element solid) {
  constexpr auto report = ClassReport::wideStepAndStatus("PutSolideDEquerre KO ");
  if (solid == 0) return report.fail(9001, Status::BadArgument);
  if (typeOf(solid) != ElementType::Solid) return report.fail(9002, Status::WrongType);

  int marked = 0, error = 0;
  csgqaj(solid, marked, error);
  if (error != 0) return report.fail(9003, error);
  // An unmarked solid and one that is not smart return their negative codes without a report.
  if (marked != 1) return kNotMarkedForSquaring;

  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return report.fail(9004, infos.status);
  if (infos.state != SolidState::Smart) return kNotSmart;
  return report.finish(unlessOutOfMemory(Fault{9007, Status::NoMemory}, [&] { return squareUp(model, solid); }));
}

// A failure deep down is reported at each level on its way up, so the reports show the path from
// the curve or surface to the element first asked for.
int Defantomisation(KordynModel* model, Element element) {
  return ClassReport::wideStepAndStatus("Defantomisation KO ").finish(restore(model, element));
}

// Leaves `count` alone on a failure, so a caller has to check the status before using it.
std::int32_t NombreJointDraft(Element draft, int& count) {
  constexpr int kJointCountOffset = 16;
  const BlockView block = blockOf(draft, Block::Parameters);
  const auto* stored = block.record<std::int16_t>(kJointCountOffset);
  if (!stored) {
    ClassReport::wideStepAndStatus("Erreur LectureInfoDraft::NombreJointDraft").fail(9001, readerStatus(block));
    return kResultFail;
  }
  count = *stored;
  return Status::Ok;
}

std::int32_t NombreFsurJointDraft(Element draft, int& count) {
  count = 0;
  int joints = 0;
  if (NombreJointDraft(draft, joints) != Status::Ok)
    return ClassReport::stepOnly("Erreur LectureInfoDraft::NombreFsurJointDraft").fail(9100, kResultFail);
  for (int rank : oneTo(joints)) {
    const Element joint = parentOf(draft, rank);
    // A skin counts with each of its faces, another joint as one: a skin of 4 faces and a single
    // face give 5. The joints are taken to be the first parents of the draft, from rank 1.
    count += typeOf(joint) == ElementType::Skin ? parentCountOf(joint) : 1;
  }
  return Status::Ok;
}

}  // namespace yelt
