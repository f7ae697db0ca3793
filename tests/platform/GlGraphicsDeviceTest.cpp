// The OpenGL device drawn for real and read back. Needs an X display: tests/e2e/gldevice.sh runs
// these on a virtual X server with Mesa's software renderer; without DISPLAY they are skipped.

#include "platform/GlGraphicsDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Window.h"
#include "support/WaitUntil.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace platform;

namespace {

// The default back buffer size. The projection, readBack and at all build on it, so pixel
// coordinates in the tests must stay below 64 × 32 unless another size is passed.
constexpr UINT width = 64;
constexpr UINT height = 32;

// Immediate presentation keeps Present from waiting for the display's refresh.
D3DPRESENT_PARAMETERS windowed(UINT backWidth, UINT backHeight, D3DFORMAT format) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = backWidth;
  parameters.BackBufferHeight = backHeight;
  parameters.BackBufferFormat = format;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = true;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

// A D3DCOLOR is laid out as 0xAARRGGBB, so 0xff336699 has red 0x33, green 0x66 and blue 0x99. The
// channels are returned as signed ints so that comparisons with a tolerance cannot wrap below
// zero.
int red(D3DCOLOR color) { return static_cast<int>((color >> 16) & 0xff); }
int green(D3DCOLOR color) { return static_cast<int>((color >> 8) & 0xff); }
int blue(D3DCOLOR color) { return static_cast<int>(color & 0xff); }
int alpha(D3DCOLOR color) { return static_cast<int>(color >> 24); }

// One window and device serve the whole suite, as in the program, which keeps its window for its
// whole run; each test starts from a fresh presentation and state.
class GlDeviceTest : public testing::Test {
 protected:
  // Failures are not asserted here but left in setUpError, and SetUp then fails each test with
  // that text. Without a display both pointers stay null and SetUp skips.
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
#if defined(__SANITIZE_ADDRESS__)
    // The X, D-Bus and Mesa libraries keep allocations they never free; our device's own memory is
    // checked by the recording device's tests.
    __lsan_disable();
#endif
    // Ownership passes to the raw static pointers; TearDownTestSuite deletes what they hold.
    window =
        Window::create("GlDeviceTest", 0, 0, static_cast<int>(width), static_cast<int>(height), &setUpError).release();
    if (window) device = GlGraphicsDevice::create(*window, &setUpError).release();
    D3DPRESENT_PARAMETERS parameters = windowed(width, height, D3DFMT_A8R8G8B8);
    if (device && device->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       &parameters) != D3D_OK)
      setUpError = "CreateDevice failed";
  }

  // Returns early under the same condition as SetUpTestSuite, so that under AddressSanitizer each
  // __lsan_disable is matched by one __lsan_enable.
  static void TearDownTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    // The device was created on the window, so it has to go first.
    delete device;
    delete window;
    device = nullptr;
    window = nullptr;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display; tests/e2e/gldevice.sh runs this on a virtual X server";
    ASSERT_TRUE(window && device && setUpError.empty()) << setUpError;
    D3DPRESENT_PARAMETERS parameters = windowed(width, height, D3DFMT_A8R8G8B8);
    // Reset puts the state back to its defaults, so nothing a previous test set carries over; the
    // engine's state must therefore be applied after it, not before.
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    setEngineState();
    // Room for the four corners of one quad, which drawQuad rewrites for every draw.
    ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(DeviceVertex), D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX,
                                         D3DPOOL_MANAGED, &quad),
              D3D_OK);
  }

  // Released after each test, while the device that made it still exists.
  void TearDown() override { quad.reset(); }

  // The fixed state the engine draws with: blending, alpha test "greater than 0", no culling,
  // stage 0 modulating the texture by the texture factor, and pixel coordinates from the top left.
  void setEngineState() {
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHAREF, 0);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    setFilter(D3DTEXF_POINT);
    device->SetFVF(D3DFVF_XAFVERTEX);
    // Maps x from 0..64 to -1..1 and y from 0..32 to 1..-1, the sign flip making y run downwards:
    // x = 64 gives 64 × 2 / 64 - 1 = 1. The world and view matrices are still identity after
    // Reset.
    D3DMATRIX projection{};
    projection.m[0][0] = 2.0f / static_cast<float>(width);
    projection.m[1][1] = -2.0f / static_cast<float>(height);
    projection.m[2][2] = 1.0f;
    projection.m[3][0] = -1.0f;
    projection.m[3][1] = 1.0f;
    projection.m[3][3] = 1.0f;
    device->SetTransform(D3DTS_PROJECTION, &projection);
  }

  // Sets both filters, so the choice holds whether a texture is enlarged or reduced.
  void setFilter(D3DTEXTUREFILTERTYPE filter) {
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  }

  // The pixels are given as A8R8G8B8 whatever the texture's own format, row by row from the top,
  // and must number width × height; LoadFromMemory converts them. EXPECT is used because ASSERT
  // cannot return from a function that has a result.
  std::unique_ptr<GraphicsTexture> makeTexture(UINT textureWidth, UINT textureHeight, D3DFORMAT format,
                                               const std::vector<D3DCOLOR>& pixels) {
    std::unique_ptr<GraphicsTexture> texture;
    EXPECT_EQ(device->CreateTexture(textureWidth, textureHeight, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
    RECT whole{0, 0, static_cast<std::int32_t>(textureWidth), static_cast<std::int32_t>(textureHeight)};
    EXPECT_EQ(texture->LoadFromMemory(nullptr, pixels.data(), D3DFMT_A8R8G8B8, textureWidth * 4, &whole), D3D_OK);
    return texture;
  }

  // Covers the pixels [left, right) × [top, bottom) with the whole texture (the texture factor
  // tints it), as the engine's quads do: corners on pixel edges, Direct3D's centres on whole numbers.
  void drawQuad(GraphicsTexture* texture, D3DCOLOR factor, int left, int top, int right, int bottom) {
    // With left 4 and right 20 the edges lie at 3.5 and 19.5, which takes in the centres 4 to 19
    // and leaves no centre on an edge, where coverage would hang on the fill rule.
    float x0 = static_cast<float>(left) - 0.5f, x1 = static_cast<float>(right) - 0.5f;
    float y0 = static_cast<float>(top) - 0.5f, y1 = static_cast<float>(bottom) - 0.5f;
    // Strip order: top left, top right, bottom left, bottom right, giving two triangles. The white
    // vertex colour has no effect under the engine's stage setup, which reads the texture and the
    // factor.
    const DeviceVertex vertices[4] = {{x0, y0, 0.5f, 0xffffffffu, 0.0f, 0.0f},
                                      {x1, y0, 0.5f, 0xffffffffu, 1.0f, 0.0f},
                                      {x0, y1, 0.5f, 0xffffffffu, 0.0f, 1.0f},
                                      {x1, y1, 0.5f, 0xffffffffu, 1.0f, 1.0f}};
    void* data = nullptr;
    // Discarding tells the device that the old corners are no longer needed, so one buffer can
    // serve several draws in a test. A failed ASSERT leaves drawQuad but not the calling test.
    ASSERT_EQ(quad->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(data, vertices, sizeof vertices);
    ASSERT_EQ(quad->Unlock(), D3D_OK);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    device->SetStreamSource(0, quad.get(), 0, sizeof(DeviceVertex));
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
  }

  void clear(D3DCOLOR color) { ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK); }

  // Rows come back top first and without padding. A test that resets to another size must pass
  // that size here and the same width to at, or the rows are cut in the wrong places.
  std::vector<D3DCOLOR> readBack(UINT backWidth = width, UINT backHeight = height) {
    std::vector<D3DCOLOR> pixels(static_cast<std::size_t>(backWidth) * backHeight);
    EXPECT_EQ(device->ReadBackBuffer(pixels.data(), backWidth * 4), D3D_OK);
    return pixels;
  }

  static D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, UINT x, UINT y, UINT backWidth = width) {
    return pixels[static_cast<std::size_t>(y) * backWidth + x];
  }

  // Static, because GoogleTest makes a new fixture object for each test while the window and
  // device have to persist between them.
  static inline Window* window = nullptr;
  static inline GlGraphicsDevice* device = nullptr;
  static inline std::string setUpError;
  std::unique_ptr<GraphicsVertexBuffer> quad;
};

}  // namespace

TEST_F(GlDeviceTest, ReportsTheAdapter) {
  D3DADAPTER_IDENTIFIER9 identifier{};
  ASSERT_EQ(device->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier), D3D_OK);
  EXPECT_NE(std::strstr(identifier.Driver, "OpenGL"), nullptr) << identifier.Driver;
  D3DCAPS9 caps{};
  ASSERT_EQ(device->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
  // The values depend on the machine, so the checks are lower bounds.
  EXPECT_GE(caps.MaxTextureWidth, 1024u);
  D3DDISPLAYMODE desktop{};
  ASSERT_EQ(device->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
  EXPECT_GT(desktop.Width, 0u);
  EXPECT_GE(device->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 1u);
  DWORD passes = 0;
  // Run on the engine's own state, so this also shows that the normal drawing setup is accepted in
  // a single pass.
  EXPECT_EQ(device->ValidateDevice(&passes), D3D_OK);
  EXPECT_EQ(passes, 1u);
}

TEST_F(GlDeviceTest, ClearIsLimitedToTheViewport) {
  clear(0xff000000u);
  // Covers x from 8 to 23 and y from 4 to 11, so (8, 4) and (23, 11) are its outermost corners.
  D3DVIEWPORT9 viewport{8, 4, 16, 8, 0.0f, 1.0f};
  ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  clear(0xffff0000u);
  auto pixels = readBack();
  EXPECT_EQ(at(pixels, 8, 4), 0xffff0000u);
  EXPECT_EQ(at(pixels, 23, 11), 0xffff0000u);
  // One pixel beyond each of the four sides, then two opposite corners of the back buffer.
  for (auto [x, y] : {std::pair{7u, 4u}, {24u, 11u}, {8u, 3u}, {23u, 12u}, {0u, 0u}, {63u, 31u}})
    EXPECT_EQ(at(pixels, x, y), 0xff000000u) << x << "," << y;
}

TEST_F(GlDeviceTest, TintedQuadCoversItsPixelsAndTransparentTexelsAreDiscarded) {
  auto texture = makeTexture(2, 1, D3DFMT_A8R8G8B8, {0xffffffffu, 0x00ffffffu});
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);  // only the alpha test can keep a texel out
  clear(0xff0000ffu);
  // Sixteen pixels across two texels makes eight each: x from 4 to 11 shows the opaque texel, 12
  // to 19 the transparent one.
  drawQuad(texture.get(), 0xff00ff00u, 4, 2, 20, 10);
  auto pixels = readBack();
  EXPECT_EQ(at(pixels, 4, 2), 0xff00ff00u);  // opaque white texel × green
  EXPECT_EQ(at(pixels, 11, 9), 0xff00ff00u);
  EXPECT_EQ(at(pixels, 12, 2), 0xff0000ffu);  // alpha 0: discarded, background stays
  EXPECT_EQ(at(pixels, 19, 9), 0xff0000ffu);
  EXPECT_EQ(at(pixels, 3, 2), 0xff0000ffu);  // just outside the quad
  EXPECT_EQ(at(pixels, 4, 10), 0xff0000ffu);

  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  drawQuad(texture.get(), 0xff00ff00u, 4, 2, 20, 10);
  // White × green gives the colour and 0 × 0xff the alpha; with blending off both are stored as
  // they are.
  EXPECT_EQ(at(readBack(), 12, 2), 0x0000ff00u);  // without the test the texel is written
}

TEST_F(GlDeviceTest, BlendingIsSwitchedPerDraw) {
  auto texture = makeTexture(1, 1, D3DFMT_A8R8G8B8, {0x80ffffffu});
  clear(0xff0000ffu);
  drawQuad(texture.get(), 0xffff0000u, 0, 0, 8, 8);
  // Both quads are read back together, so the first must keep the blending that was on when it was
  // drawn.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  drawQuad(texture.get(), 0xffff0000u, 8, 0, 16, 8);
  auto pixels = readBack();
  D3DCOLOR blended = at(pixels, 4, 4), replaced = at(pixels, 12, 4);
  // The source alpha is 0x80 / 255 = 0.502, which leaves 255 × 0.502 = 128 of red and 255 × 0.498
  // = 127 of the blue background. The tolerance allows for rounding in the driver.
  EXPECT_NEAR(red(blended), 128, 2);
  EXPECT_NEAR(blue(blended), 127, 2);
  EXPECT_EQ(green(blended), 0);
  EXPECT_EQ(red(replaced), 255);
  EXPECT_EQ(blue(replaced), 0);
  // The unblended draw stores the stage's alpha, 0x80 × 0xff, instead of using it as a weight.
  EXPECT_EQ(alpha(replaced), 0x80);
}

TEST_F(GlDeviceTest, PointFilteringKeepsTexelsAndLinearFilteringMixesThem) {
  auto texture = makeTexture(2, 1, D3DFMT_X8R8G8B8, {0xff000000u, 0xffffffffu});
  // Under the default wrapping, linear filtering would mix the white texel into the left edge and
  // the black one into the right, and the rising ramp checked below would break.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  clear(0xff0000ffu);
  drawQuad(texture.get(), 0xffffffffu, 0, 0, 8, 1);
  setFilter(D3DTEXF_LINEAR);
  drawQuad(texture.get(), 0xffffffffu, 0, 1, 8, 2);
  auto pixels = readBack();
  // Eight pixels over two texels: point filtering switches from black to white exactly between x =
  // 3 and x = 4.
  for (UINT x = 0; x < 8; ++x) EXPECT_EQ(green(at(pixels, x, 0)), x < 4 ? 0 : 255) << x;
  int previous = -1;
  for (UINT x = 0; x < 8; ++x) {
    int value = green(at(pixels, x, 1));
    EXPECT_GE(value, previous) << x;
    previous = value;
  }
  // Next to the middle the two texels mix, ideally at 0.375 and 0.625 white or about 96 and 159.
  // The wide bounds accept coarser filtering but rule out the pure texels that point filtering
  // would give.
  EXPECT_GT(green(at(pixels, 3, 1)), 10);
  EXPECT_LT(green(at(pixels, 4, 1)), 245);
}

TEST_F(GlDeviceTest, StageOperationsAndTexturesWithoutAlpha) {
  // Without blending, the pixels read back are the stage's output itself.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  clear(0xff000000u);
  // No texture: the stage reads opaque white, so the factor shows as it is.
  drawQuad(nullptr, 0xff336699u, 0, 0, 4, 4);
  // Mask mode: colour is the factor alone (white), alpha still the texture's.
  auto translucent = makeTexture(1, 1, D3DFMT_A8R8G8B8, {0x40ff0000u});
  // Changes the colour operation alone; alpha is still texture × factor, 0x40 × 0xff, hence 0x40
  // in the result.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  drawQuad(translucent.get(), 0xffffffffu, 4, 0, 8, 4);
  // Texture alone.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // The green factor must leave no trace in the colour, while its full alpha keeps the texture's
  // 0x40.
  drawQuad(translucent.get(), 0xff00ff00u, 8, 0, 12, 4);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // Formats without alpha read alpha 1 and pass the alpha test whatever their bytes hold.
  auto opaque = makeTexture(1, 1, D3DFMT_X8R8G8B8, {0x00808080u});
  // The texel's top byte is 0. Were it taken as alpha, the alpha test would discard the quad and
  // the black background would show.
  drawQuad(opaque.get(), 0xffffffffu, 12, 0, 16, 4);
  auto packed = makeTexture(1, 1, D3DFMT_R5G6B5, {0x00ff0000u});
  drawQuad(packed.get(), 0xffffffffu, 16, 0, 20, 4);
  auto pixels = readBack();
  EXPECT_EQ(at(pixels, 1, 1), 0xff336699u);
  EXPECT_EQ(at(pixels, 5, 1), 0x40ffffffu);
  EXPECT_EQ(at(pixels, 9, 1), 0x40ff0000u);
  EXPECT_EQ(at(pixels, 13, 1), 0xff808080u);
  EXPECT_EQ(at(pixels, 17, 1), 0xffff0000u);
}

TEST_F(GlDeviceTest, ResetKeepsTexturesAndResizesTheBackBuffer) {
  // Created before the Reset and drawn after it, which is how the test shows that its contents
  // survive.
  auto texture = makeTexture(1, 1, D3DFMT_A8R8G8B8, {0xffffffffu});
  EXPECT_EQ(device->Present(), D3D_OK);
  D3DPRESENT_PARAMETERS parameters = windowed(32, 16, D3DFMT_R5G6B5);
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  D3DVIEWPORT9 viewport{};
  ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.Width, 32u);
  DWORD blend = 1;
  ASSERT_EQ(device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend), D3D_OK);
  EXPECT_EQ(blend, 0u);  // state back to its defaults

  // The projection still assumes 64 × 32, so on this 32 × 16 back buffer the 4 × 4 quad covers
  // just 2 × 2 pixels; (1, 1) is the last one inside.
  setEngineState();
  clear(0xff818181u);
  drawQuad(texture.get(), 0xff00ff00u, 0, 0, 4, 4);
  auto pixels = readBack(32, 16);
  EXPECT_EQ(at(pixels, 1, 1, 32), 0xff00ff00u);
  // Each 0x81 is cut to 5 or 6 bits and widened again: red and blue become 16 of 31, or 0x84, and
  // green 32 of 63, or 0x82. Alpha reads as opaque.
  EXPECT_EQ(at(pixels, 31, 15, 32), 0xff848284u);  // what a 16-bit back buffer keeps of the grey

  // A refused format does not leave the earlier setup running: the device counts as lost and
  // Present fails until a Reset succeeds.
  D3DPRESENT_PARAMETERS broken = windowed(32, 16, D3DFMT_A4R4G4B4);
  EXPECT_EQ(device->Reset(&broken), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(GlDeviceTest, TheWindowStartsInTheForeground) {
  bool activated = false;
  const bool foreground = testsupport::waitUntil(
      [&] {
        WindowMessage message;
        // Polling removes messages from the queue, so an activation has to be noted here or it
        // would be gone by the time of the final check.
        while (window->pollMessage(message))
          if (message.message == WM_ACTIVATE && message.active) activated = true;
        return window->isForeground();
      },
      std::chrono::seconds(30), std::chrono::milliseconds(20));
  EXPECT_TRUE(foreground);
  WindowMessage message;
  // The window may already count as foreground while its activation message is still queued, so
  // the rest is drained before checking.
  while (window->pollMessage(message))
    if (message.message == WM_ACTIVATE && message.active) activated = true;
  EXPECT_TRUE(activated);
}

TEST_F(GlDeviceTest, FullScreenShowsTheBackBufferScaledOverTheDesktop) {
  D3DDISPLAYMODE desktop{};
  ASSERT_EQ(device->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
  D3DPRESENT_PARAMETERS parameters = windowed(320, 240, D3DFMT_X8R8G8B8);
  parameters.Windowed = false;
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  EXPECT_TRUE(window->isFullScreen());
  ASSERT_EQ(device->Present(), D3D_OK);
  // The screen's centre is the back buffer's centre, whatever the desktop's size.
  int clientX = 0, clientY = 0;
  window->screenToClient(static_cast<int>(desktop.Width / 2), static_cast<int>(desktop.Height / 2), &clientX, &clientY);
  // One pixel of tolerance covers desktops whose centre does not fall exactly on a back buffer
  // pixel edge after scaling.
  EXPECT_NEAR(clientX, 160, 1);
  EXPECT_NEAR(clientY, 120, 1);

  // The window is shared by the whole suite, so it is taken out of full screen again, and the way
  // back is checked too.
  D3DPRESENT_PARAMETERS back = windowed(width, height, D3DFMT_X8R8G8B8);
  ASSERT_EQ(device->Reset(&back), D3D_OK);
  EXPECT_FALSE(window->isFullScreen());
}
