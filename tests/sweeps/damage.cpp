#include "tests/sweeps/damage.h"

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <tuple>

#include "standin/entities/model.h"
#include "support/elements.h"

namespace yelt::sweeps {
namespace {

using samples::Words;
using Real = std::numeric_limits<double>;

constexpr std::int16_t kOddShorts[] = {0, 1, 2, 3, -1, -2, 255, 256, 0x4000, INT16_MAX, INT16_MIN, INT16_MIN + 1};
constexpr std::int32_t kOddInts[] = {0, 1, -1, 40000, 1 << 28, INT32_MAX, INT32_MIN};
/// None is a legal sag so fine that an honest mesh would take long.
constexpr double kOddReals[] = {0,
                                -1,
                                0.9,
                                7,
                                1e4,
                                1e9,
                                -1e20,
                                1e-12,
                                1e-300,
                                Real::quiet_NaN(),
                                1e150,
                                -1e300,
                                Real::max(),
                                Real::denorm_min(),
                                Real::infinity(),
                                -Real::infinity()};

class Vandal {
 public:
  explicit Vandal(unsigned seed) : random_(seed) {}

  // The standard fixes the output of mt19937 but not that of its distributions, hence the plain
  // remainder. `count` must not be 0.
  std::size_t below(std::size_t count) { return random_() % count; }

  template <class Range>
  auto& oneOf(Range& range) {
    return range[below(std::size(range))];
  }

  /// A few words are overwritten, or the end is cut off.
  void spoil(Words& words) {
    if (words.empty()) return;
    // The new size is below the old one, so at least one word goes, and the block may end up
    // empty.
    if (below(10) == 0) return words.resize(below(words.size()));
    // One way serves all the hits of a call. The last three of the ten ways share the default
    // case, so an odd double comes up three times in ten.
    const std::size_t way = below(kWays);
    for (std::size_t hits = 1 + below(3); hits > 0; --hits) spoilOneValue(samples::blockOf(words), way);
  }

  void spoil(platform::Placement& matrix) {
    Vec3* const columns[] = {&matrix.xAxis, &matrix.yAxis, &matrix.zAxis, &matrix.translation};
    Vec3& column = *oneOf(columns);
    // Copying one column over another makes two axes equal, or an axis equal to the translation.
    // The draw may name the same column again, which changes nothing.
    if (below(4) == 0)
      column = *oneOf(columns);
    else
      spoil(column);
  }

  void spoil(Vec3& vector) {
    double* const coordinates[] = {&vector.x, &vector.y, &vector.z};
    const double value = oneOf(kOddReals);
    if (below(3) == 0)
      vector = vector * value;
    else
      *oneOf(coordinates) = value;
  }

  /// Every sort of block is as likely, however many elements have one.
  void spoilBlock() {
    // The ordered map gives the sorts the same order in each run. Forty headers of one type and
    // subtype weigh as much as a single parameter block. The model must hold at least one such
    // block.
    std::map<std::tuple<int, int, int>, std::vector<Words*>> sorts;
    for (Element element : standin::allElements()) {
      standin::Entity& entity = standin::entity(element);
      for (int number : {Block::Header, Block::History, Block::Parameters, Block::FaceCounts})
        if (entity.blocks.contains(number))
          sorts[{entity.type, entity.subtype, number}].push_back(&entity.blocks[number]);
    }
    Words& block = *oneOf(std::next(sorts.begin(), below(sorts.size()))->second);
    spoil(block);
    block.shrink_to_fit();  // so that the sanitizer sees a read past the new end
  }

  void spoilMatrix(Inputs& inputs) {
    // Only a drawing has a view; the other roads read the element's own placement.
    const BlockView own = blockOf(inputs.element, Block::Placement);
    if (typeOf(inputs.element) == ElementType::Primitive) return spoil(*own.record<platform::Placement>());
    // The placement has two of the six chances, the four camera values one each.
    switch (below(6)) {
      case 0: return spoil(inputs.camera.eye);
      case 1: inputs.camera.tolerance = oneOf(kOddReals); return;
      case 2: {
        double& side = oneOf(inputs.camera.window);
        side = oneOf(kOddReals);
        return;
      }
      case 3: return spoil(inputs.camera.toView);
      default: return spoil(inputs.placement);
    }
  }

 private:
  static constexpr std::size_t kWays = 10;

  /// Half of the hits fall near the start, where the counts are.
  template <class T>
  T& anyValue(BlockView block) {
    constexpr std::size_t kHeadValues = 64 / sizeof(T);
    const Table<T> values = block.as<T>();
    const std::size_t count = values.size();
    // Table counts from 1. Of 100 doubles the first 8 are the head, and they take 1/2 + 1/2 *
    // 8/100 = 54% of the hits.
    return values[1 + static_cast<int>(below(below(2) ? count : std::min(count, kHeadValues)))];
  }

  void spoilOneValue(BlockView block, std::size_t way) {
    // The value of an assignment is drawn before its place.
    switch (way) {
      case 0: anyValue<std::int16_t>(block) = oneOf(kOddShorts); break;
      case 1: anyValue<std::uint16_t>(block) = static_cast<std::uint16_t>(below(12)); break;
      case 2: anyValue<std::uint16_t>(block) = static_cast<std::uint16_t>(random_()); break;
      case 3: anyValue<std::uint16_t>(block) += below(2) ? 1 : -1; break;
      case 4: anyValue<std::uint8_t>(block) ^= 1 << below(8); break;
      case 5: anyValue<std::int32_t>(block) = oneOf(kOddInts); break;
      // The shift runs from -2.00 to 1.99. The cast comes before the subtraction because an
      // unsigned 0 - 200 would wrap.
      case 6: anyValue<double>(block) += 0.01 * (static_cast<double>(below(400)) - 200); break;
      default: anyValue<double>(block) = oneOf(kOddReals);
    }
  }

  std::mt19937 random_;
};

}  // namespace

void damage(Inputs& inputs, int reads, unsigned seed) {
  // Stored data has the most ways to be wrong.
  constexpr int kWeighted[] = {Reads::Blocks, Reads::Blocks, Reads::Blocks, Reads::Blocks,  Reads::Tables,
                               Reads::Tables, Reads::Tables, Reads::Sag,    Reads::Matrices};
  Vandal vandal{seed};
  // Draws again until the target is allowed, so `reads` must name at least one of the four kinds.
  // With Blocks and Sag allowed, Blocks comes up four times in five.
  int target = 0;
  while ((target & reads) == 0) target = vandal.oneOf(kWeighted);

  if (target == Reads::Blocks)
    for (std::size_t blocks = 1 + vandal.below(3); blocks > 0; --blocks) vandal.spoilBlock();
  if (target == Reads::Matrices) vandal.spoilMatrix(inputs);
  if (target == Reads::Sag) (vandal.below(3) ? inputs.sag : inputs.step) = vandal.oneOf(kOddReals);
  // Two times in three a shape's table is spoiled, so `shapes` must not be empty when `reads`
  // includes Tables.
  if (target == Reads::Tables) vandal.spoil(vandal.below(3) ? vandal.oneOf(inputs.shapes).table : inputs.keptTable);
}

}  // namespace yelt::sweeps
