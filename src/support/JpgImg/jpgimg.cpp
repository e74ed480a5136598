/*
 * Holds JPEG bytes and shows the picture decoded from them. SetFileName and LoadFromStream replace
 * the bytes, DecodeImage decodes them into a spare bitmap and swaps it in on success, and
 * ReportProgress thins the decoder's row reports into OnProgress events.
 */
#include "support/JpgImg/jpgimg.h"

#include <algorithm>
#include <utility>

#include "platform/filestream.h"
#include "support/JpgImg/decoder.h"

namespace support {

TJPEGImage::TJPEGImage(base::TComponent* owner, components::TControl* parent, std::string name,
                       components::TControlBounds bounds)
    : components::TImage(owner, parent, std::move(name), bounds) {
  SetFileName("");
}

void TJPEGImage::SetFileName(const std::string& name) {
  fileName_ = name;
  if (name.empty()) {
    jpegData_.Clear();
  } else {
    platform::TFileStream file(name, platform::TFileMode::fmOpenRead);
    jpegData_.LoadFromStream(file);
  }
  DecodeImage();
}

void TJPEGImage::SetProgressStep(int step) { progressStep_ = std::clamp(step, 1, 100); }

void TJPEGImage::LoadFromStream(base::TStream* stream) {
  if (stream)
    jpegData_.LoadFromStream(*stream);
  else
    jpegData_.Clear();
  DecodeImage();
}

void TJPEGImage::DecodeImage() {
  jpegData_.SetPosition(0);
  // With no bytes held, the previous picture stays in place.
  if (jpegData_.Size() == 0) return;
  lastProgress_ = 0;
  DecodeToBitmap(jpegData_, options_, [this](int percent) { ReportProgress(percent); }, spare_);
  std::swap(Picture.Bitmap, spare_);
  PictureChanged();
}

void TJPEGImage::ReportProgress(int percent) {
  // Only exact multiples count: with a step of 10, reports of 19 and then 21 raise no event.
  if (percent == lastProgress_ || percent % progressStep_ != 0) return;
  lastProgress_ = percent;
  if (OnProgress) OnProgress(this);
}

}  // namespace support
