#pragma once
// A player's controls as the owning client sends them to the server on every network tick. The
// server's copy is what the ship, its weapons and the session root read.

#include <cstdint>

#include "core/Vector3f.h"

struct PlayerControls {
  Vector3f pointer;           // the pointer in game coordinates (z 0 on arrival)
  Vector3f target;            // desired ship position (z 0 on arrival)
  bool bTargetStill = false;  // within 1 unit of the previous target
  bool bFire = false;         // fire held
  bool bFirePressed = false;
  bool bFireReleased = false;
  bool bMissile = false;  // missile held
  bool bMissilePressed = false;
  bool bMissileReleased = false;
  std::int32_t keyPressed = 0;  // an input code pressed on the client, 0 for none
  std::int32_t character = 0;   // a character typed on the client, 0 for none
};
