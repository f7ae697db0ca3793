#pragma once
// One target the owning client sent to the server, with the engine time it went out. The record's
// target history keeps them oldest first, so the client can tell where the server has placed its
// ship by now.

#include "core/Vector3f.h"
#include "core/XafBase.h"

class TargetSnapshot : public XafBase {
 public:
  TargetSnapshot(double time, const Vector3f& target) : time(time), target(target) {}

  double time;
  Vector3f target;
};
