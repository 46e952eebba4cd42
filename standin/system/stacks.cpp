/*
 * Keeps stacks of fixed-size entries, each stack named by an integer handle. They live in a
 * Registry that belongs to the current model, so a reset drops them all. A stack's entries lie end
 * to end in one byte vector, numbered from 1 at the bottom. inipil must come first to give the
 * handle, and finpil ends it. The functions with an error word wrap the others and reduce their
 * answers to 0 or 1.
 */
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/system.h"
#include "standin/control.h"
#include "standin/state.h"
#include "standin/system/registry.h"
#include "support/status.h"

namespace yelt::platform {
namespace {

constexpr int kBadStack = 1;
constexpr int kNoSuchEntry = 2;
constexpr int kNoRoom = 2;  ///< a push without room, when a host tells it from a missing stack

struct Stack {
  std::size_t entryBytes;
  std::vector<std::byte> bytes;

  int count() const { return static_cast<int>(bytes.size() / entryBytes); }
  // With entries of 8 bytes, entry 3 starts at byte 16. Numbers outside 1 to count() give null,
  // which callers turn into kNoSuchEntry.
  std::byte* entry(int k) { return k >= 1 && k <= count() ? &bytes[(k - 1) * entryBytes] : nullptr; }
};

standin::Registry<Stack>& stacks() { return standin::current<standin::Registry<Stack>>(); }

// A missing stack and a missing entry become the same status here, so the caller can no longer
// tell them apart.
int withErrorWord(int answer, int& error, int status = Status::StackFault) {
  error = answer == 0 ? Status::Ok : status;
  return answer != 0;
}

}  // namespace

int inipil(const int& entryBytes, int& stack) {
  stack = 0;
  // The handle is already 0 at this point, so after a failure it names no stack.
  if (entryBytes < 1 || !standin::mayAllocate()) return kBadStack;
  stack = stacks().add({static_cast<std::size_t>(entryBytes), {}});
  ++standin::live().stacks;
  return 0;
}

int empile(const int& stack, const void* entry) {
  Stack* found = stacks().find(stack);
  if (!found) return kBadStack;
  // Permission is asked only when the vector is full: a new stack asks at its first push, while a
  // push into spare capacity cannot be refused.
  if (found->bytes.size() == found->bytes.capacity() && !standin::mayAllocate())
    return standin::edgeAnswers().pushWithoutRoomAnswersTwo ? kNoRoom : kBadStack;
  if (standin::edgeAnswers().stacksMoveOnPush) {
    std::vector<std::byte> moved;
    // The new block is obtained while the old one is still held, so the address must change.
    // Reserving the extra entry lets the insert below fit without a second move.
    moved.reserve(found->bytes.size() + found->entryBytes);
    moved.assign(found->bytes.begin(), found->bytes.end());
    found->bytes.swap(moved);
  }
  const auto* first = static_cast<const std::byte*>(entry);
  found->bytes.insert(found->bytes.end(), first, first + found->entryBytes);
  return 0;
}

int depile(const int& stack, void* entry) {
  Stack* found = stacks().find(stack);
  if (!found) return kBadStack;
  // Copies the top entry out before the vector shrinks. An empty stack asks for entry 0, which
  // does not exist.
  if (lecpil(stack, found->count(), entry) != 0) return kNoSuchEntry;
  found->bytes.resize(found->bytes.size() - found->entryBytes);
  return 0;
}

int lecpil(const int& stack, const int& k, void* entry) {
  Stack* found = stacks().find(stack);
  if (!found) return kBadStack;
  if (!found->entry(k)) return kNoSuchEntry;
  std::memcpy(entry, found->entry(k), found->entryBytes);
  return 0;
}

int modpil(const int& stack, const int& k, const void* entry) {
  Stack* found = stacks().find(stack);
  if (!found) return kBadStack;
  if (!found->entry(k)) return kNoSuchEntry;
  // memmove, since the entry given may overlap the stack's own bytes, reached through accpil.
  std::memmove(found->entry(k), entry, found->entryBytes);
  return 0;
}

int infpil(const int& stack, int& count) {
  const Stack* found = stacks().find(stack);
  count = found ? found->count() : 0;
  return found ? 0 : kBadStack;
}

int accpil(const int& stack, void*& entries) {
  Stack* found = stacks().find(stack);
  // The pointer lasts only until a push reallocates the vector or the stack is removed.
  entries = found ? found->bytes.data() : nullptr;
  return found ? 0 : kBadStack;
}

int finpil(int& stack) {
  // A countdown of 3 fails the third release from now, and 0 fails none. The stack that was
  // refused stays alive and keeps its handle.
  if (int& countdown = standin::edgeAnswers().failedStackRelease; countdown > 0 && --countdown == 0) return kBadStack;
  if (!stacks().remove(stack)) return kBadStack;
  --standin::live().stacks;
  stack = 0;
  return 0;
}

int gusini(const int& entryBytes, int& stack, int& error) {
  return withErrorWord(inipil(entryBytes, stack), error, Status::NoMemory);
}
int guspus(const int& stack, const void* entry, int& error) { return withErrorWord(empile(stack, entry), error); }
int gusrea(const int& stack, const int& k, void* entry, int& error) {
  return withErrorWord(lecpil(stack, k, entry), error);
}
int gusinf(const int& stack, int& count, int& error) { return withErrorWord(infpil(stack, count), error); }
int gusend(int& stack, int& error) { return withErrorWord(finpil(stack), error); }

}  // namespace yelt::platform
