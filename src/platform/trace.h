#pragma once
// Events of a run, for checking deterministic runs from outside. The saver reports what happens
// ("bg-transition-start" with its slot and type, ...); nothing is written unless a sink is
// installed, so the calls cost a test of one pointer in normal runs.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// A field value: a number or a text.
struct TraceValue {
  TraceValue(int n) : value(std::int64_t{n}) {}
  TraceValue(std::int64_t n) : value(n) {}
  TraceValue(const char* s) : value(std::string(s)) {}
  TraceValue(std::string_view s) : value(std::string(s)) {}
  TraceValue(const std::string& s) : value(s) {}

  std::variant<std::int64_t, std::string> value;
};

struct TraceField {
  std::string_view name;
  TraceValue value;
};

using TraceFields = std::initializer_list<TraceField>;

class TraceSink {
public:
  virtual ~TraceSink() = default;
  virtual void Write(std::string_view event, TraceFields fields) = 0;
};

// The sink stays owned by the caller, who removes it (nullptr) before destroying it.
void SetTraceSink(TraceSink* sink);
bool TraceEnabled();

// platform::Trace("bg-transition-start", {{"slot", 3}, {"type", 17}});
void Trace(std::string_view event, TraceFields fields = {});

}  // namespace platform
