/*
 * Falls straight down at a constant speed and, when collected, reinstalls the ship's weapon one
 * power level higher. A construct call runs local_construct on every machine to set the place and
 * the speed; tick then moves the atom, with removal left to the server and animation and glow to
 * the clients. The upgrade needs a ship with a weapon, but the wave statistics count the pickup
 * either way.
 */
#include "player/CollectibleAtom.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "core/LocalRandom.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "net/NetRole.h"
#include "player/CollectibleCalls.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"
#include "player/Weapon.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(CollectibleAtom, Collectible, 0xf87cd314)

CollectibleAtom::CollectibleAtom() {
  frames = findTexture(u"atom");
  setSkin(frames->skins.at(0).get());
  animPhase = static_cast<float>(localRandom()) / 65536.0f;
  glow.setSkin(findSkin(u"circleBlur:1"));
}

void CollectibleAtom::tick(double time, double dt) {
  Collectible::tick(time, dt);
  const auto step = static_cast<float>(dt);
  position += velocity * step;
  updateXformOf(XFORM_POSITION);
  if (ServerSideScope side; side.runs()) server_removeBelowView();
  if (ClientSideScope side; side.runs()) {
    // The remainder keeps the phase below 1, as 0.99 + 0.02 gives 0.01, so the frame index stays
    // inside the texture.
    animPhase = std::fmod(animPhase + step, 1.0f);
    setSkin(frames->skins.at(frameOf(animPhase, frames->skins.size())).get());
    if (const PlayerRecord* reserved = reservedFor.get()) {
      glow.color = reserved->getColor();
      glow.setPosition(position);
    }
  }
}

void CollectibleAtom::render() {
  // Drawn first, so that the atom covers its glow.
  if (reservedFor) glow.render();
  Renderable::render();
}

void CollectibleAtom::serializeFields(Packet& packet) {
  Collectible::serializeFields(packet);
  packet.doPlanar(velocity);
}

void CollectibleAtom::onCollected(CollisionCircle* circle) {
  Collectible::onCollected(circle);
  PlayerRecord* player = collectorOf(circle);
  PlayerObject* ship = nullptr;
  if (Weapon* weapon = weaponOf(player, &ship)) {
    // The level is computed before installWeapon, and weapon is not read after it. From 19 the new
    // level is 20 and both bonuses are given; from 20 it is 21 and only the firepower bonus is.
    const std::int32_t level = weapon->powerLevel + 1;
    ship->installWeapon(weapon->weaponType, level);
    player->giveBonus(PlayerRecord::BONUS_FIREPOWER, level);
    if (level == MAX_POWER_LEVEL) player->giveBonus(PlayerRecord::BONUS_MAX_POWER, 0);
    playPositionalSound(findSound(u"powerupWeaponSound"), position, 0.0f, 0.0f);
  }
  Stats& stats = GC->waveStats;
  stats.powerupsCollected = Stats::wrappingAdd(stats.powerupsCollected, 1);
}

void CollectibleAtom::construct(const Vector3f& where) { CollectibleAtomConstructRpc(this, where).send(); }

void CollectibleAtom::local_construct(const Vector3f& where) {
  setPosition(where);
  // A draw of 20 gives a y velocity of -70. Every machine runs this body, so the shared generators
  // must be in step here.
  velocity = Vector3f(0.0f, -(THEROLE->netRandom.getF(50.0f) + 50.0f), 0.0f);
  Stats& stats = GC->waveStats;
  stats.powerupsSpawned = Stats::wrappingAdd(stats.powerupsSpawned, 1);
}
