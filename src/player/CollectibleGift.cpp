/*
 * Drifts a gift box down the display and, when collected, gives the ship the weapon the box stands
 * for. The construct call sets weapon type, place and speed, and netPostReplicate turns the type
 * into the colours of box and bow. The bow is a separate renderable, so tick has to give it the
 * box's frame and position on clients, and render draws it after the box.
 */
#include "player/CollectibleGift.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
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

XAF_REGISTER_REPLICATED_GAME_CLASS(CollectibleGift, Collectible, 0xe76010ac)

const CollectibleGift::Colours CollectibleGift::COLOURS[TYPE_COUNT] = {
    {0xffc00000u, 0xffff4000u},  // default
    {0xff00c000u, 0xff80ff00u},  // neutron
    {0xffff8000u, 0xffffff00u},  // laser
    {0xff0040ffu, 0xff0080ffu},  // gatling
    {0xff00c0c0u, 0xffc0ffffu},  // lightning
    {0xffc000c0u, 0xffff80ffu},  // plasma
    {0xff808080u, 0xff404040u},  // fork
};

CollectibleGift::CollectibleGift() {
  boxFrames = findTexture(u"giftbox");
  bowFrames = findTexture(u"giftbow");
  setSkin(boxFrames->skins.at(0).get());
  bow.setSkin(bowFrames->skins.at(0).get());
  animPhase = static_cast<float>(localRandom()) / 65536.0f;
}

// Nothing accelerates a gift and it does not bounce, so its motion needs no further calls after
// construction.
void CollectibleGift::tick(double time, double dt) {
  Collectible::tick(time, dt);
  const auto step = static_cast<float>(dt);
  position += velocity * step;
  updateXformOf(XFORM_POSITION);
  if (ServerSideScope side; side.runs()) server_removeBelowView();
  if (ClientSideScope side; side.runs()) {
    animPhase = std::fmod(animPhase + step, 1.0f);
    const std::size_t frame = frameOf(animPhase, boxFrames->skins.size());
    setSkin(boxFrames->skins.at(frame).get());
    // The index comes from the box's frame count, so the bow's texture needs at least as many
    // frames.
    bow.setSkin(bowFrames->skins.at(frame).get());
    bow.setPosition(position);
  }
}

// The bow comes second so that it lies on top of the box.
void CollectibleGift::render() {
  Renderable::render();
  bow.render();
}

void CollectibleGift::serializeFields(Packet& packet) {
  Collectible::serializeFields(packet);
  packet.doInt(weaponType);
  packet.doPlanar(velocity);
  // A type read outside the table is replaced by 0, because netPostReplicate uses it as an index
  // into COLOURS.
  if (!packet.isWriting() && !isGiftType(weaponType)) {
    packet.markMalformed();
    weaponType = 0;
  }
}

void CollectibleGift::netPostReplicate() {
  if (!isGiftType(weaponType)) XAF_FATAL(u"Unknown type.");
  color = UColor(COLOURS[weaponType].box);
  bow.color = UColor(COLOURS[weaponType].bow);
}

void CollectibleGift::onCollected(CollisionCircle* circle) {
  Collectible::onCollected(circle);
  PlayerRecord* player = collectorOf(circle);
  PlayerObject* ship = nullptr;
  // Without a ship or a weapon nothing is installed and no weapon bonus or sound follows, yet the
  // gift still counts as collected below.
  if (Weapon* weapon = weaponOf(player, &ship)) {
    std::int32_t level = weapon->powerLevel;
    // A gift of the weapon already carried raises its level; another type takes over the present
    // level. At level 19, a matching gift installs level 20 and gives the maximum power bonus,
    // while a different one installs its weapon at 19 without that bonus.
    if (weaponType == weapon->weaponType) {
      level += 1;
      if (level == MAX_POWER_LEVEL) player->giveBonus(PlayerRecord::BONUS_MAX_POWER, 0);
    }
    ship->installWeapon(weaponType, level);
    // Given in both cases, even when the weapon type stays the same.
    player->giveBonus(PlayerRecord::BONUS_WEAPON_SWITCH, weaponType);
    playPositionalSound(findSound(u"switchWeaponSound"), position, 0.0f, 0.0f);
  }
  Stats& stats = GC->waveStats;
  stats.powerupsCollected = Stats::wrappingAdd(stats.powerupsCollected, 1);
}

void CollectibleGift::construct(std::int32_t type, const Vector3f& where) {
  CollectibleGiftConstructRpc(this, type, where).send();
}

void CollectibleGift::local_construct(std::int32_t type, const Vector3f& where) {
  weaponType = type;
  setPosition(where);
  // The speed lies between 50 and 100, and the minus sign points it down: a draw of 10 gives -60.
  velocity = Vector3f(0.0f, -(THEROLE->netRandom.getF(50.0f) + 50.0f), 0.0f);
  Stats& stats = GC->waveStats;
  stats.powerupsSpawned = Stats::wrappingAdd(stats.powerupsSpawned, 1);
}
