// The crash report from the built archives on the real OpenGL device, in English, as it comes up
// before the network wizard has been run: the frame is read back and kept in the test program's
// folder under "captures/", and its title, its explanation and its three buttons are found where
// the screen puts them. tests/e2e/upload_screens.sh runs it on a virtual X server with Mesa's
// software renderer; without DISPLAY it is skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <memory>

#include "career/ContextErrorReport.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "language/Language.h"
#include "platform/ScriptedInputSystem.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafInput.h"

namespace {

constexpr platform::D3DCOLOR UPLOAD_BACKGROUND = 0xff203040u;

class UploadScreensGlTest : public GlEngineTest {
 protected:
  UploadScreensGlTest() : GlEngineTest(u"upload-screens-gl.cfg.static") {
    createInputSystem = [] { return std::make_unique<platform::ScriptedInputSystem>(); };
  }

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltScreens();
    loadTexture(0, u"gfx/gui/game/mousepointer.tga", u"mousePointer");
    globals = makeScreenGlobals(*this);
    root = globals->contextManager;
    root->clearColor = UColor(UPLOAD_BACKGROUND);
    globals->gameConfiguration->bFullScreen = false;
    globals->gameConfiguration->bNetworkSetUp = false;
    engine->frame(root);
  }
  void TearDown() override {
    globals.reset();
    if (engine) engine->pFrameDevice = nullptr;
    GlEngineTest::TearDown();
  }

  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, 400 + x, 240 - y); }
  static int brightness(std::uint32_t p) { return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255); }
  template <typename Test>
  int countPixels(const PixelImage& frame, int left, int right, int bottom, int top, Test test) const {
    int count = 0;
    for (int y = bottom; y < top; ++y)
      for (int x = left; x < right; ++x) count += test(worldPixel(frame, x, y));
    return count;
  }
  static bool isWhite(std::uint32_t p) { return brightness(p) > 600; }
  static bool isDrawn(std::uint32_t p) { return channelStep(p, UPLOAD_BACKGROUND) >= 12; }

  std::unique_ptr<Global> globals;
  ContextManager* root = nullptr;
};

TEST_F(UploadScreensGlTest, TheCrashReportBeforeTheNetworkWizard) {
  auto* screen = new ContextErrorReport;
  root->push(screen);
  XafInput& input = *engine->pXafInput;
  input.setInputMode(1);
  input.setMousePosition(795.0f, 5.0f, 0.0f);  // the top right corner, on nothing
  for (int i = 0; i < 10; ++i) {
    clock.advanceSeconds(0.05);
    engine->frame(root);
  }
  const PixelImage frame = drawContext(*root);
  keepCapture(frame, "crash-report");

  const int top = screen->cornerY, right = screen->cornerX;
  EXPECT_GT(countPixels(frame, -200, 200, top - 15, top + 15, isWhite), 100) << "the title";
  // Six lines of the viewer from its top at half its nine lines above the centre.
  const int lineHeight = static_cast<int>(-screen->viewer->lineSpacing);
  const int viewerTop = static_cast<int>(screen->viewer->position.y);
  EXPECT_GT(countPixels(frame, -300, 300, viewerTop - lineHeight, viewerTop, isWhite), 50) << "the first line";
  EXPECT_EQ(0, countPixels(frame, -300, 300, viewerTop - 4 * lineHeight + 2, viewerTop - 3 * lineHeight - 2, isWhite))
      << "the empty line";
  EXPECT_GT(countPixels(frame, -300, 300, viewerTop - 6 * lineHeight, viewerTop - 5 * lineHeight, isWhite), 50)
      << "the wizard's second line";
  for (int x : {80 - right, 0, right - 80})
    EXPECT_GT(countPixels(frame, x - 60, x + 60, -top - 12, -top + 12, isDrawn), 1000) << "the button at " << x;
  EXPECT_TRUE(screen->nextButton->bDisabled);
}

}  // namespace
