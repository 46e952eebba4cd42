// The root of every primitive and operation object.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

#include "primitives/host_classes.h"
#include "support/block_view.h"
#include "support/class_report.h"
#include "support/export.h"

namespace yelt {

/// What the lazy initialisations of the class layer store and answer.
namespace InitState {
inline constexpr int Pending = 0;
inline constexpr int Ready = 1;
inline constexpr int Failed = -1;
}  // namespace InitState

/// An answer that could not be found.
inline constexpr int kUnresolved = -333;

/// One primitive element, seen as a parent of one solid. It reads the model once, on first use, and keeps what it read.
///
/// Unless its comment says otherwise an operation returns 0, or 27 with its outputs untouched when the object could
/// not be initialised.
///
/// A face is named in three ways: by `djrel`, its number within its primitive; by `itysur` and `numsur`, the code and
/// number of the surface in the primitive's own description; and by `jrel`, its number within the whole solid.
class YELT_API RukSolPrimitive {
 public:
  RukSolPrimitive(KordynModel* model, Element solid, Element primitive);
  RukSolPrimitive(const RukSolPrimitive&);
  RukSolPrimitive& operator=(const RukSolPrimitive&);

  // The host relies on the order of the virtual operations.
  virtual ~RukSolPrimitive();
  virtual int GetCreationVersion(int& version);
  virtual int SetAndUseFrinInputBrep(RukBody* body, RukBrpScope* scope, int& status);
  virtual int GetNbJrel(int& count) = 0;
  virtual int GetNuparFromNumsur(int itysur, int numsur, int& nupar);
  /// Returns an InitState.
  virtual int InitSolPrimitive();
  virtual void Dump() = 0;
  /// No primitive has one: always -333, and 27.
  virtual int MigrationStatus(int, int& status);

  int IsValid(int& valid);
  int GetInfosBase(KordynModel*& model, Element& solid, Element& primitive, int& subtype);
  /// The primitive's rank among the solid's parents.
  int GetIrelFc(int& irel);
  /// What is added to a djrel to make a jrel.
  int GetJrelFc(int& jrel);
  int GetPrimitiveType(int& subtype);
  int GetVersion(int& version);
  /// From 1 to 128; 0 when the primitive has no colour of its own.
  int GetColor(int& colour);
  int GetNbParents(int& count);
  /// Parents that are indirections are turned back into real elements on the way.
  int GetParents(Element* parents);

  /// The 12 coefficients of the primitive's own frame; 506 when it has none.
  int GetD2Matrix(double* const matrix);
  /// The 12 coefficients that place its parents, if it has them.
  int GetParentMatrix(double* const matrix, int& present);

  // The forms of a smart solid that show the primitive itself, what it works on, and what comes of that. They are 0
  // for any other solid.
  int GetShape(Element& shape);
  int GetShapeIn(Element& shape);
  int GetResultOut(Element& shape);
  /// The smallest form that contains the primitive.
  int GetFirstResultOut(Element& shape);

  /// 1 active, 0 inactive, -1 neither.
  int IsActive(int& active);
  int IsUnresolved(int& unresolved);
  int HasExternalLink(int& linked);

  // These three answer whether the object is initialised or not.
  int GetName(RukUnicodeString& name);
  int IsSmart();
  int GetNbFrinPathsAdded(int& count);

  // The same questions about a primitive element, without an object. They return 27 for an unknown subtype.
  static int GetNbJrel(Element primitive, int& count);
  static int GetDJrelFromItysurNumsur(Element primitive, int itysur, int numsur, int& djrel);
  static int GetItysurNumsurFromDJrel(Element primitive, int djrel, int& itysur, int& numsur);
  static int GetNuparFromNumsur(Element primitive, int itysur, int numsur, int& nupar);
  /// The name that the user gave, or else the kind's logo and the rank, as in "CYLN2".
  static int GetName(Element solid, Element primitive, RukUnicodeString& name);
  /// 2, plus the face counts of the primitives before rank `irel`.
  static int GetJrelFc(Element solid, int irel, int& jrel);

 protected:
  /// Runs once; returns an InitState.
  virtual int InitPrimitive();
  void IncrementNbFrinPathsAdded(int count);
  void DumpGeneral();

  /// The body of a kind's InitPrimitive(): the common initialisation at `firstStep`, the check of the subtype at the
  /// next, then `read`, which takes the parameter block and gives a Fault.
  template <class Read>
  int initialiseKind(int subtype, const ClassReport& report, int firstStep, Read read) {
    if (kindState_ != InitState::Pending) return kindState_;
    Fault fault = checkKind(subtype, firstStep);
    if (!fault) fault = read(parameterBlock());
    if (fault) report.fail(fault);
    return kindState_ = fault ? InitState::Failed : InitState::Ready;
  }

  /// For the copies of a kind that owns arrays or objects: `copy` copies the kind's own members from the other object,
  /// and may give false for an owned object that came out of its own copy without its memory. When they cannot have
  /// their memory, `empty` empties them and the object is not ready, as after a failed initialisation.
  template <class Copy, class Empty>
  void copyOwnOrFail(Copy copy, Empty empty) {
    if (unlessOutOfMemory(false, [&] {
          if constexpr (std::is_void_v<decltype(copy())>) {
            copy();
            return true;
          } else {
            return copy();
          }
        }))
      return;
    empty();
    invalidate();
  }

  bool isReady() { return InitPrimitive() == InitState::Ready; }
  /// Whether the kind has read its parameters, without making it do so.
  bool wasRead() const { return kindState_ == InitState::Ready; }
  /// From now on the object is not ready.
  void invalidate() { kindState_ = InitState::Failed; }

  // The bodies of the getters. They take the field by reference, since it is only filled once the object is ready.

  template <class T>
  int give(const T& field, T& out) {
    if (!isReady()) return Status::WrongType;
    out = field;
    return Status::Ok;
  }
  template <class Reals>
  int giveReals(const Reals& field, double* out) {
    if (!isReady()) return Status::WrongType;
    std::memcpy(out, &field, sizeof field);
    return Status::Ok;
  }
  /// 256 for a null array.
  int giveAll(const std::vector<int>& field, int* out);
  int giveCount(const std::vector<int>& field, int& count);
  /// For the operations whose result is the flag itself.
  int flagOrStatus(const int& flag) { return isReady() ? flag : Status::WrongType; }

  KordynModel* model_;
  Element solid_;
  Element primitive_;
  int irel_ = 0;
  int subtype_ = -1;
  int parentCount_ = -1;
  int version_ = 0;
  int colourWord_ = 0;
  RukBody* frinInputBody_ = nullptr;
  RukBrpScope* frinInputScope_ = nullptr;

 private:
  Fault readCommonFields();
  Fault checkKind(int subtype, int firstStep);
  BlockView parameterBlock() const;
  int giveBranchForm(int mode, Element& cached, Element& out);

  int commonState_ = InitState::Pending;
  int kindState_ = InitState::Pending;
  int smart_ = 0;
  int frinPathsAdded_ = 0;
  // Found on first request.
  Element shape_ = 0;
  Element inputShape_ = 0;
  Element resultShape_ = 0;
  int jrelOffset_ = -1;

  // The operands that hold the object share it, and the last of them deletes it. A copy of the object is held by none.
  friend class RukSolOperande;
  struct HolderCount {
    int count = 0;
    HolderCount() = default;
    HolderCount(const HolderCount&) {}
    HolderCount& operator=(const HolderCount&) { return *this; }
  } operandHolders_;
};

}  // namespace yelt

/// Declares what every kind of primitive offers. The face numbering needs no initialisation.
// Class and type names cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define YELT_PRIMITIVE_KIND(Class)                                                             \
  Class(KordynModel* model, Element solid, Element primitive);                                 \
  Class(const Class&);                                                                         \
  Class& operator=(const Class&);                                                              \
  ~Class() override;                                                                           \
  static int GetLogo(RukUnicodeString& logo);                                                  \
  static int GetNbJrel(Element primitive, int& count);                                         \
  static int GetDJrelFromItysurNumsur(Element primitive, int itysur, int numsur, int& djrel);  \
  static int GetItysurNumsurFromDJrel(Element primitive, int djrel, int& itysur, int& numsur); \
  int GetNbJrel(int& count) override;                                                          \
  int GetDJrelFromItysurNumsur(int itysur, int numsur, int& djrel);                            \
  int GetItysurNumsurFromDJrel(int djrel, int& itysur, int& numsur);                           \
  void Dump() override
// NOLINTEND(bugprone-macro-parentheses)
