#include "platform/regstore.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "backends/posix/fd.h"
#include "backends/posix/regfile.h"
#include "base/stringlist.h"

namespace platform {
namespace {

constexpr std::string_view kSuffix = ".reg";
// Longest escaped name kept whole; longer ones are cut and given a hash, so that the name plus
// ".reg" fits the usual 255-byte limit of a file name.
constexpr std::size_t kMaxName = 200;
// A key file is a few hundred bytes; anything far larger is not one of ours.
constexpr std::int64_t kMaxKeyFile = 1 << 20;

std::string ConfigHome() {
  if (const char* dir = std::getenv("SCREENSAVER_CONFIG_HOME"); dir && *dir) return dir;
  if (const char* dir = std::getenv("XDG_CONFIG_HOME"); dir && dir[0] == '/') return dir;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) return std::string(pw->pw_dir) + "/.config";
  return "/.config";
}

std::string Hex(std::uint64_t value, int digits) {
  char out[20];
  std::snprintf(out, sizeof out, "%0*llx", digits, static_cast<unsigned long long>(value));
  return out;
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
  return hash;
}

// A key name as one file or folder name. "%" and bytes that cannot stand in a file name become
// %XX; so does a leading "." (no ".", "..", nor hidden names) and the "." of a trailing ".reg"
// (no folder of one key can take the file name of another).
std::string EscapeName(std::string_view name) {
  if (name.empty()) return "%00";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool leadingDot = i == 0 && c == '.';
    const bool regDot = c == '.' && i + kSuffix.size() == name.size() && name.ends_with(kSuffix);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '%' || leadingDot || regDot)
      out += "%" + Hex(c, 2);
    else
      out += static_cast<char>(c);
  }
  if (out.size() <= kMaxName) return out;
  // Every "%" in the escaped text starts a %XX triple; the cut must not split one.
  std::size_t cut = kMaxName;
  for (std::size_t p = cut - 2; p < kMaxName; ++p)
    if (out[p] == '%') cut = std::min(cut, p);
  return out.substr(0, cut) + "%~" + Hex(Fnv1a(name), 16);
}

std::string KeyDir(const TRegKeyPath& key) {
  std::string dir = RegistryDir();
  for (const auto& name : key) dir += "/" + EscapeName(name);
  return dir;
}

bool IsDir(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates every missing folder of the path, private to the user.
bool MakeDirs(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string prefix = path.substr(0, at);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsDir(path);
}

std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The one temporary file of a folder's writers, who take turns: a killed writer's is replaced
// by the next one, so none accumulate. Key files and folders never start with ".".
constexpr std::string_view kTempName = ".tmp";
// Temporary files of earlier versions of the store, one per write.
constexpr std::string_view kOldTempPrefix = ".tmp-";

void RemoveOldTempFiles(const std::string& dir) {
  std::vector<std::string> stale;
  if (DIR* folder = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(folder))
      if (std::string_view(entry->d_name).starts_with(kOldTempPrefix)) stale.emplace_back(entry->d_name);
    ::closedir(folder);
  }
  for (const auto& name : stale) ::unlink((dir + "/" + name).c_str());
}

// Temporary file in the key's folder, fsync, rename over the key file, fsync the folder. The
// caller holds the folder's lock.
bool WriteAtomically(const std::string& path, const std::string& text) {
  const std::string dir = Parent(path);
  RemoveOldTempFiles(dir);
  const std::string temp = dir + "/" + std::string(kTempName);
  posix::UniqueFd fd = posix::CreateFresh(temp).fd;
  if (!fd.Valid()) return false;
  const bool written = posix::WriteFully(fd.Get(), text.data(), static_cast<std::int64_t>(text.size())) ==
                           static_cast<std::int64_t>(text.size()) &&
                       ::fsync(fd.Get()) == 0;
  fd.Reset();
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  if (posix::UniqueFd dirFd = posix::OpenFile(dir, O_RDONLY | O_DIRECTORY); dirFd.Valid()) ::fsync(dirFd.Get());
  return true;
}

// Writers of the keys in one folder take turns: the lock spans read, change and rename.
class FolderLock {
public:
  explicit FolderLock(const std::string& dir) : fd_(posix::OpenFile(dir, O_RDONLY | O_DIRECTORY)) {
    held_ = fd_.Valid() && ::flock(fd_.Get(), LOCK_EX) == 0;
  }
  bool Held() const { return held_; }

private:
  posix::UniqueFd fd_;
  bool held_ = false;
};

std::optional<std::string> ReadText(const std::string& path) {
  posix::UniqueFd fd = posix::OpenFile(path, O_RDONLY | O_NONBLOCK);
  struct stat st {};
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxKeyFile)
    return std::nullopt;
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  text.resize(static_cast<std::size_t>(posix::ReadFully(fd.Get(), text.data(), st.st_size)));
  return text;
}

}  // namespace

std::string RegistryDir() { return ConfigHome() + "/screensaver/registry"; }

std::string RegKeyFileName(const TRegKeyPath& key) {
  if (key.empty()) return RegistryDir() + std::string(kSuffix);
  return KeyDir(key) + std::string(kSuffix);
}

bool RegKeyExists(const TRegKeyPath& key) {
  return key.empty() || IsFile(RegKeyFileName(key)) || IsDir(KeyDir(key));
}

TRegKeyContents RegReadKey(const TRegKeyPath& key) {
  if (!RegKeyExists(key)) return {};
  const std::string file = RegKeyFileName(key);
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return {TRegKeyState::rkRead, {}};  // a key of subkeys alone
  const auto text = ReadText(file);
  if (!text) return {TRegKeyState::rkUnreadable, {}};
  return {TRegKeyState::rkRead, posix::ParseRegFile(*text)};
}

// The key's file may go only where nothing else stands.
bool RegPrepareKey(const TRegKeyPath& key) {
  const std::string file = RegKeyFileName(key);
  struct stat st {};
  if (!MakeDirs(Parent(file))) return false;
  return ::lstat(file.c_str(), &st) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT;
}

bool RegCanStoreName(std::string_view name) { return name.find_first_of("\r\n") == std::string_view::npos; }

bool RegWriteKey(const TRegKeyPath& key, const TRegValues& values) {
  const std::string file = RegKeyFileName(key);
  if (!MakeDirs(Parent(file))) return false;
  FolderLock lock(Parent(file));
  if (!lock.Held()) return false;
  TRegKeyContents current = RegReadKey(key);
  if (current.state == TRegKeyState::rkUnreadable) return false;
  for (const TRegValue& value : values) {
    auto same = [&](const TRegValue& v) { return base::SameText(v.name, value.name); };
    if (auto it = std::find_if(current.values.begin(), current.values.end(), same); it != current.values.end())
      *it = TRegValue{it->name, value.isDword, value.dword, value.raw};
    else
      current.values.push_back(value);
  }
  const auto text = posix::FormatRegFile(key, current.values);
  return text && WriteAtomically(file, *text);
}

}  // namespace platform
