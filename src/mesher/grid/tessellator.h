// The grid tessellator's entry: a whole surface as a result table of four-sided cells.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

namespace mesher::GridStatus {
inline constexpr int Unreadable = 4771;
inline constexpr int WrongInput = 4772;  ///< an element that is no surface, or a chain without bars
inline constexpr int SagTooSmall = 4773;
inline constexpr int Unwritable = 4775;  ///< also: a cell that is not what a step needs
inline constexpr int Unusable = 4776;    ///< no patch data, or inconsistent cells and bars
inline constexpr int Refused = 4777;
}  // namespace mesher::GridStatus

/// Tessellates a surface of type 5 or 47, given by its designation, in the open table store. `tag` goes into the
/// header's `element`; point normals are made when `withNormals` is 1. The sag must reach half the fine tolerance
/// (else 4773), and the step that tolerance (else 186).
YELT_ROUTINE int yszbcv(const Element& surface, const int& tag, const double& sag, const double& step,
                        const double& unusedSag, const double& unusedStep, const int& withNormals, int& table,
                        int& error);

/// Releases the sub-tables of a result and clears its handle; 0 is accepted. The small header, group and patch tables
/// stay until the store closes.
YELT_ROUTINE int yszend(int& table, int& error);

}  // namespace yelt
