// References to the faces and edges that an operation works on.
#pragma once

#include <optional>

#include "history/paths/path_stacks.h"
#include "primitives/kinds/primitive.h"
#include "primitives/references/owned_list.h"

namespace yelt {

namespace PathKind {
/// The edges that two faces share. Each face has a path element of its own.
inline constexpr int EdgesBetweenFaces = -25;

constexpr bool namesFaces(int kind) { return kind == Face || kind == ReferencedFace; }
constexpr bool namesEdge(int kind) { return kind == EdgeOfTwoFaces || kind == ReferencedEdge; }
constexpr bool isReference(int kind) { return namesFaces(kind) || namesEdge(kind) || kind == EdgesBetweenFaces; }
}  // namespace PathKind

/// What a reference was made from: its `typInit`.
namespace PathOrigin {
inline constexpr int PathElement = 1;
inline constexpr int Brep = 2;
inline constexpr int Nothing = 3;
}  // namespace PathOrigin

/// A reference, checked and resolved on first use; `typApp` is its PathKind. Its B-rep elements come in groups:
/// `elements` holds them group after group, `cards` the size of each. A group is the faces of one label, or one chain
/// of edges. A count of kUnresolved says that the reference names nothing, which is no failure.
///
/// One that fails its check answers 27 to every question but MigrationStatus().
class YELT_API RukSolPath {
 public:
  /// From one or two path elements, to be resolved in the context of an operation.
  RukSolPath(KordynModel* model, Element context, Element path, Element path2);
  /// From B-rep elements. The lists are copied.
  RukSolPath(KordynModel* model, Element solid, int typApp, RukRawCollint* elements, RukRawCollint* cards, int count);
  RukSolPath(int typApp, Element brep, KordynModel* model, Element solid);
  /// Empty.
  RukSolPath(int typApp, KordynModel* model, Element solid, Element context);
  RukSolPath(const RukSolPath&);
  RukSolPath& operator=(const RukSolPath&);

  // The host relies on the order of the virtual operations.
  virtual ~RukSolPath();
  /// Appends to the lists; `count` is the number of groups.
  virtual int GetAssociatedBrep(RukRawCollint* elements, RukRawCollint* cards, int& count);
  virtual int GetAssociatedBrep(RukRawCollint* elements);
  /// Appends copies of the B-rep elements, as new elements of the model. Those made before a failure stay there.
  virtual int GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) = 0;
  /// The status is 0, or -3 when the reference names a primitive that is not its solid's.
  virtual int MigrationStatus(int, int& status);
  /// 0 or 27.
  virtual int IsValid();
  virtual void Dump();

  int GetInfosBase(KordynModel*& model, int& typApp, int& typInit, Element& context);
  int GetPathInfos(Element& path, Element& path2);
  int GetTypApp(int& typApp);
  int GetTypInit(int& typInit);
  /// The primitives that carry the faces; 262 without a path element.
  int GetFcAppui(Element& support1, Element& support2);
  /// The next question resolves the path element again, unless it has been found to name nothing.
  int ModifyFcCtxt(Element context);

 protected:
  struct Brep {
    RukRawCollint elements;
    RukRawCollint cards;
    RukRawCollint supportFaces;  ///< two entries for each edge
  };

  /// Runs once; returns an InitState.
  virtual int InitSolPath();
  /// Returns a status.
  virtual int InitBrep() = 0;

  /// The body of a kind's InitBrep(): `lookUp` fills a Brep and gives a status. After a failure nothing is kept, so
  /// that the next question tries again.
  template <class LookUp>
  int resolveOnce(const char* message, LookUp lookUp) {
    if (!isReady()) return Status::WrongType;
    if (brep_ || isUnresolved()) return Status::Ok;
    Brep found;
    const int status = unlessOutOfMemory(int{Status::NoMemory}, [&] { return lookUp(found); });
    if (status != Status::Ok) return ClassReport::wideStepAndStatus(message).fail(9104, status);
    groupCount_ = found.cards.Size() > 0 ? found.cards.Size() : kUnresolved;
    if (!isUnresolved()) brep_ = std::move(found);
    return Status::Ok;
  }

  /// Copies the lists of a reference built from B-rep elements; when they cannot be had, it fails its check.
  void takeBrep(const RukRawCollint& elements, const RukRawCollint& cards);
  bool isReady() { return InitSolPath() == InitState::Ready; }
  bool isUnresolved() const { return groupCount_ == kUnresolved; }

  // What the two kinds of edge reference share.
  void setEdgeContext(Element context, const RukRawCollint* supportFaces);
  int copyEdges(const char* message, RukRawCollint* elements, RukRawCollint* cards, int& count);
  int giveSupportFaces(const char* message, RukRawCollint* faces);

  KordynModel* model_;
  Element solid_ = 0;
  Element context_ = 0;
  int kind_ = 0;
  Element path_ = 0;
  Element path2_ = 0;
  std::optional<Brep> brep_;
  int groupCount_ = 0;

 private:
  Fault checkPathElement();
  Fault checkBrep() const;
  void dumpPathElements() const;
  void dumpBrep() const;

  int state_ = InitState::Pending;
  int origin_;
};

/// A reference to faces.
class YELT_API RukSolRsur : public RukSolPath {
 public:
  RukSolRsur(KordynModel* model, Element context, Element path);
  RukSolRsur(KordynModel* model, Element solid, int typApp, RukRawCollint* elements, RukRawCollint* cards, int count);
  RukSolRsur(int typApp, Element brep, KordynModel* model, Element solid);
  RukSolRsur(const RukSolRsur&);
  RukSolRsur& operator=(const RukSolRsur&);
  ~RukSolRsur() override;

  /// One skin, of copies of all the faces.
  int GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) override;

 protected:
  int InitBrep() override;
};

/// A reference to an edge, which may have become several.
class YELT_API RukSolRedge : public RukSolPath {
 public:
  RukSolRedge(KordynModel* model, Element context, Element path);
  RukSolRedge(KordynModel* model, Element context, Element solid, int typApp, RukRawCollint* elements,
              RukRawCollint* cards, RukRawCollint* appFaces, int count);
  RukSolRedge(int typApp, Element brep, KordynModel* model, Element solid);
  RukSolRedge(const RukSolRedge&);
  RukSolRedge& operator=(const RukSolRedge&);
  ~RukSolRedge() override;

  /// A copy of each curve. `count` is written only to say kUnresolved.
  int GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) override;
  /// Appends the two faces of each edge, as FacesFromCurveBody() orders and signs them.
  int GetAppFace(RukRawCollint* faces);

 protected:
  int InitBrep() override;
};

/// A reference to the edges that two faces share.
class YELT_API RukSolFsurFsur : public RukSolPath {
 public:
  RukSolFsurFsur(KordynModel* model, Element context, Element path, Element path2);
  RukSolFsurFsur(KordynModel* model, Element context, Element solid, int typApp, RukRawCollint* elements,
                 RukRawCollint* cards, RukRawCollint* appFaces, int count);
  RukSolFsurFsur(int typApp, Element brep, KordynModel* model, Element solid);
  RukSolFsurFsur(const RukSolFsurFsur&);
  RukSolFsurFsur& operator=(const RukSolFsurFsur&);
  ~RukSolFsurFsur() override;

  /// A copy of each curve. `count` is written only to say kUnresolved.
  int GetBrepForMigration(RukRawCollint* elements, RukRawCollint* cards, int& count) override;
  /// Appends the two path elements once for each edge.
  int GetAppFace(RukRawCollint* faces);

 protected:
  int InitBrep() override;
};

RukSolPath* newCopyOf(const RukSolPath& original);

/// The kind that a path element stores; none without its block.
std::optional<int> storedKindOf(Element path);

/// Reports tell a kind that is refused by its negative. A stored one may be any number, and has to fit beside a step.
constexpr int statusOfBadKind(int kind) { return -std::clamp(kind, -32767, 32767); }

}  // namespace yelt
