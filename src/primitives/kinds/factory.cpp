// The table of kinds, and all that chooses a kind by the subtype of an element.
#include "primitives/kinds/factory.h"

#include <new>
#include <string>
#include <string_view>

#include "platform/entities.h"
#include "primitives/features/chamfer.h"
#include "primitives/features/draft.h"
#include "primitives/features/fillet.h"
#include "primitives/features/limits.h"
#include "primitives/features/walls.h"
#include "primitives/kinds/canonical.h"
#include "primitives/kinds/contours.h"
#include "primitives/kinds/face_rules.h"
#include "primitives/kinds/macros.h"
#include "primitives/kinds/surfaces.h"
#include "primitives/kinds/transformation.h"
#include "primitives/stored_blocks.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

// What the dispatchers below need to know of one kind. All entries are plain function pointers, so
// a kind can be asked about a primitive by its element alone, without building the object; only
// `create` builds one.
struct KindRow {
  int subtype;
  RukSolPrimitive* (*create)(KordynModel* model, Element solid, Element primitive);
  int (*getLogo)(RukUnicodeString& logo);
  kinds::FaceCountRule countFaces;
  kinds::FaceMap faceMap;
};

// Builds the row of a class from its static functions. The class must declare these itself, as
// YELT_PRIMITIVE_KIND makes it do: an inherited GetNbJrel would be the one of RukSolPrimitive,
// which looks up this row again and would call itself without end.
template <class Class>
constexpr KindRow row(int subtype) {
  // The member functions of the same names are overloads; the pointer types in KindRow pick the
  // static ones, which take the primitive as an argument.
  return {
      subtype,
      [](KordynModel* model, Element solid, Element primitive) -> RukSolPrimitive* {
        // The nothrow form turns a failed allocation into a null pointer, which
        // CreateModelPrimitive tests for.
        return new (std::nothrow) Class(model, solid, primitive);
      },
      &Class::GetLogo,
      &Class::GetNbJrel,
      {&Class::GetDJrelFromItysurNumsur, &Class::GetItysurNumsurFromDJrel},
  };
}

// The order of rows carries no meaning as long as each subtype stands here once; of two rows with
// the same subtype, rowOf would only find the first.
constexpr KindRow kKinds[] = {
    row<RukModelIsole>(PrimitiveType::IsolatedSolid),
    row<RukModelCuboid>(PrimitiveType::Cuboid),
    row<RukModelPrism>(PrimitiveType::Prism),
    row<RukModelSphere>(PrimitiveType::Sphere),
    row<RukModelPyramide>(PrimitiveType::Pyramid),
    row<RukModelCylinder>(PrimitiveType::Cylinder),
    row<RukModelPipe>(PrimitiveType::Pipe),
    row<RukModelCone>(PrimitiveType::Cone),
    row<RukModelVase>(PrimitiveType::Vase),
    row<RukModelTorus>(PrimitiveType::Torus),
    row<RukModelOffset>(PrimitiveType::Offset),
    row<RukModelProject>(PrimitiveType::Projection),
    row<RukModelVolume>(PrimitiveType::Volume),
    row<RukModelClose>(PrimitiveType::Close),
    row<RukModelMacroPrimitive>(PrimitiveType::Macro),
    row<RukModelVide>(PrimitiveType::Void),
    row<RukModelSweep>(PrimitiveType::Sweep),
    row<RukModelFillet>(PrimitiveType::Fillet),
    row<RukModelDraft>(PrimitiveType::Draft),
    row<RukModelChamfer>(PrimitiveType::Chamfer),
    row<RukModelShell>(PrimitiveType::Shell),
    row<RukModelUntil>(PrimitiveType::Until),
    row<RukModelThickness>(PrimitiveType::Thickness),
    row<RukModelTransfor>(PrimitiveType::Transformation),
    row<RukModelImport>(PrimitiveType::Import),
    row<RukModelImportFrin>(PrimitiveType::FrinImport),
    row<RukModelTrim>(PrimitiveType::Trim),
    row<RukModelTri>(PrimitiveType::Sort),
    row<RukModelSplitPlan>(PrimitiveType::SplitPlane),
    row<RukModelSurfIsole>(PrimitiveType::IsolatedSurface),
    row<RukModelFaceGauche>(PrimitiveType::WarpedFace),
    row<RukModelFacePlane>(PrimitiveType::PlanarFace),
    row<RukModelSkin>(PrimitiveType::Skin),
};

/// Null for a subtype without a kind, and for an element that is not in the model.
const KindRow* rowOf(Element primitive) {
  int type = 0, subtype = 0;
  // A nonzero result means that the type and subtype were not read, so they must not be compared.
  if (platform::lectyp(primitive, type, subtype) != 0) return nullptr;
  for (const KindRow& kind : kKinds)
    if (kind.subtype == subtype) return &kind;
  return nullptr;
}

}  // namespace

int CreateModelPrimitive(KordynModel* model, Element solid, Element primitive, RukSolPrimitive*& object) {
  constexpr auto report = ClassReport::stepAndStatus("Echec creation RukModelPrimitive ");
  // Cleared before the first check, so that every early return leaves the caller with null.
  object = nullptr;
  if (!model || solid < 1 || primitive < 1) return report.fail(9001, Status::BadArgument);
  if (typeOf(solid) != ElementType::Solid) return report.fail(9002, Status::WrongType);
  if (typeOf(primitive) != ElementType::Primitive) return report.fail(9003, Status::WrongType);
  const KindRow* kind = rowOf(primitive);
  if (!kind) return report.fail(9006, Status::BadMode);

  // Holds the object until it has proved valid; the returns below delete it.
  std::unique_ptr<RukSolPrimitive> created{kind->create(model, solid, primitive)};
  if (!created) return report.fail(9004, Status::NoMemory);
  int valid = 0;
  // An allocation that fails during the check comes back as a status and does not leave this
  // function as an exception.
  const int status = unlessOutOfMemory(int{Status::NoMemory}, [&] { return created->IsValid(valid); });
  if (status != Status::Ok || !valid) {
    report.fail(9005, status);
    // The check can succeed and still find the object invalid. That case becomes WrongType, since
    // Ok would promise an object while `object` is null.
    return status != Status::Ok ? status : Status::WrongType;
  }
  object = created.release();
  return Status::Ok;
}

// Without a row, `count` keeps the caller's value, so the status has to be tested first.
int RukSolPrimitive::GetNbJrel(Element primitive, int& count) {
  const KindRow* kind = rowOf(primitive);
  return kind ? kind->countFaces(primitive, count) : Status::WrongType;
}

int RukSolPrimitive::GetDJrelFromItysurNumsur(Element primitive, int itysur, int numsur, int& djrel) {
  const KindRow* kind = rowOf(primitive);
  if (!kind) return ClassReport::statusOnly("erreur GetDjrelFromItysurNumsur ").fail(0, Status::WrongType);
  return kind->faceMap.toFace(primitive, itysur, numsur, djrel);
}

int RukSolPrimitive::GetItysurNumsurFromDJrel(Element primitive, int djrel, int& itysur, int& numsur) {
  const KindRow* kind = rowOf(primitive);
  if (!kind) return ClassReport::statusOnly("erreur GetItysurNumsurFromDJrel ").fail(0, Status::WrongType);
  return kind->faceMap.toSurface(primitive, djrel, itysur, numsur);
}

// Outside prisms the number passes through unchanged and `itysur` is not looked at: surface 5
// gives 5. A primitive of unknown kind also gets Ok here, unlike in the face lookups above.
int RukSolPrimitive::GetNuparFromNumsur(Element primitive, int itysur, int numsur, int& nupar) {
  if (subtypeOf(primitive) == PrimitiveType::Prism)
    return RukModelPrism::GetNuparFromNumsur(primitive, itysur, numsur, nupar);
  nupar = numsur;
  return Status::Ok;
}

int RukSolPrimitive::GetName(Element solid, Element primitive, RukUnicodeString& name) {
  name = "";
  if (primitive < 1) return Status::WrongType;

  // A stored name wins over a built one and needs no row, so even a primitive of unknown kind can
  // return Ok here.
  if (const Table<char> stored = blockOf(primitive, Block::Name).as<char>(); !stored.empty()) {
    // The stored characters carry their length and end at the first blank: "AB  " gives "AB", and
    // "A B " gives just "A". Without a blank, find() returns npos and the whole block is taken.
    // The std::string adds the terminating null that c_str() needs.
    const std::string_view padded(stored.data(), stored.size());
    return unlessOutOfMemory(int{Status::NoMemory}, [&] {
      name = std::string(padded.substr(0, padded.find(' '))).c_str();
      return int{Status::Ok};
    });
  }

  const KindRow* kind = rowOf(primitive);
  if (kind) kind->getLogo(name);
  // The built name is the logo followed by the rank: logo "X" and rank 3 give "X3". With no row,
  // the name is the rank alone and the status is WrongType.
  name.Append(std::to_string(rankAmongParents(solid, primitive)).c_str());
  return kind ? Status::Ok : Status::WrongType;
}

}  // namespace yelt
