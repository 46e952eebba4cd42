// A line of a history as the host walks it. These operations return 0 or kResultFail.
#pragma once

#include <cstdint>

#include "primitives/kinds/primitive.h"

namespace yelt {

/// One primitive, or one whole branch, of a solid's history.
class YELT_API RukSolOperande {
 public:
  static constexpr int kPrimitive = 1;
  static constexpr int kBranch = 2;

  /// Takes over `primitive`, or stands for branch `ibran` at that position and length in the history; one of the two.
  /// Copies share the primitive.
  RukSolOperande(RukSolPrimitive* primitive, int ibran, Element solid, int position, int length);
  RukSolOperande(const RukSolOperande& other);
  RukSolOperande& operator=(const RukSolOperande& other);
  virtual ~RukSolOperande();

  std::int32_t GetOperandeType(int& type);
  /// Without its sign.
  std::int32_t GetIbran(int& ibran);
  /// The primitive stays the operand's.
  std::int32_t GetPrimitive(RukSolPrimitive*& primitive);
  std::int32_t GetPosD11(int& position, int& length);
  /// The form that shows the operand; 0 when the solid keeps none. It is looked for once.
  std::int32_t GetResultOut(Element& shape);

 private:
  /// Counts one more holder of the primitive, if any.
  static RukSolPrimitive* hold(RukSolPrimitive* primitive);
  /// Lets go of the primitive, which goes with its last holder.
  void release();

  RukSolPrimitive* primitive_;
  struct {
    int ibran;
    Element solid;
    int position;
    int length;
  } place_;
  Element result_ = -1;
};

/// It does not own its operands.
struct RukSolHistoLine {
  int code;
  RukSolOperande* left;
  RukSolOperande* right;  ///< may be null
  int ibran;
};

YELT_API std::int32_t Dump(const RukSolHistoLine* line, RukUnicodeString& text);

}  // namespace yelt
