// Features on sample solids, and the measures of what their references name.
#pragma once

#include "history/records/solid_status.h"
#include "history/trees/numbered_trees.h"
#include "platform/geometry.h"
#include "platform/topology.h"
#include "primitives/references/factories.h"
#include "samples/features.h"
#include "standin/utilities/paths.h"
#include "support/elements.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {

inline Ints intsOf(const RukRawCollint& list) { return {list.begin(), list.end()}; }

inline double areaOf(Element face) {
  double values[64] = {};
  int error = 0;
  EXPECT_EQ(platform::ansfac(face, 0, 1, values, error), 0);
  return values[1];
}

/// The lower end first, by x, then y, then z.
inline std::pair<Vec3, Vec3> endsOf(Element curve) {
  std::array<double, 3> start{}, end{};
  int error = 0;
  EXPECT_EQ(platform::tmnext(curve, start.data(), end.data(), error), 0);
  if (end < start) std::swap(start, end);
  return {Vec3::from(start.data()), Vec3::from(end.data())};
}

/// The curve of a face's boundary that joins two points.
inline Element curveBetween(Element face, const Vec3& lower, const Vec3& upper) {
  for (Element link : parentsOf(face)) {
    Element curve = 0;
    platform::recsyn(link, curve);
    if (isNear(endsOf(curve).first, lower) && isNear(endsOf(curve).second, upper)) return curve;
  }
  ADD_FAILURE() << "no such curve";
  return 0;
}

struct Resolved {
  int status = 0;
  int count = 0;
  Ints elements = {};
  Ints cards = {};
  bool operator==(const Resolved&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Resolved& resolved) {
  return out << "status " << resolved.status << ", count " << resolved.count << ", elements "
             << ::testing::PrintToString(resolved.elements) << ", cards " << ::testing::PrintToString(resolved.cards);
}

inline Resolved resolve(RukSolPath& reference, bool copies = false) {
  RukRawCollint elements, cards;
  int count = 0;
  const int status = copies ? reference.GetBrepForMigration(&elements, &cards, count)
                            : reference.GetAssociatedBrep(&elements, &cards, count);
  return {status, count, intsOf(elements), intsOf(cards)};
}

class ReferenceTest : public PrimitiveTest {
 protected:
  static constexpr int kPlane = 10;  // the surface code of a cuboid's faces

  template <class Built>
  Built use(Built sample) {
    solid = sample.solid;
    builder.emplace(sample);
    return sample;
  }

  // Paths to the faces of the cuboid that every sample here starts with.
  Element face(int djrel) const { return builder->faceReference({1, kPlane, djrel}); }
  Element plainFace(int djrel) const { return standin::createPath(-5, {solid, parentOf(solid, 1)}, {kPlane, djrel}); }
  Element edge(int first, int second) const { return builder->edgeReference({1, kPlane, first}, {1, kPlane, second}); }

  Element shellAt(Element path) {
    return builder->applyFeature(PrimitiveType::Shell, samples::shellParameters(1, 0, 1), {path});
  }

  /// No resolution is under way: the solid is up to date, and no tree is saved.
  void expectAtRest() const {
    WorkArrayDescriptor tree;
    soqarb(SavedTreeAccess::Fetch, tree);
    EXPECT_EQ(tree.handle, 0);
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
    EXPECT_TRUE(isUpToDate());
  }

  bool isUpToDate() const {
    int answer = 0, failure = 0;
    return csgqaj(solid, answer, failure) == 0 && answer == 1;
  }

  std::optional<samples::SolidBuilder> builder;
};

}  // namespace yelt
