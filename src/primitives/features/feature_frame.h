// What the seven feature kinds add to the frame of all kinds.
#pragma once

#include "history/records/operation_counts.h"
#include "primitives/features/records.h"
#include "primitives/kinds/kind_frame.h"
#include "primitives/references/factories.h"

namespace yelt::features {

/// The first of the two common checks in the initialisation of every feature.
inline constexpr int kFirstStep = 9001;
inline constexpr Fault kNoParents{9003, Status::BadDefinition};

/// How many faces of each sort a feature has made. All 0 for one that does not store them.
struct FaceCounts {
  explicit FaceCounts(Element primitive) {
    int corners = 0, simplified = 0;
    GetNbJrelD224Contextuelle(primitive, total);
    GetD224Infos(primitive, propagated, connecting, corners, simplified, shell);
  }

  int total = 0;
  int propagated = 0;
  int connecting = 0;
  int shell = 0;
};

inline int countStoredFaces(Element primitive, int& count) {
  count = FaceCounts{primitive}.total + 1;
  return Status::Ok;
}

/// A fillet or a chamfer that does not store its counts has one face for each bloc.
inline int countBlocFaces(Element primitive, const char* message, int step, int& count) {
  int faces = FaceCounts{primitive}.total;
  if (faces == 0) {
    const BlockView parameters = blockOf(primitive, Block::Parameters);
    if (!parameters) return ClassReport::wideStepAndStatus(message).fail(step, Status::MissingBlock);
    faces = blocCountOf(parameters);
  }
  count = addFaceCounts(faces, 1);
  return Status::Ok;
}

/// The number of faces that come straight from the records of a fillet or a chamfer: they are numbered first.
inline std::optional<int> recordFaceCountOf(Element primitive) {
  int parents = 0, faces = 0, error = 0;
  return sofnct(primitive, parents, faces, error) == 0 ? std::optional{faces} : std::nullopt;
}

/// A kind's own rules, which apply where the primitive's stored map has no answer.
template <auto toFace, auto toSurface>
inline constexpr kinds::FaceMap kStoredMapOr{
    [](Element primitive, int itysur, int numsur, int& djrel) {
      return kinds::findStoredFace(primitive, itysur, numsur, djrel) ? Status::Ok
                                                                     : toFace(primitive, itysur, numsur, djrel);
    },
    [](Element primitive, int djrel, int& itysur, int& numsur) {
      return kinds::findStoredSurface(primitive, djrel, itysur, numsur) ? Status::Ok
                                                                        : toSurface(primitive, djrel, itysur, numsur);
    },
};

/// Makes the references to `count` faces, the parents of `primitive` after rank `before`, in its context. Gives the
/// factory's status.
inline int makeFaces(KordynModel* model, Element primitive, int before, int count, OwnedList<RukSolRsur>& faces) {
  for (int n : oneTo(count)) {
    RukSolRsur* face = nullptr;
    if (const int status = CreateSolRsur(model, parentOf(primitive, before + n), primitive, face)) return status;
    if (!faces.appendNew(face)) return Status::NoMemory;
  }
  return Status::Ok;
}

/// Hands out an object that stays the list's; a number out of range gives `status`.
template <class T>
int giveNumbered(const OwnedList<T>& list, int number, int status, T*& object) {
  if (!list.has(number)) return status;
  object = list[number];
  return Status::Ok;
}

// What the constraints share

/// For the fields that are 1 or -1. Any other value is reported with `status`.
inline int setSign(int value, int& field, const char* message, int status) {
  if (value != 1 && value != -1) return ClassReport::statusOnly(message).fail(0, status);
  field = value;
  return Status::Ok;
}

inline int deletePath(OwnedList<RukSolPath>& paths, int number, const char* message) {
  if (!paths.has(number)) return ClassReport::wideStepAndStatus(message).fail(9301, Status::BadMode);
  paths.replace(number, nullptr);
  return Status::Ok;
}

/// For the getters that cannot fail.
template <class T>
int answer(const T& field, T& out) {
  out = field;
  return Status::Ok;
}

/// Dumps an object, or says that it is missing.
template <class T>
void dumpOr(T* object, const char* whenNull) {
  if (object)
    object->Dump();
  else
    dumpStream() << whenNull << "\n";
}

/// Each face after its title, which ends with its number in square brackets.
inline void dumpFaces(const OwnedList<RukSolRsur>& faces, const char* title) {
  for (int number : faces.numbers()) {
    dumpStream() << title << number << "] = \n";
    dumpOr(faces[number], " .........Rsur est NULL");
  }
}

inline constexpr const char* kWarningRule = " ***********************\n";
inline constexpr const char* kClosingRule = "*********************\n";

}  // namespace yelt::features
