/*
 * Lets code that needs a current application run without a display: the object registers itself on
 * construction, clears the registration on destruction, and both window factories throw.
 */
#include "helpers/headless_app.h"

#include "base/exceptions.h"

namespace platform {

HeadlessApplication::HeadlessApplication(std::unique_ptr<MainLoop> loop) : loop_(std::move(loop)) {
  SetApplication(this);
}

HeadlessApplication::~HeadlessApplication() { SetApplication(nullptr); }

std::unique_ptr<Window> HeadlessApplication::CreateSaverWindow() {
  throw base::Exception("This run has no screen to show a window on");
}

std::unique_ptr<Window> HeadlessApplication::CreatePreviewWindow(std::uint64_t) {
  throw base::Exception("This run has no screen to show a window on");
}

}  // namespace platform
