// What the readers and writers of stored geometry share.
#pragma once

#include "platform/entities.h"
#include "platform/vec3.h"
#include "standin/entities/model.h"
#include "support/block_view.h"

namespace yelt::standin {

/// The visual word of a new face, surface or body: shown, in the default colour.
inline constexpr int kShownVisual = 65;

inline BlockView storedBlock(Element element, int number) {
  void* bytes = nullptr;
  int units = 0;
  if (platform::adresc(element, number, bytes, units) != 0) return {};
  return {bytes, std::int64_t{units} * kUnitBytes};
}

/// How many units into a block its record `number` (from 1) starts, when the records follow a head of one unit and
/// each starts with its 16-bit length.
inline int recordOffset(const double* block, int number) {
  int offset = 1;
  while (--number > 0) offset += *reinterpret_cast<const std::int16_t*>(block + offset);
  return offset;
}

/// Whether such a block holds `count` whole records, each of which passes `isSound`.
template <class Head, class Check>
bool holdsRecords(BlockView block, int count, Check isSound) {
  std::int64_t offset = kUnitBytes;
  for (int i = 0; i < count; ++i) {
    const Head* head = block.record<Head>(offset);
    if (!head || !isSound(*head) || !block.holds(offset, head->units * kUnitBytes)) return false;
    offset += head->units * kUnitBytes;
  }
  return count > 0;
}

template <class Head>
bool holdsCoefficients(const Head& head, int dimension) {
  return head.order >= 1 && head.units >= Head::kUnits + dimension * head.order;
}

template <class Head>
void appendHead(std::vector<double>& block, const Head& head) {
  static_assert(sizeof head % kUnitBytes == 0);
  block.resize(block.size() + sizeof head / kUnitBytes);
  std::memcpy(block.data() + block.size() - sizeof head / kUnitBytes, &head, sizeof head);
}

/// Vectors are stored one coordinate after the other: every x, then every y, and so on.
inline void appendCoordinates(std::vector<double>& block, const std::vector<Vec3>& vectors, int dimension) {
  for (int axis = 0; axis < dimension; ++axis)
    for (const Vec3& vector : vectors) block.push_back(vector[axis]);
}

inline std::vector<Vec3> readCoordinates(const double* values, int count, int dimension) {
  std::vector<Vec3> vectors(count);
  for (int axis = 0; axis < dimension; ++axis)
    for (Vec3& vector : vectors) vector[axis] = *values++;
  return vectors;
}

}  // namespace yelt::standin
