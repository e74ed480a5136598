// Frames composed from what changed are the frames of a whole composition: --render writes the
// same files, frame by frame at every frame tick, as --render --full-redraw, for the demo saver
// and for seeded random savers that together use every transition type for backgrounds and for
// logo pictures, every motion kind for logos and the video window, masked and opaque logos
// (also crossing the screen's edges), full-screen, tiled and placed backgrounds, a video, and
// true-colour and 256-colour displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <regex>
#include <set>

#include "e2e/e2e_support.h"
#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"
#include "package/keys.h"

namespace {

namespace fs = std::filesystem;
using package::Key;
using testhelpers::SaverPackage;

// Builds random savers and takes the demo saver, renders each one twice with the built engine, and
// compares the two sets of frame files byte by byte. A random saver goes through MakeRandomSaver,
// which draws sizes, places and times from a seed, and then through ExpectSameFrames, which calls
// Render without and with the full redraw. Two shuffled orders of transition types run on from
// saver to saver, so coverage comes from the six together and not from one alone. The types seen
// in the traces gather in one TypesRun, which is checked after the last saver.
constexpr int kTypes = 39;
constexpr int kMotionKinds = 7;
constexpr int kSavers = 6;
constexpr int kBackgroundsEach = 7;  // 6 x 7 >= 39 background transitions
// Three logos with 3, 2 and 2 pictures after their first, whose own type only its return uses.
constexpr int kLogoTypedPictures[] = {3, 2, 2};
// Must equal the sum of kLogoTypedPictures (3 + 2 + 2), because saver k starts its share of the
// logo types at place k * 7.
constexpr int kLogoTypedEach = 7;

// One generator feeds a whole saver, so a draw added, removed or moved changes the values drawn
// after it. Int includes both of its ends, and low must not exceed high.
struct Draw {
  std::mt19937 rng;
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
  bool Flag() { return Int(0, 1) == 1; }
  std::string Text(int low, int high) { return std::to_string(Int(low, high)); }
  std::string FlagText() { return Flag() ? "true" : "false"; }
};

// Bands and blocks of colour, so that every transition and every move changes pixels.
gfx::TBitmap Picture(Draw& draw, int width, int height) {
  gfx::TBitmap picture(width, height);
  const int band = draw.Int(3, 12);
  const gfx::Pixel base = gfx::Pixel(draw.Int(0, 0xFFFFFF));
  // Neighbouring blocks differ by a fixed step, one for columns and one for rows. With band 10 and
  // base 0, the point (25, 10) gets 2 * 0x3050A0 + 0xA03050 = 0x100D190, which the mask cuts to
  // 0x00D190.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y, base ^ gfx::Pixel(((x / band) * 0x3050A0 + (y / band) * 0xA03050) & 0xFFFFFF));
  return picture;
}

testhelpers::Bytes Jpeg(const gfx::TBitmap& picture) { return testhelpers::EncodeJpeg(picture); }

// Every type once over the savers, in a seeded order; the types left over are drawn at random.
std::vector<int> TypeOrder(std::uint32_t seed) {
  std::vector<int> types(kTypes);
  std::iota(types.begin(), types.end(), 0);
  std::shuffle(types.begin(), types.end(), std::mt19937(seed));
  return types;
}

// The last saver asks for places 35 to 41: 35 to 38 come from the order, 39 to 41 lie past its end
// and are drawn.
int TypeFor(const std::vector<int>& order, int index, Draw& draw) {
  return index < kTypes ? order[std::size_t(index)] : draw.Int(0, kTypes - 1);
}

void AddBackground(SaverPackage& saver, Draw& draw, int n, int type, int screenW, int screenH) {
  // About one background in three has the screen's size. The others may be smaller or up to 40 x
  // 30 larger, and the negative positions below let them cross the left and top edges too.
  const bool wholeScreen = draw.Int(0, 2) == 0;
  const int w = wholeScreen ? screenW : draw.Int(8, screenW + 40), h = wholeScreen ? screenH : draw.Int(8, screenH + 30);
  saver.Background(n, Picture(draw, w, h));
  const bool tiled = draw.Int(0, 3) == 0;
  // UseFullScreen and BgTiled are never both true, since a tiled background skips the draw for the
  // first. BgImgTrnTime is 100 to 250, short beside the 6000 of the run, which leaves time for the
  // later backgrounds.
  saver.Set(Key("BgTranstype", n), std::to_string(type))
      .Set(Key("BgImgSpeed", n), draw.Text(1, 8))
      .Set(Key("BgImgTrnTime", n), std::to_string(25 * draw.Int(4, 10)))
      .Set(Key("BgPosX", n), draw.Text(-20, screenW))
      .Set(Key("BgPosY", n), draw.Text(-20, screenH))
      .Set(Key("BgBlockX", n), draw.Text(8, 40))
      .Set(Key("BgBlockY", n), draw.Text(8, 40))
      .Set(Key("BgColorR", n), draw.Text(0, 255))
      .Set(Key("BgColorG", n), draw.Text(0, 255))
      .Set(Key("BgColorB", n), draw.Text(0, 255))
      .Set(Key("UseFullScreen", n), !tiled && draw.Flag() ? "true" : "false")
      .Set(Key("BgTiled", n), tiled ? "true" : "false")
      .Set(Key("BgMoved", n), draw.FlagText())
      .Set(Key("BgHV", n), draw.FlagText());
}

// Motion values for a logo (prefix "Option", suffix "Logo" + i) or the video ("VidOption").
void SetMotion(SaverPackage& saver, Draw& draw, const std::function<std::string(int)>& option) {
  // The callback turns an option number into a key, so logos and the video share these ranges.
  // Numbers 1 to 8 and 10 to 13 are written; 9 is not.
  saver.Set(option(1), draw.Text(0, 281)).Set(option(2), draw.Text(0, 193));
  for (int k : {3, 4, 5}) saver.Set(option(k), draw.Text(1, 10));
  for (int k : {6, 7}) saver.Set(option(k), draw.Text(0, 20));
  saver.Set(option(8), draw.Text(10, 60));
  for (int k : {10, 11, 12, 13}) saver.Set(option(k), draw.FlagText());
}

// logoPicture is the running place in the type order, shared by the logos of one saver. It must be
// passed by reference, or each logo would start again at the same types.
void AddLogo(SaverPackage& saver, Draw& draw, int i, int kind, int typedPictures, const std::vector<int>& order,
             int& logoPicture, int screenW) {
  const int box = draw.Int(10, screenW / 2);
  const bool masked = draw.Flag();
  saver.LogoWithoutPictures(i, box, draw.Int(10, box + 10)).Set(Key("LogoMaskEnabled", i), masked ? "true" : "false");
  SetMotion(saver, draw, [i](int k) { return Key("Option", k, "Logo", i); });
  saver.Set(Key("EffectLogo", i), std::to_string(kind));
  // Picture 0 comes on top of the counted ones, so 2 typed pictures make 3 rounds. It draws its
  // type at random and uses up no place in the order.
  for (int j = 0; j <= typedPictures; ++j) {
    const int w = draw.Int(4, box), h = draw.Int(4, box);
    saver.LogoPicture(i, j, Picture(draw, w, h));
    const int type = j == 0 ? draw.Int(0, kTypes - 1) : TypeFor(order, logoPicture++, draw);
    saver.Set(Key("TransitionType", j, "Logo", i), std::to_string(type))
        .Set(Key("TransitionSpeed", j, "Logo", i), draw.Text(1, 10))
        .Set(Key("DisplayTime", j, "Logo", i), draw.Text(100, 300))
        .Set(Key("MaskEnabled", j, "Logo", i), masked && draw.Flag() ? "true" : "false")
        .Set(Key("ImageVid", j, "Logo", i), "false");
    // A masked logo gets mask data for each picture, even where MaskEnabled came out false, in the
    // size of that picture.
    if (masked)
      saver.Item(Key("Mask", j, "Logo", i), Key("SizeMask", j, "Logo", i), Jpeg(Picture(draw, w, h)));
  }
}

void AddVideo(SaverPackage& saver, Draw& draw, int kind, const std::string& clipPath) {
  // WriteAvi writes to a path, so the clip is read back as bytes to go into the package. Its 8
  // frames at 10 a second last 0.8 s.
  testhelpers::WriteAvi(clipPath, {.width = 24, .height = 16, .framesPerSecond = 10, .frames = 8});
  std::ifstream clip(clipPath, std::ios::binary);
  saver.Item("VideoPointer", "VideoCount", testhelpers::Bytes(std::istreambuf_iterator<char>(clip), {}));
  saver.Set("VideoScr", "true").Set("VidEffect", std::to_string(kind));
  SetMotion(saver, draw, [](int k) { return "VidOption" + std::to_string(k); });
  saver.Set("VidHSize", draw.Text(8, 60)).Set("VidVSize", draw.Text(8, 50));
  saver.Set("VidPosX", draw.Text(0, 100)).Set("VidPosY", draw.Text(0, 80));
}

struct RandomSaver {
  std::string path;
  int width, height;
  bool colors256;
};

RandomSaver MakeRandomSaver(const testhelpers::TempDirs& dirs, int k, const std::vector<int>& bgOrder,
                            const std::vector<int>& logoOrder) {
  // A seed for each saver keeps saver k the same whatever the other savers draw.
  Draw draw{std::mt19937(1000u + unsigned(k))};
  const int width = k % 2 ? 160 : 150, height = k % 2 ? 120 : 97;
  SaverPackage saver;
  // Savers 2 and 5 go without a start-up picture.
  if (k % 3 != 2) {
    saver.StartUp(Picture(draw, draw.Int(20, width), draw.Int(20, height)), 25 * draw.Int(2, 12));
    saver.Set("StartUpTransitionType", draw.Text(0, kTypes - 1));
  }
  // The places run on across the savers, and the last three wrap round: saver 5 with n = 6 has
  // place 41, which takes entry 2 again.
  for (int n = 0; n < kBackgroundsEach; ++n)
    AddBackground(saver, draw, n, bgOrder[std::size_t(k * kBackgroundsEach + n) % kTypes], width, height);
  int logoPicture = k * kLogoTypedEach;
  // The kinds are 0, 1, 2 for saver 0, then 3, 4, 5, then 6, 0, 1, so the first three savers
  // already use all seven.
  for (int i = 0; i < int(std::size(kLogoTypedPictures)); ++i)
    AddLogo(saver, draw, i, (k * 3 + i) % kMotionKinds, kLogoTypedPictures[i], logoOrder, logoPicture, width);
  // Savers 0, 2 and 4 carry a video, with the kinds 0, 3 and 6.
  if (k % 2 == 0) AddVideo(saver, draw, (k / 2 * 3) % kMotionKinds, dirs.Path("clip" + std::to_string(k) + ".avi"));
  const std::string path = dirs.Path("saver" + std::to_string(k) + ".scr");
  saver.WriteTo(path);
  return {path, width, height, k % 3 == 1};
}

std::vector<std::string> Render(const std::string& saver, const std::string& dir, const std::string& size,
                                const std::string& duration, bool colors256, bool fullRedraw) {
  // The trace lies beside the frame folder and not in it, so it does not turn up in the list of
  // frames.
  std::vector<std::string> args = {SAVERENGINE_PATH, "--render", dir,     "--package",  saver,   "--size",
                                   size,             "--every",  "25",    "--duration", duration, "--trace",
                                   dir + ".trace"};
  if (fullRedraw) args.push_back("--full-redraw");
  // The empty value unsets the variable, so a setting inherited from the test's own environment
  // cannot change a true-colour run.
  e2e::Process render(args, {{"SCREENSAVER_DISPLAY_COLORS", colors256 ? "256" : ""}});
  // A timeout leaves the status empty, which also differs from 0. EXPECT is used because ASSERT
  // cannot leave a function that returns a value.
  const std::optional<int> status = render.Wait(110000);
  EXPECT_EQ(status, 0) << render.Stderr();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order; sorted, the two runs' lists can be compared.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The transition types that started and ended, per event name prefix ("bg", "logo"), from a trace.
struct TypesRun {
  // Sets count a repeated type once, so a size of kTypes means that so many different types ran.
  std::set<int> bg, logo;
};

void CollectTypes(const std::string& tracePath, TypesRun& types) {
  // Only start events match. A line with "event": "bg-transition-start" and later "type": 12 adds
  // 12 to the bg set; other lines are passed over.
  static const std::regex start(R"re("event": "(bg|logo)-transition-start".*"type": (\d+))re");
  std::ifstream trace(tracePath);
  std::smatch match;
  for (std::string line; std::getline(trace, line);)
    if (std::regex_search(line, match, start)) (match[1] == "bg" ? types.bg : types.logo).insert(std::stoi(match[2]));
}

// Renders the saver both ways and compares every frame; reports the first frame that differs.
void ExpectSameFrames(const testhelpers::TempDirs& dirs, const std::string& name, const std::string& saver,
                      const std::string& size, const std::string& duration, bool colors256, TypesRun* types = nullptr) {
  SCOPED_TRACE(name);
  const std::string damaged = dirs.Path(name + "-damage"), whole = dirs.Path(name + "-whole");
  const std::vector<std::string> frames = Render(saver, damaged, size, duration, colors256, false);
  // The names must agree before the contents are compared. A failed ASSERT leaves only this
  // function, so the caller still goes on to the next saver.
  ASSERT_EQ(frames, Render(saver, whole, size, duration, colors256, true));
  // Two empty folders would compare as equal and prove nothing.
  ASSERT_FALSE(frames.empty());
  if (types) CollectTypes(damaged + ".trace", *types);
  // The contents are compared inside ASSERT_TRUE, so that a failure prints the frame's name and
  // not two whole binary files.
  for (const std::string& frame : frames)
    ASSERT_TRUE(Contents(damaged + "/" + frame) == Contents(whole + "/" + frame)) << frame << " differs";
}

TEST(DamageIdentity, TheDemoSaverShowsTheFramesOfWholeComposition) {
  testhelpers::TempDirs dirs;
  const std::string engine = dirs.Path("engine");
  // Render runs the built engine on the package, so the image packed into the demo need not be a
  // program.
  testhelpers::WriteFileBytes(engine, testhelpers::BytesOf("stand-in program image"));
  e2e::Process demo({SAVERPACK_PATH, "demo", "-o", dirs.Path("demo"), "--engine", engine}, {});
  ASSERT_EQ(demo.Wait(60000), 0) << demo.Stderr();
  ExpectSameFrames(dirs, "demo", dirs.Path("demo/Demo.scr"), "200x150", "9000", false);
}

TEST(DamageIdentity, SeededRandomSaversShowTheFramesOfWholeComposition) {
  testhelpers::TempDirs dirs;
  // Different seeds pair the background types with other logo types in each run.
  const std::vector<int> bgOrder = TypeOrder(7), logoOrder = TypeOrder(11);
  TypesRun types;
  for (int k = 0; k < kSavers; ++k) {
    const RandomSaver saver = MakeRandomSaver(dirs, k, bgOrder, logoOrder);
    ExpectSameFrames(dirs, "saver" + std::to_string(k), saver.path,
                     std::to_string(saver.width) + "x" + std::to_string(saver.height), "6000", saver.colors256,
                     &types);
  }
  // The savers do what they are made for: every transition type ran, on the background and on a logo.
  EXPECT_EQ(types.bg.size(), std::size_t(kTypes));
  EXPECT_EQ(types.logo.size(), std::size_t(kTypes));
}

}  // namespace
