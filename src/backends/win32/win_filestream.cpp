#include "backends/win32/win32.h"
#include "platform/filestream.h"

#include <algorithm>
#include <cstdint>

#include "base/exceptions.h"

namespace platform {
namespace {

struct ModeRule {
  DWORD access;
  DWORD share;
  DWORD disposition;
  bool create;
};

// The system's own sharing modes give the rules of the stream: readers share with readers,
// an exclusive open or a creation admits nobody else.
ModeRule RuleFor(TFileMode mode) {
  switch (mode) {
    case TFileMode::fmOpenRead:
      return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, false};
    case TFileMode::fmOpenReadShareExclusive:
      return {GENERIC_READ, 0, OPEN_EXISTING, false};
    case TFileMode::fmCreate:
      break;
  }
  return {GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, true};
}

[[noreturn]] void Fail(const ModeRule& rule, const std::string& path) {
  if (rule.create) throw base::EFCreateError(base::Format(base::msg::FCreate, path));
  throw base::EFOpenError(base::Format(base::msg::FOpen, path));
}

// The stream keeps its file in an int: on this 32-bit system a handle fits it exactly.
static_assert(sizeof(HANDLE) == sizeof(int));
HANDLE AsHandle(int h) { return reinterpret_cast<HANDLE>(std::intptr_t{h}); }

// Moves count bytes in parts of the size one call takes, until done or a call moves nothing.
template <class Transfer>
std::int64_t InParts(std::int64_t count, Transfer transfer) {
  std::int64_t done = 0;
  while (done < count) {
    DWORD moved = 0;
    if (!transfer(done, DWORD(std::min<std::int64_t>(count - done, 1 << 30)), &moved) || moved == 0)
      break;
    done += moved;
  }
  return done;
}

}  // namespace

TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
  const ModeRule rule = RuleFor(mode);
  const std::wstring wide = win32::Widen(path);
  HANDLE file = rule.create ? win32::CreateFresh(wide, rule.access)
                            : CreateFileW(wide.c_str(), rule.access, rule.share, nullptr,
                                          rule.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail(rule, path);
  // A device or a pipe in the file's place could block every read.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    Fail(rule, path);
  }
  fd_ = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
}

TFileStream::~TFileStream() {
  if (fd_ != -1) CloseHandle(AsHandle(fd_));
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  auto* bytes = static_cast<char*>(buffer);
  return InParts(count, [&](std::int64_t done, DWORD part, DWORD* moved) {
    return ReadFile(AsHandle(fd_), bytes + done, part, moved, nullptr);
  });
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  return InParts(count, [&](std::int64_t done, DWORD part, DWORD* moved) {
    return WriteFile(AsHandle(fd_), bytes + done, part, moved, nullptr);
  });
}

std::int64_t TFileStream::Seek(std::int64_t offset, base::TSeekOrigin origin) {
  LARGE_INTEGER zero{}, current{};
  SetFilePointerEx(AsHandle(fd_), zero, &current, FILE_CURRENT);
  std::int64_t from = 0;
  if (origin == base::TSeekOrigin::soCurrent) from = current.QuadPart;
  if (origin == base::TSeekOrigin::soEnd) from = Size();
  std::int64_t target = 0;
  if (__builtin_add_overflow(from, offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
  LARGE_INTEGER to{}, reached{};
  to.QuadPart = std::max<std::int64_t>(target, 0);
  if (!SetFilePointerEx(AsHandle(fd_), to, &reached, FILE_BEGIN)) return current.QuadPart;
  return reached.QuadPart;
}

std::int64_t TFileStream::Size() {
  LARGE_INTEGER size{};
  return GetFileSizeEx(AsHandle(fd_), &size) ? size.QuadPart : 0;
}

}  // namespace platform
