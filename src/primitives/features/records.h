// The constraint records in the parameter block of a feature.
#pragma once

#include <algorithm>
#include <vector>

#include "history/records/stored_records.h"
#include "support/class_report.h"

namespace yelt::features {

/// Gives a vector of our own room for `count` entries; false when there is no memory for them.
template <class Vector>
bool tryReserve(Vector& values, std::int64_t count) {
  return unlessOutOfMemory(false, [&] {
    values.reserve(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    return true;
  });
}

/// `count` records from `offset` on, each with at least `leastBytes`. None when the count is negative, or when the
/// block does not hold them all at their stated lengths.
inline std::optional<StoredRecords> wholeRecordsAt(BlockView block, int offset, int count, int leastBytes) {
  std::optional<StoredRecords> records = storedRecordsAt(block, offset, count, leastBytes);
  if (count < 0 || !records) return std::nullopt;
  for (BlockView record : *records)
    if (!record.holds(0, std::int64_t{headOf(record).units} * kUnitBytes)) return std::nullopt;
  return records;
}

// A fillet or a chamfer has blocs of records. The records name the operation's parents, which are path elements.

struct BlocHead {
  std::int16_t units;  ///< with its records
  std::int16_t recordCount;
  std::int16_t creationVersion;  ///< of a chamfer
  std::int8_t unused;
  std::int8_t propagation;
};

struct Bloc {
  BlocHead head;
  StoredRecords records;
};

struct ConstraintHead {
  std::int16_t units;
  std::int16_t type;
  std::int16_t pathCount;
  std::int16_t unused;
};

inline constexpr int kBlocCountByte = 20;
inline constexpr int kFirstBlocByte = 24;

inline int blocCountOf(BlockView parameters) { return parameters.read<std::int32_t>(kBlocCountByte); }

/// Reads the blocs into `blocs`, which is our own memory. Fails with `damaged` when the block does not hold them all
/// at their stated lengths, and with `noMemory` when there is no room for the list; `blocs` is then empty.
inline Fault blocsOf(BlockView parameters, std::vector<Bloc>& blocs, Fault damaged, Fault noMemory) {
  blocs.clear();
  const auto stored = wholeRecordsAt(parameters, kFirstBlocByte, blocCountOf(parameters), sizeof(BlocHead));
  if (!stored) return damaged;
  if (!tryReserve(blocs, stored->size())) return noMemory;
  for (BlockView bloc : *stored) {
    const auto head = bloc.read<BlocHead>(0);
    auto records = wholeRecordsAt(bloc, sizeof head, head.recordCount, sizeof(ConstraintHead));
    if (!records) {
      blocs.clear();
      return damaged;
    }
    blocs.push_back({head, std::move(*records)});  // within the room reserved
  }
  return {};
}

/// The rank of a parent, with a sign that tells which way an edge is taken.
struct SignedRank {
  std::int32_t stored;

  /// 0 for the one number that has no opposite.
  int rank() const { return stored == INT32_MIN ? 0 : stored < 0 ? -stored : stored; }
  int sign() const { return stored < 0 ? -1 : 1; }
};

struct ChamferRecord {
  ConstraintHead head;
  SignedRank edge;
  std::int32_t unused;
  std::int16_t definition;
  std::int16_t unusedToo;
  std::int16_t side;  ///< 1 or -1
  double values[2];
};
static_assert(sizeof(ChamferRecord) == 40);

// The records of a fillet

/// The radii follow it, a unit for each value: one radius; or for each point a radius and a lambda, and in a law also a
/// tangent type and a tangent.
struct EdgeFilletRecord {
  ConstraintHead head;
  SignedRank edge;
  std::int32_t unused;
  std::int16_t radiusType;
  std::int16_t radiusCount;
  std::int32_t unusedToo;
};
static_assert(sizeof(EdgeFilletRecord) == 24);

struct FsurFsurRecord {
  ConstraintHead head;
  double radius;
  double unused;
  SignedRank faces[2];
};

struct FaceFaceRecord {
  ConstraintHead head;
  SignedRank faces[2];
  double unused;
  double radius;
};

struct TritangentRecord {
  ConstraintHead head;
  SignedRank faces[3];
};

}  // namespace yelt::features
