// What a sample or a test can set for the workspace and interface operations to answer from.
#pragma once

#include <vector>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::standin {

/// An attachment. An element without one stands as these defaults say; its lasting number is its element number.
struct Standing {
  int version = 1;
  bool accessible = true;
  bool usable = true;
  bool temporary = false;
  bool overlaid = false;
  bool isProtected = false;
  std::vector<int> pointAnswers = {};  ///< as `recpnt` gives them
};

YELT_HOST_API const Standing& standingOf(Element element);

/// A workspace with one set. An element joins the set by taking it as its area.
struct Workspace {
  Element workspace;
  Element set;
};
YELT_HOST_API Workspace createWorkspace();

/// The interface's parameter "DISPMODE": 1 in a fresh model.
YELT_HOST_API int& displayMode();

}  // namespace yelt::standin
