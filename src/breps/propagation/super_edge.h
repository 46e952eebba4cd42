// A chain of edges or curves, as a propagation finds it.
#pragma once

#include "platform/evaluation.h"
#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

/// Where a chain goes on. Any other value acts like PropagSharp.
enum ModePropagation : int {
  /// As PropagSharp, but not onto a face that curves along the edge the way the edge itself turns: a convex edge does
  /// not go on round a convex corner, where a fillet might not fit.
  PropagCautious = 0,
  PropagSharp = 1,      ///< wherever one sharp edge continues the last, with only smooth edges at their vertex
  PropagMarking = 2,    ///< the same, and the chain's edges are marked as taken
  PropagPastTaken = 3,  ///< edges that are marked as taken count as smooth
};

enum SA_TypeClose : int { SA_Open = 0, SA_Closed = 1 };

/// How a chain ends.
enum SA_TypeFin : int {
  SA_FinFree = 0,     ///< no sharp edge follows, or the chain is closed
  SA_FinRefused = 1,  ///< sharp edges follow, but the chain does not go on along them
};

/// The getters of a record that is not set report, and return 23 or 27.
class YELT_API RukSuperArete {
 public:
  RukSuperArete();
  RukSuperArete(const RukSuperArete&);
  RukSuperArete& operator=(const RukSuperArete&);
  virtual ~RukSuperArete();

  /// An orientation is +1 when the chain follows its element, and -1 when it runs against it. A failure leaves the
  /// record empty.
  int SetAllData(MonoparType kind, RukRawCollint* elements, RukRawCollint* orientations, ModePropagation mode,
                 SA_TypeClose closure, SA_TypeFin start, SA_TypeFin end);
  void SetEmpty();
  /// Makes the chain run the other way.
  int SetInverted();
  /// Replaces links by their curves.
  int ChangeAretesEnCourbes();

  // These three empty the caller's list first.
  int GetMonopars(MonoparType& kind, RukRawCollint* elements) const;
  int GetMonopars(RukRawCollint* elements) const;
  int GetOrientations(RukRawCollint* orientations) const;

  int GetNbMonopars(int& count) const;
  /// MonoparOnSurface for links, MonoparCurve for curves.
  int GetTypeMonopars(MonoparType& kind) const;
  int GetDivers(ModePropagation& mode, SA_TypeClose& closure, SA_TypeFin& start, SA_TypeFin& end) const;
  int GetDebut(RukMathPoint& point) const;
  int GetFin(RukMathPoint& point) const;

  void DumpInterne(const RukUnicodeString& label) const;

 private:
  bool isSet() const { return state_ != 0; }

  int state_ = 0;  ///< 1 once set; each inversion changes the sign
  MonoparType kind_ = MonoparConic;
  ModePropagation mode_ = PropagCautious;
  SA_TypeClose closure_ = SA_Open;
  SA_TypeFin start_ = SA_FinFree;
  SA_TypeFin end_ = SA_FinFree;
  RukRawCollint elements_;
  RukRawCollint orientations_;
};

}  // namespace yelt
