/*
 * Collects vertices, faces and loops in growing vectors, then lays them out as one packed record.
 * Loops are held as runs of edge numbers, which edgeBetween hands out at first use, so polygons
 * that share a side share its edge. A loop joins the latest face and its normal is measured at
 * once, so its vertices and its face must exist before it is added. finish works out the full size
 * before it allocates, and returns an empty solid when a count or a face is too large for the
 * format.
 */
#include "faceted/packed_solid_writer.h"

#include <algorithm>

namespace yelt {

int PolySolidWriter::addVertex(const Vec3& point) {
  vertices_.push_back(point);
  return static_cast<int>(vertices_.size());
}

void PolySolidWriter::beginFace(int irel, int key, int attribute) { faces_.push_back({irel, key, attribute, {}}); }

void PolySolidWriter::addLoop(const std::vector<Ring>& rings) {
  const Vec3 normal = normalOf(rings.front());
  // A loop with holes counts as not convex, whatever the shape of its outer ring.
  Loop loop{normal, rings.size() == 1 && isConvex(rings.front(), normal), {}};
  for (const Ring& ring : rings) {
    std::vector<int>& run = loop.runs.emplace_back();
    // The remainder closes the ring: of four vertices, the last side runs from ring[3] to ring[0].
    for (std::size_t i = 0; i < ring.size(); ++i) run.push_back(edgeBetween(ring[i], ring[(i + 1) % ring.size()]));
  }
  faces_.back().loops.push_back(std::move(loop));
}

void PolySolidWriter::markEdge(int a, int b, int mark) {
  // A pair not seen before gets its edge here, so marking ahead of the loops also settles that
  // edge's number.
  const int number = edgeBetween(a, b);
  edges_[number - 1].mark = word(mark);
}

OwnedPolySolid PolySolidWriter::finish() const {
  if (std::max({vertices_.size(), edges_.size(), faces_.size()}) > PackedPolySolid::kMaxCount) return {};
  // Units count from 1, hence the final 1: eight vertices take 24 units, which puts the table at
  // kHeadUnits + 25 plus the units of the faces. The allocation below takes the 1 off again.
  int edgeTableUnit = PackedPolySolid::kHeadUnits + 3 * static_cast<int>(vertices_.size()) + 1;
  for (const Face& face : faces_) {
    if (face.units() > PackedPolySolid::kMaxCount) return {};
    edgeTableUnit += face.units();
  }

  OwnedPolySolid solid{edgeTableUnit - 1 + PackedPolySolid::edgeTableUnits(static_cast<int>(edges_.size()))};
  solid->vertexCount = word(vertices_.size());
  solid->faceCount = word(faces_.size());
  solid->edgeCount = word(edges_.size());
  solid->edgeTableUnit = edgeTableUnit;
  solid->format = PackedPolySolid::kMesherFormat;
  solid->box = FloatBox::empty();
  for (const Vec3& vertex : vertices_) solid->box.add(vertex);

  std::copy(vertices_.begin(), vertices_.end(), solid->vertices().begin());
  auto face = faces_.begin();
  for (PolyFace& record : solid->faces()) write(*face++, record);
  std::copy(edges_.begin(), edges_.end(), solid->edges().begin());
  return solid;
}

int PolySolidWriter::Loop::units() const {
  std::size_t edges = 0;
  for (const std::vector<int>& run : runs) edges += run.size();
  return PolyLoop::unitsFor(static_cast<int>(runs.size()), static_cast<int>(edges));
}

int PolySolidWriter::Face::units() const {
  int total = PolyFace::kHeadUnits;
  for (const Loop& loop : loops) total += loop.units();
  return total;
}

int PolySolidWriter::edgeBetween(int a, int b) {
  // The ordered pair is the key, so 5 to 2 and 2 to 5 give one number; the edge keeps the
  // direction that came first.
  const auto [entry, isNew] = edgeNumbers_.try_emplace(std::minmax(a, b), static_cast<int>(edges_.size()) + 1);
  if (isNew) edges_.push_back({word(a), word(b), 0});
  return entry->second;
}

// The sum of a fan's areas, which is right for any simple polygon, convex or not.
Vec3 PolySolidWriter::normalOf(const Ring& ring) const {
  const Vec3& origin = vertices_[ring.front() - 1];
  Vec3 sum;
  for (std::size_t i = 2; i < ring.size(); ++i)
    sum += cross(vertices_[ring[i - 1] - 1] - origin, vertices_[ring[i] - 1] - origin);
  return normalized(sum);
}

bool PolySolidWriter::isConvex(const Ring& ring, const Vec3& normal) const {
  const auto corner = [&](std::size_t i) { return vertices_[ring[i % ring.size()] - 1]; };
  // A corner on a straight side gives 0 and passes.
  for (std::size_t i = 0; i < ring.size(); ++i)
    if (dot(cross(corner(i + 1) - corner(i), corner(i + 2) - corner(i + 1)), normal) < 0) return false;
  return true;
}

void PolySolidWriter::write(const Face& face, PolyFace& record) {
  record.units = word(face.units());
  record.loopCount = word(face.loops.size());
  record.attribute = face.attribute;
  record.irel = word(face.irel);
  record.key = word(face.key);

  auto loop = face.loops.begin();
  for (PolyLoop& loopRecord : record.loops()) {
    loopRecord.units = word(loop->units());
    loopRecord.runCount = word(loop->runs.size());
    loopRecord.attribute = word((face.attribute & 0xFF) | (loop->convex ? PolyLoop::kConvexBits : 0));
    loopRecord.normal = loop->normal;
    auto run = loop->runs.begin();
    for (PolyRun& runRecord : loopRecord.runs()) {
      runRecord.edgeCount = word(run->size());
      std::transform(run->begin(), run->end(), runRecord.edges().begin(), word<int>);
      ++run;
    }
    ++loop;
  }
}

}  // namespace yelt
