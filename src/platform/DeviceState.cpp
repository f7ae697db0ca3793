/*
 * Keeps Direct3D drawing state in arrays indexed directly by Direct3D's state numbers, next to the
 * transforms, viewport and stream binding. Setters test the numbers and store the values as given;
 * apart from the viewport, values are judged later, by validate for texture stages and samplers
 * and by checkDraw for the stream. reset drops bindings and settings together, so they must be set
 * again after it. Textures and the vertex buffer are held as plain pointers without ownership,
 * which is why forget has to run before a bound resource goes away.
 */
#include "platform/DeviceState.h"

namespace platform {

namespace {

// These operations are the ones the OpenGL device's fragment shader can compute. An operation
// added here without a branch in the shader's operate would be drawn as a plain modulate, its
// fallback.
bool isSupportedOperation(DWORD op) {
  switch (op) {
    case D3DTOP_DISABLE:
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_SUBTRACT:
      return true;
    default:
      return false;
  }
}

// Accepts one of four sources, optionally complemented or with its alpha replicated. D3DTA_TEXTURE
// | D3DTA_COMPLEMENT passes, because removing the modifier leaves D3DTA_TEXTURE; any bit outside
// the three masks, or another source such as D3DTA_SPECULAR, is refused.
bool isSupportedArgument(DWORD argument) {
  if (argument & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)) return false;
  DWORD select = argument & D3DTA_SELECTMASK;
  return select == D3DTA_DIFFUSE || select == D3DTA_CURRENT || select == D3DTA_TEXTURE || select == D3DTA_TFACTOR;
}

// D3DTEXF_NONE is refused too: magnification and minification need a real filter, while the mip
// filter has its own test in validate.
bool isSupportedFilter(DWORD filter) { return filter == D3DTEXF_POINT || filter == D3DTEXF_LINEAR; }

}  // namespace

DeviceState::DeviceState(UINT targetWidth, UINT targetHeight) { reset(targetWidth, targetHeight); }

void DeviceState::reset(UINT targetWidth, UINT targetHeight) {
  renderTargetWidth = targetWidth;
  renderTargetHeight = targetHeight;

  // Zero goes in first so that every state not named below reads 0; the named ones then get their
  // defaults.
  renderStates.fill(0);
  renderStates[D3DRS_ZENABLE] = 0;  // no depth buffer is ever created
  renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
  renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  renderStates[D3DRS_ZWRITEENABLE] = 1;
  renderStates[D3DRS_LASTPIXEL] = 1;
  renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
  renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  renderStates[D3DRS_TEXTUREFACTOR] = 0xffffffff;
  renderStates[D3DRS_LIGHTING] = 1;
  renderStates[D3DRS_COLORVERTEX] = 1;
  renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

  for (DWORD stage = 0; stage < maxStages; ++stage) {
    auto& states = stageStates[stage];
    states.fill(0);
    // Stage 0 starts enabled and the others disabled. validate relies on stage 1 staying that way.
    states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    states[D3DTSS_TEXCOORDINDEX] = stage;

    auto& sampler = samplerStates[stage];
    sampler.fill(0);
    sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
  }
  textures.fill(nullptr);
  world = view = projection = identityMatrix();
  // The viewport covers the whole target, so it always has to follow a change of target size.
  currentViewport = D3DVIEWPORT9{0, 0, targetWidth, targetHeight, 0.0f, 1.0f};
  vertexFormat = 0;
  streamBuffer = nullptr;
  streamOffsetBytes = 0;
  streamStrideBytes = 0;
}

bool DeviceState::setRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // The limit is itself a valid index, since the array has maxRenderState + 1 entries; hence >
  // here, but >= for stages, where maxStages is a count.
  if (state > maxRenderState) return false;
  renderStates[state] = value;
  return true;
}

bool DeviceState::setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= maxStages || type > maxStageState) return false;
  stageStates[stage][type] = value;
  return true;
}

bool DeviceState::setSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler >= maxStages || type > maxSamplerState) return false;
  samplerStates[sampler][type] = value;
  return true;
}

bool DeviceState::setTexture(DWORD stage, GraphicsTexture* texture) {
  if (stage >= maxStages) return false;
  textures[stage] = texture;
  return true;
}

bool DeviceState::setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix) {
  switch (state) {
    case D3DTS_WORLD:
      world = matrix;
      return true;
    case D3DTS_VIEW:
      view = matrix;
      return true;
    case D3DTS_PROJECTION:
      projection = matrix;
      return true;
  }
  return false;
}

bool DeviceState::setViewport(const D3DVIEWPORT9& viewport) {
  // The sums are 64-bit so that they cannot wrap. In 32 bits, X = 0xffffffff with Width = 2 would
  // give a right edge of 1 and pass the test.
  std::uint64_t right = static_cast<std::uint64_t>(viewport.X) + viewport.Width;
  std::uint64_t bottom = static_cast<std::uint64_t>(viewport.Y) + viewport.Height;
  if (viewport.Width == 0 || viewport.Height == 0 || right > renderTargetWidth || bottom > renderTargetHeight)
    return false;
  // Stated as what must hold and then negated, so that a NaN depth, for which every comparison is
  // false, is refused as well.
  if (!(viewport.MinZ >= 0.0f && viewport.MaxZ <= 1.0f && viewport.MinZ <= viewport.MaxZ)) return false;
  currentViewport = viewport;
  return true;
}

bool DeviceState::setStreamSource(UINT stream, GraphicsVertexBuffer* vertexBuffer, UINT offset, UINT stride) {
  // One stream is kept. Offset and stride are stored unchecked, and checkDraw measures them
  // against the buffer at each draw.
  if (stream != 0) return false;
  streamBuffer = vertexBuffer;
  streamOffsetBytes = offset;
  streamStrideBytes = stride;
  return true;
}

// Compares addresses only. A texture can be bound to several stages, so the loop goes through all
// of them instead of stopping at the first match.
void DeviceState::forget(const GraphicsResource* resource) {
  for (GraphicsTexture*& bound : textures)
    if (bound == resource) bound = nullptr;
  if (streamBuffer == resource) streamBuffer = nullptr;
}

// An out-of-range number and a state holding 0 look the same here; getRenderState tells them
// apart.
DWORD DeviceState::renderState(D3DRENDERSTATETYPE state) const {
  return state <= maxRenderState ? renderStates[state] : 0;
}

DWORD DeviceState::textureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const {
  return stage < maxStages && type <= maxStageState ? stageStates[stage][type] : 0;
}

DWORD DeviceState::samplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const {
  return sampler < maxStages && type <= maxSamplerState ? samplerStates[sampler][type] : 0;
}

const D3DMATRIX* DeviceState::transform(D3DTRANSFORMSTATETYPE state) const {
  switch (state) {
    case D3DTS_WORLD:
      return &world;
    case D3DTS_VIEW:
      return &view;
    case D3DTS_PROJECTION:
      return &projection;
  }
  return nullptr;
}

// Direct3D multiplies row vectors from the left, so the world matrix comes first in the product.
D3DMATRIX DeviceState::worldViewProjection() const { return multiply(multiply(world, view), projection); }

// Tests run in a fixed order and the first failure decides the code, so a state with several
// problems reports only one of them.
HRESULT DeviceState::validate() const {
  const auto& stage = stageStates[0];
  if (!isSupportedOperation(stage[D3DTSS_COLOROP])) return D3DERR_UNSUPPORTEDCOLOROPERATION;
  // Both arguments are tested even when the operation reads just one, as D3DTOP_SELECTARG1 does.
  if (!isSupportedArgument(stage[D3DTSS_COLORARG1]) || !isSupportedArgument(stage[D3DTSS_COLORARG2]))
    return D3DERR_UNSUPPORTEDCOLORARG;
  if (!isSupportedOperation(stage[D3DTSS_ALPHAOP])) return D3DERR_UNSUPPORTEDALPHAOPERATION;
  // An active colour operation needs an active alpha operation. The reverse, colour disabled with
  // alpha active, gets through.
  if (stage[D3DTSS_COLOROP] != D3DTOP_DISABLE && stage[D3DTSS_ALPHAOP] == D3DTOP_DISABLE)
    return D3DERR_UNSUPPORTEDALPHAOPERATION;
  if (!isSupportedArgument(stage[D3DTSS_ALPHAARG1]) || !isSupportedArgument(stage[D3DTSS_ALPHAARG2]))
    return D3DERR_UNSUPPORTEDALPHAARG;
  // Only stage 0 is drawn; a later stage must stay disabled.
  if (stageStates[1][D3DTSS_COLOROP] != D3DTOP_DISABLE) return D3DERR_TOOMANYOPERATIONS;
  const auto& sampler = samplerStates[0];
  if (!isSupportedFilter(sampler[D3DSAMP_MAGFILTER]) || !isSupportedFilter(sampler[D3DSAMP_MINFILTER]))
    return D3DERR_UNSUPPORTEDTEXTUREFILTER;
  // None, point and linear are the values up to D3DTEXF_LINEAR; anisotropic and higher ones are
  // refused.
  if (sampler[D3DSAMP_MIPFILTER] > D3DTEXF_LINEAR) return D3DERR_UNSUPPORTEDTEXTUREFILTER;
  return D3D_OK;
}

bool DeviceState::getRenderState(D3DRENDERSTATETYPE state, DWORD* value) const {
  // The range is tested here because renderState would answer 0 for a bad number, and the caller
  // could not see the failure.
  if (!value || state > maxRenderState) return false;
  *value = renderState(state);
  return true;
}

bool DeviceState::getTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const {
  if (!value || stage >= maxStages || type > maxStageState) return false;
  *value = textureStageState(stage, type);
  return true;
}

bool DeviceState::getSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const {
  if (!value || sampler >= maxStages || type > maxSamplerState) return false;
  *value = samplerState(sampler, type);
  return true;
}

bool DeviceState::getTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const {
  const D3DMATRIX* current = transform(state);
  if (!matrix || !current) return false;
  *matrix = *current;
  return true;
}

bool DeviceState::getViewport(D3DVIEWPORT9* viewport) const {
  if (!viewport) return false;
  *viewport = currentViewport;
  return true;
}

HRESULT DeviceState::checkDraw(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount, UINT& vertexCount) const {
  // Cleared first, so every early return leaves the caller with nothing to draw.
  vertexCount = 0;
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDCALL;
  if (!streamBuffer || vertexFormat != D3DFVF_XAFVERTEX || streamStrideBytes < sizeof(DeviceVertex))
    return D3DERR_INVALIDCALL;
  const UINT count = vertexCountOf(type, primitiveCount);
  // Leaving here for an empty draw also keeps count - 1 below from wrapping around.
  if (count == 0) return D3D_OK;
  D3DVERTEXBUFFER_DESC desc{};
  if (streamBuffer->GetDesc(&desc) != D3D_OK) return D3DERR_INVALIDCALL;
  // End of the last vertex in bytes. With offset 0, startVertex 2, three vertices and a stride of
  // 32, the last one starts at (2 + 3 - 1) * 32 = 128 and ends sizeof(DeviceVertex) later. It
  // needs only its own bytes, not a full stride. The cast keeps startVertex + count from wrapping
  // at 32 bits.
  const std::uint64_t end = streamOffsetBytes +
                            (static_cast<std::uint64_t>(startVertex) + count - 1) * streamStrideBytes +
                            sizeof(DeviceVertex);
  if (end > desc.Size) return D3DERR_INVALIDCALL;
  vertexCount = count;
  return D3D_OK;
}

}  // namespace platform
