// The Windows program: the same run modes on the Win32 backend.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program_name.h"
#include "app/run_modes.h"
#include "backends/win32/win_application.h"
#include "backends/win32/win_media.h"
#include "base/exceptions.h"
#include "framework/scrcontrol.h"
#include "platform/files.h"

namespace {

constexpr const char* kUsage =
    "usage: saverengine [--package FILE] [/s | /c | /c:<hwnd> | /p <hwnd> | /a]\n"
    "\n"
    "A screen-saver engine: a copy of it with a content package appended is a saver.\n"
    "  /s               the saver over the whole screen; ends on a key, a mouse button,\n"
    "                   mouse movement or when another window becomes active\n"
    "  /c, /c:<hwnd>, none  the configuration dialog (owned by the window <hwnd>)\n"
    "  /p <hwnd>        the preview inside the window <hwnd>\n"
    "  /a               password change (not available)\n"
    "  --package FILE   read FILE as the saver instead of this program file\n";

// The dialog belongs to the window the settings gave with /c:<hwnd>.
HWND DialogOwner(const std::vector<std::string>& arguments) {
  const framework::TScrCommand command = framework::ParseScrCommand(arguments);
  // Only the configuration dialog takes an owner. The number after /p also arrives as a window
  // number, but there it names the preview's window, so the letter is tested first.
  if (command.Letter != 'c' || !command.WindowNumber) return nullptr;
  HWND owner = reinterpret_cast<HWND>(static_cast<std::intptr_t>(*command.WindowNumber));
  // The number comes from the command line and may name a window that is already gone, or none at
  // all. The dialog then opens without an owner.
  return IsWindow(owner) ? owner : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  app::EngineOptions options;
  try {
    // The null stands for the host window variable, so the environment cannot place the saver
    // here. Only the command line's own options can make Hosted() true.
    options = app::TakeEngineOptions(argc, argv, nullptr);
    // Thrown inside the try, so it is printed by the same handler and ends with status 2 like
    // every other bad option.
    if (options.Hosted()) throw app::OptionError("--window-id and --root need an X11 display");
  } catch (const app::OptionError& e) {
    std::fputs((app::ProgramName(argv[0]) + ": " + e.what() + "\n").c_str(), stderr);
    return 2;
  }
  // Comes before the second try block, because its handler builds the error title from the module
  // file name.
  if (options.PackageFile) platform::SetModuleFileName(*options.PackageFile);
  try {
    // The application is made first and so destroyed last, after the media devices. Both are gone
    // by the time the handler below prints, since unwinding leaves the block first.
    platform::win32::WinApplication application;
    platform::win32::MciMediaDevices media;
    // Copied after TakeEngineOptions has lowered argc, so the list holds the run-mode arguments
    // alone.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    application.SetDialogOwner(DialogOwner(arguments));
    return app::RunModes(application, media, arguments);
  } catch (const base::Exception& e) {
    platform::PrintError(platform::ApplicationTitle(platform::ModuleFileName()), e);
    return 1;
  }
}
