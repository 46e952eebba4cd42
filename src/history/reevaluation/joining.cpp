/*
 * Joins the curves of a primitive's profile end to end and hands back one element for each old one
 * that still has curves. `sovser` runs the whole on a working copy: `sovdcd` decodes the copy,
 * `sovwra` takes the loops in turn through `sovran`, the pieces are merged, and `sovd34` moves the
 * result to the place of the primitive. For each loop the curves as decoded are preferred, and the
 * joined ones serve only where those do not pass the contour check. Steps replace entries of the
 * shared list in place, so the list is put under guard again after each of them.
 */
#include "history/reevaluation/joining.h"

#include <algorithm>
#include <utility>

#include "history/records/row_filters.h"
#include "history/reevaluation/profile_plane.h"
#include "history/scoped_list.h"
#include "history/wires/composite_curves.h"
#include "history/wires/contour_check.h"
#include "history/wires/curves.h"
#include "history/wires/merging.h"
#include "history/wires/primitive_copies.h"
#include "platform/contours.h"
#include "platform/entities.h"
#include "support/class_report.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace reevaluation;
using namespace wires;

/// Looks up a work plane, which the host may have erased with a conic: then `plane` is 0. False for any other failure.
bool findWorkPlane(Element designation, Element& plane) {
  constexpr int kErased = 3;
  int error = 0;
  if (platform::giucnz(designation, plane, error) == 0) return true;
  plane = 0;
  return error == kErased;
}

// Joins one loop and chooses between its two states. The joined curves overwrite the caller's
// list, while `chosen` gets the curves that are to stay; the caller erases those that were not
// chosen.
class LoopJoin {
 public:
  LoopJoin(Table<Element> curves, bool closed) : curves_(curves), closed_(closed) {}

  Fault run(Element& workPlane, Element* chosen, int& faultCount) {
    std::copy(curves_.begin(), curves_.end(), chosen);
    if (!former_.appendAll(curves_)) return {2, Status::NoMemory};
    dropGone(former_);
    if (former_.empty()) return {};
    if (const Fault fault = join()) return fault;
    if (passesCheck(former_, faultCount)) return {};
    // A join that has changed nothing leaves nothing else to try, and lack of room is no fault of the loop.
    if (error_ == Status::NoMemory || std::equal(former_.begin(), former_.end(), joined_.begin())) return {7, error_};

    // The joined curves win, so the former ones go. The work plane is looked up after each
    // erasure, because it can vanish along with a conic; its designation is then cleared, so that
    // nobody uses it or tries to erase it later.
    for (Element curve : former_) {
      if (const Fault fault = eraseDesignated(curve, 8)) return fault;
      Element plane = 0;
      if (workPlane != 0 && !findWorkPlane(workPlane, plane)) return {10, Status::WrongType};
      if (plane == 0) workPlane = 0;
    }
    std::copy(curves_.begin(), curves_.end(), chosen);
    dropGone(joined_);
    if (!passesCheck(joined_, faultCount)) return {7, error_};
    // At least one fault is reported even if the joined curves pass, so that the caller learns
    // that the loop was not in order as decoded.
    faultCount = std::max(faultCount, 1);
    return {};
  }

 private:
  static void dropGone(WorkArray<Element>& curves) {
    curves.truncate(keepOnly(curves.table(), [](Element curve) { return curve != 0; }).size());
  }

  // The host's join works on elements and the lists hold designations, hence the conversion there
  // and back. It also tells the number of junctions, which sizes the arrays of the check, so this
  // must run before passesCheck().
  Fault join() {
    int junctions = 0;
    if (!joined_.appendAll(former_.table())) return {2, Status::NoMemory};
    if (!toElements(joined_.table())) return {3, Status::WrongType};
    if (platform::prxmjo(joined_.data(), joined_.size(), junctions, error_) != 0) return {4, error_};
    // The join may leave gaps, which stay 0.
    for (Element& entry : joined_)
      if (entry != 0 && !toDesignations({&entry, 1})) return {6, Status::WrongType};
    const Element* next = joined_.begin();
    // Gaps of the caller's list are passed over: 11, 0, 12 with the joined curves 21 and 22
    // becomes 21, 0, 22.
    for (Element& entry : curves_)
      if (entry != 0) entry = *next++;
    if (!points_.resize(junctions) || !codes_.resize(junctions) || !pairs_.resize(junctions))
      return {5, Status::NoMemory};
    return {};
  }

  bool passesCheck(const WorkArray<Element>& curves, int& faultCount) {
    return tpbcpt(1, curves.data(), curves.size(), closed_, points_.data(), codes_.data(), pairs_.data(), faultCount,
                  error_) == 0;
  }

  const Table<Element> curves_;
  const int closed_;
  WorkArray<Element> former_, joined_;
  WorkArray<Vec3> points_;
  WorkArray<int> codes_;
  WorkArray<ItemElements> pairs_;
  int error_ = 0;
};

// Carries one profile from the decoding to the placed curves, and owns what is made on the way:
// the copy, the work plane and the new curves. The curves pass to the caller only through
// keepNews().
class ProfileJoin {
 public:
  ProfileJoin(Element designation, const void* base, WorkArrayDescriptor& pieceCounts, WorkArrayDescriptor& news)
      : designation_(designation), base_(base), pieceCountList_(pieceCounts), newList_(news) {}
  ProfileJoin(const ProfileJoin&) = delete;
  ProfileJoin& operator=(const ProfileJoin&) = delete;
  /// Whatever way the work ends, the working plane and the copy go; cleanUp() tells how their erasure went. Unless the
  /// new curves are kept, so do those that the list holds at the end, even where a step could not hand them back.
  ~ProfileJoin() {
    (void)cleanUp();
    if (!newsKept_) eraseUnused(news().table());
  }

  Fault run() {
    const Element primitive = elementOf(designation_);
    if (primitive == 0) return {1, Status::WrongType};
    if (const Fault fault = copy_.make(primitive, 2, 3)) return fault;
    if (const Fault fault = readProfile()) return fault;
    if (sovdcd(copy_.designation(), base_, newList_, pieceCountList_, loopSizes_, senses_, error_) != 0)
      return {7, error_};
    // Guards the list as it now stands. After the later steps this comes before the test for
    // failure, since a step that fails may already have put new curves into the list.
    watchNews();
    if (const Fault fault = joinLoops()) return fault;

    int count = news().size();
    const int notMerged = sodwcc(news().data(), count, pieceCounts().data(), pieceCounts().size(), error_);
    watchNews();
    if (notMerged) return {12, error_};
    news().truncate(count);

    // The curves were decoded from the copy. Unless that copy stands where the primitive does,
    // they still have to be moved by the placement of the primitive itself.
    const int notPlaced = isCopiedUnmoved(primitive) ? 0 : sovd34(designation_, news().data(), count, error_);
    watchNews();
    return notPlaced ? Fault{13, error_} : Fault{};
  }

  // Called once for its result and again by the destructor; the exchange makes the second call
  // pass over the plane. A plane that something depends on is left alone, and one that the host
  // has already erased is no fault. The copy is erased even if the plane could not be, and the
  // fault of the plane is the one returned.
  Fault cleanUp() {
    Fault fault;
    Element plane = 0;
    if (const Element workPlane = std::exchange(workPlane_, 0); workPlane != 0 && !findWorkPlane(workPlane, plane))
      fault = {-1, Status::WrongType};
    if (plane != 0 && dependantCountOf(plane) == 0 && platform::mbueff(plane, error_) != 0) fault = {-1, error_};
    const int status = copy_.erase();
    return fault || status == Status::Ok ? fault : Fault{-2, status};
  }

  void keepNews() {
    made_.dismiss();
    newsKept_ = true;
  }

  int warning = 0;
  int listState = NewListState::Complete;

 private:
  CallerArray<Element> news() { return {base_, newList_}; }
  CallerArray<int> pieceCounts() { return {base_, pieceCountList_}; }
  void watchNews() { made_.watch(news().table()); }

  Fault readProfile() {
    StoredProfile profile;
    if (!profile.read(copy_.element(), error_)) return {4, error_};
    closed_ = profile.closed;
    return subtypeOf(copy_.element()) == PrimitiveType::Pipe ? Fault{} : profile.makePlane(5, workPlane_);
  }

  // After `sovwra` the list holds joined curves and `chosen` those to keep. Where they differ, the
  // joined curve is erased and the chosen one takes its entry; where they agree, nothing is to be
  // done. A 0 among the chosen means that a curve has dropped out, and the list is then closed up.
  Fault joinLoops() {
    WorkArray<Element> chosen;
    WorkArray<int> cleared;
    if (!chosen.assign(news().size(), 0) || !cleared.assign(news().size(), 0)) return {8, Status::NoMemory};
    const Table<int> loopSizes = CallerArray<int>{base_, loopSizes_}.table();
    const int failed = sovwra(news().data(), news().size(), pieceCounts().data(), pieceCounts().size(),
                              loopSizes.data(), loopSizes.size(), CallerArray<int>{base_, senses_}.data(), closed_,
                              workPlane_, chosen.data(), cleared.data(), warning);
    watchNews();
    if (failed) return {9, warning};

    for (int n : chosen.numbers()) {
      const Element joined = std::exchange(news()[n], chosen[n]);
      if (joined == chosen[n] || joined == 0) continue;
      if (const Fault fault = eraseDesignated(joined, 10)) return fault;
    }
    if (positionIn(chosen.table(), 0) != 0) closeUpDropped();
    return {};
  }

  // The counts must be lowered while the zeros still stand in their groups, as afterwards nothing
  // tells whose curve was lost. Counts 2 and 3 over 11, 0, 12, 13, 0 become 1 and 2 over 11, 12,
  // 13. An old element can end with a count of 0.
  void closeUpDropped() {
    const Table<Element> curves = news().table();
    const Element* next = curves.begin();
    for (int& pieces : pieceCounts().table()) {
      const Element* end = next + std::min<std::ptrdiff_t>(pieces, curves.end() - next);
      pieces -= static_cast<int>(std::count(next, end, 0));
      next = end;
    }
    int kept = 0;
    tassin(0, curves.data(), 1, curves.size(), curves.data(), kept);
    news().truncate(kept);
    listState = NewListState::Shortened;
  }

  const Element designation_;
  const void* const base_;
  WorkArrayDescriptor& pieceCountList_;
  WorkArrayDescriptor& newList_;
  ScopedDescriptor loopSizes_, senses_;
  WorkingCopy copy_;
  Leftovers made_;
  Element workPlane_ = 0;
  bool newsKept_ = false;
  LogicalByte closed_ = 0;
  int error_ = 0;
};

}  // namespace

// A return of 0 can come with a nonzero `error`: that is the warning that some loop had faults,
// and the lists are valid. If both the work and the cleaning up fail, the step is that of the
// cleaning up, but the status that of the work.
int sovser(const Element& primitive, const void* base, WorkArrayDescriptor& pieceCounts, WorkArrayDescriptor& news,
           int& listState, int& error) {
  pieceCounts = news = {.start = 0, .kind = EntryKind::Bits32};
  ProfileJoin join{primitive, base, pieceCounts, news};
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return join.run(); });
  // Done here and not left to the destructor, because a failure to clean up must still turn the
  // result into an error.
  const Fault cleanUp = join.cleanUp();
  listState = join.listState;
  if (fault || cleanUp) {
    CallerArray<Element>{base, news}.release();
    return Report::stepAndError("SOVSER;", error)
        .fail(cleanUp ? cleanUp.step : fault.step, fault ? fault.status : cleanUp.status);
  }
  join.keepNews();
  error = join.warning;
  return 0;
}

int sovdcd(const Element& copy, const void* base, WorkArrayDescriptor& curves, WorkArrayDescriptor& pieceCounts,
           WorkArrayDescriptor& loopSizes, WorkArrayDescriptor& senses, int& error) {
  const Report report = Report::stepAndError("SOVDCD;", error);

  curves = loopSizes = senses = {.start = 0, .kind = EntryKind::Bits32};
  pieceCounts = {.capacity = 1, .kind = EntryKind::Bits32};
  const Element primitive = elementOf(copy);
  if (primitive == 0) return report.fail(1, Status::WrongType);
  ScopedList<Element> olds;
  int indirections = 0;
  if (sorcpf(primitive, Indirections::Count, platform::data, olds, indirections, error) != 0) return report.fail(2);
  // The parents of the copy must be reached directly; the counts below are taken from the old
  // elements as listed.
  if (indirections != 0) return report.fail(3, Status::BadMode);

  CallerArray<int> counts{base, pieceCounts};
  if (!counts.resizeUncleared(olds.size())) return report.fail(4, Status::NoMemory);
  std::transform(olds.entries().begin(), olds.entries().end(), counts.begin(), pieceCountOf);

  ScopedDescriptor groupSizes;
  int profile = 1;
  if (platform::dcdfcs(copy, profile, DecoderOption::AsStored, base, loopSizes, curves, senses, groupSizes, error) != 0)
    return report.fail(5);
  // The decoder leaves each start one below the first entry, while the readers of these lists
  // expect the first entry itself. The piece counts were filled here and need no shift.
  for (WorkArrayDescriptor* list : {&loopSizes, &curves, &senses}) ++list->start;
  return report.ok();
}

// Hands each loop its own stretch of the parallel arrays: sizes 4 and 3 give the offsets 0 and 4.
// A size is checked against what remains before it is used, and in the end the sizes must add up
// to `count`. Faults in a loop do not stop the work; they only set the warning in `error`.
int sovwra(Element* curves, const int& count, const int*, const int&, const int* loopSizes, const int& loopCount,
           const int* senses, const LogicalByte& closed, Element& workPlane, Element* chosen, int* cleared,
           int& error) {
  const Report report = Report::stepAndError("SOVWRA;", error);

  WorkArray<int> marks;
  if (!marks.assign(count, 0)) return report.fail(1, Status::NoMemory);
  int passed = 0;
  bool faulty = false;
  for (int size : Table<const int>{loopSizes, loopCount}) {
    int faultCount = 0;
    if (size < 0 || size > count - passed) return report.fail(2, Status::BadMode);
    if (sovran(curves + passed, size, senses + passed, closed, workPlane, chosen + passed, cleared + passed,
               marks.data() + passed, faultCount, error) != 0)
      return report.fail(2);
    faulty = faulty || faultCount > 0;
    passed += size;
  }
  if (passed != count) return report.fail(2, Status::BadMode);
  error = faulty ? kProfileHasFaults : 0;
  return 0;
}

int sovran(Element* curves, const int& count, const int*, const LogicalByte& closed, Element& workPlane,
           Element* chosen, int* cleared, int* marks, int& faultCount, int& error) {
  faultCount = 0;
  std::fill_n(cleared, count, 0);
  std::fill_n(marks, count, 0);
  LoopJoin join{{curves, count}, holdsTrue(closed)};
  return Report::stepAndError("SOVRAN;", error).finish(join.run(workPlane, chosen, faultCount));
}

// Replaces each curve by a placed copy and erases the unplaced one. If it fails at the third of
// four curves, the first two entries are already placed and the last is not, so the caller must
// treat the list as changed whatever the result.
int sovd34(const Element& primitive, Element* curves, const int& count, int& error) {
  const Report report = Report::stepAndError("SOVD34;", error);

  const Element element = elementOf(primitive);
  if (element == 0) return report.fail(1, Status::WrongType);
  const auto* stored = blockOf(element, Block::Placement).record<platform::Placement>();
  if (!stored) return report.fail(2, WireStatus::Unreadable);
  // Taken by value, so that the loop, which creates and erases elements, does not read through a
  // pointer into a block.
  const platform::Placement placement = *stored;

  for (Element& entry : Table<Element>{curves, count}) {
    const Element curve = elementOf(entry);
    if (curve == 0) return report.fail(3, Status::WrongType);
    ProvisionalElement image;
    if (dplccv(curve, placement, image.out(), error) != 0) return report.fail(4);
    if (platform::mbueff(curve, error) != 0) return report.fail(5);
    // The copy is kept only now that the curve it replaces is gone; on the earlier returns it is
    // still provisional.
    entry = designationOf(image.keep());
    if (entry == 0) return report.fail(6, Status::WrongType);
  }
  return report.ok();
}

}  // namespace yelt
