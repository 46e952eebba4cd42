// What lies under and around faces: surfaces, links, curves and senses.
#include <algorithm>
#include <utility>

#include "platform/topology.h"
#include "standin/answers.h"
#include "standin/state.h"
#include "standin/topology/face.h"
#include "standin/topology/lists.h"

namespace yelt::platform {

using standin::answer;
using standin::appendList;
using standin::fillList;
using standin::typeOfElement;

namespace {

struct ExpansionScopes {
  int open = 0;
  /// By element number, the last expansion that listed it. A large body is expanded face by face, too often for a set.
  std::vector<std::int64_t> listedBy;
  // Raised before use, so the zeros in `listedBy` match no expansion.
  std::int64_t expansions = 0;
  std::vector<Element> below;  ///< what the expansion at hand lists, kept for the memory
};

int kindOfEdge(Element edge) { return standin::isSmooth(edge) ? CurveKind::Smooth : CurveKind::Sharp; }
int kindOf(Element curve) { return kindOfEdge(standin::edgeOf(curve)); }

std::vector<ListedCurve> curvesAround(const std::vector<ListedFace>& faces, int& lastNumber) {
  std::vector<ListedCurve> curves;
  for (const ListedFace& face : faces)
    for (const standin::Entity::Parent& link : standin::entity(face.face).parents)
      if (const Element curve = standin::curveOf(link.element))
        curves.push_back({curve, face.serial, face.attribute, 0, kindOf(curve)});

  // Brings the entries of a curve together, in the order of their faces. The last entry of such a
  // run gets the number and the others keep 0: with `lastNumber` at 2, curves 7, 9, 7 become 7, 7,
  // 9 with the numbers 0, 3, 4.
  std::stable_sort(curves.begin(), curves.end(), [](const auto& a, const auto& b) { return a.curve < b.curve; });
  for (std::size_t i = 0; i < curves.size(); ++i)
    if (i + 1 == curves.size() || curves[i + 1].curve != curves[i].curve) curves[i].number = ++lastNumber;
  return curves;
}

}  // namespace

int recfon(const Element& face, Element& surface, int& surfaceType) {
  surface = standin::surfaceOf(face);
  surfaceType = typeOfElement(surface);
  return surface == 0;
}

int recsyn(const Element& link, Element& curve) {
  // The habit hides the curve even where the link has one.
  curve = standin::edgeAnswers().linksWithoutCurves ? 0 : standin::curveOf(link);
  return curve == 0;
}

int klborn(const Element& body, const int& rank, int& sense, int& error) {
  sense = standin::senseInBody(body, rank);
  return answer(sense == 0 ? Status::WrongType : Status::Ok, error);
}

int tofaed(const Element& face, int& linkCount, const void* base, WorkArrayDescriptor& list, int& error) {
  linkCount = 0;
  const std::optional<standin::StoredLoops> stored = standin::StoredLoops::of(face);
  if (!stored) return answer(Status::WrongType, error);

  // The first loop's size, then the links, then their senses in the same order: a face with one
  // loop of 4 links gives 9 entries. `linkCount` is set after the list is filled, so it stays 0 on
  // failure.
  std::vector<int> entries{stored->sizes[1]};
  for (int rank : stored->links.numbers()) entries.push_back(stored->link(rank).element);
  for (int rank : stored->links.numbers()) entries.push_back(stored->link(rank).sense);
  if (fillList(base, list, entries, error) != 0) return 1;
  linkCount = stored->links.size();
  return 0;
}

int soacvf(const int& count, const Element* curves, int* kinds, int& error) {
  for (int i = 0; i < count; ++i) {
    const Element edge = standin::edgeOf(curves[i]);
    // Kinds found before this curve stay written.
    if (edge == 0) return answer(Status::WrongType, error);
    kinds[i] = kindOfEdge(edge);
  }
  return answer(Status::Ok, error);
}

int soxini() {
  ++standin::current<ExpansionScopes>().open;
  ++standin::live().contexts;
  return 0;
}

int soxdes() {
  // An unmatched close answers 1 and leaves both counters alone.
  if (standin::current<ExpansionScopes>().open == 0) return 1;
  --standin::current<ExpansionScopes>().open;
  --standin::live().contexts;
  return 0;
}

int soxpa1(const int& count, const Element* elements, const void* base, WorkArrayDescriptor& list, int& error) {
  ExpansionScopes& scopes = standin::current<ExpansionScopes>();
  if (scopes.open == 0) return answer(Status::OutOfOrder, error);
  const std::int64_t expansion = ++scopes.expansions;
  // The model may have grown since the last expansion; the entries of new elements start at 0,
  // which reads as not listed yet.
  scopes.listedBy.resize(standin::lastElement() + 1);
  std::vector<Element>& below = scopes.below;
  below.clear();
  const auto add = [&](Element element) {
    // Stamps and tests at once: a second sighting finds the current number and is dropped, so a
    // curve under two of the given links is listed once. A link without a curve comes in as 0 and
    // is dropped too.
    if (element != 0 && std::exchange(scopes.listedBy[element], expansion) != expansion) below.push_back(element);
  };
  for (Element element : Table<const Element>{elements, std::max(count, 0)}) {
    const int type = typeOfElement(element);
    if (type == ElementType::Face) {
      for (const standin::Entity::Parent& link : standin::entity(element).parents) add(link.element);
    } else if (type == ElementType::Link) {
      add(standin::curveOf(element));
    } else {
      // Nothing has gone to the caller's list yet, so it keeps what it held.
      return answer(Status::WrongType, error);
    }
  }
  return fillList(base, list, below, error);
}

int sorskb(const Element& body, const int& visual, const int& options, int& count, const void* faceBase,
           WorkArrayDescriptor& faces, const void* curveBase, WorkArrayDescriptor& curves, int& error) {
  count = 0;
  const std::optional<std::vector<standin::Use>> uses = standin::facesOf(body);
  if (!uses) return answer(Status::WrongType, error);

  // Serials carry on from what the caller's list already holds, so that several bodies can go into
  // one list. With 3 faces there and 2 in this body, the new faces get 4 and 5, and the first
  // curve gets 6.
  const int before = CallerArray<ListedFace>{faceBase, faces}.size();
  int last = before;
  std::vector<ListedFace> listed;
  for (const standin::Use& face : *uses)
    listed.push_back({++last, face.element,
                      options & Listing::OwnAttributes ? standin::entity(face.element).visual : visual,
                      options & Listing::Senses ? face.sense : 0});
  if (appendList(faceBase, faces, listed, error) != 0) return 1;
  // `curvesAround` moves `last` on, and it runs only when curves are asked for. The count below
  // therefore covers the new faces, plus the distinct curves if they were wanted.
  if (options & Listing::Curves && appendList(curveBase, curves, curvesAround(listed, last), error) != 0) return 1;
  count = last - before;
  return 0;
}

}  // namespace yelt::platform
