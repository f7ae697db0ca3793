#pragma once
// The text effects' resources: a "fontSmall" of code page 1252 with composite characters, and a
// two-skin "gui-game-speechBubble", both registered as the loader registers them. Glyphs are
// 4 × 10 but 'W' (8 wide), and the accents ´ and ` (3 × 2); the spacing is 1 and the space (no
// glyph) advances 4. Each bubble skin is 64 × 48. TextEffectsTest is the headless engine with
// them; a fixture of another kind holds a TextEffectsArt of its own.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "render/FontQuad.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

class TextEffectsArt {
 public:
  static constexpr int GLYPH_WIDTH = 4;
  static constexpr int GLYPH_HEIGHT = 10;

  // Makes the font and the bubble art and registers them with the engine's resources.
  void install(Xaf& engine) {
    std::vector<GlyphBox> boxes;
    for (int k = 0; k < 256; ++k) {
      if (k == 0xB4 || k == 0x60)
        boxes.push_back({3, 2});
      else
        boxes.push_back({k == 'W' ? 8 : GLYPH_WIDTH, GLYPH_HEIGHT});
    }
    page = makeGlyphPage(boxes, [](int glyph, int, int) { return 0xFF000000u + std::uint32_t(glyph) + 1; });
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(page.get(), 0);
    font->fontUppercaseLineRaw = 2;
    font->fontLowercaseLineRaw = 4;
    font->setupCompositeChars();
    font->updateScale();
    engine.pResourceManager->addResource(font.get(), u"fontSmall");
    bubbleArt = makeUniformPage(2, 64, 48);
    registerTextureAs(*engine.pResourceManager, *bubbleArt, u"gui-game-speechBubble");
  }

  void release() {
    font.reset();
    page.reset();
    bubbleArt.reset();
  }

  // The draws of one render of the object on the engine's recording device.
  static std::vector<platform::RecordingGraphicsDevice::DrawRecord> drawsOf(platform::RecordingGraphicsDevice& device,
                                                                            XafBase& object) {
    device.clearRecords();
    object.render();
    return device.draws();
  }

  FontTexts texts{u"1252", true};
  std::unique_ptr<Texture> page;
  std::unique_ptr<Texture> bubbleArt;
  std::unique_ptr<FontQuad> font;
};

class TextEffectsTest : public RenderTest {
 protected:
  static constexpr int GLYPH_WIDTH = TextEffectsArt::GLYPH_WIDTH;
  static constexpr int GLYPH_HEIGHT = TextEffectsArt::GLYPH_HEIGHT;

  void SetUp() override {
    RenderTest::SetUp();
    useTexts(texts);
    art.install(*engine);
  }

  void TearDown() override {
    art.release();
    RenderTest::TearDown();
  }

  // The draws of one render of the object.
  std::vector<platform::RecordingGraphicsDevice::DrawRecord> drawsOf(XafBase& object) {
    return TextEffectsArt::drawsOf(*device, object);
  }

  TextEffectsArt art;
  FontTexts& texts = art.texts;
  std::unique_ptr<Texture>& page = art.page;
  std::unique_ptr<Texture>& bubbleArt = art.bubbleArt;
  std::unique_ptr<FontQuad>& font = art.font;
};
