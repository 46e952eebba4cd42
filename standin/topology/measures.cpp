// Boxes, inner points and mass data.
#include <algorithm>

#include "platform/topology.h"
#include "standin/answers.h"
#include "standin/geometry/records.h"
#include "standin/topology/face.h"

namespace yelt::platform {

using standin::answer;
using standin::Face;
using standin::Moments;
using standin::typeOfElement;

namespace {

// Where a form without faces keeps its box inside the header block.
constexpr int kFormBoxOffset = 16;

// Leaves the box as it was when the element does not read as a face.
bool addFace(Element element, Box& box) {
  const std::optional<Face> face = Face::of(element);
  if (face) box.addBox(face->box());
  return face.has_value();
}

// A holder or branch form is bounded through its pieces; a faceted piece, which has no faces, stores its box.
bool addBody(Element body, Box& box) {
  // Calls itself one level deep at most: a holder or branch accepts nothing but forms of subtype
  // Piece, and a piece goes on to its faces or its stored box. A failure may leave the box partly
  // grown, which is harmless because giveBox then drops it.
  const int type = typeOfElement(body);
  if (type == ElementType::Face) return addFace(body, box);
  if (type != ElementType::Volume && type != ElementType::Skin && !ElementType::isForm(type)) return false;

  const standin::Entity& stored = standin::entity(body);
  if (ElementType::isForm(type) && stored.parents.empty()) {
    const FloatBox* own = standin::storedBlock(body, Block::Header).record<FloatBox>(kFormBoxOffset);
    if (own) box.addBox(*own);
    return own != nullptr;
  }
  const bool holdsPieces = stored.subtype == FormKind::Holder || stored.subtype == FormKind::Branch;
  // The test for emptiness comes first because all_of is true for an empty list, which would pass
  // off a body without parts as bounded.
  return !stored.parents.empty() && std::all_of(stored.parents.begin(), stored.parents.end(), [&](const auto& part) {
    const standin::Entity& piece = standin::entity(part.element);
    return holdsPieces ? piece.subtype == FormKind::Piece && addBody(part.element, box) : addFace(part.element, box);
  });
}

bool addCurve(Element element, Box& box) {
  if (typeOfElement(element) == ElementType::CompositeCurve) {
    int members = 0;
    // The chain is walked by handing the last member back as the starting point, 0 standing for
    // the head, until lecchn returns non-zero. A composite inside a composite is refused, so the
    // recursion ends after one level.
    for (Element member = 0; lecchn(Chain::Members, element, member, member) == 0; ++members)
      if (typeOfElement(member) == ElementType::CompositeCurve || !addCurve(member, box)) return false;
    return members > 0;
  }
  const std::optional<standin::Curve> curve = standin::Curve::of(element);
  if (curve) box.addBox(curve->box());
  return curve.has_value();
}

bool addSurface(Element element, Box& box) {
  const std::optional<standin::Surface> surface = standin::Surface::of(element);
  // A plane extends without end, so it has no box to give.
  if (!surface || surface->isPlane()) return false;
  box.addBox(boxOf(*surface));
  return true;
}

// Collects in double precision in a local box, so that a failed or half-finished `add` never shows
// in the caller's box. On success the result is widened from an empty float box; on failure the
// caller gets a value-initialised one.
int giveBox(bool (*add)(Element, Box&), Element element, FloatBox& box, int& error) {
  Box exact = Box::empty();
  const bool bounded = add(element, exact);
  box = bounded ? FloatBox::empty() : FloatBox{};
  if (bounded) box.addBox(exact);
  return answer(bounded ? Status::Ok : Status::WrongType, error);
}

// A face used with sense -1 is subtracted, so all four sums must be treated alike.
void add(Moments& sums, const Moments& part, int sense) {
  sums.measure += sense * part.measure;
  sums.first += sense * part.first;
  sums.squares += sense * part.squares;
  sums.products += sense * part.products;
}

// Moments are taken about a point of the body, so that its distance from the origin costs no digits.
int massData(Element body, Moments Face::Integrals::*kind, int leadingCount, double density, double* values) {
  const std::optional<std::vector<standin::Use>> faces = standin::facesOf(body);
  if (!faces || faces->empty() || leadingCount < 0) return Status::WrongType;

  std::optional<Vec3> reference;
  Moments sums;
  double area = 0;
  for (const standin::Use& use : *faces) {
    const std::optional<Face> face = Face::of(use.element);
    if (!face) return Status::BadTopology;
    // The first point of the first face serves all the faces: moments can be summed only if they
    // are taken about one common point.
    if (!reference) reference = face->loops().front().front().curve.pointAt(0);
    const Face::Integrals integrals = face->integrate(*reference);
    add(sums, integrals.*kind, use.sense);
    area += integrals.overArea.measure;
  }
  // Written as a negation so that a NaN measure is refused along with zero; the next step divides
  // by it.
  if (!(std::abs(sums.measure) > 0)) return Status::Inconsistent;

  // From here `c` is the centre relative to the reference. Second moments are moved to it by
  // subtracting measure times squared distance: for measure 2, first.x 2 and squares.x 4, c.x is 1
  // and the centred square is 4 - 2 * 1 = 2.
  const Vec3 c = sums.first / sums.measure;
  const Vec3 squares = sums.squares - sums.measure * Vec3{c.x * c.x, c.y * c.y, c.z * c.z};
  // The moment about an axis is the sum of the squares along the other two. The density is passed
  // through as given; no moment is multiplied by it.
  const MassData result{0,
                        sums.measure,
                        *reference + c,
                        {squares.y + squares.z, squares.x + squares.z, squares.x + squares.y},
                        sums.products - sums.measure * Vec3{c.y * c.z, c.x * c.z, c.x * c.y},
                        area,
                        density,
                        0};
  // The caller's array must hold `leadingCount` zeros followed by a whole MassData. Nothing is
  // written to it on a failure.
  std::fill_n(values, leadingCount, 0.0);
  std::memcpy(values + leadingCount, &result, sizeof result);
  return Status::Ok;
}

}  // namespace

// Writes four floats in the order low and high of the first parameter, then of the second: a
// window from (1, 1) to (3, 2) gives 1, 3, 1, 2.
int volfa1(const Element& face, float* box, int& error) {
  const std::optional<Face> stored = Face::of(face);
  if (!stored) return answer(Status::WrongType, error);
  const standin::Window window = stored->window();
  for (double bound : {window.low.x, window.high.x, window.low.y, window.high.y}) *box++ = static_cast<float>(bound);
  return answer(Status::Ok, error);
}

int ytvifa(const Element& face, FloatBox& box, int& error) { return giveBox(addFace, face, box, error); }
// This and the next two share addBody and therefore accept the same types, a single face included.
int volvol(const Element& body, FloatBox& box, int& error) { return giveBox(addBody, body, box, error); }
int volski(const Element& skin, FloatBox& box, int& error) { return giveBox(addBody, skin, box, error); }
int volsko(const Element& element, FloatBox& box, int& error) { return giveBox(addBody, element, box, error); }
int ytvosu(const Element& surface, FloatBox& box, int& error) { return giveBox(addSurface, surface, box, error); }
int ytvomo(const Element& curve, FloatBox& box, int& error) { return giveBox(addCurve, curve, box, error); }

int ppufac(int& column, int& row, double& u, double& v, const Element& face, int& error) {
  const std::optional<Face> stored = Face::of(face);
  if (!stored) return answer(Status::WrongType, error);
  const std::optional<Vec2> point = stored->innerPoint();
  if (!point) return answer(Status::Empty, error);

  // Splits the parameters into a cell and the remainder within it: the point (2.3, 1.75) in column
  // 2, row 1 gives u = 0.3 and v = 0.75.
  const standin::Cell cell = stored->surface().cellAt(*point);
  column = cell.column;
  row = cell.row;
  u = point->x - column;
  v = point->y - row;
  return answer(Status::Ok, error);
}

// Limited to closed bodies, as the signed sum over the faces gives a volume only when they enclose
// one.
int ansvo(const Element& body, const int& leadingCount, const double& density, double* values, int& error) {
  const int type = typeOfElement(body);
  if (type != ElementType::Volume && type != ElementType::ClosedForm) return answer(Status::WrongType, error);
  return answer(massData(body, &Face::Integrals::overCone, leadingCount, density, values), error);
}

int ansfac(const Element& face, const int& leadingCount, const double& density, double* values, int& error) {
  if (typeOfElement(face) != ElementType::Face) return answer(Status::WrongType, error);
  return answer(massData(face, &Face::Integrals::overArea, leadingCount, density, values), error);
}

}  // namespace yelt::platform
