// Strings, the environment, settings, entry points and file names.
#include "standin/base/services.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/naming_filter.h"
#include "standin/base/error_frames.h"
#include "standin/state.h"

namespace yelt {

standin::ClassServices& standin::services() { return current<ClassServices>(); }

namespace platform {
namespace {

using standin::services;

template <class Map>
const typename Map::mapped_type* lookUp(const Map& map, const char* key) {
  // The key becomes a `std::string` for the search, so it must not be null. The pointer returned
  // stays valid until the entry is erased.
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

class Repository final : public RukSettingRepository {
 public:
  explicit Repository(std::string name) : name_(std::move(name)) {}

  int ReadSetting(const char* key, RukString& value) const override {
    const std::string* found = lookUp(services().settings[name_], key);
    if (found) value = found->c_str();
    // Gives 0 when the key was found and 1 when not, in which case `value` keeps what it had.
    return !found;
  }

 private:
  std::string name_;
};

}  // namespace

RukString::RukString(const char* text) : bytes_(text ? text : "") {}
const char* RukString::ConvertToChar() const { return bytes_.c_str(); }
bool RukString::operator==(const RukString& other) const { return bytes_ == other.bytes_; }

RukUnicodeString::RukUnicodeString(const char* text) : bytes_(text ? text : "") {}
const char* RukUnicodeString::ConvertToChar() const { return bytes_.c_str(); }
bool RukUnicodeString::operator==(const RukUnicodeString& other) const { return bytes_ == other.bytes_; }

RukUnicodeString& RukUnicodeString::Append(const RukUnicodeString& text) {
  bytes_ += text.bytes_;
  return *this;
}

const char* RukGetEnv(const char* name) {
  const std::string* set = lookUp(services().environment, name);
  // A value set here hides the process's own variable. Its text belongs to the map, so the pointer
  // holds only until that entry changes.
  return set ? set->c_str() : std::getenv(name);
}

RukSettingRepository* RukSettingRepository::GetRepository(const char* name, int, int, int) {
  // An unknown name gives null before the allocation is tried, so it cannot raise.
  if (!services().settings.contains(name)) return nullptr;
  standin::allocateOrRaise();
  // `try_emplace` makes one object for each name; asking again gives the same pointer. The map
  // owns it, so callers must not delete it.
  return &standin::current<std::map<std::string, Repository>>().try_emplace(name, name).first->second;
}

RukEntryPoint RukGetEntryPoint(const char* library, const char* name, int, int, int, int) {
  const auto* routines = lookUp(services().entryPoints, library);
  const RukEntryPoint* routine = routines ? lookUp(*routines, name) : nullptr;
  // A missing library and a missing routine look the same to the caller: both give null.
  return routine ? *routine : nullptr;
}

void RukSplitPath(const RukUnicodeString& path, RukUnicodeString& folder, RukUnicodeString& fileName) {
  // Copied first, so `folder` may be the same object as `path`.
  const std::string whole = path.ConvertToChar();
  const std::size_t separator = whole.find_last_of("/\\");
  const bool hasFolder = separator != std::string::npos;
  // The root keeps its separator, or nothing would be left of it.
  folder = hasFolder ? whole.substr(0, std::max<std::size_t>(separator, 1)).c_str() : "";
  // "a/b.c" gives "a" and "b.c", and "/b" gives "/" and "b". Without a separator the folder is
  // empty and the whole text is the file name.
  fileName = whole.c_str() + (hasFolder ? separator + 1 : 0);
}

const RukNamingFilter* RukNamingFilter::LoadFilter(int number, int& status) {
  static const RukNamingFilter filter;
  // Only filter 0 exists; any other number gives status 1 and null. The filter is one static
  // object, shared by all callers.
  status = number != 0;
  return status == 0 ? &filter : nullptr;
}

// Without separators, an identifier from a model cannot lead out of its folder.
char* RukNamingFilter::ChangeName(const char* name) const {
  const auto isSeparator = [](char c) { return c == '/' || c == '\\' || c == ':'; };
  const std::string_view text = name;
  // Null means that the name can be used as it is, not that something failed.
  if (std::none_of(text.begin(), text.end(), isSeparator)) return nullptr;
  // The extra character is zeroed and ends the text. The array passes to the caller, who has to
  // release it with `delete[]`; "a:b" comes back as "a_b".
  char* changed = new char[text.size() + 1]{};
  std::replace_copy_if(text.begin(), text.end(), changed, isSeparator, '_');
  return changed;
}

}  // namespace platform
}  // namespace yelt
