// What the host does for the element queries and for shaded display. `model` is the interface's context.
//
// An output of the element interface is a base, a handle (0: nothing allocated), an offset and a count of values:
// value i, from 1, is entry offset + i of the base.
#pragma once

#include <cstdint>

#include "platform/box.h"
#include "platform/linkage.h"
#include "platform/types.h"

/// The four arguments of one output.
#define YELT_OUTPUT(name) const void *name##Base, int &name##Handle, std::int64_t &name##Offset, int &name##Count

namespace yelt::platform {

// The element interface

/// Fails with 2001 unless the workspace is in one of three states.
YELT_HOST_ROUTINE int giuwst(const int& first, const int& second, const int& third, int& error);
/// Fails with 27 unless the element is of one of `count` types. It gives the type, with an indirection looked through.
YELT_HOST_ROUTINE int giucnt(const Element& designation, const int& count, const int* types, int& type, int& error);
/// Obtains an output of `count` integers. The error is 36.
YELT_HOST_ROUTINE int giali4(const void* base, const int& count, int& handle, std::int64_t& offset, int& error);
/// Erases an element.
YELT_HOST_ROUTINE int gieras(const int& model, const Element& designation, int& error);
/// The parts, from 0 to 1, of a numbered colour.
YELT_HOST_ROUTINE int girrgb(const int& model, const int& colour, double& red, double& green, double& blue, int& error);

// Boxes of the kinds that only the host can read

/// Type 18.
YELT_HOST_ROUTINE int strvol(const Element& element, FloatBox& box, int& error);
/// Type 24.
YELT_HOST_ROUTINE int pipvol(const Element& element, FloatBox& box, int& error);
/// Type 29.
YELT_HOST_ROUTINE int voluge(const Element& element, Box& box, int& error);
/// Type 38. `number` is that of `giunum`.
YELT_HOST_ROUTINE int litrhug(const int& number, const Element& designation, FloatBox& box, int& error);
/// Types 41 and 42.
YELT_HOST_ROUTINE int mshvol(const Element& element, FloatBox& box, int& error);

// Their display

/// Makes the surface that an element of type 25 stands for. The caller erases it.
YELT_HOST_ROUTINE int gsssnt(const int& model, const Element& designation, Element& surface, int& error);
/// The vertices, normals and strip list of an element of type 11. A vertex count of -1 says that it has none.
YELT_HOST_ROUTINE int cptchr(const int& model, const Element& designation, YELT_OUTPUT(vertex), YELT_OUTPUT(normal),
                             YELT_OUTPUT(strip), int& error);

}  // namespace yelt::platform
