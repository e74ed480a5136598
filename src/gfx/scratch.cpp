/*
 * Keeps each thread's work buffers and decides when a source must be copied into them.
 */
#include "gfx/scratch.h"

namespace gfx {

TScratch& Scratch() {
  thread_local TScratch scratch;
  return scratch;
}

TSourceRows::TSourceRows(const TBitmap& source, const TBitmap& dest, bool readsSource)
    : bits_(source.Bits()), width_(source.Width()) {
  if (!readsSource || &source != &dest) return;
  std::vector<Pixel>& copy = Scratch().snapshot;
  // Without the copy, rows already drawn would be read back as source.
  copy.assign(source.Bits(), source.Bits() + static_cast<std::size_t>(source.Width()) * source.Height());
  bits_ = copy.data();
}

}  // namespace gfx
