// What prepares a solid for migration.
#pragma once

#include <cstdint>

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

/// The two answers of PutSolideDEquerre() that leave the solid as it is. They are no failures.
inline constexpr int kNotMarkedForSquaring = -1;
inline constexpr int kNotSmart = -2;

/// Brings the branch forms of a smart solid into line with its history. `model` is the model's designation.
YELT_API int PutSolideDEquerre(int model, Element solid);

/// Turns an indirection back into a real element, and with it the faces, surfaces and curves that it is made of.
YELT_API int Defantomisation(KordynModel* model, Element element);

// The joints of a draft, and the faces that they are made of. These return 0 or kResultFail.

YELT_API std::int32_t NombreJointDraft(Element draft, int& count);
YELT_API std::int32_t NombreFsurJointDraft(Element draft, int& count);

}  // namespace yelt
