#pragma once
// The giant chicken boss: it comes down from above the screen, then wanders between random points
// of a box in the upper part of the play area, drops an egg on each attack, flinches, wobbles and
// sheds feathers when hit, and dies in a large explosion that wipes every enemy shot off the
// screen. Its variants (BossChickenA, B and C) differ only in their numbers; the clothes boss
// derives from it.
//
// The boss wave makes it on every machine as it makes any enemy, x being where its entry path
// comes down:
//
//   waveGroup->addMember(createObject<BossChickenB>(nullptr, -200.0f));  // entry path, health, bob, three circles
//
// The boss shows no sprite of its own: it draws its parts (wings bent as they beat, feet, body and
// head) in its own space, each part taking the boss's world transform as its post-transform.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"
#include "render/Renderable.h"

class BendableQuad;
class Quad;
class Texture;

class BossChicken : public Enemy {
  XAF_DECLARE_CLASS(BossChicken)

 public:
  // A box of the play area: the wander targets are drawn inside it.
  struct Box {
    float left, top, right, bottom;
  };
  // Feathers of one boss stay this many seconds of game time apart, pluck sounds this many.
  static constexpr double FEATHER_SPACING = 0.1;
  static constexpr double PLUCK_SPACING = 0.5;
  // The wings' segments with the detail setting on, and off.
  static constexpr std::int32_t WING_SEGMENTS = 16;
  static constexpr std::int32_t WING_SEGMENTS_LOW = 8;

  // The parts: the body "chickenBoss:0", the wings bendable strips of "chickenBossWing:0" (the
  // left one mirrored), the feet "chickenBoss:1", the head's frames "chickenBossHeadXmas"; resist
  // mask 8, weak mask 0x12, the first attack after 3 s.
  BossChicken();
  // The variants, BossChickenA to C.
  enum Variant : std::int32_t { VARIANT_A = 0, VARIANT_B = 1, VARIANT_C = 2 };
  // The same with the variant's numbers: its points and health, attack pauses and first attack,
  // travel and egg speeds, the bottom of its wander box, its size and its carried table.
  explicit BossChicken(Variant variant);

  // --- operations replaced ---
  // On the server a new wander path whenever the queue has run empty; the Navigator; the pose with
  // its bob, squash, hit wobble and lean; on clients the wings, feet and head; then the enemy's.
  void tick(double time, double dt) override;
  // Wings, feet, body and head, then the enemy's drawing.
  void render() override;
  // The enemy's fields, then the Navigator's output x and y and the bob phase (16-bit floats).
  void serializeFields(Packet& packet) override;
  // The game object's, then every part takes the boss's world transform as its post-transform.
  void updateXform() override;
  // Client side: the flinch, a few feathers away from the boss at most every FEATHER_SPACING and,
  // but for the fatal hit, a pluck at most every PLUCK_SPACING.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // The enemy's death, every enemy shot removed, then (client side) smoke, sparks, fire, the
  // explosion and the cry, and a shake.
  void local_onDeath(GameObject* killer) override;
  // One egg straight down from near the body, its offset and speed shared draws; the drop's sound.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  void construct(float x);
  // Body: the enemy's construct, the entry path from (x, 0.75 H) down to (x, 0.25 H), the health,
  // a shared bob phase and the three circles.
  void local_construct(float x);

  // --- other operations ---
  // The wing's strip.
  static BendableQuad& wingQuad(const Renderable& wing);
  // The wing shows the source's texture and texel rectangle, anchored again at its left middle.
  static void setWingSource(Renderable& wing, const Quad& source);

  // --- fields, in their documented order ---
  Vector3f navPosition;  // the Navigator's output, taken every tick
  Box wanderRect{-300.0f, 240.0f, 300.0f, -50.0f};
  float travelSpeed = 0.0f;  // of every path, units per second
  float eggSpeedMin = 0.0f;
  float eggSpeedMax = 0.0f;
  float bodyScale = 1.0f;
  std::int32_t initialHealth = 0;  // set by the construct body
  float bobPhase = 0.0f;           // [0, 1): one bob every 2 s
  Renderable body;
  Renderable rightWing;  // owns its strip
  Renderable leftWing;
  Renderable rightFoot;
  Renderable leftFoot;
  Texture* headSprite;  // its skins are the head's expressions, calm to frightened
  Renderable head;
  float hitFlinch = 0.0f;      // 1 right after a hit, back to 0 in half a second
  double lastPluckTime = 0.0;  // game time
  double lastFeatherTime = 0.0;

 protected:
  // Server: a path from where the Navigator is, along its heading, to a random point of the box.
  void queueWanderPath();
  // Every machine: the placement from the Navigator with the bob, squash, wobble and lean; returns
  // the bob's cosine.
  float placeBody(double dt);
  // Client side: the wings' beat and bend, the feet, the head's frame; the flinch fades.
  void animateParts(double time, double dt, float bob);
  // The carried table's entry for the kind.
  void setCarried(CarriedKind kind, float chance, std::int32_t count);

  // The parts in drawing order, for the transform and the drawing.
  static constexpr int PART_COUNT = 6;
  Renderable* parts[PART_COUNT];
};
