#pragma once
// Whole-saver runs on the simulated platform: a package made for the test, the saver window
// shown at virtual time 0, the clock advanced by the test, the window's frame, the standard
// handler's messages and the trace read back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/bitmap.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/sim/sim_application.h"
#include "platform/trace.h"
#include "saver/f_saver.h"

namespace saver_tests {

constexpr gfx::Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// JPEG keeps solid colours within a few steps.
bool Near(gfx::Pixel actual, gfx::Pixel expected);
testing::AssertionResult PixelNear(const gfx::TBitmap& frame, int x, int y, gfx::Pixel expected);

// The settings and items of a test saver. Everything starts switched off: no start-up picture,
// no backgrounds, no logos, no music, no video.
class SaverPackage {
public:
  SaverPackage();

  SaverPackage& Set(const std::string& key, const std::string& value);
  SaverPackage& Remove(const std::string& key);

  // A start-up picture shown for displayTime ms.
  SaverPackage& StartUp(const gfx::TBitmap& picture, int displayTime);
  // Background n (also counts it in "BgImgCount" and switches the slideshow on): a cut, 25 ms
  // steps, 1000 ms display time, centred on black.
  SaverPackage& Background(int n, const gfx::TBitmap& picture);
  SaverPackage& BackgroundBytes(int n, testhelpers::Bytes bytes);
  // Logo i with one picture in a box of the given size (also counts it and switches logos on):
  // motion kind 0 (the top-left corner), shown for good, optionally through its default mask.
  SaverPackage& Logo(int i, int boxWidth, int boxHeight, const gfx::TBitmap& picture, bool masked);
  // Picture j of logo i (also counts it in "NumberLogo" + i): a cut after 25 ms, shown for good.
  SaverPackage& LogoPicture(int i, int j, const gfx::TBitmap& picture);
  // Any item, its offset and size under the two index keys.
  SaverPackage& Item(const std::string& pointerKey, const std::string& sizeKey, testhelpers::Bytes bytes);
  // A line of the index block after the items' lines, for index values that are no item's.
  SaverPackage& IndexLine(const std::string& line);

  std::string WriteTo(const std::string& path) const;

private:
  std::vector<std::pair<std::string, std::string>> settings_;
  testhelpers::PackageWriter writer_;
};

class TraceLog : public platform::TraceSink {
public:
  explicit TraceLog(const platform::sim::VirtualLoop& clock) : clock_(clock) {}
  // "<t> <event> <name>=<value> ...".
  void Write(std::string_view event, platform::TraceFields fields) override;
  std::vector<std::string> Lines;
  // The lines of one event.
  std::vector<std::string> Of(const std::string& event) const;

private:
  const platform::sim::VirtualLoop& clock_;
};

class SaverRun {
public:
  explicit SaverRun(platform::sim::TScreenSize screen = {40, 30});
  ~SaverRun();
  SaverRun(const SaverRun&) = delete;
  SaverRun& operator=(const SaverRun&) = delete;

  testhelpers::TempDirs Dirs;

  // Writes the preference as the configuration dialog would, under the saver's own key.
  void SetPreference(const std::string& name, int value, const std::string& saverName = "Test");

  // -1 for a true-colour display, else its palette size.
  void SetDisplayColors(int colors) { app_.SetDisplayColors(colors); }

  // Writes the package as "Test.scr" and shows the saver window at virtual time 0.
  void Start(const SaverPackage& package);
  void At(platform::Millis time) { app_.Clock().AdvanceTo(time); }

  saver::TSaverForm& Form() { return *form_; }
  const gfx::TBitmap& Screen() const;
  int PresentCount() const;
  const std::vector<std::string>& Errors() const { return app_.ShownErrors(); }
  const TraceLog& Trace() const { return trace_; }
  // Runs FormDestroy and frees the window now.
  void Close();

private:
  platform::sim::SimApplication app_;
  TraceLog trace_;
  std::unique_ptr<saver::TSaverForm> form_;
};

}  // namespace saver_tests
