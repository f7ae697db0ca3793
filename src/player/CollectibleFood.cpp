/*
 * Moves a spinning food item under gravity and gives food units and points to the player who
 * collects it. The construct call sets the type and the motion, and netPostReplicate must follow,
 * since it looks up the food value that onCollected and both food statistics use. Bounces are
 * decided on the server and sent to every machine, while the spin is drawn locally and never sent,
 * so it may differ between machines.
 */
#include "player/CollectibleFood.h"

#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "net/NetRole.h"
#include "player/CollectibleCalls.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"
#include "render/NamedResources.h"
#include "runtime/ProfileManager.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(CollectibleFood, Collectible, 0xe75f9eea)

const CollectibleFood::TypeRow CollectibleFood::TYPES[TYPE_COUNT] = {
    {1, 100}, {10, 1000}, {1, 200}, {1, 400}, {1, 800}, {2, 1600}, {3, 3200}, {4, 6400}, {5, 12800},
};

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

}  // namespace

CollectibleFood::CollectibleFood() {
  // Maps the draw onto a range around zero, so items turn either way: 0 gives -2π, 32768 gives no
  // spin and 49152 gives π radians per second.
  spin = static_cast<float>(localRandom()) * 2.0f * TWO_PI / 65536.0f - TWO_PI;
  spinAngle = static_cast<float>(localRandom()) * TWO_PI / 65536.0f;
}

void CollectibleFood::tick(double time, double dt) {
  Collectible::tick(time, dt);
  const auto step = static_cast<float>(dt);
  spinAngle += spin * step;
  velocity += acceleration * step;
  position += velocity * step;
  // The angle is kept in its own field and written to rotation on every tick, which is why the
  // linear part of the transform is refreshed along with the position.
  rotation = Vector3f(0.0f, 0.0f, spinAngle);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  if (ServerSideScope side; side.runs()) {
    if (server_bounce(velocity)) setMotion(position, velocity);
  }
}

void CollectibleFood::serializeFields(Packet& packet) {
  Collectible::serializeFields(packet);
  packet.doInt(foodType);
  packet.doPlanar(velocity);
  // Type 9, an item not yet constructed, fails this test as well; 0 keeps the later table lookups
  // in range.
  if (!packet.isWriting() && !isFoodType(foodType)) {
    packet.markMalformed();
    foodType = 0;
  }
}

// Spawned food is counted here and not in local_construct, because the value is known only after
// the lookup. The count grows by units and not by items: type 8 adds 5.
void CollectibleFood::netPostReplicate() {
  if (!isFoodType(foodType)) XAF_FATAL(u"Unknown type.");
  foodValue = TYPES[foodType].foodValue;
  basePoints = TYPES[foodType].points;
  setSkin(findSkin(foodType == TYPE_DRUMSTICK && showsRedHerring() ? UString(u"redherring:0")
                                                                   : formatString(u"food:%d", foodType)));
  updateXform();
  Stats& stats = GC->waveStats;
  stats.foodSpawned = Stats::wrappingAdd(stats.foodSpawned, foodValue);
}

// The role is tested for null first, and the profile is read only in a local game.
bool CollectibleFood::showsRedHerring() {
  const NetRole* role = THEROLE;
  return role && role->gameType == NetRole::GAME_LOCAL &&
         SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_RED_HERRING);
}

void CollectibleFood::onCollected(CollisionCircle* circle) {
  Collectible::onCollected(circle);
  if (PlayerRecord* player = collectorOf(circle)) {
    // Adds to the player's present total: 48 units and a type 7 item, worth 4, pass 52 to setFood.
    player->setFood(player->food + foodValue);
    if (foodType == TYPE_SUPER_SIZE) player->giveBonus(PlayerRecord::BONUS_SUPER_SIZE, 0);
  }
  if (ClientSideScope side; side.runs()) {
    static const char16_t* const small[] = {u"eat1", u"eat2", u"eat3"};
    static const char16_t* const big[] = {u"eat4", u"eat5"};
    // Drawn from the local generator, inside the client part, so the choice of sound leaves the
    // shared sequence alone. With r = 7, types 0 to 4 play eat2 and types 5 to 8 play eat5.
    const std::uint32_t r = localRandom();
    const char16_t* name = foodType <= 4 ? small[r % 3] : big[r % 2];
    playPositionalSound(findSound(name), circle->position, 0.0f, 0.1f);
  }
  Stats& stats = GC->waveStats;
  stats.foodCollected = Stats::wrappingAdd(stats.foodCollected, foodValue);
}

void CollectibleFood::construct(std::int32_t type, const Vector3f& where) {
  CollectibleFoodConstructRpc(this, type, where).send();
}

void CollectibleFood::setMotion(const Vector3f& where, const Vector3f& newVelocity) {
  CollectibleFoodSetMotionRpc(this, where, newVelocity).send();
}

void CollectibleFood::local_construct(std::int32_t type, const Vector3f& where) {
  foodType = type;
  NetRandom& random = THEROLE->netRandom;
  // Both draws come from the shared generator, angle first; an extra or reordered draw on one
  // machine would send the item another way there.
  const float angle = random.getF(TWO_PI);
  const float speed = random.getF(200.0f) + 100.0f;
  setPosition(where);
  velocity = Vector3f(std::cos(angle), std::sin(angle), 0.0f) * speed;
}

void CollectibleFood::local_setMotion(const Vector3f& where, const Vector3f& newVelocity) {
  setPosition(where);
  velocity = newVelocity;
}
