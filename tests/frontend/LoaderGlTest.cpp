// The loading screen on the real OpenGL device with delayed loading off, reading the built
// archives: the bar it draws grows from the first tick on, and the menu music plays once the music
// step has run; and the five fonts that it builds draw a line each in every code page.
// tests/e2e/loader.sh runs this on a virtual X server.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/FileManager.h"
#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "frontend/Loader.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKey.h"
#include "platform/AudioMixer.h"
#include "platform/AudioTypes.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/TextAlignFlags.h"
#include "runtime/SoundStream.h"
#include "runtime/TextTable.h"
#include "runtime/XafAudio.h"
#include "support/GlEngineTest.h"
#include "support/InkBox.h"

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

// A French, a Polish, a Japanese and a Korean sample, an icon first, drawn with each of the five
// fonts that the loader built from the built archives: every line leaves its ink in its own band,
// across most of its measured width.
TEST_F(LoaderGlTest, EveryFontDrawsALineInEachCodePage) {
  for (const char16_t* isoCode : {u"fr", u"pl", u"ja", u"ko"}) {
    SCOPED_TRACE(toUtf8(isoCode));
    TearDown();
    SetUp();
    if (setUpStopped()) return;
    int language = 0;
    while (language < TextTable::LANGUAGECOUNT &&
           UString(xaf->pLanguage->getText(language, LANGUAGEISOCODE)) != isoCode)
      ++language;
    ASSERT_LT(language, TextTable::LANGUAGECOUNT);
    engine->singleLanguage = language;
    engine->pFileManager->bEnableDelayedLoad = true;  // the sounds are not drawn
    auto* loader = dynamic_cast<Loader*>(globals->contextManager->getTop());
    ASSERT_NE(nullptr, loader);
    for (int tick = 0; tick < 10 && !loader->bFinished; ++tick) engine->frame(globals->contextManager);
    ASSERT_TRUE(loader->bFinished);

    // The up-arrow icon, the language's name in itself and its code page.
    const UString sample =
        UString(u"\u0005 ") + xaf->pLanguage->getText(LANGUAGENAME) + u" " + xaf->pLanguage->getText(LANGUAGECODEPAGE);
    FontQuad* fonts[] = {globals->fontTiny, globals->fontSmall, globals->fontSmallOutline, globals->fontMedium,
                         globals->fontLarge};
    const float x = -380.0f;
    const auto lineTop = [](int line) { return 200.0f - 80.0f * static_cast<float>(line); };
    beginLogicalFrame(0xff000000u, true);
    for (int line = 0; line < 5; ++line)
      fonts[line]->drawTextAt(x, lineTop(line), 0.0f, UColor(0xffffffffu), TEXT_NOCACHE, sample);
    const PixelImage frame = finishFrame();

    const Rect& viewport = graphics->viewport;
    const float scaleX = static_cast<float>(viewport.width()) / 800.0f;
    const float scaleY = static_cast<float>(viewport.height()) / 480.0f;
    for (int line = 0; line < 5; ++line) {
      SCOPED_TRACE(line);
      FontQuad& font = *fonts[line];
      const int top = viewport.top + static_cast<int>(std::floor((240.0f - lineTop(line)) * scaleY));
      const int bottom =
          viewport.top + static_cast<int>(std::ceil((240.0f - lineTop(line) + float(font.fontHeightRaw)) * scaleY));
      const int width = font.measureRaw(false, nullptr, 0, sample).width;
      ASSERT_LE(bottom, frame.getHeight());
      const InkBox ink = findInk(frame.row(top), frame.getWidth(), bottom - top,
                                 [](std::uint32_t pixel) { return static_cast<long>((pixel & 0xff) > 0x40); });
      ASSERT_FALSE(ink.empty());
      const int left = viewport.left + static_cast<int>(std::floor((x + 400.0f) * scaleX));
      EXPECT_GE(ink.left, left);
      EXPECT_LE(ink.right, left + static_cast<int>(std::ceil(float(width + 2) * scaleX)));
      EXPECT_GT(ink.right - ink.left, static_cast<int>(float(width) * scaleX / 2.0f));
    }
  }
}

}  // namespace
