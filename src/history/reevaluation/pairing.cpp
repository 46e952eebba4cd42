/*
 * Finds the primitives of a set that use a profile, and narrows them to those that match a given
 * primitive in kind, curves, placement and axis. `sopapa` runs a CandidateSearch, which walks the
 * set once, makes a record for each candidate and adds its parents to two lists kept in step.
 * `sopaco` runs a Pairing, which calls `sopapa` with the profile as its own partners, reads the
 * parents of each candidate back through its record, and compares the two Stances. Results gather
 * in local arrays and reach the caller's lists only when the work behind them has succeeded.
 */
#include "history/reevaluation/pairing.h"

#include <algorithm>
#include <cmath>

#include "history/forms/listings.h"
#include "history/records/primitive_geometry.h"
#include "history/scoped_list.h"
#include "history/short_list.h"
#include "history/wires/curves.h"
#include "platform/workspaces.h"
#include "support/element_stack.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace reevaluation;
using namespace wires;

template <class T>
bool storeShortList(T* base, WorkArrayDescriptor& list, const WorkArray<T>& values) {
  // Sizing has to succeed first, since the copy below writes all the values without a check of its
  // own.
  if (!sizeShortList(base, list, values.size())) return false;
  std::copy(values.begin(), values.end(), entriesOfShortList<T>(base, list).begin());
  return true;
}

class CandidateSearch {
 public:
  CandidateSearch(Table<const Element> profile, Table<const Element> partners)
      : profile_(profile), partners_(partners) {}

  Fault run() {
    const Element start = profile_[1];
    if (start == 0) return {5, Status::BadMode};
    // The set is walked as a ring: it ends on coming back to `start`, on a 0, or when `lecisu`
    // fails. The walk begins with the element after `start`, so `start` itself is not examined.
    for (Element element = start; platform::lecisu(element, element) == 0 && element != start && element != 0;) {
      const int type = typeOf(element);
      if (type == ElementType::Solid && !solids_.append(element)) return {4, Status::NoMemory};
      if (const Fault fault = type == ElementType::Primitive ? consider(element) : Fault{}) return fault;
    }
    // The stack is created with the first candidate, so it is still missing here when no primitive
    // without indirections shares an element with the profile.
    if (!records) return {5, Status::BadMode};
    return findSolids();
  }

  int warning() const {
    // With both flags set the sum is -3; with neither it is 0.
    return otherElements_ * SharingWarning::OtherElements + indirection_ * SharingWarning::Indirection;
  }

  ElementStack<CandidateRecord> records;
  WorkArray<Element> mapped, own;

 private:
  Fault consider(Element primitive) {
    int indirections = 0, error = 0;
    if (sorcpf(primitive, Indirections::Count, platform::data, parents_, indirections, error) != 0) return {1, error};
    const Table<Element> parents = parents_.entries();
    const auto isShared = [this](Element parent) { return memtab(parent, profile_.data(), profile_.size()) != 0; };
    // Tested before the indirections, so that only a primitive that does use the profile raises
    // that warning.
    if (std::none_of(parents.begin(), parents.end(), isShared)) return {};
    if (indirections > 0) {
      indirection_ = true;
      return {};
    }

    // The offset is taken before the parents are added. After two candidates with 3 and 4 parents
    // the third gets offset 7, and its parents start at entry 8 of both lists. The solid stays 0
    // until `findSolids`.
    const CandidateRecord record{primitive, 0, own.size(), parents.size()};
    for (Element parent : parents) {
      const int position = positionIn(profile_, parent);
      otherElements_ = otherElements_ || position == 0;
      // Each parent adds one entry to both lists, which is what lets a single offset and count
      // serve for the two.
      if (!mapped.append(position == 0 ? parent : partners_[position]) || !own.append(parent))
        return {2, Status::NoMemory};
    }
    return (records || records.create()) && records.push(record) ? Fault{} : Fault{3, Status::StackFault};
  }

  /// Of several solids that share a primitive the last in the set wins.
  Fault findSolids() {
    // Solids can come after their primitives in the walk, so they are matched only when the whole
    // set has been seen.
    for (CandidateRecord& record : records.entries()) {
      for (Element solid : solids_)
        if (rankAmongParents(solid, record.primitive) != 0) record.solid = solid;
      // A candidate that is no parent of any solid in the set fails the whole search, not just its
      // own record.
      if (record.solid == 0) return {6, Status::BadTopology};
    }
    return {};
  }

  const Table<const Element> profile_, partners_;
  ScopedList<Element> parents_;
  WorkArray<Element> solids_;
  bool otherElements_ = false;
  bool indirection_ = false;
};

/// What two primitives must have in common, beyond their kind and their profile.
struct Stance {
  platform::Placement placement;  ///< the identity for a primitive that has none
  TurningAxis axis;
  platform::LineData axisLine;

  Fault readPlacement(Element primitive, int step) {
    int placed = 0, error = 0;
    return soclmp(primitive, placed, placement, error) == 0 ? Fault{} : Fault{step, error};
  }

  // Takes three check numbers: `firstStep` and the one after it for the two reads in `readAxis`,
  // and `lineStep` for making the line.
  Fault readAxisLine(Element revolution, int firstStep, int lineStep) {
    if (const Fault fault = readAxis(revolution, firstStep, axis)) return fault;
    double range[platform::kRangeUnits];
    int error = 0;
    if (platform::ptptln(axis.point, axis.point + axis.direction, range, axisLine, error) != 0)
      return {lineStep, error};
    return {};
  }

  bool isPlacedLike(const Stance& other) const {
    constexpr double kRounding = 1e-15;
    const Table<const double> mine = Table<const platform::Placement>{&placement, 1}.as<const double>();
    const Table<const double> theirs = Table<const platform::Placement>{&other.placement, 1}.as<const double>();
    // Compared number by number with an absolute tolerance, so a shift of 1e-12 in one entry
    // already makes two placements differ.
    return std::equal(mine.begin(), mine.end(), theirs.begin(),
                      [](double a, double b) { return std::abs(a - b) <= kRounding; });
  }

  // Drops the point onto the axis line and measures how far it moved. Needs `readAxisLine` to have
  // succeeded before.
  bool hasOnAxis(const Vec3& point) const {
    Vec3 foot;
    platform::xptln(point, axisLine, foot);
    return distance(point, foot) <= pointTolerance();
  }
};

class Pairing {
 public:
  Fault run(Element designation) {
    primitive_ = elementOf(designation);
    if (primitive_ == 0) return {1, Status::WrongType};
    if (typeOf(primitive_) != ElementType::Primitive) return {2, Status::BadMode};
    if (const Fault fault = readPrimitive()) return fault;

    ElementStack<CandidateRecord> records;
    ShortList mapped, own;
    const Table<Element> profile = profile_.entries();
    // The profile is passed as its own partners, so `mapped` comes out equal to `own`, and only
    // `own` is read below. Success is judged by the return value, since the error word may then
    // hold a warning.
    if (sopapa(profile.data(), profile.data(), profile.size(), records.out(), &mapped.base, mapped.descriptor,
               &own.base, own.descriptor, error_) != 0)
      return {8, error_};
    int count = 0;
    if (!records.count(count)) return {9, Status::StackFault};

    // A primitive that is not among the candidates has no solid to name, and stands for its own partner.
    ProfilePair last{designation, designation};
    for (const CandidateRecord& record : records.entries()) {
      if (record.primitive == primitive_) {
        // The given primitive is only noted here and added after the loop, because
        // `lastPrimitiveOf` relies on its pair being the last.
        last.partner = designationOf(record.solid);
        if (last.partner == 0) return {10, Status::WrongType};
      } else if (const Fault fault = consider(record, own.entries().slice(record.offset + 1, record.count))) {
        // Entries count from 1 and the offset tells how many come before: offset 3 with count 4
        // gives entries 4 to 7.
        return fault;
      }
    }
    return pairs.append(last) ? Fault{} : Fault{18, Status::NoMemory};
  }

  WorkArray<ProfilePair> pairs;

 private:
  bool isRevolution() const { return subtypeOf(primitive_) == PrimitiveType::Vase; }

  Fault readPrimitive() {
    int indirections = 0;
    // Indirections are kept in the profile but not counted, so here they do not make the primitive
    // be passed over.
    if (sorcpf(primitive_, Indirections::Keep, platform::data, profile_, indirections, error_) != 0) return {3, error_};
    if (const Fault fault = stance_.readPlacement(primitive_, 4)) return fault;
    return isRevolution() ? stance_.readAxisLine(primitive_, 5, 7) : Fault{};
  }

  /// The order of the curves matters to a revolution only.
  bool isSameProfile(Table<const Element> other) {
    const Table<Element> profile = profile_.entries();
    const auto liesWithin = [](Table<const Element> some, Table<const Element> all) {
      return std::all_of(some.begin(), some.end(), [&](Element one) { return memtab(one, all.data(), all.size()); });
    };
    if (other.size() != profile.size()) return false;
    if (isRevolution()) return std::equal(profile.begin(), profile.end(), other.begin());
    // Both directions are needed even at equal sizes: with a, a, b against a, b, c the first lies
    // within the second, but c is not in the first.
    return liesWithin(profile, other) && liesWithin(other, profile);
  }

  Fault compareStance(Element candidate, bool& same) {
    Stance other;
    if (const Fault fault = other.readPlacement(candidate, 13)) return fault;
    // Placement is settled first; the axes are read and compared only for revolutions whose
    // placements agree.
    same = stance_.isPlacedLike(other);
    if (!same || !isRevolution()) return {};

    int parallel = 0;
    if (const Fault fault = other.readAxisLine(candidate, 14, 17)) return fault;
    if (platform::ynvovv(3, &stance_.axis.direction.x, &other.axis.direction.x, parallel, error_) != 0)
      return {16, Status::WrongType};
    // Parallel axes may still lie apart, so the point of each must also fall on the line of the
    // other, within the point tolerance.
    same = parallel == 1 && stance_.hasOnAxis(other.axis.point) && other.hasOnAxis(stance_.axis.point);
    return {};
  }

  Fault consider(const CandidateRecord& record, Table<const Element> profile) {
    if (typeOf(record.primitive) != ElementType::Primitive) return {11, Status::WrongType};
    int state = 0;
    // The tests that only look at stored data come first. A primitive that fails one is left out
    // without an error, whereas a failed read in `compareStance` ends the whole pairing.
    if (subtypeOf(record.primitive) != subtypeOf(primitive_) ||
        needsNoCatchingUp(sovrfc(record.primitive, state, error_)) || !isSameProfile(profile))
      return {};
    bool same = false;
    if (const Fault fault = compareStance(record.primitive, same)) return fault;
    if (!same) return {};

    const ProfilePair pair{designationOf(record.primitive), designationOf(record.solid)};
    if (pair.primitive == 0) return {19, Status::WrongType};
    if (pair.partner == 0) return {20, Status::WrongType};
    if (sorstr(record.solid, record.primitive, error_) != 0) return {21, error_};
    return pairs.append(pair) ? Fault{} : Fault{18, Status::NoMemory};
  }

  Element primitive_ = 0;
  ScopedList<Element> profile_;
  Stance stance_;
  int error_ = 0;
};

}  // namespace

int sopapa(const Element* profile, const Element* partners, const int& count, int& stack, Element* mappedBase,
           WorkArrayDescriptor& mapped, Element* ownBase, WorkArrayDescriptor& own, int& error) {
  const Report report = Report::stepAndError("SOPAPA;", error);

  stack = 0;
  // Handle and descriptors are reset before any check, so an early failure leaves the caller with
  // empty lists and no stack.
  mapped = own = {.capacity = 1, .kind = EntryKind::Bits32};
  if (count < 1) return report.ok();

  CandidateSearch search{{profile, count}, {partners, count}};
  if (const Fault fault = search.run()) return report.fail(fault);
  if (!storeShortList(mappedBase, mapped, search.mapped) || !storeShortList(ownBase, own, search.own)) {
    // When the second list cannot be stored the first may already be filled, so it is given back
    // before failing.
    CallerArray<Element>{mappedBase, mapped}.release();
    return report.fail(2, Status::NoMemory);
  }
  // The stack passes to the caller only now that both lists are stored; on each failure above the
  // handle stays 0.
  stack = search.records.handOver();
  // Returns 0 with a negative error word when there is a warning, so a caller must not take a
  // nonzero error word for a failure.
  error = search.warning();
  return 0;
}

int sopaco(const Element& designation, ProfilePair* base, WorkArrayDescriptor& pairs, int& error) {
  const Report report = Report::stepAndError("SOPACO;", error);

  pairs = {.capacity = 1, .kind = EntryKind::Bits64};
  Pairing pairing;
  if (const Fault fault = pairing.run(designation)) return report.fail(fault);
  return storeShortList(base, pairs, pairing.pairs) ? report.ok() : report.fail(18, Status::NoMemory);
}

}  // namespace yelt
