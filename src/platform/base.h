// The base services of the class layer: strings, lists, the error frame, the environment and settings.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/linkage.h"

namespace yelt::platform {

/// Text of one byte for each character.
class YELT_HOST_API RukString {
 public:
  RukString(const char* text = "");
  const char* ConvertToChar() const;
  bool operator==(const RukString& other) const;

 private:
  std::string bytes_;
};

/// Text for names and messages. The bytes that it is made from come back as they were given.
class YELT_HOST_API RukUnicodeString {
 public:
  RukUnicodeString(const char* text = "");
  const char* ConvertToChar() const;
  RukUnicodeString& Append(const RukUnicodeString& text);
  bool operator==(const RukUnicodeString& other) const;

 private:
  std::string bytes_;
};

/// What RemoveAll() does with a list's memory.
enum class RukMemoryHandling { Release, Keep };

/// A list numbered from 1. One that cannot grow inside an error frame raises a RukError.
template <class T>
class YELT_HOST_API RukRawColl {
 public:
  explicit RukRawColl(int capacity = 0);
  RukRawColl(std::initializer_list<T> values);

  int Size() const;
  T& operator[](int position);
  const T& operator[](int position) const;
  /// The first position from `start` on that holds the value; 0 when there is none.
  int Locate(T value, int start = 1) const;
  bool operator==(const RukRawColl& other) const;

  void Append(T value);
  void Append(const RukRawColl& values);
  /// The value gets that position, from 1 to Size() + 1.
  void InsertAt(int position, T value);
  /// Returns how many entries it removed.
  int RemovePosition(int position, int count = 1);
  /// Keeps the first entry of each value. Returns how many it removed.
  int RemoveDuplicates();
  void RemoveAll(RukMemoryHandling memory = RukMemoryHandling::Release);

  using const_iterator = const T*;
  T* begin() { return entries_.data(); }
  T* end() { return entries_.data() + entries_.size(); }
  const T* begin() const { return entries_.data(); }
  const T* end() const { return entries_.data() + entries_.size(); }

 private:
  std::vector<T> entries_;
};

using RukRawCollint = RukRawColl<int>;
using RukRawColldouble = RukRawColl<double>;
using RukRawCollPV = RukRawColl<void*>;

/// The host's own error. It is thrown only while an error frame is open, and whoever catches it flushes it.
class YELT_HOST_API RukError {
 public:
  virtual ~RukError();
};

YELT_HOST_API void Flush(const RukError& error);

/// An error frame, open while the object lives.
class YELT_HOST_API RukXHContext {
 public:
  RukXHContext();
  RukXHContext(const RukXHContext&) = delete;
  RukXHContext& operator=(const RukXHContext&) = delete;
  ~RukXHContext();
};

/// The value of an environment variable; null when it is not defined.
YELT_HOST_API const char* RukGetEnv(const char* name);

/// A named group of settings. It belongs to the host.
class YELT_HOST_API RukSettingRepository {
 public:
  /// Null when there is no such repository. May raise a RukError.
  static RukSettingRepository* GetRepository(const char* name, int level, int shared, int persistent);
  /// Leaves `value` alone, and answers 1, when there is no such setting.
  virtual int ReadSetting(const char* key, RukString& value) const = 0;

 protected:
  ~RukSettingRepository() = default;
};

using RukEntryPoint = void (*)();

/// A routine of an optional library, which is loaded if need be. Null when the library or the routine is absent.
YELT_HOST_API RukEntryPoint RukGetEntryPoint(const char* library, const char* name, int verbose, int load, int keep,
                                             int scope);

/// The folder, without a separator at its end, and the file name. Either may be empty.
YELT_HOST_API void RukSplitPath(const RukUnicodeString& path, RukUnicodeString& folder, RukUnicodeString& fileName);

/// A format that the host can migrate to.
class RukFormat {
 public:
  virtual ~RukFormat() = default;
  virtual const char* GetName() const = 0;
};

/// A body of the current generation and its scope. The library only keeps them for the host.
class RukBody;
class RukBrpScope;

}  // namespace yelt::platform
