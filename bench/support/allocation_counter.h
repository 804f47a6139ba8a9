#pragma once
// Counts every operator new of a benchmark program (this file's source replaces the global
// operator new and delete), for benchmarks that show a steady loop allocates nothing. Linked into
// the benchmarks only, so test binaries keep the standard allocator.
#include <cstddef>

namespace bench_support {

// Allocations through operator new (and CountForeignAllocation) since the program started.
size_t HeapAllocations();
// For libraries with their own allocator hooks (Bullet, Detour) that bypass operator new.
void CountForeignAllocation();

// Allocations from construction to Count().
class AllocationCounter {
public:
  AllocationCounter() : start(HeapAllocations()) {}
  size_t Count() const { return HeapAllocations() - start; }

private:
  size_t start;
};

}  // namespace bench_support
