#pragma once
// A file descriptor owned by one object, and the open and lock calls the file services share.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace platform::posix {

class UniqueFd {
public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_;
};

// open() with close-on-exec, so no child process inherits a descriptor (and with it a lock).
UniqueFd OpenFile(const std::string& path, int flags, mode_t mode = 0600);

// A new empty file in the name's place, read-write and locked exclusively. Whatever held the
// name before (a file, a symbolic or a hard link to another file) is unlinked first, never
// followed or written. held: another opener holds the old file, which was left alone.
struct TFreshFile {
  UniqueFd fd;
  bool held = false;
};
TFreshFile CreateFresh(const std::string& path);

// A non-blocking flock (LOCK_SH or LOCK_EX); false when another opener's lock is in the way.
bool TryLock(int fd, int operation);

// Reads or writes until count bytes moved, the end of the file, or an error; returns the count
// moved.
std::int64_t ReadFully(int fd, void* buffer, std::int64_t count);
std::int64_t WriteFully(int fd, const void* buffer, std::int64_t count);

}  // namespace platform::posix
