#pragma once
// The headless graphics device: the same interface as the OpenGL device, for tests. It keeps
// textures and vertex buffers in memory, records every call as a line of text and every draw with
// the state it was drawn with, keeps an A8R8G8B8 back buffer that Clear fills (draws are recorded,
// not rasterised), and can play a lost device or a failing call.

#include <map>
#include <string>
#include <vector>

#include "platform/DeviceState.h"
#include "platform/DisplayModeList.h"
#include "platform/GraphicsDevice.h"

namespace platform {

class RecordingGraphicsDevice : public GraphicsDevice {
 public:
  // The adapter the device pretends to be.
  struct Configuration {
    // As SDL would report them; EnumAdapterModes lists them by format, in ascending order.
    std::vector<DisplayModeList::SourceMode> displayModes;
    D3DDISPLAYMODE desktopMode{1920, 1080, 60, D3DFMT_X8R8G8B8};
    D3DCAPS9 caps = describeDeviceCaps(4096);
    D3DADAPTER_IDENTIFIER9 identifier{};
  };

  // What one DrawPrimitive drew with.
  struct DrawRecord {
    D3DPRIMITIVETYPE type;
    UINT startVertex;
    UINT primitiveCount;
    const GraphicsTexture* texture;
    D3DCOLOR textureFactor;
    bool alphaBlend;
    bool alphaTest;
    DWORD colorOp;
    DWORD alphaOp;
    DWORD filter;
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DVIEWPORT9 viewport;
    // The vertices drawn, in order.
    std::vector<DeviceVertex> vertices;
  };

  // A desktop of 1920 × 1080 with the modes 640 × 480, 800 × 600, 1024 × 768, 1280 × 720,
  // 1280 × 1024 and 1920 × 1080 in 32 bits.
  RecordingGraphicsDevice();
  explicit RecordingGraphicsDevice(const Configuration& configuration);
  ~RecordingGraphicsDevice() override;

  // ---- The device interface ----------------------------------------------------------------------
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, DWORD behaviourFlags, D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT TestCooperativeLevel() override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present() override;
  UINT GetAvailableTextureMem() override;
  void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
  HRESULT ReadBackBuffer(void* destination, UINT pitch) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        std::unique_ptr<GraphicsTexture>* texture) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             std::unique_ptr<GraphicsVertexBuffer>* vertexBuffer) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, GraphicsTexture* texture) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT ValidateDevice(DWORD* passes) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetStreamSource(UINT stream, GraphicsVertexBuffer* vertexBuffer, UINT offset, UINT stride) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;

  // ---- What was recorded -------------------------------------------------------------------------
  // Every call that changed or used the device, as "Name(arguments)", e.g.
  // "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)" or "DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)".
  // Queries (Get…, TestCooperativeLevel, the adapter part) are not recorded.
  const std::vector<std::string>& calls() const { return callLog; }
  const std::vector<DrawRecord>& draws() const { return drawLog; }
  void clearRecords();
  int presentCount() const { return presents; }
  const DeviceState& currentState() const { return state; }
  bool isCreated() const { return created; }
  bool isInScene() const { return inScene; }
  DWORD behaviourFlags() const { return creationFlags; }
  const D3DPRESENT_PARAMETERS& presentParameters() const { return presentation; }
  const D3DGAMMARAMP* gammaRamp() const { return hasGammaRamp ? &lastGammaRamp : nullptr; }
  // The back buffer, A8R8G8B8 rows from the top; tests may paint into it.
  std::vector<D3DCOLOR>& backBuffer() { return backBufferPixels; }
  D3DCOLOR backBufferPixel(UINT x, UINT y) const;
  // Textures and vertex buffers of this device still alive.
  int liveTextures() const { return textureCount; }
  int liveVertexBuffers() const { return vertexBufferCount; }

  // ---- Simulation --------------------------------------------------------------------------------
  // The device is lost: TestCooperativeLevel, Present and Reset report D3DERR_DEVICELOST, and
  // drawing does nothing.
  void loseDevice() { loss = D3DERR_DEVICELOST; }
  // The lost device can be reset: TestCooperativeLevel reports D3DERR_DEVICENOTRESET and the next
  // Reset brings it back.
  void makeDeviceResettable() { loss = D3DERR_DEVICENOTRESET; }
  // The next call of that name ("Reset", "CreateTexture", …) fails with result and does nothing.
  void failNextCall(const std::string& name, HRESULT result) { pendingFailures[name] = result; }

 protected:
  void resourceDestroyed(GraphicsResource* resource) override;

 private:
  void record(std::string line) { callLog.push_back(std::move(line)); }
  // A failure planned for this call, or D3D_OK.
  HRESULT plannedFailure(const std::string& name);
  HRESULT applyPresentation(D3DPRESENT_PARAMETERS& parameters);

  Configuration configuration;
  DisplayModeList modes;
  DeviceState state{1, 1};
  bool created = false;
  bool inScene = false;
  HRESULT loss = D3D_OK;
  DWORD creationFlags = 0;
  D3DPRESENT_PARAMETERS presentation{};
  std::vector<D3DCOLOR> backBufferPixels;
  D3DGAMMARAMP lastGammaRamp{};
  bool hasGammaRamp = false;
  int presents = 0;
  int textureCount = 0;
  int vertexBufferCount = 0;
  std::vector<std::string> callLog;
  std::vector<DrawRecord> drawLog;
  std::map<std::string, HRESULT> pendingFailures;
};

}  // namespace platform
