#include "support/shared_blocks.h"

#include <cstdint>
#include <cstring>

#include "standin/entities/model.h"
#include "standin/state.h"

namespace yelt::platform {

// Nothing is stored in the two bases: each block and array has an allocation of its own, named by its distance.
extern "C" {
alignas(16) double data[2];
alignas(16) int dynar[4];
std::int64_t decale[16];
std::int64_t decalv[8];
double toler[128];
int ges[256];
std::uint8_t ensor[128];
std::uint8_t viscom[512];
DiagnosticRecord gmacer;
}

}  // namespace yelt::platform

namespace yelt::standin {

void resetSharedBlocks() {
  using namespace platform;
  // The set that the hidden-line engine's defaults write: 23 reals, then 32-bit integers.
  struct DefaultTolerances {
    double reals[23];
    std::int32_t integers[12];
  };
  constexpr DefaultTolerances kDefaultTolerances{
      {0.1, 0.001, 100000.0, 1e-6, 1e-6, 0.03, 20.0, 0.01, 0.1, 0.004, 0.001, 1e-12, 1.0, 1.0, 10000.0, 1188.0, 840.0},
      {5, 5, 9}};

  std::memset(toler, 0, sizeof toler);
  std::memset(ges, 0, sizeof ges);
  std::memset(ensor, 0, sizeof ensor);
  std::memset(viscom, 0, sizeof viscom);
  gmacer = {};

  // No zone starts at 0, so that code which forgets an offset goes wrong here as it would in a real host.
  decale[ZoneOffset::StateWords] = 10;
  decale[ZoneOffset::Tolerances] = 8;
  decale[ZoneOffset::Data] = 3;
  decalv[ZoneOffset::Signals] = 16;

  std::memcpy(&toleranceValue(1), &kDefaultTolerances, sizeof kDefaultTolerances);
  stateWord(StateWord::CurrentArea) = kMasterArea;
}

[[maybe_unused]] static const bool kReadyAtLoad = (resetSharedBlocks(), true);

}  // namespace yelt::standin
