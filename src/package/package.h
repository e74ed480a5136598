#pragma once
// The content package inside the program file: a copy of the program file in the runtime
// directory, its index block (format.h), the embedded items, and the settings block at
// "DataPointer". The saver window and the configuration dialog each hold one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/streams.h"
#include "base/stringlist.h"
#include "package/format.h"
#include "package/settings_keys.h"

namespace package {

inline constexpr std::string_view kPackageCopyName = "temp.scr";
// Every temporary file of a run in the runtime directory: the copy, the music track, the video.
inline constexpr std::string_view kTempFilePrefix = "temp.";

// How the owner holds the copy once it is open.
enum class TPackageHold {
  phLockedFile,  // the saver window: the copy stays open read-only, no other opener admitted
  phMemory,      // the dialog: the whole copy in memory, the file deleted at once
};

class TPackage {
public:
  TPackage() = default;
  ~TPackage();
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  // Copies the program file to "temp.scr" in the system directory (PackageCopyPath), opens the
  // copy and loads both blocks. Errors propagate; whatever was set up before them stays.
  void Open(const std::string& programPath, const std::string& systemDir, TPackageHold hold);
  // Frees the stream and the lists; a locked copy is closed, made normal and deleted.
  void Close();

  const std::string& SystemDir() const { return systemDir_; }
  const std::string& SaverName() const { return saverName_; }
  const std::string& PackageCopyPath() const { return packageCopyPath_; }
  // Null while the package is closed.
  base::TStream* PackageStream() const { return stream_.get(); }
  const base::TStringList& IndexList() const { return indexList_; }
  const base::TStringList& SettingsList() const { return settingsList_; }

  // The first line's value whose name matches without case; empty when none does.
  std::string IndexValue(std::string_view key) const { return indexList_.Values(key); }
  // The value through the integer conversion ("'%s' is not a valid integer value").
  std::int32_t IndexInt(std::string_view key) const;

  // Settings are read through their rows, each as its row's type says; first and second are
  // the key's numbers.
  std::int32_t SettingInt(const TSettingKey& key, int first = 0, int second = 0) const;
  // The integer, or false when the value does not convert: a look ahead that raises nothing.
  bool TrySettingInt(const TSettingKey& key, int first, std::int32_t& value) const;
  // Exactly "true".
  bool SettingIsTrue(const TSettingKey& key, int first = 0, int second = 0) const;
  // Anything but exactly "false", a missing key too.
  bool SettingIsOn(const TSettingKey& key) const;
  std::string SettingText(const TSettingKey& key) const;
  std::string SettingFile(const TSettingKey& key, int first = 0) const;

  // Copies the item whose offset and size the two index keys give into the destination (a size
  // of 0 copies the whole package). Both keys are converted before any byte moves; an offset
  // before the start, a negative size or an item reaching past the end raises
  // "Stream read error" before anything is allocated for it.
  void CopyPackageItem(std::string_view pointerKey, std::string_view sizeKey, base::TStream& destination);
  void CopyPackageItem(const format::TItemKeys& item, base::TStream& destination) {
    CopyPackageItem(item.Pointer, item.Size, destination);
  }

  // Tests that hold the keys the saver and the dialog read against the table watch every
  // settings lookup: the row, the type it was read as, and the key with its numbers. An empty
  // watcher ends the watch.
  using TKeyWatcher = std::function<void(const TSettingKey& row, TKeyType readAs, std::string_view key)>;
  static void WatchSettingReads(TKeyWatcher watcher);

private:
  std::string SettingValue(const TSettingKey& key, TKeyType readAs, int first = 0, int second = 0) const;
  void CopyProgramFile(const std::string& programPath);
  void OpenCopy(TPackageHold hold);
  void LoadBlocks();

  std::string systemDir_;
  std::string saverName_;
  std::string packageCopyPath_;
  std::unique_ptr<base::TStream> stream_;
  bool holdsCopy_ = false;
  base::TStringList indexList_;
  base::TStringList settingsList_;
};

}  // namespace package
