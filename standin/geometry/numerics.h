// The three numerical tools that the stand-in's geometry needs.
#pragma once

#include <array>
#include <cmath>

#include "platform/vec3.h"

namespace yelt::standin {

/// A polynomial's value with its first two derivatives.
struct ScalarJet {
  double value = 0;
  double first = 0;
  double second = 0;

  /// One step of Horner's rule.
  void push(double coefficient, double t) {
    second = second * t + 2 * first;
    first = first * t + value;
    value = value * t + coefficient;
  }
  /// The same step for the value and the first derivative alone.
  void pushSlope(double coefficient, double t) {
    first = first * t + value;
    value = value * t + coefficient;
  }
};

inline ScalarJet jetOf(const double* coefficients, int order, double t) {
  ScalarJet jet;
  for (int k = order - 1; k >= 0; --k) jet.push(coefficients[k], t);
  return jet;
}

/// The value and the first derivative alone, to the same bits as jetOf() gives them; `second` stays 0.
inline ScalarJet slopeOf(const double* coefficients, int order, double t) {
  ScalarJet jet;
  for (int k = order - 1; k >= 0; --k) jet.pushSlope(coefficients[k], t);
  return jet;
}

// Unrolled, the loop's own bookkeeping no longer outweighs the multiply and the add of each step.
inline double valueOf(const double* coefficients, int order, double t) {
  double value = 0;
#pragma GCC unroll 4
  for (int k = order - 1; k >= 0; --k) value = value * t + coefficients[k];
  return value;
}

struct GaussNode {
  double t;
  double weight;
};

/// The 12-point Gauss-Legendre rule on [0, 1]: exact up to degree 23, and to rounding on a quarter of a circle.
inline const std::array<GaussNode, 12>& gaussNodes() {
  static const auto nodes = [] {
    std::array<GaussNode, 12> rule{};
    constexpr int kCount = rule.size();
    for (int i = 0; i < kCount; ++i) {
      double x = std::cos(kPi * (i + 0.75) / (kCount + 0.5));
      double slope = 0;
      for (int newtonStep = 0; newtonStep < 8; ++newtonStep) {
        double legendre = 1, previous = 0;
        for (int n = 1; n <= kCount; ++n) {
          const double next = ((2 * n - 1) * x * legendre - (n - 1) * previous) / n;
          previous = legendre;
          legendre = next;
        }
        slope = kCount * (x * legendre - previous) / (x * x - 1);
        x -= legendre / slope;
      }
      rule[i] = {(1 - x) / 2, 1 / ((1 - x * x) * slope * slope)};
    }
    return rule;
  }();
  return nodes;
}

/// Calls `found(t)` wherever `function` passes between negative and not negative on [from, to]. It samples, then
/// bisects: two passages within a sixteenth of the range may go unseen.
template <class Function, class Found>
void forEachSignChange(double from, double to, Function function, Found found) {
  constexpr int kIntervals = 16;
  constexpr int kHalvings = 44;
  bool wasNegative = function(from) < 0;
  for (int i = 1; i <= kIntervals; ++i) {
    double low = from + (to - from) * (i - 1) / kIntervals;
    double high = from + (to - from) * i / kIntervals;
    if ((function(high) < 0) == wasNegative) continue;
    for (int halving = 0; halving < kHalvings; ++halving) {
      const double middle = (low + high) / 2;
      ((function(middle) < 0) == wasNegative ? low : high) = middle;
    }
    found((low + high) / 2);
    wasNegative = !wasNegative;
  }
}

}  // namespace yelt::standin
