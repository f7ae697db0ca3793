#pragma once
// The graphics detail level as the effects read it. The application globals hand the
// configuration's detail level to the graphics service as its effects flag (on while the level is
// High, 1 or more; the same flag draws the text shadows), so the effects need nothing of the
// configuration itself. Without a graphics service the level is Low.

#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

// True on the High detail level: animated exhaust trails, rings of 64 segments.
inline bool isHighDetail() { return xaf != nullptr && xaf->pXafGraphics != nullptr && xaf->pXafGraphics->bTextShadows; }
