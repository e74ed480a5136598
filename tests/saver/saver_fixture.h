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
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"
#include "backends/sim/sim_application.h"
#include "platform/trace.h"
#include "saver/f_saver.h"

namespace saver_tests {

constexpr gfx::Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// JPEG keeps solid colours within a few steps.
bool Near(gfx::Pixel actual, gfx::Pixel expected);
testing::AssertionResult PixelNear(const gfx::TBitmap& frame, int x, int y, gfx::Pixel expected);

using testhelpers::SaverPackage;

// A green and a blue 40 x 30 picture, each shown for 1000 ms and brought in by a wipe from the
// left in steps 10 ms apart.
SaverPackage GreenThenBlueByWipes();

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
