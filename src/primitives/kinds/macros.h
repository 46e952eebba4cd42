// Macro primitives, which bring the solids of a workspace into a history, and the face counts that they need.
#pragma once

#include "primitives/kinds/primitive.h"

namespace yelt {

/// A layer filter as the host stores it. Only its presence matters here.
struct Desc21;

/// An instance of a workspace, its first parent.
class YELT_API RukModelMacroPrimitive : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelMacroPrimitive);

  /// The filter where it lies in the model. It needs no initialisation.
  int GetLayerFilter(char*& filter);
};

/// What is left of a macro that has lost its workspace: its face counts.
class YELT_API RukModelVide : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelVide);
};

/// Appends the visible solids and instances of a workspace. An entry of `kinds` is 1 for an instance that inherits the
/// caller's filter. With a filter, only solids in the given SolidState are listed.
YELT_API int GetElemsVusWsp(Element workspace, int state, int, Desc21* filter, RukRawCollint& elements,
                            RukRawCollint& kinds);

/// 1, plus the face counts of those elements. 186 for a workspace that contains itself.
YELT_API int GetNbJrelWsp(Element workspace, int state, int, Desc21* filter, int& count);

/// 1, plus the face counts of the solid's primitives.
YELT_API int GetNbJrelSolide(Element solid, int& count);

}  // namespace yelt
