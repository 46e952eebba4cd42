/*
 * Puts solids together as elements with blocks and links. A SolidBuilder creates the solid first,
 * since primitives, forms and references link to it; primitives then join as operands, and their
 * order gives the numbers that labels, references and the history use. `piece` turns labelled
 * faces, made by a BrepBuilder, into a body with a header block, and a finishing call attaches the
 * pieces and the history. A finished smart solid can be taken up again by `applyFeature`, which
 * wraps its history in one more operation.
 */
#include "samples/builder.h"

#include <cstring>

#include "history/forms/face_labels.h"
#include "standin/entities/model.h"
#include "standin/utilities/paths.h"

namespace yelt::samples {
namespace {

constexpr std::int16_t kVersion = 10160;
constexpr int kShown = PolyFace::kPlainAttribute;
constexpr int kFaceOfResultPath = -6;
constexpr int kEdgePath = -249;

// Written byte for byte into the block, so the order and widths of the fields are its layout: 2 +
// 2 + 5 * 4 = 24 bytes without gaps, with `count` at byte 20.
struct ParameterHead {
  std::int16_t version = kVersion;
  std::int16_t secondAttribute = 1;
  std::int32_t visual = kShown;
  std::int32_t reserved = 0;
  std::int32_t keptVisual = kShown;
  std::int32_t reservedToo = 0;
  std::int32_t count = 0;
};

// Also copied as raw bytes. The fields fill 16 bytes without padding, and `state` is byte 3.
struct ActivityState {
  std::int16_t first = 1;
  std::uint8_t setting = 0;
  std::uint8_t state = 1;  ///< active
  std::uint8_t flags[2] = {};
  std::int16_t word = 7;
  float values[2] = {};
};

// The records hold 16-bit counts. The cast does not test the range, so callers must stay within
// 32767.
std::int16_t narrow(std::size_t count) { return static_cast<std::int16_t>(count); }

template <class T>
void appendWords(std::vector<int>& words, const T& record) {
  // The record's size must be a whole number of ints, because the division drops a remainder.
  // Copying bytes avoids any demand on alignment.
  words.resize(words.size() + sizeof record / sizeof(int));
  std::memcpy(words.data() + words.size() - sizeof record / sizeof(int), &record, sizeof record);
}

}  // namespace

// Curves are placed as points are, while the outward direction is only turned and not shifted.
// `maker_` lives as long as the builder, so faces that are to share edges have to come from the
// same BrepBuilder.
Use BrepBuilder::planar(const Vec3& outward, std::vector<std::vector<SpaceCurve>> loops) {
  for (std::vector<SpaceCurve>& loop : loops)
    for (SpaceCurve& curve : loop) curve = standin::placed(std::move(curve), placement_);
  return {maker_.planarFace(placement_.vector(outward), loops), 1};
}

Use BrepBuilder::curved(const SurfaceShape& shape, int sense) {
  return {maker_.wholeFace(standin::createSurface(placed(shape, placement_))), sense};
}

Parameters::Parameters(int headCount) { add(ParameterHead{.count = headCount}); }

// Adds no padding between values, so the type of each argument decides where the next one lands.
// An int where the block has eight bytes would shift the rest.
void Parameters::append(const void* value, std::size_t size) {
  bytes_.resize(bytes_.size() + size);
  std::memcpy(bytes_.data() + bytes_.size() - size, value, size);
}

SolidBuilder::SolidBuilder(const Options& options) : options_(options) {
  sample_.solid = standin::create(ElementType::Solid);
  standin::entity(sample_.solid).visual = kShown;
}

// The operand link, the list of primitives and the offsets grow together, which keeps the returned
// irel equal to the operand's rank. The offsets start as {2}; a cuboid with 13 faces makes them
// {2, 15}, and a cylinder with 5 makes them {2, 15, 20}.
int SolidBuilder::primitive(int subtype, int faceCount, const Parameters& parameters,
                            const std::vector<Element>& parents) {
  const Element made = standin::create(ElementType::Primitive, subtype);
  for (Element parent : parents) standin::addParent(made, parent);
  // The parameters are in model coordinates, so neither matrix moves anything.
  for (int matrix : {Block::Header, Block::Placement}) standin::setBlock(made, matrix, std::vector{Placement{}});
  standin::setBlock(made, Block::Parameters, parameters.bytes());
  standin::setBlock(made, Block::Activity, std::vector{ActivityState{}});

  standin::addParent(sample_.solid, made, LinkKind::Operand);
  sample_.primitives.push_back(made);
  jrelOffsets_.push_back(jrelOffsets_.back() + faceCount);
  return static_cast<int>(sample_.primitives.size());
}

// Stored as a centre and three full edge vectors. With the default placement, corner (0, 0, 0) and
// size (10, 20, 30) give centre (5, 10, 15) and vectors (10, 0, 0), (0, 20, 0) and (0, 0, 30).
int SolidBuilder::cuboid(const Vec3& corner, const Vec3& size) {
  constexpr double kNoThickness = 0;
  const Placement& at = options_.placement;
  return primitive(
      PrimitiveType::Cuboid, 13,
      Parameters{}.add(at.point(corner + size / 2), size.x * at.x, size.y * at.y, size.z * at.z, kNoThickness));
}

// After the head come the radius count at byte 24, the two radii at 32 and 40, and the end points
// of the axis at 48 and 72.
int SolidBuilder::cylinder(const Vec3& base, double radius, double height) {
  const Placement& at = options_.placement;
  return primitive(
      PrimitiveType::Cylinder, 5,
      Parameters{}.add(kOneRadius, radius, kNoInnerRadius, at.point(base), at.point(base) + height * at.z));
}

// The first two keys say that no further references follow.
Element SolidBuilder::faceReference(const FaceCode& face) const {
  return standin::createPath(kFaceOfResultPath, {solid(), primitiveAt(face.irel)}, {0, 0, face.itysur, face.numsur});
}

Element SolidBuilder::edgeReference(const FaceCode& first, const FaceCode& second) const {
  // Both lists keep the same order, so that each pair of codes belongs to the primitive in the
  // same place.
  return standin::createPath(kEdgePath, {solid(), primitiveAt(first.irel), primitiveAt(second.irel)},
                             {0, 0, first.itysur, first.numsur, second.itysur, second.numsur});
}

// In a plain solid the offsets keep the keys of different primitives apart: after a cuboid with 13
// faces, face 1 of primitive 2 has key 1 + 15 = 16. In a smart solid the first offset serves for
// each primitive, which gives 3 here, and `irel` in the label tells them apart. The primitive must
// have been added, or `at` throws.
int SolidBuilder::keyOf(int irel, int djrel) const { return djrel + jrelOffsets_.at(options_.smart ? 0 : irel - 1); }

Element SolidBuilder::piece(const std::vector<Label>& labels, int type) const {
  std::vector<Use> faces;
  std::vector<int> table;
  for (const Label& label : labels) {
    const std::size_t count = label.faces.size();
    // Lengths are in units of two ints, so an odd number of faces is rounded up: 3 faces take 2
    // units after the head.
    appendWords(table, FaceLabel{narrow(FaceLabel::kHeadUnits + (count + 1) / 2), narrow(count), kShown,
                                 narrow(label.irel), narrow(keyOf(label.irel, label.djrel)), 0});
    for (const Use& face : label.faces) {
      faces.push_back(face);
      // The size after adding is the face's number counted from 1, in the order in which the body
      // gets its faces.
      table.push_back(static_cast<int>(faces.size()));
    }
    // Fills the last unit with a zero when the count is odd, so that the next label starts on a
    // whole unit.
    table.resize(table.size() + count % 2);
  }

  const Element made = standin::createBody(type, faces);
  FormHead head{};
  head.labelCount = narrow(labels.size());
  // The unit just after the head and the labels. Units count from 1, hence the + 1.
  head.edgeTableUnit = FormHead::kUnits + static_cast<int>(table.size()) / 2 + 1;
  head.version = PackedPolySolid::kMesherFormat;
  int error = 0;
  // The box is measured on the body, so the body has to exist before the head is complete.
  platform::volvol(made, head.box, error);

  std::vector<int> block;
  appendWords(block, head);
  block.insert(block.end(), table.begin(), table.end());
  standin::setBlock(made, Block::Header, block);
  return made;
}

Element SolidBuilder::form(int subtype, const std::vector<Element>& pieces) const {
  const Element made = standin::create(ElementType::ClosedForm, subtype);
  for (Element piece : pieces) standin::addParent(made, piece, LinkKind::Piece);
  standin::appendToChain(Chain::ResolvedForms, solid(), made);
  return made;
}

// The form carries the words of its branch, which tie it to that part of the history.
Element SolidBuilder::branchForm(const HistoryWords& branch, const std::vector<Element>& pieces) const {
  const Element made = form(FormKind::Branch, pieces);
  standin::setBlock(made, Block::History, branch);
  return made;
}

Element SolidBuilder::applyFeature(int subtype, const Parameters& parameters, const std::vector<Element>& parents) {
  const Table<std::int16_t> stored = blockOf(solid(), Block::History).as<std::int16_t>();
  // The second word of a history is its length in 16-bit words. The words are copied because the
  // block they come from is replaced below.
  const HistoryWords input(stored.begin(), stored.begin() + stored[1]);
  branchForm(input, sample_.pieces);
  // A face count of 0 leaves the key offset of the next primitive where it was.
  const int irel = primitive(subtype, 0, parameters, parents);
  // The old history becomes the left operand and the feature the right one. This operation code is
  // used whatever the subtype, for a shell as well.
  standin::setBlock(solid(), Block::History, operation(Operation::Fillet, input, leaf(irel)));
  // Written again because the list of identities has to include the new primitive.
  markSmart();
  return primitiveAt(irel);
}

void SolidBuilder::markSmart() const {
  std::vector<int> identities;
  // Two ints for each primitive, in irel order.
  for (Element element : sample_.primitives) identities.insert(identities.end(), {element, 1});
  standin::setBlock(solid(), Block::SmartShape, identities);
}

Sample SolidBuilder::close(const HistoryWords& history, const std::vector<Element>& pieces, double volume,
                           double area) {
  standin::setBlock(solid(), Block::History, history);
  sample_.pieces = pieces;
  sample_.volume = volume;
  sample_.area = area;
  return sample_;
}

Sample SolidBuilder::finish(const HistoryWords& history, const std::vector<Element>& pieces, double volume,
                            double area) {
  sample_.holder = form(FormKind::Holder, pieces);
  // The parents of a piece are its faces, so the sample lists them piece by piece.
  for (Element piece : pieces)
    for (const standin::Entity::Parent& face : standin::entity(piece).parents) sample_.faces.push_back(face.element);
  if (options_.smart) markSmart();
  return close(history, pieces, volume, area);
}

// The facets go as packed bytes into the header block of a single form, which then serves as the
// one piece. There are no exact faces to list and no holder, so those parts of the sample stay as
// they were.
Sample SolidBuilder::finishFaceted(const HistoryWords& history, OwnedPolySolid facets, double volume, double area) {
  const Element piece = form(FormKind::Piece, {});
  standin::setBlockBytes(piece, Block::Header, &*facets, std::size_t{kUnitBytes} * facets->units());
  return close(history, {piece}, volume, area);
}

}  // namespace yelt::samples
