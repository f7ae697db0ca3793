#pragma once
// Something a ship carries in its add-on container: the entry ring and the two orbiting shields.
// The ship ticks the container and draws the add-ons itself, those with bBehind before its hull and
// the others after it; while any add-on with bShield is attached the ship cannot be hit and its
// server skips the body collision test. The ship's appear and hit states remove every add-on.

#include "core/RuntimeClass.h"
#include "player/GameObject.h"

class Addon : public GameObject {
  XAF_DECLARE_CLASS(Addon)

 public:
  Addon() = default;
  ~Addon() override = default;

  // --- fields, in their documented order ---
  bool bBehind = false;  // drawn before the ship's hull
  bool bShield = false;  // the ship is shielded while this is attached
};
