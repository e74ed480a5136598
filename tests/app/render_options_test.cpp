/*
 * Checks how the arguments of a render run become options: the frame times, the defaults and the
 * exact message for each refused command line. Tables of cases go through ParseRenderOptions,
 * which returns the options or throws ERenderUsage.
 */
#include <gtest/gtest.h>

#include "app/render_options.h"

namespace {

using app::ParseRenderOptions;
using Args = std::vector<std::string>;

// Supplies the folder and the package that a run cannot do without, so a case lists only what it
// is about.
Args WithBase(Args extra) {
  Args args = {"--render", "out", "--package", "Saver.scr"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(RenderOptions, FrameTimesComeSortedWithoutRepeats) {
  struct Case {
    Args extra;
    std::vector<platform::Millis> times;
  };
  // The end of the duration counts only when a step lands on it: 100 by 40 stops at 80, while 100
  // by 50 includes 100. In that row 50 comes from both the steps and the list, and appears once.
  const Case cases[] = {
      {{}, {0, 1000, 2000, 3000, 4000, 5000}},
      {{"--at", "1000"}, {1000}},
      {{"--at", "3000,0,25,25"}, {0, 25, 3000}},
      {{"--duration", "100", "--every", "40"}, {0, 40, 80}},
      {{"--duration", "100", "--every", "50", "--at", "75,50"}, {0, 50, 75, 100}},
      {{"--at", "9999999"}, {9999999}},
  };
  for (const Case& c : cases) {
    const app::TRenderOptions options = ParseRenderOptions(WithBase(c.extra));
    EXPECT_EQ(options.Times, c.times) << testing::PrintToString(c.extra);
  }
}

TEST(RenderOptions, ReadsEveryOption) {
  // The order differs from WithBase's on purpose: --render comes last and is still understood.
  const app::TRenderOptions options =
      ParseRenderOptions({"--size", "640x480", "--trace", "t.json", "--package", "p.scr", "--render", "dir"});
  EXPECT_EQ(options.OutputDir, "dir");
  EXPECT_EQ(options.PackagePath, "p.scr");
  EXPECT_EQ(options.TracePath, "t.json");
  EXPECT_EQ(options.Size.Width, 640);
  EXPECT_EQ(options.Size.Height, 480);
  const app::TRenderOptions defaults = ParseRenderOptions(WithBase({}));
  EXPECT_EQ(defaults.Size.Width, 1024);
  EXPECT_EQ(defaults.Size.Height, 768);
  EXPECT_TRUE(defaults.TracePath.empty());
  // Help is accepted where the folder would stand, and without a package.
  EXPECT_TRUE(ParseRenderOptions({"--render", "--help"}).Help);
}

TEST(RenderOptions, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    Args args;
    const char* message;
  };
  // The message depends on how far parsing gets. "0x10" has the right shape and fails as width 0,
  // but a number too long to read is reported as a wrong shape. In "1,,2" the empty middle item is
  // what gets quoted. A duration of 9999999 in steps of 1 would mean 10000000 frames.
  const Case cases[] = {
      {{"--package", "p"}, "--render needs a folder for the frames"},
      {{"--render", "d"}, "--render needs --package FILE"},
      {{"--render", "d", "--package"}, "--package needs a value"},
      {WithBase({"--frames", "3"}), "unknown argument '--frames' (see --render --help)"},
      {WithBase({"--at", "5", "--at", "6"}), "--at is given twice"},
      {WithBase({"--size", "0x10"}), "--size 0x10: each side must be 1 to 16384"},
      {WithBase({"--size", "16385x10"}), "--size 16385x10: each side must be 1 to 16384"},
      {WithBase({"--size", "640*480"}), "--size wants WIDTHxHEIGHT, not '640*480'"},
      {WithBase({"--size", "-4x3"}), "--size wants WIDTHxHEIGHT, not '-4x3'"},
      {WithBase({"--size", "99999999999x3"}), "--size wants WIDTHxHEIGHT, not '99999999999x3'"},
      {WithBase({"--at", "1,,2"}), "--at wants a number of milliseconds, not ''"},
      {WithBase({"--at", "-5"}), "--at wants a number of milliseconds, not '-5'"},
      {WithBase({"--at", "10000000"}), "--at 10000000 is above 9999999"},
      {WithBase({"--duration", "100"}), "--duration and --every go together"},
      {WithBase({"--duration", "100", "--every", "0"}), "--every must be above 0"},
      {WithBase({"--duration", "9999999", "--every", "1"}), "--duration and --every ask for more than 100000 frames"},
      {WithBase({"--trace", ""}), "--trace needs a file name"},
  };
  for (const Case& c : cases) {
    try {
      ParseRenderOptions(c.args);
      ADD_FAILURE() << "accepted " << testing::PrintToString(c.args);
    } catch (const app::ERenderUsage& e) {
      // Compares the text; EXPECT_EQ on two char pointers would compare addresses.
      EXPECT_STREQ(e.what(), c.message) << testing::PrintToString(c.args);
    }
  }
}

}  // namespace
