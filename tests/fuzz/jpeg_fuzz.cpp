// The JPEG path: the input's first two bytes choose the decoder options (colours, which stand
// for the display's depth, inverse DCT, dither and the four switches); the rest is decoded into
// a picture, twice, so the second decode reuses the first one's pixels as the control does.
#include <cstdint>

#include "base/exceptions.h"
#include "gfx/bitmap.h"
#include "support/JpgImg/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  support::TJpegOptions options;
  options.NumOfColors = static_cast<support::TNumOfColors>(data[0] % 3);
  options.DCTMethod = static_cast<support::TDCTMethod>(data[0] / 3 % 3);
  options.Dither = static_cast<support::TDither>(data[0] / 9 % 3);
  options.FastProcessing = data[1] & 1;
  options.GrayScale = data[1] & 2;
  options.NoSmooth = data[1] & 4;
  options.OnePass = data[1] & 8;
  base::TMemoryStream jpeg;
  jpeg.Write(data + 2, static_cast<std::int64_t>(size - 2));
  jpeg.SetPosition(0);
  try {
    gfx::TBitmap picture;
    for (int decode = 0; decode < 2; ++decode) {
      jpeg.SetPosition(0);
      support::DecodeToBitmap(jpeg, options, [](int) {}, picture);
    }
  } catch (const base::Exception&) {
  }
  return 0;
}
