/*
 * Packs an engine, an index, the media files and the settings text into one saver file, in that
 * order. BuildPackage reads and checks the inputs, PlaceItems gives each source file its offset,
 * IndexText writes the offsets down, and WritePackage then lays out the bytes to match. The index
 * precedes the items, so sizes are fixed before anything is written and must not change
 * afterwards. The package grows under a temporary name and replaces the output by a rename, so a
 * failed write leaves an earlier saver as it was.
 */
#include "build.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "check.h"
#include "file_status.h"
#include "items.h"
#include "slideshow_time.h"
#include "package/format.h"
#include "package_file.h"
#include "system.h"

namespace saverpack {
namespace {

// How an engine that is too large is made to fit.
constexpr const char* kEngineSizeHint =
    " (a debug or sanitizer build is too large: build with -DCMAKE_BUILD_TYPE=Release or "
    "RelWithDebInfo, which strip the engine, or strip this one with 'strip -o engine.stripped ENGINE')";

// The whole file, refused before reading when it is not below the limit.
std::string ReadWholeFile(const std::string& path, const std::string& what, std::int64_t limit,
                          const std::string& hint = "") {
  const auto cannotRead = [&](const std::string& reason) { return EPackError("cannot read the " + what + " " + path + ": " + reason); };
  const TFileStatus file = StatusOf(path);
  if (!file.Exists) throw cannotRead(file.Error);
  if (!file.Regular) throw cannotRead("not a file");
  if (file.Size >= limit)
    throw EPackError("the " + what + " " + path + " is " + std::to_string(file.Size) + " bytes; it must be below " +
                     std::to_string(limit) + hint);
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::size_t(file.Size), '\0');
  // Asks for exactly the size found above, so a file that has become shorter meanwhile is an error
  // and not a text padded with NULs.
  if (!in.read(bytes.data(), std::streamsize(bytes.size()))) throw cannotRead(std::strerror(errno));
  return bytes;
}

std::int64_t SourceSize(const TPlacedItem& item) {
  const TFileStatus file = StatusOf(item.Path);
  if (!file.Exists) throw EPackError("source file of " + item.Slot.SourceKey + " " + item.Path + ": " + file.Error);
  if (!file.Regular) throw EPackError("source file of " + item.Slot.SourceKey + " " + item.Path + " is not a file");
  // The engine's copy rule reads a size of 0 as "the whole package".
  if (file.Size == 0) throw EPackError("source file of " + item.Slot.SourceKey + " " + item.Path + " is empty");
  return file.Size;
}

// The items lie without gaps, so the settings text starts where the last one ends, or at the
// items' own offset when there are none.
std::int64_t DataPointer(const std::vector<TPlacedItem>& items) {
  return items.empty() ? format::kItemsOffset : items.back().Offset + items.back().Size;
}

// The offset must not lie before the current position, as the difference becomes an unsigned
// count. The engine's size limit and the check in IndexText see to that for both uses.
void WriteZerosTo(std::ofstream& out, std::int64_t offset) {
  const std::vector<char> zeros(std::size_t(offset - out.tellp()), 0);
  out.write(zeros.data(), std::streamsize(zeros.size()));
}

// Streams the source in pieces: a video may be large.
void CopySource(std::ofstream& out, const TPlacedItem& item) {
  std::ifstream in(item.Path, std::ios::binary);
  if (!in) throw EPackError("cannot read the source file " + item.Path + ": " + std::strerror(errno));
  std::vector<char> buffer(1 << 20);
  std::int64_t copied = 0;
  // The last read comes up short and ends the loop, but gcount still tells how much arrived: a
  // file of 2.5 MiB is written as 1, 1 and 0.5 MiB.
  while (in) {
    in.read(buffer.data(), std::streamsize(buffer.size()));
    out.write(buffer.data(), in.gcount());
    copied += in.gcount();
  }
  // The index already holds the planned size; any other count would shift every later item and the
  // settings away from their recorded offsets.
  if (copied != item.Size) throw EPackError("source file " + item.Path + " changed while the package was made");
}

void WritePackage(const std::string& path, const std::string& engine, const std::string& index,
                  const std::vector<TPlacedItem>& items, const std::string& settings) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EPackError("cannot write " + path + ": " + std::strerror(errno));
  out.write(engine.data(), std::streamsize(engine.size()));
  WriteZerosTo(out, format::kIndexOffset);
  out.write(index.data(), std::streamsize(index.size()));
  WriteZerosTo(out, format::kItemsOffset);
  for (const TPlacedItem& item : items) CopySource(out, item);
  out.write(settings.data(), std::streamsize(settings.size()));
  out.close();
  // A stream error stays set, so this one test after close, which flushes the rest, covers all the
  // writes above.
  if (!out) throw EPackError("cannot write " + path + ": " + std::strerror(errno));
}

// Compares the files themselves and not the spelling of their paths, so a link or a relative path
// is recognised. A comparison that fails, as when neither file exists, counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// The saver replaces its output file, which therefore must be none of the files it is made of
// (each given as what it is and its path).
void RefuseOutputAmongInputs(const std::string& output, const std::vector<std::pair<std::string, std::string>>& inputs) {
  for (const auto& [what, path] : inputs)
    if (SameFile(output, path))
      throw EPackError("-o " + output + " is " + what + " " + path + ", which the saver would replace; choose another output file");
}

}  // namespace

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), std::streamsize(text.size()));
  // Also catches a failed open: writing to such a stream does nothing, and the flush reports it.
  if (!out.flush()) throw EPackError("cannot write " + path + ": " + std::strerror(errno));
}

// Places the items in the order of ItemSlots, and a slot without a source name gets neither space
// nor an index entry. Sources of 1000 and 500 bytes lie at kItemsOffset and kItemsOffset + 1000,
// and the settings follow at kItemsOffset + 1500.
std::vector<TPlacedItem> PlaceItems(const base::TStringList& settings, const std::string& mediaDir) {
  std::vector<TPlacedItem> items;
  std::int64_t offset = format::kItemsOffset;
  for (const TItemSlot& slot : ItemSlots(settings)) {
    const std::string name = settings.Values(slot.SourceKey);
    if (name.empty()) continue;
    TPlacedItem item{slot, SourcePath(mediaDir, slot.SourceKey, name), offset, 0};
    item.Size = SourceSize(item);
    offset += item.Size;
    // Offsets and sizes are 32-bit signed numbers in the engine.
    if (offset > std::numeric_limits<std::int32_t>::max()) throw EPackError("the items do not fit in a package below 2 GiB");
    items.push_back(std::move(item));
  }
  return items;
}

// Each item adds two lines, its offset and its size, and the start of the settings comes last,
// even when there are no items.
std::string IndexText(const std::vector<TPlacedItem>& items) {
  std::string text;
  for (const TPlacedItem& item : items)
    text += item.Slot.PointerKey + "=" + std::to_string(item.Offset) + "\r\n" + item.Slot.SizeKey + "=" +
            std::to_string(item.Size) + "\r\n";
  text += "DataPointer=" + std::to_string(DataPointer(items)) + "\r\n";
  // At least one NUL must end the index text before the items begin.
  if (format::kIndexOffset + std::int64_t(text.size()) >= format::kItemsOffset)
    throw EPackError("the index of " + std::to_string(items.size()) + " items takes " + std::to_string(text.size()) +
                     " bytes and does not fit below offset " + std::to_string(format::kItemsOffset));
  return text;
}

// Turns a name from the settings into a path below the media folder. Names that are empty, start
// with a slash, have a drive letter or contain a part that is exactly \"..\" are refused.
std::string SourcePath(const std::string& mediaDir, const std::string& key, const std::string& name) {
  std::string relative = name;
  // Done before the checks, so that they need to know only one separator.
  for (char& c : relative)
    if (c == '\\') c = '/';
  const auto refuse = [&] {
    return EPackError(key + " '" + name + "' must name a file inside the media folder " + mediaDir);
  };
  if (relative.empty() || relative.front() == '/' || (relative.size() >= 2 && relative[1] == ':')) throw refuse();
  std::size_t start = 0;
  // Goes through the name part by part and compares whole parts: \"a/../b\" is refused, while
  // \"a..b\" passes. For the last part find gives npos, which min turns into the length, and start
  // then moves past it and ends the loop.
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    if (relative.compare(start, end - start, "..") == 0) throw refuse();
    start = end + 1;
  }
  return mediaDir + "/" + relative;
}

std::string BuildPackage(const TBuildOptions& options, std::ostream& findings) {
  const std::string enginePath = options.EnginePath.empty() ? DefaultEngine() : options.EnginePath;
  // Stands before any reading or writing; the media files are compared further down, once their
  // paths are known.
  RefuseOutputAmongInputs(options.OutputPath, {{"the engine", enginePath}, {"the settings text", options.SettingsPath}});
  // The index sits at a fixed offset, so the engine has to end before it.
  const std::string engine = ReadWholeFile(enginePath, "engine", format::kIndexOffset, kEngineSizeHint);
  const std::string settingsText = ReadWholeFile(options.SettingsPath, "settings", kMaxSettingsBytes);
  const std::string mediaDir = options.MediaDir.empty() ? FolderOf(options.SettingsPath) : options.MediaDir;
  std::vector<TFinding> found = CheckSettings(settingsText, TMediaFolder(mediaDir));
  if (const auto name = CheckSaverFileName(options.OutputPath)) found.push_back(*name);
  const int errors = PrintFindings(found, options.SettingsPath, findings);
  // The findings are printed either way; with Force the errors no longer stop the build.
  if (errors > 0 && !options.Force)
    throw EPackError(std::to_string(errors) + (errors == 1 ? " error" : " errors") + " in " + options.SettingsPath +
                     " (listed above): the saver would fail; fix them, or pack anyway with --force");

  base::TStringList settings;
  settings.SetText(settingsText);
  const std::vector<TPlacedItem> items = PlaceItems(settings, mediaDir);
  for (const TPlacedItem& item : items)
    RefuseOutputAmongInputs(options.OutputPath, {{"the source file of " + item.Slot.SourceKey, item.Path}});
  const std::string index = IndexText(items);

  // In the same folder as the output, so the rename need not cross file systems.
  const std::string temporary = options.OutputPath + ".part";
  try {
    // Writes the settings text as it was read, not rebuilt from the parsed list, so its bytes stay
    // unchanged.
    WritePackage(temporary, engine, index, items, settingsText);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
  // Done before the rename, so the saver is already executable when it appears under its real
  // name.
  MarkExecutable(temporary);
  // In place of an earlier saver of the name, on Windows as well.
  std::error_code renamed;
  // The form with an error code does not throw, which leaves room to remove the temporary file and
  // name the output in the message.
  std::filesystem::rename(temporary, options.OutputPath, renamed);
  if (renamed) {
    std::remove(temporary.c_str());
    throw EPackError("cannot write " + options.OutputPath + ": " + renamed.message());
  }
  return ContentsLine(settings, TMediaFolder(mediaDir), options.Screen);
}

}  // namespace saverpack
