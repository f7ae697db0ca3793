// The pickups in a session: which ship collects one (the first primary circle in reach, never an
// invulnerable ship, only the reserved player's while that player stays), the reach that follows
// the skin, the falls and bounces of coins and food, what food, gifts and atoms give, the red
// herring, and the types no peer may send.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ServerSideScope.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleCalls.h"
#include "player/CollectibleCoin.h"
#include "player/CollectibleFood.h"
#include "player/CollectibleGift.h"
#include "player/CollisionCircle.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "render/NamedResources.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/FatalText.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// A stand-in ship: owned by a player record, with one circle of radius 10 listed with the ships'.
class ProbeShip : public GameObject {
 public:
  void netPostReplicate() override { addCirclesTo(GC->playerCircles); }
};

// The fixture builds pickups on the server alone and lets the session carry them to the clients,
// while probe ships are built on every machine at once. Results are looked up again by UID on each
// machine, because each has its own object for the same pickup, and a lookup that gives null is
// how the tests see that a pickup has gone.
class PickupTest : public SessionHarness {
 protected:
  // Coins fly at up to 300 units per second and gain speed falling: a client may lag a network tick.
  PickupTest() { float16Tolerance = 400.0f * static_cast<float>(sessiontest::FRAME * 3); }
  // Null means either that the UID is no longer known to this machine or that its object is not a
  // T, so a test that expects null should have seen the object alive before.
  template <typename T>
  static T* find(NetRole& role, std::int32_t uid) {
    return dynamic_cast<T*>(role.findObjectOrNull(uid));
  }
  // Walks the owner's circles by index until getCircle gives null and returns the first one
  // flagged primary, or null when there is none.
  static CollisionCircle* primaryCircle(GameObject& owner) {
    for (std::int32_t i = 0; CollisionCircle* circle = owner.getCircle(i); ++i)
      if (circle->bPrimary) return circle;
    return nullptr;
  }

  // In a body on every machine: a probe ship of the player at the place.
  void buildProbe(std::int32_t playerID, const Vector3f& where, bool bPrimary, bool bInvulnerable) {
    // The same steps run once for each machine with that machine's own role and player record, so
    // the probe needs no replication of its own.
    shared([this, playerID, where, bPrimary, bInvulnerable](NetRole& role) {
      auto* probe = new ProbeShip;
      role.registerObject(probe, 0);
      probe->setOwner(player(role, playerID));
      probe->position = where;
      // The circle sits at the ship's centre, so the distance from probe to pickup is the distance
      // to this circle; its radius of 10 is the second part of every reach worked out in the cases
      // below.
      CollisionCircle* circle = probe->attachCircle(Vector3f(), 10.0f);
      circle->setPrimary(bPrimary);
      probe->rpcSetInvulnerable(bInvulnerable);
      // The position was written straight into the field, so the transform is refreshed by hand,
      // before the next call puts the circle into the ships' list.
      probe->updateXform();
      probe->rpcPostReplicate();
      probe->rpcPostConstruct();
    });
  }

  // On the server: a pickup built as its carriers build it, put into the pickup layer; its UID.
  template <typename T>
  std::int32_t drop(const std::function<void(T&)>& construct) {
    std::int32_t uid = 0;
    onServer([&] {
      auto* item = new T;
      server().registerObject(item, 0);
      // The callback runs after registration and before rpcPostReplicate, so whatever it sets,
      // such as a type or a reservation, is in place when the pickup is announced to the clients.
      construct(*item);
      item->rpcPostReplicate();
      item->rpcPostConstruct();
      GC->pickupLayer->rpcAddChild(item);
      // The UID is handed out rather than the pointer: it names the pickup on every machine and
      // can still be looked up once the object is gone.
      uid = item->objectUID;
    });
    return uid;
  }
  std::int32_t dropCoin(std::int32_t type, const Vector3f& where) {
    return drop<CollectibleCoin>([&](CollectibleCoin& coin) { coin.construct(type, where); });
  }

  // On the server: the collect call for the primary circle of the player's ship, as the collection
  // test sends it.
  void collectWithShip(std::int32_t uid, std::int32_t playerID) {
    // This skips the distance test, so the pickup may lie anywhere. A failed assertion in here
    // leaves only this lambda; the calling test runs on and fails at its own checks.
    onServer([&] {
      CollisionCircle* circle = primaryCircle(*ship(server(), playerID));
      ASSERT_NE(nullptr, circle);
      CollectibleCollectRpc(server().findObjectOrNull(uid), circle).send();
    });
  }

  // The bonus notices shown since the last call, by name.
  std::vector<std::string> takeNotices() {
    // The list is emptied as it is read, so a call whose result is dropped clears out earlier
    // notices before the step under test. The names keep the order in which they were shown.
    std::vector<std::string> names;
    for (const auto& popup : effects.popups) names.push_back(toUtf8(popup.name));
    effects.popups.clear();
    return names;
  }
};

// The probes sit high above the ships, which start near the bottom of the display.
constexpr float PROBE_Y = 150.0f;

// Each case places its probes around one coin and asks who was paid. The distances straddle the
// limits: gold reaches 17.0 + 10 = 27, so 26 collects and 28 does not; bronze reaches 20.2, so 20
// collects and 21 does not. In the first case both probes are 5 away and player 1's is listed
// first, so list order alone decides.
TEST_F(PickupTest, TheFirstPrimaryCircleInReachCollectsAndTheReachFollowsTheSkin) {
  join(u"Ann");
  join(u"Ben");
  struct Probe {
    std::int32_t playerID;
    float dx;  // from the coin
    bool bPrimary;
    bool bInvulnerable;
  };
  struct Case {
    const char* what;
    std::int32_t coinType;
    std::vector<Probe> probes;  // in list order
    std::int32_t reservedFor;   // -1: none
    std::int32_t collector;     // -1: nobody
  };
  // Gold is drawn at scale 1: reach 0.75 × the 32 × 32 frame's radius 22.6 = 17.0, plus the circle's
  // 10. Bronze at scale 0.6: 10.2 + 10.
  const Case cases[] = {
      {"both ships touch: the first in the list", 2, {{1, 5, true, false}, {0, -5, true, false}}, -1, 1},
      {"gold just in reach", 2, {{0, 26, true, false}}, -1, 0},
      {"gold just out of reach", 2, {{0, 28, true, false}}, -1, -1},
      {"bronze is smaller: out at 21", 0, {{0, 21, true, false}}, -1, -1},
      {"bronze in at 20", 0, {{0, 20, true, false}}, -1, 0},
      {"a secondary circle never collects", 2, {{0, 0, false, false}, {1, 15, true, false}}, -1, 1},
      {"an invulnerable ship never collects", 2, {{0, 0, true, true}, {1, 15, true, false}}, -1, 1},
      {"reserved: only that player's ship", 2, {{0, 0, true, false}, {1, 15, true, false}}, 1, 1},
      {"reserved for a player not in reach", 2, {{0, 0, true, false}}, 1, -1},
  };
  // Probes of earlier cases stay where they are, so every case gets its own place, from -240 for
  // the first to 240 for the ninth. The step of 60 keeps old probes out of reach: one left 28 to
  // the right is still 32 from the next coin.
  float x = -300.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 60.0f;
    for (const Probe& p : c.probes)
      buildProbe(p.playerID, Vector3f(x + p.dx, PROBE_Y, 0.0f), p.bPrimary, p.bInvulnerable);
    // Scores add up over the cases, so each case starts from fresh values, read on the server
    // before the coin exists.
    const std::int32_t scores[] = {player(server(), 0)->score, player(server(), 1)->score};
    const std::int32_t uid = drop<CollectibleCoin>([&](CollectibleCoin& coin) {
      coin.construct(c.coinType, Vector3f(x, PROBE_Y, 0.0f));
      if (c.reservedFor >= 0) coin.setReservedFor(player(server(), c.reservedFor));
    });
    // One frame is enough for the server to test the coin against the circles, and so short that
    // the coin has hardly moved from the distance the case names.
    frames(1);
    const bool bCollected = find<CollectibleCoin>(server(), uid) == nullptr;
    EXPECT_EQ(c.collector >= 0, bCollected);
    // A coin left behind flies on; it goes before it reaches the next case's ships.
    onServer([&] {
      if (auto* coin = find<CollectibleCoin>(server(), uid)) coin->bDeleted = true;
    });
    // Gives the clients time to hear of the collection or the removal before all machines are
    // compared.
    frames(6);
    const std::int32_t points = CollectibleCoin::TYPES[c.coinType].points;
    for (NetRole* role : machines()) {
      for (std::int32_t id : {0, 1}) {
        // Both players are checked on every machine, so points paid to the wrong ship show up as
        // well as points not paid.
        EXPECT_EQ(scores[id] + (id == c.collector ? points : 0), player(*role, id)->score) << "player " << id;
      }
    }
    EXPECT_TRUE(worldsIdentical());
  }
}

TEST_F(PickupTest, OnceTheReservedPlayerLeavesAnyShipCollects) {
  join(u"Ann");
  Client& ben = join(u"Ben");
  // Only player 0 has a probe here, so while the atom is kept for player 1 nobody at this spot may
  // take it.
  buildProbe(0, Vector3f(100.0f, PROBE_Y, 0.0f), true, false);
  const std::int32_t uid = drop<CollectibleAtom>([&](CollectibleAtom& atom) {
    atom.construct(Vector3f(100.0f, PROBE_Y + 200.0f, 0.0f));  // out of reach while it is reserved
    atom.setReservedFor(player(server(), 1));
  });
  frames(6);
  EXPECT_EQ(player(client(0), 1), find<CollectibleAtom>(client(0), uid)->reservedFor.get())
      << "the reservation travels";
  leave(ben);
  // The leaving player must clear the reservation without taking the atom along; the next check
  // reads the cleared reference.
  ASSERT_NE(nullptr, find<CollectibleAtom>(server(), uid));
  EXPECT_EQ(nullptr, find<CollectibleAtom>(server(), uid)->reservedFor.get());
  // Puts the atom right on the probe's centre, at distance 0, so only a reservation still in force
  // could stop the collection in the next frame.
  onServer([&] { find<CollectibleAtom>(server(), uid)->rpcSetPosition(100.0f, PROBE_Y); });
  frames(1);
  EXPECT_EQ(nullptr, find<CollectibleAtom>(server(), uid)) << "Ann's probe collected it";
}

TEST_F(PickupTest, CoinsBounceOffTheSidesKeepingTheirSpeedAndOffTheFloorAtHalfSpeedUntilTooSlow) {
  join(u"Ann");
  // Off the right side, moving right: the x speed turns and keeps its size.
  const std::int32_t side = dropCoin(1, Vector3f(399.0f, 200.0f, 0.0f));
  // Place and velocity are set outright, so the bounce does not depend on the motion the coin was
  // built with.
  onServer([&] {
    find<CollectibleCoin>(server(), side)->setMotion(Vector3f(399.0f, 200.0f, 0.0f), Vector3f(150.0f, 0.0f, 0.0f));
  });
  frames(2);
  EXPECT_FLOAT_EQ(-150.0f, find<CollectibleCoin>(server(), side)->velocity.x);
  frames(4);
  EXPECT_FLOAT_EQ(-150.0f, find<CollectibleCoin>(client(0), side)->velocity.x) << "every machine goes on from there";

  // Falling at 100 just above the floor, away from the ship: it meets the floor at about 104, goes
  // up at half of that (52), comes down at the same speed and, halved to 26, is removed.
  const std::int32_t floor = dropCoin(2, Vector3f(250.0f, -209.0f, 0.0f));
  onServer([&] {
    find<CollectibleCoin>(server(), floor)->setMotion(Vector3f(250.0f, -209.0f, 0.0f), Vector3f(0.0f, -100.0f, 0.0f));
  });
  // Holds the upward speed after each floor contact, taken in the frame where the vertical speed
  // changes from negative to positive.
  std::vector<float> upward;
  // Starts as falling, so a bounce in the very first frame is counted too.
  float last = -100.0f;
  ASSERT_TRUE(runUntil([&] {
    CollectibleCoin* coin = find<CollectibleCoin>(server(), floor);
    // The coin's removal ends the run; any bounce before it has already been noted.
    if (!coin) return true;
    if (last < 0.0f && coin->velocity.y > 0.0f) upward.push_back(coin->velocity.y);
    last = coin->velocity.y;
    return false;
  }));
  ASSERT_EQ(1u, upward.size()) << "the second floor contact removes it";
  // Half of a landing speed of 104.2 is 52.1; the tolerance of 0.2 allows landing speeds from
  // 103.8 to 104.6.
  EXPECT_NEAR(52.1f, upward[0], 0.2f);
  frames(6);
  EXPECT_EQ(nullptr, find<CollectibleCoin>(client(0), floor));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(PickupTest, TheCoinTableSetsPointsColourAndScaleAndCountsSpawnsAndCollections) {
  join(u"Ann");
  // Both arrays are indexed by coin type, as CollectibleCoin::TYPES is.
  const std::uint32_t colours[] = {0xffce6504u, 0xffc0c0c0u, 0xfffad156u};
  const float scales[] = {0.6f, 0.8f, 1.0f};
  std::vector<std::int32_t> uids;
  for (std::int32_t type = 0; type < 3; ++type)
    uids.push_back(dropCoin(type, Vector3f(-200.0f + 50.0f * type, 150.0f, 0.0f)));
  frames(3);
  for (NetRole* role : machines()) {
    for (std::int32_t type = 0; type < 3; ++type) {
      CollectibleCoin* coin = find<CollectibleCoin>(*role, uids[type]);
      ASSERT_NE(nullptr, coin);
      EXPECT_EQ(colours[type], coin->color.argb);
      EXPECT_FLOAT_EQ(scales[type], coin->scale.x);
      EXPECT_FLOAT_EQ(scales[type], coin->scale.y);
      EXPECT_EQ(CollectibleCoin::TYPES[type].points, coin->basePoints);
    }
    // One count for each of the three drops, kept separately by every machine.
    EXPECT_EQ(3, controller(*role)->waveStats.coinsSpawned);
  }
  const std::int32_t before = player(server(), 0)->score;
  const int sounds = voicesOf(u"coinSound");
  // Type 1 is the coin worth 1000 points; the other two stay uncollected, so the collected count
  // must end at 1 and not 3.
  collectWithShip(uids[1], 0);
  frames(6);
  for (NetRole* role : machines()) {
    EXPECT_EQ(before + 1000, player(*role, 0)->score) << "the base points, whatever the difficulty";
    EXPECT_EQ(1, controller(*role)->waveStats.coinsCollected);
    EXPECT_EQ(nullptr, find<CollectibleCoin>(*role, uids[1]));
  }
  EXPECT_EQ(sounds + 1, voicesOf(u"coinSound")) << "on the client only";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(PickupTest, FoodGivesPointsAndUnitsTowardsAMissileAndTheBiggestGivesSuperSize) {
  join(u"Ann");
  // 45 units leave the player 5 short of a missile, so the first food, worth 10 units, passes the
  // limit of 50.
  onServer([&] { player(server(), 0)->setFood(45); });
  const std::int32_t big =
      drop<CollectibleFood>([](CollectibleFood& food) { food.construct(1, Vector3f(0.0f, 150.0f, 0.0f)); });
  const std::int32_t best =
      drop<CollectibleFood>([](CollectibleFood& food) { food.construct(8, Vector3f(50.0f, 150.0f, 0.0f)); });
  frames(3);
  for (NetRole* role : machines()) {
    // Food is counted in units, not pieces: type 1 brings 10 and type 8 brings 5, so two drops
    // make 15.
    EXPECT_EQ(10 + 5, controller(*role)->waveStats.foodSpawned);
    EXPECT_EQ(findSkin(u"food:1"), find<CollectibleFood>(*role, big)->pSkin);
  }
  const std::int32_t before = player(server(), 0)->score;
  const std::int32_t missiles = player(server(), 0)->missiles;
  takeNotices();
  collectWithShip(big, 0);
  frames(6);
  for (NetRole* role : machines()) {
    EXPECT_EQ(missiles + 1, player(*role, 0)->missiles) << "45 + 10 passes 50";
    EXPECT_EQ(0, player(*role, 0)->food) << "the record restarts the count";
  }
  // Collected in a second step, after the count has restarted at 0. Its 5 units are then the whole
  // count; had the 5 units left over from 45 + 10 been kept, the player would hold 10.
  collectWithShip(best, 0);
  frames(6);
  for (NetRole* role : machines()) {
    EXPECT_EQ(5, player(*role, 0)->food);
    EXPECT_EQ(15, controller(*role)->waveStats.foodCollected);
  }
  const std::vector<std::string> notices = takeNotices();
  EXPECT_EQ((std::vector<std::string>{"Extra missile!", "Super size me!"}), notices);
  // A lower bound of 13800 points for the two foods together, so other points scored meanwhile do
  // not fail the test.
  EXPECT_GE(player(server(), 0)->score, before + 1000 + 12800);
  // The voices of all five eating sounds are added up, so the check holds whichever of them a
  // pickup plays: two pickups, two sounds.
  int eaten = 0;
  for (const char16_t* name : {u"eat1", u"eat2", u"eat3", u"eat4", u"eat5"}) eaten += voicesOf(name);
  EXPECT_EQ(2, eaten);
  EXPECT_TRUE(worldsIdentical());
}

// The game type is set in the constructor, so it is in place before the test body joins the first
// player.
class SoloPickupTest : public PickupTest {
 protected:
  SoloPickupTest() { options.gameType = NetRole::GAME_LOCAL; }
};

TEST_F(SoloPickupTest, TheRedHerringShowsForTypeZeroOnlyInASoloGameWithItsUnlockableOn) {
  join(u"Ann");
  const std::int32_t plain =
      drop<CollectibleFood>([](CollectibleFood& f) { f.construct(0, Vector3f(0.0f, 150.0f, 0.0f)); });
  frames(3);  // every machine has made it
  // Switched on only after the first food exists everywhere. That food must keep its plain skin,
  // which shows that the look is chosen when a food is made and not while it is drawn.
  records->bRedHerring = true;
  const std::int32_t herring =
      drop<CollectibleFood>([](CollectibleFood& f) { f.construct(0, Vector3f(0.0f, 150.0f, 0.0f)); });
  // Type 2 is dropped with the unlockable on, to show that it leaves other types alone.
  const std::int32_t other =
      drop<CollectibleFood>([](CollectibleFood& f) { f.construct(2, Vector3f(0.0f, 150.0f, 0.0f)); });
  frames(3);
  for (NetRole* role : machines()) {
    EXPECT_EQ(findSkin(u"food:0"), find<CollectibleFood>(*role, plain)->pSkin);
    EXPECT_EQ(findSkin(u"redherring:0"), find<CollectibleFood>(*role, herring)->pSkin);
    EXPECT_EQ(100, find<CollectibleFood>(*role, herring)->basePoints) << "only the look changes";
    EXPECT_EQ(findSkin(u"food:2"), find<CollectibleFood>(*role, other)->pSkin);
  }
}

TEST_F(PickupTest, TheRedHerringNeverShowsInANetworkGame) {
  // Set before anyone joins, so the unlockable is on for the whole session and only the game type
  // can keep the plain skin.
  records->bRedHerring = true;
  join(u"Ann");
  const std::int32_t food =
      drop<CollectibleFood>([](CollectibleFood& f) { f.construct(0, Vector3f(0.0f, 150.0f, 0.0f)); });
  frames(3);
  for (NetRole* role : machines()) EXPECT_EQ(findSkin(u"food:0"), find<CollectibleFood>(*role, food)->pSkin);
}

// Every case sets a weapon and level, collects one pickup and compares weapon, level and notices.
// A gift of the weapon already held raises the level by one, as an atom does; a gift of another
// weapon swaps it and keeps the level, 7 staying 7. "Max power!" comes on arriving at 20, not on
// going from 20 to 21, and stands before the weapon's name for a gift but after "Firepower" for an
// atom.
TEST_F(PickupTest, GiftsAndAtomsChangeTheWeaponWithTheirBonusesInOrder) {
  join(u"Ann");
  struct Case {
    const char* what;
    std::int32_t weapon, level;
    std::int32_t gift;  // a gift's weapon, or -1 for an atom
    std::int32_t newWeapon, newLevel;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"gift of the same weapon at 19", WEAPON_LASER, 19, WEAPON_LASER, WEAPON_LASER, 20, {"Max power!", "Laser"}},
      {"gift of the same weapon at 20", WEAPON_LASER, 20, WEAPON_LASER, WEAPON_LASER, 21, {"Laser"}},
      {"gift of another weapon at 7", WEAPON_LASER, 7, WEAPON_NEUTRON, WEAPON_NEUTRON, 7, {"Neutron gun"}},
      {"atom at 19", WEAPON_NEUTRON, 19, -1, WEAPON_NEUTRON, 20, {"Firepower", "Max power!"}},
      {"atom at 3", WEAPON_LASER, 3, -1, WEAPON_LASER, 4, {"Firepower"}},
  };
  // The wave's count of collected powerups is not reset between cases, so the expected value grows
  // with them, up to 5.
  std::int32_t collected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    onServer([&] { ship(server(), 0)->installWeapon(c.weapon, c.level); });
    const Vector3f far(-300.0f, 200.0f, 0.0f);  // collected by the call below, not by touch
    const std::int32_t uid = c.gift >= 0 ? drop<CollectibleGift>([&](CollectibleGift& g) { g.construct(c.gift, far); })
                                         : drop<CollectibleAtom>([&](CollectibleAtom& a) { a.construct(far); });
    // Lets both the newly installed weapon and the pickup reach the client before notices and
    // sounds are sampled.
    frames(3);
    takeNotices();
    EXPECT_EQ(0, find<Collectible>(server(), uid)->basePoints) << "no points of their own";
    // Gifts and atoms play different sounds, so the voice count is taken for the one this case
    // should add to.
    const int sounds = voicesOf(c.gift >= 0 ? u"switchWeaponSound" : u"powerupWeaponSound");
    collectWithShip(uid, 0);
    frames(6);
    ++collected;
    for (NetRole* role : machines()) {
      // Read from each machine's own ship, so a weapon changed on the server alone would fail
      // here.
      const Weapon* weapon = ship(*role, 0)->weapon.get();
      ASSERT_NE(nullptr, weapon);
      EXPECT_EQ(c.newWeapon, weapon->weaponType);
      EXPECT_EQ(c.newLevel, weapon->powerLevel);
      EXPECT_EQ(collected, controller(*role)->waveStats.powerupsCollected);
    }
    EXPECT_EQ(c.notices, takeNotices());
    EXPECT_EQ(sounds + 1, voicesOf(c.gift >= 0 ? u"switchWeaponSound" : u"powerupWeaponSound"));
    EXPECT_TRUE(worldsIdentical());
  }
}

TEST_F(PickupTest, GiftsTakeTheirWeaponsColoursAndAReservedAtomGlowsInItsPlayersColour) {
  join(u"Ann");
  const std::int32_t gift =
      drop<CollectibleGift>([](CollectibleGift& g) { g.construct(WEAPON_GATLING, Vector3f(0.0f, 200.0f, 0.0f)); });
  const std::int32_t plain =
      drop<CollectibleAtom>([](CollectibleAtom& a) { a.construct(Vector3f(50.0f, 200.0f, 0.0f)); });
  const std::int32_t reserved = drop<CollectibleAtom>([&](CollectibleAtom& a) {
    a.construct(Vector3f(100.0f, 200.0f, 0.0f));
    a.setReservedFor(player(server(), 0));
  });
  frames(3);
  // The box and its bow have separate colours, so both are checked, on the client, where they had
  // to arrive over the network.
  CollectibleGift* box = find<CollectibleGift>(client(0), gift);
  EXPECT_EQ(0xff0040ffu, box->color.argb);
  EXPECT_EQ(0xff0080ffu, box->bow.color.argb);
  // One gift and two atoms: both kinds go into the same count.
  for (NetRole* role : machines()) EXPECT_EQ(1 + 2, controller(*role)->waveStats.powerupsSpawned);
  // Drawn on the client: the glow (its own skin) only under the reserved atom.
  CollectibleAtom* glowing = find<CollectibleAtom>(client(0), reserved);
  EXPECT_EQ(PlayerRecord::playerID2color(0).argb, glowing->glow.color.argb);
  EXPECT_EQ(glowing->position.x, glowing->glow.position.x);
  // The plain atom is the control: without a reservation its glow must not carry player 0's
  // colour.
  EXPECT_NE(PlayerRecord::playerID2color(0).argb, find<CollectibleAtom>(client(0), plain)->glow.color.argb);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(PickupTest, GiftsAndAtomsFallSteadilyAndGoOnceOutOfViewBelowTheDisplay) {
  join(u"Ann");
  // Starts only 40 above the lower edge, so the fall out of view is short.
  const std::int32_t uid =
      drop<CollectibleAtom>([](CollectibleAtom& a) { a.construct(Vector3f(300.0f, -200.0f, 0.0f)); });
  frames(1);
  // Falling is a negative y velocity, so the sign is turned. Only the range of the speed is
  // checked; the measured value is kept for the comparison further down.
  const float speed = -find<CollectibleAtom>(server(), uid)->velocity.y;
  EXPECT_GE(speed, 50.0f);
  EXPECT_LT(speed, 100.0f);
  // Below −240 it stays while any of it is in view (the 48 × 48 frame's radius is 34).
  ASSERT_TRUE(runUntil([&] { return find<CollectibleAtom>(server(), uid)->position.y < -250.0f; }));
  ASSERT_NE(nullptr, find<CollectibleAtom>(server(), uid));
  EXPECT_FLOAT_EQ(speed, -find<CollectibleAtom>(server(), uid)->velocity.y) << "no gravity";
  ASSERT_TRUE(runUntil([&] { return find<CollectibleAtom>(server(), uid) == nullptr; }));
  frames(6);
  EXPECT_EQ(nullptr, find<CollectibleAtom>(client(0), uid));
}

TEST_F(PickupTest, AnUnknownTypeIsFatalFromTheProgramAndMalformedFromAPeer) {
  Client& ann = join(u"Ann");
  // The program's own mistake: construct takes the bad type without complaint, and the fatal error
  // comes from rpcPostReplicate, where the type is put to use.
  onServer([&] {
    auto* coin = new CollectibleCoin;
    server().registerObject(coin, 0);
    coin->construct(3, Vector3f());
    EXPECT_THAT(fatalText([&] { coin->rpcPostReplicate(); }), testing::HasSubstr("Error: Unknown type."));
    auto* gift = new CollectibleGift;
    server().registerObject(gift, 0);
    gift->construct(7, Vector3f());
    EXPECT_THAT(fatalText([&] { gift->rpcPostReplicate(); }), testing::HasSubstr("Error: Unknown type."));
  });
  // The peer's side: the calls are only built and asked whether they are well formed, never sent,
  // so unregistered objects on the stack will do.
  asRole(ann, [&] {
    CollectibleCoin coin;
    CollectibleFood food;
    CollectibleGift gift;
    // The values on either side of the valid range are tried for each kind: 0 to 2 for coins, 0 to
    // 8 for food and 0 to 6 for gifts. The highest valid type of each must then pass.
    for (std::int32_t type : {-1, 3}) EXPECT_FALSE(CollectibleCoinConstructRpc(&coin, type).isWellFormed()) << type;
    for (std::int32_t type : {-1, 9}) EXPECT_FALSE(CollectibleFoodConstructRpc(&food, type).isWellFormed()) << type;
    for (std::int32_t type : {-1, 7}) EXPECT_FALSE(CollectibleGiftConstructRpc(&gift, type).isWellFormed()) << type;
    EXPECT_TRUE(CollectibleCoinConstructRpc(&coin, 2).isWellFormed());
    EXPECT_TRUE(CollectibleFoodConstructRpc(&food, 8).isWellFormed());
    EXPECT_TRUE(CollectibleGiftConstructRpc(&gift, 6).isWellFormed());
    EXPECT_FALSE(CollectibleCollectRpc(&coin, nullptr).isWellFormed()) << "a collect needs a ship's circle";
  });
}

}  // namespace
