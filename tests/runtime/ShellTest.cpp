/*
 * Drives the shell one pass at a time or through its whole loop, against a fake window, a fake
 * clock and fake globals. The window and the globals append to one shared list of events, so a
 * test can compare the order in which they are closed and deleted. A pass builds the engine and
 * the globals once the window is in front, and a close message, a quit flag or a restart request
 * takes them down again.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include "core/PlatformUtils.h"

#include "platform/Clock.h"
#include "platform/CloseRequestSignals.h"
#include "runtime/AppGlobals.h"
#include "runtime/Shell.h"
#include "runtime/ShellWindow.h"
#include "runtime/TurnContext.h"
#include "support/LogCapture.h"

namespace {

using platform::WindowMessage;

// A window whose queue and focus the test controls, writing down what happens to it.
struct FakeWindow : ShellWindow {
  std::deque<WindowMessage> queue;
  bool bForeground = true;
  std::vector<std::string>& events;

  explicit FakeWindow(std::vector<std::string>& events) : events(events) {}
  bool nextMessage(WindowMessage& message) override {
    if (queue.empty()) return false;
    message = queue.front();
    queue.pop_front();
    return true;
  }
  void postMessage(const WindowMessage& message) override { queue.push_back(message); }
  bool isForeground() const override { return bForeground; }
  void beginClosing() override { events.push_back("window closing"); }
  void destroy() override {
    events.push_back("window destroyed");
    // Only queued, so the shell meets this message on a later nextMessage() call, after destroy()
    // has returned.
    queue.push_back({.message = platform::WM_DESTROY});
  }
};

struct CountingRoot : TurnContext {
  int updates = 0;
  void update(double, double) override { ++updates; }
  void draw() override {}
};

// Globals that write down their life and whose quit flag the test sets.
struct FakeGlobals : AppGlobals {
  std::vector<std::string>& events;
  CountingRoot root;
  bool bQuit = false;

  explicit FakeGlobals(std::vector<std::string>& events) : events(events) {}
  // The text depends on whether xaf is still set, which is how the tests tell that the globals go
  // before the engine.
  ~FakeGlobals() override { events.push_back(xaf ? "globals deleted before the engine" : "globals deleted late"); }
  void initPreLoader() override { events.push_back(xaf ? "preloader with engine" : "preloader without engine"); }
  TurnContext* getRootContext() override { return &root; }
  bool isQuitRequested() const override { return bQuit; }
};

class ShellTest : public testing::Test {
 protected:
  ShellTest() : window(events) {}
  void SetUp() override {
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    // The factory runs when a pass builds the engine, not here. It keeps a raw pointer to what it
    // hands over, so globals may be used only until the shell deletes them.
    shell = std::make_unique<Shell>(window, XafSetup{nullptr, &clock, staticPath}, [this] {
      auto made = std::make_unique<FakeGlobals>(events);
      globals = made.get();
      return made;
    });
  }
  void TearDown() override {
    shell.reset();
    // This flag is global: left set by a failed test, it would reach the next one.
    bRestartRequested = false;
  }

  // Declared before window and shell because both lead to references to it. Members are destroyed
  // in reverse order, so the list outlives them.
  std::vector<std::string> events;
  FakeWindow window;
  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"shell.cfg.static";
  FakeGlobals* globals = nullptr;
  std::unique_ptr<Shell> shell;
};

TEST_F(ShellTest, NothingIsBuiltUntilTheWindowIsInFront) {
  window.bForeground = false;
  const std::int64_t before = clock.getSleptNanoseconds();
  EXPECT_TRUE(shell->frameXAF());
  EXPECT_TRUE(shell->frameXAF());
  // The two background passes sleep 200 ms in total on the fake clock instead of spinning.
  EXPECT_EQ(200, (clock.getSleptNanoseconds() - before) / 1000000);
  EXPECT_EQ(nullptr, xaf);
  EXPECT_TRUE(events.empty());

  window.bForeground = true;
  EXPECT_TRUE(shell->frameXAF());
  ASSERT_NE(nullptr, xaf);
  EXPECT_EQ(globals, appGlobals);
  EXPECT_EQ((std::vector<std::string>{"preloader with engine"}), events);
  EXPECT_EQ(1, globals->root.updates);
  EXPECT_EQ(1, xaf->frameNumber);
}

TEST_F(ShellTest, TheQuitFlagClosesTheWindowAndDeletesEverything) {
  // The second round shows that one shell can build everything again after a full close.
  for (int pass = 0; pass < 2; ++pass) {
    window.queue.clear();
    ASSERT_TRUE(shell->frameXAF());
    events.clear();
    globals->bQuit = true;
    // The loop runs the turn, which asks to close; the close deletes everything and the loop ends.
    EXPECT_EQ(0, shell->run());
    EXPECT_EQ((std::vector<std::string>{"window closing", "globals deleted before the engine", "window destroyed"}),
              events);
    EXPECT_EQ(nullptr, xaf);
    EXPECT_EQ(nullptr, appGlobals);
  }
}

TEST_F(ShellTest, ARestartRequestRebuildsInTheNextPass) {
  ASSERT_TRUE(shell->frameXAF());
  xaf->defaultLanguage = -1;
  bRestartRequested = true;
  // This pass only takes things down; building waits for the next call.
  EXPECT_TRUE(shell->frameXAF());
  EXPECT_EQ(nullptr, xaf);
  EXPECT_EQ(nullptr, appGlobals);
  EXPECT_FALSE(bRestartRequested);
  EXPECT_EQ((std::vector<std::string>{"preloader with engine", "globals deleted before the engine"}), events);

  EXPECT_TRUE(shell->frameXAF());
  ASSERT_NE(nullptr, xaf);
  EXPECT_NE(nullptr, appGlobals);
  // The rebuilt engine read back the -1 its predecessor saved: the loader will ask for the language.
  EXPECT_EQ(-1, xaf->defaultLanguage);
}

TEST_F(ShellTest, FocusMessagesReachTheEngine) {
  // Without an engine they do nothing.
  shell->windowProc({.message = platform::WM_ACTIVATE, .active = false});
  ASSERT_TRUE(shell->frameXAF());
  shell->windowProc({.message = platform::WM_ACTIVATE, .active = false});
  EXPECT_FALSE(xaf->bWindowActive);
  shell->windowProc({.message = platform::WM_ACTIVATE, .active = true});
  EXPECT_TRUE(xaf->bWindowActive);
  // The path is taken while the engine exists, because the log is read only after deleteXAF(),
  // when the shutdown line is in it too.
  const UString log = xaf->pLogger->getPath();
  shell->deleteXAF();
  std::vector<std::string> texts;
  for (const std::string& line : readLogLines(log)) texts.push_back(lineText(line));
  const std::vector<std::string> expected = {"WMhooks::windowFocusLost(): Window focus lost.",
                                             "WMhooks::windowFocusGained(): Window focus gained."};
  // The search needs the two focus lines next to each other and in this order, while the finds
  // below accept their line anywhere.
  EXPECT_NE(texts.end(), std::search(texts.begin(), texts.end(), expected.begin(), expected.end()));
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "createXAF(): Entering game loop."));
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "deleteXAF(): XAF shutting down..."));
}

TEST_F(ShellTest, WithoutGameGlobalsTheEngineRunsUntilTheWindowCloses) {
  // With a null factory no globals are made, and frames are still counted. The fixture's own shell
  // shares the window but runs no pass here.
  Shell bare(window, XafSetup{nullptr, &clock, staticPath}, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bare.frameXAF());
  EXPECT_EQ(3, xaf->frameNumber);
  EXPECT_EQ(nullptr, appGlobals);
  window.postMessage({.message = platform::WM_CLOSE});
  EXPECT_EQ(0, bare.run());
  EXPECT_EQ(nullptr, xaf);
  EXPECT_EQ((std::vector<std::string>{"window closing", "window destroyed"}), events);
}

TEST_F(ShellTest, ACloseBeforeTheEngineExistsJustEnds) {
  window.bForeground = false;
  // Nothing is built in the background, so the loop ends on this message and the events hold no
  // entry from the globals.
  window.postMessage({.message = platform::WM_CLOSE});
  EXPECT_EQ(0, shell->run());
  EXPECT_EQ((std::vector<std::string>{"window closing", "window destroyed"}), events);
  EXPECT_EQ(nullptr, xaf);
}

}  // namespace

namespace {

TEST_F(ShellTest, SigtermClosesTheWindowAsTheUserDoes) {
  // Must exist before the signal is raised, since the default action of SIGTERM would end the test
  // process.
  platform::CloseRequestSignals signals;
  ASSERT_TRUE(shell->frameXAF());
  events.clear();
  ASSERT_EQ(0, ::raise(SIGTERM));
  EXPECT_EQ(0, shell->run());
  EXPECT_EQ((std::vector<std::string>{"window closing", "globals deleted before the engine", "window destroyed"}),
            events);
  EXPECT_EQ(nullptr, xaf);
}

}  // namespace
