#pragma once
// The making of an enemy shot in a body that runs on every machine, as the bosses' guns fire:
//
//   launchEnemyShot<BulletBeamGreen>([&](BulletBeamGreen& beam) { beam.construct(this, at, 0.0f, cone, 1.0); });
//
// The shot is created, registered (the role must take new objects), constructed by the call
// given, post-replicated, post-constructed and added to the controller's enemy shots.

#include <functional>

#include "core/ErrorManager.h"
#include "net/NetRole.h"
#include "player/GameControllerInterface.h"

template <typename Shot>
Shot* launchEnemyShot(const std::function<void(Shot&)>& construct) {
  XAF_ASSERT(THEROLE != NULL);
  XAF_ASSERT(THEROLE->bAllowNewObjectRegistations);
  auto* shot = new Shot;
  THEROLE->registerObject(shot, 0);
  construct(*shot);
  shot->rpcPostReplicate();
  shot->rpcPostConstruct();
  GC->enemyShotLayer->rpcAddChild(shot);
  return shot;
}
