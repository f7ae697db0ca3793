// The graphics service inside the engine: built in its place in the service table, driven by the
// engine turn as its frame device, and brought through the frozen mode by a presentation change.
// Headless, so the service draws on the recording device.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StaticConfig.h"
#include "core/CoreServices.h"
#include "core/FileManager.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/XafBase.h"
#include "platform/Clock.h"
#include "platform/RecordingGraphicsDevice.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

// An engine object that writes down the mode steps and presentation resets it hears of.
struct Listener : XafBase {
  // Writes a step as "old>new" with the numeric modes, so "3>2" is the step from MODE_OK to
  // MODE_PAUSED. Steps and resets share one list, which keeps their relative order.
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override {
    heard.push_back(std::to_string(oldMode) + ">" + std::to_string(newMode));
  }
  void onPresentationRestored() override { heard.push_back("restored"); }
  std::vector<std::string> heard;
};

// Gives each test a new static configuration and no user configuration, so settings saved by an
// earlier engine cannot leak in. The engine is destroyed before its static file is removed.
class XafGraphicsEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary) << STATIC_CONFIG;
  }
  void TearDown() override {
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  // The user configuration must be on disk before the engine is built, since it is read during
  // construction. An empty string leaves the file absent, and the engine then starts from
  // defaults.
  Xaf& start(const std::string& userConfig = "") {
    if (!userConfig.empty()) std::ofstream(toUtf8(getUserConfigPath()), std::ios::binary) << userConfig;
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    return *engine;
  }
  // The cast holds because start() passes a null window, which makes the service draw on the
  // recording device.
  RecordingGraphicsDevice& device() { return static_cast<RecordingGraphicsDevice&>(*engine->pXafGraphics->dxDevice); }

  // Reads a setting back from the saved file through a file manager of its own. Call it only after
  // the engine is gone: it replaces the shared file manager and leaves it null.
  static UString savedSetting(const UString& key) {
    FileManager files;
    coreServices().fileManager = &files;
    files.bReadFromDisk = true;
    UString value = MemoryIniFile(getUserConfigPath()).getString(u"XafGraphics", key);
    coreServices().fileManager = nullptr;
    return value;
  }

  // The engine keeps a pointer to the clock, so the clock is declared first and therefore
  // destroyed last.
  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"graphics.cfg.static";
  std::unique_ptr<Xaf> engine;
};

TEST_F(XafGraphicsEngineTest, TheEngineBuildsTheServiceAndSavesItsSettings) {
  Xaf& e = start();
  ASSERT_NE(nullptr, e.pXafGraphics);
  EXPECT_EQ(e.pXafGraphics, e.pFrameDevice);
  EXPECT_TRUE(device().isCreated());
  e.pXafGraphics->changePresentationParameters(1024, 768, false, true, true, true);
  // Destroying the engine writes the settings to disk, so the checks below can read them only
  // after this.
  engine.reset();
  EXPECT_EQ(u"1024", savedSetting(u"videoModeWidth"));
  EXPECT_EQ(u"No", savedSetting(u"bFullScreen"));
  EXPECT_EQ(u"Yes", savedSetting(u"bUseVSync"));
  EXPECT_EQ(u"Yes", savedSetting(u"bEnableFontCache"));  // written with its default at start-up
  // The hook has to be cleared with the service, or a later fatal error would call into a
  // destroyed object.
  EXPECT_FALSE(coreServices().fatalErrorHooks.releaseGraphics);
}

TEST_F(XafGraphicsEngineTest, APresentationChangeGoesThroughFrozenAndBack) {
  Xaf& e = start();
  XafGraphics& g = *e.pXafGraphics;
  // The listener is not handed to the engine; deriving from XafBase is enough for it to be told.
  // Like the texture, it is destroyed before TearDown() ends the engine.
  Listener listener;
  std::unique_ptr<GraphicsTexture> texture;
  ASSERT_EQ(D3D_OK, g.dxDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture));
  const std::vector<D3DCOLOR> texels(4, 0xff00ff00u);
  const RECT whole{0, 0, 2, 2};
  ASSERT_EQ(D3D_OK, texture->LoadFromMemory(nullptr, texels.data(), D3DFMT_A8R8G8B8, 8, &whole));

  e.frame(nullptr);
  ASSERT_EQ(MODE_OK, e.xafMode);
  const int presentsBefore = device().presentCount();
  g.changePresentationParameters(1000, 600, false, true, true, false);
  // The request only sets a flag. The old presentation stays in use until the engine's own turn
  // carries out the change.
  EXPECT_TRUE(e.bResetPending);
  e.frame(nullptr);  // presents, then freezes
  EXPECT_EQ(MODE_FROZEN, e.xafMode);
  EXPECT_EQ(presentsBefore + 1, device().presentCount());
  e.frame(nullptr);  // a frozen turn restores the presentation and steps on
  EXPECT_EQ(MODE_PAUSED, e.xafMode);
  e.frame(nullptr);
  EXPECT_EQ(MODE_OK, e.xafMode);
  e.frame(nullptr);

  // The freezing turn takes two steps, through paused to frozen. The reset is announced while the
  // mode is still frozen, so listeners can rebuild their resources before the first step back.
  EXPECT_EQ((std::vector<std::string>{"3>2", "2>1", "restored", "1>2", "2>3"}), listener.heard);
  EXPECT_TRUE(device().presentParameters().Windowed);
  EXPECT_EQ(1000u, device().presentParameters().BackBufferWidth);
  EXPECT_EQ(600u, device().presentParameters().BackBufferHeight);
  // Of the four turns since the request, only two present a frame.
  EXPECT_EQ(presentsBefore + 2, device().presentCount());
  D3DLOCKED_RECT locked;
  ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  EXPECT_EQ(0xff00ff00u, static_cast<const D3DCOLOR*>(locked.pBits)[3]);
  texture->UnlockRect(0);
}

TEST_F(XafGraphicsEngineTest, TheDebugLockTurnsTheBarsRed) {
  for (const char* code : {"1", "4242"}) {
    // The old engine must go first: start() builds the new one before the pointer lets go of the
    // old, whose shut-down would save its settings over the file just written.
    engine.reset();
    Xaf& e =
        start(std::string("[Xaf]\ndebugCode=") + code + "\n[XafGraphics]\nvideoModeWidth=1024\nvideoModeHeight=768\n");
    e.frame(nullptr);
    // Rect lists left, top, bottom, right. The height is 0.6 × 1024 = 614.4, cut to 614, and the
    // remaining 154 rows are split evenly: top 77, bottom 77 + 614 = 691. Rows 10 and 700 below
    // are therefore in the upper and lower bars.
    ASSERT_EQ((Rect{0, 77, 691, 1024}), e.pXafGraphics->viewport);
    const D3DCOLOR bars = e.bRelease ? 0xff000000u : 0xffff0000u;
    EXPECT_EQ(bars, device().backBufferPixel(512, 10)) << code;
    EXPECT_EQ(bars, device().backBufferPixel(512, 700)) << code;
  }
  EXPECT_FALSE(engine->bRelease);
}

}  // namespace
