/*
 * Answers questions about which faces and curves of a piece touch, and which names its faces bear.
 * Each query walks the parents anew: a piece's parents are its faces, a face's are links, and a
 * link leads to its curve. Faces are neighbours when they share a curve element, whereas ytfecv
 * compares end points within a tolerance. Names come from the labels in the piece's header block,
 * which sofaje reads and istu01 uses to find an edge between two named faces.
 */
#include "platform/adjacency.h"

#include <algorithm>
#include <unordered_set>

#include "platform/geometry.h"
#include "standin/geometry/records.h"
#include "standin/topology/face.h"
#include "standin/topology/lists.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using standin::answer;
using standin::Use;

namespace {

// Links without a curve are left out, and a curve that two links of the face share is listed
// twice.
std::vector<Element> curvesOfFace(Element face) {
  std::vector<Element> curves;
  for (const standin::Entity::Parent& link : standin::entity(face).parents)
    if (const Element curve = standin::curveOf(link.element)) curves.push_back(curve);
  return curves;
}

struct CurveEnds {
  Vec3 start, end;
};

// A negative sense swaps the ends, so a curve from A to B gives start B and end A. None when
// tmnext fails.
std::optional<CurveEnds> endsOf(Element curve, int sense = 1) {
  double first[3], last[3];
  int error = 0;
  if (tmnext(curve, first, last, error) != 0) return {};
  return CurveEnds{Vec3::from(sense < 0 ? last : first), Vec3::from(sense < 0 ? first : last)};
}

bool hasVertexAt(Element face, const Vec3& point) {
  const std::vector<Element> curves = curvesOfFace(face);
  return std::any_of(curves.begin(), curves.end(), [&](Element curve) {
    const std::optional<CurveEnds> ends = endsOf(curve);
    return ends && std::min(distance(ends->start, point), distance(ends->end, point)) <= pointTolerance();
  });
}

/// The head of a label in block 2 of a piece. The ranks of its faces follow it.
struct StoredLabel {
  std::int16_t units, faceCount;
  std::int32_t attribute;
  std::int16_t irel, key;
  std::int32_t spare;
};

std::vector<Element> curvesOfNamedFaces(Element piece, int irel, int key) {
  std::vector<Element> curves;
  for (const standin::Entity::Parent& face : standin::entity(piece).parents) {
    int ownIrel = 0, ownKey = 0, error = 0;
    // A face without a label makes sofaje fail and is passed over.
    if (sofaje(piece, face.element, 0, ownIrel, ownKey, error) != 0 || ownIrel != irel || ownKey != key) continue;
    for (Element curve : curvesOfFace(face.element)) curves.push_back(curve);
  }
  return curves;
}

}  // namespace

int ytfafs(const Element& piece, const int& count, const Element* faces, const void* base,
           WorkArrayDescriptor& neighbours, int& error) {
  const std::optional<std::vector<Use>> all = standin::facesOf(piece);
  if (!all) return answer(Status::WrongType, error);

  const Table<const Element> given{faces, count};
  std::unordered_set<Element> border;
  for (Element face : given) {
    if (standin::typeOfElement(face) != ElementType::Face) return answer(Status::WrongType, error);
    for (Element curve : curvesOfFace(face)) border.insert(curve);
  }

  std::vector<Element> found;
  for (const Use& face : *all) {
    // The given faces hold the border curves themselves, so they must be left out. For the top of
    // a box, the four sides are found and the bottom is not.
    if (std::find(given.begin(), given.end(), face.element) != given.end()) continue;
    const std::vector<Element> curves = curvesOfFace(face.element);
    if (std::any_of(curves.begin(), curves.end(), [&](Element curve) { return border.contains(curve); }))
      found.push_back(face.element);
  }
  return standin::fillList(base, neighbours, found, error);
}

int ytfecv(const Element& piece, const int& count, const Element* curves, const int* senses, const void* base,
           WorkArrayDescriptor& faces, int& error) {
  if (count < 1) return answer(Status::BadArgument, error);
  const std::optional<std::vector<Use>> all = standin::facesOf(piece);
  // Only the two outer curves of the chain count; those between are not read.
  const std::optional<CurveEnds> first = endsOf(curves[0], senses[0]);
  const std::optional<CurveEnds> last = endsOf(curves[count - 1], senses[count - 1]);
  if (!all || !first || !last) return answer(Status::WrongType, error);

  std::vector<FaceAtChain> found;
  // Side 1 is the start of the chain and side 2 its end, and a face at both is listed twice. One
  // edge of a box gives six entries, three for each end.
  for (const int side : {1, 2})
    for (const Use& face : *all)
      if (hasVertexAt(face.element, side == 1 ? first->start : last->end)) found.push_back({face.element, side});
  return standin::fillList(base, faces, found, error);
}

int sofaje(const Element& piece, const Element& face, const int&, int& irel, int& jrel, int& error) {
  constexpr int kLabelCountByte = 2;
  constexpr int kFirstLabelByte = 40;

  irel = jrel = 0;
  int linkKind = 0;
  int rank = 0;
  if (lecnu2(piece, face, linkKind, rank) != 0) return answer(Status::WrongType, error);

  const BlockView block = standin::storedBlock(piece, Block::Header);
  std::int64_t offset = kFirstLabelByte;
  // Labels vary in length, so each is reached through the units of the one before. The first label
  // that lists the rank wins; irel and jrel stay 0 when none does.
  for (int left = block.read<std::int16_t>(kLabelCountByte); left > 0; --left) {
    const auto label = block.read<StoredLabel>(offset);
    const Table<int> ranks = block.table<int>(offset + static_cast<int>(sizeof label), label.faceCount);
    if (std::find(ranks.begin(), ranks.end(), rank) != ranks.end()) {
      irel = label.irel;
      jrel = label.key;
      return answer(Status::Ok, error);
    }
    offset += std::int64_t{label.units} * kUnitBytes;
  }
  return answer(Status::Inconsistent, error);
}

// The stand-in goes by the names alone.
int istu01(const Element&, const Element& input, const Element&, const std::int16_t* names, const int&, Element& edge,
           int& found, int& error) {
  edge = found = 0;
  if (!ElementType::isForm(standin::typeOfElement(input))) return answer(Status::WrongType, error);
  for (const standin::Entity::Parent& piece : standin::entity(input).parents) {
    const std::vector<Element> second = curvesOfNamedFaces(piece.element, names[2], names[3]);
    for (Element curve : curvesOfNamedFaces(piece.element, names[0], names[1]))
      if (std::find(second.begin(), second.end(), curve) != second.end() && ++found == 1) edge = curve;
  }
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
