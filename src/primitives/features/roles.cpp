/*
 * Finds the constraint record that a path element belongs to, and what it is there, straight from
 * the parameter block and without building any constraint objects. Each query turns the path into
 * its rank among the operation's parents, and recordsFrom() adds up the path counts of the records
 * until they reach that rank. The fillet query then has readRole() check the record's own ranks,
 * whereas the other two rely on the count alone.
 */
#include "primitives/features/roles.h"

#include "primitives/features/records.h"
#include "support/class_report.h"

namespace yelt {

using namespace features;

namespace {

// The status when the record reached by counting does not name the path, or is of a type that does
// not fit the question.
constexpr int kContradicted = 161;

struct NumberedRecord {
  int number;
  // A view into the parameter block, so it stays usable after the local list of blocs in
  // recordsFrom() is gone.
  BlockView bytes;

  int type() const { return bytes.read<ConstraintHead>(0).type; }
};

/// Sets `records` to the record that reaches the parent of a rank, and all after it; rank 0 gives them all. A damaged
/// block has none.
Fault recordsFrom(BlockView parameters, int rank, std::vector<NumberedRecord>& records, Fault noMemory) {
  records.clear();
  std::vector<Bloc> blocs;
  // Damage is passed as an empty fault, so it ends here with no records and no error; the callers
  // then report Unexpected themselves.
  if (const Fault fault = blocsOf(parameters, blocs, Fault{}, noMemory)) return fault;
  return unlessOutOfMemory(noMemory, [&] {
    int number = 0;
    std::int64_t pathsUsed = 0;
    for (const Bloc& bloc : blocs) {
      for (BlockView record : bloc.records) {
        ++number;
        // The sum runs on across the blocs. With path counts 2, 1 and 3 it goes 2, 3, 6, so rank 3
        // is reached by record 2, and rank 4 by record 3.
        pathsUsed += record.read<ConstraintHead>(0).pathCount;
        if (pathsUsed >= rank) records.push_back({number, record});
      }
    }
    return Fault{};
  });
}

/// From 1; 0 when the rank is not among them.
template <std::size_t Count>
int placeAmong(const SignedRank (&ranks)[Count], int rank) {
  for (int place : oneTo(Count))
    if (ranks[place - 1].rank() == rank) return place;
  return 0;
}

/// Only an FsurFsur record may leave the role 0 without failing.
Fault readRole(const NumberedRecord& record, int rank, int rank2, int& role, int& sign, double& radius) {
  const auto requireRole = [&role](int step) { return role != 0 ? Fault{} : Fault{step, kContradicted}; };
  switch (record.type()) {
    case FilletFsurFsur: {
      const auto stored = record.bytes.read<FsurFsurRecord>(0);
      const int first = stored.faces[0].rank(), second = stored.faces[1].rank();
      radius = stored.radius;
      role = first == rank && second == rank2 ? 1 : first == rank2 && second == rank ? 2 : 0;
      return {};
    }
    // The single radius is the first value after the fixed 24 bytes. The types below have several
    // radii or none, so they leave `radius` alone.
    case FilletRedge: radius = record.bytes.read<double>(sizeof(EdgeFilletRecord)); [[fallthrough]];
    case FilletVariable:
    case FilletRolling:
    case FilletLaw: {
      const auto edge = record.bytes.read<SignedRank>(sizeof(ConstraintHead));
      // The comparison gives 1 or 0, and the sign is taken only from an edge that matches. An edge
      // stored as -4 matches rank 4 with sign -1.
      role = edge.rank() == rank;
      if (role != 0) sign = edge.sign();
      return requireRole(9004);
    }
    case FilletFaceFace: {
      const auto stored = record.bytes.read<FaceFaceRecord>(0);
      radius = stored.radius;
      role = placeAmong(stored.faces, rank);
      return requireRole(9005);
    }
    case FilletTritangent:
      role = placeAmong(record.bytes.read<TritangentRecord>(0).faces, rank);
      return requireRole(9006);
    default: return {9007, kContradicted};
  }
}

}  // namespace

int RolePathDansChanfrein(Element chamfer, Element path, int& record, int& subKind, int& sign1, int& sign2) {
  constexpr auto report = ClassReport::stepOnly("RolePathDansChanfrein");
  record = subKind = 0;
  sign1 = sign2 = 1;
  const int rank = rankAmongParents(chamfer, path);
  if (rank == 0) return report.fail(9001, Status::WrongType);
  const BlockView parameters = blockOf(chamfer, Block::Parameters);
  if (!parameters) return report.fail(9002, Status::MissingBlock);

  std::vector<NumberedRecord> records;
  if (const Fault fault = recordsFrom(parameters, rank, records, {9008, Status::NoMemory})) return report.fail(fault);
  // The first record is the one that reaches the path. Having none, or one too short for a
  // chamfer, is the same failure.
  const auto* stored = records.empty() ? nullptr : records.front().bytes.record<const ChamferRecord>();
  if (!stored) return report.fail(9008, Status::Unexpected);
  record = records.front().number;
  subKind = stored->definition;
  sign1 = stored->edge.sign();
  sign2 = stored->side < 0 ? -1 : 1;
  return Status::Ok;
}

int RolePathDansFillet(Element fillet, Element path, Element path2, int& record, RukCstFilletType& type, int& role,
                       int& sign, double& radius) {
  constexpr auto report = ClassReport::stepOnly("RolePathDansFillet");
  // `type` and `radius` get no starting value here, so after an early failure they still hold what
  // the caller put in them.
  record = role = 0;
  sign = 1;
  const bool twoPaths = path2 >= 1;
  const int rank = rankAmongParents(fillet, path);
  const int rank2 = twoPaths ? rankAmongParents(fillet, path2) : 0;
  if (rank == 0) return report.fail(9001, Status::WrongType);
  if (twoPaths && rank2 == 0) return report.fail(9002, Status::WrongType);
  const BlockView parameters = blockOf(fillet, Block::Parameters);
  if (!parameters) return report.fail(9003, Status::MissingBlock);

  std::vector<NumberedRecord> records;
  // A pair may be in any of the records, so with two paths the search starts from the first one.
  if (const Fault fault = recordsFrom(parameters, twoPaths ? 0 : rank, records, {9008, Status::NoMemory}))
    return report.fail(fault);
  for (const NumberedRecord& candidate : records) {
    // A record of another type met before the pair is found ends the search.
    if (twoPaths && candidate.type() != FilletFsurFsur) return report.fail(9004, kContradicted);
    record = candidate.number;
    type = static_cast<RukCstFilletType>(candidate.type());
    const Fault fault = readRole(candidate, rank, rank2, role, sign, radius);
    // Role 0 without a fault means an FsurFsur record with other faces, so the next one is tried.
    // If none fits, `record`, `type` and `radius` keep the values of the last one tried.
    if (fault || role != 0) return report.finish(fault);
  }
  return report.fail(9008, Status::Unexpected);
}

int RoleRedgeDansFillet(Element fillet, Element path, int& record, int& type) {
  constexpr auto report = ClassReport::stepAndStatus("Erreur RoleRedgeDansFillet ");
  record = 0;
  type = -1;
  const int rank = rankAmongParents(fillet, path);
  if (rank == 0) return report.fail(9001, Status::WrongType);
  const BlockView parameters = blockOf(fillet, Block::Parameters);
  if (!parameters) return report.fail(9002, Status::MissingBlock);

  std::vector<NumberedRecord> records;
  if (const Fault fault = recordsFrom(parameters, rank, records, {9003, Status::NoMemory})) return report.fail(fault);
  if (records.empty()) return report.fail(9003, Status::Unexpected);
  record = records.front().number;
  type = records.front().type();
  return Status::Ok;
}

}  // namespace yelt
