/*
 * Counts the faces that a workspace brings into a history, by recursion. A workspace count lists
 * the visible solids and instances, a solid's count adds up its primitives, and a macro primitive
 * among these leads back to a workspace count. A void primitive ends the descent, because its
 * counts are read from stored records. The workspace counts under way are chained through one
 * static pointer, which is how a workspace that contains itself is noticed.
 */
#include "primitives/kinds/macros.h"

#include <utility>

#include "platform/entities.h"
#include "primitives/kinds/kind_frame.h"
#include "primitives/queries/solids.h"
#include "support/element_walks.h"
#include "support/elements.h"

namespace yelt {

using namespace kinds;

namespace {

/// An instance on this level has no filter of its own.
constexpr int kInheritedLevel = 255;

/// What decides which elements of a workspace are counted.
struct WorkspaceView {
  Element workspace;
  int state;
  // Only the presence of a filter is compared, since the listing tests the pointer and does not
  // look at what it points to.
  bool filtered;
  bool operator==(const WorkspaceView&) const = default;
};

/// One of the nested counts under way. They find each other through a static link, since the way from one to the next
/// leads through the face count of a primitive, which takes no such argument.
class CountUnderWay {
 public:
  explicit CountUnderWay(WorkspaceView view) : view_(view), outer_(std::exchange(innermost_, this)) {}
  // Inner counts hold the address of this object, so it must stay where it was built.
  CountUnderWay(const CountUnderWay&) = delete;
  CountUnderWay& operator=(const CountUnderWay&) = delete;
  // Runs on failing returns too; otherwise the next count would link to an object that is gone.
  ~CountUnderWay() { innermost_ = outer_; }

  /// Such a count would never end.
  bool repeatsAnOuterOne() const {
    // The search starts one level out, as a count would otherwise match itself.
    for (const CountUnderWay* outer = outer_; outer; outer = outer->outer_)
      if (outer->view_ == view_) return true;
    return false;
  }

 private:
  static inline const CountUnderWay* innermost_ = nullptr;

  WorkspaceView view_;
  const CountUnderWay* outer_;
};

Desc21* asFilter(BlockView block) { return reinterpret_cast<Desc21*>(block.data()); }

bool inheritsFilter(Element instance) { return levelOf(instance) == kInheritedLevel; }

Fault addVoidFaces(Element primitive, int& count) {
  const BlockView block = blockOf(primitive, Block::History);
  if (!hasContent(block)) return {9206, readerStatus(block)};
  for (int record = 0; record < block.read<std::int16_t>(offsetof(MacroRecord, size)); ++record) {
    const std::int64_t offset =
        record * std::int64_t{sizeof(MacroRecord)} + std::int64_t{offsetof(MacroRecord, faceCount)};
    // The number of records comes from the block itself, so the place of a record is checked
    // before it is read.
    if (!block.holds(offset, sizeof(std::int16_t))) return {9206, Status::BadDefinition};
    count += block.read<std::int16_t>(offset);
  }
  // Stands for the 1 at which a workspace count starts: records of 4, 2 and 6 faces give 1 + 12 +
  // 1 = 14, the same as a macro whose workspace counts 13.
  count = addFaceCounts(count, 1);
  return {};
}

Fault addMacroFaces(Element primitive, int& count) {
  Element solid = 0;
  int position = 0;
  platform::recfil(primitive, 0, position, solid);
  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return {9201, infos.status};
  const BlockView filter = blockOf(primitive, Block::LayerFilter);
  if (!hasContent(filter)) return {9203, readerStatus(filter)};

  int faces = 0;
  // The state of the solid around the macro decides which solids of the workspace count. On
  // failure `count` keeps the 1 that it was given.
  if (const int status = GetNbJrelWsp(parentOf(primitive, 1), infos.state, 1, asFilter(filter), faces))
    return {9205, status};
  count += faces;
  return {};
}

int countMacroFaces(Element primitive, int& count) {
  count = 1;
  const bool isVoid = subtypeOf(primitive) == PrimitiveType::Void;
  return ClassReport::wideStepAndStatus("erreur RukSolMacroPrimitive::GetNbJrel ")
      .finish(isVoid ? addVoidFaces(primitive, count) : addMacroFaces(primitive, count));
}

constexpr Kind kMacro{"DITT", "MacroPrimitive ", "Appel au constructeur de Model MacroPrimitive ", countMacroFaces,
                      kLikeFaces<SurfaceCode::Given>};
constexpr Kind kVoid{"VIDE", "Vide ", "Appel au constructeur de Model Vide ", countMacroFaces,
                     kLikeFaces<SurfaceCode::Given>};

}  // namespace

YELT_DEFINE_PLAIN_KIND(RukModelMacroPrimitive, kMacro);
YELT_DEFINE_PLAIN_KIND(RukModelVide, kVoid);

int RukModelMacroPrimitive::GetLayerFilter(char*& filter) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur RukSolMacroPrimitive::GetVisibleElements ");
  const BlockView block = blockOf(primitive_, Block::LayerFilter);
  if (!hasContent(block)) return report.fail(9303, readerStatus(block));
  filter = block.record<char>();
  return Status::Ok;
}

int GetElemsVusWsp(Element workspace, int state, int, Desc21* filter, RukRawCollint& elements, RukRawCollint& kinds) {
  for (Element set : eachOnChain(workspace, Chain::Members)) {
    if (kindOf(set) != TypeAndSubtype{ElementType::Set, 0}) continue;
    for (Element member : eachInSet(set)) {
      const int type = typeOf(member);
      if ((type != ElementType::Solid && type != ElementType::Instance) || !isVisible(member)) continue;
      // The state is asked for only under a filter. Instances pass whatever the state, which is
      // applied to their own solids further down.
      if (filter && type == ElementType::Solid) {
        const SolidInfos infos = solidInfosOf(member);
        if (infos.status != Status::Ok) {
          elements.RemoveAll();
          return ClassReport::wideStepAndStatus("erreur GetElemsVusWsp ").fail(9401, infos.status);
        }
        if (infos.state != state) continue;
      }
      // Both lists grow together, so that one position serves for an element and its entry in
      // `kinds`.
      elements.Append(member);
      kinds.Append(type == ElementType::Instance && inheritsFilter(member));
    }
  }
  return Status::Ok;
}

int GetNbJrelWsp(Element workspace, int state, int flag, Desc21* filter, int& count) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetNbJrelWsp ");
  // This needs a name: a temporary would leave the chain before the nested counts run.
  const CountUnderWay underWay{{workspace, state, filter != nullptr}};
  // If A holds an instance of B and B one of A, with the same state and both filtered, the third
  // count equals the first and fails here.
  if (underWay.repeatsAnOuterOne()) return report.fail(9402, Status::Inconsistent);

  RukRawCollint elements, inherits;
  if (const int status = GetElemsVusWsp(workspace, state, flag, filter, elements, inherits))
    return report.fail(9401, status);

  count = 1;
  for (int position : oneTo(elements.Size())) {
    const Element element = elements[position];
    int faces = 0;
    int status = Status::Ok;
    if (typeOf(element) == ElementType::Solid) {
      status = GetNbJrelSolide(element, faces);
    } else {
      const BlockView own = blockOf(element, Block::Header);
      // Callers go on with the faces counted so far.
      if (!inherits[position] && !hasContent(own)) return report.fail(9404, Status::Ok);
      // An inherited filter may be null, and then the nested count is unfiltered as well.
      status = GetNbJrelWsp(parentOf(element, 1), state, 1, inherits[position] ? filter : asFilter(own), faces);
    }
    if (status != Status::Ok) return report.fail(9405, status);
    count = addFaceCounts(count, faces);
  }
  return Status::Ok;
}

// Primitives of 6 and 3 faces give 1 + 6 + 3 = 10. This agrees with RukSolPrimitive::GetJrelFc,
// which starts them at 2 and 8, so that 10 is the last number in use.
int GetNbJrelSolide(Element solid, int& count) {
  count = 1;
  for (Element primitive : eachParent(solid)) {
    int faces = 0;
    if (const int status = RukSolPrimitive::GetNbJrel(primitive, faces))
      return ClassReport::wideStepAndStatus("erreur GetNbJrelSolide ").fail(9301, status);
    count = addFaceCounts(count, faces);
  }
  return Status::Ok;
}

}  // namespace yelt
