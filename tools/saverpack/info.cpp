#include "info.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <vector>

#include "base/intconv.h"
#include "items.h"
#include "package/format.h"

namespace saverpack {
namespace {

// Settings blocks are a few kilobytes; a larger one is read only this far.
constexpr std::int64_t kMaxSettingsBytes = 16 * 1024 * 1024;

class TPackageFile {
public:
  explicit TPackageFile(const std::string& path) : in_(path, std::ios::binary) {
    if (!in_) throw EPackError("cannot read " + path + ": " + std::strerror(errno));
    in_.seekg(0, std::ios::end);
    size_ = in_.tellg();
    if (size_ <= format::kIndexOffset) throw EPackError(path + " holds no package: it ends before offset " + std::to_string(format::kIndexOffset));
  }
  std::int64_t Size() const { return size_; }

  // The text from the offset to the first NUL, the end of the file or the limit.
  std::string TextAt(std::int64_t offset, std::int64_t limit) {
    std::string text(std::size_t(std::max<std::int64_t>(0, std::min(limit, size_ - offset))), '\0');
    in_.clear();
    in_.seekg(offset);
    in_.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in_.gcount()));
    return text.substr(0, text.find('\0'));
  }

private:
  std::ifstream in_;
  std::int64_t size_ = 0;
};

// Package texts go to a terminal: control characters in them are shown as "?".
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

struct TChecker {
  std::ostream& out;
  int problems = 0;
  void Problem(const std::string& text) {
    out << "  problem: " << Printable(text) << "\n";
    ++problems;
  }
};

bool IndexNumber(const base::TStringList& index, const std::string& key, std::int32_t& value) {
  return index.IndexOfName(key) >= 0 && base::TryStrToInt(index.Values(key), value);
}

void ListItems(const base::TStringList& index, const base::TStringList& settings, std::int64_t fileSize, TChecker& check) {
  check.out << "items:\n";
  std::vector<std::string> countProblems;
  const std::vector<TItemSlot> slots = ItemSlots(settings, &countProblems);
  for (const std::string& problem : countProblems) check.Problem(problem);
  for (const TItemSlot& slot : slots) {
    const bool indexed = index.IndexOfName(slot.PointerKey) >= 0;
    if (!indexed) {
      if (slot.Read) check.Problem(slot.PointerKey + " is not in the index, and the saver reads it");
      continue;
    }
    std::int32_t offset = 0, size = 0;
    if (!IndexNumber(index, slot.PointerKey, offset) || !IndexNumber(index, slot.SizeKey, size)) {
      check.Problem(slot.PointerKey + "/" + slot.SizeKey + " are not both numbers");
      continue;
    }
    check.out << "  " << std::left << std::setw(18) << slot.PointerKey << std::right << std::setw(10) << offset
              << std::setw(10) << size << "  " << Printable(settings.Values(slot.SourceKey)) << "\n";
    if (offset < 0 || size <= 0 || std::int64_t(offset) + size > fileSize)
      check.Problem(slot.PointerKey + " at " + std::to_string(offset) + " with " + std::to_string(size) +
                    " bytes does not lie inside the file");
  }
}

}  // namespace

int PrintInfo(const std::string& path, std::ostream& out) {
  TPackageFile file(path);
  base::TStringList index, settings;
  index.SetText(file.TextAt(format::kIndexOffset, format::kItemsOffset - format::kIndexOffset));
  out << path << ": " << file.Size() << " bytes\n";
  TChecker check{out};
  std::int32_t dataPointer = 0;
  const std::string dataKey(format::kDataPointerKey);
  if (!IndexNumber(index, dataKey, dataPointer) || dataPointer < 0 || dataPointer >= file.Size()) {
    check.Problem(dataKey + " '" + index.Values(dataKey) + "' does not point into the file");
    return check.problems;
  }
  settings.SetText(file.TextAt(dataPointer, kMaxSettingsBytes));
  out << "settings at " << dataPointer << ":\n";
  for (const char* const* key = kKeySettings; *key; ++key)
    out << "  " << *key << "=" << Printable(settings.Values(*key)) << "\n";
  ListItems(index, settings, file.Size(), check);
  return check.problems;
}

}  // namespace saverpack
