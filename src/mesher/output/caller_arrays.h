// Hands the finished mesh to the caller's arrays: as strips and fans (mode 3), or as bare points (mode 4).
#pragma once

#include "mesher/run.h"

namespace yelt {
namespace mesher {

/// Makes a caller's array an empty one of T. One that holds another kind of entry is released.
template <class T>
CallerArray<T> emptyArray(const void* base, WorkArrayDescriptor& descriptor) {
  CallerArray<T> array{base, descriptor};
  if (descriptor.kind != EntryKind::ofSize(sizeof(T))) array.release();
  descriptor.kind = EntryKind::ofSize(sizeof(T));
  array.clear();
  return array;
}

/// One word of the border array. A record is the two faces, then one or more groups of: the two edges; the number of
/// points, and whether another group follows; and for each point its number in either face.
struct BorderWord {
  int low;
  int high;
  bool operator==(const BorderWord&) const = default;
};

}  // namespace mesher

/// Writes every patch, in the run's order, with `ysysst`, and a FaceStrips entry for each. It leaves the count of
/// `patches` alone.
YELT_ROUTINE int ysyg00(mesher::MesherRunArrays& arrays, const void* pointBase, WorkArrayDescriptor& points,
                        const void* normalBase, WorkArrayDescriptor& normals, const void* stripBase,
                        WorkArrayDescriptor& strips, const void* patchBase, WorkArrayDescriptor& patches,
                        int& patchCount, int& error);

/// Appends the triangles of a patch, unless it has none: the number of its records, then each with its kind, its count
/// and, for each vertex, a point number followed (when there are normals) by a normal number.
///
/// Points are numbered as they are first met. One has three coordinates, or three words of parameters (its column and
/// row in one word, then u and v), or both; the array's count goes up by three for each point whichever it is.
/// Error -1, after writing the triangles, when the patch also has other polygons and failures are not tolerated.
YELT_ROUTINE int ysysst(const int& patch, mesher::MesherRunArrays& arrays, int& recordCount, const void* pointBase,
                        WorkArrayDescriptor& points, const void* normalBase, WorkArrayDescriptor& normals,
                        const void* stripBase, WorkArrayDescriptor& strips, int& error);

/// Writes the borders between patches, each once, as BorderWords in a new array.
YELT_ROUTINE int ysyg01(const void* base, WorkArrayDescriptor& borders, int& error);

/// Does nothing.
YELT_ROUTINE int ysygc0();

/// Lists each vertex of the mesh once: those that triangles surround, and those on a free border.
YELT_ROUTINE int ysympt(mesher::MesherRunArrays& arrays, const void* interiorBase, WorkArrayDescriptor& interior,
                        const void* borderBase, WorkArrayDescriptor& border, int& error);

}  // namespace yelt
