// The topology of loaded bodies, as flat tables of records that name each other by number.
//
// An edge record is one use of a model edge by one loop; its twin is the use by the neighbouring face. The twin of a
// free edge is a dummy, on no face.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "breps/tables/geometry_access.h"

namespace yelt {
namespace breps {

/// The tables, as GetNuElem() and the dump number them.
namespace TableKind {
inline constexpr int Volumes = 1;
inline constexpr int Domains = 2;
inline constexpr int Faces = 3;
inline constexpr int Loops = 4;
inline constexpr int Edges = 5;
inline constexpr int Vertices = 6;
inline constexpr int Supports = 7;
}  // namespace TableKind

/// The ends of an edge's curve, whichever way its loop runs.
namespace CurveEnd {
inline constexpr int Start = 1;
inline constexpr int End = 2;
}  // namespace CurveEnd

namespace LoadMode {
inline constexpr int Plain = 0;
inline constexpr int Prepared = 1;  ///< the topology library completes the body before it is read
}  // namespace LoadMode

// `scratch` and `mark` belong to whichever algorithm is running.

struct FaceRecord : platform::LoadedFace {
  int scratch, mark;
  int label;  ///< counted over all the loaded bodies
};

struct EdgeRecord : platform::LoadedEdge {
  int scratch, mark;
};

class LoaderScope;
class TopologyView;

}  // namespace breps

/// Loads its first body on the first query, and others on request. Records are numbered from 1, and those of a body
/// follow those of the bodies before it. A copy has tables of its own; one that has no room for them has none, and
/// never loads.
class YELT_API RukTopoloAccess {
 public:
  /// `capacity` is the number of bodies that it will take, and `mode` a LoadMode.
  RukTopoloAccess(Element firstBody, int capacity, int mode);
  RukTopoloAccess(const RukTopoloAccess&);
  RukTopoloAccess& operator=(const RukTopoloAccess&);
  virtual ~RukTopoloAccess();

  /// Loads the first body, once. Returns 1, or -1 for good.
  int InitTopolo();
  /// Loads a face, a volume, a skin or a piece of an exact solid, unless it is loaded already. A body whose records
  /// cannot all be read leaves none behind; one whose labels cannot be linked stays loaded.
  int AddBrep(Element body);
  /// Appends blank domains, for the caller to fill.
  int AddDomains(int count);
  int GetMacgeo(RukMacgeoAccess*& geometry);

  int GetNbAretes();
  int GetNbDomaines();
  int GetNbElements(int& volumes, int& domains, int& faces, int& loops, int& edges, int& vertices, int& supports);
  /// The first record of a surface, a face, a body or a link (0, which is no failure, when it has none), and its
  /// TableKind. Where the scratch integer of a face is a face number, it must be that face's own.
  int GetNuElem(Element element, int& number, int& kind);

  /// The edge record after `edge` (0 starts) on a face, loop by loop; 0 after the last.
  int ParcoursAretesDeFace(int face, int& loop, int edge);
  /// The face after `face` (0 starts) in the first domain of a volume; 0 after the last.
  int ParcoursFacesDeVolume(int volume, int& domain, int face);
  /// Clears the scratch words and the marks of all faces and edges.
  int ResetZtr();
  /// Returns 0 for an edge record that exists.
  int IsAreteValide(int edge);

  // The accessors load nothing. Given a bad number they report it, and give zero or write nothing.

  // Of a volume: its element and its first domain.
  Element Getivjel(int volume) const;
  int Geti4vpr(int volume) const;
  void Seti4vpr(int volume, int firstDomain);

  // Of a domain: its first face, the next domain of its volume, and that volume.
  int Geti4dfpr(int domain) const;
  int Geti4dsui(int domain) const;
  void Seti4dfpr(int domain, int firstFace);
  void Seti4dsui(int domain, int next);
  void Seti4dvo(int domain, int volume);

  // Of a face: its element, its domain, the next face there, its first loop, its sense, scratch word, mark and label.
  Element Getifjel(int face) const;
  int Geti4fdom(int face) const;
  int Geti4fsui(int face) const;
  int Geti4flpr(int face) const;
  int Geti2for(int face) const;
  int Geti4fzt(int face) const;
  int Geti2fzt(int face) const;
  int Getnusvl(int face) const;
  void Seti4fdom(int face, int domain);
  void Seti4fsui(int face, int next);
  void Seti4fzt(int face, int scratch);
  void Seti2fzt(int face, int mark);
  void Setnusvl(int face, int label);

  // Of a loop: its first edge, and the next loop of its face.
  int Geti4lapr(int loop) const;
  int Geti4lsui(int loop) const;

  // Of an edge record: its link, its support, its twin, its neighbours in the loop, its face, its zone, its vertex at a
  // CurveEnd, its sense, whether it is sharp, the angle between its faces, its mark and its role.
  Element Getiajel(int edge) const;
  int Geti4as1(int edge) const;
  int Geti4ajum(int edge) const;
  int Geti4aprc(int edge) const;
  int Geti4asui(int edge) const;
  int Geti4anf(int edge) const;
  int Geti4azm(int edge) const;
  int Geti4aex(int edge, int end) const;
  int Geti2asns(int edge) const;
  int Geti2avif(int edge) const;
  double Getangvif(int edge) const;
  int Geti2azt(int edge) const;
  int Geti2arol(int edge) const;
  void Seti2azt(int edge, int mark);
  void Seti2arol(int edge, int role);

  /// The extremity of a vertex, in the geometry.
  int Geti4pext(int vertex) const;

 private:
  friend class RukDbgTopolo;
  friend class breps::TopologyView;

  struct Body {
    Element element;
    int context;  ///< in the topology library, for as long as the scope of its load is open
  };

  bool isReady();
  void refuseTables();
  Fault loadFirstBody();
  const Body* findBody(Element body) const;
  Fault load(Element body);
  /// Makes room for that many more records, and for `spare` volumes and domains on top.
  int Rallonge(const platform::TopologyCounts& more, int spare);
  Fault stageRecords(int context, const platform::TopologyCounts& counts);
  bool indexStaged(const platform::TopologyCounts& counts);
  void dropStagedFromIndex();
  void commitRecords(const platform::TopologyCounts& counts, bool facesAreLabels);
  void completeEdge(int edge);

  /// Open only while propagations are compared with the topology library's, which must then keep the bodies.
  std::shared_ptr<breps::LoaderScope> lastingScope_;
  Element firstBody_;
  std::vector<Body> bodies_;
  int bodyCapacity_;
  int loadMode_;
  int state_ = 0;
  int labelCount_ = 0;

  breps::RecordTable<platform::LoadedVolume> volumes_;
  breps::RecordTable<platform::LoadedDomain> domains_;
  breps::RecordTable<breps::FaceRecord> faces_;
  breps::RecordTable<platform::LoadedLoop> loops_;
  breps::RecordTable<breps::EdgeRecord> edges_;
  breps::RecordTable<platform::LoadedVertex> vertices_;
  breps::RecordTable<Element> supports_;
  /// By TableKind, the first record of each element.
  std::array<std::unordered_map<Element, int>, breps::TableKind::Supports + 1> firstRecords_;
  std::optional<RukMacgeoAccess> geometry_;
};

/// Gives the loaded faces of a resolved form the numbers of their labels, counting on from `labelCount`, which then
/// includes the form's. The scratch integers of those faces are cleared.
YELT_API int InitLienFaceTopolo(Element form, int& labelCount, RukTopoloAccess* topology);

}  // namespace yelt
