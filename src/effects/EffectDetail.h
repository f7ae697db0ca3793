#pragma once
// The graphics detail level as the effects read it: the game configuration's detail setting,
// which the graphics screen edits in place, so a change reaches every effect in the next frame
// without waiting for the configuration to be applied. Without the application globals (tools,
// bare engines) the graphics service's effects flag stands in, which the globals set from the
// same setting; without either the level is Low.

#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

// True on the High detail level (1 or more): animated exhaust trails, rings of 64 segments.
inline bool isHighDetail() {
  if (global != nullptr) return global->gameConfiguration->detail >= 1;
  return xaf != nullptr && xaf->pXafGraphics != nullptr && xaf->pXafGraphics->bTextShadows;
}
