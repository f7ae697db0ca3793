// A player's input from the owning client's keys to the server's controls: the control record on
// every network tick, its frame rules on the server, the relayed pointer and ping, the estimate of
// the target the server has applied, the refusal of calls aimed at another player's record, the
// chat line, and touch: the fingers' tags by the HUD's buttons, dragging and following a finger.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/TextUtils.h"
#include "net/Node.h"
#include "platform/InputTypes.h"
#include "player/PlayerObject.h"
#include "render/Context.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TouchContact.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "runtime/XafInputHost.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "session/PlayerInfoCalls.h"
#include "session/TargetSnapshot.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// These codes index input->keys and must match the default control sets; changing a default means
// changing them here too.
constexpr int KEY_RIGHT = 205;   // player 1's default right key
constexpr int KEY_FIRE = 57;     // player 1's default fire key
constexpr int KEY_RIGHT_2 = 32;  // player 2's default right key

class PlayerInputTest : public SessionHarness {
 protected:
  void SetUp() override {
    // The margin is wider than one tick of flight: with three frames of a 60 fps game per tick,
    // 0.05 s, a ship covers 25.6 units and the tolerance is 30.
    SessionHarness::SetUp();
    // Ships fly at up to 512 units per second; the clients' copies trail by up to a tick.
    float16Tolerance = 600.0f * static_cast<float>(reptest::NET_TICK);
  }
  // The high bit marks a key as down. The state stays until it is changed, so a test has to
  // release what it holds, and the game sees a change only in the next frame.
  void hold(int code, bool bDown) { input->keys[code] = bDown ? 0x80 : 0; }
  // Frames until the role's next network tick has run.
  void untilNetTick(NetRole& role) {
    // Compares the tick count with the one at the call, so the wait ends right after a tick. A
    // failed wait only leaves this helper: the calling test goes on.
    const std::int32_t before = role.netTickCount;
    ASSERT_TRUE(runUntil([&] { return role.netTickCount != before; }, 10));
  }
  int shotsIn(NetRole& role) {
    int count = 0;
    // Counts the shots in this role's own controller, so that each machine can be checked for
    // having them.
    for (BasicLink* link = controller(role)->playerShotLayer->firstChild; link; link = link->next) ++count;
    return count;
  }
  // The loop reads firstChild anew each time and ends only because deleting a snapshot takes it
  // out of the list.
  static void clearHistory(PlayerInfo& record) {
    while (auto* snapshot = static_cast<TargetSnapshot*>(record.targetHistory.firstChild)) delete snapshot;
  }

  // --- touch: fingers placed by HUD coordinates, as the window would report them ---
  static XafInput& touchInput() { return *xaf->pXafInput; }
  // The window pixel under a HUD point, through the HUD's camera and the screen's mapping.
  std::pair<std::int32_t, std::int32_t> pixelAt(NetRole& role, const Vector3f& hudPoint) {
    const Context& hud = *controller(role)->hud;
    // The camera offers only the way from screen to world, so the inverse comes from two samples:
    // where pixel (0,0) lies and how far (1,1) moves from it. With an origin of -320 and a unit of
    // 0.5, HUD x 0 would be screen x 640. This holds for a camera that shifts and scales but does
    // not rotate.
    const Vector3f origin = hud.screenToWorld(Vector3f());
    const Vector3f unit = hud.screenToWorld(Vector3f(1.0f, 1.0f, 0.0f)) - origin;
    const Vector3f screen((hudPoint.x - origin.x) / unit.x, (hudPoint.y - origin.y) / unit.y, 0.0f);
    const Vector3f window = touchInput().host.getPointerMapping().screenToWindow(screen.x, screen.y, 0.0f);
    // Fingers land on whole pixels, so the position the game reads can differ slightly from the
    // HUD point asked for; the tests compare pointers with a tolerance of 0.5.
    return {static_cast<std::int32_t>(std::lround(window.x)), static_cast<std::int32_t>(std::lround(window.y))};
  }
  // The caller picks the id and uses the same one to move or lift this finger later. The HUD
  // reacts only when a frame runs.
  void fingerDown(NetRole& role, std::int32_t id, const Vector3f& hudPoint) {
    const auto [x, y] = pixelAt(role, hudPoint);
    touchInput().onTouchDown(id, x, y);
  }
  void fingerMove(NetRole& role, std::int32_t id, const Vector3f& hudPoint) {
    const auto [x, y] = pixelAt(role, hudPoint);
    touchInput().onTouchMove(id, x, y);
  }
  // Every finger up where it stands; the frames run until the contacts are gone.
  void liftFingers() {
    // getContact returns null past the last contact, which ends the loop. Contacts with a negative
    // touchId get no up, and the others are lifted at their raw position so that the up adds no
    // movement.
    for (std::int32_t n = 0; TouchContact* contact = touchInput().getContact(n); ++n)
      if (contact->touchId >= 0)
        touchInput().onTouchUp(contact->touchId, static_cast<std::int32_t>(contact->rawPosition.x),
                               static_cast<std::int32_t>(contact->rawPosition.y));
    // A contact outlives its up by some frames; without the wait, the next case would count it
    // among its own fingers.
    ASSERT_TRUE(runUntil([] { return touchInput().getContact(0) == nullptr; }, 6));
  }
  // The order is that of the contact list, which the cases expect to be the order in which the
  // fingers went down.
  std::vector<std::int32_t> tags() {
    std::vector<std::int32_t> all;
    for (std::int32_t n = 0; const TouchContact* contact = touchInput().getContact(n); ++n)
      all.push_back(contact->userTag);
    return all;
  }
  // A game whose HUD placed its buttons for the configuration's firing mode.
  Client& joinWithFiringMode(std::int32_t firingMode, std::int32_t controlMethod = GameConfiguration::CONTROL_DRAG) {
    // The HUD places its buttons when the session starts, so the modes have to be set before the
    // restart. Look up records and controls again after this call, since it begins a new session.
    global->gameConfiguration->firingMode = firingMode;
    global->gameConfiguration->controlMethod = controlMethod;
    restartSession();
    Client& ann = join(u"Ann");
    frames(3);
    return ann;
  }
};

TEST_F(PlayerInputTest, KeysOnTheOwningClientMoveAndFireTheShipEverywhere) {
  Client& ann = join(u"Ann");
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
  frames(6);
  const float startX = player(server(), 0)->controls.target.x;
  hold(KEY_RIGHT, true);
  frames(30);
  hold(KEY_RIGHT, false);
  // The frames with the key up let the target brake to a stop and the last controls arrive; only
  // then can the client's and the server's targets be compared closely.
  frames(24);
  PlayerInfo& own = *player(ann, 0);
  EXPECT_GT(own.localTarget.x, startX + 100.0f);
  EXPECT_FALSE(own.bPointerSteering) << "the keys take over from the pointer";
  // (16-bit floats step by 0.25 at 256.)
  EXPECT_NEAR(own.localTarget.x, player(server(), 0)->controls.target.x, 0.25f) << "the server has the target";
  for (NetRole* role : machines()) EXPECT_GT(ship(*role)->position.x, startX + 100.0f) << toUtf8(role->playerName);

  hold(KEY_FIRE, true);
  // The press edge lasts a single frame on the server, so the condition is checked after each
  // frame rather than once after a fixed number.
  ASSERT_TRUE(runUntil([&] { return player(server(), 0)->controls.bFirePressed; }, 12));
  EXPECT_TRUE(player(server(), 0)->controls.bFire);
  frames(6);
  hold(KEY_FIRE, false);
  ASSERT_TRUE(runUntil([&] { return player(server(), 0)->controls.bFireReleased; }, 12));
  frames(6);
  for (NetRole* role : machines()) EXPECT_GT(shotsIn(*role), 0) << toUtf8(role->playerName);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(PlayerInputTest, HeldDirectionKeysAccelerateBySensitivityAndBrakeByHalf) {
  struct Case {
    std::int32_t sensitivity;
    int framesToCap;  // 60 fps: (acceleration - braking) / 60 per frame up to 512
  };
  // The net gain is half the acceleration, as braking takes the other half. Sensitivity 0 gives
  // 2048 / 2 / 60 = 17.07 per frame and 512 after 30 frames; 2 gives 51.2 and 10 frames; 4 gives
  // 85.33 and 6 frames.
  for (const Case& c : {Case{0, 30}, Case{2, 10}, Case{4, 6}}) {
    SCOPED_TRACE(c.sensitivity);
    restartSession();
    global->gameConfiguration->sensitivity = c.sensitivity;
    Client& ann = join(u"Ann");
    PlayerInfo& own = *player(ann, 0);
    const float perFrame = (2048.0f + 8192.0f * static_cast<float>(c.sensitivity) / 4.0f) * 0.5f / 60.0f;
    hold(KEY_RIGHT, true);
    // The two frames beyond the cap check that the speed stays at 512 instead of growing on.
    for (int n = 1; n <= c.framesToCap + 2; ++n) {
      frame();
      EXPECT_NEAR(std::min(perFrame * static_cast<float>(n), 512.0f), own.keyVelocity.x, 0.05f) << "frame " << n;
    }
    hold(KEY_RIGHT, false);
    // Braking alone also takes off perFrame each frame, so a stop needs about framesToCap frames.
    // Running twice as many would show a speed that swings past zero.
    frames(c.framesToCap * 2 + 2);
    EXPECT_EQ(0.0f, own.keyVelocity.x) << "brakes to a stop, never beyond";
  }
}

TEST_F(PlayerInputTest, TheSecondLocalPlayerReadsItsOwnControlSet) {
  options.gameType = NetRole::GAME_DOUBLE;
  restartSession();
  Client& first = join(u"One");
  Client& second = joinSecondLocal(u"Two");
  frames(6);
  const float firstX = player(first, 0)->localTarget.x;
  const float secondX = player(second, 1)->localTarget.x;
  // Both local clients read the same key array, so only the control set that belongs to each
  // player keeps their ships apart.
  hold(KEY_RIGHT_2, true);
  frames(12);
  hold(KEY_RIGHT_2, false);
  EXPECT_GT(player(second, 1)->localTarget.x, secondX + 20.0f);
  // Exact equality is right here: none of the first player's keys is down, so its target must not
  // move at all.
  EXPECT_EQ(firstX, player(first, 0)->localTarget.x) << "player 2's keys are not player 1's";
  hold(KEY_RIGHT, true);
  frames(12);
  hold(KEY_RIGHT, false);
  EXPECT_GT(player(first, 0)->localTarget.x, firstX + 20.0f);
  frames(24);
  EXPECT_NEAR(player(second, 1)->localTarget.x, player(server(), 1)->controls.target.x, 0.25f);
  EXPECT_NEAR(player(first, 0)->localTarget.x, player(server(), 0)->controls.target.x, 0.25f);
}

TEST_F(PlayerInputTest, APressAndReleaseBetweenTwoNetworkTicksStillFiresOnce) {
  Client& ann = join(u"Ann");
  frames(6);
  // Starting right after a tick puts both the press and the release before Ann's next one. The key
  // is already up when her controls are sent, so the press has to be remembered until then.
  untilNetTick(ann);
  hold(KEY_FIRE, true);
  frame();
  hold(KEY_FIRE, false);
  // Each frame from here: what the server's record holds after it.
  std::string seen;
  // Twelve frames span four network ticks, enough to show that the remembered press is not sent a
  // second time.
  for (int n = 0; n < 12; ++n) {
    frame();
    const PlayerControls& c = player(server(), 0)->controls;
    // The edges are tested before the held state, because a pressed frame also has bFire set and
    // would otherwise read as F.
    seen += c.bFirePressed ? "P" : c.bFireReleased ? "R" : c.bFire ? "F" : ".";
  }
  // Pressed in the frame the controls arrived, held until the next controls (a network tick of
  // three frames later), which release it.
  EXPECT_NE(std::string::npos, seen.find("PFFR")) << seen;
  EXPECT_EQ(1, std::count(seen.begin(), seen.end(), 'P')) << seen;
  EXPECT_EQ(1, std::count(seen.begin(), seen.end(), 'R')) << seen;
}

TEST_F(PlayerInputTest, ControlsOfOneServerFrameKeepTheFirstKeyAndTheEdgesBeforeThem) {
  join(u"Ann");
  frames(3);
  struct Controls {
    bool bFire;
    std::int32_t key;
  };
  struct Case {
    const char* name;
    std::vector<Controls> sameFrame;
    bool bPressed, bReleased;
    std::int32_t key;
  };
  // The edges compare the latest fire state with the one before the frame, not with the previous
  // call. Down then up ends where it began and shows neither edge, while a second "down" keeps the
  // press of the first. For keys, the first non-zero value of the frame stays.
  const Case cases[] = {
      {"a key survives a later 0", {{true, 1}, {true, 0}}, true, false, 1},
      {"the first key wins", {{false, 16}, {false, 17}}, false, false, 16},
      {"a 0 first takes the later key", {{false, 0}, {false, 17}}, false, false, 17},
      {"down and up again in one frame", {{true, 0}, {false, 0}}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerInfo& record = *player(server(), 0);
    onServer([&] {
      // Puts the record into a known state with fire up and no key, so that nothing is left over
      // from the case before.
      record.local_setControls({}, {}, false, false, 0, 0);
      // The reset above ran in this same frame; without the step back, the case's calls would
      // count as more controls of that frame.
      record.lastControlsFrame = xaf->frameNumber - 1;  // the next controls open a new frame
      // The key goes in both as key pressed and as character, since the two follow the same rule.
      for (const Controls& each : c.sameFrame) record.local_setControls({}, {}, each.bFire, false, each.key, each.key);
    });
    EXPECT_EQ(c.bPressed, record.controls.bFirePressed);
    EXPECT_EQ(c.bReleased, record.controls.bFireReleased);
    EXPECT_EQ(c.key, record.controls.keyPressed);
    EXPECT_EQ(c.key, record.controls.character);
  }
  // The next frame ends their life; a consumed mark ends it at once.
  PlayerInfo& record = *player(server(), 0);
  onServer([&] {
    record.lastControlsFrame = xaf->frameNumber - 1;
    record.local_setControls({}, {}, true, false, 5, 0);
  });
  record.bControlsConsumed = true;
  // Dated one frame ahead, the controls look as if they had just arrived when the next frame runs.
  // Age alone would therefore keep them, and only the consumed mark can clear the edge and the
  // key.
  record.lastControlsFrame = xaf->frameNumber + 1;
  frame();
  EXPECT_FALSE(record.controls.bFirePressed) << "consumed";
  EXPECT_EQ(0, record.controls.keyPressed);
  EXPECT_FALSE(record.bControlsConsumed);
  EXPECT_TRUE(record.controls.bFire) << "held stays held";
}

TEST_F(PlayerInputTest, OnlyThePauseCodesGoOutAsTheKeyPressedTheLowestFirst) {
  join(u"Ann");
  frames(6);
  // A pause button bound to a key of the keyboard, the other one to nothing.
  constexpr int PAUSE_BUTTON = 16;
  // 0 stands for an unbound button, so the second entry must not make any code count as a pause.
  global->gameConfiguration->joystickMenu = {PAUSE_BUTTON, 0};
  struct Case {
    const char* name;
    std::vector<int> codes;  // pressed together
    std::int32_t key;        // what the server's controls show
  };
  const Case cases[] = {
      {"a key no pause is bound to", {30}, 0},
      {"Escape", {platform::DIK_ESCAPE}, platform::DIK_ESCAPE},
      {"Pause", {platform::DIK_PAUSE}, platform::DIK_PAUSE},
      {"the configured pause button", {PAUSE_BUTTON}, PAUSE_BUTTON},
      {"an unbound key below a bound one", {3, platform::DIK_PAUSE}, platform::DIK_PAUSE},
      {"the lowest bound code", {platform::DIK_PAUSE, PAUSE_BUTTON}, PAUSE_BUTTON},
  };
  const PlayerControls& controls = player(server(), 0)->controls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int code : c.codes) hold(code, true);
    std::int32_t seen = 0;
    // The server shows a key for one frame only, so every frame is looked at and the loop stops at
    // the first non-zero value. For the unbound key all twelve frames pass with nothing seen.
    for (int n = 0; n < 12 && seen == 0; ++n) {
      frame();
      seen = controls.keyPressed;
    }
    EXPECT_EQ(c.key, seen);
    for (int code : c.codes) hold(code, false);
    // A pause code opens the pause menu, which holds the keys while it is open.
    onServer([&] { root(server())->closeContextOverlay(); });
    frames(6);
  }
}

TEST_F(PlayerInputTest, TheTargetStillFlagComparesWithThePreviousTarget) {
  join(u"Ann");
  PlayerInfo& record = *player(server(), 0);
  onServer([&] {
    // This call only sets the target that the next one is compared with, so its own flag is not
    // checked.
    record.local_setControls({}, {10.0f, 10.0f, 0.0f}, false, false, 0, 0);
    record.local_setControls({}, {10.5f, 10.5f, 0.0f}, false, false, 0, 0);
    EXPECT_TRUE(record.controls.bTargetStill) << "0.5 squared twice is below 1";
    // From (10.5, 10.5) to (11.5, 10.5) the squared distance is exactly 1, the first value that no
    // longer counts as still. All the coordinates are exact in binary, so rounding cannot tip the
    // result.
    record.local_setControls({}, {11.5f, 10.5f, 0.0f}, false, false, 0, 0);
    EXPECT_FALSE(record.controls.bTargetStill) << "a squared distance of 1 is not";
  });
}

TEST_F(PlayerInputTest, AForgedCallOnAnotherPlayersRecordIsDroppedAndCounted) {
  Client& ann = join(u"Ann");
  join(u"Bob");
  frames(6);
  const PlayerInfo& bob = *player(server(), 1);
  const Vector3f bobTarget = bob.controls.target;
  const std::int32_t refusedBefore = server().refusedRPCs;
  asRole(ann, [&] {
    // The calls are built directly on Ann's copy of Bob's record and leave through her connection.
    // The controls differ from Bob's in fire, missile and target, so that applying any of them
    // would show below.
    PlayerSetControlsRpc(player(ann, 1), {}, {150.0f, -100.0f, 0.0f}, true, true, 1, 0).send();
    PlayerSendChatMessageRpc(player(ann, 1), u"I am Bob").send();
  });
  frames(6);
  // One for each of the two calls: the refusal covers controls and chat alike.
  EXPECT_EQ(refusedBefore + 2, server().refusedRPCs);
  EXPECT_FALSE(bob.controls.bFire);
  EXPECT_FALSE(bob.controls.bMissile);
  EXPECT_EQ(bobTarget.x, bob.controls.target.x);
  for (NetRole* role : machines())
    if (role != &server()) {
      for (const UString& line : effects.messagesOf(*role)) EXPECT_EQ(std::u16string::npos, line.find(u"I am Bob"));
    }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(PlayerInputTest, AChatLineReachesEveryClientCleanedAndTooLongOnesAreDropped) {
  Client& ann = join(u"Ann");
  Client& bob = join(u"Bob");
  frames(6);
  const int beepsBefore = voicesOf(u"messageBeep");
  // The control character, the bar and the line break are removed without a space in their place,
  // which is why "there" and "ok" run together in the expected line.
  asRole(ann, [&] { player(ann, 0)->sendChatMessage(u"hi\x07 there|\nok"); });
  frames(6);
  for (Client* each : {&ann, &bob}) {
    const std::vector<UString> lines = effects.messagesOf(*each);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(u"Ann: hi thereok", lines.back());
  }
  EXPECT_EQ(beepsBefore + 2, voicesOf(u"messageBeep")) << "every client beeps";
  int bubbles = 0;
  // bubbleTexts gathers what all machines show, so one line seen by two clients gives two entries.
  for (const auto& shown : effects.bubbleTexts) bubbles += shown.text == u"hi thereok" ? 1 : 0;
  EXPECT_EQ(2, bubbles) << "a bubble over Ann's ship on each client";
  bool bLogged = false;
  for (const UString& line : console) bLogged |= line.find(u"Chat message: hi thereok") != std::u16string::npos;
  EXPECT_TRUE(bLogged);

  const std::int32_t malformedBefore = server().malformedPackets;
  // Sent as a raw call with 41 characters, the text fails while the packet is read. It therefore
  // counts as malformed, not as a refused call.
  asRole(ann, [&] { PlayerSendChatMessageRpc(player(ann, 0), UString(41, u'x')).send(); });
  frames(6);
  EXPECT_EQ(malformedBefore + 1, server().malformedPackets) << "41 characters cannot travel";
  asRole(ann, [&] { player(ann, 0)->sendChatMessage(u"still here"); });
  frames(6);
  EXPECT_EQ(u"Ann: still here", effects.messagesOf(bob).back()) << "the server goes on";
}

TEST_F(PlayerInputTest, PointerAndPingReachEveryMachineButNotForTheReservedHost) {
  Client& ann = join(u"Ann");
  join(u"Bob");
  join(u"Cid");
  // Bob's record stands for the host that gets no ping, Cid's for a node that has gone.
  const std::int32_t bobHost = player(server(), 1)->hostID;
  const std::int32_t cidHost = player(server(), 2)->hostID;
  // The host ids change on every machine in the same shared step, so the copies of the records
  // stay alike.
  shared([this](NetRole& role) {
    player(role, 1)->hostID = static_cast<std::int32_t>(PlayerInfo::NO_PING_HOST_ID);
    player(role, 2)->hostID = 12345;
  });
  // Only Ann's local pointer is set; the other machines can learn it only through the relay. Both
  // values fit a 16-bit float exactly, so they are compared without a tolerance.
  asRole(ann, [&] { player(ann, 0)->localPointer = Vector3f(30.0f, -40.0f, 0.0f); });
  // With three frames to a network tick, the limit allows three times PING_TICKS ticks for the
  // first ping to arrive.
  ASSERT_TRUE(runUntil([&] { return player(ann, 0)->ping > 0.0f; }, 3 * 3 * PlayerInfo::PING_TICKS));
  frames(6);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(toUtf8(role->playerName));
    EXPECT_EQ(30.0f, player(*role, 0)->remotePointer.x);
    EXPECT_EQ(-40.0f, player(*role, 0)->remotePointer.y);
    EXPECT_NEAR(player(server(), 0)->ping, player(*role, 0)->ping, 0.0001f) << "a 16-bit float";
    // Ping 0 has two causes here: Bob's record has the reserved host id, and Cid's names a host
    // that no node has.
    EXPECT_EQ(0.0f, player(*role, 1)->ping);
    EXPECT_EQ(0.0f, player(*role, 2)->ping);
  }
  EXPECT_EQ(0.0f, player(ann, 1)->remotePointer.x) << "others' pointers stay where theirs are";
  // The records stand for their nodes again, so that the players can leave.
  shared([=, this](NetRole& role) {
    player(role, 1)->hostID = bobHost;
    player(role, 2)->hostID = cidHost;
  });
}

TEST_F(PlayerInputTest, WithTheChatEntryOrAnOverlayOpenTheShipKeepsItsTargetAndFiresNothing) {
  Client& ann = join(u"Ann");
  frames(6);
  for (const bool bChat : {true, false}) {
    SCOPED_TRACE(bChat ? "chat entry" : "overlay");
    // Taken anew for each round, since the target is compared exactly and the first round may have
    // left it elsewhere.
    const Vector3f target = player(server(), 0)->controls.target;
    // Made in both rounds but handed to the root only for the chat. The root then disposes of it
    // once it is finished; in the overlay round it is deleted below.
    auto* entry = new Context;
    if (bChat) {
      root(ann)->chatEntry = entry;
    } else {
      onServer([&] {
        Context* overlay = StoryOverlay::create();
        server().registerObject(overlay, 0);
        root(server())->setContextOverlay(overlay);
      });
      ASSERT_TRUE(runUntil([&] { return root(ann)->contextOverlay != nullptr; }, 12));
    }
    hold(KEY_RIGHT, true);
    hold(KEY_FIRE, true);
    std::int32_t lastArrival = player(server(), 0)->lastControlsFrame;
    int arrivals = 0;
    for (int n = 0; n < 12; ++n) {
      frame();
      const PlayerInfo& record = *player(server(), 0);
      // A change of lastControlsFrame means that new controls have come in. Without this count the
      // checks below would also pass if nothing were sent at all.
      if (record.lastControlsFrame != lastArrival) ++arrivals, lastArrival = record.lastControlsFrame;
      EXPECT_FALSE(record.controls.bFire);
      EXPECT_EQ(target.x, record.controls.target.x);
    }
    EXPECT_GE(arrivals, 3) << "the controls still go out";
    // The keys go up before the entry or overlay closes, so that the game does not find them held
    // when it reads them again.
    hold(KEY_RIGHT, false);
    hold(KEY_FIRE, false);
    if (bChat) {
      entry->bFinished = true;
    } else {
      delete entry;
      onServer([&] { root(server())->closeContextOverlay(); });
    }
    frames(6);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(PlayerInputTest, TheLagTargetFollowsTheHistoryARoundTripBack) {
  Client& ann = join(u"Ann");
  frames(3);
  // The estimate looks back by the node's ping, so fixing it at 0.2 s fixes the moment that the
  // cases are worked out for.
  ann.nodes.front()->ping = 0.2;
  struct Snapshot {
    double age;  // seconds before now
    float x;
  };
  // The expected values are read at an age of 0.2 s. Between 0 at 0.3 s and 100 at 0.1 s that is
  // halfway, 50. With only 0 at 0.3 s, the local target 30 serves as the value of now, and a third
  // of the way gives 10. In the last case the snapshot at 1.3 s is more than a second older than
  // 0.2 s and goes, while the one at 0.4 s stays.
  struct Case {
    const char* name;
    std::vector<Snapshot> history;  // oldest first
    float localX;
    float lagX;
    std::size_t kept;
  };
  // The server applied the target sent a round trip (0.2 s) ago.
  const Case cases[] = {
      {"between two snapshots", {{0.3, 0.0f}, {0.1, 100.0f}}, 0.0f, 50.0f, 2},
      {"past the newest, toward the local target", {{0.3, 0.0f}}, 30.0f, 10.0f, 1},
      {"none older than a round trip: the oldest", {{0.15, 70.0f}, {0.05, 90.0f}}, 0.0f, 70.0f, 2},
      {"a second older goes", {{1.3, -50.0f}, {0.4, 20.0f}, {0.2, 40.0f}}, 0.0f, 40.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asRole(ann, [&] {
      PlayerInfo& own = *player(ann, 0);
      // The frames before have filled the history with real snapshots, which would mix with those
      // of the case.
      clearHistory(own);
      const double now = ann.now();
      for (const Snapshot& s : c.history)
        own.targetHistory.addChild(new TargetSnapshot(now - s.age, Vector3f(s.x, 0.0f, 0.0f)));
      own.localTarget = Vector3f(c.localX, 0.0f, 0.0f);
      // Starting 2 units short makes the expected movement 2. lagVelocity is the distance of this
      // one call, so 2 units in 0.01 s are 200 per second and a steering of 200 / 512 = 0.39.
      own.lagTarget = Vector3f(c.lagX - 2.0f, 0.0f, 0.0f);
      own.updateLagTarget(0.01);
      EXPECT_NEAR(c.lagX, own.lagTarget.x, 0.01f);
      EXPECT_NEAR(2.0f, own.lagVelocity.x, 0.01f);
      EXPECT_NEAR(2.0f * 100.0f / 512.0f, own.steerX, 0.001f) << "200 units per second of 512";
      EXPECT_EQ(0.0f, own.steerY);
      std::size_t kept = 0;
      for (BasicLink* link = own.targetHistory.firstChild; link; link = link->next) ++kept;
      EXPECT_EQ(c.kept, kept);
      // Faster than the top speed, the steering stops at 1.
      own.lagTarget = Vector3f(c.lagX + 50.0f, 0.0f, 0.0f);
      // Going back 50 units in 0.01 s is 5000 per second, far above 512, so the steering is held
      // at -1.
      own.updateLagTarget(0.01);
      EXPECT_EQ(-1.0f, own.steerX);
    });
  }
}

TEST_F(PlayerInputTest, ANewTouchIsTaggedByTheButtonsNearItAndTheFiringMode) {
  using Config = GameConfiguration;
  const Vector3f& menu = HudContext::touchMenuButtonPos;
  const Vector3f& missile = HudContext::touchMissileButtonPos;
  const Vector3f& fire = HudContext::touchFireButtonPos;
  // The tags are 0 for a finger without a task, 1 for the pause button, 2 for the missile button,
  // 3 for steering and 4 for firing.
  struct Case {
    const char* name;
    std::int32_t firingMode;
    // Fingers by where they go down, relative to a button (null: the screen's centre).
    std::vector<std::pair<const Vector3f*, Vector3f>> fingers;
    std::vector<std::int32_t> tags;
  };
  // The pairs of offsets mark the edge of a button: 50 units below the pause button still hits it,
  // 60 no longer does. Fingers on buttons take no part in the count, so in the last case the
  // second finger steers and the fourth fires.
  const Case cases[] = {
      {"the missile button", Config::FIRING_AUTOMATIC, {{&missile, {40.0f, 0.0f, 0.0f}}}, {2}},
      {"the pause button", Config::FIRING_AUTOMATIC, {{&menu, {0.0f, -50.0f, 0.0f}}}, {1}},
      {"between the two, the missile first", Config::FIRING_AUTOMATIC, {{&missile, {35.0f, 0.0f, 0.0f}}}, {2}},
      {"just beyond the pause button: steering", Config::FIRING_AUTOMATIC, {{&menu, {0.0f, -60.0f, 0.0f}}}, {3}},
      {"the fire button of a fire-button mode", Config::FIRING_BUTTON_LEFT, {{&fire, {30.0f, 30.0f, 0.0f}}}, {4}},
      {"no fire button in automatic: steering", Config::FIRING_AUTOMATIC, {{&fire, {}}}, {3}},
      {"two fingers: one steers, every further one fires",
       Config::FIRING_TWO_FINGERS,
       {{nullptr, {}}, {nullptr, {100.0f, 0.0f, 0.0f}}, {nullptr, {-100.0f, 0.0f, 0.0f}}},
       {3, 4, 4}},
      {"automatic: a second finger does nothing",
       Config::FIRING_AUTOMATIC,
       {{nullptr, {}}, {nullptr, {100.0f, 0.0f, 0.0f}}},
       {3, 0}},
      {"buttons before the fingers count",
       Config::FIRING_TWO_FINGERS,
       {{&menu, {}}, {nullptr, {}}, {&missile, {}}, {nullptr, {50.0f, 0.0f, 0.0f}}},
       {1, 3, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Client& ann = joinWithFiringMode(c.firingMode);
    std::int32_t id = 1;
    for (const auto& [button, offset] : c.fingers) {
      fingerDown(ann, id++, (button ? *button : Vector3f()) + offset);
      // A frame after each finger lets it get its tag before the next one lands, as a new finger's
      // tag depends on those already there.
      frame();
    }
    EXPECT_EQ(c.tags, tags());
    liftFingers();
  }

  // In automatic, a waiting finger takes over the steering when the steering one lifts.
  Client& ann = joinWithFiringMode(Config::FIRING_AUTOMATIC);
  fingerDown(ann, 1, Vector3f());
  frame();
  fingerDown(ann, 2, Vector3f(100.0f, 0.0f, 0.0f));
  frame();
  const TouchContact& steering = *touchInput().getContact(0);
  touchInput().onTouchUp(1, static_cast<std::int32_t>(steering.rawPosition.x),
                         static_cast<std::int32_t>(steering.rawPosition.y));
  // The frames remove the lifted contact and let the waiting finger, tagged 0 until now, become
  // the steering one with tag 3.
  frames(2);
  EXPECT_EQ(std::vector<std::int32_t>{3}, tags());
  EXPECT_NEAR(100.0f, player(ann, 0)->localPointer.x, 0.5f);
  liftFingers();
}

TEST_F(PlayerInputTest, TouchButtonsReachTheServerOnceAndFingersFireByTheFiringMode) {
  using Config = GameConfiguration;
  Client& ann = joinWithFiringMode(Config::FIRING_AUTOMATIC);
  const PlayerControls& controls = player(server(), 0)->controls;
  // While a finger stays on a button (five sends), how often the server's controls show it anew.
  bool bFired = false;
  // Counts the changes from not pressed to pressed over 15 frames. A button sent again with each
  // of the five ticks would give more than one, or one long press if it never let go.
  const auto pressesWhileHeld = [&](const Vector3f& button, const std::function<bool()>& pressed) {
    fingerDown(ann, 1, button);
    int presses = 0;
    bool bBefore = false;
    for (int n = 0; n < 15; ++n) {
      frame();
      presses += pressed() && !bBefore ? 1 : 0;
      bBefore = pressed();
      bFired |= controls.bFire;
    }
    liftFingers();
    return presses;
  };
  EXPECT_EQ(1, pressesWhileHeld(HudContext::touchMenuButtonPos, [&] { return controls.keyPressed == 1; }))
      << "the pause button is Escape, once";
  // The open menu would keep the missile button from reaching the controls in the next check.
  onServer([&] { root(server())->closeContextOverlay(); });  // the pause menu it opened
  frames(6);
  // (The super weapon takes the press edge for itself.)
  EXPECT_EQ(1, pressesWhileHeld(HudContext::touchMissileButtonPos, [&] { return controls.bMissile; }));
  EXPECT_FALSE(bFired) << "a finger on a button does not steer, so it does not fire in automatic either";

  struct Case {
    const char* name;
    std::int32_t firingMode;
    std::vector<Vector3f> fingers;  // HUD points
    bool bFire;
  };
  const Vector3f centre;
  const Vector3f aside(100.0f, 0.0f, 0.0f);
  const Case cases[] = {
      {"automatic: the steering finger fires", Config::FIRING_AUTOMATIC, {centre}, true},
      {"two fingers: one alone does not", Config::FIRING_TWO_FINGERS, {centre}, false},
      {"two fingers: the second fires", Config::FIRING_TWO_FINGERS, {centre, aside}, true},
      {"fire button: steering alone does not", Config::FIRING_BUTTON_RIGHT, {centre}, false},
      {"fire button: a finger on it fires",
       Config::FIRING_BUTTON_RIGHT,
       {centre, HudContext::touchFireButtonPos},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Client& each = joinWithFiringMode(c.firingMode);
    std::int32_t id = 1;
    // All the fingers go down before a frame runs, so the list order decides: the centre finger
    // comes first and steers.
    for (const Vector3f& finger : c.fingers) fingerDown(each, id++, finger);
    // Nine frames are three network ticks, so the fire state has had time to reach the server.
    frames(9);
    EXPECT_EQ(c.bFire, player(server(), 0)->controls.bFire);
    liftFingers();
    EXPECT_TRUE(runUntil([&] { return !player(server(), 0)->controls.bFire; }, 12)) << "a lifted finger stops firing";
  }
}

TEST_F(PlayerInputTest, DragMovesTheTargetByTheFingersMovementTimesTheSensitivity) {
  Client& ann = joinWithFiringMode(GameConfiguration::FIRING_AUTOMATIC, GameConfiguration::CONTROL_DRAG);
  PlayerInfo& own = *player(ann, 0);
  // The factor does not simply equal the setting: 0 still moves the ship by 0.75. A finger
  // movement of (20, 12) gives (15, 9) at 0, (20, 12) at 1 and (80, 48) at 4.
  const std::vector<std::pair<std::int32_t, float>> factors{{0, 0.75f}, {1, 1.0f}, {4, 4.0f}};
  for (const auto& [sensitivity, factor] : factors) {
    SCOPED_TRACE(sensitivity);
    global->gameConfiguration->dragSensitivity = sensitivity;
    // Each round starts from where the one before left the target, so the movement is measured
    // from here.
    const Vector3f start = own.localTarget;
    const Vector3f finger(150.0f, -100.0f, 0.0f);
    fingerDown(ann, 1, finger);
    // The first frame only notes where the finger is; movement counts from the next one on.
    frame();
    EXPECT_EQ(start.x, own.localTarget.x) << "the ship does not jump to the finger";
    EXPECT_EQ(start.y, own.localTarget.y);
    EXPECT_NEAR(finger.x, own.localPointer.x, 0.5f);
    // The tight tolerance below relies on 20 and 12 HUD units being whole steps of pixels, since
    // pixelAt rounds both positions.
    fingerMove(ann, 1, finger + Vector3f(20.0f, 12.0f, 0.0f));
    frame();
    EXPECT_NEAR(start.x + 20.0f * factor, own.localTarget.x, 0.01f);
    EXPECT_NEAR(start.y + 12.0f * factor, own.localTarget.y, 0.01f);
    // A second frame without a move shows that the movement is used up once and not added again.
    frame();
    EXPECT_NEAR(start.x + 20.0f * factor, own.localTarget.x, 0.01f) << "a still finger leaves the ship";
    liftFingers();
  }
  frames(6);
  EXPECT_NEAR(own.localTarget.x, player(server(), 0)->controls.target.x, 0.25f) << "the server has the target";
}

TEST_F(PlayerInputTest, InTouchModeTheTargetFollowsAboveTheFingerAtMost1024UnitsPerSecond) {
  Client& ann = joinWithFiringMode(GameConfiguration::FIRING_AUTOMATIC, GameConfiguration::CONTROL_TOUCH);
  PlayerInfo& own = *player(ann, 0);
  const Vector3f finger(200.0f, -50.0f, 0.0f);
  fingerDown(ann, 1, finger);
  frame();
  ASSERT_NEAR(finger.x, own.localPointer.x, 0.5f);
  ASSERT_NEAR(finger.y, own.localPointer.y, 0.5f);
  // The goal is built from the pointer the game has read, not from the finger asked for, so pixel
  // rounding is already in it and the end position can be compared exactly.
  const Vector3f goal = own.localPointer + Vector3f(0.0f, 50.0f, 0.0f);  // a finger would hide the ship
  const float step = PlayerInfo::TOUCH_FOLLOW_SPEED * static_cast<float>(reptest::FRAME);
  int moves = 0;
  // Ends when the target is exactly on the goal; the limit of 60 stops a target that never gets
  // there, which the comparisons after the loop then report.
  for (; moves < 60 && own.localTarget.distance(goal) > 0.0f; ++moves) {
    const Vector3f before = own.localTarget;
    frame();
    const float left = before.distance(goal);
    const float moved = before.distance(own.localTarget);
    // The last move is shorter than a step, so it is left out here; the exact comparison at the
    // end covers it.
    if (left > step) {
      EXPECT_NEAR(step, moved, 0.01f) << "move " << moves;
      // The distance can shrink by a full step only if the whole move points at the goal; a detour
      // would leave more.
      EXPECT_NEAR(left - step, own.localTarget.distance(goal), 0.01f) << "straight toward the goal";
    }
  }
  EXPECT_GT(moves, 3) << "the test starts far enough away";
  EXPECT_EQ(goal.x, own.localTarget.x);
  EXPECT_EQ(goal.y, own.localTarget.y);
  EXPECT_EQ(50, own.pointerOffsetY);
  liftFingers();
}

}  // namespace
