/*
 * Exercises the graphics device that keeps its calls, draws and back buffer in memory, so that
 * other code can be tested without a GPU. A device must be created before it can be used; draws go
 * between BeginScene and EndScene, and Present comes after. Each accepted draw that has vertices
 * is stored with the state and vertices it used. The tests also cover losing and resetting the
 * device, planned failures, and what happens when a resource or its device is destroyed first.
 */
#include "platform/RecordingGraphicsDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/MemoryTexture.h"

using namespace platform;

namespace {

// Fields not set here stay zero, so no depth buffer is requested. Tests that need a refused
// presentation change one thing in this otherwise valid set.
D3DPRESENT_PARAMETERS windowedParameters(UINT width, UINT height, D3DFORMAT format = D3DFMT_X8R8G8B8) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = format;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = true;
  return parameters;
}

// Gives each test a created 64 × 32 device with empty records. The device is a member of the
// fixture, so buffers and textures local to a test body are destroyed before it.
class RecordingDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    D3DPRESENT_PARAMETERS parameters = windowedParameters(64, 32);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a device
    // that was not created.
    ASSERT_EQ(device.CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters),
              D3D_OK);
    device.clearRecords();
  }

  // A buffer of vertices whose colours are 0, 1, 2, … so draws show which ones they read.
  std::unique_ptr<GraphicsVertexBuffer> makeBuffer(UINT count) {
    std::unique_ptr<GraphicsVertexBuffer> buffer;
    // EXPECT is used because ASSERT returns without a value and cannot appear in a function that
    // returns a pointer.
    EXPECT_EQ(device.CreateVertexBuffer(count * sizeof(DeviceVertex), D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX,
                                        D3DPOOL_MANAGED, &buffer),
              D3D_OK);
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    for (UINT i = 0; i < count; ++i) {
      // The index goes into both x and the colour. The colour is an integer, so tests can compare
      // it exactly.
      DeviceVertex vertex{static_cast<float>(i), 0.0f, 0.0f, i, 0.0f, 0.0f};
      std::memcpy(static_cast<std::uint8_t*>(data) + i * sizeof vertex, &vertex, sizeof vertex);
    }
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    return buffer;
  }

  RecordingGraphicsDevice device;
};

}  // namespace

TEST(RecordingDevice, NothingButTheAdapterWorksBeforeCreateDevice) {
  RecordingGraphicsDevice device;
  D3DCAPS9 caps{};
  EXPECT_EQ(device.GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  EXPECT_EQ(device.GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 6u);
  D3DDISPLAYMODE mode{};
  // Mode indices start at 0, so 5 is the last of the 6 modes.
  EXPECT_EQ(device.EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 5, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 1920u);
  // Even index 0 fails, because this format has no modes to list.
  EXPECT_EQ(device.EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_R5G6B5, 0, &mode), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device.GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Height, 1080u);

  // A device that was never created answers with an invalid call, not with a lost device.
  EXPECT_EQ(device.TestCooperativeLevel(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device.BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device.SetRenderState(D3DRS_LIGHTING, 0), D3DERR_INVALIDCALL);
  std::unique_ptr<GraphicsTexture> texture;
  EXPECT_EQ(device.CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture, nullptr);
}

TEST(RecordingDevice, RefusesPresentationsItCannotMake) {
  RecordingGraphicsDevice device;
  D3DPRESENT_PARAMETERS depth = windowedParameters(64, 64);
  depth.EnableAutoDepthStencil = true;
  D3DPRESENT_PARAMETERS format = windowedParameters(64, 64, D3DFMT_A4R4G4B4);
  D3DPRESENT_PARAMETERS empty = windowedParameters(0, 64);
  // The same device takes all three attempts and then the valid one, so a refused CreateDevice
  // must leave it uncreated and ready for another try.
  for (D3DPRESENT_PARAMETERS* parameters : {&depth, &format, &empty})
    EXPECT_EQ(device.CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, 0, parameters), D3DERR_INVALIDCALL);
  EXPECT_FALSE(device.isCreated());
  // An unknown format stands for the desktop's, and the parameters kept by the device name the
  // format actually chosen.
  D3DPRESENT_PARAMETERS desktop = windowedParameters(64, 64, D3DFMT_UNKNOWN);
  EXPECT_EQ(device.CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, 0, &desktop), D3D_OK);
  EXPECT_EQ(device.presentParameters().BackBufferFormat, D3DFMT_X8R8G8B8);
}

TEST_F(RecordingDeviceTest, RecordsCallsAndEachDrawWithItsState) {
  auto buffer = makeBuffer(6);
  std::unique_ptr<GraphicsTexture> texture;
  ASSERT_EQ(device.CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DMATRIX world = identityMatrix();
  world.m[3][0] = 12.0f;
  // Drops what creating the buffer and texture recorded, since the list below is compared in full.
  device.clearRecords();

  EXPECT_EQ(device.BeginScene(), D3D_OK);
  EXPECT_EQ(device.SetFVF(D3DFVF_XAFVERTEX), D3D_OK);
  EXPECT_EQ(device.SetStreamSource(0, buffer.get(), 0, sizeof(DeviceVertex)), D3D_OK);
  EXPECT_EQ(device.SetTransform(D3DTS_WORLD, &world), D3D_OK);
  EXPECT_EQ(device.SetTexture(0, texture.get()), D3D_OK);
  EXPECT_EQ(device.SetRenderState(D3DRS_TEXTUREFACTOR, 0x80ff0000u), D3D_OK);
  EXPECT_EQ(device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0), D3D_OK);
  // Two strip triangles use 4 vertices, here 2 to 5, which ends exactly at the last of the
  // buffer's 6. The first and last colours checked below are therefore 2 and 5.
  EXPECT_EQ(device.DrawPrimitive(D3DPT_TRIANGLESTRIP, 2, 2), D3D_OK);
  // Blending and texture change after the first draw. Its record must still show the old values,
  // which proves that a draw keeps its own copy of the state.
  EXPECT_EQ(device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
  EXPECT_EQ(device.SetTexture(0, nullptr), D3D_OK);
  EXPECT_EQ(device.DrawPrimitive(D3DPT_LINELIST, 0, 1), D3D_OK);
  EXPECT_EQ(device.EndScene(), D3D_OK);
  EXPECT_EQ(device.Present(), D3D_OK);

  // Resources appear as "buffer", "texture" or "null" and not as addresses, so the text is the
  // same on each run. The 24 is the size of a DeviceVertex.
  const std::vector<std::string> expected = {
      "BeginScene()",
      "SetFVF(0x00000142)",
      "SetStreamSource(0, buffer, 0, 24)",
      "SetTransform(D3DTS_WORLD)",
      "SetTexture(0, texture)",
      "SetRenderState(D3DRS_TEXTUREFACTOR, 0x80ff0000)",
      "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)",
      "DrawPrimitive(D3DPT_TRIANGLESTRIP, 2, 2)",
      "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)",
      "SetTexture(0, null)",
      "DrawPrimitive(D3DPT_LINELIST, 0, 1)",
      "EndScene()",
      "Present()",
  };
  EXPECT_EQ(device.calls(), expected);
  ASSERT_EQ(device.draws().size(), 2u);
  const auto& strip = device.draws()[0];
  EXPECT_EQ(strip.texture, texture.get());
  EXPECT_EQ(strip.textureFactor, 0x80ff0000u);
  EXPECT_FALSE(strip.alphaBlend);
  EXPECT_FLOAT_EQ(strip.world.m[3][0], 12.0f);
  ASSERT_EQ(strip.vertices.size(), 4u);
  EXPECT_EQ(strip.vertices.front().color, 2u);
  EXPECT_EQ(strip.vertices.back().color, 5u);
  const auto& line = device.draws()[1];
  EXPECT_EQ(line.texture, nullptr);
  EXPECT_TRUE(line.alphaBlend);
  EXPECT_EQ(line.vertices.size(), 2u);
  EXPECT_EQ(device.presentCount(), 1);
}

TEST_F(RecordingDeviceTest, DrawsAreCheckedAgainstTheBufferAndTheScene) {
  // Five vertices hold one whole triangle, but not a second one starting at vertex 3, which would
  // need vertex 5.
  auto buffer = makeBuffer(5);
  device.SetFVF(D3DFVF_XAFVERTEX);
  device.SetStreamSource(0, buffer.get(), 0, sizeof(DeviceVertex));
  EXPECT_EQ(device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // outside a scene
  device.BeginScene();
  EXPECT_EQ(device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  EXPECT_EQ(device.DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), D3DERR_INVALIDCALL);  // reads past the end
  // Ten vertices from here end at 0xfffffffa, far beyond the buffer, so a huge start must be
  // refused before anything is read.
  EXPECT_EQ(device.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0xfffffff0u, 8), D3DERR_INVALIDCALL);
  // An empty draw succeeds but leaves no record, as the count at the end shows.
  EXPECT_EQ(device.DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 0), D3D_OK);  // nothing to draw
  EXPECT_EQ(device.DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(7), 0, 1), D3DERR_INVALIDCALL);
  device.SetStreamSource(0, buffer.get(), 0, 16);
  EXPECT_EQ(device.DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);  // stride too short
  // Puts the right stride back, so that the next refusal can come only from the vertex format.
  device.SetStreamSource(0, buffer.get(), 0, sizeof(DeviceVertex));
  device.SetFVF(D3DFVF_XYZ);
  EXPECT_EQ(device.DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL);  // another vertex format
  // The scene opened above is still open, and scenes do not nest.
  EXPECT_EQ(device.BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device.Present(), D3DERR_INVALIDCALL);  // inside the scene
  // Only the first triangle was stored; refused draws add nothing.
  EXPECT_EQ(device.draws().size(), 1u);
}

TEST_F(RecordingDeviceTest, ClearFillsOnlyTheViewportAndRectangles) {
  // Covers x from 8 to 55 and y from 4 to 27, since 8 + 48 = 56 and 4 + 24 = 28 are already
  // outside. The pixels checked below lie on both sides of these edges, and those outside keep the
  // initial opaque black.
  D3DVIEWPORT9 viewport{8, 4, 48, 24, 0.0f, 1.0f};
  ASSERT_EQ(device.SetViewport(&viewport), D3D_OK);
  EXPECT_EQ(device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xffff0000u, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device.backBufferPixel(8, 4), 0xffff0000u);
  EXPECT_EQ(device.backBufferPixel(55, 27), 0xffff0000u);
  EXPECT_EQ(device.backBufferPixel(7, 4), 0xff000000u);
  EXPECT_EQ(device.backBufferPixel(56, 27), 0xff000000u);
  EXPECT_EQ(device.backBufferPixel(8, 28), 0xff000000u);

  // Right and bottom are exclusive, so the part shared with the viewport is x 8 to 9 and y 4 to 5.
  D3DRECT rect{0, 0, 10, 6};  // clipped to the viewport
  EXPECT_EQ(device.Clear(1, &rect, D3DCLEAR_TARGET, 0xff00ff00u, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device.backBufferPixel(9, 5), 0xff00ff00u);
  EXPECT_EQ(device.backBufferPixel(10, 5), 0xffff0000u);
  EXPECT_EQ(device.backBufferPixel(7, 3), 0xff000000u);

  // No depth buffer exists: asking to clear one fails and clears nothing.
  EXPECT_EQ(device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff0000ffu, 1.0f, 0), D3DERR_INVALIDCALL);
  // Still red, so the refused call did not fill the colour part either.
  EXPECT_EQ(device.backBufferPixel(20, 20), 0xffff0000u);
  // A count of 1 promises a rectangle, so a null pointer is refused here, although it means the
  // whole viewport when the count is 0.
  EXPECT_EQ(device.Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDeviceTest, ReadBackBufferGivesRowsFromTheTop) {
  device.backBuffer()[0] = 0x00123456u;
  // The last pixel of the bottom row: 31 full rows of 64, then column 63.
  device.backBuffer()[64 * 31 + 63] = 0x80abcdefu;
  std::vector<std::uint32_t> image(64 * 32);
  ASSERT_EQ(device.ReadBackBuffer(image.data(), 64 * 4), D3D_OK);
  // An X8R8G8B8 back buffer reads opaque.
  EXPECT_EQ(image[0], 0xff123456u);
  EXPECT_EQ(image[64 * 31 + 63], 0xffabcdefu);
  // A pitch of 252 bytes is less than the 256 that 64 pixels of 4 bytes need.
  EXPECT_EQ(device.ReadBackBuffer(image.data(), 63 * 4), D3DERR_INVALIDCALL);  // rows would not fit
  EXPECT_EQ(device.ReadBackBuffer(nullptr, 64 * 4), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDeviceTest, LostDeviceRecoversThroughReset) {
  auto buffer = makeBuffer(3);
  std::unique_ptr<GraphicsTexture> texture;
  ASSERT_EQ(device.CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  // Four different values let the check after the reset tell whether each pixel kept its place;
  // (1, 1) holds the fourth.
  const D3DCOLOR pixels[4] = {1, 2, 3, 4};
  RECT whole{0, 0, 2, 2};
  ASSERT_EQ(texture->LoadFromMemory(nullptr, pixels, D3DFMT_A8R8G8B8, 8, &whole), D3D_OK);
  // Moves the state away from its default, so that finding 0 after the reset means something.
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);

  // The device goes from lost to resettable to working. Reset is refused in the first stage, and
  // only a successful Reset leads out of the second.
  device.loseDevice();
  EXPECT_EQ(device.TestCooperativeLevel(), D3DERR_DEVICELOST);
  // Scene and state calls go on as usual while the device is lost, so a frame in progress learns
  // of the loss from Present or TestCooperativeLevel.
  device.BeginScene();
  device.SetFVF(D3DFVF_XAFVERTEX);
  device.SetStreamSource(0, buffer.get(), 0, sizeof(DeviceVertex));
  EXPECT_EQ(device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);  // accepted, nothing drawn
  device.EndScene();
  EXPECT_EQ(device.Present(), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS parameters = windowedParameters(128, 64);
  EXPECT_EQ(device.Reset(&parameters), D3DERR_DEVICELOST);

  device.makeDeviceResettable();
  EXPECT_EQ(device.TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // A Reset that fails leaves the device resettable, so the caller can simply try again with the
  // same parameters.
  device.failNextCall("Reset", D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(device.Reset(&parameters), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(device.TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device.Reset(&parameters), D3D_OK);
  EXPECT_EQ(device.TestCooperativeLevel(), D3D_OK);

  // The draw made while the device was lost was accepted but never stored, and the failed Present
  // was not counted.
  EXPECT_TRUE(device.draws().empty());
  EXPECT_EQ(device.presentCount(), 0);
  // Reset brings state back to its defaults and keeps the managed resources' contents.
  EXPECT_EQ(device.currentState().renderState(D3DRS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(device.currentState().streamSource(), nullptr);
  EXPECT_EQ(device.currentState().viewport().Width, 128u);
  // The cast relies on this device making its textures as MemoryTexture objects.
  EXPECT_EQ(static_cast<MemoryTexture*>(texture.get())->pixelAt(1, 1), 4u);
  EXPECT_EQ(device.backBuffer().size(), 128u * 64u);
}

TEST_F(RecordingDeviceTest, PlannedFailuresHitOnlyTheNextCallOfThatName) {
  // The planned failure is used up by the first matching call, so the identical call after it
  // succeeds. The live count of 1 shows that the failed attempt created nothing.
  device.failNextCall("CreateVertexBuffer", E_OUTOFMEMORY);
  std::unique_ptr<GraphicsVertexBuffer> buffer;
  EXPECT_EQ(device.CreateVertexBuffer(24, D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX, D3DPOOL_MANAGED, &buffer),
            E_OUTOFMEMORY);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(device.CreateVertexBuffer(24, D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX, D3DPOOL_MANAGED, &buffer), D3D_OK);
  EXPECT_EQ(device.liveVertexBuffers(), 1);
}

TEST_F(RecordingDeviceTest, DestroyedResourcesAreUnboundAndResourcesOutlivingTheDeviceAreDetached) {
  auto buffer = makeBuffer(3);
  {
    std::unique_ptr<GraphicsTexture> texture;
    ASSERT_EQ(device.CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // The texture is still bound when the block ends. Its destruction must clear the binding, or
    // the device would keep a pointer to freed memory.
    device.SetTexture(0, texture.get());
    device.SetStreamSource(0, buffer.get(), 0, 24);
    EXPECT_EQ(device.liveTextures(), 1);
  }
  EXPECT_EQ(device.liveTextures(), 0);
  EXPECT_EQ(device.currentState().texture(0), nullptr);

  // Declared outside the block so that it outlives the device that made it.
  std::unique_ptr<GraphicsTexture> survivor;
  {
    RecordingGraphicsDevice other;
    D3DPRESENT_PARAMETERS parameters = windowedParameters(16, 16);
    ASSERT_EQ(other.CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, 0, &parameters), D3D_OK);
    ASSERT_EQ(other.CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &survivor), D3D_OK);
    EXPECT_EQ(device.SetTexture(0, survivor.get()), D3DERR_INVALIDCALL);  // another device's texture
  }
  // The dying device cuts its link to the texture. The object can still be destroyed normally, but
  // it no longer accepts locks.
  EXPECT_EQ(survivor->device(), nullptr);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(survivor->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDeviceTest, TexturesLockAndLoadWithinTheirBoundsAndConvertFormats) {
  std::unique_ptr<GraphicsTexture> texture;
  ASSERT_EQ(device.CreateTexture(4, 2, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture), D3D_OK);
  EXPECT_EQ(device.CreateTexture(4, 2, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3DERR_WRONGTEXTUREFORMAT);
  EXPECT_EQ(device.CreateTexture(8192, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
  // The two refused calls were given a pointer that already held a texture, and they must leave it
  // in place.
  ASSERT_NE(texture, nullptr);
  auto* memory = static_cast<MemoryTexture*>(texture.get());

  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 4u);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);

  // Three columns of a 5-pixel-wide A8R8G8B8 image go to columns 1..3 of row 1.
  const D3DCOLOR image[5] = {0xff000000u, 0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
  // Right and bottom are exclusive: source columns 1 to 3 of the only row go to the same columns
  // of texture row 1. Both rectangles are 3 × 1, as no scaling is done.
  RECT source{1, 0, 4, 1}, dest{1, 1, 4, 2};
  ASSERT_EQ(texture->LoadFromMemory(&dest, image, D3DFMT_A8R8G8B8, sizeof image, &source), D3D_OK);
  // Column 0 lies outside the destination and keeps its initial zero, which reads as opaque black
  // because the format has no alpha.
  EXPECT_EQ(memory->pixelAt(0, 1), 0xff000000u);
  EXPECT_EQ(memory->pixelAt(1, 1), 0xffff0000u);
  EXPECT_EQ(memory->pixelAt(2, 1), 0xff00ff00u);
  EXPECT_EQ(memory->pixelAt(3, 1), 0xff0000ffu);

  // The first reaches column 5 of a texture 4 wide. The second is 4 pixels wide against a
  // destination of 3.
  RECT outside{2, 0, 5, 1}, wider{0, 0, 4, 1};
  EXPECT_EQ(texture->LoadFromMemory(&outside, image, D3DFMT_A8R8G8B8, sizeof image, &source), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->LoadFromMemory(&dest, image, D3DFMT_A8R8G8B8, sizeof image, &wider), D3DERR_INVALIDCALL);
  // It has the right width, so only the pitch can rule it out: 6 pixels need 24 bytes and a row
  // has 20.
  RECT pastPitch{3, 0, 6, 1};
  EXPECT_EQ(texture->LoadFromMemory(&dest, image, D3DFMT_A8R8G8B8, sizeof image, &pastPitch), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->LoadFromMemory(&dest, image, D3DFMT_A8R8G8B8, sizeof image, nullptr), D3DERR_INVALIDCALL);

  D3DLOCKED_RECT locked{};
  RECT corner{3, 1, 4, 2};
  ASSERT_EQ(texture->LockRect(0, &locked, &corner, 0), D3D_OK);
  // The pitch is that of a whole texture row, 4 pixels of 2 bytes, although only one pixel is
  // locked. pBits points at that pixel, so the write below lands on (3, 1).
  EXPECT_EQ(locked.Pitch, 8);
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
  const std::uint16_t white = 0xffff;
  std::memcpy(locked.pBits, &white, 2);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(memory->pixelAt(3, 1), 0xffffffffu);
  // Left equals right, so the rectangle holds no pixels. The texture is unlocked by now, which
  // leaves the empty area as the reason for the refusal.
  RECT empty{2, 0, 2, 1};
  EXPECT_EQ(texture->LockRect(0, &locked, &empty, 0), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDeviceTest, VertexBuffersLockWithinTheirLength) {
  std::unique_ptr<GraphicsVertexBuffer> buffer;
  ASSERT_EQ(device.CreateVertexBuffer(48, D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX, D3DPOOL_MANAGED, &buffer), D3D_OK);
  // The refused call leaves the first buffer in the pointer, as the size of 48 read at the end
  // confirms.
  EXPECT_EQ(device.CreateVertexBuffer(0, 0, D3DFVF_XAFVERTEX, D3DPOOL_MANAGED, &buffer), D3DERR_INVALIDCALL);
  void* data = nullptr;
  // 24 + 25 is 49, one byte past the end; the lock of 24 + 24 below fits exactly.
  EXPECT_EQ(buffer->Lock(24, 25, &data, 0), D3DERR_INVALIDCALL);
  // In 32 bits this offset plus 2 wraps round to 1, so a bounds check that simply adds the two
  // would let it through.
  EXPECT_EQ(buffer->Lock(0xffffffffu, 2, &data, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(buffer->Lock(24, 24, &data, 0), D3D_OK);
  // Offset and size 0 ask for the whole buffer, which is normally valid; it fails here because the
  // earlier lock is still held.
  EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  D3DVERTEXBUFFER_DESC desc{};
  ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Size, 48u);
  EXPECT_EQ(desc.FVF, D3DFVF_XAFVERTEX);
}
