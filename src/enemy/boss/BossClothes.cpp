/*
 * Makes the chicken boss die by stages: each health bar run empty costs a piece of clothing, and
 * the base's death runs only once clothesLost has reached clothesCount. The look follows from that
 * one count. local_setClothesLost sets the health for the new stage, stores the count, drops the
 * piece on clients and has updateClothes dress the boss from the PIECES table. A peer that
 * receives the count by replication dresses it in netPostReplicate instead. Flight, wing beat and
 * flinch stay the base's, while an attack throws a ring of eggs.
 */
#include "enemy/boss/BossClothes.h"

#include <algorithm>
#include <limits>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/Egg.h"
#include "enemy/boss/BossClothesCalls.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossClothes, BossChicken, 0xc17a1ac9)

namespace {

constexpr std::int32_t ALWAYS = std::numeric_limits<std::int32_t>::min();

// How a piece is worn: a part of its own, or a glove or a boot that its wing or foot shows.
enum class Worn { PART, GLOVE, BOOT };
// The pieces in the order they come off: the sprite that falls, the part that wore it, and the
// numbers of pieces lost with which it shows.
struct Piece {
  const char16_t* falling;
  Renderable BossClothes::*part;
  Worn worn;
  // Both ends are included. shownTo equals the piece's index in PIECES, so losing piece n, at
  // index n - 1, hides it at once: the scarf, index 2, shows up to 2 lost and falls as the third.
  std::int32_t shownFrom, shownTo;
};
const Piece PIECES[BossClothes::PIECE_COUNT] = {
    {u"bossClothesGloves_0:1", &BossClothes::leftWing, Worn::GLOVE, ALWAYS, 0},
    {u"bossClothesGloves_0:1", &BossClothes::rightWing, Worn::GLOVE, ALWAYS, 1},
    {u"bossClothesScarf_0:0", &BossClothes::scarf, Worn::PART, ALWAYS, 2},
    {u"bossClothesBoots_0:0", &BossClothes::leftFoot, Worn::BOOT, ALWAYS, 3},
    {u"bossClothesBoots_0:0", &BossClothes::rightFoot, Worn::BOOT, ALWAYS, 4},
    {u"bossClothesCap_0:0", &BossClothes::cap, Worn::PART, ALWAYS, 5},
    {u"bossClothesPants_0:0", &BossClothes::pants, Worn::PART, ALWAYS, 6},
    {u"bossClothesCoat_0:0", &BossClothes::coat, Worn::PART, ALWAYS, 7},
    // The shirt shows only between the coat and the underwear; the undershirt after the shirt.
    {u"bossClothesShirt_0:0", &BossClothes::shirt, Worn::PART, 8, 8},
    {u"bossClothesUnderwear_0:0", &BossClothes::underwear, Worn::PART, 7, 9},
    {u"bossClothesUndershirt_0:0", &BossClothes::undershirt, Worn::PART, 9, 10},
};

bool isShown(const Piece& piece, std::int32_t lost) { return lost >= piece.shownFrom && lost <= piece.shownTo; }

// The sound of a falling piece rises from about -0.2 to +0.25 as the boss undresses.
constexpr float LOSE_PITCH_LOW = -0.25f;
constexpr float LOSE_PITCH_RANGE = 0.5f;
constexpr float LOSE_PITCH_SPREAD = 0.05f;

// Each variant's numbers, A to C.
struct VariantNumbers {
  std::int32_t points;
  double attackIntervalMin;
  double attackIntervalMax;
  float travelSpeed;
  float eggSpeedMin;
  float eggSpeedMax;
  // At most PIECE_COUNT, as a higher count has no piece to drop. A ends at 7 in coat and
  // underwear, B at 9 in underwear and undershirt, C at 11 with nothing left.
  std::int32_t clothesCount;
  std::int32_t healthStep;
};
constexpr VariantNumbers VARIANTS[] = {
    // points, attack pauses, travel speed, egg speeds, pieces, health added by each
    {75000, 4.0, 5.0, 100.0f, 100.0f, 200.0f, 7, 2000},
    {300000, 3.0, 4.0, 150.0f, 100.0f, 250.0f, 9, 2500},
    {600000, 2.0, 3.0, 200.0f, 100.0f, 300.0f, 11, 3000},
};

}  // namespace

// The array is in drawing order, inner layers first, so that the coat covers the shirt and the
// scarf covers the coat.
BossClothes::BossClothes() : clothing{&undershirt, &underwear, &shirt, &pants, &coat, &cap, &scarf} {
  body.setSkin(findSkin(u"bossClothesNaked:0"));
  headSprite = findTexture(u"chickenBossHead");
  if (!headSprite->skins.empty()) head.setSkin(headSprite->skins.front().get());
  resistMask = DAMAGE_PELLET;
  weakMask = DAMAGE_LIGHTNING | DAMAGE_FORK;
  setCarried(CARRIED_ATOM, 1.0f, 1);
  setCarried(CARRIED_FOOD_8, 1.0f, 1);
  setCarried(CARRIED_FOOD_7, 1.0f, 1);
  setCarried(CARRIED_FOOD_6, 1.0f, 1);
  setCarried(CARRIED_FOOD_2_TO_5, 1.0f, 5);
  setCarried(CARRIED_FOOD_0, 1.0f, 10);
  scarf.setSkin(findSkin(u"bossClothesScarf:0"));
  cap.setSkin(findSkin(u"bossClothesCap:0"));
  pants.setSkin(findSkin(u"bossClothesPants:0"));
  coat.setSkin(findSkin(u"bossClothesCoat:0"));
  shirt.setSkin(findSkin(u"bossClothesShirt:0"));
  underwear.setSkin(findSkin(u"bossClothesUnderwear:0"));
  undershirt.setSkin(findSkin(u"bossClothesUndershirt:0"));
  for (Renderable* piece : clothing) piece->bSkipVisibility = true;
  updateClothes();
  // The base constructor's own updateXform call cannot reach this class's override, so the clothes
  // first take the boss's transform here.
  updateXform();
}

BossClothes::BossClothes(Variant variant) : BossClothes() {
  const VariantNumbers& numbers = VARIANTS[variant];
  basePoints = numbers.points;
  attackIntervalMin = numbers.attackIntervalMin;
  attackIntervalMax = numbers.attackIntervalMax;
  travelSpeed = numbers.travelSpeed;
  eggSpeedMin = numbers.eggSpeedMin;
  eggSpeedMax = numbers.eggSpeedMax;
  clothesCount = numbers.clothesCount;
  healthStep = numbers.healthStep;
}

// ---- operations replaced ----

void BossClothes::render() {
  BossChicken::render();
  if (bHidden) return;
  // After the base's drawing, so the clothes lie over the body, wings and head.
  for (Renderable* piece : clothing) piece->render();
}

void BossClothes::serializeFields(Packet& packet) {
  BossChicken::serializeFields(packet);
  // Read into a local first, so that a malformed packet leaves clothesLost as it was.
  std::int32_t lost = clothesLost;
  packet.doInt(lost);
  if (packet.isWriting()) return;
  // The count picks the health bar and the clothes; the server never goes past clothesCount.
  if (!isValidClothesLost(lost)) packet.markMalformed();
  if (packet.isMalformed()) return;
  clothesLost = lost;
}

void BossClothes::netPostReplicate() {
  BossChicken::netPostReplicate();
  // Reading the fields only stores the count, so the look is brought in line here, without a
  // falling piece or its sound.
  updateClothes();
}

void BossClothes::updateXform() {
  BossChicken::updateXform();
  for (Renderable* piece : clothing) piece->setPostXform(xform);
}

void BossClothes::local_onDeath(GameObject* killer) {
  // With 7 pieces, the first seven deaths raise the count from 0 to 7 and the eighth is the real
  // one. Until then the base is not called, so there is no explosion and the enemy shots stay.
  if (clothesLost < clothesCount)
    setClothesLost(clothesLost + 1);
  else
    BossChicken::local_onDeath(killer);
}

void BossClothes::local_attack(const Vector3f& where, std::int32_t /*kind*/) {
  XAF_ASSERT(THEROLE != NULL);
  // Each egg takes two draws from the shared generator; a machine that skipped one would be out of
  // step for later draws too. The angles are random, not evenly spaced.
  for (std::int32_t i = 0; i < RING_EGGS; ++i) {
    // Shared draws, speed first: the ring flies alike on every machine.
    const float speed = eggSpeedMin + THEROLE->netRandom.getF(eggSpeedMax - eggSpeedMin);
    const float angle = THEROLE->netRandom.getF(FULL_TURN);
    createObject<Egg>(GC->enemyShotLayer, where, angle, speed, false, true);
  }
  playPositionalSound(findSound(u"eggDrop"), where, -0.25f, 0.25f);
}

// ---- remote calls ----

void BossClothes::construct() { BossClothesConstructRpc(this).send(); }

void BossClothes::setClothesLost(std::int32_t n) { BossClothesSetClothesLostRpc(this, n).send(); }

void BossClothes::local_construct() {
  BossChicken::local_construct(0.0f);
  // The base's body sets the health from initialHealth, which the variants here leave at 0; the
  // first bar comes from this call.
  setClothesLost(0);
}

void BossClothes::local_setClothesLost(std::int32_t n) {
  setHealth(barHealth(n));
  clothesLost = n;
  // A count of 0 is the fully dressed boss: nothing falls, and n - 1 would index before the table.
  if (n >= 1 && n <= PIECE_COUNT)
    if (ClientSideScope side; side.runs()) dropPiece(n);
  // Must follow the store above, since the look is worked out from clothesLost.
  updateClothes();
}

// ---- other operations ----

void BossClothes::updateClothes() {
  for (const Piece& piece : PIECES) {
    Renderable& part = this->*piece.part;
    const bool bShown = isShown(piece, clothesLost);
    // A garment with a part of its own is simply hidden. A wing or foot must still be drawn when
    // bare, so it swaps its picture instead.
    switch (piece.worn) {
      case Worn::PART:
        part.bHidden = !bShown;
        break;
      case Worn::GLOVE:
        setWingSource(part, *findQuad(bShown ? u"bossClothesGloves:0" : u"chickenBossWing:0"));
        break;
      case Worn::BOOT:
        part.setSkin(findSkin(bShown ? u"bossClothesBoots:0" : u"chickenBoss:1"));
        break;
    }
  }
}

void BossClothes::dropPiece(std::int32_t n) {
  const Piece& piece = PIECES[n - 1];
  // The part's origin in world space, so the piece and its smoke start where it was worn.
  const Vector3f from = (this->*piece.part).xform.transformCoord(Vector3f());
  XafBase* effects = GC->effectLayer;
  effects->addChild(GameEffects::get(u"makeFallingClothing").makeFallingClothing(*findSkin(piece.falling), from));
  effects->addChild(new SmokeBurst(5, from.x, from.y, from.z, 10.0f, 50.0f, 0.0f, FULL_TURN, 2.0f, 5.0f,
                                   UColor(0xffffffffu), 1.0 / 2.0, 1.0 / 1.0));
  // For n = 1 this is 0.5 / 11 - 0.25, about -0.2; n = 7 gives about 0.07 and n = 11 gives 0.25.
  // The cast keeps the division from truncating to 0 below 11.
  const float p = LOSE_PITCH_RANGE * std::clamp(static_cast<float>(n) / PIECE_COUNT, 0.0f, 1.0f) + LOSE_PITCH_LOW;
  playPositionalSound(findSound(u"loseClothing"), position, p, p + LOSE_PITCH_SPREAD);
}
