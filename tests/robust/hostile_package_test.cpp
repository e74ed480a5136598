// Hostile content packages: the full package with one part after another replaced by values
// meant to break the engine, then random edits from a fixed seed. Every case runs the saver
// for a few seconds of virtual time; it may show errors, but nothing may escape, crash, hang,
// take unbounded memory or leave files outside the runtime folder.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "helpers/jpeg_writer.h"
#include "helpers/temp_dirs.h"
#include "robust/hostile_run.h"

namespace robust_tests {
namespace {

using Edit = std::function<void(HostilePackage&)>;

struct HostileCase {
  std::string name;
  Edit edit;
};

const HostilePackage& FullPackage() {
  static const HostilePackage package = [] {
    testhelpers::TempDirs scratch;
    return HostilePackage::Full(scratch.Root());
  }();
  return package;
}

std::string Describe(const HostileOutcome& outcome) {
  std::ostringstream text;
  for (const std::string& fault : outcome.faults) text << "\n  fault: " << fault;
  for (const std::string& message : outcome.shown) text << "\n  shown: " << message;
  return text.str();
}

void RunCases(const std::vector<HostileCase>& cases, const HostileEnvironment& environment = {},
              const std::string& where = "") {
  for (const HostileCase& c : cases) {
    HostilePackage package = FullPackage();
    c.edit(package);
    const std::string name = c.name + where;
    const HostileOutcome outcome = RunHostileCase(name, package, environment);
    EXPECT_TRUE(outcome.faults.empty()) << name << Describe(outcome);
  }
}

// Integer forms at and past the edges of the 32-bit conversion, in decimal and hexadecimal.
const char* const kHostileIntegers[] = {"99999999999", "-1",        "0",         "-2147483648",
                                        "2147483647",  "$7FFFFFFF", "$80000000", "0xFFFFFFFF",
                                        "65536",       "100000",    "x7FFFFFFF"};

// The integer settings, grouped by the part of the saver that reads them.
const char* const kStartupAndSlideshowKeys[] = {"StartUpTransitionSpeed",
                                                "StartUpDisplayTime",
                                                "StartUpTransitionType",
                                                "BgImgCount",
                                                "BgImgSpeed",
                                                "BgImgTrnTime",
                                                "BgTranstype",
                                                "BgPosX",
                                                "BgPosY",
                                                "BgBlockX",
                                                "BgBlockY",
                                                "BgColorR",
                                                "BgColorG",
                                                "BgColorB"};
const char* const kLogoKeys[] = {
    "NumberOfLogos", "BigWidthLogo", "BigHeightLogo", "NumberLogo",     "Option1Logo",
    "Option2Logo",   "Option3Logo",  "Option4Logo",   "Option5Logo",    "Option6Logo",
    "Option7Logo",   "Option8Logo",  "EffectLogo",    "TransitionType", "TransitionSpeed",
    "DisplayTime",   "LogoWidth",    "LogoHeight"};
const char* const kMediaKeys[] = {"AudioNo",    "TimeBetweenTracks", "VidEffect",  "VidOption1",
                                  "VidOption2", "VidOption3",        "VidOption4", "VidOption5",
                                  "VidOption6", "VidOption7",        "VidOption8", "VidHSize",
                                  "VidVSize",   "VidPosX",           "VidPosY"};

const char* const kIndexKeys[] = {"DataPointer", "StartUpPointer", "StartUpSize", "BgPointer",
                                  "BgSize",      "AudioPointer",   "AudioCount",  "Image",
                                  "SizeImage",   "Mask",           "SizeMask",    "VideoPointer",
                                  "VideoCount"};

// Offsets and sizes relative to the layout: at and past the end, inside the program image,
// on the index block, one short of the items.
const char* const kHostilePlaces[] = {"@end", "@end-1", "@end-4", "620000", "629999", "1"};

TEST(HostilePackage, TheFullPackageRunsEveryFeatureCleanly) {
  const HostileOutcome outcome = RunHostileCase("full package", FullPackage());
  EXPECT_TRUE(outcome.faults.empty()) << Describe(outcome);
  EXPECT_TRUE(outcome.shown.empty()) << Describe(outcome);
  EXPECT_GT(outcome.framesShown, 40);
  const auto count = [&](const std::string& event) {
    const auto it = outcome.events.find(event);
    return it == outcome.events.end() ? 0 : it->second;
  };
  EXPECT_EQ(count("startup-shown"), 1);
  EXPECT_EQ(count("bg-transition-start"), 4);
  EXPECT_GE(count("logo-transition-start"), 10);
  EXPECT_GE(count("track-start"), 2);
  EXPECT_GE(count("video-loop"), 1);
}

// Each key of the group (every numbered copy at once) at each edge value, and missing.
template <std::size_t N>
void RunIntegerSettings(const char* const (&families)[N]) {
  std::vector<HostileCase> cases;
  for (const char* family : families) {
    for (const char* value : kHostileIntegers)
      cases.push_back({std::string(family) + "=" + value, [=](HostilePackage& p) {
                         ASSERT_TRUE(p.SetSettings(family, value)) << family;
                       }});
    cases.push_back(
        {std::string(family) + " missing", [=](HostilePackage& p) { p.RemoveSettings(family); }});
  }
  RunCases(cases);
}

TEST(HostilePackage, StartupAndSlideshowSettingsAtTheEdgesAndMissing) {
  RunIntegerSettings(kStartupAndSlideshowKeys);
}

TEST(HostilePackage, LogoSettingsAtTheEdgesAndMissing) { RunIntegerSettings(kLogoKeys); }

TEST(HostilePackage, MusicAndVideoSettingsAtTheEdgesAndMissing) { RunIntegerSettings(kMediaKeys); }

TEST(HostilePackage, IndexOffsetsAndSizesAnywhere) {
  std::vector<HostileCase> cases;
  for (const char* family : kIndexKeys) {
    for (const char* value : kHostileIntegers)
      cases.push_back({std::string("index ") + family + "=" + value, [=](HostilePackage& p) {
                         ASSERT_TRUE(p.SetIndex(family, value)) << family;
                       }});
    for (const char* place : kHostilePlaces)
      cases.push_back({std::string("index ") + family + "=" + place, [=](HostilePackage& p) {
                         ASSERT_TRUE(p.SetIndex(family, place)) << family;
                       }});
    cases.push_back({std::string("index ") + family + " missing",
                     [=](HostilePackage& p) { p.RemoveIndex(family); }});
  }
  RunCases(cases);
}

// Counts that reach past the package's own keys or the window's tables, and combinations that
// make the largest tables and pictures at once.
TEST(HostilePackage, CountsAndSizesAboveTheTables) {
  const std::vector<HostileCase> cases = {
      {"BgImgCount=100 of 4", [](HostilePackage& p) { p.SetSetting("BgImgCount", "100"); }},
      {"BgImgCount=101", [](HostilePackage& p) { p.SetSetting("BgImgCount", "101"); }},
      {"NumberOfLogos=11 of 7", [](HostilePackage& p) { p.SetSetting("NumberOfLogos", "11"); }},
      {"NumberOfLogos=12", [](HostilePackage& p) { p.SetSetting("NumberOfLogos", "12"); }},
      {"NumberLogo=11 of 1", [](HostilePackage& p) { p.SetSettings("NumberLogo", "11"); }},
      {"NumberLogo=12", [](HostilePackage& p) { p.SetSettings("NumberLogo", "12"); }},
      {"AudioNo=1000 of 2", [](HostilePackage& p) { p.SetSetting("AudioNo", "1000"); }},
      {"logo boxes 4096 x 4096",
       [](HostilePackage& p) {
         p.SetSettings("BigWidthLogo", "4096");
         p.SetSettings("BigHeightLogo", "4096");
       }},
      {"logo boxes 65536 x 1",
       [](HostilePackage& p) {
         p.SetSettings("BigWidthLogo", "65536");
         p.SetSettings("BigHeightLogo", "1");
       }},
      {"logo boxes 1 x 16777216",
       [](HostilePackage& p) {
         p.SetSettings("BigWidthLogo", "1");
         p.SetSettings("BigHeightLogo", "16777216");
       }},
      {"logo boxes negative",
       [](HostilePackage& p) {
         p.SetSettings("BigWidthLogo", "-40");
         p.SetSettings("BigHeightLogo", "-30");
       }},
      {"picture inside the box huge",
       [](HostilePackage& p) { p.SetSettings("LogoWidth", "2000000000"); }},
      {"block transition with 1 x 1 steps",
       [](HostilePackage& p) {
         p.SetSettings("BgTranstype", "28");
         p.SetSettings("BgBlockX", "1");
         p.SetSettings("BgBlockY", "1");
       }},
      {"block transition with negative steps",
       [](HostilePackage& p) {
         p.SetSettings("BgTranstype", "30");
         p.SetSettings("BgBlockX", "-3");
         p.SetSettings("BgBlockY", "-2147483648");
       }},
      {"every transition type out of range",
       [](HostilePackage& p) {
         p.SetSettings("BgTranstype", "39");
         p.SetSettings("TransitionType", "-2");
         p.SetSetting("StartUpTransitionType", "2147483647");
       }},
      {"video window huge",
       [](HostilePackage& p) {
         p.SetSetting("VidHSize", "2147483647");
         p.SetSetting("VidVSize", "2147483647");
       }},
      {"video window negative",
       [](HostilePackage& p) {
         p.SetSetting("VidHSize", "-2147483648");
         p.SetSetting("VidVSize", "-1");
       }},
      {"file cut to nothing", [](HostilePackage& p) { p.CutFile(0); }},
      {"file cut inside the program image", [](HostilePackage& p) { p.CutFile(100); }},
      {"file cut before the index", [](HostilePackage& p) { p.CutFile(619999); }},
      {"file cut inside the index", [](HostilePackage& p) { p.CutFile(620010); }},
      {"file cut before the items", [](HostilePackage& p) { p.CutFile(630000); }},
      {"file cut inside the items", [](HostilePackage& p) { p.CutFile(640000); }},
      {"file cut inside the settings", [](HostilePackage& p) { p.CutFile(-100); }},
      {"motion timers at 1 ms", [](HostilePackage& p) {
         p.SetSettings("Option8Logo", "1");
         p.SetSetting("VidOption8", "1");
         p.SetSettings("TransitionSpeed", "1");
         p.SetSettings("BgImgSpeed", "1");
       }}};
  RunCases(cases);
}

// Boxes a logo could well have, but seven of them: the logos that fit are built and the one
// that passes the budget is named, the same on a small and on a large screen.
TEST(HostilePackage, LogoBitmapsTogetherStopAtTheBudget) {
  HostilePackage package = FullPackage();
  package.SetSettings("BigWidthLogo", "600");
  package.SetSettings("BigHeightLogo", "600");
  HostileEnvironment wide;
  wide.screenWidth = 1920;
  wide.screenHeight = 1080;
  for (const HostileEnvironment& environment : {HostileEnvironment{}, wide}) {
    const HostileOutcome outcome = RunHostileCase("seven 600 x 600 logo boxes", package, environment);
    EXPECT_TRUE(outcome.faults.empty()) << Describe(outcome);
    // 600 x 600 x 4 bytes x (30 + 2 x pictures), with 1, 2, 3, 1, 2, 3 pictures.
    EXPECT_EQ(outcome.shown, std::vector<std::string>{"'293760000' is out of range for the bitmap bytes "
                                                      "of logos 0 to 5 together (at most 268435456)"});
  }
}

Bytes Garbage(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Each picture family with bytes cut short, replaced, emptied or claiming a huge picture.
TEST(HostilePackage, DamagedPictures) {
  using ByteEdit = std::function<void(Bytes&)>;
  const struct {
    const char* what;
    ByteEdit damage;
    bool huge;
  } damages[] = {
      {"cut to half", [](Bytes& b) { b.resize(b.size() / 2); }, false},
      {"cut to 20 bytes", [](Bytes& b) { b.resize(20); }, false},
      {"garbage", [](Bytes& b) { b = Garbage(b.size(), 7); }, false},
      {"garbage after the start marker", [](Bytes& b) { std::fill(b.begin() + 4, b.end(), 0xFF); },
       false},
      {"emptied", [](Bytes& b) { b.clear(); }, false},
      {"claims 0 x 0", [](Bytes& b) { testhelpers::SetFrameSize(b, 0, 0); }, false},
      {"claims 65535 x 65535", [](Bytes& b) { testhelpers::SetFrameSize(b, 65535, 65535); }, true},
      {"claims 32767 x 3000", [](Bytes& b) { testhelpers::SetFrameSize(b, 32767, 3000); }, true},
      {"claims 10000 x 10000 cut short",
       [](Bytes& b) {
         testhelpers::SetFrameSize(b, 10000, 10000);
         b.resize(b.size() * 3 / 4);
       },
       true},
  };
  std::vector<HostileCase> cases, smallCases;
  for (const char* family : {"StartUpPointer", "BgPointer", "Image", "Mask"})
    for (const auto& d : damages) {
      // A huge picture decodes for seconds under the sanitizers; one in the family is enough
      // to show how it is handled, so only the family's first item claims one.
      const HostileCase c{std::string(family) + " picture " + d.what,
                          [family, damage = d.damage, onlyFirst = d.huge](HostilePackage& p) {
                            bool edited = false;
                            ASSERT_TRUE(p.EditItems(family, [&](Bytes& b) {
                              if (!(onlyFirst && edited)) damage(b);
                              edited = true;
                            })) << family;
                          }};
      cases.push_back(c);
      if (!d.huge) smallCases.push_back(c);
    }
  RunCases(cases);
  // A palette display decodes with quantization and dithering ("Quality" is on); the huge
  // pictures only take longer there.
  HostileEnvironment palette;
  palette.displayColors = 256;
  RunCases(smallCases, palette, " on 256 colours");
}

// Every stream header of an AVI clip gets the scale and rate (little-endian, 20 and 24 bytes
// into the header's data).
void SetStreamRate(Bytes& clip, std::uint32_t scale, std::uint32_t rate) {
  const auto put = [&](std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) clip[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
  };
  for (std::size_t at = 0; at + 36 <= clip.size(); ++at)
    if (std::equal(clip.begin() + at, clip.begin() + at + 4, "strh")) {
      put(at + 8 + 20, scale);
      put(at + 8 + 24, rate);
    }
}

// A small package whose index points many backgrounds at one large picture: the slots share
// the item, decoded once, so its pixels count once against the run's decoding budget (lowered
// here so the test stays small). Distinct pictures each count, and the budget is reported by
// name where it is passed.
TEST(HostilePackage, BackgroundsOfOneItemCountOnceAgainstTheDecodingBudget) {
  constexpr int kBackgrounds = 40;
  const auto share = [](HostilePackage& p) {
    p.EditItems("BgPointer0", [](Bytes& b) {
      b = testhelpers::EncodeJpeg(testhelpers::SolidBitmap(1024, 1024, 0x336699));
    });
    p.SetSetting("BgImgCount", std::to_string(kBackgrounds));
    for (const char* family : {"BgPointer", "BgSize"})
      p.SetIndex(family, "@same:" + std::string(family) + "0");
    for (int n = 4; n < kBackgrounds; ++n) {
      const std::pair<const char*, const char*> record[] = {
          {"BgImgSpeed", "25"}, {"BgImgTrnTime", "100"}, {"BgTranstype", "0"}, {"BgPosX", "0"},
          {"BgPosY", "0"},      {"BgBlockX", "4"},       {"BgBlockY", "4"},    {"BgColorR", "0"},
          {"BgColorG", "0"},    {"BgColorB", "0"}};
      for (const auto& [name, value] : record) p.SetSetting(name + std::to_string(n), value);
      p.AddIndexLine("BgPointer" + std::to_string(n), "@same:BgPointer0");
      p.AddIndexLine("BgSize" + std::to_string(n), "@same:BgSize0");
    }
  };
  HostileEnvironment limited;
  limited.bgPicturesPixelLimit = 16 << 20;

  HostilePackage shared = FullPackage();
  share(shared);
  const HostileOutcome once = RunHostileCase("40 backgrounds of one 1024 x 1024 picture", shared, limited);
  EXPECT_TRUE(once.faults.empty()) << Describe(once);
  EXPECT_TRUE(once.shown.empty()) << Describe(once);
  EXPECT_GT(once.events.at("bg-transition-start"), 0) << Describe(once);

  HostilePackage distinct = FullPackage();
  for (int n = 0; n < 4; ++n)
    distinct.EditItems("BgPointer" + std::to_string(n), [n](Bytes& b) {
      b = testhelpers::EncodeJpeg(testhelpers::SolidBitmap(1024, 1024, 0x101010 * (n + 1)));
    });
  limited.bgPicturesPixelLimit = (3 << 20) - 1;
  const HostileOutcome beyond = RunHostileCase("4 distinct backgrounds over the budget", distinct, limited);
  EXPECT_TRUE(beyond.faults.empty()) << Describe(beyond);
  EXPECT_EQ(beyond.shown, std::vector<std::string>{"Background pictures 0 to 2 have 3145728 pixels, more than "
                                                   "the 3145727 a run may decode"});
}

// The start-up and logo pictures decode where the set-up asks for them, so their pixels and
// their scans have budgets of their own for the run (lowered here): the pixels counted from each
// picture's header before it is decoded, the scans as each scan's header is read (these
// pictures are baseline: one scan each).
TEST(HostilePackage, StartUpAndLogoPicturesMeetTheirDecodingBudget) {
  struct Case {
    std::optional<std::int64_t> pixelLimit, scanLimit;
    std::string shown;
  } cases[] = {
      {279, {}, "The start-up and logo pictures up to StartUpPointer have 280 pixels, more than the 279 a run may decode"},
      {1000, {}, "The start-up and logo pictures up to Image0Logo6 have 1048 pixels, more than the 1000 a run may decode"},
      {{}, 279,
       "The start-up and logo pictures up to StartUpPointer pass over more than 279 pixels in their scans, the most a "
       "run may decode"},
      // The backgrounds' budget, of the same size, is passed before the logos are decoded.
      {{}, 1000, "Background pictures 0 to 2 pass over 1696 pixels in their scans, more than the 1000 a run may decode"},
  };
  for (const Case& c : cases) {
    HostileEnvironment limited;
    limited.overlayPixelLimit = c.pixelLimit;
    limited.scannedPixelLimit = c.scanLimit;
    const HostileOutcome outcome = RunHostileCase(c.shown, FullPackage(), limited);
    EXPECT_TRUE(outcome.faults.empty()) << Describe(outcome);
    EXPECT_EQ(outcome.shown, std::vector<std::string>{c.shown}) << Describe(outcome);
  }
}

// A small progressive picture whose frame header claims 12000 x 8000 pixels.
Bytes ClaimingTwelveThousandByEight(Bytes jpeg) {
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) {
      const std::uint8_t size[] = {8000 >> 8, 8000 & 0xFF, 12000 >> 8, 12000 & 0xFF};
      std::copy(std::begin(size), std::end(size), jpeg.begin() + static_cast<std::ptrdiff_t>(i) + 5);
      break;
    }
  return jpeg;
}

// The attack packages, on the largest screen: many backgrounds pointing at one progressive
// picture of 12000 x 8000 pixels with hundreds of scans, at one wide baseline picture, and a
// single valid progressive 12000 x 8000 picture. Each runs quickly and within the memory
// bound (the case's heap limit, far below 1 GiB).
TEST(HostilePackage, PictureAttacksRunQuicklyWithinTheMemoryBound) {
  testhelpers::JpegOptions manyScans;
  manyScans.grey = true;
  manyScans.progressive = true;
  manyScans.singleCoefficientBits = 6;
  testhelpers::JpegOptions progressive;
  progressive.progressive = true;
  const Bytes scans = ClaimingTwelveThousandByEight(testhelpers::EncodeJpeg(testhelpers::PatternBitmap(64, 64), manyScans));
  const Bytes wide = testhelpers::EncodeJpeg(testhelpers::SolidBitmap(10000, 1070, 0x204060));
  const Bytes large = ClaimingTwelveThousandByEight(testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(64, 48), progressive));
  const auto everySlot = [](const Bytes& picture, int slots) {
    return [picture, slots](HostilePackage& p) {
      p.EditItems("BgPointer0", [&](Bytes& b) { b = picture; });
      p.SetSetting("BgImgCount", std::to_string(slots));
      for (const char* family : {"BgPointer", "BgSize"}) p.SetIndex(family, "@same:" + std::string(family) + "0");
      for (int n = 4; n < slots; ++n) {
        for (const char* name : {"BgImgSpeed", "BgImgTrnTime", "BgTranstype", "BgPosX", "BgPosY", "BgBlockX",
                                 "BgBlockY", "BgColorR", "BgColorG", "BgColorB"})
          p.SetSetting(name + std::to_string(n), std::string(name) == "BgImgSpeed" ? "25" : "0");
        p.AddIndexLine("BgPointer" + std::to_string(n), "@same:BgPointer0");
        p.AddIndexLine("BgSize" + std::to_string(n), "@same:BgSize0");
      }
    };
  };
  const std::pair<const char*, std::function<void(HostilePackage&)>> attacks[] = {
      {"100 backgrounds of one 12000 x 8000 picture of 442 scans", everySlot(scans, 100)},
      {"100 backgrounds of one 10000 x 1070 picture", everySlot(wide, 100)},
      {"one valid progressive 12000 x 8000 picture", everySlot(large, 1)},
  };
  HostileEnvironment largest;
  largest.screenWidth = 3840;
  largest.screenHeight = 2160;
  for (const auto& [what, attack] : attacks) {
    HostilePackage package = FullPackage();
    attack(package);
    const HostileOutcome outcome = RunHostileCase(what, package, largest);
    EXPECT_TRUE(outcome.faults.empty()) << what << Describe(outcome);
    EXPECT_TRUE(outcome.shown.empty()) << what << Describe(outcome);
  }
}

// Music and video files that are not what their names say, and track names whose extension
// would lead the temporary file elsewhere.
TEST(HostilePackage, DamagedMediaAndHostileExtensions) {
  using ByteEdit = std::function<void(Bytes&)>;
  const std::pair<const char*, ByteEdit> damages[] = {
      {"cut to half", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"cut to 16 bytes", [](Bytes& b) { b.resize(16); }},
      {"garbage", [](Bytes& b) { b = Garbage(b.size(), 11); }},
      {"garbage after the header", [](Bytes& b) { std::fill(b.begin() + 12, b.end(), 0x7F); }},
      {"chunk lengths huge",
       [](Bytes& b) {
         for (std::size_t i = 4; i + 4 <= b.size() && i < 64; i += 8)
           std::fill_n(b.begin() + i, 4, 0xFF);
       }},
      {"emptied", [](Bytes& b) { b.clear(); }},
  };
  std::vector<HostileCase> cases;
  // The clip's frame rate as a scale and a rate in its stream header: frames a few
  // nanoseconds apart, or a frame lasting years.
  const std::pair<std::uint32_t, std::uint32_t> rates[] = {
      {1, 0x7FFFFFFF}, {0x7FFFFFFF, 1}, {0, 0}, {1, 0}};
  for (const auto& [scale, rate] : rates)
    cases.push_back({"video frame rate " + std::to_string(rate) + " / " + std::to_string(scale),
                     [scale, rate](HostilePackage& p) {
                       ASSERT_TRUE(p.EditItems("VideoPointer",
                                               [&](Bytes& b) { SetStreamRate(b, scale, rate); }));
                     }});
  for (const char* family : {"AudioPointer", "VideoPointer"})
    for (const auto& [what, damage] : damages)
      cases.push_back({std::string(family) + " bytes " + what, [family, damage](HostilePackage& p) {
                         ASSERT_TRUE(p.EditItems(family, damage)) << family;
                       }});
  for (const char* name : {"../x", "a/b", "", ".", "..", "...", "x.", "/..", "tune.", "a\\..",
                           "mi\nd", "../../../../tmp/evil.mid", "tune.MID", "tune.avi", "tune.wav"})
    cases.push_back({std::string("AudioFile=\"") + name + "\"",
                     [name](HostilePackage& p) { p.SetSettings("AudioFile", name); }});
  RunCases(cases);
}

// The preferences store is the user's, but just as untrusted: values at the edges for every
// logo (logo 0's also drive the video), and a key file that is not what the store writes.
TEST(HostilePackage, HostilePreferences) {
  const auto forEveryLogo = [](std::int32_t speed, std::int32_t interval) {
    std::vector<std::pair<std::string, std::int32_t>> values = {{"BgFullScreen", 1},
                                                                {"AudioMute", 0}};
    for (int i = 0; i < 7; ++i)
      for (const char* name : {"Option3Logo", "Option4Logo"})
        values.emplace_back(name + std::to_string(i), speed);
    for (int i = 0; i < 7; ++i) values.emplace_back("Option8Logo" + std::to_string(i), interval);
    return values;
  };
  const std::string header =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Hostile]\r\n";
  const auto values = [](std::vector<std::pair<std::string, std::int32_t>> preferences) {
    HostileEnvironment environment;
    environment.preferences = std::move(preferences);
    return environment;
  };
  const auto file = [](std::string text) {
    HostileEnvironment environment;
    environment.preferencesFile = std::move(text);
    return environment;
  };
  const struct {
    const char* name;
    HostileEnvironment environment;
  } cases[] = {
      {"full screen, speeds and intervals INT_MIN", values(forEveryLogo(INT32_MIN, INT32_MIN))},
      {"full screen, speeds and intervals INT_MAX", values(forEveryLogo(INT32_MAX, INT32_MAX))},
      {"full screen, speeds -1, intervals 0", values(forEveryLogo(-1, 0))},
      {"full screen, speeds 65536, intervals 1", values(forEveryLogo(65536, 1))},
      {"music muted", values({{"BgFullScreen", 0}, {"AudioMute", 7}})},
      {"key without values", file(header)},
      {"values of another type",
       file(header + "\"BgFullScreen\"=\"yes\"\r\n\"AudioMute\"=hex:01\r\n")},
      {"dword too wide", file(header + "\"BgFullScreen\"=dword:1ffffffff\r\n")},
      {"garbage file", file(std::string("\xff\xfe\0[\\\r\n=\"", 10) + std::string(5000, '['))},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("preferences: ") + c.name;
    const HostileOutcome outcome = RunHostileCase(name, FullPackage(), c.environment);
    EXPECT_TRUE(outcome.faults.empty()) << name << Describe(outcome);
  }
}

// The video window's motion of every kind, and kinds out of range, with all its motion values
// at one edge, on a screen as large as the design area, where the values scale one to one.
// Backgrounds and logos are off, so the large screen costs little.
TEST(HostilePackage, VideoMotionOfEveryKindAtTheEdges) {
  HostileEnvironment designArea;
  designArea.screenWidth = 281;
  designArea.screenHeight = 193;
  std::vector<HostileCase> cases;
  for (const char* kind : {"0", "1", "2", "3", "4", "5", "6", "7", "-1"})
    for (const char* value : {"2147483647", "-2147483648", "0", "-1", "65536"})
      for (const char* flags : {"true", "false"})
        cases.push_back(
            {std::string("VidEffect=") + kind + ", VidOption1 to 5=" + value + ", flags " + flags,
             [=](HostilePackage& p) {
               p.SetSetting("BgEnabled", "false");
               p.SetSetting("ImageScr", "false");
               p.SetSetting("VidEffect", kind);
               for (const char* option :
                    {"VidOption1", "VidOption2", "VidOption3", "VidOption4", "VidOption5"})
                 p.SetSetting(option, value);
               for (const char* flag : {"VidOption10", "VidOption11", "VidOption12"})
                 p.SetSetting(flag, flags);
               p.SetSetting("VidOption8", "1");
             }});
  RunCases(cases, designArea, " on 281 x 193");
}

// Random edits from a fixed seed: a few keys or bytes at a time, so the engine meets
// combinations nobody listed.
TEST(HostilePackage, SeededRandomEdits) {
  constexpr int kCases = 300;
  std::mt19937 random(20261221);
  const HostilePackage& full = FullPackage();
  const std::vector<std::string> settingKeys = full.SettingKeys(), indexKeys = full.IndexKeys();
  const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
  const auto value = [&]() -> std::string {
    switch (random() % 4) {
      case 0:
        return kHostileIntegers[random() % std::size(kHostileIntegers)];
      case 1:
        return std::to_string(static_cast<std::int32_t>(random()));
      case 2:
        return std::to_string(static_cast<int>(random() % 80) - 20);
      default:
        return pick(
            std::vector<std::string>{"", "true", "false", " 1", "1 ", "$", "0x", "-", "@end"});
    }
  };
  for (int n = 0; n < kCases; ++n) {
    HostilePackage package = full;
    std::ostringstream name;
    name << "random case " << n << ":";
    for (int edits = 1 + random() % 4; edits > 0; --edits) {
      switch (random() % 5) {
        case 0:
        case 1: {
          const std::string key = pick(settingKeys), text = value();
          package.SetSetting(key, text);
          name << " " << key << "=\"" << text << "\"";
          break;
        }
        case 2: {
          const std::string key = pick(indexKeys), text = value();
          package.SetIndex(key, text);
          name << " index " << key << "=\"" << text << "\"";
          break;
        }
        case 3: {
          const std::size_t item = random() % package.ItemCount();
          Bytes& bytes = package.ItemBytes(item);
          const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
          const int count = 1 + random() % 8;
          for (int k = 0; k < count && at + k < bytes.size(); ++k)
            bytes[at + k] = static_cast<std::uint8_t>(random());
          name << " item " << package.ItemKeys()[item] << " " << count << " bytes at " << at;
          break;
        }
        default: {
          const std::size_t item = random() % package.ItemCount();
          Bytes& bytes = package.ItemBytes(item);
          bytes.resize(bytes.empty() ? 0 : random() % bytes.size());
          name << " item " << package.ItemKeys()[item] << " cut to " << bytes.size();
          break;
        }
      }
    }
    const HostileOutcome outcome = RunHostileCase(name.str(), package);
    EXPECT_TRUE(outcome.faults.empty()) << name.str() << Describe(outcome);
  }
}

}  // namespace
}  // namespace robust_tests
