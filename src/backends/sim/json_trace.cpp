#include "backends/sim/json_trace.h"

#include <cstdio>

namespace platform::sim {
namespace {

// The length of the well-formed UTF-8 sequence at the start of the text, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and values above U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) || (lead == 0xF0 && byte(1) < 0x90) ||
      (lead == 0xF4 && byte(1) >= 0x90))
    return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
  out += escaped;
}

}  // namespace

// Package texts are single-byte code-page text: a byte that does not start well-formed UTF-8
// is taken as the Latin-1 character of that number, so the line stays valid JSON.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          AppendEscaped(out, byte);
        } else if (byte < 0x80) {
          out += c;
        } else if (const std::size_t length = Utf8SequenceLength(text.substr(i))) {
          out.append(text.substr(i, length));
          i += length - 1;
        } else {
          AppendEscaped(out, byte);
        }
    }
  }
  return out + "\"";
}

void JsonTraceSink::Write(std::string_view event, TraceFields fields) {
  std::string line = "{\"t\": " + std::to_string(clock_()) + ", \"event\": " + JsonString(event);
  for (const TraceField& field : fields) {
    line += ", " + JsonString(field.name) + ": ";
    if (const auto* number = std::get_if<std::int64_t>(&field.value.value))
      line += std::to_string(*number);
    else
      line += JsonString(std::get<std::string>(field.value.value));
  }
  line += "}\n";
  // A trace that cannot be written does not stop the run.
  out_.Write(line.data(), static_cast<std::int64_t>(line.size()));
}

}  // namespace platform::sim
