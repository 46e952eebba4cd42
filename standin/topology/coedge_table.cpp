/*
 * Builds the adjacency of a set of faces by numbering their links as coedges and tying these
 * together. Loops are laid down first, then opposite uses of an edge become twins, ends that meet
 * become one point, and free sides get dummies. Each step reads what the ones before it wrote, and
 * the queries expect the finished table.
 */
#include "standin/topology/coedge_table.h"

#include <unordered_map>

#include "standin/topology/disjoint_sets.h"

namespace yelt::standin {

std::optional<CoedgeTable> CoedgeTable::of(const std::vector<Use>& faces) {
  CoedgeTable table;
  table.faces_.reserve(faces.size());
  for (const Use& use : faces) {
    std::optional<Face> face = Face::of(use.element);
    if (!face) return {};
    table.faces_.push_back({use, std::move(*face), 0});
  }
  std::size_t loops = 0, links = 0;
  for (const FaceRecord& face : table.faces_)
    for (const Face::Loop& loop : face.geometry.loops()) {
      ++loops;
      links += loop.size();
    }
  table.loops_.reserve(loops);
  table.coedges_.reserve(links);  // a closed body adds no dummies
  for (int number : table.faces().numbers()) {
    FaceRecord& face = table.faces_[number - 1];
    face.firstLoop = table.loops().size() + 1;
    for (const Face::Loop& loop : face.geometry.loops()) table.addLoop(loop, number, face.sense);
  }
  table.pairTwins();
  // Must run before the dummies exist: vertices_ gets two records for each coedge present, and
  // realCoedgeCount relies on that.
  table.joinVertices();
  table.addDummies();
  return table;
}

void CoedgeTable::addLoop(const Face::Loop& links, int face, int faceSense) {
  const int first = coedges().size() + 1;
  const int count = static_cast<int>(links.size());
  loops_.push_back({face, first});
  for (int i = 0; i < count; ++i) {
    // A reversed face is walked backwards with its senses flipped: a+, b+, c- becomes c+, b-, a-.
    const Face::Link& link = links[faceSense > 0 ? i : count - 1 - i];
    coedges_.push_back({link.element, edgeOf(link.element), &link.curve, link.sense * faceSense, face, loops().size(),
                        first + (i + count - 1) % count, first + (i + 1) % count, 0});
  }
}

// Only uses of opposite sense are paired, so that every turn around a vertex is well defined.
void CoedgeTable::pairTwins() {
  std::unordered_map<Element, int> waiting;  // by edge times sense
  for (int number : coedges().numbers()) {
    const Element use = at(number).edge * at(number).sense;
    if (use == 0) continue;
    if (const auto opposite = waiting.find(-use); opposite != waiting.end()) {
      at(number).twin = opposite->second;
      at(opposite->second).twin = number;
      waiting.erase(opposite);
    } else {
      // A second use of the same sense does not replace the one waiting. Of +7, +7, -7 the first
      // and third pair up, and the second is left for a dummy.
      waiting.emplace(use, number);
    }
  }
}

// Points are told by adjacency alone, so no tolerance can merge two that are distinct.
void CoedgeTable::joinVertices() {
  const int count = 2 * coedges().size();
  DisjointSets points{count};
  for (int number : coedges().numbers()) {
    const Coedge& coedge = at(number);
    points.join(exitVertex(number), entryVertex(coedge.next));
    if (coedge.twin != 0) points.join(exitVertex(number), entryVertex(coedge.twin));
    // A link without an edge counts as a single point, so its two ends are joined.
    if (coedge.edge == 0) points.join(startVertex(number), endVertex(number));
  }

  vertices_.resize(count);
  for (int vertex = count; vertex >= 1; --vertex) vertices_[vertex - 1] = {points.leastOf(vertex), vertex};
  // Splices each record in right after the first of its point. Going downwards leaves the ring in
  // rising order: for 1, 3 and 5 it runs 1, 3, 5, 1.
  for (int vertex = count; vertex >= 1; --vertex)
    std::swap(vertices_[vertex - 1].next, vertices_[vertices_[vertex - 1].point - 1].next);
}

void CoedgeTable::addDummies() {
  const int realCount = coedges().size();
  for (int number : oneTo(realCount)) {
    if (at(number).twin != 0) continue;
    coedges_.push_back({.sense = -at(number).sense, .twin = number});
    at(number).twin = coedges().size();
  }
  for (int dummy : Numbers{realCount + 1, coedges().size()}) {
    int onward = at(at(dummy).twin).next;
    while (at(onward).twin <= realCount) onward = at(at(onward).twin).next;
    at(dummy).previous = at(onward).twin;
    at(at(onward).twin).next = dummy;
  }
}

bool CoedgeTable::isClosed() const {
  return std::none_of(coedges_.begin(), coedges_.end(), [this](const Coedge& coedge) {
    // Asks for the edge anew instead of reading the stored one. Dummies beside links without an
    // edge do not count.
    return coedge.isDummy() && edgeOf(coedges()[coedge.twin].link) != 0;
  });
}

double CoedgeTable::angleAt(int number) const {
  const Coedge& coedge = coedges()[number];
  const Coedge& twin = coedges()[coedge.twin];
  if (coedge.isDummy() || twin.isDummy()) return 0;

  const auto outward = [this](const Coedge& side) {
    return faces()[side.face].sense * side.curve->surfaceNormal(side.curve->portion().at(0.5));
  };
  const Vec3 along = coedge.sense * normalized(coedge.curve->jet(coedge.curve->portion().at(0.5)).first);
  const Vec3 from = outward(coedge), to = outward(twin);
  // Both arguments scale alike with the normals' lengths, so only along needs to be of unit
  // length. Perpendicular faces at a convex edge give pi/2.
  return std::atan2(dot(cross(from, to), along), dot(from, to));
}

}  // namespace yelt::standin
