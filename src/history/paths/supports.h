// The faces that stand behind a face: those that an operation built it on, and those that it was merged with.
#pragma once

#include "history/scoped_list.h"
#include "support/export.h"

namespace yelt {

/// Releases the stacks of a list of handles, and empties it.
inline void releaseStacks(CallerArray<int> stacks) {
  for (int& stack : stacks)
    if (stack != 0) platform::finpil(stack);
  stacks.clear();
}

/// A list of stack handles in `platform::data`, released with its stacks at the end of the scope.
struct StackList : ScopedList<int> {
  ~StackList() { releaseStacks(array()); }
};

/// Fills three lists with the face paths reached from a face: the supports of an operation's face, each followed by
/// its own, or else the face's simplification partners. `subtreeSizes` counts each path with those reached through it.
/// A reference that supports itself is listed but not opened again. The caller releases the stacks.
YELT_ROUTINE void soloop2(const Element& solid, const int& elements, const int& keys,
                          WorkArrayDescriptor& elementStacks, const void* elementBase, WorkArrayDescriptor& keyStacks,
                          const void* keyBase, WorkArrayDescriptor& subtreeSizes, const void* sizeBase, int& error);

/// Fills three lists with the opened paths that support one face of an operation. The caller releases the stacks.
/// Error 202 of the operation's face map is passed on without a report.
YELT_ROUTINE int soptfs(const Element& operation, const int& keys, WorkArrayDescriptor& elementStacks,
                        const void* elementBase, WorkArrayDescriptor& keyStacks, const void* keyBase,
                        WorkArrayDescriptor& paths, const void* pathBase, int& error);

/// Fills a list with the ranks, ascending, of the operation's parents that support its face `djrel`.
YELT_ROUTINE int sosjtp(const Element& operation, const int& djrel, const void* base, WorkArrayDescriptor& ranks,
                        int& error);

/// Appends the paths whose faces were merged with that of `path`, by the first operation that uses it and merged any,
/// and a 1 for each to `counts`. A failure releases both lists.
YELT_ROUTINE int sosilo(const int& unused, const Element& solid, const Element& path, WorkArrayDescriptor& partners,
                        const void* partnerBase, WorkArrayDescriptor& counts, const void* countBase, int& error);

/// One node of a tree of supports, kept in prefix order.
struct SupportWorkRecord {
  int elements;
  int depth;  ///< 1 at the top
  int subtreeSize;
  int keys;
  Element path;
};
static_assert(sizeof(SupportWorkRecord) == 20);

/// Inserts children right after record `position`: one for each element stack, and for plain face paths with the key
/// stack and path at the same place of the other two lists.
YELT_ROUTINE int sorgre(const int& pathKind, const int& position, const void* elementBase,
                        WorkArrayDescriptor& elementStacks, const void* keyBase, WorkArrayDescriptor& keyStacks,
                        const void* pathBase, WorkArrayDescriptor& paths, const void* recordBase,
                        WorkArrayDescriptor& records, int& error);

}  // namespace yelt
