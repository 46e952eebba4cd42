/*
 * Decides whether a faceted solid migrates as features or as graphics, and builds the name of the
 * graphic file. The decision combines a preference for the whole installation, the format and the
 * kinds of the solid's primitives. The overload for an entity adds the file name once graphics
 * have been chosen. The model is activated before its elements are read, because the readers are
 * given an element without its model.
 */
#include "primitives/queries/migration.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/naming_filter.h"
#include "platform/workspaces.h"
#include "primitives/queries/solids.h"
#include "primitives/stored_blocks.h"
#include "support/class_report.h"
#include "support/element_walks.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {

int RukZelLibrary = 1;

namespace {

constexpr int kLibraryNumber = 22;
constexpr const char* kAsFeatures = "PartBody";
constexpr const char* kAsGraphics = "VMQ";

// These two are all that runs when the library is loaded.
[[maybe_unused]] const int loadingToken = platform::RukZelDeclareLibraryLoading(kLibraryNumber);
// Read once at load, so a later change of the environment has no effect. The variable counts by
// being set, whatever its value.
const bool alwaysAsFeatures = platform::RukGetEnv("RukMigrSolidMUYeltAsPart") != nullptr;

bool settingAsksForFeatures() {
  return inErrorFrame(false, [] {
    // Graphics are the starting value and stay in force when there is no repository.
    RukString value = kAsGraphics;
    if (const auto* repository = platform::RukSettingRepository::GetRepository("GeometrybYeltToFrin", 0, 1, 0))
      repository->ReadSetting("SolidMUState", value);
    return value == kAsFeatures;
  });
}

/// Whether one of the solid's primitives cannot, or is not to, become a feature.
bool needsGraphics(Element solid, bool graphicsPreferred) {
  // Pyramids and isolated surfaces always call for graphics. An isolated solid does so only when
  // graphics are preferred.
  for (Element primitive : eachParent(solid)) {
    const int subtype = subtypeOf(primitive);
    if (subtype == PrimitiveType::Pyramid || subtype == PrimitiveType::IsolatedSurface) return true;
    if (subtype == PrimitiveType::IsolatedSolid && graphicsPreferred) return true;
  }
  return false;
}

std::string without(std::string text, std::string_view part) {
  // Removes every occurrence, not just one at the end. The position stays put after an erasure, so
  // text that closes up there is searched too. `part` must not be empty, or the loop would never
  // end.
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos;) text.erase(at, part.size());
  return text;
}

RukUnicodeString asFileName(const std::string& name) {
  int status = 0;
  const auto* filter = platform::RukNamingFilter::LoadFilter(0, status);
  // The changed name belongs to this function and is freed on return, after the result has been
  // built from it. Without a filter or a new name, the name is used as it is.
  const std::unique_ptr<char[]> changed{filter ? filter->ChangeName(name.c_str()) : nullptr};
  return changed ? changed.get() : name.c_str();
}

}  // namespace

void GetSolidMUState(RukString& state) {
  state = settingAsksForFeatures() || alwaysAsFeatures ? kAsFeatures : kAsGraphics;
}

int GetSolidMigrationInfos(KordynModel* model, Element solid, const RukFormat* format, unsigned char& vmq) {
  vmq = 0;
  if (!model) return 1;
  model->Activate();
  const SolidInfos infos = solidInfosOf(solid);
  // These cases leave `vmq` at 0, and the status is that of the query, which may well be success.
  if (infos.status != Status::Ok || infos.state != SolidState::Faceted || !format) return infos.status;

  RukString state;
  GetSolidMUState(state);
  const bool graphicsPreferred = state == kAsGraphics;
  // Without a history, or with the result format, the primitives are not examined and the
  // preference alone decides.
  const bool resultOnly = RukString{format->GetName()} == "KORDYN_RESULT" || infos.historyLength == 0;
  vmq = resultOnly ? graphicsPreferred : needsGraphics(solid, graphicsPreferred);
  return Status::Ok;
}

int GetSolidMigrationInfos(KordynModel* model, KordynEntity* solid, const RukFormat* format, unsigned char& vmq,
                           RukUnicodeString& name) {
  vmq = 0;
  if (!solid) return Status::Ok;
  const int status = GetSolidMigrationInfos(model, solid->GetJele(), format, vmq);
  RukUnicodeString folder;
  // The name is written only when graphics are chosen; otherwise the caller's string is untouched.
  // The folder is not passed on.
  if (vmq)
    if (const int named = GetVMQName(model, solid->GetJele(), name, folder)) return named;
  return status;
}

int GetVMQName(KordynModel* model, Element solid, RukUnicodeString& name, RukUnicodeString& folder) {
  name = folder = "";
  if (!model) return Status::Ok;
  model->Activate();
  const char* path = model->GetPathName();
  if (!path || *path == '\0') return Status::Ok;

  // Without room for the name, none is given.
  const int status = unlessOutOfMemory(int{Status::NoMemory}, [&] {
    RukUnicodeString file;
    platform::RukSplitPath(path, folder, file);
    std::string text = file == "" ? "UnknownKordynModel" : without(file.ConvertToChar(), ".model");

    Element workspace = 0;
    platform::recwsp(solid, workspace);
    // For Bracket.model, workspace ENG and solid SOLID12 the text grows to Bracket_ENG, then to
    // Bracket_ENG_(SOLID12).vmq. A workspace called just *MASTER adds nothing, which gives
    // Bracket_(SOLID12).vmq.
    if (const std::string own = without(identifierOf(workspace), "*MASTER"); !own.empty()) text += "_" + own;
    name = asFileName(text + "_(" + identifierOf(solid) + ").vmq");
    return int{Status::Ok};
  });
  // The folder may have been filled before memory ran out, so both are emptied again.
  if (status != Status::Ok) name = folder = "";
  return status;
}

int IsPublishedYelt(KordynModel* model, Element element, int& published) {
  published = 0;
  if (!model || element == 0) return Status::WrongType;
  model->Activate();
  // The presence of the block is the answer; its content is not read.
  published = static_cast<bool>(blockOf(element, Block::Publication));
  return Status::Ok;
}

}  // namespace yelt
