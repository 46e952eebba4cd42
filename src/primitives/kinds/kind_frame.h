// The frame that all kinds share. A kind is a class that starts with YELT_PRIMITIVE_KIND, a Kind that describes it, a
// YELT_DEFINE_KIND that joins the two, and a row in the table of factory.cpp.
#pragma once

#include "primitives/dumps.h"
#include "primitives/kinds/face_rules.h"
#include "primitives/kinds/primitive.h"
#include "primitives/stored_blocks.h"
#include "support/primitive_types.h"

namespace yelt::kinds {

struct Kind {
  const char* logo;
  const char* title;
  const char* constructorTrace;
  FaceCountRule countFaces;
  FaceMap faceMap;
  const char* destructorTrace = nullptr;
};

/// The first line of a kind's dump. DumpGeneral() follows it.
inline void dumpTitle(const Kind& kind) { dumpStream() << "Forme canonique de type " << kind.title << "\n"; }

/// Where most kinds keep their own parameters, after those that all primitives have.
inline constexpr int kOwnParametersOffset = 24;

/// Copies a kind's parameters from their place in its block; fails at `step` when the block ends too soon.
template <class Parameters>
Fault readParameters(BlockView block, int step, Parameters& parameters, int offset = kOwnParametersOffset) {
  if (!block.holds(offset, sizeof parameters)) return {step, Status::BadDefinition};
  parameters = block.read<Parameters>(offset);
  return {};
}

}  // namespace yelt::kinds

/// Defines all that YELT_PRIMITIVE_KIND declares, except Dump() and the copies.
// Class and type names cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define YELT_DEFINE_KIND_FRAME(Class, kind)                                                                       \
  Class::Class(KordynModel* model, Element solid, Element primitive) : RukSolPrimitive(model, solid, primitive) { \
    platform::RukLampadaire(primitive, kind.constructorTrace);                                                    \
  }                                                                                                               \
  Class::~Class() {                                                                                               \
    if (const char* trace = kind.destructorTrace) platform::RukLampadaire(primitive_, trace);                     \
  }                                                                                                               \
  int Class::GetLogo(RukUnicodeString& logo) {                                                                    \
    logo = kind.logo;                                                                                             \
    return Status::Ok;                                                                                            \
  }                                                                                                               \
  int Class::GetNbJrel(Element primitive, int& count) { return kind.countFaces(primitive, count); }               \
  int Class::GetDJrelFromItysurNumsur(Element primitive, int itysur, int numsur, int& djrel) {                    \
    return kind.faceMap.toFace(primitive, itysur, numsur, djrel);                                                 \
  }                                                                                                               \
  int Class::GetItysurNumsurFromDJrel(Element primitive, int djrel, int& itysur, int& numsur) {                   \
    return kind.faceMap.toSurface(primitive, djrel, itysur, numsur);                                              \
  }                                                                                                               \
  int Class::GetNbJrel(int& count) { return GetNbJrel(primitive_, count); }                                       \
  int Class::GetDJrelFromItysurNumsur(int itysur, int numsur, int& djrel) {                                       \
    return GetDJrelFromItysurNumsur(primitive_, itysur, numsur, djrel);                                           \
  }                                                                                                               \
  int Class::GetItysurNumsurFromDJrel(int djrel, int& itysur, int& numsur) {                                      \
    return GetItysurNumsurFromDJrel(primitive_, djrel, itysur, numsur);                                           \
  }                                                                                                               \
  static_assert(true)

/// The same, with copies member by member, for a kind that owns no arrays or objects.
#define YELT_DEFINE_KIND(Class, kind)   \
  YELT_DEFINE_KIND_FRAME(Class, kind);  \
  Class::Class(const Class&) = default; \
  Class& Class::operator=(const Class&) = default

/// The same for a kind that owns arrays or objects: it declares `void copyOwn(const Class&)`, which copies its own
/// members with copyOwnOrFail().
#define YELT_DEFINE_OWNING_KIND(Class, kind)                                    \
  YELT_DEFINE_KIND_FRAME(Class, kind);                                          \
  Class::Class(const Class& other) : RukSolPrimitive(other) { copyOwn(other); } \
  Class& Class::operator=(const Class& other) {                                 \
    if (this != &other) {                                                       \
      RukSolPrimitive::operator=(other);                                        \
      copyOwn(other);                                                           \
    }                                                                           \
    return *this;                                                               \
  }                                                                             \
  static_assert(true)
// NOLINTEND(bugprone-macro-parentheses)

/// The same, with Dump(), for a kind that has no lines of its own to write.
#define YELT_DEFINE_PLAIN_KIND(Class, kind) \
  void Class::Dump() {                      \
    kinds::dumpTitle(kind);                 \
    DumpGeneral();                          \
  }                                         \
  YELT_DEFINE_KIND(Class, kind)
