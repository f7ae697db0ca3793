#pragma once
// Interface for a later folder: session/PlayerInfo implements it.
// One player's record in a session, as the game objects see it: who the player is, the ship, the
// counters, and the controls the server last received. The session's PlayerInfo derives from it
// and keeps every copy equal through its remote calls; game code here only reads the fields and
// calls the senders, from server-side code or from bodies that already run on every machine.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "core/XafBase.h"
#include "player/PlayerControls.h"

class PlayerRecord : public XafBase {
 public:
  // The bonuses of giveBonus.
  enum BonusType : std::int32_t {
    BONUS_PECKING_ORDER = 0,  // an enemy group killed in order; count = members
    BONUS_EXTRA_LIFE = 1,
    BONUS_EXTRA_MISSILE = 2,
    BONUS_MAX_POWER = 3,
    BONUS_WEAPON_SWITCH = 4,  // count = weapon type
    BONUS_FIREPOWER = 5,      // count = new power level
    BONUS_MULTIKILL = 6,      // count = kills
    BONUS_CHARITY = 7,
    BONUS_SUPER_SIZE = 8,
    BONUS_CLEAN_SWEEP = 9,
    BONUS_EARLY_BIRD = 10,
    BONUS_CAREER_MEDALS = 11,  // count = medals
  };

  // --- senders: each runs its body on the server and on every client ---
  virtual void addScore(std::int32_t points) = 0;
  virtual void giveBonus(std::int32_t type, std::int32_t count) = 0;
  virtual void setFood(std::int32_t n) = 0;
  virtual void setLives(std::int32_t n) = 0;
  virtual void setMissiles(std::int32_t n) = 0;
  // On every machine, from an enemy's death right after its points were credited to this player and
  // before the kill is counted: extends the multikill, and gives the Early bird for a wave's first
  // kill in its first seconds.
  virtual void registerKill() = 0;

  // The colour of a player ID from 0 to 3; any other ID fails its assertion.
  static UColor playerID2color(std::int32_t playerID);
  UColor getColor() const { return playerID2color(playerID); }

  // --- fields, in their documented order ---
  std::int32_t hostID = 0;    // host ID of the owning connection
  WatchedPointer ship{this};  // the player's ship; null once it is destroyed
  UString name;
  std::int32_t playerID = 0;  // 0 to 3, unique in the session
  std::int32_t score = 0;
  std::int32_t lives = 5;
  std::int32_t food = 0;  // food eaten toward the next missile
  std::int32_t missiles = 0;
  std::int32_t nextExtraLife = 0;  // score of the next extra life
  std::int32_t extraLifeStep = 0;
  float ping = 0.0f;  // round-trip time of the player's connection, seconds
  bool bOut = false;  // no lives left; never cleared
  bool bControlsConsumed = false;
  // --- the input, relay and prediction state ---
  PlayerControls controls;  // server: the controls as last received
  Vector3f lagTarget;       // owning client: the target the server applied a round trip ago
  Vector3f lagVelocity;
  float steerX = 0.0f;
  float steerY = 0.0f;
  Vector3f remotePointer;  // the pointer as the server relays it
  bool bPointerSteering = true;
  std::int32_t pointerOffsetY = 0;
  std::int32_t lastControlsFrame = 0;
  bool bPrevFire = false;
  bool bPrevMissile = false;
  XafBase targetHistory;  // owning client: the targets sent, oldest first
  Vector3f localPointer;
  Vector3f localTarget;
  Vector3f keyVelocity;
  bool bFireLatch = false;
  bool bMissileLatch = false;
  std::int32_t keyLatch = 0;
  std::int32_t charLatch = 0;
  float maxSpeed = 512.0f;
  double lastKillTime = 0.0;
  std::int32_t multikillCount = 0;
};
