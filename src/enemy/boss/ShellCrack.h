#pragma once
// The crack an egg-shelled boss (the mother hen, the yolk) gives under a hit that leaves its bar
// standing.

#include "core/Vector3f.h"

class GameObject;

// Client side: one of "yolkCrack1" to 4 at the boss's hit, none for a fatal hit and none within `spacing`
// of game time after the last, whose time `lastCrackTime` holds.
void playShellCrack(GameObject& boss, const Vector3f& where, bool bFatal, double& lastCrackTime, double spacing);
