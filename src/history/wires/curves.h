// What the wire tools and the re-evaluation share: readable forms of the host's curves, and guards for new ones.
#pragma once

#include <optional>
#include <vector>

#include "platform/curves.h"
#include "support/elements.h"
#include "support/report.h"

namespace yelt::wires {

/// The statuses that only the routines on wires and profiles give.
namespace WireStatus {
inline constexpr int BadDesignation = 14;
inline constexpr int NotClosed = 15;
inline constexpr int Unreadable = 21;
inline constexpr int Unsuitable = 161;  ///< a profile that cannot be turned as it is
}  // namespace WireStatus

constexpr bool isEdge(int type) { return type >= ElementType::LineEdge && type <= ElementType::ConicEdge; }
constexpr bool isPlainCurve(int type) { return type == ElementType::Line || type == ElementType::Curve; }
constexpr bool isWire(int type) { return isPlainCurve(type) || type == ElementType::CompositeCurve; }

/// The edge of a line or curve element, 0 when it has none. Any other element stands for itself.
Element edgeBehind(Element element);
int memberCountOf(Element composite);
/// How many plain curves an element of a profile comes apart into.
int pieceCountOf(Element element);
int dependantCountOf(Element element);

struct Ends {
  Vec3 start;
  Vec3 end;

  /// As they come when the curve is run in a sense, 1 or -1.
  Ends inSense(int sense) const { return sense == -1 ? Ends{end, start} : *this; }
};

[[nodiscard]] bool readEnds(Element curve, Ends& ends, int& error);

/// The two blocks of a line edge.
struct Segment {
  platform::LineData line;
  double range[platform::kRangeUnits];
};

/// None for an element that is no line.
std::optional<Segment> segmentOf(Element element);

struct Conic {
  int kind;
  Table<const double> description;  ///< all of block 2, in place
  platform::ConicData data;
  platform::PlaneData plane;

  bool isCircular() const { return kind == platform::ConicData::kCircle; }
};

/// None for an element that is no conic.
std::optional<Conic> conicOf(Element element);

/// Makes a line and gives its designation. Its three checks are `firstStep` and the two after it.
Fault makeLine(const Vec3& from, const Vec3& to, int firstStep, Element& designation,
               decltype(platform::defln)& define = platform::defln);

/// Makes a plane for conics to lie on.
[[nodiscard]] bool makeSupportPlane(const platform::PlaneData& data, Element& plane, int& error);

/// Convert a list in place. They stop, with false, at an entry that is not in the model.
[[nodiscard]] bool toElements(Table<Element> designations);
[[nodiscard]] bool toDesignations(Table<Element> elements);

/// Erases what a designation names. The look-up is check `lookUpStep`, the erasure the one after it.
Fault eraseDesignated(Element designation, int lookUpStep);

constexpr bool bearsFaces(int type) {
  return type == ElementType::Face || type == ElementType::Volume || type == ElementType::Skin;
}

/// Erases an element; one that bears faces, with all that those alone use.
[[nodiscard]] bool eraseWhole(Element element, int& error);

/// Erases what the designations name, but for what something has come to depend on.
void eraseUnused(Table<const Element> designations);

/// Watches new elements, by their designations. At the end of the scope it erases those that are still there and that
/// nothing has come to depend on, so that no path leaves an orphan. Elements that it has no room to watch it erases at
/// once, before std::bad_alloc goes on: from the moment they are given to it, they are never left behind.
class Leftovers {
 public:
  Leftovers() = default;
  Leftovers(const Leftovers&) = delete;
  Leftovers& operator=(const Leftovers&) = delete;
  ~Leftovers();

  void watch(Element designation) { watch(Table<const Element>{&designation, 1}); }
  void watch(Table<const Element> designations);
  /// Room to watch `count` more, taken before they are made, so that watching them cannot fail.
  void reserve(int count) { designations_.reserve(designations_.size() + count); }
  /// Leaves them all to somebody else.
  void dismiss() { designations_.clear(); }

 private:
  std::vector<Element> designations_;
};

template <class T>
Table<T> tableOf(std::vector<T>& values) {
  return {values.data(), static_cast<int>(values.size())};
}

/// The first position of an element in a list; 0 when it is not there.
int positionIn(Table<const Element> list, Element element);

/// Closes up, in order, the entries that pass a test, and gives them.
template <class Test>
Table<Element> keepOnly(Table<Element> list, Test passes) {
  int kept = 0;
  for (Element entry : list)
    if (passes(entry)) list[++kept] = entry;
  return list.slice(1, kept);
}

}  // namespace yelt::wires
