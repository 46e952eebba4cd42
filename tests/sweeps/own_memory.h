// The library's own allocations, through operator new, counted and failed one at a time.
#pragma once

#include <cstdint>

namespace yelt::sweeps {

/// Makes the n-th allocation that the library asks of operator new from now throw std::bad_alloc, once; 0 fails none.
/// Only allocations asked for by the library's own code count, not those of the stand-in or of the tests.
void failOwnAllocation(int n);
/// Whether the allocation chosen by failOwnAllocation() has been reached.
bool ownAllocationFailed();
/// How many the library has asked for so far.
std::int64_t ownAllocationCount();

}  // namespace yelt::sweeps
