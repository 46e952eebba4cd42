// Curves and composite curves alike, as edges that follow one another.
#pragma once

#include <optional>
#include <vector>

#include "standin/geometry/curve.h"

namespace yelt::standin {

struct WireEdge {
  Element edge;
  bool reversed;
};

/// The members of a composite curve, without those that have no extent, or the one edge of a curve. None unless there
/// are some and all can be evaluated.
YELT_HOST_API std::optional<std::vector<WireEdge>> edgesOfWire(Element element);

struct WireEnds {
  Vec3 start;
  Vec3 end;

  WireEnds turned(bool turn = true) const { return turn ? WireEnds{end, start} : *this; }
};

/// Also of a link.
YELT_HOST_API std::optional<WireEnds> endsOfWire(Element element);

/// Turns curves that are given in order so that each starts as near as it can to the end of the one before, and tells
/// which it turned. A tie leaves a curve as it is.
std::vector<bool> orient(std::vector<WireEnds>& curves);

/// Puts an edge at the end of a composite curve, whose block 45 is then out of date.
void appendMember(Element composite, Element edge, bool reversed);

/// New curve elements: on a copy of an edge, and of a shape. 0 when there is no room.
Element tryCopyEdge(Element edge);
Element tryCreateCurve(const SpaceCurve& shape);

}  // namespace yelt::standin
