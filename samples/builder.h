// Builds solids in the stand-in's model: faces from shapes, then labels, pieces, primitives and the history.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "faceted/packed_solid_writer.h"
#include "samples/histories.h"
#include "samples/shapes.h"
#include "samples/solids.h"
#include "standin/topology/face_maker.h"
#include "support/element_types.h"
#include "support/primitive_types.h"

namespace yelt::samples {

using standin::Use;

/// Makes the faces of one body from shapes in the body's own frame. Faces share the edges along which they meet.
class BrepBuilder {
 public:
  explicit BrepBuilder(const Placement& placement = {}) : placement_(placement) {}

  /// Each loop lists its curves in turn, the outer loop first. Curves and loops may run either way.
  Use planar(const Vec3& outward, std::vector<std::vector<SpaceCurve>> loops);
  /// A face over a whole surface, whose normal points out of the material when `sense` is +1.
  Use curved(const SurfaceShape& shape, int sense = 1);

 private:
  Placement placement_;
  standin::FaceMaker maker_;
};

/// The faces that come from face `djrel` of primitive `irel`.
struct Label {
  int irel;
  int djrel;
  std::vector<Use> faces;
};

/// Block 14 of a primitive: the common head, then values one after the other from byte 24.
class Parameters {
 public:
  /// Some kinds keep a count in the head's last 32 bits.
  explicit Parameters(int headCount = 0);

  template <class... Values>
  Parameters& add(const Values&... values) {
    (append(&values, sizeof values), ...);
    return *this;
  }
  /// Overwrites values that are there, as those of the head are.
  template <class T>
  Parameters& set(std::size_t offset, const T& value) {
    std::memcpy(&bytes_.at(offset), &value, sizeof value);
    return *this;
  }
  const std::vector<std::byte>& bytes() const { return bytes_; }

 private:
  void append(const void* value, std::size_t size);

  std::vector<std::byte> bytes_;
};

/// The radii of a cylinder or sphere that is not hollow. The count fills a whole unit.
inline constexpr std::int64_t kOneRadius = 1;
inline constexpr double kNoInnerRadius = 0;

/// Operation codes of a history.
namespace Operation {
inline constexpr int Union = 1;
inline constexpr int Subtraction = 3;
inline constexpr int Fillet = 11;  ///< contextual: the right operand works on the left
}  // namespace Operation

class SolidBuilder {
 public:
  explicit SolidBuilder(const Options& options = {});

  /// Takes up a smart solid again, to apply features to it.
  explicit SolidBuilder(const Sample& finished) : sample_(finished) {}

  Element solid() const { return sample_.solid; }
  Element primitiveAt(int irel) const { return sample_.primitives.at(irel - 1); }

  /// Adds a primitive or an operation, and returns its irel. `faceCount` is what its kind answers.
  int primitive(int subtype, int faceCount, const Parameters& parameters, const std::vector<Element>& parents = {});
  /// The same for two common kinds, given in the solid's own frame.
  int cuboid(const Vec3& corner, const Vec3& size);
  int cylinder(const Vec3& base, double radius, double height);

  /// A face as its primitive's description names it.
  struct FaceCode {
    int irel, itysur, numsur;
  };
  /// Path elements for a face of the result, and for the edge between two faces.
  Element faceReference(const FaceCode& face) const;
  Element edgeReference(const FaceCode& first, const FaceCode& second) const;

  /// The key that a label has for a face.
  int keyOf(int irel, int djrel) const;
  /// A piece over labelled faces, with its box.
  Element piece(const std::vector<Label>& labels, int type = ElementType::ClosedForm) const;

  /// Ends an exact solid, or a faceted one. Every primitive must have been added.
  Sample finish(const HistoryWords& history, const std::vector<Element>& pieces, double volume = 0, double area = 0);
  Sample finishFaceted(const HistoryWords& history, OwnedPolySolid facets, double volume = 0, double area = 0);

  /// Chains the form of one branch of the history to a finished solid.
  Element branchForm(const HistoryWords& branch, const std::vector<Element>& pieces) const;
  /// Puts a feature on top of the history of a finished smart solid, and returns its element. It is not evaluated: the
  /// solid keeps its pieces, which also become the form of the branch that the feature works on.
  Element applyFeature(int subtype, const Parameters& parameters, const std::vector<Element>& parents);

 private:
  Element form(int subtype, const std::vector<Element>& pieces) const;
  void markSmart() const;
  Sample close(const HistoryWords& history, const std::vector<Element>& pieces, double volume, double area);

  Options options_;
  Sample sample_;
  std::vector<int> jrelOffsets_{2};  ///< of each primitive, and of the next
};

}  // namespace yelt::samples
