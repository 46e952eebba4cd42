// Faces and skins made on the library's behalf: over a surface, as copies, and sewn into sets.
#include <algorithm>
#include <unordered_map>

#include "platform/topology.h"
#include "standin/answers.h"
#include "standin/state.h"
#include "standin/topology/disjoint_sets.h"
#include "standin/topology/face_maker.h"
#include "standin/topology/lists.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using standin::answer;
using standin::Curve;
using standin::CurveIndex;
using standin::Face;
using standin::Frame;
using standin::SurfaceShape;
using standin::typeOfElement;
using standin::Use;

namespace {

// The bounds of the faces along one parameter. A closed surface is cut in two, since a face may have no seam.
std::vector<double> cutsAlong(const SurfaceShape& shape, int axis) {
  // Parameters count cells from 1, so a shape of 3 columns runs from 1 to 4.
  const Vec2 low{1, 1}, high{shape.columns + 1.0, shape.rows + 1.0};
  // With one coordinate pinned, these ends describe the two opposite borders: the iso curve at the
  // start of the axis and the one at its end, each running along the other parameter.
  Vec2 firstEnd = high, lastStart = low;
  firstEnd[axis] = low[axis];
  lastStart[axis] = high[axis];
  const CurveIndex::Points first = CurveIndex::pointsOf(shape.isoCurve(low, firstEnd).inSpace);
  CurveIndex borders{pointTolerance()};
  borders.add(first, 1);
  // The surface is closed along the axis when its two borders coincide in space. A border shrunk
  // to a point, as at a pole, is no seam and leads to no cut.
  if (borders.isPoint(first) || !borders.find(CurveIndex::pointsOf(shape.isoCurve(lastStart, high).inSpace)))
    return {low[axis], high[axis]};
  const double middle = (low[axis] + high[axis]) / 2;
  // Cuts on a cell border where there is one inside: 3 columns give a middle of 2.5, cut at 2. A
  // single column has its middle at 1.5 and keeps it, since rounding down to 1 would leave the
  // first half empty.
  return {low[axis], middle > 2 ? std::floor(middle) : middle, high[axis]};
}

// Adds up how far the axes are from unit length and from right angles to each other. Mirrored
// frames pass, and the translation plays no part.
bool keepsLengths(const Frame& frame) {
  const double distortion = std::abs(squaredLength(frame.x) - 1) + std::abs(squaredLength(frame.y) - 1) +
                            std::abs(squaredLength(frame.z) - 1) + std::abs(dot(frame.x, frame.y)) +
                            std::abs(dot(frame.y, frame.z)) + std::abs(dot(frame.z, frame.x));
  return distortion < 1e-9;
}

// A plane is remade from its frame alone. For other surfaces the shape is dereferenced unchecked,
// so the caller must already have read `surface` from this very element.
Element copySurface(Element element, const standin::Surface& surface, const Frame& frame) {
  if (surface.isPlane()) return standin::createPlane(frame * surface.frame());
  return standin::createSurface(placed(*standin::shapeOfSurface(element), frame), typeOfElement(element));
}

Element copyFace(const Face& face, const Frame& frame) {
  // All links of the copy lie on this one new surface, so it is made before the loops.
  const Element surface = copySurface(face.surfaceElement(), face.surface(), frame);
  std::vector<standin::LoopUses> loops;
  for (const Face::Loop& loop : face.loops()) {
    standin::LoopUses& copies = loops.emplace_back();
    for (const Face::Link& link : loop) {
      const std::optional<Curve> edge = Curve::of(standin::edgeOf(link.element));
      // The space curve of an edge is moved by the frame, whereas the link's curve below is copied
      // as it is, because placing a surface leaves its parameters alone. An edge without a curve
      // is passed on as 0.
      const Element edgeCopy = edge ? standin::edgeOf(standin::createCurve(placed(edge->shape(), frame))) : 0;
      copies.push_back({standin::createLink(surface, link.curve.cellShape(), edgeCopy), link.sense});
    }
  }
  return standin::createFace(loops);
}

/// A link of the face at a position, from 1, in a list.
struct ListedLink : Use {
  int position;
};

/// Calls `meet(earlier, later, sense)` for links of the faces that coincide; the sense is -1 when their curves run
/// against each other. False when an element is no sound face.
template <class Meet>
bool forEachMeeting(Table<const Element> faces, Meet meet) {
  // `index` finds links by the points of their curves, and `known` gives back the face position
  // for the link found. Both are filled together, which is what lets `known.at` succeed.
  CurveIndex index{pointTolerance()};
  std::unordered_map<Element, ListedLink> known;
  for (int position : faces.numbers()) {
    const std::optional<Face> face = Face::of(faces[position]);
    // Links of earlier faces may already have been reported by now, so whatever `meet` has
    // gathered is incomplete.
    if (!face) return false;
    for (const Face::Loop& loop : face->loops())
      for (const Face::Link& link : loop) {
        const CurveIndex::Points points = CurveIndex::pointsOf(link.curve);
        // Links shrunk to a point bound no common edge and would otherwise join faces that merely
        // touch there.
        if (index.isPoint(points)) continue;
        // A link that meets an earlier one is not indexed itself, so a third coinciding link is
        // again reported against the first.
        if (const std::optional<Use> earlier = index.find(points)) {
          meet(known.at(earlier->element), ListedLink{link, position}, earlier->sense);
        } else {
          index.add(points, link.element);
          known.emplace(link.element, ListedLink{link, position});
        }
      }
  }
  return true;
}

// Two free links come to share the first one's edge when they run the same way and their faces agree in orientation,
// as copies of twins do.
void sew(Table<const Element> faces, Table<const int> senses) {
  forEachMeeting(faces, [&](const ListedLink& earlier, const ListedLink& later, int sense) {
    const Element kept = standin::edgeOf(earlier.element), dropped = standin::edgeOf(later.element);
    // Neighbours that agree in orientation run through their common edge in opposite directions,
    // counting link sense times face sense. With both faces at 1, links of 1 and -1 qualify and
    // links of 1 and 1 do not.
    const bool opposed = earlier.sense * senses[earlier.position] == -later.sense * senses[later.position];
    // An edge with one link is still free. Once sewn, the kept edge has two, so a further
    // coinciding link stays apart.
    if (sense < 0 || !opposed || standin::linksOf(kept).size() != 1 || standin::linksOf(dropped).size() != 1) return;
    standin::appendToChain(Chain::EdgeLinks, kept, later.element);
    if (const Element curve = standin::curveOf(dropped)) standin::erase(curve);
  });
}

}  // namespace

// Gives one face, or two along each closed parameter, so `faces` needs room for four. A surface of
// 4 columns and 2 rows closed along the columns gives the windows (1, 1) to (3, 3) and (3, 1) to
// (5, 3).
int crefas(const Element& surface, int& count, Element* faces, int& error) {
  count = 0;
  const std::optional<SurfaceShape> shape = standin::shapeOfSurface(surface);
  if (!shape) return answer(Status::WrongType, error);
  if (!standin::mayAllocate()) return answer(Status::NoMemory, error);

  const std::vector<double> us = cutsAlong(*shape, 0), vs = cutsAlong(*shape, 1);
  standin::FaceMaker maker;
  for (std::size_t i = 1; i < us.size(); ++i)
    for (std::size_t j = 1; j < vs.size(); ++j) {
      faces[count] = maker.windowFace(surface, {{us[i - 1], vs[j - 1]}, {us[i], vs[j]}});
      standin::entity(faces[count++]).visual = standin::entity(surface).visual;
    }
  return answer(Status::Ok, error);
}

// All the faces are checked before the skin is made, so a refused call creates nothing. A sense of
// 0 counts as 1.
int creski(const int& count, const Element* faces, const int* senses, Element& skin, int& error) {
  skin = 0;
  if (count < 1) return answer(Status::BadArgument, error);
  std::vector<Use> uses;
  for (int i = 0; i < count; ++i) {
    if (typeOfElement(faces[i]) != ElementType::Face) return answer(Status::WrongType, error);
    uses.push_back({faces[i], senses[i] < 0 ? -1 : 1});
  }
  if (!standin::mayAllocate()) return answer(Status::NoMemory, error);
  skin = standin::createBody(ElementType::Skin, uses);
  return answer(Status::Ok, error);
}

int dpelfn(const Element& element, const double* placement, Element& copy, int& error) {
  // `copy` may be the caller's same variable as `element`; the designation is saved before `copy`
  // is cleared.
  const Element original = element;
  copy = 0;
  // The doubles are read in place, so they must be laid out exactly as a Frame.
  const Frame& frame = *reinterpret_cast<const Frame*>(placement);
  const std::optional<Face> face = Face::of(original);
  const std::optional<standin::Surface> surface = face ? face->surface() : standin::Surface::of(original);
  if (!surface) return answer(Status::WrongType, error);
  // A plane's parameters are lengths.
  if (surface->isPlane() && !keepsLengths(frame)) return answer(Status::BadArgument, error);
  if (!standin::mayAllocate()) return answer(Status::NoMemory, error);

  copy = face ? copyFace(*face, frame) : copySurface(original, *surface, frame);
  standin::entity(copy).visual = standin::entity(original).visual;
  return answer(Status::Ok, error);
}

// Groups faces that are linked, directly or through others, by coinciding links; orientation is
// ignored.
int tocxfa(const int& count, const Element* faces, const void* base, WorkArrayDescriptor& list, int& error) {
  if (count < 1) return answer(Status::BadArgument, error);
  standin::DisjointSets sets{count};
  const auto join = [&](const ListedLink& a, const ListedLink& b, int) { sets.join(a.position, b.position); };
  if (!forEachMeeting({faces, count}, join)) return answer(Status::WrongType, error);

  std::map<int, std::vector<int>> members;
  for (int position : oneTo(count)) members[sets.leastOf(position)].push_back(position);
  // The list holds the number of sets, then each set's size and positions. Of four faces with only
  // 1 and 3 touching, it reads 3, 2, 1, 3, 1, 2, 1, 4. The ordered map puts the sets in order of
  // their least position.
  std::vector<int> entries{static_cast<int>(members.size())};
  for (const auto& [least, positions] : members) {
    entries.push_back(static_cast<int>(positions.size()));
    entries.insert(entries.end(), positions.begin(), positions.end());
  }
  return standin::fillList(base, list, entries, error);
}

int crevel(const int& setCount, const int* setSizes, const Element* faces, const int* senses, Element& skin,
           int& error) {
  skin = 0;
  const Table<const int> sizes{setSizes, std::max(setCount, 0)};
  if (std::any_of(sizes.begin(), sizes.end(), [](int size) { return size < 1; }))
    return answer(Status::BadArgument, error);
  // Makes one skin of all the faces first, so a refusal leaves the edges unsewn. Without any sets
  // the total is 0, which creski refuses; it has then set `error` itself.
  if (creski(std::accumulate(sizes.begin(), sizes.end(), 0), faces, senses, skin, error) != 0) return 1;
  for (int size : sizes) {
    // Each set is sewn by itself, so coinciding links in different sets keep separate edges.
    sew({faces, size}, {senses, size});
    faces += size;
    senses += size;
  }
  return 0;
}

}  // namespace yelt::platform
