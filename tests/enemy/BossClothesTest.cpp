// The clothes bosses across a server and its client: the pieces shown for each number lost, the
// health bars refilled one after another with a piece falling from where it was worn, the real
// death after the variant's last piece, rings of ten eggs from one point, a late joiner dressing
// the boss as everyone sees it, and the counts a peer may not send.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/boss/BossClothesCalls.h"
#include "player/Collectible.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "support/BossTestSupport.h"

namespace {

using enemytest::Bosses;

class BossClothesTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::Bosses bosses{*this};

  BossClothes* bossOn(NetRole& role, std::int32_t uid) { return find<BossClothes>(role, uid); }

  std::int32_t buildA() {
    return enemies.build<BossClothesA>([](BossClothesA& boss) { boss.construct(); });
  }

  // What a boss wears, as its parts show it: the seven garments, then gloves and boots (left,
  // right).
  struct Dress {
    bool scarf, cap, pants, coat, shirt, underwear, undershirt;
    bool leftGlove, rightGlove, leftBoot, rightBoot;
    bool operator==(const Dress&) const = default;
  };
  static Dress dressOf(const BossClothes& boss) {
    const Texture* gloves = findTexture(u"bossClothesGloves");
    const Skin* boot = findSkin(u"bossClothesBoots:0");
    return {!boss.scarf.bHidden,
            !boss.cap.bHidden,
            !boss.pants.bHidden,
            !boss.coat.bHidden,
            !boss.shirt.bHidden,
            !boss.underwear.bHidden,
            !boss.undershirt.bHidden,
            Bosses::wingTexture(boss.leftWing) == gloves,
            Bosses::wingTexture(boss.rightWing) == gloves,
            boss.leftFoot.pSkin == boot,
            boss.rightFoot.pSkin == boot};
  }
  static std::string describe(const Dress& d) {
    std::string out;
    const std::pair<bool, const char*> parts[] = {{d.scarf, "scarf"},
                                                  {d.cap, "cap"},
                                                  {d.pants, "pants"},
                                                  {d.coat, "coat"},
                                                  {d.shirt, "shirt"},
                                                  {d.underwear, "underwear"},
                                                  {d.undershirt, "undershirt"},
                                                  {d.leftGlove, "left glove"},
                                                  {d.rightGlove, "right glove"},
                                                  {d.leftBoot, "left boot"},
                                                  {d.rightBoot, "right boot"}};
    for (const auto& [on, name] : parts)
      if (on) out += std::string(out.empty() ? "" : ", ") + name;
    return out.empty() ? "nothing" : out;
  }

  // In a body on every machine: the boss's health runs out once.
  void emptyBar(std::int32_t uid) { enemies.hit(uid, 0, 1000000); }
};

TEST_F(BossClothesTest, EachNumberOfPiecesLostShowsItsClothes) {
  // The outer clothes come off first; the shirt shows only between the coat and the underwear.
  using D = Dress;
  const D dresses[] = {
      /* 0 */ {true, true, true, true, false, false, false, true, true, true, true},
      /* 1 */ {true, true, true, true, false, false, false, false, true, true, true},
      /* 2 */ {true, true, true, true, false, false, false, false, false, true, true},
      /* 3 */ {false, true, true, true, false, false, false, false, false, true, true},
      /* 4 */ {false, true, true, true, false, false, false, false, false, false, true},
      /* 5 */ {false, true, true, true, false, false, false, false, false, false, false},
      /* 6 */ {false, false, true, true, false, false, false, false, false, false, false},
      /* 7 */ {false, false, false, true, false, true, false, false, false, false, false},
      /* 8 */ {false, false, false, false, true, true, false, false, false, false, false},
      /* 9 */ {false, false, false, false, false, true, true, false, false, false, false},
      /* 10 */ {false, false, false, false, false, false, true, false, false, false, false},
      /* 11 */ {false, false, false, false, false, false, false, false, false, false, false},
  };
  BossClothesC boss;
  EXPECT_EQ(describe(dresses[0]), describe(dressOf(boss))) << "fully dressed from the start";
  for (std::int32_t n = 0; n <= BossClothes::PIECE_COUNT; ++n) {
    boss.clothesLost = n;
    boss.updateClothes();
    EXPECT_EQ(describe(dresses[n]), describe(dressOf(boss))) << n << " lost";
  }
  // Bare wings and feet are the chicken boss's own, the wing anchored at its left middle again.
  EXPECT_EQ(findTexture(u"chickenBossWing"), Bosses::wingTexture(boss.leftWing));
  EXPECT_EQ(findSkin(u"chickenBoss:1"), boss.rightFoot.pSkin);
  const BendableQuad& wing = BossChicken::wingQuad(boss.leftWing);
  EXPECT_FLOAT_EQ(-wing.width / 2.0f, wing.origin.x);
  EXPECT_FLOAT_EQ(0.0f, wing.origin.y);
  EXPECT_FALSE(boss.leftWing.bHidden);
  EXPECT_FALSE(boss.rightFoot.bHidden);
}

TEST_F(BossClothesTest, BossAGivesUpOnePieceABarAndDiesInCoatAndUnderwearOnTheEighthDeath) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildA();
  frames(3);
  for (NetRole* role : machines()) {
    BossClothes* boss = bossOn(*role, uid);
    EXPECT_EQ(u"_f0bd742a", boss->getClass()->getName());
    EXPECT_EQ(1000, boss->health);
    EXPECT_EQ(0, boss->clothesLost);
    EXPECT_EQ(2, boss->resistMask);
    EXPECT_EQ(0x14, boss->weakMask);
    EXPECT_EQ(findSkin(u"bossClothesNaked:0"), boss->body.pSkin);
    EXPECT_EQ(findTexture(u"chickenBossHead"), boss->headSprite);
  }
  // The pieces fall from where they were worn: a glove from its wing, the cap from the boss's
  // space, each in smoke with the sound, and only on the client.
  const char16_t* falling[] = {u"bossClothesGloves_0:1", u"bossClothesGloves_0:1", u"bossClothesScarf_0:0",
                               u"bossClothesBoots_0:0",  u"bossClothesBoots_0:0",  u"bossClothesCap_0:0",
                               u"bossClothesPants_0:0"};
  for (std::int32_t n = 1; n <= 7; ++n) {
    SCOPED_TRACE(std::to_string(n) + " lost");
    // Where the client's worn piece is when the bar runs out.
    Vector3f wornAt;
    shared([&wornAt, &ann, uid, n](NetRole& role) {
      if (&role != &ann) return;
      BossClothes* boss = find<BossClothes>(role, uid);
      Renderable* wearers[] = {&boss->leftWing,  &boss->rightWing, &boss->scarf, &boss->leftFoot,
                               &boss->rightFoot, &boss->cap,       &boss->pants};
      wornAt = wearers[n - 1]->xform.transformCoord(Vector3f());
    });
    emptyBar(uid);
    frames(3);
    for (NetRole* role : machines()) {
      BossClothes* boss = bossOn(*role, uid);
      ASSERT_NE(nullptr, boss) << "not dead yet";
      EXPECT_EQ(n, boss->clothesLost);
      EXPECT_EQ(2000 * n + 1000, boss->health) << "the next bar, full";
    }
    ASSERT_EQ(static_cast<std::size_t>(n), effects.fallingClothes.size());
    const auto& piece = effects.fallingClothes.back();
    EXPECT_EQ(&ann, piece.role);
    EXPECT_EQ(findSkin(falling[n - 1]), piece.skin);
    EXPECT_EQ(wornAt, piece.position);
    EXPECT_EQ(n, countIn<SmokeBurst>(controller(ann)->effectLayer));
    EXPECT_EQ(n, voicesOf(u"loseClothing"));
    EXPECT_EQ(0, player(server(), 0)->score) << "no points for a piece";
    EXPECT_EQ(0, countIn<Collectible>(controller(server())->pickupLayer)) << "no drops for a piece";
  }
  EXPECT_EQ(1000 + 3000 + 5000 + 7000 + 9000 + 11000 + 13000, controller(server())->waveStats.damageDone)
      << "each bar counts as far as it went";
  EXPECT_EQ(describe(Dress{false, false, false, true, false, true, false, false, false, false, false}),
            describe(dressOf(*bossOn(ann, uid))))
      << "its last stand in coat and underwear";

  bosses.pastEarlyBird();
  emptyBar(uid);
  frames(3);
  for (NetRole* role : machines()) {
    EXPECT_EQ(nullptr, role->findObjectOrNull(uid)) << "the eighth death is the real one";
    EXPECT_EQ(75000, player(*role, 0)->score);
  }
  EXPECT_EQ(7u, effects.fallingClothes.size()) << "nothing more falls";
  EXPECT_EQ(1, voicesOf(u"chickBossDie"));
  EXPECT_EQ(1, controller(server())->waveStats.enemiesKilled);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossClothesTest, EachAttackIsARingOfTenEggsFromOnePoint) {
  join(u"Ann");
  struct Case {
    const char* what;
    std::function<std::int32_t()> build;
    float eggMin, eggMax;
  };
  const Case cases[] = {
      {"A", [&] { return buildA(); }, 100.0f, 200.0f},
      {"C", [&] { return enemies.build<BossClothesC>([](BossClothesC& boss) { boss.construct(); }); }, 100.0f, 300.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t uid = c.build();
    bosses.holdFire(uid);
    frames(3);
    // An attack from a fixed point, in a body on every machine, as the attack call runs it; where
    // each machine's eggs leave.
    const Vector3f from(-40.0f, 80.0f, 0.0f);
    std::map<NetRole*, std::vector<Vector3f>> starts;
    shared([&starts, from, uid](NetRole& role) {
      find<BossClothes>(role, uid)->local_attack(from, 0);
      for (BasicLink* link = GC->enemyShotLayer->firstChild; link; link = link->next)
        starts[&role].push_back(static_cast<Egg*>(static_cast<XafBase*>(link))->position);
    });
    frames(3);
    for (NetRole* role : machines()) {
      EXPECT_EQ(std::vector<Vector3f>(10, from), starts[role]) << "ten eggs, all from the one point";
      const std::vector<Egg*> eggs = chickens.eggsOn(*role);
      ASSERT_EQ(10u, eggs.size());
      std::set<float> headings;
      for (const Egg* egg : eggs) {
        EXPECT_EQ(findSkin(u"egg:3"), egg->pSkin);
        const float speed = egg->velocity.length();
        EXPECT_GE(speed, c.eggMin - 1e-3f);
        EXPECT_LT(speed, c.eggMax);
        headings.insert(std::atan2(egg->velocity.y, egg->velocity.x));
      }
      EXPECT_GT(headings.size(), 5u) << "in random directions";
    }
    frames(2);
    EXPECT_TRUE(worldsIdentical());
    shared([](NetRole&) { GC->enemyShotLayer->rpcDeleteChildren(); });
    frames(3);
  }
  EXPECT_EQ(2, voicesOf(u"eggDrop")) << "one drop a ring";
}

TEST_F(BossClothesTest, ALateJoinerDressesTheBossAsEveryoneSeesIt) {
  join(u"Ann");
  const std::int32_t uid = buildA();
  frames(3);
  for (int i = 0; i < 5; ++i) emptyBar(uid);
  frames(3);
  Client& ben = join(u"Ben");
  frames(3);
  BossClothes* seen = bossOn(ben, uid);
  ASSERT_NE(nullptr, seen);
  EXPECT_EQ(5, seen->clothesLost);
  EXPECT_EQ(11000, seen->health);
  // Bare wings and feet, no scarf; cap, pants and coat still on.
  EXPECT_EQ(describe(Dress{false, true, true, true, false, false, false, false, false, false, false}),
            describe(dressOf(*seen)));
  EXPECT_EQ(findTexture(u"chickenBossWing"), Bosses::wingTexture(seen->rightWing));
  EXPECT_EQ(findSkin(u"chickenBoss:1"), seen->leftFoot.pSkin);
  EXPECT_TRUE(effects.fallingClothes.size() == 5u) << "the joiner drops no piece it never saw worn";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossClothesTest, APeersCountOutsideTheBossesPiecesIsMalformed) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildA();
  frames(3);
  // As a call: the boss keeps its clothes and health.
  for (std::int32_t bad : {-1, 8, 1 << 30}) {
    SCOPED_TRACE(bad);
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      BossClothesSetClothesLostRpc rpc(bossOn(server(), uid), bad);
      THEROLE->queueRPC(rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(0, bossOn(ann, uid)->clothesLost);
    EXPECT_EQ(1000, bossOn(ann, uid)->health);
  }
  // The variant's last count is a peer's to send.
  asRole(server(), [&] {
    BossClothesSetClothesLostRpc rpc(bossOn(server(), uid), 7);
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(7, bossOn(ann, uid)->clothesLost);

  // As a field: read back as malformed, the count unchanged.
  asRole(ann, [&] {
    BossClothes* boss = bossOn(ann, uid);
    boss->clothesLost = 12;
    Packet packet(PACKET_FILTER_1);
    boss->serializeFields(packet);
    boss->clothesLost = 3;
    packet.rewindToRead();
    boss->serializeFields(packet);
    EXPECT_TRUE(packet.isMalformed());
    EXPECT_EQ(3, boss->clothesLost);
  });

  // A second construct would register a second set of parts.
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    BossClothesConstructRpc rpc(bossOn(server(), uid));
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);
}

}  // namespace
