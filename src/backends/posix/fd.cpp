#include "backends/posix/fd.h"

#include <cerrno>
#include <cstdint>

namespace platform::posix {

UniqueFd OpenFile(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

TFreshFile CreateFresh(const std::string& path) {
  TFreshFile fresh;
  // The old file stays locked until its name is gone, so nobody can take it in between.
  UniqueFd old = OpenFile(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (old.Valid() && !TryLock(old.Get(), LOCK_EX)) {
    fresh.held = true;
    return fresh;
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fresh;
  fresh.fd = OpenFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK);
  // Somebody who opened the new file at once is in the way like any other opener.
  if (fresh.fd.Valid() && !TryLock(fresh.fd.Get(), LOCK_EX)) fresh.fd.Reset();
  return fresh;
}

bool TryLock(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

std::int64_t ReadFully(int fd, void* buffer, std::int64_t count) {
  auto* at = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, at + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t WriteFully(int fd, const void* buffer, std::int64_t count) {
  const auto* at = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, at + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

}  // namespace platform::posix
