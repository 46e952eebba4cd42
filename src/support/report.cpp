/*
 * Words a routine's failure in its chosen form, sends it to the host and leaves the status in the
 * error word.
 */
#include "support/report.h"

#include <cstdio>

#include "platform/system.h"

namespace yelt {

int Report::failAs(Form form, std::string_view text, int& error, int step, int status) {
  char line[64];
  switch (form) {
    // Step 204 with status 36 is sent as 204036, and in the wide form as 2040036.
    case Form::StepAndError: send(step * 1000 + status, text); break;
    case Form::WideStepAndError: send(step * 10000 + status, text); break;
    case Form::StepOnly: send(step, text); break;
    case Form::ErrorOnly: send(status, text); break;
    case Form::Icod:
      // The precision bounds the read, since a string_view need not end in a zero.
      std::snprintf(line, sizeof line, "ICOD =%11d ( %-8.*s);", step, static_cast<int>(text.size()), text.data());
      send(status, line);
      break;
    case Form::IcodUnnamed:
      std::snprintf(line, sizeof line, "ICOD = %11d ;", step);
      send(status, line);
      break;
  }
  error = status;
  return 1;
}

void Report::send(int code, std::string_view text) {
  platform::bftier(code, text.data(), static_cast<int>(text.size()));
}

}  // namespace yelt
