#pragma once
// The vertices of one mesh, held twice: a system copy that the engine writes (vertexData) and a
// device vertex buffer in the managed pool that the device draws from (dxVBuffer). Writers fill
// vertexData and call upload. There is no batching: one draw call per mesh, or per tile.
//
// draw also carries the drawn object's tint: vertex 0's colour becomes the texture factor, so a
// change of tint costs no upload. It switches blending off for textures without alpha, and adds
// the engine's debug overlays (debugLevel bits 0x40 and 0x08).

#include <cstdint>
#include <memory>

#include "core/RuntimeClass.h"
#include "core/UColor.h"
#include "core/XafBase.h"
#include "platform/GraphicsDevice.h"
#include "render/Vertex.h"

class Texture;

// The primitive argument of VertexBuffer::draw.
enum PrimitiveType : std::int32_t {
  PRIMITIVE_POINTLIST = 0,
  PRIMITIVE_LINELIST = 1,
  PRIMITIVE_LINESTRIP = 2,
  PRIMITIVE_TRIANGLELIST = 3,
  PRIMITIVE_TRIANGLESTRIP = 4,
  PRIMITIVE_TRIANGLEFAN = 5,
};

class VertexBuffer : public XafBase {
  XAF_DECLARE_CLASS(VertexBuffer)

 public:
  // An empty buffer.
  VertexBuffer() = default;
  // A buffer of count vertices, their contents undefined until written.
  explicit VertexBuffer(std::int32_t count);
  // Releases the device buffer and the system copy.
  ~VertexBuffer() override;

  // Sets the number of vertices. The same count keeps the contents; another count discards both
  // copies and, for a count above 0, makes new ones (the device buffer at once).
  void resize(std::int32_t count);
  // (Re)creates the device buffer for the current count; a failure ends the program.
  void createDXobject();
  // Copies the system copy into the device buffer, whole; a failed lock leaves the old contents.
  void upload();
  // Vertex 0's colour; with bAll every vertex's, uploaded.
  void setColor(UColor color, bool bAll);
  // Draws count vertices from first (every vertex from first on when count < 0), with texture
  // bound on stage 0 (or none).
  void draw(Texture* texture, PrimitiveType type, std::int32_t first, std::int32_t count);

  // The number of primitives of a type for n vertices; -1 for an unknown type.
  static std::int32_t primitiveCount(PrimitiveType type, std::int32_t n);

  std::unique_ptr<Vertex[]> vertexData;  // null when empty
  std::int32_t vertices = 0;
  std::unique_ptr<platform::GraphicsVertexBuffer> dxVBuffer;  // null when empty
};
