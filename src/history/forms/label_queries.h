// Between face names, labels and faces. Labels are numbered from 1 across all the forms of a solid.
#pragma once

#include "history/forms/face_labels.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// What `solfej` gives for a face that no label claims: four blanks.
inline constexpr int kUnnamedFace = 0x20202020;

/// Appends the 32-bit face name of each face. `faces` holds those of the first form, then of the second, and so on.
YELT_ROUTINE int solfej(const int& formCount, const int* faceCounts, const Element* forms, const Element* faces,
                        const void* base, WorkArrayDescriptor& names, int& error);

/// Appends the faces of one label of a form to the first list, and their ranks to the second.
YELT_ROUTINE int sossvf(const Element& form, const FaceLabel& label, const void* faceBase, WorkArrayDescriptor& faces,
                        const void* rankBase, WorkArrayDescriptor& ranks, int& error);

/// Appends the numbers of the listed labels named (irel, key), in a solid or among the pieces of a form; irel 0 stands
/// for any. The list's start is one below its first entry.
YELT_ROUTINE int socssv(const Element& element, const int& irel, const int& key, WorkArrayDescriptor& labels,
                        const void* base, const int& unused, const int& unusedToo, int& error);

struct FoundLabel {
  int number;
  int irel;
  int key;
  int faceCount;
  Element form;
};
static_assert(sizeof(FoundLabel) == 20);

/// Lists a FoundLabel for each label named by one of the (irel, key) pairs and, for an exact solid, the designations of
/// its faces. Both lists are started afresh.
YELT_ROUTINE int soclsv(const Element& solid, const int& pairCount, const int* pairs, const void* labelBase,
                        WorkArrayDescriptor& labels, const void* faceBase, WorkArrayDescriptor& faces, int& error);
/// `soclsv` that appends.
YELT_ROUTINE int soclsv1(const Element& solid, const int& pairCount, const int* pairs, const void* labelBase,
                         WorkArrayDescriptor& labels, const void* faceBase, WorkArrayDescriptor& faces, int& error);

/// The modes of `sofrv0`.
namespace Marking {
inline constexpr int Mark = 14;
inline constexpr int Unlist = 15;
inline constexpr int Clear = 99;
}  // namespace Marking

/// Marks the labels of the given primitives (of all, for an empty list) in one form, or in all for form 0. Appends the
/// numbers of the labels newly marked, or of all those cleared. Returns 0 also on failure.
YELT_ROUTINE int sofrv0(const Element& solid, const Element& form, const int& mode, const int* irels,
                        const int& irelCount, WorkArrayDescriptor& labels, const void* base, int& error);

}  // namespace yelt
