#include "support/JpgImg/decompressor.h"

#include <string>

#include "base/exceptions.h"

namespace support {

Decompressor::Decompressor() {
  cinfo_.err = jpeg_std_error(&errors_.pub);
  errors_.pub.trace_level = 0;
  errors_.pub.error_exit = ErrorExit;
  errors_.pub.output_message = OutputMessage;
  Run([](j_decompress_ptr cinfo) { jpeg_create_decompress(cinfo); });
  created_ = true;
  progress_.progress_monitor = CountScans;
  cinfo_.progress = &progress_;
}

Decompressor::~Decompressor() {
  if (created_) jpeg_destroy_decompress(&cinfo_);
}

void Decompressor::ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void Decompressor::CountScans(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number <= kMaxScans) return;
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(errors->message, sizeof errors->message,
                "Picture has too many scans (more than %d)", kMaxScans);
  std::longjmp(errors->jump, 1);
}

void Decompressor::Fail() {
  if (!created_) jpeg_destroy_decompress(&cinfo_);
  throw base::EJPEGException(errors_.message);
}

}  // namespace support
