#pragma once
// A libjpeg decompressor with the library's standard error manager: trace level 0, warnings
// counted without being printed, and fatal errors turned into EJPEGException carrying the
// library's message. Destruction frees everything the library allocated.
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace support {

class Decompressor {
public:
  // A set cancel flag, or the run's ending, ends the decode at the library's next progress report.
  // Each scan the library starts takes the picture's pixels from the scan budget, when there is
  // one (shared by the decodes of a run, from any thread); a scan that takes it below zero ends
  // the decode there.
  explicit Decompressor(const std::atomic<bool>* cancel = nullptr,
                        std::atomic<std::int64_t>* scanBudget = nullptr);
  ~Decompressor();
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct& Info() { return cinfo_; }
  long Warnings() const { return errors_.pub.num_warnings; }

  // Runs libjpeg calls; every call that can fail goes through here. A fatal error inside one
  // jumps back here and leaves as EJPEGException; the call must hold nothing that needs
  // destroying.
  template <class Call>
  auto Run(Call call) {
    if (setjmp(errors_.jump)) Fail();
    return call(&cinfo_);
  }

private:
  struct ErrorManager {
    jpeg_error_mgr pub;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
  };
  struct ProgressManager {
    jpeg_progress_mgr pub;  // first member: libjpeg hands back a pointer to it
    const std::atomic<bool>* cancel;
    std::atomic<std::int64_t>* scanBudget;
    int scansCounted;
  };
  // A progressive picture may carry any number of scans, each a full pass over the picture;
  // packages are untrusted, so a picture with more than this many is refused.
  static constexpr int kMaxScans = 500;
  static void ErrorExit(j_common_ptr cinfo);
  static void CheckProgress(j_common_ptr cinfo);
  static void CountScans(j_decompress_ptr cinfo, ProgressManager& progress);
  [[noreturn]] static void Stop(j_common_ptr cinfo, const char* message);
  static void OutputMessage(j_common_ptr) {}
  [[noreturn]] void Fail();

  ErrorManager errors_{};
  ProgressManager progress_{};
  jpeg_decompress_struct cinfo_{};
  bool created_ = false;
};

}  // namespace support
