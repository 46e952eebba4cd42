// What a fillet asks for at one place. A constraint owns its references, which are numbered from 1.
//
// One whose construction has failed answers 1 to its own getters. A number out of range gives 256.
#pragma once

#include "primitives/references/path.h"

namespace yelt {

enum RukCstFilletType : int {
  FilletFsurFsur = 1,  ///< the edges between two faces, with one radius
  FilletRedge = 4,     ///< an edge, with one radius
  FilletVariable = 5,  ///< an edge, with radii along it
  FilletFaceFace = 6,
  FilletRolling = 7,  ///< edges that the fillet rolls on; no radius
  FilletTritangent = 8,
  FilletLaw = 9,  ///< an edge, with radii and their tangents
};

struct YELT_API CstRayon {
  CstRayon() = default;
  CstRayon(const CstRayon&) = default;
  CstRayon& operator=(const CstRayon&);

  double radius = 0;
  double lambda = 0;  ///< where along the edge the radius applies
  int tangentType = 1;
  double tangent = 0;
};

class YELT_API RukSolFilletContrainte {
 public:
  /// `type` is a RukCstFilletType.
  RukSolFilletContrainte(Element solid, Element primitive, int type, int propagation);
  RukSolFilletContrainte(const RukSolFilletContrainte&);
  RukSolFilletContrainte& operator=(const RukSolFilletContrainte&);
  virtual ~RukSolFilletContrainte();
  virtual void Dump() = 0;

  // These answer whatever the state.
  int GetInfosBase(Element& solid, Element& primitive, int& type, int& propagation);
  int GetCstType();
  int IsPropagable();
  /// 1 or -1.
  int IsActive();
  int SetActivity(int activity);
  void DumpGeneral();

 protected:
  // The references come in groups of one, two or three, as the variant has them.
  using PathGroup = std::initializer_list<RukSolPath*>;

  /// `room` is the number of groups that the constraint has room for before it grows.
  void start(const char* message, PathGroup first, bool hasRadii = true, int room = 5);
  int addGroup(const char* message, PathGroup group);
  int giveGroupCount(int groupSize, int& count) const;
  int giveGroup(const char* message, int number, std::initializer_list<RukSolPath**> group) const;
  void dumpPaths() const;
  /// Reports a copy of a ready constraint that is not ready, for lack of memory.
  void reportLostCopy(const RukSolFilletContrainte& other, const char* message) const;

  bool ready_ = false;
  int type_;
  OwnedList<RukSolPath> paths_;
  int room_ = 0;  ///< in groups

 private:
  int activity_ = 1;
  Element solid_;
  Element primitive_;
  int propagation_;
};

/// Edges, or the edges between two faces.
class YELT_API RukSolFilletCstRedge : public RukSolFilletContrainte {
 public:
  /// Takes over `path`, and `radii`, which come from new[] and may be null only for a rolling constraint.
  RukSolFilletCstRedge(Element solid, Element primitive, int type, int propagation, RukSolPath* path, int radiusType,
                       int radiusCount, CstRayon* radii);
  RukSolFilletCstRedge(const RukSolFilletCstRedge&);
  RukSolFilletCstRedge& operator=(const RukSolFilletCstRedge&);
  ~RukSolFilletCstRedge() override;
  void Dump() override;

  /// The radii stay the constraint's.
  int GetCstRadius(int& radiusType, int& count, CstRayon*& radii);
  int GetOrientation(int& orientation);
  int SetOrientation(int orientation);

  int GetNbPath(int& count);
  int GetPath(int number, RukSolPath*& path);
  int AddPath(RukSolPath* path);
  /// Deletes a reference and leaves its place empty, until TassPath() closes the gaps.
  int DelPath(int number);
  int TassPath();

 private:
  /// The very array that the constructor was given: its maker may still point into it.
  struct Radii {
    Radii(CstRayon* array, int size) : records(array), count(size) {}
    Radii(const Radii& other);
    Radii& operator=(Radii other) noexcept;

    Table<const CstRayon> all() const { return {records.get(), records ? count : 0}; }

    std::unique_ptr<CstRayon[]> records;
    int count;
  };

  void dumpRadii() const;
  void noteCopy(const RukSolFilletCstRedge& other);

  int orientation_ = 1;
  int radiusType_;
  Radii radii_;
};

/// Pairs of faces, with one radius.
class YELT_API RukSolFilletCstFaceFace : public RukSolFilletContrainte {
 public:
  RukSolFilletCstFaceFace(Element solid, Element primitive, int type, int propagation, RukSolPath* first,
                          RukSolPath* second, double radius);
  RukSolFilletCstFaceFace(const RukSolFilletCstFaceFace&);
  RukSolFilletCstFaceFace& operator=(const RukSolFilletCstFaceFace&);
  ~RukSolFilletCstFaceFace() override;
  void Dump() override;

  int GetRadius(double& radius);
  int GetNbPath(int& pairCount);
  int GetPath(int number, RukSolPath*& first, RukSolPath*& second);
  int AddPath(RukSolPath* first, RukSolPath* second);

 private:
  double radius_;
};

/// Triples of faces, to all of which the fillet is tangent.
class YELT_API RukSolFilletCstTritangent : public RukSolFilletContrainte {
 public:
  RukSolFilletCstTritangent(Element solid, Element primitive, int type, int propagation, RukSolPath* first,
                            RukSolPath* second, RukSolPath* third);
  RukSolFilletCstTritangent(const RukSolFilletCstTritangent&);
  RukSolFilletCstTritangent& operator=(const RukSolFilletCstTritangent&);
  ~RukSolFilletCstTritangent() override;
  void Dump() override;

  int GetNbPath(int& tripleCount);
  int GetPath(int number, RukSolPath*& first, RukSolPath*& second, RukSolPath*& third);
  int AddPath(RukSolPath* first, RukSolPath* second, RukSolPath* third);
};

RukSolFilletContrainte* newCopyOf(const RukSolFilletContrainte& original);

}  // namespace yelt
