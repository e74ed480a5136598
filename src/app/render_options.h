#pragma once
// The command line of a --render run.
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/sim/sim_application.h"
#include "platform/mainloop.h"

namespace app {

// A bad command line; the message is one line for the user.
class ERenderUsage : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxScreenSide = 16384;
// Frame names carry the time in seven digits.
inline constexpr platform::Millis kMaxFrameTime = 9999999;
inline constexpr std::size_t kMaxFrames = 100000;

struct TRenderOptions {
  std::string OutputDir;
  std::string PackagePath;
  std::string TracePath;  // empty: no trace
  platform::sim::TScreenSize Size;
  std::vector<platform::Millis> Times;  // ascending, no repeats
  bool Help = false;
  bool FullRedraw = false;  // every frame composed and shown whole
};

extern const char* const kRenderUsage;

// Parses the arguments after the program name. Raises ERenderUsage.
TRenderOptions ParseRenderOptions(const std::vector<std::string>& args);

// "1024x768" -> {1024, 768}; each side 1 to kMaxScreenSide.
platform::sim::TScreenSize ParseSize(const std::string& text);

}  // namespace app
