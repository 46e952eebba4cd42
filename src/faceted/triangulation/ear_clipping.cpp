#include "faceted/triangulation/ear_clipping.h"

#include <deque>
#include <optional>

#include "faceted/triangulation/box_tree.h"

namespace yelt::triangulation {
namespace {

/// One side of an ear. Its direction is turned so that the ear lies to its left.
struct Side {
  Side(Vec2 from, Vec2 to, int sign) : origin(from), direction(sign * (to - from)), span(length(to - from)) {}

  /// How far a point lies on the ear's side.
  double depthOf(Vec2 point) const { return cross(direction, point - origin) / span; }
  bool keepsOut(const Rectangle& box, double margin) const {
    return cross(direction, box.leftmost(direction) - origin) < -margin * span;
  }

  Vec2 origin;
  Vec2 direction;
  double span;
};

struct Triangle {
  Side in;   ///< to the tip
  Side out;  ///< from the tip
  Side base;
};

class EarClipper {
 public:
  EarClipper(const std::vector<Corner>& corners, int sign, const EarTolerances& tolerances)
      : corners_(corners.data(), static_cast<int>(corners.size())),
        sign_(sign),
        tolerances_(tolerances),
        links_(corners.size() + 1),
        remaining_(corners_.size()) {
    if (remaining_ >= kLeastForTree)
      tree_.emplace(remaining_, [&](int item) { return Rectangle::at(corners[item].point); });
    for (int corner : corners_.numbers()) {
      links_[corner] = {corner > 1 ? corner - 1 : remaining_, corner < remaining_ ? corner + 1 : 1, State::Waiting};
      waiting_.push_back(corner);
    }
  }

  Clipping run(int stopAt) {
    Clipping clipping;
    clipping.ears.reserve(remaining_);
    while (remaining_ >= 3 && !waiting_.empty()) {
      const int tip = waiting_.front();
      waiting_.pop_front();
      const Ear ear{links_[tip].before, tip, links_[tip].after};
      if (canBeCut(ear)) {
        if (std::ssize(clipping.ears) + 1 == stopAt) break;
        cut(ear);
        clipping.ears.push_back(ear);
      } else {
        links_[tip].state = State::Refused;
      }
    }
    for (int corner : corners_.numbers()) {
      if (links_[corner].state == State::Cut) continue;
      clipping.rest.push_back(corner);
      clipping.refused.push_back(links_[corner].state == State::Refused);
    }
    return clipping;
  }

 private:
  /// Below this many corners a walk round those that remain costs less than a search of the tree.
  static constexpr int kLeastForTree = 64;

  enum class State { Waiting, Refused, Cut };
  struct Link {
    int before;
    int after;
    State state;
  };

  // The corner after the tip is the next that the round meets, and the one before it the last.
  void cut(const Ear& ear) {
    Link& before = links_[ear.before];
    Link& after = links_[ear.after];
    if (after.state == State::Refused) waiting_.push_front(ear.after);
    if (before.state == State::Refused) waiting_.push_back(ear.before);
    before = {before.before, ear.after, State::Waiting};
    after = {ear.before, after.after, State::Waiting};
    links_[ear.tip].state = State::Cut;
    --remaining_;
  }

  bool canBeCut(const Ear& ear) {
    const Vec2 before = corners_[ear.before].point, tip = corners_[ear.tip].point, after = corners_[ear.after].point;
    const Triangle triangle{{before, tip, sign_}, {tip, after, sign_}, {after, before, sign_}};
    return hasLongSides(triangle) && isClearlyConvex(triangle) && (remaining_ == 3 || !isBlocked(ear, triangle));
  }

  bool hasLongSides(const Triangle& triangle) {
    for (double span : {triangle.in.span, triangle.out.span, triangle.base.span}) {
      if (span > tolerances_.shortest.value) continue;
      tolerances_.shortest.suggest(0.8 * span);
      return false;
    }
    return true;
  }

  bool isClearlyConvex(const Triangle& triangle) {
    const double doubleArea = cross(triangle.in.direction, triangle.base.origin - triangle.in.origin);
    const double height = std::abs(doubleArea) / std::max(triangle.in.span, triangle.base.span);
    if (height > tolerances_.flattest.value) return doubleArea > 0;
    tolerances_.flattest.suggest(height);
    return false;
  }

  // Which corners are tested, and in what order, does not matter: every corner in the bounds is seen, or else the
  // search stops at the first that blocks, and then blocks() has nothing to suggest.
  bool isBlocked(const Ear& ear, const Triangle& triangle) {
    const Rectangle bounds = Rectangle::at(triangle.in.origin)
                                 .with(triangle.out.origin)
                                 .with(triangle.base.origin)
                                 .widened(tolerances_.flattest.value);
    const auto blocker = [&](int corner) {
      return bounds.overlaps(Rectangle::at(corners_[corner].point)) && blocks(corner, ear, triangle);
    };

    // On a retry any corner in the bounds that just misses a side may lower the suggestion, so all must be seen.
    const bool seesAll = tolerances_.flattest.suggested > tolerances_.clearance;
    if (!tree_) {
      bool blocked = false;
      for (int corner = links_[ear.after].after; corner != ear.before; corner = links_[corner].after) {
        if (!blocker(corner)) continue;
        if (!seesAll) return true;
        blocked = true;
      }
      return blocked;
    }

    if (seesAll) {
      bool blocked = false;
      tree_->any([&](const Rectangle& box) { return box.overlaps(bounds); },
                 [&](int item) {
                   blocked = blocker(item + 1) || blocked;
                   return false;
                 });
      return blocked;
    }

    const double margin = 2 * tolerances_.clearance;
    const auto reaches = [&](const Rectangle& box) {
      return box.overlaps(bounds) && !triangle.base.keepsOut(box, margin) && !triangle.in.keepsOut(box, margin) &&
             !triangle.out.keepsOut(box, margin);
    };
    return tree_->any(reaches, [&](int item) { return blocker(item + 1); });
  }

  bool blocks(int corner, const Ear& ear, const Triangle& triangle) {
    const auto [point, vertex] = corners_[corner];
    if (links_[corner].state == State::Cut || vertex == corners_[ear.before].vertex ||
        vertex == corners_[ear.tip].vertex || vertex == corners_[ear.after].vertex)
      return false;
    for (const Side* side : {&triangle.in, &triangle.out, &triangle.base}) {
      const double depth = side->depthOf(point);
      if (depth > -tolerances_.clearance) continue;
      if (-depth > tolerances_.clearance) tolerances_.flattest.suggest(-depth);
      return false;
    }
    return true;
  }

  Table<const Corner> corners_;
  int sign_;
  EarTolerances tolerances_;
  std::vector<Link> links_;  ///< by corner number
  std::deque<int> waiting_;  ///< in the order in which the round meets them
  int remaining_;
  std::optional<BoxTree> tree_;  ///< of the corners of a long contour
};

}  // namespace

bool refine(RetryTolerance& shortest, RetryTolerance& flattest, double fraction, double finest) {
  bool changed = false;
  for (RetryTolerance* tolerance : {&shortest, &flattest}) {
    const double finer = std::max(finest, fraction * tolerance->suggested);
    changed = changed || finer != tolerance->value;
    tolerance->value = finer;
  }
  return changed;
}

Clipping clipEars(const std::vector<Corner>& corners, int sign, const EarTolerances& tolerances, int stopAt) {
  return EarClipper{corners, sign, tolerances}.run(stopAt);
}

}  // namespace yelt::triangulation
