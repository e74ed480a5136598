// Decoding a 1920 x 1080 photo-like JPEG with the decoder settings the program uses, next to a
// plain libjpeg decode of the same bytes with the same parameters into an image buffer. After
// the runs it prints each setting's ratio of ours to plain (the goal is at most 1.10).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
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

const Setting kSettings[] = {
    {"saver", TNumOfColors::_256, TDCTMethod::FastInteg, TDither::None, true, true, true,
     true, JDCT_IFAST, JDITHER_ORDERED, false, false},
    {"saver_truecolor", TNumOfColors::TrueColor, TDCTMethod::FastInteg, TDither::None, true, true, true,
     false, JDCT_IFAST, JDITHER_ORDERED, false, false},
    {"dialog", TNumOfColors::_256, TDCTMethod::Integ, TDither::FS, false, false, false,
     true, JDCT_ISLOW, JDITHER_FS, true, true},
};

void Ours(benchmark::State& state, const Setting& s) {
  TJPEGImage image(nullptr);
  image.SetNumOfColors(s.colors);
  image.SetDCTMethod(s.dct);
  image.SetDither(s.dither);
  image.SetFastProcessing(s.fast);
  image.SetNoSmooth(s.noSmooth);
  image.SetOnePass(s.onePass);
  base::TMemoryStream stream = testhelpers::MemoryStreamOf(Photo());
  for (auto _ : state) {
    image.LoadFromStream(&stream);
    benchmark::DoNotOptimize(image.Picture.Bitmap.Bits());
  }
}

void Plain(benchmark::State& state, const Setting& s) {
  for (auto _ : state) {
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
}

// Console output as usual, plus the real time of each repetition (or the median, when only
// aggregates are reported) kept for the ratios, which take the best time of each.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
  }
  void PrintRatios() const {
    for (const Setting& s : kSettings) {
      const double ours = Best("ours/" + std::string(s.name)), plain = Best("plain/" + std::string(s.name));
      if (ours > 0 && plain > 0)
        std::printf("%-16s ours / plain = %.3f (goal <= 1.10)\n", s.name, ours / plain);
    }
  }

private:
  double Best(const std::string& name) const {
    const auto found = times_.find(name);
    if (found == times_.end()) return 0;
    return *std::min_element(found->second.begin(), found->second.end());
  }
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Setting& s : kSettings) {
    benchmark::RegisterBenchmark(("ours/" + std::string(s.name)).c_str(), Ours, s)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("plain/" + std::string(s.name)).c_str(), Plain, s)->Unit(benchmark::kMillisecond);
  }
  // Repetitions interleaved at random, so that a change in the machine's load falls on both
  // sides of a ratio; flags given on the command line come later and win.
  std::vector<char*> args = {argv[0], const_cast<char*>("--benchmark_repetitions=8"),
                             const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
