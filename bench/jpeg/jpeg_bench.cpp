// Decoding JPEGs with the decoder settings the program uses, next to a plain libjpeg decode of
// the same bytes with the same parameters into an image buffer, for a set of pictures: a
// 1920 x 1080 photo-like picture, the same in grey, a 640 x 480 one (the size of small media),
// and every .jpg file of the folder named by $JPEG_BENCH_DIR (real photos). Google Benchmark
// reports the times of each for the first picture; then each set's and setting's ratio of ours
// to plain is measured in alternating pairs (the median of the pair ratios), so that the
// machine's load changing during the run falls on both sides. The goal is a ratio of at most
// 1.10 in every set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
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

struct PictureSet {
  std::string name;
  std::vector<testhelpers::Bytes> pictures;
};

testhelpers::Bytes FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<PictureSet> PictureSets() {
  testhelpers::JpegOptions grey;
  grey.grey = true;
  std::vector<PictureSet> sets = {
      {"photo 1920x1080", {testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(1920, 1080))}},
      {"grey 1920x1080", {testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(1920, 1080), grey)}},
      {"photo 640x480", {testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(640, 480))}},
  };
  if (const char* dir = std::getenv("JPEG_BENCH_DIR")) {
    PictureSet files{dir, {}};
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().extension() == ".jpg" || entry.path().extension() == ".jpeg")
        files.pictures.push_back(FileBytes(entry.path()));
    if (!files.pictures.empty()) sets.push_back(std::move(files));
  }
  return sets;
}

const std::vector<PictureSet>& Sets() {
  static const std::vector<PictureSet> sets = PictureSets();
  return sets;
}

const testhelpers::Bytes& Photo() { return Sets().front().pictures.front(); }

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
  OursDecoder(const Setting& s, const testhelpers::Bytes& jpeg)
      : image_(nullptr), stream_(testhelpers::MemoryStreamOf(jpeg)) {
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

void PlainDecode(const Setting& s, const testhelpers::Bytes& jpeg) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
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
  OursDecoder decoder(s, Photo());
  for (auto _ : state) decoder.Decode();
}

void Plain(benchmark::State& state, const Setting& s) {
  for (auto _ : state) PlainDecode(s, Photo());
}

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Paired {
  double ratio, oursUs, plainUs;  // medians
};

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Each pair decodes every picture of the set once each way.
Paired PairedRatio(const Setting& s, const PictureSet& set, int pairs) {
  std::deque<OursDecoder> ours;  // decoders stay where they were made
  for (const testhelpers::Bytes& jpeg : set.pictures) ours.emplace_back(s, jpeg);
  const auto decodeOurs = [&] {
    for (OursDecoder& decoder : ours) decoder.Decode();
  };
  const auto decodePlain = [&] {
    for (const testhelpers::Bytes& jpeg : set.pictures) PlainDecode(s, jpeg);
  };
  decodeOurs();
  decodePlain();
  std::vector<double> ratios, a, b;
  for (int i = 0; i < pairs; ++i) {
    a.push_back(Seconds(decodeOurs));
    b.push_back(Seconds(decodePlain));
    ratios.push_back(a.back() / b.back());
  }
  return {Median(ratios), Median(a) * 1e6, Median(b) * 1e6};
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
  for (const PictureSet& set : Sets())
    for (const Setting& s : kSettings)
      if (const Paired p = PairedRatio(s, set, kPairs); true)
        std::printf("%-24s %-16s ours / plain = %.3f (%.0f / %.0f us; median of %d alternating pairs; goal <= 1.10)\n",
                    set.name.c_str(), s.name, p.ratio, p.oursUs, p.plainUs, kPairs);
  return 0;
}
