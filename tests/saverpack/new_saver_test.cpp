// saverpack new: a folder of pictures in several formats and orientations, and one of music,
// become settings and media that check finds nothing in and the engine decodes.
#include "saverpack/new_saver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <filesystem>
#include <sstream>

#include "backends/sim/png.h"
#include "base/stringlist.h"
#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "saverpack/check.h"
#include "support/JpgImg/jpgimg.h"

namespace {

using testhelpers::Bytes;

constexpr gfx::Pixel kRed = 0xFF0000, kBlue = 0x0000FF;

// Left half red, right half blue.
gfx::TBitmap Halves(int width, int height) {
  gfx::TBitmap picture = testhelpers::SolidBitmap(width, height, kBlue);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) picture.SetPixel(x, y, kRed);
  return picture;
}

// The JPEG with an EXIF block carrying the orientation, right after its start marker.
Bytes WithOrientation(const Bytes& jpeg, int orientation) {
  ExifData* data = exif_data_new();
  exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
  ExifEntry* entry = exif_entry_new();
  exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
  exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
  exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
  unsigned char* block = nullptr;
  unsigned int size = 0;
  exif_data_save_data(data, &block, &size);
  exif_entry_unref(entry);
  exif_data_unref(data);
  const std::uint8_t marker[] = {0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t((size + 2) >> 8), std::uint8_t((size + 2) & 0xFF)};
  Bytes out(sizeof marker + size + jpeg.size() - 2);
  std::copy(std::begin(marker), std::end(marker), out.begin());
  std::copy(block, block + size, out.begin() + sizeof marker);
  std::copy(jpeg.begin() + 2, jpeg.end(), out.begin() + sizeof marker + size);
  std::free(block);
  return out;
}

gfx::TBitmap Decode(const std::string& path) {
  support::TJPEGImage image(nullptr);
  image.SetNumOfColors(support::TNumOfColors::TrueColor);
  image.SetFileName(path);
  return image.Picture.Bitmap;
}

bool Near(gfx::Pixel actual, gfx::Pixel expected) {
  return std::abs(gfx::Red(actual) - gfx::Red(expected)) < 40 && std::abs(gfx::Green(actual) - gfx::Green(expected)) < 40 &&
         std::abs(gfx::Blue(actual) - gfx::Blue(expected)) < 40;
}

struct NewSaver : testing::Test {
  testhelpers::TempDirs dirs;
  std::ostringstream progress;

  NewSaver() {
    std::filesystem::create_directories(dirs.Path("photos"));
    std::filesystem::create_directories(dirs.Path("music"));
    testhelpers::WriteFileBytes(dirs.Path("photos/a-upright.jpg"), testhelpers::EncodeJpeg(Halves(64, 32)));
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
  int Make(saverpack::TFit fit = {}) {
    return saverpack::MakeNewSaver({dirs.Path("photos"), dirs.Path("music"), dirs.Path("Mine.txt"), fit}, progress);
  }
};

TEST_F(NewSaver, PicturesBecomeUprightJpegsTheSaverDecodesAndTheSettingsCheckClean) {
  ASSERT_EQ(Make(), 4) << progress.str();
  EXPECT_THAT(progress.str(), testing::HasSubstr("photo 1 of at most 5: a-upright.jpg (kept)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("b-turned.jpg (re-encoded, turned upright)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("c-drawing.png (converted to JPEG)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("d-print.jpg (re-encoded)"));
  EXPECT_THAT(progress.str(), testing::HasSubstr("skipped e-notes.txt"));

  // The turned photo stands upright: red on top, blue below, taller than wide.
  const gfx::TBitmap turned = Decode(dirs.Path("Mine-media/photo1.jpg"));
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
  EXPECT_EQ(list.Values("AudioFile0"), "Mine-media/track0.mid");
  const std::vector<saverpack::TFinding> findings = saverpack::CheckSettings(settings, saverpack::TMediaFolder(dirs.Root()));
  std::ostringstream listed;
  saverpack::PrintFindings(findings, "Mine.txt", listed);
  EXPECT_TRUE(findings.empty()) << listed.str();
}

TEST_F(NewSaver, FitScalesDownKeepingProportionsAndNeverEnlarges) {
  ASSERT_EQ(Make({16, 16}), 4);
  const gfx::TBitmap upright = Decode(dirs.Path("Mine-media/photo0.jpg"));
  EXPECT_EQ(upright.Width(), 16);
  EXPECT_EQ(upright.Height(), 8);
  const gfx::TBitmap turned = Decode(dirs.Path("Mine-media/photo1.jpg"));
  EXPECT_EQ(turned.Width(), 8);
  EXPECT_EQ(turned.Height(), 16);
  EXPECT_THROW(Make(), saverpack::EPackError) << "the settings of the first run stay";
  std::filesystem::remove(dirs.Path("Mine.txt"));
  ASSERT_EQ(Make({1920, 1080}), 4);
  EXPECT_EQ(Decode(dirs.Path("Mine-media/photo0.jpg")).Width(), 64);
  EXPECT_THROW(saverpack::ParseFit("1920"), saverpack::EPackError);
  EXPECT_THROW(saverpack::ParseFit("0x0"), saverpack::EPackError);
  EXPECT_EQ(saverpack::ParseFit("1920x1080").Height, 1080);
}

TEST_F(NewSaver, AFolderWithoutPicturesIsRefused) {
  std::filesystem::create_directories(dirs.Path("empty"));
  EXPECT_THROW(saverpack::MakeNewSaver({dirs.Path("empty"), "", dirs.Path("Mine.txt"), {}}, progress),
               saverpack::EPackError);
  EXPECT_THROW(saverpack::MakeNewSaver({dirs.Path("none"), "", dirs.Path("Mine.txt"), {}}, progress),
               saverpack::EPackError);
}

}  // namespace
