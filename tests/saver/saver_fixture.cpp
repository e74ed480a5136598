#include <gtest/gtest.h>

#include "saver_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "helpers/jpeg_writer.h"
#include "package/keys.h"
#include "package/registry.h"
#include "platform/files.h"
#include "platform/sim/sim_window.h"

namespace saver_tests {

using package::Key;

testhelpers::Bytes Jpeg(const gfx::TBitmap& picture) {
  testhelpers::JpegOptions options;
  options.quality = 100;
  return testhelpers::EncodeJpeg(picture, options);
}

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

SaverPackage::SaverPackage() {
  for (const char* key : {"AudioEnabled", "VideoScr", "ImageScr", "StartUpImage", "BgEnabled"}) Set(key, "false");
  Set("AudioNo", "0").Set("BgImgCount", "0").Set("NumberOfLogos", "0");
}

SaverPackage& SaverPackage::Set(const std::string& key, const std::string& value) {
  auto it = std::find_if(settings_.begin(), settings_.end(), [&](const auto& s) { return s.first == key; });
  if (it == settings_.end())
    settings_.emplace_back(key, value);
  else
    it->second = value;
  return *this;
}

SaverPackage& SaverPackage::Remove(const std::string& key) {
  std::erase_if(settings_, [&](const auto& s) { return s.first == key; });
  return *this;
}

SaverPackage& SaverPackage::StartUp(const gfx::TBitmap& picture, int displayTime) {
  writer_.Item("StartUpPointer", "StartUpSize", Jpeg(picture));
  return Set("StartUpImage", "true")
      .Set("StartUpTransitionSpeed", "25")
      .Set("StartUpDisplayTime", std::to_string(displayTime))
      .Set("StartUpTransitionType", "0");
}

SaverPackage& SaverPackage::Background(int n, const gfx::TBitmap& picture) {
  return BackgroundBytes(n, Jpeg(picture));
}

SaverPackage& SaverPackage::BackgroundBytes(int n, testhelpers::Bytes bytes) {
  writer_.Item(Key("BgPointer", n), Key("BgSize", n), std::move(bytes));
  const std::pair<const char*, const char*> record[] = {
      {"BgImgSpeed", "25"}, {"BgImgTrnTime", "1000"}, {"BgTranstype", "0"}, {"BgPosX", "0"}, {"BgPosY", "0"},
      {"BgBlockX", "4"},    {"BgBlockY", "4"},        {"BgColorR", "0"},    {"BgColorG", "0"}, {"BgColorB", "0"}};
  for (const auto& [name, value] : record) Set(Key(name, n), value);
  return Set("BgEnabled", "true").Set("BgImgCount", std::to_string(n + 1));
}

SaverPackage& SaverPackage::Logo(int i, int boxWidth, int boxHeight, const gfx::TBitmap& picture, bool masked) {
  Set(Key("BigWidthLogo", i), std::to_string(boxWidth)).Set(Key("BigHeightLogo", i), std::to_string(boxHeight));
  for (int option : {1, 2, 3, 4, 5, 6, 7}) Set(Key("Option", option, "Logo", i), "0");
  Set(Key("Option8Logo", i), "25").Set(Key("EffectLogo", i), "0");
  Set(Key("LogoMaskEnabled", i), masked ? "true" : "false");
  LogoPicture(i, 0, picture);
  return Set("ImageScr", "true").Set("NumberOfLogos", std::to_string(i + 1));
}

SaverPackage& SaverPackage::LogoPicture(int i, int j, const gfx::TBitmap& picture) {
  writer_.Item(Key("Image", j, "Logo", i), Key("SizeImage", j, "Logo", i), Jpeg(picture));
  Set(Key("TransitionType", j, "Logo", i), "0").Set(Key("TransitionSpeed", j, "Logo", i), "25");
  Set(Key("DisplayTime", j, "Logo", i), "600000");
  Set(Key("LogoWidth", j, "Logo", i), std::to_string(picture.Width()));
  Set(Key("LogoHeight", j, "Logo", i), std::to_string(picture.Height()));
  return Set(Key("NumberLogo", i), std::to_string(j + 1));
}

SaverPackage& SaverPackage::Item(const std::string& pointerKey, const std::string& sizeKey,
                                testhelpers::Bytes bytes) {
  writer_.Item(pointerKey, sizeKey, std::move(bytes));
  return *this;
}

SaverPackage& SaverPackage::IndexLine(const std::string& line) {
  writer_.IndexLine(line);
  return *this;
}

std::string SaverPackage::WriteTo(const std::string& path) const {
  testhelpers::PackageWriter writer = writer_;
  for (const auto& [key, value] : settings_) writer.Setting(key, value);
  return writer.WriteTo(path);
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

SaverRun::SaverRun(platform::sim::TScreenSize screen) : app_(screen), trace_(app_.Clock()) {
  platform::SetTraceSink(&trace_);
}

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

void SaverRun::Close() {
  if (!form_) return;
  form_->Destroy();
  form_.reset();
}

}  // namespace saver_tests
