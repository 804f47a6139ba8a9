/*
 * Replaces the global operator new and delete so that each allocation adds one to a shared counter
 * before malloc or aligned_alloc serves it. Frees leave the counter alone, so the difference
 * between two readings is the number of allocations made in between, not the memory still held.
 */
#include "bench/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations by static constructors before main count too. Relaxed order
// is enough: only the total matters, and no other data is published through it.
std::atomic<size_t> allocations{0};

void* Counted(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory here, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* CountedAligned(size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<size_t>(alignment);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
  // alignment 32 become 64.
  if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Out of line, all of them: inlined into callers, GCC takes malloc/free for a mismatch with new.
[[gnu::noinline]] void* operator new(size_t size) { return Counted(size); }
[[gnu::noinline]] void* operator new[](size_t size) { return Counted(size); }
[[gnu::noinline]] void* operator new(size_t size, std::align_val_t alignment) {
  return CountedAligned(size, alignment);
}
[[gnu::noinline]] void* operator new[](size_t size, std::align_val_t alignment) {
  return CountedAligned(size, alignment);
}
// free takes blocks from both malloc and aligned_alloc, so the forms below ignore size and
// alignment.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench_support {

size_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
void CountForeignAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace bench_support
