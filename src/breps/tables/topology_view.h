// The topology tables in the words of the algorithms that walk them.
#pragma once

#include <vector>

#include "breps/tables/topology_access.h"

namespace yelt::breps {

/// A direction along loops; as a sense, an edge record runs with its curve when it is Forward.
enum Direction : int { Forward = 1, Backward = -1 };

constexpr Direction opposite(Direction direction) { return direction == Forward ? Backward : Forward; }

namespace Sharpness {
inline constexpr int Smooth = 0;
inline constexpr int Unknown = 2;
}  // namespace Sharpness

/// A link to a record that does not exist is reported by the accessor that follows it, and leads to record 0.
class TopologyView {
 public:
  /// The support of the dummy twin of a free edge; that of a link along a pole is another negative value.
  static constexpr int kFreeSupport = -1;

  /// The tables must be loaded.
  explicit TopologyView(RukTopoloAccess& tables) : tables_(&tables) {}

  RukTopoloAccess& tables() const { return *tables_; }
  /// Null, with a report, when the load has failed.
  RukMacgeoAccess* geometry() const;
  /// The topology library's context of a loaded body; 0 for any other.
  int contextOf(Element body) const;
  /// The record of an element, and 0 when it has none or the look-up fails.
  int recordOf(Element element) const;

  int edgeCount() const { return tables_->edges_.size(); }
  bool hasEdge(int edge) const { return tables_->edges_.has(edge); }
  bool hasFace(int face) const { return tables_->faces_.has(face); }
  bool hasLoop(int loop) const { return tables_->loops_.has(loop); }

  /// The faces of a domain, and those of the first domain of a volume.
  std::vector<int> facesOfDomain(int domain) const;
  std::vector<int> facesOfVolume(int volume) const;
  /// The edge records of a face, loop by loop.
  std::vector<int> edgesOf(int face) const;

  Element linkOf(int edge) const { return tables_->Getiajel(edge); }
  int twin(int edge) const { return tables_->Geti4ajum(edge); }
  int neighbour(int edge, Direction way) const {
    return way == Forward ? tables_->Geti4asui(edge) : tables_->Geti4aprc(edge);
  }
  int faceOf(int edge) const { return tables_->Geti4anf(edge); }
  /// 0 across a free edge.
  int faceAcross(int edge) const { return faceOf(twin(edge)); }
  /// Whether an edge lies on the border of an open body: its twin is a dummy, on no face.
  bool isFree(int edge) const { return tables_->Geti4as1(twin(edge)) == kFreeSupport; }
  int senseOf(int edge) const { return tables_->Geti2asns(edge); }
  /// +1 when the normal of the surface under the edge's face points out of the material, else -1.
  int faceSenseAt(int edge) const { return tables_->Geti2for(faceOf(edge)); }
  int sharpness(int edge) const { return hasEdge(edge) ? tables_->Geti2avif(edge) : Sharpness::Unknown; }
  int roleOf(int edge) const { return hasEdge(edge) ? tables_->Geti2arol(edge) : 0; }
  double angleAt(int edge) const { return tables_->Getangvif(edge); }

  /// The CurveEnd that a walk in that direction reaches last.
  int endAhead(int edge, Direction way) const { return senseOf(edge) == way ? CurveEnd::End : CurveEnd::Start; }
  int zoneOf(int edge) const { return tables_->Geti4azm(edge); }
  int extremityAt(int edge, int end) const { return tables_->Geti4pext(tables_->Geti4aex(edge, end)); }

 private:
  RukTopoloAccess* tables_;
};

}  // namespace yelt::breps
