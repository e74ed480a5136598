#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = platform::qt::SaverPlacement::Kind;

struct Argv {
  explicit Argv(std::vector<std::string> args) : text(std::move(args)) {
    for (std::string& arg : text) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    argc = int(text.size());
  }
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
  const Case cases[] = {
      {{"e", "/s"}, nullptr, {"/s"}, Kind::Screen, 0, ""},
      {{"e", "--package", "A.scr", "/p", "12"}, nullptr, {"/p", "12"}, Kind::Screen, 0, "A.scr"},
      {{"e", "-window-id", "0x1e00003"}, nullptr, {}, Kind::HostWindow, 0x1e00003, ""},
      {{"e", "-window-id", "4242", "-root"}, "0x99", {}, Kind::HostWindow, 4242, ""},
      {{"e", "-root"}, "0x99", {}, Kind::HostWindow, 0x99, ""},
      {{"e", "-root"}, "", {}, Kind::RootWindow, 0, ""},
      {{"e", "-root", "-platform", "xcb"}, nullptr, {"-platform", "xcb"}, Kind::RootWindow, 0, ""},
  };
  for (const Case& c : cases) {
    Argv argv(c.args);
    app::EngineOptions options = app::TakeEngineOptions(argv.argc, argv.pointers.data(), c.env);
    EXPECT_EQ(argv.Rest(), c.rest) << c.args[1];
    EXPECT_EQ(argv.pointers[std::size_t(argv.argc)], nullptr);
    EXPECT_EQ(options.Placement.kind, c.kind) << c.args[1];
    EXPECT_EQ(options.Placement.window, c.window) << c.args[1];
    EXPECT_EQ(options.PackageFile.value_or(""), c.package) << c.args[1];
  }
}

TEST(EngineOptions, RefusesBadValuesWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* env;
  };
  const Case cases[] = {
      {{"e", "--package"}, nullptr},
      {{"e", "-window-id"}, nullptr},
      {{"e", "-window-id", "root"}, nullptr},
      {{"e", "-window-id", "-5"}, nullptr},
      {{"e", "-window-id", "0"}, nullptr},
      {{"e", "-window-id", "0x100000000"}, nullptr},
      {{"e", "-window-id", "12abc"}, nullptr},
      {{"e", "/s"}, "nonsense"},
      {{"e", "--bogus"}, nullptr},
  };
  for (const Case& c : cases) {
    Argv argv(c.args);
    try {
      app::TakeEngineOptions(argv.argc, argv.pointers.data(), c.env);
      ADD_FAILURE() << "accepted " << c.args.back();
    } catch (const app::OptionError& e) {
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

}  // namespace
