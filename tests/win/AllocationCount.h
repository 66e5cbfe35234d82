// Counts the heap allocations (operator new) that this program makes on one thread while a scope
// lives: for the checks that a hot path (an animation tick) allocates nothing. Allocations of
// system DLLs (GDI+, user32) go to their own heaps and are not seen.
#pragma once

#include <windows.h>

class ScopedAllocationCount {
 public:
  ScopedAllocationCount();  // counts the calling thread's allocations from now on
  ~ScopedAllocationCount();
  ScopedAllocationCount(const ScopedAllocationCount&) = delete;
  ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;
  long Count() const;  // allocations so far
};

// Makes this thread's allocations fail (throw std::bad_alloc) from the `after`-th one on while
// the scope lives (0: the very next one): for the paths that must survive an allocation failure.
class ScopedFailingAllocations {
 public:
  explicit ScopedFailingAllocations(long after);
  ~ScopedFailingAllocations();
  ScopedFailingAllocations(const ScopedFailingAllocations&) = delete;
  ScopedFailingAllocations& operator=(const ScopedFailingAllocations&) = delete;
};
