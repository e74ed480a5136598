#include "gfx/span.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gfx {
namespace {

bool fastPaths = true;

// Four pixels as one vector, so AND / OR / NOT spans run at memory speed without relying on
// the optimiser's choice to vectorise a scalar loop. Loads and stores go through memcpy, so
// rows need no particular alignment.
using Vec = Pixel __attribute__((vector_size(16)));
// Every function that takes or returns a Vec is internal to this file and built with the same
// flags, so the calling convention GCC warns about on targets without SSE2 is the same at both
// ends of every call.
#pragma GCC diagnostic ignored "-Wpsabi"

Vec Load(const Pixel* p) {
  Vec v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(Pixel* p, Vec v) { std::memcpy(p, &v, sizeof v); }
void StoreAligned(Pixel* p, Vec v) { std::memcpy(__builtin_assume_aligned(p, sizeof v), &v, sizeof v); }

// Runs rule over the span eight pixels (one pattern period) at a time, then the tail pixel by
// pixel. rule works on Pixel and on Vec alike.
template <bool UsesSource, class Rule>
void RunKernel(Pixel* dest, const Pixel* source, const TPatternRow& pattern, int count) {
  const Rule rule;
  const Vec p0 = Load(pattern.data()), p1 = Load(pattern.data() + 4);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const Vec s0 = UsesSource ? Load(source + i) : Vec{}, s1 = UsesSource ? Load(source + i + 4) : Vec{};
    Store(dest + i, rule(p0, s0, Load(dest + i)));
    Store(dest + i + 4, rule(p1, s1, Load(dest + i + 4)));
  }
  for (; i < count; ++i) dest[i] = rule(pattern[i % 8], UsesSource ? source[i] : 0, dest[i]);
}

struct SrcAnd {
  auto operator()(auto, auto s, auto d) const { return s & d; }
};
struct SrcPaint {
  auto operator()(auto, auto s, auto d) const { return s | d; }
};
struct DstInvert {
  auto operator()(auto, auto, auto d) const { return ~d & kPixelMask; }
};
struct MergeCopy {
  auto operator()(auto p, auto s, auto) const { return s & p; }
};
struct DestAndPattern {
  auto operator()(auto p, auto, auto d) const { return d & p; }
};
struct PatCopy {
  auto operator()(auto p, auto, auto) const { return p; }
};

// Whether dest lies less than a cache line ahead of source, counted modulo 4 KiB. The block-copy
// instruction behind memcpy for rows of a few KiB then runs up to ten times slower on some
// processors, its loads held up by earlier stores that match them in the low twelve address bits.
// A bitmap drawn a few pixels right of its own place on another of the same width hits this.
bool StoresAliasLoads(const Pixel* dest, const Pixel* source) {
  const auto ahead = (reinterpret_cast<std::uintptr_t>(dest) - reinterpret_cast<std::uintptr_t>(source)) % 4096;
  return ahead != 0 && ahead < 64;
}

// Unaligned loads and aligned stores, four vectors at a time: no block-copy instruction, so no
// slow case for any offset between the rows.
void CopyVectors(Pixel* dest, const Pixel* source, int count) {
  int i = 0;
  for (; i < count && reinterpret_cast<std::uintptr_t>(dest + i) % sizeof(Vec) != 0; ++i) dest[i] = source[i];
  for (; i + 16 <= count; i += 16) {
    const Vec a = Load(source + i), b = Load(source + i + 4), c = Load(source + i + 8), d = Load(source + i + 12);
    StoreAligned(dest + i, a);
    StoreAligned(dest + i + 4, b);
    StoreAligned(dest + i + 8, c);
    StoreAligned(dest + i + 12, d);
  }
  for (; i < count; ++i) dest[i] = source[i];
}

void CopySpan(Pixel* dest, const Pixel* source, const TPatternRow&, int count) {
  if (StoresAliasLoads(dest, source)) return CopyVectors(dest, source, count);
  std::memcpy(dest, source, static_cast<std::size_t>(count) * sizeof(Pixel));
}

using SpanKernel = void (*)(Pixel*, const Pixel*, const TPatternRow&, int);

struct FastKernel {
  TRasterOp op;
  SpanKernel kernel;
};

constexpr FastKernel kFastKernels[] = {
    {SRCCOPY, CopySpan},
    {SRCAND, RunKernel<true, SrcAnd>},
    {SRCPAINT, RunKernel<true, SrcPaint>},
    {DSTINVERT, RunKernel<false, DstInvert>},
    {MERGECOPY, RunKernel<true, MergeCopy>},
    {DPa, RunKernel<false, DestAndPattern>},
    {PATCOPY, RunKernel<false, PatCopy>},
};

}  // namespace

Pixel ApplyRop(TRasterOp op, Pixel pattern, Pixel source, Pixel dest) {
  const unsigned table = RopTable(op);
  Pixel result = 0;
  for (unsigned index = 0; index < 8; ++index) {
    if (!(table & (1u << index))) continue;
    const Pixel p = (index & 4) ? pattern : ~pattern;
    const Pixel s = (index & 2) ? source : ~source;
    const Pixel d = (index & 1) ? dest : ~dest;
    result |= p & s & d;
  }
  return result & kPixelMask;
}

void ApplySpan(TRasterOp op, Pixel* dest, const Pixel* source, const TPatternRow& pattern, int count) {
  if (count <= 0) return;
  if (fastPaths) {
    const auto* fast = std::find_if(std::begin(kFastKernels), std::end(kFastKernels),
                                    [op](const FastKernel& k) { return k.op == op; });
    if (fast != std::end(kFastKernels)) return fast->kernel(dest, source, pattern, count);
  }
  const bool usesSource = RopUsesSource(op);
  for (int i = 0; i < count; ++i) dest[i] = ApplyRop(op, pattern[i % 8], usesSource ? source[i] : 0, dest[i]);
}

void ComposeThroughMaskSpan(Pixel* screen, Pixel* work, Pixel* mask, const Pixel* image, int count) {
  const auto compose = [](auto& s, auto& w, auto& m, auto i) {
    w = i & m;
    m = ~m & kPixelMask;
    s = (s & m) | w;
  };
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    Vec s = Load(screen + x), w, m = Load(mask + x);
    compose(s, w, m, Load(image + x));
    Store(screen + x, s);
    Store(work + x, w);
    Store(mask + x, m);
  }
  for (; x < count; ++x) compose(screen[x], work[x], mask[x], image[x]);
}

void SetFastPaths(bool enabled) { fastPaths = enabled; }
bool FastPaths() { return fastPaths; }

}  // namespace gfx
