// What the kernel answers when its own lists cannot grow. It replaces the global allocator, which is why it is a
// program of its own: the others keep the sanitizers' checks of new and delete.
#include <cstdlib>
#include <new>
#include <utility>

#include "history/forms/form_access.h"
#include "samples/solids.h"
#include "standin/entities/model.h"
#include "tests/fixture.h"

namespace {

constexpr int kLongList = 1100;
/// Only lists that long are refused, so the stand-in can go on answering.
constexpr std::size_t kLargeBytes = 1000 * sizeof(int);

int largeAllocationsBeforeRefusal = -1;

void* allocate(std::size_t bytes) noexcept {
  if (bytes >= kLargeBytes && largeAllocationsBeforeRefusal >= 0 && largeAllocationsBeforeRefusal-- == 0)
    return nullptr;
  return std::malloc(bytes + (bytes == 0));
}

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t bytes) {
  if (void* memory = allocate(bytes)) return memory;
  throw std::bad_alloc{};
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }

namespace yelt {
namespace {

class OutOfMemory : public HostTest {
 protected:
  /// Refuses the first long list that `succeeds` asks for, then the second, and so on, until a run is refused
  /// nothing. Each refused run must fail; gives how many were refused.
  template <class Attempt>
  static int refuseEachList(Attempt succeeds) {
    for (int granted = 0;; ++granted) {
      largeAllocationsBeforeRefusal = granted;
      const bool succeeded = succeeds();
      const bool refused = std::exchange(largeAllocationsBeforeRefusal, -1) < 0;
      EXPECT_NE(succeeded, refused) << "with " << granted << " lists granted";
      if (!refused) return granted;
    }
  }
};

TEST_F(OutOfMemory, TheFormsOfAForeignSolid) {
  const Element solid = standin::create(ElementType::ForeignSolid);
  for (int n = 0; n < kLongList; ++n) standin::appendToChain(Chain::ResolvedForms, solid, standin::create(253));
  standin::setBlock(standin::allElements().back(), Block::Header, std::vector<std::int64_t>(5));

  std::int64_t address = 0;
  int units = 0, parents = 0, forms = 0;
  EXPECT_GT(refuseEachList([&] {
              error = -1;
              const bool found = adrpso(solid, address, units, parents, forms, error);
              EXPECT_EQ(error, found ? 0 : 36);
              return found;
            }),
            0);
  EXPECT_EQ(forms, kLongList);
  EXPECT_EQ(takeReports(), Reports{});

  // Measuring its forms fails for want of memory, not as if it were no solid.
  int vertices = 0, edges = 0, loops = 0, faces = 0;
  largeAllocationsBeforeRefusal = 0;
  EXPECT_EQ(lrall0(solid, units, vertices, edges, loops, faces, error), 1);
  largeAllocationsBeforeRefusal = -1;
  EXPECT_EQ(error, 36);
  EXPECT_EQ(takeReports(), (Reports{{1, "LRALL0 ;"}}));

  // The last form's record is reached along the chain itself.
  EXPECT_EQ(refuseEachList([&] { return adrpel(solid, kLongList, address, units, error) != 0; }), 0);
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(OutOfMemory, ThePiecesOfBranchForms) {
  const samples::Bracket part = samples::bracket();
  for (int n = 0; n < kLongList; ++n) standin::addParent(part.shapeForm, standin::create(ElementType::Face));

  Element piece = 0;
  int ended = 0;
  EXPECT_GT(refuseEachList([&] {
              const bool answered = sofsib(part.solid, 0, piece, ended, error) == 0;
              EXPECT_EQ(takeReports(), (answered ? Reports{} : Reports{{36, "SOFSIB ;"}}));
              return answered;
            }),
            0);
  EXPECT_EQ(ended, 0);
  EXPECT_NE(piece, 0);
}

}  // namespace
}  // namespace yelt
