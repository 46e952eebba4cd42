// The view of a run, and the way from a piece's own frame into it.
#pragma once

#include <cstdint>

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// Reads the mode word (see `vshvis`), asks the host for the view and builds its matrices.
YELT_ROUTINE int vshivi(const char* mode, const std::int64_t& viewNumber, int& status);

/// The perspective from `eye` onto the plane z = 0 (mode 1), or its inverse (mode -1). It keeps the order of depths,
/// and takes `nearDepth`, at nine tenths of the way to the eye, to 0.
YELT_ROUTINE int vipers(const Vec3& eye, const int& mode, hlr::Matrix4& matrix, double& nearDepth, double& farDepth,
                        int& status);

/// The matrix that carries a piece by its own matrix, its instance's placement, the view and the perspective.
YELT_ROUTINE int vshmat(const hlr::HlrFrRecord& piece, hlr::Matrix4& matrix, int& status);

/// Carries points through a matrix. One that has no image gives 101.
YELT_ROUTINE int vshsom(const int& count, const Vec3* points, const hlr::Matrix4& matrix, Vec3* images, int& status);

}  // namespace yelt
