#pragma once
// The final boss, second form and the game's last enemy: the fried egg that falls out of the
// broken shell. It drops from far above straight through the screen, then races in curved
// two-second dashes between random points of the play area; it has no attack but its ramming.
// As it loses health it shrinks from double size to normal, spins ever faster and its yolk turns
// red; hits make it wobble. The size, spin, colour and wobble are each client's own, computed
// from the replicated health.
//
// The first form's death makes it on every machine:
//
//   createObject<BossYolkB>(GC->enemyLayer);  // health 200000, the fall, one circle

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"
#include "render/Renderable.h"

class BossYolkB : public Enemy {
  XAF_DECLARE_CLASS(BossYolkB)

 public:
  static constexpr std::int32_t FULL_HEALTH = 200000;
  static constexpr std::int32_t POINTS = 1000000;
  // The fall takes 1 / FALL_RATE seconds, each dash 1 / DASH_RATE.
  static constexpr float FALL_RATE = 0.2f;
  static constexpr float DASH_RATE = 0.5f;
  // Dashes end at x in [-DASH_X, DASH_X), y in [-DASH_Y, DASH_Y), with tangents this long.
  static constexpr float DASH_X = 350.0f;
  static constexpr float DASH_Y = 250.0f;
  static constexpr float DASH_TANGENT = 300.0f;
  static constexpr float CIRCLE_ALONG = 15.0f;
  static constexpr float CIRCLE_RADIUS = 120.0f;
  // Bubble sounds of one egg stay this many seconds of game time apart.
  static constexpr double BUBBLE_SPACING = 0.5;
  // The spin gained each tick against the heading's cosine.
  static constexpr float SPIN_STEP = 0.05f;
  // The wobble: its frequency (radians per second) and its depth for the white and for the yolk.
  static constexpr float WOBBLE_FREQUENCY = 16.0f;
  static constexpr float WOBBLE_WHITE = 0.15f;
  static constexpr float WOBBLE_YOLK = 0.07f;

  // The egg white "yolkWhite:0" over the yolk "yolkYolk:0"; 1000000 points, nothing carried.
  BossYolkB();

  // --- operations replaced ---
  // The server queues a dash whenever the queue has run empty; the Navigator places the egg and
  // its yolk; clients size, spin, colour and wobble it; then the enemy's tick.
  void tick(double time, double dt) override;
  // The yolk, then the white over it.
  void render() override;
  // Client side: the wobble (a fatal hit too), and a bubble at most every BUBBLE_SPACING for a hit
  // that is not fatal.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // The enemy's death, then (client side) a shockwave, an egg splat, the sound and the shake. The
  // enemy shots stay.
  void local_onDeath(GameObject* killer) override;

  // --- remote calls on every machine ---
  void construct();
  // Body: the enemy's construct, full health, the fall from 1.5 H to the bottom edge, the circle.
  void local_construct();

  // --- other operations ---
  // The share of maxHealth lost: 0 at full health, 1 at none (0 when maxHealth is 0).
  float damageFraction() const;

  // --- fields, in their documented order ---
  std::int32_t maxHealth = FULL_HEALTH;
  double lastBubbleTime = 0.0;  // game time of the last bubble sound
  float spinSpeed = 0.0f;       // radians per second; client side
  float hitPulse = 0.0f;        // 1 right after a hit, falling by 1 a second; client side
  Renderable yolkPart;          // drawn at the egg's position under the white

 private:
  // Server side: a curved dash from where the Navigator is to a random point.
  void queueDash();
  // Client side: the size, the wobble, the colour and the spin for the step.
  void animate(double time, double dt);
};
