// One profile as the host decodes it.
#pragma once

#include "history/scoped_list.h"
#include "platform/contours.h"

namespace yelt::reevaluation {

struct DecodedProfile {
  using List = ScopedList<int, Origin::OneBelow>;

  /// The new curves are then the caller's to use or erase.
  [[nodiscard]] bool decode(Element designation, int& profile, int option, int& error) {
    return platform::dcdfcs(designation, profile, option, platform::data, loopSizes, curves, senses, groupSizes,
                            error) == 0;
  }

  List loopSizes, curves, senses, groupSizes;
};

}  // namespace yelt::reevaluation
