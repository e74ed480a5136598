/*
 * Picks one outcome from the command line: the render command, the help or version text, or a
 * normal run handed to RunEntry. The tests are ordered, and the first that matches returns. Only a
 * normal run has the engine's options taken out of argv, so RunEntry is given the remaining
 * run-mode arguments together with the parsed options.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/entry.h"
#include "app/options.h"
#include "app/program_name.h"
#include "app/render.h"
#include "backends/posix/session_bus.h"
#include "backends/posix/std_streams.h"
#include "gfx/damage.h"

namespace {

constexpr const char* kUsage =
    "usage: saverengine [--package FILE] [--verbose] [/s | /c | /c:<id> | /p <id> | /l <id> | /a]\n"
    "       saverengine [--package FILE] [--verbose] --window-id <id> | --root\n"
    "       saverengine --render DIR --package FILE [...]   (see --render --help)\n"
    "       saverengine --version\n"
    "\n"
    "A screen-saver engine: a copy of it with a content package appended is a saver.\n"
    "  /s               the saver over the whole screen; ends on a key, a mouse button,\n"
    "                   mouse movement or when another window becomes active\n"
    "  /c, none         the configuration dialog\n"
    "  /p <id>          the preview inside the X11 window <id>\n"
    "  /a               password change (not available on this system)\n"
    "  --window-id <id> the saver inside the X11 window <id> of a screen-saver daemon, which\n"
    "                   ends it with SIGTERM; $XSCREENSAVER_WINDOW does the same when no\n"
    "                   other mode is named, and --root draws on the root window (or in\n"
    "                   $XSCREENSAVER_WINDOW); one dash works as well as two\n"
    "  --package FILE   read FILE as the saver instead of this program file\n"
    "  --full-redraw    compose and show every frame whole, not only what changed\n"
    "  --trace FILE     write the run's events to FILE, one JSON object a line, timed in\n"
    "                   milliseconds since the start\n"
    "  --verbose        let the toolkit and the sound and decoding libraries print their diagnostics\n";

}  // namespace

int main(int argc, char** argv) {
  platform::posix::SecureStandardStreams();
  platform::posix::KeepFromLaunchingASessionBus();
  // IsRenderCommand looks at every argument, not just the first, and is asked before the help
  // test. So "--help --render" also goes to RunRender, which prints its own usage text.
  if (app::IsRenderCommand(argc, argv)) return app::RunRender(argc, argv);
  // Help counts only as the first argument. After another option, as in "--verbose --help", it
  // reaches TakeEngineOptions, which rejects it as unknown.
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("saverengine " SAVER_VERSION);
    return 0;
  }
  app::EngineOptions options;
  try {
    // Shrinks argc and rearranges argv in place. getenv gives null when the variable is unset,
    // which the callee accepts as no host window.
    options = app::TakeEngineOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
  } catch (const app::OptionError& e) {
    std::fprintf(stderr, "%s: %s\n", app::ProgramName(argv[0]).c_str(), e.what());
    return 2;
  }
  // Has to be set before RunEntry, which does not return until the run is over.
  gfx::SetDamageTracking(!options.FullRedraw);
  return app::RunEntry(argc, argv, options);
}
