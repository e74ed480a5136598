/*
 * Wraps a libjpeg decompressor so that its fatal errors and progress reports come back into C++.
 * Run sets a jump point; ErrorExit and Stop leave a message in the error manager and jump there,
 * and Fail then throws it as EJPEGException. The library calls CheckProgress while it works, which
 * ends the decode on cancellation, on too many scans or, through CountScans, on an overspent
 * budget.
 */
#include "support/JpgImg/decompressor.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "base/exceptions.h"
#include "platform/application.h"

namespace support {

Decompressor::Decompressor(const std::atomic<bool>* cancel, std::atomic<std::int64_t>* scanBudget) {
  // Must come before jpeg_create_decompress, which can already fail and keeps this pointer while
  // clearing the struct.
  cinfo_.err = jpeg_std_error(&errors_.pub);
  errors_.pub.trace_level = 0;
  errors_.pub.error_exit = ErrorExit;
  errors_.pub.output_message = OutputMessage;
  Run([](j_decompress_ptr cinfo) { jpeg_create_decompress(cinfo); });
  created_ = true;
  progress_.pub.progress_monitor = CheckProgress;
  progress_.cancel = cancel;
  progress_.scanBudget = scanBudget;
  // Set after creation, which would have cleared it.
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
  auto& progress = *reinterpret_cast<ProgressManager*>(cinfo->progress);
  if (platform::EndRequested() || (progress.cancel && progress.cancel->load(std::memory_order_relaxed)))
    Stop(cinfo, "Decoding cancelled");
  const auto decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) {
    // In a plain buffer: the jump out of the decoder would skip a string's destructor.
    char message[JMSG_LENGTH_MAX] = "Picture has too many scans (more than ";
    // Holds back two bytes for the closing bracket and the terminator.
    char* end = std::to_chars(message + std::strlen(message), message + sizeof message - 2, kMaxScans).ptr;
    end[0] = ')';
    end[1] = '\0';
    Stop(cinfo, message);
  }
  if (progress.scanBudget) CountScans(decompress, progress);
}

// The library reports progress as soon as it has read a scan's header, before the scan's data.
void Decompressor::CountScans(j_decompress_ptr cinfo, ProgressManager& progress) {
  // Reports repeat within a scan, so only newly started scans are charged: going from 3 to 4
  // charges the picture once.
  const int started = cinfo->input_scan_number - progress.scansCounted;
  if (started <= 0) return;
  progress.scansCounted = cinfo->input_scan_number;
  const std::int64_t pixels = std::int64_t{cinfo->image_width} * cinfo->image_height * started;
  // fetch_sub returns the value before the subtraction, so pixels comes off again: 10 left and 12
  // charged gives -2 and stops.
  if (progress.scanBudget->fetch_sub(pixels, std::memory_order_relaxed) - pixels < 0)
    Stop(reinterpret_cast<j_common_ptr>(cinfo), "Picture scans pass the decoding budget");
}

void Decompressor::Stop(j_common_ptr cinfo, const char* message) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  const std::size_t length = std::min(std::strlen(message), sizeof errors->message - 1);
  std::memcpy(errors->message, message, length);
  errors->message[length] = '\0';
  std::longjmp(errors->jump, 1);
}

void Decompressor::Fail() {
  // A failed creation throws out of the constructor, so the destructor will not run and the
  // cleanup happens here.
  if (!created_) jpeg_destroy_decompress(&cinfo_);
  throw base::EJPEGException(errors_.message);
}

}  // namespace support
