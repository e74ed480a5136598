#pragma once
// TJPEGImage: a picture control that decodes the JPEG bytes it holds into its picture's bitmap.
// Every option change decodes the held bytes again; a failed decode keeps the previous picture.
#include <string>

#include "base/component.h"
#include "base/streams.h"
#include "components/image.h"
#include "support/JpgImg/jpgoptions.h"

namespace support {

class TJPEGImage : public components::TImage {
public:
  explicit TJPEGImage(base::TComponent* owner, components::TControl* parent = nullptr,
                      std::string name = {}, components::TControlBounds bounds = {});

  TNumOfColors NumOfColors() const { return options_.NumOfColors; }
  void SetNumOfColors(TNumOfColors value) { SetOption(&TJpegOptions::NumOfColors, value); }
  TDCTMethod DCTMethod() const { return options_.DCTMethod; }
  void SetDCTMethod(TDCTMethod value) { SetOption(&TJpegOptions::DCTMethod, value); }
  TDither Dither() const { return options_.Dither; }
  void SetDither(TDither value) { SetOption(&TJpegOptions::Dither, value); }
  bool FastProcessing() const { return options_.FastProcessing; }
  void SetFastProcessing(bool value) { SetOption(&TJpegOptions::FastProcessing, value); }
  bool GrayScale() const { return options_.GrayScale; }
  void SetGrayScale(bool value) { SetOption(&TJpegOptions::GrayScale, value); }
  bool NoSmooth() const { return options_.NoSmooth; }
  void SetNoSmooth(bool value) { SetOption(&TJpegOptions::NoSmooth, value); }
  bool OnePass() const { return options_.OnePass; }
  void SetOnePass(bool value) { SetOption(&TJpegOptions::OnePass, value); }

  const TJpegOptions& Options() const { return options_; }

  // A non-empty name loads the whole file; an empty one empties the held bytes. Then decodes.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name);

  // Percentage step of progress events, 1 to 100 (values outside are clamped).
  int ProgressStep() const { return progressStep_; }
  void SetProgressStep(int step);
  base::TNotifyEvent OnProgress;

  // The undecoded bytes.
  base::TMemoryStream& JpegData() { return jpegData_; }

  // Takes the whole stream, from its start whatever its position, and decodes it. A null
  // stream empties the held bytes.
  void LoadFromStream(base::TStream* stream);

  // Decodes the held bytes into Picture.Bitmap; nothing happens while they are empty.
  void DecodeImage();

private:
  template <class T>
  void SetOption(T TJpegOptions::*option, T value) {
    options_.*option = value;
    DecodeImage();
  }
  void ReportProgress(int percent);

  base::TMemoryStream jpegData_;
  // Each decode goes here first, so a failed one leaves Picture as it was; the previous
  // picture's pixels then serve the next decode of the same size.
  gfx::TBitmap spare_;
  TJpegOptions options_;
  std::string fileName_;
  int progressStep_ = 10;
  int lastProgress_ = 0;
};

}  // namespace support
