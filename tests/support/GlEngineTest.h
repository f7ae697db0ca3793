#pragma once
// The set-up that display tests share: the suite's one window, an engine on a fake clock with a
// static configuration of its own, and the graphics service in an 800 × 480 window, so that one
// logical unit is one pixel. Frames are drawn on the logical screen and read back.
//
// A suite derives from it, names its static configuration file, and may extend SetUp after
// calling this one (returning when it skipped or failed):
//
//   class MyGlTest : public GlEngineTest {
//    protected:
//     MyGlTest() : GlEngineTest(u"my-gl.cfg.static") {}
//   };
//   TEST_F(MyGlTest, Draws) { beginLogicalFrame(BLACK); ...; PixelImage frame = finishFrame(); }
//
// Without an X display the tests skip; the scripts in tests/e2e run them on a virtual X server with
// Mesa's software renderer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AssetList.h"
#include "core/FileManager.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "language/Language.h"
#include "platform/Clock.h"
#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/FontCache.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "support/DisplayWindow.h"
#include "support/RenderTestSupport.h"

// The summed differences of the red, green and blue channels of two pixels.
inline int channelStep(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
  return sum;
}

// A clear colour no art uses: where a frame shows it, nothing was drawn.
inline constexpr std::uint32_t CLEAR = 0xffff00ffu;

class GlEngineTest : public testing::Test {
 protected:
  explicit GlEngineTest(const char16_t* staticName) : staticPath(getUserDataFolder() + staticName) {}

  static void SetUpTestSuite() { window = openSuiteWindow("GlEngineTest", &setUpError); }
  static void TearDownTestSuite() { closeSuiteWindow(window); }

  void SetUp() override {
    if (!hasDisplay()) GTEST_SKIP() << "no X display; the scripts in tests/e2e run this on a virtual X server";
    ASSERT_NE(nullptr, window) << setUpError;
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath, createInputSystem});
    engine->pConfig->setBool(u"XafGraphics", u"bFullScreen", false);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeWidth", 800);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeHeight", 480);
    startGraphics();
  }

  void TearDown() override {
    for (auto& font : loadedFonts)
      if (font->pFontCache) font->pFontCache->purge();
    loadedFonts.clear();
    loadedTextures.clear();
    if (engine) engine->pXafGraphics = nullptr;
    graphics.reset();
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  // Reads files from a built archive (the main one unless named), as the program does; fails when
  // it is not built.
  void useBuiltArchive(const char* key = "main") {
    const UString archive = getExecutableFolder() + fromUtf8(AssetList::archiveFileName(key, 1));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(archive))) << toUtf8(archive) << " is not built (the assets target)";
    engine->pFileManager->useWad(archive);
  }

  // A texture of the mounted archives registered under name and its skins' names, kept until the
  // test ends.
  Texture& loadTexture(std::int32_t flags, const UString& path, const UString& name) {
    loadedTextures.push_back(std::make_unique<Texture>(flags, path));
    registerTextureAs(*engine->pResourceManager, *loadedTextures.back(), name);
    return *loadedTextures.back();
  }
  // A font of one page, made as the loader makes it and registered under name.
  FontQuad& loadFont(const UString& name, const UString& pagePath) {
    loadTexture(Texture::TEXTURE_HALVE | Texture::TEXTURE_LARGE | Texture::TEXTURE_KEEPSOURCE, pagePath,
                name + u"Tex1");
    loadedFonts.push_back(std::make_unique<FontQuad>());
    FontQuad& font = *loadedFonts.back();
    font.addAllSourceTextures(name + u"Tex");
    font.setupCompositeChars();
    font.finishSetup();
    font.createFontCache();
    engine->pResourceManager->addResource(&font, name);
    return font;
  }

  // Keeps a frame as captures/<name>.tga in the test program's folder, to be looked at.
  static void keepCapture(const PixelImage& frame, const std::string& name) {
    const std::filesystem::path folder = toUtf8(getExecutableFolder()) + "captures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame.saveTGA(fromUtf8((folder / (name + ".tga")).string())));
  }

  // The built fonts of the default code page as the globals' small, medium and large fonts, and the
  // skins of the menus' buttons and edit boxes.
  void useBuiltMenuArt(Global& globals) {
    globals.fontSmall = &loadFont(u"fontSmall", u"gfx/font/1252/font-small-1.tga");
    globals.fontMedium = &loadFont(u"fontMedium", u"gfx/font/1252/font-medium-1.tga");
    globals.fontLarge = &loadFont(u"fontLarge", u"gfx/font/1252/font-large-1.tga");
    loadTexture(0, u"pellavin-edition/gfx/gui/game/button.tga", u"gui-game-button");
    loadTexture(0, u"pellavin-edition/gfx/gui/game/editbox.tga", u"gui-game-editbox");
  }
  // What the display tests of whole screens start from: the main and the default code page's
  // archives mounted, frames drawn on the window's device, and the texts in English.
  void useBuiltScreens() {
    useBuiltArchive();
    useBuiltArchive("1252");
    engine->pFrameDevice = graphics.get();
    static_cast<Language*>(engine->pLanguage)->setLanguage(0);
  }
  // Application globals with the built menu art and a context manager, made after whatever
  // textures the screens' pointer layer takes have been loaded.
  static std::unique_ptr<Global> makeScreenGlobals(GlEngineTest& test) {
    auto made = std::make_unique<Global>();
    test.useBuiltMenuArt(*made);
    made->contextManager = new ContextManager;
    return made;
  }
  // True when SetUp skipped or failed: a derived SetUp stops there.
  bool setUpStopped() { return IsSkipped() || HasFatalFailure(); }

  // The graphics service (again) on the window as the user configuration describes it.
  void startGraphics() {
    engine->pXafGraphics = nullptr;
    graphics.reset();
    XafGraphicsSetup setup;
    setup.config = engine->pConfig;
    setup.window = window;
    setup.requestReset = [] {};
    graphics = std::make_unique<XafGraphics>(setup);
    engine->pXafGraphics = graphics.get();
  }

  // Starts a frame cleared to the colour, with the logical screen (800 × 480 units, y up, the
  // origin in the middle) over the viewport. With texelAligned the view carries the half-pixel
  // shift a camera puts in, so that texels meet pixels.
  void beginLogicalFrame(platform::D3DCOLOR clear, bool texelAligned = false) {
    XafGraphics& g = *graphics;
    EXPECT_EQ(platform::D3D_OK, g.testCooperativeLevel());
    g.beginFrame();
    g.dxDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, clear, 1.0f, 0);
    platform::D3DMATRIX projection{};
    projection.m[0][0] = 2.0f / 800.0f;
    projection.m[1][1] = 2.0f / 480.0f;
    projection.m[2][2] = 1.0f;
    projection.m[3][3] = 1.0f;
    g.dxDevice->SetTransform(platform::D3DTS_PROJECTION, &projection);
    if (texelAligned) {
      platform::D3DMATRIX view{};
      for (int i = 0; i < 4; ++i) view.m[i][i] = 1.0f;
      view.m[3][0] = -g.texelAlignment[0] * 800.0f / static_cast<float>(g.viewport.width());
      view.m[3][1] = -g.texelAlignment[1] * 480.0f / static_cast<float>(g.viewport.height());
      g.dxDevice->SetTransform(platform::D3DTS_VIEW, &view);
    }
  }

  // Places what is drawn next with its origin at (x, y) of the logical screen.
  void setWorldOffset(float x, float y) {
    platform::D3DMATRIX world{};
    for (int i = 0; i < 4; ++i) world.m[i][i] = 1.0f;
    world.m[3][0] = x;
    world.m[3][1] = y;
    graphics->dxDevice->SetTransform(platform::D3DTS_WORLD, &world);
  }

  // Ends the frame begun by beginFrame (directly or through beginLogicalFrame) and reads it back.
  PixelImage finishFrame() {
    XafGraphics& g = *graphics;
    g.endFrame();
    std::optional<PixelImage> frame = g.captureBackBuffer();
    g.flip();
    EXPECT_TRUE(frame.has_value());
    return frame ? *frame : PixelImage();
  }

  // One frame of a context: ticked once, its camera placed and the context drawn as the engine
  // turn does, then read back.
  PixelImage drawContext(Context& context) {
    EXPECT_EQ(platform::D3D_OK, graphics->testCooperativeLevel());
    context.tick(0.0, 0.0);
    graphics->beginFrame();
    context.render();
    return finishFrame();
  }

  // The frame pixel at column x, row y of the logical screen (0, 0 its top-left pixel), opaque.
  std::uint32_t screenPixel(const PixelImage& frame, int x, int y) const {
    return frame.at(graphics->viewport.left + x, graphics->viewport.top + y) | 0xff000000u;
  }

  static inline platform::Window* window = nullptr;
  static inline std::string setUpError;
  FakeClock clock;
  UString staticPath;
  // The input system the engine reads; empty for SDL's. A suite that scripts its input sets it
  // in its constructor.
  std::function<std::unique_ptr<platform::InputSystem>()> createInputSystem;
  std::unique_ptr<Xaf> engine;
  std::unique_ptr<XafGraphics> graphics;
  std::vector<std::unique_ptr<Texture>> loadedTextures;
  std::vector<std::unique_ptr<FontQuad>> loadedFonts;  // in the order loaded
};
