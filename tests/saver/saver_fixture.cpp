/*
 * Runs the whole saver form against the simulated platform. A test fills a SaverPackage, Start
 * writes it to a file and shows a form on it, and the test then looks at the frames, errors and
 * trace lines. The trace sink and the module file name are global to the process, so the
 * constructor and Start set them and the destructor clears them for the next run. Screen and
 * PresentCount go through the form and work only between Start and Close.
 */
#include <gtest/gtest.h>

#include "saver_fixture.h"

#include <cstdlib>
#include <sstream>

#include "helpers/jpeg_writer.h"
#include "package/keys.h"
#include "package/registry.h"
#include "platform/files.h"
#include "backends/sim/sim_window.h"

namespace saver_tests {

SaverPackage GreenThenBlueByWipes() {
  SaverPackage package;
  package.Background(0, testhelpers::SolidBitmap(40, 30, kGreen)).Background(1, testhelpers::SolidBitmap(40, 30, kBlue));
  for (int n = 0; n < 2; ++n)
    package.Set(package::Key("BgTranstype", n), "1")
        .Set(package::Key("BgImgSpeed", n), "10")
        .Set(package::Key("BgImgTrnTime", n), "1000");
  return package;
}

// Allows a channel to be off by up to 15, since JPEG pictures do not keep exact colours.
bool Near(gfx::Pixel actual, gfx::Pixel expected) {
  const auto close = [](int a, int b) { return std::abs(a - b) < 16; };
  return close(gfx::Red(actual), gfx::Red(expected)) && close(gfx::Green(actual), gfx::Green(expected)) &&
         close(gfx::Blue(actual), gfx::Blue(expected));
}

testing::AssertionResult PixelNear(const gfx::TBitmap& frame, int x, int y, gfx::Pixel expected) {
  const gfx::Pixel actual = frame.GetPixel(x, y);
  if (Near(actual, expected)) return testing::AssertionSuccess();
  std::ostringstream text;
  text << std::hex << "pixel (" << std::dec << x << ", " << y << ") is " << std::hex << actual << ", expected about "
       << expected;
  return testing::AssertionFailure() << text.str();
}

void TraceLog::Write(std::string_view event, platform::TraceFields fields) {
  std::ostringstream line;
  line << clock_.Now() << " " << event;
  for (const platform::TraceField& field : fields) {
    line << " " << field.name << "=";
    std::visit([&](const auto& value) { line << value; }, field.value.value);
  }
  Lines.push_back(line.str());
}

// Matches the whole event name, which must be followed by a space or the line's end: "video" does
// not find "0 video-start".
std::vector<std::string> TraceLog::Of(const std::string& event) const {
  std::vector<std::string> lines;
  for (const std::string& line : Lines) {
    const std::size_t name = line.find(' ') + 1;
    if (line.compare(name, event.size(), event) == 0 &&
        (line.size() == name + event.size() || line[name + event.size()] == ' '))
      lines.push_back(line);
  }
  return lines;
}

// The trace stamps its lines with the application's clock, so app_ must be constructed before
// trace_.
SaverRun::SaverRun(platform::sim::TScreenSize screen) : app_(screen), trace_(app_.Clock()) {
  platform::SetTraceSink(&trace_);
}

// The form closes while the sink is still set, and the sink is cleared before trace_ is destroyed,
// so no pointer to it is left.
SaverRun::~SaverRun() {
  Close();
  platform::SetTraceSink(nullptr);
  platform::SetModuleFileName("");
}

void SaverRun::SetPreference(const std::string& name, int value, const std::string& saverName) {
  package::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(package::PrefsKeyPathOf(saverName), true));
  registry.WriteInteger(name, value);
}

// The form gets no path, so the package must be written and the module name set before it is
// created.
void SaverRun::Start(const SaverPackage& package) {
  const std::string path = package.WriteTo(Dirs.Path("Test.scr"));
  platform::SetModuleFileName(path);
  app_.SetTitleFromPath(path);
  form_ = std::make_unique<saver::TSaverForm>(nullptr);
  form_->Show();
}

const gfx::TBitmap& SaverRun::Screen() const {
  return dynamic_cast<const platform::sim::SimWindow&>(form_->Window()).Frame();
}

int SaverRun::PresentCount() const {
  return dynamic_cast<const platform::sim::SimWindow&>(form_->Window()).PresentCount();
}

// Does nothing without a form, so a test may close early and the destructor may call it again.
void SaverRun::Close() {
  if (!form_) return;
  form_->Destroy();
  form_.reset();
}

}  // namespace saver_tests
