#pragma once
// The flying saucers' zigzag shot: the purple bolt's behaviour with its own skin
// ("bulletZigZag:0") and its own construct call.

#include "core/RuntimeClass.h"
#include "player/BulletPurpleBolt.h"

class BulletZigZag : public BulletPurpleBolt {
  XAF_DECLARE_CLASS(BulletZigZag)

 public:
  BulletZigZag();

  void construct(const Vector3f& newPosition, float angle, float newSpeed) override;
};
