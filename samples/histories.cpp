/*
 * Builds histories as flat word lists in prefix order: the total number of words, then operators
 * before their operands, with ranks as leaves. Larger histories come from joining smaller ones,
 * whose count words are dropped on the way.
 */
#include "samples/histories.h"

#include <random>

#include "history/records/history_block.h"
#include "standin/entities/model.h"

namespace yelt::samples {
namespace {

HistoryWords randomTree(int first, int last, std::mt19937& random) {
  if (first == last) return leaf(first);
  const int code = 1 + static_cast<int>(random() % 6);
  // The split lies between first and last - 1, so neither side is empty. The left tree is built in
  // a statement of its own because the evaluation order of arguments is not fixed, and a seed must
  // give the same tree everywhere.
  const int split = first + static_cast<int>(random() % (last - first));
  const HistoryWords left = randomTree(first, split, random);
  return operation(code, left, randomTree(split + 1, last, random));
}

}  // namespace

HistoryWords leaf(int rank) { return {2, static_cast<std::int16_t>(rank)}; }

HistoryWords operation(int code, const HistoryWords& left, const HistoryWords& right) {
  HistoryWords words{static_cast<std::int16_t>(left.size() + right.size()), HistoryWord::operation(code)};
  for (const HistoryWords* operand : {&left, &right})
    for (std::size_t i = 1; i < operand->size(); ++i) words.push_back((*operand)[i]);
  return words;
}

HistoryWords oneSidedHistory(int leafCount, int code) {
  // Three leaves give 6, op, op, 1, 2, 3. The count word overwrites the first of the operators, so
  // one fewer than the leaves remains. At least one leaf is needed.
  HistoryWords words(leafCount, HistoryWord::operation(code));
  words.front() = static_cast<std::int16_t>(2 * leafCount);
  for (int rank : oneTo(leafCount)) words.push_back(static_cast<std::int16_t>(rank));
  return words;
}

HistoryWords randomHistory(int leafCount, unsigned seed) {
  std::mt19937 random{seed};
  return randomTree(1, leafCount, random);
}

Element solidWithHistory(const HistoryWords& words) {
  const Element solid = standin::create(ElementType::Solid);
  standin::setBlock(solid, Block::History, words);
  return solid;
}

}  // namespace yelt::samples
