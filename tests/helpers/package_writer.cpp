/*
 * Gathers the parts of a package through chainable setters and lays them out when Build is called.
 * Item positions are not stored: the index text and the offset queries each add up the item sizes
 * in insertion order from kItemsOffset, so they agree with where Build puts the bytes. Items,
 * index lines and settings keep the order of their calls, while a second image, raw index or
 * after-index block replaces the first.
 */
#include "helpers/package_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testhelpers {

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

PackageWriter& PackageWriter::ProgramImage(Bytes image) {
  image_ = std::move(image);
  return *this;
}

PackageWriter& PackageWriter::Item(std::string pointerKey, std::string sizeKey, Bytes bytes) {
  items_.push_back({std::move(pointerKey), std::move(sizeKey), std::move(bytes)});
  return *this;
}

PackageWriter& PackageWriter::IndexLine(std::string line) {
  indexLines_.push_back(std::move(line));
  return *this;
}

PackageWriter& PackageWriter::RawIndex(std::string text) {
  rawIndex_ = std::move(text);
  return *this;
}

PackageWriter& PackageWriter::AfterIndex(Bytes bytes) {
  afterIndex_ = std::move(bytes);
  return *this;
}

PackageWriter& PackageWriter::Setting(std::string_view key, std::string_view value) {
  // The line end is fixed into the text here, whereas index lines get theirs when the index is
  // generated. A later LineEnd call therefore changes the whole generated index but not the
  // settings already added.
  settings_.append(key).append("=").append(value).append(lineEnd_);
  return *this;
}

PackageWriter& PackageWriter::SettingsText(std::string_view text) {
  settings_.append(text);
  return *this;
}

PackageWriter& PackageWriter::LineEnd(std::string lineEnd) {
  lineEnd_ = std::move(lineEnd);
  return *this;
}

// With items of 10 and 20 bytes, the second starts at kItemsOffset + 10 and the settings at
// kItemsOffset + 30. Adding more items leaves this result unchanged but moves the settings. If a
// key was used twice, the first item is found.
std::int64_t PackageWriter::ItemOffset(std::string_view pointerKey) const {
  std::int64_t offset = kItemsOffset;
  for (const auto& item : items_) {
    if (item.pointerKey == pointerKey) return offset;
    offset += static_cast<std::int64_t>(item.bytes.size());
  }
  throw std::out_of_range("no package item " + std::string(pointerKey));
}

std::int64_t PackageWriter::SettingsOffset() const {
  std::int64_t offset = kItemsOffset;
  for (const auto& item : items_) offset += static_cast<std::int64_t>(item.bytes.size());
  return offset;
}

std::string PackageWriter::IndexText() const {
  if (rawIndex_) return *rawIndex_;
  std::string text;
  std::int64_t offset = kItemsOffset;
  for (const auto& item : items_) {
    text += item.pointerKey + "=" + std::to_string(offset) + lineEnd_;
    if (!item.sizeKey.empty()) text += item.sizeKey + "=" + std::to_string(item.bytes.size()) + lineEnd_;
    offset += static_cast<std::int64_t>(item.bytes.size());
  }
  for (const auto& line : indexLines_) text += line + lineEnd_;
  // After the loop the offset is just past the last item, which is where Build appends the
  // settings.
  text += "DataPointer=" + std::to_string(offset) + lineEnd_;
  return text;
}

Bytes PackageWriter::Build() const {
  const std::string index = IndexText();
  // Both limits are checked before copying, because std::copy into the fixed-size front part does
  // no bounds check of its own. The 1 in the second check is the NUL after the index.
  if (static_cast<std::int64_t>(image_.size()) > kIndexOffset)
    throw std::length_error("program image reaches past the index block");
  if (kIndexOffset + static_cast<std::int64_t>(index.size() + 1 + afterIndex_.size()) > kItemsOffset)
    throw std::length_error("index block reaches past the items");

  // Zero-filling the front part supplies the padding and the NUL that ends the index, so the copy
  // of the after-index bytes only has to skip one position.
  Bytes file(static_cast<std::size_t>(kItemsOffset), 0);
  std::copy(image_.begin(), image_.end(), file.begin());
  auto at = file.begin() + kIndexOffset;
  at = std::copy(index.begin(), index.end(), at);
  std::copy(afterIndex_.begin(), afterIndex_.end(), at + 1);
  for (const auto& item : items_) file.insert(file.end(), item.bytes.begin(), item.bytes.end());
  file.insert(file.end(), settings_.begin(), settings_.end());
  return file;
}

std::string PackageWriter::WriteTo(const std::string& path) const {
  WriteFileBytes(path, Build());
  return path;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Stream errors persist, so this one test also catches a failed open or write. Flushing first
  // brings out errors that buffering would hide until the file closes.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators read raw bytes without skipping whitespace; an empty file gives an
  // empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testhelpers
