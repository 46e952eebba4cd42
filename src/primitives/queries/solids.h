// How a solid keeps its resolved forms, and the ways between a solid and its forms.
#pragma once

#include <cstdint>

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

namespace SolidState {
inline constexpr int Faceted = 0;  ///< the members of its chain are its forms
inline constexpr int Plain = 1;    ///< its forms are the parents of a holder
inline constexpr int Smart = 2;    ///< the same, and it keeps forms for the branches of its history
}  // namespace SolidState

/// The SolidState, the number of history lines (0 without a history) and the number of forms. A holder or a branch form
/// may stand for the solid. Returns 1 for an element that has no forms.
YELT_API int GetSolidInfos(Element element, int& state, int& historyLength, int& formCount);

struct SolidInfos {
  int status = 0;
  int state = 0;
  int historyLength = 0;
  int formCount = 0;
};

inline SolidInfos solidInfosOf(Element element) {
  SolidInfos infos;
  infos.status = GetSolidInfos(element, infos.state, infos.historyLength, infos.formCount);
  return infos;
}

/// Form `number`, from 1, of such an element.
YELT_API int GetFR(Element solid, int number, Element& form);

/// The solid of a piece, or of a member of its chain. Not reported: 3 when no form holds the piece, 4 when the chain
/// has no solid.
YELT_API int SolideFromFr(Element form, Element& solid);

/// Appends what the solid's primitives are built on, except references. When `parents` is null and there is something
/// to append, a list is made, which the caller deletes.
YELT_API int ParentsDeSolide(Element solid, RukRawCollint*& parents);

/// Returns 0 or kResultFail.
YELT_API std::int32_t IsSolidShaded(Element solid, int& shaded);

}  // namespace yelt
