/*
 * Takes a hostile object through spawning, firing, damage and death. local_construct has to run
 * before pickups can be added, as it makes the carried holder along with the Navigator that the
 * tick and the group lookup read. takeDamage lowers the health and sends onHit and onDeath, which
 * arrive as the local_ bodies that subclasses override. On the server a death tells the group,
 * marks the enemy deleted and moves its pickups to the pickup layer; score and kill counts are
 * updated wherever the body runs.
 */
#include "enemy/Enemy.h"

#include <algorithm>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/EnemyCalls.h"
#include "enemy/Group.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleCoin.h"
#include "player/CollectibleFood.h"
#include "player/CollectibleGift.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"
#include "player/Weapon.h"
#include "render/FontQuad.h"
#include "render/MovingTextLabel.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "runtime/ProfileManager.h"
#include "runtime/Xaf.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Enemy, GameObject, 0x051ea89e)

namespace {

bool debugDrawing() { return xaf && (xaf->debugLevel & Enemy::DEBUG_DRAW_BIT); }

// A holder a peer names must be a plain object outside the tree: the enemy deletes it with itself,
// so it must be neither a layer, the root nor another object's part.
bool isPlainHolder(const XafBase* holder) { return holder->getClass() == &XafBase::staticClass() && !holder->parent; }

}  // namespace

Enemy::Enemy() : navigator(this), carried(this) {
  position = Vector3f(0.0f, -1024.0f, 0.0f);
  if (debugDrawing()) pSkin = findSkin(u"debugGroup:0");
  // The position was written directly, so the transform has to be brought up to date here.
  updateXformOf(XFORM_POSITION);
}

Enemy::~Enemy() {
  // No parent in the tree deletes these two, so the enemy must. The watched pointers read null if
  // either has already gone.
  if (XafBase* holder = carried.get()) holder->netDelete();
  if (Navigator* nav = navigator.get()) nav->netDelete();
}

// ---- operations replaced ----

void Enemy::tick(double time, double dt) {
  if (ServerSideScope side; side.runs()) {
    const Navigator* nav = navigator.get();
    // This only marks the enemy; the attack timer and the base tick below still run in this tick.
    if (nav && nav->bRemoveWhenDone && nav->isEmpty()) bDeleted = true;
    if (attackIntervalMin > 0.0) {
      // The first server tick only schedules. A pause is added to the current time, so an enemy
      // does not fire at the moment it appears.
      if (nextAttackTime == 0.0) {
        nextAttackTime = time + (attackFirstDelay > 0.0 ? attackFirstDelay : randomAttackPause());
      } else if (time > nextAttackTime) {
        attack(position, 0);
        // With burstCount 4, burstInterval 0.25 and both limits 3, a shot at 13.0 is followed by
        // others at about 13.25, 13.5 and 13.75; the counter then returns to 0 and the next burst
        // starts near 16.75. Each delay counts from the tick that fired, so a late tick shifts the
        // later shots instead of making them catch up.
        if (++burstCounter < burstCount) {
          nextAttackTime = time + burstInterval;
        } else {
          burstCounter = 0;
          nextAttackTime = time + randomAttackPause();
        }
      }
    }
  }
  GameObject::tick(time, dt);
}

void Enemy::render() {
  GameObject::render();
  if (!debugDrawing()) return;
  if (Navigator* nav = navigator.get()) nav->render();
  findFont(u"fontSmallOutline")
      ->drawTextAt(position.x, position.y, position.z, UColor(0xffffff00u), TEXT_HCENTRE | TEXT_VCENTRE,
                   formatString(u"%d", health));
}

void Enemy::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  // The locals hold the members' values when writing and the peer's when reading. A rejected
  // pointer becomes null before it is stored, because the destructor deletes through these
  // members.
  XafBase* holder = carried.get();
  packet.doPointer2(holder);
  Navigator* nav = navigator.get();
  packet.doPointer(nav);
  if (!packet.isWriting()) {
    if (holder && !isPlainHolder(holder)) {
      packet.markMalformed();
      holder = nullptr;
    }
    // The Navigator lives outside the tree, like the carried holder, and goes with the enemy.
    if (nav && nav->parent) {
      packet.markMalformed();
      nav = nullptr;
    }
    carried.set(holder);
    navigator.set(nav);
  }
  packet.doInt(health);
}

int Enemy::listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const {
  // Either entry can be null before local_construct; the count is 2 all the same.
  owned[0] = carried.get();
  owned[1] = navigator.get();
  return 2;
}

void Enemy::netPostReplicate() { addCirclesTo(GC->enemyCircles); }

std::int32_t Enemy::takeDamage(GameObject* source, std::int32_t damage, std::int32_t damageBits, Vector3f where,
                               CollisionCircle* circle) {
  // Once the health is gone further hits do nothing, so the death is sent once even if several
  // shots land together.
  if (health <= 0) return 0;
  GameControllerInterface* session = GC;
  const SessionRoot* root = SessionRoot::current();
  XAF_ASSERT(root != NULL);
  const float d = scaleDamage(damage, circle ? circle->multiplier : 1.0f, damageBits, immuneMask, resistMask, weakMask,
                              session->difficulty, root->countPlayers());
  // Truncation drops the fraction: 10 points against a resisting enemy at difficulty 1 with 3
  // players give 8.5, then 4.25, then 2.125, so 2 are taken. A result below 1 becomes 0, which
  // costs no health and sends no hit.
  const auto h = static_cast<std::int32_t>(d);
  // Counted before the subtraction and capped at the health left: a hit of 8 on 5 health adds 5 to
  // the statistics, though 8 is returned.
  session->waveStats.damageDone = Stats::wrappingAdd(session->waveStats.damageDone, std::min(h, health));
  health -= h;
  // The hit goes out before the death, and its fatal flag is taken after the subtraction.
  if (h > 0) onHit(where, health <= 0);
  if (health <= 0) onDeath(source);
  if (h > 0) showDamage(where, h);
  return h;
}

float Enemy::scaleDamage(std::int32_t damage, float circleMultiplier, std::int32_t damageBits, std::int32_t immune,
                         std::int32_t resist, std::int32_t weak, std::int32_t difficulty, std::int32_t players) {
  float d = static_cast<float>(damage) * circleMultiplier;
  // The masks are tested independently. Immunity leaves 0 whatever follows, and a bit in both the
  // resist and weak masks gives 0.85 × 1.25 = 1.0625.
  if (immune & damageBits) d = 0.0f;
  if (resist & damageBits) d *= RESIST_FACTOR;
  if (weak & damageBits) d *= WEAK_FACTOR;
  d /= static_cast<float>(difficulty + 1);
  // One player divides by 1, two by 1.5, three by 2 and four by 2.5, so enemies toughen more
  // slowly than the player count grows.
  d /= 0.5f * static_cast<float>(players - 1) + 1.0f;
  return d;
}

Navigator* Enemy::getNavigator() const { return navigator.get(); }

// ---- virtual operations ----

void Enemy::local_onDeath(GameObject* killer) {
  if (ServerSideScope side; side.runs()) {
    if (Group* group = getGroup()) group->onMemberKilled(this);
    bDeleted = true;
    // Must happen before the enemy is destroyed, since the destructor deletes the holder with any
    // pickups still inside.
    releaseCarried();
  }
  // A killer without an owner (or none at all) credits nobody; the death still counts.
  XafBase* owner = killer ? killer->owner.get() : nullptr;
  if (auto* player = dynamic_cast<PlayerRecord*>(owner)) {
    player->addScore(calcPoints());
    player->registerKill();
  }
  if (bCountsAsEnemy) {
    Stats& stats = GC->waveStats;
    stats.enemiesKilled = Stats::wrappingAdd(stats.enemiesKilled, 1);
  }
}

void Enemy::releaseCarried() {
  XafBase* holder = carried.get();
  if (!holder) return;
  // The table is rolled only for an empty holder, so pickups given earlier through addCarried
  // replace the random ones.
  if (!holder->firstChild) server_calcCarried();
  // Taking the first child each time keeps the order of making, and the loop ends when the holder
  // is empty. A pickup leaves the holder before the layer adopts it.
  while (auto* pickup = static_cast<XafBase*>(holder->firstChild)) {
    holder->rpcRemoveChild(pickup);
    GC->pickupLayer->rpcAddChild(pickup);
  }
}

void Enemy::server_calcCarried() {
  const SessionRoot* root = SessionRoot::current();
  XAF_ASSERT(root != NULL);
  const std::int32_t players = root->countPlayers();
  // When kind 0, 1 or 2 succeeds, kind is set to 3 and the loop's increment resumes at 4, so the
  // coins and remaining foods still get their own rolls.
  for (int kind = 0; kind < CARRIED_KINDS; ++kind) {
    if (carriedChance[kind] <= 0.0f) continue;
    if (carriedChance[kind] <= localRandomFraction()) continue;
    for (std::int32_t i = 0; i < carriedCount[kind]; ++i) server_makeCarried(kind, players);
    // Kinds 0, 1 and 2 exclude each other: the first whose roll succeeds is the only one.
    if (kind < CARRIED_NOTHING) kind = CARRIED_NOTHING;
  }
}

std::int32_t Enemy::giftLimit(std::int32_t planet, bool bForkUnlocked) {
  // Without the fork weapon, planets from 5 up fall through to the plasma limit.
  if (planet >= 5 && bForkUnlocked) return WEAPON_FORK;
  if (planet >= 4) return WEAPON_PLASMA;
  if (planet == 3) return WEAPON_LIGHTNING;
  if (planet == 2) return WEAPON_GATLING;
  return WEAPON_LASER;
}

void Enemy::server_makeCarried(int kind, std::int32_t players) {
  static constexpr std::int32_t RANDOM_FOOD[4] = {2, 3, 4, 5};
  GameControllerInterface* session = GC;
  NetRole* role = THEROLE;
  const Vector3f where = position;
  // Coins and food are made without a parent because addCarried accepts only a parentless pickup;
  // atoms and gifts are created directly under the holder.
  auto coin = [&](std::int32_t type) { addCarried(createObject<CollectibleCoin>(nullptr, type, where)); };
  auto food = [&](std::int32_t type) { addCarried(createObject<CollectibleFood>(nullptr, type, where)); };
  switch (kind) {
    case CARRIED_ATOM: {
      // With 2 players, atoms stop once the wave's count reaches 2 and gifts once it reaches 4.
      // The roll still counts as a success at the cap, so the other exclusive kinds stay ruled
      // out.
      if (session->waveStats.powerupsSpawned >= players) return;
      createObject<CollectibleAtom>(carried.get(), where);
      return;
    }
    case CARRIED_GIFT: {
      if (session->waveStats.powerupsSpawned >= 2 * players) return;
      const bool bFork =
          role->gameType == NetRole::GAME_LOCAL && SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_FORK_WEAPON);
      // The added 1 makes the limit inclusive: types run from 0 up to giftLimit.
      const auto type =
          static_cast<std::int32_t>(localRandom() % static_cast<std::uint32_t>(giftLimit(session->planet, bFork) + 1));
      createObject<CollectibleGift>(carried.get(), type, where);
      return;
    }
    case CARRIED_FOOD_1:
      food(1);
      return;
    case CARRIED_COIN_2:
      coin(2);
      return;
    case CARRIED_COIN_RANDOM: {
      // Both draws are always made; the second wins.
      const float first = localRandomFraction();
      const float second = localRandomFraction();
      // For even draws from 0 to 1, type 2 comes up 1 time in 16, type 1 in 15 of 64 and type 0 in
      // 45 of 64.
      coin(second < 0.0625f ? 2 : first < 0.25f ? 1 : 0);
      return;
    }
    case CARRIED_FOOD_8:
      food(8);
      return;
    case CARRIED_FOOD_7:
      food(7);
      return;
    case CARRIED_FOOD_6:
      food(6);
      return;
    case CARRIED_FOOD_2_TO_5:
      food(RANDOM_FOOD[localRandom() % 4]);
      return;
    case CARRIED_FOOD_0:
      food(0);
      return;
    default:
      return;
  }
}

// ---- remote calls ----

void Enemy::addCarried(XafBase* pickup) { EnemyAddCarriedRpc(this, pickup).send(); }

void Enemy::setHealth(std::int32_t value) { EnemySetHealthRpc(this, value).send(); }

void Enemy::onHit(const Vector3f& where, bool bFatal) { EnemyOnHitRpc(this, where, bFatal).send(); }

void Enemy::onDeath(GameObject* killer) { EnemyOnDeathRpc(this, killer).send(); }

void Enemy::attack(const Vector3f& where, std::int32_t kind) { EnemyAttackRpc(this, where, kind).send(); }

void Enemy::local_construct() {
  createObjectWith<Navigator>(nullptr, [&](Navigator& made) {
    // Set before construct runs, so the enemy already points at its Navigator during that call.
    navigator.set(&made);
    made.construct();
  });
  // Registration order decides the UIDs, so the holder must follow the Navigator on every machine.
  carried.set(registerNewObject());
  if (bCountsAsEnemy) {
    Stats& stats = GC->waveStats;
    stats.enemiesSpawned = Stats::wrappingAdd(stats.enemiesSpawned, 1);
  }
}

void Enemy::local_addCarried(XafBase* pickup) {
  XafBase* holder = carried.get();
  // Holds only after local_construct has made the holder.
  XAF_ASSERT(holder != NULL);
  holder->rpcAddChild(pickup);
}

void Enemy::local_setHealth(std::int32_t value) {
  health = value;
  Stats& stats = GC->waveStats;
  // Each call adds its full value, so setting the health twice counts both amounts as spawned.
  stats.healthSpawned = Stats::wrappingAdd(stats.healthSpawned, value);
}

// ---- other operations ----

Group* Enemy::getGroup() const {
  const Navigator* nav = navigator.get();
  // Null without a Navigator, and also when it follows something that is not a group.
  return nav ? dynamic_cast<Group*>(nav->followed.get()) : nullptr;
}

double Enemy::randomAttackPause() const {
  // Limits of 1 and 3 with a draw of 0.5 give a pause of 2 seconds; equal limits give a fixed
  // pause.
  const float span = static_cast<float>(attackIntervalMax - attackIntervalMin);
  return static_cast<float>(attackIntervalMin) + localRandomFraction() * span;
}

void Enemy::showDamage(const Vector3f& where, std::int32_t damage) {
  ClientSideScope side;
  if (!side.runs() || THEROLE->gameType != NetRole::GAME_LOCAL ||
      !SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_DAMAGE_INDICATOR))
    return;
  GC->effectLayer->addChild(new MovingTextLabel(findFont(u"fontSmallOutline"), where, formatString(u"-%d", damage),
                                                UColor(0xffff0000u), Vector3f(0.0f, 64.0f, 0.0f), 0.75));
}
