#pragma once
// The options a JPEG picture control decodes with.

namespace support {

enum class TNumOfColors { _16, _256, TrueColor };
enum class TDCTMethod { Integ, FastInteg, FloatingPoint };
enum class TDither { None, FS, Ordered };

struct TJpegOptions {
  TNumOfColors NumOfColors = TNumOfColors::_256;
  TDCTMethod DCTMethod = TDCTMethod::Integ;
  TDither Dither = TDither::FS;
  bool FastProcessing = false;  // quick, lower-quality decoding; overrides the dither
  bool GrayScale = false;
  bool NoSmooth = false;        // no smooth chroma upsampling
  bool OnePass = false;         // one-pass colour reduction
};

}  // namespace support
