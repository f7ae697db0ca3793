// The story stacks as in-game overlays in a session: the scenes of a type from the scene table,
// played in order on each client with their music, skipped by a release, closed by Escape or by
// their end; the chat entry holding the keys; and a solo game's story states playing their stacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "effects/OverlayStack.h"
#include "effects/OverlayStackCalls.h"
#include "effects/cutscene/ContextCutscene.h"
#include "effects/cutscene/CutsceneScript.h"
#include "net/NetRole.h"
#include "platform/InputTypes.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafAudio.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "support/FatalText.h"
#include "support/ScopedSceneRow.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// What the test scenes did, on which machine, in order.
struct SceneEvent {
  // The machine is known by its address only; eventsOn compares it and never follows it.
  NetRole* role;
  std::string what;
};
// All machines of a session run in this process and write to this one list, which outlives each
// test. SetUp empties it, otherwise a test would see the events of the one before.
std::vector<SceneEvent>& sceneEvents() {
  static std::vector<SceneEvent> events;
  return events;
}

// Scripts with nothing but an end cue, so a scene's length is the only thing that varies. Scenes
// keep a pointer to their script, so these must outlive every scene.
const CutsceneScript halfSecond(u"HalfSecondScene", {CutsceneScript::end(0.5)});
const CutsceneScript oneSecond(u"OneSecondScene", {CutsceneScript::end(1.0)});
const CutsceneScript halfMinute(u"HalfMinuteScene", {CutsceneScript::end(30.0)});

// A real cutscene that also logs its start and end, so the tests can read the order of scenes on
// each machine from sceneEvents.
class TestScene : public ContextCutscene {
 public:
  TestScene(std::string name, const char16_t* musicName, const CutsceneScript* cues) : name(std::move(name)) {
    music = findSoundStream(musicName);
    script = cues;
  }
  void onActivate(bool bFirst) override {
    // The event is noted before the base class acts, so it precedes whatever the base call may set
    // off.
    note("started");
    ContextCutscene::onActivate(bFirst);
  }
  void onDeactivate(bool bFinal) override {
    note("ended");
    ContextCutscene::onDeactivate(bFinal);
  }
  // THEROLE is read at the moment of the event, which credits it to the machine being run just
  // then.
  void note(const char* what) { sceneEvents().push_back({THEROLE, name + " " + what}); }
  std::string name;
};

// The type goes into the name, so an event such as "map 3 started" also proves that the stack
// handed its type to the factory.
ContextCutscene* makeMap(std::int32_t type) {
  return new TestScene("map " + std::to_string(type), u"musicTheme", &oneSecond);
}
ContextCutscene* makeScene(std::int32_t) { return new TestScene("scene", u"musicYolk", &halfSecond); }
ContextCutscene* makeLongScene(std::int32_t) { return new TestScene("long", u"musicTheme", &halfMinute); }

class OverlayStackTest : public SessionHarness {
 protected:
  // Set in the constructor so that it already holds when SessionHarness::SetUp runs.
  OverlayStackTest() { bRecordingStories = false; }
  void SetUp() override {
    SessionHarness::SetUp();
    sceneEvents().clear();
  }

  // The server opens a stack of the type, as the game controller does.
  void openStack(std::int32_t type) {
    onServer([&] {
      Context* stack = StoryOverlay::create();
      ASSERT_NE(nullptr, xafCast<OverlayStack>(stack));
      server().registerObject(stack, 0);
      dynamic_cast<StoryOverlay*>(stack)->setType(type);
      stack->rpcPostReplicate();
      stack->rpcPostConstruct();
      root(server())->setContextOverlay(stack);
    });
  }
  OverlayStack* stackOn(NetRole& role) { return xafCast<OverlayStack>(root(role)->contextOverlay); }
  // Looks at the server as well as the clients: one overlay left on any machine makes this false.
  bool closedEverywhere() {
    const std::vector<NetRole*> all = machines();
    return std::none_of(all.begin(), all.end(), [&](NetRole* role) { return root(*role)->contextOverlay; });
  }
  std::vector<std::string> eventsOn(NetRole& role) {
    std::vector<std::string> seen;
    for (const SceneEvent& event : sceneEvents())
      if (event.role == &role) seen.push_back(event.what);
    return seen;
  }
  SoundStream* currentMusic() { return xaf->pXafAudio->pCurrentMusic; }
  // 0x80 is the bit DirectInput sets for a key that is down.
  void hold(int code, bool bDown) { input->keys[static_cast<std::size_t>(code)] = bDown ? 0x80 : 0; }
  // The key is down for one frame and up for the next, so code that waits for the press and code
  // that waits for the release both get their turn.
  void press(int code) {
    hold(code, true);
    frame();
    hold(code, false);
    frame();
  }
  // A stack of the type open on the client, its first scene started.
  void openOn(Client& client, std::int32_t type) {
    openStack(type);
    ASSERT_TRUE(runUntil([&] { return stackOn(client) && !eventsOn(client).empty(); }, 30));
  }
};

TEST_F(OverlayStackTest, TypeThreePlaysItsTwoScenesInOrderWithTheirMusicAndCloses) {
  ScopedSceneRow row(3, {&makeMap, &makeScene});
  Client& ann = join(u"Ann");
  openOn(ann, 3);
  EXPECT_EQ(musicOf(u"musicTheme"), currentMusic());
  int frames = 0;
  // The comma expression counts the calls until the third event, "scene started". At 60 frames a
  // second the one-second map should take about 60; the margin of 2 covers frames spent before
  // counting began.
  ASSERT_TRUE(runUntil([&] { return ++frames, eventsOn(ann).size() == 3; }, 120));
  EXPECT_NEAR(60, frames, 2) << "the map plays its second";
  EXPECT_EQ(musicOf(u"musicYolk"), currentMusic());
  ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 60));
  EXPECT_EQ((std::vector<std::string>{"map 3 started", "map 3 ended", "scene started", "scene ended"}), eventsOn(ann));
  EXPECT_TRUE(eventsOn(server()).empty()) << "the server plays nothing";
  EXPECT_EQ(nullptr, currentMusic()) << "the music fades out as the stack closes";
}

TEST_F(OverlayStackTest, AFireReleaseSkipsASceneAndEscapeClosesTheWholeStack) {
  ScopedSceneRow row(5, {&makeLongScene, &makeLongScene, &makeLongScene});
  Client& ann = join(u"Ann");
  openOn(ann, 5);
  frames(12);
  const int fire = global->gameConfiguration->keyFire[0];
  hold(fire, true);
  frame();
  EXPECT_EQ(1u, eventsOn(ann).size()) << "the press does not skip";
  hold(fire, false);
  frame();
  // The release ends the first scene and starts the second within the same frame.
  EXPECT_EQ((std::vector<std::string>{"long started", "long ended", "long started"}), eventsOn(ann));
  frames(12);
  press(platform::DIK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 6));
  EXPECT_EQ((std::vector<std::string>{"long started", "long ended", "long started", "long ended"}), eventsOn(ann))
      << "the scene that plays ends; the third never starts";
}

TEST_F(OverlayStackTest, WhileTheChatEntryIsOpenNeitherFireNorEscapeActsOnTheStack) {
  ScopedSceneRow row(5, {&makeLongScene, &makeLongScene});
  Client& ann = join(u"Ann");
  openOn(ann, 5);
  frames(12);
  press(platform::DIK_T);
  ASSERT_NE(nullptr, root(ann)->chatEntry);
  press(global->gameConfiguration->keyFire[0]);
  // Escape types its character as it goes down, which closes the chat entry only.
  hold(platform::DIK_ESCAPE, true);
  // Key state and typed characters reach the game separately, so a real Escape has to be imitated
  // through both.
  xaf->pXafInput->charTyped(u'\x1b');
  frame();
  hold(platform::DIK_ESCAPE, false);
  // Twelve frames are twice what the stack is given to close after Escape in the test above, so an
  // Escape that got through would show by now.
  frames(12);
  EXPECT_EQ(nullptr, root(ann)->chatEntry);
  ASSERT_NE(nullptr, stackOn(server()));
  EXPECT_EQ(std::vector<std::string>{"long started"}, eventsOn(ann));
}

TEST_F(OverlayStackTest, AnEmptyTypeClosesAtOnce) {
  ScopedSceneRow empty(14, {});
  join(u"Ann");
  openStack(14);
  // The stack does exist at first, even with no scenes; it closes in the frames that follow.
  EXPECT_NE(nullptr, stackOn(server()));
  ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 12));
}

TEST_F(OverlayStackTest, AnUnknownTypeIsFatalFromTheProgramAndMalformedFromAPeer) {
  ScopedSceneRow row(5, {&makeLongScene});
  Client& ann = join(u"Ann");
  openOn(ann, 5);
  OverlayStack* onServer = stackOn(server());
  // One below type 1 and one above type 14, both of which other tests here open.
  for (const std::int32_t type : {0, 15}) {
    SCOPED_TRACE(type);
    EXPECT_NE(std::string::npos,
              fatalText([&] { asRole(server(), [&] { onServer->setType(type); }); }).find("Unknown overlay stack"));
    const std::int32_t before = ann.malformedPackets;
    // Sending the call directly goes round setType's own check on the server, so the bad number
    // really reaches the client. The client must count exactly one malformed packet and keep type
    // 5.
    asRole(server(), [&] { OverlayStackSetTypeRpc(onServer, type).send(); });
    frames(6);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(5, stackOn(ann)->type);
  }
}

// A solo game opens its story through the game's own stack, which its client (joining while it is
// open) plays; the game goes on once it has closed.
class SoloStoryTest : public OverlayStackTest {
 protected:
  SoloStoryTest() {
    options.gameType = NetRole::GAME_LOCAL;
    bStoryStates = true;
  }
};

TEST_F(SoloStoryTest, TheOpeningStoryPlaysItsScenesAndTheGameGoesOn) {
  ScopedSceneRow opening(1, {&makeMap, &makeScene});
  // The session was already set up before the row above was put in place, so it is started again
  // to open its story with the test's scenes.
  restartSession();
  Client& ann = join(u"Ann");
  ASSERT_NE(nullptr, stackOn(ann));
  EXPECT_EQ(GameController::STATE_NEW_GAME, controller(server())->state);
  // The two scenes last 1.5 s together; the limit of five seconds leaves room for the stack to
  // close and the state to change.
  ASSERT_TRUE(runUntil([&] { return controller(server())->state == GameController::STATE_ARRIVAL; }, 60 * 5));
  EXPECT_EQ((std::vector<std::string>{"map 1 started", "map 1 ended", "scene started", "scene ended"}), eventsOn(ann));
  EXPECT_TRUE(closedEverywhere());
}

}  // namespace
