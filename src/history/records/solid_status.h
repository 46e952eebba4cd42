// The header of a solid with its status bits, and what else can be told of an element at a glance.
#pragma once

#include <cstdint>

#include "history/logical.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The start of block 2 of a solid.
struct SolidHeader {
  std::int16_t labelCount;  ///< of all its resolved forms together
  std::int16_t version;
  std::int16_t secondAttribute;
  std::uint16_t status;
  char date[8];
  char time[8];
};
static_assert(sizeof(SolidHeader) == 24);

namespace StatusBit {
inline constexpr int Exact = 11;     ///< the solid carries a B-rep
inline constexpr int UpToDate = 12;  ///< also clear while the solid's tree is the saved one
}  // namespace StatusBit

/// Reads a status bit of a solid. Without a header, every bit but `Exact` reads true.
YELT_ROUTINE int csglcs(const Element& element, const int& bit, LogicalByte& value, int& error);
/// Writes a status bit, making the header when there is none, and recounts the solid's labels. Setting `UpToDate`
/// renews the date.
YELT_ROUTINE int csgecs(const Element& solid, const int& bit, const LogicalByte& value, int& error);
/// 1 when the solid is up to date, 2 when it is not.
YELT_ROUTINE int csgqaj(const Element& solid, int& answer, int& error);

/// The criteria of `lsoass`.
namespace Selection {
inline constexpr int ForeignSolids = 1;  ///< those that `lsoiao` accepts
inline constexpr int FacetedSolids = 2;
inline constexpr int ExactSolids = 4;
inline constexpr int Volumes = 8;
inline constexpr int AllSolids = ForeignSolids | FacetedSolids | ExactSolids;
}  // namespace Selection

/// Logical: the element, of the given type, meets one of the criteria.
YELT_ROUTINE int lsoass(const Element& element, const int& type, const int& unused, const std::uint8_t& criteria);
/// Logical: the element is a foreign solid (type 18 or 24) of a kind that can enter a tree.
YELT_ROUTINE int lsoiao(const Element& element);
/// Logical: the element's history has an operation of code 101 or more.
YELT_ROUTINE int leckod(const Element& element);

/// Names a primitive for the user, in a blank-padded text of 72 characters: "CUBE( its name )", or else "CUBE" with
/// its rank in `owner` and, when that is a solid, " ( the solid's identifier )".
YELT_ROUTINE int soidfc(const Element& owner, const Element& primitive, const int& unused, int& length, char* text,
                        int& error);

}  // namespace yelt
