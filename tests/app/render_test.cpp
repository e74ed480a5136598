/*
 * Runs RenderFrames from start to end with a small form as the saver, then reads back the PNG
 * frames, the trace, standard error and the folders involved. The form changes colour by the
 * loop's clock, so the colour expected in a frame follows from its time alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/render.h"
#include "backends/sim/png.h"
#include "base/exceptions.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/trace.h"

namespace {

constexpr gfx::Pixel kColours[] = {0xFF0000, 0x00FF00, 0x0000FF};

// Shows a new colour every 100 ms of the loop's clock, from a pacer armed in FormShow;
// optionally fails in FormShow after drawing, as a damaged package would.
class TBlinkForm : public framework::TScrForm {
public:
  TBlinkForm(base::TComponent* owner, bool fail) : framework::TScrForm(owner), fail_(fail) {}

  // Static, so that what the form saw can still be read after the run has destroyed it.
  static inline std::string moduleSeen, systemDirSeen;
  // Carries over from one test to the next, so a test that checks it must reset it first.
  static inline int destroyed = 0;

protected:
  void FormShow(base::TObject*) override {
    moduleSeen = platform::ModuleFileName();
    systemDirSeen = platform::SystemDir();
    // Leaves a file in the system folder, so the later check shows that the folder goes away even
    // when it is not empty.
    testhelpers::WriteFileBytes(systemDirSeen + "/temp.scr", testhelpers::BytesOf("left behind"));
    // Has to exist before Draw, which arms it.
    pacer_ = platform::App().Loop().CreatePacer(platform::PacerKind::Message, 0, [this] { Tick(); });
    Draw();
    // Thrown after the first picture is shown and the pacer armed, so there is something to render
    // despite the error.
    if (fail_) throw base::EConvertError("'' is not a valid integer value");
  }
  void FormDestroy(base::TObject*) override { ++destroyed; }

private:
  void Tick() {
    ++step_;
    platform::Trace("bg-transition-start", {{"slot", step_}, {"type", 1}});
    Draw();
  }
  void Draw() {
    gfx::TBitmap frame(ClientWidth(), ClientHeight());
    std::fill_n(frame.Bits(), ClientWidth() * ClientHeight(), kColours[step_ % 3]);
    Window().Present(frame);
    // Each drawing arms the next tick, which puts the changes at 100, 200, 300 ms and so on.
    pacer_->Arm(platform::App().Loop().Now() + 100);
  }

  bool fail_;
  int step_ = 0;
  std::unique_ptr<platform::Pacer> pacer_;
};

struct RenderRun : testing::Test {
  testhelpers::TempDirs dirs;
  // Uses `dirs`, so it must be declared after it: members are initialised in declaration order.
  std::string package = testhelpers::PackageWriter().WriteTo(dirs.Path("Blink.demo.scr"));

  app::TRenderOptions Options(std::vector<platform::Millis> times) {
    app::TRenderOptions options;
    options.OutputDir = dirs.Path("frames");
    options.PackagePath = package;
    options.TracePath = dirs.Path("trace.json");
    options.Size = {8, 6};
    options.Times = std::move(times);
    return options;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(RenderRun, EachFrameShowsTheStateAfterTheEventsDueByItsTime) {
  TBlinkForm::destroyed = 0;
  // 99 and 100 lie on either side of the first tick: an event due exactly at a frame's time runs
  // before that frame is taken. At 250 two ticks have run, which gives the third colour.
  EXPECT_EQ(app::RenderFrames(Options({0, 99, 100, 250}),
                              [](base::TComponent& owner) -> framework::TScrForm& { return *new TBlinkForm(&owner, false); }),
            0);
  const struct {
    platform::Millis time;
    gfx::Pixel colour;
  } expected[] = {{0, kColours[0]}, {99, kColours[0]}, {100, kColours[1]}, {250, kColours[2]}};
  for (const auto& e : expected) {
    const gfx::TBitmap frame = platform::sim::ReadPng(app::FramePath(dirs.Path("frames"), e.time));
    ASSERT_EQ(frame.Width(), 8);
    ASSERT_EQ(frame.Height(), 6);
    // The last pixel of an 8 x 6 frame, so a fill that ended early would show.
    EXPECT_EQ(frame.GetPixel(7, 5), e.colour) << e.time;
  }
  EXPECT_EQ(app::FramePath("d", 250), "d/frame-0000250.png");
  EXPECT_EQ(TBlinkForm::moduleSeen, package);
  EXPECT_EQ(TBlinkForm::destroyed, 1);
  // Renders side by side must not share temp.scr: each has a private folder, gone at the end.
  EXPECT_EQ(std::filesystem::path(TBlinkForm::systemDirSeen).parent_path(), dirs.SystemDir());
  EXPECT_FALSE(std::filesystem::exists(TBlinkForm::systemDirSeen));
  // The folder set before the run is in force again.
  EXPECT_EQ(platform::SystemDir(), dirs.SystemDir());
  // Two lines only: the third tick would come at 300, after the last frame at 250.
  EXPECT_EQ(ReadText(dirs.Path("trace.json")),
            "{\"t\": 100, \"event\": \"bg-transition-start\", \"slot\": 1, \"type\": 1}\n"
            "{\"t\": 200, \"event\": \"bg-transition-start\", \"slot\": 2, \"type\": 1}\n");
  EXPECT_FALSE(platform::TraceEnabled());
}

TEST_F(RenderRun, ErrorsTheSaverShowsGoToStandardErrorAndTheTraceAndTheRunGoesOn) {
  testing::internal::CaptureStderr();
  // The result is 1 because an error was shown, although the frame is still written.
  EXPECT_EQ(app::RenderFrames(Options({300}),
                              [](base::TComponent& owner) -> framework::TScrForm& { return *new TBlinkForm(&owner, true); }),
            1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Blink: '' is not a valid integer value.\n");
  // With ticks at 100, 200 and 300, step_ reaches 3, and 3 % 3 picks the first colour again.
  EXPECT_EQ(platform::sim::ReadPng(app::FramePath(dirs.Path("frames"), 300)).GetPixel(0, 0), kColours[0]);
  const std::string trace = ReadText(dirs.Path("trace.json"));
  // Only the first line is compared; it carries time 0 because the error comes from FormShow,
  // before a tick is due.
  EXPECT_EQ(trace.substr(0, trace.find('\n')),
            "{\"t\": 0, \"event\": \"error\", \"message\": \"'' is not a valid integer value\"}");
}

TEST_F(RenderRun, RefusesAPackageThatCannotBeReadAndAFolderThatCannotBeMade) {
  const auto factory = [](base::TComponent& owner) -> framework::TScrForm& { return *new TBlinkForm(&owner, false); };
  app::TRenderOptions missing = Options({0});
  missing.PackagePath = dirs.Path("missing.scr");
  EXPECT_THROW(app::RenderFrames(missing, factory), std::runtime_error);
  app::TRenderOptions folder = Options({0});
  // A folder exists at this path but cannot be read as a package.
  folder.PackagePath = dirs.Root();
  EXPECT_THROW(app::RenderFrames(folder, factory), std::runtime_error);
  app::TRenderOptions output = Options({0});
  // The package is a regular file, so no folder can be made beneath it.
  output.OutputDir = package + "/frames";
  EXPECT_THROW(app::RenderFrames(output, factory), std::runtime_error);
}

}  // namespace
