// Decoding a 1920 x 1080 photo-like JPEG with the decoder settings the program uses, next to a
// plain libjpeg decode of the same bytes with the same parameters into an image buffer.
// Google Benchmark reports the times of each; then each setting's ratio of ours to plain is
// measured in alternating pairs (the median of the pair ratios), so that the machine's load
// changing during the run falls on both sides. The goal is a ratio of at most 1.10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "helpers/jpeg_writer.h"
#include "support/JpgImg/jpgimg.h"

namespace {

using support::TDCTMethod;
using support::TDither;
using support::TJPEGImage;
using support::TNumOfColors;

const testhelpers::Bytes& Photo() {
  static const testhelpers::Bytes bytes = testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(1920, 1080));
  return bytes;
}

struct Setting {
  const char* name;
  TNumOfColors colors;
  TDCTMethod dct;
  TDither dither;
  bool fast, noSmooth, onePass;
  // The same choice written as libjpeg parameters.
  bool quantize;
  J_DCT_METHOD jdct;
  J_DITHER_MODE jdither;
  bool twoPass, fancy;
};

// The saver window's design settings, the same on a display of more than 256 colours, and the
// configuration dialog's.
const Setting kSettings[] = {
    {"saver", TNumOfColors::_256, TDCTMethod::FastInteg, TDither::None, true, true, true,
     true, JDCT_IFAST, JDITHER_ORDERED, false, false},
    {"saver_truecolor", TNumOfColors::TrueColor, TDCTMethod::FastInteg, TDither::None, true, true, true,
     false, JDCT_IFAST, JDITHER_ORDERED, false, false},
    {"dialog", TNumOfColors::_256, TDCTMethod::Integ, TDither::FS, false, false, false,
     true, JDCT_ISLOW, JDITHER_FS, true, true},
};

class OursDecoder {
public:
  explicit OursDecoder(const Setting& s) : image_(nullptr), stream_(testhelpers::MemoryStreamOf(Photo())) {
    image_.SetNumOfColors(s.colors);
    image_.SetDCTMethod(s.dct);
    image_.SetDither(s.dither);
    image_.SetFastProcessing(s.fast);
    image_.SetNoSmooth(s.noSmooth);
    image_.SetOnePass(s.onePass);
  }
  void Decode() {
    image_.LoadFromStream(&stream_);
    benchmark::DoNotOptimize(image_.Picture.Bitmap.Bits());
  }

private:
  TJPEGImage image_;
  base::TMemoryStream stream_;
};

void PlainDecode(const Setting& s) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, Photo().data(), static_cast<unsigned long>(Photo().size()));
  jpeg_read_header(&cinfo, TRUE);
  if (s.quantize) {
    cinfo.quantize_colors = TRUE;
    cinfo.desired_number_of_colors = 256;
  }
  cinfo.dct_method = s.jdct;
  cinfo.dither_mode = s.jdither;
  cinfo.two_pass_quantize = s.twoPass;
  cinfo.do_fancy_upsampling = s.fancy;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components;
  std::vector<JSAMPLE> pixels(stride * cinfo.output_height);
  std::vector<JSAMPROW> rows(cinfo.output_height);
  for (JDIMENSION y = 0; y < cinfo.output_height; ++y) rows[y] = pixels.data() + stride * y;
  while (cinfo.output_scanline < cinfo.output_height)
    jpeg_read_scanlines(&cinfo, &rows[cinfo.output_scanline], cinfo.output_height - cinfo.output_scanline);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  benchmark::DoNotOptimize(pixels.data());
}

void Ours(benchmark::State& state, const Setting& s) {
  OursDecoder decoder(s);
  for (auto _ : state) decoder.Decode();
}

void Plain(benchmark::State& state, const Setting& s) {
  for (auto _ : state) PlainDecode(s);
}

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PairedRatio(const Setting& s, int pairs) {
  OursDecoder ours(s);
  ours.Decode();
  PlainDecode(s);
  std::vector<double> ratios;
  for (int i = 0; i < pairs; ++i) {
    const double a = Seconds([&] { ours.Decode(); });
    const double b = Seconds([&] { PlainDecode(s); });
    ratios.push_back(a / b);
  }
  std::nth_element(ratios.begin(), ratios.begin() + pairs / 2, ratios.end());
  return ratios[static_cast<std::size_t>(pairs / 2)];
}

}  // namespace

int main(int argc, char** argv) {
  for (const Setting& s : kSettings) {
    benchmark::RegisterBenchmark(("ours/" + std::string(s.name)).c_str(), Ours, s)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("plain/" + std::string(s.name)).c_str(), Plain, s)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  constexpr int kPairs = 31;
  for (const Setting& s : kSettings)
    std::printf("%-16s ours / plain = %.3f (median of %d alternating pairs; goal <= 1.10)\n", s.name,
                PairedRatio(s, kPairs), kPairs);
  return 0;
}
