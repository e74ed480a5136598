// One table of authoring mistakes, each checked both ways: the finding saverpack check gives
// for it, and what the engine does with the packed saver under --render (its exit status and
// message for errors, the trace or the frames for what the finding says happens).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "backends/sim/png.h"
#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "saverpack/check.h"
#include "saverpack/slideshow_time.h"
#include "saverpack/programs.h"

namespace {

using saverpack::TFinding;
using saverpack_tests::ProgramPath;
using saverpack_tests::RunCommand;
using testhelpers::BytesOf;
using testhelpers::EncodeJpeg;
using testhelpers::SolidBitmap;
using testhelpers::WriteFileBytes;

constexpr gfx::Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
// A picture's vertical bands, 8 pixels each, in colours the rest of the screen lacks.
constexpr gfx::Pixel kBands[] = {0x00FF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Start-up picture on screen from 1000 ms, hand-over at 2000 ms; two backgrounds a second each
// after their transitions; one green logo bouncing 2 pixels every 25 ms; one short wave track
// with a second's pause. The screen is 160 x 120.
const std::vector<std::pair<std::string, std::string>> kBase = {
    {"ConfigBitmap", "info.jpg"},      {"StartUpImage", "true"},      {"StartUpFile", "start.jpg"},
    {"StartUpTransitionSpeed", "25"},  {"StartUpDisplayTime", "1000"}, {"StartUpTransitionType", "0"},
    {"Quality", "false"},              {"BgEnabled", "true"},          {"BgImgCount", "2"},
    {"BgFileName0", "bg0.jpg"},        {"BgFileName1", "bg1.jpg"},     {"ImageScr", "true"},
    {"NumberOfLogos", "1"},            {"BigWidthLogo0", "16"},        {"BigHeightLogo0", "16"},
    {"NumberLogo0", "1"},              {"Option1Logo0", "0"},          {"Option2Logo0", "0"},
    {"Option3Logo0", "2"},             {"Option4Logo0", "2"},          {"Option5Logo0", "0"},
    {"Option6Logo0", "0"},             {"Option7Logo0", "0"},          {"Option8Logo0", "25"},
    {"EffectLogo0", "1"},              {"Option10Logo0", "false"},     {"Option11Logo0", "false"},
    {"Option12Logo0", "false"},        {"Option13Logo0", "false"},     {"LogoMaskEnabled0", "false"},
    {"ImageFile0Logo0", "logo.jpg"},   {"MaskEnabled0Logo0", "false"}, {"ImageVid0Logo0", "false"},
    {"TransitionType0Logo0", "0"},     {"TransitionSpeed0Logo0", "25"}, {"DisplayTime0Logo0", "500"},
    {"LogoWidth0Logo0", "16"},         {"LogoHeight0Logo0", "16"},     {"AudioEnabled", "true"},
    {"AudioNo", "1"},                  {"AudioFile0", "tune.wav"},     {"TimeBetweenTracks0", "1"},
    {"VideoScr", "false"},
};

std::vector<std::pair<std::string, std::string>> BackgroundKeys(int n) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const auto& [name, value] : {std::pair{"BgImgSpeed", "25"}, {"BgImgTrnTime", "1000"}, {"BgTranstype", "1"},
                                    {"BgPosX", "0"}, {"BgPosY", "0"}, {"BgBlockX", "40"}, {"BgBlockY", "30"},
                                    {"BgColorR", "0"}, {"BgColorG", "0"}, {"BgColorB", "0"}, {"UseFullScreen", "false"},
                                    {"BgTiled", "false"}, {"BgMoved", "false"}, {"BgHV", "false"}})
    keys.emplace_back(name + std::to_string(n), value);
  return keys;
}

struct TEvent {
  int Time;
  std::string Name, Line;
};

// What one run of the engine left.
struct TRun {
  // Stays -1 until the engine has run, which is neither of the exit codes the checks expect: 0 for
  // a clean end, 3 for a stop with an error.
  int Exit = -1;
  std::string Errors;
  std::vector<TEvent> Trace;
  std::function<gfx::TBitmap(int)> Frame;

  // The name must match exactly, while part only has to occur somewhere in the line; the empty
  // default occurs in every line and so filters nothing.
  std::vector<TEvent> Of(const std::string& name, const std::string& part = "") const {
    std::vector<TEvent> events;
    for (const TEvent& event : Trace)
      if (event.Name == name && event.Line.find(part) != std::string::npos) events.push_back(event);
    return events;
  }
};

// Differences up to 23 per component pass, so 232 still counts as 255 and 231 does not. The slack
// takes up what JPEG coding does to flat colours.
bool Near(gfx::Pixel actual, gfx::Pixel expected) {
  return std::abs(gfx::Red(actual) - gfx::Red(expected)) < 24 && std::abs(gfx::Green(actual) - gfx::Green(expected)) < 24 &&
         std::abs(gfx::Blue(actual) - gfx::Blue(expected)) < 24;
}

// The top-left corner of the first pixel near the colour, and how many pixels are; (-1, -1) for none.
struct TSpot {
  int X = -1, Y = -1, Count = 0;
  // Count takes part in the comparison too: a logo that is partly covered or cut in one frame is
  // not equal to a whole one at the same corner. The != used by EXPECT_NE is derived from this
  // operator.
  bool operator==(const TSpot&) const = default;
};
TSpot Find(const gfx::TBitmap& frame, gfx::Pixel colour) {
  TSpot spot;
  // Rows run outermost, so the first hit is the leftmost match in the topmost row that has one.
  // Count goes up only for a near pixel, and only the hit that finds it at 0 stores its position.
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (Near(frame.GetPixel(x, y), colour) && spot.Count++ == 0) spot.X = x, spot.Y = y;
  return spot;
}

// The engine's side of a case.
using TEngineCheck = std::function<void(const TRun&)>;

TEngineCheck StopsWith(const std::string& message) {
  // The message is captured by value because the check runs long after the table is built. A part
  // of stderr is enough, as the engine puts a name before the message and a full stop after it.
  return [message](const TRun& run) {
    EXPECT_EQ(run.Exit, 3);
    EXPECT_THAT(run.Errors, testing::HasSubstr(message));
  };
}

// The default does nothing, for cases whose point is only that the engine runs through. more is
// also called when the two checks before it fail, so one run reports all it can.
TEngineCheck RunsWithoutError(TEngineCheck more = [](const TRun&) {}) {
  return [more](const TRun& run) {
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Errors, "");
    more(run);
  };
}

TEngineCheck BackgroundStalls(int slot) {
  return RunsWithoutError([slot](const TRun& run) {
    const std::string part = "\"slot\": " + std::to_string(slot);
    // A slot that works starts several times within the 12000 ms: with the base settings slot 0
    // starts at 2000, 6000 and 10000. One start without an end is therefore a stall and not a run
    // cut short.
    EXPECT_THAT(run.Of("bg-transition-start", part), testing::SizeIs(1));
    EXPECT_THAT(run.Of("bg-transition-end", part), testing::IsEmpty());
  });
}

// The logo sits at the same place in two frames a second apart, after the hand-over.
TEngineCheck LogoStandsStill() {
  return RunsWithoutError([](const TRun& run) {
    const TSpot early = Find(run.Frame(3000), kGreen), later = Find(run.Frame(4000), kGreen);
    // Two frames without any green would give equal spots as well, both (-1, -1) with a count of
    // 0, so the logo has to be found first. In the base settings it moves 40 steps between the two
    // frames.
    EXPECT_GT(early.Count, 0);
    EXPECT_EQ(early, later);
  });
}

// One row of the table. The settings in set are laid over kBase and the background keys; key,
// level and text describe the checker's side, engine the engine's side, and both sides work on the
// same settings text.
struct Case {
  const char* mistake;
  std::vector<std::pair<std::string, std::string>> set;  // keys given another value, or added
  const char* key;         // the key of the expected finding; null: no finding at all
  TFinding::TLevel level;  // and its level and a part of its text
  const char* text;
  TEngineCheck engine;
};

class Agreement : public ::testing::Test {
protected:
  void SetUp() override {
    // These bytes are packed where the engine goes and are never started: Render runs the
    // saverengine program itself and hands it the saver as a package.
    WriteFileBytes(dirs.Path("engine"), BytesOf("engine image"));
    WriteFileBytes(dirs.Path("info.jpg"), EncodeJpeg(SolidBitmap(311, 69, kBlue)));
    WriteFileBytes(dirs.Path("start.jpg"), EncodeJpeg(SolidBitmap(40, 30, kRed)));
    WriteFileBytes(dirs.Path("bg0.jpg"), EncodeJpeg(SolidBitmap(160, 120, kBlue)));
    WriteFileBytes(dirs.Path("bg1.jpg"), EncodeJpeg(SolidBitmap(160, 120, kYellow)));
    WriteFileBytes(dirs.Path("small.jpg"), EncodeJpeg(SolidBitmap(80, 60, kBlue)));
    WriteFileBytes(dirs.Path("logo.jpg"), EncodeJpeg(SolidBitmap(16, 16, kGreen)));
    // Four bands of 8 pixels, twice as wide as the logo's 16 x 16 box, so squeezing and cutting
    // leave different bands to be seen.
    gfx::TBitmap bands(32, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) bands.SetPixel(x, y, kBands[x / 8]);
    WriteFileBytes(dirs.Path("bands.jpg"), EncodeJpeg(bands));
    gfx::TBitmap wide(320, 120);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 320; ++x) wide.SetPixel(x, y, kBands[x / 80]);
    WriteFileBytes(dirs.Path("wide.jpg"), EncodeJpeg(wide));
    WriteFileBytes(dirs.Path("photo.png"), BytesOf("\x89PNG\r\n\x1a\n not a JPEG"));
    WriteFileBytes(dirs.Path("tune.wav"), testhelpers::WavFile(8000, 1, 4000));
  }

  // Starts from settings that give no finding and lays the case over them. A known key is changed
  // in place, a new one goes to the end, one that begins with a byte-order mark to the front, and
  // one with an empty value is left out of the text.
  std::string SettingsOf(const Case& c) const {
    std::vector<std::pair<std::string, std::string>> lines = kBase;
    for (int n = 0; n < 2; ++n)
      for (const auto& line : BackgroundKeys(n)) lines.push_back(line);
    for (const auto& [key, value] : c.set) {
      // Looked up anew for each key, as the insertions below invalidate iterators into lines.
      const auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.first == key; });
      if (key.starts_with("\xEF\xBB\xBF"))
        lines.emplace(lines.begin(), key, value);  // a byte-order mark comes first
      else if (same == lines.end())
        lines.emplace_back(key, value);
      else
        same->second = value;
    }
    // An empty value removes the key.
    std::string text;
    // This is how a misspelt key is made: the case blanks NumberOfLogos and adds NumberOfLogo, and
    // only the second reaches the file.
    for (const auto& [key, value] : lines)
      if (!value.empty()) text += key + "=" + value + "\r\n";
    return text;
  }

  // Writes path.txt and packs it into path.scr. --force lets settings with errors through where
  // the packer can be overruled; false means that it refused or failed, and Render then turns to
  // BuildByHand.
  bool Build(const std::string& settings, const std::string& path) {
    WriteFileBytes(path + ".txt", BytesOf(settings));
    return RunCommand(ProgramPath("saverpack") + " build --engine " + dirs.Path("engine") + " --settings " + path +
                      ".txt --media-dir " + dirs.Root() + " --force -o " + path + ".scr >/dev/null 2>&1") == 0;
  }

  // saverpack build refuses counts beyond the saver's tables even with --force: such a case is
  // the base saver with its settings block, the last part of the file, written anew.
  void BuildByHand(const std::string& settings, const std::string& path) {
    ASSERT_TRUE(Build(SettingsOf({}), path));
    testhelpers::Bytes bytes = testhelpers::ReadFileBytes(path + ".scr");
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t key = text.find("DataPointer=", 620000);
    ASSERT_NE(key, std::string::npos);
    // The 12 characters of "DataPointer=" are skipped and stoul reads the digits up to the first
    // other character. The number is the offset of the settings block, so cutting there drops the
    // old block and keeps the pointer right for the new one.
    bytes.resize(std::stoul(text.substr(key + 12)));
    bytes.insert(bytes.end(), settings.begin(), settings.end());
    WriteFileBytes(path + ".scr", bytes);
  }

  // The name keeps the runs apart: case3 gives case3.txt, case3.scr, case3.json, case3.err and the
  // directory case3 with the frames.
  TRun Render(const std::string& settings, const std::string& name) {
    const std::string dir = dirs.Path(name);
    const std::string saver = dir + ".scr";
    if (!Build(settings, dir)) BuildByHand(settings, dir);
    TRun run;
    // The checks read the frames at 3000, 4000 and 8000, all after the base hand-over at 2000; a
    // check that needs another time has to have it added to --at. stderr goes to its own file,
    // since StopsWith and RunsWithoutError both judge it.
    run.Exit = RunCommand(ProgramPath("saverengine") + " --render " + dir + " --package " + saver +
                          " --size 160x120 --at 1000,3000,4000,8000 --duration 12000 --every 12000 --trace " + dir + ".json 2>" + dir + ".err");
    const testhelpers::Bytes errors = testhelpers::ReadFileBytes(dir + ".err");
    run.Errors.assign(errors.begin(), errors.end());
    const testhelpers::Bytes trace = testhelpers::ReadFileBytes(dir + ".json");
    const std::regex event(R"(\{"t": (\d+), "event": "([a-z-]+)\")");
    std::string line;
    for (char ch : trace) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      std::smatch match;
      // match points into line, so its parts must be copied into the event before line is cleared.
      if (std::regex_search(line, match, event)) run.Trace.push_back({std::stoi(match[1]), match[2], line});
      line.clear();
    }
    // Holds dir by value, as the function is called after Render has returned. Times are padded to
    // seven digits: 3000 reads frame-0003000.png.
    run.Frame = [dir](int time) {
      char file[32];
      std::snprintf(file, sizeof file, "/frame-%07d.png", time);
      return platform::sim::ReadPng(dir + file);
    };
    return run;
  }

  testhelpers::TempDirs dirs;
};

std::string Describe(const std::vector<TFinding>& findings) {
  std::ostringstream out;
  saverpack::PrintFindings(findings, "case.txt", out);
  return out.str();
}

// CheckSettings must give the expected finding, and the packed saver must behave as that finding
// says, so a rule that changes in the checker or in the engine has to change in both and in its
// row.
TEST_F(Agreement, TheCheckerSaysWhatTheEngineDoes) {
  using L = TFinding;
  const Case cases[] = {
      {"nothing wrong", {}, nullptr, L::flWarning, "", RunsWithoutError([](const TRun& run) {
         // The hand-over comes at 2000. A wipe over 160 pixels in steps of 4 takes 41 steps and
         // ends after 40 x 25 = 1000 ms: picture 0 wipes in until 3000 and stays until 4000,
         // picture 1 ends its wipe at 5000, well within the run.
         EXPECT_THAT(run.Of("bg-transition-end", "\"slot\": 1"), testing::Not(testing::IsEmpty()));
         EXPECT_NE(Find(run.Frame(3000), kGreen), Find(run.Frame(4000), kGreen));
       })},
      // The colour around a picture shows only with UseFullScreen; 300 keeps its low byte.
      {"a colour component above 255",
       {{"BgColorR0", "300"}, {"UseFullScreen0", "true"}, {"BgFileName0", "small.jpg"}, {"BgTranstype0", "0"}},
       "BgColorR0", L::flWarning, "300 is kept as 44", RunsWithoutError([](const TRun& run) {
         // 300 - 256 = 44. The 80 x 60 picture is centred, so the bottom left corner shows the
         // colour around it, which never went through JPEG and can be compared exactly.
         const gfx::Pixel corner = run.Frame(3000).GetPixel(0, 119);
         EXPECT_EQ(gfx::Red(corner), 44);
       })},
      {"a logo box wider than the screen", {{"BigWidthLogo0", "5000"}}, "BigWidthLogo0", L::flWarning,
       "larger than a 1024 x 768 screen", RunsWithoutError()},
      {"a block wider than the screen", {{"BgTranstype0", "28"}, {"BgBlockX0", "5000"}}, nullptr, L::flWarning, "",
       RunsWithoutError([](const TRun& run) { EXPECT_THAT(run.Of("bg-transition-end", "\"slot\": 0"), testing::Not(testing::IsEmpty())); })},
      {"a pause the track timer cannot hold", {{"TimeBetweenTracks0", "70"}}, "TimeBetweenTracks0", L::flWarning,
       "70 s becomes 4.6 s", RunsWithoutError([](const TRun& run) {
         const std::vector<TEvent> ends = run.Of("track-end"), starts = run.Of("track-start");
         // Asserted because the lines below index both lists; an EXPECT would go on and read past
         // the end.
         ASSERT_FALSE(ends.empty());
         ASSERT_GE(starts.size(), 2u);
         // The saver adds 100 ms to the pause, 70 x 1000 + 100 = 70100, and the timer keeps the
         // low 16 bits: 70100 - 65536 = 4564 ms, which the finding rounds to 4.6 s.
         EXPECT_EQ(starts[1].Time - ends[0].Time, 70100 % 65536);
       })},
      {"a transition type beyond the transitions", {{"BgTranstype0", "45"}}, "BgTranstype0", L::flError,
       "the slideshow stalls on this picture for good", BackgroundStalls(0)},
      {"a negative transition type", {{"BgTranstype1", "-1"}}, "BgTranstype1", L::flError,
       "the slideshow stalls on this picture for good", BackgroundStalls(1)},
      {"a transition step time of 0", {{"BgImgSpeed0", "0"}}, "BgImgSpeed0", L::flError,
       "the slideshow stalls in this picture's transition for good", BackgroundStalls(0)},
      {"a block transition with blocks of no width", {{"BgTranstype0", "28"}, {"BgBlockX0", "0"}}, "BgBlockX0",
       L::flError, "the slideshow stalls on this picture for good", BackgroundStalls(0)},
      {"no block size for a transition that has no blocks", {{"BgBlockX0", "0"}}, nullptr, L::flWarning, "",
       RunsWithoutError([](const TRun& run) { EXPECT_THAT(run.Of("bg-transition-end", "\"slot\": 0"), testing::Not(testing::IsEmpty())); })},
      {"a negative display time", {{"BgImgTrnTime0", "-1"}}, "BgImgTrnTime0", L::flWarning,
       "the picture stays for good", RunsWithoutError([](const TRun& run) {
         EXPECT_THAT(run.Of("bg-transition-start", "\"slot\": 1"), testing::IsEmpty());
       })},
      {"a motion kind beyond the kinds", {{"EffectLogo0", "9"}}, "EffectLogo0", L::flError, "the logo stands still",
       LogoStandsStill()},
      {"a motion step time of 0", {{"Option8Logo0", "0"}}, "Option8Logo0", L::flError, "the logo stands still",
       LogoStandsStill()},
      {"a motion step time that is 0 to its timer", {{"Option8Logo0", "65536"}}, "Option8Logo0", L::flError,
       "the logo stands still", LogoStandsStill()},
      {"a logo transition step time of 0", {{"TransitionSpeed0Logo0", "0"}}, "TransitionSpeed0Logo0", L::flError,
       "the logo stalls in this picture's transition for good", RunsWithoutError([](const TRun& run) {
         // The first transition ends in spite of the step time of 0. The second starts when the
         // display time is over and never gets to its end, hence two starts and one end.
         EXPECT_THAT(run.Of("logo-transition-start"), testing::SizeIs(2));
         EXPECT_THAT(run.Of("logo-transition-end"), testing::SizeIs(1));
       })},
      {"a logo box of no width", {{"BigWidthLogo0", "0"}}, "BigWidthLogo0", L::flError, "the logo draws nothing",
       RunsWithoutError([](const TRun& run) {
         // Green occurs in neither the backgrounds nor the start-up picture, so a single green
         // pixel would be the logo.
         for (int time : {3000, 4000, 8000}) EXPECT_EQ(Find(run.Frame(time), kGreen).Count, 0) << time;
       })},
      {"a logo box the saver refuses", {{"BigWidthLogo0", "5000"}, {"BigHeightLogo0", "4000"}}, "BigWidthLogo0",
       L::flError, "'5000 x 4000' is out of range for BigWidthLogo0 x BigHeightLogo0",
       StopsWith("'5000 x 4000' is out of range for BigWidthLogo0 x BigHeightLogo0")},
      // The picture's four bands, squeezed or cut to the box.
      {"a logo picture of another size than its place", {{"ImageFile0Logo0", "bands.jpg"}}, "ImageFile0Logo0",
       L::flWarning, "the picture is 32 x 16: the saver squeezes or stretches it to 16 x 16",
       RunsWithoutError([](const TRun& run) {
         const gfx::TBitmap frame = run.Frame(3000);
         for (gfx::Pixel band : kBands) EXPECT_GT(Find(frame, band).Count, 0) << band;
       })},
      {"a logo picture's place wider than its box",
       {{"ImageFile0Logo0", "bands.jpg"}, {"LogoWidth0Logo0", "32"}}, "LogoWidth0Logo0", L::flWarning,
       "32 x 16 is larger than the logo's box of 16 x 16: the saver cuts the picture to the box",
       RunsWithoutError([](const TRun& run) {
         const gfx::TBitmap frame = run.Frame(3000);
         // The cut keeps the middle 16 of the 32 columns, 8 to 23: the second and third band
         // whole, nothing of the outer two.
         EXPECT_EQ(Find(frame, kBands[0]).Count, 0);
         EXPECT_GT(Find(frame, kBands[1]).Count, 0);
         EXPECT_GT(Find(frame, kBands[2]).Count, 0);
         EXPECT_EQ(Find(frame, kBands[3]).Count, 0);
       })},
      {"a start-up display time of 0", {{"StartUpDisplayTime", "0"}}, "StartUpDisplayTime", L::flError,
       "the saver stays on the start-up picture for good", RunsWithoutError([](const TRun& run) {
         EXPECT_THAT(run.Of("handover"), testing::IsEmpty());
         EXPECT_GT(Find(run.Frame(8000), kRed).Count, 0);
       })},
      {"a start-up display time the timer cannot hold", {{"StartUpDisplayTime", "70000"}}, "StartUpDisplayTime",
       L::flWarning, "70000 ms becomes 4464 ms", RunsWithoutError([](const TRun& run) {
         ASSERT_THAT(run.Of("handover"), testing::SizeIs(1));
         EXPECT_EQ(run.Of("handover")[0].Time, 1000 + 4464);
       })},
      {"more backgrounds than the saver's table", {{"BgImgCount", "101"}}, "BgImgCount", L::flError,
       "it stops with \"'101' is out of range for BgImgCount (at most 100)\"",
       StopsWith("'101' is out of range for BgImgCount (at most 100)")},
      {"music on without a track", {{"AudioNo", "0"}}, "AudioNo", L::flError, "the saver plays track 0",
       StopsWith("'' is not a valid integer value")},
      {"a misspelt logo count", {{"NumberOfLogos", ""}, {"NumberOfLogo", "1"}}, "NumberOfLogos", L::flError,
       "has NumberOfLogo instead, which the saver ignores; 25 lines it counts are not read", StopsWith("'' is not a valid integer value")},
      {"a misspelt background count", {{"BgImgCount", ""}, {"BgImgCont", "2"}}, "BgImgCount", L::flError,
       "missing: the saver reads it and stops with \"'' is not a valid integer value\"",
       StopsWith("'' is not a valid integer value")},
      // A picture twice as wide as the screen, fitted: all four bands show, squeezed to half the
      // height, on the colour around it.
      {"a photo larger than the screen, fitted",
       {{"BgFileName0", "wide.jpg"}, {"BgFit0", "true"}, {"BgTranstype0", "0"}, {"BgColorB0", "255"}}, nullptr,
       L::flWarning, "", RunsWithoutError([](const TRun& run) {
         const gfx::TBitmap frame = run.Frame(3000);
         for (gfx::Pixel band : kBands) EXPECT_GT(Find(frame, band).Count, 0) << band;
         // Fitted, the 320 x 120 picture becomes 160 x 60 and fills rows 30 to 89, so rows 5 and
         // 114 lie in the colour around it, which BgColorB0 makes blue.
         EXPECT_TRUE(Near(frame.GetPixel(80, 5), kBlue));
         EXPECT_TRUE(Near(frame.GetPixel(80, 114), kBlue));
       })},
      // The first key is lost under the mark: missing, the background count stops the saver.
      {"a byte-order mark before the first key", {{"\xEF\xBB\xBF" "BgImgCount", "2"}, {"BgImgCount", ""}},
       "BgImgCount", L::flError,
       "missing: the saver reads it and stops with \"'' is not a valid integer value\"; the file starts with a UTF-8 "
       "byte-order mark",
       StopsWith("'' is not a valid integer value")},
      {"a switch with a capital letter", {{"BgEnabled", "True"}}, "BgEnabled", L::flWarning, "it counts as off",
       RunsWithoutError([](const TRun& run) { EXPECT_THAT(run.Of("bg-transition-start"), testing::IsEmpty()); })},
      {"a PNG as a background", {{"BgFileName1", "photo.png"}}, "BgFileName1", L::flError,
       "the saver cannot decode it: Not a JPEG file: starts with 0x89 0x50: the picture never shows",
       RunsWithoutError([](const TRun& run) {
         for (int time : {3000, 4000, 8000}) EXPECT_EQ(Find(run.Frame(time), kYellow).Count, 0) << time;
       })},
      {"a PNG as a logo picture", {{"ImageFile0Logo0", "photo.png"}}, "ImageFile0Logo0", L::flError,
       "the saver cannot decode it: Not a JPEG file: starts with 0x89 0x50: the saver stops",
       StopsWith("Not a JPEG file: starts with 0x89 0x50")},
      {"a track the saver has no player for", {{"AudioFile0", "tune.midi"}}, "AudioFile0", L::flError,
       "has none for them", [](const TRun& run) { EXPECT_EQ(run.Exit, 3); }},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistake);
    const std::string settings = SettingsOf(c);
    const std::vector<TFinding> findings = saverpack::CheckSettings(settings, saverpack::TMediaFolder(dirs.Root()));
    if (!c.key) {
      EXPECT_TRUE(findings.empty()) << Describe(findings);
    } else {
      // One finding must match in level, key and text together; further findings are allowed,
      // while a null key above allows none.
      const bool found = std::any_of(findings.begin(), findings.end(), [&](const TFinding& f) {
        return f.Level == c.level && f.Key == c.key && f.Text.find(c.text) != std::string::npos;
      });
      EXPECT_TRUE(found) << "no " << (c.level == L::flError ? "error" : "warning") << " for " << c.key << " with \""
                         << c.text << "\" among\n"
                         << Describe(findings);
    }
    c.engine(Render(settings, "case" + std::to_string(number++)));
  }
}

// The round saverpack reports is the time between two starts of the first picture's transition.
TEST_F(Agreement, OneRoundOfTheSlideshowLastsAsLongAsTheCheckerSays) {
  // Only set matters to SettingsOf; the other members just fill the row. The two pictures get
  // different transitions and step times, so the sum has to take each one's own.
  const std::string settings = SettingsOf({"a round", {{"BgTranstype1", "33"}, {"BgImgSpeed1", "30"}}, nullptr,
                                           TFinding::flWarning, "", {}});
  base::TStringList list;
  list.SetText(settings);
  const std::string line = saverpack::ContentsLine(list, saverpack::TMediaFolder(dirs.Root()), {160, 120});
  std::int64_t round = 0;
  // The screen size goes in because a transition's length depends on it: the base wipe takes 1000
  // ms over 160 pixels and would take 250 over 40. It must be the size Render passes.
  for (const saverpack::TBackgroundShow& show : saverpack::BackgroundShows(list, saverpack::TMediaFolder(dirs.Root())))
    round += saverpack::TransitionMillis(show, {160, 120}) + show.DisplayTime;
  EXPECT_EQ(line, "2 backgrounds, 1 logo, 1 music track, no video; one round of the slideshow takes " +
                      saverpack::DurationText(round) + " at 160x120");
  const TRun run = Render(settings, "round");
  const std::vector<TEvent> starts = run.Of("bg-transition-start", "\"slot\": 0");
  ASSERT_GE(starts.size(), 2u);
  // This holds from the first round on because of the start-up picture: after it picture 0 runs
  // its own transition, while without one the first showing is a cut and the first round comes out
  // shorter.
  EXPECT_EQ(starts[1].Time - starts[0].Time, round);
}

}  // namespace
