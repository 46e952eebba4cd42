/*
 * Turns elements into kind words and makes the childless nodes that trees are grown from. `soinod`
 * starts with an empty word, lets `sotypp` fill in the bits of type and visual, then hands sets to
 * `sotywi` and primitives to `sotytf`, and finishes with the face count and the identity. Class
 * questions about the result go through `lsotyp`, so later steps depend on bits that earlier ones
 * have written. `lsofil` and `soinfi` do the bit work on sets of levels.
 */
#include "history/trees/node.h"

#include <iterator>
#include <optional>

#include "history/callbacks.h"
#include "history/logical.h"
#include "platform/entities.h"
#include "platform/transformations.h"
#include "support/elements.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

/// The default matches no word.
struct KindPattern {
  // A mask of 0 reduces the word to 0, which cannot equal the value 1. Rows of the class table
  // with one pattern, or none, rely on this for the places they leave empty.
  std::uint32_t mask = 0;
  std::uint32_t value = 1;

  bool matches(int kindWord) const { return (kindWord & mask) == value; }
};

// clang-format off
constexpr KindPattern kClasses[][2] = {
    {},                                                                          // 0
    {{0xF, 0x0}}, {{0xF, 0x4}}, {{0xF, 0x8}}, {{0xF, 0xD}},                      // 1-4: kinds of element
    {{0xF, 0xA}}, {{0xF, 0x2}}, {{0xF, 0x3}},                                    // 5-7
    {{0x7F, 0x03}}, {{0x7F, 0x13}}, {{0x7F, 0x43}}, {{0x7F, 0x53}},              // 8-11: kinds of primitive
    {{0x7F, 0x23}},                                                              // 12
    {{0x8B, 0x80}}, {{0x100, 0x100}}, {{0x20B, 0x200}},                          // 13-15: solids
    {{0x40F, 0x402}}, {{0x80F, 0x802}},                                          // 16-17: sets
    {{0x300F, 0x0003}}, {{0x300F, 0x1003}},                                      // 18-21: transformations
    {{0x300F, 0x2003}}, {{0x300F, 0x3003}},
    {{0x10000, 0x10000}}, {{0x20000, 0x20000}}, {{0x40000, 0x40000}},            // 22-29: marks of the tree passes
    {{0x80000, 0x80000}}, {{0x100000, 0x100000}}, {{0x200000, 0x200000}},
    {{0x400000, 0x400000}}, {{0x470000, 0x0}},
    {{0xF, 0xF}}, {{0xB, 0x0}},                                                  // 30-31
    {{0xF, 0xA}, {0x7F, 0x13}}, {{0x400F, 0x400A}, {0x407F, 0x4013}},            // 32-33: instances and macros
    {{0x8000, 0x8000}},                                                          // 34: opaque
    {{0x7F, 0x23}, {0x8B, 0x80}},                                                // 35: nothing below
};
// clang-format on
static_assert(std::size(kClasses) == 36);

// These numbers fill the low four bits that the class patterns test. An open solid gets 4 and a
// solid 0, and both give 0 under the mask 0xB, which is how class 31 takes in the two.
std::optional<int> elementKindOf(int type) {
  switch (type) {
    case ElementType::Solid: return 0;
    case ElementType::Set: return 2;
    case ElementType::Primitive: return 3;
    case ElementType::OpenSolid: return 4;
    case ElementType::ForeignSolid:
    case ElementType::ForeignShape: return 8;
    case ElementType::Instance: return 10;
    case ElementType::Plane: return 13;
    case ElementType::Volume: return 15;
    default: return std::nullopt;
  }
}

int refinementOf(int subtype) {
  if (subtype == PrimitiveType::IsolatedSolid || subtype == PrimitiveType::IsolatedSurface) return KindBit::Isolated;
  if (subtype == PrimitiveType::Macro) return KindBit::Macro;
  return PrimitiveType::isContextual(subtype) ? KindBit::Contextual : 0;
}

// The value goes in unshifted and unmasked, so the caller passes it already in position, as
// `sotytf` does.
void setField(int& kindWord, int field, int value) { kindWord = (kindWord & ~field) | value; }

/// The kinds whose faces the class layer counts; any other takes one number.
bool hasCountedFaces(const HistoryNodeRecord& node) {
  using namespace NodeClass;
  return node.is(ForeignSolid) || node.is(PlainPrimitive) || node.is(IsolatedPrimitive) || node.is(MarkedPrimitive) ||
         node.is(MarkedMacro);
}

// Distortion is decided before scale, so a distorted placement gives 3 even at scale one. With a
// tolerance of 0.001, a scale of 1.0005 would count as one and 1.002 as scaled.
int transformationClassOf(const platform::Placement& placement) {
  enum { None, AtScaleOne, Scaled, Distorted };
  double scale = 0;
  LogicalByte present = 0, mirrors = 0, scalesEvenly = 0, distorts = 0;
  platform::trangc(placement, scale, present);
  if (!holdsTrue(present)) return None;
  platform::typtr1(placement, mirrors, scalesEvenly, distorts);
  if (holdsTrue(distorts)) return Distorted;
  return 1 - modelTolerance() < scale && scale < 1 + modelTolerance() ? AtScaleOne : Scaled;
}

}  // namespace

// A class outside the table answers false instead of reading past it. Classes overlap: the word
// 0x13 is in class 7 by its low four bits, in 9 by its low seven, and in 32 through the second
// pattern.
int lsotyp(const int& nodeClass, const int& kindWord) {
  if (nodeClass < 0 || nodeClass >= std::ssize(kClasses)) return logicalResult(false);
  const auto& [first, second] = kClasses[nodeClass];
  return logicalResult(first.matches(kindWord) || second.matches(kindWord));
}

int lsofil(const int& level, const LevelSet& hidden) {
  const bool isLevel = level >= 0 && level <= LevelSet::kTopLevel;
  // Level 33 is tested in word 1 with the mask 0x40000000. A number outside 0 to 255 cannot be in
  // the set, so it counts as not hidden.
  return logicalResult(!isLevel || (hidden.words[level / 32] & 0x80000000u >> level % 32) == 0);
}

// Each word is read before it is written, so the result may be the same object as an input.
// `expandIntoSource` uses it that way.
int soinfi(const LevelSet& first, const LevelSet& second, LevelSet& united) {
  for (std::size_t i = 0; i < std::size(united.words); ++i) united.words[i] = first.words[i] | second.words[i];
  return 0;
}

// The failure steps tell the stages apart: 4 to 6 for the kind word, 1 for the face count, 2 for
// the identity. The node is written only once its kind word is complete.
int soinod(const Element& element, HistoryNodeRecord& node, const void*, int& error) {
  const Report report = Report::stepOnly("SOINOD  ", error);

  // It must start at 0, because the setters below replace just their own fields and keep whatever
  // else the word holds.
  int kindWord = 0;
  if (sotypp(element, kindWord, error, error) != 0) return report.fail(4);
  if (lsotyp(NodeClass::Set, kindWord) && sotywi(element, kindWord, error) != 0) return report.fail(5);
  if (lsotyp(NodeClass::Primitive, kindWord) && sotytf(element, kindWord, error) != 0) return report.fail(6);
  node = {.subtreeSize = 1,
          .childCount = 0,
          .kindWord = static_cast<std::uint16_t>(kindWord),
          .faceField = 1,
          .identity = {},
          .element = element,
          .passMark = 0};

  if (hasCountedFaces(node)) {
    int faceCount = 0;
    // The outcome is taken from the error word; the return value is not looked at.
    solnsu(element, faceCount, error);
    if (error != Status::Ok) return report.fail(1);
    // The field has 16 bits with a sign, so 32768 would turn negative in the cast below.
    if (faceCount < 0 || faceCount > kMaxFaceNumber) return report.fail(1, kTooManyFaces);
    node.faceField = static_cast<std::int16_t>(faceCount);
  }
  return platform::inuver(node.element, node.identity) == 0 ? report.ok() : report.fail(2, Status::Unexpected);
}

// Bits outside the derived fields stay as the caller passed them. An unknown type fails before the
// word is touched.
int sotypp(const Element& element, int& kindWord, const int&, int& error) {
  const Report report = Report::stepOnly("SOTYPP  ", error);
  constexpr int kVisualByte = 4;

  const TypeAndSubtype kind = kindOf(element);
  const int type = kind.realType();
  const std::optional<int> elementKind = elementKindOf(type);
  if (!elementKind) return report.fail(2, Status::WrongType);
  setField(kindWord, KindBit::ElementKind, *elementKind);

  const bool isPrimitive = type == ElementType::Primitive;
  if (isPrimitive) setField(kindWord, KindBit::PrimitiveRefinements, refinementOf(kind.subtype));
  // This has to follow the refinements: a macro is recognised by 0x13, and without the refinement
  // bit it would still read 0x03, a plain primitive.
  if (lsotyp(NodeClass::InstanceOrMacro, kindWord))
    setField(kindWord, KindBit::TopLevel, levelOf(element) == LevelSet::kTopLevel ? KindBit::TopLevel : 0);

  int visual = 0;
  // Primitives keep the word that holds their opacity in the parameter block, and having no such
  // block is an error. Split planes and all other elements are asked through `lecivi`.
  if (isPrimitive && kind.subtype != PrimitiveType::SplitPlane) {
    const BlockView parameters = blockOf(element, Block::Parameters);
    if (!parameters) return report.fail(3, Status::MissingBlock);
    visual = parameters.read<int>(kVisualByte);
  } else {
    platform::lecivi(element, visual);
  }
  setField(kindWord, KindBit::Opaque, isOpaque(visual) ? KindBit::Opaque : 0);
  return report.ok();
}

int sotywi(const Element& set, int& kindWord, int& error) {
  const Report report = Report::stepOnly("SOTYWI  ", error);
  constexpr int kWindowBlock = 36;

  if (!lsotyp(NodeClass::Set, kindWord)) return report.fail(1, Status::WrongType);
  // Passing 0 clears the bit, so a word that had it set is corrected when the set has no such
  // block.
  setField(kindWord, KindBit::HasWindow, blockOf(set, kWindowBlock) ? KindBit::HasWindow : 0);
  return report.ok();
}

int sotytf(const Element& primitive, int& kindWord, int& error) {
  const Report report = Report::stepOnly("SOTYTF  ", error);

  const auto* placement = blockOf(primitive, Block::Header).record<platform::Placement>();
  if (!placement) return report.fail(2, Status::Unexpected);
  // A distorted placement gives 3, shifted to 0x3000. With the element kind 3 the word then
  // matches 0x3003, class 21.
  setField(kindWord, KindBit::Transformation, transformationClassOf(*placement) << KindBit::TransformationShift);
  return report.ok();
}

}  // namespace yelt
