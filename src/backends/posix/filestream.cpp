/*
 * Opens or creates a file under a non-blocking flock, then reads, writes and seeks through the raw
 * descriptor. The lock is taken with the open and lasts until the destructor closes the
 * descriptor. Failing to open or create throws, whereas Read and Write report later errors through
 * a short count.
 */
#include "platform/filestream.h"

#include <sys/stat.h>

#include <algorithm>

#include "backends/posix/fd.h"
#include "base/exceptions.h"

namespace platform {
namespace {

// Non-blocking so that a FIFO in the file's place cannot hang the open; regular files ignore it.
posix::UniqueFd OpenExisting(const std::string& path, TFileMode mode) {
  // Shared openers can coexist; an exclusive one is refused while another opener holds either kind
  // of lock.
  const int lock = mode == TFileMode::fmOpenReadShareExclusive ? LOCK_EX : LOCK_SH;
  posix::UniqueFd fd = posix::OpenFile(path, O_RDONLY | O_NONBLOCK);
  struct stat st {};
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || !posix::TryLock(fd.Get(), lock))
    throw base::EFOpenError(base::Format(base::msg::FOpen, path));
  return fd;
}

// A created file is always a new one, so a link planted in its place is never written through.
posix::UniqueFd Create(const std::string& path) {
  posix::UniqueFd fd = posix::CreateFresh(path).fd;
  if (!fd.Valid()) throw base::EFCreateError(base::Format(base::msg::FCreate, path));
  return fd;
}

}  // namespace

TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
  fd_ = (mode == TFileMode::fmCreate ? Create(path) : OpenExisting(path, mode)).Release();
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  return posix::ReadFully(fd_, buffer, count);
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  return posix::WriteFully(fd_, buffer, count);
}

std::int64_t TFileStream::Seek(std::int64_t offset, base::TSeekOrigin origin) {
  const std::int64_t current = ::lseek(fd_, 0, SEEK_CUR);
  std::int64_t from = 0;
  if (origin == base::TSeekOrigin::soCurrent) from = current;
  if (origin == base::TSeekOrigin::soEnd) from = Size();
  std::int64_t target = 0;
  // A sum beyond 64 bits saturates in the direction of the offset, and the max below turns a
  // negative target into 0: from position 100, an offset of -150 lands at 0.
  if (__builtin_add_overflow(from, offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
  const std::int64_t reached = ::lseek(fd_, static_cast<off_t>(std::max<std::int64_t>(target, 0)), SEEK_SET);
  return reached < 0 ? current : reached;
}

std::int64_t TFileStream::Size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  return st.st_size;
}

}  // namespace platform
