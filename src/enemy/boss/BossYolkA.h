#pragma once
// The final boss, first form: a huge yolk in its shell that slides down from above the screen in
// 10 s until it rests on the top edge, carrying four ray guns that patrol its underside and fire
// wide beams straight down. Its health comes in five bars of 80000: each one broken sends in a
// wave of kamikaze chickens and drops two gifts and two atoms; the last one blows the shell open
// and lets the second form out.
//
// The yolk is a formation whose members are its guns. The boss wave makes it on every machine:
//
//   waveGroup->addMember(createObject<BossYolkA>(nullptr));  // the descent, stage 0, one circle, four guns

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Group.h"

class BossYolkA : public Group {
  XAF_DECLARE_CLASS(BossYolkA)

 public:
  // The last stage: its bar is the last one.
  static constexpr std::int32_t LAST_STAGE = 4;
  static constexpr std::int32_t BAR_HEALTH = 80000;
  static constexpr std::int32_t POINTS = 1000000;
  static constexpr std::int32_t COINS = 30;
  // The shell's circle, this far up from the yolk's position (in its own space), of this radius.
  static constexpr float CIRCLE_UP = 750.0f;
  static constexpr float CIRCLE_RADIUS = 750.0f;
  // The guns' patrol intervals as shares of the half screen width, left to right.
  struct GunRange {
    float from, to;
  };
  static constexpr GunRange GUN_RANGES[4] = {{-0.9f, -0.5f}, {-0.45f, -0.05f}, {0.05f, 0.45f}, {0.45f, 0.9f}};
  // Crack sounds of one yolk stay this many seconds of game time apart.
  static constexpr double CRACK_SPACING = 0.5;

  // A formation that stays when empty and counts as an enemy: "yolkSurface:0", 1000000 points and
  // 30 coins of random types carried; it never fires.
  BossYolkA();

  // --- operations replaced ---
  // The enemy's fields, then bossStage (signed varint); not the group's. A peer's stage outside 0
  // to LAST_STAGE is malformed.
  void serializeFields(Packet& packet) override;
  // Client side: a crack at most every CRACK_SPACING, none for the hit that breaks a bar.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // Before the last stage: the next stage, nothing else. At the last: four atoms, the second form,
  // the enemy's death (points, coins, the guns going with the yolk), then (client side) the
  // explosion. The enemy shots stay.
  void local_onDeath(GameObject* killer) override;
  // The formation's tick, noting the frame and its time and step for the second form.
  void tick(double time, double dt) override;

  // --- remote calls on every machine ---
  void construct();
  // Only from inside a body, so that it runs on every machine.
  void setBossStage(std::int32_t n);
  // Bodies. local_construct: the formation's construct, the start above the screen, the descent,
  // stage 0, the circle and the four guns.
  void local_construct();
  // The stage and a new bar; past stage 0 also the kamikazes, two gifts, two atoms and the crack.
  void local_setBossStage(std::int32_t n);

  // --- other operations ---
  static bool isValidStage(std::int32_t stage) { return stage >= 0 && stage <= LAST_STAGE; }
  // A point to drop a pickup from, just above the top edge in the middle 90 % of the width: two
  // shared draws, y first.
  static Vector3f drawDropPoint();
  // Where the yolk starts: its skin's height and a half above the top edge.
  Vector3f startPosition() const;

  // --- fields, in their documented order ---
  std::int32_t bossStage = 0;  // bars already broken
  double lastCrackTime = 0.0;  // game time of the last crack sound
  // This machine's last tick of the yolk: the controller's world tick, the time and the step.
  std::int32_t lastTickFrame = -1;
  double lastTickTime = 0.0;
  double lastTickStep = 0.0;

 private:
  // In a body on every machine: the stage's gifts (any weapon type) and atoms.
  void dropStagePickups();
  // In a body on every machine: the second form, in the enemy layer.
  void releaseSecondForm();
  // Client side: the smoke and the flares along the shell, the sound and the shake.
  void explode();
};
