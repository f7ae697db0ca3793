// The effects folder's own filling of the seam in a game session, in place of the harness's
// recording double: a bonus notice, a broken egg, a chicken's death on High, a super missile and a
// super mine each make their real effects on the client, which tick and draw there until they end;
// and a change of the detail setting reaches the ship's exhaust and the next warning ring in the
// next frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/ChildIterator.h"
#include "core/MathUtils.h"
#include "effects/BigFlare.h"
#include "effects/BonusPopup.h"
#include "effects/EffectsFiller.h"
#include "effects/EggBreak.h"
#include "effects/ExhaustSpaceship.h"
#include "effects/Feather.h"
#include "effects/ShockwaveRing.h"
#include "effects/WarningStrip.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"
#include "player/SuperMine.h"
#include "player/SuperMissile.h"
#include "render/Context.h"
#include "render/Global.h"
#include "render/SegmentedQuad.h"
#include "runtime/GameConfiguration.h"
#include "session/HudContext.h"
#include "session/PlayerInfo.h"
#include "support/EggTestSupport.h"

namespace {

class SessionEffects : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};

  void SetUp() override {
    SessionHarness::SetUp();
    addSkins(u"feather", std::vector<GlyphBox>(4, GlyphBox{16, 16}));
    addSkins(u"eggBreak", std::vector<GlyphBox>(4, GlyphBox{24, 12}));
    addSkins(u"ring2", {{64, 16}});
    addSkins(u"energyPull", {{64, 24}});
    addSkins(u"warningStrip", {{64, 16}});
    addSkins(u"exhaust", {{16, 16}});
    addSkins(u"gui-game-speechBubble", {{64, 48}, {64, 48}});
    // A new session, made from its first object on by the effects folder.
    GameEffectsSeam::fill(&filler);
    restartSession();
    // The missile speeds up every frame; the clients' copies trail the server's by up to a tick.
    float16Tolerance = 600.0f * static_cast<float>(reptest::NET_TICK);
  }

  // The objects of the class anywhere under the layer of a machine.
  template <typename T>
  static int countOn(NetRole& role, const std::function<XafBase*(GameControllerInterface&)>& layer) {
    NetRole::CurrentScope scope(&role);
    return countUnder<T>(layer(*GameControllerAccess::get()));
  }
  template <typename T>
  static int countUnder(XafBase* object) {
    int count = 0;
    for (ChildIterator it(object, 0); !it.bDone; it.next()) {
      auto* child = static_cast<XafBase*>(it.current);
      count += (dynamic_cast<T*>(child) ? 1 : 0) + countUnder<T>(child);
    }
    return count;
  }
  static XafBase* effectLayer(GameControllerInterface& gc) { return gc.effectLayer; }
  static XafBase* backEffectLayer(GameControllerInterface& gc) { return gc.backEffectLayer; }
  static XafBase* shotLayer(GameControllerInterface& gc) { return gc.playerShotLayer; }
  static XafBase* popups(GameControllerInterface& gc) { return &static_cast<HudContext*>(gc.hud)->bonusPopups; }

  // The client's effects and the HUD, drawn as its frame would draw them.
  void drawEffects(NetRole& role) {
    asRole(role, [&] {
      GC->backEffectLayer->render();
      GC->playerShotLayer->render();
      GC->effectLayer->render();
      GC->hud->render();
    });
  }

  // A charge of the class on every machine, owned by player 0, at the position; its UID.
  template <typename T>
  std::int32_t buildCharge(const Vector3f& at) {
    std::int32_t uid = 0;
    shared([this, at, &uid](NetRole& role) {
      auto* charge = new T;
      role.registerObject(charge, 0);
      charge->construct(player(role, 0), at);
      charge->rpcPostReplicate();
      charge->rpcPostConstruct();
      GC->playerShotLayer->rpcAddChild(charge);
      if (role.isServerRole()) uid = charge->objectUID;
    });
    return uid;
  }

  EffectsFiller filler;
};

}  // namespace

TEST_F(SessionEffects, ABonusAnEggAChickensDeathAndTheSuperWeaponsPlayTheirRealEffectsToTheirEnd) {
  Client& ann = join(u"Ann");
  global->gameConfiguration->detail = 1;
  steer(0, Vector3f(0.0f, -200.0f, 0.0f));
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));

  onServer([&] { player(server(), 0)->giveBonus(PlayerRecord::BONUS_EARLY_BIRD, 0); });
  chickens.layEgg(Vector3f(-60.0f, 0.0f, 0.0f), -QUARTER_TURN, 150.0f);
  const std::int32_t chicken = chickens.buildChicken();
  frames(3);
  enemies.hit(chicken, 0, 1000);
  frames(3);
  EXPECT_GE(countOn<BonusPopup>(ann, popups), 1);
  EXPECT_EQ(1, countOn<Feather>(ann, effectLayer));
  EXPECT_EQ(0, countOn<Feather>(server(), effectLayer)) << "the server shows no effects";
  // The egg breaks on the ground before the super weapons clear the enemy shots.
  ASSERT_TRUE(runUntil([&] { return countOn<EggBreak>(ann, backEffectLayer) == 1; }, 300));
  buildCharge<SuperMissile>(Vector3f(0.0f, -150.0f, 0.0f));
  buildCharge<SuperMine>(Vector3f(120.0f, -150.0f, 0.0f));
  frames(3);
  EXPECT_EQ(1, countOn<BigFlare>(ann, shotLayer)) << "the mine's child";

  // Everything runs its course on the client, drawn every few frames.
  int rings = 0;
  auto effectsLeft = [&] {
    rings = std::max(rings, countOn<ShockwaveRing>(ann, effectLayer));
    return countOn<BonusPopup>(ann, popups) + countOn<Feather>(ann, effectLayer) +
           countOn<EggBreak>(ann, backEffectLayer) + countOn<ShockwaveRing>(ann, effectLayer) +
           countOn<BigFlare>(ann, shotLayer) + countOn<SuperMine>(ann, shotLayer) +
           countOn<SuperMissile>(ann, shotLayer);
  };
  int frame = 0;
  for (; frame < 60 * 30 && effectsLeft() > 0; ++frame) {
    frames(1);
    if (frame % 5 == 0) drawEffects(ann);
  }
  EXPECT_EQ(0, effectsLeft()) << "after " << frame << " frames";
  EXPECT_GE(rings, 1) << "the missile's and the mine's rings on High";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(SessionEffects, AChangeOfDetailReachesTheExhaustAndTheNextWarningRingInTheNextFrame) {
  Client& ann = join(u"Ann");
  steer(0, Vector3f(0.0f, -200.0f, 0.0f));
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
  auto* exhaust = dynamic_cast<ExhaustSpaceship*>(ship(ann)->exhaust.get());
  ASSERT_NE(nullptr, exhaust);
  // The device's effects flag stays as the configuration was last applied; the setting is what counts.
  for (const std::int32_t detail : {0, 1}) {
    SCOPED_TRACE(detail);
    graphics->bTextShadows = detail == 0;
    global->gameConfiguration->detail = detail;
    const float phase = exhaust->particles[0].phase;
    frames(1);
    EXPECT_EQ(detail == 0, phase == exhaust->particles[0].phase) << "the trail stands still on Low";
    std::unique_ptr<Renderable> made;
    asRole(ann, [&] { made.reset(GameEffects::get(u"makeWarningStrip").makeWarningStrip(Vector3f(), 80.0f, true)); });
    auto* strip = dynamic_cast<WarningStrip*>(made.get());
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(detail == 0 ? 32 : 64, strip->ring->segmentCount);
  }
}
