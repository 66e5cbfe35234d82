// The test program's global operator new, which counts while a ScopedAllocationCount is alive.
#include "tests/win/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Plain globals: thread_local storage may itself allocate on first use under MinGW.
std::atomic<DWORD> gCountedThread{0};
std::atomic<long> gCount{0};
std::atomic<DWORD> gFailingThread{0};
std::atomic<long> gFailAfter{0};

}  // namespace

void* operator new(std::size_t size) {
  // Zero in gCountedThread matches no running thread, so nothing is counted outside a scope. A
  // request that fails below is already counted.
  if (gCountedThread.load(std::memory_order_relaxed) == GetCurrentThreadId()) ++gCount;
  // The thread test comes first so that other threads don't use up the allowance. fetch_sub
  // returns the old value: with 2 set, two allocations see 2 and 1 and pass, and the third sees 0
  // and throws.
  if (gFailingThread.load(std::memory_order_relaxed) == GetCurrentThreadId() &&
      gFailAfter.fetch_sub(1) <= 0)
    throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

ScopedAllocationCount::ScopedAllocationCount() {
  // Reset before the thread is named, since from then on its allocations add to the count.
  gCount = 0;
  gCountedThread = GetCurrentThreadId();
}

ScopedAllocationCount::~ScopedAllocationCount() { gCountedThread = 0; }

long ScopedAllocationCount::Count() const { return gCount.load(); }

ScopedFailingAllocations::ScopedFailingAllocations(long after) {
  gFailAfter = after;
  gFailingThread = GetCurrentThreadId();
}

ScopedFailingAllocations::~ScopedFailingAllocations() { gFailingThread = 0; }
