// The host's classes that the interface of the class layer is written in.
#pragma once

#include "platform/base.h"
#include "platform/maths_classes.h"
#include "platform/model.h"
#include "platform/types.h"

namespace yelt {

using platform::KordynEntity;
using platform::KordynModel;
using platform::RukBody;
using platform::RukBrpScope;
using platform::RukFormat;
using platform::RukMathPoint;
using platform::RukMathTransformation;
using platform::RukMathVector;
using platform::RukRawCollint;
using platform::RukString;
using platform::RukUnicodeString;

/// A host list that copies itself through the host's own operations, so that the host gives the memory of a copy and
/// answers for it as it does for any list that grows.
class CopiedHostList : public RukRawCollint {
 public:
  using RukRawCollint::RukRawCollint;
  // It starts empty on purpose and takes the entries through Append.
  CopiedHostList(const CopiedHostList& other) : RukRawCollint(0) {  // NOLINT(bugprone-copy-constructor-init)
    Append(other);
  }
  CopiedHostList& operator=(const CopiedHostList& other) {
    if (this != &other) {
      RemoveAll(platform::RukMemoryHandling::Keep);
      Append(other);
    }
    return *this;
  }
};

}  // namespace yelt
