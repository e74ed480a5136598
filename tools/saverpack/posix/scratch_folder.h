#pragma once
// A private temporary folder of saverpack's (under $TMPDIR, else /tmp), removed with everything in
// it when the object goes.
#include <string>

namespace saverpack {

class TScratchFolder {
public:
  // Raises std::runtime_error "cannot make a temporary folder <purpose>: <reason>".
  explicit TScratchFolder(const std::string& purpose);
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

}  // namespace saverpack
