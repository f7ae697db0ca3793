#pragma once
// The graphics device the engine draws through: the part of Direct3D 9 (the Direct3D object and its
// device, textures and vertex buffers) that the engine calls, with the same operations, arguments and
// result codes. Two implementations stand behind it: GlGraphicsDevice over OpenGL 3.3 core, and
// RecordingGraphicsDevice, which records every call for tests.
//
// Life of a device: construction gives the adapter part (identifier, capabilities, display modes);
// CreateDevice sets up the presentation; then scenes are drawn and presented, and Reset rebuilds
// the presentation with new parameters. Textures and vertex buffers behave as Direct3D's managed
// pool: they keep their contents across Reset. A resource that outlives its device stays valid as
// a C++ object but is detached: its calls fail with D3DERR_INVALIDCALL.
//
// Only the main thread uses a device and its resources.

#include <memory>
#include <vector>

#include "platform/GraphicsCaps.h"
#include "platform/GraphicsTypes.h"

namespace platform {

class GraphicsDevice;

// What every texture and vertex buffer shares: the tie to the device that made it.
class GraphicsResource {
 public:
  GraphicsResource(const GraphicsResource&) = delete;
  GraphicsResource& operator=(const GraphicsResource&) = delete;
  virtual ~GraphicsResource();

  enum class Kind { texture, vertexBuffer };

  // The device that made the resource, or null once that device is gone.
  GraphicsDevice* device() const { return owner; }
  Kind kind() const { return resourceKind; }

 protected:
  GraphicsResource(GraphicsDevice* device, Kind kind);
  // The device is going away: release whatever lives in its context. Called once, by the device.
  virtual void releaseDeviceObjects() {}

 private:
  friend class GraphicsDevice;
  GraphicsDevice* owner;
  Kind resourceKind;
};

// A texture with one mip level (IDirect3DTexture9).
class GraphicsTexture : public GraphicsResource {
 public:
  // Size, format, usage and pool of the level.
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  // Maps the pixels of rect (or of the whole level when rect is null) for reading or writing.
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  // Ends a lock; pixels written under it are what the device draws from then on.
  virtual HRESULT UnlockRect(UINT level) = 0;
  // Copies sourceRect (required) of an image in memory into destRect of level 0 (the whole level
  // when null), converting the pixel format. The two rectangles must have the same size: no
  // filtering is done (D3DXLoadSurfaceFromMemory with D3DX_FILTER_NONE).
  virtual HRESULT LoadFromMemory(const RECT* destRect, const void* source, D3DFORMAT sourceFormat, UINT sourcePitch,
                                 const RECT* sourceRect) = 0;

 protected:
  explicit GraphicsTexture(GraphicsDevice* device) : GraphicsResource(device, Kind::texture) {}
};

// A vertex buffer (IDirect3DVertexBuffer9).
class GraphicsVertexBuffer : public GraphicsResource {
 public:
  // Maps size bytes from offset; offset and size both 0 map the whole buffer.
  virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
  // Ends a lock; the bytes written are what the device draws from then on.
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;

 protected:
  explicit GraphicsVertexBuffer(GraphicsDevice* device) : GraphicsResource(device, Kind::vertexBuffer) {}
};

class GraphicsDevice {
 public:
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;
  virtual ~GraphicsDevice();

  // ---- Adapter (the Direct3D object) -------------------------------------------------------------
  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
  // Display modes of the adapter in a format, in ascending order of width, height and refresh rate.
  virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
  virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) = 0;
  // The desktop's display mode.
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) = 0;

  // ---- Presentation ------------------------------------------------------------------------------
  // Sets up the presentation; before it succeeds every device call fails with D3DERR_INVALIDCALL.
  // The device window is the one the device was built on.
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, DWORD behaviourFlags,
                               D3DPRESENT_PARAMETERS* parameters) = 0;
  // D3D_OK, or D3DERR_DEVICELOST while the device cannot be used, or D3DERR_DEVICENOTRESET when
  // it can be used again after a Reset.
  virtual HRESULT TestCooperativeLevel() = 0;
  // Rebuilds the presentation; render state, transforms, viewport and bindings return to their
  // defaults, textures and vertex buffers keep their contents.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  // Shows the back buffer in the window. The arguments of Direct3D's Present are always null here.
  virtual HRESULT Present() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  // Sets the display's gamma ramp (full screen only, as Direct3D does).
  virtual void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) = 0;
  // Copies the back buffer as A8R8G8B8 rows from the top, pitch bytes apart, into destination,
  // which holds back-buffer height rows. The stand-in for GetBackBuffer, a scratch surface,
  // D3DXLoadSurfaceFromSurface and LockRect. Formats without alpha read alpha 0xff.
  virtual HRESULT ReadBackBuffer(void* destination, UINT pitch) = 0;

  // ---- Resources ---------------------------------------------------------------------------------
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                std::unique_ptr<GraphicsTexture>* texture) = 0;
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     std::unique_ptr<GraphicsVertexBuffer>* vertexBuffer) = 0;

  // ---- State -------------------------------------------------------------------------------------
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
  virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
  // Binds a texture to a stage; null binds none (the stage then reads opaque white).
  virtual HRESULT SetTexture(DWORD stage, GraphicsTexture* texture) = 0;
  virtual HRESULT SetFVF(DWORD fvf) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
  // Whether the current state can be drawn in one pass; passes is set to 1.
  virtual HRESULT ValidateDevice(DWORD* passes) = 0;

  // ---- Drawing -----------------------------------------------------------------------------------
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // Clears the render target inside the viewport (and inside the rectangles when count > 0). No
  // depth or stencil buffer exists, so D3DCLEAR_ZBUFFER or D3DCLEAR_STENCIL fail the call.
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
  virtual HRESULT SetStreamSource(UINT stream, GraphicsVertexBuffer* vertexBuffer, UINT offset, UINT stride) = 0;
  // Draws primitiveCount primitives from startVertex of stream 0 with the current state.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;

 protected:
  GraphicsDevice();
  // Detaches every resource still alive; implementations call it while their context still exists.
  void detachResources();
  // A resource of this device is being destroyed; drop any binding of it. Called from the
  // resource's base destructor: only its address and kind are still valid.
  virtual void resourceDestroyed(GraphicsResource* resource) = 0;

 private:
  friend class GraphicsResource;
  std::vector<GraphicsResource*> resources;
};

}  // namespace platform
