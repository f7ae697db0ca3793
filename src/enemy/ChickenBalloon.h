#pragma once
// A chicken hanging under a bunch of balloons. Each kill pops one balloon and refills the health;
// once the last one is gone (stage MAXSTAGE) the chicken lets go, spins and falls off the bottom of
// the screen, and only a kill then, or one overwhelming hit at any stage, is its real death. It
// swings gently, bounces when hit and drops eggs at every stage.
//
// The wave builders make it in a body that runs on every machine:
//
//   createObject<ChickenBalloon>(nullptr, 2);   // two balloons popped already; health by planet
//
// Its construct gives it one circle; post-replicate, its attack pauses, points and the stage's frame.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"
#include "render/InterpolatedValue.h"

class ChickenBalloon : public Enemy {
  XAF_DECLARE_CLASS(ChickenBalloon)

 public:
  // The stage with every balloon gone: the chicken falls. Its frame is the last of "chickenBalloon".
  static constexpr std::int32_t MAXSTAGE = 5;
  // A hit that leaves the health at this or below kills at once, balloons or not.
  static constexpr std::int32_t OVERKILL_HEALTH = -1000;
  // Hit sounds of one chicken stay this many seconds of game time apart.
  static constexpr double PLUCK_SPACING = 0.5;

  // The first frame of "chickenBalloon" and the carried food.
  ChickenBalloon();

  // --- operations replaced ---
  // The Navigator, the position with the bounce, the swing (a spin once falling), then the enemy's
  // tick.
  void tick(double time, double dt) override;
  // The enemy's fields, the stage and the swing. A peer's stage outside 0 to MAXSTAGE is malformed.
  void serializeFields(Packet& packet) override;
  // The circles listed, the attack pauses, the points by planet and the stage's frame.
  void netPostReplicate() override;
  // A bounce and, with balloons left, at most every PLUCK_SPACING a pluck.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // With balloons left and no overkill only a balloon pops; otherwise the enemy's death, then
  // (client side) smoke, a feather with detail high, and a cry.
  void local_onDeath(GameObject* killer) override;
  // An egg straight down below the chicken, its speed a shared draw; the drop's sound.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  // startingStage 0 to MAXSTAGE - 1; anything else is the program's own fault.
  void construct(std::int32_t startingStage);
  // Sent from the construct and death bodies only, so it runs on each machine by itself.
  void setEnemyStage(std::int32_t value);
  // Bodies.
  void local_construct(std::int32_t startingStage);
  // The stage, its health and frame; at MAXSTAGE the steps are cleared and the server sends the fall.
  void local_setEnemyStage(std::int32_t value);

  // --- other operations ---
  // The sprite shows the stage's frame of "chickenBalloon".
  void updateSkin();
  // The health of every stage on the planet (0 to 12).
  static std::int32_t healthOn(std::int32_t planet);
  static bool isValidStartingStage(std::int32_t value) { return value >= 0 && value < MAXSTAGE; }
  static bool isValidStage(std::int32_t value) { return value >= 0 && value <= MAXSTAGE; }

  // --- fields, in their documented order ---
  std::int32_t stage = 0;      // balloons popped, 0 to MAXSTAGE
  float swingPhase = 0.0f;     // radians, [0, 2 pi)
  double lastPluckTime = 0.0;  // game time of the last pluck
  InterpolatedValue bounce;    // added to the height; each machine's own
};
