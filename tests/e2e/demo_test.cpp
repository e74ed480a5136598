// The demo saver that saverpack draws: complete enough that the engine runs it without a single
// error, and alive: its frames change as the slideshow and the logos go.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/e2e_support.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "backends/sim/png.h"

namespace {

TEST(DemoSaver, RendersWithoutErrorsAndMoves) {
  testhelpers::TempDirs dirs;
  // --render runs the built engine on the package, so any small program image serves here.
  std::string engine = dirs.Path("engine");
  testhelpers::WriteFileBytes(engine, testhelpers::BytesOf("stand-in program image"));
  e2e::Process demo({SAVERPACK_PATH, "demo", "-o", dirs.Path("demo"), "--engine", engine}, {});
  ASSERT_EQ(demo.Wait(60000), 0) << demo.Stderr();
  std::string saver = dirs.Path("demo/Demo.scr");
  e2e::Process info({SAVERPACK_PATH, "info", saver}, {});
  EXPECT_EQ(info.Wait(60000), 0) << info.Stderr();

  std::string frames = dirs.Path("frames");
  e2e::Process render({SAVERENGINE_PATH, "--render", frames, "--package", saver, "--size",
                       "640x480", "--at", "500,1500,3500,6000,6200"},
                      {});
  ASSERT_EQ(render.Wait(120000), 0);
  EXPECT_EQ(render.Stderr(), "") << "the demo's settings must be complete";

  auto frame = [&](const char* name) { return platform::sim::ReadPng(frames + "/" + name); };
  gfx::TBitmap startup = frame("frame-0001500.png"), slide = frame("frame-0006000.png"),
               later = frame("frame-0006200.png");
  auto differ = [](const gfx::TBitmap& a, const gfx::TBitmap& b) {
    return !std::equal(a.Bits(), a.Bits() + std::size_t(a.Width()) * a.Height(), b.Bits());
  };
  EXPECT_TRUE(differ(frame("frame-0000500.png"), startup)) << "the start-up picture shows at 1 s";
  EXPECT_TRUE(differ(startup, slide)) << "the slideshow follows the start-up picture";
  EXPECT_TRUE(differ(slide, later)) << "logos and transitions move";
}

}  // namespace
