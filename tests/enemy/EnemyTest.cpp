// The enemy base across a server and its clients: the damage formula, deaths and their credits, the
// attack timer, the multikill and the Early bird, and what a peer may not send.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Packet.h"
#include "enemy/MotionLine.h"
#include "enemy/Navigator.h"
#include "generated/TextKey.h"
#include "render/MovingTextLabel.h"
#include "render/NamedResources.h"
#include "support/EnemyTestSupport.h"
#include "support/FatalText.h"

namespace {

using enemytest::Enemies;
using enemytest::TestEnemy;
using sessiontest::SessionHarness;

// Calls the static formula directly, with no session, so the results are still fractional; the cut
// to whole damage is checked in the session tests further down.
TEST(EnemyDamageTest, TheDamageScalesByCircleMasksDifficultyAndPlayers) {
  constexpr std::int32_t P = DAMAGE_PELLET;
  struct Case {
    const char* what;
    float multiplier;
    std::int32_t bits, immune, resist, weak, difficulty, players;
    float expected;
  };
  // The expected values follow from a base of 100: resistance multiplies by 0.85 and weakness by
  // 1.25, so both give 106.25, while immunity gives 0 whatever the other masks say. Difficulty d
  // divides by 1 + d, and n players divide by (n + 1) / 2, so four players give 100 / 2.5 = 40.
  const Case cases[] = {
      {"plain", 1.0f, P, 0, 0, 0, 0, 1, 100.0f},
      {"resisted", 1.0f, P, 0, P, 0, 0, 1, 85.0f},
      {"weak", 1.0f, P, 0, 0, P, 0, 1, 125.0f},
      {"resisted and weak", 1.0f, P, 0, P, P, 0, 1, 106.25f},
      {"immune whatever else", 1.0f, P, P, P, P, 0, 1, 0.0f},
      {"a mask of other bits", 1.0f, P, DAMAGE_LIGHTNING, DAMAGE_FORK, DAMAGE_BODY, 0, 1, 100.0f},
      {"one bit of several", 1.0f, P | DAMAGE_FORK, 0, DAMAGE_FORK, 0, 0, 1, 85.0f},
      {"the circle's multiplier", 2.5f, P, 0, 0, 0, 0, 1, 250.0f},
      {"difficulty 2", 1.0f, P, 0, 0, 0, 2, 1, 100.0f / 3.0f},
      {"four players", 1.0f, P, 0, 0, 0, 0, 4, 40.0f},
      {"resisted, difficulty 1, two players", 1.0f, P, 0, P, 0, 1, 2, 28.333334f},
      {"three players on difficulty 2", 1.0f, P, 0, 0, 0, 2, 3, 16.666666f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(c.expected,
                    Enemy::scaleDamage(100, c.multiplier, c.bits, c.immune, c.resist, c.weak, c.difficulty, c.players));
  }
}

class EnemyTest : public SessionHarness {
 protected:
  // Both helpers are bound to this harness and act on its current session, so a test can restart
  // the session and go on using them.
  navtest::Navigators navigators{*this};
  Enemies enemies{*this};

  // What the wave statistics of a machine say about enemies.
  std::vector<std::int32_t> counters(NetRole& role) {
    // The order matters to the callers, which compare whole lists: {1, 0, 20, 0} reads as one
    // enemy spawned, none killed, 20 health spawned and no damage done.
    const Stats& stats = controller(role)->waveStats;
    return {stats.enemiesSpawned, stats.enemiesKilled, stats.healthSpawned, stats.damageDone};
  }
  // Bonus notices with the name, by player ID.
  std::vector<std::int32_t> noticesOf(const UString& name) const {
    // Popups are matched by their shown name and not sorted by machine, so a test has to set the
    // bonus text first, and a size of 1 means one notice in the whole recording.
    std::vector<std::int32_t> ids;
    for (const auto& popup : effects.popups)
      if (popup.name == name) ids.push_back(popup.playerID);
    return ids;
  }
};

TEST_F(EnemyTest, AKillingHitCreditsTheKillerOnEveryMachineAndASecondHitDoesNothing) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = enemies.buildEnemy(20);
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ((std::vector<std::int32_t>{1, 0, 20, 0}), counters(*role));
    EXPECT_EQ(1, controller(*role)->enemyCircles.countChildren()) << "the enemy's circle is listed";
  }

  // Each machine's enemy as the body leaves it: the server removes it on its next tick pass.
  struct Seen {
    // The values are copied inside the body because the enemy is gone a few frames later and could
    // no longer be asked.
    std::int32_t first, second, health;
    std::vector<TestEnemy::Hit> hits;
    std::vector<std::int32_t> counters;
    std::int32_t score, multikill;
  };
  std::map<NetRole*, Seen> seen;
  // The map is captured by reference and filled by each machine's own run of the body, so it has
  // to outlive the frames that follow. The size check after them makes sure that both machines ran
  // it, since the loop would pass on an empty map.
  shared([&seen, this, uid](NetRole& role) {
    GameObject shot;
    // The credit goes to the owner of the object that hits, so a bare object owned by the first
    // player is enough to stand in for a shot.
    shot.local_setOwner(player(role, 0));
    auto* enemy = find<TestEnemy>(role, uid);
    // 50 damage against 20 health: the call returns the full 50 and the health drops to -30, yet
    // the statistics count just the 20 that were left.
    const std::int32_t first = enemy->takeDamage(&shot, 50, DAMAGE_PELLET, Vector3f(10.0f, 20.0f, 0.0f), nullptr);
    // In the same frame, after the death.
    const std::int32_t second = enemy->takeDamage(&shot, 50, DAMAGE_PELLET, Vector3f(), nullptr);
    seen[&role] = {first,
                   second,
                   enemy->health,
                   enemy->hits,
                   counters(role),
                   player(role, 0)->score,
                   player(role, 0)->multikillCount};
  });
  frames(3);
  ASSERT_EQ(2u, seen.size());
  for (auto& [role, s] : seen) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(50, s.first);
    // The dead enemy still exists at this point, so the second hit must be refused by the enemy
    // itself: it returns 0, records no hit and adds neither score nor a kill.
    EXPECT_EQ(0, s.second);
    EXPECT_EQ(-30, s.health);
    ASSERT_EQ(1u, s.hits.size());
    EXPECT_TRUE(s.hits[0].bFatal);
    EXPECT_FLOAT_EQ(10.0f, s.hits[0].x);
    EXPECT_FLOAT_EQ(20.0f, s.hits[0].y);
    EXPECT_EQ((std::vector<std::int32_t>{1, 1, 20, 20}), s.counters) << "the damage done is the health left";
    EXPECT_EQ(10, s.score);
    EXPECT_EQ(1, s.multikill);
  }
  frames(3);
  for (NetRole* role : machines()) EXPECT_EQ(nullptr, find<TestEnemy>(*role, uid)) << "removed everywhere";
  EXPECT_TRUE(worldsIdentical());

  // A killer without an owner credits nobody, and the death still counts.
  const std::int32_t second = enemies.buildEnemy(5);
  frames(3);
  // The kill count goes from 1 to 2 while the score stays at the 10 points of the first kill.
  shared([second](NetRole& role) {
    GameObject ownerless;
    find<Enemy>(role, second)->takeDamage(&ownerless, 5, DAMAGE_PELLET, Vector3f(), nullptr);
  });
  frames(3);
  // The casts give both pointers the common base type, without which the braced list has no single
  // element type to loop over.
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
    EXPECT_EQ(2, controller(*role)->waveStats.enemiesKilled);
    EXPECT_EQ(10, player(*role, 0)->score);
  }
}

TEST_F(EnemyTest, TheExamplesOfTheFormulaTruncateWithThePlayersOfTheSession) {
  join(u"Ann");
  join(u"Bob");
  struct Case {
    const char* what;
    std::int32_t difficulty;
    bool bResisted;
    bool bThirdPlayer;
    std::int32_t expected;
  };
  // 100 × 0.85 / 2 / 1.5 = 28.3; 100 / 3 / 2 = 16.7.
  const Case cases[] = {
      {"resisted on difficulty 1 with two players", 1, true, false, 28},
      {"three players on difficulty 2", 2, false, true, 16},
  };
  // The cases share one session and their order counts: the third player stays once joined, so the
  // case for two players has to come first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bThirdPlayer) join(u"Cid");
    setDifficulty(c.difficulty);
    // With 1000 health the enemy survives the hit, so the remaining health can be read on each
    // machine: 972 after the first case and 984 after the second.
    const std::int32_t uid = enemies.buildEnemy(1000);
    // The mask is set in a shared body because each machine's copy of the enemy is checked for the
    // same loss of health.
    if (c.bResisted) shared([uid](NetRole& role) { find<Enemy>(role, uid)->resistMask = DAMAGE_PELLET; });
    frames(3);
    EXPECT_EQ(c.expected, enemies.hit(uid, 0, 100));
    frames(3);
    for (NetRole* role : machines()) EXPECT_EQ(1000 - c.expected, find<Enemy>(*role, uid)->health);
  }
}

TEST_F(EnemyTest, ASoloGameWithTheDamageIndicatorShowsEachHitOnTheClient) {
  // The game type is an option of the session, so it takes effect with the restart on the next
  // line.
  options.gameType = NetRole::GAME_LOCAL;
  restartSession();
  Client& solo = join(u"Solo");
  const std::int32_t uid = enemies.buildEnemy(100);
  frames(3);
  // Walks the children of the machine's effect layer and keeps those that are moving labels, so
  // other effects in the layer do not disturb the counts.
  auto labels = [&](NetRole& role) {
    std::vector<MovingTextLabel*> found;
    for (BasicLink* link = controller(role)->effectLayer->firstChild; link; link = link->next)
      if (auto* label = dynamic_cast<MovingTextLabel*>(static_cast<XafBase*>(link))) found.push_back(label);
    return found;
  };
  // The three hits take 30, 0 and 25 of the 100 health, so the enemy lives through all of them and
  // no death effect mixes into the test.
  enemies.hit(uid, 0, 30);
  frames(3);
  EXPECT_TRUE(labels(solo).empty()) << "not unlocked";
  records->bDamageIndicator = true;
  enemies.hit(uid, 0, 0);
  frames(3);
  EXPECT_TRUE(labels(solo).empty()) << "no label for no damage";
  enemies.hit(uid, 0, 25);
  frames(3);
  const std::vector<MovingTextLabel*> shown = labels(solo);
  // One label after three hits shows that neither the hit before the unlocking nor the one without
  // damage left a label behind.
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(u"-25", shown[0]->text);
  EXPECT_EQ(0xffff0000u, shown[0]->color.argb);
  EXPECT_FLOAT_EQ(10.0f, shown[0]->position.x) << "from the hit, rising";
  EXPECT_GT(shown[0]->position.y, 20.0f);
  EXPECT_EQ(Vector3f(0.0f, 64.0f, 0.0f), shown[0]->velocity);
  EXPECT_EQ(0.75, shown[0]->lifetime);
  EXPECT_TRUE(labels(server()).empty()) << "the server's world shows nothing";
}

TEST_F(EnemyTest, TheAttackTimerWaitsItsFirstDelayThenFiresBurstsAtRandomPauses) {
  Client& ann = join(u"Ann");
  // The enemies stand at the centre for seconds: Ann's ship keeps clear of them at the bottom.
  steer(0, Vector3f(0.0f, -170.0f, 0.0f));
  constexpr double frame = sessiontest::FRAME;
  struct Case {
    const char* what;
    double first, min, max, burstInterval;
    std::int32_t burstCount;
    double seconds;
    // Scheduled times of the attacks from the first tick; empty: check the random pauses.
    std::vector<double> expected;
  };
  // In the first case the burst starts at 0.5 and its shots are 0.2 apart: 0.5, 0.7, 0.9. The
  // pause of 1.0 counts from the last shot, so the next burst starts at 1.9. Each run ends well
  // before the next attack would be due, at 3.3 here, so small delays cannot change the count.
  const Case cases[] = {
      {"a first delay and bursts of three", 0.5, 1.0, 1.0, 0.2, 3, 2.5, {0.5, 0.7, 0.9, 1.9, 2.1, 2.3}},
      {"single shots at fixed pauses", 0.25, 0.5, 0.5, 0.0, 1, 1.5, {0.25, 0.75, 1.25}},
      {"no lower bound: never, even with a first delay", 0.5, 0.0, 1.0, 0.1, 2, 3.0, {}},
      {"random pauses from the start", 0.0, 0.5, 1.5, 0.0, 1, 12.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t uid = enemies.buildEnemy(10);
    frames(2);
    double start = 0.0;
    // The timer is set up on the server alone; the client's copy keeps its default settings, so
    // the attacks counted there must have come from the server.
    onServer([&] {
      auto* enemy = find<TestEnemy>(server(), uid);
      enemy->attackFirstDelay = c.first;
      enemy->attackIntervalMin = c.min;
      enemy->attackIntervalMax = c.max;
      enemy->burstCount = c.burstCount;
      enemy->burstInterval = c.burstInterval;
      start = server().roleTime + frame;  // the next tick schedules
    });
    frames(static_cast<int>(c.seconds / frame));
    // This is a reference to the enemy's own list, so both counts below are read after the extra
    // six frames, which give the last attack time to reach the client.
    const std::vector<double>& times = find<TestEnemy>(server(), uid)->attackTimes;
    frames(6);
    EXPECT_EQ(times.size(), find<TestEnemy>(ann, uid)->attackTimes.size()) << "every attack reaches the client";
    if (c.min <= 0.0) {
      EXPECT_TRUE(times.empty());
    } else if (!c.expected.empty()) {
      ASSERT_EQ(c.expected.size(), times.size());
      // Each attack falls in the first tick past its time; the schedule runs from that tick.
      double scheduled = start;
      double previous = start;
      for (std::size_t i = 0; i < times.size(); ++i) {
        // The gap is the planned distance from the attack before, or from the start for the first
        // one. It is added to the time that attack really happened, because being up to a frame
        // late shifts the rest of the schedule: after a shot at 0.51 the next is due at 0.71, not
        // 0.7.
        const double gap = c.expected[i] - (i ? c.expected[i - 1] : 0.0);
        scheduled = previous + gap;
        EXPECT_GT(times[i], scheduled - 1e-9) << "attack " << i;
        EXPECT_LE(times[i], scheduled + frame + 1e-9) << "attack " << i;
        previous = times[i];
      }
    } else {
      // Pauses of at most 1.5 s plus a frame fit at least seven times into 12 s, so six is a bound
      // that no draw can miss.
      ASSERT_GE(times.size(), 6u);
      double previous = start;
      double shortest = 10.0, longest = 0.0;
      for (double t : times) {
        // The first pause is measured from the start, as this case has no first delay and begins
        // with a drawn pause.
        shortest = std::min(shortest, t - previous);
        longest = std::max(longest, t - previous);
        previous = t;
      }
      EXPECT_GE(shortest, c.min);
      EXPECT_LE(longest, c.max + frame + 1e-9);
      // Rounding to ticks can spread equal pauses by about one frame, some 0.017 s, so a spread
      // above 0.05 s can only come from the draw.
      EXPECT_GT(longest - shortest, 0.05) << "the pauses are drawn";
    }
    // Removed on all machines in the same body, so that the next case starts without this enemy.
    shared([uid](NetRole& role) { find<Enemy>(role, uid)->bDeleted = true; });
    frames(2);
  }
}

TEST_F(EnemyTest, FourKillsWithinASecondEachCloseAsAMultiKillASecondAfterTheLast) {
  texts.set(BONUSNAME6, u"Multi-kill");
  struct Case {
    const char* what;
    int kills;
    bool bMissileUsed;
    std::int32_t bonusPoints;  // 0: no bonus
    std::int32_t largest;
  };
  const Case cases[] = {
      {"four kills", 4, false, 400, 4},
      {"four kills after a missile", 4, true, 0, 0},
      {"three kills", 3, false, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh session per case resets the score, the wave statistics and the open multikill, which
    // the checks below read as totals.
    restartSession();
    Client& ann = join(u"Ann");
    std::vector<std::int32_t> uids;
    for (int i = 0; i < c.kills; ++i) uids.push_back(enemies.buildEnemy(1));
    frames(3);
    // Set before the first kill. A used missile does not stop the running count, which still
    // reaches 4, but it keeps the closed multikill from giving a bonus or entering the statistics.
    onServer([&] { controller(server())->waveStats.missilesUsed = c.bMissileUsed ? 1 : 0; });
    effects.popups.clear();
    for (int i = 0; i < c.kills; ++i) {
      // Each kill reopens the one second window: four kills 0.9 s apart span 2.7 s and still count
      // as one multikill.
      if (i) frames(54);  // 0.9 s
      enemies.hit(uids[i], 0, 1);
    }
    frames(57);  // 0.95 s after the last
    EXPECT_TRUE(noticesOf(u"Multi-kill").empty()) << "still open";
    EXPECT_EQ(c.kills, player(server(), 0)->multikillCount);
    // Together with the 57 frames before, this makes 1.1 s since the last kill, just past the
    // window.
    frames(9);
    EXPECT_EQ(0, player(server(), 0)->multikillCount) << "closed";
    EXPECT_EQ(c.bonusPoints ? 1u : 0u, noticesOf(u"Multi-kill").size());
    EXPECT_EQ(c.largest, controller(server())->waveStats.largestMultikill);
    // Each kill gives 10 points, so four kills with the bonus come to 40 + 400 = 440, and to 40
    // after a missile.
    EXPECT_EQ(c.kills * 10 + c.bonusPoints, player(ann, 0)->score);
  }
}

TEST_F(EnemyTest, TheWavesFirstKillInItsFirstFiveSecondsIsTheEarlyBird) {
  texts.set(BONUSNAME10, u"Early bird");
  struct Case {
    const char* what;
    std::vector<double> playTimes;  // of each kill
    std::size_t notices;
  };
  const Case cases[] = {
      {"at 4.9 s", {4.9}, 1},
      {"at 5.1 s", {5.1}, 0},
      {"a second kill at 1.0 s", {0.5, 1.0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartSession();
    join(u"Ann");
    std::vector<std::int32_t> uids;
    for (std::size_t i = 0; i < c.playTimes.size(); ++i) uids.push_back(enemies.buildEnemy(1));
    frames(3);
    effects.popups.clear();
    for (std::size_t i = 0; i < c.playTimes.size(); ++i) {
      // The play time is written straight into the server's statistics just before the hit, so the
      // test reaches either side of the five second limit without waiting. In the last case both
      // kills are early, yet the second gives no further notice.
      onServer([&] { controller(server())->waveStats.playTime = c.playTimes[i]; });
      enemies.hit(uids[i], 0, 1);
      frames(3);
    }
    EXPECT_EQ(c.notices, noticesOf(u"Early bird").size());
  }
}

TEST_F(EnemyTest, AnEnemyRemovedAtTheEndOfItsPathGivesNothing) {
  Client& ann = join(u"Ann");
  float16Tolerance = 5.0f;  // 25 units per second, a network tick and more behind
  const std::int32_t uid = enemies.buildEnemy(10);
  frames(3);
  std::int32_t navigatorUID = 0;
  onServer([&] {
    Navigator* own = find<Enemy>(server(), uid)->getNavigator();
    // The motion is queued by the navigator's UID, as the navigator is a networked object of its
    // own, apart from its enemy.
    navigatorUID = own->objectUID;
    own->setRemoveWhenDone(true);
  });
  navigators.queue<MotionLine>(navigatorUID, [](MotionLine& s) { s.setTarget(2.0f, true, {50.0f, 0.0f, 0.0f}); });
  EXPECT_TRUE(runUntil([&] { return !find<Enemy>(ann, uid); }, 120));
  for (NetRole* role : machines()) {
    EXPECT_EQ(nullptr, find<Enemy>(*role, uid));
    // The enemy stays counted as spawned with its 10 health, but neither a kill nor damage is
    // added, which tells leaving apart from dying.
    EXPECT_EQ((std::vector<std::int32_t>{1, 0, 10, 0}), counters(*role));
    EXPECT_EQ(0, player(*role, 0)->score);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EnemyTest, DebugModeDrawsTheDebugSkinThePathAndTheHealth) {
  join(u"Ann");
  addSkins(u"debugGroup", {GlyphBox{16, 16}});
  // The debug bit and the skin group are in place before the enemy is built, since the test
  // expects the enemy to hold the debug skin afterwards.
  engine->debugLevel = Enemy::DEBUG_DRAW_BIT;
  const std::int32_t uid = enemies.buildEnemy(42);
  std::int32_t navigatorUID = 0;
  onServer([&] { navigatorUID = find<Enemy>(server(), uid)->getNavigator()->objectUID; });
  navigators.queue<MotionLine>(navigatorUID, [](MotionLine& s) { s.setTarget(1.0f, true, {50.0f, 0.0f, 0.0f}); });
  frames(3);
  auto* enemy = find<Enemy>(server(), uid);
  EXPECT_EQ(findSkin(u"debugGroup:0"), enemy->pSkin);
  // Renders the server's enemy by hand and searches the recorded draws: a line list stands for the
  // path, and a texture factor of opaque yellow for the health figure. The records are cleared
  // first so that earlier draws do not count.
  auto drawn = [&] {
    device->clearRecords();
    asRole(server(), [&] { enemy->render(); });
    bool bPath = false, bYellow = false;
    for (const auto& draw : device->draws()) {
      bPath = bPath || draw.type == platform::D3DPT_LINELIST;
      bYellow = bYellow || draw.textureFactor == 0xffffff00u;
    }
    return std::make_pair(bPath, bYellow);
  };
  EXPECT_EQ(std::make_pair(true, true), drawn()) << "the path and the yellow health figure";
  // The same enemy, still on its path, now draws neither, so the level is consulted at each render
  // and not just when the enemy is built.
  engine->debugLevel = 0;
  EXPECT_EQ(std::make_pair(false, false), drawn());
}

TEST_F(EnemyTest, APeersEnemyKeepsItsNavigatorAndHolderOutsideTheTreeAndIsBuiltOnce) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = enemies.buildEnemy(10);
  const std::int32_t other = enemies.buildEnemy(10);
  frames(3);

  const std::int32_t before = ann.malformedPackets;
  // Queues a second construct for an enemy the client already has. The client must count it as
  // malformed, and the equal next UIDs afterwards show that it created no extra objects, which
  // would put the numbering of the two machines out of step.
  asRole(server(), [&] {
    EnemyConstructRpc rpc(find<Enemy>(server(), uid));
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets) << "a second construct";
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);

  asRole(ann, [&] {
    auto* enemy = find<Enemy>(ann, uid);
    Navigator* own = enemy->getNavigator();
    XafBase* holder = enemy->carried.get();
    // Another enemy's navigator, for the moment in a layer.
    Navigator* inLayer = find<Enemy>(ann, other)->getNavigator();
    // Being a child of a layer is what makes this navigator unacceptable; it is a valid object of
    // the right type otherwise.
    controller(ann)->playerLayer->addChild(inLayer);
    struct Case {
      const char* what;
      Navigator* navigator;
      XafBase* holder;
      bool bMalformed;
    };
    // Each bad case replaces one pointer and leaves the other right, so the checks also show that
    // the good one still gets through.
    const Case cases[] = {
        {"its own", own, holder, false},
        {"a navigator in the tree", inLayer, holder, true},
        {"a layer as the holder", own, controller(ann)->playerLayer, true},
        {"the navigator as the holder", own, own, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The enemy's own full state with the two pointers replaced, read back into it.
      enemy->navigator.set(c.navigator);
      enemy->carried.set(c.holder);
      Packet packet(PACKET_FILTER_1);
      // The same function writes and reads, depending on the state of the packet, so this call
      // writes the replaced pointers and the one after the rewind reads them back.
      enemy->serializeFields(packet);
      // The right pointers are put back before reading, so a null found afterwards was set by the
      // read itself and is not left over.
      enemy->navigator.set(own);
      enemy->carried.set(holder);
      packet.rewindToRead();
      enemy->serializeFields(packet);
      EXPECT_EQ(c.bMalformed, packet.isMalformed());
      // What a peer may not name reads as null.
      EXPECT_EQ(c.navigator == own ? own : nullptr, enemy->getNavigator());
      EXPECT_EQ(c.holder == holder ? holder : nullptr, enemy->carried.get());
      // A refused pointer is null by now, and both the next case and the rest of the enemy's life
      // need the real one.
      enemy->navigator.set(own);
      enemy->carried.set(holder);
    }
    // Undoes the borrowing, so that the other enemy's navigator is outside the tree again before
    // the session goes on.
    controller(ann)->playerLayer->removeChild(inLayer);
  });

  // This enemy is made outside any machine's body, so there is no current role, and constructing
  // it must end in the fatal check whose text is compared here.
  TestEnemy loose;
  EXPECT_NE(std::string::npos, fatalText([&] { loose.local_construct(10); }).find("THEROLE != NULL"));
}

}  // namespace
