// Paths, relation blocks and small labelled solids for the tests of face and edge resolution.
#pragma once

#include <array>

#include "history/paths/face_resolution.h"
#include "history/paths/path_stacks.h"
#include "history/trees/numbered_trees.h"
#include "samples/builder.h"
#include "standin/utilities/paths.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {

using platform::data;
using standin::createPath;

/// The surface code of a cuboid's faces, whose surface number is their djrel.
inline constexpr int kFlat = 10;

struct NamedFace {
  int irel;
  int djrel;
  int itysur = kFlat;
};
using NamedFaces = std::vector<NamedFace>;

/// A path over faces of a solid's operands. `head` precedes their keys.
inline Element pathOver(int kind, Element solid, Ints head, const NamedFaces& faces) {
  Ints elements{solid};
  for (const NamedFace& face : faces) {
    elements.push_back(parentOf(solid, face.irel));
    head.insert(head.end(), {face.itysur, face.djrel});
  }
  return createPath(kind, elements, head);
}

inline Element facePath(Element solid, NamedFace face) { return pathOver(PathKind::Face, solid, {}, {face}); }

constexpr int groupSizes(int first, int second = 0) { return first << 16 | second; }

/// Block 224 with entries of three words, or of four in the group layout. The last `mergeCount` are merges.
inline void storeRelations(Element element, const std::vector<Ints>& entries, int mergeCount = 0, int faceCount = 9,
                           int cornerCount = 0) {
  StoredBytes block;
  block.at(0, int{entries.front().size() == 3});
  block.words(4, {faceCount, static_cast<int>(entries.size()), 0, 0, cornerCount, mergeCount});
  std::size_t offset = 24;
  for (const Ints& entry : entries)
    for (int word : entry) block.words((offset += 2) - 2, {word});
  block.storeAs(element, Block::FaceCounts);
}

/// An operation whose relations count, with a record that says nothing.
inline Element operationOf(int subtype) {
  StoredBytes parameters;
  parameters.at(56, 0.0);
  if (subtype == PrimitiveType::Transformation) parameters.words(28, {1, 0, 3});
  return primitiveWith(subtype, parameters);
}

/// The faces of a prism 10 high, named anew in turn. Face `joined` shares the label of the one before it.
inline Element namedPrism(const samples::SolidBuilder& builder, const samples::Polygon& outline,
                          const NamedFaces& names, int joined = 0) {
  const Element piece = samples::prism({outline}, 10).pieces.front();
  std::vector<samples::Label> labels;
  int rank = 0;
  for (const NamedFace& name : names) {
    if (++rank != joined) labels.push_back({name.irel, name.djrel, {}});
    labels.back().faces.push_back({parentOf(piece, rank), standin::senseInBody(piece, rank)});
  }
  return builder.piece(labels);
}

/// A cuboid of 30 x 10 x 10 less a slot through its face y = 10, which is left as two labels.
struct SlottedBlock {
  static constexpr NamedFace kTop{1, 4}, kFront{1, 6}, kBack{1, 5}, kLeftEnd{1, 1}, kRightEnd{1, 2}, kBottom{1, 3};
  static constexpr NamedFace kLeftWall{2, 1}, kRightWall{2, 2}, kFloor{2, 3};
  static constexpr int kFrontLabel = 2, kRightHalf = 5, kLeftHalf = 9;

  SlottedBlock() {
    samples::SolidBuilder builder{{.placement = {}, .smart = false}};
    builder.cuboid({}, {30, 10, 10});
    builder.cuboid({10, 5, 0}, {10, 5, 10});
    piece = namedPrism(builder, {{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 5}, {10, 5}, {10, 10}, {0, 10}},
                       {kBack, kFront, kBottom, kRightEnd, kTop, kRightWall, kFloor, kLeftWall, kTop, kLeftEnd});
    solid =
        builder.finish(samples::operation(samples::Operation::Subtraction, samples::leaf(1), samples::leaf(2)), {piece})
            .solid;
  }

  Element solid;
  Element piece;
};

/// A cube under two transformations (irels 2 and 3), with its six faces named as given, and the form of that history.
struct RenamedCube {
  static constexpr int kBranch = -2;

  explicit RenamedCube(const NamedFaces& names, bool smart = true) {
    samples::SolidBuilder builder{{.placement = {}, .smart = smart}};
    builder.cuboid({}, {10, 10, 10});
    samples::HistoryWords history = samples::leaf(1);
    for (Element& made : operations) {
      const int irel = builder.primitive(PrimitiveType::Transformation, 10, samples::Parameters{}.add(0, 1, 3));
      made = builder.primitiveAt(irel);
      standin::entity(made).blocks.erase(Block::Activity);
      storeRelations(made, {{1, 0, 0, 0}});
      history = samples::operation(samples::Operation::Fillet, history, samples::leaf(irel));
    }
    const Element piece = namedPrism(builder, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, names);
    solid = builder.finish(history, {piece}).solid;
    builder.branchForm(history, {piece});
  }

  Element solid;
  std::array<Element, 2> operations;
};

struct FoundFaces {
  Ints labels;
  int quality;
  bool operator==(const FoundFaces&) const = default;
  friend void PrintTo(const FoundFaces& found, std::ostream* out) {
    *out << ::testing::PrintToString(found.labels) << " of quality " << found.quality;
  }
};

inline FoundFaces resolve(Element path, Element form = 0, int branch = 0) {
  LabelList labels;
  int quality = -1;
  int error = -1;
  EXPECT_EQ(sorss1(form, branch, path, data, labels, quality, error), 0);
  return {valuesOf(labels.entries()), quality};
}

inline FoundFaces resolveInBranch(Element solid, int branch, Element path) {
  int error = -1;
  const SavedTreeScope scope{solid, branch, error};
  EXPECT_NE(scope.form(), 0);
  return resolve(path, scope.form(), branch);
}

inline PathStacks opened(Element path) {
  PathStacks stacks;
  int kind = 0;
  int error = -1;
  EXPECT_EQ(solepa(path, 0, stacks.elements.out(), stacks.keys.out(), kind, error), 0);
  return stacks;
}

inline Ints stacked(int stack) { return valuesOf(StackView<int>{stack}.entries()); }

}  // namespace yelt
