#pragma once
// The green tapered beam, the sphere ship's and a UFO tentacle's: "taperBeamGreen:0" with "greenBeamSound".

#include "core/RuntimeClass.h"
#include "player/BulletBeam.h"

class BulletBeamGreen : public BulletBeam {
  XAF_DECLARE_CLASS(BulletBeamGreen)

 public:
  BulletBeamGreen();
};
