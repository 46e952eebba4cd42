#include "support/report.h"

#include <cstdio>

#include "platform/system.h"

namespace yelt {

int Report::fail(int step, int status) const {
  char text[64];
  switch (form_) {
    case Form::StepAndError: send(step * 1000 + status, text_); break;
    case Form::WideStepAndError: send(step * 10000 + status, text_); break;
    case Form::StepOnly: send(step, text_); break;
    case Form::ErrorOnly: send(status, text_); break;
    case Form::Icod:
      std::snprintf(text, sizeof text, "ICOD =%11d ( %-8.*s);", step, static_cast<int>(text_.size()), text_.data());
      send(status, text);
      break;
    case Form::IcodUnnamed:
      std::snprintf(text, sizeof text, "ICOD = %11d ;", step);
      send(status, text);
      break;
  }
  return failSilently(status);
}

void Report::send(int code, std::string_view text) {
  platform::bftier(code, text.data(), static_cast<int>(text.size()));
}

}  // namespace yelt
