/*
 * Finds the ship behind a persistent shot and maps the shot's offset into the world.
 * getWorldOrigin takes a reference, so a null from getShip must be handled first.
 */
#include "player/BulletPersistent.h"

#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletPersistent, Bullet, 0x433c85c5)

PlayerObject* BulletPersistent::getShip() const {
  // An owner that is no player record gives null too.
  const auto* player = dynamic_cast<const PlayerRecord*>(owner.get());
  return player ? dynamic_cast<PlayerObject*>(player->ship.get()) : nullptr;
}

Vector3f BulletPersistent::getWorldOrigin(const PlayerObject& ship) const {
  return ship.xform.transformCoord(position);
}

std::int32_t BulletPersistent::getDisplayHeight() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return graphics ? graphics->screenHeight : 480;
}
