// Rename rules: which face took the place of which, as the operations of a branch record it in their blocks 224.
//
// Rules are appended to two lists of the caller, whose descriptors must be of kind -16. `renames` is the main one.
// `filletLinks` takes the links of fillets, which count only when the branch holds a draft of kind 4 or 14. The walks
// take the first rule that fits, so the order matters: operations by rank, and entries as stored. A block that
// announces more entries than it holds is refused with 186.
#pragma once

#include "history/paths/face_names.h"

namespace yelt {

/// Both names are in the local form.
struct FaceRenameRule {
  FaceName from;
  FaceName to;
  bool operator==(const FaceRenameRule&) const = default;
};
static_assert(sizeof(FaceRenameRule) == 16);

/// The rules of a branch: minus a triple number, or 0 for the whole history. Only operations for which `soclva`
/// answers 0 take part.
YELT_ROUTINE int sijlo1(const Element& solid, const int& branch, const void* renameBase, WorkArrayDescriptor& renames,
                        const void* linkBase, WorkArrayDescriptor& filletLinks, int& error);

/// The rules of the operation of rank `irel`, whose block names faces directly.
YELT_ROUTINE int sijlo3(const Element& operation, const void* block, const int& units, const int& irel,
                        const int& withFilletLinks, const void* renameBase, WorkArrayDescriptor& renames,
                        const void* linkBase, WorkArrayDescriptor& filletLinks, int& error);
/// The same for a block that names faces by the ranks of the operation's paths.
YELT_ROUTINE int sijlo4(const Element& solid, const Element& operation, const void* block, const int& units,
                        const int& irel, const int& withFilletLinks, const void* renameBase,
                        WorkArrayDescriptor& renames, const void* linkBase, WorkArrayDescriptor& filletLinks,
                        int& error);

/// Numbers the offset faces in a copy of the block of a shell or thickness, after the faces that its record counts.
YELT_ROUTINE int sosshl(const Element& operation, void* block, const int& units, int& error);

/// The rules for the faces that were merged when a solid was simplified.
YELT_ROUTINE void tosijl(const Element& solid, const void* renameBase, WorkArrayDescriptor& renames, int& error);

}  // namespace yelt
