/*
 * Looks up a transition by its type number and plays it frame by frame over one shared
 * TEffectState. The first Step of a transition composes the incoming picture in off-screen
 * bitmaps. Each Step then asks for a restore of the saved screen where one is due, lets the
 * table's routine draw and advance the counters, and carries out a restore still pending. Once the
 * routine clears Running, the finished screen becomes the saved one and the counters return to
 * zero for the next picture. Resizing goes through Repainted, which discards what earlier frames
 * recorded about the screen's contents.
 */
#include "effects/bgeffect/bgeffect.h"

#include <cstdint>

#include "effects/bgeffect/patterns.h"
#include "effects/bgeffect/transitions.h"

namespace effects {

namespace {

using enum TTransitionGroup;

// Rows that name no family take tfOther from the struct's default; the cut and the four block rows
// name theirs.
constexpr TTransitionInfo kTransitions[] = {
    {1, "Cut", tgReveal, Cut, tfCut},
    {2, "Wipe from left", tgReveal, WipeFromLeft},
    {3, "Wipe from right", tgReveal, WipeFromRight},
    {4, "Wipe from top", tgReveal, WipeFromTop},
    {5, "Wipe from bottom", tgReveal, WipeFromBottom},
    {6, "Diagonal wipe from top-left", tgReveal, DiagonalFromTopLeft},
    {7, "Diagonal wipe from bottom-right", tgReveal, DiagonalFromBottomRight},
    {8, "Diagonal wipe from bottom-left", tgReveal, DiagonalFromBottomLeft},
    {9, "Diagonal wipe from top-right", tgReveal, DiagonalFromTopRight},
    {10, "Pattern dissolve", tgPattern, PatternDissolve},
    {11, "Split out vertically", tgReveal, SplitOutVertically},
    {12, "Split in vertically", tgReveal, SplitInVertically},
    {13, "Split out horizontally", tgReveal, SplitOutHorizontally},
    {14, "Split in horizontally", tgReveal, SplitInHorizontally},
    {15, "Box in", tgReveal, BoxIn},
    {16, "Box out", tgReveal, BoxOut},
    {17, "Slide in from left", tgMoving, SlideFromLeft},
    {18, "Slide in from right", tgMoving, SlideFromRight},
    {19, "Slide in from top", tgMoving, SlideFromTop},
    {20, "Slide in from bottom", tgMoving, SlideFromBottom},
    {21, "Stretch from left", tgMoving, StretchFromLeft},
    {22, "Stretch from right", tgMoving, StretchFromRight},
    {23, "Stretch from top", tgMoving, StretchFromTop},
    {24, "Stretch from bottom", tgMoving, StretchFromBottom},
    {25, "Push right", tgMoving, PushRight},
    {26, "Push left", tgMoving, PushLeft},
    {27, "Push down", tgMoving, PushDown},
    {28, "Push up", tgMoving, PushUp},
    {29, "Blocks across, left to right", tgReveal, BlocksLeftToRight, tfBlocks},
    {30, "Blocks across, right to left", tgReveal, BlocksRightToLeft, tfBlocks},
    {31, "Blocks down, top to bottom", tgReveal, BlocksTopToBottom, tfBlocks},
    {32, "Blocks up, bottom to top", tgReveal, BlocksBottomToTop, tfBlocks},
    {33, "Zoom from centre", tgMoving, ZoomFromCentre},
    {34, "Iris", tgPattern, Iris},
    {35, "Fan from left", tgPattern, FanFromLeft},
    {36, "Fan from top", tgPattern, FanFromTop},
    {37, "Fan from right", tgPattern, FanFromRight},
    {38, "Fan from bottom", tgPattern, FanFromBottom},
    {39, "Clock", tgPattern, Clock},
};

// Guards FindTransition's direct indexing at compile time: two swapped rows fail inside the loop,
// and the final 40, one past the last type, catches a row missing from the end or added there.
constexpr bool InTypeOrder() {
  int expected = 1;
  for (const TTransitionInfo& t : kTransitions)
    if (t.Type != expected++) return false;
  return expected == 40;
}
static_assert(InTypeOrder(), "the table is indexed by type - 1");

// Zero is no valid type, so it marks a table without a cut, which the assertion below turns into a
// build error.
constexpr int TypeOfTheCut() {
  for (const TTransitionInfo& t : kTransitions)
    if (t.Family == tfCut) return t.Type;
  return 0;
}
constexpr int kCutType = TypeOfTheCut();
static_assert(kCutType != 0, "the table has a cut");

void FillWith(gfx::TBitmap& bitmap, gfx::TColor color) {
  gfx::TCanvas canvas = bitmap.Canvas();
  canvas.Brush = gfx::TBrush{color, nullptr};
  canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
}

void DrawCopy(gfx::TBitmap& dest, int x, int y, const gfx::TBitmap& source) {
  CanvasWith(dest, SRCCOPY).Draw(x, y, source);
}

// The first tile position of a row or column: at or before the screen origin, as repeated
// subtraction of the tile size finds it. A start far before the origin skips whole pairs of
// tiles that cannot show, so the alternation of offset tiles stays as it was.
int FirstTile(std::int64_t p, int size) {
  // Rounds up to whole tiles before subtracting: p = 10 with size 32 gives -22, while p = 32 gives
  // exactly 0.
  if (p > 0) return static_cast<int>(p - (p + size - 1) / size * size);
  const std::int64_t pair = 2 * std::int64_t{size};
  // With size 32 a pair is 64, so p = -70 moves to -6, but p = -40 stays although its first tile
  // is off the screen: skipping that one alone would swap the offset tiles with the others.
  return static_cast<int>(p + (-p) / pair * pair);
}

}  // namespace

std::span<const TTransitionInfo> TransitionTable() { return kTransitions; }

const TTransitionInfo* FindTransition(int type) {
  if (type < 1 || type > static_cast<int>(std::size(kTransitions))) return nullptr;
  return &kTransitions[type - 1];
}

int CutTransition() { return kCutType; }

bool IsBlockTransition(int type) {
  // A type outside the table yields nullptr here and so counts as no block transition.
  const TTransitionInfo* transition = FindTransition(type);
  return transition && transition->Family == tfBlocks;
}

TEffectState::TEffectState() { LoadPatternBrushes(Patterns, InversePatterns); }

TBgEffect::TBgEffect(base::TComponent* owner) : base::TComponent(owner) {}

TBgEffect::~TBgEffect() = default;

// Repainted must come last, because it takes the new extent from ScreenBitmap. The image, work and
// mask bitmaps keep their size until Prepare.
void TBgEffect::SetWidth(int value) {
  s_.Width = value;
  s_.SavedBitmap.SetWidth(value);
  s_.ScreenBitmap.SetWidth(value);
  s_.NewScreenBitmap.SetWidth(value);
  Repainted();
}

void TBgEffect::SetHeight(int value) {
  s_.Height = value;
  s_.SavedBitmap.SetHeight(value);
  s_.ScreenBitmap.SetHeight(value);
  s_.NewScreenBitmap.SetHeight(value);
  Repainted();
}

// With Unsaved covering everything, the next save copies the whole screen. The reveal and mask
// records are dropped because later frames would otherwise skip pixels they take to be in place
// already.
void TBgEffect::Repainted() {
  const gfx::TRect all{0, 0, s_.ScreenBitmap.Width(), s_.ScreenBitmap.Height()};
  s_.Changed.Clear();
  s_.Changed.Add(all);
  s_.Unsaved = all;
  s_.Revealed = {};
  s_.LastMask.Shown = false;
}

gfx::TDamage TBgEffect::TakeDamage() {
  gfx::TDamage damage = s_.Changed;
  s_.Changed.Clear();
  return damage;
}

// Outside Unsaved the two bitmaps are equal already, and the routine's first drawing restores
// only what it does not cover itself (transitions.h).
void TBgEffect::RestoreSaved() {
  if (!gfx::DamageTracking()) return DrawCopy(s_.ScreenBitmap, 0, 0, s_.SavedBitmap);
  s_.RestorePending = true;
}

void TBgEffect::SaveScreen() {
  if (!gfx::DamageTracking()) return DrawCopy(s_.SavedBitmap, 0, 0, s_.ScreenBitmap);
  // Copying this part is enough because the bitmaps already agree outside it; afterwards they
  // agree everywhere, so Unsaved becomes empty.
  CanvasWith(s_.SavedBitmap, SRCCOPY).CopyRect(s_.Unsaved, s_.ScreenBitmap, s_.Unsaved);
  s_.Unsaved = {};
}

bool TBgEffect::Step() {
  if (!s_.Running) Prepare();
  // Set before the routine runs, since the routine ends the transition by clearing it.
  s_.Running = true;
  if (s_.RestoreFirst) RestoreSaved();
  // Restoring is the default for the next frame. A routine whose frames build on one another, such
  // as a stretch, clears the flag during its call, so this has to precede it.
  s_.RestoreFirst = true;
  if (const TTransitionInfo* transition = FindTransition(s_.EffectType)) transition->Routine(s_);
  // Carries out a restore that the routine's drawing did not trigger, before the screen can be
  // saved or handed back.
  RestoreNow(s_);
  // The routines leave raster operations and pattern brushes on the screen's canvas; the owner
  // gets it back in its plain state, so its own drawing on the screen copies and fills.
  s_.ScreenBitmap.CanvasState = gfx::TCanvasState{};
  if (!s_.Running) {
    SaveScreen();
    // Routines may advance their counters even on the last frame, so the reset has to follow the
    // call.
    s_.ProgressY = 0;
    s_.ProgressX = 0;
  }
  return s_.Running;
}

void TBgEffect::Prepare() {
  // A new image: nothing on the screen holds it yet.
  s_.Revealed = {};
  s_.LastMask.Shown = false;
  s_.AreaHeight = s_.SourceBitmap.Height();
  s_.AreaWidth = s_.SourceBitmap.Width();
  if (s_.Tiled) {
    BuildTiles();
  } else {
    FillWith(s_.NewScreenBitmap, s_.BgColor);
    DrawCopy(s_.NewScreenBitmap, s_.PosX, s_.PosY, s_.SourceBitmap);
    // Full screen makes the background part of the moving image, which then covers the whole
    // screen from the origin. This overwrites the owner's PosX and PosY, so they must be set again
    // for the next picture.
    if (s_.FullScreen) {
      s_.ImageBitmap.SetSize(s_.Width, s_.Height);
      s_.AreaWidth = s_.Width;
      s_.AreaHeight = s_.Height;
      FillWith(s_.ImageBitmap, s_.BgColor);
      DrawCopy(s_.ImageBitmap, s_.PosX, s_.PosY, s_.SourceBitmap);
      s_.PosX = 0;
      s_.PosY = 0;
    } else {
      s_.ImageBitmap.SetSize(s_.AreaWidth, s_.AreaHeight);
      DrawCopy(s_.ImageBitmap, 0, 0, s_.SourceBitmap);
    }
  }
  // Sized after the branches, which may have widened the area to the whole screen; mask
  // composition expects these bitmaps to match it.
  s_.WorkBitmap.SetSize(s_.AreaWidth, s_.AreaHeight);
  s_.MaskBitmap.SetSize(s_.AreaWidth, s_.AreaHeight);
}

void TBgEffect::BuildTiles() {
  const int tw = s_.AreaWidth;
  const int th = s_.AreaHeight;
  const bool shiftRows = s_.Moved && s_.MovedHV;
  const bool liftColumns = s_.Moved && !s_.MovedHV;
  if (tw <= 0 || th <= 0) {
    // An empty picture has no tile size to step by: the screen is plain background.
    FillWith(s_.NewScreenBitmap, s_.BgColor);
  } else {
    // The half tile added here is taken off again in every second row: with PosX = 10 and tw = 32,
    // plain rows start at -6 and shifted ones at -22.
    const int px = FirstTile(std::int64_t{s_.PosX} + (shiftRows ? tw / 2 : 0), tw);
    const int py = FirstTile(std::int64_t{s_.PosY} + (liftColumns ? th / 2 : 0), th);
    bool shiftThisRow = false;
    // Lifted tiles sit th / 2 higher, so rows continue until even those would start below the
    // screen; stopping at y would leave gaps under the lifted columns.
    for (int y = py; y - th / 2 < s_.Height; y += th) {
      const int shift = shiftRows && shiftThisRow ? tw / 2 : 0;
      shiftThisRow = !shiftThisRow;
      bool liftThisColumn = false;
      for (int x = px; x - shift < s_.Width; x += tw) {
        const int lift = liftColumns && liftThisColumn ? th / 2 : 0;
        liftThisColumn = !liftThisColumn;
        DrawCopy(s_.NewScreenBitmap, x - shift, y - lift, s_.SourceBitmap);
      }
    }
  }
  // The finished tiling itself becomes the image, so the area grows to the screen and its place
  // moves to the origin.
  s_.ImageBitmap.SetSize(s_.Width, s_.Height);
  s_.AreaWidth = s_.Width;
  s_.AreaHeight = s_.Height;
  DrawCopy(s_.ImageBitmap, 0, 0, s_.NewScreenBitmap);
  s_.PosX = 0;
  s_.PosY = 0;
}

// Completes within a single Step and needs no counters.
void Cut(TEffectState& s) {
  Reveal(s, {0, 0, s.ImageBitmap.Width(), s.ImageBitmap.Height()});
  s.Running = false;
}

}  // namespace effects
