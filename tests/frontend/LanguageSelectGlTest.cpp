// The language selection on the real OpenGL device with all eight languages allowed, its flags
// read from the built language archive: the frame read back matches the flags' skins drawn one by
// one at their grid places over the screen's clear colour, and a click on a flag chooses its
// language. tests/e2e/language_select.sh runs this on a virtual X server.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/AssetList.h"
#include "core/FileManager.h"
#include "frontend/ContextLanguageSelect.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "support/GlEngineTest.h"
#include "support/MenuTestSupport.h"

namespace {

constexpr std::uint32_t CLEAR_COLOUR = 0xff001030u;

class LanguageSelectGlTest : public GlEngineTest {
 protected:
  LanguageSelectGlTest() : GlEngineTest(u"language-select-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    const UString archive = getExecutableFolder() + fromUtf8(AssetList::archiveFileName("language", 1));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(archive))) << toUtf8(archive) << " is not built (the assets target)";
    engine->pFileManager->useWad(archive);
    engine->pFrameDevice = graphics.get();
    flags = std::make_unique<Texture>(0, u"gfx/system/languageflags.tga");
    registerTextureAs(*engine->pResourceManager, *flags, u"languageFlags");
    globals = std::make_unique<Global>();
    globals->contextManager = new ContextManager;
  }

  void TearDown() override {
    globals.reset();
    flags.reset();
    if (engine) engine->pFrameDevice = nullptr;
    GlEngineTest::TearDown();
  }

  std::unique_ptr<Texture> flags;
  std::unique_ptr<Global> globals;
};

TEST_F(LanguageSelectGlTest, TheEightFlagsFromTheLanguageArchiveStandOnTheirGridAndAnswerAClick) {
  ContextManager& root = *globals->contextManager;
  auto* screen = new ContextLanguageSelect;
  root.push(screen);
  engine->frame(&root);
  engine->frame(&root);
  const PixelImage frame = drawContext(root);

  // The flags' skins drawn directly where the eight belong, rows of three from the top left, each
  // with its origin on its place: English, French, German, Italian, Spanish, Japanese, Korean and
  // Polish.
  const int skinOfRow[8] = {0, 1, 2, 3, 4, 11, 12, 8};
  beginLogicalFrame(CLEAR_COLOUR, true);
  for (int language = 0; language < 8; ++language) {
    Skin& skin = *flags->skins[static_cast<std::size_t>(skinOfRow[language])];
    const float x = static_cast<float>(language % 3 * 100 - 100), y = static_cast<float>(100 - language / 3 * 100);
    setWorldOffset(x - skin.origin.x, y - skin.origin.y);
    skin.draw(UColor(0xffffffffu));
  }
  const PixelImage reference = finishFrame();

  int differing = 0, flagPixels = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 800; ++x) {
      const std::uint32_t shown = screenPixel(frame, x, y), expected = screenPixel(reference, x, y);
      differing += channelStep(shown, expected) > 6;
      flagPixels += expected != CLEAR_COLOUR;
    }
  EXPECT_EQ(0, differing);
  // Eight flags of about 72 × 44 pixels each.
  EXPECT_GT(flagPixels, 8 * 60 * 36);
  EXPECT_EQ(CLEAR_COLOUR, screenPixel(frame, 10, 470)) << "the screen's own clear colour";

  // A click on the flag at (100, 100): German.
  menutest::drag(*engine, &root, 100.0f, 100.0f, 100.0f, 100.0f);
  EXPECT_EQ(2, engine->defaultLanguage);
  EXPECT_EQ(nullptr, root.getTop());
}

}  // namespace
