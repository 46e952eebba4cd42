#include "primitives/kinds/operand.h"

#include <cstdlib>
#include <string>

#include "primitives/kinds/factory.h"
#include "primitives/queries/branch_forms.h"

namespace yelt {
namespace {

/// An operand that says it is a primitive always holds one.
std::string describe(RukSolOperande& operand, const char* afterPrimitive) {
  RukSolPrimitive* primitive = nullptr;
  int ibran = 0, subtype = 0, irel = 0;
  operand.GetPrimitive(primitive);
  operand.GetIbran(ibran);
  if (!primitive) return "de type ibran: " + std::to_string(ibran) + " \n";
  primitive->GetPrimitiveType(subtype);
  primitive->GetIrelFc(irel);
  return " est une Primitive de type " + std::to_string(subtype) + "   et de irel = " + std::to_string(irel) + " \n" +
         afterPrimitive;
}

}  // namespace

RukSolOperande::RukSolOperande(RukSolPrimitive* primitive, int ibran, Element solid, int position, int length)
    : primitive_(primitive), place_{ibran, solid, position, length} {
  platform::RukLampadaire(ibran, "Appel au constructeur de RukSolOperande ");
  if (!primitive && ibran == 0) platform::RukBftier(ibran, "Appel invalide1 au constructeur de RukSolOperande");
  if (primitive && ibran != 0) platform::RukBftier(ibran, "Appel invalide2 au constructeur de RukSolOperande");
}

RukSolOperande::RukSolOperande(const RukSolOperande& other) { *this = other; }

RukSolOperande& RukSolOperande::operator=(const RukSolOperande& other) {
  if (this == &other) return *this;
  primitive_ = other.primitive_ ? copyOfPrimitive(*other.primitive_) : nullptr;
  place_ = other.place_;
  result_ = other.result_;
  return *this;
}

RukSolOperande::~RukSolOperande() { platform::RukLampadaire(place_.ibran, "Appel destructeur de RukSolOperande"); }

std::int32_t RukSolOperande::GetOperandeType(int& type) {
  type = primitive_ ? kPrimitive : kBranch;
  return Status::Ok;
}

std::int32_t RukSolOperande::GetIbran(int& ibran) {
  ibran = std::abs(place_.ibran);
  return Status::Ok;
}

std::int32_t RukSolOperande::GetPrimitive(RukSolPrimitive*& primitive) {
  primitive = primitive_.get();
  return Status::Ok;
}

std::int32_t RukSolOperande::GetPosD11(int& position, int& length) {
  position = place_.position;
  length = place_.length;
  return Status::Ok;
}

std::int32_t RukSolOperande::GetResultOut(Element& shape) {
  constexpr auto report = ClassReport::stepOnly("RukSolOperande::GetResultOut Erreur ");
  if (result_ < 0) {
    if (place_.ibran == 0 && !primitive_) return report.fail(9001, kResultFail);
    Element found = 0;
    const int status = place_.ibran == 0 ? primitive_->GetShape(found)
                                         : GetBrepByD11Pos(place_.solid, place_.position, place_.length, found);
    if (status != Status::Ok) return report.fail(9002, kResultFail);
    result_ = found;
  }
  shape = result_;
  return Status::Ok;
}

std::int32_t Dump(const RukSolHistoLine* line, RukUnicodeString& text) {
  constexpr auto report = ClassReport::stepOnly("Dump in RukSolHistoLine");
  if (!line) return report.fail(9001, kResultFail);
  text = (" Ligne de l'historique correspondant a ibran " + std::to_string(line->ibran) + " \n" +
          " Code operatoire = " + std::to_string(line->code) + " \n" + "Operande de gauche ")
             .c_str();
  if (!line->left) return report.fail(9002, kResultFail);
  text.Append(describe(*line->left, "").c_str()).Append("Operande de droite ");
  text.Append(line->right ? describe(*line->right, " \n").c_str() : " vide  \n");
  return Status::Ok;
}

}  // namespace yelt
