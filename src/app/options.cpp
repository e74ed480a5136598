/*
 * Separates the engine's options from the run-mode arguments and decides where the saver is
 * placed. TakeEngineOptions walks argv once, then settles the placement from what it saw, since
 * the choice depends on which arguments are left. Window ids from the command line and from the
 * environment pass through the same strict parser.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

using Kind = platform::SaverPlacement::Kind;

// The source is the option or variable the text came from, so the message tells the user which one
// to correct.
std::uint64_t WindowIdOrThrow(const std::string& text, const std::string& source) {
  std::optional<std::uint64_t> id = ParseWindowId(text);
  if (!id) throw OptionError(source + ": '" + text + "' is not an X11 window id");
  return *id;
}

}  // namespace

// The base is chosen here rather than left to strtoull, so "0x2a" gives 42 while "010" gives 10
// and not an octal 8.
std::optional<std::uint64_t> ParseWindowId(const std::string& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  // strtoull sets errno on overflow but does not clear it on success, so an older value would be
  // mistaken for a failure.
  errno = 0;
  char* end = nullptr;
  unsigned long long id =
      std::strtoull(text.c_str(), &end, text.starts_with("0x") || text.starts_with("0X") ? 16 : 10);
  // A bare "0x" fails here: only its "0" is read and end stops at the "x". Zero and anything wider
  // than 32 bits are refused too.
  if (*end != '\0' || errno == ERANGE || id == 0 || id > 0xFFFFFFFFull) return std::nullopt;
  return id;
}

EngineOptions TakeEngineOptions(int& argc, char** argv, const char* hostWindowEnv) {
  EngineOptions options;
  std::optional<std::uint64_t> windowId;
  bool root = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    // A host daemon may spell its options with one dash or two.
    if (arg == "--package" || arg == "--trace" || arg == "-window-id" || arg == "--window-id") {
      if (!hasValue) throw OptionError(std::string(arg) + " needs a value");
      // The next argument is taken whatever it looks like, even with leading dashes. When an
      // option is repeated, the last value wins.
      std::string value = argv[++i];
      if (arg == "--package")
        options.PackageFile = value;
      else if (arg == "--trace")
        options.TracePath = value;
      else
        windowId = WindowIdOrThrow(value, std::string(arg));
    } else if (arg == "--verbose") {
      options.Verbose = true;
    } else if (arg == "-root" || arg == "--root") {
      root = true;
    } else if (arg == "--full-redraw") {
      options.FullRedraw = true;
    } else if (arg.starts_with("--")) {
      throw OptionError("unknown option " + std::string(arg) + " (see --help)");
    } else {
      // kept never runs ahead of i, so this overwrites only entries that have already been read.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;

  if (windowId) {
    // An explicit window id wins over both the variable and the root option. Below, argc is
    // already the reduced count, so "--verbose" alone still leaves it at 1 and lets the variable
    // apply.
    options.Placement = {Kind::HostWindow, *windowId};
  } else if (hostWindowEnv && *hostWindowEnv && (root || argc == 1)) {
    options.Placement = {Kind::HostWindow, WindowIdOrThrow(hostWindowEnv, "XSCREENSAVER_WINDOW")};
  } else if (root) {
    options.Placement = {Kind::RootWindow, 0};
  }
  return options;
}

}  // namespace app
