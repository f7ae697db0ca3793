// The mother hen across a server and its client: her entry and moves, the rings of purple bolts
// that grow by one with each shell stage, the stage rising by exactly one per emptied bar with its
// crack and the overlay's alpha, the real death at the last stage, a late joiner seeing the shell
// as cracked as everyone does, and the stages a peer may not send.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossMotherHenCalls.h"
#include "player/BulletPurpleBolt.h"
#include "player/Collectible.h"
#include "player/CollisionCircle.h"
#include "render/NamedResources.h"
#include "support/BossTestSupport.h"
#include "support/MathConstants.h"

namespace {

class BossMotherHenTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::Bosses bosses{*this};

  BossMotherHen* henOn(NetRole& role, std::int32_t uid) { return find<BossMotherHen>(role, uid); }

  std::int32_t buildHen() {
    return enemies.build<BossMotherHen>([](BossMotherHen& hen) { hen.construct(); });
  }

  std::uint8_t overlayAlpha(const BossMotherHen& hen) {
    return static_cast<std::uint8_t>(hen.crackOverlay.color.argb >> 24);
  }

  // In a body on every machine: the hen's bar runs out, however much is left.
  void emptyBar(std::int32_t uid) { enemies.hit(uid, 0, 1000000); }
};

TEST_F(BossMotherHenTest, SheGlidesInAndFiresOneBoltTwoSecondsAfterSheIsBuilt) {
  join(u"Ann");
  const std::int32_t uid = buildHen();
  frames(3);
  for (NetRole* role : machines()) {
    BossMotherHen* hen = henOn(*role, uid);
    ASSERT_NE(nullptr, hen);
    EXPECT_EQ(u"_bec34fe1", hen->getClass()->getName());
    EXPECT_EQ(0, hen->shellStage);
    EXPECT_EQ(500, hen->health);
    EXPECT_EQ(4, hen->resistMask);
    EXPECT_EQ(0x18, hen->weakMask);
    EXPECT_EQ(findSkin(u"bossMotherHen:0"), hen->pSkin);
    EXPECT_EQ(findSkin(u"bossMotherHen:1"), hen->crackOverlay.pSkin);
    EXPECT_EQ(0, overlayAlpha(*hen));
    CollisionCircle* circle = hen->getCircle(0);
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(Vector3f(0.0f, -25.0f, 0.0f), circle->offset);
    EXPECT_EQ(90.0f, circle->radius);
  }
  // Down the middle from 0.75 H to 0.25 H in four seconds.
  const auto* entry = dynamic_cast<MotionBezier*>(henOn(server(), uid)->getNavigator()->getCurrentStep());
  ASSERT_NE(nullptr, entry);
  EXPECT_TRUE(entry->bIsRate);
  EXPECT_EQ(0.25f, entry->speed);
  // The entry is gone by the time she moves on, and its memory may serve the next step: steps are
  // told apart by their UIDs, which never repeat.
  ASSERT_TRUE(entry->isValidUID());
  const std::int32_t entryUID = entry->objectUID;

  // The attack timer starts with her first tick, in the first frame after the build.
  int boltFrame = -1;
  std::size_t bolts = 0;
  for (int i = 4; i <= 200 && boltFrame < 0; ++i) {
    frame();
    bolts = enemies.shotsOn<BulletPurpleBolt>(server()).size();
    if (bolts > 0) boltFrame = i;
  }
  EXPECT_NEAR(1 + 2.0 * 60, boltFrame, 2) << "the first attack comes after 2 s too";
  EXPECT_EQ(1u, bolts);
  frames(3);
  EXPECT_EQ(1, voicesOf(u"zap3")) << "the client's zap";
  EXPECT_TRUE(worldsIdentical());

  // Then she moves in straight lines of even pace between points of x -300..300, y 0..200.
  for (int i = 0; i < 60 * 4; ++i) frame();
  const auto* move = dynamic_cast<MotionBezier*>(henOn(server(), uid)->getNavigator()->getCurrentStep());
  ASSERT_NE(nullptr, move);
  EXPECT_NE(entryUID, move->objectUID);
  EXPECT_EQ(Packet::roundFloat16(0.35f), move->speed) << "the sender runs with the 16-bit value";
  EXPECT_TRUE(move->bIsRate);
  Vector3f end;
  move->path.evaluate(end, move->path.totalLength, nullptr);
  EXPECT_GE(end.x, -300.0f);
  EXPECT_LE(end.x, 300.0f);
  EXPECT_GE(end.y, 0.0f);
  EXPECT_LE(end.y, 200.0f);
  for (NetRole* role : machines()) {
    const BossMotherHen* hen = henOn(*role, uid);
    EXPECT_EQ(hen->getNavigator()->outPosition, hen->position);
    EXPECT_EQ(hen->position, hen->crackOverlay.position);
  }
}

TEST_F(BossMotherHenTest, EachEmptiedBarRaisesTheStageByOneAndTheRingByOneBolt) {
  Client& ann = join(u"Ann");
  clock.advanceSeconds(10.0);
  const std::int32_t uid = buildHen();
  bosses.holdFire(uid);
  frames(3);
  const std::uint8_t alphas[] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0, 0xFF};
  for (std::int32_t stage = 0; stage <= 8; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    for (NetRole* role : machines()) {
      BossMotherHen* hen = henOn(*role, uid);
      ASSERT_NE(nullptr, hen);
      EXPECT_EQ(stage, hen->shellStage);
      EXPECT_EQ(1000 * stage + 500, hen->health);
      EXPECT_EQ(alphas[stage], overlayAlpha(*hen));
    }
    // A ring from a fixed point, in a body on every machine, as the attack call runs it.
    const Vector3f from(30.0f, 90.0f, 0.0f);
    std::map<NetRole*, std::vector<float>> headings;
    shared([&headings, from, uid](NetRole& role) {
      find<BossMotherHen>(role, uid)->local_attack(from, 0);
      for (BasicLink* link = GC->enemyShotLayer->firstChild; link; link = link->next)
        headings[&role].push_back(static_cast<BulletPurpleBolt*>(static_cast<XafBase*>(link))->direction);
    });
    frames(3);
    ASSERT_EQ(static_cast<std::size_t>(stage + 1), headings[&ann].size());
    EXPECT_EQ(headings[&server()], headings[&ann]);
    for (std::size_t i = 1; i < headings[&ann].size(); ++i)
      EXPECT_NEAR(FULL_TURN / static_cast<float>(stage + 1), headings[&ann][i] - headings[&ann][i - 1], 1e-4f);
    for (const BulletPurpleBolt* bolt : enemies.shotsOn<BulletPurpleBolt>(ann)) EXPECT_EQ(256.0f, bolt->speed);
    EXPECT_TRUE(worldsIdentical());
    shared([](NetRole&) { GC->enemyShotLayer->rpcDeleteChildren(); });

    // A non-fatal hit cracks (at most every half second); the hit that empties the bar does not,
    // but the shell does, and the stage rises by one however large the overkill.
    clock.advanceSeconds(1.0);
    const int cracks = voicesOfAll(u"yolkCrack", 4);
    enemies.hit(uid, 0, 10);
    enemies.hit(uid, 0, 10);
    frames(3);
    EXPECT_EQ(cracks + 1, voicesOfAll(u"yolkCrack", 4));
    if (stage == 8) break;
    clock.advanceSeconds(1.0);
    emptyBar(uid);
    frames(3);
    EXPECT_EQ(cracks + 1, voicesOfAll(u"yolkCrack", 4));
    EXPECT_EQ(stage + 1, voicesOf(u"eggShellCrack"));
    EXPECT_EQ(0, player(server(), 0)->score) << "no points for a stage";
  }
  // At stage 8 the ring is nine bolts, 40 degrees apart (checked above); its bar is the last.
  bosses.pastEarlyBird();
  EXPECT_EQ(8, voicesOf(u"eggShellCrack"));
  emptyBar(uid);
  frames(3);
  for (NetRole* role : machines()) {
    EXPECT_EQ(nullptr, role->findObjectOrNull(uid));
    EXPECT_EQ(50000, player(*role, 0)->score);
    EXPECT_EQ(1, countIn<Collectible>(controller(*role)->pickupLayer)) << "her gift";
  }
  EXPECT_EQ(8, voicesOf(u"eggShellCrack")) << "the real death does not crack";
  ASSERT_EQ(1u, madeOn(effects.eggSplats, ann).size());
  EXPECT_EQ(1.0f, madeOn(effects.eggSplats, ann)[0].size);
  EXPECT_TRUE(madeOn(effects.eggSplats, server()).empty());
  EXPECT_EQ(0.1f, controller(ann)->worldContext->getBlenderCamera()->shakeAmplitude);
  EXPECT_EQ(40500, controller(server())->waveStats.damageDone) << "every bar counts in full";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossMotherHenTest, ALateJoinerSeesTheShellAsCrackedAsEveryoneDoes) {
  join(u"Ann");
  const std::int32_t uid = buildHen();
  frames(3);
  for (int i = 0; i < 5; ++i) emptyBar(uid);
  frames(3);
  Client& ben = join(u"Ben");
  frames(3);
  BossMotherHen* hen = henOn(ben, uid);
  ASSERT_NE(nullptr, hen);
  EXPECT_EQ(5, hen->shellStage);
  EXPECT_EQ(5500, hen->health);
  EXPECT_EQ(0xA0, overlayAlpha(*hen));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossMotherHenTest, APeersStageOutsideZeroToEightIsMalformedAndNoRingPassesNine) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildHen();
  frames(3);
  for (std::int32_t bad : {-1, 9, 13, 1 << 30}) {
    SCOPED_TRACE(bad);
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      BossMotherHenSetShellStageRpc rpc(henOn(server(), uid), bad);
      THEROLE->queueRPC(rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(0, henOn(ann, uid)->shellStage);
    EXPECT_EQ(500, henOn(ann, uid)->health);
  }
  asRole(ann, [&] {
    BossMotherHen* hen = henOn(ann, uid);
    hen->shellStage = 9;
    Packet packet(PACKET_FILTER_1);
    hen->serializeFields(packet);
    hen->shellStage = 2;
    packet.rewindToRead();
    hen->serializeFields(packet);
    EXPECT_TRUE(packet.isMalformed());
    EXPECT_EQ(2, hen->shellStage);
  });
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    BossMotherHenConstructRpc rpc(henOn(server(), uid));
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);

  // Whatever a stage value says, a ring has one to nine bolts.
  for (auto [stage, bolts] : {std::pair{-4, 1}, {0, 1}, {8, 9}, {13, 9}, {1 << 30, 9}})
    EXPECT_EQ(bolts, BossMotherHen::boltsAt(stage)) << stage;
}

}  // namespace
