// The loading screen on the real OpenGL device with delayed loading off, reading the built
// archives: the bar it draws grows from the first tick on, and the menu music plays once the music
// step has run. tests/e2e/loader.sh runs this under xvfb-run.

#include <gtest/gtest.h>

#include <memory>

#include "../support/GlEngineTest.h"
#include "core/FileManager.h"
#include "core/ResourceManager.h"
#include "frontend/Loader.h"
#include "frontend/PercentageBar.h"
#include "platform/AudioMixer.h"
#include "platform/AudioTypes.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/SoundStream.h"
#include "runtime/XafAudio.h"

namespace {

class LoaderGlTest : public GlEngineTest {
 protected:
  LoaderGlTest() : GlEngineTest(u"loader-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    engine->pFrameDevice = graphics.get();
    engine->pFileManager->bEnableDelayedLoad = false;
    globals = std::make_unique<Global>();
    globals->initPreLoader();
  }

  void TearDown() override {
    globals.reset();
    if (engine) engine->pFrameDevice = nullptr;
    GlEngineTest::TearDown();
  }

  // The loader drawn as the engine draws it, without a tick.
  PixelImage drawLoader(Loader& loader) {
    graphics->beginFrame();
    loader.render();
    return finishFrame();
  }

  // The pixels that differ between two frames.
  int differing(const PixelImage& a, const PixelImage& b) const {
    int count = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) count += channelStep(screenPixel(a, x, y), screenPixel(b, x, y)) > 24;
    return count;
  }

  std::unique_ptr<Global> globals;
};

TEST_F(LoaderGlTest, TheBarGrowsAndTheMenuMusicPlaysWhileLoading) {
  ContextManager& root = *globals->contextManager;
  auto* loader = dynamic_cast<Loader*>(root.getTop());
  ASSERT_NE(nullptr, loader);
  ASSERT_FALSE(loader->pProgressBar->bHidden);

  // The fake clock stands still within a tick: the first performs step 1, the second ends after
  // the configuration step, the third performs the rest.
  engine->frame(&root);
  ASSERT_EQ(1, loader->currentStep);
  const PixelImage first = drawLoader(*loader);
  engine->frame(&root);
  ASSERT_EQ(3, loader->currentStep);
  EXPECT_EQ(nullptr, engine->pXafAudio->pCurrentMusic);
  const PixelImage third = drawLoader(*loader);
  engine->frame(&root);
  ASSERT_EQ(loader->stepCount, loader->currentStep);
  const PixelImage last = drawLoader(*loader);

  // The bar is drawn, and its fill grows with the steps.
  EXPECT_GT(differing(first, PixelImage(first.getWidth(), first.getHeight())), 0);
  const int early = differing(first, third), full = differing(first, last);
  EXPECT_GT(early, 0);
  EXPECT_GT(full, 20 * early);

  auto* music = dynamic_cast<SoundStream*>(engine->pResourceManager->find(false, u"musicMenu"));
  ASSERT_NE(nullptr, music);
  EXPECT_EQ(music, engine->pXafAudio->pCurrentMusic);
  EXPECT_EQ(platform::AUDIO_ACTIVE_PLAYING, engine->pXafAudio->getMixer().channelIsActive(music->pStream));
}

}  // namespace
