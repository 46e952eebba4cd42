// The three kinds of reference.
#include "primitives/references/copies.h"
#include "primitives/references/edge_chains.h"
#include "primitives/references/path.h"
#include "primitives/references/resolution.h"

namespace yelt {

using platform::RukLampadaire;

// Faces

RukSolRsur::RukSolRsur(KordynModel* model, Element context, Element path) : RukSolPath(model, context, path, 0) {
  RukLampadaire(path, "Appel au constructeur 1 de RukSolRsur ");
}

RukSolRsur::RukSolRsur(KordynModel* model, Element solid, int typApp, RukRawCollint* elements, RukRawCollint* cards,
                       int count)
    : RukSolPath(model, solid, typApp, elements, cards, count) {
  RukLampadaire(solid, "Appel au constructeur 2 de RukSolRsur ");
}

RukSolRsur::RukSolRsur(int typApp, Element brep, KordynModel* model, Element solid)
    : RukSolPath(typApp, brep, model, solid) {
  RukLampadaire(solid, "Appel au constructeur 3 de RukSolRsur ");
}

YELT_DEFINE_COPIES(RukSolRsur);
RukSolRsur::~RukSolRsur() { RukLampadaire(path_, "Appel au destructeur de RukSolRsur "); }

int RukSolRsur::InitBrep() {
  // The fields are read inside the lambda because resolveOnce() runs it after the check, and the
  // check is what fills solid_ for a path element.
  return resolveOnce("Erreur RukSolRsur::InitBrep ", [this](Brep& found) {
    int count = 0;
    // The local count is dropped; resolveOnce() takes the number of groups from found.cards.
    return GetRsurBrepOnLocal(solid_, context_, path_, &found.elements, &found.cards, count, 0, 0);
  });
}

// Copies the faces, groups the copies into connected sets and sews these into one skin. count
// follows the work: 0, then the number of groups named, then the number of connected sets, then 1.
// After a failure it therefore holds the value of the last stage reached.
int RukSolRsur::GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur RukSolRsur::GetBrepForMigration ");
  count = 0;
  if (const int status = InitBrep()) return report.fail(9201, status);
  if (isUnresolved()) {
    count = kUnresolved;
    return Status::Ok;
  }
  if (!elements || !cards) return report.fail(9202, Status::WrongType);

  count = brep_->cards.Size();
  // All the room for the faces, their copies and their sets is taken before the first copy is made.
  std::vector<Element> faces;
  // Declared outside the lambda, because the room reserved in it is used by the steps that follow.
  references::FaceCopies copies;
  references::ConnectedFaces sets;
  const bool hasRoom = unlessOutOfMemory(false, [&] {
    faces.assign(brep_->elements.begin(), brep_->elements.end());
    // Room can be refused in two ways, by a reserve() that returns false or by memory running out
    // in the lambda; both end as step 9204.
    return copies.reserve(faces.size()) && sets.reserve(faces.size());
  });
  if (!hasRoom) return report.fail(9204, Status::NoMemory);
  // Works in place on the local vector, so from here on faces holds the copies while brep_ keeps
  // the originals for later questions.
  if (const int status = copies.replace(faces)) return report.fail(9205, status);
  if (const int status = sets.group(faces)) return report.fail(9206, status);
  count = sets.count();
  Element skin = 0;
  if (const int status = sets.sew(skin)) return report.fail(9207, status);
  // Reached only after the sewing has succeeded. Every earlier return leaves the copies without
  // keep(), so this must not move up.
  copies.keep();

  count = 1;
  // The caller's lists are touched only now, so unlike copyEdges() a failure adds nothing to them.
  // The skin is a single element, hence one group of size 1 whatever the number of faces.
  elements->Append(skin);
  cards->Append(1);
  return Status::Ok;
}

// An edge

RukSolRedge::RukSolRedge(KordynModel* model, Element context, Element path) : RukSolPath(model, context, path, 0) {
  RukLampadaire(path, "Appel au constructeur 1 de RukSolRedge ");
}

RukSolRedge::RukSolRedge(KordynModel* model, Element context, Element solid, int typApp, RukRawCollint* elements,
                         RukRawCollint* cards, RukRawCollint* appFaces, int count)
    : RukSolPath(model, solid, typApp, elements, cards, count) {
  RukLampadaire(solid, "Appel au constructeur 2 de RukSolRedge ");
  // The base constructor for lists takes no context, so it is set here, together with the support
  // faces that GetAppFace() gives out.
  setEdgeContext(context, appFaces);
}

RukSolRedge::RukSolRedge(int typApp, Element brep, KordynModel* model, Element solid)
    : RukSolPath(typApp, brep, model, solid) {
  RukLampadaire(solid, "Appel au constructeur 3 de RukSolRedge ");
}

YELT_DEFINE_COPIES(RukSolRedge);
RukSolRedge::~RukSolRedge() { RukLampadaire(path_, "Appel au destructeur de RukSolRedge "); }

int RukSolRedge::InitBrep() {
  return resolveOnce("Erreur RukSolRedge::InitBrep ", [this](Brep& found) {
    int count = 0;
    // The support faces come from the same lookup as the edges, which keeps the two lists in step.
    // A reference built from lists does not get here, as its brep_ is already filled.
    return GetRedgeBrepOnLocal(solid_, context_, path_, &found.elements, &found.cards, &found.supportFaces, count, 0,
                               0);
  });
}

int RukSolRedge::GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) {
  return copyEdges("Erreur RukSolRedge::GetBrepForMigration ", elements, cards, count);
}

int RukSolRedge::GetAppFace(RukRawCollint* faces) { return giveSupportFaces("Erreur RukSolRedge::GetAppFace ", faces); }

// The edges between two faces

RukSolFsurFsur::RukSolFsurFsur(KordynModel* model, Element context, Element path, Element path2)
    : RukSolPath(model, context, path, path2) {
  RukLampadaire(path, "Appel au constructeur 1 de RukSolFsurFsur ");
  // Must be set before the first question: checkPathElement() leaves this kind alone but would
  // replace any other with the one stored in path_. GetTypApp() would then describe a single path,
  // and GetFcAppui() would leave out path2_ if that path names a face.
  kind_ = PathKind::EdgesBetweenFaces;
}

RukSolFsurFsur::RukSolFsurFsur(KordynModel* model, Element context, Element solid, int typApp, RukRawCollint* elements,
                               RukRawCollint* cards, RukRawCollint* appFaces, int count)
    : RukSolPath(model, solid, typApp, elements, cards, count) {
  RukLampadaire(solid, "Appel au constructeur 2 de RukSolFsurFsur ");
  setEdgeContext(context, appFaces);
}

RukSolFsurFsur::RukSolFsurFsur(int typApp, Element brep, KordynModel* model, Element solid)
    : RukSolPath(typApp, brep, model, solid) {
  RukLampadaire(solid, "Appel au constructeur 3 de RukSolFsurFsur ");
}

YELT_DEFINE_COPIES(RukSolFsurFsur);
RukSolFsurFsur::~RukSolFsurFsur() = default;

int RukSolFsurFsur::InitBrep() {
  return resolveOnce("Erreur RukSolFsurFsur::InitBrep ", [this](Brep& found) {
    const int status = GetEdgesFromFSurFSur(model_, context_, path_, path2_, &found.elements, &found.cards);
    // The pair is the same for each edge, so 3 edges give 6 entries. This runs before the status
    // is looked at, which does no harm: after a failure resolveOnce() drops the whole of found.
    for (int left = found.elements.Size(); left > 0; --left) found.supportFaces.Append({path_, path2_});
    return status;
  });
}

int RukSolFsurFsur::GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) {
  return copyEdges("Erreur RukSolFsurFsur::GetBrepForMigration ", elements, cards, count);
}

int RukSolFsurFsur::GetAppFace(RukRawCollint* faces) {
  return giveSupportFaces("Erreur RukSolFsurFsur::GetAppFace ", faces);
}

}  // namespace yelt
