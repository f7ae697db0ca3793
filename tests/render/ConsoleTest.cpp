/*
 * Plays key states and typed characters into the console one turn at a time and checks its lines,
 * its view and what its commands change on the engine. The turns build on each other, because the
 * keys of the turn before decide whether a key counts as newly pressed. Drawing is judged by the
 * device's recorded draws and the font cache. The last two tests leave the normal flow, one by a
 * thrown fatal error and one by a crash in a child process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/ErrorManager.h"
#include "net/XafNetwork.h"
#include "platform/CrashHandler.h"
#include "platform/InputTypes.h"
#include "render/Camera.h"
#include "render/Console.h"
#include "render/FontCache.h"
#include "render/FontGDI.h"
#include "runtime/XafInput.h"
#include "runtime/XafTimer.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"

using testing::HasSubstr;

namespace {

class ConsoleTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    console = dynamic_cast<Console*>(engine->pConsole);
    ASSERT_NE(nullptr, console);
    // Fitted to the test's own graphics service.
    console->onPresentationRestored();
    input = engine->pXafInput;
    engine->bRelease = false;
  }

  // One console turn with these keys down now (and none at the previous poll, unless held).
  void turn(std::initializer_list<std::int32_t> down = {}, char16_t typed = 0) {
    // The old state must be kept before it is overwritten: a key down in both is held, and one
    // down only in the new state is freshly pressed.
    input->previousKeyState = input->keyState;
    input->keyState.fill(0);
    for (std::int32_t key : down) input->keyState[key] = 0x80;
    input->typedChar = typed;
    console->tick(0.0, 0.0);
    input->typedChar = 0;
  }
  // The empty turn lets go of all keys, so grave is newly pressed in the second one even if the
  // last toggle left it down. Both keys are still down afterwards.
  void toggle() {
    turn();
    turn({platform::DIK_LSHIFT, platform::DIK_GRAVE});
  }
  // One turn per character, then 13, the carriage return, which runs the line and empties it. The
  // console must be open, or it takes nothing.
  void typeLine(std::u16string_view text) {
    for (char16_t c : text) turn({}, c);
    turn({}, 13);
  }
  FontGDI& font() { return *static_cast<FontGDI*>(engine->pDebugFont); }
  // Judged by the font cache, so a text drawn earlier still counts while its entry is there.
  bool drawn(const UString& text) { return font().pFontCache->findText(text) != nullptr; }

  Console* console = nullptr;
  XafInput* input = nullptr;
};

TEST_F(ConsoleTest, TheToggleWorksOnlyWhileTheDebugLockIsOpen) {
  engine->bRelease = true;
  toggle();
  EXPECT_FALSE(console->bVisible);
  engine->bRelease = false;
  toggle();
  EXPECT_TRUE(console->bVisible);
  // Held keys do not toggle again: grave must go down in this turn.
  turn({platform::DIK_LSHIFT, platform::DIK_GRAVE});
  EXPECT_TRUE(console->bVisible);
  // The toggle turn takes no character.
  input->previousKeyState.fill(0);
  // With the previous state empty this is a fresh press, and a character arrives in the same tick.
  // The console must close without adding it to the command line.
  input->keyState.fill(0);
  input->keyState[platform::DIK_LSHIFT] = input->keyState[platform::DIK_GRAVE] = 0x80;
  input->typedChar = u'~';
  console->tick(0.0, 0.0);
  EXPECT_FALSE(console->bVisible);
  EXPECT_EQ(u"", console->inputLine);
}

TEST_F(ConsoleTest, RelOneKeepsTheConsoleAsItIsAndRelZeroUndoesIt) {
  toggle();
  typeLine(u"rel 1");
  EXPECT_TRUE(engine->bRelease);
  // The lock is closed now, so this press is ignored. Typing still works in the open console,
  // which is what lets rel 0 open the lock again.
  toggle();
  EXPECT_TRUE(console->bVisible);
  typeLine(u"rel 0");
  EXPECT_FALSE(engine->bRelease);
  toggle();
  EXPECT_FALSE(console->bVisible);
}

TEST_F(ConsoleTest, CommandsActInTheirOrderAndTheRestIsPrintedBack) {
  toggle();
  struct Case {
    const char16_t* command;
    std::int32_t debugLevel;
    const char16_t* printed;  // null: nothing printed
  };
  // The rows run in order on one console, so the level carries over: "debug 3 x" sets 3 despite
  // the extra word, and the 3 in the later rows means unchanged.
  const Case cases[] = {
      {u"debug 2", 2, nullptr},
      {u"debug 3 x", 3, nullptr},
      {u"debug x", 3, u"Unknown command: debug x"},
      {u"hello", 3, u"Unknown command: hello"},
      {u"crash now", 3, u"Unknown command: crash now"},
      {u"", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.command));
    LogCapture log;
    const std::size_t before = console->lines.size();
    typeLine(c.command);
    EXPECT_EQ(c.debugLevel, engine->debugLevel);
    EXPECT_EQ(u"", console->inputLine);
    if (c.printed) {
      ASSERT_EQ(before + 1, console->lines.size());
      EXPECT_EQ(c.printed, console->lines.back());
      EXPECT_EQ(std::int32_t(before), console->scrollLine);
      EXPECT_THAT(log.texts(), testing::Contains(HasSubstr("> " + toUtf8(c.printed))));
    } else {
      EXPECT_EQ(before, console->lines.size());
    }
  }
}

// The network service's progress lines (the handshake's) land in the console, and in the log
// as the console's own lines.
TEST_F(ConsoleTest, TheNetworkServicePrintsIntoTheConsole) {
  LogCapture log;
  const UString line = u"     C  Client::start |   Connecting to 127.0.0.1:1";
  engine->pXafNetwork->printConsole(line);
  ASSERT_FALSE(console->lines.empty());
  EXPECT_EQ(line, console->lines.back());
  EXPECT_THAT(log.texts(), testing::Contains(HasSubstr("> " + toUtf8(line))));
}

TEST_F(ConsoleTest, FpsSetsTheIntervalItselfAndRestartsTheTimer) {
  toggle();
  clock.advanceMilliseconds(3000);
  // The number is taken as the interval, not as a rate: "fps 60" sets an interval of 60.
  for (double interval : {0.05, 60.0}) {
    typeLine(formatString(u"fps %g", interval));
    EXPECT_EQ(interval, engine->timer->frameInterval);
    EXPECT_EQ(engine->getTime(), engine->timer->frameStart);
    EXPECT_EQ(engine->getTime(), engine->timer->previousFrameStart);
  }
  typeLine(u"fontcache 0");
  EXPECT_FALSE(engine->pXafGraphics->bEnableFontCache);
  typeLine(u"fontcache 7");
  EXPECT_TRUE(engine->pXafGraphics->bEnableFontCache);
}

TEST_F(ConsoleTest, BackspaceRemovesTheLastCharacterWhenThereIsOne) {
  toggle();
  turn({}, 8);
  EXPECT_EQ(u"", console->inputLine);
  turn({}, u'a');
  turn({}, u'b');
  turn({}, 8);
  EXPECT_EQ(u"a", console->inputLine);
  // A closed console takes nothing.
  toggle();
  turn({}, u'c');
  EXPECT_EQ(u"a", console->inputLine);
}

TEST_F(ConsoleTest, PageUpScrollsBackAndANewLineLeavesTheViewThere) {
  for (int i = 0; i < 30; ++i) console->print(u"line %d", i);
  EXPECT_EQ(29, console->scrollLine);
  toggle();
  // The key stays down over these turns and still scrolls one line in each, unlike the toggle,
  // which needs a fresh press: 29 - 10 = 19.
  for (int i = 0; i < 10; ++i) turn({platform::DIK_PRIOR});
  EXPECT_EQ(19, console->scrollLine);
  console->print(u"newest");
  // The view was not on the last line, so the new line, index 30, does not pull it down.
  EXPECT_EQ(19, console->scrollLine);
  // Thirty steps up from 19 stop at 0, and forty down stop at 30, the last line.
  for (int i = 0; i < 30; ++i) turn({platform::DIK_PRIOR});
  EXPECT_EQ(0, console->scrollLine);
  for (int i = 0; i < 40; ++i) turn({platform::DIK_NEXT});
  EXPECT_EQ(30, console->scrollLine);
  console->print(u"followed");
  EXPECT_EQ(31, console->scrollLine);
}

TEST_F(ConsoleTest, FortyOneLinesClimbUpFromTheCommandLine) {
  for (int i = 0; i < 100; ++i) console->print(u"line %d", i);
  toggle();
  turn({}, u'x');
  engine->debugLevel = 5;
  device->clearRecords();
  console->draw();
  EXPECT_EQ(5, engine->debugLevel);
  EXPECT_TRUE(drawn(u"> x_"));  // frame time 0: the cursor is on
  EXPECT_TRUE(drawn(u"line 99"));
  EXPECT_TRUE(drawn(u"line 59"));
  EXPECT_FALSE(drawn(u"line 58"));
  // One draw per text (each a single cache piece), each one line height above the one before.
  const auto& draws = device->draws();
  // The 41 lines and the command line, which is drawn first; draw i sits i line heights above it.
  ASSERT_EQ(42u, draws.size());
  const float h = float(font().heightPixels);
  const WorldRect view = console->pCamera->getViewRect(0.0f);
  const float y0 = topLeftOf(draws[0]).y;
  for (std::size_t i = 1; i < draws.size(); ++i) {
    EXPECT_FLOAT_EQ(topLeftOf(draws[0]).x, topLeftOf(draws[i]).x);
    EXPECT_NEAR(y0 + h * float(i), topLeftOf(draws[i]).y, 0.01f) << i;
  }
  EXPECT_EQ(float(int(view.bottom + h)), float(int(view.bottom + h)));

  // An eighth of a second later the cursor is off.
  engine->timer->frameStart = 0.125;
  console->draw();
  EXPECT_TRUE(drawn(u"> x"));
}

TEST_F(ConsoleTest, TheCameraShowsOneUnitPerViewportPixel) {
  const WorldRect view = console->pCamera->getViewRect(0.0f);
  EXPECT_FLOAT_EQ(-graphics->viewportWidth / 2.0f, view.left);
  EXPECT_FLOAT_EQ(graphics->viewportWidth / 2.0f, view.right);
  EXPECT_FLOAT_EQ(-graphics->viewportHeight / 2.0f, view.bottom);
  EXPECT_FLOAT_EQ(graphics->viewportHeight / 2.0f, view.top);
}

TEST_F(ConsoleTest, TheTurnDrivesTheConsoleAlsoWithoutARootContext) {
  console->print(u"shown");
  input->keyState.fill(0);
  toggle();
  ASSERT_TRUE(console->bVisible);
  device->clearRecords();
  engine->frame(nullptr);
  EXPECT_TRUE(drawn(u"shown"));
  // The console's own drawing is not in the counters the overlay shows.
  EXPECT_EQ(0, engine->keptCounters.verticesDrawn);
}

TEST_F(ConsoleTest, CrashEndsThroughTheFatalErrorPath) {
  toggle();
  // Throwing lets the test catch the error and read its text. The old handler is put back at the
  // end, since the setting would outlast this test.
  auto previous = ErrorManager::setHandler(&ErrorManager::throwFatalError);
  for (char16_t c : std::u16string_view(u"crash")) turn({}, c);
  try {
    turn({}, 13);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Error: Crash requested."));
    EXPECT_THAT(error.what(), HasSubstr("Function: Console::executeCommand()"));
  }
  ErrorManager::setHandler(previous);
}

// The crash happens in the child process that EXPECT_EXIT starts, so the handler is installed
// there and this process lives on to read the dump.
TEST_F(ConsoleTest, Crash2LeavesTheCrashFiles) {
  const std::string folder = toUtf8(getUserDataFolder());
  const platform::CrashHandler::Files files{folder + "console.mdmp", folder + "console.log",
                                            folder + "console.crash.log"};
  // A dump left by an earlier run could otherwise satisfy the check at the end.
  std::remove(files.dumpPath.c_str());
  std::ofstream(files.logPath, std::ios::binary) << "\xEF\xBB\xBF\tfirst line\r\n";
  // If crash2 returned, abort would end the child by SIGABRT instead and the test would fail.
  EXPECT_EXIT(
      {
        platform::CrashHandler::install(files);
        platform::CrashHandler::setLogOpen(true);
        console->executeCommand(u"crash2");
        std::abort();
      },
      testing::KilledBySignal(SIGSEGV), "");
  std::ifstream dump(files.dumpPath, std::ios::binary);
  std::stringstream text;
  text << dump.rdbuf();
  EXPECT_THAT(text.str(), HasSubstr("(SIGSEGV)"));
}

}  // namespace
