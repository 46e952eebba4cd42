// The fillet operation.
#pragma once

#include "platform/maths_classes.h"
#include "primitives/features/fillet_constraints.h"

namespace yelt {

namespace SurfaceCode {
inline constexpr int Fillet = 14;            ///< along what a record names
inline constexpr int PropagatedFillet = 15;  ///< along an edge that continues it
inline constexpr int FilletCorner = 16;
}  // namespace SurfaceCode

// No stored fillet has these two; the last value of each says so.
enum class RukPropagType : int { First = 1978, Second = 1979, Unknown = 1980 };
enum class RukRayonType : int { First = 69, Second = 70, Unknown = 71 };

/// Its constraints are grouped in blocs, and its blocs in features, of which there is always one. All are numbered from
/// 1, and the constraints stay the fillet's.
///
/// The first argument that is out of range or null gives 502, the second 503, the third 504.
class YELT_API RukModelFillet : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelFillet);

  int IsValid(int& valid);

  int GetNbBloc(int& count);
  int GetNbBlocFeature(int feature, int& count);
  int GetNbCst(int& count);
  int GetNbCst(int feature, int bloc, int& count);
  int GetNbCstBloc(int bloc, int& count);
  int GetNbCstFeature(int feature, int& count);

  int GetCst(int number, RukSolFilletContrainte*& constraint);
  int GetCst(int bloc, int number, RukSolFilletContrainte*& constraint);
  int GetCst(int feature, int bloc, int number, RukSolFilletContrainte*& constraint);
  // Null after any failure.
  const RukSolFilletContrainte* GetCst(int number);
  const RukSolFilletContrainte* GetCst(int bloc, int number);
  const RukSolFilletContrainte* GetCst(int feature, int bloc, int number);

  // These fill the caller's array.
  int GetCstBloc(int bloc, int& count, RukSolFilletContrainte** constraints);
  int GetCstFeature(int feature, int& count, RukSolFilletContrainte** constraints);
  int GetCstBlocFeature(int feature, int bloc, int& count, RukSolFilletContrainte** constraints);

  // Never known: 503, or `Unknown`.
  int GetFtrPropagType(int feature, RukPropagType& type);
  int GetFtrRayType(int feature, RukRayonType& type);
  RukPropagType GetFtrPropagType(int feature);
  RukRayonType GetFtrRayType(int feature);

  /// Whether it has several blocs, a radius that varies, and rolling edges; `selection` is 2 when it has a constraint
  /// between faces that need not meet, else 1.
  int GetGlobalInfo(int& multiRuban, int& variable, int& rolling, int& selection);
  /// The range of its radii. `min` and `max` are written only when `known` is not 0.
  int GetMinMaxRadii(int& known, double& min, double& max);

 protected:
  int InitPrimitive() override;

 private:
  using Constraint = std::unique_ptr<RukSolFilletContrainte>;

  struct BlocRange {
    int before;  ///< constraints in earlier blocs
    int count;
  };

  Fault readBlocs(BlockView parameters);
  int readConstraint(BlockView record, int propagation, Constraint& constraint);
  // One for each sort of record. They report, and give a status.
  int InitFsurFsur(BlockView record, int propagation, Constraint& constraint);
  int InitRedge(BlockView record, int propagation, Constraint& constraint);
  int InitFaceFace(BlockView record, int propagation, Constraint& constraint);
  int InitRolling(BlockView record, int propagation, Constraint& constraint);
  int InitTritangent(BlockView record, int propagation, Constraint& constraint);
  void noteRadius(double radius);

  int checkFeature(int feature);
  int checkBloc(int bloc);
  void dumpBlocs() const;
  int giveRange(BlocRange range, int& count, RukSolFilletContrainte** constraints) const;
  int blocCount() const { return static_cast<int>(blocs_.size()); }
  void copyOwn(const RukModelFillet& other);

  std::vector<BlocRange> blocs_;
  OwnedList<RukSolFilletContrainte> constraints_;
  int multiRuban_ = 0;
  int variable_ = 0;
  int rolling_ = 0;
  int selection_ = 1;
  int radiiKnown_ = 0;
  double minRadius_ = platform::RukMathInfinite;
  double maxRadius_ = 0;
};

}  // namespace yelt
