#pragma once
// The trace of a deterministic run: one JSON object a line, {"t": <ms>, "event": "<name>", ...},
// the fields in the order the event gives them.
#include <functional>
#include <ostream>
#include <string>

#include "platform/mainloop.h"
#include "platform/trace.h"

namespace platform::sim {

class JsonTraceSink : public TraceSink {
public:
  // The clock gives the time of each line, the virtual time of the run.
  JsonTraceSink(std::ostream& out, std::function<Millis()> clock) : out_(out), clock_(std::move(clock)) {}
  void Write(std::string_view event, TraceFields fields) override;

private:
  std::ostream& out_;
  std::function<Millis()> clock_;
};

// The text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace platform::sim
