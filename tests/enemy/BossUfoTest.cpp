// The UFO bosses across a server and its clients: what each variant builds, the flight to a
// random point with the arms' split, the fight cycle's timing and each variant's volleys, the
// engine's pan and pitch on the mixer, ricochets, the death that clears every enemy shot, the
// fields and calls a peer may not send, and each boss played through a wave.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/TextUtils.h"
#include "enemy/MotionBezier.h"
#include "enemy/boss/BossSphereshipCalls.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/TentacleA.h"
#include "enemy/boss/TentacleB.h"
#include "enemy/boss/TentacleC.h"
#include "enemy/boss/TentacleE.h"
#include "enemy/boss/UfoTentacleCalls.h"
#include "platform/AudioMixer.h"
#include "player/BulletBeamRed.h"
#include "player/BulletPurpleBolt.h"
#include "player/BulletThickLaser.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleCoin.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"
#include "runtime/Sound.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "support/BossUfoTestSupport.h"
#include "support/MathConstants.h"

namespace {

using enemytest::Enemies;
using enemytest::UfoBosses;

// Each test builds a saucer on all machines through the helpers, keeps only its UID, and steps
// frames until the server's copy reaches a state. The checks then look the object up again on each
// machine, because every role holds its own copy, and many tests end by asking that the worlds be
// identical. Volleys are watched on the server alone: watchVolleys tells new shots from old by UID
// and ties them to the frame in which the saucer enters the fire state.
class BossUfoTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::UfoBosses ufos{*this};

  BossUfo* saucerOn(NetRole& role, std::int32_t uid) { return find<BossUfo>(role, uid); }

  // Frames until the server's saucer enters the state; false after the limit.
  bool runToState(std::int32_t uid, std::int32_t state, int limit = 1200) {
    // The default limit of 1200 frames is 20 seconds at 60 frames a second. One whole cycle of
    // BossUfoA takes about 540 frames, so the limit leaves room for more than two of them before
    // the wait fails.
    return runUntil([&] { return saucerOn(server(), uid)->state == state; }, limit);
  }

  platform::AudioMixer& mixer() { return engine->pXafAudio->getMixer(); }
  float attribute(platform::AudioHandle channel, int attrib) {
    float value = 0.0f;
    mixer().channelGetAttribute(channel, attrib, value);
    return value;
  }

  // What one volley fired, on the server: the new shots by class, and for eggs the index of the
  // tentacle whose muzzle lies nearest.
  struct Volley {
    std::int32_t number;  // volley before the fire
    std::map<std::string, int> shots;
    std::vector<std::int32_t> eggGuns;
  };

  // Plays the saucer until it has fired `count` volleys, noting each volley's shots: those that
  // appear as the server's saucer enters the fire state.
  std::vector<Volley> watchVolleys(std::int32_t uid, int count) {
    // At most 3600 frames, one minute, are played. If the saucer fires too seldom the result is
    // shorter than asked for, so a caller has to check its size before it indexes the volleys.
    std::vector<Volley> volleys;
    std::set<std::int32_t> seen;
    // Returns the shots whose UIDs were not in the set yet and adds them to it. A shot is
    // therefore reported once, in the first frame it is seen, however long it then stays in the
    // layer.
    auto fresh = [&] {
      std::vector<GameObject*> made;
      for (BasicLink* link = controller(server())->enemyShotLayer->firstChild; link; link = link->next) {
        auto* shot = static_cast<GameObject*>(static_cast<XafBase*>(link));
        if (seen.insert(shot->objectUID).second) made.push_back(shot);
      }
      return made;
    };
    // The result is dropped on purpose: this marks the shots already in flight, such as those of a
    // boss an earlier block of the test deleted, so that they are not credited to the first
    // volley.
    fresh();
    // Starting from the current state means that a saucer already firing when the watch begins is
    // not counted; the first volley noted is the next entry into the fire state.
    std::int32_t lastState = saucerOn(server(), uid)->state;
    for (int i = 0; i < 60 * 60 && static_cast<int>(volleys.size()) < count; ++i) {
      frame();
      BossUfo* saucer = saucerOn(server(), uid);
      // This runs in every frame, not just in firing ones. Shots that turn up at other times are
      // used up here, and cannot leak into the next volley's counts.
      const std::vector<GameObject*> made = fresh();
      // The fire state lasts many frames (60 for BossUfoA), so only the change into it counts as a
      // volley.
      if (saucer->state == BossUfo::STATE_FIRE && lastState != BossUfo::STATE_FIRE) {
        // The saucer has already advanced its counter by the time the new state is seen, so the
        // volley just fired is one less: a counter of 1 here means that volley 0 was fired.
        Volley volley{saucer->volley - 1, {}, {}};
        for (GameObject* shot : made) {
          volley.shots[toUtf8(shot->getClass()->getName())] += 1;
          if (!dynamic_cast<Egg*>(shot)) continue;
          std::int32_t nearest = -1;
          // An egg is matched to its gun by distance, which works because it is measured in the
          // frame the egg appears, before it has flown far. The comparison is strict, so of two
          // equally near tentacles the one with the lower index wins. The index stays -1 if no
          // tentacle lies within the starting distance.
          float best = 1e9f;
          for (std::size_t k = 0; k < saucer->tentacles.size(); ++k) {
            const float d = (saucer->tentacles[k]->position - shot->position).length();
            if (d < best) best = d, nearest = static_cast<std::int32_t>(k);
          }
          volley.eggGuns.push_back(nearest);
        }
        volleys.push_back(volley);
      }
      lastState = saucer->state;
    }
    return volleys;
  }
};

// The lookup by name has to return the very record that staticClass gives, so the comparison is by
// address. A name registered for another class fails here just as a missing one does.
TEST(BossUfoClassesTest, EveryClassAndCallIsRegisteredUnderItsName) {
  struct Row {
    const char16_t* name;
    const RuntimeClass* record;
  };
  const Row rows[] = {
      {u"_534846fa", &UfoTentacle::staticClass()},
      {u"_97fe0011", &TentacleA::staticClass()},
      {u"_97fe0012", &TentacleB::staticClass()},
      {u"_97fe0013", &TentacleC::staticClass()},
      {u"_97fe0015", &TentacleE::staticClass()},
      {u"_84ea9662", &UfoTentacleConstructRpc::staticClass()},
      {u"_b6e8a52b", &UfoTentacleAimRpc::staticClass()},
      {u"_aef123e3", &UfoTentacleFireRpc::staticClass()},
      {u"_65eeba5a", &TentacleAFireRpc::staticClass()},
      {u"_6843e2fb", &TentacleBFireRpc::staticClass()},
      {u"_6a990b9c", &TentacleCFireRpc::staticClass()},
      {u"_6f435cde", &TentacleEFireRpc::staticClass()},
      {u"_e3d1d041", &BossUfo::staticClass()},
      {u"_5777d269", &BossUfoConstructRpc::staticClass()},
      {u"_6532bc93", &BossUfoOnHitRpc::staticClass()},
      {u"_ea667e07", &BossUfoOnDeathRpc::staticClass()},
      {u"_5e0bd8a2", &BossUfoA::staticClass()},
      {u"_88c1a48a", &BossUfoAConstructRpc::staticClass()},
      {u"_35d5b449", &BossUfoAOnStateChangeRpc::staticClass()},
      {u"_5e0bd8a3", &BossUfoB::staticClass()},
      {u"_0e1e59cb", &BossUfoBConstructRpc::staticClass()},
      {u"_d91d220a", &BossUfoBOnStateChangeRpc::staticClass()},
      {u"_5e0bd8a4", &BossUfoC::staticClass()},
      {u"_937b0f0c", &BossUfoCConstructRpc::staticClass()},
      {u"_7c648fcb", &BossUfoCOnStateChangeRpc::staticClass()},
      {u"_5e0bd8a5", &BossUfoD::staticClass()},
      {u"_18d7c44d", &BossUfoDConstructRpc::staticClass()},
      {u"_1fabfd8c", &BossUfoDOnStateChangeRpc::staticClass()},
      {u"_4763e572", &BossSphereship::staticClass()},
      {u"_b44b705a", &BossSphereshipConstructRpc::staticClass()},
      {u"_0b0e5ced", &BossSphereshipAttackRpc::staticClass()},
      {u"_1d95eb04", &BossSphereshipOnHitRpc::staticClass()},
      {u"_9127ebb8", &BossSphereshipOnDeathRpc::staticClass()},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all wrong
  // rows, each with its name.
  for (const Row& row : rows)
    EXPECT_EQ(row.record, RuntimeClassManager::getInstance()->findByName(row.name)) << toUtf8(row.name);
}

TEST_F(BossUfoTest, EachVariantBuildsItsSaucerAndItsTentaclesInOrder) {
  join(u"Ann");
  struct Arm {
    const char16_t* className;
    Vector3f offset;
    float angle;
    bool bFirstSkin;
    // Slot order and creation order differ. In BossUfoA the first slot, t0, is made last (2),
    // after t1 (0) and t2 (1).
    int created;  // creation order
  };
  struct Case {
    const char16_t* className;
    // A function rather than a UID, so that each boss is built only when its turn comes, after the
    // one before has been deleted.
    std::function<std::int32_t()> build;
    std::int32_t health, points;
    std::vector<Arm> arms;  // t0 first
  };
  const char16_t* A = u"_97fe0011";
  const char16_t* B = u"_97fe0012";
  const char16_t* C = u"_97fe0013";
  const char16_t* E = u"_97fe0015";
  const std::vector<Case> cases = {
      {u"_5e0bd8a2",
       [&] { return ufos.buildBoss<BossUfoA>(); },
       20000,
       25000,
       {{B, {0, 0, 0}, PI / 2, true, 2},
        {A, {-20, -20, 0}, 5 * PI / 4, false, 0},
        {A, {20, -20, 0}, 7 * PI / 4, false, 1}}},
      {u"_5e0bd8a3",
       [&] { return ufos.buildBoss<BossUfoB>(); },
       80000,
       100000,
       {{C, {-40, 0, 0}, 3 * PI / 4, false, 2},
        {C, {-20, -20, 0}, 5 * PI / 4, false, 0},
        {C, {20, -20, 0}, 7 * PI / 4, false, 1},
        {C, {40, 0, 0}, PI / 4, false, 3}}},
      {u"_5e0bd8a4",
       [&] { return ufos.buildBoss<BossUfoC>(); },
       140000,
       250000,
       {{B, {0, 10, 0}, PI / 2, true, 4},
        {E, {-40, 0, 0}, 3 * PI / 4, false, 2},
        {E, {-20, -20, 0}, 5 * PI / 4, false, 0},
        {E, {20, -20, 0}, 7 * PI / 4, false, 1},
        {E, {40, 0, 0}, PI / 4, false, 3}}},
      {u"_5e0bd8a5",
       [&] { return ufos.buildBoss<BossUfoD>(); },
       180000,
       500000,
       {{B, {-10, 10, 0}, PI / 2, true, 4},
        {A, {-40, 0, 0}, 3 * PI / 4, true, 2},
        {C, {-20, -20, 0}, 5 * PI / 4, false, 0},
        {C, {20, -20, 0}, 7 * PI / 4, false, 1},
        {A, {40, 0, 0}, PI / 4, true, 3},
        {B, {10, 10, 0}, PI / 2, true, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.className));
    // Taken before the build, so that the check at the end of the case measures only what this
    // boss adds: the saucer and its arms, which is 4 for BossUfoA and 7 for BossUfoD.
    const std::int32_t spawned = controller(server())->waveStats.enemiesSpawned;
    const std::int32_t uid = c.build();
    frames(3);
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role->isServerRole() ? "server" : "client");
      BossUfo* saucer = saucerOn(*role, uid);
      EXPECT_EQ(c.className, saucer->getClass()->getName());
      EXPECT_EQ(c.health, saucer->health);
      EXPECT_EQ(c.points, saucer->basePoints);
      EXPECT_EQ(0x1c, saucer->weakMask);
      EXPECT_FALSE(saucer->bRemoveWhenEmpty);
      EXPECT_TRUE(saucer->bCountsAsEnemy);
      // Half a screen above the top edge, waiting for its first flight.
      EXPECT_EQ(Vector3f(0.0f, 480.0f, 0.0f), saucer->getNavigator()->position);
      EXPECT_EQ(0.0f, saucer->getNavigator()->parentWeight) << "apart from the wave's group";
      EXPECT_EQ(BossUfo::STATE_WAIT, saucer->state);
      // The three circles lie in a row: one of radius 40 in the middle and one of 25 on each side
      // at 55, so together they reach from -80 to 80. Asking for a fourth has to give null, which
      // fixes the count as well as the order.
      const float radii[] = {40.0f, 25.0f, 25.0f};
      const float xs[] = {0.0f, -55.0f, 55.0f};
      for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nullptr, saucer->getCircle(i));
        EXPECT_EQ(radii[i], saucer->getCircle(i)->radius);
        EXPECT_EQ(Vector3f(xs[i], 0.0f, 0.0f), saucer->getCircle(i)->offset);
      }
      EXPECT_EQ(nullptr, saucer->getCircle(3));
      // This must stop the test on a mismatch, since the loop below indexes both lists with the
      // same counter.
      ASSERT_EQ(c.arms.size(), saucer->tentacles.size());
      // The UIDs are sorted into creation order here. For BossUfoA this yields the UIDs of t1, t2
      // and t0, and the loop below requires them to rise strictly, on the client as well as on the
      // server. A change in the order of construction fails even if all slots end up filled
      // correctly.
      std::vector<std::int32_t> byCreation(c.arms.size());
      for (std::size_t k = 0; k < c.arms.size(); ++k) {
        const Arm& expected = c.arms[k];
        const UfoTentacle* arm = saucer->tentacles[k].get();
        ASSERT_NE(nullptr, arm) << "t" << k;
        EXPECT_EQ(expected.className, arm->getClass()->getName()) << "t" << k;
        EXPECT_EQ(expected.offset, arm->getNavigator()->position) << "t" << k;
        EXPECT_NEAR(expected.angle, arm->baseAngle, 1e-3f) << "t" << k;
        EXPECT_EQ(expected.bFirstSkin, arm->bFirstArmSkin) << "t" << k;
        EXPECT_EQ(saucer, arm->getGroup()) << "a member, following the saucer";
        byCreation[static_cast<std::size_t>(expected.created)] = arm->objectUID;
      }
      for (std::size_t i = 1; i < byCreation.size(); ++i) EXPECT_LT(byCreation[i - 1], byCreation[i]);
    }
    EXPECT_EQ(spawned + 1 + static_cast<std::int32_t>(c.arms.size()), controller(server())->waveStats.enemiesSpawned)
        << "the tentacles count as enemies";
    // Deleted on every machine in the same step, then given a few frames to go, so the next
    // variant starts without this saucer.
    shared([uid](NetRole& role) { find<BossUfo>(role, uid)->netDelete(); });
    frames(3);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossUfoTest, ALateJoinersSaucerCarriesItsTentaclePointersAfterTheVolleyT0First) {
  join(u"Ann");
  const std::int32_t uid = ufos.buildBoss<BossUfoC>();
  frames(3);
  // Bob joins when the saucer already exists, so his copy comes from the state sent to a joiner
  // and not from having watched the boss being built. The tentacle pointers have to survive that
  // path in the same slots.
  Client& bob = join(u"Bob");
  frames(6);
  BossUfo* late = saucerOn(bob, uid);
  ASSERT_NE(nullptr, late);
  EXPECT_EQ(UfoBosses::tentacleUIDs(*saucerOn(server(), uid)), UfoBosses::tentacleUIDs(*late));
  ASSERT_EQ(5u, late->tentacles.size());
  EXPECT_NE(nullptr, dynamic_cast<TentacleB*>(late->tentacles[0].get())) << "t0 is the red beam";

  // The wire: the enemy's fields, state, stateGoto, timeInState, volley, then t0 to t4. (The
  // enemy's part is read back into the saucer itself, which changes nothing.)
  asRole(bob, [&] {
    // A value other than the saucer's present one makes the test sensitive to position: if the
    // fields were written in another order, 7 would not come out where the volley is read. It is
    // put back to 0 at the end so that Bob's copy is left as it was.
    late->volley = 7;
    Packet packet(PACKET_FILTER_1);
    late->serializeFields(packet);
    packet.rewindToRead();
    // The qualified call reads the base class part alone and leaves the packet positioned at the
    // first field the saucer adds. Calling the virtual method here would consume the whole record.
    late->Enemy::serializeFields(packet);
    // The starting values of -1 differ from what is expected, so a read that delivers nothing
    // cannot pass unnoticed. The values of stateGoto and the time are not checked; they are read
    // to move on to the volley, and a wrong width there would upset what follows.
    std::int32_t state = -1, stateGoto = -1, volley = -1;
    float inState = 0.0f;
    packet.doInt(state);
    packet.doInt(stateGoto);
    packet.doFloat16(inState);
    packet.doInt(volley);
    EXPECT_EQ(late->state, state);
    EXPECT_EQ(7, volley);
    for (std::int32_t expected : UfoBosses::tentacleUIDs(*late)) {
      XafBase* arm = nullptr;
      // The pointer is resolved to an object of the current role, which is why this whole block
      // runs as Bob. A null result is compared as UID 0.
      packet.doPointer2(arm);
      EXPECT_EQ(expected, arm ? arm->objectUID : 0);
    }
    EXPECT_FALSE(packet.isMalformed());
    late->volley = 0;
  });
}

TEST_F(BossUfoTest, TheFirstFlightDivesToMidHeightAndTheArmsSplitAtTheSaucersCentre) {
  join(u"Ann");
  // A child that is no tentacle (a peer could put one there) is passed over.
  auto extra = std::make_shared<std::int32_t>(0);
  // The callback runs for each machine's copy, so the stray child exists everywhere. Its UID goes
  // through a shared pointer that the lambda holds by value, which keeps the storage alive for as
  // long as the callback does.
  const std::int32_t uid = ufos.buildBoss<BossUfoA>([extra](BossUfoA& saucer) {
    enemytest::TestEnemy* stray = Enemies::makeEnemy(*THEROLE, 10);
    saucer.addMember(stray);
    *extra = stray->objectUID;
  });
  ASSERT_TRUE(runToState(uid, BossUfo::STATE_FLY));
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    BossUfo* saucer = saucerOn(*role, uid);
    auto* flight = dynamic_cast<MotionBezier*>(saucer->getNavigator()->getCurrentStep());
    ASSERT_NE(nullptr, flight);
    ASSERT_EQ(2, flight->path.getSegmentCount());
    // With the speed taken as a rate, 0.25 of the path is covered each second and the flight lasts
    // 4 seconds, the 240 frames that the test of the cycle's timing expects.
    EXPECT_TRUE(flight->bIsRate);
    EXPECT_FLOAT_EQ(0.25f, flight->speed);
    EXPECT_FLOAT_EQ(240.0f, UfoBosses::pathPoint(*flight, 1).y) << "from above the screen: the middle at 0.5 H";
    const Vector3f end = UfoBosses::pathPoint(*flight, 2);
    // The end point is random, so only its range can be checked: from 120 up to but not including
    // 192, and across from -300 up to but not including 300. The saucer thus always stops in the
    // upper half of the screen.
    EXPECT_GE(end.y, 120.0f);
    EXPECT_LT(end.y, 192.0f);
    EXPECT_GE(end.x, -300.0f);
    EXPECT_LT(end.x, 300.0f);
    // t1 hangs left (-20); t0 (0) and t2 (20) count as the right side.
    const Vector3f left = saucer->tentacles[1]->aimTarget;
    const Vector3f right = saucer->tentacles[0]->aimTarget;
    // Arms on the same side share one target, so these two are compared for exact equality, while
    // the left and right targets are only bounded to their own halves of the bottom edge.
    EXPECT_EQ(right, saucer->tentacles[2]->aimTarget);
    EXPECT_LT(left.x, 0.0f);
    EXPECT_GE(left.x, -400.0f);
    EXPECT_GE(right.x, 0.0f);
    EXPECT_LT(right.x, 400.0f);
    EXPECT_EQ(-240.0f, left.y);
    EXPECT_EQ(-240.0f, right.y);
    // The arms swing at the same 0.25 as the flight, so both take equally long.
    EXPECT_FLOAT_EQ(0.25f, saucer->tentacles[0]->aimAngle.speed);
    EXPECT_NE(nullptr, role->findObjectOrNull(*extra));
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossUfoTest, BossUfoAFiresThreeVolleysAfterEachFlightInFiveSecondsOfAimingAndFiring) {
  join(u"Ann");
  const std::int32_t uid = ufos.buildBoss<BossUfoA>();
  // The server's state by frame, from the first flight.
  ASSERT_TRUE(runToState(uid, BossUfo::STATE_FLY));
  // Each entry holds the frame of a change and the state entered. The flight already under way is
  // entry 0 at frame 0, which gives the first length something to be measured from.
  std::vector<std::pair<int, std::int32_t>> changes = {{0, BossUfo::STATE_FLY}};
  std::int32_t last = BossUfo::STATE_FLY;
  // Two cycles of 540 frames end near frame 1080, and the third flight would not end before about
  // 1320. Stopping at 1140 therefore catches the start of that flight and nothing after it, so the
  // number of changes is exact.
  for (int i = 1; i <= 60 * 19; ++i) {
    frame();
    const std::int32_t now = saucerOn(server(), uid)->state;
    if (now != last) changes.emplace_back(i, now);
    last = now;
  }
  // fly 4 s; settle 1; fire 1; re-aim 0.5; fire 1; re-aim 0.5; fire 1; then fly again at once.
  // Each switch comes in the first frame after its delay has run out.
  const std::vector<std::int32_t> states = {1, 2, 3, 4, 3, 4, 3, 1, 2, 3, 4, 3, 4, 3, 1};
  // One entry fewer than the states, because the last flight is not timed. The entry at i - 1 is
  // how long the state before change i lasted.
  const std::vector<int> lengths = {240, 60, 60, 30, 60, 30, 60, 240, 60, 60, 30, 60, 30, 60};
  ASSERT_EQ(states.size(), changes.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(states[i], changes[i].second);
    if (i == 0) continue;
    const int took = changes[i].first - changes[i - 1].first;
    // A delay can run out between two frames, so a state may last one frame more than its nominal
    // length but never less: a settle of 60 frames may take 60 or 61.
    EXPECT_GE(took, lengths[i - 1]);
    EXPECT_LE(took, lengths[i - 1] + 1);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossUfoTest, EachVariantFiresItsGunsOnItsVolleys) {
  join(u"Ann");
  // Shots are counted under their class names, so a volley compares as a whole map. A shot of a
  // class that is not expected fails the test just as a missing one does.
  const std::string laser = toUtf8(BulletThickLaser::staticClass().getName());
  const std::string beam = toUtf8(BulletBeamRed::staticClass().getName());
  const std::string egg = toUtf8(Egg::staticClass().getName());
  const std::string bolt = toUtf8(BulletPurpleBolt::staticClass().getName());
  using Shots = std::map<std::string, int>;

  // A: the beam at the bottom left, both lasers at the player, the beam at the bottom right.
  {
    const std::int32_t uid = ufos.buildBoss<BossUfoA>();
    const std::vector<Volley> volleys = watchVolleys(uid, 4);
    ASSERT_EQ(4u, volleys.size());
    // BossUfoA has three volleys in a cycle, so the fourth one watched is volley 0 of the next
    // flight and fires the single beam again. The numbers seen are 0, 1, 2, 0.
    const std::vector<Shots> expected = {{{beam, 1}}, {{laser, 2}}, {{beam, 1}}, {{beam, 1}}};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(static_cast<std::int32_t>(i % 3), volleys[i].number);
      EXPECT_EQ(expected[i], volleys[i].shots) << "volley " << i;
    }
    shared([uid](NetRole& role) { find<BossUfo>(role, uid)->netDelete(); });
    frames(3);
  }
  // B: four eggs every volley; on volley 2 the outer guns aim 200 to each side of the ship.
  {
    const std::int32_t uid = ufos.buildBoss<BossUfoB>();
    // The aim for volley 2 is set on entering the re-aim before it, so the targets are read there,
    // while the ship is still where the aim found it. With the ship at x = 50 the four guns would
    // aim at -150, -50, 150 and 250.
    ASSERT_TRUE(runUntil([&] {
      const BossUfo* saucer = saucerOn(server(), uid);
      return saucer->state == BossUfo::STATE_REAIM && saucer->volley == 2;
    }));
    const BossUfo* saucer = saucerOn(server(), uid);
    const Vector3f ship = this->ship(server())->position;
    const float offsets[] = {-200.0f, -100.0f, 100.0f, 200.0f};
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_NEAR(ship.x + offsets[k], saucer->tentacles[k]->aimTarget.x, 0.5f) << "t" << k;
    const std::vector<Volley> volleys = watchVolleys(uid, 3);
    for (const Volley& volley : volleys) EXPECT_EQ((Shots{{egg, 4}}), volley.shots);
    shared([uid](NetRole& role) { find<BossUfo>(role, uid)->netDelete(); });
    frames(3);
  }
  // C: four bolts every volley, the red beam on the second only.
  {
    const std::int32_t uid = ufos.buildBoss<BossUfoC>();
    const std::vector<Volley> volleys = watchVolleys(uid, 4);
    ASSERT_EQ(4u, volleys.size());
    // The beam returns on the fourth volley watched, so it belongs to every second volley and not
    // just to the second one.
    const std::vector<Shots> expected = {{{bolt, 4}}, {{bolt, 4}, {beam, 1}}, {{bolt, 4}}, {{bolt, 4}, {beam, 1}}};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(expected[i], volleys[i].shots) << "volley " << i;
    shared([uid](NetRole& role) { find<BossUfo>(role, uid)->netDelete(); });
    frames(3);
  }
  // D: volley 0 both beams, both lasers and t2; then t3 on odd volleys and t2 on even ones.
  {
    const std::int32_t uid = ufos.buildBoss<BossUfoD>();
    // Eight volleys show that the counter of BossUfoD runs on from 0 to 7 where BossUfoA's starts
    // over after 2, and that the opening salvo does not come back within them.
    const std::vector<Volley> volleys = watchVolleys(uid, 8);
    ASSERT_EQ(8u, volleys.size());
    EXPECT_EQ((Shots{{beam, 2}, {laser, 2}, {egg, 1}}), volleys[0].shots);
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(static_cast<std::int32_t>(i), volleys[i].number);
      if (i > 0) {
        EXPECT_EQ((Shots{{egg, 1}}), volleys[i].shots) << "volley " << i;
      }
      // Comparing the whole list also proves that exactly one egg was fired. Volley 4 has to give
      // {2} and volley 5 {3}.
      EXPECT_EQ(std::vector<std::int32_t>{i % 2 == 0 ? 2 : 3}, volleys[i].eggGuns) << "volley " << i;
    }
    shared([uid](NetRole& role) { find<BossUfo>(role, uid)->netDelete(); });
    frames(3);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossUfoTest, WithNoShipLeftBossUfoDStillSweepsTheBottomCornersAndTheOtherGunsKeepTheirAim) {
  join(u"Ann");
  const std::int32_t uid = ufos.buildBoss<BossUfoD>();
  ASSERT_TRUE(runToState(uid, BossUfo::STATE_FLY));
  // The only player's ship is gone (a game without players stops its wave altogether).
  const std::int32_t shipUID = ship(server())->objectUID;
  // The ship is removed by UID on every machine at once, so that the worlds stay in step. This is
  // done during the flight, before the settle that would look for a ship to aim at.
  shared([shipUID](NetRole& role) { role.findObjectOrNull(shipUID)->netDelete(); });
  frames(4);
  ASSERT_EQ(nullptr, ship(server()));
  // The next settle aims (from the bottom edge, where the flight swung them) without a ship.
  ASSERT_TRUE(runToState(uid, BossUfo::STATE_SETTLE));
  // These are the arms that aim at a ship. Their targets are noted now and compared after two more
  // volleys, which shows that aiming without a ship leaves the old target alone.
  std::map<std::size_t, Vector3f> kept;
  BossUfo* saucer = saucerOn(server(), uid);
  for (std::size_t k : {1u, 2u, 3u, 4u}) kept[k] = saucer->tentacles[k]->aimTarget;
  EXPECT_NEAR(-320.0f, saucer->tentacles[0]->aimTarget.x, 0.01f);
  EXPECT_NEAR(320.0f, saucer->tentacles[5]->aimTarget.x, 0.01f);
  EXPECT_EQ(-240.0f, saucer->tentacles[0]->aimTarget.y);
  EXPECT_EQ(-240.0f, saucer->tentacles[5]->aimTarget.y);
  // Not const, because the checks below use the map's operator[], which needs a mutable map and
  // yields 0 for a class that was not fired.
  std::vector<Volley> volleys = watchVolleys(uid, 2);
  ASSERT_EQ(2u, volleys.size());
  EXPECT_EQ(2, volleys[0].shots[toUtf8(BulletBeamRed::staticClass().getName())]) << "both beams still fire";
  EXPECT_EQ(1, volleys[1].shots[toUtf8(Egg::staticClass().getName())]);
  for (const auto& [k, target] : kept) EXPECT_EQ(target, saucer->tentacles[k]->aimTarget) << "t" << k;
}

TEST_F(BossUfoTest, TheEngineFollowsTheSaucerAcrossTheSpeakersAndRisesInFlight) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = ufos.buildBoss<BossUfoA>();
  frames(3);
  BossUfo* saucer = saucerOn(ann, uid);
  // The handle is copied out because the last check needs it after the saucer, and the sound
  // object inside it, have been deleted.
  const platform::AudioHandle voice = saucer->engineSound.hChannel;
  EXPECT_TRUE(saucer->engineSound.bStarted) << "the client's engine plays";
  EXPECT_FALSE(saucerOn(server(), uid)->engineSound.bStarted) << "the server is silent";
  struct Case {
    float x;
    float pan;
  };
  // The pan is x divided by 400, half the width of the screen, and held within -1 to 1: -200 gives
  // -0.5, while -900 would give -2.25 and stays at -1.
  for (const Case& c : {Case{400.0f, 1.0f}, Case{0.0f, 0.0f}, Case{-200.0f, -0.5f}, Case{-900.0f, -1.0f}}) {
    SCOPED_TRACE(c.x);
    shared([uid, c](NetRole& role) {
      find<BossUfo>(role, uid)->getNavigator()->setPlacement(Vector3f(c.x, 100.0f, 0.0f), 0.0f, 0.0f);
    });
    frames(4);
    EXPECT_FLOAT_EQ(c.pan, attribute(voice, platform::AUDIO_ATTRIB_PAN));
  }
  // The body shows frames 0 to 2 of 4, four cycles a second.
  std::set<Skin*> shown;
  // Fifteen frames are a quarter of a second, one full cycle of the animation, so every skin in
  // use has to turn up. The comparison of the whole set also proves that the fourth skin is never
  // shown.
  for (int i = 0; i < 15; ++i) {
    frame();
    shown.insert(saucer->body.pSkin);
  }
  const Texture* body = findTexture(u"bossUfo");
  EXPECT_EQ((std::set<Skin*>{body->skins[0].get(), body->skins[1].get(), body->skins[2].get()}), shown);

  // In flight the pitch slides to 1.4 over a second, settling back to 1.0 over a quarter.
  const float rate = static_cast<float>(soundOf(u"ufoEngine")->info.freq);
  ASSERT_TRUE(runToState(uid, BossUfo::STATE_FLY));
  frames(2);
  EXPECT_TRUE(mixer().channelIsSliding(voice, platform::AUDIO_ATTRIB_FREQ));
  // Room for two seconds of sound: two channels of 16-bit samples. Rendering takes a number of
  // sample frames, not of values, so the calls below pass the rate times the seconds alone.
  std::vector<std::int16_t> out(static_cast<std::size_t>(mixer().getOutputFrequency()) * 2 * 2);
  // Two seconds are rendered so that the slide, which takes one, has surely ended. It must still
  // be running in the check just before, which tells a slide from a sudden jump.
  mixer().render(out.data(), mixer().getOutputFrequency() * 2);
  EXPECT_NEAR(1.4f * rate, attribute(voice, platform::AUDIO_ATTRIB_FREQ), 0.01f * rate);
  ASSERT_TRUE(runToState(uid, BossUfo::STATE_SETTLE));
  frames(2);
  mixer().render(out.data(), mixer().getOutputFrequency());
  EXPECT_NEAR(1.0f * rate, attribute(voice, platform::AUDIO_ATTRIB_FREQ), 0.01f * rate);

  // The hum stops the moment the saucer goes.
  shared([uid](NetRole& role) { find<BossUfo>(role, uid)->netDelete(); });
  frames(4);
  EXPECT_EQ(0, mixer().channelIsActive(voice));
}

TEST_F(BossUfoTest, HitsRicochetAtMostEveryHalfSecondAndTheDeathClearsEveryEnemyShot) {
  Client& ann = join(u"Ann");
  clock.advanceSeconds(10.0);
  const std::int32_t uid = ufos.buildBoss<BossUfoB>(
      [](BossUfoB& saucer) { saucer.getNavigator()->setPlacement(Vector3f(0.0f, 100.0f, 0.0f), 0.0f, 0.0f); });
  frames(3);
  enemies.hit(uid, 0, 10);
  frames(3);
  clock.advanceSeconds(0.3);
  enemies.hit(uid, 0, 10);
  frames(3);
  EXPECT_EQ(1, voicesOfAll(u"ricochet", 3)) << "two hits 0.3 s apart";
  // With 0.6 seconds since the suppressed hit and more than 0.9 since the one that sounded, the
  // ricochet is due again whichever of the two the half second is counted from.
  clock.advanceSeconds(0.6);
  enemies.hit(uid, 0, 10);
  frames(3);
  EXPECT_EQ(2, voicesOfAll(u"ricochet", 3));

  // Eggs and a beam in flight, then the killing hit: no ricochet, and every enemy shot goes.
  chickens.layEgg({100.0f, 0.0f, 0.0f}, -QUARTER_TURN, 50.0f);
  chickens.layEgg({-100.0f, 0.0f, 0.0f}, -QUARTER_TURN, 50.0f);
  onServer([&] {
    // This arm of BossUfoB is a TentacleC, whose shot is an egg. With the two laid above, that
    // makes the three eggs Ann has to see before the kill.
    UfoTentacle* arm = saucerOn(server(), uid)->tentacles[1].get();
    arm->fire(arm->position, arm->rotation.z);
  });
  frames(3);
  ASSERT_EQ(3u, chickens.eggsOn(ann).size());
  // Noted while the saucer still exists, since its list of arms cannot be read after the death.
  const std::vector<std::int32_t> arms = UfoBosses::tentacleUIDs(*saucerOn(server(), uid));
  // A full second passes so that a ricochet would be allowed again. If the count still stays at 2,
  // it is the fatal hit itself that makes none, not the half-second limit.
  clock.advanceSeconds(1.0);
  enemies.hit(uid, 0, 1000000);
  frames(6);
  EXPECT_EQ(2, voicesOfAll(u"ricochet", 3)) << "none for the fatal hit";
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(nullptr, role->findObjectOrNull(uid));
    for (std::int32_t arm : arms) EXPECT_EQ(nullptr, role->findObjectOrNull(arm));
    EXPECT_EQ(nullptr, controller(*role)->enemyShotLayer->firstChild);
  }
  EXPECT_EQ(1, voicesOf(u"explosionBoss"));
  int smoke = 0, flares = 0;
  // Each comparison adds 0 or 1. The effects are counted on Ann's machine because the server makes
  // none: its own effect layer has to be empty, as checked further down.
  for (BasicLink* link = controller(ann)->effectLayer->firstChild; link; link = link->next) {
    smoke += dynamic_cast<SmokeBurst*>(static_cast<XafBase*>(link)) != nullptr;
    flares += dynamic_cast<FlareBurst*>(static_cast<XafBase*>(link)) != nullptr;
  }
  EXPECT_EQ(2, smoke);
  EXPECT_EQ(1, flares);
  EXPECT_EQ(nullptr, controller(server())->effectLayer->firstChild);
  // An atom and fifteen coins are released.
  int atoms = 0, coins = 0;
  for (BasicLink* link = controller(server())->pickupLayer->firstChild; link; link = link->next) {
    atoms += dynamic_cast<CollectibleAtom*>(static_cast<XafBase*>(link)) != nullptr;
    coins += dynamic_cast<CollectibleCoin*>(static_cast<XafBase*>(link)) != nullptr;
  }
  EXPECT_EQ(1, atoms);
  EXPECT_EQ(15, coins);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossUfoTest, APeersSecondConstructAndATentacleOfAnotherClassAreMalformed) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = ufos.buildBoss<BossUfoC>();
  frames(3);
  // A count taken beforehand, so the check asks for exactly one more malformed packet.
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    // The saucer exists on Ann's machine already, so a second construct call for it must be
    // refused. The check of the next UID shows that the refused call used up none there; otherwise
    // later objects would get different UIDs on the two machines.
    BossUfoCConstructRpc rpc(saucerOn(server(), uid));
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);

  // The saucer's fields naming its own Navigator as t2 read as malformed and change nothing.
  asRole(ann, [&] {
    BossUfo* saucer = saucerOn(ann, uid);
    const std::vector<std::int32_t> arms = UfoBosses::tentacleUIDs(*saucer);
    Packet packet(PACKET_FILTER_1);
    // The record is written by hand in the order in which the saucer reads it. All fields but one
    // pointer hold valid values, so that pointer alone can be what makes the packet malformed.
    saucer->Enemy::serializeFields(packet);
    std::int32_t state = saucer->state, stateGoto = saucer->stateGoto, volley = 0;
    float inState = 0.0f;
    packet.doInt(state);
    packet.doInt(stateGoto);
    packet.doFloat16(inState);
    packet.doInt(volley);
    for (std::size_t k = 0; k < 5; ++k) {
      // The Navigator is a live object with a UID that resolves, so this tests the check of the
      // class and not that of an unknown UID.
      XafBase* named = k == 2 ? static_cast<XafBase*>(saucer->getNavigator()) : saucer->tentacles[k].get();
      packet.doPointer2(named);
    }
    packet.rewindToRead();
    saucer->serializeFields(packet);
    EXPECT_TRUE(packet.isMalformed());
    // The first two pointers in the record are valid and come before the wrong one. The list still
    // has to be unchanged, so a bad entry must not leave the arms half replaced.
    EXPECT_EQ(arms, UfoBosses::tentacleUIDs(*saucer));
  });
}

TEST_F(BossUfoTest, EveryBossFliesFiresAbsorbsShotsOnItsArmsAndDiesInAWave) {
  join(u"Ann");
  struct Case {
    const char* what;
    WaveBuilder builder;
  };
  const std::vector<Case> cases = {
      {"A", UfoBosses::bossWave<BossUfoA>(2500)},
      {"B", UfoBosses::bossWave<BossUfoB>(2500)},
      {"C", UfoBosses::bossWave<BossUfoC>(2500)},
      {"D", UfoBosses::bossWave<BossUfoD>(2500)},
  };
  // Summed over all four waves, so a single boss whose arms happen to stop no shots does not fail
  // the test. As an example, 40 impacts and 2500 damage leave at least 40 - 25 = 15 that hit
  // something other than the saucer.
  int spent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int flights = 0, aimedAtShip = 0;
    std::int32_t lastState = -1;
    std::set<std::int32_t> shots;
    onWaveFrame = [&](WaveRun&) {
      for (BasicLink* link = controller(server())->enemyLayer->firstChild; link; link = link->next) {
        std::vector<BossUfo*> saucers;
        // The saucer sits three levels below the layer: a child of the layer, a child of that,
        // then the boss. A change in how the wave nests its groups would leave this list empty and
        // the flight count at 0.
        for (BasicLink* inner = link->firstChild; inner; inner = inner->next)
          for (BasicLink* boss = inner->firstChild; boss; boss = boss->next)
            if (auto* saucer = dynamic_cast<BossUfo*>(static_cast<XafBase*>(boss))) saucers.push_back(saucer);
        for (BossUfo* saucer : saucers) {
          // A flight counts when the state changes to flying, not for each frame of it. The last
          // state starts at -1 for each case, so a saucer first seen in flight counts too.
          if (saucer->state == BossUfo::STATE_FLY && lastState != BossUfo::STATE_FLY) ++flights;
          lastState = saucer->state;
          // The scripted ship flies along WAVE_SHIP_Y: an aim on that row is an aim at it.
          for (const auto& slot : saucer->tentacles)
            if (slot.get() && std::fabs(slot->aimTarget.y - WAVE_SHIP_Y) < 1.0f) ++aimedAtShip;
        }
      }
      // Shots are gathered by UID, so one that stays in the layer for many frames counts once.
      for (BasicLink* link = controller(server())->enemyShotLayer->firstChild; link; link = link->next)
        shots.insert(static_cast<XafBase*>(link)->objectUID);
    };
    WaveRun run = runWave(c.builder);
    // The callback holds references to variables of this pass of the loop, so it has to be cleared
    // before they go out of scope and before another frame could call it.
    onWaveFrame = nullptr;
    EXPECT_TRUE(run.bEnded) << run.frames << " frames";
    EXPECT_EQ("", run.firstDifference);
    EXPECT_GE(flights, 2) << "a full cycle and the next flight";
    EXPECT_GT(aimedAtShip, 0);
    EXPECT_GT(shots.size(), 3u);
    const Stats& after = controller(server())->waveStats;
    // Each pellet does at least 100 to the saucer: more impacts than that are the arms'.
    spent += after.shotsImpacted - after.damageDone / 100;
    // The arms count as spawned enemies but not as kills: the whole boss is one kill.
    EXPECT_EQ(1, after.enemiesKilled);
  }
  EXPECT_GT(spent, 0) << "shots spent on the tentacles";
}

}  // namespace
