// What the stand-in draws itself in a hidden-line run, and what it has been told by one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/maths.h"

namespace yelt::standin {

/// Attached to an element of a kind that only the host can read (11, 18, 24, 29, 38, 41, 42): its box.
struct OwnBox {
  FloatBox box;
};

/// Attached to an element of type 41 or 42.
struct OwnPieces {
  struct Piece {
    int pieceClass;
    int label;
    std::vector<std::uint64_t> solid;  ///< packed
    std::optional<platform::Placement> frame;
  };
  std::vector<Piece> pieces;
};

struct DrawingDesk {
  struct MarkedPoint {
    Element element;
    int label;
    bool visible;
    bool operator==(const MarkedPoint&) const = default;
  };

  bool printOut = false;
  bool coplanarFacesHide = true;  ///< the answer of `iaptslr`
  int memoryAlerts = 0;
  std::vector<MarkedPoint> points;
};

YELT_HOST_API DrawingDesk& drawingDesk();

}  // namespace yelt::standin
