// Writes the harnesses' seed corpora, small and made at run time like the tests' fixtures:
// fuzz_seeds DIR makes DIR/<harness>/<seed> for every harness.
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"

namespace {

using testhelpers::Bytes;
using testhelpers::BytesOf;

// A package without the program image before its index block, as the harnesses take it.
Bytes PackagePart(const testhelpers::SaverPackage& package, const testhelpers::TempDirs& dirs) {
  // Every package goes through the same file name, which works because the file is read back
  // before the next one is written. The file must be at least kIndexOffset bytes long for the cut
  // below; WriteProgramFile puts as many zero bytes back in front.
  const Bytes whole = testhelpers::ReadFileBytes(package.WriteTo(dirs.Path("seed.scr")));
  return Bytes(whole.begin() + testhelpers::kIndexOffset, whole.end());
}

std::map<std::string, Bytes> PackageSeeds(const testhelpers::TempDirs& dirs) {
  // One picture serves both packages that have images; the second background is 6x4 instead of
  // 12x8, so the sizes within a package differ.
  const gfx::TBitmap picture = testhelpers::PatternBitmap(12, 8);
  testhelpers::SaverPackage slideshow;
  slideshow.StartUp(picture, 500).Background(0, picture).Background(1, testhelpers::SolidBitmap(6, 4, 0x2040E0));
  testhelpers::SaverPackage logos;
  logos.Background(0, picture).Logo(0, 8, 6, picture, true).Logo(1, 4, 4, picture, false);
  logos.Set("Effect0Logo0", "1").Set("Option3Logo0", "2").Set("Option4Logo0", "3");
  testhelpers::SaverPackage music;
  music.Set("AudioEnabled", "true").Set("AudioNo", "1").Set("AudioFile0", "a.mid").Set("TimeBetweenTracks0", "0");
  music.Item("AudioPointer0", "AudioCount0", testhelpers::MidiFile({.lengthTicks = 480}));
  return {{"slideshow", PackagePart(slideshow, dirs)}, {"logos", PackagePart(logos, dirs)}, {"music", PackagePart(music, dirs)}};
}

std::map<std::string, Bytes> JpegSeeds() {
  std::map<std::string, Bytes> seeds;
  const gfx::TBitmap picture = testhelpers::PhotoLikeBitmap(24, 16);
  // Each kind changes at most one option. Four kinds times three option prefixes make twelve
  // seeds, with names such as "grey-256".
  const std::pair<const char*, testhelpers::JpegOptions> kinds[] = {
      {"baseline", {}}, {"progressive", {.progressive = true}}, {"grey", {.grey = true}}, {"cmyk", {.cmyk = true}}};
  // The two option bytes: true colour with the defaults, 256 colours with Floyd-Steinberg and
  // one pass, 16 colours ordered with grey output.
  const std::pair<const char*, Bytes> options[] = {{"true", {2, 0}}, {"256", {9 + 1, 8}}, {"16", {18, 2}}};
  for (const auto& [kind, jpegOptions] : kinds)
    for (const auto& [depth, prefix] : options) {
      // The option bytes come first and the complete JPEG follows, so the image starts at offset 2
      // in each seed.
      Bytes seed = prefix;
      const Bytes jpeg = testhelpers::EncodeJpeg(picture, jpegOptions);
      seed.insert(seed.end(), jpeg.begin(), jpeg.end());
      seeds[std::string(kind) + "-" + depth] = seed;
    }
  return seeds;
}

std::map<std::string, Bytes> BmpSeeds() {
  std::map<std::string, Bytes> seeds;
  for (int bits : {8, 24}) {
    gfx::TBitmap bitmap = testhelpers::PatternBitmap(5, 3);
    bitmap.BitsPerPixel = bits;
    // Only the 8-bit image gets a palette. Its five colours are far fewer than the 256 an index
    // byte can name.
    if (bits == 8) bitmap.Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    base::TMemoryStream stream;
    gfx::WriteBmp(bitmap, stream);
    // Copies the bytes out, since the stream is gone at the end of this round.
    seeds["bmp" + std::to_string(bits)] = Bytes(stream.Memory(), stream.Memory() + stream.Size());
  }
  return seeds;
}

std::map<std::string, Bytes> MidiSeeds() {
  // In the second file a quarter note is 96 ticks, so the tempo changes after the first one, from
  // 250000 to 1000000 microseconds per quarter note. The length of 400 ticks leaves room for both
  // tempos to be played.
  return {{"plain", testhelpers::MidiFile({})},
          {"tempos", testhelpers::MidiFile({.division = 96, .tempos = {{0, 250000}, {96, 1000000}}, .lengthTicks = 400})}};
}

// The first byte chooses the device: 0 wave audio, 1 AVI video.
std::map<std::string, Bytes> MediaSeeds(const testhelpers::TempDirs& dirs) {
  const auto withDevice = [](std::uint8_t device, const Bytes& file) {
    // The braces make a list of one byte holding the device; in parentheses the number would be
    // taken as a length.
    Bytes seed{device};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
  };
  // The AVI writer works on a path, so the file is made in the temporary folder and read back
  // below.
  testhelpers::WriteAvi(dirs.Path("seed.avi"), {.width = 16, .height = 8, .frames = 2, .withSound = true});
  return {{"pcm", withDevice(0, testhelpers::WavFile(8000, 2, 400))},
          {"mpeg", withDevice(0, testhelpers::MpegWav({2, 1}, 2))},
          {"avi", withDevice(1, testhelpers::ReadFileBytes(dirs.Path("seed.avi")))}};
}

std::map<std::string, Bytes> RegfileSeeds() {
  const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Demo]\r\n";
  // Each seed is the registry text, a zero byte and then a second string. The zero is built with
  // std::string(1, '\0') because a "\0" literal would be added as an empty string. The values of
  // dword are hexadecimal, so 00000019 is 25. The second seed has escaped quotes, a hex value
  // continued on the next line and a deleted default value.
  return {{"dwords", BytesOf(header + "\"BgFullScreen\"=dword:00000001\r\n\"Option8Logo0\"=dword:00000019\r\n\r\n" +
                             std::string(1, '\0') + "Software\\ScreenSaver\\Demo")},
          {"others", BytesOf(header + "\"Text\"=\"a \\\"b\\\"\"\r\n\"Hex\"=hex:01,02,\\\r\n  03\r\n@=-\r\n" +
                             std::string(1, '\0') + "..\\.x\\a.reg")}};
}

std::map<std::string, Bytes> SettingsSeeds() {
  // Besides plain pairs there are a number in Pascal's hexadecimal form ($1F is 31), an empty line
  // and a line with nothing before its equals sign.
  return {{"settings", BytesOf("BgEnabled=true\r\nBgImgCount=2\r\nNumberOfLogos=$1F\r\nText1=Hello\r\n\r\n=x\r\n")}};
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it is there. Asking for help returns
  // 0, a wrong number of arguments returns 2.
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: fuzz_seeds DIR   (writes DIR/<harness>/<seed> for every harness)\n";
    return argc == 2 ? 0 : 2;
  }
  // Has to live until the corpora are built, since the package and media seeds pass through files
  // in it.
  const testhelpers::TempDirs dirs;
  // The two harnesses that take packages start from the same seeds.
  const std::map<std::string, std::map<std::string, Bytes>> corpora = {
      {"package_fuzz", PackageSeeds(dirs)}, {"saver_run_fuzz", PackageSeeds(dirs)},
      {"jpeg_fuzz", JpegSeeds()},           {"bmp_fuzz", BmpSeeds()},
      {"midi_fuzz", MidiSeeds()},           {"media_fuzz", MediaSeeds(dirs)},
      {"regfile_fuzz", RegfileSeeds()},
      {"settings_fuzz", SettingsSeeds()}};
  for (const auto& [harness, seeds] : corpora) {
    const std::string dir = std::string(argv[1]) + "/" + harness;
    // Makes DIR itself too if needed, and accepts folders that exist, so the program can be run
    // again on the same DIR.
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : seeds) testhelpers::WriteFileBytes(dir + "/" + name, bytes);
  }
  return 0;
}
