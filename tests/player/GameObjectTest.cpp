// Game objects and their circles in a session of a server and its clients: building them in a
// body on every machine, circles following transforms, state changes reaching every machine once,
// the server's collision walk, points by difficulty and the positional sounds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/ObjectRefNode.h"
#include "core/Packet.h"
#include "core/WatchedPointer.h"
#include "net/EngineCalls.h"
#include "platform/AudioMixer.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"
#include "render/NamedResources.h"
#include "runtime/Sound.h"
#include "runtime/XafAudio.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/FatalText.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// What the machines saw: the role, then the UIDs (or the state) involved.
struct Seen {
  const NetRole* role;
  std::int32_t a;
  std::int32_t b;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> collisions;
std::vector<Seen> stateChanges;

// A game object that notes its collisions and state changes and lists its circles as an enemy's
// or as a ship's.
class Probe : public GameObject {
 public:
  explicit Probe(bool bEnemy) : bEnemy(bEnemy) {}
  void netPostReplicate() override { addCirclesTo(bEnemy ? GC->enemyCircles : GC->playerCircles); }
  void onCollide(CollisionCircle* own, CollisionCircle* other) override {
    collisions.push_back({THEROLE, own->objectUID, other->objectUID});
  }
  void local_onStateChange() override { stateChanges.push_back({THEROLE, state, 0}); }

  bool bEnemy;
};

struct CircleSpec {
  Vector3f offset;
  float radius;
};

class GameObjectTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    collisions.clear();
    stateChanges.clear();
  }

  // Builds a probe with its circles on every machine, the way a construct body does, and returns
  // its UID.
  std::int32_t build(bool bEnemy, Vector3f where, std::vector<CircleSpec> circles) {
    std::int32_t uid = 0;
    shared([=, &uid](NetRole& role) {
      auto* object = new Probe(bEnemy);
      role.registerObject(object, 0);
      object->setOwner(GC);
      object->setPosition(where);
      for (const CircleSpec& spec : circles) {
        object->attachCircle(spec.offset, spec.radius);
      }
      object->rpcPostReplicate();
      object->rpcPostConstruct();
      GC->playerLayer->rpcAddChild(object);
      // Settled, as after a frame without motion: no sweep back to where the circles were made.
      object->updateXform();
      uid = object->objectUID;
    });
    frames(3);
    return uid;
  }

  Probe* probe(NetRole& role, std::int32_t uid) { return dynamic_cast<Probe*>(role.findObjectOrNull(uid)); }

  // The collisions each machine saw, as (own, other) UIDs.
  std::vector<std::pair<std::int32_t, std::int32_t>> collisionsOn(const NetRole& role) const {
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    for (const Seen& each : collisions)
      if (each.role == &role) seen.emplace_back(each.a, each.b);
    return seen;
  }
};

TEST_F(GameObjectTest, ObjectsBuiltInABodyAgreeEverywhereAndTheirCirclesFollowEveryTransform) {
  join(u"Ann");
  join(u"Bob");
  const std::int32_t uid =
      build(false, {100.0f, 50.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 12.0f}, {{10.0f, 20.0f, 0.0f}, 4.0f}});
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    Probe* object = probe(*role, uid);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(controller(*role), object->getOwner());
    EXPECT_EQ(object->getParentObject(), controller(*role)->playerLayer);
    EXPECT_EQ(Vector3f(100.0f, 50.0f, 0.0f), object->position);
    ASSERT_NE(nullptr, object->getCircle(1));
    EXPECT_EQ(nullptr, object->getCircle(2));
    EXPECT_EQ(uid + 1, object->getCircle(0)->objectUID);
    EXPECT_EQ(uid + 2, object->getCircle(1)->objectUID);
    EXPECT_EQ(Vector3f(110.0f, 70.0f, 0.0f), object->getCircle(1)->position);
    EXPECT_EQ(4.0f, object->getCircle(1)->radius);
    EXPECT_EQ(object, object->getCircle(1)->getOwner());
    EXPECT_EQ(2u + 2u, controller(*role)->playerCircles.countChildren()) << "the probe's and the two ships'";
  }
  EXPECT_TRUE(worldsIdentical());

  // Moved by the server's call, then turned a quarter and doubled in a body: the circles follow
  // at once and keep where they were before the last change.
  onServer([&] { probe(server(), uid)->rpcSetPosition(-40.0f, 8.0f); });
  frames(3);
  for (NetRole* role : machines()) {
    CollisionCircle* circle = probe(*role, uid)->getCircle(1);
    EXPECT_EQ(Vector3f(-30.0f, 28.0f, 0.0f), circle->position);
    EXPECT_EQ(Vector3f(110.0f, 70.0f, 0.0f), circle->prevPosition);
  }
  shared([uid](NetRole& role) {
    auto* object = dynamic_cast<Probe*>(role.findObjectOrNull(uid));
    object->rotation.z = QUARTER_TURN;
    object->setScale(2.0f, 2.0f, 1.0f);
  });
  frames(3);
  for (NetRole* role : machines()) {
    CollisionCircle* circle = probe(*role, uid)->getCircle(1);
    // (10, 20) doubled and turned a quarter counter-clockwise is (-40, 20).
    EXPECT_NEAR(-80.0f, circle->position.x, 1e-3f);
    EXPECT_NEAR(28.0f, circle->position.y, 1e-3f);
    EXPECT_EQ(Vector3f(-30.0f, 28.0f, 0.0f), circle->prevPosition);
  }
  EXPECT_TRUE(worldsIdentical());

  // A machine that joins now reads the circles: nothing to sweep, they have not moved there.
  Client& late = join(u"Cid");
  frames(3);
  // The joiner's copy is the registry's bare GameObject, filled from the fields.
  auto* lateCopy = dynamic_cast<GameObject*>(late.findObjectOrNull(uid));
  ASSERT_NE(nullptr, lateCopy);
  CollisionCircle* copied = lateCopy->getCircle(1);
  ASSERT_NE(nullptr, copied);
  EXPECT_EQ(copied->position, copied->prevPosition);
  EXPECT_NEAR(-80.0f, copied->position.x, 0.1f);
  EXPECT_EQ(Vector3f(10.0f, 20.0f, 0.0f), copied->offset);
  EXPECT_EQ(1.0f, copied->multiplier);
  EXPECT_NEAR(QUARTER_TURN, lateCopy->rotation.z, 1e-3f);
  EXPECT_EQ(1.0f, lateCopy->scale.z);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GameObjectTest, AStateChangeReachesEveryMachineOnceWhereverItHappens) {
  join(u"Ann");
  join(u"Bob");
  const std::int32_t uid = build(true, {0.0f, 0.0f, 0.0f}, {});
  // Made in a body on every machine: each switches itself, nothing travels.
  shared([uid](NetRole& role) { role.findObjectOrNull(uid)->rpcSetState(3, 0.0); });
  frames(3);
  // A delayed switch runs out on the server alone, which sends the new state and the hook.
  onServer([&] { probe(server(), uid)->rpcSetState(5, 0.2); });
  frames(30);
  for (NetRole* role : machines()) {
    std::vector<std::int32_t> seen;
    for (const Seen& each : stateChanges)
      if (each.role == role) seen.push_back(each.a);
    EXPECT_EQ((std::vector<std::int32_t>{3, 5}), seen) << (role->isServerRole() ? "server" : "client");
    EXPECT_EQ(5, probe(*role, uid)->state);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GameObjectTest, TheCollisionWalkReportsTheFirstHitPerOwnCircleOnEveryMachine) {
  join(u"Ann");
  join(u"Bob");
  struct Row {
    const char* what;
    // Server-side changes before the walk: the ship, its two circles, the first enemy, its circle.
    std::function<void(GameObject& ship, GameObject& first, CollisionCircle& firstCircle)> change;
    bool bFirstCircleReports;
    bool bFirstEnemyHit;  // else the second
  };
  const Row rows[] = {
      {"first in list order", [](GameObject&, GameObject&, CollisionCircle&) {}, true, true},
      {"disabled enemy circle", [](GameObject&, GameObject&, CollisionCircle& c) { c.setEnabled(false); }, true, false},
      {"invulnerable enemy", [](GameObject&, GameObject& e, CollisionCircle&) { e.rpcSetInvulnerable(true); }, true,
       false},
      {"dead circle's node", [](GameObject&, GameObject&, CollisionCircle& c) { c.netDelete(); }, true, false},
      {"own circle disabled", [](GameObject& s, GameObject&, CollisionCircle&) { s.getCircle(0)->setEnabled(false); },
       false, true},
      {"own invulnerability not looked at",
       [](GameObject& s, GameObject&, CollisionCircle&) { s.rpcSetInvulnerable(true); }, true, true},
  };
  float x = -900.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    x += 250.0f;
    // Both enemies overlap the ship's first circle; a third overlaps its second circle.
    const std::int32_t ship =
        build(false, {x, 0.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 10.0f}, {{0.0f, 60.0f, 0.0f}, 10.0f}});
    const std::int32_t first = build(true, {x + 5.0f, 0.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 10.0f}});
    const std::int32_t second = build(true, {x - 5.0f, 0.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 10.0f}});
    const std::int32_t third = build(true, {x, 65.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 10.0f}});
    collisions.clear();
    onServer([&] {
      GameObject& enemy = *probe(server(), first);
      row.change(*probe(server(), ship), enemy, *enemy.getCircle(0));
      probe(server(), ship)->checkCollisions();
    });
    frames(3);
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    if (row.bFirstCircleReports) expected.emplace_back(ship + 1, (row.bFirstEnemyHit ? first : second) + 1);
    expected.emplace_back(ship + 2, third + 1);
    for (NetRole* role : machines())
      EXPECT_EQ(expected, collisionsOn(*role)) << (role->isServerRole() ? "server" : "client");
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GameObjectTest, ACircleTravelsWithItsMultiplierExactAndAnOwnerOfTheWrongKindIsMalformed) {
  const std::int32_t uid = build(true, {10.0f, 20.0f, 0.0f}, {{{3.0f, 4.0f, 0.0f}, 6.0f}});
  asRole(server(), [&] {
    CollisionCircle* circle = probe(server(), uid)->getCircle(0);
    circle->multiplier = 1.2345678f;  // no 16-bit float holds it
    circle->position.z = 7.0f;
    Packet packet(0);
    circle->serializeFields(packet);
    EXPECT_EQ(0.0f, circle->position.z) << "the writer's own z too";
    packet.rewindToRead();
    CollisionCircle copy;
    copy.prevPosition = Vector3f(-1.0f, -1.0f, 0.0f);
    copy.serializeFields(packet);
    EXPECT_FALSE(packet.isMalformed());
    EXPECT_EQ(1.2345678f, copy.multiplier);
    EXPECT_EQ(probe(server(), uid), copy.getOwner());
    EXPECT_EQ(Vector3f(13.0f, 24.0f, 0.0f), copy.position);
    EXPECT_EQ(copy.position, copy.prevPosition);
    EXPECT_EQ(Vector3f(3.0f, 4.0f, 0.0f), copy.offset);

    // The same fields with the owner's UID (the byte after the child list's bit byte) turned
    // into the controller's: a peer naming an object of the wrong kind.
    Packet forged(0);
    circle->serializeFields(forged);
    ASSERT_EQ(uid, forged.getData()[1]);
    forged.getData()[1] = static_cast<std::uint8_t>(controller(server())->objectUID);
    forged.rewindToRead();
    CollisionCircle victim;
    victim.serializeFields(forged);
    EXPECT_TRUE(forged.isMalformed());
    EXPECT_EQ(nullptr, victim.getOwner());
  });
}

TEST_F(GameObjectTest, ReadFieldsFlattenTheObjectAndPlaceItBeforeTheDirectionIsRead) {
  const std::int32_t uid = build(true, {10.0f, 20.0f, 0.0f}, {{{3.0f, 4.0f, 0.0f}, 6.0f}});
  asRole(server(), [&] {
    Probe* object = probe(server(), uid);
    object->position.z = 5.0f;
    object->rotation = Vector3f(1.0f, 2.0f, QUARTER_TURN);
    object->scale = Vector3f(2.0f, 2.0f, 3.0f);
    object->setRotation(QUARTER_TURN);
    Packet packet(0);
    object->serializeFields(packet);
    packet.rewindToRead();
    // A reader whose transform update runs before the direction is read sees the old direction.
    struct Reader : GameObject {
      float directionAtUpdate = -1.0f;
      void updateXform() override {
        GameObject::updateXform();
        directionAtUpdate = direction;
      }
    } copy;
    copy.serializeFields(packet);
    EXPECT_FALSE(packet.isMalformed());
    EXPECT_EQ(Vector3f(10.0f, 20.0f, 0.0f), copy.position);
    EXPECT_EQ(0.0f, copy.rotation.x);
    EXPECT_EQ(0.0f, copy.rotation.y);
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 1.0f), copy.scale);
    EXPECT_EQ(0.0f, copy.directionAtUpdate);
    EXPECT_NEAR(QUARTER_TURN, copy.direction, 1e-3f);
    EXPECT_NEAR(0.0f, copy.directionVector.x, 1e-3f);
    EXPECT_NEAR(1.0f, copy.directionVector.y, 1e-6f);
    EXPECT_EQ(controller(server()), copy.getOwner());
    // The circle list names the same circle, which moved into the copy: put it back.
    CollisionCircle* circle = copy.getCircle(0);
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(uid + 1, circle->objectUID);
    copy.attachments.removeChild(circle);
    object->attachments.addChild(circle);
  });
}

TEST_F(GameObjectTest, PointsGrowWithTheDifficultyUpToTwo) {
  GameObject object;
  object.basePoints = 100;
  asRole(server(), [&] {
    GameController* gc = controller(server());
    for (auto [difficulty, points] : {std::pair{0, 100}, {1, 300}, {2, 900}}) {
      gc->difficulty = difficulty;
      EXPECT_EQ(points, object.calcPoints()) << difficulty;
    }
    gc->difficulty = 3;
    EXPECT_NE(std::string::npos, fatalText([&] { object.calcPoints(); }).find("GC->difficulty <= 2"));
    gc->difficulty = 0;
  });
  EXPECT_NE(std::string::npos, fatalText([&] { object.getOwner(); }).find("owner2 != NULL"));
}

TEST_F(GameObjectTest, TheDebugBitOutlinesEveryListedCircleInTheColourOfItsState) {
  Client& ann = join(u"Ann");
  addSkins(u"debugCircle", {{32, 32}});
  const std::int32_t ship =
      build(false, {0.0f, -100.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 8.0f}, {{0.0f, 30.0f, 0.0f}, 4.0f}});
  const std::int32_t shield = build(true, {-50.0f, 0.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 16.0f}});
  const std::int32_t weak = build(true, {50.0f, 0.0f, 0.0f}, {{{0.0f, 0.0f, 0.0f}, 16.0f}});
  onServer([&] {
    probe(server(), ship)->getCircle(0)->setPrimary(true);
    probe(server(), ship)->getCircle(1)->setEnabled(false);
    probe(server(), shield)->rpcSetInvulnerable(true);
    probe(server(), weak)->getCircle(0)->setMultiplier(2.0f);
  });
  frames(3);
  // The world (the starfield first) draws the same with and without the bit but for the HUD's
  // debug lines: the draws after it are the debug drawing's.
  auto drawsOf = [&](XafBase& drawn, std::int32_t debugLevel) {
    device->clearRecords();
    engine->debugLevel = debugLevel;
    asRole(ann, [&] { drawn.render(); });
    engine->debugLevel = 0;
    return device->draws().size();
  };
  XafBase& hud = *controller(ann)->hud;
  const std::size_t hudDebugLines = drawsOf(hud, GameController::DEBUG_DRAW_BIT) - drawsOf(hud, 0);
  device->clearRecords();
  asRole(ann, [&] { controller(ann)->renderContents(); });
  const std::size_t worldDraws = device->draws().size() + hudDebugLines;
  device->clearRecords();
  engine->debugLevel = GameController::DEBUG_DRAW_BIT;
  asRole(ann, [&] { controller(ann)->renderContents(); });
  engine->debugLevel = 0;
  // The outlines, enemies first: scaled by the radius over half the skin's width, at the centre.
  struct Outline {
    float scale;
    float x;
    float y;
    std::uint32_t colour;
  };
  std::vector<Outline> outlines;
  std::size_t texts = 0;
  ASSERT_GT(device->draws().size(), worldDraws);
  const auto* outlineTexture = device->draws()[worldDraws].texture;
  for (std::size_t i = worldDraws; i < device->draws().size(); ++i) {
    const auto& draw = device->draws()[i];
    if (draw.texture != outlineTexture) {
      texts += 1;  // the multiplier's glyphs
      continue;
    }
    outlines.push_back({draw.world.m[0][0], draw.world.m[3][0], draw.world.m[3][1], draw.textureFactor});
  }
  ASSERT_EQ(5u, outlines.size());
  EXPECT_GE(texts, 1u) << "the multiplier that is not 1";
  // Ann's ship listed its circle first; it is disabled until the ship enters.
  auto* annShip = dynamic_cast<GameObject*>(player(ann, 0)->ship.get());
  ASSERT_NE(nullptr, annShip);
  ASSERT_FALSE(annShip->getCircle(0)->bEnabled);
  const Vector3f shipCircle = annShip->getCircle(0)->position;
  const Outline expected[] = {{1.0f, -50.0f, 0.0f, 0xff000000u},                  // invulnerable owner
                              {1.0f, 50.0f, 0.0f, 0xff40ff00u},                   // any other circle
                              {1.125f, shipCircle.x, shipCircle.y, 0xff800000u},  // the ship's, disabled
                              {0.5f, 0.0f, -100.0f, 0xffffff00u},                 // primary
                              {0.25f, 0.0f, -70.0f, 0xff800000u}};                // disabled
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(expected[i].scale, outlines[i].scale) << i;
    EXPECT_EQ(expected[i].x, outlines[i].x) << i;
    EXPECT_EQ(expected[i].y, outlines[i].y) << i;
    EXPECT_EQ(expected[i].colour, outlines[i].colour) << i;
  }
}

// A circle is a part of its object, outside every child list: a peer that hung the object below
// one of its own circles, or below a circle of an object under it, would leave it out of every
// tree, never destroyed. Such a call is malformed, and the object leaves with the role.
TEST_F(GameObjectTest, APeerMayNotHangAnObjectBelowItsOwnCircles) {
  Client& ann = join(u"Ann");
  std::int32_t upperUID = 0;
  // Outside every layer, as a peer's spawn leaves an object: a probe with a circle, and below it
  // another with a circle of its own.
  shared([&](NetRole& role) {
    auto make = [&] {
      auto* object = new Probe(false);
      role.registerObject(object, 0);
      object->setOwner(GC);
      object->attachCircle(Vector3f(), 8.0f);
      object->rpcPostReplicate();
      object->rpcPostConstruct();
      return object;
    };
    Probe* upper = make();
    upper->rpcAddChild(make());
    upperUID = upper->objectUID;
  });
  frames(3);
  Probe* upper = probe(ann, upperUID);
  ASSERT_NE(nullptr, upper);
  auto* lower = dynamic_cast<Probe*>(upper->firstChild);
  ASSERT_NE(nullptr, lower);
  const struct {
    const char* circle;
    CollisionCircle* target;
  } cases[] = {{"its own", upper->getCircle(0)}, {"one of an object under it", lower->getCircle(0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.circle);
    ASSERT_NE(nullptr, c.target);
    const std::int32_t before = ann.malformedPackets;
    AddChildRpc hang(c.target, upper);
    ann.processPacket(*reptest::receivedCall(hang));
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(nullptr, upper->parent);
    EXPECT_EQ(nullptr, c.target->firstChild);
  }
  WatchedPointer watch(nullptr);
  watch.set(upper);
  restartSession();
  EXPECT_EQ(nullptr, watch.get()) << "the object went with its role";
}

class PositionalSoundTest : public GameObjectTest {
 protected:
  Sound* beep() { return findSound(u"bonusBeep"); }
  // Pan and frequency of the newest voice now playing.
  std::pair<float, float> newestVoice() {
    platform::AudioMixer& mixer = engine->pXafAudio->getMixer();
    float pan = -9.0f, frequency = -9.0f;
    for (platform::AudioHandle h = 1; h < 4000; ++h) {
      if (mixer.channelIsActive(h) != platform::AUDIO_ACTIVE_PLAYING) continue;
      mixer.channelGetAttribute(h, platform::AUDIO_ATTRIB_PAN, pan);
      mixer.channelGetAttribute(h, platform::AUDIO_ATTRIB_FREQ, frequency);
    }
    return {pan, frequency};
  }
};

TEST_F(PositionalSoundTest, TheSoundIsPannedByXAcrossTheScreenAtAPitchInTheRange) {
  Client& ann = join(u"Ann");
  GameObject object;
  struct Case {
    float x;
    float pan;
  } cases[] = {{-400.0f, -1.0f}, {0.0f, 0.0f}, {200.0f, 0.5f}, {400.0f, 1.0f}, {-5000.0f, -1.0f}, {9000.0f, 1.0f}};
  beep()->minReplayInterval = 0.0;
  for (const Case& c : cases) {
    localRandomSeed() = 777;
    const std::uint32_t draw = (777u * 214013u + 2531011u) >> 16;
    const float factor = 1.0f + 0.1f + (0.3f - 0.1f) * static_cast<float>(draw) / 65536.0f;
    const int before = voicesOf(u"bonusBeep");
    asRole(ann, [&] { object.playPositionalSound(beep(), {c.x, 123.0f, 0.0f}, 0.1f, 0.3f); });
    EXPECT_EQ(before + 1, voicesOf(u"bonusBeep")) << c.x;
    const auto [pan, frequency] = newestVoice();
    EXPECT_EQ(c.pan, pan) << c.x;
    EXPECT_NEAR(factor * static_cast<float>(beep()->info.freq), frequency, 0.5f) << c.x;
  }
  // The server's copy of the world plays nothing, and draws nothing from the local generator.
  localRandomSeed() = 5;
  const int before = voicesOf(u"bonusBeep");
  asRole(server(), [&] {
    object.playPositionalSound(beep(), {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    object.playSound(beep());
  });
  EXPECT_EQ(before, voicesOf(u"bonusBeep"));
  EXPECT_EQ(5u, localRandomSeed());
}

class TwoOnOneComputerSound : public PositionalSoundTest {
 protected:
  TwoOnOneComputerSound() { options.gameType = NetRole::GAME_DOUBLE; }
};

TEST_F(TwoOnOneComputerSound, TheSecondLocalClientLeavesPositionalSoundsToTheFirst) {
  Client& one = join(u"One");
  Client& two = joinSecondLocal(u"Two");
  GameObject object;
  beep()->minReplayInterval = 0.0;
  const int before = voicesOf(u"bonusBeep");
  asRole(two, [&] { object.playPositionalSound(beep(), {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f); });
  EXPECT_EQ(before, voicesOf(u"bonusBeep"));
  asRole(two, [&] { object.playSound(beep()); });
  EXPECT_EQ(before + 1, voicesOf(u"bonusBeep")) << "a plain play is the second client's too";
  asRole(one, [&] { object.playPositionalSound(beep(), {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f); });
  EXPECT_EQ(before + 2, voicesOf(u"bonusBeep"));
}

}  // namespace
