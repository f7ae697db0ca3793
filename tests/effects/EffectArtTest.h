#pragma once
// The headless engine for the beam, exhaust and ring effects: the art they find by name, made as
// small pages of uniform skins and registered as the loader registers textures, a
// "fontSmallOutline", the two zone texts, and localRandom on a fixed seed. The detail level is
// High unless a test lowers it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/LocalRandom.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

class EffectArtTest : public RenderTest {
 protected:
  static constexpr int DANGERZONE_KEY = 898;
  static constexpr int SAFEZONE_KEY = 899;

  void SetUp() override {
    RenderTest::SetUp();
    localRandomSeed() = 12345;
    texts.texts[0][DANGERZONE_KEY] = u"DANGER ZONE!";
    texts.texts[0][SAFEZONE_KEY] = u"SAFE ZONE";
    useTexts(texts);
    graphics->bTextShadows = true;
    addArt(u"laser", 4, 48, 8);
    addArt(u"laserGreen", 1, 48, 16);
    addArt(u"flareSmall", 4, 16, 16);
    addArt(u"lightning", 1, 64, 32);
    addArt(u"plasmaSmooth", 1, 64, 32);
    addArt(u"plasmaNoise", 1, 64, 32);
    addArt(u"circleBlur", 5, 16, 16);
    addArt(u"exhaust", 1, 16, 16);
    addArt(u"exhaustSpaceship", 4, 32, 64);
    addArt(u"warningStrip", 1, 64, 16);
    fontPage = makeUniformPage(26, 4, 16);
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(fontPage.get(), u'A');
    font->updateScale();
    engine->pResourceManager->addResource(font.get(), u"fontSmallOutline");
  }

  void TearDown() override {
    font.reset();
    fontPage.reset();
    art.clear();
    RenderTest::TearDown();
  }

  // count skins of width × height side by side, registered under name and "<name>:<index>".
  Texture* addArt(const UString& name, int count, int width, int height) {
    art.push_back(makeUniformPage(count, width, height));
    registerTextureAs(*engine->pResourceManager, *art.back(), name);
    return art.back().get();
  }
  Texture* artNamed(const UString& name) { return findTexture(name); }
  Quad* skinOf(const UString& name, int index) {
    return static_cast<Quad*>(artNamed(name)->skins.at(std::size_t(index)).get());
  }

  // The draws of one render of the object.
  std::vector<platform::RecordingGraphicsDevice::DrawRecord> drawsOf(XafBase& object) {
    device->clearRecords();
    object.render();
    return device->draws();
  }

  FontTexts texts;
  std::vector<std::unique_ptr<Texture>> art;
  std::unique_ptr<Texture> fontPage;
  std::unique_ptr<FontQuad> font;
};
