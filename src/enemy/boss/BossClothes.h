#pragma once
// The chicken boss dressed in eleven pieces of clothing: each time its health runs out it loses
// one piece, which flies off the screen, and it comes back with a larger health bar; once it has
// lost its variant's number of pieces the next death is the real one. It flies, flinches and
// sheds feathers as the chicken boss does, but each attack is a ring of ten eggs in random
// directions. Its variants (BossClothesA, B and C) lose 7, 9 and 11 pieces.
//
// The boss wave makes it on every machine:
//
//   waveGroup->addMember(createObject<BossClothesA>(nullptr));  // down the middle, fully dressed, health 1000
//
// The gloves and boots are not parts of their own: while worn, the wings show the gloved wing's
// texture and the feet the boot.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossChicken.h"
#include "render/Renderable.h"

class BossClothes : public BossChicken {
  XAF_DECLARE_CLASS(BossClothes)

 public:
  // The most pieces any variant loses.
  static constexpr std::int32_t PIECE_COUNT = 11;
  // The health of the first bar; each piece lost adds healthStep.
  static constexpr std::int32_t BASE_HEALTH = 1000;
  // The eggs of one attack.
  static constexpr std::int32_t RING_EGGS = 10;

  // The variants, BossClothesA to C.
  enum Variant : std::int32_t { VARIANT_A = 0, VARIANT_B = 1, VARIANT_C = 2 };

  // The naked body under the clothes, the plain heads "chickenBossHead", the clothes on; resist
  // mask 2, weak mask 0x14, and an atom and food for the carried table.
  BossClothes();
  // The same with the variant's numbers: its points, attack pauses, travel and egg speeds, the
  // pieces it loses and the health each adds.
  explicit BossClothes(Variant variant);

  // --- operations replaced ---
  // The chicken boss's parts, then the clothes, innermost first.
  void render() override;
  // The chicken boss's fields, then clothesLost (signed varint). A peer's count outside 0 to
  // clothesCount is malformed.
  void serializeFields(Packet& packet) override;
  // The circles listed, then the clothes as clothesLost leaves them: a machine that joins late
  // dresses the boss as everyone sees it.
  void netPostReplicate() override;
  // The chicken boss's, then every piece of clothing takes the boss's world transform.
  void updateXform() override;
  // While pieces remain, the next one falls and the health is refilled; otherwise the chicken
  // boss's death.
  void local_onDeath(GameObject* killer) override;
  // Ten eggs out of the boss's position, each with a shared speed and then a shared direction;
  // one drop sound.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  void construct();
  // Only from inside a body, so that it runs on every machine.
  void setClothesLost(std::int32_t n);
  // Bodies. local_construct: the chicken boss's construct at x = 0, then no piece lost.
  void local_construct();
  // The health of bar n, the count, (client side) the piece that falls and its sound, the clothes.
  void local_setClothesLost(std::int32_t n);

  // --- other operations ---
  // Shows and hides the pieces, and gloves and boots the wings and feet, for clothesLost (any
  // value).
  void updateClothes();
  // The health of the bar after n pieces lost.
  std::int32_t barHealth(std::int32_t n) const { return healthStep * n + BASE_HEALTH; }
  // Whether a peer may say that n pieces are lost.
  bool isValidClothesLost(std::int32_t n) const { return n >= 0 && n <= clothesCount; }

  // --- fields, in their documented order ---
  std::int32_t clothesCount = 0;  // pieces lost before the real death
  std::int32_t healthStep = 0;
  std::int32_t clothesLost = 0;
  Renderable scarf;
  Renderable cap;
  Renderable pants;
  Renderable coat;
  Renderable shirt;
  Renderable underwear;
  Renderable undershirt;

 private:
  // Client side: the piece lost at step n (1 to 11) flies off from where it was worn, in smoke.
  void dropPiece(std::int32_t n);

  // The clothes in drawing order, innermost first.
  static constexpr int CLOTHING_COUNT = 7;
  Renderable* clothing[CLOTHING_COUNT];
};
