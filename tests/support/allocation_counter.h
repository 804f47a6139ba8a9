#pragma once
// Counts every operator new of the program that links this file (it replaces the global
// operator new and delete), for benchmarks that show a steady loop allocates nothing.
#include <cstddef>

namespace testing_support {

// Allocations through operator new since the program started.
size_t HeapAllocations();

// Allocations from construction to Count().
class AllocationCounter {
public:
  AllocationCounter() : start(HeapAllocations()) {}
  size_t Count() const { return HeapAllocations() - start; }

private:
  size_t start;
};

}  // namespace testing_support
