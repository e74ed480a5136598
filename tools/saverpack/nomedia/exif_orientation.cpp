// The EXIF orientation read from a JPEG file's own bytes: the APP1 "Exif" segment, its TIFF
// header's byte order and the first directory's orientation entry (tag 0x0112, one SHORT).
#include "saverpack/photo.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace saverpack {
namespace {

// The segments before the picture's data come first; an EXIF block is at most 64 KB.
constexpr std::size_t kHeadBytes = 1 << 20;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

class TTiffReader {
public:
  TTiffReader(const std::string& bytes, std::size_t start, std::size_t end) : bytes_(bytes), start_(start), end_(end) {}

  // false when the header is not a TIFF header.
  bool ReadHeader() {
    if (end_ - start_ < 8) return false;
    const char order = bytes_[start_];
    if (order != bytes_[start_ + 1] || (order != 'I' && order != 'M')) return false;
    little_ = order == 'I';
    return Read16(2) == 42;
  }
  std::uint16_t Read16(std::size_t at) const {
    if (at + 2 > end_ - start_) return 0;
    const auto b = [&](std::size_t k) { return std::uint16_t(static_cast<unsigned char>(bytes_[start_ + at + k])); };
    return little_ ? std::uint16_t(b(0) | b(1) << 8) : std::uint16_t(b(0) << 8 | b(1));
  }
  std::uint32_t Read32(std::size_t at) const {
    const std::uint32_t first = Read16(at), second = Read16(at + 2);
    return little_ ? first | second << 16 : first << 16 | second;
  }
  std::size_t Size() const { return end_ - start_; }

private:
  const std::string& bytes_;
  std::size_t start_, end_;
  bool little_ = true;
};

int OrientationInTiff(const TTiffReader& tiff) {
  const std::size_t directory = tiff.Read32(4);
  const std::size_t entries = tiff.Read16(directory);
  for (std::size_t k = 0; k < entries; ++k) {
    const std::size_t entry = directory + 2 + 12 * k;
    if (entry + 12 > tiff.Size()) break;
    if (tiff.Read16(entry) == kOrientationTag && tiff.Read16(entry + 2) == kShortType && tiff.Read32(entry + 4) >= 1)
      return tiff.Read16(entry + 8);
  }
  return 1;
}

}  // namespace

int ExifOrientation(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kHeadBytes, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return 1;
  // Marker segments up to the start of the scan: FF, the marker, a two-byte length that counts itself.
  for (std::size_t at = 2; at + 4 <= bytes.size() && byte(at) == 0xFF && byte(at + 1) != 0xDA;) {
    const std::size_t length = std::size_t(byte(at + 2)) << 8 | byte(at + 3);
    if (length < 2) break;
    const std::size_t data = at + 4, end = std::min(bytes.size(), at + 2 + length);
    if (byte(at + 1) == 0xE1 && end >= data + 6 && bytes.compare(data, 6, std::string("Exif\0\0", 6)) == 0) {
      TTiffReader tiff(bytes, data + 6, end);
      if (!tiff.ReadHeader()) return 1;
      const int orientation = OrientationInTiff(tiff);
      return orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
    at += 2 + length;
  }
  return 1;
}

}  // namespace saverpack
