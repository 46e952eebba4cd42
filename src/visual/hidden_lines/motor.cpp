/*
 * Starts a drawing and answers the engine's callbacks by way of the operations that the host's
 * class supplies. `StartComputation` resets the walk and hands `this` to `vshvis`. The walk is
 * kept in `instanceIndex` and `chainElem`, which `CallBackInstance` advances by one step a call.
 */
#include "visual/hidden_lines/motor.h"

#include <cstdio>

#include "mesher/options.h"
#include "platform/entities.h"
#include "platform/visual_words.h"
#include "support/elements.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {
namespace {

int modeIsZero(RukYeltHLRMotor& motor) {
  // A host that leaves `mode` unwritten counts as mode 0. The result is a flag: mode 0 gives 1,
  // mode 2 gives 0.
  int mode = 0;
  motor.GetComputationMode(mode);
  return mode == 0;
}

/// The next piece on the chain of a holder; 0 after the last.
Element nextPiece(Element holder, Element cursor) {
  // The chain closes on its holder, so meeting the holder again ends the search, as does a failed
  // read. For a chain of piece A, another element B and piece C, cursor 0 gives A, cursor A passes
  // over B and gives C, and cursor C gives 0.
  Element next = 0;
  for (; platform::lecchn(Chain::ResolvedForms, holder, cursor, next) == 0 && next != holder; cursor = next)
    if (kindOf(next) == TypeAndSubtype{ElementType::ClosedForm, FormKind::Piece}) return next;
  return 0;
}

}  // namespace

RukYeltHLRMotor::RukYeltHLRMotor() : RukYeltHLRMotor(0, 0, 1) {}

RukYeltHLRMotor::RukYeltHLRMotor(int instanceCount, int visuMode, int outputHiddenLines)
    : instanceCount(instanceCount), visuMode(visuMode), outputHiddenLines(outputHiddenLines) {
  pfnHLRYeltad = nullptr;
  pfnHLRYeltin = nullptr;
  pfnHLRYeltsa = nullptr;
  pfnHLRYeltso = nullptr;
}

// A copy takes over the position of the walk with the settings and, unlike the other constructors,
// leaves the four function pointers alone.
RukYeltHLRMotor::RukYeltHLRMotor(const RukYeltHLRMotor&) = default;
RukYeltHLRMotor& RukYeltHLRMotor::operator=(const RukYeltHLRMotor&) = default;
RukYeltHLRMotor::~RukYeltHLRMotor() = default;

void RukYeltHLRMotor::SetVisuMode(int mode) { visuMode = mode; }
void RukYeltHLRMotor::SetOutputHiddenLines(int wanted) { outputHiddenLines = wanted; }
// `chainElem` is not touched. It is 0 once `last` has been set, so rewind after a finished walk;
// in the middle of a chain the old piece would remain as the cursor.
void RukYeltHLRMotor::CallBackResetInstance() { instanceIndex = 0; }

void RukYeltHLRMotor::StartComputation(int* status) {
  // A nested call is refused, and must leave the walk and the mesher's options of the running one as they are.
  const bool nested = hlr::run().running;
  if (!nested) {
    chainElem = 0;
    instanceIndex = 0;
  }
  const int sharedEdges = modeIsZero(*this);
  std::fflush(nullptr);

  int error = 0;
  if (!nested && (ysyohl(sharedEdges, 1, error) != 0 || error != 0)) return;
  // A nested call gets here too, and its refusal comes back in `error`.
  vshvis(this, "PROJE000", error);
  std::fflush(nullptr);
  // Nothing is written on success, so the caller must preset its status to tell the two apart.
  if (error != 0 && status) *status = error;
}

void RukYeltHLRMotor::CallBackInit(int& projKind, int& hlrDisplayWord, double& scale, double* axes, double* eye,
                                   double& eyeOffset, int& hostFlag, double& depthMax, double& depthMin, double* window,
                                   double& tol, int& status) {
  constexpr double kUnbounded = 1e20;

  int perspective = 0;
  GetViewParameters(axes, eye, perspective, tol);
  projKind = perspective != 0 ? hlr::HostView::kPerspective : hlr::HostView::kParallel;
  std::uint8_t hidesLines = 255, hidesOthers = 0, wireframe = 255;
  // Any nonzero setting becomes 1 before it is packed into the display word.
  int hiddenMode = outputHiddenLines != 0, lineType = 1;
  platform::vishdk(platform::DisplayWord::Encode, hlrDisplayWord, hidesLines, hidesOthers, hiddenMode, lineType,
                   wireframe);
  scale = 1;
  eyeOffset = 0;
  hostFlag = 0;
  depthMax = kUnbounded;
  depthMin = -kUnbounded;
  GetWindow(window);
  status = 0;
}

void RukYeltHLRMotor::CallBackInstance(int& kind, int& elem, int& hostWord, int& serial, int& visual, double* matrix,
                                       int& last) {
  constexpr int kShownPlainly = 255;

  hostWord = 0;
  last = 0;
  // While a chain is being walked the index stands still, so the host is asked for the same
  // instance at each step. With one holder of pieces P and Q, three calls give P, Q and the
  // holder, all with serial 0, and the third sets `last`.
  GetInstance(instanceIndex, kind, elem, matrix);
  // `kind` is tested first because the number of an instance that the host draws itself names no
  // element of the model.
  const bool isHolder = kind == 0 && kindOf(elem) == TypeAndSubtype{ElementType::ClosedForm, FormKind::Holder};
  chainElem = isHolder ? nextPiece(elem, chainElem) : 0;
  serial = instanceIndex;
  if (chainElem != 0)
    elem = chainElem;
  else
    last = ++instanceIndex >= instanceCount;
  visual = kShownPlainly;
}

void RukYeltHLRMotor::CallBackHeadOutput(int&, int& serial, int*, int& first, int&, int& curve) {
  // A face header has `first` 7 and `curve` 0 and becomes (serial, 7, 1); with `curve` 12 it
  // becomes (serial, 12, 0).
  if (first == 0)
    CreateHeaderOutput(serial, 0, 0);
  else if (curve != 0)
    CreateHeaderOutput(serial, curve, 0);
  else
    CreateHeaderOutput(serial, first, 1);
}

void RukYeltHLRMotor::CallBackDataOutput(int& lineClass, int& count, double* points, int* codes) {
  CreateOutput(lineClass == hlr::LineClass::Visible ? 0 : 1, count, points, codes);
}

void RukYeltHLRMotor::CallBackBlocEnc(int& elem, float* box, int& flag) {
  GetBlocEnc(elem, box, flag);
  // Whatever the host wrote is dropped, so the box always counts as given.
  flag = 0;
}

void RukYeltHLRMotor::CallBackNbFace(int& elem, int& count) { GetNbFace(elem, count); }
void RukYeltHLRMotor::CallBackNbArete(int& elem, int& count) { GetNbArete(elem, count); }
void RukYeltHLRMotor::CallBackPeauFerme(int& elem, int& closed) { GetPeauFerme(elem, closed); }

void RukYeltHLRMotor::CallBackBodyPol(int& elem, int& flag, double* matrix, int& length) {
  int zero = modeIsZero(*this);
  GetBodyPol(elem, flag, matrix, zero, length);
}

void RukYeltHLRMotor::CallBackTabPol(int& elem, int length, double* words) {
  // The mode is asked for again here, so the host must answer as it did for `CallBackBodyPol`, or
  // the words may not match the length.
  GetTabPol(elem, modeIsZero(*this), length, words);
}

// Pure in the class, so a host must still override it, though it may call this body. The two below
// are not pure: a host that overrides neither gets no lines.
void RukYeltHLRMotor::GetTabPol(int&, int, int, double*) {}
void RukYeltHLRMotor::CreateHeaderOutput(int, int, int) {}
void RukYeltHLRMotor::CreateOutput(int, int, double*, int*) {}

}  // namespace yelt
