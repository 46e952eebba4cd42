/*
 * Stores, finds and deletes the numbered blocks of an element, each a vector of 64-bit units.
 * Every write ends in defdes(), which ajodes() enters for a number not yet in use and moddes() for
 * one that is. The addresses that adresc() and adres1() give point into the block's own vector, so
 * they must not outlive it.
 */
#include "platform/entities.h"
#include "standin/answers.h"
#include "standin/entities/model.h"
#include "standin/state.h"
#include "support/block_view.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using standin::answer;

namespace {

constexpr int kBlockExists = 203;

// Null stands for an unknown element as well as for a missing block; callers that must tell them
// apart look up the element themselves.
std::vector<std::uint64_t>* findBlock(Element element, int number) {
  standin::Entity* const found = standin::find(element);
  return found ? found->blocks.find(number) : nullptr;
}

}  // namespace

int adresc(const Element& element, const int& block, void*& bytes, int& units) {
  std::vector<std::uint64_t>* found = findBlock(element, block);
  bytes = found ? found->data() : nullptr;
  units = found ? static_cast<int>(found->size()) : 0;
  return !found;
}

int adres1(const Element& element, const int& block, std::int64_t& address, int& units) {
  void* bytes = nullptr;
  const int missing = adresc(element, block, bytes, units);
  address = missing ? 0 : dataAddressOf(bytes);
  return missing;
}

int defdes(const Element& element, const int& block, const int& units, const void* words, int& error) {
  if (!standin::find(element)) return answer(Status::WrongType, error);
  // Has to come before the size is computed, where a negative count would turn into a huge
  // unsigned one.
  if (units < 0) return answer(Status::BadArgument, error);
  // Rewriting a block at its own length needs no room.
  const std::vector<std::uint64_t>* existing = findBlock(element, block);
  // A refusal comes before anything is written, so the old block keeps its contents.
  if ((!existing || std::ssize(*existing) != units) && !standin::mayAllocate()) return answer(Status::NoMemory, error);
  standin::setBlockBytes(element, block, words, std::size_t{kUnitBytes} * units);
  return answer(Status::Ok, error);
}

int ajodes(const Element& element, const int& block, const int& units, const void* words, int& error) {
  // An unknown element has no block either, so it passes on to defdes(), which answers WrongType;
  // in moddes() it ends as MissingBlock.
  return findBlock(element, block) ? answer(kBlockExists, error) : defdes(element, block, units, words, error);
}

int moddes(const Element& element, const int& block, const int& units, const void* words, int& error) {
  return findBlock(element, block) ? defdes(element, block, units, words, error) : answer(Status::MissingBlock, error);
}

int supdes(const Element& element, const int& block, int& error) {
  if (!findBlock(element, block)) return answer(Status::MissingBlock, error);
  standin::entity(element).blocks.erase(block);
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
