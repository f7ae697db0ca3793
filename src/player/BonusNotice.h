#pragma once
// Interface for a later folder: effects/BonusPopup implements it.
// A bonus notice on the HUD: a plate with the bonus's name and its points (or second line). The
// HUD keeps the notices in a list, sets each one's anchor before ticking it, and removes it once it
// has scrolled away; the notice places itself from its anchor and never removes itself. The
// effects make them through GameEffects::makeBonusPopup.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class BonusNotice : public Renderable {
 public:
  Vector3f anchor;  // the resting point of the notice's screen-edge end, written by the HUD
};
