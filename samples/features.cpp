/*
 * Lays out the constraint records and parameter blocks of features byte by byte. The record
 * functions fill a RecordWriter, which leaves room for a length and enters it when the record is
 * finished; filletParameters then joins finished records under a head for each bloc. The other
 * features write straight into Parameters. Since values are copied as they lie in memory, the type
 * and order of the arguments are the format itself.
 */
#include "samples/features.h"

namespace yelt::samples {
namespace {

constexpr int kFirstOwnByte = 16;

/// One unit of 16-bit words.
struct Words4 {
  // Takes wide integers so that sizes and plain ints can stand in braces without a cast. Each is
  // cut to 16 bits, so values must stay within -32768 to 32767.
  Words4(std::int64_t a, std::int64_t b = 0, std::int64_t c = 0, std::int64_t d = 0)
      : words{static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c),
              static_cast<std::int16_t>(d)} {}
  std::int16_t words[4];
};

// Fills a whole unit with a single int and a zero, so that a double after it starts on a unit.
struct Ints2 {
  std::int32_t first;
  std::int32_t second = 0;
};

/// A record of a type with so many paths, whose head learns its length at the end.
class RecordWriter {
 public:
  // The leading 0 holds the place of the length, which finish() writes.
  RecordWriter(int type, std::int64_t pathCount) { add(Words4{0, type, pathCount}); }

  // Nothing is put between the values, so an int takes 4 bytes and a double 8. A zero meant as a
  // double has to be written 0.0.
  template <class... Values>
  RecordWriter& add(const Values&... values) {
    (append(reinterpret_cast<const std::byte*>(&values), sizeof values), ...);
    return *this;
  }

  // The length counts the head and is rounded up to whole units. A rolling fillet of three edges
  // has 8 + 12 = 20 bytes, which become 3 units with four zero bytes at the end.
  ConstraintRecord finish() {
    const auto units = static_cast<std::int16_t>(unitsFor(std::ssize(bytes_)));
    bytes_.resize(std::size_t(units) * kUnitBytes);
    std::memcpy(bytes_.data(), &units, sizeof units);
    return bytes_;
  }

 private:
  void append(const std::byte* first, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes_.push_back(first[i]);
  }

  ConstraintRecord bytes_;
};

// Three units that the edge fillets share: head, rank, and the number of radii. The writer comes
// back unfinished, and the caller must add as many radii as it announced.
RecordWriter edgeRecord(int type, int rank, std::int64_t radiusCount) {
  constexpr int kRadiusType = 1;
  return RecordWriter{type, 1}.add(Ints2{rank}, Words4{kRadiusType, radiusCount});
}

}  // namespace

ConstraintRecord edgeFillet(int rank, double radius) { return edgeRecord(4, rank, 1).add(radius).finish(); }

ConstraintRecord variableFillet(int rank, const std::vector<RadiusPoint>& points) {
  RecordWriter record = edgeRecord(5, rank, std::ssize(points));
  for (const RadiusPoint& point : points) record.add(point.radius, point.lambda);
  return record.finish();
}

// Each point takes four units, so a law of two points makes a record of 3 + 8 = 11 units.
ConstraintRecord lawFillet(int rank, const std::vector<RadiusPoint>& points) {
  RecordWriter record = edgeRecord(9, rank, std::ssize(points));
  for (const RadiusPoint& point : points)
    record.add(point.radius, point.lambda, Ints2{point.tangentType}, point.tangent);
  return record.finish();
}

ConstraintRecord sharedEdgesFillet(int firstFace, int secondFace, double radius) {
  return RecordWriter{1, 2}.add(radius, 0.0, firstFace, secondFace).finish();
}

// Has the same fields as sharedEdgesFillet in another order; the two face numbers together fill
// one unit in both.
ConstraintRecord faceFaceFillet(int firstFace, int secondFace, double radius) {
  return RecordWriter{6, 2}.add(firstFace, secondFace, 0.0, radius).finish();
}

ConstraintRecord rollingFillet(const std::vector<int>& edges) {
  RecordWriter record{7, std::ssize(edges)};
  for (int rank : edges) record.add(rank);
  return record.finish();
}

ConstraintRecord tritangentFillet(int firstFace, int secondFace, int thirdFace) {
  return RecordWriter{8, 3}.add(firstFace, secondFace, thirdFace).finish();
}

ConstraintRecord edgeChamfer(int rank, int definition, int side, double first, double second) {
  return RecordWriter{1, 1}.add(Ints2{rank}, Words4{definition, 1, side}, first, second).finish();
}

Parameters filletParameters(const std::vector<ConstraintBloc>& blocs) {
  Parameters parameters{static_cast<int>(blocs.size())};
  for (const ConstraintBloc& bloc : blocs) {
    // Starts at 1 for the head of the bloc. One edge fillet of 4 units gives 5. The division is
    // exact because finish() pads records to whole units.
    std::int64_t units = 1;
    for (const ConstraintRecord& record : bloc.records) units += std::ssize(record) / kUnitBytes;
    // The factor 256 puts the propagation into the upper byte of its word, so 1 is stored as 256.
    parameters.add(Words4{units, std::ssize(bloc.records), bloc.version, std::int64_t{bloc.propagation} * 256});
    for (const ConstraintRecord& record : bloc.records)
      for (std::byte byte : record) parameters.add(byte);
  }
  return parameters;
}

// The kernel reads the last two units of a record as a list of one item.
Parameters draftParameters(const std::vector<DraftConstraint>& constraints, const DraftOptions& options) {
  Parameters parameters;
  parameters.set(kFirstOwnByte, Words4{options.jointCount, std::ssize(constraints), options.type})
      .add(Words4{options.closing, options.propagation, options.version});
  // The 7 is the length in units: head 1, direction 3, item count 1, and 2 for the inner record
  // with its angle. It must change with any field added here.
  for (const DraftConstraint& constraint : constraints)
    parameters.add(Words4{7, constraint.neutralCount, constraint.joint}, constraint.direction, Words4{1},
                   Words4{2, constraint.faceCount, constraint.type}, constraint.angle);
  return parameters;
}

Parameters shellParameters(double firstOffset, double secondOffset, int removedCount) {
  return Parameters{}.add(firstOffset, secondOffset, Words4{0, removedCount});
}

// Each offset has a record of 3 units, its length being the first word: head, offset and rank.
// Ranks count from 1 in the order of the offsets.
Parameters thicknessParameters(const std::vector<double>& offsets) {
  Parameters parameters;
  parameters.set(kFirstOwnByte, Words4{0, std::ssize(offsets)});
  int rank = 0;
  for (double offset : offsets) parameters.add(Words4{3, 0, 0, 1}, offset, Ints2{++rank});
  return parameters;
}

Parameters trimParameters(const std::vector<TrimConstraint>& constraints, int version) {
  constexpr int kVersionByte = 8;
  Parameters parameters;
  // Both values are passed as ints and so take 4 bytes each, not a whole unit.
  parameters.set(kVersionByte, version).set(kFirstOwnByte, static_cast<int>(constraints.size()));
  for (const TrimConstraint& constraint : constraints)
    parameters.add(Ints2{constraint.type, constraint.faceCount}, Ints2{0});
  return parameters;
}

Parameters untilParameters(const std::vector<UntilBloc>& blocs, int type, int propagation) {
  Parameters parameters;
  parameters.set(kFirstOwnByte, Words4{type, propagation, 0, std::ssize(blocs)}).add(Words4{0});
  for (const UntilBloc& bloc : blocs) parameters.add(Words4{1, bloc.relation, 1, bloc.limitingCount});
  return parameters;
}

}  // namespace yelt::samples
