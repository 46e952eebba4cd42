/*
 * Decodes the profile of a primitive into new curves and matches them, group by group, with the
 * old elements they came from. `soddcd` does this in one pass: it notes the pieces expected of
 * each old element, decodes, then uses up pieces and curves in step. `sodccv` goes on to merge
 * each group into a single element, `sodrep` pairs such a list with the parents of a primitive,
 * and `sodecl` runs the two in turn. New curves are guarded from the moment they are decoded, so
 * that a failure at a later step does not leave them behind.
 */
#include "history/reevaluation/decoding.h"

#include <algorithm>
#include <numeric>

#include "history/reevaluation/decoded_profile.h"
#include "history/reevaluation/replacement.h"
#include "history/wires/curves.h"
#include "history/wires/merging.h"
#include "support/class_report.h"
#include "support/scope_exit.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace reevaluation;
using namespace wires;

// A member has no extent when both its limits are 0, not when they are merely equal: a conic from
// 0 to 0 has none, one from 0 to 1.5 has some. The step of the fault tells which kind of member
// lacked its block.
Fault checkExtent(Element member, bool& hasExtent) {
  const int type = typeOf(member);
  const BlockView block = blockOf(member, type == ElementType::ConicEdge ? Block::Header : Block::Range);
  if (!block)
    return {type == ElementType::CurveEdge ? 11 : type == ElementType::ConicEdge ? 12 : 13, Status::MissingBlock};
  if (type == ElementType::ConicEdge) {
    const auto conic = block.read<platform::ConicData>(0);
    hasExtent = conic.start != 0 || conic.end != 0;
  } else {
    // The range of a curve starts with two arc numbers, which are not to be compared as a real.
    hasExtent = type == ElementType::LineEdge ? block.read<Vec2>(0) != Vec2{} : block.read<std::int64_t>(0) != 0;
  }
  return {};
}

class ProfileDecoding {
 public:
  struct Outputs {
    CallerArray<int> curves, senses, loops, pieceCounts;
  };

  ProfileDecoding(int mode, Element designation, Outputs outputs)
      : mode_(mode), designation_(designation), out_(outputs) {}

  Fault run() {
    if (const Fault fault = readOldElements()) return fault;
    if (const Fault fault = decodeProfiles()) return fault;
    if (!out_.curves.reserve(decoded_.size())) return {3, Status::NoMemory};
    for (int n : olds_.numbers())
      if (const Fault fault = standInFor(n)) return fault;
    // Each decoded curve must belong to some old element. A remainder means that the pieces were
    // counted otherwise than the host did, and the guard on the new curves is still in force at
    // this point.
    if (curvesUsed_ != decoded_.size()) return {10, Status::BadMode};
    made_.dismiss();
    return {};
  }

 private:
  static constexpr int kIntact = 2;
  static constexpr int kHasShrunkMember = 1;

  int& piecesOf(int n) { return out_.pieceCounts[n]; }
  // The one list holds the piece counts of all old elements and then their conditions. With 3 old
  // elements the condition of the second is entry 5.
  int& conditionOf(int n) { return out_.pieceCounts[olds_.size() + n]; }

  Fault readOldElements() {
    const Element primitive = elementOf(designation_);
    if (primitive == 0) return {1, Status::WrongType};
    int indirections = 0;
    if (sorcpf(primitive, Indirections::Keep, platform::data, parents_, indirections, error_) != 0) return {2, error_};
    // `olds_` is a part of the storage of `parents_`, which must therefore live as long and not be
    // filled again.
    olds_ = keepOnly(parents_.entries(), [](Element parent) { return isWire(typeOf(parent)); });

    if (!out_.pieceCounts.assign(2 * std::int64_t{olds_.size()}, 0)) return {3, Status::NoMemory};
    if (!expectedTypes_.reserve(olds_.size())) return {23, Status::NoMemory};
    for (int n : olds_.numbers())
      if (const Fault fault = expectPiecesOf(n)) return fault;
    return {};
  }

  // Members without extent give no piece, but mark the composite curve so that it is not kept. A
  // line, a shrunk line and an arc give 2 pieces, the types Line and Curve, and condition 1. The
  // types of all old elements follow each other in one list, so this must be called in the order
  // of `olds_`.
  Fault expectPiecesOf(int n) {
    conditionOf(n) = kIntact;
    if (const int type = typeOf(olds_[n]); type != ElementType::CompositeCurve) {
      piecesOf(n) = 1;
      return expectedTypes_.append(type) ? Fault{} : Fault{24, Status::NoMemory};
    }
    for (Element member : chainOf(olds_[n], Chain::Members)) {
      bool hasExtent = false;
      if (const Fault fault = checkExtent(member, hasExtent)) return fault;
      if (!hasExtent) {
        conditionOf(n) = kHasShrunkMember;
        continue;
      }
      ++piecesOf(n);
      if (!expectedTypes_.append(typeOf(member) == ElementType::LineEdge ? ElementType::Line : ElementType::Curve))
        return {25, Status::NoMemory};
    }
    return {};
  }

  /// The profiles come from the last down, which is the order of their elements among the parents. What the decoder
  /// writes back after the first profile is the number of profiles; it may write it back on every call, so each later
  /// call is given a copy.
  Fault decodeProfiles() {
    const int option = mode_ < DecodingMode::AsStored ? DecoderOption::Simplest : DecoderOption::AsStored;
    int profile = subtypeOf(elementOf(designation_)) == PrimitiveType::Sweep ? kLastProfile : 1;
    do {
      const bool first = out_.loops.empty();
      DecodedProfile decoded;
      int asked = profile;
      if (!decoded.decode(designation_, first ? profile : asked, option, error_)) return {first ? 4 : 17, error_};
      // Guarded before the appending, which may fail for lack of memory and would then leave the
      // curves without an owner.
      made_.watch(decoded.curves.entries());
      if (!decoded_.appendAll(decoded.curves.entries())) return {18, Status::NoMemory};
      if (!out_.senses.appendAll(decoded.senses.entries())) return {19, Status::NoMemory};
      if (!groupSizes_.appendAll(decoded.groupSizes.entries())) return {20, Status::NoMemory};
      // The number of profiles is written once, ahead of the first profile. Two profiles, the last
      // with a loop of 4 and the first with loops of 4 and 3, give 2, 1, 4, 2, 4, 3.
      if ((first && !out_.loops.append(profile)) || !out_.loops.append(decoded.loopSizes.size()) ||
          !out_.loops.appendAll(decoded.loopSizes.entries()))
        return {first ? 21 : 22, Status::NoMemory};
    } while (--profile > 0);
    return {};
  }

  // Takes the next pieces and their curves off the running lists, so the old elements must come in
  // order. A composite curve of 3 pieces with group sizes 1, 1, 1 can be kept if the types agree;
  // with sizes 2, 1, 1 there are 4 curves for 3 pieces, and the new curves are listed.
  Fault standInFor(int n) {
    const int pieces = piecesOf(n);
    if (pieces > groupSizes_.size() - piecesUsed_) return {5, Status::BadMode};
    const Table<int> sizes = groupSizes_.table().slice(piecesUsed_ + 1, pieces);
    const Table<int> types = expectedTypes_.table().slice(piecesUsed_ + 1, pieces);
    const int count = std::accumulate(sizes.begin(), sizes.end(), 0);
    // One new curve may stand for all the pieces; it is compared with the first of them.
    const bool mayKeep =
        mode_ % 10 == DecodingMode::KeepOld && (count == 1 || count == pieces) && conditionOf(n) == kIntact;
    if (count < 0 || count > decoded_.size() - curvesUsed_) return {mayKeep ? 6 : 10, Status::BadMode};
    const Table<Element> curves = decoded_.table().slice(curvesUsed_ + 1, count);
    piecesUsed_ += pieces;
    curvesUsed_ += count;

    const auto isGone = [](Element curve) { return elementOf(curve) == 0; };
    if (mayKeep && std::any_of(curves.begin(), curves.end(), isGone)) return {count == 1 ? 14 : 26, Status::WrongType};
    if (mayKeep && (count == 1 ? hasType(curves[1], types[1]) : haveTypes(curves, types))) return keepOld(n, curves);
    // From here on the entry counts listed curves and no longer expected pieces, which is why the
    // old value was read and used up before.
    piecesOf(n) = count;
    return out_.curves.appendAll(curves) ? Fault{} : Fault{3, Status::NoMemory};
  }

  static bool hasType(Element curve, int type) { return typeOf(elementOf(curve)) == type; }

  /// The loop may run against a composite curve.
  static bool haveTypes(Table<const Element> curves, Table<const int> types) {
    return std::equal(curves.begin(), curves.end(), types.begin(), hasType) ||
           std::equal(curves.begin(), curves.end(), std::make_reverse_iterator(types.end()), hasType);
  }

  // The old element takes one entry in place of all its duplicates, whose senses stay listed.
  // After three curves have given way to one composite curve, `curves` has one entry for them and
  // `senses` still three.
  Fault keepOld(int n, Table<const Element> duplicates) {
    const bool single = duplicates.size() == 1;
    for (Element curve : duplicates)
      if (const Fault fault = eraseDesignated(curve, single ? 14 : 7)) return fault;
    const Element designation = designationOf(olds_[n]);
    if (designation == 0) return {single ? 16 : 9, Status::WrongType};
    piecesOf(n) = 1;
    return out_.curves.append(designation) ? Fault{} : Fault{3, Status::NoMemory};
  }

  const int mode_;
  const Element designation_;
  Outputs out_;
  ScopedList<Element> parents_;
  Table<Element> olds_;
  WorkArray<int> expectedTypes_;  ///< one for each piece: a plain curve, or a member that has some extent
  WorkArray<int> groupSizes_;     ///< likewise
  WorkArray<Element> decoded_;
  Leftovers made_;
  int piecesUsed_ = 0;
  int curvesUsed_ = 0;
  int error_ = 0;
};

}  // namespace

int soddcd(const int& mode, const Element& primitive, const void* base, WorkArrayDescriptor& curves,
           WorkArrayDescriptor& senses, WorkArrayDescriptor& loops, WorkArrayDescriptor& pieceCounts, int& error) {
  // The lists are emptied and given their entry size first, because the arrays built on them below
  // rely on both.
  curves = senses = loops = pieceCounts = {.kind = EntryKind::Bits32};
  ProfileDecoding decoding{mode, primitive, {{base, curves}, {base, senses}, {base, loops}, {base, pieceCounts}}};
  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return decoding.run(); });
  return Report::stepAndError("SODDCD;", error).finish(fault);
}

// `soddcd` cleans up after its own failure, so then only the list is released. Once it has
// succeeded, the new curves are this routine's to erase until the merge is through.
int sodccv(const Element& primitive, const void* base, WorkArrayDescriptor& elements, int& error) {
  const Report report = Report::stepAndError("SODCCV;", error);

  CallerArray<Element> list{base, elements};
  ScopedDescriptor senses, loops, counts;
  if (soddcd(DecodingMode::KeepOld, primitive, base, elements, senses, loops, counts, error) != 0) {
    list.release();
    return report.fail(1);
  }
  // Until the list is handed over, however the work ends, the new curves in it go with it. The old elements in the
  // list have the primitive for a dependant, and stay.
  ScopeExit undo{[&] {
    eraseUnused(list.table());
    list.release();
  }};
  const Table<int> pieceCounts = CallerArray<int>{base, counts}.table();
  int count = list.size();
  // Only the first half of the list holds counts, hence the division by 2. The merge works in
  // place and sets `count` to the number of entries left.
  if (sodwcc(list.data(), count, pieceCounts.data(), pieceCounts.size() / 2, error) != 0) return report.fail(2);
  list.truncate(count);
  undo.dismiss();
  return report.ok();
}

int sodrep(const ProfilePair* pairs, const int& pairCount, Element* news, const int& newCount, const void* base,
           WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error) {
  const Report report = Report::stepAndError("SODREP;", error);

  WorkArray<int> codes;
  // One code for each new element, all the same, since no element here lacks a partner on either
  // side.
  if (!codes.assign(newCount, PairingCode::Both)) return report.fail(1, Status::NoMemory);
  if (parentCountOf(lastPrimitiveOf(pairs, pairCount)) > newCount) return report.fail(2, Status::BadMode);
  if (sovrep(1, pairs, pairCount, codes.data(), news, newCount, base, oldSide, newSide, error) != 0)
    return report.fail(2);
  return report.ok();
}

int sodecl(const ProfilePair* pairs, const int& pairCount, const void* base, WorkArrayDescriptor& oldSide,
           WorkArrayDescriptor& newSide, int& error) {
  const Report report = Report::stepAndError("SODECL;", error);
  return report.unlessOutOfMemory([&] {
    const Element primitive = lastPrimitiveOf(pairs, pairCount);
    if (primitive == 0) return report.fail(1, Status::WrongType);
    if (typeOf(primitive) != ElementType::Primitive) return report.fail(2, Status::WrongType);
    // A primitive without a profile is a success with nothing done: both side lists are left as
    // they came.
    if (!standsOnProfile(subtypeOf(primitive))) return report.ok();

    ScopedList<Element> news;
    if (sodccv(pairs[pairCount - 1].primitive, platform::data, news, error) != 0) return report.fail(3);
    // This guard is never dismissed, so it acts after a success too, on the new curves that the
    // pairing has not put to use. It is declared after `news` and thus ends before that list does.
    Leftovers unlinked;
    unlinked.watch(news.entries());
    if (sodrep(pairs, pairCount, news.entries().data(), news.size(), base, oldSide, newSide, error) != 0)
      return report.fail(4);
    return report.ok();
  });
}

}  // namespace yelt
