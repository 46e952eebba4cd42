#include "standin/topology/face.h"

#include <algorithm>

#include "platform/entities.h"
#include "standin/geometry/numerics.h"
#include "standin/geometry/records.h"

namespace yelt::standin {
namespace {

/// Block 2 of a face starts with this. A 32-bit size for each loop follows, then a 32-bit sense for each link.
struct FaceHead {
  std::int16_t loopCount;
  std::int16_t reserved[3];
};

/// The senses of a body's faces: this head, then a byte for each face, set for +1.
struct SensesHead {
  std::int16_t domainCount;
  std::int16_t faceCount;
  std::int32_t reserved;
};
constexpr std::uint8_t kForward = 255;

constexpr int kSkinStateBlock = 31;

// A piece keeps its labels in block 2.
int sensesBlockOf(int type) { return ElementType::isForm(type) ? Block::Senses : Block::Header; }

void accumulate(Moments& sums, const Vec3& p, double measure, double first, double second) {
  sums.measure += measure;
  sums.first += first * p;
  sums.squares += second * Vec3{p.x * p.x, p.y * p.y, p.z * p.z};
  sums.products += second * Vec3{p.y * p.z, p.x * p.z, p.x * p.y};
}

// Integrates along u within one cell. By the divergence theorem a monomial of degree d has the same integral over
// the cone as it has over the face when weighted with the flux of p, divided by d + 3.
void integrateAlongU(const Surface& surface, Cell cell, double from, Vec2 to, double weight, const Vec3& reference,
                     Face::Integrals& sums) {
  for (const GaussNode& node : gaussNodes()) {
    const SurfaceJet jet = surface.jet(cell, {from + node.t * (to.x - from), to.y});
    const Vec3 p = jet.point - reference;
    const Vec3 normal = cross(jet.du, jet.dv);
    const double share = weight * node.weight * (to.x - from);
    const double area = share * length(normal);
    const double flux = share * dot(p, normal);
    accumulate(sums.overArea, p, area, area, area);
    accumulate(sums.overCone, p, flux / 3, flux / 4, flux / 5);
  }
}

// Besides the boundary, extremes can lie where a coordinate is stationary, or on a corner between patches.
template <class Accept>
void addInnerExtremes(const Surface& surface, const Window& window, Box& box, Accept accept) {
  const Cell first = surface.cellAt(window.low), last = surface.cellAt(window.high);
  for (int column : Numbers{first.column, last.column})
    for (int row : Numbers{first.row, last.row}) {
      const Patch patch = surface.patch({column, row});
      std::vector<Vec2> candidates = patch.stationaryPoints();
      if (column > first.column && row > first.row) candidates.push_back({0, 0});
      for (Vec2 uv : candidates)
        if (accept(gridPoint({column, row}, uv))) box.add(patch.point(uv));
    }
}

void addArc(Box& box, const Polynomial& arc) {
  std::vector<double> coordinates;
  appendCoordinates(coordinates, arc, 3);
  const int order = static_cast<int>(arc.size());
  const auto addPoint = [&](double t) { box.add(valueAt(arc, t)); };
  addPoint(0);
  addPoint(1);
  for (int axis = 0; axis < 3; ++axis)
    forEachSignChange(
        0, 1, [&](double t) { return jetOf(&coordinates[std::size_t(axis) * order], order, t).first; }, addPoint);
}

}  // namespace

std::optional<StoredLoops> StoredLoops::of(Element face) {
  if (typeOfElement(face) != ElementType::Face) return {};
  const std::vector<Entity::Parent>& links = entity(face).parents;
  BlockReader reader{storedBlock(face, Block::Header)};
  const Table<const int> sizes = reader.nextTable<int>(reader.next<FaceHead>().loopCount);
  const Table<const int> senses = reader.nextTable<int>(static_cast<int>(links.size()));
  if (!reader.ok() || sizes.empty()) return {};

  int left = senses.size();
  for (int size : sizes) {
    if (size < 1 || size > left) return {};
    left -= size;
  }
  if (left != 0) return {};
  return StoredLoops{sizes, senses, {links.data(), senses.size()}};
}

std::optional<Face> Face::of(Element element) {
  const std::optional<StoredLoops> stored = StoredLoops::of(element);
  if (!stored) return {};

  Face face;
  face.surfaceElement_ = surfaceOf(element);
  int rank = 0;
  face.loops_.reserve(stored->sizes.size());
  for (int size : stored->sizes) {
    Loop& loop = face.loops_.emplace_back();
    loop.reserve(size);
    while (std::ssize(loop) < size) {
      const Use link = stored->link(++rank);
      const std::optional<Curve> curve = Curve::of(link.element);
      if (!curve || curve->type() != ElementType::Link || surfaceOf(link.element) != face.surfaceElement_) return {};
      loop.push_back({link, *curve});
    }
  }
  return face;
}

template <class Visit>
void Face::forEachSpan(Visit visit) const {
  for (const Loop& loop : loops_)
    for (const Link& link : loop)
      for (const Span& span : link.curve.portion().spans()) visit(link, span);
}

Window Face::window() const {
  Box reach = Box::empty();
  for (const Link& link : loops_.front())
    for (CellArc arc : link.curve.cellShape()) {
      arc.uv.front() += Vec3{1.0 * arc.cell.column, 1.0 * arc.cell.row, 0};
      addArc(reach, arc.uv);
    }
  return {{reach.xMin, reach.yMin}, {reach.xMax, reach.yMax}};
}

Box Face::box() const {
  Box box = Box::empty();
  for (const Loop& loop : loops_) {
    for (const Link& link : loop) box.addBox(link.curve.box());
    if (surface().isPlane()) return box;  // its holes lie within its outer loop
  }
  addInnerExtremes(surface(), window(), box, [this](Vec2 point) { return contains(point); });
  return box;
}

std::vector<double> Face::crossings(double v) const {
  std::vector<double> found;
  for (const Loop& loop : loops_) {
    // Neighbouring arcs meet only to rounding, and the line may pass between their ends.
    std::vector<Vec2> ends;
    for (const Link& link : loop) {
      const std::size_t before = ends.size();
      for (const Span& span : link.curve.portion().spans()) {
        const auto at = [&](double t) {
          const CellPoint at = link.curve.cellPoint({span.arc, t});
          return gridPoint(at.cell, at.uv);
        };
        forEachSignChange(
            span.from, span.to, [&](double t) { return at(t).y - v; }, [&](double t) { found.push_back(at(t).x); });
        ends.insert(ends.end(), {at(span.from), at(span.to)});
      }
      if (link.sense < 0) std::reverse(ends.begin() + static_cast<std::ptrdiff_t>(before), ends.end());
    }
    for (std::size_t i = 1; i < ends.size(); i += 2)
      if ((ends[i].y < v) != (ends[(i + 1) % ends.size()].y < v)) found.push_back(ends[i].x);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool Face::contains(Vec2 gridPoint) const {
  const std::vector<double> found = crossings(gridPoint.y);
  return (std::lower_bound(found.begin(), found.end(), gridPoint.x) - found.begin()) % 2 == 1;
}

std::optional<Vec2> Face::innerPoint() const {
  const Window around = window();
  std::optional<Vec2> best;
  double longest = 0;
  // Uneven levels, so as not to run along an edge of a regular shape.
  for (double level : {0.4871, 0.2633, 0.7417}) {
    const double v = around.low.y + level * (around.high.y - around.low.y);
    const std::vector<double> found = crossings(v);
    for (std::size_t i = 0; i + 1 < found.size(); i += 2)
      if (found[i + 1] - found[i] > longest) {
        longest = found[i + 1] - found[i];
        best = {(found[i] + found[i + 1]) / 2, v};
      }
  }
  return best;
}

// Green's theorem: the integral of f over the face is that of F dv around its boundary, where F integrates f along u
// from any fixed value. So trimmed faces need no meshing.
Face::Integrals Face::integrate(const Vec3& reference) const {
  const Vec2 corner = window().low;
  const int firstColumn = surface().cellAt(corner).column;
  Integrals sums;
  forEachSpan([&](const Link& link, const Span& span) {
    for (const GaussNode& node : gaussNodes()) {
      const CellJet at = link.curve.cellJet({span.arc, span.from + node.t * (span.to - span.from)});
      const double weight = link.sense * node.weight * (span.to - span.from) * at.first.y;
      if (weight == 0) continue;
      if (surface().isPlane()) {
        integrateAlongU(surface(), at.cell, corner.x - 1, at.uv, weight, reference, sums);
        continue;
      }
      // F is counted from the start of the first column, backwards for an arc along the far side of the one before.
      for (int column : Numbers{firstColumn, at.cell.column - 1})
        integrateAlongU(surface(), {column, at.cell.row}, 0, {1, at.uv.y}, weight, reference, sums);
      integrateAlongU(surface(), at.cell, at.cell.column < firstColumn ? 1 : 0, at.uv, weight, reference, sums);
    }
  });
  return sums;
}

Box boxOf(const Surface& surface) {
  Box box = Box::empty();
  for (int column : oneTo(surface.columns()))
    for (int row : oneTo(surface.rows())) {
      const PatchShape patch = surface.patch({column, row}).shape();
      for (double side : {0.0, 1.0}) {
        addArc(box, patch.alongU(side));
        addArc(box, patch.alongV(side));
      }
    }
  addInnerExtremes(surface, {{1, 1}, {surface.columns() + 1.0, surface.rows() + 1.0}}, box, [](Vec2) { return true; });
  return box;
}

// A face's first parent is a link, and a link's first parent is its surface.
Element surfaceOf(Element element) {
  int type = typeOfElement(element);
  if (type == ElementType::Face) {
    platform::lecpa2(Element{element}, 1, element);
    type = typeOfElement(element);
  }
  if (type != ElementType::Link) return 0;
  platform::lecpa2(Element{element}, 1, element);
  return element;
}

bool isSmooth(Element edge) {
  constexpr double kTangentAngle = 1e-3;
  // The first two links on the edge's ring stand for its two sides.
  Element first = 0, second = 0;
  if (platform::lecchn(Chain::EdgeLinks, edge, 0, first) != 0) return false;
  if (platform::lecchn(Chain::EdgeLinks, edge, first, second) != 0) return false;
  const std::optional<Curve> one = Curve::of(first), other = Curve::of(second);
  if (!one || !other) return false;
  for (double fraction : {0.1, 0.5, 0.9}) {
    const Vec3 normal = one->surfaceNormal(one->portion().at(fraction));
    if (length(cross(normal, other->surfaceNormal(other->portion().at(fraction)))) > kTangentAngle) return false;
  }
  return true;
}

Element createFace(const std::vector<LoopUses>& loops) {
  const Element face = create(ElementType::Face);
  entity(face).visual = kShownVisual;
  std::vector<int> words(sizeof(FaceHead) / sizeof(int));
  const FaceHead head{static_cast<std::int16_t>(loops.size()), {}};
  std::memcpy(words.data(), &head, sizeof head);
  for (const LoopUses& loop : loops) words.push_back(static_cast<int>(loop.size()));
  for (const LoopUses& loop : loops)
    for (const Use& link : loop) {
      addParent(face, link.element);
      words.push_back(link.sense);
    }
  setBlock(face, Block::Header, words);
  return face;
}

int senseInBody(Element body, int rank) {
  const int type = typeOfElement(body);
  if (type == ElementType::Face) return rank == 1;
  if (type != ElementType::Volume && type != ElementType::Skin && !ElementType::isForm(type)) return 0;
  if (rank < 1 || rank > std::ssize(entity(body).parents)) return 0;
  const auto* flag =
      storedBlock(body, sensesBlockOf(type)).record<std::uint8_t>(std::int64_t{sizeof(SensesHead)} + rank - 1);
  return !flag ? 0 : *flag != 0 ? 1 : -1;
}

std::optional<std::vector<Use>> facesOf(Element body) {
  const int type = typeOfElement(body);
  if (type == ElementType::Face) return {{{body, 1}}};
  if (type != ElementType::Volume && type != ElementType::Skin && !ElementType::isForm(type)) return {};

  std::vector<Use> faces;
  for (const Entity::Parent& parent : entity(body).parents) {
    const int sense = senseInBody(body, static_cast<int>(faces.size()) + 1);
    if (sense == 0 || typeOfElement(parent.element) != ElementType::Face) return {};
    faces.push_back({parent.element, sense});
  }
  return faces;
}

Element createBody(int type, const std::vector<Use>& faces, int subtype) {
  const Element body = create(type, subtype);
  entity(body).visual = kShownVisual;
  const SensesHead head{1, static_cast<std::int16_t>(faces.size()), 0};
  std::vector<std::uint8_t> senses(sizeof head);
  std::memcpy(senses.data(), &head, sizeof head);
  for (const Use& face : faces) {
    addParent(body, face.element);
    senses.push_back(face.sense > 0 ? kForward : 0);
  }
  setBlock(body, sensesBlockOf(type), senses);
  if (type == ElementType::Skin) setBlock(body, kSkinStateBlock, std::vector<std::int16_t>{0});
  return body;
}

}  // namespace yelt::standin
