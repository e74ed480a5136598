#include "support/JpgImg/decompressor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/exceptions.h"
#include "platform/application.h"

namespace support {

Decompressor::Decompressor(const std::atomic<bool>* cancel) {
  cinfo_.err = jpeg_std_error(&errors_.pub);
  errors_.pub.trace_level = 0;
  errors_.pub.error_exit = ErrorExit;
  errors_.pub.output_message = OutputMessage;
  Run([](j_decompress_ptr cinfo) { jpeg_create_decompress(cinfo); });
  created_ = true;
  progress_.pub.progress_monitor = CheckProgress;
  progress_.cancel = cancel;
  cinfo_.progress = &progress_.pub;
}

Decompressor::~Decompressor() {
  if (created_) jpeg_destroy_decompress(&cinfo_);
}

void Decompressor::ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void Decompressor::CheckProgress(j_common_ptr cinfo) {
  const auto* progress = reinterpret_cast<const ProgressManager*>(cinfo->progress);
  if (platform::EndRequested() || (progress->cancel && progress->cancel->load(std::memory_order_relaxed)))
    Stop(cinfo, "Decoding cancelled");
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans) return;
  // Built once: the jump out of the decoder would skip a local string's destructor.
  static const std::string kTooManyScans =
      "Picture has too many scans (more than " + std::to_string(kMaxScans) + ")";
  Stop(cinfo, kTooManyScans.c_str());
}

void Decompressor::Stop(j_common_ptr cinfo, const char* message) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  const std::size_t length = std::min(std::strlen(message), sizeof errors->message - 1);
  std::memcpy(errors->message, message, length);
  errors->message[length] = '\0';
  std::longjmp(errors->jump, 1);
}

void Decompressor::Fail() {
  if (!created_) jpeg_destroy_decompress(&cinfo_);
  throw base::EJPEGException(errors_.message);
}

}  // namespace support
