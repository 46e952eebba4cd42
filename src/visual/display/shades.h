// The colours of shaded display.
#pragma once

#include "platform/types.h"

namespace yelt::display {

struct Colour {
  float red, green, blue;
  bool operator==(const Colour&) const = default;
};

struct Shade {
  Colour colour{1, 1, 1};
  bool opaque = false;
  bool operator==(const Shade&) const = default;
};

/// Decodes a visual word. False, with the host's error word, when the host does not know the colour.
[[nodiscard]] bool readShade(int model, int visual, Shade& shade, int& error);
/// The same for an element's own word.
[[nodiscard]] bool readShadeOf(int model, Element element, Shade& shade, int& error);

}  // namespace yelt::display
