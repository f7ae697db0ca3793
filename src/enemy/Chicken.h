#pragma once
// The plain flying chicken, the most common enemy of the waves: a body in one of 25 skins with
// flapping wings, a bob and squash once per wing beat, blinking eyes, a jolt and a cluck when hit,
// smoke, a feather and a cry when killed, and an egg dropped now and then. Its Navigator flies it,
// usually as a member of a formation group.
//
// The builders make it in a body that runs on every machine:
//
//   auto* chicken = createObject<Chicken>(nullptr);   // health, skin, wing beat, circle, points, carried table
//   chicken->setBanking(true);
//   chicken->setSkin(7);
//
// One chicken in 200 (a shared draw) is the special chicken: the golden skin 24, which no later
// skin replaces, and three coins of type 2 among what it carries.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"
#include "render/InterpolatedValue.h"
#include "render/Renderable.h"

class Texture;

class Chicken : public Enemy {
  XAF_DECLARE_CLASS(Chicken)

 public:
  static constexpr std::int32_t SKIN_COUNT = 25;
  // The skin of the special chicken, which setSkin never changes.
  static constexpr std::int32_t STICKY_SKIN = 24;
  // One chicken in this many is the special one.
  static constexpr std::uint32_t SPECIAL_ODDS = 200;
  // Hit and death sounds of one chicken stay this many seconds of game time apart.
  static constexpr double PLUCK_SPACING = 0.5;

  // The blink length and the wing beat from the local generator (the construct body replaces the
  // wing beat with a shared draw); the wing frames of "chickenWings"; the eyes "chickenBlink:0".
  Chicken();

  // --- operations replaced ---
  // The Navigator, the wing beat, the body placed with its bob, tilt and squash, the wings (client
  // side), the blink timer, the hit jolt, then the enemy's tick.
  void tick(double time, double dt) override;
  // The wings, the enemy's drawing, then the shut eyes while the blink lasts (detail high only).
  void render() override;
  // The enemy's fields, the skin and bBanking. A peer's skin outside 0 to 24 is malformed.
  void serializeFields(Packet& packet) override;
  // The circles listed, the attack pauses, the points and the carried table by planet and
  // progress, and the body's skin.
  void netPostReplicate() override;
  // A jolt upwards and, at most every half second, a cluck; nothing for a fatal hit.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // The enemy's death, then (client side) smoke, a feather with detail high, and a cry.
  void local_onDeath(GameObject* killer) override;
  // An egg straight down below the body, its speed a shared draw; the drop's sound.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  void construct();
  // The body's skin, 0 to 24; the special chicken keeps its own.
  void setSkin(std::int32_t value);
  using Renderable::setSkin;
  void setBanking(bool flag);
  // Bodies.
  void local_construct();
  void local_setSkin(std::int32_t value);
  void local_setBanking(bool flag) { bBanking = flag; }

  // --- other operations ---
  // The body shows "chickenBody:<skin>"; a skin outside 0 to 24 is the program's own fault.
  void updateSkinEnum();
  // The health, points and skin of a chicken on the planet (0 to 12).
  static std::int32_t healthOn(std::int32_t planet);
  static std::int32_t pointsOn(std::int32_t planet);
  static std::int32_t skinOn(std::int32_t planet);
  static bool isValidSkin(std::int32_t value) { return value >= 0 && value < SKIN_COUNT; }

  // --- what the chickens of other kinds share (in a body on every machine) ---
  // An egg falling straight down from drop below the point, its speed a shared draw by the
  // progress; the drop's sound.
  static void layEgg(GameObject& layer, const Vector3f& where, float drop);
  // One of the six plucks at the point, unless one played within PLUCK_SPACING of game time.
  static void pluck(GameObject& bird, double& lastPluck, const Vector3f& where);
  // Client side: count puffs of smoke, a feather with detail high, and one of the six cries.
  static void showDeath(GameObject& bird, std::int32_t smokeCount);

  // --- fields, in their documented order ---
  float bodyScale = 1.0f;  // body and wings; the circle's radius is 16 times this
  float flapRate = 1.0f;   // wing beats per second
  float blinkDuration;     // seconds per blink cycle with the eyes shut
  std::int32_t skin = 0;
  bool bBanking = false;        // upright and only tilting, instead of turning with the path
  double lastPluckTime = 0.0;   // game time of the last cluck
  float flapPhase;              // [0, 1)
  Texture* wingsSkin;           // its skins are the wing poses
  InterpolatedValue hitOffset;  // extra height after a hit
  Renderable wings;             // drawn behind the body
  Renderable blink;             // the shut eyes, drawn over the body
  double blinkTimer = 0.0;      // left in the current blink cycle
};
