#pragma once
// The base of every hostile object and of the formation groups: a game object with hit points, a
// Navigator that moves it, an attack timer that makes it fire in bursts at random pauses, and a
// holder of the pickups it releases when it dies.
//
// The server decides the attacks, the removal at the end of a path and the carried pickups; damage
// and deaths run on every machine, reached from remote-call bodies, so every machine subtracts the
// same damage and credits the same killer. A subclass's construct body, run on every machine:
//
//   void Chick::local_construct() {
//     Enemy::local_construct();     // the Navigator and the carried holder, in that order
//     setHealth(30);                // inside the body: runs here only, on every machine
//   }
//
// and its tick places it from its Navigator before the base's:
//
//   navigator->tick(time, dt);
//   setPlacement(nullptr, &navigator->outPosition, &turn, nullptr);
//   Enemy::tick(time, dt);

#include <array>
#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "enemy/NavigatorHolder.h"
#include "player/GameObject.h"

class CollisionCircle;
class Group;
class Navigator;
class Packet;

class Enemy : public GameObject, public NavigatorHolder {
  XAF_DECLARE_CLASS(Enemy)

 public:
  // The kinds of carried pickups, the index into carriedChance and carriedCount.
  static constexpr int CARRIED_KINDS = 11;
  enum CarriedKind : std::int32_t {
    CARRIED_ATOM = 0,
    CARRIED_GIFT = 1,
    CARRIED_FOOD_1 = 2,  // food of type 1
    CARRIED_NOTHING = 3,
    CARRIED_COIN_2 = 4,  // a coin of type 2
    CARRIED_COIN_RANDOM = 5,
    CARRIED_FOOD_8 = 6,
    CARRIED_FOOD_7 = 7,
    CARRIED_FOOD_6 = 8,
    CARRIED_FOOD_2_TO_5 = 9,  // food of a random type from 2 to 5
    CARRIED_FOOD_0 = 10,
  };
  // Debug level bit: the debug skin, the Navigator's path and the health figure.
  static constexpr std::int32_t DEBUG_DRAW_BIT = 0x100;
  // Damage-type factors of the resist and weak masks.
  static constexpr float RESIST_FACTOR = 0.85f;
  static constexpr float WEAK_FACTOR = 1.25f;

  // Placed out of sight at (0, -1024, 0); the debug skin in the engine's debug mode.
  Enemy();
  // The carried holder (with any pickups in it) and the Navigator go through their netDelete.
  ~Enemy() override;

  // --- operations replaced ---
  // Server side: removal once a path marked bRemoveWhenDone is done, then the attack timer; then
  // the state machine and the children on every machine.
  void tick(double time, double dt) override;
  // The game object's drawing; in debug mode also the Navigator's path and the health figure.
  void render() override;
  // The game object's fields, carried, navigator, health. A peer's navigator must be a Navigator
  // and its carried holder a plain object, both outside the tree.
  void serializeFields(Packet& packet) override;
  // The carried holder and the Navigator.
  int listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const override;
  // The enemy's circles join the controller's enemy circles, which player shots test.
  void netPostReplicate() override;
  // Scales the damage by circle, masks, difficulty and players, truncates it and subtracts it; at
  // zero health the death follows. An enemy without health takes nothing. Returns the damage done.
  std::int32_t takeDamage(GameObject* source, std::int32_t damage, std::int32_t damageBits, Vector3f position,
                          CollisionCircle* circle) override;

  // --- NavigatorHolder ---
  Navigator* getNavigator() const override;

  // --- virtual operations every enemy inherits, in their documented order ---
  // Hit effects of a subclass; the base draws none.
  virtual void local_onHit(float /*x*/, float /*y*/, float /*z*/, bool /*bFatal*/) {}
  // The group told and the enemy removed (server), the killer's player credited, the kill counted.
  virtual void local_onDeath(GameObject* killer);
  // A subclass fires; the base does nothing.
  virtual void local_attack(const Vector3f& /*position*/, std::int32_t /*kind*/) {}
  // Server: the carried pickups move into the controller's pickup layer, in the order they were
  // made.
  virtual void releaseCarried();
  // Server: rolls the carried table (the enemy's own generator) and makes the pickups it gives
  // into the carried holder, kind by kind.
  void server_calcCarried();
  // The highest weapon type a carried gift may hold on the planet.
  static std::int32_t giftLimit(std::int32_t planet, bool bForkUnlocked);

  // --- remote calls on every machine ---
  void addCarried(XafBase* pickup);
  void setHealth(std::int32_t value);
  void onHit(const Vector3f& position, bool bFatal);
  void onDeath(GameObject* killer);
  void attack(const Vector3f& position, std::int32_t kind);
  // Bodies. local_construct makes and registers the Navigator, then the carried holder, and counts
  // the enemy as spawned; it needs a role that takes new objects.
  void local_construct();
  void local_addCarried(XafBase* pickup);
  void local_setHealth(std::int32_t value);

  // --- other operations ---
  // The group whose formation the enemy flies in: what its Navigator follows, when a group.
  Group* getGroup() const;
  // The damage after the circle, masks, difficulty and player count, before truncation.
  static float scaleDamage(std::int32_t damage, float circleMultiplier, std::int32_t damageBits, std::int32_t immune,
                           std::int32_t resist, std::int32_t weak, std::int32_t difficulty, std::int32_t players);

  // --- fields, in their documented order ---
  // Made by local_construct and deleted with the enemy. Watched, so a peer deleting it leaves no
  // dangling pointer.
  WatchedPointerTo<Navigator> navigator;
  bool bCountsAsEnemy = true;  // false for groups: not counted as spawned or killed
  std::int32_t health = 0;
  // --- server side: the attack timer (seconds; attacks are off while attackIntervalMin <= 0) ---
  double attackIntervalMin = 0.0;
  double attackIntervalMax = 0.0;
  double attackFirstDelay = 0.0;  // <= 0: the first pause is random too
  std::int32_t burstCount = 1;
  double burstInterval = 0.0;
  // --- server side: the pickups the enemy may carry, by kind ---
  std::array<float, CARRIED_KINDS> carriedChance{};
  std::array<std::int32_t, CARRIED_KINDS> carriedCount{};
  double nextAttackTime = 0.0;  // absolute; 0 = not yet scheduled
  std::int32_t burstCounter = 0;
  // A plain holder whose children are the carried pickups; made by local_construct.
  WatchedPointer carried;

 private:
  // attackIntervalMin plus a local draw of the span, in single precision.
  double randomAttackPause() const;
  // Server: one item of the kind, made at the enemy's position and parked in the carried holder.
  void server_makeCarried(int kind, std::int32_t players);
  // The red "-%d" over the hit, on clients of a solo game with the damage indicator on.
  void showDamage(const Vector3f& position, std::int32_t damage);
};
