#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "backends/posix/exit_cleanup.h"
#include "backends/posix/fd.h"
#include "backends/posix/runtime_dir.h"
#include "base/exceptions.h"

namespace platform {
namespace {

std::optional<std::string> systemDirOverride;

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An environment value that names an absolute path; relative ones are ignored, as the XDG
// rules ask.
std::optional<std::string> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return WithoutTrailingSeparators(value);
}

// The session's runtime directory must be a directory of this user; one that is missing, not a
// directory or another user's counts as unset, as the XDG rules say.
std::optional<std::string> UsableRuntimeDir() {
  std::optional<std::string> runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!runtime || ::stat(runtime->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid())
    return std::nullopt;
  return runtime;
}

std::string UserRuntimeDirPath() {
  if (const char* dir = std::getenv("SCREENSAVER_SYSTEM_DIR"); dir && *dir) return dir;
  if (auto runtime = UsableRuntimeDir()) return *runtime + "/screensaver";
  return AbsoluteEnv("TMPDIR").value_or("/tmp") + "/screensaver-" + std::to_string(::geteuid());
}

std::string RuntimeDirPath() { return systemDirOverride ? *systemDirOverride : UserRuntimeDirPath(); }

[[noreturn]] void Refuse(const std::string& dir, const char* why) {
  throw base::EFOpenError("The runtime directory " + dir + " " + why);
}

// Others must not be able to plant or swap the files the saver reads back, so the directory
// has to be a real directory of this user that nobody else may write to.
void EnsurePrivateDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    Refuse(dir, (std::string("cannot be created: ") + std::strerror(errno)).c_str());
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) Refuse(dir, "cannot be examined");
  if (S_ISLNK(st.st_mode)) Refuse(dir, "is a symbolic link");
  if (!S_ISDIR(st.st_mode)) Refuse(dir, "is not a directory");
  if (st.st_uid != ::geteuid()) Refuse(dir, "belongs to another user");
  if (st.st_mode & (S_IWGRP | S_IWOTH)) Refuse(dir, "is writable by other users");
}

// Whether the name is the open file itself and no other name links to it.
bool IsOnlyNameOf(const std::string& path, int fd) {
  posix::UniqueFd named = posix::OpenFile(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  struct stat sa {}, sb {};
  return named.Valid() && ::fstat(named.Get(), &sa) == 0 && ::fstat(fd, &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && sa.st_nlink == 1;
}

bool IsRegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Copies the whole source into the destination; false on a read or write error.
bool CopyContents(int from, int to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (posix::WriteFully(to, buffer.data(), n) != n) return false;
  }
}

constexpr std::string_view kRunDirPrefix = "run-";

// The names in a folder that start with the prefix.
std::vector<std::string> NamesIn(const std::string& dir, std::string_view prefix) {
  std::vector<std::string> names;
  if (DIR* folder = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(folder)) {
      std::string_view name = entry->d_name;
      if (name != "." && name != ".." && name.starts_with(prefix)) names.emplace_back(name);
    }
    ::closedir(folder);
  }
  return names;
}

// A run's folder holds only files of its own.
void RemoveFolder(const std::string& path) {
  for (const std::string& name : NamesIn(path, "")) ::unlink((path + "/" + name).c_str());
  ::rmdir(path.c_str());
}

// A live run holds its folder locked; a folder whose lock can be taken is a killed run's.
void RemoveDeadRunDirs(const std::string& dir) {
  for (const std::string& name : NamesIn(dir, kRunDirPrefix)) {
    const std::string path = dir + "/" + name;
    posix::UniqueFd folder = posix::OpenFile(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (folder.Valid() && posix::TryLock(folder.Get(), LOCK_EX)) RemoveFolder(path);
  }
}

}  // namespace

std::string SystemDir() {
  std::string dir = WithoutTrailingSeparators(RuntimeDirPath());
  EnsurePrivateDir(dir);
  return dir;
}

std::string posix::UserRuntimeDir() {
  std::string dir = WithoutTrailingSeparators(UserRuntimeDirPath());
  EnsurePrivateDir(dir);
  return dir;
}

TPrivateSystemDir::TPrivateSystemDir() {
  const std::string dir = SystemDir();
  RemoveDeadRunDirs(dir);
  // The folder gets its run name only once its lock is held, so a cleaner never sees it unheld.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string staging = dir + "/new-XXXXXX";
    if (!::mkdtemp(staging.data()))
      throw base::EFOpenError("Cannot create a folder in " + dir + ": " + std::strerror(errno));
    posix::UniqueFd mark = posix::OpenFile(staging, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    const std::string path = dir + "/" + std::string(kRunDirPrefix) + staging.substr(dir.size() + 5);
    if (mark.Valid() && posix::TryLock(mark.Get(), LOCK_EX) &&
        ::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      path_ = path;
      liveMark_ = mark.Release();
      systemDirOverride = path_;
      return;
    }
    ::rmdir(staging.c_str());
  }
  throw base::EFOpenError("Cannot create a folder in " + dir);
}

TPrivateSystemDir::~TPrivateSystemDir() {
  systemDirOverride.reset();
  RemoveFolder(path_);
  ::close(int(liveMark_));
}

std::string RunningProgramPath() {
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

TCopyResult CopyFileTo(const std::string& from, const std::string& to) {
  posix::UniqueFd source = posix::OpenFile(from, O_RDONLY | O_NONBLOCK);
  if (!source.Valid() || !IsRegularFile(source.Get()) || !posix::TryLock(source.Get(), LOCK_SH))
    return TCopyResult::crSourceFailed;
  if (IsOnlyNameOf(to, source.Get())) return TCopyResult::crCopied;
  posix::TFreshFile dest = posix::CreateFresh(to);
  if (dest.held) return TCopyResult::crDestinationHeld;
  if (!dest.fd.Valid()) return TCopyResult::crDestinationFailed;
  if (!CopyContents(source.Get(), dest.fd.Get())) {
    ::unlink(to.c_str());
    return TCopyResult::crDestinationFailed;
  }
  return TCopyResult::crCopied;
}

bool RemoveFile(const std::string& path) {
  // A file another opener holds stays, as it would where open files cannot be deleted; the
  // lock is kept until the name is gone so nobody can take the file in between.
  posix::UniqueFd fd = posix::OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
  if (fd.Valid() && !posix::TryLock(fd.Get(), LOCK_EX)) return false;
  return ::unlink(path.c_str()) == 0;
}

void DeleteLeftovers(const std::string& prefix) {
  std::string dir;
  try {
    dir = SystemDir();
  } catch (const base::EFOpenError&) {
    return;
  }
  for (const auto& name : NamesIn(dir, prefix)) RemoveFile(dir + "/" + name);
}

void posix::DeleteRunFilesNow(const std::string& prefix) {
  if (systemDirOverride) {
    RemoveFolder(*systemDirOverride);
    return;
  }
  if (!posix::HoldsANamedMutex()) return;
  const std::string dir = WithoutTrailingSeparators(RuntimeDirPath());
  for (const auto& name : NamesIn(dir, prefix)) ::unlink((dir + "/" + name).c_str());
}

// Only a file of this one name: a link must not pass the change on to another file.
void SetNormalAttributes(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
    ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeDir(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

}  // namespace platform
