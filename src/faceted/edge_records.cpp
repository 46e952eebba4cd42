/*
 * Records the faces and loops on the two sides of each edge of a packed solid, and from that
 * numbers faces and borders across a solid's forms. `vshpla` fills the table by walking faces,
 * loops and runs, and `sorbon` sorts it on the key. `sornco` needs that order to reduce the
 * records in place to one for each pair of faces. `sosvkp` sorts the wanted faces and passes the
 * forms in turn to `CombinedNumbering`, whose running totals depend on the order in which the
 * forms come.
 */
#include "faceted/edge_records.h"

#include <algorithm>

#include "history/forms/form_access.h"
#include "history/records/row_filters.h"
#include "platform/utilities.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/sorting.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

constexpr int kRecordWidth = sizeof(EdgeFaceRecord) / sizeof(int);
// Columns count from 1, so this is `key`, the second int of a record.
constexpr int kKeyColumn = 2;

/// 0, or the step at which the solid is refused. The records start cleared, so a first use leaves the second side 0.
int noteUse(Table<EdgeFaceRecord> records, int edge, int face, int loop) {
  // The loops supply this number, so it is tested before it is used as an index.
  if (!records.has(edge)) return 3;
  EdgeFaceRecord& record = records[edge];
  if (record.edge == 0) {
    record.edge = edge;
    record.key = EdgeFaceRecord::kUnpairedKey;
    record.firstFace = face;
    record.firstLoop = loop;
    return 0;
  }
  if (record.secondFace != 0) return 2;
  // Faces are visited in ascending order, so a pair has a single key: faces 3 and 5 give 3 + 33000
  // * 5 = 165003. With face numbers up to 32767 the key stays below `kUnpairedKey`, so unpaired
  // records sort last. A second use in the same face leaves the key unpaired.
  if (record.firstFace != face) record.key = record.firstFace + EdgeFaceRecord::kKeyBase * face;
  record.secondFace = face;
  record.secondLoop = loop;
  return 0;
}

/// Goes through the forms of a solid, turning sorted face numbers into combined numbers.
class CombinedNumbering {
 public:
  CombinedNumbering(Table<const int> faces, CallerArray<int>& numbers) : faces_(faces), numbers_(numbers) {}

  Fault addForm(Element form) {
    const BlockView block = blockOf(form, Block::Header);
    if (!block) return {2, Status::WrongType};
    if (!block.record<PackedPolySolid>()) return {3, Status::Inconsistent};
    int vertexCount = 0, faceCount = 0, edgeCount = 0, edgeTableUnit = 0;
    sofrlh(block.data(), vertexCount, faceCount, edgeCount, edgeTableUnit);

    const PackedPolySolid* solid = PackedPolySolid::in(block);
    int kept = 0, error = 0;
    if (!solid) return {4, Status::OutOfOrder};
    if (sorbon(*solid, platform::data, records_, error) != 0) return {4, error};
    const Table<EdgeFaceRecord> records = records_.table<EdgeFaceRecord>(Origin::OneBelow);
    // `sornco` returns 0 in every case, so `error` has to be tested as well.
    if (sornco(records.data(), records.size(), kept, error) != 0 || error != 0) return {6, error};
    // Room for every listed face with all of the form's borders, were they all to lie in this form.
    if (!numbers_.reserve(std::int64_t{faces_.size()} * (kept + 1) + numbers_.size())) return {5, Status::NoMemory};

    // `faces_` is sorted and `next_` is kept between forms, so each form takes up where the last
    // one stopped. After a form of 6 faces, wanted face 8 is face 2 of the next form.
    for (; faces_.has(next_) && faces_[next_] <= earlierFaces_ + faceCount; ++next_)
      if (!addFace(faces_[next_] - earlierFaces_, faceCount, records.slice(1, kept))) return {5, Status::NoMemory};
    earlierFaces_ += faceCount;
    earlierBorders_ += kept;
    return {};
  }

 private:
  bool addFace(int face, int faceCount, Table<const EdgeFaceRecord> borders) {
    // After a form with 6 faces and 12 borders the base is 18. In a next form of 4 faces, face 2
    // becomes 20 and border 3 becomes 18 + 4 + 3 = 25.
    const int base = earlierFaces_ + earlierBorders_;
    if (!numbers_.append(base + face)) return false;
    for (int border : borders.numbers()) {
      const bool isAdjacent = borders[border].firstFace == face || borders[border].secondFace == face;
      if (isAdjacent && !numbers_.append(base + faceCount + border)) return false;
    }
    return true;
  }

  Table<const int> faces_;
  CallerArray<int>& numbers_;
  ScopedDescriptor records_;
  int next_ = 1;
  int earlierFaces_ = 0;
  int earlierBorders_ = 0;
};

}  // namespace

int vshpla(const PackedPolySolid& solid, EdgeFaceRecord* records, int& error) {
  const Report report = Report::icod("VSHPLA", error);
  if (solid.edgeCount < 1) return report.fail(1, Status::OutOfOrder);
  // The table is taken once: the records are written as the loops are read, and the solid is not to be read again
  // for its length at every edge.
  const Table<EdgeFaceRecord> table{records, solid.edgeCount};
  std::fill(table.begin(), table.end(), EdgeFaceRecord{});

  int faceNumber = 0;
  for (const PolyFace& face : solid.faces()) {
    ++faceNumber;
    int loopNumber = 0;
    for (const PolyLoop& loop : face.loops()) {
      ++loopNumber;
      for (const PolyRun& run : loop.runs())
        for (int edge : run.edges())
          if (const int step = noteUse(table, edge, faceNumber, loopNumber))
            return report.fail(step, Status::OutOfOrder);
    }
  }
  return report.ok();
}

int sorbon(const PackedPolySolid& solid, const void* base, WorkArrayDescriptor& records, int& error) {
  const Report report = Report::icod("SORBON", error);
  CallerArray<EdgeFaceRecord> table{base, records, Origin::OneBelow};
  // The old records are not needed, as `vshpla` clears the table before it fills it.
  if (solid.edgeCount > table.capacity()) table.release();
  if (!table.resizeUncleared(std::max<int>(solid.edgeCount, 0))) return report.fail(1, Status::NoMemory);

  if (vshpla(solid, table.data(), error) != 0) {
    table.release();
    return report.fail(2);
  }
  sortOnColumn<kRecordWidth>(&table.data()->edge, table.size(), kKeyColumn);
  return report.ok();
}

int sornco(EdgeFaceRecord* records, const int& count, int& kept, int& error) {
  int* rows = reinterpret_cast<int*>(records);
  int distinct = 0;
  tassi4(rows, kRecordWidth, count, kKeyColumn, rows, distinct, error);
  // The unpaired records share one key and sort last, so they leave at most one row, at the end,
  // and that is no border. Two records for one pair and two unpaired ones give 2 distinct rows, of
  // which 1 is kept.
  kept = distinct - (distinct > 0 && records[distinct - 1].key == EdgeFaceRecord::kUnpairedKey);
  return 0;
}

int sosvkp(const Element& solid, const int& count, int* faces, WorkArrayDescriptor& numbers, const void* base,
           int& error) {
  const Report report = Report::icod("SOSVKP", error);
  CallerArray<int> result{base, numbers};
  result.clear();
  const Table<int> wanted{faces, count};
  std::sort(wanted.begin(), wanted.end());

  CombinedNumbering numbering{wanted, result};
  int mode = -1, ended = 0;
  for (Element form = 0;;) {
    // A nonzero return with `ended` set is the normal end of the walk, not a failure.
    if (platform::sofrsa(solid, mode, form, form, ended, error) != 0 && !ended) return report.fail(1);
    if (ended) break;
    if (const Fault fault = numbering.addForm(form)) return report.fail(fault);
  }

  // A border between two wanted faces was appended once for each of them. Sorting brings the equal
  // numbers together, so that one of each can be kept.
  if (result.size() > 1) {
    std::sort(result.begin(), result.end());
    int kept = 0;
    if (tassi4(result.data(), 1, result.size(), 1, result.data(), kept, error) != 0) return report.fail(7);
    result.truncate(kept);
  }
  return report.ok();
}

}  // namespace yelt
