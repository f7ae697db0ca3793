#pragma once
// The chicken, clothes and mother-hen bosses for the enemy tests: the egg harness with the skins
// (at the sizes the asset list records) and sounds these bosses use, and builders that make the
// bosses as the boss wave does.
//
//   class MyTest : public enemytest::BossHarness {};
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     // Alone in the enemy layer, in a body on every machine:
//     const std::int32_t uid = buildBoss<BossChickenB>([](BossChickenB& boss) { boss.construct(-200.0f); });
//     // Or a whole boss wave, played to its end:
//     WaveRun run = runWave(bossWave([](Group& wave) {
//       wave.addMember(makeReplicated<BossClothesA>(*THEROLE, [](BossClothesA& boss) { boss.construct(); }));
//     }));
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "EggTestSupport.h"
#include "core/TextUtils.h"
#include "enemy/BossChicken.h"
#include "enemy/BossChickenA.h"
#include "enemy/BossChickenB.h"
#include "enemy/BossChickenC.h"
#include "enemy/BossClothes.h"
#include "enemy/BossClothesA.h"
#include "enemy/BossClothesB.h"
#include "enemy/BossClothesC.h"
#include "enemy/BossMotherHen.h"
#include "player/PlayerObject.h"
#include "player/Stats.h"
#include "player/Weapon.h"
#include "render/BendableQuad.h"
#include "render/BlenderCamera.h"
#include "render/ContextBlender.h"
#include "render/NamedResources.h"
#include "render/Texture.h"
#include "session/GameController.h"

namespace enemytest {

class BossHarness : public EggHarness {
 protected:
  static constexpr int HEAD_FRAMES = 4;

  void SetUp() override {
    EggHarness::SetUp();
    addBossResources(*this);
  }

 public:
  // The skins (at the sizes the asset list records) and sounds of these bosses.
  static void addBossResources(SessionHarness& harness) {
    harness.addSkins(u"chickenBoss", {GlyphBox{112, 108}, GlyphBox{44, 32}});
    harness.addSkins(u"chickenBossWing", {GlyphBox{96, 56}});
    harness.addSkins(u"chickenBossHead", std::vector<GlyphBox>(HEAD_FRAMES, GlyphBox{80, 80}));
    harness.addSkins(u"chickenBossHeadXmas", std::vector<GlyphBox>(HEAD_FRAMES, GlyphBox{80, 80}));
    harness.addSkins(u"bossClothesNaked", {GlyphBox{112, 108}});
    // Each garment and its second load, whose skins fall off the boss.
    const std::vector<std::pair<const char16_t*, std::vector<GlyphBox>>> garments = {
        {u"bossClothesGloves", {GlyphBox{96, 56}, GlyphBox{44, 44}}},
        {u"bossClothesScarf", {GlyphBox{100, 44}}},
        {u"bossClothesBoots", {GlyphBox{44, 32}}},
        {u"bossClothesCap", {GlyphBox{64, 44}}},
        {u"bossClothesPants", {GlyphBox{112, 60}}},
        {u"bossClothesCoat", {GlyphBox{124, 112}}},
        {u"bossClothesShirt", {GlyphBox{112, 96}}},
        {u"bossClothesUnderwear", {GlyphBox{92, 44}}},
        {u"bossClothesUndershirt", {GlyphBox{104, 84}}},
    };
    for (const auto& [name, boxes] : garments) {
      harness.addSkins(name, boxes);
      harness.addSkins(UString(name) + u"_0", boxes);
    }
    harness.addSkins(u"bossMotherHen", {GlyphBox{160, 120}, GlyphBox{160, 120}});
    harness.addSounds({u"chickBossCry", u"chickBossDie", u"explosionBoss", u"loseClothing", u"eggShellCrack", u"zap3",
                       u"yolkCrack1", u"yolkCrack2", u"yolkCrack3", u"yolkCrack4"});
  }
  // Those the final boss adds, at the sizes the asset list records.
  static void addYolkResources(SessionHarness& harness) {
    harness.addSkins(u"yolkSurface", {GlyphBox{800, 160}});
    harness.addSkins(u"yolkRaygun", {GlyphBox{136, 40}});
    harness.addSkins(u"yolkWhite", {GlyphBox{192, 192}});
    harness.addSkins(u"yolkYolk", {GlyphBox{112, 112}});
    harness.addSounds({u"yolkBeamCharge", u"yolkBubble", u"explosionSmall"});
  }

  // The builders are public too: the tables of wave cases use them (a boss is made as the boss
  // wave makes it, with makeReplicated on the current role).

  // A wave builder for runWave that does what the boss wave does: a group into which `add` puts
  // the bosses it makes, in their order, each as an active member.
  static WaveBuilder bossWave(std::function<void(Group&)> add) {
    return [add](GameController&) -> Group* {
      auto* wave = makeReplicated<Group>(*THEROLE, [](Group& group) { group.construct(); });
      add(*wave);
      return wave;
    };
  }

 protected:
  // One boss alone in the enemy layer, made in a body on every machine; its UID.
  template <typename B>
  std::int32_t buildBoss(const std::function<void(B&)>& construct) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      B* boss = makeReplicated<B>(*THEROLE, construct);
      GC->enemyLayer->rpcAddChild(boss);
      if (role.isServerRole()) *uid = boss->objectUID;
    });
    return *uid;
  }

  // The player's weapon at the power level on every machine (the bosses last minutes against a
  // new ship's pellets).
  void powerUp(std::int32_t level) {
    onServer([&] { ship(server())->weapon->setPowerLevel(level); });
    frames(3);
  }

  // The server's boss with the UID attacks no more on its own: the test makes the attacks.
  void holdFire(std::int32_t uid) {
    onServer([&] { find<Enemy>(server(), uid)->attackIntervalMin = 0.0; });
  }

  // The server's wave statistics past the wave's first seconds, where a first kill would also
  // earn the early bird's bonus: a kill earns only its points.
  void pastEarlyBird() { controller(server())->waveStats.playTime = 60.0; }

  // The enemy shots of a machine of the class, front to back.
  template <typename S>
  std::vector<S*> shotsOn(NetRole& role) {
    std::vector<S*> found;
    for (BasicLink* link = controller(role)->enemyShotLayer->firstChild; link; link = link->next)
      if (auto* shot = dynamic_cast<S*>(static_cast<XafBase*>(link)); shot && !link->bDeleted) found.push_back(shot);
    return found;
  }

  // The children of a machine's layer of the class.
  template <typename T>
  static int countIn(const XafBase* layer) {
    int count = 0;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
      if (dynamic_cast<T*>(static_cast<XafBase*>(link)) && !link->bDeleted) ++count;
    return count;
  }

  // What a wing shows: the texture of its strip.
  static const Texture* wingTexture(const Renderable& wing) { return BossChicken::wingQuad(wing).pTexture; }
};

}  // namespace enemytest
