#pragma once
// Test fixtures: content package files built at run time. A package is a program image, zero
// padding up to the index block, the index text, zero bytes up to the items' offset, the items
// back to back and the settings block last, so every test builds exactly the package it needs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/format.h"

namespace testhelpers {

using Bytes = std::vector<std::uint8_t>;

using package::format::kIndexOffset;
using package::format::kItemsOffset;

Bytes BytesOf(std::string_view text);

class PackageWriter {
public:
  // Any bytes; they must end before the index block.
  PackageWriter& ProgramImage(Bytes image);

  // An item placed after the previous ones; the index gets "<pointerKey>=<offset>" and, unless
  // sizeKey is empty, "<sizeKey>=<size>".
  PackageWriter& Item(std::string pointerKey, std::string sizeKey, Bytes bytes);

  // A line added to the generated index after the item lines, before "DataPointer".
  PackageWriter& IndexLine(std::string line);
  // Replaces the whole generated index text (no "DataPointer" is added), for malformed cases.
  PackageWriter& RawIndex(std::string text);
  // Bytes between the NUL that ends the index text and offset 630000 (zeros otherwise).
  PackageWriter& AfterIndex(Bytes bytes);

  // One "key=value" line of the settings block, with the current line end.
  PackageWriter& Setting(std::string_view key, std::string_view value);
  // Raw settings text appended as it stands.
  PackageWriter& SettingsText(std::string_view text);
  // The line end of the generated lines ("\r\n" by default).
  PackageWriter& LineEnd(std::string lineEnd);

  // Where the item with this pointer key starts, and where the settings block starts.
  std::int64_t ItemOffset(std::string_view pointerKey) const;
  std::int64_t SettingsOffset() const;

  // The whole file; throws std::length_error when the image or the index does not fit.
  Bytes Build() const;
  // Writes Build() to the path (replacing the file); returns the path.
  std::string WriteTo(const std::string& path) const;

private:
  struct Entry {
    std::string pointerKey, sizeKey;
    Bytes bytes;
  };
  std::string IndexText() const;

  Bytes image_ = BytesOf("program image");
  std::vector<Entry> items_;
  std::vector<std::string> indexLines_;
  std::optional<std::string> rawIndex_;
  Bytes afterIndex_;
  std::string settings_;
  std::string lineEnd_ = "\r\n";
};

// Writes raw bytes to a file (replacing it).
void WriteFileBytes(const std::string& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& path);

}  // namespace testhelpers
