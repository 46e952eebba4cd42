/*
 * Turns a visual word into a colour and an opaque flag; for an element its own word is fetched
 * first and then takes the same path.
 */
#include "visual/display/shades.h"

#include "history/logical.h"
#include "platform/display.h"
#include "platform/entities.h"
#include "platform/visual_words.h"

namespace yelt::display {

bool readShade(int model, int visual, Shade& shade, int& error) {
  int colour = 0;
  LogicalByte opaque = 0;
  double red = 0, green = 0, blue = 0;
  platform::velcol(visual, colour);
  platform::velopq(visual, opaque);
  if (platform::girrgb(model, colour, red, green, blue, error) != 0) return false;
  // `shade` is written only here, so a failed lookup leaves it as it was.
  shade = {{static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)}, holdsTrue(opaque)};
  return true;
}

bool readShadeOf(int model, Element element, Shade& shade, int& error) {
  int visual = 0;
  platform::lecivi(element, visual);
  return readShade(model, visual, shade, error);
}

}  // namespace yelt::display
