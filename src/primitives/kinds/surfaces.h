// The shapes that are made of surfaces or of other bodies. Most differ only in how they number their faces.
#pragma once

#include <array>

#include "platform/vec3.h"
#include "primitives/kinds/primitive.h"

namespace yelt {

/// The body between two offsets of a surface.
class YELT_API RukModelOffset : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelOffset);

  /// Both are measured in the same direction.
  int GetOffset(double& first, double& second);
  /// The type of the offset.
  int GetCreationVersion(int& version) override;

 protected:
  int InitPrimitive() override;

 private:
  double firstOffset_ = 0;
  double secondOffset_ = 0;
  int offsetType_ = 0;
};

/// The body between a surface and its projection on a plane.
class YELT_API RukModelProject : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelProject);

  int GetDir(double* const direction);
  /// Nine reals, as a plane element stores them.
  int GetPlane(double* const plane);

 protected:
  int InitPrimitive() override;

 private:
  struct {
    Vec3 direction;
    std::array<double, 9> plane;
  } stored_{};
};

/// A plane that splits a solid. Its colour is that of its element.
class YELT_API RukModelSplitPlan : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelSplitPlan);

  /// Fills the caller's nine reals, without initialising the object.
  int GetPlane(double*& plane);

 protected:
  int InitPrimitive() override;

 private:
  std::array<double, 9> plane_{};
};

/// A surface closed into a body.
class YELT_API RukModelClose : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelClose);
};

/// The body inside a volume element.
class YELT_API RukModelVolume : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelVolume);
};

/// A skin element as an operand.
class YELT_API RukModelSkin : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelSkin);
};

/// A solid of another model.
class YELT_API RukModelImport : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelImport);
};

/// A body of the current generation.
class YELT_API RukModelImportFrin : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelImportFrin);
};

/// A solid that has lost its history.
class YELT_API RukModelIsole : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelIsole);
};

/// A polyhedral surface that has lost its history.
class YELT_API RukModelSurfIsole : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelSurfIsole);
};

/// A warped face as an operand.
class YELT_API RukModelFaceGauche : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelFaceGauche);
};

/// A planar face as an operand.
class YELT_API RukModelFacePlane : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelFacePlane);
};

/// The choice of some pieces of a solid. It has no faces of its own.
class YELT_API RukModelTri : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelTri);
};

}  // namespace yelt
