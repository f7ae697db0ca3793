#pragma once
// The graphics device over OpenGL 3.3 core through SDL2.
//
// One small shader reproduces the fixed-function state the engine sets: stage 0's colour and alpha
// operations over the texture, the texture factor and the vertex colour (a stage without a texture
// reads opaque white), the alpha test, and blending switched per draw. The back buffer is an
// offscreen framebuffer of the presentation's size that Present scales into the window, keeping
// its aspect: full screen is the desktop mode, whatever size the back buffer has. Mouse and touch
// positions are mapped back into back-buffer pixels through the window's client mapping.

#include <SDL_video.h>

#include <memory>
#include <string>

#include "platform/DeviceState.h"
#include "platform/DisplayModeList.h"
#include "platform/GlFunctions.h"
#include "platform/GraphicsDevice.h"

namespace platform {

class Window;

class GlGraphicsDevice : public GraphicsDevice {
 public:
  // Creates the OpenGL context on the window and reads the adapter's identity, capabilities and
  // display modes. Returns null and sets error when no OpenGL 3.3 core context can be had.
  static std::unique_ptr<GlGraphicsDevice> create(Window& window, std::string* error);
  ~GlGraphicsDevice() override;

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

 protected:
  void resourceDestroyed(GraphicsResource* resource) override;

 private:
  class Texture;
  class VertexBuffer;

  GlGraphicsDevice(Window& window, SDL_GLContext context);
  // Compiles the shader and makes the objects every draw uses; false with error set on failure.
  bool initialise(std::string* error);
  void readAdapter();
  // Makes the back buffer and window state for the parameters; an error leaves the old ones.
  HRESULT applyPresentation(D3DPRESENT_PARAMETERS& parameters);
  // Puts the device state into the GL pipeline and the shader before a draw.
  void applyDrawState();

  Window& window;
  SDL_GLContext context;
  GlFunctions gl;
  bool functionsLoaded = false;
  DeviceState state{1, 1};
  bool created = false;
  bool inScene = false;
  // Set when a Reset failed: the device stays unusable until a Reset succeeds.
  bool needsReset = false;
  D3DPRESENT_PARAMETERS presentation{};

  D3DADAPTER_IDENTIFIER9 identifier{};
  D3DCAPS9 caps{};
  DisplayModeList modes;
  D3DDISPLAYMODE desktopMode{};
  GLint maxRenderbufferSize = 0;
  std::uint64_t textureBytes = 0;

  GLuint program = 0;
  GLuint vertexArray = 0;
  GLuint sampler = 0;
  GLuint whiteTexture = 0;
  GLuint framebuffer = 0;
  GLuint colorBuffer = 0;
  struct {
    GLint matrix, factor, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, alphaFunc, alphaRef;
  } uniforms{};
};

}  // namespace platform
