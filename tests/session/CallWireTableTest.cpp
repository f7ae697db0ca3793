// The wire form of every registered remote call, recorded: each call class is built with fixed
// arguments and serialized, and its class ID, its flags, its target class and the bytes it writes
// must stay exactly as recorded here. The table also holds every registered call: a call class the
// table does not know fails its last check, so a new call is recorded when it is added.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "core/Packet.h"
#include "core/RuntimeClass.h"
#include "core/TextUtils.h"
#include "effects/OverlayStackCalls.h"
#include "enemy/AsteroidCalls.h"
#include "enemy/BugleCalls.h"
#include "enemy/ChickenBalloonCalls.h"
#include "enemy/ChickenCalls.h"
#include "enemy/CometCalls.h"
#include "enemy/EggCalls.h"
#include "enemy/EggShipCalls.h"
#include "enemy/EnemyCalls.h"
#include "enemy/FlyingSaucerCalls.h"
#include "enemy/Group.h"
#include "enemy/GroupCalls.h"
#include "enemy/MotionCalls.h"
#include "enemy/NavigatorCalls.h"
#include "enemy/PresentCalls.h"
#include "enemy/RocketCalls.h"
#include "enemy/ScooterCalls.h"
#include "enemy/boss/BossChickenCalls.h"
#include "enemy/boss/BossClothesCalls.h"
#include "enemy/boss/BossMotherHenCalls.h"
#include "enemy/boss/BossSphereshipCalls.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/BossYolkCalls.h"
#include "enemy/boss/UfoTentacleCalls.h"
#include "net/EngineCalls.h"
#include "player/AddonCalls.h"
#include "player/BulletCalls.h"
#include "player/BulletChainCalls.h"
#include "player/BulletLaserCalls.h"
#include "player/CollectibleCalls.h"
#include "player/CollisionCircle.h"
#include "player/CollisionCircleCalls.h"
#include "player/EnemyShotCalls.h"
#include "player/GameObjectCalls.h"
#include "player/PersistentWeaponCalls.h"
#include "player/PlayerObjectCalls.h"
#include "player/PlayerShotCalls.h"
#include "player/SuperWeaponCalls.h"
#include "player/WeaponCalls.h"
#include "render/Context.h"
#include "session/GameControllerCalls.h"
#include "session/MyRootObjectCalls.h"
#include "session/PlayerInfo.h"
#include "session/PlayerInfoCalls.h"
#include "session/StarfieldContextCalls.h"

namespace {

// The objects the calls name: unregistered, with the UIDs a role would have given them.
class CallWireTableTest : public ::testing::Test {
 protected:
  CallWireTableTest() {
    target.objectUID = 3;
    circle.objectUID = 300;
    other.objectUID = 301;
    enemy.objectUID = 5;
    player.objectUID = 6;
    context.objectUID = 7;
  }
  ~CallWireTableTest() override {
    for (XafBase* object :
         {static_cast<XafBase*>(&target), static_cast<XafBase*>(&circle), static_cast<XafBase*>(&other),
          static_cast<XafBase*>(&enemy), static_cast<XafBase*>(&player), static_cast<XafBase*>(&context)})
      object->objectUID = -1;
  }

  // Serializes the call and compares its class ID, flags ("s" server, "c" clients, "x" a client
  // may send it), target class and bytes with the recorded ones.
  void wire(RPC* made, std::uint32_t classID, const char* flags, const char16_t* targetClass, const char* bytes) {
    std::unique_ptr<RPC> rpc(made);
    const RuntimeClass* record = rpc->getClass();
    const std::string name = toUtf8(record->getName());
    seen.insert(record->classID);
    EXPECT_EQ(classID, record->classID) << name;
    EXPECT_EQ(record->parent, &RPC::staticClass()) << name;
    std::string actualFlags;
    actualFlags += rpc->bExecuteOnServer ? 's' : '-';
    actualFlags += rpc->bExecuteOnClient ? 'c' : '-';
    actualFlags += rpc->bClientCallable ? 'x' : '-';
    EXPECT_EQ(flags, actualFlags) << name;
    EXPECT_EQ(UString(targetClass), rpc->getTargetClass()->getName()) << name;
    Packet packet(PACKET_FILTER_1);
    rpc->serialize(packet);
    std::string hex;
    for (std::int32_t i = 0; i < packet.getLength(); ++i) {
      char digits[4];
      std::snprintf(digits, sizeof digits, i ? " %02x" : "%02x", packet.getData()[i]);
      hex += digits;
    }
    EXPECT_EQ(bytes, hex) << name;
  }

  CollisionCircle target;
  CollisionCircle circle;
  CollisionCircle other;
  Group enemy;
  PlayerInfo player;
  Context context;
  // The class IDs the table has met.
  std::set<std::uint32_t> seen;

  // Arguments: a position and a tangent with a z that never travels, floats that round.
  const Vector3f v{12.3f, -45.6f, 7.0f};
  const Vector3f w{-0.7f, 1000.2f, -3.0f};
  const float f = 1.3f;
  const float g = -250.7f;
};

TEST_F(CallWireTableTest, EveryCallWritesItsRecordedBytes) {
  // The enemies.
  wire(new ChickenConstructRpc(&target), 0x9bea861d, "sc-", u"_1fba92f5", "03");
  wire(new ChickenSetSkinRpc(&target, 17), 0xd65c7aae, "sc-", u"_1fba92f5", "03 11");
  wire(new ChickenSetBankingRpc(&target, true), 0xe5aca040, "sc-", u"_1fba92f5", "03 01");
  wire(new ChickenOnHitRpc(&target, v, true), 0x46802a47, "sc-", u"_1fba92f5", "03 26 4a b3 d1 01");
  wire(new ChickenOnDeathRpc(&target, &enemy), 0xc370b4bb, "sc-", u"_1fba92f5", "03 05");
  wire(new ChickenAttackRpc(&target, v, -70), 0xfd109190, "sc-", u"_1fba92f5", "03 26 4a b3 d1 c6 01");
  wire(new EggConstructRpc(&target, v, f, g, true, false), 0x769439db, "sc-", u"_00013333",
       "03 26 4a b3 d1 33 3d d5 db 01");
  wire(new EggBreakRpc(&target), 0x45140517, "-c-", u"_00013333", "03");
  wire(new EggShipConstructRpc(&target), 0x9b40722f, "sc-", u"_b72ce087", "03");
  wire(new EggShipOnHitRpc(&target, v, true), 0x9831cf59, "sc-", u"_b72ce087", "03 26 4a b3 d1 01");
  wire(new EggShipAttackRpc(&target, v, 3), 0x0ad5a6e2, "sc-", u"_b72ce087", "03 26 4a b3 d1 03");
  wire(new EggShipOnDeathRpc(&target, &enemy), 0x89d8744d, "sc-", u"_b72ce087", "03 05");
  wire(new EnemyConstructRpc(&target), 0xd138fa06, "sc-", u"_051ea89e", "03");
  wire(new EnemyAddCarriedRpc(&target, &enemy), 0x1918f764, "sc-", u"_051ea89e", "03 05");
  wire(new EnemySetHealthRpc(&target, 1000), 0x46e46ca3, "sc-", u"_051ea89e", "03 a8 0f");
  wire(new EnemyOnHitRpc(&target, v, false), 0xa4486ab0, "sc-", u"_051ea89e", "03 26 4a b3 d1 00");
  wire(new EnemyOnDeathRpc(&target, nullptr), 0x778f1a64, "sc-", u"_051ea89e", "03 00");
  wire(new EnemyAttackRpc(&target, v, 2), 0xbcb46619, "sc-", u"_051ea89e", "03 26 4a b3 d1 02");
  wire(new GroupConstructRpc(&target), 0x1fb23e33, "sc-", u"_405bf20b", "03");
  wire(new GroupAddMemberRpc(&target, &enemy), 0x70f700c7, "sc-", u"_405bf20b", "03 05");
  wire(new GroupSetInvulnerableRpc(&target, true), 0x25b24b6f, "sc-", u"_405bf20b", "03 01");
  wire(new GroupDelayConstructRpc(&target, 0.3, 1.7, 2.9), 0xf4410524, "sc-", u"_a78b27bc", "03 cc 34 cc 3e cc 41");
  wire(new GroupDelayAddMemberRpc(&target, &enemy), 0x58a80307, "sc-", u"_a78b27bc", "03 05");
  wire(new GroupFirstNConstructRpc(&target, 4), 0x2d5d97ab, "sc-", u"_9de66903", "03 04");
  wire(new GroupFirstNAddMemberRpc(&target, &enemy), 0xf03ba115, "sc-", u"_9de66903", "03 05");
  wire(new GroupRandomMotionConstructRpc(&target, f, true, g, -300.0f, 300.0f, -200.0f, 200.0f), 0xcfbd7dcc, "sc-",
       u"_2a0926e4", "03 33 3d 01 d5 db b0 dc b0 5c 40 da 40 5a");
  wire(new MotionSetSpeedRpc(&target, f, true), 0xf430e205, "sc-", u"_bc40355d", "03 33 3d 01");
  wire(new MotionAddSegmentRpc(&target, v, w), 0xbc4fe3d5, "sc-", u"_e47bb6ff", "03 26 4a b3 d1 99 b9 d0 63");
  wire(new MotionSetTargetRpc(&target, f, false, v), 0xe8c8bc61, "sc-", u"_fc110939", "03 33 3d 00 26 4a b3 d1");
  wire(new MotionSetArcRpc(&target, f, true, v, 3.14159f, true), 0xbd03316d, "sc-", u"_3ff65dc5",
       "03 33 3d 03 26 4a b3 d1 d0 0f 49 40");
  wire(new MotionSetSpinRpc(&target, f, g), 0x4b174adc, "sc-", u"_459503f4", "03 33 3d d5 db");
  wire(new NavigatorConstructRpc(&target), 0x98e01313, "sc-", u"_7aa0cb6b", "03");
  wire(new NavigatorClearRpc(&target), 0xee385d80, "sc-", u"_7aa0cb6b", "03");
  wire(new NavigatorSetPlacementRpc(&target, v, f, 0.5f), 0x42073fad, "sc-", u"_7aa0cb6b",
       "03 26 4a b3 d1 33 3d 00 38");
  wire(new NavigatorSetLoopRpc(&target, true), 0x2c381ff2, "sc-", u"_7aa0cb6b", "03 01");
  wire(new NavigatorSetAngleModeRpc(&target, 2), 0x1ab1d99f, "sc-", u"_7aa0cb6b", "03 02");
  wire(new NavigatorSetRemoveWhenDoneRpc(&target, true), 0x7d37d53e, "sc-", u"_7aa0cb6b", "03 01");
  wire(new StepSetProgressRpc(&target, 0.42f), 0x55b571bf, "sc-", u"_75138ce4", "03 b8 36");
  // The enemies of the later waves and the bosses.
  wire(new AsteroidConstructRpc(&target, 1, v, f, g, 2), 0x9af6a423, "sc-", u"_a71ad4fb",
       "03 01 26 4a b3 d1 33 3d d5 db 02");
  wire(new AsteroidOnDeathRpc(&target, &enemy), 0xeeb19941, "sc-", u"_a71ad4fb", "03 05");
  wire(new BossChickenConstructRpc(&target, g), 0xc33f4d74, "sc-", u"_b7af9f8c", "03 d5 db");
  wire(new BossChickenAConstructRpc(&target, f), 0x6d7880f5, "sc-", u"_ada3914d", "03 33 3d");
  wire(new BossChickenOnHitRpc(&target, v, true), 0x0f06c51e, "sc-", u"_b7af9f8c", "03 26 4a b3 d1 01");
  wire(new BossChickenOnDeathRpc(&target, &enemy), 0xf76dba52, "sc-", u"_b7af9f8c", "03 05");
  wire(new BossChickenAttackRpc(&target, w, 3), 0x0e27c047, "sc-", u"_b7af9f8c", "03 99 b9 d0 63 03");
  wire(new BossClothesConstructRpc(&target), 0x63b6b8f1, "sc-", u"_c17a1ac9", "03");
  wire(new BossClothesSetClothesLostRpc(&target, 4), 0x054b4bc3, "sc-", u"_c17a1ac9", "03 04");
  wire(new BossClothesOnDeathRpc(&target, nullptr), 0xb72a228f, "sc-", u"_c17a1ac9", "03 00");
  wire(new BossClothesAttackRpc(&target, v, 1), 0xdda994e4, "sc-", u"_c17a1ac9", "03 26 4a b3 d1 01");
  wire(new BossMotherHenConstructRpc(&target), 0x10617509, "sc-", u"_bec34fe1", "03");
  wire(new BossMotherHenSetShellStageRpc(&target, 8), 0xd0d9b0db, "sc-", u"_bec34fe1", "03 08");
  wire(new BossMotherHenOnHitRpc(&target, w, false), 0xe96caf33, "sc-", u"_bec34fe1", "03 99 b9 d0 63 00");
  wire(new BossMotherHenAttackRpc(&target, v, 2), 0x85f807fc, "sc-", u"_bec34fe1", "03 26 4a b3 d1 02");
  wire(new BossMotherHenOnDeathRpc(&target, &enemy), 0x6946f8a7, "sc-", u"_bec34fe1", "03 05");
  wire(new BossYolkAConstructRpc(&target), 0x9f75addf, "sc-", u"_1fd43737", "03");
  wire(new BossYolkASetBossStageRpc(&target, 4), 0x169841f1, "sc-", u"_1fd43737", "03 04");
  wire(new BossYolkAOnHitRpc(&target, w, false), 0xe6fd6309, "sc-", u"_1fd43737", "03 99 b9 d0 63 00");
  wire(new BossYolkAOnDeathRpc(&target, &enemy), 0xef2b03fd, "sc-", u"_1fd43737", "03 05");
  wire(new YolkRaygunConstructRpc(&target, f, g), 0xf2bbac1d, "sc-", u"_88651375", "03 33 3d d5 db");
  wire(new YolkRaygunAttackRpc(&target, v, 1), 0x43037790, "sc-", u"_88651375", "03 26 4a b3 d1 01");
  wire(new YolkRaygunOnStateChangeRpc(&target), 0x95df4d5c, "sc-", u"_88651375", "03");
  wire(new BossYolkBConstructRpc(&target), 0x24d26320, "sc-", u"_1fd43738", "03");
  wire(new BossYolkBOnHitRpc(&target, v, true), 0x8a44d0ca, "sc-", u"_1fd43738", "03 26 4a b3 d1 01");
  wire(new BossYolkBOnDeathRpc(&target, &enemy), 0x63a774fe, "sc-", u"_1fd43738", "03 05");
  wire(new BossSphereshipConstructRpc(&target), 0xb44b705a, "sc-", u"_4763e572", "03");
  wire(new BossSphereshipAttackRpc(&target, v, 4), 0x0b0e5ced, "sc-", u"_4763e572", "03 26 4a b3 d1 04");
  wire(new BossSphereshipOnHitRpc(&target, v, true), 0x1d95eb04, "sc-", u"_4763e572", "03 26 4a b3 d1 01");
  wire(new BossSphereshipOnDeathRpc(&target, nullptr), 0x9127ebb8, "sc-", u"_4763e572", "03 00");
  wire(new BossUfoConstructRpc(&target), 0x5777d269, "sc-", u"_e3d1d041", "03");
  wire(new BossUfoOnHitRpc(&target, w, false), 0x6532bc93, "sc-", u"_e3d1d041", "03 99 b9 d0 63 00");
  wire(new BossUfoOnDeathRpc(&target, &enemy), 0xea667e07, "sc-", u"_e3d1d041", "03 05");
  wire(new BossUfoAConstructRpc(&target), 0x88c1a48a, "sc-", u"_5e0bd8a2", "03");
  wire(new BossUfoAOnStateChangeRpc(&target), 0x35d5b449, "sc-", u"_5e0bd8a2", "03");
  wire(new BossUfoBConstructRpc(&target), 0x0e1e59cb, "sc-", u"_5e0bd8a3", "03");
  wire(new BossUfoBOnStateChangeRpc(&target), 0xd91d220a, "sc-", u"_5e0bd8a3", "03");
  wire(new BossUfoCConstructRpc(&target), 0x937b0f0c, "sc-", u"_5e0bd8a4", "03");
  wire(new BossUfoCOnStateChangeRpc(&target), 0x7c648fcb, "sc-", u"_5e0bd8a4", "03");
  wire(new BossUfoDConstructRpc(&target), 0x18d7c44d, "sc-", u"_5e0bd8a5", "03");
  wire(new BossUfoDOnStateChangeRpc(&target), 0x1fabfd8c, "sc-", u"_5e0bd8a5", "03");
  wire(new BugleConstructRpc(&target, 0.3, 1.7, -1), 0x88b0d0b7, "sc-", u"_04ec3e0f", "03 cc 34 cc 3e 41");
  wire(new BugleBeamHitRpc(&target, &circle), 0xf89ce786, "sc-", u"_04ec3e0f", "03 ac 02");
  wire(new BugleAttackRpc(&target, v, 2), 0xedd7526a, "sc-", u"_04ec3e0f", "03 26 4a b3 d1 02");
  wire(new BugleOnHitRpc(&target, w, true), 0x6c3e31e1, "sc-", u"_04ec3e0f", "03 99 b9 d0 63 01");
  wire(new BugleOnDeathRpc(&target, &enemy), 0xcd0f90d5, "sc-", u"_04ec3e0f", "03 05");
  wire(new BugleOnStateChangeRpc(&target), 0xb4a92ef6, "sc-", u"_04ec3e0f", "03");
  wire(new ChickenBalloonConstructRpc(&target, 2), 0xd876c9c4, "sc-", u"_538a925c", "03 02");
  wire(new ChickenBalloonSetStageRpc(&target, 3), 0xe86c699d, "sc-", u"_538a925c", "03 03");
  wire(new ChickenBalloonAttackRpc(&target, w, 1), 0x5fa81e97, "sc-", u"_538a925c", "03 99 b9 d0 63 01");
  wire(new ChickenBalloonOnHitRpc(&target, v, false), 0xb143e96e, "sc-", u"_538a925c", "03 26 4a b3 d1 00");
  wire(new ChickenBalloonOnDeathRpc(&target, nullptr), 0x78f9e2a2, "sc-", u"_538a925c", "03 00");
  wire(new CometConstructRpc(&target, v, f, g, 0.75f), 0x1e782ee0, "sc-", u"_04fb24f8",
       "03 26 4a b3 d1 33 3d d5 db 00 3a");
  wire(new CometOnDeathRpc(&target, &enemy), 0xcde750be, "sc-", u"_04fb24f8", "03 05");
  wire(new FlyingSaucerConstructRpc(&target, 3), 0xbd1826b4, "sc-", u"_9b622c4c", "03 03");
  wire(new FlyingSaucerOnDeathRpc(&target, &enemy), 0xd6bf4392, "sc-", u"_9b622c4c", "03 05");
  wire(new FlyingSaucerAttackRpc(&target, w, 5), 0x98cd2187, "sc-", u"_9b622c4c", "03 99 b9 d0 63 05");
  wire(new PresentConstructRpc(&target, w, f, g, 1.5f), 0xae74ace9, "sc-", u"_1f838ac1",
       "03 99 b9 d0 63 33 3d d5 db 00 3e");
  wire(new PresentOnDeathRpc(&target, &enemy), 0xef6ab887, "sc-", u"_1f838ac1", "03 05");
  wire(new RocketConstructRpc(&target), 0x25d86410, "sc-", u"_c757c1a8", "03");
  wire(new RocketExplodeRpc(&target), 0x947ad47f, "sc-", u"_c757c1a8", "03");
  wire(new RocketOnDeathRpc(&target, &enemy), 0x745879ee, "sc-", u"_c757c1a8", "03 05");
  wire(new RocketGuidedConstructRpc(&target, 175.3f), 0x6953e5c2, "sc-", u"_86bb21da", "03 7a 59");
  wire(new ScooterConstructRpc(&target), 0x06f85967, "sc-", u"_e427e1bf", "03");
  wire(new UfoTentacleConstructRpc(&target, v, f, true), 0x84ea9662, "sc-", u"_534846fa", "03 26 4a b3 d1 33 3d 01");
  wire(new UfoTentacleAimRpc(&target, w, g), 0xb6e8a52b, "sc-", u"_534846fa", "03 99 b9 d0 63 d5 db");
  wire(new UfoTentacleFireRpc(&target, v, f), 0xaef123e3, "sc-", u"_534846fa", "03 26 4a b3 d1 33 3d");
  wire(new TentacleAFireRpc(&target, w, g), 0x65eeba5a, "sc-", u"_97fe0011", "03 99 b9 d0 63 d5 db");
  wire(new TentacleBFireRpc(&target, v, f), 0x6843e2fb, "sc-", u"_97fe0012", "03 26 4a b3 d1 33 3d");
  wire(new TentacleCFireRpc(&target, w, f), 0x6a990b9c, "sc-", u"_97fe0013", "03 99 b9 d0 63 33 3d");
  wire(new TentacleEFireRpc(&target, v, g), 0x6f435cde, "sc-", u"_97fe0015", "03 26 4a b3 d1 d5 db");

  // The player's side.
  wire(new AddonSetOwnerRpc(&target, &player), 0x28128eae, "sc-", u"_f8477391", "03 06");
  wire(new PlayerRingConstructRpc(&target, &player, 3.3f), 0xe9857d2a, "sc-", u"_d42693c2", "03 06 99 42");
  wire(new AddonPanShieldConstructRpc(&target, &player, 40.0f, f, g), 0xe5f3ec46, "sc-", u"_83c84a5e",
       "03 06 00 51 33 3d d5 db");
  wire(new AddonPanShieldAngleRpc(&target, f), 0x90b79fbe, "-c-", u"_83c84a5e", "03 33 3d");
  wire(new AddonPanShieldOnCollideRpc(&target, &circle, &other), 0x3c8e4f69, "sc-", u"_f8477391", "03 ac 02 ad 02");
  wire(new SpinShieldConstructRpc(&target, &player, 41.0f, f, g), 0x0b3057db, "sc-", u"_099659b3",
       "03 06 20 51 33 3d d5 db");
  wire(new SpinShieldAngleRpc(&target, g), 0xbe983a33, "-c-", u"_099659b3", "03 d5 db");
  wire(new SpinShieldOnCollideRpc(&target, &circle, &other), 0xa293f43e, "sc-", u"_f8477391", "03 ac 02 ad 02");
  wire(new BulletHitRpc(&target, &circle, v), 0x22168979, "sc-", u"_a276be48", "03 ac 02 26 4a b3 d1");
  wire(new BulletDefaultHitRpc(&target, &circle, v), 0x04367e7e, "sc-", u"_a276be48", "03 ac 02 26 4a b3 d1");
  wire(new BulletChainHitRpc(&target, &circle, w), 0x8c0d17b0, "sc-", u"_a276be48", "03 ac 02 99 b9 d0 63");
  wire(new BulletGatlingHitRpc(&target, &circle, v), 0xb3f3f81f, "sc-", u"_a276be48", "03 ac 02 26 4a b3 d1");
  wire(new BulletNeutronHitRpc(&target, &circle, v), 0x5b24b564, "sc-", u"_a276be48", "03 ac 02 26 4a b3 d1");
  wire(new BulletThickLaserHitRpc(&target, &circle, v), 0x27aedea3, "sc-", u"_a276be48", "03 ac 02 26 4a b3 d1");
  wire(new BulletHitInPlaceRpc(&target, &circle), 0x2c7607a4, "sc-", u"_a276be48", "03 ac 02");
  wire(new BulletChainConstructRpc(&target, &enemy, v, f, g, 25, 1.5f), 0x16933d27, "sc-", u"_433c85c5",
       "03 05 26 4a b3 d1 33 3d d5 db 19 00 3e");
  wire(new BulletChainSetActiveRpc(&target, true), 0x87e6056d, "sc-", u"_433c85c5", "03 01");
  wire(new BulletChainSetTargetRpc(&target, &circle), 0x8e2a2667, "sc-", u"_433c85c5", "03 ac 02");
  wire(new BulletLaserConstructRpc(&target, &enemy, v, f), 0xe1d7b2a7, "sc-", u"_7de758ff", "03 05 26 4a b3 d1 33 3d");
  wire(new BulletLaserShowBeamRpc(&target, true, 512.3f, g), 0x5a35049a, "-c-", u"_7de758ff", "03 01 00 60 d5 db");
  wire(new CollectibleCollectRpc(&target, &circle), 0xd4e20bc8, "sc-", u"_c634e482", "03 ac 02");
  wire(new CollectibleSetReservedForRpc(&target, &player), 0x3de645cd, "sc-", u"_c634e482", "03 06");
  wire(new CollectibleCoinCollectRpc(&target, &circle), 0x199bf191, "sc-", u"_e75df90b", "03 ac 02");
  wire(new CollectibleFoodCollectRpc(&target, &circle), 0xbb71ba30, "sc-", u"_e75f9eea", "03 ac 02");
  wire(new CollectibleGiftCollectRpc(&target, &circle), 0xb7b4c672, "sc-", u"_e76010ac", "03 ac 02");
  wire(new CollectibleAtomCollectRpc(&target, &circle), 0x6bef305a, "sc-", u"_f87cd314", "03 ac 02");
  wire(new CollectibleCoinConstructRpc(&target, 2, v), 0x87f9a3b3, "sc-", u"_e75df90b", "03 02 26 4a b3 d1");
  wire(new CollectibleFoodConstructRpc(&target, 8, w), 0x29cf6c52, "sc-", u"_e75f9eea", "03 08 99 b9 d0 63");
  wire(new CollectibleGiftConstructRpc(&target, 6, v), 0x26127894, "sc-", u"_e76010ac", "03 06 26 4a b3 d1");
  wire(new CollectibleAtomConstructRpc(&target, v), 0xda4ce27c, "sc-", u"_f87cd314", "03 26 4a b3 d1");
  wire(new CollectibleCoinSetMotionRpc(&target, v, w), 0x5ce818aa, "sc-", u"_e75df90b", "03 26 4a b3 d1 99 b9 d0 63");
  wire(new CollectibleFoodSetMotionRpc(&target, w, v), 0x6d568da9, "sc-", u"_e75f9eea", "03 99 b9 d0 63 26 4a b3 d1");
  wire(new CircleConstructRpc(&target, &enemy, v, 17.3f), 0x37802968, "sc-", u"_988f6700", "03 05 26 4a b3 d1 53 4c");
  wire(new CircleSetEnabledRpc(&target, true), 0x9cbdad4b, "sc-", u"_988f6700", "03 01");
  wire(new CircleSetPrimaryRpc(&target, true), 0xd9551433, "sc-", u"_988f6700", "03 01");
  wire(new CircleSetMultiplierRpc(&target, 2.7f), 0xd03c4a96, "sc-", u"_988f6700", "03 66 41");
  wire(new BulletPurpleBoltConstructRpc(&target, v, f, g), 0x6cbf85b9, "sc-", u"_64be7f11",
       "03 26 4a b3 d1 33 3d d5 db");
  wire(new BulletZigZagConstructRpc(&target, w, f, g), 0x7fc2a4fc, "sc-", u"_5c04b094", "03 99 b9 d0 63 33 3d d5 db");
  wire(new BulletBeamConstructRpc(&target, &enemy, v, f, g, 0.7f), 0x0df6042c, "sc-", u"_7e781044",
       "03 05 26 4a b3 d1 33 3d d5 db 99 39");
  wire(new GameObjectSetOwnerRpc(&target, &player), 0x00329c6b, "sc-", u"_f8477391", "03 06");
  wire(new GameObjectSetInvulnerableRpc(&target, true), 0x762e0d35, "sc-", u"_f8477391", "03 01");
  wire(new GameObjectSetPositionRpc(&target, 12.3f, -45.6f), 0x511ccab5, "sc-", u"_f8477391", "03 26 4a b3 d1");
  wire(new GameObjectOnStateChangeRpc(&target), 0xce39ae78, "sc-", u"_f8477391", "03");
  wire(new GameObjectOnCollideRpc(&target, &circle, &other), 0x3f1ccb1c, "sc-", u"_f8477391", "03 ac 02 ad 02");
  wire(new WeaponChainFireStartRpc(&target), 0xbe0d5dd5, "sc-", u"_38dfc6c1", "03");
  wire(new WeaponChainFireStopRpc(&target), 0x9a8ad3cd, "sc-", u"_38dfc6c1", "03");
  wire(new WeaponLaserFireRpc(&target, v), 0xa46992ca, "sc-", u"_d24b958a", "03 26 4a b3 d1");
  wire(new WeaponLaserSetPowerLevelRpc(&target, 9), 0x9e538eb5, "sc-", u"_d24b958a", "03 09");
  wire(new WeaponLightningSetPowerLevelRpc(&target, 10), 0xa4a7d3c2, "sc-", u"_d24b958a", "03 0a");
  wire(new WeaponPlasmaSetPowerLevelRpc(&target, 11), 0x0932001c, "sc-", u"_d24b958a", "03 0b");
  wire(new PlayerObjectConstructRpc(&target, &player), 0x40a3bdec, "sc-", u"_62d4dd84", "03 06");
  wire(new PlayerObjectInstallWeaponRpc(&target, 3, 12), 0x90a00ca8, "sc-", u"_62d4dd84", "03 03 0c");
  wire(new PlayerObjectRecoilRpc(&target, f, g), 0x841a31c6, "sc-", u"_62d4dd84", "03 33 3d d5 db");
  wire(new PlayerObjectSayRpc(&target, 5, u"H\u00e9llo", 2.5f), 0x2519647c, "-c-", u"_62d4dd84",
       "03 05 06 23 a8 c2 07 07 04 00 41");
  wire(new PlayerObjectServerPositionRpc(&target, v, true), 0xb28b68c7, "-c-", u"_62d4dd84", "03 26 4a b3 d1 01");
  wire(new PlayerObjectTeleportRpc(&target, v), 0x298a6c14, "sc-", u"_62d4dd84", "03 26 4a b3 d1");
  wire(new PlayerObjectSetHeatRpc(&target, 0.8f), 0xc2afc840, "sc-", u"_62d4dd84", "03 66 3a");
  wire(new PlayerObjectOverheatRpc(&target, true), 0xbc5dc25a, "sc-", u"_62d4dd84", "03 01");
  wire(new PlayerObjectHeatRecoveryRpc(&target, 0.25f), 0x4a7ffa0d, "sc-", u"_62d4dd84", "03 00 34");
  wire(new PlayerObjectOnStateChangeRpc(&target), 0xda09aeab, "sc-", u"_f8477391", "03");
  wire(new PlayerObjectOnCollideRpc(&target, &circle, &other), 0x0279228f, "sc-", u"_f8477391", "03 ac 02 ad 02");
  wire(new BulletDefaultConstructRpc(&target, &enemy, v, f), 0x9ff89875, "sc-", u"_35b6fc4d",
       "03 05 26 4a b3 d1 33 3d");
  wire(new BulletForkConstructRpc(&target, &enemy, w, f), 0xe3aa5702, "sc-", u"_60e4ec1a", "03 05 99 b9 d0 63 33 3d");
  wire(new BulletNeutronConstructRpc(&target, nullptr, v, g), 0xd7ffdddb, "sc-", u"_38972a33",
       "03 00 26 4a b3 d1 d5 db");
  wire(new BulletRayConstructRpc(&target, &enemy, v, f, g), 0x6dad8e9e, "sc-", u"_60e4b0b6",
       "03 05 26 4a b3 d1 33 3d d5 db");
  wire(new BulletRaySetStopLengthRpc(&target, 333.3f), 0xf4e3cd2e, "sc-", u"_60e4b0b6", "03 35 5d");
  wire(new SuperWeaponConstructRpc(&target, &player), 0x6f799b01, "sc-", u"_5c0828d9", "03 06");
  wire(new SuperWeaponFireRpc(&target, v), 0xe7f40922, "sc-", u"_5c0828d9", "03 26 4a b3 d1");
  wire(new SuperWeaponDefaultFireRpc(&target, w), 0x7a7998a7, "sc-", u"_5c0828d9", "03 99 b9 d0 63");
  wire(new SuperMissileConstructRpc(&target, &player, v), 0xc4fd316d, "sc-", u"_e5e2cbc5", "03 06 26 4a b3 d1");
  wire(new SuperMissileExplodeRpc(&target), 0x12edc919, "sc-", u"_e5e2cbc5", "03");
  wire(new SuperMineConstructRpc(&target, &player, w), 0x083e15e0, "sc-", u"_5fbd79f8", "03 06 99 b9 d0 63");
  wire(new SuperMineExplodeRpc(&target), 0x07b4f4cc, "sc-", u"_5fbd79f8", "03");
  wire(new WeaponConstructRpc(&target, &player), 0xe1c7fa72, "sc-", u"_d24b958a", "03 06");
  wire(new WeaponFireRpc(&target, v), 0x93cbbdf3, "sc-", u"_d24b958a", "03 26 4a b3 d1");
  wire(new WeaponDefaultFireRpc(&target, v), 0xb9dd9858, "sc-", u"_d24b958a", "03 26 4a b3 d1");
  wire(new WeaponNeutronFireRpc(&target, w), 0x996465fe, "sc-", u"_d24b958a", "03 99 b9 d0 63");
  wire(new WeaponGatlingFireRpc(&target, v), 0xd9bd1519, "sc-", u"_d24b958a", "03 26 4a b3 d1");
  wire(new WeaponForkFireRpc(&target, w), 0x80fe2205, "sc-", u"_d24b958a", "03 99 b9 d0 63");
  wire(new WeaponSetPowerLevelRpc(&target, 13), 0x680757fe, "sc-", u"_d24b958a", "03 0d");

  // The session.
  wire(new GameControllerConstructRpc(&target), 0xaf993106, "sc-", u"_ff6c9f1e", "03");
  wire(new GameControllerStateChangeRpc(&target), 0xde571ec5, "sc-", u"_ff6c9f1e", "03");
  wire(new SetMessageRpc(&target, 2, 77, u"H\u00e9llo", f), 0x500586f2, "-c-", u"_ff6c9f1e",
       "03 02 8d 01 06 23 a8 c2 07 07 04 33 3d");
  wire(new SetPlayerMessageRpc(&target, -5, 1, 78, u"Hi", g), 0x63db844d, "-c-", u"_ff6c9f1e",
       "03 fb ff ff ff 01 8e 01 02 23 02 d5 db");
  wire(new DamageAllEnemiesRpc(&target, &enemy, 50, 3, v), 0xe4a7457f, "sc-", u"_ff6c9f1e", "03 05 32 03 26 4a b3 d1");
  wire(new SetMusicRpc(&target, 4), 0xf7af2f18, "sc-", u"_ff6c9f1e", "03 04");
  wire(new FadeOutMusicRpc(&target, 2.5f), 0xfc462912, "sc-", u"_ff6c9f1e", "03 00 41");
  wire(new SetWaveRpc(&target, 120), 0xeb20ce7e, "sc-", u"_ff6c9f1e", "03 b8 01");
  wire(new ShakeScreenRpc(&target, f, g), 0x25e2f3ed, "-c-", u"_ff6c9f1e", "03 33 3d d5 db");
  wire(new ShowWarningStripRpc(&target, v, 60.0f, true), 0x47520931, "-c-", u"_ff6c9f1e", "03 26 4a b3 d1 80 53 01");
  wire(new SetContextOverlayRpc(&target, &context), 0xc730e76f, "sc-", u"_a0bbd901", "03 07");
  wire(new CloseContextOverlayRpc(&target), 0x71539314, "sc-", u"_a0bbd901", "03");
  wire(new RequestCloseContextOverlayRpc(&target, 4242), 0x3454081d, "s-x", u"_a0bbd901", "03 92 42");
  wire(new AddSystemMessageRpc(&target, u"H\u00e9llo", true), 0x58a6fe57, "-c-", u"_a0bbd901",
       "03 06 23 a8 c2 07 07 04 01");
  wire(new PlayerConstructRpc(&target, -5, 3, u"Ann"), 0xf61b8701, "sc-", u"_42d74159",
       "03 fb ff ff ff 03 03 2a 05 05");
  wire(new PlayerSetLivesRpc(&target, 3), 0x39dc966b, "sc-", u"_42d74159", "03 03");
  wire(new PlayerSetExtraLifeRpc(&target, 1, 2), 0x473fd708, "sc-", u"_42d74159", "03 01 02");
  wire(new PlayerAddScoreRpc(&target, 12345), 0x2b6a1ce1, "sc-", u"_42d74159", "03 b9 c0 01");
  wire(new PlayerSetScoreRpc(&target, 99999), 0x3a57db84, "sc-", u"_42d74159", "03 9f 9a 0c");
  wire(new PlayerGiveBonusRpc(&target, 11, 6), 0x8221712e, "sc-", u"_42d74159", "03 0b 06");
  wire(new PlayerSetFoodRpc(&target, 250), 0x95228550, "sc-", u"_42d74159", "03 ba 03");
  wire(new PlayerSetMissilesRpc(&target, 7), 0x1fd7388a, "sc-", u"_42d74159", "03 07");
  wire(new PlayerSetControlsRpc(&target, v, w, true, false, 57, 65), 0xdd4682b6, "s-x", u"_42d74159",
       "03 26 4a b3 d1 99 b9 d0 63 01 39 81 01");
  wire(new PlayerRelayControlsRpc(&target, v), 0x15280033, "sc-", u"_42d74159", "03 26 4a b3 d1");
  wire(new PlayerSetPingRpc(&target, 0.123f), 0x9527e776, "sc-", u"_42d74159", "03 df 2f");
  wire(new PlayerSendChatMessageRpc(&target, u"gg"), 0x486a9aeb, "s-x", u"_42d74159", "03 02 0c 0c");
  wire(new OverlayStackSetTypeRpc(&target, 3), 0xe78c9a80, "sc-", u"_02613118", "03 03");
  wire(new StarfieldSetSpeedRpc(&target, v, true), 0xb364b2e3, "-c-", u"_1cef93a5", "03 26 4a b3 d1 01");

  // The engine's own.
  wire(new DeleteChildrenRpc(&target), 0xae3f6255, "sc-", u"XafBase", "03");
  wire(new AddChildRpc(&target, &enemy), 0x02468b57, "sc-", u"XafBase", "03 05");
  wire(new RemoveChildRpc(&target, &enemy), 0x98af025c, "sc-", u"XafBase", "03 05");
  wire(new PostReplicateRpc(&target), 0x67719ab0, "sc-", u"XafBase", "03");
  wire(new PostConstructRpc(&target), 0x9a4605a1, "sc-", u"XafBase", "03");
  wire(new SyncStateRpc(&target, 3), 0x21ae2a05, "sc-", u"XafBase", "03 03");
  wire(new SetStateRpc(&target, 2, 1.25), 0x7b13321b, "sc-", u"XafBase", "03 02 00 3d");
  wire(new SeedRandomRpc(&target, 0xdeadbeefu), 0xcfad751b, "sc-", u"XafBase", "03 ef be ad de");
  wire(new DestroyObjectRpc(&target, &enemy), 0x4472ef3a, "sc-", u"XafBase", "03 05");

  // Every registered call is in the table; the tests' own calls use IDs 0x7e57....
  const RuntimeClassManager& classes = *RuntimeClassManager::getInstance();
  for (const RuntimeClass* c = classes.head; c; c = c->next) {
    if (c == &RPC::staticClass() || !c->isKindOf(&RPC::staticClass()) || (c->classID >> 16) == 0x7e57) continue;
    EXPECT_TRUE(seen.contains(c->classID)) << toUtf8(c->getName()) << " is registered but not in the table";
  }
}

}  // namespace
