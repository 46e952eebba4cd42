#include "faceted/packed_solid.h"

#include <climits>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yelt {
namespace {

/// Takes the next face or loop record, and gives what follows its head; none when it does not fit.
template <class Record>
BlockView takeRecord(BlockReader& reader, const Record*& record) {
  record = reader.take(sizeof(Record)).record<Record>();
  return record ? reader.take(record->bytes() - static_cast<int>(sizeof(Record))) : BlockView{};
}

/// Whether each of `count` edge numbers lies from 1 to `edgeCount`. Four at a time where they can be compared so.
bool edgesFit(const std::int16_t* edges, int count, int edgeCount) {
  int n = 0;
#if defined(__SSE2__)
  if (edgeCount >= 0 && edgeCount <= INT16_MAX) {
    // Compared as 16-bit numbers with sign, which the edge numbers are and the count fits.
    const __m128i one = _mm_set1_epi16(1), last = _mm_set1_epi16(static_cast<std::int16_t>(edgeCount));
    for (; n + 4 <= count; n += 4) {
      const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(edges + n));
      const __m128i outside = _mm_or_si128(_mm_cmpgt_epi16(one, four), _mm_cmpgt_epi16(four, last));
      if ((_mm_movemask_epi8(outside) & 0xFF) != 0) return false;
    }
  }
#endif
  for (; n < count; ++n)
    if (edges[n] < 1 || edges[n] > edgeCount) return false;
  return true;
}

/// Whether both ends of every edge lie from 1 to `vertexCount`, which is at least 0. Eight edges at a time where they
/// can be compared so: their 24 words, but for the marks.
bool endsFit(Table<const PolyEdge> edges, int vertexCount) {
  int n = 0;
#if defined(__SSE2__)
  static_assert(sizeof(PolyEdge) == 3 * sizeof(std::int16_t));
  const __m128i one = _mm_set1_epi16(1), last = _mm_set1_epi16(static_cast<std::int16_t>(vertexCount));
  const __m128i ends[3] = {_mm_setr_epi16(-1, -1, 0, -1, -1, 0, -1, -1), _mm_setr_epi16(0, -1, -1, 0, -1, -1, 0, -1),
                           _mm_setr_epi16(-1, 0, -1, -1, 0, -1, -1, 0)};
  for (; n + 8 <= edges.size(); n += 8) {
    __m128i outside = _mm_setzero_si128();
    for (int part = 0; part < 3; ++part) {
      const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&edges.data()[n]) + part);
      const __m128i beyond = _mm_or_si128(_mm_cmpgt_epi16(one, words), _mm_cmpgt_epi16(words, last));
      outside = _mm_or_si128(outside, _mm_and_si128(beyond, ends[part]));
    }
    if (_mm_movemask_epi8(outside) != 0) return false;
  }
#endif
  for (const PolyEdge& edge : edges.slice(n + 1, edges.size() - n))
    if (edge.a < 1 || edge.a > vertexCount || edge.b < 1 || edge.b > vertexCount) return false;
  return true;
}

/// The runs are read straight from their words: a loop record is short, and the checks of a reader would cost more
/// than the edge numbers themselves.
bool runsFit(const std::int16_t* words, int wordCount, int runCount, int edgeCount) {
  int next = 0;
  for (int run = 0; run < runCount; ++run) {
    if (next >= wordCount) return false;
    const int count = words[next++];
    if (count < 0 || count > wordCount - next) return false;
    if (!edgesFit(words + next, count, edgeCount)) return false;
    next += count;
  }
  return runCount >= 0;
}

/// The loop heads are read in place, as far as the room holds them.
bool loopsFit(BlockView room, int loopCount, int edgeCount) {
  constexpr std::int64_t kHeadBytes = sizeof(PolyLoop);
  const std::int64_t roomBytes = room.bytes();
  std::int64_t offset = 0;
  for (int n = 0; n < loopCount; ++n) {
    if (!room || kHeadBytes > roomBytes - offset) return false;
    const auto* loop = reinterpret_cast<const PolyLoop*>(room.data() + offset);
    const int runWords = (loop->bytes() - static_cast<int>(kHeadBytes)) / static_cast<int>(sizeof(std::int16_t));
    if (runWords < 0 || std::int64_t{runWords} * 2 > roomBytes - offset - kHeadBytes) return false;
    if (!runsFit(atByteOffset<const std::int16_t>(loop, kHeadBytes), runWords, loop->runCount, edgeCount)) return false;
    offset += loop->bytes();
  }
  return loopCount >= 0;
}

bool facesFit(BlockView room, int faceCount, int edgeCount) {
  BlockReader reader{room};
  for (int n = 0; n < faceCount; ++n) {
    const PolyFace* face = nullptr;
    const BlockView loops = takeRecord(reader, face);
    if (!loops || !loopsFit(loops, face->loopCount, edgeCount)) return false;
  }
  return reader.ok();
}

}  // namespace

PolyFace* PolyFace::in(BlockView block, int edgeCount) {
  return facesFit(block, 1, edgeCount) ? block.record<PolyFace>() : nullptr;
}

PackedPolySolid* PackedPolySolid::in(BlockView block) {
  auto* solid = block.record<PackedPolySolid>();
  if (!solid || solid->vertexCount < 0 || solid->faceCount < 0 || solid->edgeCount < 0) return nullptr;

  const std::int64_t facesStart = (std::int64_t{solid->firstFaceUnit()} - 1) * kUnitBytes;
  const std::int64_t edgesStart = (std::int64_t{solid->edgeTableUnit} - 1) * kUnitBytes;
  if (!block.holds(edgesStart, std::int64_t{edgeTableUnits(solid->edgeCount)} * kUnitBytes)) return nullptr;
  if (!facesFit(block.part(facesStart, edgesStart - facesStart), solid->faceCount, solid->edgeCount)) return nullptr;

  return endsFit(solid->edges(), solid->vertexCount) ? solid : nullptr;
}

}  // namespace yelt
