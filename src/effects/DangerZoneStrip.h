#pragma once
// The orange ring around a danger zone, labelled with the current language's "DANGER ZONE!".

#include "effects/WarningStrip.h"

class DangerZoneStrip : public WarningStrip {
 public:
  DangerZoneStrip(const Vector3f& position, float radius);
};
