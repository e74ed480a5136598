#pragma once
// The trace of a deterministic run: one JSON object a line, {"t": <ms>, "event": "<name>", ...},
// the fields in the order the event gives them.
#include <functional>
#include <string>

#include "base/streams.h"
#include "platform/mainloop.h"
#include "platform/trace.h"

namespace platform::sim {

class JsonTraceSink : public TraceSink {
public:
  // The clock gives the time of each line, the virtual time of the run.
  // Each line goes to the stream whole, as written (LF ends, no text-mode translation).
  JsonTraceSink(base::TStream& out, std::function<Millis()> clock) : out_(out), clock_(std::move(clock)) {}
  void Write(std::string_view event, TraceFields fields) override;

private:
  base::TStream& out_;
  std::function<Millis()> clock_;
};

// The text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace platform::sim
