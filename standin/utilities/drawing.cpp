/*
 * Plays the host's part in a drawing run: hands out the boxes and pieces attached to elements and
 * records what the run reports back. Switches, alerts and marked points gather in one DrawingDesk
 * belonging to the current state, where a test can read them. Pieces are numbered from 1, and the
 * calls that read one piece find it through pieceOf.
 */
#include "platform/drawing.h"

#include <algorithm>

#include "faceted/packed_solid.h"
#include "platform/utilities.h"
#include "platform/visual_words.h"
#include "standin/answers.h"
#include "standin/control.h"
#include "standin/entities/model.h"
#include "standin/state.h"
#include "standin/utilities/drawing.h"
#include "support/shared_blocks.h"
#include "support/work_array.h"

namespace yelt::standin {

DrawingDesk& drawingDesk() { return current<DrawingDesk>(); }

}  // namespace yelt::standin

namespace yelt::platform {

using standin::answer;
using standin::drawingDesk;
using standin::OwnPieces;

namespace {

// Null covers both an element without pieces and a number outside 1 to the piece count. The
// pointer leads into the attached vector, so it lasts only while that vector is unchanged.
OwnPieces::Piece* pieceOf(Element element, int number) {
  OwnPieces* own = standin::attached<OwnPieces>(element);
  return own && number >= 1 && number <= std::ssize(own->pieces) ? &own->pieces[number - 1] : nullptr;
}

// A point on an unknown element is refused and not recorded.
int markPoint(Element element, int label, int visible, int& error) {
  if (!standin::find(element)) return answer(Status::WrongType, error);
  drawingDesk().points.push_back({element, label, visible != 0});
  return answer(Status::Ok, error);
}

}  // namespace

int lauprt() { return drawingDesk().printOut; }
void lprton() { drawingDesk().printOut = true; }
void lprtoff() { drawingDesk().printOut = false; }
void vsherr() { ++drawingDesk().memoryAlerts; }

int vipmdv(const Element& element, const int& visual, int& shown, int& error) {
  int state = 0;
  velshp(visual, state);
  // Any non-zero state counts as shown, and the answer is set even when the element turns out to
  // be unknown.
  shown = state != 0;
  return answer(standin::find(element) ? Status::Ok : Status::WrongType, error);
}

int iaptslr(const int&, const int&, int& hides) {
  hides = drawingDesk().coplanarFacesHide;
  return 0;
}

int solnfr(const Element& element, int& count, int& error) { return sofrnx(element, count, error); }

int iwqvol(const Element& element, FloatBox& box, int& error) {
  const auto* own = standin::attached<standin::OwnBox>(element);
  // Without an attached box the caller's box keeps its contents.
  if (own) box = own->box;
  return answer(own ? Status::Ok : Status::NoDescription, error);
}

int ugrbel(const Element& element, FloatBox& box, int& noBox, int& error) {
  if (iwqvol(element, box, error) != 0) return 1;
  noBox = 0;
  return 0;
}

// Pieces without a box of their own count as success, but `box` and `noBox` are then left alone. A
// caller tells the cases apart by setting `noBox` beforehand, since 0 is written only along with a
// box.
int mvhbel(const Element& element, FloatBox& box, int& noBox, int& error) {
  if (standin::attached<standin::OwnBox>(element)) return ugrbel(element, box, noBox, error);
  return answer(standin::attached<OwnPieces>(element) ? Status::Ok : Status::NoDescription, error);
}

int mvhnfr(const char*, const Element& element, const int&, int& count, WorkArrayDescriptor& pieces, int& error, int) {
  const OwnPieces* own = standin::attached<OwnPieces>(element);
  count = own ? static_cast<int>(own->pieces.size()) : 0;
  // The numbers of the pieces, which the stand-in itself has no need of.
  if (own && standin::edgeAnswers().cutPiecesInWorkArray) {
    // Starts from a fresh descriptor, then appends 1, 2, 3 and so on, one number per piece. With
    // the switch off, the caller's descriptor is not touched.
    pieces = {.kind = EntryKind::Bits64};
    CallerArray<std::int64_t> numbers{platform::data, pieces};
    for (int number = 1; number <= count; ++number)
      if (!numbers.append(number)) return answer(Status::NoMemory, error);
  }
  return answer(own ? Status::Ok : Status::NoDescription, error);
}

int mvhbfr(const Element& element, const int& number, const WorkArrayDescriptor&, FloatBox& box, int& error) {
  const OwnPieces::Piece* piece = pieceOf(element, number);
  if (!piece) return answer(Status::BadArgument, error);
  box = FloatBox::empty();
  // Vertices are placed before they are boxed: turning a finished box and boxing it again could
  // give a looser one.
  for (const Vec3& vertex : PackedPolySolid::at(piece->solid.data()).vertices())
    box.add(piece->frame ? piece->frame->mapPoint(vertex) : vertex);
  return answer(Status::Ok, error);
}

int mvhcfr(const char*, const Element& element, const int& number, const WorkArrayDescriptor&, int& pieceClass,
           WorkArrayDescriptor& view, int& graphic, double* matrix, int& error, int) {
  const OwnPieces::Piece* piece = pieceOf(element, number);
  if (!piece) return answer(Status::BadArgument, error);
  const std::int64_t units = std::ssize(piece->solid);
  pieceClass = piece->pieceClass;
  graphic = piece->label;
  // The view points straight at the attached solid without copying it, so it holds only as long as
  // that vector is neither changed nor released.
  view = {0, dataAddressOf(piece->solid.data()), units, units, EntryKind::Bits64};
  // A piece without a frame leaves `matrix` as the caller had it.
  if (const auto& frame = piece->frame) {
    constexpr int kOrder = 4;  // a homogeneous matrix, stored column by column
    const Vec3 columns[] = {frame->xAxis, frame->yAxis, frame->zAxis, frame->translation};
    std::fill_n(matrix, kOrder * kOrder, 0.0);
    // Each axis fills the first three entries of its column and the fourth stays 0. A translation
    // of (5, 6, 7) lands in entries 12 to 14, and entry 15 becomes 1.
    for (int column = 0; column < kOrder; ++column) columns[column].copyTo(matrix + std::ptrdiff_t{kOrder} * column);
    matrix[kOrder * kOrder - 1] = 1;
  }
  return answer(Status::Ok, error);
}

int mvhaps(const Element& element, const int& label, const int& visible, int& error) {
  return markPoint(element, label, visible, error);
}

// The position is ignored; the mark is recorded exactly as by mvhaps.
int iaovpt(const Element& element, const int& label, const Vec3&, const int& visible, int& error) {
  return markPoint(element, label, visible, error);
}

}  // namespace yelt::platform
