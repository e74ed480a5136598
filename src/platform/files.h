#pragma once
// File services of the operating system that the package, the music and the video rely on.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The characters that end a folder's name in a path: Windows takes both slashes.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The per-user private folder for a saver's temporary files (its system directory), without a
// trailing separator; while a TPrivateSystemDir lives, that one. Otherwise
// $SCREENSAVER_SYSTEM_DIR, else on POSIX $XDG_RUNTIME_DIR/screensaver (when that names a
// directory of this user) or ${TMPDIR:-/tmp}/screensaver-<uid>, on Windows %TEMP%\ScreenSaver.
// Created when missing (mode 0700 on POSIX); a link in its place, or on POSIX a directory of
// another user or one that others may write to, is refused with EFOpenError naming it.
std::string SystemDir();

// A folder of the run's own with a unique name inside the system directory, which is the
// system directory while the object lives; removed then with the files left in it. Runs that
// may overlap by one user (--render, the dialog, runs in a host's window) keep their temporary
// files apart with it. The folder is marked live while the object lives, and making one first
// removes the folders of runs that were killed, never a live run's. Throws EFOpenError when the
// folder cannot be made.
class TPrivateSystemDir {
public:
  TPrivateSystemDir();
  ~TPrivateSystemDir();
  TPrivateSystemDir(const TPrivateSystemDir&) = delete;
  TPrivateSystemDir& operator=(const TPrivateSystemDir&) = delete;

private:
  std::string path_;
  std::intptr_t liveMark_ = -1;  // what marks the folder live, where the system has one
};

// The path of the running program, or the file given with --package.
std::string ModuleFileName();
// The running program's own file, as the system knows it (each backend's part of the above).
std::string RunningProgramPath();
// Reads the given file as the program file from now on; the empty text goes back to the
// running program.
void SetModuleFileName(const std::string& path);

enum class TCopyResult {
  crCopied,
  crSourceFailed,       // the source is missing, unreadable or not a regular file
  crDestinationHeld,    // another opener holds the destination; it was left untouched
  crDestinationFailed,  // the destination could not be written; no partial copy is left
};

// Copies a regular file into a new file of the destination's name, which replaces whatever had
// the name unless another opener holds it (then the destination is left alone). Copying a file
// onto itself changes nothing.
TCopyResult CopyFileTo(const std::string& from, const std::string& to);
// Deletes a file; returns false when it could not, or when another opener holds it (the
// callers ignore that).
bool RemoveFile(const std::string& path);
// Deletes the files in the runtime directory whose names start with the prefix and that no
// opener holds: what runs that were killed left behind. Does nothing when the directory cannot
// be used (whoever needs it reports that).
void DeleteLeftovers(const std::string& prefix);
// Makes a file readable and writable by its owner again (the "normal" attributes).
void SetNormalAttributes(const std::string& path);
// Whether a regular file of that name exists.
bool FileExists(const std::string& path);
// Creates a folder (its parent must exist) unless one of that name is there already; false when
// there is no folder of that name afterwards, with errno saying why (ENOTDIR: a file has the
// name).
bool MakeDir(const std::string& path);

}  // namespace platform
