#include "backends/win32/win32.h"
#include "platform/files.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include "backends/win32/win_handle.h"
#include "base/exceptions.h"

namespace platform {
namespace {

std::optional<std::string> systemDirOverride;

std::string EnvValue(const wchar_t* name) {
  wchar_t buffer[MAX_PATH * 2];
  DWORD n = GetEnvironmentVariableW(name, buffer, DWORD(std::size(buffer)));
  if (n == 0 || n >= std::size(buffer)) return {};
  return win32::Narrow(std::wstring_view(buffer, n));
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// The user's own temporary folder (inside the user's profile, which others cannot enter), so
// the saver's copies of its media are neither shared with other users nor put where a normal
// user cannot write.
std::string TemporaryDirPath() {
  if (std::string dir = EnvValue(L"SCREENSAVER_SYSTEM_DIR"); !dir.empty()) return dir;
  wchar_t buffer[MAX_PATH + 1];
  DWORD n = GetTempPathW(DWORD(std::size(buffer)), buffer);
  if (n == 0 || n > MAX_PATH) throw base::EFOpenError("There is no temporary folder");
  return WithoutTrailingSeparators(win32::Narrow(std::wstring_view(buffer, n))) + "\\ScreenSaver";
}

[[noreturn]] void Refuse(const std::string& dir, const std::string& why) {
  throw base::EFOpenError("The temporary folder " + dir + " " + why);
}

// A junction in the folder's place could send the saver's files elsewhere.
void EnsurePrivateDir(const std::string& dir) {
  const std::wstring wide = win32::Widen(dir);
  if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    Refuse(dir, "cannot be created: " + win32::SystemErrorText(GetLastError()));
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) Refuse(dir, "cannot be examined");
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) Refuse(dir, "is a link");
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) Refuse(dir, "is not a folder");
}

win32::Handle OpenShared(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  return win32::Handle(CreateFileW(win32::Widen(path).c_str(), access, share, nullptr,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsRegularFile(HANDLE file) { return GetFileType(file) == FILE_TYPE_DISK; }

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool CopyContents(HANDLE from, HANDLE to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(from, buffer.data(), DWORD(buffer.size()), &read, nullptr)) return false;
    if (read == 0) return true;
    DWORD written = 0;
    if (!WriteFile(to, buffer.data(), read, &written, nullptr) || written != read) return false;
  }
}

// Calls the function with the path of each file (no folder) in the folder whose name matches
// the pattern.
void ForEachFile(const std::string& dir, const std::string& pattern,
                 const std::function<void(const std::string&)>& call) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(win32::Widen(dir + "\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      call(dir + "\\" + win32::Narrow(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::string SystemDir() {
  if (systemDirOverride) return *systemDirOverride;
  std::string dir = WithoutTrailingSeparators(TemporaryDirPath());
  EnsurePrivateDir(dir);
  return dir;
}

// A name made of the process and a count is unique while the process runs; a folder of that
// name left by an earlier process of the same number is taken over.
TPrivateSystemDir::TPrivateSystemDir() {
  static unsigned count = 0;
  const std::string path = SystemDir() + "\\run-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(++count);
  if (!MakeDir(path))
    throw base::EFOpenError("Cannot create a folder in " + SystemDir() + ": " +
                            win32::SystemErrorText(GetLastError()));
  path_ = path;
  systemDirOverride = path_;
}

TPrivateSystemDir::~TPrivateSystemDir() {
  systemDirOverride.reset();
  ForEachFile(path_, "*", [](const std::string& file) { RemoveFile(file); });
  RemoveDirectoryW(win32::Widen(path_).c_str());
}

// Started by its short 8.3 name ("HOLIDA~1.SCR"), the program would take its title and its
// preferences' key from that name: the long one is asked for. A path the system cannot
// lengthen stays as it was.
std::string RunningProgramPath() {
  std::vector<wchar_t> buffer(32768);
  DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
  if (n == 0 || n >= buffer.size()) return {};
  std::vector<wchar_t> longPath(buffer.size());
  const DWORD m = GetLongPathNameW(buffer.data(), longPath.data(), DWORD(longPath.size()));
  if (m != 0 && m < longPath.size()) return win32::Narrow(std::wstring_view(longPath.data(), m));
  return win32::Narrow(std::wstring_view(buffer.data(), n));
}

TCopyResult CopyFileTo(const std::string& from, const std::string& to) {
  win32::Handle source = OpenShared(from, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (!source.Valid() || !IsRegularFile(source.Get())) return TCopyResult::crSourceFailed;
  // A held destination cannot be removed; whatever else has the name is replaced by a file
  // of our own.
  win32::Handle dest(win32::CreateFresh(win32::Widen(to), GENERIC_READ | GENERIC_WRITE));
  if (!dest.Valid()) {
    if (GetLastError() == ERROR_SHARING_VIOLATION) {
      win32::Handle probe = OpenShared(to, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
      if (probe.Valid() && SameFile(source.Get(), probe.Get())) return TCopyResult::crCopied;
      return TCopyResult::crDestinationHeld;
    }
    return TCopyResult::crDestinationFailed;
  }
  if (!CopyContents(source.Get(), dest.Get())) {
    dest = win32::Handle();
    DeleteFileW(win32::Widen(to).c_str());
    return TCopyResult::crDestinationFailed;
  }
  return TCopyResult::crCopied;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(win32::Widen(path).c_str()) != 0; }

// A file that some program holds open cannot be deleted: it stays.
void DeleteLeftovers(const std::string& prefix) {
  std::string dir;
  try {
    dir = SystemDir();
  } catch (const base::EFOpenError&) {
    return;
  }
  ForEachFile(dir, prefix + "*", [](const std::string& file) { RemoveFile(file); });
}

void SetNormalAttributes(const std::string& path) {
  SetFileAttributesW(win32::Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDir(const std::string& path) {
  const std::wstring wide = win32::Widen(path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    errno = ENOTDIR;
  } else {
    errno = error == ERROR_ACCESS_DENIED ? EACCES : error == ERROR_PATH_NOT_FOUND ? ENOENT : EIO;
  }
  SetLastError(error);
  return false;
}

}  // namespace platform
