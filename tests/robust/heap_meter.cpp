// The test program's operator new and delete count the heap bytes held, so each hostile case's
// peak can be checked, and a case that runs away is stopped before the machine runs out.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "robust/case_guard.h"

namespace robust_tests {
namespace {

std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

// Adds a new block to the live count and raises the peak if needed. When another thread changes
// gPeak first, the failed exchange reloads peak, and the loop ends once the stored peak is at
// least live.
void Held(void* p) {
  // Counts the block's usable size, which may exceed the request; Release subtracts the same
  // measure, so the two balance.
  const std::size_t live = gLive += malloc_usable_size(p);
  std::size_t peak = gPeak.load();
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  if (live > kHeapCeiling) {
    // The report writes straight to standard error without allocating, so it does not come back
    // into this function.
    ReportCurrentCase("holds more heap than the ceiling");
    std::abort();
  }
}

void* Allocate(std::size_t size, std::size_t alignment, bool nothrow) {
  // A zero size becomes 1 because malloc(0) may return null, which would look like a failure.
  // aligned_alloc gets a multiple of the alignment: 100 bytes at 64 become 128.
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size ? size : 1)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (!p) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  Held(p);
  return p;
}

// The size has to be read before free, while the block is still valid.
void Release(void* p) {
  if (!p) return;
  gLive -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

std::size_t PeakHeapBytes() { return gPeak.load(); }
// Starts from what is held now, not from zero, so a later peak includes memory that was already
// live at the reset.
void ResetHeapPeak() { gPeak = gLive.load(); }

}  // namespace robust_tests

using robust_tests::Allocate;
using robust_tests::Release;

// Alignment 0 takes the plain malloc branch.
void* operator new(std::size_t n) { return Allocate(n, 0, false); }
void* operator new[](std::size_t n) { return Allocate(n, 0, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a), false); }
void* operator new[](std::size_t n, std::align_val_t a) {
  return Allocate(n, std::size_t(a), false);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, std::size_t(a), true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, std::size_t(a), true);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size passed in is ignored, since Release asks the allocator.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
