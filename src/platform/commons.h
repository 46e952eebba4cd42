// The kernel's shared blocks. The host numbers their entries from 1; support/shared_blocks.h reads them by name.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// What an entry routine leaves for the host to explain a failure with.
struct DiagnosticRecord {
  static constexpr int kMaxValues = 12;
  static constexpr int kMaxTexts = 5;
  static constexpr int kTextLength = 80;

  char routine[8];
  Element element;
  int error;
  int integerCount;
  int integers[kMaxValues];
  int realCount;
  double reals[kMaxValues];
  int textCount;
  int textNumbers[kMaxTexts];
  char texts[kMaxTexts][kTextLength];
};

YELT_HOST_DATA double data[];          ///< base of description blocks and of most work arrays
YELT_HOST_DATA int dynar[];            ///< base of the table store and of the history's work arrays
YELT_HOST_DATA std::int64_t decale[];  ///< zone offsets into `ges`, `toler` and `data`, at the places of ZoneOffset
YELT_HOST_DATA std::int64_t decalv[];  ///< the zone offset into `ensor`, at ZoneOffset::Signals
YELT_HOST_DATA double toler[];         ///< tolerance sets
YELT_HOST_DATA int ges[];              ///< state words of the model
YELT_HOST_DATA std::uint8_t ensor[];   ///< interrupt request and "model changed" mark
YELT_HOST_DATA std::uint8_t viscom[];  ///< from byte 48, a flag for each level that is not displayed
YELT_HOST_DATA DiagnosticRecord gmacer;

/// Which entry of `decale` (of `decalv` for the signals) holds the offset of a zone.
namespace ZoneOffset {
inline constexpr int StateWords = 1;  ///< into `ges`
inline constexpr int Tolerances = 4;  ///< into `toler`
inline constexpr int Data = 8;        ///< into `data`
inline constexpr int Signals = 3;     ///< into `ensor`
}  // namespace ZoneOffset

/// Words of `ges`, counted from 1 after its offset.
namespace StateWord {
inline constexpr int Workspace = 157;  ///< the first of the words that tell the state of the workspace
inline constexpr int CurrentArea = 168;
}  // namespace StateWord

/// Bytes of `ensor` after its offset.
namespace SignalByte {
inline constexpr int Interrupt = 34;  ///< bit 0 is set while the user asks to interrupt
inline constexpr int ModelChanged = 36;
inline constexpr std::uint8_t kChangedMark = 255;  ///< what ModelChanged holds once an entry routine changed the model
}  // namespace SignalByte

}  // namespace yelt::platform
