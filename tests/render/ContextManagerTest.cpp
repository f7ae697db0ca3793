/*
 * Runs the stack of screens turn by turn and compares the events the screens record with the
 * expected order of activation, deactivation and deletion. A test pushes screens, sets flags such
 * as bFinished on them and takes a turn, in which the manager clears finished screens off the top
 * and activates what is then on top. Where the manager needs a message box, a pointer or an
 * overlay, some tests supply their own through a seam. A removed screen may be deleted, so its
 * fields are read before that turn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/InputTypes.h"
#include "render/Renderable.h"
#include "render/ScreenRegistry.h"
#include "render/ScreenTransition.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TouchContact.h"
#include "support/FatalText.h"
#include "support/RootContextTestSupport.h"

using namespace roottest;
using Events = std::vector<std::string>;

namespace {

// A confirmation box that keeps what it was asked and answers when told.
struct TestBox : RecordingScreen {
  TestBox() : RecordingScreen("box") { bAutoDelete = true; }
  // Once a test has set answer, the next tick writes it through the result pointer and finishes
  // the box. The box therefore stays on the stack until the turn after.
  void tickContents(double time, double dt) override {
    RecordingScreen::tickContents(time, dt);
    if (answer >= 0 && result) {
      *result = answer;
      bFinished = true;
    }
  }
  std::int32_t* result = nullptr;
  // -1 means not answered yet; 0 is yes and 1 is no.
  std::int32_t answer = -1;
  UString title, text, button1, button2;
};
// The box is deleted when it leaves the stack, so its fields may be used only while it is there.
TestBox* lastBox = nullptr;

// Starts the result at -1, so an answer left from an earlier box is not taken for this one's.
Context* makeTestBox(const UString& title, const UString& text, const UString& button1, const UString& button2,
                     std::int32_t* result) {
  auto* box = new TestBox;
  box->title = title;
  box->text = text;
  box->button1 = button1;
  box->button2 = button2;
  box->result = result;
  *result = -1;
  return lastBox = box;
}

// Layer elements that count their draws.
int pointerDraws = 0;
int overlayDraws = 0;
struct CountedPointer : Renderable {
  void render() override { ++pointerDraws; }
};
struct CountedTransition : ScreenTransition {
  void render() override { ++overlayDraws; }
};
Renderable* makePointer() { return new CountedPointer; }
ScreenTransition* makeTransition() { return new CountedTransition; }

class ContextManagerTest : public RootContextTest {};

TEST_F(ContextManagerTest, AScreenPushedAndFinishedInOneTurnIsRemovedUnactivatedButStillDeactivated) {
  pushScreen("A");
  turn();
  events().clear();
  RecordingScreen* b = pushScreen("B");
  b->bFinished = true;
  turn();
  // Its removal clears the active screen, so the one beneath is activated again.
  EXPECT_EQ((Events{"B deactivate final", "B deleted", "A activate again"}), events());
  EXPECT_FALSE(root->bQuit);
}

TEST_F(ContextManagerTest, ACoveredScreenIsDeactivatedBeforeTheNewTopIsActivated) {
  RecordingScreen* a = pushScreen("A");
  turn();
  RecordingScreen* b = pushScreen("B");
  turn();
  EXPECT_EQ((Events{"A activate first", "A deactivate covered", "B activate first"}), events());
  EXPECT_EQ(b, root->topContext);
  EXPECT_EQ(b, root->activeContext);
  // Only the top is ticked: A's clock stands still.
  const int ticksOfA = a->ticks;
  const double timeOfA = a->time;
  turn();
  EXPECT_EQ(ticksOfA, a->ticks);
  EXPECT_EQ(timeOfA, a->time);
  EXPECT_EQ(2, b->ticks);
}

TEST_F(ContextManagerTest, TwoFinishedScreensGoInOneTickUpperFirstAndTheOneBeneathIsActivatedThen) {
  pushScreen("A");
  turn();
  RecordingScreen* b = pushScreen("B");
  turn();
  RecordingScreen* c = pushScreen("C");
  turn();
  events().clear();
  b->bFinished = true;
  c->bFinished = true;
  turn();
  // B is finished too when C's removal uncovers it, so it goes without being activated in between.
  EXPECT_EQ((Events{"C deactivate final", "C deleted", "B deactivate final", "B deleted", "A activate again"}),
            events());
}

TEST_F(ContextManagerTest, AFinishedScreenBelowTheTopStaysUntilItComesToTheTop) {
  RecordingScreen* a = pushScreen("A");
  turn();
  pushScreen("B");
  turn();
  a->bFinished = true;
  turn();
  // Removal stops at the first unfinished screen, so A waits beneath B although it is finished.
  EXPECT_EQ(a, root->getTop()->prev);
  events().clear();
  root->getTop()->bFinished = true;
  // With B gone A is the top and goes in the same turn, which empties the stack and so quits.
  turn();
  EXPECT_EQ((Events{"B deactivate final", "B deleted", "A deactivate final", "A deleted"}), events());
  EXPECT_TRUE(root->bQuit);
}

TEST_F(ContextManagerTest, AnEmptyStackQuitsAndDrawsNothing) {
  EXPECT_FALSE(root->bQuit);
  turn();
  EXPECT_TRUE(root->bQuit);
  EXPECT_TRUE(globals->isQuitRequested());
  device->clearRecords();
  root->draw();
  EXPECT_TRUE(device->draws().empty());
}

TEST_F(ContextManagerTest, EscapeClosesAClosableScreenAndIsIgnoredOnOthers) {
  RecordingScreen* a = pushScreen("A");
  a->bClosable = false;
  turn();
  turn({platform::DIK_ESCAPE});
  EXPECT_FALSE(a->bFinished);
  a->bClosable = true;
  turn();
  turn({platform::DIK_ESCAPE});
  EXPECT_TRUE(a->bFinished);
  // Held, Escape is no new press.
  turn({platform::DIK_ESCAPE});
  EXPECT_TRUE(root->bQuit);
}

TEST_F(ContextManagerTest, EscapeWithConfirmationRunsOverThreeTurnsAndNoOnlyRemovesTheBox) {
  FilledSeam<MessageBoxSeam> boxes(&makeTestBox);
  // Z keeps the stack from running empty when A goes. A covers it before its first turn, so its
  // first activation comes only at the very end.
  RecordingScreen* below = pushScreen("Z");
  RecordingScreen* a = pushScreen("A");
  a->bConfirmExit = true;
  turn();

  // "No": the box goes, the screen stays and is active again.
  turn({platform::DIK_ESCAPE});
  ASSERT_NE(nullptr, lastBox);
  EXPECT_EQ(lastBox, root->getTop());
  EXPECT_EQ(u"", lastBox->title);
  EXPECT_EQ(u"0.443", lastBox->text);
  EXPECT_EQ(u"0.444", lastBox->button1);
  EXPECT_EQ(u"0.445", lastBox->button2);
  lastBox->answer = 1;
  turn();
  EXPECT_EQ(1, root->confirmResult);
  EXPECT_FALSE(a->bFinished);
  turn();
  EXPECT_EQ(a, root->topContext);
  // "No" is left standing here; making the next box sets it back to -1.
  EXPECT_EQ(1, root->confirmResult);

  // "Yes": turn 1 pushes the box, turn 2 answers and marks the screen beneath it, turn 3 removes both.
  events().clear();
  turn({platform::DIK_ESCAPE});
  EXPECT_EQ(-1, root->confirmResult);
  lastBox->answer = 0;
  // The box writes 0 in its tick, and in the same turn A is marked finished and the answer is
  // taken back to -1. Both stay on the stack until the next turn.
  turn();
  EXPECT_TRUE(a->bFinished);
  EXPECT_EQ(-1, root->confirmResult);
  turn();
  EXPECT_EQ((Events{"A deactivate covered", "box activate first", "box deactivate final", "box deleted",
                    "A deactivate final", "A deleted", "Z activate first"}),
            events());
  EXPECT_EQ(below, root->topContext);
}

TEST_F(ContextManagerTest, AScreenWithNothingRegisteredForItIsAFatalErrorNamingIt) {
  // The program registers every screen it asks for; empty the registry's entries for this test.
  FilledSeam<NetManagerScreenSeam> noNetManager(nullptr);
  FilledSeam<MessageBoxSeam> noBox(nullptr);
  // Filling returns the entry it replaces, which is kept so that it can be put back after the
  // check.
  const ScreenRegistry::Factory career = ScreenRegistry::fill(ScreenRegistry::CAREER, nullptr);
  EXPECT_THAT(fatalText([] { ScreenRegistry::create(ScreenRegistry::CAREER); }),
              testing::StartsWith("Error: No screen is registered under the name 'ContextCareer'.\n"));
  ScreenRegistry::fill(ScreenRegistry::CAREER, career);
  EXPECT_THAT(fatalText([] { ScreenRegistry::createNetManager(0, false, false); }),
              testing::StartsWith("Error: No screen is registered under the name 'ContextNetManager'.\n"));
  // The exit confirmation of a screen that asks first.
  RecordingScreen* a = pushScreen("A");
  a->bConfirmExit = true;
  turn();
  EXPECT_THAT(fatalText([this] { turn({platform::DIK_ESCAPE}); }),
              testing::StartsWith("Error: No screen is registered under the name 'ContextMessageBox'.\n"));
}

TEST_F(ContextManagerTest, SkippableScreensEndOnEitherPlayersFireKeyOrButtonOnly) {
  const GameConfiguration& options = *globals->gameConfiguration;
  // Keeps the stack from running empty between the cases, which would make the manager quit.
  pushScreen("base");
  struct Case {
    std::int32_t code;
    bool bSkips;
  };
  const Case cases[] = {{options.keyFire[0], true},      {options.keyFire[1], true},
                        {options.joystickFire[0], true}, {options.joystickFire[1], true},
                        {options.keyMissile[0], false},  {platform::DIK_A, false}};
  for (const Case& c : cases) {
    RecordingScreen* screen = pushScreen("S");
    screen->bSkippable = true;
    turn();
    turn({c.code});
    EXPECT_EQ(c.bSkips, screen->bFinished) << c.code;
    // Set by hand for the cases that do not skip, so that each case starts with a new screen
    // directly on the base.
    screen->bFinished = true;
    turn();
  }
  // Any pointer contact pressed in the turn skips too.
  RecordingScreen* touched = pushScreen("S");
  touched->bSkippable = true;
  turn();
  auto* contact = new TouchContact(*input);
  input->contactRoot.addChild(contact);
  turn();
  EXPECT_FALSE(touched->bFinished);
  contact->bPressed = 1;
  turn();
  EXPECT_TRUE(touched->bFinished);
  delete contact;
  turn();

  // A screen that is not skippable ignores them.
  RecordingScreen* screen = pushScreen("T");
  turn();
  turn({options.keyFire[0]});
  EXPECT_FALSE(screen->bFinished);
}

TEST_F(ContextManagerTest, ANewTopClearsTheTransition) {
  pushScreen("A");
  turn();
  // A turn with the same top keeps the target; only the push of B sets it back to 0.
  root->transitionOverlay->target = 1.0f;
  turn();
  EXPECT_FLOAT_EQ(1.0f, root->transitionOverlay->target);
  pushScreen("B");
  turn();
  EXPECT_FLOAT_EQ(0.0f, root->transitionOverlay->target);
}

TEST(ScreenTransition, ProgressFollowsTheTargetAtOneUnitPerSecondWithoutPassingIt) {
  ScreenTransition transition;
  struct Step {
    float target;
    double dt;
    float progress;
  };
  // The steps share one transition, each starting where the last ended. Progress moves by at most
  // dt: 0.25 + 0.5 = 0.75, then 1.25 is held at 1. Going down, 1 - 0.1 = 0.9, and a whole second
  // more stops at the target, 0.5.
  const Step steps[] = {{0.0f, 0.5, 0.0f}, {1.0f, 0.25, 0.25f}, {1.0f, 0.5, 0.75f}, {1.0f, 0.5, 1.0f},
                        {0.5f, 0.1, 0.9f}, {0.5f, 1.0, 0.5f},   {0.0f, 0.2, 0.3f}};
  for (const Step& step : steps) {
    transition.target = step.target;
    transition.tick(0.0, step.dt);
    EXPECT_FLOAT_EQ(step.progress, transition.progress) << step.target << " " << step.dt;
  }
}

TEST_F(ContextManagerTest, AnInactiveWindowHidesThePointerButNotTheOverlay) {
  // The layers are made with the root context: one made after the seams are filled.
  FilledSeam<MousePointerSeam> pointer(&makePointer);
  FilledSeam<ScreenTransitionSeam> transition(&makeTransition);
  delete globals->contextManager;
  root = globals->contextManager = new ContextManager;
  RecordingScreen* a = pushScreen("A");
  turn();

  struct Case {
    bool bWindowActive;
    bool bShowPointer;
    int pointerDraws;
  };
  // The pointer needs both flags; the overlay is drawn once whatever they are.
  for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
    engine->bWindowActive = c.bWindowActive;
    a->bShowPointer = c.bShowPointer;
    pointerDraws = overlayDraws = 0;
    root->draw();
    EXPECT_EQ(c.pointerDraws, pointerDraws) << c.bWindowActive << c.bShowPointer;
    EXPECT_EQ(1, overlayDraws) << c.bWindowActive << c.bShowPointer;
  }
}

TEST_F(ContextManagerTest, TheFrameRateOnDisplayChangesAtMostEightTimesASecond) {
  globals->gameConfiguration->bShowFps = true;
  pushScreen("A");
  turn();
  std::set<float> shown;
  int changes = 0;
  float last = -1.0f;
  for (int frame = 0; frame < 100; ++frame) {
    // A new rate in each frame makes each refresh visible as a change. A hundred turns of 0.01
    // make one second, or eight spans of an eighth.
    engine->measuredFps = 50.0 + frame;
    turn({}, 0.01);
    root->draw();
    if (root->shownFps != last) ++changes;
    last = root->shownFps;
  }
  EXPECT_GE(changes, 7);
  EXPECT_LE(changes, 8);

  // A screen that hides it stops the refresh.
  root->getTop()->bHideFrameRate = true;
  engine->measuredFps = 1.0;
  // Half a second is well past the next refresh, so the old rate stays only because of the flag.
  turn({}, 0.5);
  root->draw();
  EXPECT_NE(1.0f, root->shownFps);
}

TEST_F(ContextManagerTest, PickingLooksOnlyInTheTopScreen) {
  // Claims to be under the pointer wherever that is, so only the reach of the search decides
  // whether it is found.
  struct UnderPointer : XafBase {
    bool isUnderPointer() override { return true; }
  };
  std::int32_t n = 0;
  EXPECT_EQ(nullptr, root->pickNth(n));
  RecordingScreen* a = pushScreen("A");
  auto* inA = new UnderPointer;
  a->addChild(inA);
  RecordingScreen* b = pushScreen("B");
  turn();
  n = 0;
  // The element in A would answer yes, but A is covered and B has nothing in it yet.
  EXPECT_EQ(nullptr, root->pickNth(n));
  auto* inB = new UnderPointer;
  b->addChild(inB);
  n = 0;
  EXPECT_EQ(inB, root->pickNth(n));
}

TEST_F(ContextManagerTest, DestructionDeletesTheStacksOwnScreensAndLeavesTheOthersToTheirOwners) {
  // A local variable, so the manager must let go of it without deleting it. The null parent at the
  // end shows that it was detached.
  RecordingScreen owned("kept");
  root->push(&owned);
  pushScreen("A");
  turn();
  events().clear();
  delete globals->contextManager;
  globals->contextManager = nullptr;
  EXPECT_EQ((Events{"A deleted"}), events());
  EXPECT_EQ(nullptr, owned.parent);
}

}  // namespace
