#pragma once
// The flying-saucer boss, base of BossUfoA to BossUfoD: a formation whose members are its
// tentacles (UfoTentacle), the gun-carrying arms that hang from it wherever it flies. The base
// gives every saucer its animated body drawn over the arms, three circles, the engine hum panned
// with its position, the curved flight to a random point of the upper screen that also swings the
// arms to the bottom edge, ricochets when hit, and a death that clears every enemy shot.
//
// The variants drive one shared fight cycle through their state changes, each with its own
// Cycle, tentacles and volleys:
//   1 fly:    moveToRandomPoint, the engine's pitch rises; settle after the flight
//   2 settle: the volley count restarts, the server aims (speed 1), the pitch falls; fire after 1 s
//   3 fire:   the server fires the volley, the count grows
//   4 re-aim: while volleys remain, the server aims (speed 3) and fires again; else fly at once
//
// Each variant's numbers (its health, points, Cycle and tentacles) are its row of the table in
// BossUfo.cpp; its own aims and volleys are its aimTentacles and fireTentacles. Every variant
// declares the same members: serializeFields, the enemy's fields, the state machine's, volley,
// the tentacles t0 first (serializeCycle); local_onStateChange, the fight cycle's step (runCycle);
// its own construct call, whose body builds the saucer, its health and its tentacles, and flies
// first after a second (constructVariant).
//
// The boss wave builds a variant on every machine:
//
//   waveGroup->addMember(createObject<BossUfoA>(nullptr));  // health, circles, the tentacles, state 1 after 1 s

#include <cstdint>
#include <deque>
#include <functional>

#include "core/RuntimeClass.h"
#include "core/UColor.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "enemy/Group.h"
#include "enemy/boss/UfoTentacle.h"
#include "render/Renderable.h"
#include "runtime/SoundChannel.h"

class Packet;
class SpriteBurst;
class Texture;

class BossUfo : public Group {
  XAF_DECLARE_CLASS(BossUfo)

 public:
  // The states of the fight cycle.
  enum State : std::int32_t { STATE_WAIT = 0, STATE_FLY = 1, STATE_SETTLE = 2, STATE_FIRE = 3, STATE_REAIM = 4 };
  // How one variant runs the cycle.
  struct Cycle {
    float flightSpeed;  // progress per second of the flight
    double flightTime;  // fly to settle
    double fireToReaim;
    double reaimToFire;
    std::int32_t volleys;  // per cycle
  };
  // Where a variant's tentacle hangs, in creation order, and its index in `tentacles`.
  struct TentacleLayout {
    UfoTentacle* (*make)();
    Vector3f offset;
    float angle;  // baseAngle
    bool bFirstArmSkin;
    std::int32_t index;
  };
  // The variants, BossUfoA to D.
  enum Variant : std::int32_t { VARIANT_A = 0, VARIANT_B = 1, VARIANT_C = 2, VARIANT_D = 3 };
  // A variant's row of the table.
  struct VariantNumbers {
    std::int32_t health;
    std::int32_t points;
    Cycle cycle;
    const TentacleLayout* layout;  // in creation order
    std::int32_t tentacles;        // the layout's length
  };
  static constexpr std::int32_t WEAK_MASK = DAMAGE_LIGHTNING | DAMAGE_NEUTRON | DAMAGE_FORK;
  static constexpr std::int32_t CARRIED_COINS = 15;
  // Body cycles per second.
  static constexpr float ANIMATION_RATE = 4.0f;
  // The engine's pitch in flight and at rest, with the time of each slide.
  static constexpr float FLIGHT_PITCH = 1.4f;
  static constexpr float FLIGHT_PITCH_SLIDE = 1.0f;
  static constexpr float REST_PITCH = 1.0f;
  static constexpr float REST_PITCH_SLIDE = 0.25f;
  // The aim speeds of the first volley and of the later ones.
  static constexpr double SETTLE_AIM_SPEED = 1.0;
  static constexpr double REAIM_SPEED = 3.0;
  static constexpr double SETTLE_TIME = 1.0;
  static constexpr double FIRST_FLIGHT_DELAY = 1.0;

  // A saucer that stays when it has no members and counts as an enemy, weak to lightning,
  // neutron, plasma and fork shots, carrying an atom and 15 coins; its engine voice and body frames.
  explicit BossUfo(std::int32_t tentacleCount = 0);
  // The same with the variant's points and empty tentacle pointers.
  explicit BossUfo(Variant variant);
  // The engine stops at once; the tentacles go with the children.
  ~BossUfo() override;

  // --- operations replaced ---
  // The group's tick; on clients the body's frame and placement and the engine's pan.
  void tick(double time, double dt) override;
  // The enemy's drawing (the tentacles among the children), then the body over them.
  void render() override;
  // A ricochet, at most every half second, for a hit that is not fatal.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // The enemy's death, every enemy shot removed, then (client side) the explosion and the shake.
  void local_onDeath(GameObject* killer) override;

  // --- remote call bodies ---
  // Every machine, from a variant's construct body before it builds its tentacles.
  void local_construct();

  // --- shared code (every machine, in the same order) ---
  // A curved flight at the rate (1 / speed seconds) to a random point of the upper screen; every
  // left arm aims at one random point of the bottom edge, every other arm at another. Draws from
  // NetRandom and registers the motion.
  void moveToRandomPoint(double speed);

  // --- other operations ---
  // The engine's pan for a horizontal position: -1 at the left edge, +1 at the right.
  static float panAt(float x);
  // The screen's size in units (800 × 480 without graphics).
  static std::int32_t screenWidth();
  static std::int32_t screenHeight();
  // A boss's explosion at its position, client side: a smoke burst, a flare burst, the last burst
  // made at the position, "explosionBoss" and a screen shake.
  static void explode(GameObject& boss, UColor smoke, UColor flare,
                      const std::function<SpriteBurst*(const Vector3f&)>& last);

  // --- fields, in their documented order ---
  SoundChannel engineSound;       // "ufoEngine"
  Texture* bodySprite;            // "bossUfo", its skins the body's frames
  float animPhase = 0.0f;         // [0, 1) through the body's frames
  double lastRicochetTime = 0.0;  // game time
  Renderable body;                // drawn over the arms
  // The variant's tentacles t0 .. tN-1; each empties itself when its tentacle goes.
  std::deque<WatchedPointerTo<UfoTentacle>> tentacles;
  std::int32_t volley = 0;  // volleys fired since the last flight

 private:
  const VariantNumbers* numbers = nullptr;  // the variant's row; none for the bare base

 protected:
  // --- the fight cycle, for the variants ---
  // The variant's state change: the step of its cycle for the current state.
  void runCycle();
  // Server side: aims the tentacles for the volley `volley` at the speed.
  virtual void aimTentacles(double /*speed*/) {}
  // Server side: fires the tentacles of the volley `volley`.
  virtual void fireTentacles() {}
  // The construct body of a variant: the base's, its health, its tentacles in the layout's order
  // (each added as a member), and state 1 after a second.
  void constructVariant();
  // The variant's tentacle pointers, t0 .. tN-1.
  std::int32_t tentacleCount() const { return static_cast<std::int32_t>(tentacles.size()); }
  // The variant's fields: the enemy's, the state machine's, volley, the tentacles t0 first. A
  // peer's tentacle of another class is malformed.
  void serializeCycle(Packet& packet);

  // --- aims and fires (server side; an emptied tentacle is skipped) ---
  // The ship of a player drawn with the local generator; null when there is none.
  static GameObject* chooseShip();
  void aimAt(std::int32_t index, const Vector3f& point, double speed);
  // Aims at the ship; nothing without one.
  void aimAtShip(std::int32_t index, const GameObject* ship, double speed, float offsetX = 0.0f);
  // The tentacle fires from its gun along its current aim.
  void fireGun(std::int32_t index);
  // The bottom corners the red beams sweep: (-0.4 W, -H/2) and (0.4 W, -H/2).
  static Vector3f bottomLeft();
  static Vector3f bottomRight();
};
