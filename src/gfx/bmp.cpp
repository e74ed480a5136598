/*
 * Reads and writes BMP images between a stream and a TBitmap. ReadBmp has ReadHeaders check and
 * unpack the headers, compares the claimed size with what the stream holds, and only then fetches
 * the rows and decodes them into scanlines. WriteBmp picks 8 or 24 bits, writes the header block
 * and then sends one padded row at a time, bottom row first. Both directions take their row length
 * from BmpRowStride, so reader and writer agree on the padding.
 */
#include "gfx/bmp.h"

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace gfx {
namespace {

constexpr std::uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr int kMaxTableEntries = 256;

const std::string kInvalidBitmap = "Bitmap image is not valid";

// Stores the low byte first whatever the host's byte order. Higher bits of v are dropped, which
// lets Put32 pass its whole value for the lower half.
void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}
std::uint32_t Get16(const std::uint8_t* at) { return at[0] | (std::uint32_t{at[1]} << 8); }
std::uint32_t Get32(const std::uint8_t* at) { return Get16(at) | (Get16(at + 2) << 16); }
std::int32_t GetSigned32(const std::uint8_t* at) { return static_cast<std::int32_t>(Get32(at)); }

// Zero for anything but 8 bits, even if Palette is filled, so the pixel offset and the header's
// entry count agree on there being no table.
int TableEntries(const TBmpInfo& info) { return info.BitsPerPixel == 8 ? static_cast<int>(info.Palette.size()) : 0; }

// The bytes 10 20 30 00 (hex) give 0x102030, blue in the high byte as TColor has it.
TColor TableColor(const std::uint8_t* entry) {  // blue, green, red, reserved
  return entry[2] | (TColor{entry[1]} << 8) | (TColor{entry[0]} << 16);
}

std::vector<TColor> ReadColorTable(base::TStream& stream, int entries) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entries) * 4);
  stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  std::vector<TColor> table(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) table[static_cast<std::size_t>(i)] = TableColor(&bytes[static_cast<std::size_t>(i) * 4]);
  return table;
}

struct Layout {
  TBmpInfo info;
  std::int64_t pixelOffset = 0;  // from the image's start
  // Set when the stored height is negative; info.Height then holds its absolute value.
  bool topDown = false;
};

Layout ReadHeaders(base::TStream& stream) {
  std::array<std::uint8_t, kBmpFileHeaderSize + kBmpInfoHeaderSize> h{};
  stream.ReadBuffer(h.data(), static_cast<std::int64_t>(h.size()));
  const std::uint8_t* ih = h.data() + kBmpFileHeaderSize;
  const std::uint32_t infoSize = Get32(ih);
  const std::int32_t width = GetSigned32(ih + 4);
  const std::int32_t height = GetSigned32(ih + 8);
  const std::uint32_t bits = Get16(ih + 14);
  const std::uint32_t used = Get32(ih + 32);
  // Accepts one plane, no compression, and 8 or 24 bits. Width and height must not be zero,
  // because DecodeRow writes a last pixel without testing for one. The smallest 32-bit height is
  // refused since negating it below would overflow, and the limit on used keeps the table within
  // PixelTable's 256 slots.
  if (Get16(h.data()) != kBmpSignature || infoSize < kBmpInfoHeaderSize || Get16(ih + 12) != 1 ||
      (bits != 8 && bits != 24) || Get32(ih + 16) != 0 || width <= 0 || height == 0 ||
      height == std::numeric_limits<std::int32_t>::min() || used > kMaxTableEntries)
    throw EInvalidGraphic(kInvalidBitmap);

  Layout layout;
  layout.info.Width = width;
  layout.info.Height = height < 0 ? -height : height;
  layout.topDown = height < 0;
  layout.info.BitsPerPixel = static_cast<int>(bits);
  layout.info.XPelsPerMeter = GetSigned32(ih + 24);
  layout.info.YPelsPerMeter = GetSigned32(ih + 28);
  layout.pixelOffset = Get32(h.data() + 10);
  // A longer information header is allowed: its extra bytes are skipped so that the colour table
  // comes next. A size of 108, for example, skips 68 bytes.
  stream.Seek(infoSize - kBmpInfoHeaderSize, base::TSeekOrigin::soCurrent);
  // A count of zero stands for the full table of 256 entries, 1024 bytes.
  if (bits == 8) layout.info.Palette = ReadColorTable(stream, used ? static_cast<int>(used) : kMaxTableEntries);
  return layout;
}

// One palette lookup per pixel: the table as pixels, black for indices past its end.
std::array<Pixel, kMaxTableEntries> PixelTable(const std::vector<TColor>& palette) {
  std::array<Pixel, kMaxTableEntries> table{};
  for (std::size_t i = 0; i < palette.size(); ++i) table[i] = PixelFromColor(palette[i]);
  return table;
}

// Needs width of at least 1. The table has a slot for every byte value, so an index from the file
// needs no range check.
void DecodeRow(const std::uint8_t* in, int width, int bits, const std::array<Pixel, kMaxTableEntries>& table,
               Pixel* out) {
  if (bits == 8) {
    for (int x = 0; x < width; ++x) out[x] = table[in[x]];
    return;
  }
  // Blue, green, red read as one little-endian word are a pixel once its top byte is cleared;
  // the row's last pixel is read by bytes, as the word would reach past the row.
  for (int x = 0; x + 1 < width; ++x, in += 3) {
    std::uint32_t word;
    std::memcpy(&word, in, sizeof word);
    out[x] = word & kPixelMask;
  }
  out[width - 1] = MakePixel(in[2], in[1], in[0]);
}

// The pixel rows as one block: a memory stream's own bytes, else a copy read from the stream.
const std::uint8_t* PixelData(base::TStream& stream, std::int64_t size, std::vector<std::uint8_t>& copy) {
  // The pointer goes straight into the stream's memory, so it holds only while that memory stays
  // in place. The caller must have checked that size bytes remain. Seeking past them leaves the
  // position where a real read would.
  if (auto* memory = dynamic_cast<base::TMemoryStream*>(&stream)) {
    const std::uint8_t* data = memory->Memory() + memory->Position();
    memory->Seek(size, base::TSeekOrigin::soCurrent);
    return data;
  }
  copy.resize(static_cast<std::size_t>(size));
  stream.ReadBuffer(copy.data(), size);
  return copy.data();
}

// Nearest table colour for each distinct pixel, cached: written bitmaps usually hold only table
// colours, so the cache stays small.
class PaletteMapper {
public:
  explicit PaletteMapper(const std::vector<TColor>& palette) : palette_(palette) {}
  std::uint8_t IndexOf(Pixel p) {
    // One lookup serves both cases: a new pixel gets a placeholder 0 that is replaced at once, a
    // known one returns its stored index.
    auto [it, added] = cache_.try_emplace(p, 0);
    if (added) it->second = Nearest(p);
    return it->second;
  }

private:
  // Smallest squared distance over red, green and blue. The comparison is strict, so among equal
  // or duplicate table colours the lowest index wins.
  std::uint8_t Nearest(Pixel p) const {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      const Pixel q = PixelFromColor(palette_[i]);
      const long dr = Red(p) - Red(q), dg = Green(p) - Green(q), db = Blue(p) - Blue(q);
      const long distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<int>(i);
      }
    }
    return static_cast<std::uint8_t>(best);
  }
  // Held by reference: the palette must outlive the mapper and stay unchanged, or cached indices
  // go stale.
  const std::vector<TColor>& palette_;
  std::unordered_map<Pixel, std::uint8_t> cache_;
};

}  // namespace

std::int64_t BmpRowStride(int width, int bitsPerPixel) {
  // Rounds up to whole bytes, then to whole groups of four: 5 pixels of 24 bits take 15 bytes and
  // are stored in 16.
  const std::int64_t bytes = (static_cast<std::int64_t>(width) * bitsPerPixel + 7) / 8;
  return (bytes + 3) / 4 * 4;
}

std::int64_t BmpPixelOffset(const TBmpInfo& info) {
  return kBmpFileHeaderSize + kBmpInfoHeaderSize + 4 * static_cast<std::int64_t>(TableEntries(info));
}

std::int64_t BmpFileSize(const TBmpInfo& info) {
  return BmpPixelOffset(info) + BmpRowStride(info.Width, info.BitsPerPixel) * info.Height;
}

void WriteBmpHeader(base::TStream& stream, const TBmpInfo& info) {
  const int entries = TableEntries(info);
  // Starts as zeros, so fields not set below, compression among them, are written as 0.
  std::vector<std::uint8_t> h(static_cast<std::size_t>(BmpPixelOffset(info)), 0);
  Put16(&h[0], kBmpSignature);
  Put32(&h[2], static_cast<std::uint32_t>(BmpFileSize(info)));
  Put32(&h[10], static_cast<std::uint32_t>(BmpPixelOffset(info)));
  std::uint8_t* ih = &h[kBmpFileHeaderSize];
  Put32(ih, kBmpInfoHeaderSize);
  Put32(ih + 4, static_cast<std::uint32_t>(info.Width));
  Put32(ih + 8, static_cast<std::uint32_t>(info.Height));
  Put16(ih + 12, 1);
  Put16(ih + 14, static_cast<std::uint32_t>(info.BitsPerPixel));
  Put32(ih + 20, static_cast<std::uint32_t>(BmpRowStride(info.Width, info.BitsPerPixel) * info.Height));
  Put32(ih + 24, static_cast<std::uint32_t>(info.XPelsPerMeter));
  Put32(ih + 28, static_cast<std::uint32_t>(info.YPelsPerMeter));
  Put32(ih + 32, static_cast<std::uint32_t>(entries));
  for (int i = 0; i < entries; ++i) {
    const TColor c = info.Palette[static_cast<std::size_t>(i)];
    std::uint8_t* entry = ih + kBmpInfoHeaderSize + 4 * i;
    entry[0] = static_cast<std::uint8_t>(c >> 16);
    entry[1] = static_cast<std::uint8_t>(c >> 8);
    entry[2] = static_cast<std::uint8_t>(c);
  }
  stream.WriteBuffer(h.data(), static_cast<std::int64_t>(h.size()));
}

void ReadBmp(base::TStream& stream, TBitmap& bitmap, TBmpInfo* info) {
  // The image may begin anywhere in the stream, so offsets from the header count from here.
  const std::int64_t start = stream.Position();
  Layout layout = ReadHeaders(stream);
  const TBmpInfo& in = layout.info;
  const std::int64_t stride = BmpRowStride(in.Width, in.BitsPerPixel);
  const std::int64_t available = stream.Size() - start - layout.pixelOffset;
  // The pixel data may not start inside the headers or table just read. Dividing avoids the
  // product stride * height, which can exceed 64 bits for extreme sizes. With a stride of 16 and
  // 150 bytes available, 9 rows fit and a height of 10 is refused.
  if (layout.pixelOffset < stream.Position() - start || available < 0 || in.Height > available / stride)
    throw EInvalidGraphic(kInvalidBitmap);

  stream.SetPosition(start + layout.pixelOffset);
  std::vector<std::uint8_t> copy;
  const std::uint8_t* rows = PixelData(stream, stride * in.Height, copy);
  // Comes after the rows are fetched, so a failed read leaves the bitmap as it was. A bitmap of
  // the right size is reused, as decoding overwrites every pixel.
  if (bitmap.Width() != in.Width || bitmap.Height() != in.Height) bitmap = TBitmap(in.Width, in.Height);
  const auto table = PixelTable(in.Palette);
  for (int i = 0; i < in.Height; ++i)
    DecodeRow(rows + stride * i, in.Width, in.BitsPerPixel, table,
              bitmap.Scanline(layout.topDown ? i : in.Height - 1 - i));
  bitmap.BitsPerPixel = in.BitsPerPixel;
  bitmap.Palette = in.Palette;
  // Must stay last: in refers to layout.info, which is emptied here.
  if (info) *info = std::move(layout.info);
}

void WriteBmp(const TBitmap& bitmap, base::TStream& stream) {
  TBmpInfo info;
  info.Width = bitmap.Width();
  info.Height = bitmap.Height();
  // An 8-bit bitmap with no table, or one over 256 entries, is written as 24 bits; an entry count
  // of 0 would be read back as 256.
  const bool indexed = bitmap.BitsPerPixel == 8 && !bitmap.Palette.empty() &&
                       bitmap.Palette.size() <= static_cast<std::size_t>(kMaxTableEntries);
  info.BitsPerPixel = indexed ? 8 : 24;
  if (indexed) info.Palette = bitmap.Palette;
  WriteBmpHeader(stream, info);

  PaletteMapper mapper(info.Palette);
  // Reused for every row. The loops write only the pixel bytes, so the padding at the end keeps
  // its zeros.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(BmpRowStride(info.Width, info.BitsPerPixel)), 0);
  for (int y = info.Height - 1; y >= 0; --y) {
    const Pixel* pixels = bitmap.Scanline(y);
    for (int x = 0; x < info.Width; ++x) {
      if (indexed) {
        row[static_cast<std::size_t>(x)] = mapper.IndexOf(pixels[x]);
      } else {
        std::uint8_t* out = &row[static_cast<std::size_t>(x) * 3];
        out[0] = Blue(pixels[x]);
        out[1] = Green(pixels[x]);
        out[2] = Red(pixels[x]);
      }
    }
    stream.WriteBuffer(row.data(), static_cast<std::int64_t>(row.size()));
  }
}

}  // namespace gfx
