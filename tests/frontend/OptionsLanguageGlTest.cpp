// The language change from the options menu, end to end in one process: the program's shell runs
// the engine on a real window with the OpenGL device, the built archives and the game globals;
// once the loader is through, presses skip the title screens, the options are opened from the main
// menu, and a click on Language, all injected as the window's mouse messages, makes the shell
// delete the engine at the end of that turn and build it again, into the flag screen. The user configuration then holds
// defaultLanguage -1; a click on a flag loads on into that language. tests/e2e/options_language.sh runs this on a
// virtual X server.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AssetList.h"
#include "core/BasicLink.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "frontend/ContextLanguageSelect.h"
#include "frontend/ContextMain.h"
#include "frontend/ContextMenu.h"
#include "frontend/ContextOptions.h"
#include "frontend/LanguageFlag.h"
#include "frontend/MenuItemButton.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "render/ContextManager.h"
#include "render/GameGlobal.h"
#include "runtime/PointerMapping.h"
#include "runtime/ProfileManager.h"
#include "runtime/Shell.h"
#include "runtime/ShellWindow.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "runtime/XafInputHost.h"
#include "support/DisplayWindow.h"
#include "support/LogCapture.h"

namespace {

// The suite's window as the shell sees it: in front, with its messages left to the test.
class TestShellWindow final : public ShellWindow {
 public:
  bool nextMessage(platform::WindowMessage&) override { return false; }
  void postMessage(const platform::WindowMessage&) override {}
  bool isForeground() const override { return true; }
  void beginClosing() override {}
  void destroy() override {}
};

constexpr int GERMAN = 2;

class OptionsLanguageGlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { window = openSuiteWindow("OptionsLanguageGlTest", &setUpError); }
  static void TearDownTestSuite() { closeSuiteWindow(window); }

  void SetUp() override {
    if (!hasDisplay()) GTEST_SKIP() << "no X display; tests/e2e/options_language.sh runs this on a virtual X server";
    ASSERT_NE(nullptr, window) << setUpError;
    const UString archive = getExecutableFolder() + fromUtf8(AssetList::archiveFileName("main", 1));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(archive))) << toUtf8(archive) << " is not built (the assets target)";
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    // English chosen before; a window of the logical size.
    std::ofstream(toUtf8(getUserConfigPath()), std::ios::binary)
        << "[Xaf]\ndefaultLanguage=0\n[XafGraphics]\nbFullScreen=No\nvideoModeWidth=800\nvideoModeHeight=480\n";
    XafSetup setup;
    setup.window = window;
    setup.clock = &clock;
    setup.staticConfigPath = staticPath;
    shell = std::make_unique<Shell>(shellWindow, setup, makeGameGlobals());
  }

  void TearDown() override {
    shell.reset();
    bRestartRequested = false;
    std::remove(toUtf8(staticPath).c_str());
    std::remove(toUtf8(getUserConfigPath()).c_str());
  }

  ContextManager* root() { return global ? global->contextManager : nullptr; }
  Context* top() { return root() ? root()->getTop() : nullptr; }

  // Idle passes of the shell until the condition holds; false when it never does.
  template <typename Condition>
  bool runUntil(Condition condition, int passes = 2000) {
    for (int i = 0; i < passes; ++i) {
      if (condition()) return true;
      if (!shell->frameXAF()) return false;
    }
    return condition();
  }

  // A left click at a world point of the top menu (world (0, 0) the screen's centre), as the
  // window's messages bring it: move, press, release, a pass after each.
  void clickAt(float x, float y) {
    const PointerMapping mapping = xaf->pXafInput->host.getPointerMapping();
    const Vector3f at = mapping.screenToWindow(static_cast<float>(mapping.screenWidth) / 2.0f + x,
                                               static_cast<float>(mapping.screenHeight) / 2.0f + y, 0.0f);
    for (platform::WindowMessageId id : {platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP}) {
      shell->windowProc({.message = id, .x = static_cast<int>(at.x), .y = static_cast<int>(at.y)});
      ASSERT_TRUE(shell->frameXAF());
    }
  }

  // The texts of the log lines so far.
  static std::vector<std::string> logTexts() {
    std::vector<std::string> texts;
    for (const std::string& line : readLogLines(getLogFilePath())) texts.push_back(lineText(line));
    return texts;
  }
  static bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  static inline platform::Window* window = nullptr;
  static inline std::string setUpError;
  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"options-language-gl.cfg.static";
  TestShellWindow shellWindow;
  std::unique_ptr<Shell> shell;
};

TEST_F(OptionsLanguageGlTest, LanguageRebuildsTheEngineIntoTheFlagsAndAFlagLoadsOnInItsLanguage) {
  // Through the loader to the title screens; a player is named, so the menu comes up uncovered.
  ASSERT_TRUE(runUntil([] { return global && global->backgroundContext; })) << "the loader did not finish";
  ASSERT_EQ(0, xaf->pLanguage->current);
  ProfileManager& profiles = *global->profileManager;
  if (profiles.getProfileName(profiles.currentProfile).empty()) profiles.addProfile(u"Ann");
  // A press each skips the splash and the story; it lands where the menu has no item.
  auto* menu = dynamic_cast<ContextMain*>(static_cast<XafBase*>(top()->prev->prev));
  ASSERT_NE(nullptr, menu);
  for (int skip = 0; skip < 2; ++skip) clickAt(-300.0f, 120.0f);
  ASSERT_TRUE(shell->frameXAF());
  ASSERT_EQ(menu, top());
  // The options, from the menu's button.
  const Vector3f optionsButton = menu->optionsButton->position;
  clickAt(optionsButton.x, optionsButton.y);
  auto* options = dynamic_cast<ContextOptions*>(top());
  ASSERT_NE(nullptr, options);
  ASSERT_NE(nullptr, options->language);

  // The click's release turn ends the engine: the next pass finds none and builds it again.
  const Vector3f language = options->language->position;
  clickAt(language.x, language.y);
  EXPECT_EQ(nullptr, xaf) << "deleted at the end of the turn of the click";
  EXPECT_FALSE(bRestartRequested);
  const std::vector<std::string> shutDown = logTexts();
  EXPECT_TRUE(contains(shutDown, "deleteXAF(): XAF shutting down..."));
  EXPECT_TRUE(contains(shutDown, "Xaf::~Xaf(): Done. Clean exit."));
  const std::string config = readFileBytes(getUserConfigPath());
  EXPECT_NE(std::string::npos, config.find("defaultLanguage=-1")) << config;

  // The same process, a new engine: its loader asks for the language.
  ASSERT_TRUE(runUntil([this] { return dynamic_cast<ContextLanguageSelect*>(top()) != nullptr; }))
      << "the flags were not shown";
  EXPECT_EQ(-1, xaf->defaultLanguage);
  const std::vector<std::string> rebuilt = logTexts();
  EXPECT_TRUE(contains(rebuilt, "createXAF(): Entering game loop."));
  EXPECT_TRUE(std::any_of(rebuilt.begin(), rebuilt.end(),
                          [](const std::string& text) { return text.ends_with("Multilanguage mode (-1)."); }));

  // A click on the German flag: the loader goes on in German.
  LanguageFlag* german = nullptr;
  for (BasicLink* link = top()->firstChild; link; link = link->next)
    if (auto* flag = dynamic_cast<LanguageFlag*>(static_cast<XafBase*>(link)); flag && flag->languageIndex == GERMAN)
      german = flag;
  ASSERT_NE(nullptr, german);
  clickAt(german->position.x, german->position.y);
  EXPECT_EQ(GERMAN, xaf->defaultLanguage);
  ASSERT_TRUE(runUntil([] { return global && global->backgroundContext; })) << "the loader did not finish";
  EXPECT_EQ(GERMAN, xaf->pLanguage->current);
}

}  // namespace
