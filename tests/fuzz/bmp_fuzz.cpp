// The BMP reader: any bytes as a BMP image. What it accepts is written and read back twice:
// the first round may map pixels onto the colour table (an index past the table reads as
// black), the second must then give the same picture again.
#include <cstdint>
#include <cstdlib>

#include "base/exceptions.h"
#include "gfx/bmp.h"

namespace {

gfx::TBitmap RoundTrip(const gfx::TBitmap& bitmap) {
  base::TMemoryStream written;
  gfx::WriteBmp(bitmap, written);
  written.SetPosition(0);
  gfx::TBitmap again;
  gfx::ReadBmp(written, again);
  return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  base::TMemoryStream stream;
  stream.Write(data, static_cast<std::int64_t>(size));
  stream.SetPosition(0);
  gfx::TBitmap bitmap;
  try {
    gfx::ReadBmp(stream, bitmap);
  } catch (const base::Exception&) {
    return 0;
  }
  const gfx::TBitmap once = RoundTrip(bitmap), twice = RoundTrip(once);
  if (twice.Width() != bitmap.Width() || twice.Height() != bitmap.Height()) std::abort();
  for (int y = 0; y < once.Height(); ++y)
    for (int x = 0; x < once.Width(); ++x)
      if (twice.GetPixel(x, y) != once.GetPixel(x, y)) std::abort();
  return 0;
}
