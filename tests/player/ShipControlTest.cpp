// The ship's frame in a session: where the server, the owning client and the other clients put the
// hull, banking and its hull frames, recoil, the overheat lock, body collisions and hits, playing
// along, the entry ring that protects a new ship, and the two orbiting shields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "core/MathUtils.h"
#include "core/RuntimeClass.h"
#include "core/TextUtils.h"
#include "player/AddonPanShield.h"
#include "player/CollisionCircle.h"
#include "player/PlayerObject.h"
#include "player/PlayerRing.h"
#include "player/SpinShield.h"
#include "render/BlenderCamera.h"
#include "render/ContextBlender.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/SegmentedQuad.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "session/StarfieldContext.h"
#include "support/FatalText.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// One takeDamage as a machine saw it.
struct Damage {
  const NetRole* role;
  std::int32_t source;
  std::int32_t damage;
  std::int32_t bits;
  std::int32_t circle;
};
std::vector<Damage> damages;

// An enemy stand-in: one circle in the enemy circles; it notes the damage it takes.
class Enemy : public GameObject {
 public:
  void netPostReplicate() override { addCirclesTo(GC->enemyCircles); }
  std::int32_t takeDamage(GameObject* source, std::int32_t damage, std::int32_t bits, Vector3f /*position*/,
                          CollisionCircle* circle) override {
    damages.push_back({THEROLE, source ? source->objectUID : 0, damage, bits, circle ? circle->objectUID : 0});
    return damage;
  }
};

class ShipControlTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    damages.clear();
  }
  // Frames until the ship is alive and its entry recoil has run out.
  void untilSettled(std::int32_t playerID = 0) {
    ASSERT_TRUE(runUntil([&] { return ship(server(), playerID)->state == PlayerObject::STATE_ALIVE; }));
    frames(6);
  }
  // Frames until the entry ring has gone from the server's ship.
  void untilUnshielded(std::int32_t playerID = 0) {
    ASSERT_TRUE(runUntil([&] {
      return ship(server(), playerID)->state == PlayerObject::STATE_ALIVE && !ship(server(), playerID)->isShielded();
    }));
    frames(3);
  }
  // An enemy with a circle of the radius at the position, on every machine.
  void enemyAt(Vector3f where, float radius) {
    shared([=, this](NetRole& role) {
      auto* enemy = new Enemy;
      role.registerObject(enemy, 0);
      enemy->setOwner(GC);
      enemy->setPosition(where);
      enemy->attachCircle(Vector3f(), radius);
      enemy->rpcPostReplicate();
      enemy->rpcPostConstruct();
      GC->enemyLayer->rpcAddChild(enemy);
      enemy->updateXform();
    });
  }
  template <typename T>
  static int countChildren(XafBase* list) {
    int count = 0;
    for (ChildIterator it(list, 0); !it.bDone; it.next())
      if (dynamic_cast<T*>(static_cast<XafBase*>(it.current))) ++count;
    return count;
  }
  PlayerRing* ringOf(NetRole& role, std::int32_t playerID = 0) {
    XafBase* container = ship(role, playerID)->addons.get();
    for (ChildIterator it(container, 0); !it.bDone; it.next())
      if (auto* ring = dynamic_cast<PlayerRing*>(static_cast<XafBase*>(it.current))) return ring;
    return nullptr;
  }
};

TEST_F(ShipControlTest, TheShipFollowsItsTargetClampedOnTheServerAndItsOwnerAndOthersCatchUpWithinATick) {
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  untilSettled();
  const GameControllerInterface::PlayArea area = controller(server())->playArea;
  struct Case {
    Vector3f target;
    Vector3f placed;
  };
  const Case cases[] = {
      {{100.0f, -50.0f, 0.0f}, {100.0f, -50.0f, 0.0f}},
      {{1000.0f, 1000.0f, 0.0f}, {area.right, area.top, 0.0f}},
      {{-1000.0f, -1000.0f, 0.0f}, {area.left, area.bottom, 0.0f}},
      {{-200.0f, 120.0f, 0.0f}, {-200.0f, 120.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target.x) + ", " + std::to_string(c.target.y));
    const float before = ship(ben)->netPosition.x;
    steer(0, c.target);
    // The server places the hull as soon as it has the target (controls sent before may still
    // arrive first), clamped.
    ASSERT_TRUE(runUntil([&] { return ship(server())->netPosition.x == c.placed.x; }, 12));
    EXPECT_EQ(c.placed.x, ship(server())->netPosition.x);
    EXPECT_EQ(c.placed.y, ship(server())->netPosition.y);
    EXPECT_EQ(c.placed.y, ship(server())->position.y) << "no recoil left";
    // Another client moves there through the positions between, arriving within a network tick of
    // the update that names it.
    bool bBetween = false;
    int framesToArrive = 0;
    for (; framesToArrive < 12 && ship(ben)->netPosition.x != c.placed.x; ++framesToArrive) {
      frame();
      const float x = ship(ben)->netPosition.x;
      bBetween = bBetween || (x != before && x != c.placed.x);
    }
    EXPECT_EQ(c.placed.x, ship(ben)->netPosition.x);
    EXPECT_EQ(c.placed.y, ship(ben)->netPosition.y);
    EXPECT_LE(framesToArrive, 6) << "the update waits for a network tick, then a tick to arrive";
    EXPECT_TRUE(bBetween) << "interpolated, not snapped";
    // The owner shows its prediction of the server's hull: there a round trip after it sent the
    // target, clamped alike.
    ASSERT_TRUE(runUntil([&] { return ship(ann)->netPosition.x == c.placed.x; }, 12));
    EXPECT_EQ(c.placed.y, ship(ann)->netPosition.y);
    EXPECT_EQ(c.placed.y, ship(ann)->position.y) << "no recoil left";
    // Its step sets the owner's movement there, which banks the copy.
    frames(3);
    EXPECT_EQ(0.0f, player(ben, 0)->lagVelocity.x) << "the next update brings no step";
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipControlTest, TheOwnerKeepsItsPredictionButTakesAForcedOrAPlaybackPosition) {
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  untilSettled();
  struct Case {
    NetRole* role;
    bool bForce;
    bool bTaken;
  };
  const Case cases[] = {{&ann, false, false}, {&ann, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bForce);
    asRole(*c.role, [&] {
      PlayerObject* own = ship(*c.role);
      own->netPosition = Vector3f(5.0f, 6.0f, 0.0f);
      own->local_serverPosition(Vector3f(40.0f, 30.0f, 0.0f), c.bForce);
      EXPECT_EQ(c.bTaken ? 40.0f : 5.0f, own->netPosition.x);
    });
  }
  // Another client starts from where it shows the ship and notes the step.
  asRole(ben, [&] {
    PlayerObject* copy = ship(ben);
    copy->netPosition = Vector3f(10.0f, 0.0f, 0.0f);
    copy->local_serverPosition(Vector3f(40.0f, 30.0f, 0.0f), true);
    EXPECT_EQ(30.0f, player(ben, 0)->lagVelocity.x);
    EXPECT_EQ(30.0f, player(ben, 0)->lagVelocity.y);
    EXPECT_EQ(30.0f, copy->netInterpolator.to.y);
    EXPECT_EQ(0.0f, copy->netInterpolator.progress);
  });
  // The owner's next frame takes its prediction again.
  frame();
  EXPECT_EQ(player(ann, 0)->lagTarget.x, ship(ann)->netPosition.x);
}

TEST_F(ShipControlTest, BankingFollowsTheMovementAndPicksTheHullFrame) {
  Client& ann = join(u"Ann");
  untilSettled();
  PlayerObject* own = ship(ann);
  PlayerInfo* record = player(ann, 0);
  // Full bank after a quarter second of movement, back at 4 per second and no further than level.
  struct Step {
    float moving;
    int frames;
    float bank;
  };
  const Step steps[] = {{1.0f, 14, 14.0f / 15.0f}, {1.0f, 1, 1.0f}, {1.0f, 10, 1.0f},   {0.0f, 7, 1.0f - 7.0f / 15.0f},
                        {0.0f, 8, 0.0f},           {0.0f, 5, 0.0f}, {-3.0f, 15, -1.0f}, {0.0f, 30, 0.0f}};
  // The owner's target moves by s.moving each frame; its prediction, which banks the hull, follows
  // a round trip later (and the bank rests at its limit or level meanwhile).
  const auto sign = [](float v) { return (v > 0.0f) - (v < 0.0f); };
  for (const Step& s : steps) {
    const auto moveOnce = [&] {
      asRole(ann, [&] { record->localTarget.x += s.moving; });
      frame();
    };
    moveOnce();
    for (int waited = 0; waited < 30 && sign(record->lagVelocity.x) != sign(s.moving); ++waited) moveOnce();
    for (int n = 1; n < s.frames; ++n) moveOnce();
    EXPECT_NEAR(s.bank, own->bank, 1e-5f) << "moving " << s.moving << " for " << s.frames;
  }
  // The hull frames: n × bank rounded toward zero of the five, the level side mirrored.
  const Texture* hull = findTexture(u"spaceship");
  ASSERT_EQ(5u, hull->skins.size());
  struct Frame {
    float bank;
    std::size_t frame;
    float side;
  };
  const Frame table[] = {{0.3f, 1, 1.0f}, {-0.3f, 1, -1.0f}, {0.2f, 0, -1.0f},  {0.0f, 0, -1.0f},
                         {0.5f, 2, 1.0f}, {1.0f, 4, 1.0f},   {-1.0f, 4, -1.0f}, {-0.74f, 2, -1.0f}};
  asRole(ann, [&] {
    for (const Frame& f : table) {
      own->bank = f.bank;
      own->updateHullFrame();
      EXPECT_EQ(hull->skins[f.frame].get(), own->shipSprite.pSkin) << f.bank;
      EXPECT_EQ(f.side, own->shipSprite.scale.x) << f.bank;
    }
  });
}

TEST_F(ShipControlTest, OfTwoRecoilsInAFrameTheStrongerWinsEverywhereAndTheHullSinksByIt) {
  join(u"Ann");
  untilSettled();
  const std::vector<float> orders[] = {{-8.0f, -20.0f}, {-20.0f, -8.0f}};
  for (const std::vector<float>& amounts : orders) {
    SCOPED_TRACE(amounts.front());
    frames(60);  // the last recoil runs out
    onServer([&] {
      for (float amount : amounts) ship(server())->recoil(amount, 2.0f);
    });
    frames(3);
    for (NetRole* role : machines()) EXPECT_EQ(-20.0f, ship(*role)->recoilAmount) << toUtf8(role->playerName);
  }
  // The hull sits amount × fraction² below netPosition (placed before the frame's decay), and back
  // on it once the fraction is spent.
  PlayerObject* own = ship(server());
  const float placedAt = own->recoilFraction + 2.0f / 60.0f;
  EXPECT_NEAR(-20.0f * placedAt * placedAt, own->position.y - own->netPosition.y, 1e-3f);
  frames(40);
  EXPECT_EQ(0.0f, own->recoilFraction);
  EXPECT_EQ(own->netPosition.y, own->position.y);
}

TEST_F(ShipControlTest, AnOverheatIsSentOnceAndReleasedWhenHeatIsBackToFull) {
  join(u"Ann");
  join(u"Ben");
  untilSettled();
  const int voices = voicesOf(u"overheat");
  onServer([&] { ship(server())->setHeat(-0.5f); });
  frames(6);
  for (NetRole* role : machines()) EXPECT_TRUE(ship(*role)->bOverheated);
  EXPECT_EQ(voices + 2, voicesOf(u"overheat")) << "one overheat, heard on each client";
  // Heat recovers at 0.35 per second: about 2.86 s locked.
  int locked = 0;
  ASSERT_TRUE(runUntil([&] { return ++locked, !ship(server())->bOverheated; }, 400));
  EXPECT_NEAR(2.86 * 60, locked, 6);
  frames(6);
  for (NetRole* role : machines()) {
    EXPECT_FALSE(ship(*role)->bOverheated);
    EXPECT_EQ(1.0f, ship(*role)->heat);
  }
  EXPECT_EQ(voices + 2, voicesOf(u"overheat")) << "sent once per overheating";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipControlTest, ABodyCollisionHitsBothOnceButNotWhileTheRingIsAttached) {
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  untilSettled();
  steer(1, Vector3f(200.0f, 0.0f, 0.0f));  // Ben keeps away
  ASSERT_TRUE(ship(server())->isShielded());
  const int explosions = voicesOf(u"explosionPlayer");
  enemyAt(Vector3f(0.0f, 0.0f, 0.0f), 10.0f);
  frames(30);
  EXPECT_TRUE(damages.empty()) << "the server does not even test while the ring is on";
  EXPECT_EQ(PlayerObject::STATE_ALIVE, ship(server())->state);
  // The ring protects for two seconds after the ship became alive.
  int shielded = 30;
  ASSERT_TRUE(runUntil([&] { return ++shielded, damages.size() > 0; }));
  EXPECT_NEAR(2.0 * 60, shielded + 6, 4);
  frames(6);
  const std::int32_t shipUID = ship(server())->objectUID;
  ASSERT_EQ(3u, damages.size()) << "once on every machine";
  for (const Damage& d : damages) {
    EXPECT_EQ(shipUID, d.source);
    EXPECT_EQ(5000, d.damage);
    EXPECT_EQ(DAMAGE_BODY, d.bits);
  }
  for (NetRole* role : machines()) {
    SCOPED_TRACE(toUtf8(role->playerName));
    EXPECT_EQ(PlayerObject::STATE_HIT, ship(*role)->state);
    EXPECT_EQ(1, controller(*role)->waveStats.livesLost);
    EXPECT_EQ(4, player(*role, 0)->lives);
    const bool bClient = role != &server();
    // The explosion, its sound and the shake, on clients only; detail is high.
    XafBase* effects = controller(*role)->effectLayer;
    EXPECT_EQ(bClient ? 1 : 0, countChildren<ExplosionBurst>(effects));
    EXPECT_EQ(bClient ? 1 : 0, countChildren<SmokeBurst>(effects));
    EXPECT_EQ(bClient ? 1 : 0, countChildren<FlareBurst>(effects));
    const BlenderCamera* camera = controller(*role)->worldContext->getBlenderCamera();
    EXPECT_EQ(bClient ? 0.05f : 0.0f, camera->shakeAmplitude);
    EXPECT_EQ(bClient ? 1.5f : 0.0f, camera->shakeDuration);
  }
  EXPECT_EQ(explosions + 2, voicesOf(u"explosionPlayer"));
  (void)ann, (void)ben;
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipControlTest, OnlyAnAliveUnshieldedShipIsHitAndAnyHitCostsALife) {
  join(u"Ann");
  // Every machine's takeDamage, as a shot's hit body calls it; what the server's returned.
  auto hit = [&](std::int32_t damage, std::int32_t bits) {
    auto taken = std::make_shared<std::int32_t>(-1);
    shared([=, this](NetRole& role) {
      PlayerObject* own = ship(role);
      const std::int32_t result = own->takeDamage(nullptr, damage, bits, own->position, own->getCircle(0));
      if (role.isServerRole()) *taken = result;
    });
    frames(3);
    return *taken;
  };
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ENTER; }));
  EXPECT_EQ(0, hit(5000, DAMAGE_BODY)) << "flying in";
  untilSettled();
  EXPECT_EQ(0, hit(5000, DAMAGE_PELLET)) << "ring attached";
  for (NetRole* role : machines()) EXPECT_EQ(PlayerObject::STATE_ALIVE, ship(*role)->state);
  untilUnshielded();
  EXPECT_EQ(0, hit(0, 0)) << "the damage comes back unchanged";
  for (NetRole* role : machines()) {
    EXPECT_EQ(PlayerObject::STATE_HIT, ship(*role)->state);
    EXPECT_EQ(4, player(*role, 0)->lives) << "a hit of nothing still costs a life";
  }
  EXPECT_EQ(0, hit(7, DAMAGE_FORK)) << "hit already";
  for (NetRole* role : machines()) EXPECT_EQ(4, player(*role, 0)->lives);
  untilUnshielded();
  EXPECT_EQ(12, hit(12, DAMAGE_NEUTRON));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipControlTest, APlayerWhoIsOutPlaysAlongByPressingFireWhileAWaveRuns) {
  join(u"Ann");
  join(u"Ben");  // the game goes on
  GameController* gc = controller(server());
  onServer([&] {
    auto* keep = new XafBase;
    server().registerObject(keep, 0);
    gc->enemyLayer->rpcAddChild(keep);
    gc->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0);
    player(server(), 0)->setLives(1);
  });
  untilUnshielded();
  onServer([&] { ship(server())->rpcSetState(PlayerObject::STATE_HIT, 0.0); });
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_OUT; }));
  frames(30);
  EXPECT_EQ(PlayerObject::STATE_OUT, ship(server())->state) << "waits for fire";
  constexpr int KEY_FIRE = 57;  // player 1's fire key
  input->keys[KEY_FIRE] = 0x80;
  frame();
  input->keys[KEY_FIRE] = 0;
  ASSERT_TRUE(runUntil([&] { return ship(server())->state != PlayerObject::STATE_OUT; }, 12));
  frames(6);
  for (NetRole* role : machines()) {
    EXPECT_EQ(PlayerObject::STATE_APPEAR, ship(*role)->state);
    EXPECT_TRUE(player(*role, 0)->bOut) << "plays along, still out";
  }
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
  EXPECT_EQ(0, player(server(), 0)->lives);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipControlTest, TheRingPulsesBurstsAndFadesAndIsGoneAfterThreeSeconds) {
  Client& ann = join(u"Ann");
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ENTER; }));
  frames(6);
  for (NetRole* role : machines()) ASSERT_NE(nullptr, ringOf(*role)) << toUtf8(role->playerName);
  EXPECT_EQ(ringOf(server())->objectUID, ringOf(ann)->objectUID);
  EXPECT_TRUE(ringOf(server())->bHidden);
  EXPECT_FALSE(ringOf(ann)->bHidden);
  EXPECT_EQ(PlayerRing::SEGMENTS, ringOf(ann)->ring->segmentCount);
  // The band's radii and alpha by the time left: v = 0.5 cos(8 t) + 0.5.
  struct Case {
    double timeLeft;
    float inner, outer;
    std::uint8_t alpha;
  };
  const double pi = 3.14159265358979;
  const Case cases[] = {
      {pi / 4, 25.0f, 100.0f, 255},                // pulse at its widest
      {3 * pi / 8, 0.0f, 50.0f, 255},              // and at its narrowest
      {PlayerRing::BURST_TIME, 0.0f, 50.0f, 255},  // the burst begins
      {pi / 16, 200.0f, 450.0f, 127},
      {0.0, 400.0f, 850.0f, 0},
  };
  PlayerRing* ring = ringOf(ann);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    asRole(ann, [&] {
      ring->timeLeft = c.timeLeft;
      ring->tick(0.0, 0.0);
    });
    float inner = 1e9f, outer = 0.0f;
    const VertexBuffer& mesh = ring->ring->vertexBuffer;
    for (std::int32_t i = 0; i < mesh.vertices; ++i) {
      const float r = std::hypot(mesh.vertexData[i].x, mesh.vertexData[i].y);
      inner = std::min(inner, r);
      outer = std::max(outer, r);
    }
    EXPECT_NEAR(c.inner, inner, 0.01f);
    EXPECT_NEAR(c.outer, outer, 0.01f);
    EXPECT_EQ(c.alpha, ring->color.getAlpha());
    EXPECT_EQ(ship(ann)->position.x, ring->position.x) << "round the ship";
  }
  // Three seconds from the start of enter the server deletes it everywhere.
  ASSERT_TRUE(runUntil([&] { return ringOf(server()) == nullptr; }));
  frames(6);
  EXPECT_EQ(nullptr, ringOf(ann));
  EXPECT_FALSE(ship(ann)->isShielded());
}

TEST_F(ShipControlTest, EachPlayersRingShowsItsFrameAndAnIdBeyondTheFramesWraps) {
  Client& ann = join(u"Ann");
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ENTER; }));
  frames(6);
  const Texture* frames = findTexture(u"ring");
  ASSERT_EQ(4u, frames->skins.size());
  PlayerRing* ring = ringOf(ann);
  PlayerInfo* record = player(ann, 0);
  for (std::int32_t id : {0, 3, 5, 13}) {
    asRole(ann, [&] {
      record->playerID = id;
      ring->netPostReplicate();
    });
    const auto* frame = static_cast<const Quad*>(frames->skins[static_cast<std::size_t>(id % 4)].get());
    EXPECT_EQ(frame->texCoords.uMin, ring->ring->texCoords.uMin) << id;
    EXPECT_EQ(frame->texCoords.vMin, ring->ring->texCoords.vMin) << id;
  }
}

// ---- the shields ----

template <typename Shield>
class ShieldTest : public ShipControlTest {
 protected:
  // A shield made through the class registry, as nothing else in the game makes one, round
  // player 0's ship.
  void addShield(const char16_t* className, float radius, float speed, float offset) {
    shared([=, this](NetRole& role) {
      auto* shield = RuntimeClassManager::getInstance()->createByName<Shield>(className);
      ASSERT_NE(nullptr, shield);
      role.registerObject(shield, 0);
      shield->construct(player(role, 0), radius, speed, offset);
      shield->rpcPostReplicate();
      shield->rpcPostConstruct();
      ship(role)->addons.get()->rpcAddChild(shield);
    });
  }
  Shield* shieldOf(NetRole& role) {
    XafBase* container = ship(role)->addons.get();
    for (ChildIterator it(container, 0); !it.bDone; it.next())
      if (auto* shield = dynamic_cast<Shield*>(static_cast<XafBase*>(it.current))) return shield;
    return nullptr;
  }
};

struct PanShield {
  using Type = AddonPanShield;
  static constexpr const char16_t* NAME = u"_83c84a5e";
  static constexpr float TURN = -QUARTER_TURN;
};
struct Spin {
  using Type = SpinShield;
  static constexpr const char16_t* NAME = u"_099659b3";
  static constexpr float TURN = QUARTER_TURN;
};

template <typename Kind>
class OrbitTest : public ShieldTest<typename Kind::Type> {};
using Kinds = testing::Types<PanShield, Spin>;
TYPED_TEST_SUITE(OrbitTest, Kinds);

TYPED_TEST(OrbitTest, AShieldCirclesTheShipWithItsAngleInOneTurnAndBreaksOnAnEnemy) {
  this->join(u"Ann");
  this->untilUnshielded();
  // Three radians a second backwards: the angle wraps below 0 into the turn. Each machine turns
  // the shield in its own frame, a new one too.
  this->float16Tolerance = 3.0f * 0.05f + 0.01f;
  this->bCompareAfterClientTick = true;
  this->addShield(TypeParam::NAME, 100.0f, -3.0f, 0.5f);
  this->frames(3);
  for (NetRole* role : this->machines()) {
    SCOPED_TRACE(toUtf8(role->playerName));
    auto* shield = this->shieldOf(*role);
    ASSERT_NE(nullptr, shield);
    EXPECT_FALSE(shield->bShield) << "the ship itself stays open to hits";
    EXPECT_EQ(role == &this->server() && TypeParam::NAME == Spin::NAME, shield->bHidden);
    ASSERT_NE(nullptr, shield->getCircle(0));
  }
  auto* shield = this->shieldOf(this->server());
  float lowest = 10.0f, highest = -10.0f;
  for (int i = 0; i < 150; ++i) {
    this->frame();
    const float angle = shield->orbit.orbitAngle;
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
    ASSERT_GE(angle, 0.0f);
    ASSERT_LT(angle, FULL_TURN);
    const float a = angle + 0.5f;
    const Vector3f around =
        this->ship(this->server())->position + Vector3f(100.0f * std::cos(a), 100.0f * std::sin(a), 0.0f);
    ASSERT_NEAR(around.x, shield->position.x, 1e-3f);
    ASSERT_NEAR(around.y, shield->position.y, 1e-3f);
    ASSERT_NEAR(a + TypeParam::TURN, shield->rotation.z, 1e-5f);
  }
  EXPECT_GT(highest - lowest, 6.0f) << "went all the way round";
  EXPECT_TRUE(this->worldsIdentical());
  // An enemy where the shield passes: the shield breaks everywhere, the enemy keeps its health and
  // the ship its life.
  this->enemyAt(shield->getCircle(0)->position, 10.0f);
  ASSERT_TRUE(this->runUntil([&] { return this->shieldOf(this->server()) == nullptr; }, 10));
  this->frames(6);
  for (NetRole* role : this->machines()) {
    EXPECT_EQ(nullptr, this->shieldOf(*role));
    EXPECT_EQ(PlayerObject::STATE_ALIVE, this->ship(*role)->state);
  }
  EXPECT_TRUE(damages.empty());
}

TEST(PanShieldFrames, TheFramesRunUpAndBackOnceAPhaseShowingTheLastOnlyAtTheMiddle) {
  struct Case {
    float phase;
    std::int32_t frames;
    std::int32_t frame;
  };
  const Case cases[] = {{0.0f, 6, 0},  {0.25f, 6, 2}, {0.49f, 6, 4}, {0.5f, 6, 5}, {0.51f, 6, 4},
                        {0.75f, 6, 2}, {0.95f, 6, 0}, {0.5f, 1, 0},  {0.3f, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.frame, AddonPanShield::frameAt(c.phase, c.frames)) << c.phase << " of " << c.frames;
}

}  // namespace

namespace {

class ShipDrawingTest : public ShipControlTest {};

TEST_F(ShipDrawingTest, TheShipDrawsOnlyEnteringOrAliveWithThrustersUnderTheHullAndTheRingOver) {
  Client& ann = join(u"Ann");
  // The textures each draw used, as the names of the fixture's sprites.
  auto drawn = [&](NetRole& role) {
    std::vector<std::string> names;
    device->clearRecords();
    asRole(role, [&] { ship(role)->render(); });
    for (const auto& draw : device->draws()) {
      std::string name = "?";
      for (const char16_t* sprite : {u"spaceship", u"exhaustSpaceship", u"ring", u"networkPredictor"})
        if (draw.texture == findTexture(sprite)->dxTexture.get()) name = toUtf8(sprite);
      names.push_back(name);
    }
    return names;
  };
  frames(3);
  EXPECT_TRUE(drawn(ann).empty()) << "appearing";
  ASSERT_TRUE(runUntil([&] { return ship(ann)->state == PlayerObject::STATE_ENTER && ringOf(ann); }));
  ship(ann)->bank = 0.5f;  // thrusters at half length
  frames(1);
  EXPECT_EQ((std::vector<std::string>{"exhaustSpaceship", "exhaustSpaceship", "spaceship", "ring"}), drawn(ann));
}

}  // namespace

namespace {

TEST_F(ShipControlTest, TheExhaustGrowsWithTheStarfieldAndTheSteeringAndTheThrustersWithTheBank) {
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  untilSettled();
  // The steering values as Ben's copy holds them (the owner computes its own every frame).
  PlayerObject* own = ship(ben);
  PlayerInfo* record = player(ben, 0);
  auto* stars = static_cast<StarfieldContext*>(controller(ben)->starfield);
  struct Case {
    float steerX, steerY, hyperspace;
    float strength;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.5f},
      {1.0f, 1.0f, 0.0f, 2.0f}, {0.0f, -1.0f, 0.0f, 0.5f},  // backing off shortens nothing below the plain flame
      {0.0f, 0.0f, 1.0f, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steerX) + ", " + std::to_string(c.steerY) + ", " + std::to_string(c.hyperspace));
    record->steerX = c.steerX;
    record->steerY = c.steerY;
    stars->hyperspaceAmount.value = c.hyperspace;
    stars->hyperspaceAmount.to = stars->hyperspaceAmount.from = c.hyperspace;
    frame();
    EXPECT_FLOAT_EQ(c.strength, own->exhaust->thrust);
    EXPECT_FLOAT_EQ(c.strength, own->exhaust->glowScaleX);
    EXPECT_FLOAT_EQ(c.strength > 1.0f ? 16.0f * c.strength : 16.0f, own->exhaust->nozzleWidth);
    EXPECT_FLOAT_EQ(60.0f * c.strength, own->exhaust->trailLength);
    EXPECT_EQ(own->position + Vector3f(0.0f, -12.0f, 0.0f), own->exhaust->position);
  }
  // Full bank right: the thrusters at full length, turned along the hull. The owner's target moves
  // right every frame and its prediction, which banks the hull, follows.
  own = ship(ann);
  record = player(ann, 0);
  for (int n = 0; n < 30; ++n) {
    asRole(ann, [&] { record->localTarget.x += 1.0f; });
    frame();
  }
  EXPECT_EQ(1.0f, own->bank);
  EXPECT_EQ(own->position + Vector3f(-16.0f, -15.0f, 0.0f), own->thrusterLeft.position);
  EXPECT_EQ(own->position + Vector3f(26.0f, -23.0f, 0.0f), own->thrusterRight.position);
  EXPECT_EQ(Vector3f(1.0f, 0.1f, 1.0f), own->thrusterLeft.scale);
  EXPECT_EQ(QUARTER_TURN, own->thrusterRight.rotation.z);
  // Level: no length at all.
  frames(40);
  EXPECT_EQ(0.0f, own->thrusterLeft.scale.x);
}

}  // namespace

namespace {

TEST_F(ShipControlTest, AShipWhoseFirstCircleIsNotPrimaryEndsTheServer) {
  join(u"Ann");
  frames(3);
  ship(server())->getCircle(0)->bPrimary = false;
  EXPECT_NE(std::string::npos, fatalText([&] { frame(); }).find("primary->bPrimary"));
}

}  // namespace
