/*
 * Writes trace events as JSON, one object per line: the clock's time, the event name, then the
 * fields in the order given, integers bare and text quoted by JsonString.
 */
#include "platform/sim/json_trace.h"

#include <cstdio>

namespace platform::sim {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void JsonTraceSink::Write(std::string_view event, TraceFields fields) {
  out_ << "{\"t\": " << clock_() << ", \"event\": " << JsonString(event);
  for (const TraceField& field : fields) {
    out_ << ", " << JsonString(field.name) << ": ";
    if (const auto* number = std::get_if<std::int64_t>(&field.value.value))
      out_ << *number;
    else
      out_ << JsonString(std::get<std::string>(field.value.value));
  }
  out_ << "}\n";
  // Flushed per event, so a later crash loses no finished line.
  out_.flush();
}

}  // namespace platform::sim
