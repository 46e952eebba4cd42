// A meshing scope: a series of runs that share the table store and a cache of the result tables of their faces.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Modes of `ysyvin`.
namespace mesher::ScopeMode {
inline constexpr int Outermost = 1;  ///< refused while a scope is open
inline constexpr int Nested = 2;
}  // namespace mesher::ScopeMode

/// Opens a scope, by ScopeMode. A refusal is 3999, and is not reported.
YELT_ROUTINE int ysyvin(const int& mode, int& error);

/// Closes one level. The last empties the cache and closes the table store.
YELT_ROUTINE int ysyvou(int& error);

/// Caches a value under (entity, key); `count` is the number of keys that the caller has for the entity. The keys of
/// an entity must be stored together: those that come after another entity's are never found.
YELT_ROUTINE int ysyvec(const Element& entity, const int& key, const int& value, const int& count, int& error);

/// Looks up the first value cached under (entity, key). `found` is -1, or else 0 with a value of 0.
YELT_ROUTINE int ysyvlc(const Element& entity, const int& key, int& found, int& value, int& error);

/// Opens the table store.
YELT_ROUTINE int yszyui(int& error);

/// Closes the table store, with all its tables.
YELT_ROUTINE int yszyuf(int& error);

}  // namespace yelt
