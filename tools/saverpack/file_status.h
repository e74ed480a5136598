#pragma once
// A path looked at before it is opened: opening a FIFO would wait for a writer.
#include <cstdint>
#include <string>

namespace saverpack {

struct TFileStatus {
  bool Exists = false;
  bool Regular = false;   // a file of its own, not a folder, a device or a FIFO
  std::int64_t Size = 0;  // of a regular file
  std::string Error;      // why it cannot be looked at, when it does not exist
};

TFileStatus StatusOf(const std::string& path);

}  // namespace saverpack
