// Makes references, and checks them. The caller deletes what it gets; after a failure it gets null.
#pragma once

#include "primitives/references/path.h"

namespace yelt {

// From path elements. The context is an operation, or 0 for the whole solid.

/// A reference of the class that the path's kind asks for.
YELT_API int CreateSolPath(KordynModel* model, Element path, Element context, RukSolPath*& reference);
YELT_API int CreateSolRsur(KordynModel* model, Element path, Element context, RukSolRsur*& reference);
YELT_API int CreateSolRedge(KordynModel* model, Element path, Element context, RukSolRedge*& reference);
YELT_API int CreateSolFsurFsur(KordynModel* model, Element path, Element path2, Element context,
                               RukSolFsurFsur*& reference);

// From B-rep elements. `typApp` is a PathKind, which chooses the class.

YELT_API int CreateSolPathMigr(KordynModel* model, Element solid, int typApp, Element brep, RukSolPath*& reference);
/// Only references to edges keep `context` and `appFaces`.
YELT_API int CreateSolPathMigr(KordynModel* model, Element context, Element solid, int typApp, RukRawCollint* elements,
                               RukRawCollint* cards, RukRawCollint* appFaces, int count, RukSolPath*& reference);
YELT_API int CreateSolRsurMigr(KordynModel* model, Element solid, int typApp, Element brep, RukSolRsur*& reference);

}  // namespace yelt
