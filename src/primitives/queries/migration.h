// Whether a solid migrates as features or as a graphic representation (VMQ), and under what name.
#pragma once

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

/// Always 1.
extern "C" YELT_API int RukZelLibrary;

/// "PartBody" when the installation asks for it, by its setting or by the environment at load time; else "VMQ".
YELT_API void GetSolidMUState(RukString& state);

/// Only a faceted solid can migrate as VMQ. Returns 1 for a null model.
YELT_API int GetSolidMigrationInfos(KordynModel* model, Element solid, const RukFormat* format, unsigned char& vmq);
/// The same, and the file name when it does.
YELT_API int GetSolidMigrationInfos(KordynModel* model, KordynEntity* solid, const RukFormat* format,
                                    unsigned char& vmq, RukUnicodeString& name);

/// The name of the solid's VMQ file, as in Bracket_ENG_(SOLID12).vmq, and the model's folder. Both are empty for a
/// model that has no file. Always returns 0.
YELT_API int GetVMQName(KordynModel* model, Element solid, RukUnicodeString& name, RukUnicodeString& folder);

YELT_API int IsPublishedYelt(KordynModel* model, Element element, int& published);

}  // namespace yelt
