#pragma once
// TBgEffect animates one picture onto a screen-sized bitmap, one frame per call of Step, with one
// of 39 transition types. The owner sets Width and Height once, then for each picture sets the
// placement properties, fills SourceBitmap and calls Step until it returns false. ScreenBitmap
// may be read at any time, also in the middle of a transition.
#include <span>

#include "base/component.h"
#include "effects/bgeffect/effectstate.h"

namespace effects {

// One frame of a transition: draws into ScreenBitmap, tests the end, advances the counters.
using TTransitionRoutine = void (*)(TEffectState& state);

// The families whose owners place them differently: the cut shows the picture at once; the
// block transitions take the block size as their steps.
enum TTransitionFamily : unsigned { tfOther = 0, tfCut = 1, tfBlocks = 2 };

// The groups of transitions by how they look, one file of routines each.
enum class TTransitionGroup {
  tgReveal,   // rectangles of the new picture uncovered over the old one (reveals.cpp)
  tgMoving,   // the new picture moved or stretched in (moving.cpp)
  tgPattern,  // drawn through patterns and masks (masks.cpp)
};

struct TTransitionInfo {
  int Type;
  const char* Name;
  TTransitionGroup Group;
  TTransitionRoutine Routine;
  TTransitionFamily Family = tfOther;
};

// The 39 transitions, in type order (entry i has type i + 1).
std::span<const TTransitionInfo> TransitionTable();
// The transition of a type, or nullptr outside 1 to 39.
const TTransitionInfo* FindTransition(int type);
// The type of the cut.
int CutTransition();
// Whether the type is one of the block transitions.
bool IsBlockTransition(int type);

class TBgEffect : public base::TComponent {
public:
  explicit TBgEffect(base::TComponent* owner);
  ~TBgEffect() override;

  int EffectType() const { return s_.EffectType; }
  void SetEffectType(int value) { s_.EffectType = value; }
  int StepX() const { return s_.StepX; }
  void SetStepX(int value) { s_.StepX = value; }
  int StepY() const { return s_.StepY; }
  void SetStepY(int value) { s_.StepY = value; }
  // Setting the size resizes ScreenBitmap, SavedBitmap and NewScreenBitmap at once.
  int Width() const { return s_.Width; }
  void SetWidth(int value);
  int Height() const { return s_.Height; }
  void SetHeight(int value);
  bool Tiled() const { return s_.Tiled; }
  void SetTiled(bool value) { s_.Tiled = value; }
  bool Moved() const { return s_.Moved; }
  void SetMoved(bool value) { s_.Moved = value; }
  bool MovedHV() const { return s_.MovedHV; }
  void SetMovedHV(bool value) { s_.MovedHV = value; }
  int PosX() const { return s_.PosX; }
  void SetPosX(int value) { s_.PosX = value; }
  int PosY() const { return s_.PosY; }
  void SetPosY(int value) { s_.PosY = value; }
  gfx::TColor BgColor() const { return s_.BgColor; }
  void SetBgColor(gfx::TColor value) { s_.BgColor = value; }
  bool FullScreen() const { return s_.FullScreen; }
  void SetFullScreen(bool value) { s_.FullScreen = value; }

  gfx::TBitmap& SourceBitmap() { return s_.SourceBitmap; }
  gfx::TBitmap& ScreenBitmap() { return s_.ScreenBitmap; }
  gfx::TBitmap& SavedBitmap() { return s_.SavedBitmap; }
  gfx::TBitmap& NewScreenBitmap() { return s_.NewScreenBitmap; }
  gfx::TBitmap& ImageBitmap() { return s_.ImageBitmap; }
  gfx::TBitmap& WorkBitmap() { return s_.WorkBitmap; }
  gfx::TBitmap& MaskBitmap() { return s_.MaskBitmap; }

  // Draws the next frame into ScreenBitmap. The first call after construction or after a
  // completed transition starts a new one. Returns false on the call that completes it.
  bool Step();

  // The parts of ScreenBitmap that changed since the last call; all of it after a resize or a
  // repaint by the owner.
  gfx::TDamage TakeDamage();
  // The owner painted ScreenBitmap or SavedBitmap itself: all of both count as changed.
  void Repainted();

  // The running state and counters, for inspection.
  const TEffectState& State() const { return s_; }

private:
  void Prepare();
  void BuildTiles();
  // ScreenBitmap := SavedBitmap, and the reverse at the end of a transition.
  void RestoreSaved();
  void SaveScreen();

  TEffectState s_;
};

}  // namespace effects
