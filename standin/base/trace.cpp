// Reports, the debugging trace and the dump stream.
#include "platform/trace.h"

#include <cstdio>

#include "platform/dump_stream.h"
#include "standin/base/services.h"

namespace yelt::platform {
namespace {

using standin::services;

// Every object writes trace lines, so a long run must not keep them all.
constexpr int kTraceLinesKept = 1000;

template <class T>
RukZelOutput& print(RukZelOutput& out, const char* format, T value) {
  // Room enough for the longest text, a %g or %p value; anything longer would be cut by snprintf,
  // yet still end in a null character.
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return out << text;
}

}  // namespace

void RukBftier(int code, const RukUnicodeString& message) {
  standin::reports().push_back({code, message.ConvertToChar()});
}

// Joins the same list as RukBftier, with the text converted on the way; the last argument is
// dropped.
void RukSysBftier(int code, const char* message, int) { RukBftier(code, message); }

void RukLampadaire(int level, const RukUnicodeString& message) {
  std::vector<standin::SentReport>& trace = services().trace;
  // Trimming waits until 2000 lines have gathered and then drops the oldest 1000. The costly erase
  // at the front thus runs once per 1000 new lines instead of on each one.
  if (std::ssize(trace) >= 2 * std::ptrdiff_t{kTraceLinesKept})
    trace.erase(trace.begin(), trace.end() - kTraceLinesKept);
  trace.push_back({level, message.ConvertToChar()});
}

int RukYeltFlag::GetYeltFrinPropagCompare() { return services().comparePropagation; }
int RukYeltFlag::GetYeltFrinUnSmartSimulation() { return services().simulateUnSmart; }

RukZelOutput& RukZelOutput::GetOut() {
  // The stream holds no text itself: each operator appends to the dump of the current services, so
  // one shared object is enough.
  static RukZelOutput out;
  return out;
}

RukZelOutput& RukZelOutput::operator<<(const char* text) {
  services().dump += text;
  return *this;
}

RukZelOutput& RukZelOutput::operator<<(int value) { return print(*this, "%d", value); }
RukZelOutput& RukZelOutput::operator<<(double value) { return print(*this, "%g", value); }
RukZelOutput& RukZelOutput::operator<<(const void* pointer) { return print(*this, "%p", pointer); }

}  // namespace yelt::platform
