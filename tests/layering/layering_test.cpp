#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "helpers/temp_dirs.h"
#include "layering/include_rules.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Layering, EveryIncludeOfSrcKeepsToTheLayerTable) {
  EXPECT_THAT(layering::LayeringViolations(fs::path(SOURCE_DIR) / "src"), IsEmpty());
}

// A small tree with one include of each kind the rule refuses, beside allowed ones.
TEST(Layering, UpwardIncludesAndMisplacedLibraryHeadersAreReported) {
  testhelpers::TempDirs dirs;
  const fs::path src = fs::path(dirs.Root()) / "src";
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((src / path).parent_path());
    std::ofstream(src / path) << text;
  };
  write("gfx/paint.cpp", "#include \"gfx/paint.h\"\n#include \"base/streams.h\"\n\n#include \"framework/scrtimer.h\"\n");
  write("package/package.cpp", "#include <vector>\n  #  include <unistd.h>\n#include \"items.h\"\n");
  write("backends/qt/qt_loop.cpp", "#include <QTimer>\n#include <unistd.h>\n#include \"components/controls.h\"\n");
  write("saver/f_saver.cpp", "#include <QWidget>\n#include \"backends/sim/sim_window.h\"\n");
  write("tools/stray.cpp", "");

  EXPECT_THAT(
      layering::LayeringViolations(src),
      ElementsAre(
          "src/gfx/paint.cpp:4: includes framework/scrtimer.h, but gfx may include only base, gfx",
          "src/package/package.cpp:2: includes <unistd.h>, but only src/backends/ may use the operating system",
          "src/package/package.cpp:3: \"items.h\" is not written from src/",
          "src/saver/f_saver.cpp:1: includes <QWidget>, but only src/backends/qt/ may use Qt and X11",
          "src/saver/f_saver.cpp:2: includes backends/sim/sim_window.h, but saver may include only base, components, "
          "effects, framework, gfx, overlays, package, platform, saver, support",
          "src/tools/stray.cpp: not in any layer of the layer table"));
}

}  // namespace
