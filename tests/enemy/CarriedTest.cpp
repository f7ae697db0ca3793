// What enemies carry: the table rolled on the server at death, the pickups made kind by kind and
// released in that order on every machine, kinds 0 to 2 excluding each other, the caps on atoms
// and gifts per wave, the gift's weapon limit, the random coin's two draws, and nothing from an
// enemy that leaves at the end of its path.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/BasicLink.h"
#include "core/LocalRandom.h"
#include "enemy/Navigator.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleCalls.h"
#include "player/CollectibleCoin.h"
#include "player/CollectibleFood.h"
#include "player/CollectibleGift.h"
#include "player/CollisionCircle.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "session/GameController.h"
#include "support/EnemyTestSupport.h"

namespace {

using enemytest::Enemies;
using sessiontest::SessionHarness;

class CarriedTest : public SessionHarness {
 protected:
  Enemies enemies{*this};

  // The pickups fly off at up to 300 units per second.
  CarriedTest() { float16Tolerance = 400.0f * static_cast<float>(sessiontest::FRAME * 3); }

  struct Entry {
    int kind;
    float chance;
    std::int32_t count;
  };
  // A test enemy whose carried table the server fills; its UID.
  std::int32_t buildCarrier(const std::vector<Entry>& table) {
    const std::int32_t uid = enemies.buildEnemy(10);
    onServer([&] {
      auto* enemy = find<Enemy>(server(), uid);
      for (const Entry& e : table) {
        enemy->carriedChance[e.kind] = e.chance;
        enemy->carriedCount[e.kind] = e.count;
      }
    });
    return uid;
  }
  // The carrier dies by player 0's shot; its pickups spread on every machine.
  void kill(std::int32_t uid) {
    enemies.hit(uid, 0, 1000);
    frames(6);
  }
  // The pickup layer of a machine as "class:type" (the atom has none), in order.
  std::vector<std::string> pickups(NetRole& role) {
    std::vector<std::string> seen;
    for (BasicLink* link = controller(role)->pickupLayer->firstChild; link; link = link->next) {
      auto* object = static_cast<XafBase*>(link);
      if (auto* coin = dynamic_cast<CollectibleCoin*>(object))
        seen.push_back("coin:" + std::to_string(coin->coinType));
      else if (auto* food = dynamic_cast<CollectibleFood*>(object))
        seen.push_back("food:" + std::to_string(food->foodType));
      else if (auto* gift = dynamic_cast<CollectibleGift*>(object))
        seen.push_back("gift:" + std::to_string(gift->weaponType));
      else if (dynamic_cast<CollectibleAtom*>(object))
        seen.push_back("atom");
    }
    return seen;
  }
  void clearPickups() {
    onServer([&] {
      for (BasicLink* link = GC->pickupLayer->firstChild; link; link = link->next) link->bDeleted = true;
    });
    frames(6);
  }
};

TEST_F(CarriedTest, EveryKindIsMadeInOrderReleasedEverywhereAndCollectedAlike) {
  join(u"Ann");
  std::vector<Entry> table;
  for (int kind = 0; kind < Enemy::CARRIED_KINDS; ++kind) table.push_back({kind, 1.0f, 1});
  const std::int32_t uid = buildCarrier(table);
  frames(3);
  kill(uid);
  const std::vector<std::string> made = pickups(server());
  ASSERT_EQ(8u, made.size()) << "the atom alone of kinds 0 to 2, nothing for kind 3";
  EXPECT_EQ("atom", made[0]);
  EXPECT_EQ("coin:2", made[1]);
  EXPECT_EQ("coin:", made[2].substr(0, 5));
  EXPECT_EQ((std::vector<std::string>{"food:8", "food:7", "food:6"}),
            std::vector<std::string>(made.begin() + 3, made.begin() + 6));
  EXPECT_TRUE(made[6] == "food:2" || made[6] == "food:3" || made[6] == "food:4" || made[6] == "food:5") << made[6];
  EXPECT_EQ("food:0", made[7]);
  EXPECT_EQ(made, pickups(client(0))) << "the same pickups in the same order";
  EXPECT_TRUE(worldsIdentical());

  // Ann's ship collects each of them: the score, the food and the weapon agree everywhere.
  onServer([&] {
    auto* ship = dynamic_cast<PlayerObject*>(player(server(), 0)->ship.get());
    CollisionCircle* circle = ship->getCircle(0);
    for (BasicLink* link = GC->pickupLayer->firstChild; link; link = link->next)
      if (!link->bDeleted) CollectibleCollectRpc(static_cast<XafBase*>(link), circle).send();
  });
  frames(6);
  EXPECT_TRUE(pickups(server()).empty());
  EXPECT_TRUE(pickups(client(0)).empty());
  for (NetRole* role : machines()) {
    const PlayerInfo* ann = player(*role, 0);
    EXPECT_EQ(player(server(), 0)->score, ann->score);
    EXPECT_EQ(5 + 4 + 3 + 1 + 1, ann->food) << "food types 8, 7, 6, one of 2 to 5, and 0";
    auto* ship = dynamic_cast<PlayerObject*>(ann->ship.get());
    EXPECT_EQ(1, ship->weapon->powerLevel) << "the atom";
    const Stats& stats = controller(*role)->waveStats;
    EXPECT_EQ(1, stats.powerupsCollected);
    EXPECT_EQ(2, stats.coinsCollected);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(CarriedTest, KindsZeroToTwoExcludeEachOtherAndTheCapsHoldPerWave) {
  join(u"Ann");
  struct Case {
    const char* what;
    std::vector<Entry> table;
    std::vector<std::string> made;
  };
  // One player: one power-up per wave as an atom, two as gifts.
  const Case cases[] = {
      {"atom, food and coin: the atom and the coin", {{0, 1, 1}, {2, 1, 1}, {4, 1, 1}}, {"atom", "coin:2"}},
      {"the wave has its atom: no more, and still no food", {{0, 1, 3}, {2, 1, 1}, {4, 1, 1}}, {"coin:2"}},
      {"a gift while below twice the players", {{1, 1, 3}}, {"gift"}},
      {"then none", {{1, 1, 1}}, {}},
      {"a succeeded kind of count 0 still excludes", {{0, 1, 0}, {2, 1, 1}}, {}},
      {"food alone", {{2, 1, 2}}, {"food:1", "food:1"}},
      {"chance 0 makes nothing", {{4, 0, 5}, {10, 0, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t uid = buildCarrier(c.table);
    frames(3);
    kill(uid);
    std::vector<std::string> made = pickups(server());
    for (std::string& each : made)
      if (each.rfind("gift:", 0) == 0) each = "gift";
    EXPECT_EQ(c.made, made);
    EXPECT_EQ(pickups(client(0)).size(), made.size());
    EXPECT_TRUE(worldsIdentical());
    clearPickups();
  }
}

TEST_F(CarriedTest, TheGiftsWeaponIsBelowThePlanetsLimitAndTheForkOnlyWithItsUnlockable) {
  struct Case {
    std::int32_t planet;
    bool bFork;
    std::int32_t limit;
  };
  const Case cases[] = {{0, true, 2}, {1, false, 2}, {2, false, 3}, {3, false, 4},
                        {4, true, 5}, {5, false, 5}, {5, true, 6},  {12, true, 6}};
  for (const Case& c : cases) EXPECT_EQ(c.limit, Enemy::giftLimit(c.planet, c.bFork)) << c.planet << " " << c.bFork;

  // In a network game the unlockable never counts: on planet 6 gifts stop at plasma.
  records->bForkWeapon = true;
  join(u"Ann");
  join(u"Ben");
  join(u"Cat");
  join(u"Dan");  // four players: eight gifts a wave
  for (NetRole* role : machines()) controller(*role)->planet = 6;
  const std::int32_t uid = buildCarrier({{Enemy::CARRIED_GIFT, 1.0f, 8}});
  frames(3);
  kill(uid);
  const std::vector<std::string> made = pickups(server());
  ASSERT_EQ(8u, made.size());
  for (const std::string& each : made) EXPECT_NE("gift:6", each);
  EXPECT_EQ(made, pickups(client(0)));
}

TEST_F(CarriedTest, TheRandomCoinTakesItsTypeFromTwoDrawsOfWhichTheSecondWins) {
  join(u"Ann");
  // What the server's generator gives after a seed: the chance roll, then the two draws.
  auto typeAfter = [](std::uint32_t seed, float* first) {
    const std::uint32_t saved = localRandomSeed();
    localRandomSeed() = seed;
    localRandom();
    *first = localRandomFraction();
    const float second = localRandomFraction();
    localRandomSeed() = saved;
    return second < 0.0625f ? 2 : *first < 0.25f ? 1 : 0;
  };
  struct Wanted {
    const char* what;
    std::int32_t type;
    bool bFirstLow;
  };
  const Wanted wanted[] = {
      {"the second draw low: gold, though the first is low too", 2, true},
      {"the first low alone: silver", 1, true},
      {"neither: bronze", 0, false},
  };
  for (const Wanted& w : wanted) {
    SCOPED_TRACE(w.what);
    std::uint32_t seed = 1;
    float first = 0.0f;
    while (typeAfter(seed, &first) != w.type || (first < 0.25f) != w.bFirstLow) ++seed;
    const std::int32_t uid = buildCarrier({{Enemy::CARRIED_COIN_RANDOM, 1.0f, 1}});
    frames(3);
    onServer([&] { localRandomSeed() = seed; });
    kill(uid);
    EXPECT_EQ((std::vector<std::string>{"coin:" + std::to_string(w.type)}), pickups(server()));
    EXPECT_EQ(pickups(server()), pickups(client(0)));
    clearPickups();
  }
}

TEST_F(CarriedTest, AnEnemyRemovedAtTheEndOfItsPathDropsNothing) {
  join(u"Ann");
  const std::int32_t uid = buildCarrier({{Enemy::CARRIED_COIN_2, 1.0f, 3}, {Enemy::CARRIED_FOOD_0, 1.0f, 1}});
  frames(3);
  onServer([&] { find<Enemy>(server(), uid)->getNavigator()->setRemoveWhenDone(true); });
  frames(6);
  for (NetRole* role : machines()) {
    EXPECT_EQ(nullptr, find<Enemy>(*role, uid));
    EXPECT_TRUE(pickups(*role).empty());
    EXPECT_EQ(0, controller(*role)->waveStats.coinsSpawned);
    EXPECT_EQ(0, controller(*role)->waveStats.foodSpawned);
  }
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace
