/*
 * Makes the two words for the lines of a face, one for visible and one for hidden lines. The
 * visible word starts from the piece's own word, with colour, line type and the run's mode bits
 * put over it. The hidden word starts from the finished visible one, so it is made second. For a
 * face that is not shown both stay 0.
 */
#include "visual/hidden_lines/tables/line_words.h"

#include "platform/visual_words.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

/// The run's display word.
struct DisplayMode {
  static constexpr int kPointerRouteBit = 1 << 27;

  int word;

  // Bits 8 and 9 hold 0 to 3, giving the types 1 to 4: a word of 0x200 gives 3.
  int hiddenLineType() const { return 1 + (word >> 8 & 3); }
  bool dimsHidden() const { return (word & 1 << 10) != 0; }
  bool showsHidden() const { return (word & 1 << 11) != 0; }
  bool drawsFacets() const { return (word & 1 << 12) != 0; }
  bool hidesLines() const { return (word & 1 << 13) != 0; }
};

bool hasOwnColour(int word) { return word < 0; }

void setBit(int& word, int bit, bool value) { word = value ? word | bit : word & ~bit; }

int visibleWord(int attribute, const HlrFrRecord& piece, DisplayMode mode) {
  constexpr int kOwnLineType = 3;
  const bool onMotorRoute = run().options.onMotorRoute();

  int word = piece.visual;
  if (onMotorRoute) word &= ~DisplayMode::kPointerRouteBit;
  if (hasOwnColour(piece.visual) || hasOwnColour(attribute)) {
    int colour = 0;
    // When both have a colour, the piece's goes before that of the face.
    platform::velcol(hasOwnColour(piece.visual) ? piece.visual : attribute, colour);
    platform::veecol(word, colour);
  }
  if (onMotorRoute && !piece.opaque) platform::veeopq(word, 255);
  if (attribute & FaceBit::OwnLineType) platform::veeatl(word, kOwnLineType);
  if (!onMotorRoute) word |= mode.word & DisplayMode::kPointerRouteBit;

  // These two bits follow the run, whatever the piece's word held. DrawsHidden is only added, so
  // one that the piece's word already had stays.
  setBit(word, LineBit::HidesLines, mode.hidesLines());
  setBit(word, LineBit::DrawsFacets, mode.drawsFacets());
  return mode.dimsHidden() ? word | LineBit::DrawsHidden : word;
}

int hiddenWord(int attribute, int word, DisplayMode mode) {
  if (!mode.hidesLines()) return word;
  if (!mode.dimsHidden() && !mode.showsHidden()) return 0;
  if (run().options.onMotorRoute() && !mode.showsHidden()) platform::veeael(word, 1);
  // A face with its own line type keeps the one set in the visible word.
  if (!(attribute & FaceBit::OwnLineType)) platform::veeatl(word, mode.hiddenLineType());
  return word;
}

}  // namespace

int vshcsv(const int& attribute, const HlrFrRecord& piece, LineWords& words, int& status) {
  const DisplayMode mode{run().view.hlrDisplayWord};
  words = {};
  if (!(attribute & FaceBit::NotShown)) {
    words.visible = visibleWord(attribute, piece, mode);
    words.hidden = hiddenWord(attribute, words.visible, mode);
  }
  status = Status::Ok;
  return 0;
}

}  // namespace yelt
