#pragma once
// The base of the ship's seven primary weapons. A ship holds exactly one weapon (PlayerObject::weapon),
// ticks and draws it; the weapon is in no child list. On the server the weapon decides when the ship
// fires: fire held on the owner's record, the ship alive and not overheated, the re-press and
// auto-fire timing, the heat of each shot. Firing itself is a remote call whose body (local_fire) runs
// on every machine, so every machine creates the same shots in the same order.
//
// A weapon class joins in three steps:
//   1. its row in WEAPON_TYPES (Weapon.cpp) names its registered class ID, auto-fire interval and
//      heat per shot;
//   2. its source registers it under that ID:
//        XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponNeutron, Weapon, 0x04ad0335)
//   3. its constructor applies the row:  WeaponNeutron::WeaponNeutron() { applyType(WEAPON_NEUTRON); }
// and overrides the hooks it needs: local_fire (the shot pattern), fire (a weapon that does not fire
// through the fire call), onFireStart / onFireStop (the edges of held fire), local_setPowerLevel
// (calling Weapon::local_setPowerLevel first) for a weapon that rebuilds persistent shots.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/GameObject.h"

class Packet;
class PlayerObject;
class PlayerRecord;

// The value of Weapon::weaponType, given to Weapon::createByType and PlayerObject::installWeapon. The
// names of 0 to 6 are the texts of WEAPONNAME0 to WEAPONNAME6.
enum WeaponType : std::int32_t {
  WEAPON_DEFAULT = 0,
  WEAPON_NEUTRON = 1,
  WEAPON_LASER = 2,
  WEAPON_GATLING = 3,
  WEAPON_LIGHTNING = 4,
  WEAPON_PLASMA = 5,
  WEAPON_FORK = 6,
  WEAPON_NONE = 7,  // a bare Weapon; nothing is created for it
  WEAPON_TYPE_COUNT = 7,
};

class Weapon : public GameObject {
  XAF_DECLARE_CLASS(Weapon)

 public:
  // One row of the weapon table.
  struct TypeRow {
    std::uint32_t classID;    // the registered class of the type
    double autoFireInterval;  // seconds of held fire between two shots
    float heatPerShot;
  };
  // The table, indexed by WeaponType 0 to 6.
  static const TypeRow WEAPON_TYPES[WEAPON_TYPE_COUNT];

  // Type none, auto-fire 1 s, re-press 0.1 s, no heat per shot, power level -1.
  Weapon();

  // A new, unregistered weapon of the type 0 to 6; any other type ends the program ("Unknown weapon
  // type.").
  static Weapon* createByType(std::int32_t type);

  // --- operations replaced ---
  // On the server: the fire decision of this tick (below); then the state machine and the children.
  void tick(double time, double dt) override;
  // GameObject's fields, powerLevel (signed varint), heatPerShot (16-bit float).
  void serializeFields(Packet& packet) override;

  // --- appended virtual operations, in their documented order ---
  // Server: one shot the tick has paid for. The base fires at the position of the owner's ship.
  virtual void fire();
  // Server: fire starts being honoured, and stops (release, overheat, the ship leaving its alive
  // state). Both come before the shot of the same tick.
  virtual void onFireStart() {}
  virtual void onFireStop() {}
  // Every machine, the body of the fire call: the shots of the power level at the position.
  virtual void local_fire(const Vector3f& /*position*/) {}
  // Every machine, the body of the power-level call: stores the level; on the server of a solo game
  // a level above 0 becomes the profile's last power level. Overrides call it first.
  virtual void local_setPowerLevel(std::int32_t level);

  // --- remote calls on every machine ---
  // The owner (the ship's player record), then the power level 0.
  void construct(XafBase* newOwner);
  // local_fire at (x, y, 0); x and y travel as 16-bit floats, the sender keeps its own.
  void fireAt(const Vector3f& position);
  void setPowerLevel(std::int32_t level);
  // Body of construct.
  void local_construct(XafBase* newOwner);

  // --- other operations ---
  // Sets weaponType, autoFireInterval and heatPerShot from the type's row.
  void applyType(std::int32_t type);
  // The owner as a player record; ends the program when there is none.
  PlayerRecord* getPlayer();
  // The player's ship; null when it has none.
  PlayerObject* getShip();
  // Clients: the named sound at the position, at the frequency factor.
  void playFireSound(const char16_t* name, const Vector3f& position, float pitch);

  // --- fields, in their documented order ---
  std::int32_t weaponType = WEAPON_NONE;
  double autoFireInterval = 1.0;  // seconds
  double rePressInterval = 0.1;   // since the last shot, before a new press fires
  double lastShotTime = 0.0;      // tick time of the last shot
  double holdTime = 0.0;          // held fire since the last shot
  float heatPerShot = 0.0f;
  bool bFiring = false;  // the server honours fire
  std::int32_t powerLevel = -1;
};
