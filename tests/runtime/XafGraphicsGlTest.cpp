// The graphics service over the real OpenGL device and window, its frames read back. Needs an X
// display: tests/e2e/graphics.sh runs these on a virtual X server with Mesa's software renderer (a
// 1280 × 1024 screen, so full screen is letterboxed); without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/DisplayWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/CoreServices.h"
#include "core/MemoryIniFile.h"
#include "core/ObjectList.h"
#include "core/PlatformUtils.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "runtime/TurnContext.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "support/JpegDecode.h"
#include "support/LogCapture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace platform;

namespace {

// All opaque. Pixels read back are combined with 0xff000000 before they are compared with these,
// so the alpha the back buffer holds does not matter.
constexpr D3DCOLOR GL_BLACK = 0xff000000u;
constexpr D3DCOLOR GL_RED = 0xffff0000u;
constexpr D3DCOLOR GL_GREEN = 0xff00ff00u;

int channel(D3DCOLOR color, int shift) { return static_cast<int>((color >> shift) & 0xff); }

// Compares blue, green and red one by one and ignores alpha. A difference equal to the tolerance
// still passes.
bool near(D3DCOLOR a, D3DCOLOR b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  return true;
}

// Reads four bytes, lowest first, so c0 60 30 ff becomes 0xff3060c0. The cast to an unsigned byte
// matters: a signed char of 0x80 or more would be sign-extended and set all the higher bits.
std::uint32_t little32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The window is opened once for the suite, while each test builds its own graphics service on it.
// The fixture plays the engine's part: it supplies the object list, the configuration and the two
// callbacks.
class XafGraphicsGlTest : public ::testing::Test {
 protected:
  // A failure to open is kept in setUpError and reported by SetUp(), so each test names the
  // reason.
  static void SetUpTestSuite() { window = openSuiteWindow("XafGraphicsGlTest", &setUpError); }

  static void TearDownTestSuite() { closeSuiteWindow(window); }

  void SetUp() override {
    // The skip leaves SetUp() at once, so a missing window counts as a failure only when there is
    // a display. TearDown() still runs after a skip and copes with a null service.
    if (!hasDisplay()) GTEST_SKIP() << "no X display; tests/e2e/graphics.sh runs this on a virtual X server";
    ASSERT_NE(nullptr, window) << setUpError;
    coreServices().objectList = &objects;
  }

  void TearDown() override {
    // The service is destroyed while the object list is still registered; the list is withdrawn
    // only afterwards.
    graphics.reset();
    coreServices().objectList = nullptr;
  }

  // Builds the service from the fixture's configuration, which starts empty, so the first start
  // uses the defaults. The reset callback only counts requests, so a test has to call
  // restorePresentation() itself to complete a change.
  XafGraphics& start(bool bDebugLockOpen) {
    XafGraphicsSetup setup;
    setup.config = &config;
    setup.window = window;
    setup.isDebugLockOpen = [bDebugLockOpen] { return bDebugLockOpen; };
    setup.requestReset = [this] { ++resetRequests; };
    graphics = std::make_unique<XafGraphics>(setup);
    return *graphics;
  }

  // One frame as the engine turn draws it, with the game viewport cleared to a colour of its own.
  PixelImage drawFrame(D3DCOLOR gameColor) {
    XafGraphics& g = *graphics;
    EXPECT_EQ(D3D_OK, g.testCooperativeLevel());
    g.beginFrame();
    // Without rectangles Clear fills the current viewport only, so the colour of the bars is left
    // to the service.
    EXPECT_EQ(D3D_OK, g.dxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, gameColor, 1.0f, 0));
    g.endFrame();
    std::optional<PixelImage> frame = g.captureBackBuffer();
    g.flip();
    EXPECT_TRUE(frame.has_value());
    // An empty image lets the size check in expectBars() fail cleanly, where reading an empty
    // optional would be undefined.
    return frame ? *frame : PixelImage();
  }

  // Bars in barColor outside the viewport, gameColor inside it, checked on a vertical and a
  // horizontal line through the middle.
  static void expectBars(const XafGraphics& g, const PixelImage& frame, D3DCOLOR barColor, D3DCOLOR gameColor) {
    // The loops below visit each row and column of the frame, so its size has to be right before
    // they start.
    ASSERT_EQ(g.backBufferWidth, frame.getWidth());
    ASSERT_EQ(g.backBufferHeight, frame.getHeight());
    const int midX = (g.viewport.left + g.viewport.right) / 2;
    const int midY = (g.viewport.top + g.viewport.bottom) / 2;
    for (int y = 0; y < frame.getHeight(); ++y) {
      // The right and bottom edges are exclusive. For a viewport from row 128 to row 896, row 895
      // is the last in the game colour and row 896 the first of the lower bar.
      const bool bInside = y >= g.viewport.top && y < g.viewport.bottom;
      ASSERT_EQ(bInside ? gameColor : barColor, frame.at(midX, y) | 0xff000000u) << "row " << y;
    }
    for (int x = 0; x < frame.getWidth(); ++x) {
      const bool bInside = x >= g.viewport.left && x < g.viewport.right;
      ASSERT_EQ(bInside ? gameColor : barColor, frame.at(x, midY) | 0xff000000u) << "column " << x;
    }
  }

  static inline Window* window = nullptr;
  static inline std::string setUpError;
  // The list and the configuration are declared before the service that uses them, so they also
  // outlive it if it is still there when the fixture is destroyed.
  ObjectList objects;
  MemoryIniFile config{ByteBuffer()};
  int resetRequests = 0;
  std::unique_ptr<XafGraphics> graphics;
};

}  // namespace

TEST_F(XafGraphicsGlTest, FullScreenIsLetterboxedWithBlackBarsOrRedOnesWhileTheDebugLockIsOpen) {
  for (bool bDebugLockOpen : {false, true}) {
    XafGraphics& g = start(bDebugLockOpen);
    ASSERT_TRUE(g.bFullScreen);
    ASSERT_GT(g.viewport.top, 0) << "the desktop's aspect should differ from the logical screen's";
    EXPECT_EQ(g.backBufferWidth, g.viewportWidth);
    // On a screen 1280 wide this is 0.6 × 1280 = 768. The mask clears the lowest bit to keep the
    // height even: a width of 1366 gives 819.6, cut to 819 and then to 818.
    EXPECT_EQ(static_cast<int>(0.6f * static_cast<float>(g.backBufferWidth)) & ~1, g.viewportHeight);
    // With the lock closed, black around black cannot show where the viewport ends; the green
    // frame after it does. With the lock open, this one shows that red bars do not depend on the
    // game's colour.
    expectBars(g, drawFrame(GL_BLACK), bDebugLockOpen ? GL_RED : GL_BLACK, GL_BLACK);
    expectBars(g, drawFrame(GL_GREEN), bDebugLockOpen ? GL_RED : GL_BLACK, GL_GREEN);
    // Ends this service before the next pass, because start() would otherwise build the second one
    // on the same window while the first still lived.
    graphics.reset();
  }
}

TEST_F(XafGraphicsGlTest, ScreenshotsRoundTripInEveryFormat) {
  // The open lock gives red bars, so the files show whether the area outside the viewport was
  // saved as well.
  XafGraphics& g = start(true);
  const PixelImage frame = drawFrame(0xff3060c0u);
  const int width = frame.getWidth();
  const int height = frame.getHeight();
  const UString folder = getUserDataFolder();

  g.saveScreenshot({}, folder + u"gl.bmp");
  const std::string bmp = readFileBytes(folder + u"gl.bmp");
  // A 54-byte header, then three bytes a pixel, with each row padded to a multiple of four: 1366
  // pixels take 4098 bytes and are stored in 4100.
  ASSERT_EQ(54u + PixelImage::bmpStride(width) * height, bmp.size());
  for (int y : {0, height / 2, height - 1}) {
    // BMP rows run from the bottom up, so row height - 1 starts at byte 54 and row 0 comes last.
    // Reading four bytes for a three-byte pixel also picks up the byte after it, which the mask
    // below drops.
    const std::size_t rowStart = 54 + static_cast<std::size_t>(height - 1 - y) * PixelImage::bmpStride(width);
    for (int x : {0, width / 2, width - 1})
      EXPECT_EQ(frame.at(x, y) & 0xffffff, little32(bmp, rowStart + x * 3) & 0xffffff) << x << "," << y;
  }

  g.saveScreenshot({}, folder + u"gl.jpg");
  const DecodedJpeg jpeg = decodeJpeg(readFileBytes(folder + u"gl.jpg"));
  ASSERT_EQ(width, jpeg.width);
  ASSERT_EQ(height, jpeg.height);
  ASSERT_EQ(3, jpeg.components);
  const int midX = width / 2;
  // JPEG is lossy, so the colours may be off by up to 16 a channel. Both points lie in the middle
  // of a flat area, away from the edges where the compression blurs most.
  EXPECT_TRUE(near(GL_RED, jpeg.pixel(midX, g.viewport.top / 2), 16));
  EXPECT_TRUE(near(0xff3060c0u, jpeg.pixel(midX, height / 2), 16));

  // The mask pass: half coverage in a square of the viewport, full coverage below it.
  const int left = g.viewport.left + 100, top = g.viewport.top + 100;
  // The mask callback draws, so the scene is opened by hand here and closed by endFrame() after
  // the screenshot.
  g.dxDevice->BeginScene();
  g.saveScreenshot(
      [&] {
        // Two squares of 50 pixels, one directly below the other, in back-buffer coordinates. The
        // grey level drawn here becomes the alpha of the saved pixel.
        const D3DRECT half{left, top, left + 50, top + 50};
        const D3DRECT full{left, top + 50, left + 50, top + 100};
        g.dxDevice->Clear(1, &half, D3DCLEAR_TARGET, 0xff808080u, 1.0f, 0);
        g.dxDevice->Clear(1, &full, D3DCLEAR_TARGET, 0xffffffffu, 1.0f, 0);
      },
      folder + u"gl.tga");
  g.endFrame();
  const std::string tga = readFileBytes(folder + u"gl.tga");
  // An 18-byte header and four bytes a pixel, without row padding.
  ASSERT_EQ(18u + static_cast<std::size_t>(width) * height * 4, tga.size());
  auto tgaPixel = [&](int x, int y) {
    // Rows are stored bottom first here too, so pixel (0, height - 1) is at byte 18. The fourth
    // byte is the alpha and ends up in the top eight bits.
    return little32(tga, 18 + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4);
  };
  EXPECT_EQ(0xffff0000u, tgaPixel(midX, g.viewport.top / 2));  // red bars stay covered
  EXPECT_EQ(0x00u, tgaPixel(left - 10, top) >> 24);            // outside the mask: transparent
  EXPECT_EQ(0xff3060c0u, tgaPixel(left + 10, top + 60));       // covered: colour kept
  const std::uint32_t half = tgaPixel(left + 10, top + 10);    // 128: colours × 255 / 128
  EXPECT_EQ(0x80u, half >> 24);
  // From 3060c0: 48 × 255 / 128 is about 96 (0x60), 96 gives about 191, and 192 gives 382, which
  // is capped at 255. The tolerance of 2 allows for rounding, such as 191 against 0xc0 (192).
  EXPECT_TRUE(near(0xff60c0ffu, half | 0xff000000u, 2)) << std::hex << half;
  // The mask pass must switch its mode off again, or it would still be in force for the frames
  // drawn afterwards.
  EXPECT_FALSE(g.bAlphaMaskMode);
}

TEST_F(XafGraphicsGlTest, PresentationChangeGoesThroughAResetAndBackWithoutLoss) {
  XafGraphics& g = start(false);
  // Kept so that the test can ask for the same full-screen size again after the window.
  const int fullWidth = g.backBufferWidth;
  const int fullHeight = g.backBufferHeight;
  std::unique_ptr<GraphicsTexture> texture;
  ASSERT_EQ(D3D_OK, g.dxDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture));
  const std::vector<D3DCOLOR> texels(16, GL_GREEN);
  const RECT whole{0, 0, 4, 4};
  ASSERT_EQ(D3D_OK, texture->LoadFromMemory(nullptr, texels.data(), D3DFMT_A8R8G8B8, 16, &whole));
  std::unique_ptr<GraphicsVertexBuffer> quad;
  ASSERT_EQ(D3D_OK, g.dxDevice->CreateVertexBuffer(4 * sizeof(DeviceVertex), D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX,
                                                   D3DPOOL_MANAGED, &quad));

  // The options ask for a 1000-pixel window: the engine is asked to reset, and its frozen turn
  // restores the presentation.
  g.changePresentationParameters(1000, 600, false, true, true, false);
  // The call stores the request and notifies the engine. Nothing changes on the device until
  // restorePresentation() runs.
  EXPECT_EQ(1, resetRequests);
  ASSERT_TRUE(g.restorePresentation(true));
  EXPECT_EQ(D3D_OK, g.testCooperativeLevel());
  EXPECT_FALSE(g.bFullScreen);
  EXPECT_EQ(1000, g.backBufferWidth);
  EXPECT_EQ(600, g.backBufferHeight);
  // 0.6 × 1000 is exactly the window's 600 rows, so the viewport fills the back buffer and there
  // are no bars.
  EXPECT_EQ((Rect{0, 0, 600, 1000}), g.viewport);

  // The texture made before the reset still draws: a quad over pixels [10, 20) of the new frame.
  D3DMATRIX projection{};
  // Maps pixels to clip space: x from 0..1000 to -1..1, and y from 0..600 to 1..-1, because rows
  // count downwards. Vectors are rows in this convention, so the offsets sit in the last row of
  // the matrix.
  projection.m[0][0] = 2.0f / 1000.0f;
  projection.m[1][1] = -2.0f / 600.0f;
  projection.m[2][2] = 1.0f;
  projection.m[3][0] = -1.0f;
  projection.m[3][1] = 1.0f;
  projection.m[3][3] = 1.0f;
  // Direct3D 9 puts pixel centres on whole coordinates, so edges at 9.5 and 19.5 cover exactly
  // pixels 10 to 19. The corners go top left, top right, bottom left, bottom right, the order a
  // strip of two triangles needs.
  const DeviceVertex vertices[4] = {{9.5f, 9.5f, 0.5f, 0xffffffffu, 0, 0},
                                    {19.5f, 9.5f, 0.5f, 0xffffffffu, 1, 0},
                                    {9.5f, 19.5f, 0.5f, 0xffffffffu, 0, 1},
                                    {19.5f, 19.5f, 0.5f, 0xffffffffu, 1, 1}};
  void* data = nullptr;
  ASSERT_EQ(D3D_OK, quad->Lock(0, 0, &data, 0));
  std::memcpy(data, vertices, sizeof vertices);
  ASSERT_EQ(D3D_OK, quad->Unlock());
  g.beginFrame();
  g.dxDevice->SetTransform(D3DTS_PROJECTION, &projection);
  g.dxDevice->SetTexture(0, texture.get());
  g.dxDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xffffffffu);
  g.dxDevice->SetStreamSource(0, quad.get(), 0, sizeof(DeviceVertex));
  ASSERT_EQ(D3D_OK, g.dxDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
  g.endFrame();
  std::optional<PixelImage> frame = g.captureBackBuffer();
  g.flip();
  ASSERT_TRUE(frame);
  // The first point is inside the quad and the second is five pixels past its right edge in the
  // same row, so a texture smeared over the whole frame would fail.
  EXPECT_EQ(GL_GREEN, frame->at(15, 15) | 0xff000000u);
  EXPECT_EQ(GL_BLACK, frame->at(25, 15) | 0xff000000u);

  // And back to full screen the same way.
  g.changePresentationParameters(fullWidth, fullHeight, true, true, true, false);
  EXPECT_EQ(2, resetRequests);
  ASSERT_TRUE(g.restorePresentation(true));
  EXPECT_TRUE(g.bFullScreen);
  EXPECT_EQ(fullWidth, g.backBufferWidth);
  expectBars(g, drawFrame(GL_GREEN), GL_BLACK, GL_GREEN);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  // The last of the 16 texels, read after two resets: a managed texture has to keep its contents
  // without being loaded again.
  EXPECT_EQ(GL_GREEN, static_cast<const D3DCOLOR*>(locked.pBits)[15]);
  texture->UnlockRect(0);
}

namespace {

// The game's screens draw their own background over the viewport: black here.
struct BlackScreen : TurnContext {
  void update(double, double) override {}
  void draw() override { xaf->pXafGraphics->dxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, GL_BLACK, 1.0f, 0); }
};

}  // namespace

TEST_F(XafGraphicsGlTest, TheEngineDrawsLetterboxedFramesAndComesBackFromAPresentationChange) {
  const UString staticPath = getUserDataFolder() + u"gl.cfg.static";
  // The access code equals the debugCode in the user configuration, which is what opens the debug
  // lock. Each temporary stream closes its file at the end of its statement, before the engine
  // reads it.
  std::ofstream(toUtf8(staticPath), std::ios::binary)
      << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
         "[Graphics]\nditherDepth=15\nhq2x=1\n[Debug]\naccessCode=4242\n";
  std::ofstream(toUtf8(getUserConfigPath()), std::ios::binary) << "[Xaf]\ndebugCode=4242\n";
  coreServices().objectList = nullptr;  // the engine brings its own
  FakeClock clock;
  auto engine = std::make_unique<Xaf>(XafSetup{window, &clock, staticPath});
  ASSERT_FALSE(engine->bRelease);
  XafGraphics& g = *engine->pXafGraphics;
  ASSERT_TRUE(g.bFullScreen);
  BlackScreen screen;

  // Red bars (the debug lock is open) around the black screen, read back from the presented frame.
  engine->frame(&screen);
  std::optional<PixelImage> frame = g.captureBackBuffer();
  ASSERT_TRUE(frame);
  expectBars(g, *frame, GL_RED, GL_BLACK);

  // The options switch to a window: the turn presents, freezes, restores and runs on.
  g.changePresentationParameters(1000, 600, false, true, true, false);
  std::vector<std::int32_t> modes;
  for (int turn = 0; turn < 4; ++turn) {
    engine->frame(&screen);
    modes.push_back(engine->xafMode);
  }
  // One entry for each turn: the first presents and freezes, the second restores and moves to
  // paused, the third is running again. The fourth draws the windowed frame that is captured
  // below.
  EXPECT_EQ((std::vector<std::int32_t>{MODE_FROZEN, MODE_PAUSED, MODE_OK, MODE_OK}), modes);
  EXPECT_FALSE(g.bFullScreen);
  frame = g.captureBackBuffer();
  ASSERT_TRUE(frame);
  EXPECT_EQ(1000, frame->getWidth());
  EXPECT_EQ(600, frame->getHeight());
  EXPECT_EQ(GL_BLACK, frame->at(0, 0) | 0xff000000u);  // no bars: the screen covers it all
  EXPECT_EQ(GL_BLACK, frame->at(999, 599) | 0xff000000u);
  // The engine goes while its clock still exists, and only then is the fixture's object list put
  // back for TearDown().
  engine.reset();
  coreServices().objectList = &objects;
  std::remove(toUtf8(staticPath).c_str());
}

// The debug overlay of a turn with every bit: its text lines in the viewport's top-left corner and
// its graphs in the bottom-right one, over a black screen.
TEST_F(XafGraphicsGlTest, TheDebugOverlayInksTheTopLeftAndBottomRightCorners) {
  const UString staticPath = getUserDataFolder() + u"gl.cfg.static";
  std::ofstream(toUtf8(staticPath), std::ios::binary)
      << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
         "[Graphics]\nditherDepth=15\nhq2x=1\n[Debug]\naccessCode=4242\n";
  std::ofstream(toUtf8(getUserConfigPath()), std::ios::binary) << "[Xaf]\ndebugCode=4242\ndebugLevel=7\n";
  coreServices().objectList = nullptr;  // the engine brings its own
  FakeClock clock;
  auto engine = std::make_unique<Xaf>(XafSetup{window, &clock, staticPath});
  ASSERT_FALSE(engine->bRelease);
  // 7 is 1 + 2 + 4, the three lowest bits, so each part of the overlay is asked for at once.
  ASSERT_EQ(7, engine->debugLevel);
  XafGraphics& g = *engine->pXafGraphics;
  BlackScreen screen;
  engine->frame(&screen);
  std::optional<PixelImage> frame = g.captureBackBuffer();
  ASSERT_TRUE(frame);
  // Counts the pixels that are not black in a rectangle whose right and bottom edges are
  // exclusive. The corners are measured from the viewport, because the red bars outside it would
  // count as ink.
  auto inked = [&](int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if ((frame->at(x, y) | 0xff000000u) != GL_BLACK) ++count;
    return count;
  };
  const Rect& v = g.viewport;
  // A corner of 200 × 40 is 8000 pixels, and more than 20 of them must be lit. That proves
  // something was drawn there without tying the test to the shape of the letters.
  EXPECT_GT(inked(v.left, v.top, v.left + 200, v.top + 40), 20);
  EXPECT_GT(inked(v.right - 200, v.bottom - 60, v.right, v.bottom), 20);
  // The middle of the screen stays black.
  const int midX = (v.left + v.right) / 2, midY = (v.top + v.bottom) / 2;
  // A block of 40 × 40 pixels with no ink at all shows that the overlay keeps to its corners and
  // does not cover the game.
  EXPECT_EQ(0, inked(midX - 20, midY - 20, midX + 20, midY + 20));
  // The references g and v point into the engine's service and must not be used after this.
  engine.reset();
  coreServices().objectList = &objects;
  std::remove(toUtf8(staticPath).c_str());
}
