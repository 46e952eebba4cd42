/*
 * Samples a whole surface on one rectangular grid and joins neighbouring grid lines with strips.
 * The steps must run in order: chooseCounts settles the points of each patch column and row,
 * makeRoom derives the grid's size from them and sizes the caller's arrays, evaluate fills points
 * and normals, and writeStrips numbers the vertices. The shade is read last, just before the
 * strips that carry it.
 */
#include "visual/display/surface_route.h"

#include <algorithm>

#include "mesher/grid/spline_grid.h"
#include "mesher/patch/discretisation.h"
#include "platform/entities.h"
#include "platform/surface_grids.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/display/state.h"
#include "visual/display/table_strips.h"

namespace yelt {

using namespace display;

namespace {

class SurfaceGrid {
 public:
  SurfaceGrid(Element surface, const DisplayArrays& out) : surface_(surface), out_(out) {}

  // Every patch starts from two points each way, and each column and row then takes the largest
  // need among its patches. Patches of one row that need 3, 6 and 4 points along v all get 6.
  Fault chooseCounts(double sag, double step) {
    int patches[2] = {};
    if (platform::ysrsel(surface_, patches, error_) != 0) return {1, error_};
    if (!counts_.assign(std::int64_t{patches[0]} + patches[1], 2)) return {3, Status::NoMemory};
    alongU_ = counts_.table().slice(1, patches[0]);
    alongV_ = counts_.table().slice(patches[0] + 1, patches[1]);

    for (int column : alongU_.numbers()) {
      for (int row : alongV_.numbers()) {
        const int patch[] = {column, row};
        int needed[2] = {};
        if (!countPoints(patch, sag, step, needed)) return {2, error_};
        alongU_[column] = std::max(alongU_[column], needed[0]);
        alongV_[row] = std::max(alongV_[row], needed[1]);
      }
    }
    return {};
  }

  // Strips run along the longer direction, so a grid of 5 by 3 points has 2 strips of 6 + 2 * 5
  // words, 32 in all. The doubled reserve for six values leaves room to spread the vertices later;
  // their count is still three for each point here.
  Fault makeRoom() {
    const std::int64_t width = lineCount(alongU_), height = lineCount(alongV_);
    // Vertex numbers are ints, so the number of points must fit in one. lineCount gives at least
    // 1, so the division is defined.
    if (width > INT_MAX / height) return {4, Status::NoMemory};
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);

    const std::int64_t values = 3 * width * height;
    if (!out_.vertices.reserve(state.sixValues ? 2 * values : values) || !out_.vertices.resize(values))
      return {4, Status::NoMemory};
    if (!out_.normals.resize(values)) return {5, Status::NoMemory};
    const std::int64_t stripWords = StripGroupHead::kWords + 2 * std::max(width, height);
    return out_.strips.resize(stripWords * (std::min(width, height) - 1)) ? Fault{} : Fault{6, Status::NoMemory};
  }

  // The patches write into arrays of the whole grid, each from its own first column and row. With
  // 4 and 3 points in two columns, the first patch covers grid columns 1 to 4 and the second 4 to
  // 6, sharing column 4. Only the last column and row of patches get the flag for their far line.
  Fault evaluate() {
    Vec3* points = out_.vertices.table().as<Vec3>().data();
    Vec3* normals = out_.normals.table().as<Vec3>().data();
    int firstRow = 1;
    for (int row : alongV_.numbers()) {
      int firstColumn = 1;
      for (int column : alongU_.numbers()) {
        const int patch[] = {column, row};
        const int keeps = (column == alongU_.size() ? mesher::PatchKeeps::LastColumn : 0) |
                          (row == alongV_.size() ? mesher::PatchKeeps::LastRow : 0);
        if (yszfo3(surface_, patch, points, normals, 1, nullptr, nullptr, 0, width_, height_, alongU_[column],
                   alongV_[row], firstColumn, firstRow, keeps, error_) != 0)
          return {7, error_};
        firstColumn += alongU_[column] - 1;
      }
      firstRow += alongV_[row] - 1;
    }
    return {};
  }

  /// Either way the triangles turn about the surface's normal.
  void writeStrips(const Shade& shade) {
    const bool alongV = width_ <= height_;
    const int length = std::max(width_, height_);
    int* word = out_.strips.data();
    for (int strip : oneTo(std::min(width_, height_) - 1)) {
      word = StripGroupHead::of(shade, mesher::StripKind::Strip, 2 * length).writeAt(word);
      // The two directions take their pair of lines in opposite order; with the same order, strips
      // along u would turn the other way.
      for (int rung : oneTo(length)) {
        *word++ = alongV ? vertexAt(strip, rung) : vertexAt(rung, strip + 1);
        *word++ = alongV ? vertexAt(strip + 1, rung) : vertexAt(rung, strip);
      }
    }
  }

 private:
  /// Neighbouring patches share a grid line.
  static std::int64_t lineCount(Table<const int> counts) {
    std::int64_t lines = 1;
    for (int count : counts) lines += count - 1;
    return lines;
  }

  // Numbers start at 1: column 2 of row 3 in a grid 5 wide is 2 + 2 * 5 = 12.
  int vertexAt(int column, int row) const { return column + (row - 1) * width_; }

  bool countPoints(const int* patch, double sag, double step, int* counts) {
    constexpr int kMostPoints = 100;
    if (typeOf(surface_) == ElementType::Surface)
      return ysydi4(surface_, patch, {0, 0}, {1, 1}, sag, step, kMostPoints, counts, error_) == 0;
    // Here the host's counts are adapted to the sag, and the step plays no part.
    if (platform::yprndi(surface_, patch, 1, counts, error_) != 0) return false;
    for (int direction : {0, 1}) counts[direction] = mesher::pointsAtSag(counts[direction], sag);
    return true;
  }

  Element surface_;
  DisplayArrays out_;
  WorkArray<int> counts_;
  Table<int> alongU_;  ///< the points of each column of patches
  Table<int> alongV_;  ///< and of each row
  int width_ = 0;
  int height_ = 0;
  int error_ = 0;
};

}  // namespace

int surchr(const int& model, const Element& designation, const double& sag, const double& step, const void* vertexBase,
           WorkArrayDescriptor& vertices, const void* normalBase, WorkArrayDescriptor& normals, const void* stripBase,
           WorkArrayDescriptor& strips, int& error) {
  const Report report = Report::icod("SURCHR", error);

  Element surface = 0;
  if (platform::giucnz(designation, surface, error) != 0) return report.fail(8);

  SurfaceGrid grid{surface, {{vertexBase, vertices}, {normalBase, normals}, {stripBase, strips}}};
  if (const Fault fault = grid.chooseCounts(sag > 0 ? sag : 2 * modelTolerance(), step > 0 ? step : largeValue()))
    return report.fail(fault);
  if (const Fault fault = grid.makeRoom()) return report.fail(fault);
  if (const Fault fault = grid.evaluate()) return report.fail(fault);

  Shade shade;
  if (!readShadeOf(model, surface, shade, error)) return report.fail(9);
  grid.writeStrips(shade);
  return report.ok();
}

}  // namespace yelt
