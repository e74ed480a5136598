#pragma once
// A stream on a file. Opening without sharing takes an exclusive advisory lock for as long as
// the stream is open, and every open of this program honours it: a file held that way by
// another process cannot be opened ("Cannot open file %s") nor replaced.
#include <string>

#include "base/streams.h"

namespace platform {

enum class TFileMode {
  fmOpenRead,        // existing file, read only, others may read
  fmOpenReadShareExclusive,  // existing file, read only, no other opener admitted
  fmCreate,          // new or truncated file, read and write ("Cannot create file %s")
};

class TFileStream : public base::TStream {
public:
  TFileStream(const std::string& path, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, base::TSeekOrigin origin) override;
  std::int64_t Size() override;

  const std::string& FileName() const { return path_; }

private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace platform
