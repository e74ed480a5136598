#pragma once
// A built saver read as saverpack reads it: the texts of its two blocks and the bytes of items,
// each read only as far as the file goes.
#include <cstdint>
#include <fstream>
#include <string>

#include "base/stringlist.h"

namespace saverpack {

// Settings blocks are a few kilobytes; a larger one is read only this far.
inline constexpr std::int64_t kMaxSettingsBytes = 16 * 1024 * 1024;

class TPackageFile {
public:
  // Raises EPackError when the file cannot be read or ends before the index block.
  explicit TPackageFile(const std::string& path);
  std::int64_t Size() const { return size_; }

  // The index block's lines.
  base::TStringList Index();
  // The text from the offset to the first NUL, the end of the file or the limit.
  std::string TextAt(std::int64_t offset, std::int64_t limit);
  // The bytes from the offset; the caller has checked that they lie inside the file.
  std::string BytesAt(std::int64_t offset, std::int64_t size);

private:
  std::ifstream in_;
  std::int64_t size_ = 0;
};

}  // namespace saverpack
