/*
 * Checks that the engine's own options are taken out of a command line while the saver's switches
 * stay in it, and which placement, package and verbosity result. Cases build a writable argv and
 * pass it to TakeEngineOptions together with the environment's value as a plain argument. The
 * shortened argv is then compared as well as the returned options.
 */
#include "app/options.h"
#include "app/program_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = platform::SaverPlacement::Kind;

// Mimics what main receives: writable strings and a pointer array that ends in null. The pointers
// lead into `text`, so a copied Argv would still point at the strings of its source.
struct Argv {
  explicit Argv(std::vector<std::string> args) : text(std::move(args)) {
    for (std::string& arg : text) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    argc = int(text.size());
  }
  // Leaves out the program name and stops at the current argc, which the call under test lowers as
  // it removes options.
  std::vector<std::string> Rest() const { return {pointers.begin() + 1, pointers.begin() + argc}; }
  std::vector<std::string> text;
  std::vector<char*> pointers;
  int argc;
};

TEST(EngineOptions, TakesItsOwnOptionsAndLeavesTheSwitches) {
  struct Case {
    std::vector<std::string> args;
    const char* env;
    std::vector<std::string> rest;
    Kind kind;
    std::uint64_t window;
    const char* package;
  };
  // The rows also fix the precedence. An explicit id of 4242 wins over both -root and an
  // environment of 0x99, while -root alone takes 0x99. An empty environment value counts as none,
  // and with /s even "nonsense" passes because the value is not needed.
  const Case cases[] = {
      {{"e", "/s"}, nullptr, {"/s"}, Kind::Screen, 0, ""},
      {{"e", "--package", "A.scr", "/p", "12"}, nullptr, {"/p", "12"}, Kind::Screen, 0, "A.scr"},
      {{"e", "-window-id", "0x1e00003"}, nullptr, {}, Kind::HostWindow, 0x1e00003, ""},
      {{"e", "-window-id", "4242", "-root"}, "0x99", {}, Kind::HostWindow, 4242, ""},
      {{"e", "-root"}, "0x99", {}, Kind::HostWindow, 0x99, ""},
      {{"e", "-root"}, "", {}, Kind::RootWindow, 0, ""},
      {{"e", "-root", "-platform", "xcb"}, nullptr, {"-platform", "xcb"}, Kind::RootWindow, 0, ""},
      // The two-dash spellings a daemon passes.
      {{"e", "--root"}, nullptr, {}, Kind::RootWindow, 0, ""},
      {{"e", "--root"}, "77", {}, Kind::HostWindow, 77, ""},
      {{"e", "--window-id", "0x2a"}, nullptr, {}, Kind::HostWindow, 0x2a, ""},
      // The environment names the host window only when the command line names no other mode.
      {{"e"}, "0x99", {}, Kind::HostWindow, 0x99, ""},
      {{"e", "--package", "A.scr"}, "0x99", {}, Kind::HostWindow, 0x99, "A.scr"},
      {{"e", "/c"}, "0x99", {"/c"}, Kind::Screen, 0, ""},
      {{"e", "/p", "12"}, "0x99", {"/p", "12"}, Kind::Screen, 0, ""},
      {{"e", "/a"}, "0x99", {"/a"}, Kind::Screen, 0, ""},
      {{"e", "/S"}, "0x99", {"/S"}, Kind::Screen, 0, ""},
      {{"e", "/s"}, "nonsense", {"/s"}, Kind::Screen, 0, ""},
  };
  for (const Case& c : cases) {
    Argv argv(c.args);
    app::EngineOptions options = app::TakeEngineOptions(argv.argc, argv.pointers.data(), c.env);
    // Built from the case's own arguments, since the call has already rearranged those in argv.
    const std::string what = c.args.back() + (c.env ? std::string(" with ") + c.env : "");
    EXPECT_EQ(argv.Rest(), c.rest) << what;
    // The terminating null has to move along with argc.
    EXPECT_EQ(argv.pointers[std::size_t(argv.argc)], nullptr);
    EXPECT_EQ(options.Placement.kind, c.kind) << what;
    EXPECT_EQ(options.Placement.window, c.window) << what;
    // An unset package and an empty one look the same here.
    EXPECT_EQ(options.PackageFile.value_or(""), c.package) << what;
  }
}

TEST(EngineOptions, VerboseLetsTheLibrariesSpeak) {
  Argv quiet({"e", "/s"}), verbose({"e", "--verbose", "/s"});
  EXPECT_FALSE(app::TakeEngineOptions(quiet.argc, quiet.pointers.data(), nullptr).Verbose);
  EXPECT_TRUE(app::TakeEngineOptions(verbose.argc, verbose.pointers.data(), nullptr).Verbose);
  EXPECT_EQ(verbose.Rest(), std::vector<std::string>{"/s"});
}

TEST(EngineOptions, RefusesBadValuesWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* env;
  };
  // Covers missing values, text that is no number, trailing letters, a negative id and zero.
  // 0x100000000 is the first value that does not fit in 32 bits. A bad environment value is
  // refused only where it would be used.
  const Case cases[] = {
      {{"e", "--package"}, nullptr},
      {{"e", "-window-id"}, nullptr},
      {{"e", "-window-id", "root"}, nullptr},
      {{"e", "-window-id", "-5"}, nullptr},
      {{"e", "-window-id", "0"}, nullptr},
      {{"e", "-window-id", "0x100000000"}, nullptr},
      {{"e", "-window-id", "12abc"}, nullptr},
      {{"e", "--window-id"}, nullptr},
      {{"e"}, "nonsense"},
      {{"e", "--root"}, "nonsense"},
      {{"e", "--bogus"}, nullptr},
  };
  for (const Case& c : cases) {
    Argv argv(c.args);
    try {
      app::TakeEngineOptions(argv.argc, argv.pointers.data(), c.env);
      // Records the failure and goes on, so one run shows each case that was wrongly accepted.
      ADD_FAILURE() << "accepted " << c.args.back();
    } catch (const app::OptionError& e) {
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(EngineOptions, ErrorLinesNameTheProgramThatRan) {
  EXPECT_EQ(app::ProgramName("/home/me/savers/Demo.scr"), "Demo.scr");
  EXPECT_EQ(app::ProgramName("Demo.scr"), "Demo.scr");
  // An empty path leaves no name to cut out, so a fixed one is expected.
  EXPECT_EQ(app::ProgramName(""), "saverengine");
}

}  // namespace
