/*
 * Holds the operands of a history line, each a shared primitive or a branch known by its place,
 * and writes such a line as text. The number of holders is stored in the primitive: building or
 * copying an operand raises it, assigning over or destroying one lowers it, and the last holder
 * deletes the primitive. The form that shows an operand is looked up on first request and kept,
 * and copies take it along.
 */
#include "primitives/kinds/operand.h"

#include <cstdio>
#include <cstdlib>

#include "primitives/kinds/factory.h"
#include "primitives/queries/branch_forms.h"

namespace yelt {
namespace {

/// Appends a number as "%d" writes it. The text grows in the host's memory only.
RukUnicodeString& appendNumber(RukUnicodeString& text, int number) {
  // The longest int, -2147483648, has 11 characters, which leaves one for the terminator.
  char digits[12];
  std::snprintf(digits, sizeof digits, "%d", number);
  return text.Append(digits);
}

/// An operand that says it is a primitive always holds one.
void describe(RukSolOperande& operand, const char* afterPrimitive, RukUnicodeString& text) {
  RukSolPrimitive* primitive = nullptr;
  int ibran = 0, subtype = 0, irel = 0;
  operand.GetPrimitive(primitive);
  operand.GetIbran(ibran);
  if (!primitive) {
    appendNumber(text.Append("de type ibran: "), ibran).Append(" \n");
    return;
  }
  primitive->GetPrimitiveType(subtype);
  primitive->GetIrelFc(irel);
  appendNumber(text.Append(" est une Primitive de type "), subtype).Append("   et de irel = ");
  // Only a primitive gets the closing text; a branch has returned above without it.
  appendNumber(text, irel).Append(" \n").Append(afterPrimitive);
}

}  // namespace

RukSolOperande::RukSolOperande(RukSolPrimitive* primitive, int ibran, Element solid, int position, int length)
    : primitive_(hold(primitive)), place_{ibran, solid, position, length} {
  platform::RukLampadaire(ibran, "Appel au constructeur de RukSolOperande ");
  // Exactly one of the two must be given: a primitive goes with ibran 0, a branch with any other
  // number.
  if (!primitive && ibran == 0) platform::RukBftier(ibran, "Appel invalide1 au constructeur de RukSolOperande");
  if (primitive && ibran != 0) platform::RukBftier(ibran, "Appel invalide2 au constructeur de RukSolOperande");
}

// Copies share the primitive. The count of its holders is kept with it, so that sharing needs no memory.
RukSolOperande::RukSolOperande(const RukSolOperande& other)
    : primitive_(hold(other.primitive_)), place_(other.place_), result_(other.result_) {}

RukSolOperande& RukSolOperande::operator=(const RukSolOperande& other) {
  if (this == &other) return *this;
  // The new primitive is held before the old one is let go. When both operands share it, its count
  // goes from 2 to 3 and back to 2.
  RukSolPrimitive* const primitive = hold(other.primitive_);
  release();
  primitive_ = primitive;
  place_ = other.place_;
  result_ = other.result_;
  return *this;
}

RukSolOperande::~RukSolOperande() {
  platform::RukLampadaire(place_.ibran, "Appel destructeur de RukSolOperande");
  release();
}

RukSolPrimitive* RukSolOperande::hold(RukSolPrimitive* primitive) {
  if (primitive) ++primitive->operandHolders_.count;
  return primitive;
}

void RukSolOperande::release() {
  if (primitive_ && --primitive_->operandHolders_.count == 0) delete primitive_;
  // Cleared so that another release does nothing.
  primitive_ = nullptr;
}

std::int32_t RukSolOperande::GetOperandeType(int& type) {
  type = primitive_ ? kPrimitive : kBranch;
  return Status::Ok;
}

std::int32_t RukSolOperande::GetIbran(int& ibran) {
  ibran = std::abs(place_.ibran);
  return Status::Ok;
}

// The pointer handed out is not counted as a holder, so it is good only while some operand still
// holds the primitive.
std::int32_t RukSolOperande::GetPrimitive(RukSolPrimitive*& primitive) {
  primitive = primitive_;
  return Status::Ok;
}

std::int32_t RukSolOperande::GetPosD11(int& position, int& length) {
  position = place_.position;
  length = place_.length;
  return Status::Ok;
}

std::int32_t RukSolOperande::GetResultOut(Element& shape) {
  constexpr auto report = ClassReport::stepOnly("RukSolOperande::GetResultOut Erreur ");
  // -1 means not looked for yet, while 0 is a kept answer. A failed search leaves -1, so the next
  // call tries again.
  if (result_ < 0) {
    if (place_.ibran == 0 && !primitive_) return report.fail(9001, kResultFail);
    Element found = 0;
    // A primitive is asked for its own form; a branch is found through its position and length in
    // the solid's history.
    const int status = place_.ibran == 0 ? primitive_->GetShape(found)
                                         : GetBrepByD11Pos(place_.solid, place_.position, place_.length, found);
    if (status != Status::Ok) return report.fail(9002, kResultFail);
    result_ = found;
  }
  shape = result_;
  return Status::Ok;
}

// Replaces the text. The left operand is required and the right one optional; if the left is
// missing, the text already holds the heading when the call fails.
std::int32_t Dump(const RukSolHistoLine* line, RukUnicodeString& text) {
  constexpr auto report = ClassReport::stepOnly("Dump in RukSolHistoLine");
  if (!line) return report.fail(9001, kResultFail);
  text = " Ligne de l'historique correspondant a ibran ";
  appendNumber(text, line->ibran).Append(" \n Code operatoire = ");
  appendNumber(text, line->code).Append(" \nOperande de gauche ");
  if (!line->left) return report.fail(9002, kResultFail);
  describe(*line->left, "", text);
  text.Append("Operande de droite ");
  if (line->right)
    describe(*line->right, " \n", text);
  else
    text.Append(" vide  \n");
  return Status::Ok;
}

}  // namespace yelt
