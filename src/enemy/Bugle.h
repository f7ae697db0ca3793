#pragma once
// A bugle that follows its Navigator facing left or right and keeps sounding a warning and then
// firing a green laser beam along its facing, as long as the screen is wide. The beam is one hit
// test on the server at the moment it fires: the first ship in its way takes the damage.
//
// Its cycle is the object's state, counted on the server and relayed to every machine:
//
//   (first delay) → 1 warning: a flare over the bugle and a beep → 0.5 s → 2 fire: the beam
//   → (beam interval) → 1 warning → ...
//
// The wave builders make it in a body that runs on every machine:
//
//   createObject<Bugle>(nullptr, -1, 2.0, 3.0);   // facing left (mirrored); first warning after 2 s, beams 3 s apart

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"

class CollisionCircle;

class Bugle : public Enemy {
  XAF_DECLARE_CLASS(Bugle)

 public:
  // The states of the cycle.
  static constexpr std::int32_t STATE_WARNING = 1;
  static constexpr std::int32_t STATE_FIRE = 2;
  // From the warning to the beam, seconds.
  static constexpr double WARNING_TIME = 0.5;
  // The mouth, in the bugle's own space (mirrored with it).
  static constexpr float MOUTH_X = 48.0f;
  static constexpr float MOUTH_Y = -15.0f;
  // The warning flare stands this high over the bugle.
  static constexpr float FLARE_HEIGHT = 58.0f;
  // What a beam does to the ship it hits.
  static constexpr std::int32_t BEAM_DAMAGE = 100;
  // Ricochets of one bugle stay this many seconds of game time apart.
  static constexpr double RICOCHET_SPACING = 0.5;

  // The beam as long as the screen is wide, 15000 points, a carried atom, the sprite "bugle:0".
  Bugle();

  // --- operations replaced ---
  // Placed by its Navigator, the warning flare kept over it, then the enemy's tick (the cycle).
  void tick(double time, double dt) override;
  // The enemy's fields, the state, the side and the beam interval. A peer's side other than 1 or
  // -1 is malformed.
  void serializeFields(Packet& packet) override;
  // The circles listed; mirrored when facing left.
  void netPostReplicate() override;
  // Warning: (client side) the flare and the beep, and the beam after WARNING_TIME. Fire: (server
  // side) the attack, and the next warning after the beam interval.
  void local_onStateChange() override;
  // A ricochet (client side) for a hit that is not fatal, at most every RICOCHET_SPACING.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // The enemy's death, then (client side) red sparks and a small explosion's sound.
  void local_onDeath(GameObject* killer) override;
  // The beam from the mouth: the server hits the first ship in its way; (client side) the green
  // flash behind the enemies and its zap.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  // side 1 (facing right) or -1 (facing left); the delays in seconds.
  void construct(std::int32_t side, double firstDelay, double interval);
  // Server side: the ship of the circle takes the beam.
  void beamHit(CollisionCircle* circle);
  // Bodies.
  void local_construct(std::int32_t side, double firstDelay, double interval);
  void local_beamHit(CollisionCircle* circle);

  // --- other operations ---
  static bool isValidSide(std::int32_t value) { return value == 1 || value == -1; }
  // The mouth through the world transform: where the beam starts.
  Vector3f getMouth() const;

  // --- fields, in their documented order ---
  float beamLength;               // the screen's width when made
  double lastRicochetTime = 0.0;  // game time of the last ricochet
  std::int32_t side = 0;          // 1 facing right (direction 0), -1 facing left (direction pi, mirrored)
  double beamInterval = 0.0;      // seconds from a beam to the next warning
};
