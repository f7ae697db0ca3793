#pragma once
// The mother hen, boss of planet 2: she glides down into the upper half of the screen, moves from
// one random point to the next, and every two seconds fires a ring of purple bolts. Her health
// comes in nine bars: each one emptied cracks her shell further (an overlay grows more opaque),
// makes the next bar larger and adds a bolt to the ring. The ninth ends her in an egg splat.
//
// The boss wave makes her on every machine:
//
//   waveGroup->addMember(createObject<BossMotherHen>(nullptr));  // entry path, stage 0 (health 500), one circle

#include <array>
#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"
#include "render/Renderable.h"

class BossMotherHen : public Enemy {
  XAF_DECLARE_CLASS(BossMotherHen)

 public:
  // The last stage: its bar is the last one.
  static constexpr std::int32_t LAST_STAGE = 8;
  // Crack sounds of one hen stay this many seconds of game time apart.
  static constexpr double CRACK_SPACING = 0.5;
  // The overlay's alpha by stage; only stages 0 to LAST_STAGE occur.
  static constexpr std::array<std::uint8_t, 14> OVERLAY_ALPHA = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0,
                                                                 0xE0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  // The sprite "bossMotherHen:0" under the crack overlay "bossMotherHen:1" (alpha 0); attacks
  // every 2 s, the first after 2 s too; resist mask 4, weak mask 0x18; 50000 points and a gift.
  BossMotherHen();

  // --- operations replaced ---
  // On the server a new straight move whenever the queue has run empty; the Navigator places her
  // and the overlay; then the enemy's tick.
  void tick(double time, double dt) override;
  // The enemy's drawing, then the overlay.
  void render() override;
  // The enemy's fields, then shellStage (signed varint). A peer's stage outside 0 to LAST_STAGE is
  // malformed.
  void serializeFields(Packet& packet) override;
  // The circle listed, then the overlay's alpha for the stage: a machine that joins late sees the
  // shell as cracked as everyone does.
  void netPostReplicate() override;
  // Client side: a crack at most every CRACK_SPACING, none for the hit that empties a bar.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // Before the last stage: the shell cracks and the next bar starts. At the last: the enemy's death,
  // every enemy shot removed, then (client side) an egg splat and a shake.
  void local_onDeath(GameObject* killer) override;
  // A ring of stage + 1 bolts (at most nine) at even angles from a shared random start; a zap.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  void construct();
  // Only from inside a body, so that it runs on every machine.
  void setShellStage(std::int32_t n);
  // Bodies. local_construct: the enemy's construct, the four-second entry path, stage 0, one
  // circle.
  void local_construct();
  void local_setShellStage(std::int32_t n);

  // --- other operations ---
  // The health of the stage's bar: 500, 1500, ..., 8500.
  static std::int32_t barHealth(std::int32_t stage) { return 1000 * stage + 500; }
  // The bolts of an attack at the stage.
  static std::int32_t boltsAt(std::int32_t stage);
  static bool isValidStage(std::int32_t stage) { return stage >= 0 && stage <= LAST_STAGE; }

  // --- fields, in their documented order ---
  double lastCrackTime = 0.0;   // game time of the last crack sound
  std::int32_t shellStage = 0;  // bars already broken
  Renderable crackOverlay;

 private:
  // Server: a straight move of even pace from where the Navigator is to a random point.
  void queueNextMove();
  // The overlay's alpha for shellStage.
  void showCracks();
};
