/*
 * Makes a complete demonstration saver from nothing but the tables and drawing functions here.
 * Pictures are computed pixel by pixel, tunes and a clip come from the media generators, and all
 * of them land in one media folder. The settings text is then filled group by group from the same
 * tables and refers to the media by file name, so a name changed in one place must change in the
 * other. Packing comes last because it is given paths and needs the settings and media on disk.
 */
#include "demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "build.h"
#include "demo_media.h"
#include "jpeg_file.h"
#include "settings_writer.h"
#include "items.h"

namespace saverpack {
namespace {

namespace fs = std::filesystem;
namespace keys = package::keys;

struct Rgb {
  unsigned char r, g, b;
};
using Shader = std::function<Rgb(int x, int y, int width, int height)>;

struct DemoPicture {
  const char* file;
  int width, height;
  Shader shade;
};

// The limit comes before the cast because converting an out-of-range double to unsigned char is
// undefined. Fractions are cut, not rounded: 254.9 becomes 254.
unsigned char Clamp(double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); }

// Gives a at t = 0 and b at t = 1, channel by channel. For example, 20 mixed with 255 at 0.6 is 20
// + 235 * 0.6 = 161.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {Clamp(a.r + (b.r - a.r) * t), Clamp(a.g + (b.g - a.g) * t), Clamp(a.b + (b.b - a.b) * t)};
}

double Distance(int x, int y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

Rgb Rings(int x, int y, int w, int h) {
  Rgb base = Mix({20, 40, 140}, {140, 30, 120}, double(x + y) / (w + h));
  double d = Distance(x, y, w * 0.35, h * 0.45);
  // A band 8 pixels wide repeats every 60 pixels from the centre: a distance of 125 leaves 5 and
  // is lightened, 130 leaves 10 and keeps the base colour.
  return std::fmod(d, 60.0) < 8.0 ? Mix(base, {255, 255, 255}, 0.6) : base;
}

Rgb Checks(int x, int y, int, int) {
  // Integer division numbers the 40-pixel squares, and the parity of column plus row picks the
  // colour. Pixel (45, 10) is in column 1, row 0, so the sum is odd and it gets the lighter one.
  return ((x / 40) + (y / 40)) % 2 ? Rgb{230, 140, 40} : Rgb{120, 40, 20};
}

Rgb Sunset(int x, int y, int w, int h) {
  if (Distance(x, y, w * 0.7, h * 0.55) < h * 0.15) return {255, 230, 120};
  // The ratio is taken over the whole height, so it starts at 0.7 just under the horizon: the
  // water begins already most of the way to its darker colour.
  if (y > h * 0.7) return Mix({10, 30, 60}, {0, 10, 20}, double(y) / h);
  // Runs from purple at the top, where t is 1, to orange at the horizon, where t reaches 0.
  return Mix({250, 120, 60}, {60, 20, 90}, 1.0 - double(y) / (h * 0.7));
}

Rgb Tile(int x, int y, int w, int h) {
  // The sum of the horizontal and vertical distances makes a diamond. At 160 by 120 its reach is
  // 53 pixels, less than the 60 from centre to top edge, so it is not cut off when tiled.
  bool diamond = std::abs(x - w / 2) + std::abs(y - h / 2) < w / 3;
  return diamond ? Rgb{40, 170, 150} : Rgb{230, 230, 210};
}

Rgb StartUp(int x, int y, int w, int h) {
  double d = Distance(x, y, w / 2.0, h / 2.0);
  // A ring, not a disc: at a height of 240 it covers distances between 72 and 100.8 pixels from
  // the centre, shaded from left to right.
  if (d > h * 0.3 && d < h * 0.42) return Mix({255, 200, 40}, {255, 90, 20}, double(x) / w);
  return {16, 16, 24};
}

Rgb Information(int, int y, int, int h) {
  return Mix({30, 90, 160}, {200, 220, 240}, double(y) / h);
}

Rgb SunLogo(int x, int y, int w, int h) {
  return Distance(x, y, w / 2.0, h / 2.0) < w * 0.4 ? Rgb{250, 210, 30} : Rgb{0, 0, 0};
}

Rgb SquareLogo(int x, int y, int w, int h) {
  bool inside = x > w / 6 && x < w * 5 / 6 && y > h / 6 && y < h * 5 / 6;
  return inside ? Rgb{40, 200, 90} : Rgb{0, 0, 0};
}

// Tests the pixel against a radius that changes with its direction. cos(5 * angle) peaks five
// times in a turn, which gives five points. For a width of 128 the edge swings between about 14
// pixels in the notches and 57.6 at the tips.
bool InStar(int x, int y, int w, int h) {
  double angle = std::atan2(y - h / 2.0, x - w / 2.0);
  double radius = w * (0.28 + 0.17 * std::cos(5 * angle));
  return Distance(x, y, w / 2.0, h / 2.0) < radius;
}

// A masked logo: the picture is black outside the star, the mask white there.
Rgb StarLogo(int x, int y, int w, int h) {
  return InStar(x, y, w, h) ? Mix({255, 255, 255}, {120, 200, 255}, double(y) / h) : Rgb{0, 0, 0};
}
Rgb StarMask(int x, int y, int w, int h) {
  // Uses the same InStar test as the logo picture, so the two outlines agree pixel for pixel as
  // long as both are drawn at the same size.
  return InStar(x, y, w, h) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

// The size here is what each shader is drawn at. The two star pictures must keep equal sizes, or
// the mask no longer fits its logo.
const DemoPicture kPictures[] = {
    {"bg0.jpg", 1280, 720, Rings},      {"bg1.jpg", 640, 480, Checks},
    {"bg2.jpg", 1024, 768, Sunset},     {"bg3.jpg", 160, 120, Tile},
    {"startup.jpg", 400, 240, StartUp}, {"info.jpg", 311, 69, Information},
    {"sun.jpg", 96, 96, SunLogo},       {"square.jpg", 96, 96, SquareLogo},
    {"star.jpg", 128, 128, StarLogo},   {"starmask.jpg", 128, 128, StarMask},
};

void WriteJpeg(const DemoPicture& picture, const fs::path& path) {
  TRgbImage image(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = picture.shade(x, y, picture.width, picture.height);
      // At gives the place of the pixel's three bytes, which are filled in the order red, green,
      // blue.
      std::uint8_t* pixel = image.At(x, y);
      pixel[0] = c.r;
      pixel[1] = c.g;
      pixel[2] = c.b;
    }
  WriteJpegFile(image, path.string(), 92);
}

// A background: its file, the stored transition (0 to 38; the engine adds 1), step interval,
// display time, and whether it is tiled or stretched over the screen.
struct DemoBackground {
  const char* file;
  int transition, speed, displayTime;
  bool tiled, fullScreen;
};

const DemoBackground kBackgrounds[] = {
    {"bg0.jpg", 1, 20, 4000, false, true},    // a reveal that wipes in from the left
    {"bg1.jpg", 16, 20, 4000, false, false},  // slides in
    {"bg2.jpg", 33, 25, 4000, false, true},   // a pattern transition
    {"bg3.jpg", 28, 20, 4000, true, false},   // blocks, tiled
};

void WriteGlobals(TSettingsWriter& out) {
  out.Set(keys::TextUnderBitmap, "A demonstration saver drawn by saverpack");
  out.Set(keys::Text1, "Demo saver");
  out.Set(keys::Text2, "Backgrounds, a start-up picture and two logos");
  out.Set(keys::Text3, "Made with saverpack demo");
  out.Set(keys::Text4, "");
  out.Set(keys::ConfigBitmap, "info.jpg");
  out.Set(keys::Quality, "true");
  out.Set(keys::StartUpImage, "true");
  out.Set(keys::StartUpFile, "startup.jpg");
  out.Set(keys::StartUpTransitionSpeed, 25);
  out.Set(keys::StartUpDisplayTime, 2000);
  out.Set(keys::StartUpTransitionType, 0);
}

void WriteBackgrounds(TSettingsWriter& out) {
  out.Set(keys::BgEnabled, true);
  // The count comes from the table, so adding a row there also numbers and announces it here.
  out.Set(keys::BgImgCount, int(std::size(kBackgrounds)));
  for (std::size_t n = 0; n < std::size(kBackgrounds); ++n) {
    const DemoBackground& bg = kBackgrounds[n];
    // The last five values are not in the table: each background gets the same ones.
    WriteBackground(out, int(n), {bg.file, bg.transition, bg.speed, bg.displayTime, bg.tiled, bg.fullScreen, 40, 30, 10, 10, 30});
  }
}

// A logo: its pictures (and masks), box size, motion kind and motion values.
struct DemoLogo {
  std::vector<const char*> pictures;
  const char* mask;  // for every picture, or null
  int size, effect, option1, option2, option3, option4, option5, interval;
  bool option10;
};

const DemoLogo kLogos[] = {
    {{"sun.jpg", "square.jpg"}, nullptr, 96, 1, 0, 0, 3, 2, 0, 20, false},  // bounces
    {{"star.jpg"}, "starmask.jpg", 128, 2, 90, 60, 3, 2, 0, 25, true},      // spirals, masked
};

void WriteLogos(TSettingsWriter& out) {
  out.Set(keys::ImageScr, "true");
  out.Set(keys::NumberOfLogos, int(std::size(kLogos)));
  for (std::size_t i = 0; i < std::size(kLogos); ++i) {
    const DemoLogo& logo = kLogos[i];
    const int n = int(i);
    out.Set(keys::BigWidthLogo, n, logo.size);
    out.Set(keys::BigHeightLogo, n, logo.size);
    out.Set(keys::NumberLogo, n, int(logo.pictures.size()));
    // Paired by position with the options array below: entry k of one is the key for entry k of
    // the other. Both must keep eight entries, since the loop runs to a fixed 8.
    const package::TSettingKey* const optionKeys[] = {&keys::Option1Logo, &keys::Option2Logo, &keys::Option3Logo,
                                                      &keys::Option4Logo, &keys::Option5Logo, &keys::Option6Logo,
                                                      &keys::Option7Logo, &keys::Option8Logo};
    // The interval goes under the eighth key, after two fixed zeros. The star therefore writes 90,
    // 60, 3, 2, 0, 0, 0, 25.
    const int options[] = {
        logo.option1, logo.option2, logo.option3, logo.option4, logo.option5, 0, 0, logo.interval};
    for (int k = 0; k < 8; ++k) out.Set(*optionKeys[k], n, options[k]);
    out.Set(keys::EffectLogo, n, logo.effect);
    out.Set(keys::Option10Logo, n, logo.option10);
    for (const package::TSettingKey* flag : {&keys::Option11Logo, &keys::Option12Logo, &keys::Option13Logo})
      out.Set(*flag, n, false);
    out.Set(keys::LogoMaskEnabled, n, logo.mask != nullptr);
    for (int j = 0; j < int(logo.pictures.size()); ++j) {
      // Keys with two numbers take the picture first and the logo second: square.jpg is picture 1
      // of logo 0.
      out.Set(keys::ImageFile, j, n, logo.pictures[j]);
      out.Set(keys::MaskEnabled, j, n, logo.mask != nullptr);
      // Without a mask the enabled flags are written as false and this key is left out of the
      // text.
      if (logo.mask) out.Set(keys::MaskFile, j, n, logo.mask);
      out.Set(keys::ImageVid, j, n, false);
      // Only pictures after a logo's first get 7, which with this table means square.jpg alone.
      out.Set(keys::TransitionType, j, n, j == 0 ? 0 : 7);
      out.Set(keys::TransitionSpeed, j, n, 30);
      out.Set(keys::DisplayTime, j, n, 3000);
      out.Set(keys::LogoWidth, j, n, logo.size);
      out.Set(keys::LogoHeight, j, n, logo.size);
    }
  }
}

// Two tunes one after the other, a second's silence after each.
const std::vector<int> kTunes[] = {
    {60, 64, 67, 72, 67, 64, 60, 64, 67, 72, 76, 72, 67, 64, 60, 55},
    {69, 72, 76, 81, 79, 76, 72, 76, 74, 71, 67, 71, 74, 77, 76, 69},
};

void WriteMusic(TSettingsWriter& out) {
  out.Set(keys::AudioEnabled, "true");
  out.Set(keys::AudioNo, int(std::size(kTunes)));
  for (std::size_t n = 0; n < std::size(kTunes); ++n) {
    // Must build the same names as WriteMedia does, from tune0.mid upwards, because the settings
    // find the tunes by name.
    out.Set(keys::AudioFile, int(n), "tune" + std::to_string(n) + ".mid");
    out.Set(keys::TimeBetweenTracks, int(n), 1);
  }
}

// The clip bounces over the screen in a window of its own.
void WriteVideo(TSettingsWriter& out) {
  out.Set(keys::VideoScr, "true");
  out.Set(keys::VideoFile, "clip.avi");
  out.Set(keys::VidEffect, 1);
  const std::pair<const package::TSettingKey*, int> options[] = {
      {&keys::VidOption1, 0}, {&keys::VidOption2, 0}, {&keys::VidOption3, 2}, {&keys::VidOption4, 1},
      {&keys::VidOption5, 0}, {&keys::VidOption6, 0}, {&keys::VidOption7, 0}, {&keys::VidOption8, 30}};
  for (const auto& [key, value] : options) out.Set(*key, value);
  for (const package::TSettingKey* flag : {&keys::VidOption10, &keys::VidOption11, &keys::VidOption12, &keys::VidOption13})
    out.Set(*flag, false);
  // The window is larger than the 96 by 72 clip but has the same 4:3 shape.
  out.Set(keys::VidHSize, 160);
  out.Set(keys::VidVSize, 120);
  out.Set(keys::VidPosX, 0);
  out.Set(keys::VidPosY, 0);
}

void WriteMedia(const fs::path& media) {
  auto write = [&](const std::string& name, const Bytes& bytes) {
    std::ofstream file(media / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers them
    // too; flushing first brings out errors still hidden in the buffer.
    if (!file.flush()) throw EPackError("cannot write " + (media / name).string());
  };
  for (std::size_t n = 0; n < std::size(kTunes); ++n)
    write("tune" + std::to_string(n) + ".mid", MakeTune(kTunes[n], n == 0 ? 11 : 0));
  // 40 frames at 10 a second make a clip of 4 seconds.
  write("clip.avi", MakeClip(96, 72, 40, 10));
}

}  // namespace

std::string MakeDemo(const TDemoOptions& options) {
  fs::path dir = options.OutputDir, media = dir / "media";
  std::error_code error;
  // Creates the output folder too, as media lies inside it. Folders that already exist are not an
  // error.
  fs::create_directories(media, error);
  if (error) throw EPackError("cannot create " + media.string() + ": " + error.message());
  for (const DemoPicture& picture : kPictures) WriteJpeg(picture, media / picture.file);
  WriteMedia(media);

  fs::path settings = dir / "Demo.txt";
  TSettingsWriter text;
  WriteGlobals(text);
  WriteBackgrounds(text);
  WriteLogos(text);
  WriteMusic(text);
  WriteVideo(text);
  // The text exists only in memory until here, while BuildPackage is given its path.
  WriteTextFile(settings.string(), text.Text());
  fs::path saver = dir / "Demo.scr";
  BuildPackage({options.EnginePath, settings.string(), media.string(), saver.string()}, std::cerr);
  return saver.string();
}

}  // namespace saverpack
