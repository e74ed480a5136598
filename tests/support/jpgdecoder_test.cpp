#include "support/JpgImg/decoder.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "gfx/bmp.h"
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

std::uint32_t Le32(const base::TMemoryStream& s, std::int64_t at) {
  const std::uint8_t* b = s.Memory() + at;
  return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
}

gfx::TBitmap Read(base::TMemoryStream& bmp, gfx::TBmpInfo* info = nullptr) {
  gfx::TBitmap picture;
  gfx::ReadBmp(bmp, picture, info);
  return picture;
}

base::TMemoryStream Decode(const Bytes& jpeg, const TJpegOptions& options = {}) {
  base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
  return support::DecodeToBmp(in, options, nullptr);
}

// Top half black, bottom half white: the stored row order shows in the first and last rows.
gfx::TBitmap BlackOverWhite(int width, int height) {
  gfx::TBitmap b = testhelpers::SolidBitmap(width, height, gfx::kWhitePixel);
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
  const TJpegOptions saver{TNumOfColors::_256, TDCTMethod::FastInteg, TDither::None, true, false, true, true};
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
    base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
    support::Decompressor d;
    support::StreamSource source(d.Info(), in);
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

TEST(DecodeToBmp, RowsAreStoredBottomUpAndPaddedToFourBytes) {
  const Bytes jpeg = EncodeJpeg(BlackOverWhite(5, 16));
  struct Case {
    TNumOfColors colors;
    int bits;
    std::int64_t offset, stride;
  } cases[] = {{TNumOfColors::TrueColor, 24, 54, 16}, {TNumOfColors::_256, 8, 54 + 1024, 8}};
  for (const auto& c : cases) {
    TJpegOptions options;
    options.NumOfColors = c.colors;
    base::TMemoryStream bmp = Decode(jpeg, options);
    ASSERT_EQ(bmp.Size(), c.offset + 16 * c.stride) << c.bits;
    EXPECT_EQ(Le32(bmp, 2), bmp.Size());
    EXPECT_EQ(Le32(bmp, 10), c.offset);
    EXPECT_EQ(Le32(bmp, 18), 5u);
    EXPECT_EQ(Le32(bmp, 22), 16u);
    EXPECT_EQ(bmp.Memory()[28], c.bits);
    EXPECT_EQ(Le32(bmp, 46), c.bits == 8 ? 256u : 0u);

    const gfx::TBitmap picture = Read(bmp);
    const std::int64_t pixelBytes = c.bits / 8 * 5;
    for (int stored = 0; stored < 16; ++stored) {
      const std::uint8_t* row = bmp.Memory() + c.offset + stored * c.stride;
      for (std::int64_t pad = pixelBytes; pad < c.stride; ++pad) EXPECT_EQ(row[pad], 0) << "row " << stored;
      // The first stored row is the picture's bottom row: white.
      const gfx::Pixel expected = stored < 8 ? gfx::kWhitePixel : gfx::kBlackPixel;
      const gfx::Pixel actual = picture.GetPixel(2, 15 - stored);
      EXPECT_LE(std::abs(gfx::Green(actual) - gfx::Green(expected)), 8) << c.bits << " row " << stored;
      if (c.bits == 24) {
        EXPECT_LE(std::abs(row[6] - gfx::Blue(expected)), 8) << "blue first, row " << stored;
        EXPECT_LE(std::abs(row[8] - gfx::Red(expected)), 8) << "red last, row " << stored;
      }
    }
  }
}

TEST(DecodeToBmp, ColourReductionFillsTheTableWithBlackAfterThePalette) {
  TJpegOptions options;
  options.NumOfColors = TNumOfColors::_16;
  base::TMemoryStream bmp = Decode(EncodeJpeg(testhelpers::PhotoLikeBitmap(48, 32)), options);
  gfx::TBmpInfo info;
  const gfx::TBitmap picture = Read(bmp, &info);
  ASSERT_EQ(info.Palette.size(), 256u);
  for (std::size_t i = 16; i < 256; ++i) EXPECT_EQ(info.Palette[i], gfx::clBlack) << i;
  const std::uint8_t* indices = bmp.Memory() + 54 + 1024;
  for (std::int64_t i = 0; i < 48 * 32; ++i) ASSERT_LT(indices[i], 16) << i;
  EXPECT_EQ(picture.BitsPerPixel, 8);
}

TEST(DecodeToBmp, GreyOutputWithoutReductionGetsAGreyRamp) {
  JpegOptions grey;
  grey.grey = true;
  struct Case {
    const char* what;
    Bytes jpeg;
    bool grayScale;
  } cases[] = {
      {"grey picture", EncodeJpeg(testhelpers::PhotoLikeBitmap(24, 16), grey), false},
      {"colour picture decoded grey", EncodeJpeg(testhelpers::PhotoLikeBitmap(24, 16)), true},
  };
  for (const auto& c : cases) {
    TJpegOptions options;
    options.NumOfColors = TNumOfColors::TrueColor;
    options.GrayScale = c.grayScale;
    base::TMemoryStream bmp = Decode(c.jpeg, options);
    gfx::TBmpInfo info;
    Read(bmp, &info);
    EXPECT_EQ(info.BitsPerPixel, 8) << c.what;
    ASSERT_EQ(info.Palette.size(), 256u) << c.what;
    for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(info.Palette[i], i * 0x010101u) << c.what << " " << i;
  }
}

TEST(DecodeToBmp, PixelsPerMetreComeFromADensityInDotsPerCentimetre) {
  struct Case {
    int unit, x, y;
    std::uint32_t xPels, yPels;
  } cases[] = {{2, 30, 40, 3000, 4000}, {1, 72, 72, 0, 0}, {0, 1, 1, 0, 0}};
  for (const auto& c : cases) {
    JpegOptions density;
    density.densityUnit = c.unit;
    density.xDensity = c.x;
    density.yDensity = c.y;
    base::TMemoryStream bmp = Decode(EncodeJpeg(testhelpers::PatternBitmap(8, 8), density));
    EXPECT_EQ(Le32(bmp, 38), c.xPels) << "unit " << c.unit;
    EXPECT_EQ(Le32(bmp, 42), c.yPels) << "unit " << c.unit;
  }
}

TEST(DecodeToBmp, NoBytesAtAllIsTheFatalEmptyInput) {
  base::TMemoryStream empty;
  try {
    support::DecodeToBmp(empty, {}, nullptr);
    ADD_FAILURE() << "nothing raised";
  } catch (const base::EJPEGException& e) {
    EXPECT_EQ(e.Message(), "Empty input file");
  }
}

}  // namespace
