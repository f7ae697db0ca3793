/*
 * Keeps a mesh's vertices in system memory and on the device, and turns a draw request into the
 * Direct3D state changes and DrawPrimitive call it needs. resize sets the count and allocates both
 * copies, the caller fills vertexData, upload carries it over, and draw reads the device copy,
 * while the tint comes from vertex 0 of the system copy. An empty buffer has null copies, so
 * upload, setColor and draw test the count first. Uploads and drawn vertices are counted on the
 * global xaf object.
 */
#include "render/VertexBuffer.h"

#include <cstring>
#include <limits>

#include "core/ErrorManager.h"
#include "render/DeviceError.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

using namespace platform;

XAF_REGISTER_CLASS(VertexBuffer, XafBase)

namespace {

// The graphics object and its device must exist before a buffer with vertices is made, since
// resize creates the device buffer at once.
platform::GraphicsDevice& device() {
  XAF_ASSERT(xaf && xaf->pXafGraphics && xaf->pXafGraphics->dxDevice);
  return *xaf->pXafGraphics->dxDevice;
}

// The device's primitive for each PrimitiveType, in the enumeration's order.
constexpr D3DPRIMITIVETYPE DEVICE_PRIMITIVES[] = {D3DPT_POINTLIST,    D3DPT_LINELIST,      D3DPT_LINESTRIP,
                                                  D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN};

constexpr std::uint32_t DEBUG_OVERLAY = 0x40;  // every textured mesh again as a translucent white area
constexpr std::uint32_t DEBUG_OUTLINE = 0x08;  // every textured mesh's vertices as a line strip
constexpr std::uint32_t OVERLAY_COLOR = 0x40ffffff;

}  // namespace

VertexBuffer::VertexBuffer(std::int32_t count) { resize(count); }

VertexBuffer::~VertexBuffer() = default;

void VertexBuffer::resize(std::int32_t count) {
  if (count == vertices) return;
  dxVBuffer.reset();
  vertexData.reset();
  vertices = count;
  // A count of 0 or less stays in vertices with both pointers null.
  if (count <= 0) return;
  vertexData = std::make_unique_for_overwrite<Vertex[]>(static_cast<std::size_t>(count));
  createDXobject();
}

void VertexBuffer::createDXobject() {
  dxVBuffer.reset();
  // A count whose byte size does not fit in 32 bits is refused as the device refuses a failed
  // allocation.
  const std::int64_t bytes = std::int64_t{vertices} * static_cast<std::int64_t>(sizeof(Vertex));
  // The error is preset, so a size the test rejects takes the same path as a device failure. At 24
  // bytes a vertex the largest accepted count is 178956970; an empty buffer is refused too.
  HRESULT result = E_OUTOFMEMORY;
  if (bytes > 0 && bytes <= std::numeric_limits<std::uint32_t>::max())
    result = device().CreateVertexBuffer(static_cast<UINT>(bytes), D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX,
                                         D3DPOOL_MANAGED, &dxVBuffer);
  if (FAILED(result))
    XAF_DEVICE_ERROR(
        u"xaf->pXafGraphics->dxDevice->CreateVertexBuffer( vertices * sizeof(Vertex), "
        u"D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX, D3DPOOL_MANAGED, &dxVBuffer, NULL)",
        result);
}

void VertexBuffer::upload() {
  if (vertices < 1 || !dxVBuffer) return;
  void* target = nullptr;
  if (FAILED(dxVBuffer->Lock(0, 0, &target, D3DLOCK_DISCARD)) || !target) return;
  std::memcpy(target, vertexData.get(), std::size_t(vertices) * sizeof(Vertex));
  dxVBuffer->Unlock();
  ++xaf->vertexBufferWrites;
}

void VertexBuffer::setColor(UColor color, bool bAll) {
  if (vertices < 1) return;
  vertexData[0].color = color;
  if (!bAll) return;
  for (std::int32_t i = 0; i < vertices; ++i) vertexData[i].color = color;
  upload();
}

std::int32_t VertexBuffer::primitiveCount(PrimitiveType type, std::int32_t n) {
  switch (type) {
    case PRIMITIVE_POINTLIST:
      return n;
    case PRIMITIVE_LINELIST:
      return n / 2;
    case PRIMITIVE_LINESTRIP:
      return n > 1 ? n - 1 : 0;
    case PRIMITIVE_TRIANGLELIST:
      return n / 3;
    case PRIMITIVE_TRIANGLESTRIP:
    case PRIMITIVE_TRIANGLEFAN:
      return n > 2 ? n - 2 : 0;
  }
  return -1;
}

void VertexBuffer::draw(Texture* texture, PrimitiveType type, std::int32_t first, std::int32_t count) {
  if (vertices <= 0) return;
  // With 12 vertices, first = 4 and count = -1 this gives the last 8.
  const std::int32_t n = count < 0 ? vertices - first : count;
  // The device reads exactly these vertices: a range outside the buffer is a broken caller.
  XAF_ASSERT(first >= 0 && n >= 0 && first + n <= vertices);
  xaf->verticesDrawn += n;

  XafGraphics& graphics = *xaf->pXafGraphics;
  GraphicsDevice& dx = device();
  bool bBlendingCleared = false;
  if (!texture) {
    dx.SetTexture(0, nullptr);
  } else {
    texture->use();
    if (!texture->bAlphaBlend) {
      dx.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
      bBlendingCleared = true;
    }
  }
  // The drawn object's tint travels as the texture factor; the mask pass keeps its own.
  if (!graphics.bAlphaMaskMode) dx.SetRenderState(D3DRS_TEXTUREFACTOR, vertexData[0].color.argb);

  // A strip of 4 vertices gives 2 triangles, a list of 7 gives 2 with one vertex left over. The
  // unknown-type check stands before the type is used as an index into DEVICE_PRIMITIVES.
  const std::int32_t primitives = primitiveCount(type, n);
  if (primitives < 0) XAF_FATAL(formatString(u"Unknown primitive type %d", static_cast<int>(type)));
  dx.SetStreamSource(0, dxVBuffer.get(), 0, sizeof(Vertex));
  dx.DrawPrimitive(DEVICE_PRIMITIVES[type], static_cast<UINT>(first), static_cast<UINT>(primitives));

  // The debug passes below call draw again with a null texture, and this return ends those inner
  // calls before they could start debug passes of their own.
  if (!texture) return;
  if (bBlendingCleared) dx.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  if (xaf->debugLevel & DEBUG_OVERLAY) {
    const UColor remembered = vertexData[0].color;
    setColor(UColor(OVERLAY_COLOR), true);
    draw(nullptr, type, first, n);
    setColor(remembered, true);
    // Takes back the two uploads made by the setColor calls above, so the overlay does not show in
    // the write count.
    xaf->vertexBufferWrites -= 2;
  }
  if (xaf->debugLevel & DEBUG_OUTLINE) draw(nullptr, PRIMITIVE_LINESTRIP, first, n);
}
