#pragma once
// A stream on a file. Every open takes an advisory lock for as long as the stream is open:
// shared for reading, exclusive for opening without sharing and for creating. A file held
// exclusively by another opener cannot be opened ("Cannot open file %s"), created over
// ("Cannot create file %s") nor replaced, and an exclusive open fails while others read it.
#include <cstdint>
#include <string>

#include "base/streams.h"

namespace platform {

enum class TFileMode {
  fmOpenRead,                // existing file, read only, others may read
  fmOpenReadShareExclusive,  // existing file, read only, no other opener admitted
  fmCreate,                  // new or emptied file, read and write, no other opener admitted
};

class TFileStream : public base::TStream {
public:
  TFileStream(const std::string& path, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // A position before the start is taken as the start; one past the end is kept.
  std::int64_t Seek(std::int64_t offset, base::TSeekOrigin origin) override;
  std::int64_t Size() override;

  const std::string& FileName() const { return path_; }

private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace platform
