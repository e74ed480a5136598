#pragma once
// One decode of JPEG bytes into a picture.
#include <atomic>
#include <cstdint>
#include <functional>

#include "base/streams.h"
#include "gfx/bitmap.h"
#include "support/JpgImg/jpgoptions.h"

namespace support {

// Largest picture decoded: anything bigger is refused before its pixels are allocated.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr long long kMaxPicturePixels = 100'000'000;
// Most memory one decode may take: the picture and the library's buffers (for a progressive
// picture its whole coefficient array). A picture that needs more is refused before decoding.
inline constexpr std::int64_t kMaxDecodeBytes = std::int64_t{512} << 20;

// What a decode cost, known whatever its outcome: the picture's pixels once its header is
// read, and the scans the library read (a progressive picture has many, each a pass over it).
struct TDecodeWork {
  std::int64_t Pixels = 0;
  int Scans = 0;
};

// Optional controls of one decode: where its cost goes, a flag that, once set from any thread,
// ends the decode soon with an EJPEGException, and the pixels its scans may still pass over
// (shared by the decodes of a run): each scan takes the picture's pixels from it as the scan's
// header is read, and one that takes it below zero ends the decode with an EJPEGException.
struct TDecodeControl {
  TDecodeWork* Work = nullptr;
  const std::atomic<bool>* Cancel = nullptr;
  std::atomic<std::int64_t>* ScanBudget = nullptr;
};

// Called after each batch of output rows with rows done x 100 / output height.
using ProgressHandler = std::function<void(int percent)>;

// Decodes the stream from its position into picture, whose pixels are reused when it has the
// output's size already: 8 bits per pixel with its 256-entry colour table when the output is
// colour-reduced or grey, else 24. A fatal decoding error raises EJPEGException with
// libjpeg's message; any warning raises "There are warnings" once the decode has run to its
// end. After an error the picture holds nothing of use.
void DecodeToBitmap(base::TStream& jpeg, const TJpegOptions& options, const ProgressHandler& progress,
                    gfx::TBitmap& picture, const TDecodeControl& control = {});

// The picture's size as its header gives it; 0 x 0 when the header does not read.
struct TPictureSize {
  int Width = 0, Height = 0;
};
TPictureSize PictureSize(base::TStream& jpeg);
// The picture's pixels as its header gives them; 0 when the header does not read.
std::int64_t PicturePixels(base::TStream& jpeg);

}  // namespace support
