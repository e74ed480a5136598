/*
 * Tests the layering rule on the real project and the checker itself on small made-up input. The
 * first two tests read the sources under SOURCE_DIR, so they fail when the project gains a
 * forbidden include. The other two use a temporary project and literal graph texts, and compare
 * messages word for word. Changing a message, or the folders granted to a library used here,
 * therefore means changing the expected text too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/temp_dirs.h"
#include "layering/include_rules.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A file that cannot be opened gives empty text. For the layer graph that means no folders, so
// every source file is reported and the first test fails instead of passing unnoticed.
std::string FileText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Layering, EveryIncludeOfTheProjectKeepsToTheLayerGraph) {
  const fs::path root(SOURCE_DIR);
  EXPECT_THAT(layering::LayeringViolations(root, layering::ParseLayerGraph(FileText(root / "src/layers.txt"))),
              IsEmpty());
}

// Each program's entry reaches the headers of its own backends only: the options the Windows
// engine shares with the Linux one take no type from the Qt backend.
TEST(Layering, EachEntryReachesOnlyItsOwnBackendsHeaders) {
  // The foreign folders end in a slash, so a sibling folder with a longer name does not match.
  // Headers reached through other headers count as well, even those included under a platform
  // conditional.
  const struct {
    const char* entry;
    std::vector<std::string> foreign;
  } entries[] = {
      {"src/app/main_win32.cpp", {"src/backends/qt/", "src/backends/posix/", "src/backends/media/"}},
      {"src/app/main_stub.cpp", {"src/backends/qt/", "src/backends/posix/", "src/backends/media/", "src/backends/win32/"}},
      {"src/app/main.cpp", {"src/backends/win32/", "src/backends/stub/"}},
  };
  for (const auto& e : entries)
    for (const std::string& file : layering::IncludedFiles(SOURCE_DIR, e.entry))
      for (const std::string& folder : e.foreign) EXPECT_FALSE(file.starts_with(folder)) << e.entry << " reaches " << file;
}

// A small project with one include of each kind the rule refuses, beside allowed ones.
TEST(Layering, UpwardIncludesAndHeadersOutsideTheirFoldersAreReported) {
  // Removes the whole tree at the end of the test. The project gets a subfolder of its own because
  // TempDirs already keeps a "run" folder in the root.
  testhelpers::TempDirs dirs;
  const fs::path root = fs::path(dirs.Root()) / "project";
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the checker reads it.
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  // Here tests/helpers builds on platform and tests/gfx does not, so the same include of
  // "platform/trace.h" is allowed in dirs.h and refused in paint_test.cpp.
  const layering::TLayerGraph graph = layering::ParseLayerGraph(
      "base base\n"
      "gfx gfx base  # the drawing\n"
      "platform platform gfx\n"
      "backends/win32 backend_win32 platform\n"
      "tests/helpers - platform\n"
      "tests/gfx - gfx tests/helpers\n");
  write("src/gfx/paint.cpp", "#include \"gfx/paint.h\"\n#include \"base/streams.h\"\n\n#include \"platform/window.h\"\n");
  write("src/gfx/bmp.cpp", "#include <vector>\n  #  include <unistd.h>\n#include \"bmp.h\"\n#include <omp.h>\n");
  write("src/backends/win32/files.cpp", "#include <windows.h>\n#include <digitalv.h>\n#include <unistd.h>\n");
  write("src/platform/trace.cpp", "#include <QWidget>\n#include <zlib.h>\n");
  // In graph terms this is "tools/stray.cpp", and the graph has no "tools" folder; the file is
  // reported though it is empty.
  write("src/tools/stray.cpp", "");
  write("tests/helpers/dirs.h", "#include \"platform/trace.h\"\n");
  // Outside src/ a quoted include is resolved by looking for the file, so this header and
  // "src/platform/trace.h" must exist even with nothing in them.
  write("tests/gfx/pixels.h", "");
  write("tests/gfx/paint_test.cpp",
        "#include <gtest/gtest.h>\n#include \"pixels.h\"\n#include \"helpers/dirs.h\"\n#include \"platform/trace.h\"\n"
        "#include \"missing.h\"\n");
  write("src/platform/trace.h", "");

  // ElementsAre also checks the order: files by path, then includes by line. The allowed includes
  // are covered by their absence.
  EXPECT_THAT(
      layering::LayeringViolations(root, graph),
      ElementsAre(
          "src/backends/win32/files.cpp:3: includes <unistd.h>, but only backends/media, backends/posix, backends/qt, "
          "bench/frame, bench/startup, tests/backends/posix, tests/backends/sim, tests/e2e, tests/package, "
          "tests/robust, tests/saverpack, tools/saverpack/posix may use POSIX",
          "src/gfx/bmp.cpp:2: includes <unistd.h>, but only backends/media, backends/posix, backends/qt, bench/frame, "
          "bench/startup, tests/backends/posix, tests/backends/sim, tests/e2e, tests/package, tests/robust, "
          "tests/saverpack, tools/saverpack/posix may use POSIX",
          "src/gfx/bmp.cpp:3: \"bmp.h\" lies in no folder of the layer graph (headers of src/ are named from src/)",
          "src/gfx/bmp.cpp:4: includes <omp.h>, but only backends/media may use OpenMP",
          "src/gfx/paint.cpp:4: includes platform/window.h, but gfx may include only base, gfx",
          "src/platform/trace.cpp:1: includes <QWidget>, but only backends/qt, tests/backends/qt, tests/config_qt, "
          "tests/e2e, tests/helpers may use Qt",
          "src/platform/trace.cpp:2: includes <zlib.h>, which is neither a standard header nor in the table of "
          "outside headers",
          "src/tools/stray.cpp: in no folder of the layer graph",
          "tests/gfx/paint_test.cpp:4: includes platform/trace.h, but tests/gfx may include only base, gfx, "
          "tests/gfx, tests/helpers",
          "tests/gfx/paint_test.cpp:5: \"missing.h\" lies in no folder of the layer graph"));
}

// The second and third cases also show that blank and comment lines count towards the number in
// the message.
TEST(Layering, AGraphThatIsNotBottomUpOrNamesAFolderTwiceIsRefused) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"gfx gfx base\nbase base\n", "line 1: gfx builds on base, which is not above it"},
      {"base base\n\nbase base\n", "line 3: base is named twice"},
      {"# a comment\nbase\n", "line 2: base has no target column"},
  };
  for (const auto& c : cases) {
    try {
      layering::ParseLayerGraph(c.text);
      // Reached only when the bad text was accepted. An exception of an unrelated type is not
      // caught below and fails the test through GoogleTest.
      ADD_FAILURE() << c.text << " was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace
