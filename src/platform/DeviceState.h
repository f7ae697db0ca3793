#pragma once
// The state a device draws with, as the engine sets it: render, texture stage and sampler states,
// texture and stream bindings, transforms, viewport and vertex format, starting from Direct3D 9's
// defaults. Both devices keep one; the OpenGL device turns it into shader inputs at each draw.

#include <array>

#include "platform/GraphicsDevice.h"

namespace platform {

class DeviceState {
 public:
  static constexpr DWORD maxStages = 8;
  static constexpr DWORD maxRenderState = 255;
  static constexpr DWORD maxStageState = 32;
  static constexpr DWORD maxSamplerState = 13;

  // Direct3D's defaults for a render target of the given size.
  DeviceState(UINT targetWidth, UINT targetHeight);
  // Back to Direct3D's defaults for a render target of the given size: what CreateDevice and Reset
  // leave behind.
  void reset(UINT targetWidth, UINT targetHeight);

  // ---- Setting (false: a state, stage or stream number out of range; nothing is stored) ----------
  bool setRenderState(D3DRENDERSTATETYPE state, DWORD value);
  bool setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  bool setSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
  bool setTexture(DWORD stage, GraphicsTexture* texture);
  bool setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix);
  // False when the viewport does not lie inside the render target or its depth range is not in 0..1.
  bool setViewport(const D3DVIEWPORT9& viewport);
  void setFVF(DWORD fvf) { vertexFormat = fvf; }
  bool setStreamSource(UINT stream, GraphicsVertexBuffer* vertexBuffer, UINT offset, UINT stride);
  // Drops every binding of a resource that is being destroyed.
  void forget(const GraphicsResource* resource);

  // ---- Reading for the devices' Get calls (false: a null result pointer, a number out of range, or
  // a transform the device does not keep; nothing is stored) ---------------------------------------
  bool getRenderState(D3DRENDERSTATETYPE state, DWORD* value) const;
  bool getTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const;
  bool getSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const;
  bool getTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const;
  bool getViewport(D3DVIEWPORT9* viewport) const;

  // ---- Reading (out-of-range numbers read 0, null or identity) -----------------------------------
  DWORD renderState(D3DRENDERSTATETYPE state) const;
  DWORD textureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const;
  DWORD samplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const;
  GraphicsTexture* texture(DWORD stage) const { return stage < maxStages ? textures[stage] : nullptr; }
  // Null for a transform the device does not keep (only world, view and projection).
  const D3DMATRIX* transform(D3DTRANSFORMSTATETYPE state) const;
  const D3DVIEWPORT9& viewport() const { return currentViewport; }
  DWORD fvf() const { return vertexFormat; }
  GraphicsVertexBuffer* streamSource() const { return streamBuffer; }
  UINT streamOffset() const { return streamOffsetBytes; }
  UINT streamStride() const { return streamStrideBytes; }
  UINT targetWidth() const { return renderTargetWidth; }
  UINT targetHeight() const { return renderTargetHeight; }

  // ---- What a draw needs -------------------------------------------------------------------------
  // world × view × projection.
  D3DMATRIX worldViewProjection() const;
  // D3D_OK when stage 0 and the other states can be reproduced in one pass, otherwise the
  // Direct3D code of the first thing that cannot (an unsupported operation, argument or filter).
  HRESULT validate() const;
  // The checks a draw call makes of its arguments and of the stream: a known primitive type, a
  // stream source in the engine's vertex format with a stride that holds a vertex, and every vertex
  // inside the buffer. D3D_OK with the number of vertices to draw (0: nothing to draw), or
  // D3DERR_INVALIDCALL.
  HRESULT checkDraw(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount, UINT& vertexCount) const;

 private:
  UINT renderTargetWidth = 1;
  UINT renderTargetHeight = 1;
  std::array<DWORD, maxRenderState + 1> renderStates{};
  std::array<std::array<DWORD, maxStageState + 1>, maxStages> stageStates{};
  std::array<std::array<DWORD, maxSamplerState + 1>, maxStages> samplerStates{};
  std::array<GraphicsTexture*, maxStages> textures{};
  D3DMATRIX world{};
  D3DMATRIX view{};
  D3DMATRIX projection{};
  D3DVIEWPORT9 currentViewport{};
  DWORD vertexFormat = 0;
  GraphicsVertexBuffer* streamBuffer = nullptr;
  UINT streamOffsetBytes = 0;
  UINT streamStrideBytes = 0;
};

}  // namespace platform
