#pragma once
// The green ring around a safe zone, labelled with the current language's "SAFE ZONE".

#include "effects/WarningStrip.h"

class SafeZoneStrip : public WarningStrip {
 public:
  SafeZoneStrip(const Vector3f& position, float radius);
};
