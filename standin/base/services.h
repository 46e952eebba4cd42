// What a test or a sample can set and read in the services of the class layer. All of it is cleared by reset().
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base.h"
#include "standin/control.h"

namespace yelt::standin {

struct ClassServices {
  /// Looked at before the process's own environment.
  std::map<std::string, std::string> environment;
  /// By repository, then by key.
  std::map<std::string, std::map<std::string, std::string>> settings;
  /// By library, then by name.
  std::map<std::string, std::map<std::string, platform::RukEntryPoint>> entryPoints;
  bool comparePropagation = false;
  bool simulateUnSmart = false;
  /// The file of the open model; empty when it has none.
  std::string modelPath;

  /// All that was written to the dump stream.
  std::string dump;
  /// The latest lines of the debugging trace, oldest first, each with its level as code.
  std::vector<SentReport> trace;
  int flushedErrors = 0;
  int modelActivations = 0;
};

YELT_HOST_API ClassServices& services();

template <class Routine>
void registerEntryPoint(const std::string& library, const std::string& name, Routine* routine) {
  services().entryPoints[library][name] = reinterpret_cast<platform::RukEntryPoint>(routine);
}

/// An attachment for an element that belongs to drawing planes.
struct DrawingPlanes {
  int count = 0;
};

}  // namespace yelt::standin
