// Making primitives and asking after their state, and telling the host of an element that has changed.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// `defel1` for an element without chains. A parent of 0 keeps its rank empty.
YELT_HOST_ROUTINE int defele(const int& area, const int& type, const int& subtype, const int& parentCount,
                             const int* linkKinds, const Element* parents, const int& block, const int& units,
                             const void* words, Element& element, int& error);
/// Appends parents: all of them, or none.
YELT_HOST_ROUTINE int ajolpa(const Element& element, const int& count, const int* linkKinds, const Element* parents,
                             int& error);
/// Copies an element into the current area. `shown` is a byte: 255 or 0.
YELT_HOST_ROUTINE int dupels(const Element& element, const std::uint8_t& shown, Element& copy, int& error);

/// Reads a field of a primitive's block 172, numbered as for `socedh`.
YELT_HOST_ROUTINE int socldh(const Element& primitive, const int& field, int& value, int& error);

/// The standard values of the model that a new primitive starts with.
namespace Standard {
inline constexpr int Discretisation = 15911;  ///< a setting and two reals
inline constexpr int Activity = 15912;
}  // namespace Standard

YELT_HOST_ROUTINE int solstd(const int& number, int& value, float* reals, int& error);

/// `external` is 1 for a primitive whose operand is not among its parents; `sol245` gives that operand, or 0.
YELT_HOST_ROUTINE int solext(const Element& designation, int& external, int& error);
YELT_HOST_ROUTINE int sol245(const Element& primitive, Element& operand);

/// Draws an element again: with new attributes, and with new geometry.
YELT_HOST_ROUTINE int visele(const Element& element);
YELT_HOST_ROUTINE int visreg(const Element& element);
/// Notes an element as a result of the current change.
YELT_HOST_ROUTINE int mbures(const Element& element);
/// Erases the dimensions that are attached to an element.
YELT_HOST_ROUTINE int cotelf(const Element& element);
/// Drops what the host has derived from the blocks `first` to `last` of an element.
YELT_HOST_ROUTINE int supdst(const Element& element, const int& first, const int& last, int& error);

}  // namespace yelt::platform
