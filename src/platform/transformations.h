// What kind of map a placement is. Block 2 of a primitive or an instance starts with one, and so does a block 34.
// Flags are bytes: 255 or 0.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/maths.h"

namespace yelt::platform {

/// A placement that is regular either distorts, scales evenly, or is an isometry.
YELT_HOST_ROUTINE int tsttrf(const Placement& placement, std::uint8_t& distorts, std::uint8_t& scalesEvenly,
                             std::uint8_t& isometry, std::uint8_t& identity);
/// The mean scale factor, and whether the placement moves anything at all.
YELT_HOST_ROUTINE int trangc(const Placement& placement, double& scale, std::uint8_t& present);
/// Here a singular placement counts as distorting.
YELT_HOST_ROUTINE int typtr1(const Placement& placement, std::uint8_t& mirrors, std::uint8_t& scalesEvenly,
                             std::uint8_t& distorts);

}  // namespace yelt::platform
