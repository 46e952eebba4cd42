/*
 * Fits the profile curves of a revolution to its axis and exchanges the changed ones among the
 * primitive's parents. The last pair's primitive is copied and decoded into curves, and a parallel
 * list of origins tells which parent each curve came from. The fitting routines receive both
 * lists, and pairUp turns the result into the codes and the old and new lists that sovrap walks.
 * The pairs' primitives get their new parents at that point and not before, and then the form of
 * the profile is written to each. The copy and the axis line are temporary and are given up
 * however the work ends.
 */
#include "history/reevaluation/turned_profile.h"

#include <algorithm>
#include <utility>

#include "history/forms/listings.h"
#include "history/records/primitive_geometry.h"
#include "history/reevaluation/decoded_profile.h"
#include "history/reevaluation/joining.h"
#include "history/reevaluation/profile_plane.h"
#include "history/reevaluation/replacement.h"
#include "history/wires/axis_proximity.h"
#include "history/wires/curves.h"
#include "history/wires/merging.h"
#include "history/wires/primitive_copies.h"
#include "support/class_report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace reevaluation;
using namespace wires;

// The status when an open profile would lose curves and the caller has not allowed it.
constexpr int kWouldLoseCurves = 398;

/// The third field of a revolution's profile list.
enum ProfileForm { Open = 0, ClosedOnAxis = 1, ClosedOffAxis = 2 };

class TurnedProfile {
 public:
  TurnedProfile(Table<const ProfilePair> pairs, bool removalAllowed) : pairs_(pairs), removalAllowed_(removalAllowed) {}
  TurnedProfile(const TurnedProfile&) = delete;
  TurnedProfile& operator=(const TurnedProfile&) = delete;
  /// Whatever way the work ends, the copy and the axis go; cleanUp() tells how their erasure went.
  ~TurnedProfile() { (void)cleanUp(); }

  // The order is fixed: decode needs the copy, the fitting needs the axis and the decoded curves,
  // and pairUp needs curves that have already been carried back.
  Fault run(const void* base, WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide) {
    primitive_ = lastPrimitiveOf(pairs_.data(), pairs_.size());
    if (primitive_ == 0) return {7, Status::WrongType};
    if (const Fault fault = copy_.make(primitive_, 1, 44)) return fault;
    if (const Fault fault = makeAxis()) return fault;
    if (const Fault fault = decode()) return fault;
    if (const Fault fault = holdsTrue(closed_) ? fitClosed() : fitOpen()) return fault;
    if (const Fault fault = carryBack()) return fault;
    if (const Fault fault = pairUp()) return fault;
    // The mode matters only when neither a curve nor a parent is left. Otherwise the relinking
    // happens anyway, and through it a new order of unchanged elements reaches the primitives.
    if (sovrap(kAlwaysRelink, pairs_.data(), pairs_.size(), codes_.data(), news_.data(), olds_.data(), news_.size(),
               olds_.size(), base, oldSide, newSide, error_) != 0)
      return {37, error_};
    return recordForm();
  }

  // Tries both erasures before it looks at either status; a failure with the copy is the one told
  // first. The axis number is set to 0 on the way, so that the destructor's call does not erase
  // the line a second time.
  Fault cleanUp() {
    const int copyStatus = copy_.erase();
    const Fault axisFault = axis_ != 0 ? eraseDesignated(std::exchange(axis_, 0), 0) : Fault{};
    if (copyStatus != Status::Ok) return {-1, copyStatus};
    return axisFault ? Fault{-2, axisFault.status} : Fault{};
  }

 private:
  Table<Element> curves() { return decoded_.curves.entries(); }

  // The axis is read from the primitive's parameters, in whose frame the copy lies, so the curves
  // can be compared with it directly. The direction is an offset: the point (1, 0, 0) and the
  // direction (0, 0, 1) give a line from there to (1, 0, 1).
  Fault makeAxis() {
    double point[4] = {}, direction[4] = {};
    if (soclp2(primitive_, Block::Parameters, GeometricItem::Point, 1, point, error_) != 0) return {2, error_};
    if (soclp2(primitive_, Block::Parameters, GeometricItem::Direction, 1, direction, error_) != 0) return {3, error_};
    return makeLine(Vec3::from(point), Vec3::from(point) + Vec3::from(direction), 4, axis_, platform::defln2);
  }

  Fault decode() {
    int profile = 1, indirections = 0;
    if (!decoded_.decode(copy_.designation(), profile, DecoderOption::AsStored, error_)) return {8, error_};
    made_.watch(curves());
    // The origins and the pairing are laid out for a single loop.
    if (decoded_.loopSizes.size() > 1) return {9, WireStatus::Unsuitable};

    StoredProfile stored;
    if (!stored.read(primitive_, error_)) return {10, error_};
    closed_ = stored.closed;
    if (sorcpf(primitive_, Indirections::Omit, platform::data, parents_, indirections, error_) != 0)
      return {11, error_};

    // A parent contributes as many entries as it has pieces, each holding its number: piece counts
    // of 1, 3 and 1 give 1, 2, 2, 2, 3. If the total differs from the number of curves, curves
    // would be ascribed to the wrong parents, so the work stops.
    CallerArray<int> origins = origins_.array();
    if (!origins.reserve(curves().size())) return {12, Status::NoMemory};
    for (int n : oneTo(parents_.size()))
      if (!origins.resize(origins.size() + pieceCountOf(parents_.entries()[n]), n)) return {12, Status::NoMemory};
    if (origins.size() != curves().size()) return {12, WireStatus::Unsuitable};
    // This comes last because pieceCountOf above takes element numbers.
    return toDesignations(parents_.entries()) ? Fault{} : Fault{13, Status::WrongType};
  }

  Fault fitOpen() {
    const int before = curves().size();
    prxvge(modelTolerance(), axis_, platform::data, decoded_.curves, decoded_.senses, decoded_.groupSizes, origins_,
           closed_, error_);
    if (error_ != 0) return {14, error_};
    // The count is compared before prxvdr runs, so that any lines it adds cannot hide a loss.
    // After a refusal here the pairs' primitives still have their former parents.
    if (curves().size() < before && !removalAllowed_) return {15, kWouldLoseCurves};
    prxvdr(axis_, platform::data, decoded_.curves, decoded_.senses, decoded_.groupSizes, origins_, closed_, error_);
    made_.watch(curves());
    return error_ == 0 ? Fault{} : Fault{17, error_};
  }

  // The number of curves on the axis, none or one, decides the form that recordForm writes; more
  // than one is refused.
  Fault fitClosed() {
    int onAxis = 0;
    prxvg2(modelTolerance(), axis_, platform::data, decoded_.curves, decoded_.senses, decoded_.groupSizes, origins_,
           onAxis, error_);
    if (error_ != 0) return {18, error_};
    if (onAxis > 1) return {19, WireStatus::Unsuitable};
    form_ = onAxis == 1 ? ClosedOnAxis : ClosedOffAxis;
    return {};
  }

  // Curves of an unmoved copy already lie where they belong. Otherwise sovd34 works on the list
  // itself, which is watched again because its entries may have changed.
  Fault carryBack() {
    if (isCopiedUnmoved(primitive_)) return {};
    const int failed = sovd34(pairs_.back().primitive, curves().data(), curves().size(), error_);
    made_.watch(curves());
    return failed ? Fault{45, error_} : Fault{};
  }

  // Parents without a curve are listed first, as losses; then the curves follow in order, one step
  // for each run of equal origins. With three parents and the origins 2, 2, 3, 0 the codes are 0,
  // 1, 1, -1: the first parent goes, the other two are paired, and the last curve is a gain.
  Fault pairUp() {
    const Table<int> origins = origins_.entries();
    const Table<Element> parents = parents_.entries();
    if (!codes_.reserve(curves().size() + parents.size())) return {21, Status::NoMemory};
    if (!news_.reserve(curves().size())) return {22, Status::NoMemory};
    if (!olds_.reserve(parents.size())) return {23, Status::NoMemory};

    for (int n : parents.numbers())
      if (const Fault fault = memtab(n, origins.data(), origins.size()) ? Fault{} : add(parents[n], 0)) return fault;
    // Curves of origin 0 are taken one at a time, since they have no common parent to be joined
    // for.
    for (int first = 1, size = 0; origins.has(first); first += size) {
      const int origin = origins[first];
      size = 1;
      while (origin != 0 && origins.has(first + size) && origins[first + size] == origin) ++size;
      if (const Fault fault =
              origin == 0 ? add(0, curves()[first]) : pairRun(parents[origin], curves().slice(first, size)))
        return fault;
    }
    return {};
  }

  // A run with as many curves as the parent has pieces leaves the parent in place: the curves are
  // erased as duplicates, and the parent goes into both lists, which sovrap passes over without a
  // record. A shorter run is merged into one new element, as when two pieces remain of a composite
  // curve of three. A longer one is refused.
  Fault pairRun(Element old, Table<const Element> run) {
    const Element element = elementOf(old);
    const bool composite = typeOf(element) == ElementType::CompositeCurve;
    if (run.size() > pieceCountOf(element)) return {composite ? 34 : 35, WireStatus::Unsuitable};
    if (run.size() == pieceCountOf(element)) {
      for (Element duplicate : run)
        if (const Fault fault = eraseDesignated(duplicate, composite ? 26 : 42)) return fault;
      return add(old, old);
    }

    ScopedList<Element> part;
    if (!part.array().appendAll(run)) return {28, Status::NoMemory};
    // The merging works on element numbers while the lists here hold designations, hence a
    // conversion on either side. The result is watched before its count is checked, so that a
    // refusal does not leave it untracked.
    if (!toElements(part.entries())) return {29, Status::WrongType};
    if (soecon(MergeMode::Chains, platform::data, part, error_) != 0) return {30, error_};
    if (!toDesignations(part.entries())) return {32, Status::WrongType};
    made_.watch(part.entries());
    if (part.size() != 1) return {31, WireStatus::Unsuitable};
    // A composite curve that the axis has cut in two is replaced once; its other part is a gain.
    return add(positionIn(olds_.table(), old) == 0 ? old : 0, part.entries()[1]);
  }

  /// Either may be 0.
  Fault add(Element old, Element fresh) {
    // The code tells sovrap which lists to advance, so it must go in together with just the
    // entries that it announces. None of the callers gives 0 for both.
    const int code = old == 0 ? PairingCode::NewOnly : fresh == 0 ? PairingCode::OldOnly : PairingCode::Both;
    const bool added = codes_.append(code) && (old == 0 || olds_.append(old)) && (fresh == 0 || news_.append(fresh));
    return added ? Fault{} : Fault{21, Status::NoMemory};
  }

  // The list written is whether the profile is closed, the number of new parents, and the form: 1,
  // 5, 1 for a closed profile of five parents with one on the axis, or 0, 4, 0 for an open one of
  // four. sovrap may have exchanged entries of news_, but not altered their number.
  Fault recordForm() {
    const int count = news_.size();
    for (const ProfilePair& pair : pairs_) {
      const Element primitive = elementOf(pair.primitive);
      if (primitive == 0) return {46, Status::WrongType};
      if (socmp2(primitive, 1, 1, error_) != 0) return {38, error_};
      if (socmp1(primitive, holdsTrue(closed_), &count, form_, error_) != 0) return {41, error_};
    }
    return {};
  }

  const Table<const ProfilePair> pairs_;
  const bool removalAllowed_;
  // An element number, whereas the pairs hold designations.
  Element primitive_ = 0;
  WorkingCopy copy_;
  Element axis_ = 0;
  Leftovers made_;
  DecodedProfile decoded_;
  DecodedProfile::List origins_;  ///< for each curve the number of its parent; 0 for a closing line
  ScopedList<Element> parents_;
  LogicalByte closed_ = 0;
  ProfileForm form_ = Open;
  // Filled through add(), which keeps the codes in step with the two lists below.
  WorkArray<int> codes_;
  WorkArray<Element> news_, olds_;
  int error_ = 0;
};

}  // namespace

// Running out of memory during the work becomes a fault of step 0. The clean-up is called here,
// and not left to the destructor, so that its failure can be reported; a fault of the work itself
// takes precedence.
int sofuva(const ProfilePair* pairs, const int& pairCount, const int& removalAllowed, const void* base,
           WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error) {
  TurnedProfile profile{{pairs, pairCount}, removalAllowed != 0};
  const Fault fault =
      unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return profile.run(base, oldSide, newSide); });
  const Fault cleanUp = profile.cleanUp();
  return Report::stepAndError("SOFUVA ", error).finish(fault ? fault : cleanUp);
}

}  // namespace yelt
