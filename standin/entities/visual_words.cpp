/*
 * Reads and writes the display attributes that share one visual word, each in its own run of bits.
 * A `Field` holds the place of one attribute, and the functions below only translate between its
 * raw bits and the values callers use. A write leaves the bits of the other attributes as they
 * were, so writes may come in any order. The return value is 0 except for a colour out of range or
 * an unknown direction.
 */
#include "platform/visual_words.h"

#include "standin/control.h"
#include "standin/geometry/records.h"

namespace yelt::platform {
namespace {

struct Field {
  int shift;
  int width;

  // The arithmetic is unsigned so that a field reaching bit 31 reads as a small positive number.
  // The width must stay below that of an `int`. Shift 8 and width 2 give the mask 0x300.
  unsigned mask() const { return ((1u << width) - 1) << shift; }
  int of(int word) const { return static_cast<int>((word & mask()) >> shift); }
  // Bits beyond the width are dropped: 255 put into a one-bit field stores 1. The 0 returned lets
  // callers pass it on as their own status.
  int set(int& word, int value) const {
    word = static_cast<int>((word & ~mask()) | (static_cast<unsigned>(value) << shift & mask()));
    return 0;
  }
};

constexpr Field kWireframe{7, 1};
constexpr Field kHiddenLineType{8, 2};
constexpr Field kHiddenMode{10, 2};
constexpr Field kHidesOthers{12, 1};
constexpr Field kHidesLines{13, 1};
constexpr Field kNoShow{15, 1};
constexpr Field kColour{16, 7};
constexpr Field kLineAttribute{23, 3};
constexpr Field kNotDisplayable{26, 1};
constexpr Field kElementAttribute{28, 3};
constexpr Field kOpaque{31, 1};

// A set flag is given as 255, whose lowest bit is 1, so it can be handed back to `set` and store
// the same bit.
std::uint8_t flagOf(Field field, int word) { return field.of(word) ? 255 : 0; }

}  // namespace

int velopq(const int& visual, std::uint8_t& opaque) {
  opaque = standin::edgeAnswers().opacityApartFromSign ? 0 : flagOf(kOpaque, visual);
  return 0;
}

int velcol(const int& visual, int& colour) {
  colour = kColour.of(visual) + 1;
  return 0;
}

// The bit means hidden, so reading and writing both invert it.
int velshp(const int& visual, int& shown) {
  shown = !kNoShow.of(visual);
  return 0;
}

int veldtp(const int& visual, int& displayable) {
  displayable = !kNotDisplayable.of(visual);
  return 0;
}

int veeopq(int& visual, const std::uint8_t& opaque) { return kOpaque.set(visual, opaque); }
// Colours count from 1 outside and from 0 in the word, so 128 is stored as 127, the most that
// seven bits hold. Others are refused and leave the word alone.
int veecol(int& visual, const int& colour) {
  return colour >= 1 && colour <= 128 ? kColour.set(visual, colour - 1) : 1;
}
int veeshp(int& visual, const int& shown) { return kNoShow.set(visual, shown == 0); }
int veeatl(int& visual, const int& lineAttribute) { return kLineAttribute.set(visual, lineAttribute); }
int veeael(int& visual, const int& elementAttribute) { return kElementAttribute.set(visual, elementAttribute); }

int defvis(const int&, int& visual) {
  visual = standin::kShownVisual;
  return 0;
}

// One argument list serves both directions: decoding fills the five attributes from `word`,
// encoding writes them into it. Line types count from 1, so the two bits hold 1 to 4.
int vishdk(const int& direction, int& word, std::uint8_t& hidesLines, std::uint8_t& hidesOthers, int& hiddenMode,
           int& lineType, std::uint8_t& wireframe) {
  if (direction == DisplayWord::Decode) {
    hidesLines = flagOf(kHidesLines, word);
    hidesOthers = flagOf(kHidesOthers, word);
    hiddenMode = kHiddenMode.of(word);
    lineType = kHiddenLineType.of(word) + 1;
    wireframe = flagOf(kWireframe, word);
    return 0;
  }
  if (direction != DisplayWord::Encode) return 1;
  kHidesLines.set(word, hidesLines);
  kHidesOthers.set(word, hidesOthers);
  kHiddenMode.set(word, hiddenMode);
  kHiddenLineType.set(word, lineType - 1);
  return kWireframe.set(word, wireframe);
}

}  // namespace yelt::platform
