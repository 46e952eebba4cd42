/*
 * Answers display queries about elements from what has been attached to them: boxes, pieces,
 * surfaces and triangles. Queries that take a model first make it current and stop if that fails.
 * Boxes come from iwqvol or are gathered piece by piece through mvhbfr, while triangle data is
 * copied into work arrays obtained from the caller's base.
 */
#include "platform/display.h"

#include <algorithm>

#include "platform/drawing.h"
#include "platform/element_extras.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/system.h"
#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/utilities/display.h"
#include "standin/utilities/drawing.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using standin::answer;
using standin::attached;

namespace {

bool obtain(const void* base, int kind, int count, int& handle, std::int64_t& offset) {
  std::int64_t start = 0, made = 0;
  if (altes64(base, kind, count, start, made) != 0) return false;
  handle = static_cast<int>(made);
  // Turns the 1-based entry number into an offset that precedes the first entry: a start of 41
  // gives 40, and entry n is then at offset + n.
  offset = start - 1;
  return true;
}

// The entry kind follows from the element size, so the same code serves doubles and ints. The
// count is written last and stays as it was when no memory is obtained.
template <class T>
bool deliver(const std::vector<T>& values, YELT_OUTPUT(out)) {
  const int count = static_cast<int>(values.size());
  if (!obtain(outBase, EntryKind::ofSize(sizeof(T)), count, outHandle, outOffset)) return false;
  std::copy(values.begin(), values.end(), entryAt<T>(outBase, outOffset + 1));
  outCount = count;
  return true;
}

}  // namespace

// Passes if any one of the three states is current; a caller with fewer to allow can repeat one.
int giuwst(const int& first, const int& second, const int& third, int& error) {
  int state = 0, locked = 0;
  giutws(workspaceState(), state, locked);
  return answer(state == first || state == second || state == third ? Status::Ok : Status::WrongWorkspaceState, error);
}

int giucnt(const Element& designation, const int& count, const int* types, int& type, int& error) {
  int subtype = 0;
  lectyp(designation, type, subtype);
  // An indirection is judged by its subtype, and the caller receives that as the type too.
  if (type == ElementType::Indirection) type = subtype;
  if (std::count(types, types + count, type) > 0) return answer(Status::Ok, error);

  // Leaves the refused designation with its type and subtype in the shared block; for an
  // indirection both are the subtype.
  gmacer.integerCount = 3;
  std::ranges::copy(std::initializer_list<int>{designation, type, subtype}, gmacer.integers);
  return answer(Status::WrongType, error);
}

int giali4(const void* base, const int& count, int& handle, std::int64_t& offset, int& error) {
  return answer(obtain(base, EntryKind::Bits32, count, handle, offset) ? Status::Ok : Status::NoMemory, error);
}

// The model must be current before the element is erased; if the switch fails, nothing is erased.
int gieras(const int& model, const Element& designation, int& error) {
  return giuchg(model, error) != 0 || mbueff(designation, error) != 0;
}

// The palette has four reds, eight greens and four blues, and runs from white (1) to black (128).
int girrgb(const int& model, const int& colour, double& red, double& green, double& blue, int& error) {
  if (giuchg(model, error) != 0) return 1;
  if (colour < 1 || colour > 128) return answer(Status::BadArgument, error);
  // The lowest two bits darken red, the next three green and the top two blue. Colour 38 has
  // darkness 37, so red is 1 - 1/3, green 1 - 1/7 and blue 1 - 1/3. Blue needs no mask, as the
  // darkness is at most 127.
  const int darkness = colour - 1;
  red = 1 - (darkness & 3) / 3.0;
  green = 1 - (darkness >> 2 & 7) / 7.0;
  blue = 1 - (darkness >> 5) / 3.0;
  return answer(Status::Ok, error);
}

int strvol(const Element& element, FloatBox& box, int& error) { return iwqvol(element, box, error); }
int pipvol(const Element& element, FloatBox& box, int& error) { return iwqvol(element, box, error); }
int litrhug(const int&, const Element& designation, FloatBox& box, int& error) {
  return iwqvol(designation, box, error);
}

// Widens the float box to doubles; `box` is untouched when the element has none.
int voluge(const Element& element, Box& box, int& error) {
  FloatBox own;
  if (iwqvol(element, own, error) != 0) return 1;
  box = {own.xMin, own.xMax, own.yMin, own.yMax, own.zMin, own.zMax};
  return 0;
}

int mshvol(const Element& element, FloatBox& box, int& error) {
  const auto* own = attached<standin::OwnPieces>(element);
  // An attached box takes precedence over the pieces. An element with neither also goes this way,
  // to get the error from iwqvol.
  if (!own || own->pieces.empty() || attached<standin::OwnBox>(element)) return iwqvol(element, box, error);
  box = FloatBox::empty();
  for (int number = 1; number <= std::ssize(own->pieces); ++number) {
    FloatBox piece;
    if (mvhbfr(element, number, {}, piece, error) != 0) return 1;
    box.addBox(piece);
  }
  return 0;
}

int gsssnt(const int& model, const Element& designation, Element& surface, int& error) {
  if (giuchg(model, error) != 0) return 1;
  const auto* own = attached<standin::OwnSurface>(designation);
  // The copy goes into the current area, which is why the model is switched first.
  return own ? dupelt(own->surface, currentArea(), surface, error) : answer(Status::NoDescription, error);
}

int cptchr(const int& model, const Element& designation, YELT_OUTPUT(vertex), YELT_OUTPUT(normal), YELT_OUTPUT(strip),
           int& error) {
  if (giuchg(model, error) != 0) return 1;
  const auto* own = attached<standin::OwnTriangles>(designation);
  // An element without triangles is no error: the call succeeds with a vertex count of -1, and the
  // other outputs stay unset.
  if (!own) vertexCount = -1;
  // Stops at the first array that cannot be obtained; those delivered before it keep their handles
  // and counts.
  const bool delivered = !own || (deliver(own->vertices, vertexBase, vertexHandle, vertexOffset, vertexCount) &&
                                  deliver(own->normals, normalBase, normalHandle, normalOffset, normalCount) &&
                                  deliver(own->strips, stripBase, stripHandle, stripOffset, stripCount));
  return answer(delivered ? Status::Ok : Status::NoMemory, error);
}

}  // namespace yelt::platform
