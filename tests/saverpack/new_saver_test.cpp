// saverpack new: a folder of pictures in several formats and orientations, and one of music,
// become settings and media that check finds nothing in and the engine decodes.
#include "saverpack/new_saver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "backends/sim/png.h"
#include "base/stringlist.h"
#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "saver/bg_placement.h"
#include "saverpack/check.h"
#include "saverpack/programs.h"
#include "saverpack/slideshow_time.h"
#include "support/JpgImg/jpgimg.h"

namespace {

using testhelpers::Bytes;

constexpr gfx::Pixel kRed = 0xFF0000, kBlue = 0x0000FF;

// Left half red, right half blue.
gfx::TBitmap Halves(int width, int height) {
  // The whole picture starts blue, so only the columns left of width / 2 are painted over. At 64 x
  // 32 that makes columns 0 to 31 red and 32 to 63 blue, and an odd width gives blue the extra
  // column.
  gfx::TBitmap picture = testhelpers::SolidBitmap(width, height, kBlue);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) picture.SetPixel(x, y, kRed);
  return picture;
}

// The JPEG with an EXIF block carrying the orientation, right after its start marker.
Bytes WithOrientation(const Bytes& jpeg, int orientation) {
  // libexif builds the block in memory and the function then splices it into the JPEG by hand: six
  // bytes of markers and length, the block, then the rest of the JPEG. The picture data itself is
  // not touched, so the pixels stay stored as they were and only the tag says how to turn them.
  ExifData* data = exif_data_new();
  exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
  ExifEntry* entry = exif_entry_new();
  // The entry has to belong to a directory of the data before it is initialized: libexif takes the
  // byte order from the parent and allocates entry->data there, which the next call writes to.
  exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
  exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
  // The value must be stored in the same byte order that was set on the data above, or a reader
  // would see 6 as 0x0600.
  exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
  unsigned char* block = nullptr;
  unsigned int size = 0;
  exif_data_save_data(data, &block, &size);
  // The directory took its own reference when the entry was added, so this drops only the local
  // one. The entry itself goes when the data is released.
  exif_entry_unref(entry);
  exif_data_unref(data);
  // Start of image (FF D8), then the APP1 marker (FF E1) and its length, high byte first. The
  // length counts its own two bytes but not the marker, hence size + 2: a block of 100 bytes gives
  // 102, written 00 66. It has to fit in 16 bits, so the block may be 65533 bytes at most.
  const std::uint8_t marker[] = {0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t((size + 2) >> 8), std::uint8_t((size + 2) & 0xFF)};
  // The JPEG's own first two bytes are left out here and in the last copy, because the marker
  // array already holds the start of image.
  Bytes out(sizeof marker + size + jpeg.size() - 2);
  std::copy(std::begin(marker), std::end(marker), out.begin());
  std::copy(block, block + size, out.begin() + sizeof marker);
  std::copy(jpeg.begin() + 2, jpeg.end(), out.begin() + sizeof marker + size);
  // exif_data_save_data hands over a block allocated with malloc, which the caller releases once
  // it is copied.
  std::free(block);
  return out;
}

// Reads the picture with the TJPEGImage class in true colour, so the tests judge the written files
// by what that decoder makes of them. The bitmap is returned by value, as the image holding it
// ends with this function.
gfx::TBitmap Decode(const std::string& path) {
  support::TJPEGImage image(nullptr);
  image.SetNumOfColors(support::TNumOfColors::TrueColor);
  image.SetFileName(path);
  return image.Picture.Bitmap;
}

// Each channel may be off by up to 39, which leaves room for JPEG loss, scaling and the conversion
// from CMYK. The test colours still cannot be confused: red and blue differ by 255 in two
// channels, red and yellow by 255 in green.
bool Near(gfx::Pixel actual, gfx::Pixel expected) {
  return std::abs(gfx::Red(actual) - gfx::Red(expected)) < 40 && std::abs(gfx::Green(actual) - gfx::Green(expected)) < 40 &&
         std::abs(gfx::Blue(actual) - gfx::Blue(expected)) < 40;
}

// Each test gets a new fixture, and so its own folders and an empty progress text. The photos
// folder holds four pictures and one text file, the music folder one tune and one file that is no
// tune, so every run has something to take and something to skip.
struct NewSaver : testing::Test {
  testhelpers::TempDirs dirs;
  std::ostringstream progress;

  NewSaver() {
    std::filesystem::create_directories(dirs.Path("photos"));
    std::filesystem::create_directories(dirs.Path("music"));
    // The letters in front of the names fix the order the photos are taken in, which is what lets
    // the tests expect a- as photo0.jpg, b- as photo1.jpg, c- as photo2.jpg and d- as photo3.jpg.
    testhelpers::WriteFileBytes(dirs.Path("photos/a-upright.jpg"), testhelpers::EncodeJpeg(Halves(64, 32)));
    // Orientation 6 asks the viewer to turn the stored picture a quarter clockwise. The stored
    // left half, red, then lies on top, and 64 x 32 becomes 32 x 64.
    testhelpers::WriteFileBytes(dirs.Path("photos/b-turned.jpg"),
                                WithOrientation(testhelpers::EncodeJpeg(Halves(64, 32)), 6));
    platform::sim::WritePng(Halves(64, 32), dirs.Path("photos/c-drawing.png"));
    testhelpers::JpegOptions cmyk;
    cmyk.cmyk = true;
    testhelpers::WriteFileBytes(dirs.Path("photos/d-print.jpg"), testhelpers::EncodeJpeg(Halves(64, 32), cmyk));
    testhelpers::WriteFileBytes(dirs.Path("photos/e-notes.txt"), testhelpers::BytesOf("not a picture"));
    testhelpers::WriteFileBytes(dirs.Path("music/song.midi"), testhelpers::MidiFile({}));
    testhelpers::WriteFileBytes(dirs.Path("music/cover.jpg"), testhelpers::BytesOf("no track"));
  }
  // Gives the number of photos taken. The settings go to Mine.txt and the media to Mine-media
  // beside it. A default fit leaves the pictures at their own size, and a second call in one test
  // fails while Mine.txt exists.
  int Make(saverpack::TFit fit = {}) {
    return saverpack::MakeNewSaver({dirs.Path("photos"), dirs.Path("music"), dirs.Path("Mine.txt"), fit}, progress);
  }
};

TEST_F(NewSaver, PicturesBecomeUprightJpegsTheSaverDecodesAndTheSettingsCheckClean) {
  // Five files lie in the folder but the result is 4, as the text file is not counted. The
  // progress line can only say "at most 5", a total that still includes it.
  ASSERT_EQ(Make(), 4) << progress.str();
  EXPECT_THAT(progress.str(), testing::HasSubstr("photo 1 of at most 5: a-upright.jpg (kept)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("b-turned.jpg (re-encoded, turned upright)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("c-drawing.png (converted to JPEG)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("d-print.jpg (re-encoded)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("skipped e-notes.txt"));

  // The turned photo stands upright: red on top, blue below, taller than wide.
  const gfx::TBitmap turned = Decode(dirs.Path("Mine-media/photo1.jpg"));
  // The checked points keep well away from the colour boundary at row 32, where JPEG blurs the two
  // halves into each other.
  ASSERT_EQ(turned.Width(), 32);
  ASSERT_EQ(turned.Height(), 64);
  EXPECT_TRUE(Near(turned.GetPixel(16, 5), kRed));
  EXPECT_TRUE(Near(turned.GetPixel(16, 58), kBlue));
  const gfx::TBitmap drawing = Decode(dirs.Path("Mine-media/photo2.jpg"));
  EXPECT_TRUE(Near(drawing.GetPixel(5, 16), kRed));
  // The print picture, which the saver cannot decode, becomes one it can.
  const gfx::TBitmap print = Decode(dirs.Path("Mine-media/photo3.jpg"));
  EXPECT_EQ(print.Width(), 64);
  EXPECT_EQ(print.Height(), 32);
  EXPECT_EQ(Decode(dirs.Path("Mine-media/info.jpg")).Width(), 311);

  const Bytes text = testhelpers::ReadFileBytes(dirs.Path("Mine.txt"));
  const std::string settings(text.begin(), text.end());
  base::TStringList list;
  list.SetText(settings);
  EXPECT_EQ(list.Values("BgImgCount"), "4");
  // The tune is renamed as well as copied: song.midi becomes track0.mid. Its path is written
  // relative to the settings file.
  EXPECT_EQ(list.Values("AudioFile0"), "Mine-media/track0.mid");
  // The media folder is the root and not Mine-media, because the paths in the settings already
  // begin with Mine-media/.
  const std::vector<saverpack::TFinding> findings = saverpack::CheckSettings(settings, saverpack::TMediaFolder(dirs.Root()));
  std::ostringstream listed;
  saverpack::PrintFindings(findings, "Mine.txt", listed);
  EXPECT_TRUE(findings.empty()) << listed.str();
}

TEST_F(NewSaver, FitScalesDownKeepingProportionsAndNeverEnlarges) {
  // The longer side decides the scale: 64 x 32 shrinks by four to 16 x 8, and the turned photo, 32
  // x 64 when upright, to 8 x 16.
  ASSERT_EQ(Make({16, 16}), 4);
  const gfx::TBitmap upright = Decode(dirs.Path("Mine-media/photo0.jpg"));
  EXPECT_EQ(upright.Width(), 16);
  EXPECT_EQ(upright.Height(), 8);
  const gfx::TBitmap turned = Decode(dirs.Path("Mine-media/photo1.jpg"));
  EXPECT_EQ(turned.Width(), 8);
  EXPECT_EQ(turned.Height(), 16);
  // An existing settings file is not overwritten, so it has to be removed before the next run.
  // Mine-media may stay: the run after the removal succeeds with the earlier media still there.
  EXPECT_THROW(Make(), saverpack::EPackError) << "the settings of the first run stay";
  std::filesystem::remove(dirs.Path("Mine.txt"));
  // 64 x 32 already fits into 1920 x 1080, so the width stays 64 instead of growing to 1920.
  ASSERT_EQ(Make({1920, 1080}), 4);
  EXPECT_EQ(Decode(dirs.Path("Mine-media/photo0.jpg")).Width(), 64);
  EXPECT_THROW(saverpack::ParseFit("1920"), saverpack::EPackError);
  EXPECT_THROW(saverpack::ParseFit("0x0"), saverpack::EPackError);
  EXPECT_EQ(saverpack::ParseFit("1920x1080").Height, 1080);
}

TEST_F(NewSaver, AFolderWithoutPicturesIsRefused) {
  // Two different failures: this folder exists but is empty, while "none" below is never created.
  // The empty second path stands for a saver without music.
  std::filesystem::create_directories(dirs.Path("empty"));
  EXPECT_THROW(saverpack::MakeNewSaver({dirs.Path("empty"), "", dirs.Path("Mine.txt"), {}}, progress),
               saverpack::EPackError);
  EXPECT_THROW(saverpack::MakeNewSaver({dirs.Path("none"), "", dirs.Path("Mine.txt"), {}}, progress),
               saverpack::EPackError);
}

TEST_F(NewSaver, NamesWhatItLeavesOutAndTakesPhotosInNaturalOrder) {
  // With the four pictures of the fixture these make seven. In plain byte order p10 would come
  // before p2; the order wanted compares the numbers and ignores case: P1, p2, p10.
  for (const char* name : {"p10.jpg", "p2.jpg", "P1.jpg"})
    testhelpers::WriteFileBytes(dirs.Path(std::string("photos/") + name), testhelpers::EncodeJpeg(Halves(64, 32)));
  std::filesystem::create_directories(dirs.Path("photos/holiday"));
  testhelpers::WriteFileBytes(dirs.Path("music/song.mp3"), testhelpers::BytesOf("ID3"));
  ASSERT_EQ(Make(), 7) << progress.str();
  const std::string text = progress.str();
  EXPECT_THAT(text, testing::HasSubstr("skipped holiday: a folder: saverpack new reads no sub-folders"));
  EXPECT_THAT(text, testing::HasSubstr("skipped song.mp3: the saver plays MIDI (.mid, .rmi) and wave (.wav) files "
                                       "only: convert MP3, OGG and other music to WAV or MIDI"));
  EXPECT_THAT(text, testing::HasSubstr("skipped cover.jpg: the saver plays MIDI"));
  // Each photo is named in the progress text as it is taken, so the positions of the names show
  // the order.
  EXPECT_LT(text.find("P1.jpg"), text.find("p2.jpg"));
  EXPECT_LT(text.find("p2.jpg"), text.find("p10.jpg"));
  // Runs of digits compare by value, so p01 comes before p2, and in "img 9 b" against "img 10 a"
  // the 9 decides before the letters are reached. Equal names give false, since sorting needs a
  // strict order.
  struct Case {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {{"p2", "p10", true}, {"p10", "p2", false}, {"P1", "p2", true}, {"a", "a1", true},
               {"p01", "p2", true}, {"img 9 b", "img 10 a", true}, {"x", "x", false}};
  for (const Case& c : cases) EXPECT_EQ(saverpack::NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// Every transition is timed to last about the time asked for on the design screen: step counts
// run from one (the cut) to over a thousand, so one step time for all would not do.
TEST_F(NewSaver, EachTransitionLastsAboutTheTimeAskedFor) {
  ASSERT_EQ(saverpack::MakeNewSaver({dirs.Path("photos"), "", dirs.Path("Mine.txt"), {}, 1500}, progress), 4);
  const Bytes text = testhelpers::ReadFileBytes(dirs.Path("Mine.txt"));
  base::TStringList list;
  list.SetText(std::string(text.begin(), text.end()));
  const std::vector<saverpack::TBackgroundShow> shows =
      saverpack::BackgroundShows(list, saverpack::TMediaFolder(dirs.Root()));
  ASSERT_EQ(shows.size(), 4u);
  // The length is worked out again from the written settings rather than taken from the run that
  // wrote them. A tenth either way is allowed, so 1350 to 1650 ms pass.
  for (const saverpack::TBackgroundShow& show : shows) {
    EXPECT_TRUE(show.Fit);
    const std::int64_t millis = saverpack::TransitionMillis(show, {});
    EXPECT_NEAR(double(millis), 1500.0, 1500.0 * 0.1) << "transition " << show.Transition << " in steps of " << show.Speed;
  }
  // Seconds with a fraction become milliseconds. The refused texts cover both ends of the range (0
  // and 61), a point with no digits after it, a sign and a unit.
  EXPECT_EQ(saverpack::ParseTransitionSeconds("1.5"), 1500);
  for (const char* bad : {"0", "61", "abc", "1.", "-1", "2s"})
    EXPECT_THROW(saverpack::ParseTransitionSeconds(bad), saverpack::EPackError) << bad;
}

// Red with a yellow ring along its edges, a twentieth of its shorter side wide: the ring shows
// only where the whole picture does.
gfx::TBitmap Framed(int width, int height) {
  constexpr gfx::Pixel kYellow = 0xFFFF00;
  gfx::TBitmap picture = testhelpers::SolidBitmap(width, height, kRed);
  // 5120 x 2880 gets a ring of 144 pixels, 900 x 1600 one of 45 and 400 x 300 one of 15. The ring
  // scales with the photo, so it stays a twentieth of the shorter side on screen.
  const int ring = std::min(width, height) / 20;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x < ring || y < ring || x >= width - ring || y >= height - ring) picture.SetPixel(x, y, kYellow);
  return picture;
}

// A landscape photo larger than any screen, a portrait one and a small one, each rendered on a
// small and on a large screen once its transition has ended: the ring shows on all four sides,
// the photo keeps its proportions, and black lies beside it.
TEST(NewSaverRender, EveryPhotoShowsWholeOnSmallAndLargeScreens) {
  testhelpers::TempDirs dirs;
  std::filesystem::create_directories(dirs.Path("photos"));
  const std::pair<int, int> sizes[] = {{5120, 2880}, {900, 1600}, {400, 300}};
  for (std::size_t k = 0; k < std::size(sizes); ++k)
    testhelpers::WriteFileBytes(dirs.Path("photos/p" + std::to_string(k) + ".jpg"),
                                testhelpers::EncodeJpeg(Framed(sizes[k].first, sizes[k].second)));
  std::ostringstream progress;
  ASSERT_EQ(saverpack::MakeNewSaver({dirs.Path("photos"), "", dirs.Path("Mine.txt"), {}}, progress), 3);
  // These bytes only fill the engine's place in the package. The frames are drawn by the built
  // saverengine, which opens Mine.scr through --package.
  testhelpers::WriteFileBytes(dirs.Path("engine"), testhelpers::BytesOf("engine image"));
  ASSERT_EQ(saverpack_tests::RunCommand(saverpack_tests::ProgramPath("saverpack") + " build --engine " + dirs.Path("engine") +
                                        " --settings " + dirs.Path("Mine.txt") + " -o " + dirs.Path("Mine.scr") + " >/dev/null"),
            0);
  for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{3840, 2160}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    // Picture 0 is cut in at once and held 6 s; each later one comes in by its transition of
    // about 2 s, so it is whole 2.5 s after the one before it left.
    const int times[] = {1000, 8500, 17000};
    // The times in the --at list below must be the same as those in the array above, since the
    // frame files are looked up by time: 1000 is read from frame-0001000.png.
    const std::string frames = dirs.Path("frames-" + size);
    ASSERT_EQ(saverpack_tests::RunCommand(saverpack_tests::ProgramPath("saverengine") + " --render " + frames + " --package " +
                                          dirs.Path("Mine.scr") + " --size " + size + " --at 1000,8500,17000"),
              0);
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%07d.png", times[k]);
      const gfx::TBitmap frame = platform::sim::ReadPng(frames + name);
      const gfx::TRect place = saver::FittedRect(sizes[k].first, sizes[k].second, width, height);
      // Samples about a hundredth of the way in, clear of the blurred outer edge but inside the
      // ring. The 900 x 1600 photo on a 768 high screen is about 432 wide with a ring of some 21
      // pixels, and the insets are 5 and 8.
      const int insetX = (place.Right - place.Left) / 100 + 1, insetY = (place.Bottom - place.Top) / 100 + 1;
      const int midX = (place.Left + place.Right) / 2, midY = (place.Top + place.Bottom) / 2;
      constexpr gfx::Pixel kYellow = 0xFFFF00;
      EXPECT_TRUE(Near(frame.GetPixel(place.Left + insetX, midY), kYellow)) << "left edge of photo " << k;
      EXPECT_TRUE(Near(frame.GetPixel(place.Right - 1 - insetX, midY), kYellow)) << "right edge of photo " << k;
      EXPECT_TRUE(Near(frame.GetPixel(midX, place.Top + insetY), kYellow)) << "top edge of photo " << k;
      EXPECT_TRUE(Near(frame.GetPixel(midX, place.Bottom - 1 - insetY), kYellow)) << "bottom edge of photo " << k;
      EXPECT_TRUE(Near(frame.GetPixel(midX, midY), kRed)) << "middle of photo " << k;
      // A bar of up to two pixels is not sampled. The 5120 x 2880 photo has the very shape of the
      // 3840 x 2160 screen and leaves no bar there at all. Where there is one, its middle must be
      // exactly black, as no JPEG data lies in it.
      if (place.Left > 2) {
        EXPECT_EQ(frame.GetPixel(place.Left / 2, midY), gfx::kBlackPixel) << "beside photo " << k;
      }
      if (place.Top > 2) {
        EXPECT_EQ(frame.GetPixel(midX, place.Top / 2), gfx::kBlackPixel) << "above photo " << k;
      }
    }
  }
}

}  // namespace
