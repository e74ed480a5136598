/*
 * Checks the simulated application as the rest of the program meets it: through platform::App(),
 * its windows, its error handler, its title and its display colours. An error thrown inside
 * RunHandler ends up in three places, namely standard error, the trace and the application's own
 * list, and the test compares all three. The trace takes its times from the application's virtual
 * clock.
 */
#include <gtest/gtest.h>

#include "backends/sim/json_trace.h"
#include "backends/sim/sim_application.h"
#include "base/exceptions.h"
#include "helpers/stream_text.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"

namespace {

using platform::sim::SimApplication;

TEST(SimApplication, WindowsAreOffScreenAtTheScreenSize) {
  SimApplication app({320, 200});
  EXPECT_EQ(&platform::App(), &app);
  const auto saver = app.CreateSaverWindow();
  EXPECT_EQ(saver->Width(), 320);
  EXPECT_EQ(saver->Height(), 200);
  // The preview takes its size from kPreviewSize, whatever the screen size is.
  const auto preview = app.CreatePreviewWindow(42);
  EXPECT_EQ(preview->Width(), platform::sim::kPreviewSize.Width);
  EXPECT_EQ(SimApplication().Screen().Width, 1024);
}

TEST(SimApplication, TheStandardHandlerWritesTheTitleAndMessageAndTracesIt) {
  SimApplication app;
  app.SetTitleFromPath("/home/u/RIRIZAVE.Vedez.scr");
  base::TMemoryStream trace;
  // The clock is read when an event is written, not when the sink is made, so the later advance to
  // 1500 shows in the trace.
  platform::sim::JsonTraceSink sink(trace, [&app] { return app.Clock().Now(); });
  platform::SetTraceSink(&sink);
  app.Clock().AdvanceTo(1500);
  testing::internal::CaptureStderr();
  platform::RunHandler([] { throw base::EReadError("Stream read error"); });
  // Only the standard error text gets the title and a closing full stop; the trace and the list
  // keep the bare message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ririzave: Stream read error.\n");
  // The sink is local to this test, so it is unhooked before it goes out of scope.
  platform::SetTraceSink(nullptr);
  EXPECT_EQ(testhelpers::StreamText(trace), "{\"t\": 1500, \"event\": \"error\", \"message\": \"Stream read error\"}\n");
  EXPECT_EQ(app.ShownErrors(), std::vector<std::string>{"Stream read error"});
}

TEST(ApplicationTitle, IsTheProgramsNameUpToItsFirstDotCapitalisedOnce) {
  const bool backslash = platform::kPathSeparators.find('\\') != std::string_view::npos;
  EXPECT_EQ(platform::ApplicationTitle("/home/u/RIRIZAVE.Vedez.scr"), "Ririzave");
  // Where the backslash is no separator the whole path counts as the name: it is cut at the first
  // dot, and all but its first letter becomes lower case.
  EXPECT_EQ(platform::ApplicationTitle(R"(C:\Windows\System32\Demo.scr)"), backslash ? "Demo" : R"(C:\windows\system32\demo)");
}

TEST(SimApplication, TheEnvironmentCanAskForAPaletteDisplay) {
  struct Case {
    std::optional<std::string> value;
    int colors;
  };
  const Case cases[] = {{std::nullopt, -1}, {"256", 256}, {"16", 16}, {"65536", -1}, {"many", -1}, {"", -1}};
  for (const Case& c : cases) {
    // The variable has to be set before the application is created in the next statement, and each
    // case makes a new one.
    testhelpers::ScopedEnv env("SCREENSAVER_DISPLAY_COLORS", c.value);
    EXPECT_EQ(SimApplication().DisplayColors(), c.colors) << c.value.value_or("(unset)");
  }
}

}  // namespace
