#include <cmath>
#include <string>
#include <vector>

#include "backends/sim/png.h"
#include "effects/bgeffect/bgeffect.h"
#include "label_font.h"
#include "pictures.h"

namespace manual {
namespace {

using effects::TTransitionGroup;

constexpr int kWidth = 96, kHeight = 72, kGap = 2;
constexpr double kFractions[] = {0.2, 0.4, 0.6, 0.8};
constexpr gfx::Pixel kGapColour = 0x606060, kInk = 0xFFFFFF;
// Room on the left of each row for its label, "NN Name", 7 pixels high.
constexpr int kLabelWidth = 200, kLabelHeight = 7;

gfx::Pixel Rgb(int r, int g, int b) { return gfx::Pixel((r << 16) | (g << 8) | b); }

// The picture on screen before: a cool gradient with a dark square left of centre, so a push,
// which moves it away, looks different from a slide, which covers it where it stands.
gfx::TBitmap OldPicture() {
  gfx::TBitmap picture;
  picture.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool square = x >= kWidth / 4 && x < kWidth / 4 + kHeight / 3 && y >= kHeight / 3 && y < 2 * kHeight / 3;
      picture.SetPixel(x, y, square ? Rgb(10, 20, 40) : Rgb(30 + x / 2, 80 + y / 2, 150));
    }
  return picture;
}

// The picture coming in: a warm gradient with a light disc.
gfx::TBitmap NewPicture() {
  gfx::TBitmap picture;
  picture.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool disc = std::hypot(x - kWidth * 0.6, y - kHeight * 0.45) < kHeight * 0.25;
      picture.SetPixel(x, y, disc ? Rgb(255, 240, 180) : Rgb(230, 120 + y, 40 + x / 2));
    }
  return picture;
}

// Every frame of one transition from the old picture to the new, the last included, handed to
// the callback; returns the number of frames.
template <class Keep>
int RunTransition(int type, Keep keep) {
  effects::TBgEffect effect(nullptr);
  effect.SetWidth(kWidth);
  effect.SetHeight(kHeight);
  effect.SetEffectType(1);
  effect.SourceBitmap() = OldPicture();
  while (effect.Step()) {
  }
  // The block transitions step by blocks: eight across, six down.
  const bool blocks = effects::IsBlockTransition(type);
  effect.SetStepX(blocks ? kWidth / 8 : 4);
  effect.SetStepY(blocks ? kHeight / 6 : 4);
  effect.SetEffectType(type);
  effect.SourceBitmap() = NewPicture();
  int frames = 0;
  bool running = true;
  while (running) {
    running = effect.Step();
    keep(++frames, effect.ScreenBitmap());
  }
  return frames;
}

void Paste(gfx::TBitmap& sheet, const gfx::TBitmap& frame, int left, int top) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) sheet.SetPixel(left + x, top + y, frame.GetPixel(x, y));
}

void WriteSheet(TTransitionGroup family, const std::string& path) {
  std::vector<int> types;
  for (const effects::TTransitionInfo& info : effects::TransitionTable())
    if (info.Group == family) types.push_back(info.Type);
  gfx::TBitmap sheet;
  const int columns = int(std::size(kFractions));
  sheet.SetSize(kLabelWidth + columns * (kWidth + kGap) + kGap, int(types.size()) * (kHeight + kGap) + kGap);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.SetPixel(x, y, kGapColour);
  for (std::size_t row = 0; row < types.size(); ++row) {
    const int top = kGap + int(row) * (kHeight + kGap);
    DrawLabel(sheet, std::to_string(types[row] - 1) + " " + effects::FindTransition(types[row])->Name, kGap,
              top + (kHeight - kLabelHeight) / 2, kInk);
    const int steps = RunTransition(types[row], [](int, const gfx::TBitmap&) {});
    RunTransition(types[row], [&](int step, const gfx::TBitmap& frame) {
      for (int column = 0; column < columns; ++column)
        if (step == std::max(1, int(std::lround(steps * kFractions[column]))))
          Paste(sheet, frame, kLabelWidth + kGap + column * (kWidth + kGap), top);
    });
  }
  platform::sim::WritePng(sheet, path);
}

}  // namespace

void WriteTransitionSheets(const std::string& dir) {
  WriteSheet(TTransitionGroup::tgReveal, dir + "/transitions-reveal.png");
  WriteSheet(TTransitionGroup::tgMoving, dir + "/transitions-moving.png");
  WriteSheet(TTransitionGroup::tgPattern, dir + "/transitions-pattern.png");
}

}  // namespace manual
