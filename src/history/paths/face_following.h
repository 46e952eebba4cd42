// Following faces through rename rules. Results are FaceNames, appended; a face that no rule moves gives none. Every
// walk ends on cyclic rules, at the last name that was new.
#pragma once

#include "history/paths/rename_rules.h"

namespace yelt {

namespace FollowMode {
inline constexpr int SolidToEnd = 1;  ///< names in the solid form, followed as far as the rules go
inline constexpr int LocalToEnd = 2;
inline constexpr int SolidUntilPresent = 3;  ///< followed to the first name that a label carries
inline constexpr int LocalUntilPresent = 4;
}  // namespace FollowMode

/// Follows faces through the rules of a branch, in mode 1 or 2. The rules are built unless `renames` holds some.
YELT_ROUTINE int sijlou(const int& mode, const Element& solid, const int& branch, const void* treeBase,
                        WorkArrayDescriptor& tree, const void* renameBase, WorkArrayDescriptor& renames,
                        const void* linkBase, WorkArrayDescriptor& filletLinks, const FaceName* faces,
                        const int& faceCount, const void* resultBase, WorkArrayDescriptor& results, int& error);
/// The same in mode 3 or 4, with the solid whose labels are searched.
YELT_ROUTINE int sijlour(const int& mode, const Element& solid, const Element& searched, const int& branch,
                         const void* treeBase, WorkArrayDescriptor& tree, const void* renameBase,
                         WorkArrayDescriptor& renames, const void* linkBase, WorkArrayDescriptor& filletLinks,
                         const FaceName* faces, const int& faceCount, const void* resultBase,
                         WorkArrayDescriptor& results, int& error);

// From here on the faces given are in the local form.

/// Follows one face through the renames or, when they do not move it, each fillet face that it is linked to.
YELT_ROUTINE int sijlo2(const int& mode, const Element& searched, const void* treeBase, WorkArrayDescriptor& tree,
                        const FaceRenameRule* renames, const int& renameCount, const FaceRenameRule* filletLinks,
                        const int& linkCount, const FaceName& face, const void* resultBase,
                        WorkArrayDescriptor& results, int& error);

/// Where each face ends up, taking the first rule that fits at each step.
YELT_ROUTINE int sijl22(const FaceRenameRule* rules, const int& ruleCount, const FaceName* faces, const int& faceCount,
                        const void* resultBase, WorkArrayDescriptor& results, int& error);
/// Every direct image of each face.
YELT_ROUTINE int sijl23(const FaceRenameRule* rules, const int& ruleCount, const FaceName* faces, const int& faceCount,
                        const void* resultBase, WorkArrayDescriptor& results, int& error);
/// The first image of each face that the solid has, or else the last; in mode 3 in the solid form. A name that two
/// rules fit ends the call, with success.
YELT_ROUTINE int sijl24(const int& mode, const Element& searched, const void* treeBase, WorkArrayDescriptor& tree,
                        const FaceRenameRule* rules, const int& ruleCount, const FaceName* faces, const int& faceCount,
                        const void* resultBase, WorkArrayDescriptor& results, int& error);

namespace NameConversion {
inline constexpr int ToLocal = 1;
inline constexpr int ToSolid = 2;
}  // namespace NameConversion

/// Converts names in place. Those with an irel of 0 stay as they are.
YELT_ROUTINE int sijlo5(const int& direction, const Element& solid, const void* treeBase, const void* sameBase,
                        WorkArrayDescriptor& tree, FaceName* faces, const int& faceCount, int& error);

}  // namespace yelt
