#pragma once
// Everything a background transition reads and writes: the component's properties, its running
// state and counters, its bitmaps and its pattern brushes. The transition routines work on this
// struct; TBgEffect publishes the properties and drives the routines.
#include <array>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/brush.h"
#include "gfx/color.h"
#include "gfx/damage.h"
#include "gfx/rect.h"
#include "gfx/region.h"

namespace effects {

// Eight 8 x 8 pattern brushes, each painting with its own bitmap. The brushes point into the
// bitmaps, so the set stays where it was made.
struct TPatternBrushes {
  TPatternBrushes() = default;
  TPatternBrushes(const TPatternBrushes&) = delete;
  TPatternBrushes& operator=(const TPatternBrushes&) = delete;

  std::array<gfx::TBitmap, 8> Bitmaps;
  std::array<gfx::TBrush, 8> Brushes;
};

struct TEffectState {
  TEffectState();
  TEffectState(const TEffectState&) = delete;
  TEffectState& operator=(const TEffectState&) = delete;

  // Published properties.
  int EffectType = 0;
  int StepX = 1;
  int StepY = 1;
  int Width = 0;
  int Height = 0;
  bool Tiled = false;
  bool Moved = false;
  bool MovedHV = false;
  int PosX = 0;
  int PosY = 0;
  gfx::TColor BgColor = gfx::clBlack;
  bool FullScreen = false;

  // The running transition.
  bool Running = false;
  bool RestoreFirst = true;
  int ProgressX = 0;
  int ProgressY = 0;
  int AreaWidth = 0;
  int AreaHeight = 0;

  gfx::TBitmap SourceBitmap;     // the new picture, filled by the owner
  gfx::TBitmap ScreenBitmap;     // Width x Height: what the screen area shows
  gfx::TBitmap SavedBitmap;      // Width x Height: the screen when the transition started
  gfx::TBitmap NewScreenBitmap;  // Width x Height: the whole screen as the new picture leaves it
  gfx::TBitmap ImageBitmap;      // AreaWidth x AreaHeight: what the transition reveals
  gfx::TBitmap WorkBitmap;       // AreaWidth x AreaHeight: scratch for pattern and mask steps
  gfx::TBitmap MaskBitmap;       // AreaWidth x AreaHeight: white where revealed

  // What the drawing did to ScreenBitmap: the parts changed since the owner last took them, and
  // the part where it may differ from SavedBitmap, so a restore or a save copies only that.
  gfx::TDamage Changed;
  gfx::TRect Unsaved;
  // Step's restore of the saved screen, put off until the routine draws: nothing needs
  // restoring under what it then covers.
  bool RestorePending = false;
  // Where ScreenBitmap holds ImageBitmap as revealed at RevealedAt (the image's place): a reveal
  // that grows over its previous frame writes only its new part.
  gfx::TRect Revealed;
  gfx::TPoint RevealedAt;
  // The last mask step of transition Type, while ScreenBitmap still shows the image at At
  // wherever that step's mask was white; Shape is its progress (iris: the radii, sweeps: the
  // angle). The next step composes only where its mask may differ from that one. Kept: the
  // mask bitmap still holds that step's mask, so a sweep's next step redraws it only there too.
  struct TLastMask {
    bool Shown = false;
    int Type = 0;
    gfx::TPoint At;
    gfx::TPoint Shape;
    bool Kept = false;
  } LastMask;
  // The rows a sweep's step redraws and composes, kept so that steps allocate nothing.
  std::vector<gfx::TRowPiece> SweptRows;

  TPatternBrushes Patterns;         // black cells grow from 4 to 60 of 64
  TPatternBrushes InversePatterns;  // the same with black and white exchanged
};

}  // namespace effects
