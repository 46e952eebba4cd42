// The adjacency of a set of faces, worked out once for every reader of topology.
#pragma once

#include <optional>
#include <vector>

#include "standin/topology/face.h"
#include "support/table.h"

namespace yelt::standin {

/// Records are numbered from 1, and 0 is none. A face's loops, and a loop's coedges, have consecutive numbers.
class YELT_HOST_API CoedgeTable {
 public:
  struct FaceRecord : Use {
    Face geometry;
    int firstLoop;
  };

  struct LoopRecord {
    int face;
    int firstCoedge;
  };

  /// One use of an edge by a loop, which has its face on the left as seen from outside the material. The twin of a
  /// coedge that no other face of the set answers is a dummy: it has no link, face or loop, runs the other way, and
  /// forms a ring with the other dummies of its border.
  struct Coedge {
    Element link = 0;
    Element edge = 0;  ///< of the link when the table was made; 0 for a dummy, or a link that has none
    const Curve* curve = nullptr;
    int sense = 1;  ///< +1 when the loop follows the curve
    int face = 0;
    int loop = 0;
    int previous = 0;
    int next = 0;
    int twin = 0;

    bool isDummy() const { return link == 0; }
  };

  /// Each real coedge has two of these, for the start and the end of its curve; a dummy has its twin's.
  struct VertexRecord {
    int point;  ///< the first record that stands for the same point
    int next;   ///< on the ring of those records
  };

  /// None when a face is not sound. Takes time in proportion to the number of links.
  static std::optional<CoedgeTable> of(const std::vector<Use>& faces);

  CoedgeTable() = default;
  CoedgeTable(CoedgeTable&&) = default;  // no copies: the coedges point into the faces
  CoedgeTable& operator=(CoedgeTable&&) = default;

  Table<const FaceRecord> faces() const { return tableOf(faces_); }
  Table<const LoopRecord> loops() const { return tableOf(loops_); }
  /// The real ones first.
  Table<const Coedge> coedges() const { return tableOf(coedges_); }
  Table<const VertexRecord> vertices() const { return tableOf(vertices_); }
  int realCoedgeCount() const { return static_cast<int>(vertices_.size()) / 2; }

  int startVertex(int coedge) const { return endVertex(coedge) - 1; }
  int endVertex(int coedge) const { return 2 * (coedges()[coedge].isDummy() ? coedges()[coedge].twin : coedge); }
  /// The vertex at which the loop enters the coedge, and the one at which it leaves.
  int entryVertex(int coedge) const { return coedges()[coedge].sense > 0 ? startVertex(coedge) : endVertex(coedge); }
  int exitVertex(int coedge) const { return coedges()[coedge].sense > 0 ? endVertex(coedge) : startVertex(coedge); }
  static int coedgeOfVertex(int vertex) { return (vertex + 1) / 2; }

  /// Whether every edge has a face of the set on both sides.
  bool isClosed() const;
  /// The turn from the outward normal of a coedge's face to its twin's, halfway along: positive at a convex edge.
  /// It is 0 at a free edge.
  double angleAt(int coedge) const;

 private:
  template <class T>
  static Table<const T> tableOf(const std::vector<T>& records) {
    return {records.data(), static_cast<int>(records.size())};
  }
  Coedge& at(int coedge) { return coedges_[coedge - 1]; }

  void addLoop(const Face::Loop& links, int face, int faceSense);
  void pairTwins();
  void joinVertices();
  void addDummies();

  std::vector<FaceRecord> faces_;
  std::vector<LoopRecord> loops_;
  std::vector<Coedge> coedges_;
  std::vector<VertexRecord> vertices_;
};

}  // namespace yelt::standin
