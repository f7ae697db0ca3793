// Each chicken, clothes and mother-hen boss wave played to its end by a scripted player on the
// client, built as the boss wave builds it: the bosses come in, attack, take the ship's shots
// and die, with eggs, bolts, falling pieces and drops agreeing between the server and its client
// at every network tick; and a second client joining mid-fight shows the same clothes and shell.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossChickenCalls.h"
#include "enemy/boss/BossClothesCalls.h"
#include "enemy/boss/BossMotherHenCalls.h"
#include "player/BulletPurpleBolt.h"
#include "player/Collectible.h"
#include "render/NamedResources.h"
#include "session/GameController.h"
#include "support/BossTestSupport.h"

namespace {

using enemytest::Bosses;

// One boss wave: how the boss wave builds it and what must have flown in it.
struct BossWave {
  const char* name;
  std::function<void(Group&)> addBosses;
  std::int32_t bosses;
  std::int32_t health;  // all bars of all bosses
  bool bEggs;           // else bolts
  bool bFood;           // what the bosses carry: food (and gifts), else a gift alone
  std::size_t pieces;   // of clothing falling on a client that saw the whole fight
  // Clients join mid-fight once this holds for the server's first boss (null: nobody joins).
  std::function<bool(const Enemy&)> joinWhen;
  // The longest the fight may last: the scripted ship loses many lives under four chicken bosses.
  int minutes = 2;
};

template <typename B>
Enemy* makeOne(const std::function<void(B&)>& construct) {
  return sessiontest::SessionHarness::makeReplicated<B>(*THEROLE, construct);
}

const BossWave WAVES[] = {
    {"ChickenA", [](Group& wave) { wave.addMember(makeOne<BossChickenA>([](BossChickenA& b) { b.construct(0.0f); })); },
     1, 50000, true, true, 0, nullptr},
    {"TwoChickenB",
     [](Group& wave) {
       for (float x : {-200.0f, 200.0f})
         wave.addMember(makeOne<BossChickenB>([x](BossChickenB& b) { b.construct(x); }));
     },
     2, 2 * 60000, true, true, 0, nullptr},
    {"FourChickenC",
     [](Group& wave) {
       for (float x : {-300.0f, -100.0f, 100.0f, 300.0f})
         wave.addMember(makeOne<BossChickenC>([x](BossChickenC& b) { b.construct(x); }));
     },
     4, 4 * 40000, true, true, 0, nullptr, 5},
    {"ClothesA", [](Group& wave) { wave.addMember(makeOne<BossClothesA>([](BossClothesA& b) { b.construct(); })); }, 1,
     64000, true, true, 7, [](const Enemy& boss) { return static_cast<const BossClothes&>(boss).clothesLost >= 3; }},
    {"MotherHen", [](Group& wave) { wave.addMember(makeOne<BossMotherHen>([](BossMotherHen& b) { b.construct(); })); },
     1, 40500, false, false, 0,
     [](const Enemy& boss) { return static_cast<const BossMotherHen&>(boss).shellStage >= 3; }},
};

class BossWaveTest : public sessiontest::SessionHarness, public testing::WithParamInterface<BossWave> {
 protected:
  enemytest::Chickens chickens{*this};
  enemytest::Bosses bosses{*this};

  // The wave's bosses on a machine, in their group; empty once they are gone.
  std::vector<Enemy*> bossesOn(NetRole& role, std::int32_t firstBossUID, std::int32_t count) {
    std::vector<Enemy*> found;
    for (std::int32_t uid = firstBossUID; found.size() < static_cast<std::size_t>(count) && uid < role.nextObjectUID;
         ++uid)
      if (auto* boss = dynamic_cast<Enemy*>(role.findObjectOrNull(uid)); boss && boss->bCountsAsEnemy)
        found.push_back(boss);
    return found;
  }

  // How a machine shows the boss: its clothes or its shell.
  static std::string looksOf(const Enemy& boss) {
    if (const auto* hen = dynamic_cast<const BossMotherHen*>(&boss))
      return "stage " + std::to_string(hen->shellStage) + ", alpha " +
             std::to_string(hen->crackOverlay.color.argb >> 24);
    const auto& clothes = static_cast<const BossClothes&>(boss);
    std::string shown = std::to_string(clothes.clothesLost) + " lost:";
    for (const Renderable* part : {&clothes.scarf, &clothes.cap, &clothes.pants, &clothes.coat, &clothes.shirt,
                                   &clothes.underwear, &clothes.undershirt})
      shown += part->bHidden ? " -" : " +";
    shown += Bosses::wingTexture(clothes.leftWing) == findTexture(u"chickenBossWing") ? " bare" : " gloved";
    shown += Bosses::wingTexture(clothes.rightWing) == findTexture(u"chickenBossWing") ? " bare" : " gloved";
    shown += clothes.leftFoot.pSkin == findSkin(u"chickenBoss:1") ? " bare" : " booted";
    shown += clothes.rightFoot.pSkin == findSkin(u"chickenBoss:1") ? " bare" : " booted";
    return shown;
  }
};

TEST_P(BossWaveTest, TheBossesComeInFightAndDieAndEveryMachineAgrees) {
  const BossWave& wave = GetParam();
  Client& ann = join(u"Ann");
  bosses.powerUp(20);
  WaveRun run = buildWave(Bosses::bossWave(wave.addBosses));
  const std::int32_t firstBoss = run.firstUID;
  const int frameLimit = wave.minutes * 60 * 60;
  std::size_t mostShots = 0;
  onWaveFrame = [&](WaveRun&) {
    const XafBase* shots = controller(server())->enemyShotLayer;
    mostShots = std::max(mostShots,
                         static_cast<std::size_t>(wave.bEggs ? countIn<Egg>(shots) : countIn<BulletPurpleBolt>(shots)));
  };
  if (wave.joinWhen) {
    // Played until the fight is under way, then a second client joins.
    while (run.frames < frameLimit && run.firstDifference.empty()) {
      const std::vector<Enemy*> bosses = bossesOn(server(), firstBoss, wave.bosses);
      if (!bosses.empty() && wave.joinWhen(*bosses.front())) break;
      playWave(run, run.frames + 30);
    }
    ASSERT_TRUE(run.firstDifference.empty()) << run.firstDifference;
    Client& ben = join(u"Ben");
    const std::vector<Enemy*> seenByAnn = bossesOn(ann, firstBoss, wave.bosses);
    const std::vector<Enemy*> seenByBen = bossesOn(ben, firstBoss, wave.bosses);
    ASSERT_EQ(1u, seenByAnn.size());
    ASSERT_EQ(1u, seenByBen.size());
    EXPECT_EQ(looksOf(*seenByAnn.front()), looksOf(*seenByBen.front()));
  }
  playWave(run, frameLimit);
  EXPECT_TRUE(run.bEnded) << "after " << run.frames << " frames";
  EXPECT_TRUE(run.firstDifference.empty()) << run.firstDifference;
  for (NetRole* role : machines()) EXPECT_TRUE(bossesOn(*role, firstBoss, wave.bosses).empty());
  // Counted on the machines that saw the whole fight.
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    const Stats& stats = controller(*role)->waveStats;
    EXPECT_EQ(wave.bosses, stats.enemiesKilled);
    EXPECT_EQ(wave.health, stats.damageDone) << "every bar emptied by the ship's shots";
    if (wave.bFood) {
      EXPECT_GT(stats.foodSpawned, 0) << "what the bosses carried";
    } else {
      EXPECT_EQ(0, stats.foodSpawned) << "a gift alone";
      EXPECT_EQ(wave.bosses, stats.powerupsSpawned) << "a gift from each boss";
    }
  }
  EXPECT_GT(mostShots, 0u) << "the bosses attacked";
  std::size_t piecesOnAnn = 0;
  for (const auto& piece : effects.fallingClothes) piecesOnAnn += piece.role == &ann;
  EXPECT_EQ(wave.pieces, piecesOnAnn);
}

// Every class and call of the three bosses, the copies that nothing sends included, takes its
// place in the class array under its name.
TEST(BossRegistryTest, EveryClassAndCallRegistersUnderItsName) {
  const std::pair<const RuntimeClass*, const char16_t*> names[] = {
      {&BossChicken::staticClass(), u"_b7af9f8c"},
      {&BossChickenA::staticClass(), u"_ada3914d"},
      {&BossChickenB::staticClass(), u"_ada3914e"},
      {&BossChickenC::staticClass(), u"_ada3914f"},
      {&BossChickenConstructRpc::staticClass(), u"_c33f4d74"},
      {&BossChickenOnHitRpc::staticClass(), u"_0f06c51e"},
      {&BossChickenOnDeathRpc::staticClass(), u"_f76dba52"},
      {&BossChickenAttackRpc::staticClass(), u"_0e27c047"},
      {&BossChickenAConstructRpc::staticClass(), u"_6d7880f5"},
      {&BossClothes::staticClass(), u"_c17a1ac9"},
      {&BossClothesA::staticClass(), u"_f0bd742a"},
      {&BossClothesB::staticClass(), u"_f0bd742b"},
      {&BossClothesC::staticClass(), u"_f0bd742c"},
      {&BossClothesConstructRpc::staticClass(), u"_63b6b8f1"},
      {&BossClothesSetClothesLostRpc::staticClass(), u"_054b4bc3"},
      {&BossClothesOnDeathRpc::staticClass(), u"_b72a228f"},
      {&BossClothesAttackRpc::staticClass(), u"_dda994e4"},
      {&BossMotherHen::staticClass(), u"_bec34fe1"},
      {&BossMotherHenConstructRpc::staticClass(), u"_10617509"},
      {&BossMotherHenSetShellStageRpc::staticClass(), u"_d0d9b0db"},
      {&BossMotherHenOnHitRpc::staticClass(), u"_e96caf33"},
      {&BossMotherHenAttackRpc::staticClass(), u"_85f807fc"},
      {&BossMotherHenOnDeathRpc::staticClass(), u"_6946f8a7"},
  };
  for (const auto& [record, name] : names) {
    EXPECT_EQ(name, record->getName());
    EXPECT_EQ(record, RuntimeClassManager::getInstance()->findByName(name)) << toUtf8(name);
  }
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossWaveTest, testing::ValuesIn(WAVES),
                         [](const testing::TestParamInfo<BossWave>& info) { return std::string(info.param.name); });

}  // namespace
