/*
 * Reads settings and items out of a saver program by way of a copy of its file. Open makes the
 * copy, turns it into a stream and loads two key lists from it: the index, which tells where
 * things are, and the settings, whose position the index gives. The Setting methods look values up
 * in the second list through SettingValue, while CopyPackageItem uses the index to copy bytes from
 * the stream. Close drops all of this, and Open calls it first, so one object can serve several
 * programs in turn.
 */
#include "package/package.h"

#include "base/exceptions.h"
#include "base/intconv.h"
#include "package/savername.h"
#include "platform/files.h"
#include "platform/filestream.h"

namespace package {
namespace {

[[noreturn]] void ThrowReadError() { throw base::EReadError(std::string(base::msg::StreamRead)); }

}  // namespace

TPackage::~TPackage() { Close(); }

void TPackage::Open(const std::string& programPath, const std::string& systemDir, TPackageHold hold) {
  // Must run before packageCopyPath_ changes, since it deletes the held copy by that path.
  Close();
  systemDir_ = systemDir;
  saverName_ = SaverNameOf(programPath);
  packageCopyPath_ = systemDir_ + "/" + std::string(kPackageCopyName);
  CopyProgramFile(programPath);
  OpenCopy(hold);
  LoadBlocks();
}

// A copy that could not be made is not read: an old or partial "temp.scr" could be another
// saver's package.
void TPackage::CopyProgramFile(const std::string& programPath) {
  switch (platform::CopyFileTo(programPath, packageCopyPath_)) {
    case platform::TCopyResult::crCopied:
      return;
    case platform::TCopyResult::crSourceFailed:
      throw base::EFOpenError(base::Format(base::msg::FOpen, programPath));
    case platform::TCopyResult::crDestinationHeld:
      throw base::EFOpenError(base::Format(base::msg::FOpen, packageCopyPath_));
    case platform::TCopyResult::crDestinationFailed:
      throw base::EFCreateError(base::Format(base::msg::FCreate, packageCopyPath_));
  }
}

void TPackage::OpenCopy(TPackageHold hold) {
  if (hold == TPackageHold::phLockedFile) {
    stream_ = std::make_unique<platform::TFileStream>(packageCopyPath_,
                                                      platform::TFileMode::fmOpenReadShareExclusive);
    // Set after the file has opened, so Close deletes only a copy this object holds.
    holdsCopy_ = true;
    return;
  }
  platform::SetNormalAttributes(packageCopyPath_);
  auto memory = std::make_unique<base::TMemoryStream>();
  {
    // The inner block closes the file before the copy is removed.
    platform::TFileStream file(packageCopyPath_, platform::TFileMode::fmOpenRead);
    memory->LoadFromStream(file);
  }
  platform::RemoveFile(packageCopyPath_);
  stream_ = std::move(memory);
}

void TPackage::LoadBlocks() {
  indexList_.Clear();
  stream_->SetPosition(format::kIndexOffset);
  indexList_.LoadFromStream(*stream_);

  settingsList_.Clear();
  const std::int32_t dataPointer = IndexInt(format::kDataPointerKey);
  // A negative position is refused before the seek.
  if (dataPointer < 0) ThrowReadError();
  stream_->SetPosition(dataPointer);
  settingsList_.LoadFromStream(*stream_);
}

void TPackage::Close() {
  // The stream is closed before its file is deleted. A package read into memory has holdsCopy_
  // false, its file being gone already.
  stream_.reset();
  if (holdsCopy_) {
    platform::SetNormalAttributes(packageCopyPath_);
    platform::RemoveFile(packageCopyPath_);
    holdsCopy_ = false;
  }
  indexList_.Clear();
  settingsList_.Clear();
}

namespace {
TPackage::TKeyWatcher& SettingWatcher() {
  // One watcher shared by all packages, created at first use.
  static TPackage::TKeyWatcher watcher;
  return watcher;
}
}  // namespace

void TPackage::WatchSettingReads(TKeyWatcher watcher) { SettingWatcher() = std::move(watcher); }

std::string TPackage::SettingValue(const TSettingKey& key, TKeyType readAs, int first, int second) const {
  const std::string name = NumberedKey(key, first, second);
  // The watcher is told before the lookup, so it also hears of keys the settings lack.
  if (SettingWatcher()) SettingWatcher()(key, readAs, name);
  return settingsList_.Values(name);
}

std::int32_t TPackage::IndexInt(std::string_view key) const { return base::StrToInt(IndexValue(key)); }

std::int32_t TPackage::SettingInt(const TSettingKey& key, int first, int second) const {
  return base::StrToInt(SettingValue(key, TKeyType::ktInt, first, second));
}

bool TPackage::TrySettingInt(const TSettingKey& key, int first, std::int32_t& value) const {
  return base::TryStrToInt(SettingValue(key, TKeyType::ktInt, first), value);
}

bool TPackage::SettingIsTrue(const TSettingKey& key, int first, int second) const {
  // The match is exact, so an empty value or "True" counts as false.
  return SettingValue(key, TKeyType::ktTrue, first, second) == "true";
}

bool TPackage::SettingIsOn(const TSettingKey& key) const {
  // The opposite default to SettingIsTrue: an empty value, or any text but "false", is on.
  return SettingValue(key, TKeyType::ktNotFalse) != "false";
}

std::string TPackage::SettingText(const TSettingKey& key) const { return SettingValue(key, TKeyType::ktText); }

std::string TPackage::SettingFile(const TSettingKey& key, int first) const {
  return SettingValue(key, TKeyType::ktFile, first);
}

void TPackage::CopyPackageItem(std::string_view pointerKey, std::string_view sizeKey,
                               base::TStream& destination) {
  const std::int32_t offset = IndexInt(pointerKey);
  const std::int32_t size = IndexInt(sizeKey);
  // Checked before the stream moves, so a refused item leaves the destination untouched.
  if (!stream_ || offset < 0) ThrowReadError();
  stream_->SetPosition(offset);
  destination.CopyFrom(*stream_, size);
}

}  // namespace package
