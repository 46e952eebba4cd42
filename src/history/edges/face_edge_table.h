// Which faces carry a label, and which curves lie between two labels.
//
// A solid numbers its faces and curves as their designation plus its count of forms. A group (the faces of one label,
// or one connected chain of curves between two labels) has the number of its least member. A table argument is built
// when it is empty or belongs to another element; the caller keeps it between calls, then releases it.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

struct LabelledElement {
  Element element;
  int label;
  bool operator==(const LabelledElement&) const = default;
};

/// The option bits of `solcrf`.
namespace LabelListing {
inline constexpr int Faces = 1;
inline constexpr int Curves = 2;
inline constexpr int Links = 4;
}  // namespace LabelListing

/// Appends a LabelledElement for each curve, link and face of each label. The first two lists end up sorted by
/// element and then label, the faces the other way round.
YELT_ROUTINE int solcrf(const Element& element, const int& options, int& formCount, WorkArrayDescriptor& curves,
                        const void* curveBase, WorkArrayDescriptor& links, const void* linkBase,
                        WorkArrayDescriptor& faces, const void* faceBase, int& error);
/// The curves alone, in place of what the list held.
YELT_ROUTINE int solcrv(const Element& element, WorkArrayDescriptor& curves, const void* base, int& error);

/// The first record of a table. The face records follow it, by label, and then the edge records, by their two labels.
struct FaceEdgeTableHead {
  int faceCount;
  int edgeCount;
  Element owner;
  int spare;
};

struct FaceEdgeRecord {
  Element element;
  int group;
  int label;
  int secondLabel;  ///< of an edge, the greater of its two; 0 for a face
};
static_assert(sizeof(FaceEdgeRecord) == sizeof(FaceEdgeTableHead));

/// Builds the table of a solid or closed form. Any other element is left alone, with success.
YELT_ROUTINE int sotowf(const Element& element, const void* base, WorkArrayDescriptor& table, int& error);

inline constexpr int kEndOfChain = -99;

/// Appends curves chain by chain, each chain followed by kEndOfChain.
YELT_ROUTINE int socrch(const Element* curves, const int& count, const void* base, WorkArrayDescriptor& chains,
                        int& error);

/// Pushes the group of one label, or the groups between two, unless the stack holds them. A stack of 0 is created by
/// the first push; it is the caller's also after a failure.
YELT_ROUTINE int sosvit(const Element& element, const int* labels, const int& labelCount, const void* base,
                        WorkArrayDescriptor& table, int& stack, int& error);

/// A new stack, which the caller releases, with the element of a number. The table is not used.
YELT_ROUTINE int soitbr(const Element& solid, const int& number, const void* base, const WorkArrayDescriptor& table,
                        int& stack, int& error);
/// The number of a face, a curve, or the curve of a link. The table is not used.
YELT_ROUTINE int sobrit(const Element& solid, const Element& element, const void* base,
                        const WorkArrayDescriptor& table, int& number, int& error);

/// The label of a face's group (kind 1), or the two of an edge's (kind 2). A number that is no group leaves the
/// outputs as they were.
YELT_ROUTINE int soitsv(const Element& solid, const int& number, const void* base, WorkArrayDescriptor& table,
                        int* labels, int& kind, int& error);

}  // namespace yelt
