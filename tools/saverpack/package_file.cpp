/*
 * Reads a built saver through one stream: the constructor measures the file, and both text readers
 * go through BytesAt, which seeks anew for each read.
 */
#include "package_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "items.h"
#include "package/format.h"

namespace saverpack {

TPackageFile::TPackageFile(const std::string& path) : in_(path, std::ios::binary) {
  if (!in_) throw EPackError("cannot read " + path + ": " + std::strerror(errno));
  in_.seekg(0, std::ios::end);
  size_ = in_.tellg();
  if (size_ <= format::kIndexOffset) throw EPackError(path + " holds no package: it ends before offset " + std::to_string(format::kIndexOffset));
}

base::TStringList TPackageFile::Index() {
  base::TStringList index;
  index.SetText(TextAt(format::kIndexOffset, format::kItemsOffset - format::kIndexOffset));
  return index;
}

std::string TPackageFile::TextAt(std::int64_t offset, std::int64_t limit) {
  // An offset past the end makes the remainder negative, which is raised to 0 and gives empty
  // text.
  std::string text = BytesAt(offset, std::max<std::int64_t>(0, std::min(limit, size_ - offset)));
  return text.substr(0, text.find('\0'));
}

std::string TPackageFile::BytesAt(std::int64_t offset, std::int64_t size) {
  std::string bytes(std::size_t(size), '\0');
  // A read that ran into the end leaves the stream failed, and later seeks and reads would fail
  // too.
  in_.clear();
  in_.seekg(offset);
  in_.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in_.gcount()));
  return bytes;
}

}  // namespace saverpack
