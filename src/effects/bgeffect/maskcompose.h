#pragma once
// Showing the image through the mask bitmap, shared by the iris and the sweeps.
#include "effects/bgeffect/effectstate.h"

namespace effects {

void FillMask(TEffectState& s, gfx::TColor color);
gfx::TRect WholeArea(const TEffectState& s);

// The screen shows the image at this place wherever the last mask step of this type left its
// mask white.
bool FollowsLastMask(const TEffectState& s);

// Shows the image where the mask is white within part (of the area); the rest keeps what the
// screen showed. Inverts the mask within part.
void ComposePart(TEffectState& s, const gfx::TRect& part);

// Composes the whole area, as whole frames do, for the step whose progress is shape.
void ComposeWhole(TEffectState& s, gfx::TPoint shape);

}  // namespace effects
