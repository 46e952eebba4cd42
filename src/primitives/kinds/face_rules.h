// The rules for counting and naming faces that several kinds share.
#pragma once

#include "platform/types.h"
#include "primitives/kinds/numbering_blocks.h"
#include "support/status.h"

namespace yelt::kinds {

/// A face count includes one number for the primitive itself.
using FaceCountRule = int (*)(Element primitive, int& count);

/// The two ways between a face's number and the code and number of its surface.
struct FaceMap {
  int (*toFace)(Element primitive, int itysur, int numsur, int& djrel);
  int (*toSurface)(Element primitive, int djrel, int& itysur, int& numsur);
};

inline int answerFace(int face, int& djrel) {
  djrel = face;
  return Status::Ok;
}

inline int answerSurface(int code, int number, int& itysur, int& numsur) {
  itysur = code;
  numsur = number;
  return Status::Ok;
}

template <int Count>
int fixedCount(Element, int& count) {
  count = Count;
  return Status::Ok;
}

/// One face, on one surface.
template <int Code>
inline constexpr FaceMap kSingleFace{
    [](Element, int, int, int& djrel) { return answerFace(1, djrel); },
    [](Element, int, int& itysur, int& numsur) { return answerSurface(Code, 1, itysur, numsur); },
};

/// Surfaces of one code, numbered as their faces are.
template <int Code>
inline constexpr FaceMap kLikeFaces{
    [](Element, int, int numsur, int& djrel) { return answerFace(numsur, djrel); },
    [](Element, int djrel, int& itysur, int& numsur) { return answerSurface(Code, djrel, itysur, numsur); },
};

/// For a kind whose faces are those of its operands.
inline constexpr FaceMap kNoFaces{
    [](Element, int, int, int&) { return Status::WrongType; },
    [](Element, int, int&, int&) { return Status::WrongType; },
};

/// Faces 1 and 2 are kept for the two ends of a shape; its sides follow.
inline constexpr int kEndFaces = 2;

// Whether the primitive's stored map, in its contour form, has the answer. Otherwise the outputs mean nothing.

inline bool findStoredFace(Element primitive, int itysur, int numsur, int& djrel) {
  return GetDjrelFromItysurNumsurD206Contour(primitive, itysur, numsur, djrel) == Status::Ok && djrel != 0;
}

inline bool findStoredSurface(Element primitive, int djrel, int& itysur, int& numsur) {
  return GetItysurNumsurFromDjrelD206Contour(primitive, djrel, itysur, numsur) == Status::Ok && itysur != 0 &&
         numsur != 0;
}

}  // namespace yelt::kinds
