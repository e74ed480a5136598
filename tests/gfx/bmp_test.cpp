/*
 * Tests writing and reading BMP images at the level of single bytes. Pictures are written to a
 * memory stream, whose contents are either compared with expected header fields and rows or read
 * back and compared pixel by pixel. Other tests patch bytes of a well-formed file to get variants
 * the writer is not asked for here, such as top-down rows and broken headers. Writing leaves the
 * stream at its end, so a test sets the position before it reads.
 */
#include "gfx/bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the whole stream from its first byte, whatever its current position.
Bytes Contents(base::TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + s.Size()); }

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  // The top byte is widened to unsigned before the shift: as a promoted int, a byte of 0x80 or
  // more shifted by 24 would not fit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint32_t Le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

gfx::TBitmap Read(base::TStream& s, gfx::TBmpInfo* info = nullptr) {
  gfx::TBitmap b;
  gfx::ReadBmp(s, b, info);
  return b;
}

// A stream that is not a memory stream, so the reader takes its copying path.
class ForwardingStream : public base::TStream {
public:
  explicit ForwardingStream(base::TMemoryStream& inner) : inner_(inner) {}
  std::int64_t Read(void* buffer, std::int64_t count) override { return inner_.Read(buffer, count); }
  std::int64_t Write(const void* buffer, std::int64_t count) override { return inner_.Write(buffer, count); }
  std::int64_t Seek(std::int64_t offset, base::TSeekOrigin origin) override { return inner_.Seek(offset, origin); }
  std::int64_t Size() override { return inner_.Size(); }

private:
  // Held by reference, so the inner stream must outlive this one, and both share one position.
  base::TMemoryStream& inner_;
};

// A 3 x 2 picture; pixel (x, y) has red 10x+y, green 100+y, blue 200+x.
gfx::TBitmap Sample3x2() {
  gfx::TBitmap b(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      b.SetPixel(x, y, gfx::MakePixel(static_cast<std::uint8_t>(10 * x + y), static_cast<std::uint8_t>(100 + y),
                                      static_cast<std::uint8_t>(200 + x)));
  return b;
}

TEST(Bmp, Writes24BitRowsBottomUpPaddedToFourBytes) {
  base::TMemoryStream s;
  gfx::WriteBmp(Sample3x2(), s);
  const Bytes b = Contents(s);
  // 3 pixels x 3 bytes = 9, padded to 12; two rows after 54 bytes of headers.
  ASSERT_EQ(b.size(), 54u + 24u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), 78u);       // file size
  EXPECT_EQ(Le32(b, 10), 54u);      // pixel data offset
  EXPECT_EQ(Le32(b, 14), 40u);      // information header size
  EXPECT_EQ(Le32(b, 18), 3u);       // width
  EXPECT_EQ(Le32(b, 22), 2u);       // height: positive, bottom up
  EXPECT_EQ(Le16(b, 26), 1u);       // planes
  EXPECT_EQ(Le16(b, 28), 24u);      // bits per pixel
  EXPECT_EQ(Le32(b, 30), 0u);       // no compression
  EXPECT_EQ(Le32(b, 46), 0u);       // no colour table
  // Each pixel is stored as blue, green, red: pixel (1, 1) of the sample gives 201, 101, 11. The
  // last three bytes are padding.
  const Bytes bottomRow = {200, 101, 1, 201, 101, 11, 202, 101, 21, 0, 0, 0};
  const Bytes topRow = {200, 100, 0, 201, 100, 10, 202, 100, 20, 0, 0, 0};
  EXPECT_EQ(Bytes(b.begin() + 54, b.begin() + 66), bottomRow);
  EXPECT_EQ(Bytes(b.begin() + 66, b.end()), topRow);
}

TEST(Bmp, RowStrideIsPaddedForEveryWidth) {
  struct Case {
    int width, bits;
    // For example, 5 pixels of 24 bits take 15 bytes, padded to 16, and 5 pixels of 8 bits take 5,
    // padded to 8.
    std::int64_t stride;
  } cases[] = {{1, 8, 4}, {4, 8, 4}, {5, 8, 8}, {1, 24, 4}, {2, 24, 8}, {4, 24, 12}, {5, 24, 16}};
  for (const auto& c : cases)
    EXPECT_EQ(gfx::BmpRowStride(c.width, c.bits), c.stride) << c.width << " x " << c.bits;
}

TEST(Bmp, EightBitImageKeepsItsColourTableThroughWriteAndRead) {
  gfx::TBitmap b(5, 3);
  b.BitsPerPixel = 8;
  b.Palette = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000};  // 0x00BBGGRR: red, green, blue, black
  // Every pixel is exactly one of the table's colours, so the round trip can be compared without
  // loss.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixel(x, y, gfx::PixelFromColor(b.Palette[static_cast<std::size_t>((x + y) % 4)]));
  base::TMemoryStream s;
  gfx::WriteBmp(b, s);
  const Bytes bytes = Contents(s);
  // The table holds just the four entries in use, not 256: 4 x 4 = 16 bytes between the headers
  // and the pixels.
  EXPECT_EQ(Le32(bytes, 10), 54u + 16u);
  EXPECT_EQ(Le16(bytes, 28), 8u);
  EXPECT_EQ(Le32(bytes, 46), 4u);
  EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.begin() + 58), (Bytes{0, 0, 255, 0}));  // blue, green, red, 0
  // Bottom row (y = 2) first: indices (x + 2) % 4, padded from 5 to 8 bytes.
  EXPECT_EQ(Bytes(bytes.begin() + 70, bytes.begin() + 78), (Bytes{2, 3, 0, 1, 2, 0, 0, 0}));

  s.SetPosition(0);
  gfx::TBmpInfo info;
  const gfx::TBitmap back = Read(s, &info);
  EXPECT_EQ(back.BitsPerPixel, 8);
  EXPECT_EQ(back.Palette, b.Palette);
  EXPECT_EQ(info.Palette, b.Palette);
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
}

TEST(Bmp, PixelsOutsideTheTableAreWrittenAsTheNearestEntry) {
  gfx::TBitmap b(2, 1);
  b.BitsPerPixel = 8;
  b.Palette = {0x000000, 0xFFFFFF};
  b.SetPixel(0, 0, gfx::MakePixel(30, 20, 10));
  b.SetPixel(1, 0, gfx::MakePixel(200, 220, 240));
  base::TMemoryStream s;
  gfx::WriteBmp(b, s);
  const Bytes bytes = Contents(s);
  // Two table entries take 8 bytes, so the pixels begin at 54 + 8 = 62. The dark pixel becomes
  // entry 0, black, and the light one entry 1, white.
  EXPECT_EQ(bytes[62], 0);
  EXPECT_EQ(bytes[63], 1);
}

TEST(Bmp, TwentyFourBitRoundTripKeepsEveryPixelForEveryWidth) {
  // Widths 1 to 6 meet every amount of row padding: a width of 4 needs none, 1 needs one byte, 2
  // needs two and 3 needs three.
  for (int width = 1; width <= 6; ++width) {
    gfx::TBitmap b(width, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x)
        b.SetPixel(x, y, gfx::MakePixel(static_cast<std::uint8_t>(40 * x + y), static_cast<std::uint8_t>(7 * y + 1),
                                        static_cast<std::uint8_t>(255 - x)));
    for (bool viaMemory : {true, false}) {
      base::TMemoryStream s;
      gfx::WriteBmp(b, s);
      s.SetPosition(0);
      ForwardingStream other(s);
      // The target starts with another size, so the reader must also resize it.
      gfx::TBitmap back(2, 2);
      gfx::ReadBmp(viaMemory ? static_cast<base::TStream&>(s) : other, back);
      EXPECT_EQ(back.BitsPerPixel, 24);
      EXPECT_TRUE(back.Palette.empty());
      ASSERT_EQ(back.Width(), width);
      ASSERT_EQ(back.Height(), 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
          EXPECT_EQ(back.GetPixel(x, y), b.GetPixel(x, y)) << "width " << width << " at " << x << "," << y;
    }
  }
}

TEST(Bmp, HeaderCarriesThePixelsPerMetre) {
  base::TMemoryStream s;
  gfx::TBmpInfo written;
  written.Width = 1;
  written.Height = 1;
  written.XPelsPerMeter = 2834;
  written.YPelsPerMeter = 1417;
  // This writes the header alone; the single row follows by hand as three colour bytes and one of
  // padding. Blue comes first, so 1, 2, 3 reads back as red 3, green 2, blue 1.
  gfx::WriteBmpHeader(s, written);
  const std::uint8_t pixel[4] = {1, 2, 3, 0};
  s.WriteBuffer(pixel, 4);
  s.SetPosition(0);
  gfx::TBmpInfo read;
  EXPECT_EQ(Read(s, &read).GetPixel(0, 0), gfx::MakePixel(3, 2, 1));
  EXPECT_EQ(read.XPelsPerMeter, 2834);
  EXPECT_EQ(read.YPelsPerMeter, 1417);
}

TEST(Bmp, ReadsFromTheStreamPositionAndTopDownImages) {
  base::TMemoryStream s;
  // Three foreign bytes come before the image. The pixel offset in the header still says 54, so
  // the reader must count it from where the image starts and not from the start of the stream.
  s.WriteBuffer("xyz", 3);
  gfx::WriteBmp(Sample3x2(), s);
  Bytes b = Contents(s);
  // The four bytes FE FF FF FF are -2 in little-endian two's complement.
  b[3 + 22] = 0xFE;  // height -2: rows stored top down
  b[3 + 23] = b[3 + 24] = b[3 + 25] = 0xFF;
  base::TMemoryStream topDown;
  topDown.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
  topDown.SetPosition(3);
  const gfx::TBitmap back = Read(topDown);
  ASSERT_EQ(back.Height(), 2);
  // The rows themselves were not moved. The first stored row is the sample's bottom one, and with
  // a negative height it becomes row 0, so the picture comes back upside down.
  EXPECT_EQ(back.GetPixel(1, 0), Sample3x2().GetPixel(1, 1));
  EXPECT_EQ(back.GetPixel(1, 1), Sample3x2().GetPixel(1, 0));
}

TEST(Bmp, RefusesImagesItCannotReadBeforeAllocating) {
  base::TMemoryStream good;
  gfx::WriteBmp(Sample3x2(), good);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    // Each case overwrites one field of a good 78-byte file. With a height of 3, for instance, the
    // rows need 3 x 12 = 36 bytes but 24 are there.
    int size;  // bytes written at 'at'
  } cases[] = {
      {"signature", 0, 'X', 1},
      {"bits per pixel 16", 28, 16, 2},
      {"compressed", 30, 1, 4},
      {"zero width", 18, 0, 4},
      {"zero height", 22, 0, 4},
      {"two planes", 26, 2, 2},
      {"table of 257 entries", 46, 257, 4},
      {"pixel offset inside the headers", 10, 20, 4},
      {"rows past the end", 22, 3, 4},
      {"huge picture", 18, 0x7FFFFFFF, 4},
  };
  for (const auto& c : cases) {
    Bytes b = Contents(good);
    // Writes the low bytes of the value, least significant first, as the format stores them.
    for (int i = 0; i < c.size; ++i) b[c.at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.value >> (8 * i));
    base::TMemoryStream s;
    s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
    s.SetPosition(0);
    // A refused image must leave the target as it was, so its size and its one black pixel are
    // checked after the throw.
    gfx::TBitmap kept(2, 1);
    kept.SetPixel(0, 0, gfx::kBlackPixel);
    EXPECT_THROW(gfx::ReadBmp(s, kept), gfx::EInvalidGraphic) << c.what;
    EXPECT_EQ(kept.Width(), 2) << c.what;
    EXPECT_EQ(kept.GetPixel(0, 0), gfx::kBlackPixel) << c.what;
  }
}

TEST(Bmp, StreamEndingInsideTheHeadersIsAReadError) {
  base::TMemoryStream s;
  // The signature is right but 4 of the 54 header bytes are present, so the failure comes from the
  // stream running out and is expected as EReadError, unlike the refusals above.
  s.WriteBuffer("BM\0\0", 4);
  s.SetPosition(0);
  EXPECT_THROW(Read(s), base::EReadError);
}

}  // namespace
