#pragma once
// The red tapered beam, a UFO tentacle's: "taperBeamRed:0" with "redBeamSound".

#include "core/RuntimeClass.h"
#include "player/BulletBeam.h"

class BulletBeamRed : public BulletBeam {
  XAF_DECLARE_CLASS(BulletBeamRed)

 public:
  BulletBeamRed();
};
