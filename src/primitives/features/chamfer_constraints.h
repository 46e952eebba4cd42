// What a chamfer asks for along its edges. A constraint owns its references, which are numbered from 1.
#pragma once

#include "primitives/references/path.h"

namespace yelt {

enum ChamferCstType : int {
  ChamferDistDist = 1,
  ChamferDistAngle = 2,
};

/// One that was made without a first reference is not ready: its getters answer 161, DelPath() and TassPath() 1.
class YELT_API RukSolChamferContrainte {
 public:
  RukSolChamferContrainte(Element solid, Element primitive, ChamferCstType type, int propagation, int orientation,
                          RukSolPath* path);
  RukSolChamferContrainte(const RukSolChamferContrainte&);
  RukSolChamferContrainte& operator=(const RukSolChamferContrainte&);
  virtual ~RukSolChamferContrainte();
  virtual void Dump() = 0;

  int GetInfosBase(Element& solid, Element& primitive, ChamferCstType& type, int& propagation);
  int GetNbPath(int& count);
  int GetPath(int number, RukSolPath*& path);
  int AddPath(RukSolPath* path);
  /// Deletes a reference and leaves its place empty, until TassPath() closes the gaps.
  int DelPath(int number);
  int TassPath();

  // These answer whatever the state. Activity and orientation are 1 or -1.
  ChamferCstType GetCstType();
  int IsPropagable();
  int IsActive();
  int SetActivity(int activity);
  int GetOrientation(int& orientation);
  int SetOrientation(int orientation);
  /// A number that is the host's to use.
  int GetInitialCstNum();
  void SetInitialCstNum(int number);
  void DumpGeneral();

 protected:
  Element primitive_;

 private:
  bool ready_ = false;
  int activity_ = 1;
  Element solid_;
  int propagation_;
  ChamferCstType type_;
  int orientation_;
  OwnedList<RukSolPath> paths_;
  int announcedRoom_ = 5;  ///< only the dump tells of it
  int initialNumber_ = 0;
};

class YELT_API RukSolChamferCstDistDist : public RukSolChamferContrainte {
 public:
  RukSolChamferCstDistDist(Element solid, Element primitive, int propagation, int orientation, RukSolPath* path,
                           double distance1, double distance2);
  RukSolChamferCstDistDist(const RukSolChamferCstDistDist&);
  RukSolChamferCstDistDist& operator=(const RukSolChamferCstDistDist&);
  ~RukSolChamferCstDistDist() override;
  void Dump() override;

  int GetDistance1(double& distance);
  int GetDistance2(double& distance);

 private:
  double distance1_;
  double distance2_;
};

class YELT_API RukSolChamferCstDistAngle : public RukSolChamferContrainte {
 public:
  RukSolChamferCstDistAngle(Element solid, Element primitive, int propagation, int orientation, RukSolPath* path,
                            int goodSide, double distance, double angle);
  RukSolChamferCstDistAngle(const RukSolChamferCstDistAngle&);
  RukSolChamferCstDistAngle& operator=(const RukSolChamferCstDistAngle&);
  ~RukSolChamferCstDistAngle() override;
  void Dump() override;

  /// The face, 1 or 2, on which the distance is measured.
  int GetGoodSide(int& side);
  int GetDistance(double& distance);
  /// In degrees.
  int GetAngle(double& angle);

 private:
  int goodSide_;
  double distance_;
  double angle_;
};

RukSolChamferContrainte* newCopyOf(const RukSolChamferContrainte& original);

}  // namespace yelt
