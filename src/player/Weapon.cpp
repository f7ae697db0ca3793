#include "player/Weapon.h"

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/ServerSideScope.h"
#include "net/NetRole.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"
#include "player/WeaponCalls.h"
#include "render/NamedResources.h"
#include "runtime/ProfileManager.h"
#include "runtime/Sound.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Weapon, GameObject, 0xd24b958a)

// By WeaponType: the class each type creates, its held-fire interval and its heat per shot. Every
// weapon keeps the base's re-press interval.
const Weapon::TypeRow Weapon::WEAPON_TYPES[WEAPON_TYPE_COUNT] = {
    {0x01ccd54f, 0.25, 0.125f},  // WeaponDefault
    {0x04ad0335, 0.35, 0.15f},   // WeaponNeutron
    {0xd14f0981, 0.35, 0.175f},  // WeaponLaser
    {0xe06a1570, 0.095, 0.05f},  // WeaponGatling
    {0x5a7f79ce, 0.2, 0.085f},   // WeaponLightning
    {0x05424628, 0.2, 0.13f},    // WeaponPlasma
    {0x91f7945c, 0.3, 0.125f},   // WeaponFork
};

Weapon::Weapon() = default;

Weapon* Weapon::createByType(std::int32_t type) {
  if (type < 0 || type >= WEAPON_TYPE_COUNT) XAF_FATAL(u"Unknown weapon type.");
  const RuntimeClass* record = RuntimeClassManager::getInstance()->findByID(WEAPON_TYPES[type].classID);
  Weapon* made = record ? record->create<Weapon>() : nullptr;
  // A row whose class is not in the program is the program's own fault.
  if (!made) XAF_FATAL(u"Unknown weapon type.");
  return made;
}

void Weapon::applyType(std::int32_t type) {
  XAF_ASSERT(type >= 0 && type < WEAPON_TYPE_COUNT);
  const TypeRow& row = WEAPON_TYPES[type];
  weaponType = type;
  autoFireInterval = row.autoFireInterval;
  heatPerShot = row.heatPerShot;
}

// ---- the fire decision ----

void Weapon::tick(double time, double dt) {
  if (ServerSideScope side; side.runs()) {
    const bool bWasFiring = bFiring;
    bFiring = false;
    bool bShot = false;
    float cost = heatPerShot;
    PlayerRecord* player = getPlayer();
    PlayerObject* ship = getShip();
    const bool bMayFire = ship && ship->state == PlayerObject::STATE_ALIVE && !ship->bOverheated;
    if (bMayFire && player->controls.bFire) {
      if (!bWasFiring) {
        // A new press fires once the re-press interval has passed since the last shot, at half cost;
        // until then it is tried again every tick.
        if (time >= lastShotTime + rePressInterval) {
          bFiring = true;
          holdTime = 0.0;
          bShot = true;
          cost *= 0.5f;
        }
      } else {
        // Held fire counts whole ticks from the last shot: the hold time restarts at 0 and is not
        // reduced by the interval.
        bFiring = true;
        holdTime += dt;
        if (holdTime >= autoFireInterval) bShot = true;
      }
    }
    if (bWasFiring && !bFiring) onFireStop();
    if (!bWasFiring && bFiring) onFireStart();
    if (bShot) {
      ship->setHeat(ship->heat - cost);
      fire();
      lastShotTime = time;
      holdTime = 0.0;
    }
  }
  XafBase::tick(time, dt);
}

void Weapon::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  packet.doInt(powerLevel);
  packet.doFloat16(heatPerShot);
}

void Weapon::fire() {
  if (PlayerObject* ship = getShip()) fireAt(ship->position);
}

void Weapon::local_setPowerLevel(std::int32_t level) {
  powerLevel = level;
  if (ServerSideScope side; side.runs() && level > 0 && THEROLE && THEROLE->gameType == NetRole::GAME_LOCAL)
    SessionRoot::profiles().setLastPowerLevel(level);
}

// ---- remote calls ----

void Weapon::construct(XafBase* newOwner) { WeaponConstructRpc(this, newOwner).send(); }

void Weapon::fireAt(const Vector3f& position) { WeaponFireRpc(this, position).send(); }

void Weapon::setPowerLevel(std::int32_t level) { WeaponSetPowerLevelRpc(this, level).send(); }

void Weapon::local_construct(XafBase* newOwner) {
  setOwner(newOwner);
  setPowerLevel(0);
}

// ---- other operations ----

PlayerRecord* Weapon::getPlayer() {
  PlayerRecord* player = getOwnerRecord();
  XAF_ASSERT(player != NULL);
  return player;
}

PlayerObject* Weapon::getShip() { return dynamic_cast<PlayerObject*>(getPlayer()->ship.get()); }

void Weapon::playFireSound(const char16_t* name, const Vector3f& position, float pitch) {
  if (ClientSideScope side; !side.runs()) return;
  Sound* sound = findSound(name);
  playPositionalSound(sound, position, pitch, pitch);
}
