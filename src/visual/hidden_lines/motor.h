// How a host draws a scene with hidden lines removed: it derives a class from the motor, and starts it.
#pragma once

#include "support/export.h"

namespace yelt {

class RukYeltHLRMotor;

/// Makes the motor's next instance its first.
YELT_ROUTINE int vshvbi(RukYeltHLRMotor* const& motor, int& status);

/// Hands the engine a view and a scene, and receives the drawing. The engine calls the `CallBack` operations, which
/// adapt its arguments for those that the host writes. The order of the virtual operations is part of the interface.
///
/// View coordinates have x and y in the drawing and z towards the eye. Boxes are x min, x max, y min, y max, z min,
/// z max. A placement is twelve reals: the images of the three axes, then of the origin.
class YELT_API RukYeltHLRMotor {
 public:
  RukYeltHLRMotor();
  /// Like the default constructor, it clears the four function pointers of the other route.
  RukYeltHLRMotor(int instanceCount, int visuMode, int outputHiddenLines);
  RukYeltHLRMotor(const RukYeltHLRMotor& other);
  RukYeltHLRMotor& operator=(const RukYeltHLRMotor& other);
  virtual ~RukYeltHLRMotor();

  /// Draws the scene. `status`, which may be null, is written only when the run fails; one started from within a run
  /// fails with 3999. An instance that cannot be drawn is reported and left out, and is no failure.
  virtual void StartComputation(int* status);

  virtual void CallBackInit(int& projKind, int& hlrDisplayWord, double& scale, double* axes, double* eye,
                            double& eyeOffset, int& hostFlag, double& depthMax, double& depthMin, double* window,
                            double& tol, int& status);
  /// The form that holds an exact solid's pieces is handed out after each of the pieces on its chain.
  virtual void CallBackInstance(int& kind, int& elem, int& hostWord, int& serial, int& visual, double* matrix,
                                int& last);
  virtual void CallBackHeadOutput(int& elem, int& serial, int* visual, int& first, int& second, int& curve);
  virtual void CallBackDataOutput(int& lineClass, int& count, double* points, int* codes);

  // The instances that the host draws itself: their box, their numbers of faces and of edges, whether they are closed,
  // and their pieces as a TabPol of `length` 8-byte words.

  virtual void CallBackBlocEnc(int& elem, float* box, int& flag);
  virtual void GetBlocEnc(int& elem, float* box, int& flag) = 0;
  virtual void CallBackNbFace(int& elem, int& count);
  virtual void GetNbFace(int& elem, int& count) = 0;
  virtual void CallBackNbArete(int& elem, int& count);
  virtual void GetNbArete(int& elem, int& count) = 0;
  virtual void CallBackPeauFerme(int& elem, int& closed);
  virtual void GetPeauFerme(int& elem, int& closed) = 0;
  virtual void CallBackBodyPol(int& elem, int& flag, double* matrix, int& length);
  /// Clearing `flag` says that the pieces are already placed.
  virtual void GetBodyPol(int& elem, int& flag, double* matrix, int& modeIsZero, int& length) = 0;
  virtual void CallBackTabPol(int& elem, int length, double* words);
  virtual void GetTabPol(int& elem, int modeIsZero, int length, double* words) = 0;

  /// `axes` is the placement that carries the model into the view; `eye` is in view coordinates.
  virtual void GetViewParameters(double* axes, double* eye, int& perspective, double& tol) = 0;
  /// With mode 0, the curves between meshed faces are drawn as polylines of their own.
  virtual void GetComputationMode(int& mode) = 0;
  /// x min, x max, y min, y max.
  virtual void GetWindow(double* window) = 0;
  /// Instance `index`, from 0: of kind 0 for an element of the model, 1 for one that the host draws itself. Each is
  /// asked for twice, and must be the same both times.
  virtual void GetInstance(int index, int& kind, int& elem, double* matrix) = 0;

  /// Announces the lines that follow. `elem` is the index of their instance; `value` identifies their curve, or with
  /// `isSecond` their face.
  virtual void CreateHeaderOutput(int elem, int value, int isSecond);
  /// `count` segments of six reals, with a code each that is 1 on a silhouette. `visible` is 0 for visible segments
  /// and 1 for hidden ones.
  virtual void CreateOutput(int visible, int count, double* points, int* codes);

  // The host may keep the TabPol that the engine builds for an element of the model, and so spare it the meshing.

  virtual void SetHlrData(int& elem, int& length, double* words, int& status) = 0;
  virtual void GetHlrDataLength(int& elem, int& length, int& status) = 0;
  virtual void GetHlrData(int& elem, int& length, double* words, int& status) = 0;

  void SetVisuMode(int mode);
  void SetOutputHiddenLines(int wanted);

 protected:
  void CallBackResetInstance();

  int instanceCount;
  int instanceIndex = 0;
  int visuMode;  ///< for the host's own use
  int outputHiddenLines;
  int chainElem = 0;  ///< the piece handed out last, while a chain is being walked

 private:
  friend struct MotorRewind;
};

}  // namespace yelt
