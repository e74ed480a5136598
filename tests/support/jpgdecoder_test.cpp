/*
 * Checks the JPEG decoding functions below the image control: how options become libjpeg
 * parameters, which pixels and colour table a decode gives, and when it is refused or cancelled.
 * Pictures are encoded in memory, decoded through DecodeToBitmap, and for output without colour
 * reduction compared with a second decode that calls libjpeg directly. Both that reference and the
 * parameter test need one order of steps: attach the source, read the header, apply the options,
 * and only then start. Later tests edit a frame header to claim a huge size, so that the memory
 * limit can be met with a few bytes of input.
 */
#include "support/JpgImg/decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/exceptions.h"
#include "helpers/jpeg_writer.h"
#include "support/JpgImg/decompressor.h"
#include "support/JpgImg/options.h"
#include "support/JpgImg/source.h"

namespace {

using support::TDCTMethod;
using support::TDither;
using support::TJpegOptions;
using support::TNumOfColors;
using testhelpers::Bytes;
using testhelpers::EncodeJpeg;
using testhelpers::JpegOptions;

// Errors raised by the decode pass through to the test, so this suits only input that is expected
// to decode.
gfx::TBitmap Decode(const Bytes& jpeg, const TJpegOptions& options = {}) {
  base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
  gfx::TBitmap picture;
  support::DecodeToBitmap(in, options, nullptr, picture);
  return picture;
}

// Top half black, bottom half white: the stored row order shows in the first and last rows.
gfx::TBitmap BlackOverWhite(int width, int height) {
  gfx::TBitmap b = testhelpers::SolidBitmap(width, height, gfx::kWhitePixel);
  // An odd height gives the extra row to the white half.
  for (int y = 0; y < height / 2; ++y) std::fill_n(b.Scanline(y), width, gfx::kBlackPixel);
  return b;
}

TEST(ApplyOptions, SetsTheDecompressionParametersTheOptionsName) {
  struct Expected {
    bool quantize;
    int colors;
    J_DCT_METHOD dct;
    J_DITHER_MODE dither;
    bool twoPass, fancy;
    J_COLOR_SPACE space;
  };
  struct Case {
    const char* what;
    TJpegOptions options;
    Expected expected;
  };
  // The values stand in the order colours, DCT method, dither, fast processing, grey scale, no
  // smoothing, one pass.
  const TJpegOptions saver{TNumOfColors::_256, TDCTMethod::FastInteg, TDither::None, true, false, true, true};
  // Fast processing overrides two of the options: the saver asks for no dither yet gets the
  // ordered one, and its DCT is the fast integer one. Without colour reduction it also sets 216
  // colours, which libjpeg leaves unused while quantize_colors is off. The last three rows change
  // one option each, to show that it moves its own parameter and no other.
  const Case cases[] = {
      {"dialog (defaults)", {}, {true, 256, JDCT_ISLOW, JDITHER_FS, true, true, JCS_RGB}},
      {"saver", saver, {true, 256, JDCT_IFAST, JDITHER_ORDERED, false, false, JCS_RGB}},
      {"saver on true colour", {TNumOfColors::TrueColor, TDCTMethod::FastInteg, TDither::None, true, false, true, true},
       {false, 216, JDCT_IFAST, JDITHER_ORDERED, false, false, JCS_RGB}},
      {"16 colours, float, ordered", {TNumOfColors::_16, TDCTMethod::FloatingPoint, TDither::Ordered},
       {true, 16, JDCT_FLOAT, JDITHER_ORDERED, true, true, JCS_RGB}},
      {"true colour, no dither", {TNumOfColors::TrueColor, TDCTMethod::Integ, TDither::None},
       {false, 256, JDCT_ISLOW, JDITHER_NONE, true, true, JCS_RGB}},
      {"grey", {TNumOfColors::_256, TDCTMethod::Integ, TDither::FS, false, true},
       {true, 256, JDCT_ISLOW, JDITHER_FS, true, true, JCS_GRAYSCALE}},
      {"no smooth only", {TNumOfColors::_256, TDCTMethod::Integ, TDither::FS, false, false, true},
       {true, 256, JDCT_ISLOW, JDITHER_FS, true, false, JCS_RGB}},
      {"one pass only", {TNumOfColors::_256, TDCTMethod::Integ, TDither::FS, false, false, false, true},
       {true, 256, JDCT_ISLOW, JDITHER_FS, false, true, JCS_RGB}},
  };
  const Bytes jpeg = EncodeJpeg(testhelpers::PatternBitmap(16, 16));
  for (const auto& c : cases) {
    // Stream, decompressor and source are new for each case, so no parameter carries over from the
    // one before.
    base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
    support::Decompressor d;
    support::StreamSource source(d.Info(), in);
    // Reading the header fills the parameters with libjpeg's defaults, so options applied before
    // it would be overwritten.
    d.Run([](j_decompress_ptr cinfo) { jpeg_read_header(cinfo, TRUE); });
    support::ApplyOptions(d.Info(), c.options);
    const jpeg_decompress_struct& p = d.Info();
    EXPECT_EQ(static_cast<bool>(p.quantize_colors), c.expected.quantize) << c.what;
    EXPECT_EQ(p.desired_number_of_colors, c.expected.colors) << c.what;
    EXPECT_EQ(p.dct_method, c.expected.dct) << c.what;
    EXPECT_EQ(p.dither_mode, c.expected.dither) << c.what;
    EXPECT_EQ(static_cast<bool>(p.two_pass_quantize), c.expected.twoPass) << c.what;
    EXPECT_EQ(static_cast<bool>(p.do_fancy_upsampling), c.expected.fancy) << c.what;
    EXPECT_EQ(p.out_color_space, c.expected.space) << c.what;
  }
}

// Plain libjpeg's RGB (or grey) output of the same bytes and parameters, an independent reference.
std::vector<gfx::Pixel> PlainRgb(const Bytes& jpeg, const TJpegOptions& options) {
  base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
  support::Decompressor d;
  support::StreamSource source(d.Info(), in);
  d.Run([](j_decompress_ptr cinfo) { jpeg_read_header(cinfo, TRUE); });
  support::ApplyOptions(d.Info(), options);
  // The output size and component count below are valid only after this call.
  d.Run(jpeg_start_decompress);
  const jpeg_decompress_struct& p = d.Info();
  // 1 for grey and 3 for RGB. Colour reduction would also give 1, but with table indexes as
  // samples, so callers must pass options for true colour.
  const int channels = p.output_components;
  std::vector<JSAMPLE> row(p.output_width * static_cast<JDIMENSION>(channels));
  std::vector<gfx::Pixel> pixels;
  // libjpeg advances output_scanline with each row read, which ends the loop. Rows arrive from the
  // top, so pixel (x, y) lands at y * width + x.
  while (p.output_scanline < p.output_height) {
    JSAMPROW rows[] = {row.data()};
    d.Run([&](j_decompress_ptr cinfo) { return jpeg_read_scanlines(cinfo, rows, 1); });
    for (JDIMENSION x = 0; x < p.output_width; ++x) {
      const JSAMPLE* at = row.data() + static_cast<std::size_t>(channels) * x;
      pixels.push_back(channels == 1 ? gfx::MakePixel(at[0], at[0], at[0]) : gfx::MakePixel(at[0], at[1], at[2]));
    }
  }
  return pixels;
}

TEST(DecodeToBitmap, TrueColourPixelsAreTheLibrarysColoursWithAZeroTopByte) {
  const TJpegOptions saver{TNumOfColors::TrueColor, TDCTMethod::FastInteg, TDither::None, true, false, true, true};
  const TJpegOptions exact{TNumOfColors::TrueColor, TDCTMethod::Integ, TDither::FS, false, false, false, false};
  // Of these widths only 48 is a multiple of 16; the others, and the height of 19, leave blocks
  // partly filled at the edges, where a wrong row length or a stray padding pixel would show.
  for (const TJpegOptions& options : {saver, exact})
    for (int width : {1, 5, 37, 48}) {
      const Bytes jpeg = EncodeJpeg(testhelpers::PhotoLikeBitmap(width, 19));
      const gfx::TBitmap picture = Decode(jpeg, options);
      // 24 is the nominal depth; a pixel still takes a whole gfx::Pixel in memory.
      EXPECT_EQ(picture.BitsPerPixel, 24);
      ASSERT_EQ(picture.Width(), width);
      ASSERT_EQ(picture.Height(), 19);
      const std::vector<gfx::Pixel> expected = PlainRgb(jpeg, options);
      for (int y = 0; y < 19; ++y)
        for (int x = 0; x < width; ++x)
          ASSERT_EQ(picture.GetPixel(x, y), expected[static_cast<std::size_t>(y * width + x)])
              << "width " << width << " at " << x << ", " << y << (options.FastProcessing ? " fast" : " exact");
    }
}

TEST(DecodeToBitmap, RowsComeTopDownInEveryOutput) {
  // The change at row 8 falls on the border between two 8x8 blocks, so each block is one flat
  // colour and compression does not blur the edge.
  const Bytes jpeg = EncodeJpeg(BlackOverWhite(5, 16));
  for (TNumOfColors colors : {TNumOfColors::TrueColor, TNumOfColors::_256}) {
    TJpegOptions options;
    options.NumOfColors = colors;
    const gfx::TBitmap picture = Decode(jpeg, options);
    for (int y = 0; y < 16; ++y) {
      const gfx::Pixel expected = y < 8 ? gfx::kBlackPixel : gfx::kWhitePixel;
      // A tolerance of 8 allows for rounding and for the reduced table, and is far too small to
      // confuse black with white.
      EXPECT_LE(std::abs(gfx::Green(picture.GetPixel(2, y)) - gfx::Green(expected)), 8) << "row " << y;
      EXPECT_LE(std::abs(gfx::Red(picture.GetPixel(4, y)) - gfx::Red(expected)), 8) << "row " << y;
    }
  }
}

TEST(DecodeToBitmap, ColourReductionFillsTheTableWithBlackAfterThePalette) {
  TJpegOptions options;
  options.NumOfColors = TNumOfColors::_16;
  const gfx::TBitmap picture = Decode(EncodeJpeg(testhelpers::PhotoLikeBitmap(48, 32)), options);
  EXPECT_EQ(picture.BitsPerPixel, 8);
  ASSERT_EQ(picture.Palette.size(), 256u);
  for (std::size_t i = 16; i < 256; ++i) EXPECT_EQ(picture.Palette[i], gfx::clBlack) << i;
  // Although the depth says 8 bits, Bits() holds full colours and not table indexes, so the
  // distinct values can be looked up in the table directly.
  const std::set<gfx::Pixel> colours(picture.Bits(), picture.Bits() + 48 * 32);
  for (gfx::Pixel p : colours) {
    // Only the first 16 entries count; searching the whole table would also accept the black
    // filler after them.
    const auto first = picture.Palette.begin(), end = first + 16;
    EXPECT_NE(std::find(first, end, gfx::ColorFromPixel(p)), end) << std::hex << p << " is not among the 16";
  }
}

TEST(DecodeToBitmap, GreyOutputWithoutReductionGetsAGreyRamp) {
  JpegOptions grey;
  grey.grey = true;
  // Output is grey either because the file is or because GrayScale asks for it, and both must give
  // the same kind of bitmap.
  struct Case {
    const char* what;
    Bytes jpeg;
    bool grayScale;
  } cases[] = {
      {"grey picture", EncodeJpeg(testhelpers::PhotoLikeBitmap(37, 16), grey), false},
      {"colour picture decoded grey", EncodeJpeg(testhelpers::PhotoLikeBitmap(37, 16)), true},
  };
  for (const auto& c : cases) {
    TJpegOptions options;
    options.NumOfColors = TNumOfColors::TrueColor;
    options.GrayScale = c.grayScale;
    const gfx::TBitmap picture = Decode(c.jpeg, options);
    EXPECT_EQ(picture.BitsPerPixel, 8) << c.what;
    ASSERT_EQ(picture.Palette.size(), 256u) << c.what;
    // Entry i has i in all three channels: 128 gives 0x808080.
    for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(picture.Palette[i], i * 0x010101u) << c.what << " " << i;
    const std::vector<gfx::Pixel> expected = PlainRgb(c.jpeg, options);
    for (int i = 0; i < 37 * 16; ++i) ASSERT_EQ(picture.Bits()[i], expected[static_cast<std::size_t>(i)]) << c.what << " " << i;
  }
}

TEST(DecodeToBitmap, NoBytesAtAllIsTheFatalEmptyInput) {
  base::TMemoryStream empty;
  try {
    gfx::TBitmap picture;
    support::DecodeToBitmap(empty, {}, nullptr, picture);
    // Reached only when the decode returns normally; without it the test would pass with no error
    // raised.
    ADD_FAILURE() << "nothing raised";
  } catch (const base::EJPEGException& e) {
    EXPECT_EQ(e.Message(), "Empty input file");
  }
}

}  // namespace

namespace {

// A small progressive picture whose frame header claims another size: its header reads as a
// picture of that size, and the decode meets the end of its data at once.
Bytes ProgressiveClaiming(int width, int height) {
  JpegOptions progressive;
  progressive.progressive = true;
  Bytes jpeg = EncodeJpeg(testhelpers::PatternBitmap(16, 16), progressive);
  // 0xFF 0xC2 opens the frame header of a progressive JPEG. Two length bytes and one precision
  // byte follow, so the height starts at i + 5 and the width at i + 7. The bound keeps i + 8
  // inside the data.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) {
      // Both sizes are stored high byte first: 12000 is 0x2EE0, written as 0x2E and 0xE0.
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  return jpeg;
}

// The saver's options on a true-colour display.
const TJpegOptions kSaverTrueColour{TNumOfColors::TrueColor, TDCTMethod::FastInteg, TDither::None, true, false, true, true};

// Returns the message raised, or an empty string for a decode that succeeds. Other exception types
// are not caught and fail the test.
std::string DecodeError(const Bytes& jpeg, const support::TDecodeControl& control = {},
                        const TJpegOptions& options = kSaverTrueColour) {
  base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
  gfx::TBitmap picture;
  try {
    support::DecodeToBitmap(in, options, nullptr, picture, control);
  } catch (const base::EJPEGException& e) {
    return e.Message();
  }
  return "";
}

}  // namespace

// The picture's 4 bytes a pixel, a progressive picture's whole coefficient array (two bytes a
// coefficient, 64 a block, the colour planes halved both ways) and a two-pass colour
// reduction's copy of the output (3 bytes a pixel) are counted before anything is allocated.
TEST(DecodeToBitmap, APictureNeedingMoreThan512MiBIsRefusedBeforeItsDecode) {
  const TJpegOptions dialog;
  // At 12000 x 8000 the bitmap takes 4 bytes and the coefficients 3 bytes a pixel: 96,000,000 x 7
  // is 640.9 MiB, reported as 641. Parts of a MiB round up, as 10000 x 8000 shows with 534.06
  // given as 535. The 2000 x 2000 picture fits, so it gets as far as its missing data. At 9000 x
  // 8000 the first two parts need only about 481 MiB; the dialog's two-pass reduction adds 3 bytes
  // a pixel and takes it over the limit.
  struct Case {
    int width, height;
    const TJpegOptions& options;
    std::string error;
  } cases[] = {
      {12000, 8000, kSaverTrueColour, "Picture needs 641 MiB to decode, more than the 512 MiB a decode may use"},
      {10000, 8000, kSaverTrueColour, "Picture needs 535 MiB to decode, more than the 512 MiB a decode may use"},
      {2000, 2000, kSaverTrueColour, std::string(base::msg::JpegWarnings)},
      {9000, 8000, dialog, "Picture needs 687 MiB to decode, more than the 512 MiB a decode may use"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeError(ProgressiveClaiming(c.width, c.height), {}, c.options), c.error) << c.width << " x " << c.height;
}

TEST(DecodeToBitmap, ACancelledDecodeEndsAtOnceAndItsWorkIsCountedWhateverTheOutcome) {
  // 40 x 30 is 1200 pixels, counted even for the cancelled decode. The refused picture counts all
  // the 96,000,000 pixels it claims but only one scan, while the complete progressive one counts
  // all ten of its scans.
  struct Case {
    const char* what;
    Bytes jpeg;
    bool cancel;
    std::int64_t pixels;
    int scans;
    std::string error;
  };
  JpegOptions progressive;
  progressive.progressive = true;
  const Case cases[] = {
      {"baseline", EncodeJpeg(testhelpers::PatternBitmap(40, 30)), false, 1200, 1, ""},
      {"progressive", EncodeJpeg(testhelpers::PatternBitmap(40, 30), progressive), false, 1200, 10, ""},
      {"refused for its memory", ProgressiveClaiming(12000, 8000), false, 96'000'000, 1,
       "Picture needs 641 MiB to decode, more than the 512 MiB a decode may use"},
      {"cancelled", EncodeJpeg(testhelpers::PatternBitmap(40, 30)), true, 1200, 1, "Decoding cancelled"},
  };
  for (const Case& c : cases) {
    support::TDecodeWork work;
    // Set before the decode starts, so the result does not depend on timing. The flag and the
    // counters are passed by address and must outlive the call.
    const std::atomic<bool> cancel{c.cancel};
    EXPECT_EQ(DecodeError(c.jpeg, {&work, &cancel}), c.error) << c.what;
    EXPECT_EQ(work.Pixels, c.pixels) << c.what;
    EXPECT_EQ(work.Scans, c.scans) << c.what;
  }
}
