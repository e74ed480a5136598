/*
 * Passes each event straight to the one installed sink, and drops it while none is.
 */
#include "platform/trace.h"

namespace platform {
namespace {
TraceSink* sink = nullptr;
}

void SetTraceSink(TraceSink* newSink) { sink = newSink; }

bool TraceEnabled() { return sink != nullptr; }

void Trace(std::string_view event, TraceFields fields) {
  if (sink) sink->Write(event, fields);
}

}  // namespace platform
