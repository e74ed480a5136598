#pragma once
// The engine's own command-line options, taken out of the arguments before the toolkit and the
// run-mode dispatcher see them: --package FILE, --verbose, and the host daemon's -window-id ID
// and -root.
#include <cstdint>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "platform/placement.h"

namespace app {

struct EngineOptions {
  std::optional<std::string> PackageFile;
  platform::SaverPlacement Placement;
  bool FullRedraw = false;  // compose and show every frame whole (for comparing costs)
  bool Verbose = false;  // the libraries' own diagnostics stay on standard error
  std::string TracePath;  // the run's events, one JSON object a line (for tests)
  bool Hosted() const { return Placement.kind != platform::SaverPlacement::Kind::Screen; }
};

// A bad option: the message is the one line to print.
class OptionError : public base::Exception {
public:
  using base::Exception::Exception;
};

// Removes the engine's options (--full-redraw and --trace too) from argv (argc shrinks; argv[argc] stays null). A host window
// comes from -window-id, else from hostWindowEnv ($XSCREENSAVER_WINDOW) when set and the
// command line names no other mode (it holds -root or nothing else), else from -root. Both
// options are also taken with two dashes. Throws OptionError.
EngineOptions TakeEngineOptions(int& argc, char** argv, const char* hostWindowEnv);

// An X11 window id: decimal, or hexadecimal after "0x".
std::optional<std::uint64_t> ParseWindowId(const std::string& text);

}  // namespace app
