// The records of chamfers, drafts, untils and sweeps in detail, and the activity state of any operation.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

struct ChamferItem {
  int group;  ///< the number of its sub-record
  int kind;
  int code;
  int values;  ///< a stack of two 8-byte entries, which the caller releases
  Element path;
  int side;  ///< 1 or 2 in the first item of a group, 0 in the others
  int option;
};
static_assert(sizeof(ChamferItem) == 28);

/// Reads the items of a chamfer, which must have `count` of them.
YELT_ROUTINE int soclcha(const Element& chamfer, const int& count, ChamferItem* items, int& error);

/// Reads the head of a draft and lists the designations of its leading parents, as a short list (history/short_list.h).
YELT_ROUTINE int socld1(const Element& draft, int& kind, int& firstOption, int& secondOption, Element* base,
                        WorkArrayDescriptor& parents, int& groupCount, int& error);

/// Reads the head of an until.
YELT_ROUTINE int soclu0(const Element& until, int& firstWord, int& secondWord, int& limitCount, int& error);
/// Reads limit `number` of an until. `leading` is its one leading parent, or else a new stack of their designations;
/// the designations of its further parents replace the contents of the list.
YELT_ROUTINE int soclu1(const Element& until, const int& number, int& leading, const void* base,
                        WorkArrayDescriptor& further, int& kind, double& value, int& error);

/// The two operands of a sweep. The four other outputs are cleared.
YELT_ROUTINE int soclpl(const Element& sweep, Element& first, Element& second, int& third, int& fourth, int& fifth,
                        int& sixth, int& error);

/// Block 172 of an operation.
struct ActivityStateBlock {
  static constexpr int kActive = 1;
  static constexpr int kInactive = 3;
  static constexpr int kUpToDate = 7;  ///< as the last word: the primitive needs no catching up

  std::int16_t firstWord;
  std::uint8_t setting;
  std::uint8_t state;
  std::uint8_t flags[2];
  std::int16_t lastWord;
  std::int32_t values[2];
};
static_assert(sizeof(ActivityStateBlock) == 16);

/// The fields that `socedh` changes.
namespace ActivityField {
inline constexpr int FirstWord = 0;
inline constexpr int Setting = 1;
inline constexpr int State = 2;
inline constexpr int Values = 3;
inline constexpr int FirstFlag = 4;
inline constexpr int SecondFlag = 5;
inline constexpr int LastWord = 6;
}  // namespace ActivityField

/// 1 for an active operation, 0 for one that is inactive or has no such block, -1 for any other state.
YELT_ROUTINE int soclva(const Element& operation, int& state, int& error);
/// Changes one field. A word is taken from the low half of `value[0]` and a byte from its most significant byte; only
/// `Values` reads `value[1]`.
YELT_ROUTINE int socedh(const Element& operation, const int& field, const int* value, int& error);

/// Gives an element without block 3 one that holds four ones.
YELT_ROUTINE int socebe(const Element& element, const int& unused, int& error);

}  // namespace yelt
