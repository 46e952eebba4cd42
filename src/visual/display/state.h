// What the entries of the display tessellation tell their routes.
#pragma once

namespace yelt::display {

struct DisplayTessState {
  bool sixValues = false;  ///< each vertex is to have room for three more values
};

inline DisplayTessState state;

}  // namespace yelt::display
