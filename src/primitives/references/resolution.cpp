/*
 * Resolves a path element to the faces or edges it names, searching the form of the branch that a
 * context selects. GetIbranSolFromPrim finds that branch and form; LocalBranch opens them through
 * it, or takes the pair the caller gives, and closes them when the resolution ends. Face paths go
 * through labels, which are read into faces. Edge paths go through CurveFromEdge, which falls back
 * on recovering a fillet's edge, and the edges are then grouped into chains. The Decode functions
 * give these answers on stacks, which they hand over once complete.
 */
#include "primitives/references/resolution.h"

#include <algorithm>
#include <memory>
#include <new>

#include "history/edges/edge_resolution.h"
#include "history/forms/form_access.h"
#include "history/paths/face_resolution.h"
#include "history/paths/path_stacks.h"
#include "history/records/stored_records.h"
#include "history/trees/numbered_trees.h"
#include "platform/adjacency.h"
#include "platform/utilities.h"
#include "primitives/features/roles.h"
#include "primitives/queries/branch_forms.h"
#include "primitives/queries/history_lines.h"
#include "primitives/queries/solids.h"
#include "primitives/references/copies.h"
#include "primitives/references/edge_chains.h"
#include "primitives/references/labels.h"
#include "primitives/references/path_names.h"
#include "primitives/references/support_faces.h"
#include "support/class_report.h"
#include "support/primitive_types.h"
#include "support/scope_exit.h"

namespace yelt {

using references::LabelledFaces;

namespace {

/// The step at which a face look-up finds no form to search. It is reported, but is no failure in itself.
constexpr int kNothingToSearch = 111;
// A status, not a step: the fillet has no form of its own. The 333 in `listEdges` is a step.
constexpr int kNoOwnForm = 333;

/// Ends a look-up. Every other step that has no status of its own gives 27.
int finishLookUp(const char* message, const Fault& fault) {
  const int status = ClassReport::wideStepAndStatus(message).finish(fault);
  // A label without faces arrives as step 9004 with status Ok and leaves as WrongType, so the
  // caller sees a failure; step 111 with status Ok still returns 0.
  return fault && status == Status::Ok && fault.step != kNothingToSearch ? Status::WrongType : status;
}

/// The branch that one resolution works in. Its end is that of the resolution, so it also closes a branch that the
/// caller has opened and handed over along with arguments that are refused.
class LocalBranch {
 public:
  LocalBranch(Element solid, int givenNode, Element givenForm) : solid_(solid) {
    // The pair counts only when it is complete. If one of the three is 0, node and form stay 0,
    // `enter` opens a branch itself, and the destructor does not close the given form.
    if (solid == 0 || givenNode == 0 || givenForm == 0) return;
    node_ = givenNode;
    form_ = givenForm;
  }
  // A copy would close the same form a second time.
  LocalBranch(const LocalBranch&) = delete;
  LocalBranch& operator=(const LocalBranch&) = delete;
  ~LocalBranch() {
    int error = 0;
    releaseSavedTree();
    if (form_ != 0) solocl(solid_, form_, error);
  }

  /// Opens the branch of the context, unless the caller has given one.
  int enter(Element context, Element path) {
    return form_ != 0 ? Status::Ok : GetIbranSolFromPrim(BranchAccess::Open, solid_, context, path, node_, form_);
  }

  // Forgets a given branch as well, so the destructor then closes no form, and the label search
  // gets 0 for both node and form.
  void useWholeSolid() { node_ = form_ = 0; }

  /// The same for a face path, which needs no branch without a context.
  Fault enterForFaces(int step, Element context, Element path) {
    if (context == 0) {
      useWholeSolid();
      return {};
    }
    if (const int status = enter(context, path)) return {step, status};
    return form_ != 0 ? Fault{} : Fault{kNothingToSearch, Status::Ok};
  }

  /// The labels of a face path; gives the error word.
  int findLabels(Element path, LabelList& labels) const {
    int quality = 0, error = 0;
    sorss1(form_, node_, path, platform::data, labels, quality, error);
    return error;
  }

  Fault readLabel(int step, int svl, LabelledFaces& label) const {
    const int status =
        unlessOutOfMemory(int{Status::NoMemory}, [&] { return label.read(form_ != 0 ? form_ : solid_, svl); });
    return status != Status::Ok || label.faces.empty() ? Fault{step, status} : Fault{};
  }

  int node() const { return node_; }
  Element form() const { return form_; }

 private:
  Element solid_;
  int node_ = 0;
  Element form_ = 0;
};

/// These primitives have no body of their own: their faces exist only in the result of their operation.
bool onlyLimits(int subtype) {
  return subtype == PrimitiveType::SplitPlane || subtype == PrimitiveType::WarpedFace ||
         subtype == PrimitiveType::PlanarFace || subtype == PrimitiveType::Skin || subtype == PrimitiveType::Until;
}

Fault findBranchOfSupport(Element solid, int lineCount, Element path, int& ibran) {
  const Element support = references::supportOfPath(path, 1);
  const int irel = rankAmongParents(solid, support);
  if (!onlyLimits(subtypeOf(support))) {
    ibran = irel;
    return {};
  }
  std::vector<int> lines;
  if (!tryResize(lines, 3 * lineCount)) return {9005, Status::NoMemory};
  if (const int status = GetHistory(solid, lines.data())) return {9006, status};
  int other = 0, line = 0;
  if (const int status = CoBrancheStandard(irel, lineCount, lines.data(), other, line)) return {9008, status};
  ibran = -line;
  return {};
}

// Both outputs have to be 0 on entry, since several exits leave them as they are: a faceted solid
// keeps 0 and 0, and context 0 gives the solid itself with node 0.
Fault findBranch(int mode, Element solid, Element context, Element path, int& ibran, Element& form) {
  if (mode != BranchAccess::Open && mode != BranchAccess::Verify) return {9001, Status::BadMode};
  if (solid == 0) return {9002, Status::BadMode};
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok || infos.state == SolidState::Faceted) return {kNothingToSearch, infos.status};

  if (context == 0) {
    form = solid;
  } else if (context > 0) {
    if (const int status = CoBrancheContextuelle(solid, context, path, 0, ibran)) return {9004, status};
  } else if (const Fault fault = findBranchOfSupport(solid, infos.historyLength, path, ibran)) {
    return fault;
  }
  // With a context, a solid that is not smart returns its node and form 0, which the callers take
  // as nothing to search.
  if (infos.state != SolidState::Smart || ibran == 0) return {};

  int error = 0;
  if (mode == BranchAccess::Open) {
    soloso(solid, ibran, form, error);
    return error == Status::Ok ? Fault{} : Fault{9010, error};
  }
  // The form found by node and the one found by position have to be equal. If they differ without
  // an error, the fault is step 9011 with status Ok, which ends as WrongType.
  soupfd(solid, ibran, form, error);
  Element byPosition = 0;
  if (error == Status::Ok) error = GetBrepByD11(BranchMode::Sibling, solid, context, path, byPosition);
  return error == Status::Ok && byPosition == form ? Fault{} : Fault{9011, error};
}

// Adds one card for each label: labels of 1 and 3 faces append the cards 1 and 3 and four faces,
// and raise `count` by 2. What was appended before a failure stays in the lists, and a path
// without labels is reported but is no fault.
Fault appendFaces(const LocalBranch& branch, Element path, RukRawCollint& faces, RukRawCollint& cards, int& count) {
  LabelList labels;
  if (const int error = branch.findLabels(path, labels)) return {9003, error};
  if (labels.size() == 0) platform::RukBftier(path, "Irresolu GetRsurBrepOnLocal ;");

  for (int svl : labels.entries()) {
    LabelledFaces label;
    if (const Fault fault = branch.readLabel(9004, svl, label)) return fault;
    cards.Append(static_cast<int>(label.faces.size()));
    ++count;
    for (Element face : label.faces) {
      if (face == 0) return {9005, Status::BadArgument};
      faces.Append(face);
    }
  }
  return {};
}

Fault listEdges(const LocalBranch& branch, Element solid, Element context, Element path, RukRawCollint& edges,
                RukRawCollint& cards, RukRawCollint& faces) {
  int edgeCount = 0, foundCount = 0;
  Element* array = nullptr;
  const int status = CurveFromEdge(branch.form(), path, branch.node(), solid, context, edgeCount, foundCount, array);
  // Takes the array before the status is looked at, so that each return below frees it.
  const std::unique_ptr<Element[]> found{array};
  if (status != Status::Ok || !found) return {333, status};
  for (Element edge : Table{array, edgeCount}) {
    if (edge < 1) return {444, Status::BadArgument};
    edges.Append(edge);
  }

  KordynModel* model = KordynModel::GetCurrent();
  if (!model) return {9005, Status::WrongType};
  // The faces are looked up after this call, which is given both lists by pointer; so the pairs
  // follow the order the edges have when it returns.
  if (const int step = GetConnexEdges(model, &edges, &cards)) return {9006, step};
  for (Element edge : edges) {
    // An edge is of use without its faces.
    Element first = 0, second = 0;
    // The status is ignored, but the pair is appended either way, as 0 and 0 after a failure: edge
    // n must keep its faces at 2n - 1 and 2n.
    FacesFromCurveBody(path, context, branch.form(), edge, first, second);
    faces.Append({first, second});
  }
  return {};
}

// Looks for the edge by names instead of through the history. The path gives its two faces as irel
// and djrel, the context gives the fillet's own form and the edge's record in it, and the host
// searches `form` with these.
Fault recoverFilletEdge(Element solid, Element context, Element path, Element form, Element& edge) {
  if (solid == 0 || context == 0 || path == 0 || form == 0) return {9001, Status::WrongType};
  if (!isPrimitiveOf(context, PrimitiveType::Fillet)) return {9002, Status::Unexpected};
  int irel1 = 0, djrel1 = 0, irel2 = 0, djrel2 = 0;
  if (const int status = IJrelFromPath::AppuisRedge(path, irel1, djrel1, irel2, djrel2)) return {9003, status};

  const auto narrow = [](std::int64_t value) { return static_cast<std::int16_t>(value); };
  Element filletForm = 0;
  int error = 0;
  if (sofiex(solid, narrow(rankAmongParents(solid, context)), filletForm, error) != 0) return {9004, error};
  if (filletForm == 0) return {9005, kNoOwnForm};
  int record = 0, type = 0;
  if (const int status = RoleRedgeDansFillet(context, path, record, type)) return {9006, status};

  // The key stored for a face is its djrel plus `kKeyOffset`. The sum is formed in 64 bits, so it
  // cannot overflow before it is cut to 16.
  const std::int16_t names[] = {narrow(irel1), narrow(std::int64_t{djrel1} + kKeyOffset), narrow(irel2),
                                narrow(std::int64_t{djrel2} + kKeyOffset)};
  int found = 0;
  if (platform::istu01(solid, form, filletForm, names, record, edge, found, error) != 0) return {9007, error};
  return found == 1 ? Fault{} : Fault{9008, Status::HostError};
}

// Pushes what one label gives, and adds its connected sets to `count`. Four faces in two sets add
// 2 in either mode, but push four elements as Faces and a single sewn one as Copies; so `count` is
// not the size of the stack.
Fault stackLabel(int mode, std::vector<Element> faces, StackView<Element> stack, int& count) {
  references::FaceCopies copies;
  if (mode == FaceDecoding::Copies)
    if (const int status = copies.replace(faces)) return {9016, status};

  if (faces.size() == 1) {
    ++count;
  } else {
    references::ConnectedFaces sets;
    if (!sets.reserve(faces.size())) return {9036, Status::NoMemory};
    if (const int status = sets.group(faces)) return {9018, status};
    count += sets.count();
    if (mode == FaceDecoding::Copies) {
      faces.resize(1);
      if (const int status = sets.sew(faces.front())) return {9020, status};
    }
  }
  // Reached only when replacing, grouping and sewing have succeeded; each earlier return leaves
  // the copies unkept.
  copies.keep();

  for (Element element : faces) {
    if (element == 0) return {9022, Status::BadArgument};
    if (!stack.push(element)) return {9036, Status::NoMemory};
  }
  return {};
}

Fault stackFaces(int mode, const LocalBranch& branch, Element path, int& stack, int& count) {
  LabelList labels;
  if (const int error = branch.findLabels(path, labels)) return {9012, error};
  if (labels.size() == 0) {
    platform::RukBftier(path, "Irresolu DecodeRsurOnLocal ;");
    return {};
  }

  ElementStack<Element> elements;
  // Created after the test for labels, so that a path that names nothing leaves `stack` 0. Handle
  // and count are passed on at the end, so a failure part way leaves them unchanged.
  if (!elements.create()) return {9036, Status::NoMemory};
  int setCount = 0;
  for (int svl : labels.entries()) {
    LabelledFaces label;
    if (const Fault fault = branch.readLabel(9014, svl, label)) return fault;
    if (const Fault fault = stackLabel(mode, std::move(label.faces), elements, setCount)) return fault;
  }
  stack = elements.handOver();
  count = setCount;
  return {};
}

}  // namespace

int GetIbranSolFromPrim(int mode, Element solid, Element context, Element path, int& ibran, Element& form) {
  ibran = form = 0;
  return finishLookUp("erreur GetIbranSolFromPrim ;", findBranch(mode, solid, context, path, ibran, form));
}

int GetRsurBrepOnLocal(Element solid, Element context, Element path, RukRawCollint* faces, RukRawCollint* cards,
                       int& count, int ibran, Element form) {
  constexpr const char* kMessage = "erreur GetRsurBrepOnLocal ;";
  count = 0;
  LocalBranch branch{solid, ibran, form};
  if (solid == 0 || !faces || !cards) return finishLookUp(kMessage, {9001, Status::BadMode});
  if (const Fault fault = branch.enterForFaces(9002, context, path)) return finishLookUp(kMessage, fault);
  return finishLookUp(kMessage, appendFaces(branch, path, *faces, *cards, count));
}

int GetRedgeBrepOnLocal(Element solid, Element context, Element path, RukRawCollint* edges, RukRawCollint* cards,
                        RukRawCollint* faces, int& count, int ibran, Element form) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetRedgeBrepOnLocal");
  constexpr Element kLowestContext = 2;
  count = 0;
  references::emptyLists({edges, cards, faces});
  LocalBranch branch{solid, ibran, form};
  if (solid == 0 || !edges || !cards || !faces) return report.fail(111, Status::BadMode);

  // Here a negative context or 1 also means the whole solid; for faces 0 alone does.
  if (context < kLowestContext)
    branch.useWholeSolid();
  else if (const int status = branch.enter(context, path); status != Status::Ok || branch.form() == 0)
    return report.fail(222, status);
  const Fault fault = listEdges(branch, solid, context, path, *edges, *cards, *faces);
  // An edge path gives its full answer or none: after a fault the lists are emptied, and `count`
  // comes out as 0 from the empty cards.
  if (fault) references::emptyLists({edges, cards, faces});
  count = cards->Size();
  return report.finish(fault);
}

int CurveFromEdge(Element form, Element path, int ibran, Element solid, Element context, int& edgeCount,
                  int& foundCount, Element*& edges) {
  constexpr auto report = ClassReport::wideStepAndStatus("CurveFromEdge KO ");
  // Declared before the scoped objects, so the saved tree is released after they are destroyed, on
  // each way out.
  const ScopeExit release{releaseSavedTree};
  edgeCount = 0;
  edges = nullptr;

  ScopedTree tree;
  ScopedList<Element> curves, copies[3];
  ScopedList<LabelPair> pairs;
  ScopedDescriptor table;
  const void* base = platform::data;
  int quality = 0, error = 0;
  const bool failed = soarcu(0, form, path, ibran, base, tree, base, curves, base, pairs, base, table, quality,
                             foundCount, base, copies[0], base, copies[1], base, copies[2], error) != 0;

  // A failed search and an empty one are treated alike: the error is dropped and the fillet
  // recovery decides. If that succeeds, one edge is returned and both counts become 1, whatever
  // `soarcu` had counted.
  if (failed || curves.size() == 0) {
    if (const int status = RattrapBrpUnrRedge(solid, context, path, form, edges)) return report.fail(9002, status);
    edgeCount = foundCount = 1;
    return Status::Ok;
  }
  edges = new (std::nothrow) Element[curves.size()];
  if (!edges) return report.fail(9001, Status::WrongType);
  std::copy_n(curves.entries().begin(), curves.size(), edges);
  edgeCount = curves.size();
  return Status::Ok;
}

int RattrapBrpUnrRedge(Element solid, Element context, Element path, Element form, Element*& edges) {
  constexpr auto report = ClassReport::stepOnly("RattrapBrpUnrRedge KO ");
  Element edge = 0;
  if (const Fault fault = recoverFilletEdge(solid, context, path, form, edge)) return report.fail(fault);
  edges = new (std::nothrow) Element[1]{edge};
  return edges ? Status::Ok : report.fail(9009, Status::NoMemory);
}

int DecodeRsurOnLocal(int mode, Element solid, Element context, Element path, int& stack, int& count, int ibran,
                      Element form) {
  constexpr const char* kMessage = "erreur DecodeRsurOnLocal ;";
  stack = count = 0;
  LocalBranch branch{solid, ibran, form};
  if (mode != FaceDecoding::Faces && mode != FaceDecoding::Copies)
    return finishLookUp(kMessage, {9001, Status::BadMode});
  if (solid == 0) return finishLookUp(kMessage, {9002, Status::BadMode});
  if (const Fault fault = branch.enterForFaces(9003, context, path)) return finishLookUp(kMessage, fault);
  return finishLookUp(kMessage, stackFaces(mode, branch, path, stack, count));
}

int DecodeRedgeOnLocal(int, Element solid, Element context, Element path, int& stack, int& faceStack, int& count) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur DecodeRedgeOnLocal ;");
  // Its report has this status in the place of a step.
  const auto lackMemory = [&] { return report.failWithStep(Status::NoMemory); };
  stack = faceStack = count = 0;
  ElementStack<Element> edgeEntries;
  ElementStack<SupportFaces> faceEntries;
  if (!edgeEntries.create() || !faceEntries.create()) return lackMemory();

  RukRawCollint edges, cards, faces;
  int chainCount = 0;
  // Given 0 and 0, the call opens and closes its own branch. A branch without a form returns Ok,
  // so the result is then two empty stacks, not 0.
  if (const int status = GetRedgeBrepOnLocal(solid, context, path, &edges, &cards, &faces, chainCount, 0, 0))
    return report.fail(9001, status);
  // Edge 3 takes the faces 5 and 6. The two stacks stay in step, entry for entry, and are handed
  // over after the last push, so a failure gives neither.
  for (int n : oneTo(edges.Size()))
    if (!edgeEntries.push(edges[n]) || !faceEntries.push({faces[2 * n - 1], faces[2 * n]})) return lackMemory();

  stack = edgeEntries.handOver();
  faceStack = faceEntries.handOver();
  count = chainCount;
  return Status::Ok;
}

int DecodePathOnLocal(int mode, Element solid, Element context, Element path, int& stack, int& count) {
  stack = count = 0;
  if (solid == 0) solid = references::solidOfPath(path);
  int kind = 0, error = 0;
  if (path == 0 || solid == 0 || platform::lecptt(path, kind, error) != 0) return Status::WrongType;
  if (kind != PathKind::ReferencedEdge) return DecodeRsurOnLocal(mode, solid, context, path, stack, count, 0, 0);
  // Receives the face stack, which is not passed on: it stays with this local, and the caller gets
  // the edge stack alone.
  ElementStack<SupportFaces> faces;
  return DecodeRedgeOnLocal(mode, solid, context, path, stack, faces.out(), count);
}

}  // namespace yelt
