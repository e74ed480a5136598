#pragma once
// The run's trace written to a file, one JSON object a line, while the object lives.
#include <functional>
#include <memory>
#include <string>

#include "platform/filestream.h"
#include "platform/mainloop.h"
#include "platform/trace.h"

namespace app {

class TraceFile {
public:
  // Nothing is written for an empty path. The clock gives each line's time. Throws
  // std::runtime_error "cannot write the trace <path>: <reason>".
  TraceFile(const std::string& path, std::function<platform::Millis()> clock);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

private:
  std::unique_ptr<platform::TFileStream> file_;
  std::unique_ptr<platform::TraceSink> sink_;
};

}  // namespace app
