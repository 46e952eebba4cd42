/*
 * Decodes the blocks in which a primitive stores its face counts and its map between faces and
 * surfaces. A call fetches the block afresh, copies its head, lays a table over the entries behind
 * it and gives up when the block is shorter than its own count claims; nothing is kept between
 * calls. Missing counts read as zeros, while a missing map gives the reader's status without a
 * report and a malformed one is reported. Where a surface's face count is not stored, it is worked
 * out from the first parent instead.
 */
#include "primitives/kinds/numbering_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/entities.h"
#include "primitives/dumps.h"
#include "primitives/stored_blocks.h"
#include "support/class_report.h"
#include "support/element_walks.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

/// The head of block 224. Either links or simplifications follow it, depending on the primitive.
struct JrelCountBlock {
  // Values of `kind` that make one of the stored counts void; the readers then answer 0 in its
  // place.
  static constexpr int kWithoutCorners = 1;
  static constexpr int kWithoutContourCount = 2;

  std::int32_t kind;
  std::int16_t njrtot, nblien, nbprop, nbracc, nbcoin, nbsimpl, nbshell;
  std::int16_t unused[3];
};
// The head is copied byte for byte and its size is also the offset of the first entry, so the
// layout must stay at 4 + 7 * 2 + 3 * 2 = 24 bytes.
static_assert(sizeof(JrelCountBlock) == 24);

struct FaceLink {
  std::int16_t typ, djrel, numpar;
};

struct Simplification {
  std::int16_t first[2], second[2];
};

struct ContourMapEntry {
  std::int16_t itysur, numsur, djrel;
};

struct ImportMapEntry {
  std::int32_t numsur, djrel;
};

struct ImportMap {
  Table<const ImportMapEntry> entries;
  // The number of entries, which also serves as the number of the last face.
  int lastFace;
  int lastSurface;
};

/// Counts that the block is too short to hold are 0.
JrelCountBlock countsIn(BlockView block) {
  JrelCountBlock counts{};
  // Copies only what is there over a zeroed head. A block of 10 bytes yields kind, njrtot, nblien
  // and nbprop, and the other counts stay 0.
  if (hasContent(block)) std::memcpy(&counts, block.data(), std::min<std::size_t>(block.bytes(), sizeof counts));
  return counts;
}

JrelCountBlock countsOf(Element primitive) { return countsIn(blockOf(primitive, Block::FaceCounts)); }

/// None when the block is too short; empty for a count below 1.
template <class Entry>
std::optional<Table<const Entry>> entriesIn(BlockView block, int offset, int count) {
  const auto entries = block.table<const Entry>(offset, count);
  if (entries.size() < count) return std::nullopt;
  return entries;
}

// Unlike countsIn, this tells a missing block (none) from one that holds no links (an empty
// table).
std::optional<Table<const FaceLink>> linksIn(BlockView block) {
  if (!hasContent(block)) return std::nullopt;
  return entriesIn<FaceLink>(block, sizeof(JrelCountBlock), countsIn(block).nblien);
}

std::optional<Table<const ContourMapEntry>> contourMapIn(BlockView block) {
  constexpr int kForm = 1;
  struct Head {
    std::int16_t form, count, unused[2];
  };
  const auto head = block.read<Head>(0);
  // The form is tested before the count is used, because the other form keeps its count elsewhere,
  // as 32 bits at byte 8. Three entries here need 8 + 3 * 6 = 26 bytes.
  if (head.form != kForm) return std::nullopt;
  return entriesIn<ContourMapEntry>(block, sizeof head, head.count);
}

std::optional<ImportMap> importMapIn(BlockView block) {
  constexpr int kForm = 100;
  struct Head {
    std::int16_t form, unused[3];
    std::int32_t count, lastSurface;
  };
  const auto head = block.read<Head>(0);
  const auto entries = entriesIn<ImportMapEntry>(block, sizeof head, head.count);
  if (head.form != kForm || !entries) return std::nullopt;
  return ImportMap{*entries, head.count, head.lastSurface};
}

}  // namespace

int boundedFaceCount(std::int64_t count) {
  // Far beyond any solid, and small enough for the rules to double a count and add another to it.
  constexpr std::int64_t kLimit = 1 << 28;
  // The clamp makes the narrowing exact. Adding 5 to a count of 268435456 leaves it unchanged, and
  // negative counts stop at the opposite bound.
  return static_cast<int>(std::clamp(count, -kLimit, kLimit));
}

int GetNbJrelD224Bipare(Element primitive, int& nbcoin, int& nblien, int& njrtot) {
  const JrelCountBlock counts = countsOf(primitive);
  nbcoin = counts.kind == JrelCountBlock::kWithoutCorners ? 0 : counts.nbcoin;
  nblien = counts.nblien;
  njrtot = counts.njrtot;
  return Status::Ok;
}

int GetNbJrelD224Contextuelle(Element primitive, int& count) {
  count = countsOf(primitive).njrtot;
  return Status::Ok;
}

int GetNbJrelD224Contour(Element primitive, int& count) {
  const JrelCountBlock counts = countsOf(primitive);
  count = counts.kind == JrelCountBlock::kWithoutContourCount ? 0 : counts.njrtot;
  // For a sweep the stored total is multiplied by the links: 4 faces and 3 links give 12. Two
  // 16-bit factors cannot overflow an int, and a count voided above stays 0.
  if (subtypeOf(primitive) == PrimitiveType::Sweep) count *= counts.nblien;
  return Status::Ok;
}

// Gives `nbcoin` as it is stored, whatever the kind, where GetNbJrelD224Bipare clears it for kind
// 1.
int GetD224Infos(Element primitive, int& nbprop, int& nbracc, int& nbcoin, int& nbsimpl, int& nbshell) {
  const JrelCountBlock counts = countsOf(primitive);
  nbprop = counts.nbprop;
  nbracc = counts.nbracc;
  nbcoin = counts.nbcoin;
  nbsimpl = counts.nbsimpl;
  nbshell = counts.nbshell;
  return Status::Ok;
}

int GetD224Orders(Element primitive, RukRawCollint* typ, RukRawCollint* djrel, RukRawCollint* numpar) {
  // Also serves the call with a null list, hence the test of each pointer before it is emptied.
  const auto fail = [&](int step) {
    for (RukRawCollint* list : {typ, djrel, numpar})
      if (list) list->RemoveAll();
    return ClassReport::stepOnly("GetD224Orders").failWithStep(step);
  };
  if (!typ || !djrel || !numpar) return fail(9010);
  if (typeOf(primitive) != ElementType::Primitive) return fail(9001);
  const BlockView block = blockOf(primitive, Block::FaceCounts);
  const auto links = linksIn(block);
  if (!links) return fail(9002);
  // No links at all is a failure of its own here, although linksIn accepts it as an empty table.
  if (countsIn(block).nblien == 0) return fail(9003);

  for (const FaceLink& link : *links) {
    typ->Append(link.typ);
    djrel->Append(link.djrel);
    numpar->Append(link.numpar);
  }
  return Status::Ok;
}

int GetD224SimplifSolid(Element primitive, int& count, RukRawCollint& values) {
  count = 0;
  values.RemoveAll();
  const BlockView block = blockOf(primitive, Block::FaceCounts);
  const int stored = countsIn(block).nbsimpl;
  // Simplifications start at the same offset as links would. Without a block the stored count is
  // 0, so the call succeeds with nothing listed.
  const auto groups = entriesIn<Simplification>(block, sizeof(JrelCountBlock), stored);
  if (!groups) return Status::BadDefinition;

  count = stored;
  // A group stored as first (1, 2) and second (3, 4) comes out as 3, 4, 1, 2. `count` is the
  // number of groups, so `values` has four times as many entries.
  for (const Simplification& group : *groups)
    for (int value : {group.second[0], group.second[1], group.first[0], group.first[1]}) values.Append(value);
  return Status::Ok;
}

int DumpD224(Element primitive) {
  constexpr auto report = ClassReport::stepOnly("DumpD224");
  if (typeOf(primitive) != ElementType::Primitive) return report.failWithStep(9901);
  const BlockView block = blockOf(primitive, Block::FaceCounts);
  // The links are checked before anything is printed, so a truncated block leaves no partial dump.
  const auto links = linksIn(block);
  if (!links) return report.failWithStep(9902);

  const JrelCountBlock counts = countsIn(block);
  dumpStream() << " ====> Dump D224 pour la primitive Jfc= " << primitive << " njrtot= " << counts.njrtot
               << " nblien= " << counts.nblien << "\n"
               << " nbprop= " << counts.nbprop << " nbracc= " << counts.nbracc << " nbcoin= " << counts.nbcoin
               << " nbsimpl= " << counts.nbsimpl << " nbshell= " << counts.nbshell << "\n";
  for (int number : links->numbers()) {
    const FaceLink& link = (*links)[number];
    dumpStream() << "Dump D224: ligne,typ,djrel,numpar= " << number << ", " << link.typ << ", " << link.djrel << ", "
                 << link.numpar << "\n";
  }
  return Status::Ok;
}

int GetInfosD205(Element primitive, int& first, int& second) {
  constexpr int kTotalOffset = 28;
  constexpr int kFacesOffset = 36;
  const BlockView block = blockOf(primitive, Block::SurfaceCounts);
  first = boundedFaceCount(block.read<std::int32_t>(kFacesOffset));
  // The boundaries are what remains of the total: 10 in all with 6 faces leave 4. Both terms are
  // bounded first, so the difference fits an int.
  second = boundedFaceCount(block.read<std::int32_t>(kTotalOffset)) - first;
  return Status::Ok;
}

int GetNbJrelBipare(Element element, int& faces, int& edges) {
  faces = edges = 0;
  switch (realTypeOf(element)) {
    case ElementType::Plane:
    case ElementType::Surface:
      faces = 1;
      edges = 4;
      return Status::Ok;
    case ElementType::Face:
      faces = 1;
      edges = parentCountOf(element);
      return Status::Ok;
    case ElementType::Skin:
      // Each face after the first is joined to the others along one edge, which two faces then no longer count.
      faces = parentCountOf(element);
      // Takes away 2 for each of the faces - 1 joins before the boundaries are added. Three faces
      // of four boundaries give 2 - 6 + 12 = 8.
      edges = 2 - 2 * faces;
      for (Element face : eachParent(element)) edges += parentCountOf(face);
      return Status::Ok;
    default: return ClassReport::wideStepAndStatus("erreur GetNbJrelBipare ").fail(9001, Status::BadDefinition);
  }
}

// Tries three sources in turn and stops at the first that is not 0: block 205, the links of block
// 224, then the first parent itself.
int GetNbJrelComplex(Element primitive, int& first, int&) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetNbJrelComplex ");
  int unused = 0;
  GetInfosD205(primitive, first, unused);
  // `first` receives nblien; the other two outputs are thrown away into the same variable.
  if (first == 0) GetNbJrelD224Bipare(primitive, unused, first, unused);
  if (first != 0) return Status::Ok;

  if (parentCountOf(primitive) == 0) return report.fail(9103, Status::BadDefinition);
  if (const int status = GetNbJrelBipare(parentOf(primitive, 1), first, unused)) return report.fail(9003, status);
  return Status::Ok;
}

int GetNbJrelContour(Element element, int& count) {
  count = 1;
  if (realTypeOf(element) == ElementType::CompositeCurve) {
    // The number that comes back is one more than the curves, so 5 means 4 curves. An element of
    // another type counts as a single curve.
    platform::nomeci(Chain::Members, element, count);
    --count;
  }
  return Status::Ok;
}

int GetDjrelFromItysurNumsurD206Contour(Element primitive, int itysur, int numsur, int& djrel) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetDjrelFromItysurNumsurD206Contour ");
  djrel = 0;
  const BlockView block = blockOf(primitive, Block::FaceMap);
  // This comes before the arguments are checked, so a primitive without a map gives no report even
  // for a bad surface.
  if (!hasContent(block)) return readerStatus(block);
  if (itysur < 1 || numsur < 1) return report.fail(9101, Status::WrongType);
  const auto map = contourMapIn(block);
  if (!map) return report.fail(9102, Status::WrongType);

  for (const ContourMapEntry& entry : *map) {
    // The first entry that matches both numbers wins; later duplicates are not looked at.
    if (entry.itysur != itysur || entry.numsur != numsur) continue;
    djrel = entry.djrel;
    break;
  }
  return Status::Ok;
}

int GetItysurNumsurFromDjrelD206Contour(Element primitive, int djrel, int& itysur, int& numsur) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetItysurNumsurFromDjrelD206Contour ");
  itysur = numsur = 0;
  const BlockView block = blockOf(primitive, Block::FaceMap);
  if (!hasContent(block)) return readerStatus(block);
  if (djrel < 1) return report.fail(9001, Status::WrongType);
  const auto map = contourMapIn(block);
  if (!map) return report.fail(9002, Status::WrongType);

  for (const ContourMapEntry& entry : *map) {
    // Signs are ignored in this direction: a face stored as -4 is found by asking for 4, while the
    // search by surface returns -4.
    if (std::abs(entry.djrel) != djrel) continue;
    itysur = entry.itysur;
    numsur = entry.numsur;
    // A listed face must have a real surface. The outputs already hold the stored values when this
    // fails.
    return itysur < 1 || numsur < 1 ? report.fail(9003, Status::WrongType) : Status::Ok;
  }
  return Status::Ok;
}

int GetDjrelFromItysurNumsurD206Import(Element primitive, int itysur, int numsur, int& djrel) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetDjrelFromItysurNumsurD206Import ");
  djrel = 0;
  const BlockView block = blockOf(primitive, Block::FaceMap);
  if (!hasContent(block)) return readerStatus(block);
  if (itysur != SurfaceCode::Given || numsur < 1) return report.fail(9301, Status::WrongType);
  const auto map = importMapIn(block);
  if (!map) return report.fail(9302, Status::WrongType);

  // The fallback is set before the search, so it stands when no entry matches. With 6 entries and
  // a last surface of 8, surface 9 gives face 6 without a search.
  djrel = map->lastFace;
  if (numsur > map->lastSurface) return Status::Ok;
  for (const ImportMapEntry& entry : map->entries) {
    if (entry.numsur != numsur) continue;
    djrel = entry.djrel;
    return djrel < 1 ? report.fail(9303, Status::WrongType) : Status::Ok;
  }
  return Status::Ok;
}

int GetItysurNumsurFromDjrelD206Import(Element primitive, int djrel, int& itysur, int& numsur) {
  constexpr auto report = ClassReport::wideStepAndStatus("erreur GetItysurNumsurFromDjrelD206Import ");
  // Set before any test, so callers get this code even from a call that fails.
  itysur = SurfaceCode::Given;
  numsur = 0;
  const BlockView block = blockOf(primitive, Block::FaceMap);
  if (!hasContent(block)) return readerStatus(block);
  if (djrel < 1) return report.fail(9201, Status::WrongType);
  const auto map = importMapIn(block);
  if (!map) return report.fail(9202, Status::WrongType);

  // The mirror of the search by surface: with 6 entries and a last surface of 8, face 7 gives
  // surface 8. Faces are compared with their sign here, unlike in the contour form.
  numsur = map->lastSurface;
  if (djrel > map->lastFace) return Status::Ok;
  for (const ImportMapEntry& entry : map->entries) {
    if (entry.djrel != djrel) continue;
    numsur = entry.numsur;
    return numsur < 1 ? report.fail(9203, Status::WrongType) : Status::Ok;
  }
  return Status::Ok;
}

}  // namespace yelt
