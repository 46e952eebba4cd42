/*
 * Turns the faces that a face path or a referenced edge path stores into pairs of irel and djrel.
 * The overloads that take a path open it into its two stacks, check its kind, and pass the handles
 * to the overload of the same name that reads them. That one has NamedFaces check the stacks
 * before it names a face, since the naming reads entries at fixed positions. The two operations
 * differ in ownership: Fsur gives its stacks away, AppuisRedge lends them.
 */
#include "primitives/references/path_names.h"

#include "history/paths/path_stacks.h"
#include "platform/utilities.h"
#include "primitives/kinds/primitive.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

constexpr int kInsideMacro = 63;

/// The stacks of a path that names one face or two: the solid and their primitives; and their surfaces, after
/// `leadingKeys` others. Its checks are numbered from `firstStep` in the order in which they are made.
class NamedFaces {
 public:
  NamedFaces(int elements, int keys, int leadingKeys, int firstStep)
      : elements_(elements), keys_(keys), leadingKeys_(leadingKeys), firstStep_(firstStep) {}

  // Has to succeed before `name` is called. With two leading keys and two faces it asks for 6 keys
  // and 3 elements, the highest positions that `name` then reads.
  Fault check(int faceCount) const {
    if (!elements_ || !keys_) return {firstStep_, Status::StackFault};
    if (keys_.entries().size() < leadingKeys_ + 2 * faceCount) return {firstStep_ + 1, Status::StackFault};
    if (elements_.entries().size() < 1 + faceCount) return {firstStep_ + 2, Status::StackFault};
    if (typeOf(solid()) != ElementType::Solid) return {firstStep_ + 3, Status::WrongType};
    return {};
  }

  // For a macro neither output is written; when the surface look-up fails, `irel` has been written
  // already.
  Fault name(int face, int& irel, int& djrel) const {
    const int step = firstStep_ + 2 + 2 * face;
    const Element primitive = elements_.entries()[1 + face];
    if (kindOf(primitive) == TypeAndSubtype{ElementType::Primitive, PrimitiveType::Macro}) return {step, kInsideMacro};
    irel = rankAmongParents(solid(), primitive);
    // Positions count from 1: after two leading keys, face 1 has keys 3 and 4, and face 2 keys 5
    // and 6.
    const Table<int> surface = keys_.entries().slice(leadingKeys_ + 2 * face - 1, 2);
    const int status = RukSolPrimitive::GetDJrelFromItysurNumsur(primitive, surface[1], surface[2], djrel);
    return status == Status::Ok ? Fault{} : Fault{step + 1, status};
  }

 private:
  Element solid() const { return elements_.entries()[1]; }

  StackView<Element> elements_;
  StackView<int> keys_;
  int leadingKeys_;
  int firstStep_;
};

/// Fails at `step` when the path cannot be read, and at the next when it is of another kind.
Fault openPath(Element path, int wantedKind, int step, PathStacks& stacks) {
  int kind = 0, error = 0;
  if (platform::lecpth(path, stacks.elements.out(), stacks.keys.out(), kind, error) != 0) return {step, error};
  return kind == wantedKind ? Fault{} : Fault{step + 1, Status::WrongType};
}

}  // namespace

IJrelFromPath& IJrelFromPath::operator=(const IJrelFromPath&) = default;

int IJrelFromPath::Fsur(Element path, int& irel, int& djrel) {
  constexpr auto report = ClassReport::stepOnly("IJrelFromPath::Fsur(jelepath,..)");
  PathStacks stacks;
  if (const Fault fault = openPath(path, PathKind::Face, 9107, stacks)) return report.fail(fault);
  // Handed over, because the overload called here releases both stacks; if `stacks` kept them too,
  // they would be released twice.
  const int status = Fsur(stacks.elements.handOver(), stacks.keys.handOver(), irel, djrel);
  return status == Status::Ok ? status : report.fail(9109, status);
}

int IJrelFromPath::Fsur(int elements, int keys, int& irel, int& djrel) {
  // Takes ownership before the first check, so that a failure releases the stacks too.
  PathStacks released;
  released.elements.out() = elements;
  released.keys.out() = keys;

  const NamedFaces faces{elements, keys, 0, 9101};
  Fault fault = faces.check(1);
  if (!fault) fault = faces.name(1, irel, djrel);
  return ClassReport::stepOnly("IJrelFromPath::Fsur(chemin,cle,..)").finish(fault);
}

int IJrelFromPath::AppuisRedge(Element path, int& irel1, int& djrel1, int& irel2, int& djrel2) {
  constexpr auto report = ClassReport::stepOnly("IJrelFromPath::AppuisRedge(jelepath,..)");
  PathStacks stacks;
  if (const Fault fault = openPath(path, PathKind::ReferencedEdge, 9008, stacks)) return report.fail(fault);
  // Lent: `stacks` still owns both and outlives the call.
  const int status = AppuisRedge(stacks.elements.handle(), stacks.keys.handle(), irel1, djrel1, irel2, djrel2);
  return status == Status::Ok ? status : report.fail(9010, status);
}

int IJrelFromPath::AppuisRedge(int elements, int keys, int& irel1, int& djrel1, int& irel2, int& djrel2) {
  constexpr int kReferenceCountKeys = 2;
  const NamedFaces faces{elements, keys, kReferenceCountKeys, 9001};
  Fault fault = faces.check(2);
  if (!fault) fault = faces.name(1, irel1, djrel1);
  if (!fault) fault = faces.name(2, irel2, djrel2);
  return ClassReport::stepOnly("IJrelFromPath::AppuisRedge(chemin,cle,..)").finish(fault);
}

}  // namespace yelt
