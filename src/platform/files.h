#pragma once
// File services of the operating system that the package, the music and the video rely on.
#include <string>

namespace platform {

// The per-user private runtime directory (the Parts' system directory), without a trailing
// separator: $SCREENSAVER_SYSTEM_DIR, else $XDG_RUNTIME_DIR/screensaver, else
// ${TMPDIR:-/tmp}/screensaver-<uid>. Created mode 0700 when missing; a symlink or a directory
// owned by another user is refused with EFOpenError naming it.
std::string SystemDir();

// The path of the running program, or the file given with --package.
std::string ModuleFileName();
void SetModuleFileName(const std::string& path);

// Copies a file, replacing the destination unless another process holds it open (then the
// destination is left alone). Returns whether the copy was made.
bool CopyFile(const std::string& from, const std::string& to);
// Deletes a file; returns false when it could not (the callers ignore that).
bool DeleteFile(const std::string& path);
// Makes a file writable by its owner again (the "normal" attributes).
void SetNormalAttributes(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace platform
