/*
 * Turns the mesher's result tables into the packed solids and the edge polylines that hidden-line
 * removal reads. vshtmp() goes over its faces twice: it first opens, checks and measures each
 * mesh, then writes all solids one behind another into a single array, so that one allocation
 * serves the call. A mesh that cannot be packed is dropped with a warning, while want of memory
 * ends the call. vshpll() works apart from this, pairing the bar chains of the faces that meet
 * along each shared edge.
 */
#include "visual/hidden_lines/providers/mesh_tables.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mesher/output/edge_chains.h"
#include "mesher/result_table.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace hlr;
using namespace mesher;

namespace {

constexpr int kMaxCount = PackedPolySolid::kMaxCount;
/// Of one call: the face records that may be added to keep each within the format's length.
constexpr int kMaxExtraFaces = 100;

// Keeps the low 16 bits. Counts and bar numbers must have been checked against kMaxCount before;
// the halves of a name are cut this way on purpose.
std::int16_t word(int value) { return static_cast<std::int16_t>(value); }

/// The result table of one face, in place.
struct FaceMesh {
  const TessResultTable* head = nullptr;
  Table<const Vec3> points;
  Table<const TessBar> bars;
  BlockView groups, patches, cells;
  int units = 0;  ///< that it can take at most, extra face records aside; 0 when it cannot be packed

  /// Fails only for want of memory. Any other table that cannot be had leaves `units` 0.
  Fault open(int table) {
    Fault fault;
    bool complete = true;
    // After the first table that cannot be had, the others are not looked up and come out empty,
    // so measure() is not reached.
    const auto locate = [&](int handle, int step) {
      int error = 0;
      const BlockView found = complete ? locateTable(handle, error) : BlockView{};
      if (error == Status::NoMemory) fault = {step, error};
      complete = static_cast<bool>(found);
      return found;
    };
    head = locate(table, 1).record<TessResultTable>();
    if (!head) return fault;
    patches = locate(head->patches, 1);
    cells = locate(head->cells, 8);
    points = locate(head->points, 5).table<const Vec3>(0, head->pointCount);
    bars = locate(head->bars, 2).table<const TessBar>(0, head->barCount);
    groups = locate(head->groups, 6);
    units = complete ? measure() : 0;
    return fault;
  }

  template <class Visit>
  void forEachPatch(Visit visit) const {
    forEachLinked<TessNode>(groups, 1,
                            [&](const TessNode& group) { forEachLinked<TessNode>(patches, group.first, visit); });
  }

 private:
  // Gives an upper bound of the units that SolidWriter needs, or 0 for a mesh that it must not
  // see. The writer indexes by the counts and bar numbers in the tables without testing them
  // again, so they are checked here. The total is 64-bit and is compared with INT_MAX before it is
  // narrowed.
  int measure() const {
    if (points.empty() || points.size() > kMaxCount || bars.empty() || bars.size() > kMaxCount) return 0;
    std::int64_t total = PackedPolySolid::kHeadUnits + 3 * points.size() + PackedPolySolid::edgeTableUnits(bars.size());
    int faces = 0;
    bool sound = true;
    // Where every bar has its ends among the points, a cell only needs its bars to be there.
    const bool barEndsSound = std::all_of(bars.begin(), bars.end(), [&](const TessBar& bar) { return hasEnds(bar); });
    forEachPatch([&](const TessNode& patch) {
      ++faces;
      total += PolyFace::kHeadUnits;
      forEachLinked<TessCell>(cells, patch.first, [&](const TessCell& cell) {
        sound = sound && isSound(cell, barEndsSound);
        // Bar words shrink from 32 to 16 bits, so four go into an 8-byte unit where the cell had
        // two. A cell of 12 units adds (24 - 7) / 4 = 4 units to the loop's head.
        total += PolyLoop::kHeadUnits + (2 * std::int64_t{cell.units} - 7) / 4;
      });
    });
    return sound && faces <= kMaxCount && total <= INT_MAX ? static_cast<int>(total) : 0;
  }

  bool hasEnds(const TessBar& bar) const { return points.has(bar.start) && points.has(bar.end); }

  // The reader sees no more than the cell's own units, so a loop whose count runs past them makes
  // ok() false. A negative loop count would skip the loop below and is refused at the end.
  bool isSound(const TessCell& cell, bool barEndsSound) const {
    BlockReader reader{cells.part(byteOffsetOf(&cell, cells.data()), std::int64_t{cell.units} * kUnitBytes)};
    reader.skip(sizeof cell);
    for (int loop = 0; loop < cell.loopCount && reader.ok(); ++loop)
      for (int bar : reader.nextTable<int>(reader.next<int>()))
        if (!bars.has(bar) || (!barEndsSound && !hasEnds(bars[bar]))) return false;
    return reader.ok() && cell.loopCount >= 0;
  }
};

/// Narrows `count` words, four at a time: a cell has a handful, too few to pay for the set-up of a vectorized loop.
void copyWords(const int* from, int count, std::int16_t* to) {
  int n = 0;
#if defined(__SSE2__)
  // The low halves of four words, gathered into the low 64 bits: what the casts keep.
  for (; n + 4 <= count; n += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n));
    // For words a, b, c, d the inner shuffles bring the low halves of a and b, and of c and d, to
    // the front of their 64-bit parts. The last shuffle puts those two pairs side by side.
    const __m128i halves =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(four, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + n), _mm_shuffle_epi32(halves, _MM_SHUFFLE(3, 1, 2, 0)));
  }
#endif
  // Copies the up to three words left over, or all of them without SSE2.
  for (; n < count; ++n) to[n] = word(from[n]);
}

/// Writes one face's mesh as a packed solid: a face record for each patch, a loop for each cell.
class SolidWriter {
 public:
  // `extraFaces` is shared by the writers of one call, as the spare room for added face records is
  // shared too.
  SolidWriter(PackedPolySolid& solid, int attribute, int name, int& extraFaces)
      : solid_(solid), attribute_(attribute), name_(name), extraFaces_(extraFaces) {}

  /// False when the mesh does not fit the format.
  bool write(const FaceMesh& mesh) {
    solid_.vertexCount = word(mesh.points.size());
    solid_.edgeCount = word(mesh.bars.size());
    // The memory comes uncleared, so fields that would otherwise count up from nothing or stay
    // unset are written here.
    solid_.faceCount = solid_.reserved = 0;
    solid_.format = 0;
    solid_.box = mesh.head->box;
    std::copy(mesh.points.begin(), mesh.points.end(), solid_.vertices().begin());

    next_ = solid_.firstFaceUnit();
    mesh.forEachPatch([&](const TessNode& patch) {
      beginFace();
      forEachLinked<TessCell>(mesh.cells, patch.first, [&](const TessCell& cell) { addLoop(cell); });
    });
    if (!fits_) return false;

    // The edge table lies behind the last face record, so its place is known only now. The last
    // unit is cleared before the edges go in, which leaves zeros instead of stale bytes behind the
    // last edge.
    solid_.edgeTableUnit = next_;
    solid_.atUnit<std::int64_t>(solid_.units()) = 0;
    std::transform(mesh.bars.begin(), mesh.bars.end(), solid_.edges().begin(), [](const TessBar& bar) {
      return PolyEdge{word(bar.start), word(bar.end), word(bar.kind)};
    });
    return true;
  }

 private:
  // Also called by addLoop() to go on with the same patch in a further record. `fits_` never turns
  // true again, so after the first misfit nothing more is written.
  void beginFace() {
    fits_ = fits_ && solid_.faceCount < kMaxCount;
    if (!fits_) return;
    face_ = &solid_.atUnit<PolyFace>(next_);
    face_->units = PolyFace::kHeadUnits;
    face_->loopCount = 0;
    face_->attribute = attribute_;
    // The name is split into its halves: 0x00060005 gives `irel` 5 and `key` 6.
    face_->irel = word(name_);
    face_->key = word(name_ >> 16);
    face_->mark = 0;
    next_ += PolyFace::kHeadUnits;
    ++solid_.faceCount;
  }

  void addLoop(const TessCell& cell) {
    int bars = 0;
    cell.forEachLoop([&](Table<const int> run) { bars += run.size(); });
    const int units = PolyLoop::unitsFor(cell.loopCount, bars);
    // A loop too long for a face record of its own cannot be helped by splitting, so the whole
    // mesh is given up.
    fits_ = fits_ && PolyFace::kHeadUnits + units <= kMaxCount && bars <= kMaxCount && cell.loopCount <= kMaxCount;
    // The record's length would pass the format's limit, so the loop opens a new record, which
    // uses up one of the call's extra faces.
    if (fits_ && face_->units + units > kMaxCount) {
      fits_ = ++extraFaces_ <= kMaxExtraFaces;
      beginFace();
    }
    if (!fits_) return;

    // Clears the padding behind the last 16-bit word. It has to come before the fields and words,
    // which may lie in the same unit.
    solid_.atUnit<std::int64_t>(next_ + units - 1) = 0;
    auto& loop = solid_.atUnit<PolyLoop>(next_);
    loop.units = word(units);
    loop.runCount = word(cell.loopCount);
    loop.attribute = word(cell.convex == 1 ? PolyLoop::kConvexBits : 0);
    loop.group = 0;
    loop.normal = cell.normal;
    // Each run is its bar count followed by its bars: an outline of 4 bars with a hole of 3 makes
    // 2 + 7 = 9 words.
    copyWords(cell.loopWords(), cell.loopCount + bars, atByteOffset<std::int16_t>(&loop, sizeof loop));
    next_ += units;
    face_->units = word(face_->units + units);
    ++face_->loopCount;
  }

  PackedPolySolid& solid_;
  const int attribute_;
  const int name_;
  int& extraFaces_;
  PolyFace* face_ = nullptr;
  int next_ = 0;
  bool fits_ = true;
};

/// The bars of the chain at a position of a face's table.
Fault findChain(int table, int position, int headStep, Table<const int>& bars) {
  int error = 0;
  // Tables that can be had but do not fit together set no error, and are reported as OutOfOrder.
  const auto status = [&] { return error != 0 ? error : Status::OutOfOrder; };
  const TessResultTable* head = locateResult(table, error);
  if (!head) return {headStep, status()};

  BlockReader reader{locateTable(head->contours, error).from(TessChain::byteOffsetAt(position))};
  bars = reader.nextTable<int>(reader.next<TessChain>().barCount);
  const auto isBar = [&](int bar) { return bar >= 1 && bar <= head->barCount; };
  return reader.ok() && std::all_of(bars.begin(), bars.end(), isBar) ? Fault{} : Fault{3, status()};
}

Fault appendPolyline(const SharedEdgeRecord& edge, Table<const int> tables, Table<const int> flags,
                     Table<const int> values, CallerArray<std::int64_t> words) {
  // The second side counts only if there is a second face and it has a mesh flag of 1 or more.
  // Otherwise its chain stays empty.
  const int sides = edge.face[1] != 0 && flags[edge.face[1]] >= 1 ? 2 : 1;
  Table<const int> chains[2];
  for (int side = 0; side < sides; ++side)
    if (const Fault fault = findChain(tables[edge.face[side]], edge.chain[side], side + 1, chains[side])) return fault;
  const int positions = std::max(chains[0].size(), chains[1].size());
  if (positions == 0) return {};

  // Word 1 is the head of the whole table, so the first polyline starts at word 2 even if nothing
  // has been stored yet.
  const int before = std::max(words.size(), 1);
  if (!words.resize(std::int64_t{before} + EdgePolyline::unitsFor(positions), 0)) return {6, Status::NoMemory};
  // Taken after the resize, which may move the words; a reference from before would dangle.
  auto& table = reinterpret_cast<HlrEdgePolylineTable&>(words[1]);
  ++table.count;
  table.positionCount += positions;

  auto& polyline = reinterpret_cast<EdgePolyline&>(words[before + 1]);
  polyline.edge = edge.edge;
  polyline.units = EdgePolyline::unitsFor(positions);
  for (int side = 0; side < sides; ++side) {
    const Table<const int> chain = chains[side];
    polyline.values[side] = values[edge.face[side]];
    polyline.barCounts[side] = chain.size();
    // The second face's chain is read backwards, so that both sides follow the edge in one
    // direction: in a chain of 4, position 1 gets bar 4 of the chain. Where one chain is shorter,
    // its remaining positions are not filled in.
    for (int n : chain.numbers())
      polyline.positions(side)[n].sides[side].bar = chain[side == 0 ? n : chain.size() + 1 - n];
  }
  return {};
}

}  // namespace

// Faces are numbered from 1 and the arrays start at face 1, whatever `first` is. Those with a flag
// below 1 are passed over.
int vshtmp(const int& first, const int& last, const int* identifiers, const int* tables, const std::uint8_t& options,
           const int* attributes, const int* names, const void* base, MeshedFaceList& list, int* flags, const void*,
           int& warning, int& error) {
  // Faces of a call beyond these take host memory. The built-in records are cleared at every call, so they are few.
  constexpr int kUsualFaces = 32;
  const Report report = Report::icod("VSHTMP", error);
  warning = 0;
  if (first < 1 || last < first) return report.fail(9, Status::TooLarge);
  // The second pass tests the flag again, so kFaceDropped has to be below 1 for a face refused in
  // the first pass to be left alone.
  const auto drop = [&](int face) {
    flags[face - 1] = kFaceDropped;
    warning = -1;
  };

  ScratchArray<FaceMesh, kUsualFaces> meshes;
  if (!meshes.obtain(last - first + 1)) return report.fail(10, Status::NoMemory);
  std::int64_t room = 0;
  for (int face : Numbers{first, last}) {
    if (flags[face - 1] < 1) continue;
    FaceMesh& mesh = meshes.data()[face - first] = {};
    if (const Fault fault = mesh.open(tables[face - 1])) return report.fail(fault);
    if (mesh.units == 0) drop(face);
    room += mesh.units;
  }
  if (room == 0) return report.fail(9, Status::TooLarge);

  WorkArray<std::int64_t> output{base};
  // Beyond the measured room there is space for the heads of the extra face records, which
  // measure() cannot foresee.
  if (!output.resizeUncleared(room + std::int64_t{kMaxExtraFaces} * PolyFace::kHeadUnits))
    return report.fail(3, Status::NoMemory);
  if (list.count == 0) list.units = 0;
  const int listedBefore = list.faces().size();
  int used = 0, extraFaces = 0;
  for (int face : Numbers{first, last}) {
    if (flags[face - 1] < 1) continue;
    const FaceMesh& mesh = meshes.data()[face - first];
    // Without given names, face 5 is named 5 | 6 << 16, that is 0x00060005.
    const int name = options & 1 ? names[face - 1] : (face & 0xFFFF) | (face + 1) << 16;
    PackedPolySolid& solid = PackedPolySolid::at(&output[used + 1]);
    // `used` does not move for a mesh that fails here, so the next solid overwrites what was
    // begun.
    if (!SolidWriter{solid, attributes[face - 1], name, extraFaces}.write(mesh)) {
      drop(face);
      continue;
    }
    // Counted in units from `base`, starting at 1.
    const std::int64_t start = byteOffsetOf(&solid, base) / kUnitBytes + 1;
    // The count goes up first, so that back() is the new record.
    ++list.count;
    list.faces().back() = {identifiers[face - 1], 0, {0, start, mesh.units, solid.units(), EntryKind::Bits64}};
    list.units += solid.units();
    used += solid.units();
  }

  if (list.count == listedBefore) return report.fail(9, Status::TooLarge);
  WorkArrayDescriptor whole;
  output.handOver(whole);
  // One array holds all the solids of this call. Its handle goes into the first new record and the
  // others keep 0, so it has a single owner.
  list.faces()[listedBefore + 1].solid.handle = whole.handle;
  return report.ok();
}

// `tables`, `flags` and `values` come without lengths and are indexed by face number, so they must
// reach to the highest face that a shared edge names.
int vshpll(const int&, const int* tables, const int* flags, const int* sharedEdges, const int* values,
           WorkArrayDescriptor& polylines, const void* base, int& error) {
  using List = Table<const int>;
  const Report report = Report::icod("VSHPLL", error);
  CallerArray<std::int64_t> words{base, polylines};
  if (polylines.handle == 0) polylines = {.kind = EntryKind::Bits64};
  // Keeps an array that the caller already has but forgets its polylines: only the head word
  // stays, and it is cleared next.
  polylines.count = 1;
  if (polylines.handle != 0) words[1] = 0;

  // The number of edges stands at the start of the array, and the place of one whole record is set
  // aside for it.
  const Table<const SharedEdgeRecord> edges{reinterpret_cast<const SharedEdgeRecord*>(sharedEdges) + 1, *sharedEdges};
  for (const SharedEdgeRecord& edge : edges)
    if (const Fault fault =
            appendPolyline(edge, List::unbounded(tables), List::unbounded(flags), List::unbounded(values), words)) {
      // Polylines made so far go too, so a failure leaves no partial table.
      words.release();
      return report.fail(fault);
    }
  return report.ok();
}

}  // namespace yelt
