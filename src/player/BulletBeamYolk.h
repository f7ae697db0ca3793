#pragma once
// The yolk tapered beam, the yolk boss's ray gun's: "taperBeamYolk:0" with "yolkBeamSound".

#include "core/RuntimeClass.h"
#include "player/BulletBeam.h"

class BulletBeamYolk : public BulletBeam {
  XAF_DECLARE_CLASS(BulletBeamYolk)

 public:
  BulletBeamYolk();
};
