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
YELT_HOST_DATA std::int64_t decale[];  ///< zone offsets: entry 2 into `ges`, 5 into `toler`, 9 into `data`
YELT_HOST_DATA std::int64_t decalv[];  ///< zone offsets: entry 4 into `ensor`
YELT_HOST_DATA double toler[];         ///< tolerance sets
YELT_HOST_DATA int ges[];              ///< state words of the model
YELT_HOST_DATA std::uint8_t ensor[];   ///< interrupt request and "model changed" mark
YELT_HOST_DATA std::uint8_t viscom[];  ///< from byte 48, a flag for each level that is not displayed
YELT_HOST_DATA DiagnosticRecord gmacer;

}  // namespace yelt::platform
