/*
 * Checks the TJPEGImage control, which keeps the JPEG bytes it was given and decodes them into
 * Picture.Bitmap on each load and each option change. The tests feed it pictures encoded in
 * memory, through Load or a file name, and then compare sizes, depth and pixels. A failed decode
 * has to raise an error and leave the previous picture in place, which FailingDecode checks for
 * every kind of damaged or refused input. The option setters also work before anything is loaded,
 * so tests can set up a control first and have it decode with the final settings.
 */
#include "support/JpgImg/jpgimg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/exceptions.h"
#include "helpers/jpeg_writer.h"

namespace {

using support::TDCTMethod;
using support::TDither;
using support::TJPEGImage;
using support::TNumOfColors;
using testhelpers::Bytes;
using testhelpers::EncodeJpeg;
using testhelpers::JpegOptions;
using testhelpers::MemoryStreamOf;

// The tolerance is inclusive and holds for each channel separately.
bool Near(gfx::Pixel a, gfx::Pixel b, int tolerance) {
  return std::abs(gfx::Red(a) - gfx::Red(b)) <= tolerance && std::abs(gfx::Green(a) - gfx::Green(b)) <= tolerance &&
         std::abs(gfx::Blue(a) - gfx::Blue(b)) <= tolerance;
}

bool SamePixels(const gfx::TBitmap& a, const gfx::TBitmap& b) {
  // Sizes go first because the comparison below reads as many pixels from b as a has. Only pixels
  // are compared, not depth or colour table, and two empty bitmaps count as the same.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  return std::equal(a.Bits(), a.Bits() + static_cast<std::ptrdiff_t>(a.Width()) * a.Height(), b.Bits());
}

// The stream ends with this function, yet later setters decode again, so the control cannot rely
// on the stream after loading.
void Load(TJPEGImage& image, const Bytes& bytes) {
  base::TMemoryStream stream = MemoryStreamOf(bytes);
  image.LoadFromStream(&stream);
}

// Four solid quadrants, big enough that their centres come out of the decoder nearly exact.
gfx::TBitmap Quadrants() {
  gfx::TBitmap b(32, 32);
  // Red is at the top left, green top right, blue bottom left and white bottom right. The borders
  // at 16 also fall between blocks of the colour planes when these are halved, so the colours do
  // not mix within a block.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      b.SetPixel(x, y, x < 16 ? (y < 16 ? gfx::MakePixel(255, 0, 0) : gfx::MakePixel(0, 0, 255))
                              : (y < 16 ? gfx::MakePixel(0, 255, 0) : gfx::MakePixel(255, 255, 255)));
  return b;
}

// The saver window's decoder settings.
void UseSaverSettings(TJPEGImage& image) {
  // NumOfColors stays as the caller set it. Called before a load, these setters have no bytes to
  // decode; called after one, each of them decodes the picture again.
  image.SetDCTMethod(TDCTMethod::FastInteg);
  image.SetDither(TDither::None);
  image.SetFastProcessing(true);
  image.SetNoSmooth(true);
  image.SetOnePass(true);
}

TEST(TJPEGImage, StartsEmptyWithTheDocumentedOptions) {
  TJPEGImage image(nullptr);
  EXPECT_EQ(image.NumOfColors(), TNumOfColors::_256);
  EXPECT_EQ(image.DCTMethod(), TDCTMethod::Integ);
  EXPECT_EQ(image.Dither(), TDither::FS);
  EXPECT_FALSE(image.FastProcessing());
  EXPECT_FALSE(image.GrayScale());
  EXPECT_FALSE(image.NoSmooth());
  EXPECT_FALSE(image.OnePass());
  EXPECT_EQ(image.FileName(), "");
  EXPECT_EQ(image.ProgressStep(), 10);
  // No bytes and no picture: the checks on failed loads therefore load a good picture first.
  EXPECT_EQ(image.JpegData().Size(), 0);
  EXPECT_TRUE(image.Picture.Bitmap.Empty());
}

TEST(TJPEGImage, DecodesToEightBitsWithATableOrToTwentyFourBits) {
  const Bytes jpeg = EncodeJpeg(Quadrants());
  struct Case {
    const char* what;
    TNumOfColors colors;
    bool saverSettings;
    int bits;
  } cases[] = {
      {"dialog, 256 colours", TNumOfColors::_256, false, 8},
      {"saver, 256 colours", TNumOfColors::_256, true, 8},
      {"saver, true colour", TNumOfColors::TrueColor, true, 24},
      {"dialog, true colour", TNumOfColors::TrueColor, false, 24},
      {"dialog, 16 colours", TNumOfColors::_16, false, 8},
  };
  for (const auto& c : cases) {
    TJPEGImage image(nullptr);
    image.SetNumOfColors(c.colors);
    if (c.saverSettings) UseSaverSettings(image);
    Load(image, jpeg);
    const gfx::TBitmap& b = image.Picture.Bitmap;
    ASSERT_EQ(b.Width(), 32) << c.what;
    ASSERT_EQ(b.Height(), 32) << c.what;
    EXPECT_EQ(b.BitsPerPixel, c.bits) << c.what;
    // The table has 256 entries even for 16 colours, and a 24-bit picture has none.
    EXPECT_EQ(b.Palette.size(), c.bits == 8 ? 256u : 0u) << c.what;
    // Colour reduction may dither a saturated colour; the centres stay close to the source.
    const int tolerance = c.bits == 8 ? 80 : 12;
    // The four points are the centres of the quadrants, away from the borders where smoothing
    // mixes neighbouring colours.
    for (auto [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}})
      EXPECT_TRUE(Near(b.GetPixel(x, y), Quadrants().GetPixel(x, y), tolerance))
          << c.what << " at " << x << "," << y << ": " << std::hex << b.GetPixel(x, y);
  }
}

TEST(TJPEGImage, EveryOptionSetterDecodesTheHeldBytesAgain) {
  TJPEGImage image(nullptr);
  Load(image, EncodeJpeg(Quadrants()));
  // Each setter gets the value already in force, so the test also shows that an unchanged value is
  // not skipped.
  const std::function<void()> setters[] = {
      [&] { image.SetNumOfColors(image.NumOfColors()); }, [&] { image.SetDCTMethod(image.DCTMethod()); },
      [&] { image.SetDither(image.Dither()); },           [&] { image.SetFastProcessing(image.FastProcessing()); },
      [&] { image.SetGrayScale(image.GrayScale()); },     [&] { image.SetNoSmooth(image.NoSmooth()); },
      [&] { image.SetOnePass(image.OnePass()); },
  };
  for (std::size_t i = 0; i < std::size(setters); ++i) {
    image.Picture.Bitmap = gfx::TBitmap(1, 1);
    setters[i]();
    EXPECT_EQ(image.Picture.Bitmap.Width(), 32) << "setter " << i;
  }
}

TEST(TJPEGImage, FastProcessingDithersInOrderWhateverDitherSays) {
  // Dithering shows only where the reduced table cannot match the colours, so this needs a picture
  // with many shades and not flat areas.
  const Bytes jpeg = EncodeJpeg(testhelpers::PhotoLikeBitmap(64, 48));
  TJPEGImage image(nullptr);
  Load(image, jpeg);
  image.SetDither(TDither::None);
  // A copy is needed, because the next setter replaces the control's bitmap.
  const gfx::TBitmap undithered = image.Picture.Bitmap;
  image.SetDither(TDither::FS);
  EXPECT_FALSE(SamePixels(image.Picture.Bitmap, undithered)) << "changing Dither re-decodes with the new mode";

  // From here on the mode in Dither must no longer matter: the ordered result is the reference,
  // and both other modes have to give the same pixels.
  image.SetFastProcessing(true);
  image.SetDither(TDither::Ordered);
  const gfx::TBitmap ordered = image.Picture.Bitmap;
  for (TDither dither : {TDither::None, TDither::FS}) {
    image.SetDither(dither);
    EXPECT_TRUE(SamePixels(image.Picture.Bitmap, ordered)) << static_cast<int>(dither);
  }
}

TEST(TJPEGImage, CommentMarkersDoNotChangeThePicture) {
  const gfx::TBitmap source = testhelpers::PatternBitmap(40, 24);
  JpegOptions withComments;
  // A short comment, a long one and one with no text at all, whose marker has a length but no
  // content.
  withComments.comments = {"made by a test", std::string(3000, 'c'), ""};
  TJPEGImage plain(nullptr), commented(nullptr);
  Load(plain, EncodeJpeg(source));
  Load(commented, EncodeJpeg(source, withComments));
  EXPECT_TRUE(SamePixels(plain.Picture.Bitmap, commented.Picture.Bitmap));
}

// Entropy coding is lossless: an arithmetic-coded picture decodes to the pixels of the same
// picture with Huffman tables, baseline and progressive, on every system the engine runs on.
TEST(TJPEGImage, ArithmeticCodedPicturesDecodeAsTheirHuffmanCodedTwins) {
  const gfx::TBitmap source = testhelpers::PatternBitmap(40, 24);
  for (bool progressive : {false, true}) {
    JpegOptions huffman, arithmetic;
    // Both files must use the same mode, so that the entropy coding is the only difference between
    // them.
    huffman.progressive = arithmetic.progressive = progressive;
    arithmetic.arithmetic = true;
    TJPEGImage plain(nullptr), coded(nullptr);
    UseSaverSettings(plain);
    UseSaverSettings(coded);
    Load(plain, EncodeJpeg(source, huffman));
    Load(coded, EncodeJpeg(source, arithmetic));
    // SamePixels would also accept two empty pictures, so this shows that something was decoded.
    EXPECT_EQ(coded.Picture.Bitmap.Width(), 40) << "progressive: " << progressive;
    EXPECT_TRUE(SamePixels(plain.Picture.Bitmap, coded.Picture.Bitmap)) << "progressive: " << progressive;
  }
}

TEST(TJPEGImage, LoadsTheWholeStreamWhateverItsPosition) {
  const Bytes jpeg = EncodeJpeg(Quadrants());
  base::TMemoryStream stream = MemoryStreamOf(jpeg);
  // From the end there is nothing left to read, so a load that began at the current position would
  // get no bytes.
  stream.Seek(0, base::TSeekOrigin::soEnd);
  TJPEGImage image(nullptr);
  image.LoadFromStream(&stream);
  EXPECT_EQ(image.JpegData().Size(), static_cast<std::int64_t>(jpeg.size()));
  EXPECT_EQ(image.Picture.Bitmap.Width(), 32);
}

TEST(TJPEGImage, EmptyOrNullStreamKeepsThePictureAndRaisesNothing) {
  TJPEGImage image(nullptr);
  Load(image, EncodeJpeg(Quadrants()));
  const gfx::TBitmap before = image.Picture.Bitmap;
  base::TMemoryStream empty;
  EXPECT_NO_THROW(image.LoadFromStream(&empty));
  EXPECT_TRUE(SamePixels(image.Picture.Bitmap, before));
  // Loads the bytes again so that the size of 0 checked below must come from the null stream and
  // not from the empty one before it.
  Load(image, EncodeJpeg(Quadrants()));
  EXPECT_NO_THROW(image.LoadFromStream(nullptr));
  EXPECT_EQ(image.JpegData().Size(), 0);
  // Dropping the bytes does not clear the bitmap; the picture stays on show without its source.
  EXPECT_TRUE(SamePixels(image.Picture.Bitmap, before));
}

// Loads the bytes into a control that holds a picture already; returns the message raised.
std::string FailingDecode(const Bytes& bytes) {
  TJPEGImage image(nullptr);
  Load(image, EncodeJpeg(Quadrants()));
  const gfx::TBitmap before = image.Picture.Bitmap;
  // Stands for a decode that raised nothing. It matches none of the expected messages, so such a
  // case fails in the caller.
  std::string message = "(nothing raised)";
  try {
    Load(image, bytes);
  } catch (const base::EJPEGException& e) {
    message = e.Message();
  }
  // Checked here so that each test using this helper also proves that a failed load leaves the
  // picture alone.
  EXPECT_TRUE(SamePixels(image.Picture.Bitmap, before)) << "the previous picture is kept";
  return message;
}

TEST(TJPEGImage, WarningsDecodeToTheEndThenRaiseAndKeepThePreviousPicture) {
  const Bytes whole = EncodeJpeg(testhelpers::PhotoLikeBitmap(64, 64));
  Bytes extraneous = whole;
  // The two bytes go in directly before the start-of-scan marker, where libjpeg skips them with a
  // warning.
  const std::size_t scan = testhelpers::FindMarker(extraneous, 0xDA);
  extraneous.insert(extraneous.begin() + static_cast<std::ptrdiff_t>(scan), {0x12, 0x34});
  // The last two bytes of a JPEG are its end-of-image marker.
  const Bytes noEnd(whole.begin(), whole.end() - 2);
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"cut in the middle of the scan", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))},
      {"no end-of-image marker", noEnd},
      {"extraneous bytes before a marker", extraneous},
  };
  // libjpeg can go on after each of these faults, so the control raises one general message at the
  // end and not the library's own text.
  for (const auto& c : cases) EXPECT_EQ(FailingDecode(c.bytes), "There are warnings") << c.what;
}

TEST(TJPEGImage, FatalErrorsRaiseTheLibrarysMessage) {
  const Bytes jpeg = EncodeJpeg(Quadrants());
  // Unlike the damage in the warnings test, these inputs never reach a frame to decode, so libjpeg
  // gives up at once. The first message quotes the two bytes found: 'B' is 0x42 and 'M' is 0x4d.
  struct Case {
    const char* what;
    Bytes bytes;
    std::string message;
  } cases[] = {
      {"not a JPEG", {'B', 'M', 1, 2, 3, 4}, "Not a JPEG file: starts with 0x42 0x4d"},
      {"start-of-image only", {0xFF, 0xD8}, "JPEG datastream contains no image"},
      {"cut inside the headers", Bytes(jpeg.begin(), jpeg.begin() + 30), "JPEG datastream contains no image"},
  };
  for (const auto& c : cases) EXPECT_EQ(FailingDecode(c.bytes), c.message) << c.what;
}

TEST(TJPEGImage, RefusesPicturesTooLargeToDecode) {
  struct Case {
    // The first two cases have one very long side but few pixels. The third has shorter sides but
    // 400 million pixels, and the last is just over 100 million with 100,010,000.
    int width, height;
  } cases[] = {{32768, 8}, {8, 40000}, {20000, 20000}, {10001, 10000}};
  for (const auto& c : cases) {
    Bytes bytes = EncodeJpeg(Quadrants());
    // Only the header changes, so the data stays tiny and the refusal has to come from the claimed
    // size.
    testhelpers::SetFrameSize(bytes, c.width, c.height);
    EXPECT_NE(FailingDecode(bytes).find("too large"), std::string::npos) << c.width << " x " << c.height;
  }
}

TEST(TJPEGImage, RefusesProgressivePicturesWithTooManyScans) {
  JpegOptions many;
  // Grey has a single component, which keeps the scan count to one scan for the DC value plus
  // those of the 63 others.
  many.grey = true;
  many.singleCoefficientBits = 8;  // 1 + 63 x 9 = 568 scans
  EXPECT_NE(FailingDecode(EncodeJpeg(Quadrants(), many)).find("too many scans"), std::string::npos);

  JpegOptions fewer = many;
  // Together the two halves place the limit: 442 scans are accepted and 568 are not.
  fewer.singleCoefficientBits = 6;  // 1 + 63 x 7 = 442 scans
  TJPEGImage image(nullptr);
  EXPECT_NO_THROW(Load(image, EncodeJpeg(Quadrants(), fewer)));
  EXPECT_EQ(image.Picture.Bitmap.Width(), 32);
}

TEST(TJPEGImage, RefusesFourColourPrintPictures) {
  JpegOptions cmyk;
  cmyk.cmyk = true;
  // Only part of the message is compared, so its remaining wording may change.
  EXPECT_NE(FailingDecode(EncodeJpeg(Quadrants(), cmyk)).find("color space"), std::string::npos);
}

TEST(TJPEGImage, ProgressEventsComeOnceAtEachStep) {
  // Chroma is halved vertically, so rows come in pairs: 2 %, 4 %, ..., 100 % of 100 rows.
  const Bytes jpeg = EncodeJpeg(testhelpers::PhotoLikeBitmap(16, 100));
  struct Case {
    // An event comes when the percentage is a multiple of the step. With 25 only 50 and 100 count,
    // because the pairs of rows jump from 24 to 26 and from 74 to 76. A step of 0 acts like 1,
    // with an event for each of the 50 pairs, and 500 acts like 100.
    int step, events;
  } cases[] = {{10, 10}, {25, 2}, {100, 1}, {1, 50}, {0, 50}, {500, 1}};
  for (const auto& c : cases) {
    TJPEGImage image(nullptr);
    // Set before the load, because the events are sent while the picture is being decoded.
    image.SetProgressStep(c.step);
    int events = 0;
    image.OnProgress = [&](base::TObject* sender) {
      EXPECT_EQ(sender, &image);
      ++events;
    };
    Load(image, jpeg);
    EXPECT_EQ(events, c.events) << "step " << c.step;
  }
}

TEST(TJPEGImage, FileNameLoadsTheFileAndAnEmptyNameEmptiesTheBytes) {
  // The process number in the name keeps test runs at the same time from sharing the file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("jpgimg-test-" + std::to_string(getpid()) + ".jpg");
  const Bytes jpeg = EncodeJpeg(Quadrants());
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // control opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));

  TJPEGImage image(nullptr);
  image.SetFileName(path.string());
  EXPECT_EQ(image.FileName(), path.string());
  EXPECT_EQ(image.Picture.Bitmap.Width(), 32);
  image.SetFileName("");
  EXPECT_EQ(image.JpegData().Size(), 0);
  // The empty name drops the bytes but keeps the last picture, as a null stream does.
  EXPECT_EQ(image.Picture.Bitmap.Width(), 32);
  std::filesystem::remove(path);
  // The file has just been removed, so the same name that loaded before must now raise the open
  // error.
  EXPECT_THROW(image.SetFileName(path.string()), base::EFOpenError);
}

}  // namespace
