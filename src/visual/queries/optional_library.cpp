/*
 * Passes calls on to a library that is looked up at run time. Each routine goes through `forward`,
 * which has `iaolib` fill the shared table on first use and then calls the entry or returns 0.
 */
#include "visual/queries/optional_library.h"

#include "platform/base.h"

namespace yelt {
namespace {

// The order must match `kEntryNames`, because one index serves both the name and the address.
enum Entry { ElementBox, Pieces, PieceClass, Start, End, PieceBox, PiecePlace, kEntries };
constexpr const char* kEntryNames[kEntries] = {"iaobel", "iaonfr", "iaocfr", "iaoiap", "iaofin", "iaobfr", "iagafp"};

struct OptionalLibrary {
  bool entryTried = false;
  bool entryAllFound = false;
  platform::RukEntryPoint entries[kEntries] = {};
} library;

/// Calls an entry, which has the signature of the routine that stands for it.
template <class Routine, class... Arguments>
int forward(Entry entry, Routine*, Arguments&... arguments) {
  if (!library.entryTried) iaolib();
  return library.entryAllFound ? reinterpret_cast<Routine*>(library.entries[entry])(arguments...) : 0;
}

}  // namespace

void iaolib() {
  // Marked as tried before the search, so a failed lookup is not repeated at each call.
  library = {.entryTried = true};
  // Filled aside and copied only when complete. If the fifth name is missing, the four addresses
  // found are dropped and `library` stays empty.
  OptionalLibrary whole{.entryTried = true, .entryAllFound = true};
  for (int entry = 0; entry < kEntries; ++entry) {
    whole.entries[entry] = platform::RukGetEntryPoint("KordynTerravel.dll", kEntryNames[entry], 0, 1, 1, 0);
    if (!whole.entries[entry]) return;
  }
  library = whole;
}

int iaoiap() { return forward(Start, iaoiap); }
int iaofin() { return forward(End, iaofin); }

int iaobel(const Element& element, FloatBox& box, int& noBox, int& error) {
  return forward(ElementBox, iaobel, element, box, noBox, error);
}

int iaonfr(const char* label, const Element& element, const int& mode, int& count, WorkArrayDescriptor& pieces,
           int& error, int labelLength) {
  return forward(Pieces, iaonfr, label, element, mode, count, pieces, error, labelLength);
}

int iaocfr(const char* label, const Element& element, const int& number, const WorkArrayDescriptor& pieces,
           int& pieceClass, WorkArrayDescriptor& view, int& graphic, double* matrix, int& error, int labelLength) {
  return forward(PieceClass, iaocfr, label, element, number, pieces, pieceClass, view, graphic, matrix, error,
                 labelLength);
}

int iaobfr(const Element& element, const int& number, const WorkArrayDescriptor& pieces, FloatBox& box, int& error) {
  return forward(PieceBox, iaobfr, element, number, pieces, box, error);
}

int iagafp(const void* pieces, const int& number, int& offset, int& units, int& error) {
  return forward(PiecePlace, iagafp, pieces, number, offset, units, error);
}

}  // namespace yelt
