/*
 * Replaces the global operator new and delete with versions over the C allocator and adds one to a
 * shared counter for each new. The standard array forms forward to these, so they count too.
 * Deletes leave the counter alone: the difference of two readings is the number of allocations
 * between them.
 */
#include "helpers/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};

// Windows' C library frees aligned blocks with a function of their own.
#ifdef _WIN32
void* AlignedAlloc(std::size_t alignment, std::size_t size) { return _aligned_malloc(size, alignment); }
void AlignedFree(void* p) { _aligned_free(p); }
#else
void* AlignedAlloc(std::size_t alignment, std::size_t size) {
  // Rounds the size up to a multiple of the alignment, as aligned_alloc may require: 20 bytes at
  // 16 become 32.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void AlignedFree(void* p) { std::free(p); }
#endif
}  // namespace

namespace testhelpers {
long Allocations() { return allocations.load(); }
}  // namespace testhelpers

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like a failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  ++allocations;
  const std::size_t a = static_cast<std::size_t>(alignment);
  if (void* p = AlignedAlloc(a, size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { AlignedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { AlignedFree(p); }
