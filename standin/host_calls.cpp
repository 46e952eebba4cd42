// The count of the library's host calls, and the one call that a test wants to fail.
//
// Every routine of the table below is reached through a guard, which counts the call and either makes it or answers
// with the failure that the routine's declaration allows. The guards are put in the library's own import slots when
// the first call is counted, so that the stand-in's calls of its own routines, and the tests' calls, are not counted.
// Only failures that the library cannot foresee are given: those of routines with an error word, which may run out of
// memory or find the model in another state; those of the allocations without one; and "gone" from a routine that
// looks up an element that may have been erased. A query of what the library knows to be there, a computation, a
// release or a closing has no failure to give. The evaluations of curves and surfaces have an error word, since the
// host may not serve every kind, arc or cell; the class layer's look-ups of the model, its tolerances, a setting
// repository and a naming filter may answer "none".
//
// A C++ function is imported by its mangled name, and is named here as the library writes it
// (`RukVieFacile::LireTol`); the overloads of one name count as one routine. A virtual operation is not imported, and
// cannot be guarded.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/adjacency.h"
#include "platform/base.h"
#include "platform/box.h"
#include "platform/chords.h"
#include "platform/commons.h"
#include "platform/composite_curves.h"
#include "platform/contours.h"
#include "platform/curve_chains.h"
#include "platform/curves.h"
#include "platform/display.h"
#include "platform/drawing.h"
#include "platform/editing.h"
#include "platform/element_extras.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/evaluation.h"
#include "platform/facet_groups.h"
#include "platform/faceting.h"
#include "platform/geometry.h"
#include "platform/items.h"
#include "platform/maths.h"
#include "platform/model.h"
#include "platform/naming_filter.h"
#include "platform/polynomials.h"
#include "platform/primitive_elements.h"
#include "platform/propagation.h"
#include "platform/recognition.h"
#include "platform/surface_grids.h"
#include "platform/system.h"
#include "platform/tolerances.h"
#include "platform/topology.h"
#include "platform/topology_tables.h"
#include "platform/transformations.h"
#include "platform/utilities.h"
#include "platform/visual_words.h"
#include "platform/workspaces.h"
#include "standin/state.h"

namespace yelt::standin {
namespace {

using Routine = void (*)();

struct Calls {
  std::int64_t count = 0;
  int untilFailure = 0;
  int errorWord = 0;
  std::string_view onlyOf;  ///< when set, only calls of that routine count towards the failure
  std::string_view failed;
};

/// How a routine fails: with its error word set (and nothing else written), with the answer "none" (its scalar
/// outputs 0, so an element 0 and a count 0), by refusing (answer 1, nothing written: a handle stays as it was), or,
/// for a routine whose answer is its status, with the error as its answer and nothing written.
enum class Answer { Error, None, Refusal, Status };

struct Entry {
  std::string_view name;
  Routine guard;
  Routine routine;
};

const Entry* entryOf(Routine routine);
bool goesOn(Routine routine);

template <class T>
void clearIfOutput(T&& value) {
  using Value = std::remove_reference_t<T>;
  if constexpr (std::is_lvalue_reference_v<T> && !std::is_const_v<Value> &&
                (std::is_arithmetic_v<Value> || std::is_pointer_v<Value>))
    value = Value{};
}

template <auto routine, Answer answer, int errorAt>
struct Guard;

/// A routine that answers an object answers "none" with a null one.
template <class Result, class... Args, Result (*routine)(Args...), Answer answer, int errorAt>
struct Guard<routine, answer, errorAt> {
  static Result call(Args... args) {
    if (goesOn(reinterpret_cast<Routine>(routine))) return routine(std::forward<Args>(args)...);
    if constexpr (answer == Answer::Error) {
      std::get<errorAt>(std::forward_as_tuple(args...)) = current<Calls>().errorWord;
      if (edgeAnswers().failedCallsAnswerZero) return 0;
    }
    if constexpr (answer == Answer::None) (clearIfOutput<Args&>(args), ...);
    if constexpr (std::is_pointer_v<Result>)
      return nullptr;
    else if constexpr (answer == Answer::Status)
      return current<Calls>().errorWord;
    else
      return 1;
  }
};

template <auto routine, Answer answer, int errorAt = -1>
Entry guarded(std::string_view name) {
  return {name, reinterpret_cast<Routine>(&Guard<routine, answer, errorAt>::call), reinterpret_cast<Routine>(routine)};
}

using namespace platform;

const std::vector<Entry>& entries() {
  static const std::vector<Entry> table{
      // adjacency
      guarded<&ytfafs, Answer::Error, 5>("ytfafs"),
      guarded<&ytfecv, Answer::Error, 6>("ytfecv"),
      guarded<&sofaje, Answer::Error, 5>("sofaje"),
      guarded<&istu01, Answer::Error, 7>("istu01"),
      // chords
      guarded<&wsddow, Answer::Error, 5>("wsddow"),
      guarded<&yprsup, Answer::Error, 4>("yprsup"),
      guarded<&wsdifa, Answer::Error, 13>("wsdifa"),
      // composite curves
      guarded<&defccv, Answer::Error, 1>("defccv"),
      guarded<&ccvln, Answer::Error, 5>("ccvln"),
      guarded<&ccvcrv, Answer::Error, 6>("ccvcrv"),
      guarded<&ccvcan, Answer::Error, 5>("ccvcan"),
      guarded<&ccvdes, Answer::Error, 1>("ccvdes"),
      // contours
      guarded<&conton, Answer::Error, 6>("conton"),
      guarded<&contou, Answer::Error, 6>("contou"),
      guarded<&sensco, Answer::Error, 4>("sensco"),
      guarded<&prxmjo, Answer::Error, 3>("prxmjo"),
      guarded<&dcdfcs, Answer::Error, 8>("dcdfcs"),
      // curve chains
      guarded<&vercou, Answer::Error, 1>("vercou"),
      guarded<&triccv, Answer::Error, 9>("triccv"),
      guarded<&creccv, Answer::Error, 8>("creccv"),
      // curves
      guarded<&longa1, Answer::Error, 2>("longa1"),
      guarded<&cancr3, Answer::Error, 2>("cancr3"),
      guarded<&defln, Answer::Error, 3>("defln"),
      guarded<&defln2, Answer::Error, 3>("defln2"),
      guarded<&defcrv, Answer::Error, 4>("defcrv"),
      guarded<&defcan, Answer::Error, 3>("defcan"),
      guarded<&defpl, Answer::Error, 4>("defpl"),
      guarded<&traels, Answer::Error, 5>("traels"),
      guarded<&trconi, Answer::Error, 6>("trconi"),
      guarded<&isconi, Answer::Error, 6>("isconi"),
      // display
      guarded<&giuwst, Answer::Error, 3>("giuwst"),
      guarded<&giucnt, Answer::Error, 4>("giucnt"),
      guarded<&giali4, Answer::Error, 4>("giali4"),
      guarded<&gieras, Answer::Error, 2>("gieras"),
      guarded<&girrgb, Answer::Error, 5>("girrgb"),
      guarded<&strvol, Answer::Error, 2>("strvol"),
      guarded<&pipvol, Answer::Error, 2>("pipvol"),
      guarded<&voluge, Answer::Error, 2>("voluge"),
      guarded<&litrhug, Answer::Error, 3>("litrhug"),
      guarded<&mshvol, Answer::Error, 2>("mshvol"),
      guarded<&gsssnt, Answer::Error, 3>("gsssnt"),
      guarded<&cptchr, Answer::Error, 5>("cptchr"),
      // drawing
      guarded<&vipmdv, Answer::Error, 3>("vipmdv"),
      guarded<&solnfr, Answer::Error, 2>("solnfr"),
      guarded<&iwqvol, Answer::Error, 2>("iwqvol"),
      guarded<&ugrbel, Answer::Error, 3>("ugrbel"),
      guarded<&mvhbel, Answer::Error, 3>("mvhbel"),
      guarded<&mvhnfr, Answer::Error, 5>("mvhnfr"),
      guarded<&mvhbfr, Answer::Error, 4>("mvhbfr"),
      guarded<&mvhcfr, Answer::Error, 8>("mvhcfr"),
      guarded<&mvhaps, Answer::Error, 3>("mvhaps"),
      guarded<&iaovpt, Answer::Error, 4>("iaovpt"),
      // editing
      guarded<&moddat, Answer::Error, 3>("moddat"),
      guarded<&dftdes, Answer::Error, 4>("dftdes"),
      guarded<&mbuef2, Answer::Error, 1>("mbuef2"),
      guarded<&soxeff, Answer::Error, 1>("soxeff"),
      guarded<&sofmod, Answer::Error, 0>("sofmod"),
      guarded<&defbrp, Answer::Error, 1>("defbrp"),
      guarded<&defvel, Answer::Error, 8>("defvel"),
      guarded<&sofrlx, Answer::Error, 2>("sofrlx"),
      guarded<&vi173c, Answer::Error, 1>("vi173c"),
      guarded<&prxpri1, Answer::Error, 4>("prxpri1"),
      // element extras
      guarded<&lecof7, Answer::Error, 2>("lecof7"),
      guarded<&dupelt, Answer::Error, 3>("dupelt"),
      // element interface
      guarded<&giuchg, Answer::Error, 1>("giuchg"),
      guarded<&giucn1, Answer::Error, 5>("giucn1"),
      guarded<&giupla, Answer::Error, 2>("giupla"),
      guarded<&giunum, Answer::Error, 1>("giunum"),
      guarded<&giustv, Answer::Error, 4>("giustv"),
      // entities
      guarded<&giucnz, Answer::Error, 2>("giucnz"),
      guarded<&giurec, Answer::Error, 2>("giurec"),
      guarded<&defel1, Answer::Error, 12>("defel1"),
      guarded<&place, Answer::Error, 4>("place"),
      guarded<&mbueff, Answer::Error, 1>("mbueff"),
      guarded<&ajopar, Answer::Error, 3>("ajopar"),
      guarded<&modpa2, Answer::Error, 3>("modpa2"),
      guarded<&ajodes, Answer::Error, 4>("ajodes"),
      guarded<&moddes, Answer::Error, 4>("moddes"),
      guarded<&defdes, Answer::Error, 4>("defdes"),
      guarded<&supdes, Answer::Error, 2>("supdes"),
      guarded<&ajoide, Answer::Error, 3>("ajoide"),
      guarded<&modztr, Answer::Error, 2>("modztr"),
      // faceting
      guarded<&litsexp, Answer::Error, 6>("litsexp"),
      guarded<&litread, Answer::Error, 4>("litread"),
      // geometry
      guarded<&poupac, Answer::Error, 5>("poupac"),
      guarded<&ypreva, Answer::Error, 6>("ypreva"),
      guarded<&tmnext, Answer::Error, 3>("tmnext"),
      // items
      guarded<&lecitm, Answer::Error, 3>("lecitm"),
      guarded<&fr2gpl, Answer::Error, 2>("fr2gpl"),
      guarded<&blecfr, Answer::Error, 2>("blecfr"),
      // model
      guarded<&girtol, Answer::Error, 2>("girtol"),
      guarded<&girvis, Answer::Error, 4>("girvis"),
      guarded<&numeco, Answer::None>("numeco"),
      // polynomials
      guarded<&wszdij, Answer::Error, 5>("wszdij"),
      guarded<&coninc, Answer::Error, 6>("coninc"),
      // primitive elements
      guarded<&defele, Answer::Error, 10>("defele"),
      guarded<&ajolpa, Answer::Error, 4>("ajolpa"),
      guarded<&dupels, Answer::Error, 3>("dupels"),
      guarded<&socldh, Answer::Error, 3>("socldh"),
      guarded<&solstd, Answer::Error, 3>("solstd"),
      guarded<&solext, Answer::Error, 2>("solext"),
      guarded<&supdst, Answer::Error, 3>("supdst"),
      // propagation
      guarded<&kistf01, Answer::Error, 6>("kistf01"),
      guarded<&istear, Answer::Error, 3>("istear"),
      // recognition
      guarded<&ytlfch, Answer::Error, 2>("ytlfch"),
      guarded<&ysizs1, Answer::Error, 3>("ysizs1"),
      // surface grids
      guarded<&ysrsel, Answer::Error, 2>("ysrsel"),
      guarded<&ysrxyz, Answer::Error, 3>("ysrxyz"),
      guarded<&yprlim, Answer::Error, 4>("yprlim"),
      guarded<&yprndi, Answer::Error, 4>("yprndi"),
      guarded<&yszdi3, Answer::Error, 7>("yszdi3"),
      guarded<&yssnca, Answer::Error, 8>("yssnca"),
      guarded<&wsflpo, Answer::Error, 10>("wsflpo"),
      // system
      guarded<&altes64, Answer::Refusal>("altes64"),
      guarded<&inipil, Answer::Refusal>("inipil"),
      guarded<&empile, Answer::Refusal>("empile"),
      guarded<&gusini, Answer::Error, 2>("gusini"),
      guarded<&guspus, Answer::Error, 2>("guspus"),
      guarded<&gusrea, Answer::Error, 3>("gusrea"),
      guarded<&gusinf, Answer::Error, 2>("gusinf"),
      guarded<&yutres, Answer::Error, 1>("yutres"),
      guarded<&yutini, Answer::Error, 3>("yutini"),
      guarded<&yutinis, Answer::Error, 3>("yutinis"),
      guarded<&yuttab, Answer::Error, 4>("yuttab"),
      guarded<&yutinf, Answer::Error, 3>("yutinf"),
      guarded<&yutwri, Answer::Error, 4>("yutwri"),
      guarded<&yutcop, Answer::Error, 5>("yutcop"),
      guarded<&yutmnc, Answer::Error, 2>("yutmnc"),
      // topology
      guarded<&klborn, Answer::Error, 3>("klborn"),
      guarded<&tofaed, Answer::Error, 4>("tofaed"),
      guarded<&soacvf, Answer::Error, 3>("soacvf"),
      guarded<&soxpa1, Answer::Error, 4>("soxpa1"),
      guarded<&sorskb, Answer::Error, 8>("sorskb"),
      guarded<&volfa1, Answer::Error, 2>("volfa1"),
      guarded<&ytvifa, Answer::Error, 2>("ytvifa"),
      guarded<&volvol, Answer::Error, 2>("volvol"),
      guarded<&volski, Answer::Error, 2>("volski"),
      guarded<&ytvosu, Answer::Error, 2>("ytvosu"),
      guarded<&ytvomo, Answer::Error, 2>("ytvomo"),
      guarded<&volsko, Answer::Error, 2>("volsko"),
      guarded<&ppufac, Answer::Error, 5>("ppufac"),
      guarded<&ansvo, Answer::Error, 4>("ansvo"),
      guarded<&ansfac, Answer::Error, 4>("ansfac"),
      guarded<&crefas, Answer::Error, 3>("crefas"),
      guarded<&creski, Answer::Error, 4>("creski"),
      guarded<&dpelfn, Answer::Error, 3>("dpelfn"),
      guarded<&tocxfa, Answer::Error, 4>("tocxfa"),
      guarded<&crevel, Answer::Error, 5>("crevel"),
      // topology tables
      guarded<&istchv, Answer::Error, 4>("istchv"),
      guarded<&istlar, Answer::Error, 8>("istlar"),
      guarded<&istcha, Answer::Error, 2>("istcha"),
      guarded<&istch22, Answer::Error, 1>("istch22"),
      guarded<&istch3, Answer::Error, 1>("istch3"),
      guarded<&istlinf, Answer::Error, 2>("istlinf"),
      guarded<&istlvol, Answer::Error, 3>("istlvol"),
      guarded<&istldom, Answer::Error, 3>("istldom"),
      guarded<&istlfac, Answer::Error, 3>("istlfac"),
      guarded<&istloop, Answer::Error, 3>("istloop"),
      guarded<&istlare, Answer::Error, 3>("istlare"),
      guarded<&istlsom, Answer::Error, 3>("istlsom"),
      guarded<&istlfon, Answer::Error, 3>("istlfon"),
      guarded<&isgkinf, Answer::Error, 1>("isgkinf"),
      guarded<&isgkblo, Answer::Error, 2>("isgkblo"),
      guarded<&isgkzbl, Answer::Error, 2>("isgkzbl"),
      guarded<&isgkzb2, Answer::Error, 3>("isgkzb2"),
      guarded<&isgkext, Answer::Error, 2>("isgkext"),
      guarded<&isgkvuv, Answer::Error, 2>("isgkvuv"),
      guarded<&isgkxyz, Answer::Error, 2>("isgkxyz"),
      // utilities
      guarded<&sofrsx, Answer::Error, 4>("sofrsx"),
      guarded<&sofrsa, Answer::Error, 5>("sofrsa"),
      guarded<&sofrnx, Answer::Error, 2>("sofrnx"),
      guarded<&sofrna, Answer::Error, 3>("sofrna"),
      guarded<&defpth, Answer::Error, 4>("defpth"),
      guarded<&lecpth, Answer::Error, 4>("lecpth"),
      guarded<&lecptt, Answer::Error, 2>("lecptt"),
      guarded<&recpt1, Answer::Error, 4>("recpt1"),
      // workspaces
      guarded<&modhea, Answer::Error, 2>("modhea"),
      // evaluation, whose routines the library imports by their C++ names
      guarded<static_cast<int (*)(MonoparType, CalculType, const double*, int&, double&, double*, int&, BiparType,
                                  const double*)>(&EvalOnMonopar),
              Answer::Error, 6>("EvalOnMonopar"),
      guarded<static_cast<int (*)(Element, CalculType, int&, double&, double*, int&)>(&EvalOnMonopar), Answer::Error,
              5>("EvalOnMonopar"),
      guarded<&EvalPtOnCurve, Answer::Status>("EvalPtOnCurve"),
      guarded<&EvalUVOnEdge, Answer::Error, 7>("EvalUVOnEdge"),
      guarded<&EvalNormalOnEdge, Answer::Error, 6>("EvalNormalOnEdge"),
      guarded<&EvalOnBipar, Answer::Error, 7>("EvalOnBipar"),
      guarded<&EvalNormalOnBipar, Answer::Error, 6>("EvalNormalOnBipar"),
      guarded<&ComputeCurvatures, Answer::Error, 6>("ComputeCurvatures"),
      guarded<&GetNumberOfArcs, Answer::Error, 2>("GetNumberOfArcs"),
      guarded<&GetNumberOfPatches, Answer::Error, 3>("GetNumberOfPatches"),
      guarded<&propanC, Answer::Status>("propanC"),
      guarded<&tetaC, Answer::Status>("tetaC"),
      // the class layer's own look-ups: no model, no repository, no filter
      guarded<&RukVieFacile::LireTol, Answer::None>("RukVieFacile::LireTol"),
      guarded<&KordynModel::GetCurrent, Answer::None>("KordynModel::GetCurrent"),
      guarded<&RukSettingRepository::GetRepository, Answer::None>("RukSettingRepository::GetRepository"),
      guarded<&RukNamingFilter::LoadFilter, Answer::Error, 1>("RukNamingFilter::LoadFilter"),
  };
  return table;
}

const Entry* entryOf(Routine routine) {
  const auto& table = entries();
  const auto found = std::ranges::find(table, routine, &Entry::routine);
  return found == table.end() ? nullptr : &*found;
}

const Entry* entryNamed(std::string_view name) {
  const auto& table = entries();
  const auto found = std::ranges::find(table, name, &Entry::name);
  return found == table.end() ? nullptr : &*found;
}

#if defined(__linux__)

/// The name under which the library imports a routine: its own name for a plain routine, the mangled one for a C++
/// function. Overloads share their entries' name, and so count as one routine.
std::string_view symbolOf(const Entry& entry) {
  Dl_info found{};
  if (dladdr(reinterpret_cast<void*>(entry.routine), &found) == 0 || !found.dli_sname) return entry.name;
  return found.dli_sname;
}

const Entry* entryImportedAs(std::string_view symbol) {
  const auto& table = entries();
  static const std::vector<std::string_view> symbols = [&] {
    std::vector<std::string_view> all;
    for (const Entry& entry : table) all.push_back(symbolOf(entry));
    return all;
  }();
  const auto found = std::ranges::find(symbols, symbol);
  return found == symbols.end() ? nullptr : &table[static_cast<std::size_t>(found - symbols.begin())];
}

#endif

bool goesOn(Routine routine) {
  Calls& calls = current<Calls>();
  ++calls.count;
  if (calls.untilFailure == 0) return true;
  if (!calls.onlyOf.empty() && entryOf(routine)->name != calls.onlyOf) return true;
  if (--calls.untilFailure > 0) return true;
  calls.failed = entryOf(routine)->name;
  return false;
}

#if defined(__linux__)

/// The library is the loaded object named libyelt, whatever its folder.
bool isLibrary(std::string_view path) {
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  return name.starts_with("libyelt.");
}

std::uintptr_t relocated(std::uintptr_t pointer, std::uintptr_t base) {
  return pointer < base ? pointer + base : pointer;
}

void redirect(std::uintptr_t slot, Routine guard) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  void* const start = reinterpret_cast<void*>(slot & ~(page - 1));
  mprotect(start, 2 * page, PROT_READ | PROT_WRITE);
  std::memcpy(reinterpret_cast<void*>(slot), &guard, sizeof guard);
}

/// Puts the guards in the import slots of the library's relocations, both those of calls and those of addresses.
int guardImports(dl_phdr_info* info, std::size_t, void*) {
  if (!info->dlpi_name || !isLibrary(info->dlpi_name)) return 0;
  const std::uintptr_t base = info->dlpi_addr;
  const ElfW(Dyn)* dynamic = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
      dynamic = reinterpret_cast<const ElfW(Dyn)*>(base + info->dlpi_phdr[i].p_vaddr);
  if (!dynamic) return 0;

  const ElfW(Sym)* symbols = nullptr;
  const char* names = nullptr;
  struct Range {
    std::uintptr_t start = 0;
    std::size_t bytes = 0;
  } calls, addresses;
  for (const ElfW(Dyn)* tag = dynamic; tag->d_tag != DT_NULL; ++tag) {
    const std::uintptr_t pointer = relocated(tag->d_un.d_ptr, base);
    switch (tag->d_tag) {
      case DT_SYMTAB: symbols = reinterpret_cast<const ElfW(Sym)*>(pointer); break;
      case DT_STRTAB: names = reinterpret_cast<const char*>(pointer); break;
      case DT_JMPREL: calls.start = pointer; break;
      case DT_PLTRELSZ: calls.bytes = tag->d_un.d_val; break;
      case DT_RELA: addresses.start = pointer; break;
      case DT_RELASZ: addresses.bytes = tag->d_un.d_val; break;
      default: break;
    }
  }
  if (!symbols || !names) return 0;
  for (const Range& range : {calls, addresses}) {
    const auto* relocation = reinterpret_cast<const ElfW(Rela)*>(range.start);
    for (std::size_t i = 0; i < range.bytes / sizeof(ElfW(Rela)); ++i, ++relocation) {
      const auto symbol = ELF64_R_SYM(relocation->r_info);
      if (symbol == 0) continue;
      if (const Entry* entry = entryImportedAs(names + symbols[symbol].st_name))
        redirect(base + relocation->r_offset, entry->guard);
    }
  }
  return 1;
}

void watch() {
  static const bool watching = dl_iterate_phdr(guardImports, nullptr) != 0;
  (void)watching;
}

#else

void watch() {}

#endif

}  // namespace

void failCall(int n, int error) {
  watch();
  Calls& calls = current<Calls>();
  calls.untilFailure = n;
  calls.errorWord = error;
  calls.onlyOf = {};
  calls.failed = {};
}

bool failCallOf(const char* name, int n, int error) {
  failCall(n, error);
  const Entry* entry = entryNamed(name);
  if (entry) current<Calls>().onlyOf = entry->name;
  return entry != nullptr;
}

bool callFailed() { return !current<Calls>().failed.empty(); }

std::string failedCall() { return std::string(current<Calls>().failed); }

std::int64_t callCount() {
  watch();
  return current<Calls>().count;
}

}  // namespace yelt::standin
