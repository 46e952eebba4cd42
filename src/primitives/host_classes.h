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

}  // namespace yelt
