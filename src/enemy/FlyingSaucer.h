#pragma once
// An animated flying saucer in four sizes that follows its Navigator and drops bursts of zigzag
// shots straight down: one burst a second, of one to three shots by planet. Its engine hums once,
// the first time it comes into view; it dies in a burst of red sparks.
//
// The wave builders make it in a body that runs on every machine:
//
//   createObject<FlyingSaucer>(nullptr, 2);   // the size variant 0 to 3: health, circle and scale
//
// Post-replicate sets its burst length by planet and its points by size.

#include <array>
#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"

class Texture;

class FlyingSaucer : public Enemy {
  XAF_DECLARE_CLASS(FlyingSaucer)

 public:
  static constexpr std::int32_t VARIANT_COUNT = 4;
  // By variant: the sprite's scale (the circle's radius is CIRCLE_RADIUS times it), the health on
  // the first planets (every later planet adds HEALTH_PER_PLANET) and the base points.
  static constexpr std::array<float, VARIANT_COUNT> SCALES = {0.5f, 0.75f, 1.0f, 1.5f};
  static constexpr std::array<std::int32_t, VARIANT_COUNT> HEALTHS = {100, 200, 300, 400};
  static constexpr std::array<std::int32_t, VARIANT_COUNT> POINTS = {3000, 4000, 5000, 6000};
  static constexpr float CIRCLE_RADIUS = 18.0f;
  static constexpr std::int32_t HEALTH_PER_PLANET = 100;

  // A burst every second, shots a quarter of a second apart; the carried atom, gift and coins;
  // the animation at a random phase.
  FlyingSaucer();

  // --- operations replaced ---
  // The Navigator; then (client side) the animation and, the first time it is in view, the
  // engine's hum; then the enemy's tick.
  void tick(double time, double dt) override;
  // The enemy's fields and the variant. A peer's variant outside 0 to 3 is malformed.
  void serializeFields(Packet& packet) override;
  // The circles listed, the burst length by planet and the points by variant.
  void netPostReplicate() override;
  // The enemy's death, then (client side) red sparks and a small explosion's sound.
  void local_onDeath(GameObject* killer) override;
  // A zigzag shot straight down from the position, made on every machine; its zap.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  // variant 0 to 3; anything else is the program's own fault.
  void construct(std::int32_t variant);
  // Body.
  void local_construct(std::int32_t variant);

  // --- other operations ---
  static bool isValidVariant(std::int32_t value) { return value >= 0 && value < VARIANT_COUNT; }
  // The health of the variant on the planet (0 to 12).
  static std::int32_t healthOn(std::int32_t variant, std::int32_t planet);
  // Shots in a burst on the planet: 1, 2 from planet 5, 3 from planet 10.
  static std::int32_t burstOn(std::int32_t planet);

  // --- fields, in their documented order ---
  float shotSpeed = 256.0f;    // units per second
  bool bEnginePending = true;  // the hum has not played yet
  std::int32_t variant = 0;
  Texture* frames;       // "flyingSaucer"; its last frame is never shown
  float animationPhase;  // [0, 1), two cycles a second
};
