/*
 * Finds the two faces of an edge, puts them in a fixed order and gives them signs.
 * FacesFromCurveBody runs these steps on one EdgeSides, which keeps the faces and the form they
 * came from: ordering and signing read what finding stored, and signing comes last because one way
 * of it signs whichever face stands first. With a path, the order follows the names it stores.
 * Where those do not match the faces' own, FindIJrelSimplif rewrites them through the solid's
 * simplification records, and FindIJrelLoupe decides what is still unmatched.
 */
#include "primitives/references/support_faces.h"

#include <algorithm>
#include <compare>

#include "history/callbacks.h"
#include "history/forms/listings.h"
#include "history/paths/path_stacks.h"
#include "history/records/stored_records.h"
#include "platform/topology.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/references/labels.h"
#include "primitives/references/path_names.h"
#include "support/class_report.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

constexpr int kFacesNotFound = 462;

// Compares by irel, then by djrel, so (2, 5) comes before (3, 1). Reordering the fields would
// change the order of the faces.
struct LocalName {
  int irel = 0;
  int djrel = 0;
  auto operator<=>(const LocalName&) const = default;
};

/// The two faces of one edge: found, then ordered, then signed.
class EdgeSides {
 public:
  explicit EdgeSides(Element edge) : edge_(edge) {}

  Fault find(Element body) {
    std::vector<Element> forms{body};
    const TypeAndSubtype kind = kindOf(body);
    if (!ElementType::isForm(kind.type) || kind.subtype == FormKind::Branch)
      if (Fault fault = references::listForms(body, 9003, forms)) {
        // Only a body of one form stands for it; the forms of any other are read by the search.
        if (fault.step == 9004 && forms.size() != 1) fault.step = 9006;
        return fault;
      }

    const Element first = firstOnChain(edge_, Chain::Members);
    if (first == 0) return {9005, Status::Unexpected};
    std::vector<Element> links = chainOf(first, Chain::EdgeLinks);
    links.insert(links.begin(), first);
    for (Element link : links) {
      // The first form that shows a face becomes `form_`, and later links are searched in that
      // form alone, since a rank has a meaning only within its form. Faces add up over the links
      // until there are two.
      for (Element form : forms)
        if (sides_.empty() || form == form_) addFacesOf(link, form);
      if (sides_.size() >= 2) return readNames();
    }
    return {9007, kFacesNotFound};
  }

  // Needs the two faces that `find` stored. The smaller name comes first, unless a path is given:
  // its answer then replaces that choice.
  Fault order(Element path) {
    int swap = sides_[1].name < sides_[0].name;
    if (path != 0)
      if (const Fault fault = compareWithPath(path, swap)) return fault;
    if (swap) std::swap(sides_[0], sides_[1]);
    return {};
  }

  Fault signByEdge() {
    int sense = 0, loop = 0, error = 0;
    if (ytsifv(form_, sides_[0].face, edge_, sense, loop, error) != 0) return {9014, error};
    if (sense < 0) sides_[0].face *= -1;
    return {};
  }

  Fault signBySurface() {
    for (int side : {0, 1}) {
      int sense = 0, error = 0;
      if (platform::klborn(form_, sides_[side].rank, sense, error) != 0) return {9012 + side, error};
      sides_[side].face *= sense;
    }
    return {};
  }

  Element face(int side) const { return sides_[side].face; }

 private:
  struct Side {
    Element face;
    int rank;  ///< in the form
    LocalName name;
  };

  // Going up from the link spares a search through the boundary of every face.
  void addFacesOf(Element link, Element form) {
    const std::size_t before = sides_.size();
    for (Element face : dependantsOf(link))
      if (const int rank = rankAmongParents(form, face)) sides_.push_back({face, rank, {}});
    // Sorts the new faces alone, so those of an earlier link keep their places in front.
    std::sort(sides_.begin() + static_cast<std::ptrdiff_t>(before), sides_.end(),
              [](const Side& a, const Side& b) { return a.rank < b.rank; });
    if (sides_.size() > before) form_ = form;
  }

  Fault readNames() {
    const FaceLabelTable labels = FaceLabelTable::of(form_);
    if (!labels) return {9008, references::statusOfUnreadLabels(form_)};
    // A face without a label keeps the name (0, 0), and so sorts before positive names.
    for (Side& side : sides_)
      if (const FaceLabel* label = references::labelOfRank(labels, side.rank))
        side.name = {label->irel, label->key - kKeyOffset};
    return {};
  }

  static Fault readPathNames(Element path, LocalName (&names)[2]) {
    constexpr int kKeyCount = 6;
    PathStacks stacks;
    int kind = 0, error = 0;
    if (solepa(path, 0, stacks.elements.out(), stacks.keys.out(), kind, error) != 0) return {9009, error};
    const Table<int> keys = stacks.keys.entries();
    if (kind != PathKind::ReferencedEdge || keys.size() < kKeyCount) return {9009, Status::WrongType};

    for (int side : {0, 1}) {
      const Element primitive = references::supportOfPath(path, 1 + side);
      // The first two keys are skipped: side 0 reads keys 3 and 4, side 1 keys 5 and 6, hence the
      // minimum of six.
      const Table<int> surface = keys.slice(3 + 2 * side, 2);
      names[side].irel = rankAmongParents(references::solidOfPath(path), primitive);
      soljrf(primitive, surface[1], surface[2], names[side].djrel, error);
      if (error != Status::Ok) return {9010 + side, error};
    }
    return {};
  }

  Fault compareWithPath(Element path, int& swap) const {
    LocalName named[2];
    if (const Fault fault = readPathNames(path, named)) return fault;
    LocalName &one = named[0], &two = named[1];
    const LocalName &a = sides_[0].name, &b = sides_[1].name;
    const auto bothNamed = [&] {
      return (a.irel == one.irel || a.irel == two.irel) && (b.irel == one.irel || b.irel == two.irel);
    };

    const Element solid = references::solidOfPath(path);
    if (!bothNamed())
      if (const int status =
              FindIJrelSimplif(solid, a.irel, a.djrel, one.irel, one.djrel, b.irel, b.djrel, two.irel, two.djrel))
        return {9015, status};
    // Asked again, since the call above may have rewritten the path's names. The faces are swapped
    // when the path's first name is that of `b`: with path names (5, 3) and (2, 1) and `b` = (5,
    // 3), irel 5 matches. If both path names share one irel, djrel tells them apart.
    if (bothNamed())
      swap = one.irel == two.irel ? one.djrel == b.djrel : one.irel == b.irel;
    else
      FindIJrelLoupe(solid, a.irel, a.djrel, one.irel, one.djrel, b.irel, b.djrel, two.irel, two.djrel, swap);
    return {};
  }

  Element edge_;
  Element form_ = 0;
  std::vector<Side> sides_;
};

// Four ints in the order of the solid's records, which FindIJrelSimplif views as this type; adding
// or moving a field would misread them.
struct Simplification {
  LocalName before;
  LocalName after;
};

// Moves a name to one of the two irels in use: with irelA = 3, an entry from (7, 2) to (3, 4)
// turns (7, 2) into (3, 4). A name already on irelA or irelB is kept, and so is one whose entry
// leads to a 0. One entry is followed, not a chain.
void followSimplification(Table<const Simplification> simplifications, int irelA, int irelB, int& irel, int& djrel) {
  if (irel == irelA || irel == irelB) return;
  const auto found = std::find_if(simplifications.begin(), simplifications.end(), [&](const Simplification& entry) {
    return entry.before == LocalName{irel, djrel} && (entry.after.irel == irelA || entry.after.irel == irelB);
  });
  if (found == simplifications.end() || found->after.irel == 0 || found->after.djrel == 0) return;
  irel = found->after.irel;
  djrel = found->after.djrel;
}

}  // namespace

int FacesFromCurveBody(Element path, Element context, Element body, Element edge, Element& face1, Element& face2) {
  constexpr auto report = ClassReport::wideStepAndStatus("Erreur FacesFromCurveBody ;");
  face1 = face2 = 0;
  if (body == 0) return report.fail(9001, Status::WrongType);
  if (context == 0 || edge == 0) return report.fail(9002, Status::WrongType);

  // Chamfers, and any context when the environment variable is set, have both faces signed by
  // surface; otherwise the edge's sense in the first face signs that face alone.
  const bool bySurface = platform::RukGetEnv("OLD_IREDGE_ORIENT") || isPrimitiveOf(context, PrimitiveType::Chamfer);
  EdgeSides sides{edge};
  // The search lists the forms, the edge's elements and the faces found; without room for them it finds nothing.
  Fault fault = unlessOutOfMemory(Fault{9007, Status::NoMemory}, [&] { return sides.find(body); });
  if (!fault) fault = sides.order(path);
  if (!fault) fault = bySurface ? sides.signBySurface() : sides.signByEdge();
  if (fault) return report.fail(fault);
  face1 = sides.face(0);
  face2 = sides.face(1);
  return Status::Ok;
}

int FindIJrelLoupe(Element solid, int irelA, int djrelA, int irel1, int djrel1, int irelB, int djrelB, int irel2,
                   int djrel2, int& swap) {
  // Swaps when either face fully matches, in irel and djrel, the name on the opposite side.
  // Without such a match `swap` is 0, and the result is Ok either way.
  swap = (irelA == irel2 && djrelA == djrel2) || (irelB == irel1 && djrelB == djrel1);
  if (irelA != irel1 && irelA != irel2 && irelB != irel1 && irelB != irel2)
    platform::RukBftier(-solid, "FindIJrelLoupe ya du boulot a faire");
  return Status::Ok;
}

int FindIJrelSimplif(Element solid, int irelA, int, int& irel1, int& djrel1, int irelB, int, int& irel2, int& djrel2) {
  constexpr auto report = ClassReport::stepOnly("FindIJrelSimplif");
  if (solid < 0) return report.fail(9001, Status::HostError);
  RukRawCollint values;
  int count = 0;
  if (const int status = GetD224SimplifSolid(solid, count, values)) return report.fail(9002, status);

  const auto simplifications = Table{values.begin(), values.Size()}.as<const Simplification>();
  followSimplification(simplifications, irelA, irelB, irel1, djrel1);
  followSimplification(simplifications, irelA, irelB, irel2, djrel2);
  return Status::Ok;
}

}  // namespace yelt
