/*
 * Checks how a vertex buffer turns its vertexData into device draws, by comparing the calls and
 * draw records kept by a recording device. numbered() fills the CPU copy and uploads it, so both
 * copies start out equal and a later difference shows whether an upload took place. A draw record
 * holds the vertices and render state as they were at that draw, which lets one test compare
 * several draws afterwards. The counters in xaf tell how many uploads and vertices were counted,
 * and clearRecords() drops earlier calls where a test needs a fresh list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/ErrorManager.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "support/RenderTestSupport.h"

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class VertexBufferTest : public RenderTest {
 protected:
  // A buffer of count vertices, vertex i at (i, 0, 0) with colour 0xff000000 + i.
  std::unique_ptr<VertexBuffer> numbered(int count) {
    auto buffer = std::make_unique<VertexBuffer>(count);
    // This fills only the CPU copy; draws take their vertices from the device copy, which upload()
    // writes. The colours differ by index, so a stale or misplaced vertex can be recognised.
    for (int i = 0; i < count; ++i)
      buffer->vertexData[i] = Vertex{float(i), 0.0f, 0.0f, UColor(0xff000000u + i), 0.0f, 0.0f};
    buffer->upload();
    return buffer;
  }
};

// Incomplete primitives are dropped: 5 vertices in a triangle list make one triangle and leave two
// over. A strip or fan gives the vertex count minus 2 but not less than 0, so one vertex yields 0,
// while -1 is the answer for an unknown type.
TEST(VertexBufferCounts, PrimitivesPerVertexCount) {
  const struct {
    PrimitiveType type;
    int vertices;
    int primitives;
  } cases[] = {
      {PRIMITIVE_POINTLIST, 4, 4},
      {PRIMITIVE_LINELIST, 3, 1},
      {PRIMITIVE_LINELIST, 4, 2},
      {PRIMITIVE_LINESTRIP, 3, 2},
      {PRIMITIVE_LINESTRIP, 1, 0},
      {PRIMITIVE_TRIANGLELIST, 5, 1},
      {PRIMITIVE_TRIANGLELIST, 6, 2},
      {PRIMITIVE_TRIANGLESTRIP, 2, 0},
      {PRIMITIVE_TRIANGLESTRIP, 4, 2},
      {PRIMITIVE_TRIANGLESTRIP, 1, 0},
      {PRIMITIVE_TRIANGLEFAN, 2, 0},
      {PRIMITIVE_TRIANGLEFAN, 5, 3},
      {static_cast<PrimitiveType>(6), 4, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.primitives, VertexBuffer::primitiveCount(c.type, c.vertices)) << c.type << " " << c.vertices;
}

TEST_F(VertexBufferTest, NegativeCountDrawsEveryVertexFromFirst) {
  auto buffer = numbered(6);
  xaf->verticesDrawn = 0;
  buffer->draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  buffer->draw(nullptr, PRIMITIVE_TRIANGLELIST, 2, -1);
  ASSERT_EQ(2u, device->draws().size());
  EXPECT_EQ(0u, device->draws()[0].startVertex);
  // A strip of 6 vertices makes 6 - 2 = 4 triangles.
  EXPECT_EQ(4u, device->draws()[0].primitiveCount);
  EXPECT_EQ(2u, device->draws()[1].startVertex);
  EXPECT_EQ(1u, device->draws()[1].primitiveCount);  // 4 vertices from vertex 2
  // The counter grows by vertices, not primitives: 6 from the first draw and 4 from the second,
  // although its single triangle uses three of them.
  EXPECT_EQ(10, xaf->verticesDrawn);
  // The stride of 24 bytes is three position floats, a four-byte colour and two more floats. The
  // first vertex is passed with the draw, so the stream offset stays 0 even when drawing starts at
  // vertex 2.
  EXPECT_THAT(callsStartingWith("SetStreamSource"),
              ElementsAre("SetStreamSource(0, buffer, 0, 24)", "SetStreamSource(0, buffer, 0, 24)"));
}

TEST_F(VertexBufferTest, TintTravelsAsTheTextureFactorWithoutAnUpload) {
  auto buffer = numbered(4);
  const int writes = xaf->vertexBufferWrites;
  // With false and more than one vertex, the colour is only kept for the next draws; neither copy
  // of the vertices changes.
  buffer->setColor(UColor(0x80ff0000), false);
  buffer->draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  EXPECT_EQ(writes, xaf->vertexBufferWrites);
  ASSERT_EQ(1u, device->draws().size());
  EXPECT_EQ(0x80ff0000u, device->draws()[0].textureFactor);
  EXPECT_EQ(0xff000000u, device->draws()[0].vertices[0].color);  // the device copy is the old one
  EXPECT_EQ(0xff000001u, buffer->vertexData[1].color.argb);

  // During the mask pass of a screenshot the factor stays as the pass set it.
  device->clearRecords();
  graphics->bAlphaMaskMode = true;
  buffer->draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  graphics->bAlphaMaskMode = false;
  // The records were cleared before the masked draw, so a factor call found here could only come
  // from it.
  EXPECT_TRUE(callsStartingWith("SetRenderState(D3DRS_TEXTUREFACTOR").empty());

  // With bAll every vertex takes the colour and the buffer is uploaded once.
  buffer->setColor(UColor(0x11223344), true);
  // The count was taken before the first setColor(), so a difference of one also shows that the
  // draws in between uploaded nothing.
  EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
  buffer->draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  for (const DeviceVertex& vertex : device->draws().back().vertices) EXPECT_EQ(0x11223344u, vertex.color);
}

TEST_F(VertexBufferTest, AOneVertexBufferTakesItsColour) {
  auto buffer = numbered(1);
  // With a single vertex the colour goes into vertexData even though bAll is false, and the draw
  // still passes it as the texture factor.
  buffer->setColor(UColor(0x80ff0000), false);
  EXPECT_EQ(0x80ff0000u, buffer->vertexData[0].color.argb);
  buffer->draw(nullptr, PRIMITIVE_POINTLIST, 0, -1);
  ASSERT_EQ(1u, device->draws().size());
  EXPECT_EQ(0x80ff0000u, device->draws()[0].textureFactor);

  // Counted afresh, so the check below covers just the call with true.
  const int writes = xaf->vertexBufferWrites;
  buffer->setColor(UColor(0x11223344), true);
  EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
  buffer->draw(nullptr, PRIMITIVE_POINTLIST, 0, -1);
  ASSERT_EQ(1u, device->draws().back().vertices.size());
  EXPECT_EQ(0x11223344u, device->draws().back().vertices[0].color);
}

TEST_F(VertexBufferTest, TextureWithoutAlphaDrawsWithBlendingOffForThatDrawOnly) {
  Texture opaque(8, 8, 0);
  opaque.bAlphaBlend = false;
  auto buffer = numbered(4);
  buffer->draw(&opaque, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  buffer->draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  ASSERT_EQ(2u, device->draws().size());
  EXPECT_FALSE(device->draws()[0].alphaBlend);
  EXPECT_EQ(opaque.dxTexture.get(), device->draws()[0].texture);
  EXPECT_TRUE(device->draws()[1].alphaBlend);
  EXPECT_EQ(nullptr, device->draws()[1].texture);
  // Two state changes cover both draws: off for the opaque texture, then on again. A further,
  // redundant switch would fail here.
  EXPECT_THAT(callsStartingWith("SetRenderState(D3DRS_ALPHABLENDENABLE"),
              ElementsAre("SetRenderState(D3DRS_ALPHABLENDENABLE, 0)", "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)"));
}

TEST_F(VertexBufferTest, UnknownTypesAreFatalOnlyWhenThereIsSomethingToDraw) {
  // A default buffer has no vertices, and draw() returns before it looks at the type or calls the
  // device.
  VertexBuffer empty;
  EXPECT_NO_THROW(empty.draw(nullptr, static_cast<PrimitiveType>(9), 0, -1));
  EXPECT_TRUE(device->calls().empty());
  auto buffer = numbered(3);
  try {
    buffer->draw(nullptr, static_cast<PrimitiveType>(9), 0, -1);
    FAIL() << "an unknown primitive type was drawn";
  } catch (const FatalError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Error: Unknown primitive type 9\n Function: VertexBuffer::draw()"));
  }
  // Start 2 plus count 2 needs 4 vertices and the buffer has 3. An explicit count that is too
  // large is fatal, not shortened to fit.
  EXPECT_THROW(buffer->draw(nullptr, PRIMITIVE_POINTLIST, 2, 2), FatalError);  // past the last vertex
}

TEST_F(VertexBufferTest, ResizeKeepsTheSameCountAndRemakesAnother) {
  auto buffer = numbered(4);
  device->clearRecords();
  const Vertex* before = buffer->vertexData.get();
  // An equal count must leave the array in place: same address, same contents and no device call.
  buffer->resize(4);
  EXPECT_EQ(before, buffer->vertexData.get());
  EXPECT_EQ(0xff000003u, buffer->vertexData[3].color.argb);
  EXPECT_TRUE(device->calls().empty());

  buffer->resize(8);
  EXPECT_EQ(8, buffer->vertices);
  // 8 vertices of 24 bytes give 192. The other arguments are usage, vertex format and pool, in the
  // order of the statement quoted in FailedCreationIsFatalWithTheCall.
  EXPECT_THAT(device->calls(), ElementsAre("CreateVertexBuffer(192, 0x00000008, 0x00000142, 1)"));
  buffer->resize(0);
  EXPECT_EQ(nullptr, buffer->vertexData);
  EXPECT_EQ(nullptr, buffer->dxVBuffer);
  // Zero live buffers shows that the device buffers for 4 and for 8 vertices were both released.
  EXPECT_EQ(0, device->liveVertexBuffers());
}

TEST_F(VertexBufferTest, FailedLockKeepsTheDeviceCopy) {
  auto buffer = numbered(4);
  void* held = nullptr;
  ASSERT_EQ(D3D_OK, buffer->dxVBuffer->Lock(0, 0, &held, 0));  // a second lock fails
  buffer->vertexData[0].x = 99.0f;
  const int writes = xaf->vertexBufferWrites;
  // The lock held above makes the one inside upload() fail, so nothing is copied and the upload is
  // not counted.
  buffer->upload();
  EXPECT_EQ(writes, xaf->vertexBufferWrites);
  buffer->dxVBuffer->Unlock();
  buffer->draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  // The CPU copy now has x = 99, but the draw still uses the 0 that numbered() uploaded.
  EXPECT_EQ(0.0f, device->draws().back().vertices[0].x);
}

TEST_F(VertexBufferTest, FailedCreationIsFatalWithTheCall) {
  device->failNextCall("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  try {
    VertexBuffer buffer(4);
    FAIL() << "the buffer was made";
  } catch (const FatalError& e) {
    // The message quotes the failing call as source text, so rewording that call in
    // createDXobject() also changes this expectation.
    EXPECT_THAT(e.what(), HasSubstr("Error: D3DERR_OUTOFVIDEOMEMORY (0x8876017c)\n Statement: "
                                    "xaf->pXafGraphics->dxDevice->CreateVertexBuffer( vertices * sizeof(Vertex), "
                                    "D3DUSAGE_WRITEONLY, D3DFVF_XAFVERTEX, D3DPOOL_MANAGED, &dxVBuffer, NULL)\n "
                                    "Function: VertexBuffer::createDXobject()"));
  }
}

TEST_F(VertexBufferTest, DebugOverlaysDrawTexturedMeshesAgain) {
  Texture texture(8, 8, 0);
  auto buffer = numbered(4);
  buffer->setColor(UColor(0xff00ff00), false);
  xaf->debugLevel = 0x40 | 0x08;
  const int writes = xaf->vertexBufferWrites;
  buffer->draw(&texture, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  // Reset ahead of the ASSERT below, which would leave the test early on a failure.
  xaf->debugLevel = 0;

  // The normal draw comes first, followed by one draw for each of the two overlays.
  ASSERT_EQ(3u, device->draws().size());
  EXPECT_EQ(0xff00ff00u, device->draws()[0].textureFactor);
  // The translucent white area: no texture, every vertex uploaded white, then the colours back.
  EXPECT_EQ(nullptr, device->draws()[1].texture);
  EXPECT_EQ(0x40ffffffu, device->draws()[1].textureFactor);
  EXPECT_EQ(0x40ffffffu, device->draws()[1].vertices[3].color);
  EXPECT_EQ(D3DPT_TRIANGLESTRIP, device->draws()[1].type);
  // The outline, as a line strip through the vertices.
  EXPECT_EQ(D3DPT_LINESTRIP, device->draws()[2].type);
  EXPECT_EQ(3u, device->draws()[2].primitiveCount);
  // Vertex 3 now carries the tint, where numbered() had put 0xff000003.
  EXPECT_EQ(0xff00ff00u, device->draws()[2].vertices[3].color);
  EXPECT_EQ(writes, xaf->vertexBufferWrites);  // the overlay's two uploads are not counted
}

}  // namespace
