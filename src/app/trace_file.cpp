/*
 * Opens the file, puts a JSON sink over it and makes that the platform's trace sink until the
 * object dies.
 */
#include "app/trace_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "backends/sim/json_trace.h"
#include "base/exceptions.h"

namespace app {

TraceFile::TraceFile(const std::string& path, std::function<platform::Millis()> clock) {
  if (path.empty()) return;
  try {
    file_ = std::make_unique<platform::TFileStream>(path, platform::TFileMode::fmCreate);
  } catch (const base::EFCreateError&) {
    throw std::runtime_error("cannot write the trace " + path + ": " + std::strerror(errno));
  }
  sink_ = std::make_unique<platform::sim::JsonTraceSink>(*file_, std::move(clock));
  platform::SetTraceSink(sink_.get());
}

TraceFile::~TraceFile() {
  // Unhooked before the members are freed, so the platform keeps no pointer to a dead sink; null
  // means none was installed here.
  if (sink_) platform::SetTraceSink(nullptr);
}

}  // namespace app
