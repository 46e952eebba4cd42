// The parameter blocks of the seven features. A rank is that of a path among the feature's parents; for an edge it is
// negative when the edge is taken the other way.
#pragma once

#include "samples/builder.h"

namespace yelt::samples {

/// One record of a fillet or a chamfer, in whole units.
using ConstraintRecord = std::vector<std::byte>;

struct ConstraintBloc {
  std::vector<ConstraintRecord> records;
  int propagation = 1;
  int version = 1;
};

struct RadiusPoint {
  double radius;
  double lambda;
  int tangentType = 1;
  double tangent = 0;
};

ConstraintRecord edgeFillet(int rank, double radius);
ConstraintRecord variableFillet(int rank, const std::vector<RadiusPoint>& points);
ConstraintRecord lawFillet(int rank, const std::vector<RadiusPoint>& points);
ConstraintRecord sharedEdgesFillet(int firstFace, int secondFace, double radius);
ConstraintRecord faceFaceFillet(int firstFace, int secondFace, double radius);
ConstraintRecord rollingFillet(const std::vector<int>& edges);
ConstraintRecord tritangentFillet(int firstFace, int secondFace, int thirdFace);
Parameters filletParameters(const std::vector<ConstraintBloc>& blocs);

/// `definition` is 22 for two distances, 30 or 3 for a distance and an angle; `side` is 1 or -1.
ConstraintRecord edgeChamfer(int rank, int definition, int side, double first, double second);
/// Each bloc has one record.
inline Parameters chamferParameters(const std::vector<ConstraintBloc>& blocs) { return filletParameters(blocs); }

struct DraftConstraint {
  int neutralCount;
  int faceCount;
  double angle;
  Vec3 direction = {0, 0, 1};
  int joint = 0;
  int type = 1;
};

struct DraftOptions {
  int jointCount = 0;
  int type = 1;
  int closing = 1;
  int propagation = 1;
  int version = 1;
};

Parameters draftParameters(const std::vector<DraftConstraint>& constraints, const DraftOptions& options = {});
Parameters shellParameters(double firstOffset, double secondOffset, int removedCount);
/// One offset for each parent.
Parameters thicknessParameters(const std::vector<double>& offsets);

struct TrimConstraint {
  int type;
  int faceCount;
};

Parameters trimParameters(const std::vector<TrimConstraint>& constraints, int version = 1);

struct UntilBloc {
  int relation;
  int limitingCount;
};

Parameters untilParameters(const std::vector<UntilBloc>& blocs, int type = 1, int propagation = 1);

}  // namespace yelt::samples
