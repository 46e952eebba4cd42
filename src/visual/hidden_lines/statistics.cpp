/*
 * Prints the engine's diagnostics as tables of totals: a `Sheet` describes the titles, and `print`
 * pairs them by index with a `Totals` array. `vshdtp` walks the faces of a table and then its
 * polylines, handing each to `dumpPiece`. `vshsti` adds up the bodies of the current run and also
 * zeroes `counters`, so it has to come before anything is counted. `vshstc` later sums those
 * counters over the classes of piece and prints them.
 */
#include "visual/hidden_lines/statistics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <span>

#include "faceted/hooks.h"
#include "faceted/walkers.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

// A sheet may fill all eight places, as `edgeSheet` does, and then has no null behind its titles.
constexpr int kMostColumns = 8;

struct Sheet {
  const char* title;                  ///< null where it continues the sheet before
  const char* columns[kMostColumns];  ///< up to the first null
  int firstWideColumn = 0;            ///< from 1: the columns from it on count beyond 32 bits
  int indent = 0;
};

constexpr Sheet kElementSheet{nullptr, {"NBFR", "NBSVL", "NBFAC", "NBBAR", "NBSOM"}};

// `vshsti` uses the mark of an edge as its column and the last column for the sum, so the titles
// must keep the order of the marks, with the total at the end.
constexpr Sheet edgeSheet(const char* title) {
  return {title, {"VIVE", "DISCRET.", "TRIANG.", "CONTACT", "INVISIBLE", "EPAIS.", "BORD LIBRE", "TOTAL"}};
}

// The place of a sheet here is the first index into `Counters::cells`; a sheet put in between
// shifts all that follow.
constexpr Sheet kCounterSheets[] = {
    {" NOMBRE D'ELEMENTS PROJETES", {"NBFR", "NBSVL", "NBBAR"}},
    {" RESULTAT DE VSHSOI", {"VSHSOI", "NB FR TOT", "NB FR CHT", "NB FR CHF", "NB FR CFT", "NB FR CFF"}, 3},
    {" RESULTAT DE VSHSVI", {"VSHSVI", "NB SVL CHT", "NB SVL CHF", "NB SVL CFT", "NB SVL CFF"}, 2},
    {" RESULTAT DE VSHBCH",
     {"VSHBCH", "NB FR", "NB FR SVL", "NB FR ENC", "NB FR ACT", "NB SVL", "NB SVL ENC", "NB SVL ACT"}},
    {nullptr, {"NB FACE", "NB FAC ENC", "NB FAC ACT", "NB FAC ADJ", "NB BAR FAC", "NB VSHCBX", "NB VSHBNC"}},
    {" RESULTAT DE VSHBCF", {"VSHBCF", "NB FR", "NB FR SVL", "NB FR ENC", "NB FR REM", "NB FR ACT"}},
    {nullptr, {"NB SVL", "NB SVL ENC", "NB SVL ACT", "NB BAR"}},
    edgeSheet(" NOMBRE DE BARRES PROJETEES"),
    {" NOMBRE DE BARRES CACHEES", {"VUE", "CACHEE", "< EPS", "ARRIERE", "CONFONDUE", "TOTAL"}},
    {" NOMBRE DE SEGMENTS GENERES", {"VUE", "CACHEE", "TOTAL"}, 0, 8}};

using Totals = std::array<std::int64_t, kMostColumns>;

/// By sheet, column and class of piece. The engine leaves them alone: they are there to be raised while tuning it.
struct Counters {
  std::int64_t cells[std::size(kCounterSheets)][kMostColumns][PieceClass::Wire];
} counters;

void print(const Sheet& sheet, const Totals& totals) {
  constexpr std::int64_t kBillion = 1'000'000'000;
  // The search ends at the first null, or at the end of the array for a full sheet, which gives 8.
  const int columns = static_cast<int>(std::find(sheet.columns, std::end(sheet.columns), nullptr) - sheet.columns);
  if (sheet.title) std::printf("%s\n", sheet.title);

  std::printf("%9s", "");
  // In a sheet without wide columns or indent, titles and values line up: the first title ends at
  // 9 + 10 = 19 and its value at 8 + 11 = 19, and each further column adds 12 to both.
  for (int column = 0; column < columns; ++column)
    std::printf("%*s%10s", column == 0 ? 0 : sheet.firstWideColumn != 0 ? 5 : 2, "", sheet.columns[column]);
  std::printf("\n TOTAL :%*s", sheet.indent, "");
  for (int column = 0; column < columns; ++column) {
    const std::int64_t total = totals[column];
    // A wide total is shown as two numbers, billions and rest, since it may not fit an int:
    // 3000000042 comes out as 3 and 42. `firstWideColumn` counts from 1 and `column` from 0, hence
    // the added 1.
    if (sheet.firstWideColumn != 0 && column + 1 >= sheet.firstWideColumn)
      std::printf("%5d%9d", static_cast<int>(total / kBillion), static_cast<int>(total % kBillion));
    else
      std::printf("%11d ", static_cast<int>(total));
  }
  std::printf("\n");
}

void printReals(const char* name, std::span<const double> values) {
  std::printf("%s", name);
  for (double value : values) std::printf("%13.5E", value);
  std::printf("\n");
}

// Level 1 prints nothing here but still runs the check hook, so the hook must stay outside the
// tests of `prints`.
void dumpPiece(const HlrPieceRecord& piece, int number, bool isFace, int level) {
  const bool prints = level >= 2;
  if (prints) {
    std::printf("\n %s :%5d\n", isFace ? "ENTETE DE LA SURFACE POLYEDRIQUE" : "ENTETE DE LA PLL                ",
                number);
    std::printf(" %s  =%11d ILBM   =%11d\n", isFace ? "IGFAC" : "IGCRV", piece.identifier, piece.solidUnits);
    std::printf(" IGFAD1 =%11d IGFAD2 =%11d\n", piece.sides[0], piece.sides[1]);
    std::printf(" KGRA   =%11d", piece.number);
    if (isFace) std::printf(" NBORLI =%11d", piece.wireCount);
    std::printf("\n");
  }

  const BlockView block = piece.block();
  // The counts are read from the head of the block itself, so they can be printed even where
  // `PackedPolySolid::in` gives null.
  const int vertices = block.read<std::int16_t>(0), faces = block.read<std::int16_t>(2);
  const int edges = block.read<std::int16_t>(4);
  int loops = 0, error = 0;
  // A face goes to the check whatever it holds, a polyline only if it has vertices.
  if (isFace || vertices != 0)
    chtest(level, piece.solid(), number, error);
  else if (level == 3)
    jfdum2();
  // Without a solid `loops` stays 0. Below, NSVL shows the count of faces and NFACT that of loops.
  if (const PackedPolySolid* solid = PackedPolySolid::in(block)) sonbfc(*solid, loops);
  if (prints)
    std::printf(" NSVL   =%11d\n NFACT  =%11d\n NBAR   =%11d\n NSOM   =%11d\n", faces, loops, edges, vertices);
}

}  // namespace

// A level outside 1 to 3 is refused before anything is printed. Polylines are numbered from 1
// again, apart from the faces.
int vshdtp(const int& level, const TabPol& table, int& status) {
  static constexpr double kKernelConstants[] = {1e-15, 1e-6, 1e35, 3e-8, 1e-9, 1e38};
  const Report report = Report::icod("VSHDTP", status);
  if (level < 1 || level > 3) return report.fail(1, Status::OutOfOrder);

  if (level >= 2) {
    std::printf("*** DUMP DE TABPOL EN SORTIE ****\n");
    // The span reads five values on from the address of the first, so the tolerances must lie side
    // by side in memory.
    printReals(" TOL    :", {&toleranceValue(1), 5});
    printReals(" TOR    :", kKernelConstants);
    std::printf(" NFAC   =%11d IADPLL =%11d\n", table.faceCount, table.trailerUnit);
  }
  int number = 0;
  for (const HlrPieceRecord& piece : table.faces()) dumpPiece(piece, ++number, true, level);
  // A zero trailer means that there are no polylines, which is a normal end.
  if (table.trailerUnit == 0) return report.ok();

  if (level >= 2) std::printf("\n\n NBPLL  =%11d\n", table.polylineCount());
  number = 0;
  for (const HlrPieceRecord& piece : table.polylines()) dumpPiece(piece, ++number, false, level);
  return report.ok();
}

int vshsti(const HlrRunCounts& counts, const int&, int& status) {
  const Report report = Report::icod("VSHSTI", status);
  counters = {};
  std::printf("\n STATISTIQUES HLR SUR LE MODELE :\n");

  Totals elements{}, edgesByMark{};
  const Table<const BodyRow> bodies = run().work.bodies.table();
  // `lastDrawn` may be beyond the rows there are, or negative: 12 with 9 rows takes 9, and -1
  // takes none. Rows count from 1.
  for (const BodyRow& body : bodies.slice(1, std::clamp(counts.lastDrawn, 0, bodies.size()))) {
    // A row without a class ends the walk quietly, while a class above `Points` is an error.
    if (body.frClass <= PieceClass::None) break;
    if (body.frClass > PieceClass::Points) return report.fail(3, Status::Malformed);
    int loops = 0, column = 0;
    const int faces = sonbfc(*body.solid, loops);
    // The order of these values is that of the columns of `kElementSheet`; the leading 1 counts
    // the body itself.
    for (int size : {1, faces, loops, int{body.solid->edgeCount}, int{body.solid->vertexCount}})
      elements[column++] += size;
    for (const PolyEdge& edge : body.solid->edges()) {
      if (edge.mark < 0 || edge.mark > PolyEdge::kMaxMark) return report.fail(3, Status::Malformed);
      // An edge of mark 2 raises the third column and the total in the eighth, so marks must stay
      // below the last index.
      ++edgesByMark[edge.mark];
      ++edgesByMark.back();
    }
  }

  std::printf(" NOMBRE D'ELEMENTS\n NFR :  ");
  for (int count : {counts.lastSolid, counts.lastPolyline, counts.lastDrawn, counts.pieces, counts.elements})
    std::printf("%11d ", count);
  std::printf("\n");
  print(kElementSheet, elements);
  print(edgeSheet(" NOMBRE DE BARRES"), edgesByMark);
  return report.ok();
}

// The counters are only read, so a second call prints the same figures plus whatever was counted
// in between.
int vshstc(const int&, int& status) {
  for (std::size_t sheet = 0; sheet < std::size(kCounterSheets); ++sheet) {
    Totals totals{};
    for (int column = 0; column < kMostColumns; ++column) {
      const auto& byClass = counters.cells[sheet][column];
      totals[column] = std::accumulate(std::begin(byClass), std::end(byClass), std::int64_t{0});
    }
    print(kCounterSheets[sheet], totals);
  }
  status = Status::Ok;
  return 0;
}

}  // namespace yelt
