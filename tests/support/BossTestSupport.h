#pragma once
// The chicken, clothes and mother-hen bosses for the enemy tests: a builder that adds the skins (at
// the sizes the asset list records) and sounds these bosses use, and makes their waves as the boss
// wave does. Their eggs need the chickens' resources too.
//
//   class MyTest : public sessiontest::SessionHarness {
//    protected:
//     enemytest::Enemies enemies{*this};
//     enemytest::Chickens chickens{*this};
//     enemytest::Bosses bosses{*this};
//   };
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     // Alone in the enemy layer, in a body on every machine:
//     const std::int32_t uid = enemies.build<BossChickenB>([](BossChickenB& boss) { boss.construct(-200.0f); });
//     // Or a whole boss wave, played to its end:
//     WaveRun run = runWave(bosses.bossWave([](Group& wave) {
//       wave.addMember(makeReplicated<BossClothesA>(*THEROLE, [](BossClothesA& boss) { boss.construct(); }));
//     }));
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/TextUtils.h"
#include "enemy/boss/BossChicken.h"
#include "enemy/boss/BossChickenA.h"
#include "enemy/boss/BossChickenB.h"
#include "enemy/boss/BossChickenC.h"
#include "enemy/boss/BossClothes.h"
#include "enemy/boss/BossClothesA.h"
#include "enemy/boss/BossClothesB.h"
#include "enemy/boss/BossClothesC.h"
#include "enemy/boss/BossMotherHen.h"
#include "player/PlayerObject.h"
#include "player/Stats.h"
#include "player/Weapon.h"
#include "render/BendableQuad.h"
#include "render/BlenderCamera.h"
#include "render/ContextBlender.h"
#include "render/NamedResources.h"
#include "render/Texture.h"
#include "session/GameController.h"
#include "support/EggTestSupport.h"

namespace enemytest {

// The boss builders of a session harness's fixture: the chicken, clothes, mother-hen and final
// bosses' resources and waves. Its skins and sounds are added at SetUp; a boss alone in the enemy
// layer is built with Enemies::build.
class Bosses {
 public:
  static constexpr int HEAD_FRAMES = 4;

  explicit Bosses(sessiontest::SessionHarness& harness) : harness(harness) {
    harness.bCompareAfterClientTick = true;
    harness.addSetUpStep([&harness] { addBossResources(harness); });
  }

  // The skins (at the sizes the asset list records) and sounds of these bosses.
  static void addBossResources(sessiontest::SessionHarness& harness) {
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
  static void addYolkResources(sessiontest::SessionHarness& harness) {
    harness.addSkins(u"yolkSurface", {GlyphBox{800, 160}});
    harness.addSkins(u"yolkRaygun", {GlyphBox{136, 40}});
    harness.addSkins(u"yolkWhite", {GlyphBox{192, 192}});
    harness.addSkins(u"yolkYolk", {GlyphBox{112, 112}});
    harness.addSounds({u"yolkBeamCharge", u"yolkBubble", u"explosionSmall"});
  }

  // A wave builder for runWave that does what the boss wave does: a group into which `add` puts
  // the bosses it makes (with SessionHarness::makeReplicated on the current role), in their
  // order, each as an active member. Static: the tables of wave cases use it.
  static sessiontest::SessionHarness::WaveBuilder bossWave(std::function<void(Group&)> add) {
    return [add](GameController&) -> Group* {
      auto* wave =
          sessiontest::SessionHarness::makeReplicated<Group>(*THEROLE, [](Group& group) { group.construct(); });
      add(*wave);
      return wave;
    };
  }

  // The player's weapon at the power level on every machine (the bosses last minutes against a
  // new ship's pellets).
  void powerUp(std::int32_t level) {
    harness.onServer([&] { harness.ship(harness.server())->weapon->setPowerLevel(level); });
    harness.frames(3);
  }

  // The server's boss with the UID attacks no more on its own: the test makes the attacks.
  void holdFire(std::int32_t uid) {
    harness.onServer([&] { sessiontest::SessionHarness::find<Enemy>(harness.server(), uid)->attackIntervalMin = 0.0; });
  }

  // The server's wave statistics past the wave's first seconds, where a first kill would also
  // earn the early bird's bonus: a kill earns only its points.
  void pastEarlyBird() { harness.controller(harness.server())->waveStats.playTime = 60.0; }

  // What a wing shows: the texture of its strip.
  static const Texture* wingTexture(const Renderable& wing) { return BossChicken::wingQuad(wing).pTexture; }

 private:
  sessiontest::SessionHarness& harness;
};

}  // namespace enemytest
